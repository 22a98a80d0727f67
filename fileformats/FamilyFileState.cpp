#include "fileformats/FamilyFileState.h"

#include "foundation/AppFolders.h"
#include "localisation/LangDateContext.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QMutex>

QString ChosenFileName;
int CurrentFileKind = FileKindOwn;
int OpenDialogFormat = FileKindOwn;
int SaveDialogFormat = FileKindOwn;
QString FamilyFilePath;

// StartPersonMode, StartPerson and ColourCodingPerson are the open file's state (model/OpenFileState).

std::atomic<bool> SavingInProgress{false};

namespace
{

struct DateFormatState {
    QMutex lock;
    bool set = false;
    TFamilyDateFormat format;
};

DateFormatState &dateFormatState()
{
    static DateFormatState state;
    return state;
}

TFamilyDateFormat systemDateFormat()
{
    return {SystemDateSeparator(), SystemShortDateFormat().toLatin1()};
}

} // namespace

QString DataFileName()
{
    return CurrentFamilyFileName();
}

void SetDataFileName(const QString &path)
{
    SetCurrentFamilyFileName(path);
    CurrentFileName = path;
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

TFamilyDateFormat CurrentFamilyDateFormat()
{
    DateFormatState &state = dateFormatState();
    QMutexLocker locker(&state.lock);
    if (!state.set)
        return systemDateFormat();
    return state.format;
}

void SetCurrentFamilyDateFormat(const TFamilyDateFormat &format)
{
    DateFormatState &state = dateFormatState();
    QMutexLocker locker(&state.lock);
    state.format = format;
    state.set = true;
}

void ResetFamilyDateFormat()
{
    DateFormatState &state = dateFormatState();
    QMutexLocker locker(&state.lock);
    state.set = false;
}

TFamilyFileHooks &FamilyFileHooks()
{
    static TFamilyFileHooks hooks;
    return hooks;
}
