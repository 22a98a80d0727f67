/*
 * Lets the user settle which person is meant by checking one row, either in a short list of
 * proposals or in a list of the whole person chain. Proposals are added with AddProposal before
 * the window is shown; the show event then resets the page, the checks and ChosenPerson. The full
 * list is filled only when its page is opened and is kept between shows until a notice of the open
 * family marks it stale or empties it. OK takes the checked row of the page in front; the
 * new-person and cancel buttons leave ChosenPerson null.
 */
#include "editor/PersonenauswahlForm.h"

#include "editor/FormInstance.h"
#include "editor/PersonItems.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
TFormInstance<TPersonenAuswahlForm> &personenauswahlFormInstance()
{
    // Constructed on the first call and kept from then on; the three free functions below all go
    // through this one holder.
    static TFormInstance<TPersonenAuswahlForm> form;
    return form;
}

QListWidget *personenauswahlFormCheckList(QWidget *page, const char *name)
{
    auto *list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    // Qt then measures one row and takes its size for the others, which keeps a list with a row
    // for every person quick to lay out.
    list->setUniformItemSizes(true);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(list);
    return list;
}
} // namespace

TPersonenAuswahlForm &PersonenAuswahlForm()
{
    return personenauswahlFormInstance().Get();
}

TPersonenAuswahlForm *PersonenAuswahlFormIfMade()
{
    return personenauswahlFormInstance().IfMade();
}

void ReleasePersonenAuswahlForm()
{
    personenauswahlFormInstance().Release();
}

TPersonenAuswahlForm::TPersonenAuswahlForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersonenAuswahlForm"));
    setWindowTitle(QStringLiteral("Auswahl Person"));
    SetHelpContext(619);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    auto *layout = new QVBoxLayout(this);
    LabelPerson = new QLabel(QStringLiteral("Nachname, Vornamen"), this);
    LabelPerson->setObjectName(QStringLiteral("_LabelPerson"));
    QFont bold = LabelPerson->font();
    bold.setBold(true);
    LabelPerson->setFont(bold);
    Label1 = new QLabel(QStringLiteral("Auszuwählen ist ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    layout->addWidget(LabelPerson);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Made without a parent because addTab below hands the page to the tab widget. The order of
    // the two addTab calls fixes the page numbers, 0 for proposals and 1 for all persons, on which
    // FormShow, PageControlChange and ButtonOKClick rely.
    Proposals = new QWidget;
    Proposals->setObjectName(QStringLiteral("Proposals"));
    AllPersons = new QWidget;
    AllPersons->setObjectName(QStringLiteral("AllPersons"));
    PersonenListe = personenauswahlFormCheckList(Proposals, "_PersonenListe");
    AlleListe = personenauswahlFormCheckList(AllPersons, "_AlleListe");
    PageControl->addTab(Proposals, QStringLiteral("Vorschläge"));
    PageControl->addTab(AllPersons, QStringLiteral("Alle Personen"));
    layout->addWidget(PageControl, 1);

    auto *row = new QHBoxLayout;
    NeuePerson = new QPushButton(QStringLiteral("&neue Person"), this);
    NeuePerson->setObjectName(QStringLiteral("NeuePerson"));
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonNein = new QPushButton(QStringLiteral("&Abbrechen"), this);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    row->addWidget(HelpButton());
    row->addWidget(NeuePerson);
    row->addStretch(1);
    row->addWidget(ButtonOK);
    row->addWidget(ButtonNein);
    layout->addLayout(row);
    resize(460, 380);

    connect(ButtonOK, &QPushButton::clicked, this, &TPersonenAuswahlForm::ButtonOKClick);
    connect(ButtonNein, &QPushButton::clicked, this, &QDialog::reject);
    // The code 5 differs from QDialog's Accepted (1) and Rejected (0), so the three answers can be
    // told apart.
    connect(NeuePerson, &QPushButton::clicked, this, [this] { done(ChooserNewPerson); });
    connect(PageControl, &QTabWidget::currentChanged, this, &TPersonenAuswahlForm::PageControlChange);
    for (QListWidget *list : {PersonenListe, AlleListe}) {
        // On the box of a checked row Qt first takes the check off and then sends itemClicked,
        // where CheckOnly sets it again; a mouse click therefore leaves its row checked.
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem *item) { CheckOnly(list, item); });
        // Catches a check set without a click, for example with the space bar. Taking a check off
        // is let through, so a list may end up with none.
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem *item) {
            if (!m_checking && item->checkState() == Qt::Checked)
                CheckOnly(list, item);
        });
    }
    // Any change of the data or of the open file makes the list of all persons stale.
    TFamilyNotices &notices = CurrentFamily().Notices();
    // These two notices only mark the list; the old rows stay until FormShow or PageControlChange
    // clears them.
    connect(&notices, &TFamilyNotices::PersonListsStale, this, [this] { AllListStale = true; });
    connect(&notices, &TFamilyNotices::PersonChanged, this, [this] { AllListStale = true; });
    // The rows carry person pointers, so when a person or the family goes they are dropped at once
    // rather than just marked.
    connect(&notices, &TFamilyNotices::FamilyClosing, this, &TPersonenAuswahlForm::ClearList);
    connect(&notices, &TFamilyNotices::FamilyReplaced, this, &TPersonenAuswahlForm::ClearList);
    connect(&notices, &TFamilyNotices::PersonRemoving, this, &TPersonenAuswahlForm::ClearList);
    connect(&notices, &TFamilyNotices::ChangedStateFlipped, this, [this](bool changed) {
        if (!changed)
            ClearList();
        else
            AllListStale = true;
    });
    PrepareForm(this);
}

void TPersonenAuswahlForm::AddProposal(const QString &text, TPerson *person)
{
    auto *item = new QListWidgetItem(text, PersonenListe);
    item->setData(Qt::UserRole, PersonVariant(person));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

void TPersonenAuswahlForm::ClearList()
{
    AlleListe->clear();
    AllListStale = true;
}

void TPersonenAuswahlForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window; they must not reset what the user has checked meanwhile.
    if (!event->spontaneous())
        FormShow();
}

void TPersonenAuswahlForm::FormShow()
{
    {
        QSignalBlocker block(PageControl);
        PageControl->setCurrentIndex(0);
    }
    m_checking = true;
    // An up-to-date list keeps its rows and loses only the check of the last use. With nothing
    // checked CheckedRow gives -1, for which item() returns null, and the branch is skipped.
    if (AllListStale)
        AlleListe->clear();
    else if (QListWidgetItem *checked = AlleListe->item(CheckedRow(AlleListe)))
        checked->setCheckState(Qt::Unchecked);
    // A single proposal is checked in advance, so OK works at once; with two or more the user has
    // to pick. The proposals must be in the list before the window is shown for this count to be
    // right.
    if (PersonenListe->count() == 1)
        PersonenListe->item(0)->setCheckState(Qt::Checked);
    m_checking = false;
    ChosenPerson = nullptr;
    CenterOnMainForm(this);
    if (PersonenListe->count() == 0)
        NeuePerson->setFocus();
    else
        ButtonOK->setFocus();
}

void TPersonenAuswahlForm::PageControlChange(int index)
{
    // Fills only for page 1, and only when the list is stale or empty; going back and forth
    // between the pages keeps the rows and their check.
    if (index != 1 || (!AllListStale && AlleListe->count() > 0))
        return;
    AlleListe->setUpdatesEnabled(false);
    AlleListe->clear();
    m_checking = true;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        auto *item = new QListWidgetItem(GetPersonNameWithLifeSummary(p), AlleListe);
        item->setData(Qt::UserRole, PersonVariant(p));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_checking = false;
    AlleListe->setUpdatesEnabled(true);
    AllListStale = false;
}

// Setting a check state sends itemChanged while the loop still runs, which would lead back here;
// m_checking stops that. With row 3 checked and row 7 clicked, 3 is unchecked, then 7 is checked
// and made current.
void TPersonenAuswahlForm::CheckOnly(QListWidget *list, QListWidgetItem *item)
{
    if (m_checking || !item)
        return;
    m_checking = true;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i) != item && list->item(i)->checkState() != Qt::Unchecked)
            list->item(i)->setCheckState(Qt::Unchecked);
    item->setCheckState(Qt::Checked);
    list->setCurrentItem(item);
    m_checking = false;
}

int TPersonenAuswahlForm::CheckedRow(const QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return i;
    return -1;
}

void TPersonenAuswahlForm::ButtonOKClick()
{
    // Only the page in front counts: a check left on the other page is ignored, and without one
    // here the message appears and the dialog stays open.
    QListWidget *list = PageControl->currentIndex() == 1 ? AlleListe : PersonenListe;
    const int row = CheckedRow(list);
    if (row < 0) {
        ShowAppMessage(GetLangText("NoPersonChoosen"));
        return;
    }
    ChosenPerson = PersonOfItem(list->item(row));
    accept();
}
