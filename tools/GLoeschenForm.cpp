/*
 * Lets the user pick a criterion and turns it into the person group of the current family.
 * SelectPersons runs the dialog, whose OK handler packs the controls into one bit flag in the
 * settings, and then reads the flag from there, not from the controls. Criteria that start from a
 * reference person first set marks through MarkSelection, and appendPersons gathers by those
 * marks; the others test the persons directly. Marks and group belong to the current family, so a
 * new run replaces what an earlier one left.
 */
#include "tools/GLoeschenForm.h"

#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "mainwindow/SuchNachForm.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonMarkers.h"
#include "model/SearchRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace
{

std::unique_ptr<TGLoeschenForm> g_gLoeschenFormForm;

// Ties a criterion bit to its radio button; the member pointer lets the constructor's loop fill
// the matching named field of the form.
struct TCriterion {
    int Bit;
    const char *Name;
    const char *Caption;
    QRadioButton *TGLoeschenForm::*Member;
};

const TCriterion kCriteria[] = {
    {SelSearchTerms, "CheckGLSB", "Suchbegriffe...", &TGLoeschenForm::CheckGLSB},
    {SelDirectAncestors, "CheckGLAL", "Vorfahren (direkt) von...", &TGLoeschenForm::CheckGLAL},
    {SelDirectDescendants, "CheckGLSL", "Nachfahren (direkt) von...", &TGLoeschenForm::CheckGLSL},
    {SelCompleteAncestors, "CheckGLALalle", "Vorfahren (komplett) von...", &TGLoeschenForm::CheckGLALalle},
    {SelCompleteDescendants, "CheckGLSLalle", "Nachfahren (komplett) von...", &TGLoeschenForm::CheckGLSLalle},
    {SelRelatives, "CheckGLVw", "Verwandte von...", &TGLoeschenForm::CheckGLVw},
    {SelLiving, "CheckGLLebende", "nur Lebende", &TGLoeschenForm::CheckGLLebende},
    {SelByHand, "CheckGLAlle", "individuelle Auswahl", &TGLoeschenForm::CheckGLAlle},
};

/// Appends every person of the chain the test takes, in chain order, under the
/// progress window.
void appendPersons(const std::function<bool(TPerson *)> &takes)
{
    TPerson *first = GetFirstPersonInChain(CurrentFamily());
    TProgressRun progress(GetLangText("MarkPersons"), CountPersonsInChain(first));
    // The old group has to go first: the loop stores a head only while there is none.
    ClearPersonGroup(CurrentFamily());
    TPersonGroupNode *last = nullptr;
    int index = 0;
    for (TPerson *person = first; person; person = person->GetNext()) {
        // Counts persons visited, not persons taken, so that it fits the total from
        // CountPersonsInChain.
        progress.Step(index++);
        if (!takes(person))
            continue;
        // The last node is handed from one append to the next. If the test takes the second and
        // fifth person, the second's node becomes the head and is passed in when the fifth is
        // appended. With no match the head is left alone.
        last = AppendToPersonGroup(last, person);
        if (!CurrentFamily().PersonGroupHead)
            CurrentFamily().PersonGroupHead = last;
    }
}

/// The reference person from the person choice; null when cancelled or none was
/// chosen.
TPerson *chooseReference(const QString &title, int criterion, bool &cancelled)
{
    // The criterion's text, the proposal's caption and the person choice's mode.
    struct TReferenceChoice {
        int Criterion;
        const char *TextKey;
        const char *ProposalKey;
        int Mode;
    };
    static const TReferenceChoice choices[] = {
        {SelDirectAncestors, "DirectAncestors", "YoungestPerson", 1},
        {SelDirectDescendants, "DescendantsOf", "OldestPerson", 2},
        {SelCompleteAncestors, "CompleteAncestors", "YoungestPerson", 1},
        {SelCompleteDescendants, "CompleteDescendants", "OldestPerson", 2},
    };
    // Starts as the row for relatives, so a criterion absent from the table is treated as that
    // one. SelCompleteDescendants, for example, finds its row and gets "OldestPerson" and mode 2.
    TReferenceChoice how{SelRelatives, "RelativesOf", "StartPerson", 3};
    for (const TReferenceChoice &entry : choices)
        if (entry.Criterion == criterion)
            how = entry;
    const char *textKey = how.TextKey;
    const char *proposalKey = how.ProposalKey;
    const int mode = how.Mode;
    TPersSuche3Form &choice = PersSuche3Form();
    choice.SetMode(mode);
    choice.setWindowTitle(title + QStringLiteral(" - ") + GetLangText(textKey));
    choice.PersonGroupBox->setTitle(GetLangText(proposalKey));
    // Cancelling is reported apart from a null result, because the caller leaves silently in the
    // first case and shows a message in the second.
    cancelled = choice.exec() != QDialog::Accepted;
    return cancelled ? nullptr : choice.ChosenPerson;
}

} // namespace

// Leaves a nonzero Mark on the persons the criterion covers. Old marks are cleared even when the
// reference is null, so that case ends with nobody marked. The depth matters only in the default
// branch.
void MarkSelection(int criterion, TPerson *reference, int depth)
{
    ClearAllPersonMarks(CurrentFamily());
    if (!reference)
        return;
    switch (criterion) {
    case SelDirectAncestors:
        MarkAncestors(reference);
        break;
    case SelDirectDescendants:
        MarkDescendants(reference);
        break;
    case SelCompleteAncestors: {
        // Marked by hand, since the walks below start at the parents and not at the reference.
        reference->Mark = 1;
        for (TPerson *parent : {reference->GetFather(), reference->GetMother()})
            if (parent)
                MarkRelativesWithin(parent, -1, 0, -1);
        QList<TPerson *> near;
        reference->CollectSiblings(near);
        reference->CollectPartners(near);
        // Siblings and partners are marked singly, with no walk of their own. Anyone the parents'
        // walks have already reached keeps the mark value set there.
        for (TPerson *person : near)
            if (person && person->Mark == 0)
                person->Mark = 1;
        break;
    }
    case SelCompleteDescendants: {
        reference->Mark = 1;
        QList<TPerson *> children;
        reference->CollectChildren(children);
        // A child that already carries a mark, through an earlier child's walk or a doubled entry,
        // is not walked again.
        for (TPerson *child : children)
            if (child && child->Mark == 0)
                MarkRelativesWithin(child, -1, -1, 0);
        break;
    }
    default:
        MarkRelativesByDistance(reference, depth);
        break;
    }
}

TGLoeschenForm::TGLoeschenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("GLoeschenForm"));
    setWindowTitle(QStringLiteral("Personen auswählen"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Auswahl"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(box);
    int row = 0;
    for (const TCriterion &criterion : kCriteria) {
        auto *radio = new QRadioButton(QString::fromUtf8(criterion.Caption), box);
        radio->setObjectName(QString::fromLatin1(criterion.Name));
        radio->setProperty("wzhBit", criterion.Bit);
        grid->addWidget(radio, row++, 0);
        // The handler uses CheckInvert, which is created only after this loop. That works because
        // no button is checked while the rows are built.
        connect(radio, &QRadioButton::toggled, this, [this] { CheckGLClick(); });
        this->*criterion.Member = radio;
        // The depth box shares the row of the relatives criterion. Without that table entry it
        // would stay null, and FormShow and OKClick both use it.
        if (criterion.Bit == SelRelatives) {
            GLVwSuchtiefe = new QSpinBox(box);
            GLVwSuchtiefe->setObjectName(QStringLiteral("GLVwSuchtiefe"));
            GLVwSuchtiefe->setRange(0, 999);
            GLVwSuchtiefe->setValue(4);
            grid->addWidget(GLVwSuchtiefe, row - 1, 1);
        }
    }
    layout->addWidget(box);
    CheckInvert = new QCheckBox(QStringLiteral("Auswahl umkehren"), this);
    CheckInvert->setObjectName(QStringLiteral("CheckInvert"));
    layout->addWidget(CheckInvert);
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&Weiter"), false);
    connect(OK, &QPushButton::clicked, this, &TGLoeschenForm::OKClick);
    PrepareForm(this);
}

int TGLoeschenForm::FlagFromControls() const
{
    // The bit has the opposite sense of the check box: "nur Lebende" with the box unticked gives
    // SelLiving together with SelNotInverted, and ticking it leaves SelLiving alone.
    int flag = CheckInvert->isChecked() ? 0 : SelNotInverted;
    for (QRadioButton *radio : findChildren<QRadioButton *>())
        if (radio->isChecked())
            flag |= radio->property("wzhBit").toInt();
    return flag;
}

void TGLoeschenForm::FormShow()
{
    const TGeneralSettings &general = Settings().Allgemein;
    for (QRadioButton *radio : findChildren<QRadioButton *>()) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // while the stored state is set.
        radio->setAutoExclusive(false);
        radio->setChecked((general.GLFlag & radio->property("wzhBit").toInt()) != 0);
        radio->setAutoExclusive(true);
    }
    CheckInvert->setChecked((general.GLFlag & SelNotInverted) == 0);
    GLVwSuchtiefe->setValue(general.GLSuchtiefe);
    // Called directly because toggled is not emitted when a button already has the stored state.
    CheckGLClick();
    OK->setFocus();
}

void TGLoeschenForm::CheckGLClick()
{
    // Selection by hand takes everyone and ignores inversion, and the depth serves the relatives
    // criterion only.
    CheckInvert->setEnabled(!CheckGLAlle->isChecked());
    GLVwSuchtiefe->setEnabled(CheckGLVw->isChecked());
}

void TGLoeschenForm::OKClick()
{
    // Must be stored before accept, since SelectPersons reads both values from the settings once
    // exec returns.
    Settings().Allgemein.GLFlag = FlagFromControls();
    Settings().Allgemein.GLSuchtiefe = GLVwSuchtiefe->value();
    SavePlausiSettings();
    accept();
}

// Returns false on cancel, without search terms or without a reference person. True means the
// selection ran, even if nobody matched and the group is empty. The previous group is given up
// before the dialog opens, so cancelling does not bring it back.
bool TGLoeschenForm::SelectPersons(const QString &title)
{
    QStringList caption;
    if (!GetLangText("SelectPersons").isEmpty())
        caption << GetLangText("SelectPersons");
    if (!title.isEmpty())
        caption << title;
    setWindowTitle(caption.join(QStringLiteral(" - ")));
    ClearPersonGroup(CurrentFamily());
    // The form is reused, so an earlier run's reference must not linger; criteria that need none
    // leave it null.
    m_reference = nullptr;
    if (exec() != QDialog::Accepted)
        return false;
    const int flag = Settings().Allgemein.GLFlag;
    const bool normal = (flag & SelNotInverted) != 0;
    const int criterion = DecidingCriterion(flag);
    switch (criterion) {
    case SelByHand:
        appendPersons([](TPerson *) { return true; });
        return true;
    case SelSearchTerms: {
        TSuchNachForm &search = SuchNachForm();
        search.SearchOnly = true;
        search.ShowIdentifierPage = false;
        if (search.exec() != QDialog::Accepted)
            return false;
        if (!CurrentFamily().Database || CurrentFamily().Database->SearchTerms.isEmpty()) {
            ShowAppMessageBox(GetLangText("NoSearchItems"), MB_ICONEXCLAMATION);
            return false;
        }
        // Comparing with normal covers both directions: with inversion on, normal is false and the
        // persons who do not match are taken.
        appendPersons([normal](TPerson *p) { return PersonMatchesSearch(p) == normal; });
        return true;
    }
    case SelLiving:
        appendPersons([normal](TPerson *p) { return p->IsLiving() == normal; });
        return true;
    default:
        break;
    }
    bool cancelled = false;
    TPerson *reference = chooseReference(title, criterion, cancelled);
    if (cancelled)
        return false;
    if (!reference) {
        ShowAppMessageBox(GetLangText("PersonDoesNotExist"), MB_ICONEXCLAMATION);
        return false;
    }
    m_reference = reference;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MarkSelection(criterion, reference, Settings().Allgemein.GLSuchtiefe);
    QApplication::restoreOverrideCursor();
    // Any nonzero mark counts, whatever its value. The marks must still be those set just above.
    appendPersons([normal](TPerson *p) { return (p->Mark != 0) == normal; });
    return true;
}

void TGLoeschenForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

TGLoeschenForm &GLoeschenForm()
{
    if (!g_gLoeschenFormForm)
        g_gLoeschenFormForm = std::make_unique<TGLoeschenForm>();
    return *g_gLoeschenFormForm;
}

void ReleaseGLoeschenForm()
{
    g_gLoeschenFormForm.reset();
}
