// Registers of one kind of fact across the whole file: christenings with godparents,
// marriages with witnesses, deaths with their cause, persons by religion. Each takes
// the output target and its order (Druck/TPSort, TZSort, TUSort, RelSort) and returns
// true when a list was written.
#pragma once

/// 0 by date, 1 by baptized person, 2 by godparent.
bool CreateChristeningList(int target, int sort);
/// 0 by date, 1 by groom, 2 by bride, 3 by witness.
bool CreateWitnessList(int target, int sort);
/// 0 by date, 1 by person, 2 by cause, 3 by the frequency of the cause.
bool CreateDeathCauseList(int target, int sort);
/// 0 by religion, 1 by the frequency of the religion.
bool CreateReligionList(int target, int sort);
