// Language texts: fallback between the chosen language and its fallback file,
// escapes, encodings, the settings that name the language, reverse lookup and
// the formatting family.
#include "foundation/TextFormat.h"
#include "localisation/LangTexts.h"

#include "foundation/IniValues.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

using wzhtest::FolderSandbox;

namespace
{

// The bytes are written as escapes because one file mixes two encodings: "Größe" stands once in
// UTF-8 and once in a single-byte encoding. The literals are split before the "e" since it is a
// hex digit and would otherwise be read as part of the escape.
const QByteArray GermanFixture = "; fixture\n"
                                 "[General]\nLangName=Deutsch\nLangID=1031\n"
                                 "[$CONSTANTS]\n"
                                 "EmptyInGerman=\n"
                                 "OnlyGerman=Nur deutsch\n"
                                 "Both=Beide deutsch\n"
                                 "both=Zweiter Eintrag\n"
                                 "EmptyInEnglish=Aus dem Deutschen\n"
                                 "EmptyEverywhere=\n"
                                 "Lines=Zeile 1\\nZeile 2: a\\~b\\r\n"
                                 "Backslash=\\\\n und \\\\\\\\\n"
                                 "Program=Willkommen bei %programname%!\n"
                                 "Count=%d Personen\n"
                                 "Blanks=Datei %s geladen\n"
                                 "Padded =   Wert mit Rand   \n"
                                 "Utf8=Gr\xC3\xB6\xC3\x9F"
                                 "e\n"
                                 "Ansi=Gr\xF6\xDF"
                                 "e\n"
                                 "GEDCOM.ASSO.RELA.GODP=Pate\n"
                                 "GEDCOM.ASSO.RELA.WITN=Zeuge\n"
                                 "GEDCOM.ASSO.RELB.X=Zeuge\n"
                                 "Mixed=%s hat %d Kinder\n"
                                 "Line without equals sign\n"
                                 "[MainForm]\n$CAPTION=Hauptfenster\n";

// There is no [General] section here, so this file names no language id.
// NumbersFollowTheLanguageShown puts one in front when it needs it.
const QByteArray EnglishFixture = "[$CONSTANTS]\n"
                                  "EmptyInGerman=English text\n"
                                  "OnlyEnglish=Only English\n"
                                  "Both=Both English\n"
                                  "EmptyInEnglish=\n"
                                  "EmptyEverywhere=\n";

class LangTexts : public ::testing::Test
{
protected:
    // The texts are cleared last, once files, folder and setting are in place. Nothing is loaded
    // here: the first lookup of a test does that, so a test can still change the setting before
    // it.
    void SetUp() override
    {
        FolderSandbox::write(m_files.filePath("German.lng"), GermanFixture);
        FolderSandbox::write(m_files.filePath("English.lng"), EnglishFixture);
        SetLangFileFolder(m_files.path());
        WriteIniString("Allgemein", "LangName", "German");
        ClearLangConstants();
    }
    // Folder and texts are process-wide. Clearing after the folder is reset keeps the fixture's
    // texts from reaching the next test.
    void TearDown() override
    {
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    FolderSandbox m_box;
    QTemporaryDir m_files;
};

} // namespace

TEST_F(LangTexts, FallbackFillsOnlyEmptyValues)
{
    // The fallback needs the key in the chosen file: "EmptyInGerman" is there without a value and
    // takes the English text, while "OnlyEnglish" is not there and stays a bare key.
    EXPECT_EQ(GetLangText("EmptyInGerman"), "English text");
    EXPECT_EQ(GetLangText("OnlyEnglish"), "OnlyEnglish")
        << "a key missing from the chosen file shows as itself";
    // With false as second argument a key without a text gives an empty string instead of itself,
    // which lets a caller tell the two cases apart.
    EXPECT_EQ(LookupLangText("OnlyEnglish", false), "");
    EXPECT_EQ(GetLangText("EmptyEverywhere"), "EmptyEverywhere");
    EXPECT_EQ(LookupLangText("EmptyEverywhere", false), "");
    EXPECT_EQ(GetLangText("BOTH"), "Beide deutsch") << "case is ignored, the first of equal keys counts";
    EXPECT_EQ(GetLangText("Padded"), "Wert mit Rand");
    EXPECT_EQ(GetLangText("$CAPTION"), "$CAPTION") << "only the constants section";
    EXPECT_EQ(LoadedConstantsLanguage(), "German");

    LoadLangConstants("English");
    EXPECT_EQ(GetLangText("EmptyInEnglish"), "Aus dem Deutschen") << "English falls back to German";
    EXPECT_EQ(GetLangText("Both"), "Both English");
}

TEST_F(LangTexts, EscapesAndEncodings)
{
    EXPECT_EQ(GetLangText("Lines"), "Zeile 1\nZeile 2: a=b\r");
    // The file holds two backslashes and an n. The pair first shrinks to one backslash, which then
    // forms a line feed with the n; the four at the end become two.
    EXPECT_EQ(GetLangText("Backslash"), "\n und \\\\") << "\\\\n reads as a line feed";
    EXPECT_EQ(GetLangText("Program"), "Willkommen bei Wurzelhain!");
    EXPECT_EQ(GetLangText("Utf8"), QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                                     "e"));
    EXPECT_EQ(GetLangText("Ansi"), QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                                     "e"));

    const QString text = QStringLiteral("a\\b\nc=d\re");
    // The equals sign is written as \~, so an escaped text never holds the character that divides
    // key and value in the file.
    EXPECT_EQ(EscapeLangText(text), "a\\\\b\\nc\\~d\\re");
    EXPECT_EQ(UnescapeLangText(EscapeLangText(text)), text);
}

TEST_F(LangTexts, TheSettingsNameTheLanguage)
{
    WriteIniString("Allgemein", "LangName", "English");
    EXPECT_EQ(GetLangText("Both"), "Both English") << "the first lookup loads the language of the settings";

    // A language without a file: every key shows as itself, and the name is remembered.
    WriteIniString("Allgemein", "LangName", "Klingon");
    // Without this the English texts would stay in use, because a changed setting has no effect on
    // texts already loaded.
    ClearLangConstants();
    EXPECT_EQ(GetLangText("Both"), "Both");
    EXPECT_EQ(LoadedConstantsLanguage(), "Klingon");
    // It stays loaded like any other: texts do not read the settings again, only a load does.
    WriteIniString("Allgemein", "LangName", "German");
    EXPECT_EQ(GetLangText("Both"), "Both");
    // An empty name means the language of the settings, so this load brings in German although
    // "Klingon" was in force.
    LoadLangConstants(QString());
    EXPECT_EQ(GetLangText("Both"), "Beide deutsch");

    // Straight from the file: no fallback, and the current language is taken from the settings.
    WriteIniString("Allgemein", "LangName", "German");
    WriteIniString("Allgemein", "LangID", "abc");
    EXPECT_EQ(ReadLangTextFromFile("OnlyGerman"), "Nur deutsch");
    EXPECT_EQ(ReadLangTextFromFile("EmptyInGerman"), "EmptyInGerman");
    EXPECT_EQ(CurrentLanguageName(), QByteArray("German"));
    EXPECT_EQ(CurrentLangId(), 1033) << "an id that is not a number";
    WriteIniString("Allgemein", "LangID", "1031");
    // Called for its side effect: reading from the file takes the language id from the settings
    // again, here 1031 in place of the 1033 that "abc" led to.
    ReadLangTextFromFile("OnlyGerman");
    EXPECT_EQ(CurrentLangId(), 1031);
    EXPECT_EQ(GetLangIsoCode(), "de");
    EXPECT_EQ(LangIdToIsoCode(3079), "de");
    // 1031, 3079 and this sum, 7175, share their low ten bits, 0x007, which hold the language in a
    // Windows language id; the bits above tell the region.
    EXPECT_EQ(LangIdToIsoCode(0x0C07 + 0x1000), "de") << "another region of German";
    EXPECT_EQ(LangIdToIsoCode(9999), "");
}

TEST_F(LangTexts, ReverseLookupAndMonthNames)
{
    // The key does not matter. Any lookup loads the texts, which the reverse lookup then searches.
    GetLangText("x");
    // "Zeuge" also stands under GEDCOM.ASSO.RELB.X, but the prefix rules that key out. The result
    // is the rest of the key after the prefix, and case counts in neither argument.
    EXPECT_EQ(FindLangKeyByText("GEDCOM.ASSO.RELA.", "zeuge"), QByteArray("WITN"));
    EXPECT_EQ(FindLangKeyByText("gedcom.asso.rela.", "Pate"), QByteArray("GODP"));
    EXPECT_EQ(FindLangKeyByText("GEDCOM.ASSO.RELA.", "Unbekannt"), QByteArray());

    FillLanguageMonthNames();
    ASSERT_EQ(LanguageMonthNames().size(), 12);
    EXPECT_EQ(LanguageMonthNames().first(), "January") << "the fixture has no month names";
}

TEST_F(LangTexts, FormattingFamily)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The Count variant groups the digits, the Int variant below does not, so a number such as an
    // id or a year belongs in the latter.
    EXPECT_EQ(FormatLangTextCount("Count", 1234567), "1.234.567 Personen");
    EXPECT_EQ(FormatLangTextInt("Count", 1234567), "1234567 Personen");
    QLocale::setDefault(old);

    EXPECT_EQ(FormatLangTextStr("Blanks", ""), "Datei  geladen");
    EXPECT_EQ(FormatLangTextStr("Blanks", "a.ged"), "Datei a.ged geladen");
    EXPECT_EQ(FormatLangTextStrInt("Mixed", "Anna", 3), "Anna hat 3 Kinder");
    EXPECT_EQ(FormatLangTextInt("", 5), "") << "an empty key gives nothing";
    EXPECT_EQ(FormatLangTextStrStr("", "a", "b"), "");
    EXPECT_EQ(FormatLangTextInt("Unknown %d", 5), "Unknown 5") << "a missing key formats itself";

    // Arguments that do not fit the text: nothing fails, nothing is lost.
    EXPECT_EQ(FormatLangTextIntInt("Mixed", 1, 2), "1 hat 2 Kinder");
    EXPECT_EQ(FormatLangTextInt("Mixed", 7), "7 hat %d Kinder");
    EXPECT_EQ(FormatLangTextStrStrStr("Count", "x", "y", "z"), "x Personen");
    // The default locale is already restored here, so the dots come from the id 1031 in the German
    // file.
    EXPECT_EQ(FormatLangTextCountCount("Mixed", 1000, 2000), "1.000 hat 2.000 Kinder") << "German texts, German digits";
    EXPECT_EQ(FormatLangTextIntIntStr("Lines", 1, 2, "s"), "Zeile 1\nZeile 2: a=b\r");
}

TEST_F(LangTexts, NumbersFollowTheLanguageShown)
{
    // Whatever the system's locale, a file that names its language groups digits its way.
    FolderSandbox::write(m_files.filePath("English.lng"), "[General]\nLangID=1033\n" + EnglishFixture +
                                                              "Count=%d persons\n");
    ClearLangConstants();
    LoadLangConstants("German");
    EXPECT_EQ(FormatLangTextCount("Count", 4683), "4.683 Personen");
    EXPECT_EQ(FormatText(QStringLiteral("%.1f"), {2.5}), "2,5");
    LoadLangConstants("English");
    EXPECT_EQ(FormatLangTextCount("Count", 4683), "4,683 persons");
    EXPECT_EQ(FormatText(QStringLiteral("%.1f"), {2.5}), "2.5");
    // Loading a language sets the number format for the whole process, so it is taken back here,
    // or later tests would go on with English digits.
    SetTextNumberLocale(std::nullopt);
}
