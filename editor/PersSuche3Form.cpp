#include "editor/PersSuche3Form.h"

#include "editor/FormInstance.h"

#include "editor/PersSuche1Form.h"
#include "editor/PersonPickList.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/UserSortedItems.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDelete.h"
#include "model/PersonDisplayTexts.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
TFormInstance<TPersSuche3Form> &persSuche3FormInstance()
{
    static TFormInstance<TPersSuche3Form> form;
    return form;
}

TPerson *topFatherLineAncestor(TPerson *person)
{
    for (int step = 0; person && person->GetFather() && step < 99; ++step)
        person = person->GetFather();
    return person;
}

constexpr int kPersonRole = Qt::UserRole + 1;

// The person last chosen with OK in mode 1, 2 and 3: the family's first three remembered choices
// (cleared with the family, replaced when the person leaves it).
TPerson *&rememberedChoice(int mode)
{
    return CurrentFamily().RememberedPersonChoices[std::size_t(mode - 1)];
}

// The person last chosen in any mode.
TPerson *lastChosenPerson = nullptr;
} // namespace

void ClearChosenPersons()
{
    for (int mode = 1; mode <= 3; ++mode)
        rememberedChoice(mode) = nullptr;
    lastChosenPerson = nullptr;
}

TPersSuche3Form &PersSuche3Form()
{
    return persSuche3FormInstance().Get();
}

TPersSuche3Form *PersSuche3FormIfMade()
{
    return persSuche3FormInstance().IfMade();
}

void ReleasePersSuche3Form()
{
    persSuche3FormInstance().Release();
}

TPersSuche3Form::TPersSuche3Form(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersSuche3Form"));
    setWindowTitle(QStringLiteral("Gehe zu ..."));
    resize(460, 460);
    auto *layout = new QVBoxLayout(this);
    PersonGroupBox = new QGroupBox(QStringLiteral("Person (Geburtsname, Vornamen)"), this);
    PersonGroupBox->setObjectName(QStringLiteral("PersonGroupBox"));
    auto *groupLayout = new QVBoxLayout(PersonGroupBox);
    PageControl = new QTabWidget(PersonGroupBox);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Proposals = new QWidget;
    Proposals->setObjectName(QStringLiteral("Proposals"));
    auto *proposalLayout = new QVBoxLayout(Proposals);
    PersonenListe = new QListWidget(Proposals);
    // Data-holding list: the translation leaves its entries alone.
    PersonenListe->setObjectName(QStringLiteral("_PersonenListe"));
    PersonenListe->setSortingEnabled(true);
    proposalLayout->addWidget(PersonenListe);
    AllPersons = new QWidget;
    AllPersons->setObjectName(QStringLiteral("AllPersons"));
    auto *allLayout = new QVBoxLayout(AllPersons);
    LEPerson = new TLookupEdit(AllPersons);
    LEPerson->setObjectName(QStringLiteral("LEPerson"));
    LBPersonen = new QListView(AllPersons);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    allLayout->addWidget(LEPerson);
    allLayout->addWidget(LBPersonen, 1);
    PageControl->addTab(Proposals, QStringLiteral("Vorschläge"));
    PageControl->addTab(AllPersons, QStringLiteral("Alle Personen"));
    groupLayout->addWidget(PageControl);
    layout->addWidget(PersonGroupBox, 1);

    auto *buttons = new QHBoxLayout;
    NeuePerson = new QPushButton(QStringLiteral("Neue Person..."), this);
    NeuePerson->setObjectName(QStringLiteral("NeuePerson"));
    NeuePerson->hide();
    PersonVorschlagen = new QPushButton(QStringLiteral("&Person vorschlagen..."), this);
    PersonVorschlagen->setObjectName(QStringLiteral("PersonVorschlagen"));
    PersonVorschlagen->hide();
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    buttons->addWidget(NeuePerson);
    buttons->addWidget(PersonVorschlagen);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Abbruch);
    layout->addLayout(buttons);

    m_pick = new TPersonPickList(LEPerson, LBPersonen, this);
    connect(OK, &QPushButton::clicked, this, &TPersSuche3Form::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(LBPersonen, &QListView::doubleClicked, this, &TPersSuche3Form::OKClick);
    connect(PageControl, &QTabWidget::currentChanged, this, &TPersSuche3Form::PageControlChange);
    connect(PersonenListe, &QListWidget::itemClicked, this, &TPersSuche3Form::PersonenListeClickCheck);
    connect(PersonVorschlagen, &QPushButton::clicked, this, &TPersSuche3Form::PersonVorschlagenClick);
    connect(NeuePerson, &QPushButton::clicked, this, &TPersSuche3Form::NeuePersonClick);
    // Neither the lists nor the remembered persons keep a person that left the file.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonRemoving, this,
            [this](TPerson *gone, TPerson *replacement) {
                for (TPerson **remembered :
                     {&rememberedChoice(1), &rememberedChoice(2), &rememberedChoice(3), &lastChosenPerson}) {
                    if (*remembered == gone)
                        *remembered = replacement;
                }
                if (ChosenPerson == gone)
                    ChosenPerson = replacement;
                ClearList();
                for (int i = PersonenListe->count() - 1; i >= 0; --i) {
                    if (ProposalPerson(i) == gone)
                        delete PersonenListe->takeItem(i);
                }
                m_checked = -1;
            });
    PrepareForm(this);
}

TPerson *TPersSuche3Form::ProposalPerson(int i) const
{
    QListWidgetItem *item = PersonenListe->item(i);
    return item ? static_cast<TPerson *>(item->data(kPersonRole).value<void *>()) : nullptr;
}

void TPersSuche3Form::AddProposal(TPerson *person)
{
    if (!person)
        return;
    for (int i = 0; i < PersonenListe->count(); ++i) {
        if (ProposalPerson(i) == person)
            return;
    }
    auto *item = new TUserSortedListItem(GetPersonNameWithLifeSummary(person));
    item->setData(kPersonRole, QVariant::fromValue(static_cast<void *>(person)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    PersonenListe->addItem(item);
}

void TPersSuche3Form::CheckProposal(TPerson *person)
{
    m_checked = -1;
    for (int i = 0; i < PersonenListe->count(); ++i) {
        const bool match = person && ProposalPerson(i) == person;
        PersonenListe->item(i)->setCheckState(match ? Qt::Checked : Qt::Unchecked);
        if (match)
            m_checked = i;
    }
}

void TPersSuche3Form::SetMode(int mode)
{
    m_mode = mode;
    if (mode == 1) {
        PersonGroupBox->setTitle(GetLangText("YoungestPerson"));
        PersonVorschlagen->show();
    } else if (mode == 2) {
        PersonGroupBox->setTitle(GetLangText("OldestPerson"));
        PersonVorschlagen->show();
    } else if (mode == 3) {
        PersonGroupBox->setTitle(GetLangText("StartPerson"));
    } else {
        NeuePerson->setVisible(mode == 4);
        setWindowTitle(GetLangText("Selection"));
    }
    if (mode == 0 || mode == 4)
        return;
    PersonenListe->clear();
    m_checked = -1;
    const bool withStart = CurrentFamily().StartPersonMode == 2 && CurrentFamily().StartPerson;
    if (TPerson *current = CurrentFamily().CurrentPerson) {
        AddProposal(current);
        if (mode == 1 || mode == 3) {
            for (TPerson *p : {current, withStart ? CurrentFamily().StartPerson : nullptr}) {
                if (!p)
                    continue;
                QList<TPerson *> children;
                p->CollectChildren(children);
                for (TPerson *child : children)
                    AddProposal(child);
            }
        }
        if (mode == 2 || mode == 3) {
            for (TPerson *p : {current, withStart ? CurrentFamily().StartPerson : nullptr}) {
                if (!p)
                    continue;
                AddProposal(topFatherLineAncestor(p->GetFather()));
                AddProposal(topFatherLineAncestor(p->GetMother()));
            }
        }
    }
    TPerson *remembered = rememberedChoice(mode == 1 || mode == 2 ? mode : 3);
    TPerson *toCheck = remembered;
    if (remembered) {
        AddProposal(remembered);
    } else {
        if (mode == 3) {
            AddProposal(rememberedChoice(1));
            AddProposal(rememberedChoice(2));
        }
        toCheck = CurrentFamily().CurrentPerson;
    }
    CheckProposal(PersonenListe->count() == 1 ? ProposalPerson(0) : toCheck);
}

void TPersSuche3Form::FillPersonList(TPerson *partnersOf)
{
    m_pick->FillWaiting(partnersOf);
    m_listFilled = true;
}

void TPersSuche3Form::FillPartnerList(TPerson *person)
{
    FillPersonList(person);
    // The partner list must not pass for the list of all persons later.
    m_listStale = true;
}

void TPersSuche3Form::FillAllPersons()
{
    FillPersonList(nullptr);
    m_listStale = false;
}

void TPersSuche3Form::ClearList()
{
    m_pick->Clear();
    m_listStale = true;
}

void TPersSuche3Form::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPersSuche3Form::FormShow()
{
    CenterOnMainForm(this);
    m_pick->SelectRow(-1, false);
    LBPersonen->scrollToTop();
    LEPerson->clear();
    ChosenPerson = nullptr;
    lastChosenPerson = nullptr;
    const bool proposals = PersonenListe->count() > 0;
    PageControl->setTabVisible(0, proposals);
    if (proposals) {
        PageControl->setCurrentIndex(0);
        OK->setFocus();
    } else {
        if (!m_listFilled)
            FillAllPersons();
        PageControl->setCurrentIndex(1);
        LEPerson->setFocus();
    }
}

void TPersSuche3Form::PageControlChange(int index)
{
    if (index != 1 || !isVisible())
        return;
    LEPerson->setFocus();
    if (m_listStale || m_pick->NeedsFilling())
        FillAllPersons();
}

void TPersSuche3Form::PersonenListeClickCheck(QListWidgetItem *item)
{
    CheckProposal(item ? ProposalPerson(PersonenListe->row(item)) : nullptr);
}

void TPersSuche3Form::OKClick()
{
    OK->setFocus();
    if (PageControl->currentIndex() == 1) {
        TPerson *person = m_pick->ChosenPersonOrSayWhy();
        if (!person)
            return;
        ChosenPerson = person;
    } else {
        if (m_checked < 0) {
            ShowAppMessageBox(GetLangText("NoPersonChoosen"), MB_OK);
            return;
        }
        ChosenPerson = ProposalPerson(m_checked);
    }
    lastChosenPerson = ChosenPerson;
    CurrentFamily().PickedSurname = ChosenPerson->GetSurname();
    CurrentFamily().PickedGivenNames = ChosenPerson->GetGivenNames();
    if (m_mode >= 1 && m_mode <= 3)
        rememberedChoice(m_mode) = ChosenPerson;
    accept();
}

void TPersSuche3Form::PersonVorschlagenClick()
{
    // The complete kinship chart of either style keeps the proposal among the relatives.
    const bool withinRelatives = (m_mode == 1 && Settings().Ahnenposter.ATStil == 8) ||
                                 (m_mode == 2 && Settings().Stammposter.STStil == 5);
    TPerson *proposal =
        FindPersonWithMostRelatives(CurrentFamily(), CurrentFamily().CurrentPerson, m_mode, withinRelatives);
    if (!proposal)
        return;
    AddProposal(proposal);
    CheckProposal(proposal);
    PageControl->setTabVisible(0, true);
    PageControl->setCurrentIndex(0);
    const char *key = withinRelatives ? "BestPerson" : m_mode == 1 ? "BestPedigree" : "BestAncestor";
    ShowAppMessageBox(GetLangText(key) + QStringLiteral("\n\n") + proposal->GetFullNameSurnameFirst(), MB_OK);
}

void TPersSuche3Form::NeuePersonClick()
{
    CurrentFamily().PickedSurname.clear();
    CurrentFamily().PickedGivenNames.clear();
    TPersSuche1Form &dialog = PersSuche1Form();
    if (dialog.exec() != QDialog::Accepted)
        return; // the choice stays open
    auto *person = new TPerson(CurrentFamily().Database);
    person->SetSurname(CurrentFamily().PickedSurname);
    person->SetGivenNames(CurrentFamily().PickedGivenNames);
    person->SetSex(dialog.GetGender());
    InsertPersonIntoChainSorted(CurrentFamily(), person);
    ChosenPerson = person;
    if (TMainForm *main = MainWindow())
        main->UpdateCaptionAndStatusBar();
    accept();
}

void TPersSuche3Form::done(int result)
{
    PersonenListe->clear();
    m_checked = -1;
    PersonVorschlagen->hide();
    NeuePerson->hide();
    m_listFilled = false;
    TTntForm::done(result);
}

TPersSuche3Form::~TPersSuche3Form() = default;
