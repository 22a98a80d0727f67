// Replays both GEDCOM fuzz corpora through the import fuzz target's entry:
// every input the fuzzers kept is opened and added as a whole file.
#include "common/FuzzCorpusReplay.h"
#include "fuzz/GedcomImportFuzz.h"

namespace
{

TEST(GedcomImportFuzzCorpus, EveryInputKeepsThePromises)
{
    for (const char *corpus : {"gedcom_read", "gedcom_import"})
        wzhtest::ExpectCorpusKeepsPromises(corpus, wzhfuzz::FuzzGedcomImport);
}

} // namespace
