/*
 * Lets the user pick a person by typing or from a list and makes that person the family's current
 * one. The pick list object ties the edit field to the list view and tells which person was
 * chosen. Showing the dialog does not load the persons: FillList is a separate call that works
 * only when the list is stale or asks for filling. OKClick moves the current person, passes the
 * names on and stores the check box.
 */
#include "editor/PersSuche2Form.h"

#include "editor/FormInstance.h"

#include "editor/PersonPickList.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDelete.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
constexpr int kPersSuche2FormHelpTopic = 423;

TFormInstance<TPersSuche2Form> &persSuche2FormInstance()
{
    static TFormInstance<TPersSuche2Form> form;
    return form;
}
} // namespace

TPersSuche2Form &PersSuche2Form()
{
    return persSuche2FormInstance().Get();
}

TPersSuche2Form *PersSuche2FormIfMade()
{
    return persSuche2FormInstance().IfMade();
}

void ReleasePersSuche2Form()
{
    persSuche2FormInstance().Release();
}

TPersSuche2Form::TPersSuche2Form(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersSuche2Form"));
    setWindowTitle(QStringLiteral("Gehe zu ..."));
    SetHelpContext(kPersSuche2FormHelpTopic);
    setMinimumSize(300, 300);
    resize(460, 480);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    Person = new QGroupBox(QStringLiteral("Person (Geburtsname, Vornamen)"), this);
    Person->setObjectName(QStringLiteral("Person"));
    auto *inner = new QVBoxLayout(Person);
    LEPerson = new TLookupEdit(Person);
    LEPerson->setObjectName(QStringLiteral("LEPerson"));
    LBPersonen = new QListView(Person);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    EingabedialogOeffnen = new QCheckBox(QStringLiteral("direkt Eingabedialog öffnen"), Person);
    EingabedialogOeffnen->setObjectName(QStringLiteral("EingabedialogOeffnen"));
    inner->addWidget(LEPerson);
    inner->addWidget(LBPersonen, 1);
    inner->addWidget(EingabedialogOeffnen);
    layout->addWidget(Person, 1);
    AddOkCancelRow(layout, OK, Abbruch);
    m_pick = new TPersonPickList(LEPerson, LBPersonen, this);
    connect(OK, &QPushButton::clicked, this, &TPersSuche2Form::OKClick);
    connect(LBPersonen, &QListView::doubleClicked, this, &TPersSuche2Form::OKClick);
    // The list points at persons: a person that leaves the file empties it.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonRemoving, this,
            [this](TPerson *, TPerson *) { ClearList(); });
    PrepareForm(this);
}

// Besides emptying the list this marks it stale, so the next FillList loads the persons again.
void TPersSuche2Form::ClearList()
{
    m_pick->Clear();
    m_listStale = true;
}

void TPersSuche2Form::FillList()
{
    if (!m_listStale && !m_pick->NeedsFilling())
        return;
    // Remembered before filling, because the text is set again below if the name is still in the
    // list and cleared if not.
    const QString typed = LEPerson->text();
    m_pick->FillWaiting(nullptr);
    // Wider rows widen the dialog, up to half the screen's width (a longer row scrolls).
    const QString longest = m_pick->Model().LongestRowText();
    const int wanted = QFontMetrics(LBPersonen->font()).horizontalAdvance(longest) + 40;
    if (wanted > LBPersonen->width()) {
        const int screen = this->screen() ? this->screen()->availableGeometry().width() : 1280;
        // The dialog grows by what the list lacks. With a dialog of 460, a list of 420 and 600
        // wanted, it becomes 640, or 500 on a screen 1000 wide. The outer qMax keeps a dialog
        // already wider than half the screen from shrinking.
        resize(qMax(width(), qMin(screen / 2, width() + wanted - LBPersonen->width())), height());
    }
    // -1 stands for nothing typed or a name not found; both leave the field empty and no row
    // chosen here.
    const int row = typed.isEmpty() ? -1 : m_pick->Model().IndexOfName(typed);
    if (row >= 0) {
        LEPerson->setText(typed);
        m_pick->SelectRow(row, true);
    } else {
        LEPerson->clear();
    }
    m_listStale = false;
}

void TPersSuche2Form::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPersSuche2Form::FormShow()
{
    // Read afresh at each showing and written only by OKClick, so a change of the box is dropped
    // on cancel. A missing entry counts as off.
    EingabedialogOeffnen->setChecked(ReadIniInteger("Allgemein", "GoToWithDirectInput", 0) != 0);
    CenterOnMainForm(this);
    LEPerson->setFocus();
}

void TPersSuche2Form::OKClick()
{
    // Takes the focus from the edit field and the list before the choice is read; a double click
    // on a row comes this way too.
    OK->setFocus();
    // Without a person the dialog stays open, and neither the current person nor the picked names
    // change.
    TPerson *person = m_pick->ChosenPersonOrSayWhy();
    if (!person)
        return;
    CurrentFamily().MoveCurrentPerson(person);
    const QString surname = person->GetSurname();
    const QString given = person->GetGivenNames();
    // An empty name goes out as "...", so after OK neither picked name is empty. The new-person
    // dialog fills its fields from the same two values.
    CurrentFamily().PickedSurname = surname.isEmpty() ? QStringLiteral("...") : surname;
    CurrentFamily().PickedGivenNames = given.isEmpty() ? QStringLiteral("...") : given;
    WriteIniInteger("Allgemein", "GoToWithDirectInput", EingabedialogOeffnen->isChecked() ? 1 : 0);
    accept();
}

TPersSuche2Form::~TPersSuche2Form() = default;
