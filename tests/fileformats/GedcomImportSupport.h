// Test helpers of the GEDCOM import: a database of its own with the file state
// reset around each test, every message box answered and recorded, files
// written from text, and a dump of the database for comparisons.
#pragma once

#include "GedcomReadSupport.h" // PrintTo for QString

#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TMyData;
class TPerson;

namespace gedimport
{

/// Indented test text ("0 HEAD", "  1 SOUR X") as GEDCOM bytes: leading blanks
/// dropped, lines joined with the line end.
QByteArray gedcomText(const char *text, const char *lineEnd = "\r\n");

/// Every record except the header, in type and xref order, one line a node
/// ("level tag value"), for comparing whole databases; the unique ids and
/// change stamps of records (level-1 _UID and CHAN) are left out.
QString dumpDatabase(const TAllData &db);

/// A person's first name as the import left it (the parts of the NAME line):
/// "GIVN /SURN/", "GIVN" without surname, "/SURN/" without given names.
QString nameOf(const TMyData *indi);
QString nameOf(const TPerson *person);

/// `nameOf` of all persons, sorted.
QStringList personNames(const TAllData &db);

class ImportTest : public ::testing::Test
{
protected:
    ImportTest();
    ~ImportTest() override;

    /// Writes the bytes to a file of the test folder and imports it.
    int importBytes(const QByteArray &bytes, TGedcomImportMode mode = TGedcomImportMode::Open,
                    bool silent = false, const QString &name = QStringLiteral("family.ged"));
    int importFile(const QString &path, TGedcomImportMode mode = TGedcomImportMode::Open,
                   bool silent = false);

    TPerson *person(const char *xref) const;
    TMyData *record(const char *type, const char *xref) const;
    int count(const char *type) const;
    QString path(const QString &name) const { return dir.filePath(name); }
    /// Texts of the boxes shown, joined by " | ".
    std::string shownBoxes() const { return boxes.join(QStringLiteral(" | ")).toStdString(); }

    TProgramDatabase db;
    QTemporaryDir dir;
    /// Texts of the message boxes shown so far.
    QStringList boxes;
    /// The answer to every Yes/No question.
    int answer = IDYES;
    /// The folders web media were "downloaded" into (the tests fetch nothing).
    QStringList downloadFolders;

private:
    TMessageBoxHandler m_previousHandler;
};

} // namespace gedimport
