/*
 * Asks for the names and sex of one person and checks them before closing. A caller sets
 * RelationKind and, if wanted, PresetGender before showing; FormShow turns both into the title and
 * the selected sex, and fills the name fields from the current family's picked names. OKClick
 * writes the names back only when a name and a sex are present. The form's tag carries the preset
 * from PresetGender to the next FormShow, and done() ends the state that belongs to one showing.
 */
#include "editor/PersSuche1Form.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/FormInstance.h"

#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFileState.h"
#include "model/PlaceIndex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
TFormInstance<TPersSuche1Form> &persSuche1FormInstance()
{
    static TFormInstance<TPersSuche1Form> form;
    return form;
}

// Blanks and control characters off both ends.
QString trimmedName(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Everything up to code 0x20 is cut, so a no-break space stays. For "  Anna " start stops at 2
    // and end at 6, which gives mid(2, 4), "Anna". A text of blanks only ends with start equal to
    // end and gives an empty string.
    while (start < end && text.at(start).unicode() <= 0x20)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}
} // namespace

TPersSuche1Form &PersSuche1Form()
{
    return persSuche1FormInstance().Get();
}

TPersSuche1Form *PersSuche1FormIfMade()
{
    return persSuche1FormInstance().IfMade();
}

void ReleasePersSuche1Form()
{
    persSuche1FormInstance().Release();
}

TPersSuche1Form::TPersSuche1Form(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersSuche1Form"));
    setWindowTitle(QStringLiteral("Neue Person"));
    // The tag holds the sex item for the next showing; -1 stands for no preset.
    SetTag(-1);
    auto *layout = new QVBoxLayout(this);
    NameGroupBox = new QGroupBox(QStringLiteral("Name"), this);
    NameGroupBox->setObjectName(QStringLiteral("NameGroupBox"));
    auto *grid = new QGridLayout(NameGroupBox);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, NameGroupBox);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    QLabel *surnameLabel = label("NachnameLabel", QStringLiteral("Geburtsname:"));
    QLabel *givenLabel = label("VornameLabel", QStringLiteral("Vorname(n):"));
    GeschlechtLabel = label("GeschlechtLabel", QStringLiteral("Geschlecht:"));
    EditNachnamen = new TLookupEdit(NameGroupBox);
    EditNachnamen->setObjectName(QStringLiteral("EditNachnamen"));
    EditNachnamen->SetSorted(false); // the surname list is sorted already
    EditVornamen = new QLineEdit(NameGroupBox);
    EditVornamen->setObjectName(QStringLiteral("EditVornamen"));
    GeschlechtCB = new QComboBox(NameGroupBox);
    GeschlechtCB->setObjectName(QStringLiteral("GeschlechtCB"));
    // The order is fixed: item i stands for sex code i + 1, and PresetGender and GetGender both
    // count on it.
    GeschlechtCB->addItems(
        {QStringLiteral("männlich"), QStringLiteral("weiblich"), QStringLiteral("unbekannt")});
    surnameLabel->setBuddy(EditNachnamen);
    givenLabel->setBuddy(EditVornamen);
    GeschlechtLabel->setBuddy(GeschlechtCB);
    grid->addWidget(surnameLabel, 0, 0);
    grid->addWidget(EditNachnamen, 0, 1);
    grid->addWidget(givenLabel, 1, 0);
    grid->addWidget(EditVornamen, 1, 1);
    grid->addWidget(GeschlechtLabel, 2, 0);
    grid->addWidget(GeschlechtCB, 2, 1);
    grid->setColumnMinimumWidth(1, 240);
    layout->addWidget(NameGroupBox);
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&OK"), false);
    connect(OK, &QPushButton::clicked, this, &TPersSuche1Form::OKClick);
    PrepareForm(this);
}

// Stores the item index, not the code: code 2 becomes tag 1, "weiblich". Codes outside 1 to 3
// become -1, so nothing is selected.
void TPersSuche1Form::PresetGender(int sexCode)
{
    SetTag(sexCode >= 1 && sexCode <= 3 ? sexCode - 1 : -1);
}

int TPersSuche1Form::GetGender() const
{
    const int item = GeschlechtCB->currentIndex();
    return item >= 0 && item <= 2 ? item + 1 : -1;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Running FormShow for them would overwrite what the user has typed.
void TPersSuche1Form::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPersSuche1Form::FormShow()
{
    CenterOnMainForm(this);
    // The relation words are written for sentences ("Add father"); a title begins in capitals.
    const char *key = "NewPerson";
    // The relation chooses only the title, not the sex: a caller adding a father must still call
    // PresetGender. RelationNone and unknown values keep "NewPerson".
    switch (RelationKind) {
    case RelationChild:
        key = "Child";
        break;
    case RelationSibling:
        key = "BroSis";
        break;
    case RelationPartner:
        key = "Partner";
        break;
    case RelationFather:
        key = "Father";
        break;
    case RelationMother:
        key = "Mother";
        break;
    default:
        break;
    }
    setWindowTitle(UpperFirstChar(GetLangText(key)));
    m_surnames.clear();
    for (const QString &surname : CurrentFamily().SurnameList)
        m_surnames.append(surname);
    // The field is given a pointer, so the names are held in a member that outlives this call;
    // done() takes the pointer away again.
    EditNachnamen->SetStringList(&m_surnames);
    EditNachnamen->setText(CurrentFamily().PickedSurname);
    EditVornamen->setText(CurrentFamily().PickedGivenNames);
    // With a surname already filled in, typing goes on at the end of the given names; otherwise it
    // starts with the surname.
    if (!EditNachnamen->text().isEmpty()) {
        EditVornamen->setFocus();
        EditVornamen->setCursorPosition(EditVornamen->text().size());
    } else {
        EditNachnamen->setFocus();
    }
    GeschlechtCB->setCurrentIndex(GetTag()); // -1 selects nothing
    // The preset counts for one showing. Without this reset the next person would start with the
    // sex of the last one.
    SetTag(-1);
}

void TPersSuche1Form::OKClick()
{
    const QString surname = trimmedName(EditNachnamen->text());
    const QString given = trimmedName(EditVornamen->text());
    // One of the two names is enough. Both are trimmed first, so a field of blanks counts as
    // empty.
    if (surname.isEmpty() && given.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoNameEntered"), MB_OK | MB_ICONEXCLAMATION);
        EditNachnamen->setFocus();
        return;
    }
    // Without a preset nothing is selected at first, so the user has to make a choice; "unbekannt"
    // is a valid one.
    if (GetGender() < 0) {
        ShowAppMessageBox(GetLangText("SelectGender"), MB_OK | MB_ICONEXCLAMATION);
        GeschlechtCB->setFocus();
        return;
    }
    // The names go out only with OK: after cancel the caller's names stay.
    CurrentFamily().PickedSurname = surname;
    CurrentFamily().PickedGivenNames = given;
    accept();
}

// QDialog sends both accept and reject through here, so OK and cancel clean up alike. RelationKind
// is already reset when the caller gets control back, while the sex box keeps its item and
// GetGender can still be asked.
void TPersSuche1Form::done(int result)
{
    RelationKind = RelationNone;
    EditNachnamen->SetStringList(nullptr);
    TTntForm::done(result);
}
