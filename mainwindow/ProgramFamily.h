// The program's one open family, as the windows reach it. It belongs to the window thread:
// readers, writers and the model work on the family they are handed, and a worker thread never
// reaches this one.
#pragma once

#include "model/AllData.h"
#include "model/OpenFamily.h"

/// The program's open family. Called off the window thread it stops the program, as that is a
/// fault of the caller (a worker must be handed its family).
TOpenFamily &CurrentFamily();

/// A database that becomes the program family's own when the family has none yet, as the main
/// window's does; otherwise it stands apart, attached to no family. For set-ups that make the
/// program's data before or beside the main window (tests, benchmarks).
class TProgramDatabase : public TAllData
{
public:
    TProgramDatabase();
};
