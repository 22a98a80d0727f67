// The GEDCOM import on small files written by the tests: what ends up in the
// database, the character-set and version decisions, the report, and what a
// refused, cut-off or added file does to the open family.
#include "GedcomImportSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QFile>
#include <QRegularExpression>

namespace
{

using gedimport::gedcomText;
using gedimport::ImportTest;
using gedimport::nameOf;

// Shared by several tests, which count on its details: three persons, one family, one source, two
// notes, a _PLAC record "Altdorf" against "altdorf" in the marriage, and @I9@, which stands in the
// godparent text but has no record. A change here shifts expectations far away, such as the four
// persons after an added file. The text is indented and starts with a line break, so it goes
// through gedcomText before it is imported.
const char *const kGedcomImportFamily = R"(
    0 HEAD
    1 SOUR FAMPROG
    2 NAME Family Program
    2 VERS 4.2
    1 DATE 3 MAR 2020
    1 FILE original.ged
    1 SUBM @U1@
    1 GEDC
    2 VERS 5.5.1
    1 CHAR UTF-8
    1 NOTE Line one
    2 CONT Line two
    2 CONT Line three
    1 _HOME @I2@
    0 @U1@ SUBM
    1 NAME Hanna Sender
    0 @I1@ INDI
    1 NAME Karl /Müller/
    2 GIVN Karl
    2 SURN Müller
    1 SEX M
    1 _UID 11111111111111111111111111111111
    1 _UID 22222222222222222222222222222222
    1 RIN 77
    1 BIRT
    2 DATE 12 MAR 1850
    2 PLAC Altdorf
    1 EMAIL karl@@example.org
    1 FAMS @F1@
    1 CHAN
    2 DATE 1 JAN 2001
    0 @I2@ INDI
    1 NAME Anna /Schmidt/
    2 GIVN Anna
    2 SURN Schmidt
    1 SEX F
    1 BIRT
    2 PLAC Neudorf
    3 MAP
    4 LATI N50.0
    1 FAMS @F1@
    0 @I3@ INDI
    1 NAME Fritz /Müller/
    1 FAMC @F1@
    1 CHR
    2 _GODP @I1@ und @I2@, sonst @I9@
    0 @F1@ FAM
    1 HUSB @I1@
    1 WIFE @I2@
    1 CHIL @I3@
    1 MARR
    2 PLAC altdorf
    0 @S1@ SOUR
    1 TITL Kirchenbuch
    0 @N1@ NOTE Erste Zeile
    1 CONT zweite Zeile
    0 @N2@ NOTE
    1 CONT nur Fortsetzung
    0 _PLAC Altdorf
    1 MAP
    2 LATI N47.1
    2 LONG E8.6
    0 TRLR
)";

// Builds a report line the way the import writes it, label first, then a colon and the value. The
// label comes from GetLangText, so the expectations name a text key and not the words of one
// language.
QString labelled(const char *key, const QString &text)
{
    return GetLangText(key) + QStringLiteral(": ") + text;
}

// A whole file with one person and a trailer, so that the version is the only thing the import can
// ask about. For "7.0" it holds "1 GEDC" and "2 VERS 7.0"; with a null version both lines are left
// out, not written empty.
QByteArray withVersion(const char *version)
{
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n";
    if (version)
        text += QByteArray("1 GEDC\n2 VERS ") + version + '\n';
    return text + "0 @I1@ INDI\n1 NAME Eva /Ende/\n0 TRLR\n";
}

// Adds nothing to ImportTest; it only gives these tests a suite name of their own.
class GedcomImport : public ImportTest
{
};

TEST_F(GedcomImport, StoresRecordsPersonsAndHeader)
{
    // importBytes returns 1 for a file that was taken and 0 for one that was refused. The
    // collected message boxes are streamed so that a failure shows what the import had to say.
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1) << shownBoxes();
    EXPECT_TRUE(boxes.isEmpty()) << shownBoxes();
    EXPECT_EQ(count("INDI"), 3);
    // The record list and the person chain are separate holdings of the same persons. Both are
    // counted, because a person could be stored without being chained, or chained twice.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 3);
    EXPECT_EQ(count("FAM"), 1);
    EXPECT_EQ(count("SOUR"), 1);
    EXPECT_EQ(count("NOTE"), 2);
    ASSERT_NE(record("HEAD", "HEAD"), nullptr);
    EXPECT_EQ(record("HEAD", "HEAD")->GetValueAt("SOUR.NAME"), u"Family Program");
    EXPECT_EQ(DataFileName(CurrentFamily()), path(QStringLiteral("family.ged")));

    TPerson *karl = person("@I1@");
    ASSERT_NE(karl, nullptr);
    // Dates are stored in the program's numeric form: "12 MAR 1850" becomes "12.03.1850". The
    // change date below goes the same way.
    EXPECT_EQ(karl->GetValueAt("BIRT.DATE"), u"12.03.1850");
    // The first _UID replaces the one a new person gets, the second is kept too.
    EXPECT_EQ(karl->GetValueAt("_UID"), u"11111111111111111111111111111111");
    EXPECT_EQ(karl->GetTagCount("_UID"), 2);
    EXPECT_EQ(karl->GetValueAt("RIN"), u"77");
    // The file's own CHAN is kept with its date and no second one is set beside it.
    EXPECT_EQ(karl->GetTagCount("CHAN"), 1);
    EXPECT_EQ(karl->GetValueAt("CHAN.DATE"), u"01.01.2001");
    // GEDCOM doubles an @ inside a text, so "karl@@example.org" has to come out with a single one.
    EXPECT_EQ(karl->GetValueAt("EMAIL"), u"karl@example.org");
    EXPECT_EQ(karl->GetChildList().size(), 1u);
    // A record without RIN gets the program's own; one without CHAN stays without: reading it
    // is no change.
    EXPECT_EQ(person("@I2@")->GetValueAt("RIN"), u"WH:I2");
    EXPECT_TRUE(person("@I2@")->GetValueAt("CHAN.DATE").isEmpty());

    // Note records with their text on the record line and in continuation lines.
    EXPECT_EQ(record("NOTE", "@N1@")->GetValue(), u"Erste Zeile\r\nzweite Zeile");
    // The record line of @N2@ holds no text. CONT still means "new line", so the value begins with
    // the line break and the continuation is not moved up into the first line.
    EXPECT_EQ(record("NOTE", "@N2@")->GetValue(), u"\r\nnur Fortsetzung");

    // The header's start person.
    EXPECT_EQ(CurrentFamily().StartPerson, person("@I2@"));
    // Mode 2 goes with a start person named by _HOME. HeaderStartAndColourPersons has the other
    // two: 1 for a person from _NAVM and _NAVI, 0 when no start person is found.
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().CurrentPerson, person("@I2@"));

    // The id is the value of SOUR itself, the name comes from SOUR.NAME, and the text is the name
    // with SOUR.VERS behind it: "Family Program" and "4.2".
    EXPECT_EQ(CurrentFamily().ImportSourceId, "FAMPROG");
    EXPECT_EQ(CurrentFamily().ImportSourceName, "Family Program");
    EXPECT_EQ(CurrentFamily().ImportSourceText, "Family Program 4.2");
    EXPECT_EQ(CurrentFamily().ImportCharacterSet, "UTF-8");
    EXPECT_EQ(CurrentFamily().OrigSourceIds, "FAMPROG");
    // The import has added ids and turned the place record into a location by now, yet a complete
    // file that was just read does not count as changed.
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

TEST_F(GedcomImport, EveryPersonHasItsUidAsFirstLine)
{
    // The four persons cover no _UID with few lines, no _UID with an event, a _UID placed after
    // the name, and a _UID line without a value.
    const QByteArray family = gedcomText(R"(0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Ohne /Id/
        0 @I2@ INDI
        1 NAME Auch /Ohne/
        1 BIRT
        2 DATE 1850
        0 @I3@ INDI
        1 NAME Mit /Id/
        1 _UID 33333333333333333333333333333333
        0 @I4@ INDI
        1 NAME Leere /Id/
        1 _UID
        0 TRLR
        )");
    ASSERT_EQ(importBytes(family), 1) << shownBoxes();
    // An id made by the program is 36 upper-case hexadecimal digits. The ids in the file have 32,
    // so the two kinds cannot be mistaken for each other here.
    const QRegularExpression madeId(QStringLiteral("^[0-9A-F]{36}$"));
    // A person without an id of its own gets a new one, each another; an id the file brings
    // stands where a new one would (an empty one stays empty).
    const struct {
        const char *xref;
        const char *uid; ///< nullptr: a new id
    } cases[] = {{"@I1@", nullptr}, {"@I2@", nullptr}, {"@I3@", "33333333333333333333333333333333"}, {"@I4@", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xref);
        const TMyData *indi = person(c.xref)->GetIndiNode();
        ASSERT_GT(indi->GetChildCount(), 0);
        // The position matters as well as the value: for @I3@ the file has NAME before _UID, and
        // the _UID must still end up as the first child. The count of one shows that it replaced
        // the made id and was not put beside it.
        EXPECT_EQ(indi->GetChild(0)->GetTag(), "_UID");
        EXPECT_EQ(person(c.xref)->GetTagCount("_UID"), 1);
        const QString uid = indi->GetChild(0)->GetValue();
        if (c.uid)
            EXPECT_EQ(uid, QString::fromLatin1(c.uid));
        else
            EXPECT_TRUE(madeId.match(uid).hasMatch()) << uid.toStdString();
    }
    EXPECT_NE(person("@I1@")->GetValueAt("_UID"), person("@I2@")->GetValueAt("_UID"));
}

TEST_F(GedcomImport, PlaceRecordsBecomeLocationsThatThePlacesLinkTo)
{
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    ASSERT_EQ(count("_LOC"), 1);
    // The "0 _PLAC Altdorf" record has become a _LOC record, with the text of the record line
    // moved into NAME and the MAP lines kept below it.
    const TMyData *location = db.GetRecordList("_LOC")->At(0);
    EXPECT_EQ(location->GetValueAt("NAME"), u"Altdorf");
    EXPECT_EQ(location->GetValueAt("MAP.LONG"), u"E8.6");
    // The file gives the place record no id, so the id is made during the import. It is read back
    // here and compared with the links, not written out as a fixed text.
    const QString xref = QString::fromLatin1(location->GetXref());

    // Persons and families, the name compared without regard to case.
    TPerson *karl = person("@I1@");
    EXPECT_EQ(karl->GetValueAt("BIRT.PLAC._LOC"), xref);
    EXPECT_EQ(karl->GetValueAt("BIRT.PLAC.MAP.LATI"), u"N47.1");
    const TMyData *family = record("FAM", "@F1@");
    EXPECT_EQ(family->GetValueAt("MARR.PLAC._LOC"), xref);
    EXPECT_EQ(family->GetValueAt("MARR.PLAC.MAP.LONG"), u"E8.6");
    // Another place keeps its own coordinates.
    EXPECT_EQ(person("@I2@")->GetValueAt("BIRT.PLAC.MAP.LATI"), u"N50.0");
    // There is no _PLAC record for "Neudorf", so this place gets no link, and the N50.0 from the
    // file is not overwritten with the N47.1 of Altdorf.
    EXPECT_TRUE(person("@I2@")->GetValueAt("BIRT.PLAC._LOC").isEmpty());
    // The whole list is compared: one place record gives one line, in its singular wording, and
    // nothing else in this file had to be adjusted.
    EXPECT_EQ(ImportReport().ErsetztList, QStringList{GetLangText("GedcomPlacLocConversionOne")});
}

TEST_F(GedcomImport, GodparentIdsBecomeNamesAndAMissingOneEndsTheLoop)
{
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    // The ids stand in running text, not as links. "@I1@ und @I2@, sonst @I9@" keeps its words and
    // commas, the first two ids turn into display names, and @I9@ stays as written because no
    // person has that id.
    EXPECT_EQ(person("@I3@")->GetGodparents(), person("@I1@")->GetDisplayName() + QStringLiteral(" und ") +
                                                   person("@I2@")->GetDisplayName() +
                                                   QStringLiteral(", sonst @I9@"));

    // The replacement itself: each id that names a person once, mail addresses kept.
    auto name = [](TPerson *p) { return nameOf(p); };
    // The cases cover an id that occurs twice, a single @ in a mail address before a real id, an
    // unknown id before a known one, and texts with no id at all. In "@I9@ @I1@" the unknown id
    // stays and the search goes on behind it.
    struct Case {
        const char *Text;
        const char *Expected;
    } cases[] = {
        {"@I1@, @I2@ and @I1@", "Karl /Müller/, Anna /Schmidt/ and Karl /Müller/"},
        {"mail anna@host.de or @I2@", "mail anna@host.de or Anna /Schmidt/"},
        {"@I9@ @I1@", "@I9@ Karl /Müller/"},
        {"@", "@"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceGodparentIds(CurrentFamily(), QString::fromUtf8(c.Text), name), QString::fromUtf8(c.Expected))
            << c.Text;
    // A name that itself looks like an id is not looked up again.
    auto selfNaming = [](TPerson *) { return QStringLiteral("@I1@"); };
    // If the replaced text were searched again, "@I1@" would turn into "@I1@" without end. The
    // search has to continue behind the inserted name.
    EXPECT_EQ(ReplaceGodparentIds(CurrentFamily(), QStringLiteral("@I1@"), selfNaming), u"@I1@");

    // An id needs an @ on both sides. The first pair in the text is returned, and a single @ gives
    // an empty result.
    EXPECT_EQ(GetFirstXrefInText(QStringLiteral("x @I1@ y @I2@")), u"@I1@");
    EXPECT_TRUE(GetFirstXrefInText(QStringLiteral("only @ one")).isEmpty());
}

TEST_F(GedcomImport, NamesAreSplitAndCallNameMarksConverted)
{
    // Two ways of marking the call name: degree signs around it, as in "°Hans°", or an asterisk in
    // front, as in "*Eva". The asterisk covers only the word it touches, so "Maria" is not part of
    // the call name.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Karl °Hans° Otto /Müller/
        0 @I2@ INDI
        1 NAME *Eva Maria /Berg/
        0 TRLR)")),
              1);
    // The marked call name is kept as the name's call name.
    EXPECT_EQ(nameOf(person("@I1@")), u"Karl Hans Otto /Müller/");
    EXPECT_EQ(person("@I1@")->GetValueAt("NAME._RUFNAME"), u"Hans");
    EXPECT_EQ(nameOf(person("@I2@")), u"Eva Maria /Berg/");
    EXPECT_EQ(person("@I2@")->GetValueAt("NAME._RUFNAME"), u"Eva");
}

TEST_F(GedcomImport, ReportTellsWhatTheHeaderSays)
{
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    // The lines are looked up by content, so their order and further lines in the list do not
    // matter. Values appear as the program stores them: the header's "3 MAR 2020" is reported as
    // "03.03.2020".
    const QStringList &general = ImportReport().AllgemeinList;
    for (const QString &line :
         {labelled("FileName", QStringLiteral("family.ged")),
          labelled("SourceProgram", QStringLiteral("Family Program 4.2")),
          labelled("CreationDate", QStringLiteral("03.03.2020")),
          labelled("OriginalFileName", QStringLiteral("original.ged")),
          labelled("CharacterCoding", QStringLiteral("UTF-8")),
          QStringLiteral("GEDCOM ") + labelled("Version", QStringLiteral("5.5.1")),
          labelled("SUBM", QStringLiteral("Hanna Sender")), labelled("NumberOfPersons", QStringLiteral("3"))})
        EXPECT_TRUE(general.contains(line)) << line.toStdString();
    // The header note, one entry a line.
    const qsizetype note = general.indexOf(GetLangText("NOTE") + u':');
    // indexOf gives -1 when the heading is not found, and mid would then start at the top of the
    // list. The check has to come before the three lines are compared.
    ASSERT_GE(note, 0);
    EXPECT_EQ(general.mid(note + 1, 3), (QStringList{"Line one", "Line two", "Line three"}));
    // A declared character set and a known version leave nothing to remark on. The @I9@ in the
    // godparent text is not reported either, since it is text and not a link to a record.
    EXPECT_TRUE(ImportReport().SonstigesList.isEmpty());
}

TEST_F(GedcomImport, CreationDateFromTheSubmitterWhenTheHeaderHasNone)
{
    // HEAD has no DATE but names @U1@ as submitter, so the change date of that record stands in:
    // "24 DEC 1999" is reported as "24.12.1999".
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 SUBM @U1@
        1 GEDC
        2 VERS 5.5
        1 CHAR ANSI
        0 @U1@ SUBM
        1 NAME Sender
        1 CHAN
        2 DATE 24 DEC 1999
        0 TRLR)")),
              1);
    EXPECT_TRUE(
        ImportReport().AllgemeinList.contains(labelled("CreationDate", QStringLiteral("24.12.1999"))));
}

TEST_F(GedcomImport, CharacterSetFromTheFirstBytesAndTheHeader)
{
    // Expected is the name after decoding. Declared tells whether the header has a CHAR line;
    // without one the report has to say that no character coding was found.
    struct Case {
        const char *Name;
        QByteArray Bytes;
        QString Expected;
        bool Declared;
    };
    // Starts with a line break because the headers put before it end without one, and stops in the
    // middle of the NAME line so that each case can add the name in its own bytes.
    const QByteArray tail = "\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME ";
    // Some literals are split because a hexadecimal escape in C++ takes in every hex digit that
    // follows: "\xBF" directly before "0 HEAD" would swallow the 0, and "\xB9" before "aw" the a.
    // "\xFC" before "ller" needs no split. In the ANSEL case the umlaut byte stands before its
    // letter, so E8 and "u" together make one character.
    const Case cases[] = {
        // A UTF-8 signature, but the header says ANSI: the records are ANSI.
        {"BOM and ANSI",
         "\xEF\xBB\xBF"
         "0 HEAD\n1 CHAR ANSI" +
             tail + "M\xFCller\n0 TRLR\n",
         QStringLiteral(u"Müller"), true},
        // Nothing declared: UTF-8 where the bytes are UTF-8, else ANSI.
        {"undeclared UTF-8", "0 HEAD" + tail + "M\xC3\xBCller\n0 TRLR\n", QStringLiteral(u"Müller"), false},
        {"undeclared ANSI", "0 HEAD" + tail + "M\xFCller\n0 TRLR\n", QStringLiteral(u"Müller"), false},
        // Code page 1250 named in CHAR.VERS.
        {"ANSI 1250",
         "0 HEAD\n1 CHAR ANSI\n2 VERS 1250" + tail +
             "Wac\xB9"
             "aw\n0 TRLR\n",
         QStringLiteral(u"Wacąaw"), true},
        // DOS code page, and a DOS declaration whose version names the Macintosh.
        {"IBMPC", "0 HEAD\n1 CHAR IBMPC" + tail + "M\x81ller\n0 TRLR\n", QStringLiteral(u"Müller"), true},
        {"IBMPC MAC", "0 HEAD\n1 CHAR IBMPC\n2 VERS MAC OS" + tail + "M\x9Fller\n0 TRLR\n",
         QStringLiteral(u"Müller"), true},
        {"ANSEL", "0 HEAD\n1 CHAR ANSEL" + tail + "M\xE8uller\n0 TRLR\n", QStringLiteral(u"Müller"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(importBytes(c.Bytes), 1) << shownBoxes();
        ASSERT_NE(person("@I1@"), nullptr);
        // The wrong table would still give a name, only another one: the byte B9 is "ą" in code
        // page 1250 but a superscript one in 1252. That is why the decoded name is compared and
        // not just the return value.
        EXPECT_EQ(nameOf(person("@I1@")), c.Expected);
        EXPECT_EQ(ImportReport().SonstigesList.contains(GetLangText("NoCharacterCodingFound")), !c.Declared);
    }

    // UTF-16 little-endian without signature, told by its first bytes.
    const QString text =
        QStringLiteral(u"0 HEAD\r\n1 GEDC\r\n2 VERS 5.5\r\n0 @I1@ INDI\r\n1 NAME Łukasz\r\n0 TRLR\r\n");
    // This header has no CHAR line either, yet the list of remarks stays empty: recognising UTF-16
    // counts as finding the coding, unlike the two undeclared cases above.
    ASSERT_EQ(importBytes(gedtest::encode(text, gedtest::Charset::Utf16LE)), 1);
    EXPECT_EQ(nameOf(person("@I1@")), u"Łukasz");
    EXPECT_TRUE(ImportReport().SonstigesList.isEmpty());
}

TEST_F(GedcomImport, VersionQuestions)
{
    struct Case {
        const char *Version; // null: no GEDC.VERS
        bool Asked;
    };
    // It is not a matter of newer or older: 4.0 is taken without a question, while 5.7, which lies
    // between accepted versions and 7.0, is asked about. Text that is no number and an absent
    // version are asked about too.
    const Case cases[] = {{"5.5.1", false}, {"5.6", false}, {"5.6.1", false}, {"4.0", false},
                          {"7.0", true},    {"5.7", true},  {"abc", true},    {nullptr, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Version ? c.Version : "none");
        // Both replies are tried for the known versions as well, where no box may appear and the
        // reply must make no difference. IDYES comes first, so in the asked cases the IDNO import
        // finds a person in the database that has to be gone afterwards.
        for (int reply : {IDYES, IDNO}) {
            boxes.clear();
            answer = reply;
            const int result = importBytes(withVersion(c.Version));
            EXPECT_EQ(boxes.size(), c.Asked ? 1 : 0) << shownBoxes();
            if (c.Asked && reply == IDNO) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(db.GetPersonCount(), 0);
                continue;
            }
            EXPECT_EQ(result, 1);
            EXPECT_EQ(db.GetPersonCount(), 1);
            if (c.Asked) {
                // The question is more than one line long; its first line is repeated in the
                // report, so the doubt about the version is still on record after the user has
                // accepted the file.
                EXPECT_TRUE(ImportReport().SonstigesList.contains(boxes.value(0).section(u'\n', 0, 0)));
            }
        }
    }
}

TEST_F(GedcomImport, RefusedFileLeavesAnEmptyFamilyWithoutFileName)
{
    // A family is loaded first, so that the empty state checked below can only come from the
    // refused import. In Open mode the old family is given up and does not come back when the user
    // says no.
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    answer = IDNO;
    EXPECT_EQ(importBytes(withVersion("7.0"), TGedcomImportMode::Open, false, QStringLiteral("new.ged")), 0);
    EXPECT_EQ(db.GetPersonCount(), 0);
    EXPECT_EQ(db.GetRecordTypeCount(), 0);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_EQ(CurrentFamily().StartPerson, nullptr);
    // Neither the old "family.ged" nor the refused "new.ged" may stay as the file name, or a later
    // save could write an empty family over one of them.
    EXPECT_TRUE(DataFileName(CurrentFamily()).isEmpty());
    EXPECT_TRUE(CurrentFamily().FamilyFilePath.isEmpty());
}

TEST_F(GedcomImport, AddedFileThatIsRefusedLeavesTheFamilyAsItWas)
{
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    // The dump is compared as a whole because the added file uses @I1@, an id the open family has
    // too. A stray line or a changed link in any record would show up.
    const QString before = gedimport::dumpDatabase(db);
    answer = IDNO;
    // Cut off after its first person, and the user does not want what was read.
    EXPECT_EQ(importBytes("0 HEAD\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Cut /Off/\n",
                          TGedcomImportMode::Add, false, QStringLiteral("cut.ged")),
              0);
    EXPECT_EQ(gedimport::dumpDatabase(db), before);
    // The chain, the file name and the start person are held in the family beside the database, so
    // they are checked on their own after the dump.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 3);
    EXPECT_EQ(DataFileName(CurrentFamily()), path(QStringLiteral("family.ged")));
    EXPECT_EQ(CurrentFamily().StartPerson, person("@I2@"));
}

TEST_F(GedcomImport, FileCutOffBeforeItsEnd)
{
    // Complete but for the trailer, and with a link to a family @F7@ that never follows. The
    // missing "0 TRLR" is what marks the file as cut off.
    const QByteArray cut =
        "0 HEAD\n1 GEDC\n2 VERS 5.5\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Cut /Off/\n1 FAMS @F7@\n";

    // Silent (a backup tried with every reader): no question, not taken.
    EXPECT_EQ(importBytes(cut, TGedcomImportMode::Open, true), 0);
    EXPECT_TRUE(boxes.isEmpty()) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 0);

    // Declined.
    answer = IDNO;
    EXPECT_EQ(importBytes(cut), 0);
    // Two boxes in this order: first the notice that the file ended early, then the question
    // whether to use the one person that was read. IDNO to the second leaves nothing in the
    // database.
    EXPECT_EQ(boxes, (QStringList{GetLangText("PrematureEOF"),
                                  GetLangText("OnePersonLoadedUseItAnyway")}));
    EXPECT_EQ(db.GetPersonCount(), 0);

    // Accepted: the persons are kept, links into the missing part removed.
    answer = IDYES;
    EXPECT_EQ(importBytes(cut), 1);
    EXPECT_EQ(db.GetPersonCount(), 1);
    // In a cut-off file the record behind a link may simply have been lost, so the link is
    // removed. In a file with its trailer such links are kept and reported, see
    // LinksToRecordsTheFileDoesNotHoldAreKeptAndReported.
    EXPECT_EQ(person("@I1@")->GetTagCount("FAMS"), 0);
    EXPECT_EQ(person("@I1@")->GetValueAt("_UID").size(), 36); // its record ended with the file
    // The family in memory no longer matches the file, so unlike a complete import this one counts
    // as a change.
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_TRUE(ImportReport().AllgemeinList.contains(GetLangText("PrematureEOF")));

    // Cut off before any person: nothing to accept.
    boxes.clear();
    EXPECT_EQ(importBytes("0 HEAD\n1 GEDC\n2 VERS 5.5\n"), 0);
    // With no person read there is nothing to offer, so the notice comes without the question that
    // follows it above.
    EXPECT_EQ(boxes, QStringList{GetLangText("PrematureEOF")});
}

TEST_F(GedcomImport, LinksToRecordsTheFileDoesNotHoldAreKeptAndReported)
{
    QByteArray text =
        "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 WIFE @I1@\n";
    // More missing children than the report names one by one.
    for (int i = 0; i < 23; ++i)
        text += "1 CHIL @I" + QByteArray::number(100 + i) + "@\n";
    text += "0 TRLR\n";
    EXPECT_EQ(importBytes(text), 1);
    // The 23 children without a record must not be created as empty persons; only Anna counts.
    EXPECT_EQ(db.GetPersonCount(), 1);
    const QStringList &other = ImportReport().SonstigesList;
    // The heading carries the full number, 23. Behind it come 20 links by name at positions 1 to
    // 20, and position 21 holds the ellipsis for the remaining three.
    const qsizetype at = other.indexOf(FormatLangTextCount("LinksToMissingRecords", 23));
    ASSERT_GE(at, 0) << other.join(u'|').toStdString();
    EXPECT_EQ(other.value(at + 1), QStringLiteral("  @I100@ [CHIL]"));
    EXPECT_EQ(other.value(at + 21), QStringLiteral("  \u2026"));

    // Persons' links are named in the order of the persons' ids, whatever their order in the
    // file, and before those of families.
    EXPECT_EQ(importBytes("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I3@ INDI\n1 FAMC @F7@\n"
                          "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F8@\n0 @F1@ FAM\n1 CHIL @I9@\n0 TRLR\n"),
              1);
    const QStringList &mixed = ImportReport().SonstigesList;
    // Four links are in the file, but @F1@ has a record, so three are counted: @F8@ from @I1@,
    // @F7@ from @I3@, and @I9@ from the family.
    const qsizetype first = mixed.indexOf(FormatLangTextCount("LinksToMissingRecords", 3));
    ASSERT_GE(first, 0) << mixed.join(u'|').toStdString();
    EXPECT_EQ(mixed.mid(first + 1, 3),
              (QStringList{QStringLiteral("  @F8@ [FAMS]"), QStringLiteral("  @F7@ [FAMC]"),
                           QStringLiteral("  @I9@ [CHIL]")}));

    // A larger family, listed beside the name sort where a second core is at hand: the report
    // names the links as a walk of the family read gives them, and the chain is sorted all the
    // same (persons written in the reverse order of their names, links to missing persons,
    // families and notes spread over persons and families).
    QByteArray large = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    // Person i gets the name "Name(3000 - i)", so the file order is far from the sorted one. Links
    // without a record come from every seventh person (a note), every eleventh (parents, from
    // @F3000@ up) and every thirteenth family (a child, from @I6000@ up). The last family adds one
    // more, since its child @I3000@ is one past the last person.
    constexpr int kPersons = 3000;
    for (int i = 0; i < kPersons; ++i) {
        const QByteArray n = QByteArray::number(i);
        large += "0 @I" + n + "@ INDI\n1 NAME Name" + QByteArray::number(kPersons - i) + " /Surname" +
                 QByteArray::number((kPersons - i) % 97) + "/\n1 FAMS @F" + n + "@\n";
        if (i % 7 == 0)
            large += "1 NOTE @N" + n + "@\n";
        if (i % 11 == 0)
            large += "1 FAMC @F" + QByteArray::number(kPersons + i) + "@\n";
        large += "0 @F" + n + "@ FAM\n1 HUSB @I" + n + "@\n1 CHIL @I" + QByteArray::number(i + 1) + "@\n";
        if (i % 13 == 0)
            large += "1 CHIL @I" + QByteArray::number(2 * kPersons + i) + "@\n";
    }
    large += "0 TRLR\n";
    ASSERT_EQ(importBytes(large), 1) << shownBoxes();
    QStringList walked;
    // A fresh walk over the finished database serves as the reference. More than 20 links are
    // required, otherwise the list would have no ellipsis at position 21 to check.
    db.ListNullLinks(&walked);
    ASSERT_GT(walked.size(), 20);
    const QStringList &reported = ImportReport().SonstigesList;
    const qsizetype head = reported.indexOf(FormatLangTextCount("LinksToMissingRecords", int(walked.size())));
    ASSERT_GE(head, 0) << reported.join(u'|').toStdString();
    for (qsizetype i = 0; i < 20; ++i)
        EXPECT_EQ(reported.value(head + 1 + i), QStringLiteral("  ") + walked[i]) << i;
    EXPECT_EQ(reported.value(head + 21), QStringLiteral("  \u2026"));
    int persons = 0;
    TPerson *previous = nullptr;
    // Each person is compared with the one before; equal sort keys are allowed, hence "less or
    // equal". Order alone would also hold for a chain that had lost some persons, so they are
    // counted on the way.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext(), ++persons) {
        if (previous)
            EXPECT_LE(ComparePersonsByNameAndBirth(CurrentFamily(), GetPersonSortName(previous), previous,
                                                   GetPersonSortName(p), p),
                      0);
        previous = p;
    }
    EXPECT_EQ(persons, kPersons);

    // A file whose links all lead somewhere adds no such lines.
    EXPECT_EQ(
        importBytes("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n0 TRLR\n"),
        1);
    for (const QString &line : ImportReport().SonstigesList)
        EXPECT_FALSE(line.contains(QStringLiteral("[CHIL]")));
}

TEST_F(GedcomImport, FilesThatAreNoGedcomOrCannotBeOpened)
{
    // No message is read behind an open progress window.
    bool progressShown = false;
    QStringList boxesBehindProgress;
    // The hooks only keep a flag up to date while the progress window is open. The message handler
    // below reads it, so a box that appears too early is noted by its text.
    GedcomImportHooks().ProgressOpen = [&](const QString &) { progressShown = true; };
    GedcomImportHooks().ProgressClose = [&] { progressShown = false; };
    // What is kept here is the handler that was set before, so that it can be put back further
    // down. The new one answers IDOK and still fills boxes.
    const TMessageBoxHandler counting = SetMessageBoxHandler([&](const TMessageBoxRequest &request) {
        if (progressShown)
            boxesBehindProgress << request.text;
        boxes << request.text;
        return IDOK;
    });
    EXPECT_EQ(importBytes("Dear Sir,\nplease find attached\n"), 0);
    EXPECT_EQ(boxes, QStringList{GetLangText("NoGedcomFile")});
    EXPECT_EQ(importFile(path(QStringLiteral("missing.ged"))), 0);
    EXPECT_TRUE(boxesBehindProgress.isEmpty()) << boxesBehindProgress.join('|').toStdString();
    // The handler and both hooks hold references to locals of this test. They have to be taken out
    // again before it ends, or a later import would call into variables that no longer exist.
    SetMessageBoxHandler(counting);
    GedcomImportHooks().ProgressOpen = nullptr;
    GedcomImportHooks().ProgressClose = nullptr;
    boxes.clear();
    boxes.clear();
    EXPECT_EQ(importBytes("Dear Sir,\n", TGedcomImportMode::Open, true), 0);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(importFile(path(QStringLiteral("missing.ged"))), 0);
    {
        // Named with the system's reason.
        const QString missing = path(QStringLiteral("missing.ged"));
        // The same missing file is opened directly to get the system's own error text. Writing
        // that text into the test would tie it to one platform and language.
        QFile file(missing);
        EXPECT_FALSE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(boxes, QStringList{WithOpenFailureReason(FormatLangTextStr("CouldNotOpenFile", missing), missing,
                                                           file.errorString())});
    }

    // A mail header before the GEDCOM text is passed over.
    EXPECT_EQ(importBytes("From: someone\nSubject: tree\n\n" + withVersion("5.5")), 1);
    EXPECT_EQ(db.GetPersonCount(), 1);
}

TEST_F(GedcomImport, RecordIdsTakenTwiceKeepBothRecords)
{
    // The second @I1@ and the second @F1@ need new ids while @I2@, @I3@ and @F2@ are still to
    // come. Taking the next free number on the spot would give "Second" the id @I2@, which belongs
    // to "Third" a few lines later.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5
        1 CHAR ANSI
        0 @I1@ INDI
        1 NAME First
        0 @I1@ INDI
        1 NAME Second
        0 @F1@ FAM
        1 HUSB @I1@
        0 @F1@ FAM
        1 WIFE @I2@
        0 @I2@ INDI
        1 NAME Third
        0 @I3@ INDI
        1 NAME Fourth
        0 @F2@ FAM
        0 TRLR)")),
              1);
    EXPECT_EQ(gedimport::personNames(db), (QStringList{"First", "Fourth", "Second", "Third"}));
    EXPECT_EQ(count("FAM"), 3);
    // The ids of the file stay with the records that came first; the new ids
    // are none that the file uses further down.
    EXPECT_EQ(nameOf(person("@I1@")), u"First");
    EXPECT_EQ(nameOf(person("@I2@")), u"Third");
    EXPECT_EQ(nameOf(person("@I3@")), u"Fourth");
    EXPECT_EQ(record("FAM", "@F1@")->GetValueAt("HUSB"), u"@I1@");
    // @F2@ is empty in the file. A child here would mean that the second @F1@, which has a WIFE
    // line, had been given this id or been merged into it.
    EXPECT_EQ(record("FAM", "@F2@")->GetChildCount(), 0);
    const QStringList adjusted = ImportReport().ErsetztList;
    // One line for each id that was taken twice, persons and families alike, in the order of the
    // file.
    ASSERT_EQ(adjusted.size(), 2);
    EXPECT_TRUE(adjusted[0].contains(QStringLiteral("@I1@")));
    EXPECT_TRUE(adjusted[1].contains(QStringLiteral("@F1@")));

    // An id with control characters behind it is the same id; opened and added
    // again, every person is listed and chained once.
    const QByteArray controls(
        "0 HEAD\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n0 @I1@\x16\x01 INDI\n0 @I1@\x16\x01 INDI\n0 TRLR\n");
    ASSERT_EQ(importBytes(controls), 1);
    EXPECT_EQ(db.GetPersonCount(), 3);
    ASSERT_EQ(importBytes(controls, TGedcomImportMode::Add, false, QStringLiteral("again.ged")), 1);
    // The three records of the added file come on top of the three already there, even though both
    // files use the same id throughout. The added ones are told apart by the X in their ids, as in
    // @XI1@.
    EXPECT_EQ(db.GetPersonCount(), 6);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 6);
    EXPECT_NE(person("@XI1@"), nullptr);
}

TEST_F(GedcomImport, RecordsWithoutIdGetOneAndIdsWithoutTypeAreLeftOut)
{
    // The person and the source have a type but no id, so ids are made for them. "0 @X1@" is the
    // opposite, an id without a type: no list could take such a record, so it is dropped together
    // with its NAME line.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5
        1 CHAR ANSI
        0 INDI
        1 NAME No /Id/
        0 SOUR
        1 TITL Loose source
        0 @X1@
        1 NAME Nobody
        0 TRLR)")),
              1);
    ASSERT_EQ(db.GetPersonCount(), 1);
    EXPECT_EQ(nameOf(db.GetRecordList("INDI")->At(0)), u"No /Id/");
    EXPECT_FALSE(db.GetRecordList("INDI")->At(0)->GetXref().isEmpty());
    ASSERT_EQ(count("SOUR"), 1);
    EXPECT_FALSE(db.GetRecordList("SOUR")->XrefAt(0).isEmpty());
    // Two made ids, two lines in the report. The dropped @X1@ is not among them; it is named in
    // the list of ignored lines.
    EXPECT_EQ(ImportReport().ErsetztList.size(), 2);
    // The lines of the id without type went nowhere, the header included.
    EXPECT_TRUE(record("HEAD", "HEAD")->GetValueAt("NAME").isEmpty());
    EXPECT_TRUE(ImportReport().IgnoriertList.contains(QStringLiteral("@X1@")));
}

// The records' lines are read ahead of the one being stored, a few at a time: what the file holds
// after its trailer is still not read, wherever the trailer falls among those lines.
TEST_F(GedcomImport, NothingAfterTheTrailerIsRead)
{
    // Each round moves the trailer one record further back, from directly behind the header to
    // behind eleven persons, so that it falls on different places among the lines read ahead.
    for (int persons = 0; persons < 12; ++persons) {
        // The unreadable line in the header is the counter-check: it has to be reported as
        // ignored. Without it, a report that lists nothing at all would also pass the check for
        // "%after".
        QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n2 %before\n";
        for (int i = 1; i <= persons; ++i)
            text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 BIRT\n2 DATE " +
                    QByteArray::number(1800 + i) + "\n";
        text += "0 TRLR\n1 %after\n0 @I99@ INDI\n";
        SCOPED_TRACE(persons);
        ASSERT_EQ(importBytes(text), 1);
        // @I99@ stands behind the trailer, so it would show up here as one person too many.
        EXPECT_EQ(db.GetPersonCount(), persons);
        const QString ignored = ImportReport().IgnoriertList.join(u'|');
        EXPECT_TRUE(ignored.contains(QStringLiteral("%before"))) << ignored.toStdString();
        EXPECT_FALSE(ignored.contains(QStringLiteral("%after"))) << ignored.toStdString();
        if (persons > 0) {
            EXPECT_EQ(person("@I1@")->GetValueAt("BIRT.DATE"), QStringLiteral("1801"));
        }
    }
}

TEST_F(GedcomImport, HeaderStartAndColourPersons)
{
    // (The second person's record type is written in lower case.)
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5
        1 _NAVM 1
        2 _NAVI @I2@
        1 _HOME @I9@
        1 _COLI @I1@
        0 @I1@ INDI
        0 @I2@ indi
        0 TRLR)")),
              1);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 1);
    EXPECT_EQ(CurrentFamily().StartPerson, person("@I2@"));
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, person("@I1@"));

    // A header naming a person the file does not hold makes no empty person.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5
        1 _HOME @I9@
        0 @I1@ INDI
        0 TRLR)")),
              1);
    EXPECT_EQ(db.GetPersonCount(), 1);
    EXPECT_EQ(CurrentFamily().StartPerson, nullptr);
    // When the person named is not there, the mode falls back to 0 too, so it never claims a start
    // person that is null.
    EXPECT_EQ(CurrentFamily().StartPersonMode, 0);
}

TEST_F(GedcomImport, AddedFileGetsPaddedIdsAndJoinsTheChain)
{
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    // The added file uses @I1@ and @F1@, which the open family has as well. An X is put into its
    // ids, in the record lines and in the links alike: "FAMS @F1@" of the new @XI1@ has to become
    // @XF1@, or Paul would be tied to Karl's family.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 SOUR OTHER
        1 GEDC
        2 VERS 5.5
        1 CHAR ANSI
        1 _HOME @I1@
        0 @I1@ INDI
        1 NAME Paul /Neu/
        1 FAMS @F1@
        0 @F1@ FAM
        1 HUSB @I1@
        0 _PLAC Berg
        0 TRLR)"),
                          TGedcomImportMode::Add, false, QStringLiteral("other/added.ged")),
              1);
    EXPECT_EQ(db.GetPersonCount(), 4);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 4);
    TPerson *paul = person("@XI1@");
    ASSERT_NE(paul, nullptr);
    EXPECT_EQ(paul->GetValueAt("FAMS"), u"@XF1@");
    EXPECT_EQ(record("FAM", "@XF1@")->GetValueAt("HUSB"), u"@XI1@");
    EXPECT_EQ(nameOf(person("@I1@")), u"Karl /Müller/");
    // The open family keeps its header, file name and start person.
    EXPECT_EQ(record("HEAD", "HEAD")->GetValueAt("SOUR"), u"FAMPROG");
    EXPECT_EQ(DataFileName(CurrentFamily()), path(QStringLiteral("family.ged")));
    // The added header names its own @I1@ in _HOME. That must neither become the start person nor
    // be looked up among the open family's ids, where it would find Karl.
    EXPECT_EQ(CurrentFamily().StartPerson, person("@I2@"));
    // One location from each file: Altdorf from the first and Berg from the added one.
    EXPECT_EQ(count("_LOC"), 2);
    EXPECT_EQ(CurrentFamily().OrigSourceIds, "FAMPROG + OTHER");
}

TEST_F(GedcomImport, PlaceRecordWithoutCoordinatesKeepsThoseOfTheEvents)
{
    // The place record has the name and a note but no MAP. The event is still linked to the
    // location, and its own coordinates are not blanked by a record that has none to give.
    ASSERT_EQ(importBytes(gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 BIRT
        2 PLAC Berg
        3 MAP
        4 LATI N48.1
        4 LONG E9.2
        0 _PLAC Berg
        1 NOTE am Fluss
        0 TRLR)")),
              1);
    TPerson *p = person("@I1@");
    EXPECT_FALSE(p->GetValueAt("BIRT.PLAC._LOC").isEmpty());
    EXPECT_EQ(p->GetValueAt("BIRT.PLAC.MAP.LATI"), u"N48.1");
    EXPECT_EQ(p->GetValueAt("BIRT.PLAC.MAP.LONG"), u"E9.2");
}

TEST_F(GedcomImport, MediaPathsAndWebMedia)
{
    // Four kinds of path: a local one with mixed slashes, a web address with backslashes, a proper
    // one, and a bare address with no file name behind the last slash. The last is not something
    // to download, so the question speaks of two files and not three.
    const QByteArray media = gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 OBJE
        2 FILE C:/Bilder\anna.jpg
        1 OBJE
        2 FILE http://example.org\fotos\karl.jpg
        1 OBJE
        2 FILE https://example.org/scan.png
        1 OBJE
        2 FILE http://example.org/
        0 TRLR)");
    ASSERT_EQ(importBytes(media), 1);
    TMyData *indi = person("@I1@")->GetIndiNode();
    // The direction of the slashes depends on the kind of path: a local path is turned to
    // backslashes throughout, a web address to forward slashes.
    EXPECT_EQ(indi->FindNthChild("OBJE", 0)->GetValueAt("FILE"), u"C:\\Bilder\\anna.jpg");
    EXPECT_EQ(indi->FindNthChild("OBJE", 1)->GetValueAt("FILE"), u"http://example.org/fotos/karl.jpg");
    // Two of them are files on the web: asked, "downloaded" into the family's media folder.
    const QString folder = path(QStringLiteral("family.ged")) + QStringLiteral(".media");
    EXPECT_EQ(boxes, (QStringList{FormatLangTextInt("XInternetFilesDownloadNow", 2),
                                  FormatLangTextIntIntStr("XofYFilesDownloaded", 1, 2, folder)}));
    EXPECT_EQ(downloadFolders, QStringList{folder});
    EXPECT_TRUE(ImportReport().SonstigesList.contains(QStringLiteral("downloaded")));
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // Declined, or silent: nothing is fetched.
    for (const bool silent : {false, true}) {
        boxes.clear();
        downloadFolders.clear();
        answer = IDNO;
        ASSERT_EQ(importBytes(media, TGedcomImportMode::Open, silent), 1);
        // Silent: no question, only the summary that stands in for the report.
        EXPECT_EQ(boxes, QStringList{silent ? QStringLiteral("\n") + GetLangText("OnePersonLoaded")
                                            : FormatLangTextInt("XInternetFilesDownloadNow", 2)});
        EXPECT_TRUE(downloadFolders.isEmpty());
        EXPECT_FALSE(CurrentFamily().DataChanged);
    }
}

TEST_F(GedcomImport, ResultShownAsReportOrSummary)
{
    int reports = 0;
    QString summary;
    // Counts the calls instead of showing a report. ShowReport and ShowInfoWithCheckBox stay set
    // across imports, so they are cleared at the end of the test, before the locals they refer to
    // are gone.
    GedcomImportHooks().ShowReport = [&] { ++reports; };
    FamilyFileHooks().ShowInfoWithCheckBox = [&](const QString &text, bool) {
        summary = text;
        return false; // "always show" unticked
    };
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(summary.isEmpty());

    // With the report switched off, the summary takes its place. The handler's answer "false" then
    // switches the summary off as well, which is why the third import of the same file shows
    // neither.
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, false);
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(summary.contains(labelled("OriginProgram", QStringLiteral("Family Program"))));
    EXPECT_TRUE(summary.endsWith(FormatLangTextCount("xPersonsLoaded", 3)));
    EXPECT_FALSE(ShowAgain(TShowAgainFlag::Info));

    // Both off: nothing is shown.
    summary.clear();
    ASSERT_EQ(importBytes(gedcomText(kGedcomImportFamily)), 1);
    EXPECT_TRUE(summary.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());

    // These answers are stored settings and outlive this import, so both are switched on again for
    // whatever runs next.
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, true);
    StoreShowAgainAnswer(TShowAgainFlag::Info, true);
    GedcomImportHooks().ShowReport = nullptr;
    FamilyFileHooks().ShowInfoWithCheckBox = nullptr;
}

TEST_F(GedcomImport, SameFamilyInEveryCharacterSetAndLineEnd)
{
    // Both persons bring their own _UID; made ones would differ from import to import and no two
    // dumps would be equal. The letters are ones that each character set in the loop can hold.
    // CONC has two blanks: the first separates the tag, the second belongs to the text and keeps
    // "Béatrice," and "Öl" apart.
    const char *const family = R"(0 HEAD
1 GEDC
2 VERS 5.5.1
1 CHAR %1
0 @I1@ INDI
1 NAME Jürgen /Sørensen/
1 _UID 11111111111111111111111111111111
1 BIRT
2 DATE ABT 1850
2 PLAC Åbenrå
1 NOTE Straße, Béatrice,
2 CONC  Öl und Ähre
2 CONT zweite Zeile
1 FAMS @F1@
0 @I2@ INDI
1 NAME Zoë /Müller/
1 _UID 22222222222222222222222222222222
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
0 TRLR
)";
    QString reference;
    for (gedtest::Charset charset :
         {gedtest::Charset::Utf8, gedtest::Charset::Utf8Bom, gedtest::Charset::Utf16LE,
          gedtest::Charset::Utf16LEBom, gedtest::Charset::Utf16BE, gedtest::Charset::Utf16BEBom,
          gedtest::Charset::Ansi, gedtest::Charset::Oem, gedtest::Charset::Ansel, gedtest::Charset::Mac}) {
        for (const char *lineEnd : {"\r\n", "\n", "\r", "\n\r"}) {
            // Some character sets may share a declared name, so the number of the enum value is
            // added. The line end is told by its first character and its length: "\r\n" is "CR2"
            // and "\n\r" is "LF2".
            SCOPED_TRACE(std::string(gedtest::charsetName(charset)) + " " + std::to_string(int(charset)) +
                         (lineEnd[0] == '\r' ? " CR" : " LF") + std::to_string(std::strlen(lineEnd)));
            QString text = QString::fromUtf8(family).arg(QString::fromLatin1(gedtest::charsetName(charset)));
            // The line breaks are replaced in the text before it is encoded, so in UTF-16 they
            // become two-byte characters like everything else.
            text.replace(u'\n', QString::fromLatin1(lineEnd));
            ASSERT_EQ(importBytes(gedtest::encode(text, charset)), 1) << shownBoxes();
            const QString dump = gedimport::dumpDatabase(db);
            // The first import, UTF-8 with "\r\n", sets the reference for the 39 that follow. Its
            // content is checked once as well, because forty dumps that are wrong in the same way
            // would also be equal.
            if (reference.isEmpty()) {
                reference = dump;
                EXPECT_TRUE(reference.contains(QStringLiteral(u"2 GIVN Jürgen\n2 SURN Sørensen\n")));
                EXPECT_TRUE(reference.contains(
                    QStringLiteral(u"1 NOTE Straße, Béatrice, Öl und Ähre\r\nzweite Zeile")));
            }
            EXPECT_EQ(dump, reference);
        }
    }
}

// A CONC or CONT line right below a record line that holds no text continues the nearest text
// above it, or becomes a note when there is none; the report names each, and the record lines
// are written without text again.
TEST_F(GedcomImport, StrayContinuationLinesJoinTheTextAbove)
{
    // The CONC and CONT lines behind "1 NOTE" stand at level 1, beside the note and not below it,
    // so they count as continuing the record line. They still have to join the note, as the
    // nearest text above. In @N1@ the CONC is in its proper place, since there the record line
    // itself holds the text.
    ASSERT_EQ(importBytes(gedcomText(R"(0 HEAD
        1 CHAR UTF-8
        0 @I1@ INDI
        1 CONC said before anything
        1 NAME Eva /Ende/
        1 NOTE A note that goes
        1 CONC  on and on
        1 CONT in two lines
        0 @S1@ SOUR
        1 CONT only a continuation
        0 @N1@ NOTE A note record
        1 CONC  continued as usual
        0 TRLR)")),
              1)
        << shownBoxes();
    TMyData *eva = person("@I1@")->GetIndiNode();
    EXPECT_TRUE(eva->IsValueEmpty());
    EXPECT_EQ(eva->GetValueAt("NOTE"), u"said before anything");
    // Two notes: the one made from the stray CONC, which had no text above it, and the file's own
    // behind NAME. GetValueAt finds the made one first.
    ASSERT_EQ(person("@I1@")->GetTagCount("NOTE"), 2);
    EXPECT_EQ(eva->GetChild(eva->IndexOfChildTag("NAME") + 1)->GetValue(),
              u"A note that goes on and on\r\nin two lines");
    EXPECT_TRUE(record("SOUR", "@S1@")->IsValueEmpty());
    EXPECT_EQ(record("SOUR", "@S1@")->GetValueAt("NOTE"), u"only a continuation");
    EXPECT_EQ(record("NOTE", "@N1@")->GetValue(), u"A note record continued as usual");
    const QStringList replaced = ImportReport().ErsetztList.filter(QStringLiteral("(CONC, CONT)"));
    // Four lines are reported: the CONC before the name, the CONC and CONT after the note, and the
    // CONT of the source. The CONC of @N1@ is an ordinary continuation and is not among them.
    EXPECT_EQ(replaced.size(), 4) << ImportReport().ErsetztList.join(u'\n').toStdString();

    // A text that reaches a record line in another way goes out as the record's note.
    eva->SetValue(QStringLiteral("text on the record line"));
    db.SetSubmitter(QStringLiteral("Tester"));
    const QString target = path(QStringLiteral("out.ged"));
    ASSERT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, true)) << shownBoxes();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("0 @I1@ INDI\r\n1 NOTE text on the record line\r\n")) << bytes.toStdString();
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("0 @") && !line.contains(" NOTE")) {
            // "0 @I1@ INDI" has exactly two blanks; a third would mean text behind the record
            // type. The line is trimmed first because splitting at "\n" leaves the "\r" at its
            // end.
            EXPECT_EQ(line.trimmed().count(' '), 2) << line.toStdString();
        }
    }
}

} // namespace

// Ids are ASCII by the standard, but files from other programs bring umlauts and more in them:
// the links that name such an id find its record, and the export writes the id as the links.
TEST_F(GedcomImport, IdsWithLettersBeyondAsciiAreFoundByTheirLinksAndWrittenBack)
{
    const QByteArray family = gedcomText(R"(0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @Iä1@ INDI
        1 NAME Karl /Müller/
        1 SEX M
        1 FAMS @Fß1@
        0 @I€2@ INDI
        1 NAME Anna /Schulz/
        1 SEX F
        1 FAMS @Fß1@
        0 @Fß1@ FAM
        1 HUSB @Iä1@
        1 WIFE @I€2@
        0 TRLR
        )");
    ASSERT_EQ(importBytes(family), 1) << shownBoxes();
    // Looked up by the id as Unicode text, so this works only if the id was decoded with the
    // file's character set and not cut down to ASCII.
    TPerson *karl = db.FindPerson(QStringView(u"@Iä1@"));
    TPerson *anna = db.FindPerson(QStringView(u"@I€2@"));
    ASSERT_NE(karl, nullptr);
    ASSERT_NE(anna, nullptr);
    // To get from one partner to the other, the import must have matched FAMS with the id of the
    // family and HUSB and WIFE with the ids of the persons, in both directions.
    EXPECT_EQ(karl->GetPartner(0), anna);
    EXPECT_EQ(anna->GetPartner(0), karl);
    QStringList missing;
    db.ListNullLinks(&missing);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();

    struct Case {
        bool utf8;
        QByteArray karlLine, familyLine, husbandLine;
    };
    // The same ids in two encodings: "ä" is one byte, E4, in ANSI and two in UTF-8. The ANSI
    // literals are split before "1@" because the digit would otherwise be read as part of the
    // hexadecimal escape.
    const Case cases[] = {
        {true, "0 @Iä1@ INDI\r\n", "0 @Fß1@ FAM\r\n", "1 HUSB @Iä1@\r\n"},
        {false, "0 @I\xE4" "1@ INDI\r\n", "0 @F\xDF" "1@ FAM\r\n", "1 HUSB @I\xE4" "1@\r\n"},
    };
    for (const Case &c : cases) {
        const QString target = path(c.utf8 ? QStringLiteral("utf8.ged") : QStringLiteral("ansi.ged"));
        // The last argument chooses UTF-8 or ANSI. A record line and the links to it have to be
        // written in the same bytes, or the exported file could not be put together again when it
        // is read.
        ASSERT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, c.utf8)) << shownBoxes();
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(bytes.contains(c.karlLine)) << c.utf8;
        EXPECT_TRUE(bytes.contains(c.familyLine)) << c.utf8;
        EXPECT_TRUE(bytes.contains(c.husbandLine)) << c.utf8;
    }
}
