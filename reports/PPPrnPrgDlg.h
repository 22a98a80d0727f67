// The progress dialog of a print run: the status line, the sheet being sent, a bar over all
// sheets of the run and Cancel. While it is up it is the only window that takes input.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TPPPrnPrgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPPPrnPrgDlg(QWidget *parent = nullptr);

    QFrame *Bevel = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblPageNumber = nullptr;
    QProgressBar *ProgBar = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    /// Escape and the close box count as Cancel.
    void reject() override;
};

/// The text of the sheet line: "Page 2", or "Page 1 of 3 x 2 Copies" when the range starts at 1.
QString PrintProgressPageText(int page, int first, int last, int copies);
