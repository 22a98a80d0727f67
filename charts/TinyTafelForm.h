// The Tiny Tafel researcher dialog: the name, address and telephone number that head a
// Tiny Tafel file, confirmed before every export.
#pragma once
#include "foundation/ui/TntForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TTinyTafelForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TTinyTafelForm(QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QLineEdit *TTName = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *TTAdresse = nullptr;
    QLabel *Telefonnummer = nullptr;
    QLineEdit *TTTelefon = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Fills the fields from the researcher texts and puts the focus on the name.
    void FormShow();
    /// Refuses a missing name, and an address and telephone number both missing, with a
    /// message and the focus on the field to fill; otherwise stores the three texts and
    /// closes the dialog with OK.
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

/// The export's researcher dialog from here on: this form, shown modally over the active
/// window; true after OK.
void InstallTinyTafelResearcherDialog();
