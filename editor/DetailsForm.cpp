/*
 * Edits one fact of the current person, or a marriage, in a modal dialog that is kept and reused.
 * ShowPersonFact and ShowFamilyFact find the fact's node or add it, and showFact puts it on the
 * person or the family panel. Some facts bring a second event along, which gets an extra tab
 * filled by showSecondEvent. The tag of m_fact decides which panel and which second page are in
 * use. Closing stores: done calls StoreFactDetails and keeps the dialog open if that refuses.
 */
#include "editor/DetailsForm.h"

#include "editor/DateEntry.h"

#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/DateSort.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{

std::unique_ptr<TDetailsForm> &instance()
{
    static std::unique_ptr<TDetailsForm> form;
    return form;
}

// "Details" and "Birth" give "Details - Birth"; if one part is empty, the other stands alone
// without a dash.
QString joinNonEmpty(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : b.isEmpty() ? a : a + QStringLiteral(" - ") + b;
}

void hideTab(QTabWidget *control, QWidget *page)
{
    if (page)
        control->setTabVisible(control->indexOf(page), false);
}

/// The tag of the event that belongs to the fact ("" for none).
QByteArray secondEventTag(const TMyData *fact)
{
    if (!fact)
        return {};
    if (fact->GetTag() == "MARR")
        return "DIV";
    // CHR goes with CONF or BLES, as the setting says. Tags other than CHR and MARR give an empty
    // result and so no second page.
    if (fact->GetTag() == "CHR")
        return Settings().Allgemein.EinsegnungIstKonfirmation ? "CONF" : "BLES";
    return {};
}

} // namespace

TDetailsForm &DetailsForm()
{
    if (!instance())
        instance() = std::make_unique<TDetailsForm>();
    return *instance();
}

// Widgets have to be gone before the QApplication, and the static pointer would outlive main.
// References got from DetailsForm are dead after this; the next call builds a new form.
void ReleaseDetailsForm()
{
    instance().reset();
}

TDetailsForm::TDetailsForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("DetailsForm"));
    setWindowTitle(QStringLiteral("Details"));
    setMinimumSize(600, 252);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    Panels = new QStackedWidget(this);
    PersonPanel = new TFactPanel(TFactOwner::Person, Panels);
    FamilyPanel = new TFamilyFactsPanel(Panels);
    for (TFactPanel *panel : {PersonPanel, FamilyPanel}) {
        panel->SetTreeShown(false);
        panel->DetailsRules = true;
        panel->DateExit = CheckDateEntry;
        Panels->addWidget(panel);
        // Going to a godparent or witness closes the dialog; the caller shows that person.
        connect(panel, &TFactPanel::GoToPersonRequested, this, [this](TPerson *person) {
            PersonToGoTo = person;
            // reject() comes back only after done() has run, so the visibility checked next tells
            // whether the fact could be stored.
            reject();
            if (isVisible())
                PersonToGoTo = nullptr; // the store refused: the user stays on the fact
        });
    }
    // Needs both panels: followMarriageBoxes connects boxes of FamilyPanel, and buildSecondPage
    // tells the panels apart by comparing with FamilyPanel.
    followMarriageBoxes();
    PersonSecond = buildSecondPage(PersonPanel);
    FamilySecond = buildSecondPage(FamilyPanel);
    layout->addWidget(Panels, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("Schließen"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    // There is no cancel: this button rejects, yet done() stores the entries whatever the result
    // is.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(CloseButton);
    layout->addLayout(row);
    resize(720, 420);
    PrepareForm(this);
}

TDetailsForm::~TDetailsForm() = default;

// Appends one more tab to the panel and returns its widgets as a set of pointers. The widgets
// belong to the tab page, so the returned copy owns nothing. The tab's caption stays empty until
// showSecondEvent knows the event.
TSecondEventPage TDetailsForm::buildSecondPage(TFactPanel *panel)
{
    TSecondEventPage page;
    page.Fact2TabSheet = new QWidget(panel->PageControl);
    page.Fact2TabSheet->setObjectName(panel == FamilyPanel ? QStringLiteral("SpouseFact2TabSheet")
                                                           : QStringLiteral("Fact2TabSheet"));
    panel->PageControl->addTab(page.Fact2TabSheet, QString());
    auto *form = new QFormLayout(page.Fact2TabSheet);
    page.DateLabel2 = new QLabel(QStringLiteral("Datum:"), page.Fact2TabSheet);
    page.DateLabel2->setObjectName(QStringLiteral("DateLabel2"));
    page._FaktDate2 = new QLineEdit(page.Fact2TabSheet);
    page._FaktDate2->setObjectName(QStringLiteral("_FaktDate2"));
    page.PlaceLabel2 = new QLabel(QStringLiteral("Ort:"), page.Fact2TabSheet);
    page.PlaceLabel2->setObjectName(QStringLiteral("PlaceLabel2"));
    page._FaktPlace2 = new TLookupEdit(page.Fact2TabSheet);
    page._FaktPlace2->setObjectName(QStringLiteral("_FaktPlace2"));
    page.ReliLabel2 = new QLabel(QStringLiteral("Religion:"), page.Fact2TabSheet);
    page.ReliLabel2->setObjectName(QStringLiteral("ReliLabel2"));
    page._FaktReli2 = new TLookupEdit(page.Fact2TabSheet);
    page._FaktReli2->setObjectName(QStringLiteral("_FaktReli2"));
    page.NoKnownData2 = new QCheckBox(QStringLiteral("Keine Daten bekannt"), page.Fact2TabSheet);
    page.NoKnownData2->setObjectName(QStringLiteral("NoKnownData2"));
    form->addRow(page.DateLabel2, page._FaktDate2);
    form->addRow(page.PlaceLabel2, page._FaktPlace2);
    form->addRow(page.ReliLabel2, page._FaktReli2);
    form->addRow(page.NoKnownData2);
    QLineEdit *date = page._FaktDate2;
    connect(date, &QLineEdit::editingFinished, this, [date] { CheckDateEntry(date); });
    // Captures the page by value, since the local variable is gone when the signals arrive. Text
    // in the date or the place rules out "no data": it unticks the box and disables it. Emptying
    // both fields enables the box again but leaves it unticked.
    auto follow = [this, page] {
        const bool empty = page._FaktDate2->text().isEmpty() && page._FaktPlace2->text().isEmpty();
        page.NoKnownData2->setEnabled(empty);
        if (!empty)
            page.NoKnownData2->setChecked(false);
    };
    connect(page._FaktDate2, &QLineEdit::textChanged, this, follow);
    connect(page._FaktPlace2, &QLineEdit::textChanged, this, follow);
    return page;
}

TFactPanel *TDetailsForm::Panel() const
{
    return MarriageMode() ? FamilyPanel : PersonPanel;
}

// Without a fact this is false, so Panel() and second() then give the person's side.
bool TDetailsForm::MarriageMode() const
{
    return m_fact && m_fact->GetTag() == "MARR";
}

TSecondEventPage &TDetailsForm::second()
{
    return MarriageMode() ? FamilySecond : PersonSecond;
}

void TDetailsForm::ShowPersonFact(const QString &title, const QByteArray &tag)
{
    setWindowTitle(joinNonEmpty(GetLangText("Details"), title));
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    // For OCCU the person's primary occupation is opened; for other tags it is the first node,
    // index 0.
    const int index = tag == "OCCU" ? person->GetPrimaryOccupationIndex() : 0;
    TMyData *fact = person->GetNthTagNode(tag, index);
    if (!fact)
        fact = person->GetIndiNode()->AddNodeAtPath(tag);
    PersonPanel->ShowPersonFacts(person);
    showFact(PersonPanel, fact);
}

void TDetailsForm::ShowFamilyFact(const QString &title, const QByteArray &tag, int familyIndex)
{
    Q_UNUSED(tag); // always the family's marriage
    setWindowTitle(joinNonEmpty(GetLangText("Details"), title));
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *family = person ? person->GetFamily(familyIndex) : nullptr;
    if (!family)
        return;
    TMyData *marr = family->FindNthChild("MARR", 0);
    if (!marr)
        marr = family->AddNodeAtPath("MARR");
    FamilyPanel->ShowFamilyFacts(person, familyIndex);
    showFact(FamilyPanel, marr);
}

// The order matters: m_fact is set early because MarriageMode, Panel and second all depend on it,
// and the second page is shown or hidden before the first visible tab is looked for.
void TDetailsForm::showFact(TFactPanel *panel, TMyData *fact)
{
    // The form is reused, so a person asked for in an earlier showing must not linger.
    PersonToGoTo = nullptr;
    m_fact = fact;
    Panels->setCurrentWidget(panel);
    panel->SelectFact(fact);
    // The dialog has no association, contact or privacy page.
    for (QWidget *page : {panel->AssoTab, panel->ContactTab, panel->PrivacyTab})
        hideTab(panel->PageControl, page);
    if (!MarriageMode())
        hideTab(panel->PageControl, panel->MoreTab);
    // A name shows the person's sex beside it.
    if (!MarriageMode() && fact->GetTag() == "NAME" && panel->SexTab) {
        panel->PageControl->setTabVisible(panel->PageControl->indexOf(panel->SexTab), true);
        panel->ShowSexButtons(CurrentFamily().CurrentPerson->GetValueAt("SEX"));
        panel->UpdateTabMarkers();
    }
    showSecondEvent();
    // The first visible page in front; nothing is kept from the fact before.
    for (int i = 0; i < panel->PageControl->count(); ++i) {
        if (panel->PageControl->isTabVisible(i)) {
            panel->PageControl->setCurrentIndex(i);
            break;
        }
    }
}

// The second event is a sibling of the fact. For CHR with EinsegnungIstKonfirmation on, the
// parent's first CONF node is taken, or added if there is none, and its tag names the tab. For a
// fact without a second event m_second stays null and both second pages end up hidden.
void TDetailsForm::showSecondEvent()
{
    TSecondEventPage &page = second();
    QTabWidget *control = Panel()->PageControl;
    const QByteArray tag = secondEventTag(m_fact);
    m_second = nullptr;
    if (!tag.isEmpty()) {
        TMyData *root = m_fact->GetParent();
        m_second = root->FindNthChild(tag, 0);
        if (!m_second)
            m_second = root->AddNodeAtPath(tag);
    }
    control->setTabVisible(control->indexOf(page.Fact2TabSheet), m_second);
    // The other panel's page stays hidden too.
    TSecondEventPage &other = MarriageMode() ? PersonSecond : FamilySecond;
    TFactPanel *otherPanel = MarriageMode() ? PersonPanel : FamilyPanel;
    otherPanel->PageControl->setTabVisible(otherPanel->PageControl->indexOf(other.Fact2TabSheet), false);
    if (!m_second)
        return;
    control->setTabText(control->indexOf(page.Fact2TabSheet), GetLangText(m_second->GetTag()));
    page._FaktDate2->setText(m_second->GetValueAt("DATE"));
    // storeSecondEvent writes only modified fields, so what is shown here has to count as
    // untouched.
    page._FaktDate2->setModified(false);
    page._FaktPlace2->setText(m_second->GetValueAt("PLAC"));
    page._FaktPlace2->setModified(false);
    const bool lists = Settings().Allgemein.UseLookupLists;
    page._FaktPlace2->SetStringList(lists ? Panel()->LookupLists.Places : nullptr);
    const bool reli = !MarriageMode();
    page.ReliLabel2->setVisible(reli);
    page._FaktReli2->setVisible(reli);
    page._FaktReli2->setText(reli ? m_second->GetValueAt("RELI") : QString());
    page._FaktReli2->setModified(false);
    const bool empty = page._FaktDate2->text().isEmpty() && page._FaktPlace2->text().isEmpty();
    // "No data" only where the event has no value of its own but date and place.
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    const bool noData =
        MarriageMode() || (tag != "EVEN" && info && !info->GetIndiTagFlag(tag, TagFlag::Value) &&
                           info->GetIndiTagFlag(tag, TagFlag::DatePlace));
    page.NoKnownData2->setVisible(noData);
    page.NoKnownData2->setEnabled(empty);
    // The value Y ticks the box only while date and place are empty. Where the box is offered, Y
    // together with a date shows unticked, and storeSecondEvent then clears the Y.
    page.NoKnownData2->setChecked(noData && empty &&
                                  m_second->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0);
}

void TDetailsForm::followMarriageBoxes()
{
    TFactPanel *panel = FamilyPanel;
    // In a marriage "Datum und Ort unbekannt" says it happened: "unverheiratet" follows it.
    connect(panel->NoKnownData, &QCheckBox::clicked, this,
            [panel](bool checked) { panel->UnmarriedCheckBox->setChecked(!checked); });
    // textChanged also fires for texts set by the program, so the isVisible test keeps the filling
    // of a closed dialog from changing the box. While the dialog is shown, an enabled and unticked
    // NoKnownData ticks UnmarriedCheckBox; a disabled or ticked one unticks it.
    auto follow = [this, panel] {
        if (MarriageMode() && isVisible() && !panel->NoKnownData->isHidden())
            panel->UnmarriedCheckBox->setChecked(panel->NoKnownData->isEnabled() &&
                                                 !panel->NoKnownData->isChecked());
    };
    connect(panel->FaktDate, &QLineEdit::textChanged, this, follow);
    connect(panel->FaktPlace, &QLineEdit::textChanged, this, follow);
}

void TDetailsForm::storeSecondEvent()
{
    TSecondEventPage &page = second();
    QTabWidget *control = Panel()->PageControl;
    if (!m_second || !control->isTabVisible(control->indexOf(page.Fact2TabSheet)))
        return;
    TPerson *person = CurrentFamily().CurrentPerson;
    auto changed = [person](bool c) {
        if (person)
            person->SetChanged(c);
    };
    if (page._FaktDate2->isModified())
        changed(m_second->SetValueAt("DATE", page._FaktDate2->text()));
    if (page._FaktPlace2->isModified()) {
        // An emptied place removes the PLAC node; date and religion go through SetValueAt even
        // when empty.
        if (page._FaktPlace2->text().isEmpty())
            changed(m_second->DeleteAt("PLAC"));
        else
            changed(m_second->SetValueAt("PLAC", page._FaktPlace2->text()));
    }
    // isHidden() looks at the field's own hiding only. isVisible() would also be false while
    // another tab is in front, and a typed religion would then not be stored.
    if (!page._FaktReli2->isHidden() && page._FaktReli2->isModified())
        changed(m_second->SetValueAt("RELI", page._FaktReli2->text()));
    const QString value = page.NoKnownData2->isChecked() ? QStringLiteral("Y") : QString();
    if (!page.NoKnownData2->isHidden() && m_second->GetValue() != value) {
        m_second->SetValue(value);
        changed(true);
    }
}

// Stores the fact first; if the panel refuses, the second event is not written either, and false
// tells done() to stay open. Without a fact there is nothing to store and the result is true.
bool TDetailsForm::StoreFactDetails()
{
    if (!m_fact)
        return true;
    if (!Panel()->StoreFact())
        return false;
    storeSecondEvent();
    return true;
}

// Reached through reject() from the button, from Escape and from the jump to another person. A
// dialog that is not on screen is not stored. Leaving out the base call is what keeps the dialog
// open after a refusal.
void TDetailsForm::done(int result)
{
    if (isVisible() && !StoreFactDetails())
        return; // the store shows what to correct; the dialog stays
    // Runs on each close that gets this far, whether or not something was changed.
    if (TPerson *person = CurrentFamily().CurrentPerson)
        NaviRenderCache().InvalidateNaviTexts(person);
    TTntForm::done(result);
}
