// The print dialog of the previews: the printer the pages go to, which pages (all, the
// current page, a range), how many copies and whether they are collated. It stores
// nothing; the caller reads the controls after OK. Copies and collation stay as the
// user left them while the program runs.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TPrintDialogForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPrintDialogForm(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *PrinterName = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QRadioButton *PrintAll = nullptr;
    QRadioButton *PrintActPage = nullptr;
    QRadioButton *PrintPages = nullptr;
    QSpinBox *PrintFrom = nullptr;
    QSpinBox *PrintTo = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QSpinBox *PrintCopies = nullptr;
    QCheckBox *PrintCollate = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Prepares the dialog for a document of `pageCount` pages: the range 1 to the count
    /// (also the maxima) and whether the current page may be chosen.
    void Prepare(int pageCount, bool currentPageAllowed);
    /// What showing does: the printer's name, collation by the copies, "Alles" chosen.
    void FormShow();
    void PrintCopiesChange();
    void PrintPagesChecked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOk();
};

/// The name of the printer the page printer prints on; the text of "NoPrinter" without one.
QString PrintDialogPrinterName();

/// The program's print dialog, made on first use.
TPrintDialogForm &PrintDialogForm();
