// The program's general dialog for choosing one person: a page of proposals (the current
// person and its close relatives, the person chosen last for the same purpose, a computed best
// person) and a page with every person (or the partners of one person) and a type-ahead edit.
// The mode decides the proposals and the extra buttons: 0 a plain choice, 1 the proband of an
// ancestor chart (youngest person), 2 the progenitor of a descendant chart (oldest person),
// 3 the start person, 4 a plain choice that may also create a new person.
//
// The remembered persons below point at persons of the open family; they are cleared when the
// file is closed and when their person leaves the file.
#pragma once
#include "foundation/ui/TntForm.h"

class QGroupBox;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TLookupEdit;
class TPerson;
class TPersonPickList;

class TPersSuche3Form : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersSuche3Form(QWidget *parent = nullptr);
    ~TPersSuche3Form() override;

    QPushButton *NeuePerson = nullptr;
    QGroupBox *PersonGroupBox = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *Proposals = nullptr;
    QListWidget *PersonenListe = nullptr;
    QWidget *AllPersons = nullptr;
    TLookupEdit *LEPerson = nullptr;
    QListView *LBPersonen = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *PersonVorschlagen = nullptr;

    /// The result after OK; null until then.
    TPerson *ChosenPerson = nullptr;

    /// Prepares captions, buttons and proposals for the mode; call it before exec().
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    /// Fills the all-persons page with the partners of the person (for this showing).
    void FillPartnerList(TPerson *person);
    void FillAllPersons();
    /// Empties the all-persons page and marks it stale (file closed, new family).
    void ClearList();
    void SetListStale() { m_listStale = true; }
    TPersonPickList &PickList() { return *m_pick; }
    /// The index of the checked proposal, -1 for none.
    int CheckedProposal() const { return m_checked; }
    /// The person of proposal i.
    TPerson *ProposalPerson(int i) const;

    void FormShow();
    void OKClick();
    void PageControlChange(int index);
    void PersonenListeClickCheck(QListWidgetItem *item);
    void PersonVorschlagenClick();
    void NeuePersonClick();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AddProposal(TPerson *person);
    void CheckProposal(TPerson *person);
    void FillPersonList(TPerson *partnersOf);

    TPersonPickList *m_pick = nullptr;
    int m_mode = 0;
    int m_checked = -1;
    bool m_listStale = true;
    bool m_listFilled = false;
};

/// The program's one person choice, made on first use.
TPersSuche3Form &PersSuche3Form();
/// The dialog when it has been made, else null.
TPersSuche3Form *PersSuche3FormIfMade();
void ReleasePersSuche3Form();
/// Forgets the remembered persons (file closed).
void ClearChosenPersons();
