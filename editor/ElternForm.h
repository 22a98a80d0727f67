// The parents choice dialog: the father and the mother of a child picked from two drop-down
// lists that the caller fills (a row without person stands for "no father" or "no mother").
#pragma once
#include "foundation/ui/TntForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TPerson;

class TElternForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TElternForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *LabelKind = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QComboBox *CBVater = nullptr;
    QComboBox *CBMutter = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;

    /// When set, OK closes only while this person is the chosen father or mother; reset
    /// whenever the dialog closes.
    TPerson *RequiredPerson = nullptr;

    /// Empties both lists.
    void Clear();
    TPerson *ChosenFather() const;
    TPerson *ChosenMother() const;
    /// The check before OK may close the dialog ("ParentsMustDiffer", "ThisPersonMustBeSelected").
    bool FormCloseQuery();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};

TElternForm &ElternForm();
TElternForm *ElternFormIfMade();
void ReleaseElternForm();
