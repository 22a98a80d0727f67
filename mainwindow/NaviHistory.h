// The navigator's back and forward history: persons shown before, newest first,
// each with the name it had when it was recorded.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TPerson;

struct TNaviHistoryEntry {
    QString text;
    TPerson *person = nullptr;
};

class TNaviHistory
{
public:
    /// Records the person left behind: the forward list is cut off.
    void AddToBackHistory(TPerson *person);
    /// Moves n + 1 steps back from current; returns the new current person
    /// (current when the back list is too short for even one step).
    TPerson *GoBackSteps(int n, TPerson *current);
    /// Moves n + 1 steps forward; the same for the forward list.
    TPerson *GoForwardSteps(int n, TPerson *current);
    void Clear();
    /// After a deletion: entries of the person name the replacement instead, or
    /// are removed when there is none.
    void ReplacePerson(const TPerson *deleted, TPerson *replacement);

    const QList<TNaviHistoryEntry> &Back() const { return m_back; }
    const QList<TNaviHistoryEntry> &Forward() const { return m_forward; }
    static QStringList Texts(const QList<TNaviHistoryEntry> &list);
    /// Surname-first name, call names only by the navigator setting.
    static QString EntryText(const TPerson *person);

private:
    QList<TNaviHistoryEntry> m_back;
    QList<TNaviHistoryEntry> m_forward;
};
