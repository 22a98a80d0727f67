// Registers of addresses and sources: the residences of persons and families by person
// or by place and address, and the source records with the persons citing them.
#pragma once

/// sort 0 by persons, 1 by place and address; Druck/AdrLastAddresses keeps only each
/// person's latest residence, Druck/AdrLivingPersons only living persons.
bool CreateAddressList(int target, int sort);
/// sort 0 by persons (their citations, then the numbered register of the sources with
/// details), 1 by sources (each with its details and the persons citing it).
bool CreateSourceList(int target, int sort);
