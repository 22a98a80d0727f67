// What every kind of the hypertext book does first.
#include "reports/BookRun.h"

#include "fileformats/WzhWriter.h"
#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/LivingPrivacy.h"
#include "model/ModelHooks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

TBookPersons PrepareBookPersons(bool privacy)
{
    TBookPersons persons;
    // Sorting comes before the first person is fetched and the numbers are given, since both
    // depend on the order of the chain.
    SortPersonChainNoProgress(CurrentFamily());
    persons.First = GetFirstPersonInChain(CurrentFamily());
    persons.Count = persons.First ? NumberPersonsForWzhFile(persons.First, false) : 0;
    std::int64_t number = 0;
    for (TPerson *p = persons.First; p; p = p->GetNext()) {
        p->Mark = ++number;
        // Overwrites the number given above and closes no gap: of three persons with the second
        // one private, the work numbers are 0, -1 and 2, while Mark runs 1, 2, 3.
        if (privacy && !IsPersonDataPublic(p, PersonDataKind::Person))
            p->WorkNumber = -1;
    }
    return persons;
}

QStringList BookSubmitterLines()
{
    const TAllData *db = CurrentFamily().Database;
    const QString text = db ? db->GetSubmitterText() : QString();
    const QString today = ModelHooks().todayText(CurrentFamily().Dates);
    QStringList lines;
    // GetLine counts from 1, hence the loop bounds. Without a database or a submitter text the
    // count is 0 and the list stays empty.
    const int count = text.isEmpty() ? 0 : CountLines(text);
    for (int i = 1; i <= count; ++i) {
        QString line = GetLine(text, i);
        for (const QLatin1String mark : {QLatin1String("$DATUM"), QLatin1String("$DATE")})
            line.replace(mark, today, Qt::CaseInsensitive);
        lines.append(line);
    }
    return lines;
}
