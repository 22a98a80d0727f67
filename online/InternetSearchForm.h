// The match search window: starts and stops the background match search, shows its progress
// and lists every person with hits (sortable by person, number of matches or a sign for results
// new since the family was opened); from there a person opens in the editor or its result page
// in the browser. One instance lives as long as the main window.
#pragma once

#include "foundation/ui/TntForm.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TOptionsLinkLabel;
class TPerson;

class TInternetSearchForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TInternetSearchForm(QWidget *parent = nullptr);
    ~TInternetSearchForm() override;

    QPushButton *Start = nullptr;
    QPushButton *Stop = nullptr;
    QProgressBar *Progress = nullptr;
    TOptionsLinkLabel *DatatransmissionToInternet = nullptr;
    TOptionsLinkLabel *MyHeritagePrivacyPolicy = nullptr;
    QTreeWidget *HitDataTree = nullptr;
    QLabel *Treffer = nullptr;
    QLabel *_PersonCount = nullptr;
    QLabel *MHTreffer = nullptr;
    QLabel *_MHMatchesCount = nullptr;
    QPushButton *ShowOptions = nullptr;
    QPushButton *ShowPerson = nullptr;
    QPushButton *ShowResult = nullptr;
    QPushButton *Close = nullptr;
    QTimer *ProgressTimer = nullptr;

    /// Empties the tree and the hit list; the next showing reads the hits from the data again.
    void ClearHits();
    /// Takes the person out of the hit list and the tree.
    void RemovePerson(TPerson *person);
    /// The person of a tree row (null for none).
    TPerson *PersonOfItem(const QTreeWidgetItem *item) const;

    void FormShow();
    void StartClick();
    void StopClick();
    void ShowOptionsClick();
    void ShowPersonClick();
    void ShowResultClick();
    void ProgressTimerTimer();
    /// Sorts by the column (toggles the direction when it is the sort column already).
    void HeaderClick(int column);
    /// Column widths: the count column 26 pixels, 52 while sorted by; the person column the rest.
    void AdjustColumnWidths();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void updateButtons();
    /// The person of the selected row; without one the user is told to choose one.
    TPerson *selectedPersonOrSay() const;
    void updateRunState();
    void addTreeRow(TPerson *person);
    void sortTree();
    void fillFromData();
    void searchEnded();

    bool m_hitTreeBuilt = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

/// The one window (made on first use, owned by the main window when there is one).
TInternetSearchForm &InternetSearchForm();
TInternetSearchForm *InternetSearchFormIfMade();
void ReleaseInternetSearchForm();

/// The total of a person's stored matches: each stored count of 0 or more.
int StoredMatchTotal(const TPerson *person);
