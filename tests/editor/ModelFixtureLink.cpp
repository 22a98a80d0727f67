// The person tests' GEDCOM fixtures and link checker, shared with the editor's tests.
#include "model/GedcomFixture.cpp"
#include "model/PersonFixture.cpp"
