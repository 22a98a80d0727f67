#include "fileformats/GedcomTagNames.h"

#include "localisation/LangTexts.h"

#include <gtest/gtest.h>

namespace
{

/// Puts back the language the test found: the texts of another language change what later
/// tests of the process read and write (the date words of a saved family, say).
class GedcomTagNames : public ::testing::Test
{
protected:
    ~GedcomTagNames() override
    {
        if (m_before.isEmpty())
            ClearLangConstants();
        else
            LoadLangConstants(m_before);
    }

private:
    const QString m_before = LoadedConstantsLanguage();
};

} // namespace

TEST_F(GedcomTagNames, NamesFromTheShippedFilesWithFallbackToThePrimaryLanguage)
{
    LoadLangConstants(QStringLiteral("German"));
    const TGedcomTagNames swiss(2055); // no file of its own: the German one
    EXPECT_TRUE(swiss.FileName().endsWith(QStringLiteral("Gedcom_1031.ini")));
    EXPECT_EQ(swiss.GetTagDisplayName("birt"), QStringLiteral("Geburt"));
    EXPECT_EQ(swiss.GetTagDisplayName("BIRT.DATE"), QStringLiteral("Geburtsdatum"));
    EXPECT_EQ(swiss.GetTagDisplayName("BIRT.PLAC.MAP.LATI"), QStringLiteral("Geburt (LATI)"));
    EXPECT_EQ(swiss.GetTagDisplayName("_UNKNOWN"), QStringLiteral("_UNKNOWN"));

    const TGedcomTagNames english(1033);
    EXPECT_EQ(english.GetTagDisplayName("OCCU"), QStringLiteral("Occupation"));
}

TEST_F(GedcomTagNames, WithoutAFileEveryPathShowsItsTags)
{
    const TGedcomTagNames none(1999);
    EXPECT_TRUE(none.FileName().isEmpty());
    EXPECT_EQ(none.GetTagDisplayName("BIRT"), QStringLiteral("BIRT"));
    EXPECT_EQ(none.GetTagDisplayName("BIRT.DATE"), QStringLiteral("BIRT (DATE)"));
}

TEST_F(GedcomTagNames, DateWordsFollowTheCurrentLanguage)
{
    LoadLangConstants(QStringLiteral("German"));
    TGedcomTagNames names(1031);
    EXPECT_EQ(names.GetDateWord("gedcom.abt"), QStringLiteral("ca."));
    EXPECT_EQ(names.GetDateWords("GEDCOM.FROM2"), (QStringList{"seit", "ab"}));
    EXPECT_TRUE(names.GetDateWord("GEDCOM.XYZ").isEmpty());

    LoadLangConstants(QStringLiteral("English"));
    names.LoadDateWords();
    EXPECT_EQ(names.GetDateWords("GEDCOM.BEF"), (QStringList{"bef.", "before", "bef"}));
}
