// Import clean-up of names and residences.
#include "GedcomFixture.h"

#include "model/MyData.h"

#include <gtest/gtest.h>

#include <memory>

using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

QString normalized(const char *gedcom)
{
    std::unique_ptr<TMyData> indi(BuildNode(gedcom));
    indi->NormalizeImportedName();
    return DumpNode(indi.get());
}

TEST(ImportNames, NamesEndInTheirParts)
{
    struct Case {
        const char *gedcom;
        const char *expected;
    } const cases[] = {
        {"0 INDI\n1 NAME Hans Peter /Berg/ jun.\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg\n2 NSFX jun."},
        {"0 INDI\n1 NAME /Berg/ Hans\n", "0 INDI\n1 NAME\n2 GIVN Hans\n2 SURN Berg"},
        {"0 INDI\n1 NAME Hans /von Berg/\n2 SPFX von\n",
         "0 INDI\n1 NAME\n2 SPFX von\n2 GIVN Hans\n2 SURN Berg"},
        {"0 INDI\n1 NAME\n2 GIVN Hans _Peter_\n", "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 _RUFNAME Peter"},
        {"0 INDI\n1 NAME\n2 GIVN _Peter_\n", "0 INDI\n1 NAME\n2 GIVN Peter"},
        // a call name marked inside one given name keeps the name whole
        {"0 INDI\n1 NAME\n2 GIVN _Anne_marie\n", "0 INDI\n1 NAME\n2 GIVN Annemarie\n2 _RUFNAME Anne"},
        {"0 INDI\n1 NAME\n2 GIVN Anne_marie_ Luise\n",
         "0 INDI\n1 NAME\n2 GIVN Annemarie Luise\n2 _RUFNAME marie"},
        {"0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 _RUF Peter\n2 _GERN Hans\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 _GERN Hans\n2 _RUFNAME Peter"},
        {"0 INDI\n1 NAME\n2 GIVN Anna\n2 GIVN Maria\n", "0 INDI\n1 NAME\n2 GIVN Maria Anna"},
        {"0 INDI\n1 NAME Hans Peter /Berg/\n2 GIVN Peter\n3 TYPE ruf\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 _RUFNAME Peter\n2 SURN Berg"},
        {"0 INDI\n1 NAME\n2 SECG  \n", "0 INDI"},
        {"0 INDI\n1 NAME\n2 GIVN Hans, Peter\n", "0 INDI\n1 NAME\n2 GIVN Hans Peter"},
        {"0 INDI\n1 NAME\n2 GIVN Hans\n2 SECG Otto\n", "0 INDI\n1 NAME\n2 GIVN Hans Otto"},
        {"0 INDI\n1 NAME Berg\n2 SURN Berg\n", "0 INDI\n1 NAME\n2 SURN Berg\n2 GIVN Berg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalized(c.gedcom), QString::fromUtf8(c.expected)) << c.gedcom;
}

TEST(ImportNames, CallNameGivenAsAnEvent)
{
    EXPECT_EQ(normalized("0 INDI\n1 NAME Hans Peter /Berg/\n1 EVEN Peter\n2 TYPE Rufname\n"),
              QStringLiteral("0 INDI\n1 NAME\n2 _RUFNAME Peter\n2 GIVN Hans Peter\n2 SURN Berg"));
    EXPECT_EQ(normalized("0 INDI\n1 EVEN\n2 TYPE Rufname\n"),
              QStringLiteral("0 INDI\n1 EVEN\n2 TYPE Rufname"));
}

TEST(ImportNames, CallNameMarksOfOtherPrograms)
{
    std::unique_ptr<TMyData> indi(BuildNode("0 INDI\n1 NAME Hans *Peter* /Berg/\n"));
    indi->NormalizeImportedName(
        [](const QString &given) { return QString(given).replace(QLatin1Char('*'), QLatin1Char('_')); });
    EXPECT_EQ(DumpNode(indi.get()),
              QStringLiteral("0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter"));
}

// A place given as the residence's value moves into its PLAC; a text (a census transcription)
// stays the residence's text, and so does a value beside a place of its own.
TEST(ImportNames, ResidenceValuesMoveIntoPlaces)
{
    std::unique_ptr<TMyData> indi(BuildNode("0 INDI\n1 RESI Berlin\n1 RESI Berlin\n2 PLAC Hamburg\n1 RESI Y\n"
                                            "1 RESI Age: 57; Occupation: Farmer\n"));
    indi->NormalizeImportedResidences();
    EXPECT_EQ(DumpNode(indi.get()), QStringLiteral("0 INDI\n1 RESI\n2 PLAC Berlin\n1 RESI Berlin\n2 PLAC Hamburg\n"
                                                   "1 RESI Y\n1 RESI Age: 57; Occupation: Farmer"));
    EXPECT_EQ(indi->GetChild(3)->GetPlaceText(), QString()); // a text is no place
}

// Names of the common form, a NAME line with a GIVN and a SURN line below it, lose only the
// NAME value; near that form, each difference still gets its change.
TEST(ImportNames, NamesNearTheCommonForm)
{
    const auto starsToMarks = [](const QString &given) {
        return QString(given).replace(QLatin1Char('*'), QLatin1Char('_'));
    };
    struct Case {
        const char *gedcom;
        const char *expected;
        bool marks;
    } const cases[] = {
        {"0 INDI\n1 NAME Hans Peter /Berg/\n2 GIVN Hans Peter\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg", true},
        {"0 INDI\n1 NAME Hans /Berg/\n2 SURN Berg\n2 GIVN Hans\n", "0 INDI\n1 NAME\n2 SURN Berg\n2 GIVN Hans",
         false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans, Peter\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans\n2 SURN Berg, von\n",
         "0 INDI\n1 NAME\n2 GIVN Hans\n2 SURN Berg von", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans _Peter_\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans *Peter*\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", true},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans *Peter*\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Hans *Peter*\n2 SURN Berg", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Peter\n3 TYPE Ruf\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 GIVN Peter\n2 SURN Berg\n2 _RUFNAME Peter", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Hans\n2 SURN\n", "0 INDI\n1 NAME\n2 GIVN Hans\n2 SURN Berg",
         false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN\n2 SURN Berg\n", "0 INDI\n1 NAME\n2 GIVN\n2 SURN Berg", false},
        {"0 INDI\n1 NAME Dr Hans /Berg/\n2 NPFX Dr\n2 GIVN Hans\n2 SURN Berg\n",
         "0 INDI\n1 NAME\n2 NPFX Dr\n2 GIVN Hans\n2 SURN Berg", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 GIVN Anna\n2 GIVN Maria\n",
         "0 INDI\n1 NAME\n2 GIVN Maria Anna\n2 SURN Berg", false},
        {"0 INDI\n1 NAME Hans /Berg/\n2 givn Hans\n2 SURN Berg\n", "0 INDI\n1 NAME\n2 givn Hans\n2 SURN Berg",
         false},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TMyData> indi(BuildNode(c.gedcom));
        indi->NormalizeImportedName(c.marks ? +starsToMarks : nullptr);
        EXPECT_EQ(DumpNode(indi.get()), QString::fromUtf8(c.expected)) << c.gedcom;
    }
}

} // namespace
