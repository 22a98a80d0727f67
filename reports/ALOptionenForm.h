// The ancestor-list options: which line of ancestors, how many generations, the start
// person's siblings as start persons too, and the number of the first person. It edits
// seven settings of section "Druck" and nothing else.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TALOptionenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TALOptionenForm(QWidget *parent = nullptr);

    QRadioButton *alle = nullptr, *Stammlinie = nullptr, *Mutterstamm = nullptr;
    QRadioButton *alle1 = nullptr, *biszurGeneration = nullptr, *dieletzten = nullptr;
    QLineEdit *GenMax = nullptr, *GenLast = nullptr;
    QRadioButton *rbNumberStandard = nullptr, *rbNumberOwn = nullptr;
    QLineEdit *editStartNumber = nullptr;
    QCheckBox *GeschwisterauchalsProbanden = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    void FormShow();
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

/// The program's ancestor-list options, made on first use.
TALOptionenForm &ALOptionenForm();
