// The "Kopieren" dialog of the person editor: the user ticks other facts of the person and
// relatives (or further persons chosen there) that a medium or a source citation is to be
// copied to. The dialog copies nothing itself; the copy commands read its ticks after OK.
#pragma once

#include "foundation/ui/TntForm.h"

#include <functional>

class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TMyData;
class TPerson;

class TCopyDataForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TCopyDataForm(QWidget *parent = nullptr);

    /// Fills the lists for the person (facts that may carry media, or citations; the node
    /// the entry belongs to left out) and shows the dialog modally; returns its result.
    int ShowMediaTargets(TPerson *person, const TMyData *node) { return ShowTargets(0, person, node); }
    int ShowCitationTargets(TPerson *person, const TMyData *node) { return ShowTargets(1, person, node); }
    int ShowTargets(int mode, TPerson *person, const TMyData *node);
    /// Fills both lists without showing the dialog.
    void FillTargets(int mode, TPerson *person, const TMyData *node);

    /// The family a copy for the ticked person goes to, or null for the person's own record.
    /// It may untick the person's partner (one copy for the couple), so callers ask in list
    /// order and re-read the ticks.
    TMyData *GetTargetFamily(TPerson *person);

    /// Adds a fact to the person and returns it (null when nothing was added); empty: the
    /// further-fact button is hidden.
    std::function<TMyData *()> AddFact;

    TPerson *Person = nullptr;
    QGroupBox *FactsGroupBox = nullptr;
    QListWidget *FactsListBox = nullptr;
    QPushButton *NewFactButton = nullptr;
    QGroupBox *PersonsGroupBox = nullptr;
    QListWidget *PersonsListBox = nullptr;
    QPushButton *NewPersonButton = nullptr;
    QGroupBox *CopyPersonGroup = nullptr;
    QRadioButton *CopyToPerson = nullptr;
    QRadioButton *CopyToFamily = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    void NewFactButtonClick();
    void NewPersonButtonClick();
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QListWidgetItem *addLine(QListWidget *list, const QString &text, void *object, bool ticked);
    void listBoxClickCheck();
};

/// The objects of the dialog's list lines.
TMyData *CopyLineFact(const QListWidgetItem *item);
TPerson *CopyLinePerson(const QListWidgetItem *item);
