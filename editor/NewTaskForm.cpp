/*
 * Builds the dialog once in the constructor and puts title, priority and OK button back to their
 * starting state at each showing. While the dialog is open, the title's textChanged signal alone
 * switches OK on and off. OK only closes the dialog; the entries stay in the public fields, where
 * they can be read afterwards.
 */
#include "editor/NewTaskForm.h"

#include "editor/TaskPage.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/FormSetup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewTaskForm::TNewTaskForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("NewTaskForm"));
    setWindowTitle(QStringLiteral("Neue Aufgabe"));
    auto *layout = new QVBoxLayout(this);
    auto *nameBox = new QGroupBox(QStringLiteral("Name"), this);
    nameBox->setObjectName(QStringLiteral("NameGroupBox"));
    auto *nameRow = new QHBoxLayout(nameBox);
    _TaskTitel = new QLineEdit(nameBox);
    _TaskTitel->setObjectName(QStringLiteral("_TaskTitel"));
    TaskPrioComboBox = new QComboBox(nameBox);
    TaskPrioComboBox->setObjectName(QStringLiteral("TaskPrioComboBox"));
    const QString priorities[] = {QStringLiteral("hoch"), QStringLiteral("mittel"),
                                  QStringLiteral("niedrig")};
    // The item index is also the number given to PriorityIcon, so texts and icons must keep the
    // same order.
    for (int i = 0; i < 3; ++i)
        TaskPrioComboBox->addItem(TTaskPage::PriorityIcon(i), priorities[i]);
    nameRow->addWidget(_TaskTitel, 1);
    nameRow->addWidget(TaskPrioComboBox);
    layout->addWidget(nameBox);
    auto *noteBox = new QGroupBox(QStringLiteral("Notiz"), this);
    noteBox->setObjectName(QStringLiteral("NoteGroupBox"));
    auto *noteColumn = new QVBoxLayout(noteBox);
    _TaskDetails = new QPlainTextEdit(noteBox);
    _TaskDetails->setObjectName(QStringLiteral("_TaskDetails"));
    noteColumn->addWidget(_TaskDetails);
    layout->addWidget(noteBox, 1);
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&OK"), false);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(_TaskTitel, &QLineEdit::textChanged, this,
            [this](const QString &t) { OK->setEnabled(!t.isEmpty()); });
    resize(460, 300);
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

void TNewTaskForm::showEvent(QShowEvent *event)
{
    // Index 1 is "mittel". The note is left alone, so text put into _TaskDetails before showing
    // survives.
    TaskPrioComboBox->setCurrentIndex(1);
    _TaskTitel->clear();
    // Clearing a title that is already empty sends no textChanged, so OK has to be disabled here
    // as well.
    OK->setEnabled(false);
    TTntForm::showEvent(event);
    _TaskTitel->setFocus();
}
