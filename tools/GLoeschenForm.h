// The person selection of the bulk operations: persons matching search terms,
// the living, the direct or complete ancestors or descendants of one person,
// its relatives within a number of steps, or every person for a choice by hand,
// each optionally inverted. The choice is kept in the settings; the selected
// persons go into the person group in chain order.
#pragma once

#include "foundation/ui/TntForm.h"
#include "tools/SelectionCriteria.h"

#include <cstdint>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPerson;

/// Marks (TPerson::Mark not 0) the persons the criterion takes for the
/// reference person; every mark is cleared first. `depth` is the search depth
/// of the relatives.
void MarkSelection(int criterion, TPerson *reference, int depth);

class TGLoeschenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TGLoeschenForm(QWidget *parent = nullptr);

    QRadioButton *CheckGLSB = nullptr;
    QRadioButton *CheckGLAL = nullptr;
    QRadioButton *CheckGLSL = nullptr;
    QRadioButton *CheckGLVw = nullptr;
    QRadioButton *CheckGLAlle = nullptr;
    QRadioButton *CheckGLALalle = nullptr;
    QRadioButton *CheckGLSLalle = nullptr;
    QRadioButton *CheckGLLebende = nullptr;
    QCheckBox *CheckInvert = nullptr;
    QSpinBox *GLVwSuchtiefe = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Shows the dialog and the steps its criterion needs (search terms,
    /// reference person) and fills the person group; false when the user
    /// cancelled a step or a step failed.
    bool SelectPersons(const QString &title);
    /// The reference person of the last selection (null for criteria without
    /// one).
    TPerson *ReferencePerson() const { return m_reference; }

    void FormShow();
    void CheckGLClick();
    void OKClick();
    /// The criterion bits of the controls.
    int FlagFromControls() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TPerson *m_reference = nullptr;
};

TGLoeschenForm &GLoeschenForm();
void ReleaseGLoeschenForm();
