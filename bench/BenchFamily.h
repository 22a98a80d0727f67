// A generated family for the benchmarks of whole-file work: n persons in couples with up
// to three children each, names, birth dates and places, an occupation and a note on every
// tenth person. Built once per size and kept until another size is asked for.
#pragma once

#include <vector>

class TAllData;
class TPerson;

namespace wzhbench
{

/// The family of n persons, made the process's open database with its chain as
/// PersonChainHead. Benchmarks may change its persons: the changes stay until another
/// size is asked for.
TAllData &BenchFamily(int n);

/// Appends the generated persons of a family of n (the same ones each call) with their
/// couples and children to the open database and chain.
void AppendGeneratedFamily(int n);

/// The persons of the open chain from its first person on (the order they were made in,
/// unless a benchmark reordered the chain).
std::vector<TPerson *> ChainPersons();

} // namespace wzhbench
