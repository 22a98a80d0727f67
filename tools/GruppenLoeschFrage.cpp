/*
 * Builds and runs the last question before a group of persons is deleted: a list with a tickable
 * line for the persons of the current family's person group. Fill must run before Execute, and
 * ConfirmedPersons is read afterwards, while the lines still exist. The label under the list shows
 * m_checked, which is kept in step with the ticks: single ticks adjust it through itemChanged,
 * while bulk changes block the list's signals and set it outright. One form is created on first
 * use and kept until it is released.
 */
#include "tools/GruppenLoeschFrage.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "tools/SelectionCriteria.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

std::unique_ptr<TGruppenLoeschFrage> g_gruppenLoeschFrageForm;

// Puts the selection criterion into words for the second line. DecidingCriterion reduces the bits
// to one value; the first switch handles the three criteria that need no person, the second those
// that name the reference. Without a reference the name is left empty, and a value that matches no
// case is worded as relatives.
QString criterionText(int criterion, TPerson *reference)
{
    switch (DecidingCriterion(criterion)) {
    case SelSearchTerms: {
        QStringList terms;
        if (const TAllData *db = CurrentFamily().Database)
            for (const TSearchTerm &term : db->SearchTerms)
                terms << term.Text;
        return FormatLangTextStr("ContainSearchItems", terms.join(u','));
    }
    case SelByHand:
        return GetLangText("ManuallyChoosen");
    case SelLiving:
        return GetLangText("livingdot");
    default:
        break;
    }
    const QString name = reference ? reference->GetPrimaryName() : QString();
    switch (DecidingCriterion(criterion)) {
    case SelDirectAncestors:
        return FormatLangTextStr("AreDirectAncestors", name);
    case SelDirectDescendants:
        return FormatLangTextStr("AreDescendantsOf", name);
    case SelCompleteAncestors:
        return FormatLangTextStr("AreCompleteAncestors", name);
    case SelCompleteDescendants:
        return FormatLangTextStr("AreCompleteDescendants", name);
    default:
        return FormatLangTextStr("AreRelativesOf", name);
    }
}

} // namespace

TGruppenLoeschFrage::TGruppenLoeschFrage(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("GruppenLoeschFrage"));
    setWindowTitle(QStringLiteral("Gruppe löschen"));
    auto *layout = new QVBoxLayout(this);
    Zeile1 = new QLabel(QStringLiteral("Es werden alle Personen gelöscht, die"), this);
    Zeile1->setObjectName(QStringLiteral("Zeile1"));
    _Zeile2 = new QLabel(this);
    _Zeile2->setObjectName(QStringLiteral("_Zeile2"));
    _Zeile2->setWordWrap(true);
    layout->addWidget(Zeile1);
    layout->addWidget(_Zeile2);
    LBPersonen = new QListWidget(this);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    LBPersonen->setSortingEnabled(false);
    LBPersonen->setMinimumSize(480, 300);
    layout->addWidget(LBPersonen, 1);
    auto *marks = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("markierte Personen:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    _CheckedPersons = new QLabel(QStringLiteral("0"), this);
    _CheckedPersons->setObjectName(QStringLiteral("_CheckedPersons"));
    MarkAlle = new QPushButton(QStringLiteral("alle markieren"), this);
    MarkAlle->setObjectName(QStringLiteral("MarkAlle"));
    MarkKeine = new QPushButton(QStringLiteral("keine markieren"), this);
    MarkKeine->setObjectName(QStringLiteral("MarkKeine"));
    marks->addWidget(Label1);
    marks->addWidget(_CheckedPersons);
    marks->addStretch(1);
    marks->addWidget(MarkAlle);
    marks->addWidget(MarkKeine);
    layout->addLayout(marks);
    auto *question = new QLabel(QStringLiteral("Sollen die oben markierten Personen gelöscht werden?"), this);
    question->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(question);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ButtonJa = new QPushButton(QStringLiteral("&Ja"), this);
    ButtonJa->setObjectName(QStringLiteral("ButtonJa"));
    ButtonNein = new QPushButton(QStringLiteral("&Nein"), this);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    ButtonNein->setDefault(true);
    row->addWidget(ButtonJa);
    row->addWidget(ButtonNein);
    layout->addLayout(row);
    connect(ButtonJa, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(ButtonNein, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(MarkAlle, &QPushButton::clicked, this, &TGruppenLoeschFrage::MarkAlleClick);
    connect(MarkKeine, &QPushButton::clicked, this, &TGruppenLoeschFrage::MarkKeineClick);
    connect(LBPersonen, &QListWidget::itemChanged, this, &TGruppenLoeschFrage::LBPersonenClickCheck);
    PrepareForm(this);
}

void TGruppenLoeschFrage::Fill(int criterion, TPerson *reference)
{
    // Persons picked by hand start unticked, the others start ticked. By-hand selections also take
    // the plain wording when the SelNotInverted bit is missing.
    const bool byHand = (criterion & SelByHand) != 0;
    Zeile1->setText(GetLangText((criterion & SelNotInverted) || byHand ? "DeletePersonsWhoAre"
                                                                       : "DeletePersonsWhoAreNot"));
    _Zeile2->setText(criterionText(criterion, reference));
    // Setting flags and ticks on a line that is already in the list fires itemChanged, which would
    // move m_checked; the signals stay blocked to the end and the count is set once below.
    const QSignalBlocker blocker(LBPersonen);
    LBPersonen->clear();
    TPersonGroupNode *node = CurrentFamily().PersonGroupHead;
    // Goes back to the first node from wherever the group pointer stands, so that no earlier
    // person is missing from the list.
    while (node && node->Prev)
        node = node->Prev;
    // The lines show birth names whatever the name setting says.
    int &nameMode = Settings().Textbausteine.FamilyNameMode;
    const int keptNameMode = nameMode;
    // nameMode is a reference into the live settings, so this changes them for the whole program
    // until the old value is put back after the loop. A return added in between would leave the
    // setting changed.
    nameMode = 0;
    {
        TProgressRun progress(GetLangText("FillList"), CountPersonGroup(CurrentFamily()));
        int index = 0;
        for (; node; node = node->Next) {
            progress.Step(index++);
            TPerson *person = node->Person;
            if (!person)
                continue;
            auto *item = new QListWidgetItem(GetPersonNameWithLifeSummary(person), LBPersonen);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(byHand ? Qt::Unchecked : Qt::Checked);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(person)));
        }
    }
    nameMode = keptNameMode;
    // The count comes from the lines and not from the group, since nodes without a person got no
    // line.
    m_checked = byHand ? 0 : LBPersonen->count();
    showCount();
}

int TGruppenLoeschFrage::Execute()
{
    // Escape or the window's close button ends with QDialog's rejected code, which is turned into
    // IDNO, so the caller has just two answers to handle.
    return exec() == IDYES ? IDYES : IDNO;
}

QList<TPerson *> TGruppenLoeschFrage::ConfirmedPersons() const
{
    QList<TPerson *> persons;
    for (int i = 0; i < LBPersonen->count(); ++i) {
        const QListWidgetItem *item = LBPersonen->item(i);
        if (item->checkState() == Qt::Checked)
            persons.append(static_cast<TPerson *>(item->data(Qt::UserRole).value<void *>()));
    }
    return persons;
}

void TGruppenLoeschFrage::LBPersonenClickCheck(QListWidgetItem *item)
{
    if (!item)
        return;
    // The lines are not editable, so a signal from the user means one tick more or less: 12 ticked
    // lines show 11 after one is unticked. Code that changes a line's text or data must block the
    // list's signals, or the count drifts.
    m_checked += item->checkState() == Qt::Checked ? 1 : -1;
    showCount();
}

void TGruppenLoeschFrage::setAll(bool checked)
{
    {
        // The handler is kept out of the loop, so the label is written once and not for each line.
        // The total then follows from the line count: with 3 of 5 ticked, marking all gives 5 and
        // marking none gives 0.
        const QSignalBlocker blocker(LBPersonen);
        for (int i = LBPersonen->count() - 1; i >= 0; --i)
            LBPersonen->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    m_checked = checked ? LBPersonen->count() : 0;
    showCount();
}

void TGruppenLoeschFrage::MarkAlleClick()
{
    setAll(true);
}

void TGruppenLoeschFrage::MarkKeineClick()
{
    setAll(false);
}

void TGruppenLoeschFrage::showCount()
{
    _CheckedPersons->setText(QString::number(m_checked));
}

void TGruppenLoeschFrage::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    // The form is reused, so the focus is put back on "Nein" at each showing and a hasty Enter
    // does not confirm the deletion.
    ButtonNein->setFocus();
}

TGruppenLoeschFrage &GruppenLoeschFrage()
{
    if (!g_gruppenLoeschFrageForm)
        g_gruppenLoeschFrageForm = std::make_unique<TGruppenLoeschFrage>();
    return *g_gruppenLoeschFrageForm;
}

void ReleaseGruppenLoeschFrage()
{
    g_gruppenLoeschFrageForm.reset();
}
