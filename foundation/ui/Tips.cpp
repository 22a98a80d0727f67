/*
 * Keeps a list of tips with a current index and shows them in a modal dialog that is built anew
 * for each showing. A request goes through DoShowTip to CreateDialog and then into exec(); the
 * dialog's buttons call back into the component, which changes the index and writes text and
 * caption to the dialog. The guarded pointer m_dialog is the shared state: it is set while a
 * dialog is open, and the setters use it to decide whether there is anything to refresh.
 */
#include "foundation/ui/Tips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>

namespace
{

// The 32 x 32 picture of the dialog: a light bulb.
QPixmap TipIcon()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(14, 11), 12);
    glow.setColorAt(0, QColor(255, 255, 210));
    glow.setColorAt(1, QColor(250, 200, 40));
    p.setPen(QPen(QColor(150, 110, 0), 1.2));
    p.setBrush(glow);
    QPainterPath bulb;
    bulb.addEllipse(QRectF(6, 2, 20, 20));
    p.drawPath(bulb);
    p.setBrush(QColor(170, 170, 170));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // Edges on half coordinates let the pen of width 1 cover whole pixels, so the outline stays
    // sharp under antialiasing.
    p.drawRect(QRectF(11.5, 21.5, 9, 7));
    p.drawLine(QPointF(11.5, 24), QPointF(20.5, 24));
    p.drawLine(QPointF(11.5, 26.5), QPointF(20.5, 26.5));
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(13.5, 28.5, 5, 2.5), 1, 1);
    return icon;
}

// The white box with frame, picture and headline.
class TTipPaintBox : public QWidget
{
public:
    // The headline is copied here, so a later SetHeadline reaches only the next dialog.
    TTipPaintBox(const QString &headline, QWidget *parent) : QWidget(parent), m_headline(headline) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // An outline drawn with a pen of width 1 reaches one pixel beyond the rectangle's size;
        // without the -1 the right and bottom edges would be cut off.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawPixmap(8, 8, TipIcon());
        QFont font = this->font();
        font.setPointSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(48, 16, width() - 56, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   m_headline);
    }

private:
    QString m_headline;
};

} // namespace

// `tips` must not be null and must outlive the dialog, which reads its texts here and calls it on
// every button.
TTipDialog::TTipDialog(TTntTips *tips, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_tips(tips)
{
    setObjectName(QStringLiteral("TDailyTip"));
    setFixedSize(337, 255);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 321, 185);

    PaintBox = new TTipPaintBox(tips->GetHeadline(), this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setGeometry(16, 16, 305, 169);

    // Created after the paint box and so stacked above it; its top at 72 leaves the headline free,
    // which ends at 16 + 16 + 30 = 62.
    TipLabel = new QLabel(this);
    TipLabel->setObjectName(QStringLiteral("TipLabel"));
    TipLabel->setGeometry(24, 72, 289, 105);
    TipLabel->setWordWrap(true);
    // Plain text keeps characters such as < in a tip from being read as markup.
    TipLabel->setTextFormat(Qt::PlainText);
    TipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TipLabel->setAutoFillBackground(true);
    QPalette white = TipLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    TipLabel->setPalette(white);

    CheckBox = new QCheckBox(tips->GetStartinfo(), this);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    CheckBox->setGeometry(8, 200, 300, 17);
    CheckBox->setChecked(tips->GetShowOnStartup());
    // clicked reports the user's action only, not a setChecked from code.
    connect(CheckBox, &QCheckBox::clicked, tips, [tips](bool checked) { tips->SetShowOnStartUp(checked); });

    NextButton = new QPushButton(tips->GetNext(), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    NextButton->setGeometry(142, 222, 90, 25);
    NextButton->setDefault(true);
    connect(NextButton, &QPushButton::clicked, tips, &TTntTips::NextClick);

    CloseButton = new QPushButton(tips->GetClose(), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(239, 222, 90, 25);
    // With auto-default on, Close would take over the Enter key when focused; this way Enter stays
    // with Next.
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, tips, &TTntTips::CloseClick);

    NextButton->setFocus();
}

void TTipDialog::reject()
{
    m_tips->CloseClick();
}

TTntTips::TTntTips(QObject *parent) : QObject(parent) {}

TTntTips::~TTntTips()
{
    // The dialog's parent is the window that was active, not this object, so it has to be deleted
    // here. Deleting null does nothing.
    delete m_dialog.data();
}

void TTntTips::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_dialog)
        m_dialog->setWindowTitle(DialogCaption());
}

void TTntTips::SetCurrentTip(int index)
{
    if (index == m_currentTip)
        return;
    // With three tips, Next on the last one passes 3, which is above 2 and becomes 0.
    if (index > int(m_tips.size()) - 1)
        index = m_tips.isEmpty() ? -1 : 0;
    m_currentTip = index;
    if (m_dialog)
        ShowCurrentTip();
}

void TTntTips::SetTips(const QStringList &tips)
{
    m_tips = tips;
    // Tip 4 becomes 2 when the new list has three entries. An empty list gives -1, and
    // CreateDialog then picks at random once there are tips again.
    if (m_currentTip > int(m_tips.size()) - 1)
        m_currentTip = int(m_tips.size()) - 1;
    if (m_dialog)
        ShowCurrentTip();
}

QString TTntTips::DialogCaption() const
{
    if (m_tips.isEmpty())
        return m_caption;
    // The index counts from 0 and the caption from 1: index 0 of 12 tips gives "[1/12]".
    return QStringLiteral("%1 [%2/%3]").arg(m_caption).arg(m_currentTip + 1).arg(m_tips.size());
}

void TTntTips::ShowCurrentTip()
{
    // Needs an open dialog, which the callers see to. With no current tip the label is emptied.
    const bool valid = m_currentTip >= 0 && m_currentTip < m_tips.size();
    m_dialog->TipLabel->setText(valid ? m_tips.at(m_currentTip) : QString());
    m_dialog->setWindowTitle(DialogCaption());
}

QPoint TTntTips::DialogPosition(const QRect &workArea, const QSize &dialog, const QRect &target)
{
    // The marker rectangle needs its own test: with both corners at (-1, -1) it is 1 x 1 in size
    // and counts as valid.
    if (target == QRect(QPoint(-1, -1), QPoint(-1, -1)) || !target.isValid())
        return QPoint(workArea.left() + (workArea.width() - dialog.width()) / 2,
                      workArea.top() + (workArea.height() - dialog.height()) / 2);
    const int left = target.left() + target.width() / 2 - dialog.width() / 2;
    const int top = target.top() + target.height() / 2 - dialog.height() / 2;
    // In a work area of 1024 x 768 at (0, 0), a 337 x 255 dialog for the target (900, 700, 100 x
    // 50) would go to (782, 598) and is pulled back to (687, 513). The outer max wins when the
    // dialog is larger than the area, so its top left corner stays in view.
    return QPoint(
        std::max(workArea.left(), std::min(left, workArea.left() + workArea.width() - dialog.width())),
        std::max(workArea.top(), std::min(top, workArea.top() + workArea.height() - dialog.height())));
}

TTipDialog *TTntTips::CreateDialog(const QRect &rect)
{
    if (m_dialog)
        return m_dialog;
    m_dialog = new TTipDialog(this, QApplication::activeWindow());
    QScreen *screen = nullptr;
    if (rect.isValid())
        screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    m_dialog->move(DialogPosition(workArea, m_dialog->size(), rect));
    // The test for an empty list comes first because there is no index to draw from it.
    if (m_currentTip < 0 && !m_tips.isEmpty())
        m_currentTip = int(QRandomGenerator::global()->bounded(qsizetype(m_tips.size())));
    ShowCurrentTip();
    return m_dialog;
}

void TTntTips::DoShowTip(const QRect &rect)
{
    // A dialog that is already open keeps its place and its running exec(); the new rectangle is
    // not used.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // A guarded copy, because CloseClick clears m_dialog during exec() and the dialog may be gone
    // by the time it returns; the copy is then null and the delete below does nothing.
    QPointer<TTipDialog> dialog;
    try {
        dialog = CreateDialog(rect);
        dialog->exec();
    } catch (...) {
        // A dialog that fails while it is built or shown is dropped without a word.
    }
    // Whichever way it was closed, the next show builds a fresh dialog.
    delete dialog.data();
    m_dialog = nullptr;
}

void TTntTips::ShowTip()
{
    DoShowTip(QRect(QPoint(-1, -1), QPoint(-1, -1)));
}

void TTntTips::ShowTipRect(const QRect &rect)
{
    DoShowTip(rect);
}

void TTntTips::NextClick()
{
    // With no current tip the index goes from -1 to 0. Receivers of the signal already see the new
    // index.
    SetCurrentTip(m_currentTip + 1);
    emit OnNextTip();
}

void TTntTips::CloseClick()
{
    emit OnCloseDialog();
    // Tested after the signal, because a receiver may itself have closed the dialog.
    if (!m_dialog)
        return;
    // Ends exec(). It must be done() and not reject(), which TTipDialog sends back to this method.
    m_dialog->done(QDialog::Rejected);
    // The call may come from the dialog's own button, which must not be destroyed while its click
    // is still being handled.
    m_dialog->deleteLater();
    m_dialog = nullptr;
}
