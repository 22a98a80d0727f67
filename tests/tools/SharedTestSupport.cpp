// The helpers of other test folders that these tests use as well: the quiet program set-up
// of the main-window tests and the link checker of the person tests.
#include "mainwindow/ProgramTestSupport.cpp"
#include "model/GedcomFixture.cpp"
#include "model/PersonFixture.cpp"
