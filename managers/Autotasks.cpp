#include "managers/Autotasks.h"

#include "editor/FormInstance.h"
#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "managers/PersonResultsForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonMarkers.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

TFormInstance<TAutoTasksForm> &autotasksInstance()
{
    static TFormInstance<TAutoTasksForm> form;
    return form;
}

QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TAutoTasksForm &AutoTasksForm()
{
    return autotasksInstance().Get();
}

TAutoTasksForm *AutoTasksFormIfMade()
{
    return autotasksInstance().IfMade();
}

void ReleaseAutoTasksForm()
{
    autotasksInstance().Release();
}

TAutoTasksForm::TAutoTasksForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("AutoTasksForm"));
    setWindowTitle(QStringLiteral("Automatische Aufgabenerstellung"));
    SetHelpContext(468);
    ChooseStartPerson = []() -> TPerson * {
        TPersSuche3Form &choice = PersSuche3Form();
        choice.SetMode(0);
        choice.setWindowTitle(GetLangText("SelectStartPerson"));
        if (choice.PersonGroupBox)
            choice.PersonGroupBox->setTitle(QString());
        return choice.exec() == QDialog::Accepted ? choice.ChosenPerson : nullptr;
    };
    auto *outer = new QVBoxLayout(this);

    TaskOptions = new QGroupBox(QStringLiteral("Aufgabe erstellen bei Personen ..."), this);
    TaskOptions->setObjectName(QStringLiteral("TaskOptions"));
    auto *rules = new QGridLayout(TaskOptions);
    rbQuestionMark =
        makeRadio(TaskOptions, "rbQuestionMark", QStringLiteral("mit Fragezeichen in Name, Datum oder Ort"));
    rbNoSources = makeRadio(TaskOptions, "rbNoSources", QStringLiteral("gänzlich ohne Quelle"));
    rbFactsNoSources =
        makeRadio(TaskOptions, "rbFactsNoSources", QStringLiteral("für Ereignisse (Datum/Ort) ohne Quelle"));
    rbFixedText =
        makeRadio(TaskOptions, "rbFixedText", QStringLiteral("der Personengruppe mit festem Text ..."));
    FixedTextEdit = new QLineEdit(QStringLiteral("???"), TaskOptions);
    FixedTextEdit->setObjectName(QStringLiteral("FixedTextEdit"));
    rules->addWidget(rbQuestionMark, 0, 0, 1, 2);
    rules->addWidget(rbNoSources, 1, 0, 1, 2);
    rules->addWidget(rbFactsNoSources, 2, 0, 1, 2);
    rules->addWidget(rbFixedText, 3, 0);
    rules->addWidget(FixedTextEdit, 3, 1);
    rbQuestionMark->setChecked(true);
    outer->addWidget(TaskOptions);

    PersonGroup = new QGroupBox(QStringLiteral("Personengruppe"), this);
    PersonGroup->setObjectName(QStringLiteral("PersonGroup"));
    auto *groups = new QGridLayout(PersonGroup);
    rbAllPersons = makeRadio(PersonGroup, "rbAllPersons", QStringLiteral("alle Personen"));
    rbLivingPersons = makeRadio(PersonGroup, "rbLivingPersons", QStringLiteral("nur lebende Personen"));
    rbDeadPersons = makeRadio(PersonGroup, "rbDeadPersons", QStringLiteral("nur nicht-lebende Personen"));
    rbAncestors = makeRadio(PersonGroup, "rbAncestors", QStringLiteral("direkte Vorfahren von ..."));
    PersonButton = new QPushButton(QStringLiteral("..."), PersonGroup);
    PersonButton->setObjectName(QStringLiteral("_PersonButton"));
    PersonButton->setAutoDefault(false);
    groups->addWidget(rbAllPersons, 0, 0, 1, 2);
    groups->addWidget(rbLivingPersons, 1, 0, 1, 2);
    groups->addWidget(rbDeadPersons, 2, 0, 1, 2);
    groups->addWidget(rbAncestors, 3, 0);
    groups->addWidget(PersonButton, 3, 1);
    rbAllPersons->setChecked(true);
    outer->addWidget(PersonGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton());
    buttons->addStretch(1);
    OK = new QPushButton(QStringLiteral("Suchen"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbruch = new QPushButton(QStringLiteral("Schließen"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    Abbruch->setAutoDefault(false);
    buttons->addWidget(OK);
    buttons->addWidget(Abbruch);
    outer->addLayout(buttons);

    // Two radio groups in one window: each box is a group of its own.
    for (QGroupBox *box : {TaskOptions, PersonGroup}) {
        auto *group = new QButtonGroup(box);
        for (QRadioButton *radio : box->findChildren<QRadioButton *>())
            group->addButton(radio);
        connect(group, &QButtonGroup::buttonToggled, this, [this] { updateEnabling(); });
    }
    connect(PersonButton, &QPushButton::clicked, this, &TAutoTasksForm::PersonButtonClick);
    connect(OK, &QPushButton::clicked, this, &TAutoTasksForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &TAutoTasksForm::reject);
    updateEnabling();
    PrepareForm(this);
}

void TAutoTasksForm::updateEnabling()
{
    FixedTextEdit->setEnabled(rbFixedText->isChecked());
    PersonButton->setEnabled(rbAncestors->isChecked());
}

void TAutoTasksForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    updateEnabling();
    OK->setFocus();
}

void TAutoTasksForm::SetStartPerson(TPerson *person)
{
    StartPerson = person;
    PersonButton->setText(person ? person->GetDisplayName() : QStringLiteral("..."));
}

void TAutoTasksForm::PersonButtonClick()
{
    if (ChooseStartPerson)
        SetStartPerson(ChooseStartPerson());
}

QList<std::pair<TPerson *, QString>> TAutoTasksForm::CollectProposals()
{
    if (rbAllPersons->isChecked()) {
        SetAllPersonMarks(CurrentFamily(), 1);
    } else {
        ClearAllPersonMarks(CurrentFamily());
        if (rbAncestors->isChecked()) {
            if (StartPerson)
                MarkAncestors(StartPerson);
        } else if (rbLivingPersons->isChecked()) {
            MarkLivingPersons(CurrentFamily());
        } else {
            MarkDeceasedPersons(CurrentFamily());
        }
    }
    QList<std::pair<TPerson *, QString>> proposals;
    QStringList texts;
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
        if (person->Mark != 1)
            continue;
        texts.clear();
        if (rbQuestionMark->isChecked())
            person->CollectQuestionmarkTasks(texts);
        else if (rbNoSources->isChecked()) {
            if (person->CountTagDeepWithFamilies("SOUR") == 0)
                texts << GetLangText("PersonHasNoSources");
        } else if (rbFactsNoSources->isChecked())
            person->CollectMissingSourceTasks(texts);
        else
            texts << FixedTextEdit->text();
        for (const QString &text : texts)
            proposals.append({person, text});
    }
    return proposals;
}

void TAutoTasksForm::OKClick()
{
    if (rbFixedText->isChecked() && FixedTextEdit->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("MissingTaskName"), MB_ICONINFORMATION);
        FixedTextEdit->setFocus();
        return;
    }
    TPersonResultsForm &results = PersonResultsForm();
    results.ClearProposals();
    for (const auto &[person, text] : CollectProposals())
        results.AddProposal(person, text);
    results.ShowResults();
}
