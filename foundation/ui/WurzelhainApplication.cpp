#include "foundation/ui/WurzelhainApplication.h"

#include <QDebug>

#include "foundation/MessageBox.h"
#include "foundation/ui/AppStyle.h"
#include "localisation/LangTexts.h"

namespace
{

int g_reportDepth = 0;

} // namespace

TWurzelhainApplication::TWurzelhainApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallAppStyle();
}

bool TWurzelhainApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(std::current_exception());
    }
    return false;
}

void TWurzelhainApplication::ReportException(std::exception_ptr exception)
{
    QString text;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what()).trimmed();
    } catch (...) {
    }
    if (text.isEmpty())
        text = GetLangText("UnexpectedProgramError");
    // The box runs its own event loop; a further exception while it shows is not stacked
    // on top of it.
    if (g_reportDepth > 0) {
        qWarning().noquote() << "Error while an error was shown:" << text;
        return;
    }
    ++g_reportDepth;
    try {
        ShowAppMessageBox(text, MB_ICONERROR);
    } catch (...) {
    }
    --g_reportDepth;
}
