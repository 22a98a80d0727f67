// The person editor's full facts page and the family facts of its partner page: both are fact
// panels; this unit builds them into the editor and runs them in its show and store cycle.
#include "editor/EingabeForm.h"
#include "editor/FactSelectForm.h"

#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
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
    if (!person || !node || node->GetRoot() != person->GetIndiNode())
        return nullptr;
    while (node->GetParent() && node->GetParent() != person->GetIndiNode())
        node = node->GetParent();
    return node;
}
} // namespace

QWidget *TEingabeForm::BuildFactsPage()
{
    FactsPanel = new TFactPanel(TFactOwner::Person);
    FactsPanel->LookupLists = {&m_surnames, &m_places, &m_religions, &m_occupations};
    FactsPanel->DateExit = [this](QLineEdit *edit) { DatumExit(edit); };
    connect(FactsPanel, &TFactPanel::NameStored, this, [this] {
        UpdateNavigationButtons();
        UpdateCaption();
    });
    connect(FactsPanel, &TFactPanel::PageNeeded, this, [this] {
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PageFacts);
    });
    connect(FactsPanel->OrtsOv, &QToolButton::clicked, this,
            [this] { OpenPlaceManager(FactsPanel->FaktPlace->text()); });
    FactsPanel->AddPersonFact = [this] { return AddFactForCopy(); };
    connect(FactsPanel, &TFactPanel::GoToPersonRequested, this, &TEingabeForm::GoToPerson);
    return FactsPanel;
}

TMyData *TEingabeForm::AddFactForCopy()
{
    if (!FactsPanel->Person())
        return nullptr;
    FactSelectForm().SelectedTag.clear();
    FactsPanel->FactAddClick();
    return FactSelectForm().SelectedTag.isEmpty() ? nullptr : FactsPanel->CurrentFact();
}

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
    connect(&CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing, this, [this] {
        FactsPanel->Clear();
        PartnerFactsPanel->Clear();
    });
}

bool TEingabeForm::PartnerFamilyChange(int index)
{
    if (!PartnerFactsPanel || (index == PartnerFactsPanel->FamilyIndex() && PartnerFactsPanel->Record()))
        return true;
    if (!PartnerFactsPanel->StoreFamilyFact()) {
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
    FactsPanel->OrtsOv->setProperty("installed", places);
    PartnerFactsPanel->OrtsOv->setProperty("installed", places);
    FactsPanel->ShowPersonFacts(person);
    if (TMyData *target = factOfNode(person, FTargetNode))
        FactsPanel->SelectFact(target);
    int family = SelectedFamilyIndex();
    if (family < 0 && person && person->GetFamilyCount() > 0)
        family = 0;
    if (FTargetNode && person) {
        for (int i = 0; i < person->GetFamilyCount(); ++i)
            if (person->GetFamily(i) == FTargetNode->GetRoot())
                family = i;
        QSignalBlocker block(IndiSpouseList);
        if (family < IndiSpouseList->count())
            IndiSpouseList->setCurrentRow(family);
    }
    PartnerFactsPanel->ShowFamily(person, family);
    if (FTargetNode && FTargetNode->GetRoot() == PartnerFactsPanel->Record() && FTargetNode->GetParent()) {
        TMyData *fact = FTargetNode;
        while (fact->GetParent() && fact->GetParent()->GetParent())
            fact = fact->GetParent();
        PartnerFactsPanel->SelectFact(fact);
    }
}

bool TEingabeForm::StorePersonFact()
{
    return FactsPanel->StoreFact();
}

bool TEingabeForm::StoreFamilyFact()
{
    return PartnerFactsPanel->StoreFamilyFact();
}

bool TEingabeForm::StoreFactPages()
{
    if (Settings().Allgemein.InputMode != 2)
        return true;
    if (!StorePersonFact()) {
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
