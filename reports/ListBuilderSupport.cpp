#include "reports/ListBuilderSupport.h"

#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriterState.h"

#include <QLabel>

#include <algorithm>

namespace
{
int g_lastCount = 0;
}

int CountMarkedPersons()
{
    int count = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
        if (p->Mark != 0)
            ++count;
    return count;
}

void ShowListPersonCount(int count)
{
    g_lastCount = count;
    const QString text =
        count == 1 ? FormatLangTextInt("XPersonInList", 1) : FormatLangTextInt("XPersonsInList", count);
    if (TMainForm *form = MainWindow())
        if (QLabel *panel = form->StatusPanel(3))
            panel->setText(text);
}

int LastListPersonCount()
{
    return g_lastCount;
}

bool ListPreviewIsFull(int target)
{
    if (target != ListTargetPreview)
        return false;
    const TListPagePrinter *printer = GetListPagePrinter();
    return printer && printer->GetPageCount() > ListPreviewPageLimit;
}

std::vector<TPerson *> SortedPersonChain()
{
    struct Entry {
        TPerson *person;
        QString name;
    };
    std::vector<Entry> entries;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
        entries.push_back({p, GetPersonSortName(p)});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return ComparePersonsByNameAndBirth(a.name, a.person, b.name, b.person) < 0;
    });
    std::vector<TPerson *> persons;
    persons.reserve(entries.size());
    for (const Entry &entry : entries)
        persons.push_back(entry.person);
    return persons;
}
