// After an export: offer to open the written file with the program the desktop
// associates with it.
#pragma once

#include <QString>

#include <functional>

/// How a file is handed to the desktop; tests replace both.
struct TOutputFileOpening {
    /// True when some program is associated with the file's type.
    std::function<bool(const QString &path)> hasAssociatedProgram;
    /// Opens the file with that program; false when that failed.
    std::function<bool(const QString &path)> open;
};

/// Replaces the hooks; members left empty go back to the desktop's ways.
void SetOutputFileOpening(const TOutputFileOpening &hooks);

/// Asks "OpenOutputFileNow" (Yes/No) when a program is associated with the file
/// and opens it on Yes; shows "ErrorWhileOpening" when that fails. Nothing for
/// an empty path or a file type without a program.
void AskAndOpenOutputFile(const QString &path);
