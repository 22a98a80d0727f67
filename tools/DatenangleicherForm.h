// The data clean-up dialog ("Daten angleichen"): which clean-ups run over every person of the
// open file (trimmed values, short dates, no commas in names, birth names in capitals or in
// capitalised words), kept in the settings; and the run itself under the progress window.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/DataCleanup.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TCheckGroupBox;

class TDatenangleicherForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TDatenangleicherForm(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *TrimFields = nullptr;
    QCheckBox *RepairDateFields = nullptr;
    QCheckBox *RemoveNameCommas = nullptr;
    TCheckGroupBox *GebnameLassen = nullptr;
    QRadioButton *GebnameGross = nullptr;
    QRadioButton *GebnameGrossKlein = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Puts the stored choice into the controls.
    void FormShow();
    /// Stores the choice (settings in memory and file) and closes with OK.
    void OKClick();
    /// The choice of the controls.
    TDataCleanupOptions Options() const;
    /// Cleans every person by the controls' choice under the progress window; the chain is
    /// sorted again after trimming. Returns the number of persons changed.
    int EqualizeData();

protected:
    void showEvent(QShowEvent *event) override;
};

/// The program's clean-up dialog, made on first use.
TDatenangleicherForm &DatenangleicherForm();
void ReleaseDatenangleicherForm();
