// The print dialog of the preview: which pages (all, the current page, a range), how
// many copies and whether they are collated.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TPrintDialogForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPrintDialogForm(QWidget *parent = nullptr);

    QRadioButton *PrintAll = nullptr;
    QRadioButton *PrintActPage = nullptr;
    QRadioButton *PrintPages = nullptr;
    QSpinBox *PrintFrom = nullptr;
    QSpinBox *PrintTo = nullptr;
    QSpinBox *PrintCopies = nullptr;
    QCheckBox *PrintCollate = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Prepares the dialog for a document of `pageCount` pages ("Alles" chosen).
    void Prepare(int pageCount, bool currentPageAllowed);
};

/// The program's print dialog, made on first use.
TPrintDialogForm &PrintDialogForm();
