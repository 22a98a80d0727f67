// Reading an own family file into the open database: persons with their INDI
// trees, every other record as a node tree, the header values, and the
// conversion of files of versions below 106.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

class TAllData;
class TOpenFamily;
class TPerson;

/// What a read hands to its caller besides the records.
struct TWzhReadResult {
    /// The persons read, chained in file order (first to last); null when none.
    TPerson *firstPerson = nullptr;
    TPerson *lastPerson = nullptr;
    /// Start and colour-coding persons named by the header; null when none or out of range.
    TPerson *startPerson = nullptr;
    TPerson *colourPerson = nullptr;
    /// The file's date format (items 208 and 209) when it brought them.
    bool hasDateSeparator = false;
    QChar dateSeparator;
    bool hasShortDateFormat = false;
    QByteArray shortDateFormat;
    quint16 version = 0;
    /// Why the file could not be opened (the system's words), when it could not.
    QString openError;
};

/// Reads the file into the family's database. Returns the number
/// of persons read (0 for a family of records without persons), or a negative
/// code: -1 newer version declined, -2 cannot open, -4 not an own family file,
/// -5 damaged (ends before its end byte, holds no section, or has person
/// sections of which no person could be read; when merging, also a file
/// without persons), -7 WinAhnen, -8 FamilienChronik,
/// -9 AhnenCo.
///
/// Merging (adding the file to the open family) reads into a database of its own,
/// whose records join the family's only once the whole file was read and found
/// sound: a damaged file adds nothing and leaves the family's header alone; ids of
/// the added records are padded with "X" so they never meet the open family's. An
/// open (not merging) keeps what it read of a damaged file, as the caller drops it.
///
/// Sets StartPersonMode (0 when the file names no valid start person; merging
/// leaves it alone), OwnFileCreatorText and the origin chains.
int ReadWzhFile(TOpenFamily &family, const QString &path, bool merge, TWzhReadResult *result = nullptr);
/// The same over bytes in memory; path names the file for media lookups and may be empty.
int ReadWzhBytes(TOpenFamily &family, QByteArrayView bytes, bool merge, const QString &path,
                 TWzhReadResult *result = nullptr);

/// The person count of the header (item 204) without reading further; -1 when
/// the file cannot be read, is no own family file or its header has no count.
int ReadWzhFilePersonCount(const QString &path);

/// The copyright text older versions stored by default; dropped when read.
extern const char *const LegacyDefaultCopyright;
