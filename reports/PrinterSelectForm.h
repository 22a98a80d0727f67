// The printer choice: makes sure the program has a printer before anything is previewed or
// printed, and when none is chosen or set as the system default lets the user pick one of the
// installed printers (or the built-in PDF-file printer). The choice is the program's own
// (Druck/Drucker in the settings file); the system's default printer is never changed.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;

/// Where the printers come from: Qt's printer list unless a test scripts it.
struct TPrinterDirectory {
    /// Names of the installed printers.
    std::function<QStringList()> installed;
    /// Name of the system's default printer; empty when there is none.
    std::function<QString()> systemDefault;
    /// Whether a printer of that name can be opened for printing now.
    std::function<bool(const QString &name)> canOpen;
};
TPrinterDirectory &PrinterDirectory();
/// The installed printers followed by the built-in PDF-file printer.
QStringList ChoosablePrinters();
/// The printer stored as the program's choice, when it can still be chosen; else empty.
QString StoredPrinterChoice();
/// Stores the printer as the program's choice and makes it the program's printer.
void StorePrinterChoice(const QString &name);

class TPrinterSelectForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPrinterSelectForm(QWidget *parent = nullptr);

    QGroupBox *PrinterGroupBox = nullptr;
    QComboBox *PrinterChoice = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// True when a printer is chosen: the stored choice or the system default, else what the
    /// user picks in the dialog.
    static bool EnsurePrinter();

    void FormShow();
    void PrinterChoiceChange();
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

/// The program's printer choice, made on first use.
TPrinterSelectForm &PrinterSelectForm();
