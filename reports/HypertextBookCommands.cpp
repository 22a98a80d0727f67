// The save path of the hypertext book: the HTML options with the book's options, the
// style-sheet choice, then the book; installed into the save dispatcher.
#include "fileformats/FamilyFileDispatch.h"
#include "localisation/LangTexts.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/HypertextBook.h"

#include <QFileInfo>
#include <QLineEdit>

namespace
{

// The options dialog with the book's options: pictures only for the kinds with person pages.
bool askBookOptions(int kind, QString &title)
{
    THTMLOptionenForm &form = HTMLOptionenForm();
    form.HTMLTitel->setText(GetLangText("MyFamily"));
    form.ShowBookOptions(kind == BookKindSite || kind == BookKindPlainSite, true);
    // The options box and the texts of the language now in use need their room.
    form.adjustSize();
    const bool ok = form.exec() == QDialog::Accepted;
    form.ShowBookOptions(false, false);
    title = form.HTMLTitel->text();
    return ok;
}

} // namespace

bool SaveHypertextBook(const QString &path, int kind)
{
    if (!IsHypertextBookKind(kind))
        return false;
    QString title;
    if (kind != BookKindWinHelp && !askBookOptions(kind, title))
        return false;
    QString styleSheet;
    if (kind == BookKindPage || kind == BookKindSite)
        styleSheet = SelectStyleSheet(QFileInfo(path).absolutePath());
    return WriteHypertextBook(kind, path, title, styleSheet) == 1;
}

void InstallHypertextBook()
{
    FileDispatchHooks().WriteOtherKind = SaveHypertextBook;
}
