#include "editor/DateEntry.h"

#include "foundation/DateFormat.h"
#include "foundation/DateSort.h"
#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

#include <QLineEdit>
#include <QVariant>

#include <utility>

namespace
{
constexpr const char *kWarnedText = "wzhDateWarnedText";
} // namespace

bool IsUnreadableDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A text in parentheses is a date phrase written as such on purpose.
    if (trimmed.isEmpty() || IsEnclosedInParentheses(trimmed))
        return false;
    return IsDateKeptAsText(CurrentDateContext(), trimmed);
}

void CheckDateEntry(QLineEdit *edit)
{
    static bool telling = false;
    if (!edit || telling)
        return;
    const TDateContext context = CurrentDateContext();
    // Only what was typed is corrected: a date read from a file is shown and kept as it is.
    if (Settings().Allgemein.AutoRepairDates && edit->isModified()) {
        const QString normalised = NormalizeDateEntry(context, edit->text());
        if (normalised != edit->text()) {
            edit->setText(normalised);
            edit->setModified(true);
        }
    }
    // Likewise only what was typed is told of.
    const QString text = edit->text().trimmed();
    if (!edit->isModified() || !IsUnreadableDate(text) || edit->property(kWarnedText).toString() == text)
        return;
    // Told once per entry: a new text in the field (typed or shown) may be told again.
    if (!edit->property(kWarnedText).isValid())
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->setProperty(kWarnedText, QString()); });
    edit->setProperty(kWarnedText, text);
    const QString example = FormatShortDate(context.shortDateFormat, context.dateSeparator, 1950, 3, 12);
    telling = true;
    ShowAppMessageBox(FormatLangTextStrStr("DateKeptAsText", text, example), MB_OK | MB_ICONWARNING);
    telling = false;
}
