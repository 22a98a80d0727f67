// The message after a manager's clean-up: how many entries it deleted, one in the singular.
#pragma once

#include "localisation/LangTexts.h"

#include <QString>

inline QString DeletedEntriesText(int count)
{
    return count == 1 ? GetLangText("1DeletedEntry") : FormatLangTextCount("XDeletedEntries", count);
}
