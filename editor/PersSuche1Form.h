// The new-person dialog: birth name, given names and sex of a person about to be created
// (or looked for). It changes no data: the names go in and out through PickedSurname and
// PickedGivenNames, the sex comes back through GetGender.
#pragma once
#include "foundation/ui/TntForm.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLookupEdit;

/// What the new person will be to the edited person (RelationKind).
enum TNewRelationKind {
    RelationNone = -1,
    RelationChild = 0,
    RelationSibling = 1,
    RelationPartner = 2,
    RelationFather = 76,
    RelationMother = 78,
};

class TPersSuche1Form : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersSuche1Form(QWidget *parent = nullptr);

    QGroupBox *NameGroupBox = nullptr;
    TLookupEdit *EditNachnamen = nullptr;
    QLineEdit *EditVornamen = nullptr;
    QLabel *GeschlechtLabel = nullptr;
    QComboBox *GeschlechtCB = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Set by the caller before showing; reset when the dialog closes.
    int RelationKind = RelationNone;
    /// Sex code (1 male, 2 female, 3 other) to select at the next showing only.
    void PresetGender(int sexCode);
    /// Sex code of the chosen item; -1 when none is chosen.
    int GetGender() const;

    void FormShow();
    void OKClick();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList m_surnames;
};

/// The program's one new-person dialog, made on first use.
TPersSuche1Form &PersSuche1Form();
/// The dialog when it has been made, else null.
TPersSuche1Form *PersSuche1FormIfMade();
void ReleasePersSuche1Form();
