// The go-to dialog: jump to any person by typing the beginning of its name or by picking it
// from the list of all persons; optionally straight into the person editor.
#pragma once
#include "foundation/ui/TntForm.h"

class QCheckBox;
class QGroupBox;
class QListView;
class QPushButton;
class TLookupEdit;
class TPersonPickList;

class TPersSuche2Form : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersSuche2Form(QWidget *parent = nullptr);
    ~TPersSuche2Form() override;

    QGroupBox *Person = nullptr;
    QListView *LBPersonen = nullptr;
    TLookupEdit *LEPerson = nullptr;
    QCheckBox *EingabedialogOeffnen = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Builds the list when it is stale or empty; the typed name stays selected when it
    /// still names a person.
    void FillList();
    /// Empties the list and marks it stale (file closed, new family).
    void ClearList();
    /// The data changed: the next FillList builds the list again.
    void SetListStale() { m_listStale = true; }
    TPersonPickList &PickList() { return *m_pick; }

    void FormShow();
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TPersonPickList *m_pick = nullptr;
    bool m_listStale = true;
};

/// The program's one go-to dialog, made on first use.
TPersSuche2Form &PersSuche2Form();
/// The dialog when it has been made, else null.
TPersSuche2Form *PersSuche2FormIfMade();
void ReleasePersSuche2Form();
