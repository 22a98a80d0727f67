/*
 * Remembers the text given to a memo and compares later input with it, treating texts of nothing
 * but white space as equal to none.
 */
#include "foundation/ui/NoteMemo.h"

#include <QPlainTextEdit>
#include <QVariant>

namespace
{

constexpr const char *kShownText = "wzhShownText";

QString noteText(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return text;
    return {};
}

} // namespace

void SetMemoShown(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
    memo->document()->setModified(false);
    memo->setProperty(kShownText, text);
}

QString MemoNoteText(const QPlainTextEdit *memo)
{
    return noteText(memo->toPlainText());
}

bool MemoChanged(const QPlainTextEdit *memo)
{
    if (!memo->document()->isModified())
        return false;
    const QVariant shown = memo->property(kShownText);
    // Only texts that are blank throughout collapse to empty; "a" changed to "a " still counts as
    // a change.
    return !shown.isValid() || MemoNoteText(memo) != noteText(shown.toString());
}
