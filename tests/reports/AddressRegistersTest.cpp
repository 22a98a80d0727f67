// The address list and the source register written as text files: by person and by
// place, the latest address, living persons only; citations with register numbers and
// the persons citing each source.
#include "ListTestSupport.h"

#include "localisation/Settings.h"
#include "reports/AddressRegisters.h"

namespace
{

const char *const kAddresses = R"(
0 @I1@ INDI
1 NAME Hans /Meier/
1 DEAT Y
1 RESI
2 DATE 1900
2 PLAC Bern
2 ADDR Marktgasse 1
1 RESI
2 PLAC Basel
1 FAMS @F1@
1 SOUR @S1@
1 SOUR @S1@
1 BIRT
2 SOUR @S2@
0 @I2@ INDI
1 NAME Eva /Adler/
1 BIRT
2 DATE 1990
1 RESI
2 DATE 2010
2 ADDR Bahnhofstrasse 5
3 CITY Zürich
1 FAMS @F1@
0 @I3@ INDI
1 NAME Otto /Kunz/
1 RESI Y
2 ADDR Marktgasse 1
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 RESI
2 DATE 1950
2 PLAC Bern
2 ADDR Marktgasse 1
1 SOUR @S3@
0 @S1@ SOUR
1 TITL Kirchenbuch Bern
1 ABBR KB Bern
1 AUTH Pfarramt
0 @S2@ SOUR
1 TITL Zivilstand
0 @S3@ SOUR
1 TITL Volkszählung
1 NOTE @N1@
0 @N1@ NOTE Census 1950
)";

class AddressRegisters : public listtest::BuilderTest
{
protected:
    AddressRegisters() { load(kAddresses); }
    std::string addresses(int sort, bool latest = false, bool living = false)
    {
        Settings().Druck.AdrLastAddresses = latest;
        Settings().Druck.AdrLivingPersons = living;
        return writeText([&](int target) { return int(CreateAddressList(target, sort)); })
            .mid(1)
            .join(u'|')
            .toStdString();
    }
    std::string sources(int sort)
    {
        return writeText([&](int target) { return int(CreateSourceList(target, sort)); })
            .mid(1)
            .join(u'|')
            .toStdString();
    }
};

} // namespace

TEST_F(AddressRegisters, AddressesByPersonPlaceLatestAndLiving)
{
    // The family's residence stands under both partners; the residence in Basel has no
    // address and is left out; Otto's "Y" residence has no place.
    EXPECT_EQ(addresses(0),
              "Adler, Eva|1950: Marktgasse 1|2010: Bahnhofstrasse 5|Zürich|Kunz, Otto|Marktgasse 1|"
              "Meier, Hans|1900: Marktgasse 1|1950: Marktgasse 1");
    // Persons at one place and address share its heading and address block; the
    // residence without place begins its key with its address.
    EXPECT_EQ(addresses(1), "Bahnhofstrasse 5|Zürich|2010: Adler, Eva|Bern|Marktgasse 1|1900: Meier, Hans|"
                            "1950: Adler, Eva|1950: Meier, Hans|Marktgasse 1|Kunz, Otto");
    EXPECT_EQ(
        addresses(0, true),
        "Adler, Eva|2010: Bahnhofstrasse 5|Zürich|Kunz, Otto|Marktgasse 1|Meier, Hans|1950: Marktgasse 1");
    // The dead husband is left out also where the family's residence lists his wife.
    EXPECT_EQ(addresses(0, false, true),
              "Adler, Eva|1950: Marktgasse 1|2010: Bahnhofstrasse 5|Zürich|Kunz, Otto|Marktgasse 1");
}

TEST_F(AddressRegisters, SourcesByPersonAndBySource)
{
    // Zivilstand has no details and no number; a source cited twice stands twice; the
    // family's census counts for both partners; a linked note shows its text.
    EXPECT_EQ(sources(0), "Adler, Eva [1990]|Volkszählung [2]|Meier, Hans|Kirchenbuch Bern [1]|"
                          "Kirchenbuch Bern [1]|Volkszählung [2]|Zivilstand|"
                          "============================================================|[1] KB Bern|"
                          "Title: Kirchenbuch Bern|Author: Pfarramt|[2] Volkszählung|Note: Census 1950");
    EXPECT_EQ(sources(1),
              "KB Bern|Title: Kirchenbuch Bern|Author: Pfarramt|Meier, Hans|Meier, Hans|Volkszählung|"
              "Note: Census 1950|Meier, Hans|Adler, Eva [1990]|Zivilstand|Meier, Hans");
}
