// Choosing which buttons of the main tool bar are shown.
#pragma once
#include "foundation/ui/TntForm.h"

class QListWidget;
class QPushButton;
class TMainForm;

class TTBAnpassenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TTBAnpassenForm(TMainForm *mainForm, QWidget *parent = nullptr);
    QListWidget *TBButtonsListe = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;

    /// One entry per customisable button, in tool-bar order, ticked when shown.
    void FillButtonList();
    /// The visibility text of the ticks: "1" ticked, "0" not.
    QByteArray VisibilityOfList() const;
    /// Applies the ticks to the tool bar and writes them to the settings file at once.
    void ButtonOKClick();
    /// Fills the list from the tool bar and applies it (after a button was toggled elsewhere).
    void ReloadAndApply();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TMainForm *m_mainForm;
};
