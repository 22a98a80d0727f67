#include "model/TaskFromText.h"

#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

bool AddResearchTaskFromText(TOpenFamily &family, TPerson *person, const QString &description)
{
    if (!person)
        return false;
    for (int n = person->GetTagCount("_TODO") - 1; n >= 0; --n) {
        const TMyData *task = person->FindNthChild("_TODO", n);
        if (task && task->GetValueAt("DESC") == description)
            return false;
    }
    TMyData *task = person->AddValueAt("_TODO", QString());
    if (!task)
        return false;
    task->AddChild("PRTY", QStringLiteral("5"));
    task->AddChild("STAT", QStringLiteral("open"));
    task->AddChild("DATE", ModelHooks().todayText(family.Dates));
    task->AddChild("DESC", description);
    SetDataChanged(family, true);
    return true;
}
