// The automatic research tasks: one rule (question marks, persons without any source, facts
// without source, or a fixed text) over one group of persons (all, living, deceased, or the
// ancestors of a start person). "Suchen" hands the proposed texts to the task proposals
// dialog, where the user accepts or discards them; the search itself changes no data.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPerson;

class TAutoTasksForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TAutoTasksForm(QWidget *parent = nullptr);

    QGroupBox *TaskOptions = nullptr;
    QRadioButton *rbQuestionMark = nullptr;
    QRadioButton *rbNoSources = nullptr;
    QRadioButton *rbFactsNoSources = nullptr;
    QRadioButton *rbFixedText = nullptr;
    QLineEdit *FixedTextEdit = nullptr;
    QGroupBox *PersonGroup = nullptr;
    QRadioButton *rbAllPersons = nullptr;
    QRadioButton *rbLivingPersons = nullptr;
    QRadioButton *rbDeadPersons = nullptr;
    QRadioButton *rbAncestors = nullptr;
    QPushButton *PersonButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The person whose ancestors form the group "direkte Vorfahren von ..."; null for none.
    TPerson *StartPerson = nullptr;
    /// The person choice for the start person (null: none chosen).
    std::function<TPerson *()> ChooseStartPerson;

    /// The proposals of the chosen rule for the chosen group, person by person in chain order.
    QList<std::pair<TPerson *, QString>> CollectProposals();
    void SetStartPerson(TPerson *person);
    void PersonButtonClick();
    /// The search: the proposals go into the proposals dialog, which is shown.
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateEnabling();
};

TAutoTasksForm &AutoTasksForm();
TAutoTasksForm *AutoTasksFormIfMade();
void ReleaseAutoTasksForm();
