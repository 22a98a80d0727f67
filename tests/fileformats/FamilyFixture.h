// Test helpers of the family-file writers: the model tests' fixtures (a database built from
// indented GEDCOM text with real persons in the chain), a test folder, and file reading.
#pragma once

#include "model/GedcomFixture.h"
#include "model/PersonFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace wzhtest
{

/// A database of its own with persons from GEDCOM text, and a folder for the files written.
class FamilyFileTest : public PersonTestBase
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    static QByteArray readBytes(const QString &path);

    QTemporaryDir dir;
};

/// Runs python3 with the script and arguments; false when python3 is missing. Output is stdout.
bool RunPython(const QString &script, const QStringList &args, QByteArray &output);
/// Runs a program; false when it cannot be started. exitCode and output (stdout+stderr) filled.
bool RunProgram(const QString &program, const QStringList &args, int &exitCode, QByteArray &output);

} // namespace wzhtest
