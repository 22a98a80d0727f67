// Replays the corpora of the fuzz targets of the smaller readers (CSV import, INI settings,
// language files, fact types, media headers, the chart background's placement, search word
// lists, phonetic rules) through the targets' entries, so every test run covers what the fuzzers
// found.
#include "common/FuzzCorpusReplay.h"
#include "fuzz/ChartBackgroundFuzz.h"
#include "fuzz/CsvImportFuzz.h"
#include "fuzz/FactTypesFuzz.h"
#include "fuzz/IniReadFuzz.h"
#include "fuzz/LanguageFileFuzz.h"
#include "fuzz/MediaHeaderFuzz.h"
#include "fuzz/PhoneticRulesFuzz.h"
#include "fuzz/SearchWordsFuzz.h"

namespace
{

struct Corpus {
    const char *Name;
    wzhtest::TFuzzEntry Entry;
};

/// Its name, in the test list and in CTest's test names.
void PrintTo(const Corpus &corpus, std::ostream *os)
{
    *os << corpus.Name;
}

class ReaderFuzzCorpus : public testing::TestWithParam<Corpus>
{
};

TEST_P(ReaderFuzzCorpus, EveryInputKeepsThePromises)
{
    wzhtest::ExpectCorpusKeepsPromises(GetParam().Name, GetParam().Entry);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFuzzCorpus,
                         testing::Values(Corpus{"csv_import", wzhfuzz::FuzzCsvImport},
                                         Corpus{"ini_read", wzhfuzz::FuzzIniRead},
                                         Corpus{"language_file", wzhfuzz::FuzzLanguageFile},
                                         Corpus{"fact_types", wzhfuzz::FuzzFactTypes},
                                         Corpus{"media_header", wzhfuzz::FuzzMediaHeader},
                                         Corpus{"chart_background", wzhfuzz::FuzzChartBackground},
                                         Corpus{"search_words", wzhfuzz::FuzzSearchWords},
                                         Corpus{"phonetic_rules", wzhfuzz::FuzzPhoneticRules}),
                         [](const testing::TestParamInfo<Corpus> &info) { return std::string(info.param.Name); });

} // namespace
