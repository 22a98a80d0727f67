/*
 * Keeps two lists of persons, both with the nearest step first: each move puts the person being
 * left at the front of one list and takes the new current person from the front of the other.
 */
#include "mainwindow/NaviHistory.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/Person.h"

QString TNaviHistory::EntryText(const TPerson *person)
{
    // The lists measure their entries: a name of megabytes is cut to what a list can show.
    return person ? CutLongLines(person->GetNameTextSurnameFirst(Settings().Allgemein.NurRufnamenImNavigator))
                  : QString();
}

void TNaviHistory::AddToBackHistory(TPerson *person)
{
    m_forward.clear();
    m_back.prepend({EntryText(person), person});
}

TPerson *TNaviHistory::GoBackSteps(int n, TPerson *current)
{
    // The bound is inclusive, so n = 0 is one step. With C current, a back list of B, A and n = 1,
    // the result is A and the forward list begins B, C.
    for (int i = 0; i <= n && !m_back.isEmpty(); ++i) {
        m_forward.prepend({EntryText(current), current});
        current = m_back.takeFirst().person;
    }
    return current;
}

TPerson *TNaviHistory::GoForwardSteps(int n, TPerson *current)
{
    for (int i = 0; i <= n && !m_forward.isEmpty(); ++i) {
        m_back.prepend({EntryText(current), current});
        current = m_forward.takeFirst().person;
    }
    return current;
}

void TNaviHistory::Clear()
{
    m_back.clear();
    m_forward.clear();
}

void TNaviHistory::ReplacePerson(const TPerson *deleted, TPerson *replacement)
{
    for (QList<TNaviHistoryEntry> *list : {&m_back, &m_forward}) {
        // Runs from the end so that removeAt does not shift entries still to be checked.
        for (qsizetype i = list->size() - 1; i >= 0; --i) {
            if ((*list)[i].person != deleted)
                continue;
            if (replacement)
                (*list)[i] = {EntryText(replacement), replacement};
            else
                list->removeAt(i);
        }
    }
}

QStringList TNaviHistory::Texts(const QList<TNaviHistoryEntry> &list)
{
    QStringList texts;
    for (const TNaviHistoryEntry &e : list)
        texts.append(e.text);
    return texts;
}
