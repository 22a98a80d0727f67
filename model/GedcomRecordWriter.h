// The GEDCOM lines of the records of the open file: every record below the header, with names,
// dates and media paths turned back into their GEDCOM form. Writing never changes the data.
#pragma once

#include "foundation/DateContext.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/WriteBack.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QIODevice;
class TAllData;
class TMyData;
class TOpenFamily;

/// Where and how the record lines are written.
struct TGedcomRecordTarget {
    bool Utf8 = true;                ///< UTF-8, else the ANSI code page
    QString TargetFileName;          ///< the file being written
    QString FamilyFileName;          ///< the open family file (media paths are found from it)
    QString SaveMediaFolder;         ///< a media folder the save dispatcher chose for the running save
    bool RelativeMediaPaths = false; ///< media folders relative to the target file
    TDateContext Dates;              ///< how stored dates are read
    /// When not empty: a record's change date (its first CHAN's first DATE) that does not read
    /// back goes out as this GEDCOM date, with this time as its TIME (the record keeps its own).
    QString RepairedChangeDate;
    QString RepairedChangeTime;
};

/// The target of the family's running export: its OperationFileName, its file, its
/// ExportMediaFolder, its database's relative-media-paths flag and its dates in the current language.
TGedcomRecordTarget CurrentGedcomRecordTarget(const TOpenFamily &family, bool utf8);

/// True for the record types whose record line never carries text in GEDCOM 5.5.1 (INDI, FAM,
/// SOUR, REPO, OBJE, SUBM, SUBN): a text such a record holds is written as its first NOTE line.
/// Note records and the records of other programs keep theirs on the record line.
bool RecordLineHoldsNoText(QByteArrayView type);

/// Writes nodes as GEDCOM lines into a device, buffered; the buffer goes out at Flush and at
/// destruction.
class TGedcomRecordWriter
{
public:
    TGedcomRecordWriter(QIODevice *file, TGedcomRecordTarget target);
    ~TGedcomRecordWriter();
    TGedcomRecordWriter(const TGedcomRecordWriter &) = delete;
    TGedcomRecordWriter &operator=(const TGedcomRecordWriter &) = delete;

    /// The node and its subtree, the node at its own depth (a record at level 0), children in
    /// stored order except that the FILE of a media link held in place (an OBJE below a record
    /// without a pointer) comes first, as the own family file keeps it. A node deeper than
    /// GEDCOM's level 99 is written at level 99 (LinesMovedUp counts them), never left out.
    void WriteNode(const TMyData *node);
    /// The lines written at level 99 that lay deeper.
    int LinesMovedUp() const { return m_linesMovedUp; }
    /// One FILE node's own line and its FORM and _ALTPATH lines (not its other children).
    void WriteFileNode(const TMyData *fileNode, int level);
    /// Every record of every type list in list order except HEAD and TRLR; returns the number
    /// of records written. Steps the progress window once per record.
    int WriteRecords(const TAllData &db);
    /// The same in the output order of the files (per type the shorter xref first, equal
    /// lengths without regard to case), whatever order the lists stand in; the lists are not
    /// reordered.
    int WriteRecordsInOutputOrder(const TAllData &db);
    void Flush();

private:
    void writeOne(const TMyData *node, int level);
    QByteArray recordXref(const QByteArray &xref) const;
    /// After the node's subtree: the TIME line a repaired change date lacked.
    void closeNode(const TMyData *node, int level);
    /// True for a record's change date that goes out repaired (see RepairedChangeDate).
    bool isRepairedChangeDate(const TMyData *node);
    static bool isSourceWithoutTitle(const TMyData *record, const TMyData *abbr);
    void writeFileLine(const TMyData *fileNode, const QString &value, int level);
    void line(int level, QByteArrayView tag, const QString &value);
    /// The node's own value as stored.
    void valueLine(int level, QByteArrayView tag, const TMyData *node);
    int writeRecords(const TAllData &db, bool outputOrder);

    QIODevice *m_file;
    TWriteBack m_writeBack;
    TGedcomRecordTarget m_target;
    QString m_targetFolder;
    TDisplayDateConverter m_dates;
    QByteArray m_buffer;
    int m_linesMovedUp = 0;
    /// FILE values of media records as seen from the target file (written in place of the stored one).
    QHash<const TMyData *, QString> m_fileOverrides;
    /// The change date being written repaired, until its subtree is written.
    const TMyData *m_repairedDate = nullptr;
};
