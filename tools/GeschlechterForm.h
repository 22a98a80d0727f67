// The gender dialog of the family-link repair: two partners whose sexes do not fit their
// family, a sex choice for each and the family's same-sex flag. It changes no data; the
// repair reads the choices back.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TImageList;
class TPictureComboBox;
struct TGenderQuestion;

class TGeschlechterForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TGeschlechterForm(QWidget *parent = nullptr);
    ~TGeschlechterForm() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *_Partner1 = nullptr;
    TPictureComboBox *GeschlechtCB1 = nullptr;
    QWidget *Partner2Panel = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *_Partner2 = nullptr;
    TPictureComboBox *GeschlechtCB2 = nullptr;
    QCheckBox *SameSex = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Caption "AdjustGender [index/count]", then shown modally: 1 for OK, 2 for Cancel.
    int Execute(int index, int count);
    /// Partner2Panel only with a second name; the focus on OK.
    void FormShow();

    /// The question's names, sexes (item index = code - 1; code 0 selects nothing) and flag.
    void Fill(const TGenderQuestion &question);
    /// The choices back into the question (code = item index + 1, 0 without selection).
    void ReadBack(TGenderQuestion &question) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TImageList *m_sexImages = nullptr;
};

/// Shows the dialog for one question over the active window; true after OK with the
/// answer in the question.
bool AskGendersInDialog(TGenderQuestion &question, int index, int count);
