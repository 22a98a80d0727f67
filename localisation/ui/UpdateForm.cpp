/*
 * Builds the German update dialog and runs the update check that feeds it. RunUpdateCheck performs
 * the check and passes the last known offer to ShowOffer, which fills the widgets and keeps a copy
 * in m_offer. That copy is what accept later uses to open the download page, so the offer has to
 * be shown before the dialog is confirmed. RunUpdateCommand ties this together and decides whether
 * the user sees the dialog, a message box or nothing.
 */
#include "localisation/ui/UpdateForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/LangTexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUpdateForm::TUpdateForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("UpdateForm"));
    setWindowTitle(QStringLiteral("Programmupdate"));
    setMinimumSize(420, 320);

    auto *layout = new QVBoxLayout(this);
    auto *info =
        new QLabel(QStringLiteral("Eine neue Version von Wurzelhain steht zum Herunterladen bereit:"), this);
    info->setObjectName(QStringLiteral("InfoLabel"));
    info->setWordWrap(true);
    layout->addWidget(info);

    m_newVersion = new QLabel(this);
    m_newVersion->setObjectName(QStringLiteral("_NewVersion"));
    QFont bold = m_newVersion->font();
    bold.setBold(true);
    // Scales relative to the inherited size, so a 10 pt font becomes 13 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_newVersion->setFont(bold);
    layout->addWidget(m_newVersion);

    auto *detailsLabel = new QLabel(QStringLiteral("Neuerungen:"), this);
    detailsLabel->setObjectName(QStringLiteral("DetailsLabel"));
    layout->addWidget(detailsLabel);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("DetailsMemo"));
    m_details->setReadOnly(true);
    // Stretch factor 1 gives the change list the spare height when the window grows; the other
    // rows have none.
    layout->addWidget(m_details, 1);

    auto *hint = new QLabel(QStringLiteral("Die Download-Seite wird im Browser geöffnet."), this);
    hint->setObjectName(QStringLiteral("BrowserHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("&Zur Download-Seite"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *later = buttons->addButton(QStringLiteral("&Später"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("Abbruch"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TUpdateForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TUpdateForm::reject);
    layout->addWidget(buttons);
    PrepareForm(this);
}

void TUpdateForm::ShowChanges(const QStringList &lines, int count)
{
    m_details->clear();
    // The guard matters for negative counts, because mid() would take a negative length as "up to
    // the end". A count beyond the list is harmless: 9 with five lines shows all five.
    if (count > 0)
        m_details->setPlainText(lines.mid(0, count).join(u'\n'));
}

void TUpdateForm::ShowOffer(const TUpdateOffer &offer)
{
    m_offer.version = offer.version;
    m_newVersion->setText(offer.version);
    // Without filled details only the version changes; text and addresses from an earlier offer
    // stay in place.
    if (!offer.detailsFilled)
        return;
    m_offer.detailsFilled = true;
    m_offer.downloadUrl = offer.downloadUrl;
    m_offer.downloadPage = offer.downloadPage;
    m_offer.changes = offer.changes;
    ShowChanges(offer.changes, static_cast<int>(offer.changes.size()));
}

QString TUpdateForm::NewVersion() const
{
    return m_newVersion->text();
}

QStringList TUpdateForm::Details() const
{
    const QString text = m_details->toPlainText();
    // Splitting an empty string would yield a list with one empty entry, so an empty box is mapped
    // to an empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TUpdateForm::accept()
{
    // Reached through the default button; reject closes the dialog without opening anything.
    OpenDownloadPage(m_offer);
    QDialog::accept();
}

TUpdateCheckResult RunUpdateCheck(TUpdateForm &form, bool manual)
{
    const TUpdateCheckResult result = RunVersionCheck(manual);
    form.ShowOffer(LastUpdateOffer()); // after a failed check: what the last good one found
    return result;
}

void ShowUpdateCheckFailed()
{
    ShowAppMessageBox(FormatLangTextStr("UpdateCheckFailed", LastVersionFileAddress()),
                      MB_OK | MB_ICONWARNING);
}

void RunUpdateCommand(TUpdateForm &form, bool fromMenu)
{
    const TUpdateCheckResult result = RunUpdateCheck(form, true);
    // A newer version opens the dialog whatever the caller; failure and "up to date" are reported
    // only when fromMenu is set, otherwise the command ends silently.
    if (result == TUpdateCheckResult::Newer)
        form.exec();
    else if (fromMenu && result == TUpdateCheckResult::Failed)
        ShowUpdateCheckFailed();
    else if (fromMenu)
        ShowAppMessageBox(GetLangText("UpToDate"), MB_OK | MB_ICONINFORMATION);
}
