/*
 * Builds the dialog in which children are ticked, and hands out its one shared instance. Each row
 * carries its child as item data, so ChildAt, IsTicked and IndexOf read person and state back from
 * the list itself and no second array has to be kept in step. CommonChildren has to be set before
 * the dialog is shown, since showEvent chooses between the couple's panel and the single parent's
 * panel at that moment.
 */
#include "editor/KinderForm.h"

#include "editor/FormInstance.h"
#include "editor/PersonItems.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
TFormInstance<TKinderForm> &kinderFormInstance()
{
    static TFormInstance<TKinderForm> form;
    return form;
}

// A disabled row gets no item flags, so the user cannot change it, yet its check state is still
// set and IsTicked reports it like that of a free row.
QListWidgetItem *childItem(const QString &text, TPerson *child, bool ticked, bool enabled)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, PersonVariant(child));
    item->setFlags(enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QLabel *boldLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
} // namespace

TKinderForm &KinderForm()
{
    return kinderFormInstance().Get();
}

TKinderForm *KinderFormIfMade()
{
    return kinderFormInstance().IfMade();
}

// Deleting the form clears the holder's QPointer, so a later KinderForm() builds a fresh dialog
// with an empty list.
void ReleaseKinderForm()
{
    kinderFormInstance().Release();
}

TKinderForm::TKinderForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("KinderForm"));
    setWindowTitle(QStringLiteral("Kinder"));
    SetHelpContext(606);
    auto *layout = new QVBoxLayout(this);
    GemeinsameKinder = new QWidget(this);
    GemeinsameKinder->setObjectName(QStringLiteral("GemeinsameKinder"));
    auto *common = new QVBoxLayout(GemeinsameKinder);
    common->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Auswahl der gemeinsamen Kinder der Eheleute ..."), GemeinsameKinder);
    Label1->setObjectName(QStringLiteral("Label1"));
    LabelVater = boldLabel(GemeinsameKinder, "_LabelVater", QStringLiteral("Vater, Vornamen"));
    LabelMutter = boldLabel(GemeinsameKinder, "_LabelMutter", QStringLiteral("Mutter, Vornamen"));
    common->addWidget(Label1);
    common->addWidget(LabelVater);
    common->addWidget(LabelMutter);
    Kinder = new QWidget(this);
    Kinder->setObjectName(QStringLiteral("Kinder"));
    auto *single = new QVBoxLayout(Kinder);
    single->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel(QStringLiteral("Auswahl der Kinder von ..."), Kinder);
    Label3->setObjectName(QStringLiteral("Label3"));
    LabelName = boldLabel(Kinder, "_LabelName", QStringLiteral("Name, Vornamen"));
    // Plain text keeps a name with characters such as < or & from being read as markup.
    LabelName->setTextFormat(Qt::PlainText);
    single->addWidget(Label3);
    single->addWidget(LabelName);
    layout->addWidget(GemeinsameKinder);
    layout->addWidget(Kinder);
    KinderListe = new QListWidget(this);
    KinderListe->setObjectName(QStringLiteral("_KinderListe"));
    layout->addWidget(KinderListe, 1);
    // Sets both button pointers, which are null until here; the lines below rely on it.
    AddOkCancelRow(layout, ButtonOK, ButtonNein);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    ButtonNein->setText(QStringLiteral("&Abbrechen"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(418, 340);
    PrepareForm(this);
}

void TKinderForm::AddChild(const QString &text, TPerson *child, bool ticked, bool enabled)
{
    KinderListe->addItem(childItem(text, child, ticked, enabled));
}

void TKinderForm::InsertChild(const QString &text, TPerson *child, bool ticked, bool enabled)
{
    // Moves every row already listed down by one, so indexes taken earlier no longer fit.
    KinderListe->insertItem(0, childItem(text, child, ticked, enabled));
}

int TKinderForm::Count() const
{
    return KinderListe->count();
}

TPerson *TKinderForm::ChildAt(int i) const
{
    return PersonOfItem(KinderListe->item(i));
}

bool TKinderForm::IsTicked(int i) const
{
    // item() is null for an index outside the list, so false means either unticked or no such row.
    const QListWidgetItem *item = KinderListe->item(i);
    return item && item->checkState() == Qt::Checked;
}

bool TKinderForm::IsEnabled(int i) const
{
    const QListWidgetItem *item = KinderListe->item(i);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

// Compares pointers, not names, and returns the first match or -1.
int TKinderForm::IndexOf(const TPerson *child) const
{
    for (int i = 0; i < Count(); ++i)
        if (ChildAt(i) == child)
            return i;
    return -1;
}

void TKinderForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // centring again would undo the user's placement.
    if (event->spontaneous())
        return;
    CenterOnMainForm(this);
    // Chosen anew at each showing, so one instance serves both kinds of choice.
    GemeinsameKinder->setVisible(CommonChildren);
    Kinder->setVisible(!CommonChildren);
    ButtonOK->setFocus();
}
