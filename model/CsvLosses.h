// What a CSV file of the family cannot carry, counted by kind for the question before a CSV save.
#pragma once

#include <QString>

class TOpenFamily;

/// The parts of the family that the CSV columns do not carry, each kind with its count, joined by
/// commas; empty when the file keeps everything: the records of other kinds (submitter, sources,
/// notes, media, repositories, places with what their events do not carry), further citations
/// and further entries of one kind below one fact, links to families and records, media below
/// facts, entries without a value, details of the partner and child lines, partner, child and
/// family lines naming a record the file does not hold, families of no more
/// than one partner, further families of one couple or one partner, and families whose child
/// order no order of rows keeps.
QString DescribeCsvLosses(const TOpenFamily &family);
