/*
 * Lets the user decide which pairs of persons are to be merged. Pairs holds the data and the check
 * list mirrors it row by row, so a row number is valid in both as long as they are filled and
 * cleared together. ShowPairs carries the data into the list. Ticks changed by the user live in
 * the list alone until the start button copies them back, just before the dialog is accepted.
 */
#include "tools/VerschmelzlisteForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "tools/GVAuswahlForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kVerschmelzlisteFormHelpTopic = 429;
} // namespace

TVerschmelzlisteForm::TVerschmelzlisteForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("VerschmelzlisteForm"));
    setWindowTitle(QStringLiteral("Zusammenführen"));
    SetHelpContext(kVerschmelzlisteFormHelpTopic);
    setSizeGripEnabled(true);
    setMinimumSize(454, 240);
    resize(560, 500);

    auto *layout = new QVBoxLayout(this);
    Person = new QGroupBox(QStringLiteral("Doppelte Personen (Name, Vorname)"), this);
    Person->setObjectName(QStringLiteral("Person"));
    auto *group = new QHBoxLayout(Person);
    VerschmelzPersonen = new QListWidget(Person);
    VerschmelzPersonen->setObjectName(QStringLiteral("VerschmelzPersonen"));
    VerschmelzPersonen->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->addWidget(VerschmelzPersonen, 1);
    auto *side = new QVBoxLayout;
    MarkAlle = new QPushButton(QStringLiteral("alle markieren"), Person);
    MarkAlle->setObjectName(QStringLiteral("MarkAlle"));
    MarkKeine = new QPushButton(QStringLiteral("keine markieren"), Person);
    MarkKeine->setObjectName(QStringLiteral("MarkKeine"));
    Hinzufuegen = new QPushButton(QStringLiteral("&Hinzufügen..."), Person);
    Hinzufuegen->setObjectName(QStringLiteral("Hinzufuegen"));
    side->addWidget(MarkAlle);
    side->addWidget(MarkKeine);
    side->addStretch(1);
    side->addWidget(Hinzufuegen);
    group->addLayout(side);
    layout->addWidget(Person, 1);

    auto *details = new QHBoxLayout;
    // The loop runs over the addresses of the two fields, so that each new label is stored in its
    // field. Their order also places the kept person on the left and the merged one on the right.
    for (QLabel **label : {&_KeptDetails, &_MergedDetails}) {
        *label = new QLabel(this);
        (*label)->setObjectName(label == &_KeptDetails ? QStringLiteral("_KeptDetails")
                                                       : QStringLiteral("_MergedDetails"));
        (*label)->setTextFormat(Qt::PlainText); // names and places from a file are never markup
        (*label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        (*label)->setWordWrap(true);
        (*label)->setFrameShape(QFrame::StyledPanel);
        (*label)->setMargin(4);
        (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        details->addWidget(*label, 1);
    }
    layout->addLayout(details);

    cbMergeToOneEvent = new QCheckBox(
        QStringLiteral("auch ungleiche Ereignisse möglichst zu einem Ereignis zusammenführen"), this);
    cbMergeToOneEvent->setObjectName(QStringLiteral("cbMergeToOneEvent"));
    layout->addWidget(cbMergeToOneEvent);

    // The row's buttons are created here, so the connections below have to come after it.
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&Start"));

    connect(OK, &QPushButton::clicked, this, &TVerschmelzlisteForm::OKClick);
    connect(Hinzufuegen, &QPushButton::clicked, this, &TVerschmelzlisteForm::HinzufuegenClick);
    connect(MarkAlle, &QPushButton::clicked, this, &TVerschmelzlisteForm::MarkAlleClick);
    connect(MarkKeine, &QPushButton::clicked, this, &TVerschmelzlisteForm::MarkKeineClick);
    // The signal passes the new row, or -1 when no row is current; showDetails handles both.
    connect(VerschmelzPersonen, &QListWidget::currentRowChanged, this, &TVerschmelzlisteForm::showDetails);
    PrepareForm(this);
}

void TVerschmelzlisteForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

void TVerschmelzlisteForm::FormShow()
{
    const TGeneralSettings &general = Settings().Allgemein;
    // Input mode 1 ticks the box even when the setting itself is off: with MergeToOneEvent false
    // and InputMode 1 it shows ticked.
    cbMergeToOneEvent->setChecked(general.MergeToOneEvent || general.InputMode == 1);
    UpdateCaption();
    OK->setFocus();
}

// Empties both sides together; clearing just one would leave rows pointing at the wrong pair or at
// none.
void TVerschmelzlisteForm::ClearPairs()
{
    VerschmelzPersonen->clear();
    Pairs.ClearPairs();
}

void TVerschmelzlisteForm::appendLine(const QString &text, bool checked)
{
    // Passing the list as parent appends the item at the end and gives the list ownership of it.
    auto *item = new QListWidgetItem(text, VerschmelzPersonen);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Without a check state an item shows no box at all; the flag above merely lets the user
    // change it.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TVerschmelzlisteForm::ShowPairs()
{
    VerschmelzPersonen->clear();
    // value(i) yields false where Checked is shorter than Lines, so such a pair appears unticked.
    for (qsizetype i = 0; i < Pairs.Lines.size(); ++i)
        appendLine(Pairs.Lines[i], Pairs.Checked.value(i));
    UpdateCheckListBoxScrollWidth(VerschmelzPersonen);
    UpdateCaption();
    VerschmelzPersonen->setCurrentRow(VerschmelzPersonen->count() > 0 ? 0 : -1);
    // Called directly as well, because setting the current row sends no signal when it does not
    // change. An empty list stays at -1, and this call then hides the detail panels.
    showDetails(VerschmelzPersonen->currentRow());
}

void TVerschmelzlisteForm::showDetails(int row)
{
    // The first person of a pair is the one kept, the second is merged into it. With 3 pairs, rows
    // 0 to 2 show details, while -1 and 3 give empty, hidden panels.
    const bool pair = row >= 0 && row < Pairs.Count();
    _KeptDetails->setText(
        pair ? GetLangText("MergeKept") + u'\n' + MergePersonDetails(Pairs.FirstPersons[row]) : QString());
    _MergedDetails->setText(pair ? GetLangText("MergeMergedIn") + u'\n' +
                                       MergePersonDetails(Pairs.SecondPersons[row])
                                 : QString());
    _KeptDetails->setVisible(pair);
    _MergedDetails->setVisible(pair);
}

// Copies the ticks from the list into Pairs.Checked, stopping at the end of the shorter one.
// Before this call Pairs still holds the ticks from when the pairs were shown or added.
void TVerschmelzlisteForm::TakeChecks()
{
    for (int i = 0; i < VerschmelzPersonen->count() && i < Pairs.Checked.size(); ++i)
        Pairs.Checked[i] = VerschmelzPersonen->item(i)->checkState() == Qt::Checked;
}

void TVerschmelzlisteForm::UpdateCaption()
{
    const int pairs = VerschmelzPersonen->count();
    // One pair has its own text; 0 and 2 or more use the text with the number. The count is that
    // of the list, so this is called after rows are added.
    setWindowTitle(GetLangText("MeltTogether") + QStringLiteral(" [") +
                   (pairs == 1 ? GetLangText("OnePair") : FormatLangTextInt("XPairs", pairs)) + u']');
}

void TVerschmelzlisteForm::OKClick()
{
    // A hidden box leaves the stored setting as it is, since the user had no chance to choose.
    if (cbMergeToOneEvent->isVisible())
        Settings().Allgemein.MergeToOneEvent = cbMergeToOneEvent->isChecked();
    // The ticks have to be taken before accept(), because the caller goes on with Pairs once the
    // dialog has closed.
    TakeChecks();
    accept();
}

// Adds a pair chosen by hand. The order of the choice matters: the first person chosen is kept and
// the second is merged into it.
void TVerschmelzlisteForm::HinzufuegenClick()
{
    TGVAuswahlForm &choice = GVAuswahlForm();
    if (choice.Execute(GetLangText("SelectSamePersons"), kVerschmelzlisteFormHelpTopic, false,
                       GetLangText("MergePersonChoice")) != QDialog::Accepted)
        return;
    TPerson *a = choice.FirstPerson;
    TPerson *b = choice.SecondPerson;
    if (!a || !b)
        return;
    // The pointers are compared, so two different persons with the same name pass, and only one
    // person chosen twice is turned away.
    if (a == b) {
        ShowAppMessageBox(GetLangText("SelectedSamePerson"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QString line =
        a->GetNameTextSurnameFirst(true) + QStringLiteral(" / ") + b->GetNameTextSurnameFirst(true);
    // Data and list get the same line and the same tick, which keeps the new row in step with its
    // pair.
    Pairs.AddPair(a, b, line, true);
    appendLine(line, true);
    UpdateCheckListBoxScrollWidth(VerschmelzPersonen);
    UpdateCaption();
}

void TVerschmelzlisteForm::checkAll(bool checked)
{
    // Only the list's boxes change here; Pairs follows when the start button is pressed.
    for (int i = VerschmelzPersonen->count() - 1; i >= 0; --i)
        VerschmelzPersonen->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TVerschmelzlisteForm::MarkAlleClick()
{
    checkAll(true);
}

void TVerschmelzlisteForm::MarkKeineClick()
{
    checkAll(false);
}

TVerschmelzlisteForm &VerschmelzlisteForm()
{
    // The form is kept between calls, and its pairs with it, so a new run has to call ClearPairs
    // first. QPointer turns null when the main window deletes the form, and a later call then
    // builds a new one.
    static QPointer<TVerschmelzlisteForm> form;
    if (!form)
        form = new TVerschmelzlisteForm(MainForm());
    return *form;
}
