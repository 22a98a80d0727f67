// The family sort dialog ("Familie sortieren"): whether partners, children and a person's
// events are put into chronological order; the sort itself is the model's SortData.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

class TFamilySortForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TFamilySortForm(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *cbSortPartners = nullptr;
    QCheckBox *cbSortChildren = nullptr;
    QCheckBox *cbSortEvents = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The three choices from the settings.
    void FormShow();
    /// The three choices into the settings (in memory), then closes with OK.
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

TFamilySortForm &FamilySortForm();
void ReleaseFamilySortForm();
