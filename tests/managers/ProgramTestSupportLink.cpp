// The main window's quiet program set-up, shared with the main window's tests.
#include "mainwindow/ProgramTestSupport.cpp"
