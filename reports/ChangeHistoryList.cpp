// The change history list.
#include "reports/ChangeHistoryList.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/ChangeHistory.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "reports/RegisterFrame.h"

bool CreateChangeHistoryList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    const QList<THistoryEntry> history = BuildHistoryList(CurrentFamily());
    // The newest entries stand at the end of the history; they come first here.
    std::vector<TRegisterEntry> entries;
    const int limit = GetPersonLimit(Settings().Allgemein.MaxHistorie, int(history.size()));
    // Walks backwards from the newest entry and stops after the limit: with 10 entries and a limit
    // of 3 it takes 9, 8 and 7. The lower bound of 0 covers a limit above the number of entries.
    for (qsizetype i = history.size() - 1; i >= std::max<qsizetype>(0, history.size() - limit); --i) {
        TPerson *person = history[i].Person;
        entries.push_back(
            {sort == 0 ? history[i].Key : person->GetNameTextSurnameFirst(false), nullptr, person});
    }
    if (!TRegisterOutput::HasEntries(entries, "NoChangeDatesFound"))
        return false;
    // Sorted by time, the entries already stand in the right order and must keep it; only the list
    // by persons needs sorting.
    if (sort != 0)
        SortRegister(entries);
    TRegisterOutput out(target);
    if (!out.Open("ChangeHistory"))
        return false;
    const int valueX = out.TextWidth(QStringLiteral("XX.XX.XXXX"));
    QString previousChange;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TPerson *person = entries[i].person;
        const QString change = person->GetLastChangeText();
        out.MoveTo(0);
        // Sorted by time, equal change texts in a row share one heading line, with their persons
        // below it. Sorted by persons, each entry has its own heading. The previous block is
        // closed first, except before the very first one.
        if (sort != 0 || change != previousChange) {
            if (i > 0)
                out.EndEntry();
            out.Line(sort == 0 ? change : RegisterPersonText(person));
        }
        out.MoveTo(valueX);
        out.Line(sort == 0 ? RegisterPersonText(person) : GetLangText("LastChange") + u' ' + change);
        previousChange = change;
    }
    return out.Close();
}
