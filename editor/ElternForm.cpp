/*
 * Runs the dialog in which a child's father and mother are chosen from two lists. One shared
 * instance is reached through the access functions, so lists and settings of one use are still
 * there at the next unless reset. The caller fills the lists, may set RequiredPerson, shows the
 * dialog and then reads the chosen persons. OK and Cancel both end in done(), which lets OK
 * through only after FormCloseQuery() has agreed.
 */
#include "editor/ElternForm.h"

#include "editor/FormInstance.h"
#include "editor/PersonItems.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/Person.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
TFormInstance<TElternForm> &elternFormInstance()
{
    // A static local is created at the first call, so the holder does not exist before one of the
    // access functions is used.
    static TFormInstance<TElternForm> form;
    return form;
}
} // namespace

TElternForm &ElternForm()
{
    return elternFormInstance().Get();
}

TElternForm *ElternFormIfMade()
{
    return elternFormInstance().IfMade();
}

void ReleaseElternForm()
{
    elternFormInstance().Release();
}

TElternForm::TElternForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("ElternForm"));
    setWindowTitle(QStringLiteral("Eltern"));
    SetHelpContext(604);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Auswahl der Eltern von ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelKind = new QLabel(QStringLiteral("Kind, Vornamen"), this);
    LabelKind->setObjectName(QStringLiteral("_LabelKind"));
    QFont bold = LabelKind->font();
    bold.setBold(true);
    LabelKind->setFont(bold);
    layout->addWidget(Label1);
    layout->addWidget(LabelKind);
    // Builds one captioned box with its list and returns both, so that father and mother get the
    // same layout; std::tie below puts the pair into the members.
    auto group = [this, layout](const char *name, const QString &caption, const char *listName) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        auto *inner = new QVBoxLayout(box);
        auto *list = new QComboBox(box);
        list->setObjectName(QString::fromLatin1(listName));
        list->setMaxVisibleItems(20);
        list->setMinimumWidth(340);
        inner->addWidget(list);
        layout->addWidget(box);
        return std::pair{box, list};
    };
    std::tie(GroupBox1, CBVater) = group("GroupBox1", QStringLiteral("Vater"), "_CBVater");
    std::tie(GroupBox2, CBMutter) = group("GroupBox2", QStringLiteral("Mutter"), "_CBMutter");
    layout->addStretch(1);
    AddOkCancelRow(layout, ButtonOK, ButtonNein);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    ButtonNein->setText(QStringLiteral("&Abbrechen"));
    // accept() calls done(QDialog::Accepted), which holds the check; the button therefore needs
    // none of its own.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    PrepareForm(this);
    resize(398, sizeHint().height()); // as high as its lists and buttons
}

void TElternForm::Clear()
{
    CBVater->clear();
    CBMutter->clear();
}

TPerson *TElternForm::ChosenFather() const
{
    return SelectedPersonOf(CBVater);
}

TPerson *TElternForm::ChosenMother() const
{
    return SelectedPersonOf(CBMutter);
}

void TElternForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Centring then would move a window the user has placed.
    if (event->spontaneous())
        return;
    CenterOnMainForm(this);
    ButtonOK->setFocus();
}

bool TElternForm::FormCloseQuery()
{
    TPerson *father = ChosenFather();
    TPerson *mother = ChosenMother();
    // Two rows without a person also compare equal, so the test for a father lets "no father" and
    // "no mother" pass together.
    if (father && father == mother) {
        ShowAppMessage(GetLangText("ParentsMustDiffer"));
        return false;
    }
    if (RequiredPerson && RequiredPerson != father && RequiredPerson != mother) {
        ShowAppMessage(FormatLangTextStr("ThisPersonMustBeSelected", RequiredPerson->GetDisplayName()));
        return false;
    }
    return true;
}

void TElternForm::done(int result)
{
    // Returning without the base call keeps the dialog open, with RequiredPerson still set for the
    // next try. A dialog that is not visible is closed without the check.
    if (result == QDialog::Accepted && isVisible() && !FormCloseQuery())
        return;
    RequiredPerson = nullptr;
    TTntForm::done(result);
}
