/*
 * Makes the input for tests of the own family file and carries it through writer and reader.
 * WzhBytes puts raw files together, while GenerateFamily builds a family in the model that save
 * turns into bytes. reload then replaces the open family with what was read, and add hangs the
 * persons read behind those already there. Nearly all of it works on the one CurrentFamily(),
 * whose PersonChainHead leads to the persons, so the fixture resets that state before and after
 * each test.
 */
#include "WzhTestSupport.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"

#include "fileformats/FamilyFileState.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "model/FamilyOrigin.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <algorithm>
#include <vector>

namespace wzhtest
{

WzhBytes::WzhBytes(quint16 version)
{
    m_bytes = "qz";
    word(version);
}

WzhBytes &WzhBytes::raw(QByteArrayView bytes)
{
    m_bytes += bytes;
    return *this;
}

WzhBytes &WzhBytes::byte(quint8 value)
{
    m_bytes += char(value);
    return *this;
}

WzhBytes &WzhBytes::word(quint16 value)
{
    m_bytes += char(value & 0xFF);
    m_bytes += char(value >> 8);
    return *this;
}

// The length field has 16 bits, so data may hold at most 65535 bytes if length and content are to
// agree.
WzhBytes &WzhBytes::item(quint8 code, QByteArrayView data)
{
    byte(code);
    word(quint16(data.size()));
    return raw(data);
}

WzhBytes &WzhBytes::text(quint8 code, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return item(code, {});
    QByteArray data = bytes.toByteArray();
    data += '\0';
    return item(code, data);
}

WzhBytes &WzhBytes::u8(quint8 code, quint8 value)
{
    const char data[1] = {char(value)};
    return item(code, QByteArrayView(data, 1));
}

WzhBytes &WzhBytes::u16(quint8 code, quint16 value)
{
    const char data[2] = {char(value & 0xFF), char(value >> 8)};
    return item(code, QByteArrayView(data, 2));
}

WzhBytes &WzhBytes::u32(quint8 code, qint32 value)
{
    // Shifting the unsigned copy brings in zeros for negative values too: -2 is written as FE FF
    // FF FF, lowest byte first.
    const auto v = quint32(value);
    const char data[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    return item(code, QByteArrayView(data, 4));
}

// A null value leaves item 194 out altogether, while an empty string writes it with length 0, so a
// test can produce both forms. The level has to fit in one byte.
WzhBytes &WzhBytes::node(int level, QByteArrayView tag, const char *value)
{
    u8(191, quint8(level));
    text(192, tag);
    if (value)
        text(194, QByteArrayView(value));
    return *this;
}

WzhBytes &WzhBytes::record(QByteArrayView tag, QByteArrayView xref)
{
    node(0, tag);
    return text(193, xref);
}

// ---- generated families ------------------------------------------------------------

void GenerateFamily(TAllData &db, const FamilySpec &spec)
{
    static const char *const surnames[] = {"Müller", "Schmidt",  "Meier", "Weber",   "Wagner", "Becker",
                                           "Schulz", "Hoffmann", "Koch",  "Richter", "Klein",  "Wolf"};
    static const char *const given[] = {"Anna",   "Hans Peter", "Maria", "Karl", "Elisabeth", "Friedrich",
                                        "Sophie", "Wilhelm",    "Grete", "Otto", "Zoë",       "Jörg"};

    // These records go into db, but the persons below into CurrentFamily().Database, so db has to
    // be the database attached to the open family.
    TMyData *note = db.CreateRecord("NOTE", "@N1@");
    note->SetValue(QStringLiteral("Aus dem Kirchenbuch, S. 12\nzweite Zeile"));
    TMyData *source = db.CreateRecord("SOUR", "@S1@");
    source->SetValueAt("TITL", QStringLiteral("Kirchenbuch Sankt Georg 1850–1900"));
    TMyData *media = db.CreateRecord("OBJE", "@M1@");
    media->SetValueAt("FILE", QStringLiteral("C:\\Bilder\\Familie\\hochzeit.jpg"));
    media->SetValueAt("FILE.TITL", QStringLiteral("Hochzeit"));
    media->SetValueAt("FILE._ALTPATH", QStringLiteral(".\\Familie\\"));
    db.SetHeaderNote(QStringLiteral("Forschungsstand März 2024"));
    db.SetHeaderCopyright(QStringLiteral("© Familie Muster"));
    db.SetSubmitter(QStringLiteral("Hans Muster\nWeg 1\n12345 Ort"));
    db.GetSubmitterRecord(true)->SetValueAt("PHON", QStringLiteral("0123 456"));

    std::vector<TPerson *> persons;
    persons.reserve(size_t(spec.persons));
    TPerson *last = nullptr;
    for (int i = 0; i < spec.persons; ++i) {
        auto *p = new TPerson(QByteArray("@I") + QByteArray::number(i + 1) + '@', CurrentFamily().Database);
        p->SetSurname(QString::fromUtf8(surnames[i % 12]));
        // The given name moves on only every third person, so equal surnames do not bring equal
        // given names at once: persons 1 and 13 are both Schmidt, but Anna and Elisabeth. The
        // pairs repeat after 36 persons.
        p->SetGivenNames(QString::fromUtf8(given[(i / 3) % 12]));
        // Odd numbers are female, which makes 4k a husband and 4k + 1 a wife in the couples formed
        // below.
        p->SetSex(i % 4 == 1 || i % 4 == 3 ? SexFemale : SexMale);
        // The day stays within 1 to 28, so it exists in every month; the years run from 1700 to
        // 1999.
        p->SetBirthDate(QStringLiteral("%1.%2.%3").arg(1 + i % 28).arg(1 + i % 12).arg(1700 + i % 300));
        p->SetBirthPlace(QStringLiteral("Ort %1, Kreis Süd").arg(i % 500));
        if (i % 7 == 0)
            p->AddValueAt("OCCU", QStringLiteral("Bauer"));
        if (i % 10 == 0)
            p->AddValueAt("NOTE", QStringLiteral("Notiz zu Person %1 – αβγ").arg(i));
        if (i % 10 == 5)
            p->AddValueAt("NOTE", QStringLiteral("@N1@"));
        if (i % 13 == 0)
            p->AddValueAt("BIRT.SOUR", QStringLiteral("@S1@"));
        if (i % 17 == 0)
            p->SetValueAt("NAME.SPFX", QStringLiteral("von"));
        if (i % 19 == 0)
            p->SetValueAt("NAME._RUFNAME", QStringLiteral("Peter"));
        if (i % 23 == 0)
            p->AddValueAt("OBJE", QStringLiteral("@M1@"));
        if (i % 29 == 0) {
            TMyData *obje = p->AddValueAt("OBJE", QString());
            obje->SetValueAt("TITL", QStringLiteral("Porträt"));
            obje->SetValueAt("FILE", QStringLiteral("/home/user/Bilder/p%1.png").arg(i));
            obje->SetValueAt("FILE.FORM", QStringLiteral("png"));
        }
        // Only the second person, @I2@, gets the long note, the alphabet repeated up to the length
        // asked for; a family of one person has none.
        if (spec.longNoteChars > 0 && i == 1) {
            QString text;
            text.reserve(spec.longNoteChars);
            for (int c = 0; c < spec.longNoteChars; ++c)
                text += QChar(u'a' + c % 26);
            p->AddValueAt("NOTE", text);
        }
        if (last) {
            last->SetNext(p);
            p->SetPrev(last);
        } else {
            CurrentFamily().PersonChainHead = p;
        }
        last = p;
        persons.push_back(p);
    }
    // Couples 4k and 4k+1; their children 4k+2, 4k+3 and the next couple's husband.
    int familyNumber = 0;
    // A couple needs both partners, so fewer than two persons give no family. Ten persons give
    // three: 0 and 1 with children 2, 3 and 4, then 4 and 5 with 6, 7 and 8, then 8 and 9, whose
    // children would lie past the end and are skipped.
    for (int k = 0; 4 * k + 1 < spec.persons; ++k) {
        TPerson *husband = persons[size_t(4 * k)];
        TPerson *wife = persons[size_t(4 * k + 1)];
        const QByteArray xref = QByteArray("@F") + QByteArray::number(++familyNumber) + '@';
        const QString famXref = QString::fromLatin1(xref);
        TMyData *family = db.CreateRecord("FAM", xref);
        family->AddChild("HUSB", QString::fromLatin1(husband->GetXref()));
        family->AddChild("WIFE", QString::fromLatin1(wife->GetXref()));
        husband->AddValueAt("FAMS", famXref);
        wife->AddValueAt("FAMS", famXref);
        // Of three families in a row the first has marriage date and place, the second only a
        // date, the third neither.
        if (k % 3 != 2)
            family->SetValueAt("MARR.DATE", QStringLiteral("%1").arg(1720 + k % 280));
        if (k % 3 == 0)
            family->SetValueAt("MARR.PLAC", QStringLiteral("Kirche %1").arg(k % 50));
        for (int c : {4 * k + 2, 4 * k + 3, 4 * k + 4}) {
            if (c >= spec.persons)
                continue;
            // Each link is stored on both sides, CHIL here and FAMC at the child. Child 4k + 4
            // gets its FAMS in the next round, which ties the generations into one line of
            // descent.
            family->AddChild("CHIL", QString::fromLatin1(persons[size_t(c)]->GetXref()));
            persons[size_t(c)]->AddValueAt("FAMC", famXref);
        }
    }
}

void LinkChain(const std::vector<TPerson *> &persons)
{
    // Both pointers of every person are overwritten, so earlier links between them do not matter.
    // Persons missing from the list keep their old pointers.
    for (size_t i = 0; i < persons.size(); ++i) {
        persons[i]->SetPrev(i > 0 ? persons[i - 1] : nullptr);
        persons[i]->SetNext(i + 1 < persons.size() ? persons[i + 1] : nullptr);
    }
    CurrentFamily().PersonChainHead = persons.empty() ? nullptr : persons.front();
}

void ReverseChain()
{
    // The order is copied out first, because relinking changes the very pointers a walk along the
    // chain would follow.
    std::vector<TPerson *> persons = ChainPersonsOf(CurrentFamily());
    std::reverse(persons.begin(), persons.end());
    LinkChain(persons);
}

QByteArray WithoutCheckValue(const QByteArray &saved)
{
    // The tail cut off includes the byte that ends the file, so that byte is put back. The input
    // must be at least CheckTailBytes long.
    QByteArray bytes = saved.first(saved.size() - Wzh::CheckTailBytes) + char(Wzh::SectionFileEnd);
    // The promise stands last in the header, before the header's end byte.
    const char promise[] = {char(Wzh::CheckValueWritten), 1, 0, 1, char(Wzh::SectionEnd)};
    // The pattern is the item's code, its length 1 in two bytes, its value 1 and the section end.
    // Searching with the end byte ties the match to an item that closes its section.
    const qsizetype at = bytes.indexOf(QByteArrayView(promise, 5));
    EXPECT_GT(at, 0);
    // Four of the five bytes go; the fifth still has to end the header. Without a match the test
    // fails, but the bytes are returned all the same.
    if (at > 0)
        bytes.remove(at, 4);
    return bytes;
}

TWzhWriteOptions TestWriteOptions(TPerson *start, TPerson *colour)
{
    TWzhWriteOptions options;
    options.startPersonMode = start ? 2 : 1;
    options.startPerson = start;
    options.colourPerson = colour;
    options.dateSeparator = QLatin1Char('.');
    options.shortDateFormat = "dd.MM.yyyy";
    return options;
}

// ---- the test base ---------------------------------------------------------------

void ResetFileState()
{
    // The pointers are only cleared here, nothing is freed, so persons still in the chain must be
    // released beforehand.
    CurrentFamily().PersonChainHead = nullptr;
    CurrentFamily().CurrentPerson = nullptr;
    CurrentFamily().StartPerson = nullptr;
    CurrentFamily().ColourCodingPerson = nullptr;
    CurrentFamily().StartPersonMode = 0;
    ClearFamilyOrigin(CurrentFamily());
    CurrentFamily().FamilyFilePath.clear();
    SetDataFileName(CurrentFamily(), QString());
    ResetFamilyDateFormat();
    // Cleared last, so the flag ends false whatever the calls above do to it.
    CurrentFamily().DataChanged = false;
}

WzhTest::WzhTest()
{
    AttachDatabase(CurrentFamily(), &db);
    ResetFileState();
}

WzhTest::~WzhTest()
{
    // Runs while db still exists, since members are destroyed only after this body. Closing comes
    // before the reset, which would drop the pointers to the persons.
    CloseFamilyData(CurrentFamily());
    ResetFileState();
}

QByteArray WzhTest::save(const TWzhWriteOptions &options)
{
    QByteArray bytes;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options, bytes);
    return bytes;
}

int WzhTest::reload(const QByteArray &bytes, TWzhReadResult *result)
{
    // Pointers a test took from the old family must not be used after this, so persons have to be
    // looked up again by xref.
    CloseFamilyData(CurrentFamily());
    TWzhReadResult local;
    TWzhReadResult &r = result ? *result : local;
    const int n = ReadWzhBytes(CurrentFamily(), bytes, false, QString(), &r);
    CurrentFamily().PersonChainHead = r.firstPerson;
    return n;
}

int WzhTest::add(const QByteArray &bytes, TWzhReadResult *result)
{
    TWzhReadResult local;
    TWzhReadResult &r = result ? *result : local;
    // The old end of the chain is noted before the read, so that the new persons can be joined
    // behind it in both directions. If none are read, the chain stays as it was.
    TPerson *last = GetLastPersonInChain(CurrentFamily().PersonChainHead);
    const int n = ReadWzhBytes(CurrentFamily(), bytes, true, QString(), &r);
    if (r.firstPerson) {
        if (last) {
            last->SetNext(r.firstPerson);
            r.firstPerson->SetPrev(last);
        } else {
            CurrentFamily().PersonChainHead = r.firstPerson;
        }
    }
    return n;
}

int WzhTest::personCount() const
{
    return CountPersonsInChain(CurrentFamily());
}

TPerson *WzhTest::person(const char *xref) const
{
    return db.FindPerson(QByteArrayView(xref));
}

TMyData *WzhTest::record(const char *type, const char *xref) const
{
    return db.FindRecord(QByteArrayView(type), QByteArrayView(xref));
}

PersonsAheadScope::PersonsAheadScope(int startAfter, double share, qint64 searchFrom)
    : m_saved(TWzhPersonsAhead::Tuning())
{
    // The initialiser list has already copied the old tuning, so it can be overwritten here.
    // Nested scopes work too, as each puts back what it found.
    TWzhPersonsAhead::Tuning() = {startAfter, 0, share, searchFrom};
}

PersonsAheadScope::~PersonsAheadScope()
{
    TWzhPersonsAhead::Tuning() = m_saved;
}

} // namespace wzhtest
