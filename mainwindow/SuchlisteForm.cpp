#include "mainwindow/SuchlisteForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/UserSortedItems.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/SuchNachForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/SearchRun.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TSuchlisteForm::TSuchlisteForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("SuchlisteForm"));
    setWindowTitle(QStringLiteral("Trefferliste"));
    auto *layout = new QVBoxLayout(this);
    Person = new QGroupBox(QStringLiteral("Personen (Name, Vorname)"), this);
    Person->setObjectName(QStringLiteral("Person"));
    auto *group = new QVBoxLayout(Person);
    LBPersonen = new QListWidget(Person);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    LBPersonen->setSortingEnabled(true);
    LBPersonen->setMinimumSize(560, 320);
    group->addWidget(LBPersonen);
    layout->addWidget(Person, 1);
    auto *row = new QHBoxLayout;
    AllesErsetzen = new QPushButton(QStringLiteral("Alles &Ersetzen"), this);
    AllesErsetzen->setObjectName(QStringLiteral("AllesErsetzen"));
    row->addWidget(AllesErsetzen);
    layout->addLayout(row);
    AddOkCancelRow(row, OK, Abbruch, QStringLiteral("&Gehe zu..."), false);
    Abbruch->setText(QStringLiteral("Schließen"));
    connect(OK, &QPushButton::clicked, this, &TSuchlisteForm::OKClick);
    connect(LBPersonen, &QListWidget::itemDoubleClicked, this, &TSuchlisteForm::OKClick);
    connect(AllesErsetzen, &QPushButton::clicked, this, &TSuchlisteForm::AllesErsetzenClick);
    PrepareForm(this);
}

void TSuchlisteForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSuchlisteForm::FormShow()
{
    CenterOnMainForm(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LBPersonen->clear();
    for (TPersonGroupNode *node = RewindPersonGroup(CurrentFamily()); node; node = node->Next) {
        if (!node->Person)
            continue;
        auto *item = new TUserSortedListItem(GetPersonNameWithLifeSummary(node->Person));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(node)));
        LBPersonen->addItem(item);
    }
    setWindowTitle(FormatLangTextInt("HitListXPersons", LBPersonen->count()));
    if (LBPersonen->count() > 0)
        LBPersonen->setCurrentRow(0);
    LBPersonen->setFocus();
    QApplication::restoreOverrideCursor();
}

void TSuchlisteForm::OKClick()
{
    OK->setFocus();
    QListWidgetItem *item = LBPersonen->currentItem();
    if (!item) {
        ShowAppMessage(GetLangText("NoPersonChoosen"));
        LBPersonen->setFocus();
        return;
    }
    auto *node = static_cast<TPersonGroupNode *>(item->data(Qt::UserRole).value<void *>());
    TOpenFamily &family = CurrentFamily();
    family.PersonGroupHead = node;
    family.MoveCurrentPerson(node->Person);
    const QString surname = node->Person->GetSurname();
    const QString given = node->Person->GetGivenNames();
    family.PickedSurname = surname.isEmpty() ? QStringLiteral("...") : surname;
    family.PickedGivenNames = given.isEmpty() ? QStringLiteral("...") : given;
    accept();
}

void TSuchlisteForm::AllesErsetzenClick()
{
    if (!ConfirmReplaceInAllData())
        return;
    ReplaceInAllData();
    SetDataChanged(CurrentFamily(), true);
    AllesErsetzen->setEnabled(false);
    if (TMainForm *main = MainWindow())
        main->UpdateCaption();
}

TSuchlisteForm &SuchlisteForm()
{
    static QPointer<TSuchlisteForm> form;
    if (!form)
        form = new TSuchlisteForm(MainWindow());
    return *form;
}
