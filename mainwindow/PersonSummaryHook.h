// The navigator's long person text (Ansicht > "Personentext in Kurzform" off) comes from the
// lists folder's person summary, installed at start; without it the record's data text shows.
#pragma once

#include <QString>

#include <functional>

class TPerson;

std::function<QString(TPerson *person)> &PersonSummaryTextHook();
