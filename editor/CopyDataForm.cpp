/*
 * Shows two check lists, facts and persons, whose ticks name the targets of a copy. ShowTargets
 * fills them through FillTargets and runs the dialog; OKClick drops a partner whom a ticked family
 * fact already covers, and done saves the radio choice. Each line carries the raw address of its
 * object, which the list does not own. Lines are added with the list's signals blocked, so code
 * that adds them calls listBoxClickCheck itself to bring the OK button up to date. GetTargetFamily
 * then decides per person between a family and the person's own record.
 */
#include "editor/CopyDataForm.h"

#include "editor/PersSuche3Form.h"
#include "foundation/CommonHelpers.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactRows.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NameShortening.h"
#include "model/Person.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
constexpr int ObjectRole = Qt::UserRole;

QListWidget *checkList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QString relativeLabel(const char *key)
{
    return UpperFirstChar(RemovePlusSigns(GetLangText(key)));
}

bool ticked(const QListWidgetItem *item)
{
    return item && item->checkState() == Qt::Checked;
}
} // namespace

// The cast is unchecked: pass lines of FactsListBox here and lines of PersonsListBox to
// CopyLinePerson, and only while the object still exists. A null item gives null.
TMyData *CopyLineFact(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<TMyData *>(item->data(ObjectRole).value<quintptr>()) : nullptr;
}

TPerson *CopyLinePerson(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<TPerson *>(item->data(ObjectRole).value<quintptr>()) : nullptr;
}

TCopyDataForm::TCopyDataForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("CopyDataForm"));
    setWindowTitle(QStringLiteral("Kopieren"));
    SetHelpContext(612);
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    // Builds one titled list with its button below and writes the new widgets into the members
    // passed by reference, so both calls must come before the connections further down.
    auto group = [this](QGroupBox *&box, const char *name, const QString &caption, QListWidget *&list,
                        const char *listName, QPushButton *&button, const char *buttonName,
                        const QString &buttonText) {
        box = new QGroupBox(caption, this);
        box->setObjectName(QLatin1String(name));
        auto *column = new QVBoxLayout(box);
        list = checkList(box, listName); // "_": data, not translated
        column->addWidget(list, 1);
        button = new QPushButton(buttonText, box);
        button->setObjectName(QLatin1String(buttonName));
        // Buttons in a QDialog are auto-default; without this, Enter could press the button
        // instead of OK.
        button->setAutoDefault(false);
        column->addWidget(button, 0, Qt::AlignLeft);
        return box;
    };
    lists->addWidget(group(FactsGroupBox, "FactsGroupBox", QStringLiteral("Ereignisse"), FactsListBox,
                           "_FactsListBox", NewFactButton, "NewFactButton",
                           QStringLiteral("Weiteres Ereignis...")));
    lists->addWidget(group(PersonsGroupBox, "PersonsGroupBox", QStringLiteral("Personen"), PersonsListBox,
                           "_PersonsListBox", NewPersonButton, "NewPersonButton",
                           QStringLiteral("Weitere Person...")));
    layout->addLayout(lists, 1);
    CopyPersonGroup = new QGroupBox(QStringLiteral("beim Kopieren zu Personen"), this);
    CopyPersonGroup->setObjectName(QStringLiteral("CopyPersonGroup"));
    auto *options = new QVBoxLayout(CopyPersonGroup);
    CopyToPerson = new QRadioButton(QStringLiteral("immer der Person zuordnen"), CopyPersonGroup);
    CopyToPerson->setObjectName(QStringLiteral("CopyPersonGroup.0"));
    CopyToFamily =
        new QRadioButton(QStringLiteral("wenn möglich einer Partnerschaft zuordnen"), CopyPersonGroup);
    CopyToFamily->setObjectName(QStringLiteral("CopyPersonGroup.1"));
    options->addWidget(CopyToPerson);
    options->addWidget(CopyToFamily);
    layout->addWidget(CopyPersonGroup);
    AddOkCancelRow(layout, OK, Abbruch);

    connect(OK, &QPushButton::clicked, this, &TCopyDataForm::OKClick);
    connect(NewFactButton, &QPushButton::clicked, this, &TCopyDataForm::NewFactButtonClick);
    connect(NewPersonButton, &QPushButton::clicked, this, &TCopyDataForm::NewPersonButtonClick);
    for (QListWidget *list : {FactsListBox, PersonsListBox})
        connect(list, &QListWidget::itemChanged, this, [this] { listBoxClickCheck(); });
    resize(592, 416);
    PrepareForm(this);
}

QListWidgetItem *TCopyDataForm::addLine(QListWidget *list, const QString &text, void *object, bool tick)
{
    // The item joins the list in its constructor, and the setters after it would emit itemChanged,
    // running listBoxClickCheck on a half-built line.
    const QSignalBlocker quiet(list);
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a state, even Unchecked, is what makes the view draw a check box; the flag alone
    // does not.
    item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    item->setData(ObjectRole, QVariant::fromValue(quintptr(object)));
    return item;
}

void TCopyDataForm::FillTargets(int mode, TPerson *person, const TMyData *node)
{
    // Kept for OKClick and GetTargetFamily, which look for partners of this person. With a null
    // person both lists stay empty.
    Person = person;
    PersonsListBox->clear();
    FactsListBox->clear();
    if (!person)
        return;
    auto addRelative = [this](const QString &label, TPerson *relative) {
        if (relative)
            addLine(PersonsListBox, label + QStringLiteral(": ") + relative->GetPrimaryName(), relative,
                    false);
    };
    for (int i = 0; i < person->CountFatherLinks(); ++i)
        addRelative(UpperFirstChar(GetLangText("Father")), person->GetFatherByIndex(i));
    for (int i = 0; i < person->CountMotherLinks(); ++i)
        addRelative(UpperFirstChar(GetLangText("Mother")), person->GetMotherByIndex(i));
    for (int i = 0; i < person->GetSiblingCount(); ++i)
        addRelative(relativeLabel("SiblingSingular"), person->GetSibling(i));
    for (const TMyData *family : person->GetFamilies())
        addRelative(relativeLabel("PartnerSingular"), family ? GetOtherPartner(family, person) : nullptr);
    for (int i = 0; i < person->GetChildCount(); ++i)
        addRelative(UpperFirstChar(GetLangText("Child")), person->GetChild(i));
    TFactLineList lines;
    person->CollectFactLines(mode == 1, lines, node);
    for (const TFactLine &line : lines)
        addLine(FactsListBox, line.Text, line.Node, false);
    UpdateCheckListBoxScrollWidth(FactsListBox);
    UpdateCheckListBoxScrollWidth(PersonsListBox);
    listBoxClickCheck();
}

int TCopyDataForm::ShowTargets(int mode, TPerson *person, const TMyData *node)
{
    FillTargets(mode, person, node);
    return exec();
}

void TCopyDataForm::showEvent(QShowEvent *event)
{
    // AddFact can be set at any time before showing, since its presence is checked here and not in
    // the constructor.
    NewFactButton->setVisible(bool(AddFact));
    (Settings().Allgemein.CopyPersonOption == 1 ? CopyToFamily : CopyToPerson)->setChecked(true);
    listBoxClickCheck();
    TTntForm::showEvent(event);
}

// Runs for OK and for cancelling alike, so the radio choice is remembered even when nothing is
// copied. showEvent reads the same setting: 1 selects CopyToFamily, any other value CopyToPerson.
void TCopyDataForm::done(int result)
{
    Settings().Allgemein.CopyPersonOption = CopyToFamily->isChecked() ? 1 : 0;
    TTntForm::done(result);
}

void TCopyDataForm::listBoxClickCheck()
{
    bool any = false;
    for (const QListWidget *list : {FactsListBox, PersonsListBox})
        for (int i = 0; i < list->count() && !any; ++i)
            any = ticked(list->item(i));
    OK->setEnabled(any);
}

void TCopyDataForm::NewFactButtonClick()
{
    TMyData *fact = AddFact ? AddFact() : nullptr;
    if (!fact)
        return;
    TFactLineList lines;
    AddFactLine(fact, lines, QString());
    if (lines.isEmpty())
        return;
    addLine(FactsListBox, lines.first().Text, fact, true);
    UpdateCheckListBoxScrollWidth(FactsListBox);
    listBoxClickCheck();
}

void TCopyDataForm::NewPersonButtonClick()
{
    TPersSuche3Form &choice = PersSuche3Form();
    choice.SetMode(0);
    // The chooser may still hold an earlier choice; without the reset, accepting it with nobody
    // chosen could add that old person.
    choice.ChosenPerson = nullptr;
    if (choice.exec() != QDialog::Accepted || !choice.ChosenPerson)
        return;
    addLine(PersonsListBox, choice.ChosenPerson->GetPrimaryName(), choice.ChosenPerson, true);
    UpdateCheckListBoxScrollWidth(PersonsListBox);
    listBoxClickCheck();
}

void TCopyDataForm::OKClick()
{
    // A copy on a family fact reaches the partner's family already: the partner is not
    // served a second time.
    const QSignalBlocker quiet(PersonsListBox);
    for (int f = 0; f < FactsListBox->count(); ++f) {
        const QListWidgetItem *fact = FactsListBox->item(f);
        // GetRoot leads from the fact to its record, and a FAM record means that the fact belongs
        // to a family. Example: with the marriage to B ticked and B ticked as well, B's line is
        // unticked here and the marriage alone stays as a target.
        TMyData *record = ticked(fact) ? CopyLineFact(fact)->GetRoot() : nullptr;
        if (!record || record->GetTag() != "FAM")
            continue;
        TPerson *partner = GetOtherPartner(record, Person);
        // There is no break after a hit: the partner can be listed twice, for instance once from
        // FillTargets and once through NewPersonButtonClick.
        for (int p = 0; partner && p < PersonsListBox->count(); ++p)
            if (CopyLinePerson(PersonsListBox->item(p)) == partner)
                PersonsListBox->item(p)->setCheckState(Qt::Unchecked);
    }
    accept();
}

// Tries two ways: a partner of Person gets the family shared with Person; otherwise the first
// family whose other partner is also ticked is taken. The result is null when neither applies,
// when person is null or when CopyToFamily is off.
TMyData *TCopyDataForm::GetTargetFamily(TPerson *person)
{
    if (!person || !CopyToFamily->isChecked())
        return nullptr;
    if (Person && person->IsPartnerOf(Person)) {
        const int index = person->GetFamilyIndexOfPartner(Person);
        if (TMyData *family = index >= 0 ? person->GetFamily(index) : nullptr)
            return family;
    }
    const QSignalBlocker quiet(PersonsListBox);
    for (TMyData *family : person->GetFamilies()) {
        TPerson *partner = family ? GetOtherPartner(family, person) : nullptr;
        for (int p = 0; partner && p < PersonsListBox->count(); ++p) {
            QListWidgetItem *item = PersonsListBox->item(p);
            if (CopyLinePerson(item) == partner && ticked(item)) {
                // With a couple both ticked, the call for the husband unticks the wife and returns
                // their family; a loop that reads the ticks afresh then passes over the wife. The
                // blocked signals keep the OK button from being recomputed meanwhile.
                item->setCheckState(Qt::Unchecked);
                return family;
            }
        }
    }
    return nullptr;
}
