// The person fixture of the model tests and the quiet program of the main-window tests,
// compiled into this test executable as well.
#include "mainwindow/ProgramTestSupport.cpp"
#include "model/GedcomFixture.cpp"
#include "model/PersonFixture.cpp"
