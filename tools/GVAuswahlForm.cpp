#include "tools/GVAuswahlForm.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
/// Entries 3 and 4 of the remembered choices: the pair of the last OK.
TPerson *&rememberedFirst()
{
    return CurrentFamily().RememberedPersonChoices[3];
}
TPerson *&rememberedSecond()
{
    return CurrentFamily().RememberedPersonChoices[4];
}
} // namespace

std::function<TPerson *(const QString &, const QString &)> &ChoosePersonHook()
{
    static std::function<TPerson *(const QString &, const QString &)> hook;
    return hook;
}

TGVAuswahlForm::TGVAuswahlForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("GVAuswahlForm"));
    setWindowTitle(QStringLiteral("Gemeinsamer Vorfahr"));

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Erste Person:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LEPerson1 = new TLookupEdit(this);
    LEPerson1->setObjectName(QStringLiteral("LEPerson1"));
    Label1->setBuddy(LEPerson1);
    SelectAhnPath = new QPushButton(QStringLiteral("..."), this);
    SelectAhnPath->setObjectName(QStringLiteral("SelectAhnPath"));
    Label2 = new QLabel(QStringLiteral("Zweite Person:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    LEPerson2 = new TLookupEdit(this);
    LEPerson2->setObjectName(QStringLiteral("LEPerson2"));
    Label2->setBuddy(LEPerson2);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton *dots : {SelectAhnPath, Button1}) {
        dots->setAutoDefault(false);
        dots->setFixedWidth(dots->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    }
    fields->addWidget(Label1, 0, 0, 1, 2);
    fields->addWidget(LEPerson1, 1, 0);
    fields->addWidget(SelectAhnPath, 1, 1);
    fields->addWidget(Label2, 2, 0, 1, 2);
    fields->addWidget(LEPerson2, 3, 0);
    fields->addWidget(Button1, 3, 1);
    layout->addLayout(fields);
    layout->addStretch(1);

    AddOkCancelRow(layout, OK, Abbruch);

    LEPerson1->installEventFilter(this);
    connect(LEPerson2, &QLineEdit::textChanged, this, &TGVAuswahlForm::LEPerson2Change);
    connect(SelectAhnPath, &QPushButton::clicked, this, &TGVAuswahlForm::SelectAhnPathClick);
    connect(Button1, &QPushButton::clicked, this, &TGVAuswahlForm::Button1Click);
    connect(OK, &QPushButton::clicked, this, &TGVAuswahlForm::OKClick);
    PrepareForm(this);
    resize(460, sizeHint().height()); // as high as its fields and buttons
}

int TGVAuswahlForm::Execute(const QString &caption, int helpContext, bool preselect, const QString &choiceCaption)
{
    setWindowTitle(caption);
    m_choiceCaption = choiceCaption.isEmpty() ? caption : choiceCaption;
    SetHelpContext(helpContext);
    m_preselect = preselect;
    return exec();
}

void TGVAuswahlForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

void TGVAuswahlForm::done(int result)
{
    FormClose();
    TTntForm::done(result);
}

bool TGVAuswahlForm::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the field by hand forgets the chosen person; the window getting active does not.
    if (watched == LEPerson1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            LEPerson1Enter();
    }
    return TTntForm::eventFilter(watched, event);
}

void TGVAuswahlForm::FormShow()
{
    m_names.clear();
    m_persons.clear();
    m_firstIndex.clear();
    m_indexOfPerson.clear();
    LEPerson1->clear();
    LEPerson2->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        const QString name = p->GetFullNameSurnameFirst();
        m_indexOfPerson.insert(p, int(m_names.size()));
        m_names.append(name);
        m_persons.append(p);
    }
    // From the last to the first: a name shared by several persons finds the first of them.
    for (int i = int(m_names.size()) - 1; i >= 0; --i)
        m_firstIndex.insert(m_names[i].toCaseFolded(), i);
    m_list1 = m_names;
    m_list2 = m_names;
    LEPerson1->SetStringList(&m_list1);
    LEPerson2->SetStringList(&m_list2);
    QApplication::restoreOverrideCursor();

    const bool canChoose = bool(ChoosePersonHook());
    SelectAhnPath->setVisible(canChoose);
    Button1->setVisible(canChoose);

    FirstPerson = nullptr;
    SecondPerson = nullptr;
    if (m_preselect) {
        if (!rememberedFirst())
            rememberedFirst() = CurrentFamily().CurrentPerson;
        if (CurrentFamily().CurrentPerson != CurrentFamily().StartPerson && !rememberedSecond()) {
            if (CurrentFamily().StartPerson && CurrentFamily().StartPerson != rememberedFirst())
                rememberedSecond() = CurrentFamily().StartPerson;
            else if (CurrentFamily().CurrentPerson && CurrentFamily().CurrentPerson != rememberedFirst())
                rememberedSecond() = CurrentFamily().CurrentPerson;
        }
        if (showPerson(LEPerson1, rememberedFirst()))
            FirstPerson = rememberedFirst();
        if (showPerson(LEPerson2, rememberedSecond()))
            SecondPerson = rememberedSecond();
    }
    if (!FirstPerson)
        LEPerson1->setFocus();
    else if (SecondPerson)
        OK->setFocus();
    else
        LEPerson2->setFocus();
}

void TGVAuswahlForm::FormClose()
{
    LEPerson1->SetStringList(nullptr);
    LEPerson2->SetStringList(nullptr);
    m_names.clear();
    m_persons.clear();
    m_firstIndex.clear();
    m_indexOfPerson.clear();
    m_list1.clear();
    m_list2.clear();
    m_preselect = true;
}

int TGVAuswahlForm::findName(const QString &text) const
{
    return m_firstIndex.value(text.toCaseFolded(), -1);
}

bool TGVAuswahlForm::showPerson(TLookupEdit *edit, TPerson *person)
{
    const int i = person ? m_indexOfPerson.value(person, -1) : -1;
    if (i < 0)
        return false;
    edit->setText(m_names[i]);
    return true;
}

TPerson *TGVAuswahlForm::choose(const QString &groupCaptionKey)
{
    const auto &hook = ChoosePersonHook();
    return hook ? hook(m_choiceCaption, GetLangText(groupCaptionKey.toLatin1())) : nullptr;
}

// A cancelled person choice keeps the person chosen before, whose name the field still shows.

void TGVAuswahlForm::SelectAhnPathClick()
{
    if (TPerson *person = choose(QStringLiteral("FirstPerson")))
        FirstPerson = showPerson(LEPerson1, person) ? person : nullptr;
}

void TGVAuswahlForm::Button1Click()
{
    if (TPerson *person = choose(QStringLiteral("SecondPerson"))) {
        const bool shown = showPerson(LEPerson2, person); // the text change forgets the old choice
        SecondPerson = shown ? person : nullptr;
    }
}

void TGVAuswahlForm::LEPerson1Enter()
{
    FirstPerson = nullptr;
}

void TGVAuswahlForm::LEPerson2Change()
{
    SecondPerson = nullptr;
}

void TGVAuswahlForm::OKClick()
{
    const int first = findName(LEPerson1->text());
    const int second = findName(LEPerson2->text());
    OK->setFocus();
    if (first < 0) {
        ShowAppMessageBox(
            GetLangText(LEPerson1->text().isEmpty() ? "FirstPersonNotEntered" : "FirstPersonUnknown"), MB_OK);
        LEPerson1->setFocus();
        return;
    }
    if (second < 0) {
        ShowAppMessageBox(
            GetLangText(LEPerson2->text().isEmpty() ? "SecondPersonNotEntered" : "SecondPersonUnknown"),
            MB_OK);
        LEPerson2->setFocus();
        return;
    }
    if (!FirstPerson)
        FirstPerson = m_persons[first];
    if (!SecondPerson)
        SecondPerson = m_persons[second];
    rememberedFirst() = FirstPerson;
    rememberedSecond() = SecondPerson;
    accept();
}

TGVAuswahlForm &GVAuswahlForm()
{
    static QPointer<TGVAuswahlForm> form;
    if (!form)
        form = new TGVAuswahlForm(MainForm());
    return *form;
}
