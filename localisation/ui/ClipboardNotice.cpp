#include "localisation/ui/ClipboardNotice.h"

#include "localisation/LangTexts.h"
#include "localisation/ui/MsgBoxForm.h"

#include <QClipboard>
#include <QGuiApplication>

void CopyTextToClipboardWithNotice(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    constexpr int shownLength = 1000;
    const QString shown = text.size() > shownLength ? text.left(shownLength) + QStringLiteral("...") : text;
    ShowInfoUnlessSwitchedOff(TShowAgainFlag::ShowClipboardText,
                              GetLangText("CopiedTextToClipboard") + QStringLiteral("\n\n") + shown);
}
