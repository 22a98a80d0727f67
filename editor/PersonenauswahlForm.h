// The person chooser for new relatives: offers the existing persons whose name matches the
// one typed for a new father, mother, partner, child or sibling; the user picks one of them,
// any other person from the list of all persons, asks for a new person, or cancels.
#pragma once
#include "foundation/ui/TntForm.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TPerson;

/// Result of the "new person" button (the dialog's own result code).
inline constexpr int ChooserNewPerson = 5;

class TPersonenAuswahlForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersonenAuswahlForm(QWidget *parent = nullptr);

    QLabel *LabelPerson = nullptr;
    QLabel *Label1 = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *Proposals = nullptr;
    QWidget *AllPersons = nullptr;
    QListWidget *PersonenListe = nullptr;
    QListWidget *AlleListe = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;
    QPushButton *NeuePerson = nullptr;

    /// The person chosen with OK; null while the dialog is shown.
    TPerson *ChosenPerson = nullptr;
    /// The list of all persons must be built again (file closed, data changed).
    bool AllListStale = true;

    /// Adds a proposal row (the caller empties PersonenListe first).
    void AddProposal(const QString &text, TPerson *person);
    /// Empties the list of all persons; it is built again when its page is next opened.
    void ClearList();

    void FormShow();
    void PageControlChange(int index);
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// Keeps at most one check in the list: the clicked row.
    void CheckOnly(QListWidget *list, QListWidgetItem *item);
    static int CheckedRow(const QListWidget *list);
    bool m_checking = false;
};

TPersonenAuswahlForm &PersonenAuswahlForm();
TPersonenAuswahlForm *PersonenAuswahlFormIfMade();
void ReleasePersonenAuswahlForm();
