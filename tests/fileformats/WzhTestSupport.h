// Test helpers for the own family file: files assembled byte by byte from the
// format's tables (independently of the writer), generated families, and a
// test base with its own database and the file state reset around each test.
#pragma once

#include "GedcomReadSupport.h" // PrintTo for QString

#include "fileformats/WzhPersonsAhead.h"
#include "fileformats/WzhReader.h"
#include "fileformats/WzhWriter.h"

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

class TPerson;
class TMyData;

namespace wzhtest
{

/// Bytes of an own family file, appended item by item.
class WzhBytes
{
public:
    /// "qz" and the version.
    explicit WzhBytes(quint16 version = 109);

    WzhBytes &raw(QByteArrayView bytes);
    WzhBytes &byte(quint8 value);
    WzhBytes &word(quint16 value);
    /// Code, 16-bit length, data.
    WzhBytes &item(quint8 code, QByteArrayView data);
    /// Text bytes followed by a zero byte (an empty text gets length 0).
    WzhBytes &text(quint8 code, QByteArrayView bytes);
    WzhBytes &u8(quint8 code, quint8 value);
    WzhBytes &u16(quint8 code, quint16 value);
    WzhBytes &u32(quint8 code, qint32 value);
    /// Node items 191 (level), 192 (tag) and, when given, 194 (value).
    WzhBytes &node(int level, QByteArrayView tag, const char *value = nullptr);
    /// 191, 192, 193 of a record node.
    WzhBytes &record(QByteArrayView tag, QByteArrayView xref);

    WzhBytes &header() { return byte(2); }
    WzhBytes &person() { return byte(3); }
    WzhBytes &other() { return byte(4); }
    WzhBytes &end() { return byte(1); }
    WzhBytes &fileEnd() { return byte(99); }

    const QByteArray &bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

/// Options of the generated families.
struct FamilySpec {
    int persons = 10;
    /// Every n-th person gets a note of this many characters (0: none).
    int longNoteChars = 0;
};

/// Fills the current database with persons (linked in a chain, xrefs @I1@ ...),
/// couples with their families and children, sources, notes, a media record and
/// header texts. Deterministic.
void GenerateFamily(TAllData &db, const FamilySpec &spec);

/// Links the persons into the open family's chain in the order given.
void LinkChain(const std::vector<TPerson *> &persons);
/// Turns the open family's chain round.
void ReverseChain();

/// A file this program saved as older saves wrote it: without the check section at its end and
/// without the header item that promises one.
QByteArray WithoutCheckValue(const QByteArray &saved);

/// Options that store what a round trip must keep (start and colour person).
TWzhWriteOptions TestWriteOptions(TPerson *start = nullptr, TPerson *colour = nullptr);

/// A database of its own and the file state reset before and after.
class WzhTest : public ::testing::Test
{
protected:
    WzhTest();
    ~WzhTest() override;

    /// The whole open family as bytes.
    QByteArray save(const TWzhWriteOptions &options);
    QByteArray save() { return save(TestWriteOptions()); }
    /// Frees the open family and reads the bytes in its place; the chain head
    /// is set to the persons read.
    int reload(const QByteArray &bytes, TWzhReadResult *result = nullptr);
    /// Adds the bytes to the open family (merge).
    int add(const QByteArray &bytes, TWzhReadResult *result = nullptr);

    int personCount() const;
    TPerson *person(const char *xref) const;
    TMyData *record(const char *type, const char *xref) const;
    QString path(const QString &name) const { return dir.filePath(name); }

    TProgramDatabase db;
    QTemporaryDir dir;
};

/// The split of a read's persons over two cores as a test wants it (reads of small files split
/// too), and the program's own afterwards.
class PersonsAheadScope
{
public:
    PersonsAheadScope(int startAfter, double share, qint64 searchFrom = -1);
    ~PersonsAheadScope();

private:
    TWzhPersonsAhead::TTuning m_saved;
};

/// Forgets the open family's persons, file, origin, date format and changed flag, so that a
/// test starts and ends as with no file open.
void ResetFileState();

} // namespace wzhtest
