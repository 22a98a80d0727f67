// The person editor's full facts page and the family facts of its partner page: both are fact
// panels; this unit builds them into the editor and runs them in its show and store cycle.
#include "editor/EingabeForm.h"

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
    return FactsPanel;
}

QWidget *TEingabeForm::BuildPartnerPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // The partner choice stands in for the partner list, which selects the family shown.
    auto *choiceRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Partner:"), page);
    label->setObjectName(QStringLiteral("PartnerChoiceLabel"));
    _PartnerChoice = new QComboBox(page);
    _PartnerChoice->setObjectName(QStringLiteral("_PartnerChoice"));
    choiceRow->addWidget(label);
    choiceRow->addWidget(_PartnerChoice, 1);
    layout->addLayout(choiceRow);
    PartnerFactsArea = new QWidget(page);
    PartnerFactsArea->setObjectName(QStringLiteral("PartnerFactsArea"));
    auto *area = new QVBoxLayout(PartnerFactsArea);
    area->setContentsMargins(0, 0, 0, 0);
    PartnerFactsPanel = new TFamilyFactsPanel(PartnerFactsArea);
    PartnerFactsPanel->LookupLists = {&m_surnames, &m_places, &m_religions, &m_occupations};
    PartnerFactsPanel->DateExit = [this](QLineEdit *edit) { DatumExit(edit); };
    area->addWidget(PartnerFactsPanel);
    layout->addWidget(PartnerFactsArea, 1);
    connect(PartnerFactsPanel, &TFactPanel::PageNeeded, this, [this] {
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PagePartners);
    });
    connect(PartnerFactsPanel->OrtsOv, &QToolButton::clicked, this,
            [this] { OpenPlaceManager(PartnerFactsPanel->FaktPlace->text()); });
    connect(_PartnerChoice, &QComboBox::activated, this, &TEingabeForm::PartnerChoiceChange);
    connect(&CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing, this, [this] {
        FactsPanel->Clear();
        PartnerFactsPanel->Clear();
    });
    return page;
}

int TEingabeForm::SelectedFamilyIndex() const
{
    return _PartnerChoice->currentIndex();
}

void TEingabeForm::FillPartnerChoice()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    QSignalBlocker block(_PartnerChoice);
    const int kept = _PartnerChoice->currentIndex();
    _PartnerChoice->clear();
    for (int i = 0; person && i < person->GetFamilyCount(); ++i) {
        TPerson *partner = person->GetPartner(i);
        _PartnerChoice->addItem(partner ? partner->GetDisplayName()
                                        : GetLangText("Partner") + u' ' + QString::number(i + 1));
    }
    _PartnerChoice->setCurrentIndex(
        qBound(qMin(0, _PartnerChoice->count() - 1), kept, _PartnerChoice->count() - 1));
}

void TEingabeForm::PartnerChoiceChange(int index)
{
    if (index == PartnerFactsPanel->FamilyIndex() && PartnerFactsPanel->Record())
        return;
    if (!PartnerFactsPanel->StoreFamilyFact()) {
        QSignalBlocker block(_PartnerChoice);
        _PartnerChoice->setCurrentIndex(PartnerFactsPanel->FamilyIndex());
        return;
    }
    PartnerFactsPanel->ShowFamily(CurrentFamily().CurrentPerson, index);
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
    FillPartnerChoice();
    int family = _PartnerChoice->currentIndex();
    if (FTargetNode && person) {
        for (int i = 0; i < person->GetFamilyCount(); ++i)
            if (person->GetFamily(i) == FTargetNode->GetRoot())
                family = i;
        QSignalBlocker block(_PartnerChoice);
        _PartnerChoice->setCurrentIndex(family);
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
