// The "Neue Aufgabe" dialog of the person editor: a title (OK only with one), a priority and
// the note the editor prepared from where the user was working.
#pragma once

#include "foundation/ui/TntForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TNewTaskForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TNewTaskForm(QWidget *parent = nullptr);
    QLineEdit *_TaskTitel = nullptr;
    QPlainTextEdit *_TaskDetails = nullptr;
    QComboBox *TaskPrioComboBox = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
