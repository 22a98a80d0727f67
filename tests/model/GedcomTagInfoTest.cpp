/*
 * Checks the tag catalogue that TGedcomTagInfo builds from an ini file, from the type definition
 * files of a person and a family folder, and from the favourites in the settings. Most tests fill
 * the sources through sourcesIn, build a catalogue and ask it for flags, classes, aliases and
 * texts. The sources are read while the object is built, so the files must be written first; types
 * created later through the object are known at once. Its destructor writes the favourites, so the
 * test of the stored favourites ends the object in an inner block before it reads them. The
 * language number decides which definitions and which of their texts are taken.
 */
#include "model/GedcomTagInfo.h"

#include "common/FolderSandbox.h"
#include "common/TestSupport.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QString shippedCatalogue()
{
    return wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
}

/// Sources with the shipped catalogue and empty user folders in the temporary folder.
TGedcomTagInfoSources sourcesIn(const QTemporaryDir &dir, const QString &catalogue, int langId)
{
    // The two folders are only named here, not created; a test without definition files runs with
    // folders that do not exist.
    TGedcomTagInfoSources s;
    s.CatalogueFile = catalogue;
    s.PersonFolder = dir.filePath(QStringLiteral("EVEN_INDI"));
    s.FamilyFolder = dir.filePath(QStringLiteral("EVEN_FAM"));
    s.LangId = langId;
    return s;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failed ASSERT leaves this helper only, and the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(wzhtest::FolderSandbox::write(path, bytes)) << path.toStdString();
}

// The catalogues are local to the test bodies and so end before these members do. The favourites
// they write on the way out therefore still go into the private settings.
class GedcomTagInfoTest : public ::testing::Test
{
protected:
    wzhtest::FolderSandbox sandbox; // private settings: the destructor writes the favourites
    QTemporaryDir dir;
};

TEST_F(GedcomTagInfoTest, ShippedCatalogueAnswersFlagsClassesAndAliases)
{
    const TGedcomTagInfo info(sourcesIn(dir, shippedCatalogue(), 1031));
    // Guards the rest of the test: an ini file that was not found would give an empty catalogue,
    // and the checks that expect false would pass for the wrong reason.
    ASSERT_GT(info.IndiTags.Count(), 40);

    // Lookups ignore case; positions past the string and unknown tags are false.
    EXPECT_TRUE(info.GetIndiTagFlag("birt", TagFlag::Event));
    EXPECT_TRUE(info.GetIndiTagFlag("BIRT", TagFlag::DatePlace));
    EXPECT_FALSE(info.GetIndiTagFlag("BIRT", TagFlag::Value));
    EXPECT_FALSE(info.GetIndiTagFlag("BIRT", 99));
    // Positions count from 1, so 0 is outside the string just as 99 is.
    EXPECT_FALSE(info.GetIndiTagFlag("BIRT", 0));
    EXPECT_FALSE(info.GetIndiTagFlag("XYZ", TagFlag::Event));

    // Godparents on the christening, witnesses on the marriage, not the other way.
    EXPECT_TRUE(info.GetIndiTagFlag("CHR", TagFlag::Godparents));
    EXPECT_FALSE(info.GetIndiTagFlag("BIRT", TagFlag::Godparents));
    EXPECT_TRUE(info.GetFamTagFlag("MARR", TagFlag::Godparents));
    EXPECT_TRUE(info.GetFamTagFlag("MARR", TagFlag::MarriageBoxes));
    EXPECT_FALSE(info.GetFamTagFlag("DIV", TagFlag::Godparents));
    EXPECT_TRUE(info.GetFamTagFlag("DIV", TagFlag::Cause));
    EXPECT_TRUE(info.GetIndiTagFlag("ASSO", TagFlag::PersonPage));
    EXPECT_TRUE(info.GetIndiTagFlag("NAME", TagFlag::NamePage));
    EXPECT_TRUE(info.GetIndiTagFlag("SEX", TagFlag::SexPage));

    // The value field is what tells events from attributes; FACT has no date.
    EXPECT_TRUE(info.GetIndiTagFlag("OCCU", TagFlag::Value));
    EXPECT_TRUE(info.GetIndiTagFlag("EVEN", TagFlag::Type));
    EXPECT_FALSE(info.GetIndiTagFlag("FACT", TagFlag::DatePlace));

    // Two tags are of the same kind when the first part of their flags agrees. An unknown tag has
    // no flags and is of no kind, which gives false instead of an error.
    EXPECT_TRUE(info.IsSameIndiTagKind("BIRT", "deat"));
    EXPECT_FALSE(info.IsSameIndiTagKind("BIRT", "OCCU"));
    EXPECT_FALSE(info.IsSameIndiTagKind("BIRT", "XYZ"));
    EXPECT_TRUE(info.IsSameFamTagKind("MARR", "MARR"));
    EXPECT_FALSE(info.IsSameFamTagKind("MARR", "EVEN"));

    EXPECT_EQ(info.GetTagClass("BIRT"), 1);
    EXPECT_EQ(info.GetTagClass("MARR"), 1);
    EXPECT_EQ(info.GetTagClass("OCCU"), 5);
    EXPECT_EQ(info.GetTagClass("EVEN"), 5);
    // 0 has to come from the catalogue, for a tag it does not list gets 1, as _MILT shows.
    EXPECT_EQ(info.GetTagClass("NAME"), 0);
    EXPECT_EQ(info.GetTagClass("DATE"), 0);
    EXPECT_EQ(info.GetTagClass("_MILT"), 1); // unknown tags count as events

    EXPECT_EQ(info.GetAlias("emai"), QByteArray("EMAIL"));
    EXPECT_EQ(info.GetAlias("_GERN"), QByteArray("_RUFNAME"));
    // An empty result means that there is no alias, not that the tag is unknown.
    EXPECT_TRUE(info.GetAlias("BIRT").isEmpty());
}

TEST_F(GedcomTagInfoTest, ShippedCatalogueKnowsEveryStandardTagOfPersonsAndFamilies)
{
    const TGedcomTagInfo info(sourcesIn(dir, shippedCatalogue(), 1031));
    // Person and family tags are asked separately because the catalogue keeps a list for each:
    // HUSB belongs to families alone, FAMC to persons.
    const char *indi[] = {"RESN", "NAME", "SEX",  "BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM",
                          "BARM", "BASM", "BLES", "CHRA", "CONF", "FCOM", "ORDN", "NATU", "EMIG", "IMMI",
                          "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN", "CAST", "DSCR", "EDUC", "IDNO",
                          "NATI", "NCHI", "NMR",  "OCCU", "PROP", "RELI", "RESI", "SSN",  "TITL", "FACT",
                          "BAPL", "CONL", "ENDL", "SLGC", "FAMC", "FAMS", "SUBM", "ASSO", "ALIA", "ANCI",
                          "DESI", "RFN",  "AFN",  "REFN", "RIN",  "CHAN", "NOTE", "SOUR", "OBJE"};
    for (const char *tag : indi)
        EXPECT_TRUE(info.IsKnownIndiTag(tag)) << tag;
    const char *fam[] = {"RESN", "ANUL", "CENS", "DIV",  "DIVF", "ENGA", "MARB", "MARC", "MARR",
                         "MARL", "MARS", "RESI", "EVEN", "FACT", "HUSB", "WIFE", "CHIL", "NCHI",
                         "SUBM", "SLGS", "REFN", "RIN",  "CHAN", "NOTE", "SOUR", "OBJE", "ASSO"};
    for (const char *tag : fam)
        EXPECT_TRUE(info.IsKnownFamTag(tag)) << tag;

    // The repair after import turns a GEDCOM 7 UID into _UID only while UID is unknown.
    EXPECT_FALSE(info.IsKnownIndiTag("UID"));
    // Every person and family fact carries a flag string of all positions.
    for (const TTagStringList *flags : {&info.IndiTagFlags, &info.FamTagFlags})
        for (int i = 0; i < flags->Count(); ++i)
            EXPECT_EQ(flags->At(i).size(), 21) << flags->At(i).constData();
}

// The repair after import moves every level-1 tag of a person or family that the
// catalogue does not know into a note, so a gap loses data of real files.
TEST_F(GedcomTagInfoTest, SampleFilesHoldNoStandardRecordTagThatTheCatalogueLacks)
{
    const QString samples = wzhtest::gedcomDir();
    // The sample files may be absent, and then the test is skipped rather than failed.
    if (samples.isEmpty())
        GTEST_SKIP() << "no sample files";
    const TGedcomTagInfo info(sourcesIn(dir, shippedCatalogue(), 1031));
    // Tags of other programs that are no GEDCOM tags and may become notes.
    const QSet<QByteArray> foreign = {"NUMB", "FSID", "HIST", "HEAL", "CONT", "CONC"};
    // Takes the level, an optional xref and the tag, with or without leading blanks. The xref has
    // to be matched on its own, or "0 @I1@ INDI" would give @I1@ as the tag.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+(@[^@]+@\\s+)?(\\S+)"));
    QStringList missing;
    int files = 0;
    QDirIterator it(samples, {QStringLiteral("*.ged")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("gedcom7")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        // GEDCOM text begins with the digit 0, so in UTF-16 without a mark one of the first two
        // bytes is zero. FF is the first byte of the little-endian mark.
        if (bytes.size() > 1 && (bytes[0] == 0 || bytes[1] == 0 || uchar(bytes[0]) == 0xFF))
            continue; // UTF-16 files hold the same tags as their 8-bit twins
        ++files;
        QByteArray record;
        // Turning CR into LF lets one split serve all three kinds of line end. CR LF then leaves
        // empty pieces between the lines, which the expression does not match.
        for (const QByteArray &raw : QByteArray(bytes).replace('\r', '\n').split('\n')) {
            // Latin-1 accepts any byte, so the encoding of the file does not matter; the tags
            // themselves are ASCII.
            const auto m = line.match(QString::fromLatin1(raw));
            if (!m.hasMatch())
                continue;
            const QByteArray tag = m.captured(3).toLatin1().toUpper();
            const int level = m.captured(1).toInt();
            // The level-0 tag is kept to tell which of the two lists the level-1 lines below it
            // are checked against.
            if (level == 0)
                record = tag;
            else if (level == 1 && !tag.startsWith('_') && !foreign.contains(tag)) {
                // Level-1 tags below other records, such as HEAD or SOUR, count as known, since
                // the catalogue lists those of persons and families only.
                const bool known = record == "INDI"  ? info.IsKnownIndiTag(tag)
                                   : record == "FAM" ? info.IsKnownFamTag(tag)
                                                     : true;
                if (!known)
                    missing.append(QString::fromLatin1(record + ' ' + tag) + QLatin1String(" in ") +
                                   QFileInfo(path).fileName());
            }
        }
    }
    // Files that cannot be opened are passed over, so this makes sure that enough of them were
    // really read.
    EXPECT_GT(files, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

TEST_F(GedcomTagInfoTest, FlagStringsAndClassDigitsAreReadByPosition)
{
    const QString catalogue = dir.filePath(QStringLiteral("tags.ini"));
    // BIRT has blanks around the equals sign, which must not become part of name or value. ODD has
    // a letter among its digits, and SHORT ends before the eighth position.
    writeFile(catalogue, "[GEDCOM-INDI]\r\n"
                         "BIRT = 1000100000000000000\r\n"
                         "CHR=1111111100000000000\r\n"
                         "BAPM=1111111100000000001\r\n"
                         "SHORT=1111111\r\n"
                         "ODD=1x1\r\n"
                         "[GEDCOM-FAM]\r\nMARR=1\r\n"
                         "[GEDCOM]\r\nDEAT=x1\r\nRESI=05\r\nNOTE=a\r\nTITL=AB\r\n"
                         "[ALIASES]\r\n_TAG=NOTE\r\n");
    const TGedcomTagInfo info(sourcesIn(dir, catalogue, 1031));

    // BIRT has a 1 at positions 1 and 5: the first is Event, the fifth NamePage, and SexPage falls
    // on a 0.
    EXPECT_TRUE(info.GetIndiTagFlag("birt", TagFlag::Event));
    EXPECT_FALSE(info.GetIndiTagFlag("birt", TagFlag::SexPage));
    EXPECT_TRUE(info.GetIndiTagFlag("birt", TagFlag::NamePage));
    EXPECT_FALSE(info.GetIndiTagFlag("birt", 25));
    // DEAT stands in the section of the classes only, and that alone gives it no flags.
    EXPECT_FALSE(info.GetIndiTagFlag("DEAT", TagFlag::Event));
    EXPECT_FALSE(info.GetIndiTagFlag("ODD", TagFlag::Value)); // not a digit: read as 0
    // The letter spoils its own position and no other: in 1x1 the third digit still counts.
    EXPECT_TRUE(info.GetIndiTagFlag("ODD", TagFlag::Type));
    EXPECT_TRUE(info.GetFamTagFlag("marr", TagFlag::Event));
    // BIRT is listed for persons, and the family lookup does not fall back on that list.
    EXPECT_FALSE(info.GetFamTagFlag("BIRT", TagFlag::Event));

    EXPECT_TRUE(info.IsSameIndiTagKind("CHR", "BAPM"));   // equal in the first 8, differing later
    EXPECT_FALSE(info.IsSameIndiTagKind("CHR", "SHORT")); // 7 characters
    // The first eight characters are 10001000 against 11111111.
    EXPECT_FALSE(info.IsSameIndiTagKind("CHR", "BIRT"));

    // RESI=05 gives 5. The values "a" and "AB" have no digit in second place and give 1, the same
    // as a tag that is not listed.
    EXPECT_EQ(info.GetTagClass("DEAT"), 1);
    EXPECT_EQ(info.GetTagClass("resi"), 5);
    EXPECT_EQ(info.GetTagClass("NOTE"), 1);
    EXPECT_EQ(info.GetTagClass("TITL"), 1);
    EXPECT_EQ(info.GetTagClass("MISSING"), 1);
    EXPECT_EQ(info.GetAlias("_tag"), QByteArray("NOTE"));
}

TEST_F(GedcomTagInfoTest, MissingCatalogueKnowsNothing)
{
    // A file that is not there is no error. The object can still be asked and gives the answers
    // for unknown tags: no flags, class 1, no alias.
    const TGedcomTagInfo info(sourcesIn(dir, dir.filePath(QStringLiteral("none.ini")), 1031));
    EXPECT_EQ(info.IndiTags.Count(), 0);
    EXPECT_FALSE(info.GetIndiTagFlag("BIRT", TagFlag::Event));
    EXPECT_FALSE(info.IsKnownFamTag("MARR"));
    EXPECT_EQ(info.GetTagClass("DEAT"), 1);
    EXPECT_TRUE(info.GetAlias("EMAI").isEmpty());
}

TEST_F(GedcomTagInfoTest, DefinitionFilesAddTypesOfTheirLanguage)
{
    // 2057 is British English, chosen because the files below hold texts for 1033, for 2057 and
    // for no language at all. They have to be written before the catalogue is built.
    const TGedcomTagInfoSources sources = sourcesIn(dir, shippedCatalogue(), 2057);
    const QString folder = sources.PersonFolder;
    writeFile(folder + QStringLiteral("/Auswanderung.ini"),
              "[EVEN]\r\nLangID=-1\r\nType=Auswanderung\r\nName=Auswanderung\r\nDescription=Emigration\r\n");
    writeFile(folder + QStringLiteral("/German.ini"), "[EVEN]\r\nLangID=1031\r\nType=Nur deutsch\r\n");
    writeFile(folder + QStringLiteral("/NoType.ini"), "[EVEN]\r\nLangID=-1\r\nName=Nameless\r\n");
    writeFile(folder + QStringLiteral("/Empty.ini"), "; nothing here\r\n");
    writeFile(folder + QStringLiteral("/Names.ini"), "[FACT]\r\nType=Herkunft\r\nName=Origin\r\n"
                                                     "Name.1033=Origin US\r\nDescription=general\r\n"
                                                     "Description.2057=British\r\n");
    // A second file of the same type keeps the first definition's row.
    writeFile(folder + QStringLiteral("/Zweite.ini"), "[BIRT]\r\nType=Auswanderung\r\nName=Second\r\n");
    writeFile(sources.FamilyFolder + QStringLiteral("/Verlobungsfeier.ini"),
              "[EVEN]\r\nType=Verlobungsfeier\r\n");

    const TGedcomTagInfo info(sources);

    // A type made by a definition file takes over the flags of the tag its section is named after,
    // so it behaves like EVEN in each lookup.
    EXPECT_EQ(info.IndiTags.Value("EVEN.Auswanderung"), info.IndiTags.Value("EVEN"));
    EXPECT_TRUE(info.GetIndiTagFlag("even.auswanderung", TagFlag::Type));
    // Name and description share one value, divided by a TAB.
    EXPECT_EQ(info.IndiEventTexts.Value("EVEN.Auswanderung"), QByteArray("Auswanderung\tEmigration"));
    EXPECT_EQ(info.IndiEventFiles.Value("EVEN.Auswanderung"),
              WideToAnsiOrUtf8(folder + QStringLiteral("/Auswanderung.ini")));

    EXPECT_FALSE(info.IndiTags.ContainsName("EVEN.Nur deutsch")); // 1031 is not 2057, though both German
    // The person folder holds six files. German.ini fails by its language, NoType.ini and
    // Empty.ini name no type, so three remain; Names.ini and Zweite.ini count although they give
    // no LangID.
    EXPECT_EQ(info.IndiEventFiles.Count(), 3);                    // Auswanderung, Herkunft, BIRT.Auswanderung

    // Name.1033 is the default sub-language of English; 2057 itself has only a description.
    QString name;
    QString description;
    // Each text is looked up by itself: Name.1033 wins over the plain Name "Origin", and
    // Description.2057 over the plain "general".
    ASSERT_TRUE(info.GetEventTypeTexts("FACT.Herkunft", true, name, description));
    EXPECT_EQ(name, QStringLiteral("Origin US"));
    EXPECT_EQ(description, QStringLiteral("British"));
    EXPECT_FALSE(info.GetIndiTagFlag("FACT.Herkunft", TagFlag::DatePlace));

    // The key is the tag plus the type, so BIRT.Auswanderung stands beside EVEN.Auswanderung and
    // has the flags of BIRT.
    EXPECT_TRUE(info.GetIndiTagFlag("BIRT.Auswanderung", TagFlag::Event));
    // The folder decides whether a type belongs to families or persons, and it does not appear in
    // the other list.
    EXPECT_TRUE(info.FamTags.ContainsName("EVEN.Verlobungsfeier"));
    EXPECT_FALSE(info.IndiTags.ContainsName("EVEN.Verlobungsfeier"));
}

TEST_F(GedcomTagInfoTest, DuplicateTypeKeepsTheRowOfTheFirstFile)
{
    const QString catalogue = dir.filePath(QStringLiteral("tags.ini"));
    // A catalogue of two tags makes the row numbers below known: EVEN is 0 and FACT is 1.
    writeFile(catalogue, "[GEDCOM-INDI]\r\nEVEN=1110\r\nFACT=1000\r\n");
    const TGedcomTagInfoSources sources = sourcesIn(dir, catalogue, 1031);
    writeFile(sources.PersonFolder + QStringLiteral("/a.ini"), "[EVEN]\r\nType=Reise\r\nName=Erste\r\n");
    writeFile(sources.PersonFolder + QStringLiteral("/b.ini"), "[EVEN]\r\nType=Reise\r\nName=Zweite\r\n");
    const TGedcomTagInfo info(sources);
    const int entry = info.IndiTagIndex.IndexOfName("EVEN.Reise");
    ASSERT_GE(entry, 0);
    // Both files add a row, a.ini row 2 and b.ini row 3, which makes the four flag strings below.
    // The index keeps pointing at 2, so lookups by name reach the first definition.
    EXPECT_EQ(info.IndiTagIndex.ObjectAt(entry), 2); // rows 0 and 1 are the catalogue's
    EXPECT_EQ(info.IndiTagFlags.Count(), 4);
    // The flags come from EVEN=1110, whose third digit is Type.
    EXPECT_TRUE(info.GetIndiTagFlag("EVEN.Reise", TagFlag::Type));
    QString name;
    QString description;
    ASSERT_TRUE(info.GetEventTypeTexts("EVEN.Reise", true, name, description));
    EXPECT_EQ(name, QStringLiteral("Erste"));
}

TEST_F(GedcomTagInfoTest, NewTypesAreWrittenAndReadBackInGermanAndCyrillic)
{
    // 1049 is Russian; the types are created under this language and are found again only under
    // it.
    const TGedcomTagInfoSources sources = sourcesIn(dir, shippedCatalogue(), 1049);
    QByteArray german;
    QByteArray russian;
    QByteArray family;
    {
        TGedcomTagInfo info(sources);
        // The first argument chooses persons or families and the last one FACT instead of EVEN.
        // The description holds a line break, an equals sign and a backslash, all of which have a
        // meaning of their own in an ini file and must come back unchanged.
        german = info.CreateEventDefinition(
            true, QStringLiteral("Übersiedlung"),
            QStringLiteral("Umzug in eine andere Stadt\nmit a=b und C:\\Pfad"), false);
        russian =
            info.CreateEventDefinition(true, QStringLiteral("Переселение"), QStringLiteral("Переезд"), false);
        family = info.CreateEventDefinition(false, QStringLiteral("Brautschau"), QString(), true);
        // The key is in the 8-bit code page where the name fits into it, as with Ü. Cyrillic does
        // not fit and goes into the key as UTF-8.
        EXPECT_EQ(german, QByteArray("EVEN.") + WideToAnsiOrUtf8(QStringLiteral("Übersiedlung")));
        EXPECT_EQ(russian, QByteArray("EVEN.") + QStringLiteral("Переселение").toUtf8());
        EXPECT_EQ(family, QByteArray("FACT.Brautschau"));
        // Loaded at once.
        EXPECT_TRUE(info.GetIndiTagFlag(russian, TagFlag::Event));
        // The new type has the flags of its base tag, which is what makes it of the same kind.
        EXPECT_TRUE(info.IsSameIndiTagKind(russian, "EVEN"));
        EXPECT_TRUE(info.IsSameFamTagKind(family, "FACT"));
    }

    // The file names keep the letters of the type names.
    EXPECT_TRUE(QFileInfo::exists(sources.PersonFolder + QStringLiteral("/Übersiedlung.ini")));
    EXPECT_TRUE(QFileInfo::exists(sources.PersonFolder + QStringLiteral("/Переселение.ini")));
    EXPECT_TRUE(QFileInfo::exists(sources.FamilyFolder + QStringLiteral("/Brautschau.ini")));

    // A new catalogue (the next start, or a language change) reads them again.
    const TGedcomTagInfo again(sources);
    QString name;
    QString description;
    ASSERT_TRUE(again.GetEventTypeTexts(german, true, name, description));
    EXPECT_EQ(description, QStringLiteral("Umzug in eine andere Stadt\nmit a=b und C:\\Pfad"));
    ASSERT_TRUE(again.GetEventTypeTexts(russian, true, name, description));
    EXPECT_EQ(description, QStringLiteral("Переезд"));
    // Ignoring case must also work for Cyrillic letters inside a UTF-8 key, not just for ASCII.
    EXPECT_TRUE(again.GetIndiTagFlag(QStringLiteral("even.ПЕРЕСЕЛЕНИЕ").toUtf8(), TagFlag::Event));
    EXPECT_TRUE(again.FamTags.ContainsName("FACT.Brautschau"));

    // A type of another language is not offered.
    TGedcomTagInfoSources english = sources;
    // The same folders under 1033: the files carry the language they were created with, 1049, and
    // are passed over.
    english.LangId = 1033;
    const TGedcomTagInfo other(english);
    EXPECT_FALSE(other.IndiTags.ContainsName(russian));
}

// A type named with "=" stays a type of its own under its whole name, and a description holding a
// TAB keeps all of it (none of it taken for a name): in the running catalogue and the next one.
TEST_F(GedcomTagInfoTest, TypeNamesWithEqualsAndDescriptionsWithTabsReadBackWhole)
{
    const TGedcomTagInfoSources sources = sourcesIn(dir, shippedCatalogue(), 1031);
    const QString description = QStringLiteral("Spalte 1\tSpalte 2\nmit a=b und C:\\temp");
    // Run on the object that created the type and on one that read it from the file, so both ways
    // must give the same entries. The ASSERT inside leaves only this lambda.
    const auto expectWhole = [&](const TGedcomTagInfo &info, const QByteArray &key) {
        QString name;
        QString text;
        ASSERT_TRUE(info.GetEventTypeTexts(key, true, name, text));
        // No name was given, so it must be empty. The description has a TAB of its own, and
        // splitting the stored pair there would make "Spalte 1" the name.
        EXPECT_EQ(name, QString());
        EXPECT_EQ(text, description);
        EXPECT_TRUE(info.GetIndiTagFlag(key, TagFlag::Event));
        EXPECT_TRUE(info.IsSameIndiTagKind(key, "EVEN"));
        EXPECT_EQ(info.IndiEventFiles.Value(key),
                  WideToAnsiOrUtf8(sources.PersonFolder + QStringLiteral("/Taufe=Namensgebung.ini")));
        // The lists hold pairs of name and value. If the equals sign in the type were taken for
        // the divider, an entry under the shorter name "EVEN.Taufe" would appear.
        EXPECT_FALSE(info.IndiTags.ContainsName("EVEN.Taufe"));
        EXPECT_FALSE(info.IndiEventTexts.ContainsName("EVEN.Taufe"));
    };
    {
        TGedcomTagInfo info(sources);
        const QByteArray key =
            info.CreateEventDefinition(true, QStringLiteral("Taufe=Namensgebung"), description, false);
        // Later checks look everything up by this key, so a wrong one ends the test here.
        ASSERT_EQ(key, QByteArray("EVEN.Taufe=Namensgebung"));
        SCOPED_TRACE("created");
        expectWhole(info, key);
    }
    SCOPED_TRACE("read again");
    expectWhole(TGedcomTagInfo(sources), "EVEN.Taufe=Namensgebung");
}

TEST_F(GedcomTagInfoTest, DefinitionFileNamesAreMadeUnique)
{
    const QString folder = dir.filePath(QStringLiteral("EVEN_INDI"));
    const QString first =
        WriteEventDefinitionFile(folder, QStringLiteral("Reise: Süd"), QString(), false, -1);
    const QString second =
        WriteEventDefinitionFile(folder, QStringLiteral("Reise? Süd"), QString(), false, -1);
    const QString third = WriteEventDefinitionFile(folder, QStringLiteral("???"), QString(), true, -1);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Reise Süd.ini"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Reise Süd (2).ini"));
    EXPECT_EQ(QFileInfo(third).fileName(), QStringLiteral("FACT.ini"));
    EXPECT_TRUE(WriteEventDefinitionFile(folder, QStringLiteral("  "), QString(), false, -1).isEmpty());

    // Both keep their own type.
    const TGedcomTagInfo info(sourcesIn(dir, shippedCatalogue(), 1031));
    // The d is added separately because a hex escape goes on as long as hex digits follow, and
    // "\xfcd" would be read as one character.
    EXPECT_TRUE(info.IndiTags.ContainsName(QByteArray("EVEN.Reise: S\xfc") + 'd'));
    EXPECT_TRUE(info.IndiTags.ContainsName(QByteArray("EVEN.Reise? S\xfc") + 'd'));
    EXPECT_TRUE(info.IndiTags.ContainsName("FACT.???"));
}

TEST_F(GedcomTagInfoTest, FavouritesComeFromTheSettingsAndGoBack)
{
    {
        TGedcomTagInfo info(sourcesIn(dir, shippedCatalogue(), 1031));
        // The private settings hold no favourites yet, so these are the defaults. The order
        // counts, as the lists are compared item by item.
        EXPECT_EQ(info.IndiFavTags.Texts(),
                  QByteArrayList({"NAME", "BIRT", "CHR", "RELI", "OCCU", "DEAT", "BURI"}));
        EXPECT_EQ(info.FamFavTags.Texts(), QByteArrayList({"MARR"}));
        info.IndiFavTags.Clear();
        info.IndiFavTags.Add("DEAT");
        info.IndiFavTags.Add("EVEN.Auswanderung");
        info.IndiFavTags.Add("BIRT");
    }
    // Readable only now that the object is gone. The items are stored in the order they were
    // added, and the untouched family list is written as well.
    EXPECT_EQ(ReadIniString("FavTags", "IndiFavTags", ""), QByteArray("DEAT,EVEN.Auswanderung,BIRT"));
    EXPECT_EQ(ReadIniString("FavTags", "FamFavTags", ""), QByteArray("MARR"));
    const TGedcomTagInfo again(sourcesIn(dir, shippedCatalogue(), 1031));
    // The stored list replaces the defaults instead of being added to them.
    EXPECT_EQ(again.IndiFavTags.Texts(), QByteArrayList({"DEAT", "EVEN.Auswanderung", "BIRT"}));
}

TEST(TagStringListTest, CommaTextKeepsItemsWithBlanksAndQuotes)
{
    TTagStringList list;
    // Blanks around an item are dropped, but inside quotes they stay, and a doubled quote there
    // stands for one. The empty item between the two commas is skipped, which leaves four.
    list.SetCommaText(R"( NAME , "EVEN.Zweite Ehe","a""b",,BIRT)");
    EXPECT_EQ(list.Texts(), QByteArrayList({"NAME", "EVEN.Zweite Ehe", "a\"b", "BIRT"}));
    TTagStringList back;
    // Items with blanks or quotes have to be quoted when written, or reading them back would cut
    // or change them.
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(back.Texts(), list.Texts());
}

} // namespace
