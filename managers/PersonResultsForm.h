// The task proposals dialog: research tasks proposed for persons, one row per proposal with
// the person and the text. "Übernehmen" enters them as tasks of those persons, skipping any
// a person already has under the same title; "Verwerfen" writes nothing.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QPushButton;
class QTreeWidget;
class TPerson;

class TPersonResultsForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersonResultsForm(QWidget *parent = nullptr);

    QTreeWidget *PersonsDataTree = nullptr;
    QLabel *Treffer = nullptr;
    QLabel *_TaskCount = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Close = nullptr;

    /// The proposals in the order they were added.
    QList<std::pair<TPerson *, QString>> Proposals;

    void ClearProposals();
    void AddProposal(TPerson *person, const QString &text);
    /// Shows the dialog modally with the proposals, or "NoPersonFound" when there are none.
    void ShowResults();
    /// Enters the proposals as tasks and reports the counts; the dialog closes with OK.
    void CloseClick();
};

TPersonResultsForm &PersonResultsForm();
TPersonResultsForm *PersonResultsFormIfMade();
void ReleasePersonResultsForm();
