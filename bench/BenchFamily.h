// A generated family for the benchmarks of whole-file work: n persons in couples with up
// to three children each, names, birth dates and places, an occupation and a note on every
// tenth person. Built once per size and kept until another size is asked for.
#pragma once

class TAllData;

namespace wzhbench {

/// The family of n persons, made the process's open database.
TAllData &BenchFamily(int n);

} // namespace wzhbench
