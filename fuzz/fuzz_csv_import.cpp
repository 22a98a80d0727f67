// libFuzzer target: the CSV import of a family file.
#include "fuzz/CsvImportFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzCsvImport)
