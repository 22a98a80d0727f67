// The islands window ("Inseln"): the groups of persons that no link joins to the rest of the
// file, largest first, and the members of the chosen group; choosing a member closes the
// window so that the main window opens it in the person editor.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/Islands.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TInselnForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TInselnForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *_IsleCount = nullptr;
    /// One line per group; its data the group number.
    QListWidget *InselnListBox = nullptr;
    /// The members of the group shown; an item's data holds its person.
    QTreeWidget *PersonsTree = nullptr;
    QCheckBox *GeschlosseneGruppe = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The groups (from FindIslands) into the list; the largest is shown.
    void Fill(const QList<TIsland> &islands);
    /// Shows the members of the selected line (nothing when it is shown already).
    void InselnListBoxClick();
    /// The chosen person, null until a member is chosen.
    TPerson *ChosenPerson() const { return m_chosen; }
    /// The group of the selected line.
    int SelectedGroup() const;
    /// Building the member tree counts here (tests see that a shown line is not rebuilt).
    int TreeFills = 0;

protected:
    void showEvent(QShowEvent *event) override;
    /// Keeps the closed-group choice in the settings however the window closes.
    void done(int result) override;

private:
    void choose(QTreeWidgetItem *item);

    TPerson *m_chosen = nullptr;
    int m_shownLine = -1;
};

TInselnForm &InselnForm();
void ReleaseInselnForm();
