#include "foundation/ui/AppMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <QThread>

namespace
{

const char *const AnswerProperty = "wzhAnswer";
const char *const FlagsProperty = "wzhFlags";

QMessageBox::StandardButton StandardButtonOf(int answer)
{
    switch (answer) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int CaptionRoom(const QWidget &window, const QString &caption)
{
    constexpr int kTitleBarIconAndButtons = 4 * 32;
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarIconAndButtons +
           2 * window.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
}

QMessageBox *CreateAppMessageBox(const TMessageBoxRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("AppMessageBox"));
    box->setWindowTitle(request.caption);
    box->setText(request.text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(IconOf(request.flags));
    box->setProperty(FlagsProperty, request.flags);
    const int defaultAnswer = MessageBoxDefaultAnswer(request.flags);
    const int escapeAnswer = MessageBoxEscapeAnswer(request.flags);
    for (int answer : MessageBoxButtons(request.flags)) {
        QPushButton *button = box->addButton(StandardButtonOf(answer));
        button->setProperty(AnswerProperty, answer);
        if (answer == defaultAnswer)
            box->setDefaultButton(button);
        if (answer == escapeAnswer)
            box->setEscapeButton(button);
    }
    // A short message would make the box too narrow for its caption, which the title bar then
    // cuts ("Wur...hain"): the box keeps room for the caption beside the title bar's icon and
    // buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(CaptionRoom(*box, request.caption), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

int AppMessageBoxAnswer(const QMessageBox *box, const QAbstractButton *clicked)
{
    if (clicked) {
        bool ok = false;
        const int answer = clicked->property(AnswerProperty).toInt(&ok);
        if (ok && answer > 0)
            return answer;
    }
    return MessageBoxEscapeAnswer(box->property(FlagsProperty).toInt());
}

QWidget *AppMessageBoxParent(const TMessageBoxRequest &request)
{
    if (auto *owner = qobject_cast<QWidget *>(request.owner))
        return owner->window();
    return QApplication::activeWindow();
}

int ExecAppMessageBox(const TMessageBoxRequest &request)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    if (QThread::currentThread() != qApp->thread()) {
        int answer = 0;
        QMetaObject::invokeMethod(
            qApp, [&] { answer = ExecAppMessageBox(request); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    QMessageBox *box = CreateAppMessageBox(request, AppMessageBoxParent(request));
    box->exec();
    const int answer = AppMessageBoxAnswer(box, box->clickedButton());
    delete box;
    return answer;
}

void InstallAppMessageBoxHandler()
{
    SetMessageBoxHandler(&ExecAppMessageBox);
}
