// The import report: what a GEDCOM or CSV import noticed, in five lists of
// lines, and the plain-text file the report window saves them to.
#pragma once

#include <QString>
#include <QStringList>

/// The lines of the last import. The importers append to the lists while they
/// read; the open dispatcher empties them before every open; the report window
/// shows them and saves them as text.
class TImportReport
{
public:
    QStringList AllgemeinList;   ///< general lines: file, source program, character set, counts
    QStringList IgnoriertList;   ///< input that was left out
    QStringList ErsetztList;     ///< input that was adjusted or replaced
    QStringList UebernommenList; ///< input taken over as it was
    QStringList SonstigesList;   ///< other remarks
    /// The file the lines are about, set by the importer as it starts: the report shown at the
    /// end of an import is shown before the imported family takes the open one's place.
    QString FileName;

    /// Empties all five lists and forgets the file.
    void ClearReport();
    bool IsEmpty() const;

    /// The saved form of the report: for each list that holds lines, in the
    /// order general, ignored, adjusted, taken over, other, its heading (the
    /// language texts "BigGeneral" ... "BigOther" followed by ":"), an empty
    /// line, each line indented by two blanks, and an empty line; lines end
    /// with CR LF. Empty when all lists are empty.
    QString ReportText() const;

    /// Writes `ReportText` as UTF-8 with a byte-order mark (an empty report
    /// gives an empty file), replacing the file; false when the file cannot be
    /// written, and a file that was there stays as it was.
    bool SaveToFile(const QString &path) const;
};

/// The report of the last reading on the calling thread: the windows read files on theirs and
/// show its lists in the report window; a family read on a thread of its own fills a report of
/// that thread's.
TImportReport &ImportReport();

/// The name the save dialog proposes for the report of a family file: its name
/// without folder and with its extension replaced by " - Import.txt"
/// ("C:/Daten/family.ged" gives "family - Import.txt"; no file gives " - Import.txt").
QString ImportReportFileName(const QString &familyFileName);
