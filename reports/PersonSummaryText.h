// One person as a short plain text of a few lines: name, religion, occupation, the life
// events with their symbols, godparents, notes, the partnerships with marriage and divorce,
// and sources. The navigator's text box shows it and "Personentext kopieren" copies it.
#pragma once

#include <QString>

class TPerson;

/// Lines separated by CR LF, without text marks; empty for no person.
QString GetPersonSummaryText(TPerson *person);
