// The update dialog: the version the server offers and its changes; accepting it opens the
// download page in the browser (nothing downloaded is run by the program).
#pragma once

#include <QStringList>

#include "foundation/ui/TntForm.h"
#include "localisation/UpdateCheck.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TUpdateForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TUpdateForm(QWidget *parent = nullptr);

    /// Clears the details and shows the first `count` lines (nothing when count is 0 or less).
    void ShowChanges(const QStringList &lines, int count);
    /// Shows what a check found: always the version; the addresses and changes only when the
    /// check filled them.
    void ShowOffer(const TUpdateOffer &offer);

    QString NewVersion() const;
    QString DownloadURL() const { return m_offer.downloadUrl; }
    QString DownloadPage() const { return m_offer.downloadPage; }
    QStringList Details() const;

    /// OK: opens the download page (else the download address) in the browser and closes.
    void accept() override;

private:
    TUpdateOffer m_offer;
    QLabel *m_newVersion = nullptr;
    QPlainTextEdit *m_details = nullptr;
};

/// Runs the check and fills the dialog with what it found; true when a newer version exists.
TUpdateCheckResult RunUpdateCheck(TUpdateForm &form, bool manual);
/// Tells the user that the check could not be made and which address it asked.
void ShowUpdateCheckFailed();

/// The main window's update command: a check asked for; a newer version shows the dialog
/// modally, otherwise a command from the menu says "UpToDate".
void RunUpdateCommand(TUpdateForm &form, bool fromMenu);
