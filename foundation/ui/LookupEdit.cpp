/*
 * Completes typed text from a list. Key and input method events go to the plain edit first, and
 * only a changed text leads to Complete, which appends the rest of a match as a selection, so that
 * the next typed character replaces it. m_armed keeps deletions and arrow keys from bringing that
 * rest back.
 */
#include "foundation/ui/LookupEdit.h"
#include "foundation/TextFormat.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

TLookupEdit::TLookupEdit(QWidget *parent) : QLineEdit(parent) {}

void TLookupEdit::SetStringList(QStringList *list)
{
    m_list = list;
    if (!list || !m_sorted)
        return;
    std::stable_sort(list->begin(), list->end(),
                     [](const QString &a, const QString &b) { return LessForUser(a, b); });
    // std::unique compares neighbours only, so it has to follow the sort; the first of a run of
    // equal entries stays.
    list->erase(std::unique(list->begin(), list->end(),
                            [](const QString &a, const QString &b) {
                                return a.compare(b, Qt::CaseInsensitive) == 0;
                            }),
                list->end());
}

void TLookupEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        m_armed = false;
        selectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_armed = false;
        break;
    default:
        m_armed = true;
        break;
    }
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    if (text() != before)
        Complete();
}

void TLookupEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString before = text();
    QLineEdit::inputMethodEvent(event);
    if (!event->commitString().isEmpty() && text() != before) {
        m_armed = true;
        Complete();
    }
}

void TLookupEdit::Complete()
{
    if (!m_armed || !m_list)
        return;
    const QString typed = text();
    const qsizetype length = typed.size();
    if (length == 0)
        return;
    const QString upper = typed.toUpper();
    for (const QString &entry : std::as_const(*m_list)) {
        if (entry.size() < length || entry.left(length).toUpper() != upper)
            continue;
        // With "ber" typed and "Berlin" in the list, "lin" is appended and selected: the edit
        // shows "berlin", since the typed part keeps its case.
        if (entry.size() > length) {
            // Appended through the edit's own undo steps; the change is reported once more
            // with the whole text.
            setCursorPosition(int(length));
            insert(entry.right(entry.size() - length));
            setSelection(int(length), int(entry.size() - length));
            setModified(true);
        }
        // An entry equal to the typed text ends the search too, so no longer entry further down is
        // offered.
        return;
    }
}
