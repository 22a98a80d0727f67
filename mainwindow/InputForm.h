// A one-line text input with OK and Cancel; OK only for a text that is not empty.
#pragma once
#include "foundation/ui/TntForm.h"

class QLineEdit;
class QPushButton;

class TInputForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TInputForm(QWidget *parent = nullptr);
    QLineEdit *_Text = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    /// Set before showing: the text put into `_Text` stays (cleared by every close).
    bool KeepText = false;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};
