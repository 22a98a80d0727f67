// The choice of the person editor's input mode: read only, simple or complete.
#pragma once
#include "foundation/ui/TntForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TInputmodeForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TInputmodeForm(QWidget *parent = nullptr);
    QLabel *TopLabel = nullptr;
    QLabel *BottomLabel = nullptr;
    QGroupBox *TntGroupBox1 = nullptr;
    QRadioButton *rb_readonly = nullptr;
    QRadioButton *rb_simple = nullptr;
    QRadioButton *rb_complete = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    /// Set before showing: a choice must be made (no Cancel, no closing without OK).
    bool MustChoose = false;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
};

/// The forced first choice between simple and complete input: no Cancel, no closing without OK;
/// afterwards the question counts as answered ("InputmodeQuestion", written at once).
void ChooseInputModeForced(QWidget *parent);
