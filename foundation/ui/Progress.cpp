/*
 * Keeps one application-modal window on screen while long work runs on the user-interface thread.
 * Each progress step turns an item number into a bar position and lets the event loop run if
 * enough time has passed, so the window repaints although the work never returns to the loop.
 * Showing sets the wait cursor and the bar to zero; hiding clears the cursor. A scope object
 * drives this: the outermost one opens and closes the window, a nested one borrows it and puts the
 * saved state back, so scopes must end in reverse order.
 */
#include "foundation/ui/Progress.h"

#include "foundation/IniValues.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/QProgBar.h"
#include "foundation/ui/WindowHelpers.h"

#include <QApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

TProgressForm::TProgressForm(QWidget *parent)
    : TTntForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("_ProgressForm"));
    setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 14);
    layout->setSpacing(8);
    _CaptionLabel = new QLabel(this);
    _CaptionLabel->setObjectName(QStringLiteral("_CaptionLabel"));
    _CaptionLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(_CaptionLabel);
    // The title set above came before this connection, so the label stays empty until FormShow
    // copies it; later titles arrive by the signal.
    connect(this, &QWidget::windowTitleChanged, _CaptionLabel, &QLabel::setText);

    ProgressBar = new TQProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setMinimumSize(360, 22);
    ProgressBar->setMaximumHeight(22);
    ProgressBar->SetBarKind(GetScreenColorDepth() > 8 ? bkCylinder : bkNormal);
    ProgressBar->SetBarLook(blGlass);
    ProgressBar->SetStartClr(QColor(0x4E, 0xA0, 0x3C));
    ProgressBar->SetFinalClr(QColor(0x8C, 0xC8, 0x5A));
    ProgressBar->SetShapeColor(palette().color(QPalette::Mid));
    ProgressBar->SetCapAlign(Qt::AlignHCenter);
    ProgressBar->SetShowPosAsPct(true);
    ProgressBar->SetCaptionOvr(true);
    layout->addWidget(ProgressBar);
    setFixedSize(sizeHint());

    PrepareForm(this);
}

void TProgressForm::SetTotal(int total)
{
    m_total = total > 0 ? total : 1;
}

// For maximum 100, total 50, index 25, phase 2 of 2: 100 / 2 * (0.5 + 1) = 75. Index -1 of 50
// becomes 49, which must happen before a total of 0 is replaced by 1. The bar is full only at
// index == total in the last phase.
int TProgressForm::ProgressPosition(int maximum, int total, int index, int phase, int phases)
{
    if (total > 0 && index < 0)
        index += total;
    if (total <= 0)
        total = 1;
    if (phases <= 0)
        phases = 1;
    const double position = double(maximum) / phases * (double(index) / total + phase - 1);
    return int(std::trunc(position + 0.5));
}

void TProgressForm::SetProgress(int index, int phase, int phases)
{
    const int position = ProgressPosition(ProgressBar->GetMaximum(), m_total, index, phase, phases);
    if (position != ProgressBar->GetPosition())
        ProgressBar->SetPosition(position);
    ProcessEvents(false);
}

// Timers and queued slots can run inside this call, so the working code must expect them at each
// step.
void TProgressForm::ProcessEvents(bool force)
{
    if (!force && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventInterval)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void TProgressForm::FormShow()
{
    _CaptionLabel->setText(windowTitle());
    CenterOnMainForm(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar->SetPosition(0);
    ProcessEvents(true);
}

void TProgressForm::FormClose()
{
    // Override cursors form a stack, so this also drops those pushed by code that ran while the
    // window was up.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    SetTag(0);
}

void TProgressForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    TTntForm::keyPressEvent(event);
}

// Spontaneous events come from the window system, for example on restoring a minimised window;
// they must not set a running bar back to 0.
void TProgressForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TProgressForm::hideEvent(QHideEvent *event)
{
    TTntForm::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

TProgressForm &ProgressForm()
{
    static QPointer<TProgressForm> form;
    if (!form)
        form = new TProgressForm(MainForm());
    return *form;
}

TProgressRun::TProgressRun(const QString &caption, int total) : m_form(ProgressForm())
{
    m_opened = !m_form.isVisible();
    if (!m_opened) {
        m_outerCaption = m_form.windowTitle();
        m_outerTotal = m_form.GetTotal();
        m_outerPosition = m_form.ProgressBar->GetPosition();
    }
    // Total and title go in before show(), because FormShow runs inside it and paints the window
    // at once.
    m_form.SetTotal(total);
    m_form.setWindowTitle(caption);
    if (m_opened)
        m_form.show();
    else
        m_form.ProgressBar->SetPosition(0);
}

TProgressRun::~TProgressRun()
{
    if (m_opened) {
        m_form.close();
        return;
    }
    m_form.setWindowTitle(m_outerCaption);
    m_form.SetTotal(m_outerTotal);
    m_form.ProgressBar->SetPosition(m_outerPosition);
}
