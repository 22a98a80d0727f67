// The person editor's full facts page and the family facts of its partner page: both are fact
// panels; this unit builds them into the editor and runs them in its show and store cycle.
#include "editor/EingabeForm.h"
#include "editor/FactSelectForm.h"

#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The level-1 node of the person's record that holds the node; null for another record.
TMyData *factOfNode(TPerson *person, TMyData *node)
{
    // The root comparison keeps out nodes of families and other records, for which the climb below
    // would end at the wrong place.
    if (!person || !node || node->GetRoot() != person->GetIndiNode())
        return nullptr;
    // Stops one level below the person's node: from the PLAC of a birth it arrives at BIRT. The
    // person's own node has no parent and is returned as it is.
    while (node->GetParent() && node->GetParent() != person->GetIndiNode())
        node = node->GetParent();
    return node;
}
} // namespace

// Creates the panel and connects it to the editor. It is returned without a parent, for the caller
// to place.
QWidget *TEingabeForm::BuildFactsPage()
{
    FactsPanel = new TFactPanel(TFactOwner::Person);
    // Pointers to the form's own lists, which AttachCompletionLists refills in place, so the panel
    // sees new values without being told.
    FactsPanel->LookupLists = {&m_surnames, &m_places, &m_religions, &m_occupations};
    FactsPanel->DateExit = [this](QLineEdit *edit) { DatumExit(edit); };
    // A stored name can move the person in the list, so the neighbours are renewed along with the
    // caption.
    connect(FactsPanel, &TFactPanel::NameStored, this, [this] {
        UpdateNavigationButtons();
        UpdateCaption();
    });
    connect(FactsPanel, &TFactPanel::FactStored, this, &TEingabeForm::UpdateCaption); // the age beside the name
    connect(FactsPanel, &TFactPanel::HeaderNameTyped, _Fullname, &QLabel::setText);
    connect(FactsPanel, &TFactPanel::PageNeeded, this, [this] {
        // With signals blocked, the panel can bring its page to the front without starting what a
        // page change by the user sets off.
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PageFacts);
    });
    connect(FactsPanel->OrtsOv, &QToolButton::clicked, this,
            [this] { OpenPlaceManager(FactsPanel->FaktPlace->text()); });
    FactsPanel->AddPersonFact = [this] { return AddFactForCopy(); };
    connect(FactsPanel, &TFactPanel::GoToPersonRequested, this, &TEingabeForm::GoToPerson);
    connect(FactsPanel, &TFactPanel::BackReferenceChosen, this, &TEingabeForm::PateZeugeClick);
    return FactsPanel;
}

// Lets the user add a fact to the person and returns it, or null if none was chosen. Both panels
// use it as their AddPersonFact.
TMyData *TEingabeForm::AddFactForCopy()
{
    if (!FactsPanel->Person())
        return nullptr;
    // The selection form is shared and keeps its last tag. Emptying it first makes an empty tag
    // afterwards mean that nothing was selected.
    FactSelectForm().SelectedTag.clear();
    FactsPanel->FactAddClick();
    return FactSelectForm().SelectedTag.isEmpty() ? nullptr : FactsPanel->CurrentFact();
}

// PartnerFactsArea must already have its layout, since the panel is added to it here.
void TEingabeForm::BuildFamilyFactsPanel()
{
    PartnerFactsPanel = new TFamilyFactsPanel(PartnerFactsArea);
    PartnerFactsPanel->LookupLists = {&m_surnames, &m_places, &m_religions, &m_occupations};
    PartnerFactsPanel->DateExit = [this](QLineEdit *edit) { DatumExit(edit); };
    PartnerFactsPanel->AddPersonFact = [this] { return AddFactForCopy(); };
    PartnerFactsArea->layout()->addWidget(PartnerFactsPanel);
    connect(PartnerFactsPanel, &TFactPanel::GoToPersonRequested, this, &TEingabeForm::GoToPerson);
    connect(PartnerFactsPanel, &TFactPanel::PageNeeded, this, [this] {
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PagePartners);
    });
    connect(PartnerFactsPanel->OrtsOv, &QToolButton::clicked, this,
            [this] { OpenPlaceManager(PartnerFactsPanel->FaktPlace->text()); });
    // Both panels let go of their records before the family's data goes away.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing, this, [this] {
        FactsPanel->Clear();
        PartnerFactsPanel->Clear();
    });
}

// Moves the family facts to another family. False means that the shown fact could not be stored
// and the old family stays.
bool TEingabeForm::PartnerFamilyChange(int index)
{
    // The index alone is not enough: a panel without a record has to be filled even if the index
    // is the same.
    if (!PartnerFactsPanel || (index == PartnerFactsPanel->FamilyIndex() && PartnerFactsPanel->Record()))
        return true;
    if (!PartnerFactsPanel->StoreFamilyFact()) {
        // Puts the selection back on the family still shown; blocked signals keep this from
        // counting as a new change of family.
        QSignalBlocker block(IndiSpouseList);
        IndiSpouseList->setCurrentRow(PartnerFactsPanel->FamilyIndex());
        return false;
    }
    PartnerFactsPanel->ShowFamily(CurrentFamily().CurrentPerson, index);
    return true;
}

void TEingabeForm::ShowFactPages()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    const bool places = EditorPlaceManagerInstalled();
    // Set before the panels show their facts, so that the buttons carry the current state by then.
    FactsPanel->OrtsOv->setProperty("installed", places);
    PartnerFactsPanel->OrtsOv->setProperty("installed", places);
    FactsPanel->ShowPersonFacts(person);
    // With no family selected the first one is shown; a person without families keeps the negative
    // index.
    int family = SelectedFamilyIndex();
    if (family < 0 && person && person->GetFamilyCount() > 0)
        family = 0;
    PartnerFactsPanel->ShowFamily(person, family);
}

// Brings a node of the current person to the front; nodes of other records are ignored. The panel
// gets both the row to select and the node within it: for a note below a birth that is BIRT and
// the note.
void TEingabeForm::ShowTargetFact(TMyData *target)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *fact = factOfNode(person, target);
    if (!fact)
        return;
    // A note or citation of the person itself belongs to the person's General row.
    if (fact == target && (fact->GetTag() == "SOUR" || fact->GetTag() == "NOTE"))
        fact = person->GetIndiNode();
    FactsPanel->ShowFactAt(fact, target);
}

void TEingabeForm::ShowTargetFamilyFact(TMyData *target)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *record = target ? target->GetRoot() : nullptr;
    // If the person is linked to the same family twice, the last link is used.
    const int family = person ? int(person->GetFamilies().lastIndexOf(record)) : -1;
    if (family < 0)
        return;
    if (family < IndiSpouseList->count())
        IndiSpouseList->setCurrentRow(family); // shows that family's facts
    // The change of row can be refused when the fact shown before cannot be stored. The panel then
    // still holds another family and the target is not in it.
    if (PartnerFactsPanel->Record() != record)
        return;
    TMyData *fact = target;
    while (fact->GetParent() && fact->GetParent() != record)
        fact = fact->GetParent();
    // Notes, citations and media of the family itself belong to the family's own row.
    const QByteArray &tag = fact->GetTag();
    // The parent test leaves out the family record itself, which is already its own row.
    if (fact->GetParent() && (tag == "NOTE" || tag == "SOUR" || tag == "OBJE"))
        fact = record;
    PartnerFactsPanel->ShowFactAt(fact, target);
}

// Goes from a person to the event at which that person was witness or godparent, and shows it with
// the person it belongs to.
void TEingabeForm::PateZeugeClick(bool witness, int index)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMyData *event = !person   ? nullptr
                     : witness ? person->GetWitnessEvent(index)
                               : person->GetGodparentEvent(index);
    TMyData *record = event ? event->GetRoot() : nullptr;
    TPerson *target = nullptr;
    // A witnessed event belongs to a family, so the husband is shown, or the wife if there is
    // none. A godparent's event lies in the record of the child, who is found by its reference.
    if (record && witness)
        target = record->GetHusband() ? record->GetHusband() : record->GetWife();
    else if (record && record->GetDatabase())
        target = record->GetDatabase()->FindPerson(QByteArrayView(record->GetXref()));
    if (!target || !GoToPerson(target))
        return;
    // The event comes to the front with the page of its godparents or witnesses.
    PageControlMain->setCurrentIndex(witness ? PagePartners : PageFacts);
    TFactPanel *panel = witness ? static_cast<TFactPanel *>(PartnerFactsPanel) : FactsPanel;
    // Both methods work on the current person, so GoToPerson must have succeeded before.
    witness ? ShowTargetFamilyFact(event) : ShowTargetFact(event);
    const int godparents = panel->PageControl->indexOf(panel->GodParentsTab);
    // The tab changes only if the event really is the fact shown; otherwise it would open the
    // people of a different one.
    if (panel->CurrentFact() == event && panel->PageControl->isTabVisible(godparents))
        panel->PageControl->setCurrentIndex(godparents);
}

bool TEingabeForm::StorePersonFact()
{
    return FactsPanel->StoreFact();
}

bool TEingabeForm::StoreFamilyFact()
{
    return PartnerFactsPanel->StoreFamilyFact();
}

// Stores the facts in input mode 2; in other modes there is nothing to do and the result is true.
// False tells the caller to stay with this person.
bool TEingabeForm::StoreFactPages()
{
    if (Settings().Allgemein.InputMode != 2)
        return true;
    if (!StorePersonFact()) {
        // The page with the refused fact comes to the front. Blocked signals keep this switch from
        // setting off the page change handling in the middle of a store.
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PageFacts);
        return false;
    }
    if (!StoreFamilyFact()) {
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PagePartners);
        return false;
    }
    return true;
}
