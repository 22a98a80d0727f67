// The change history window ("Änderungshistorie"): the persons last changed, newest first,
// limited to the newest 10, 100, 500 or 1000 or all; choosing a row closes the window so that
// the main window opens that person in the person editor.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/ChangeHistory.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class THistorieForm : public TTntForm
{
    Q_OBJECT
public:
    explicit THistorieForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *_PersCount = nullptr;
    QComboBox *Personenzahl = nullptr;
    QTreeWidget *PersonsTree = nullptr;
    QPushButton *PrintThisList = nullptr;
    /// Set when the window was closed asking for the change-history list.
    bool PrintList = false;
    QPushButton *Abbruch = nullptr;

    /// Rebuilds the key list when the data changed since the last build (or it is empty).
    void BuildHistoryList();
    /// Empties the key list (the family was closed).
    void ClearHistoryList();
    const QList<THistoryEntry> &HistoryList() const { return m_entries; }
    /// Fills the tree with the newest entries the limit allows.
    void PersonenzahlChange();

    TPerson *ChosenPerson() const { return m_chosen; }
    bool PrintRequested() const { return m_print; }
    /// Builds counted here (tests see that a re-show without a change does not rebuild).
    int Builds = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void choose(QTreeWidgetItem *item);

    QList<THistoryEntry> m_entries;
    quint64 m_rowsLanguage = 0; ///< the language texts the rows were made with
    bool m_stale = true;
    TPerson *m_chosen = nullptr;
    bool m_print = false;
};

THistorieForm &HistorieForm();
void ReleaseHistorieForm();
