// Underscores that older programs write for the blanks inside a given name.
#include "GedcomFixture.h"

#include "model/MyData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

std::string normalizedNames(const char *gedcom)
{
    std::unique_ptr<TMyData> indi(wzhtest::BuildNode(gedcom));
    indi->NormalizeImportedName();
    return wzhtest::DumpNode(indi.get()).toStdString();
}

TEST(ImportNameBlanks, UnderscoresBetweenWordsBecomeBlanks)
{
    // As the royal family file of 1992 writes them: no word of the name is lost or glued on.
    // They mark no call name: only the marks around whole words do.
    EXPECT_EQ(normalizedNames("0 INDI\n1 NAME Mary_of_Teck (May) //\n"),
              std::string("0 INDI\n1 NAME\n2 GIVN Mary of Teck (May)"));
    EXPECT_EQ(normalizedNames("0 INDI\n1 NAME\n2 GIVN Alexandra of_Denmark _Alix_\n"),
              std::string("0 INDI\n1 NAME\n2 GIVN Alexandra of Denmark Alix\n2 _RUFNAME Alix"));
    // A call name marked inside one given name still keeps the name whole.
    EXPECT_EQ(normalizedNames("0 INDI\n1 NAME\n2 GIVN _Anne_marie\n"),
              std::string("0 INDI\n1 NAME\n2 GIVN Annemarie\n2 _RUFNAME Anne"));
}

} // namespace
