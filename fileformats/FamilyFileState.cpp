#include "fileformats/FamilyFileState.h"

#include "foundation/AppFolders.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

int OpenDialogFormat = FileKindOwn;
int SaveDialogFormat = FileKindOwn;

// StartPersonMode, StartPerson and ColourCodingPerson are the open file's state (model/OpenFileState).

// The name belongs to the family; the program's family mirrors it into the folders unit, which
// media paths and the windows read from any thread.
QString DataFileName(const TOpenFamily &family)
{
    return family.FileName();
}

void SetDataFileName(TOpenFamily &family, const QString &path)
{
    family.CurrentFileName = path;
    if (family.ShownInWindows)
        SetCurrentFamilyFileName(path);
}

void SettleStartPerson(TOpenFamily &family, bool fixStartPerson)
{
    if (family.StartPersonMode == 0)
        family.StartPersonMode = 1;
    if (fixStartPerson && !family.StartPerson)
        family.StartPerson = family.CurrentPerson;
}

TPerson *FindChainStart(TPerson *person)
{
    if (!person)
        return nullptr;
    while (TPerson *prev = person->GetPrev())
        person = prev;
    return person;
}

int NumberPersonChain(TPerson *person)
{
    int n = 0;
    for (TPerson *p = FindChainStart(person); p; p = p->GetNext())
        p->WorkNumber = n++;
    return n;
}

TFamilyFileHooks &FamilyFileHooks()
{
    static TFamilyFileHooks hooks;
    return hooks;
}
