// The print progress dialog. Its texts are fixed English texts, as the page printer's messages.
#include "reports/PPPrnPrgDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the application-modal window for a print run and composes the text of its page line. The
// constructor stacks a frame with two centred labels, a bar and a centred button, which Qt's
// parent links own and delete. The labels start empty and the button starts unconnected, so the
// dialog's user supplies the texts and the reaction to a click. A dismissal through reject ends in
// that same click.
TPPPrnPrgDlg::TPPPrnPrgDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("_PPPrnPrgDlg"));
    setWindowTitle(QStringLiteral("Print Progress"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("_Bevel"));
    Bevel->setFrameShape(QFrame::StyledPanel);
    auto *inner = new QVBoxLayout(Bevel);
    lblStatus = new QLabel(Bevel);
    lblStatus->setObjectName(QStringLiteral("_lblStatus"));
    lblPageNumber = new QLabel(Bevel);
    lblPageNumber->setObjectName(QStringLiteral("_lblPageNumber"));
    for (QLabel *label : {lblStatus, lblPageNumber}) {
        label->setAlignment(Qt::AlignCenter);
        inner->addWidget(label);
    }
    layout->addWidget(Bevel);
    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("_ProgBar"));
    ProgBar->setRange(0, 10);
    ProgBar->setValue(0);
    ProgBar->setTextVisible(false);
    layout->addWidget(ProgBar);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("_btnCancel"));
    btnCancel->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(293);
}

void TPPPrnPrgDlg::reject()
{
    // QDialog::reject is not called, so the dialog stays up until its user closes it. With the
    // button hidden or disabled the request is dropped.
    if (btnCancel->isVisible() && btnCancel->isEnabled())
        btnCancel->click();
}

QString PrintProgressPageText(int page, int first, int last, int copies)
{
    QString text = QStringLiteral("Page ") + QString::number(page);
    // Pages 2 to 5 give just "Page 3", because "of 4" would not match a number counted from 1.
    if (first == 1) {
        text += QStringLiteral(" of ") + QString::number(last - first + 1);
        if (copies > 1)
            text += QStringLiteral(" x ") + QString::number(copies) + QStringLiteral(" Copies");
    }
    return text;
}
