// The "Lebenslauf" page of the person editor: the dated events of the person's life with those
// of close relatives and the events the person stood godparent or witness at, in one sortable
// table, filtered by three switches kept in the settings. A click on a row asks the editor to
// go to the event (and to the relative it belongs to).
#pragma once

#include "editor/TimelineModel.h"
#include "model/FactRows.h"

#include <QWidget>

class QAction;
class QMenu;
class QToolButton;
class QTreeView;
class TMyData;
class TPerson;

/// The event column's text of an event for the edited person (kind 1: a godparent or witness row).
QString TimelineEventText(const TPerson *edited, const TMyData *event, quint8 kind);
/// The person column's text (witnessAlways: the witness case for every witnessed marriage).
QString TimelinePersonText(const TPerson *edited, const TMyData *event, quint8 kind,
                           bool witnessAlways = false);
/// The person a click on the row leads to (null: the edited person stays).
TPerson *TimelineTargetPerson(const TPerson *edited, const TMyData *event, int column);

class TTimelinePage : public QWidget
{
    Q_OBJECT
public:
    explicit TTimelinePage(QWidget *parent = nullptr);

    /// Fills the table with the person's life chronology (null: empty).
    void ShowPerson(TPerson *person);
    /// Collects the rows anew (a filter changed, the data changed).
    void Refresh();
    /// Sorts by the column; the sort column again toggles the direction.
    void HeaderClick(int column);
    int RowCount() const;
    TMyData *RowNode(int row) const;
    /// The row's kind (a godparent or witness row), 0 when out of range.
    quint8 RowFlag(int row) const;
    QString CellText(int row, int column) const;
    /// A click on the cell: asks the editor to follow the row.
    void RowClicked(int row, int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    QTreeView *CVDataTree = nullptr;
    TTimelineModel *Model = nullptr;
    QWidget *CVNaviPanel = nullptr;
    QToolButton *CVFilterButton = nullptr;
    QToolButton *UpdateCV = nullptr;
    QMenu *CVFilter = nullptr;
    QAction *CVFamEvents = nullptr, *CVPaten = nullptr, *CVTrauzeugen = nullptr;

signals:
    /// The user clicked a row: go to the target person (null: stay), then to the event unless
    /// the person column was clicked.
    void FollowRow(TPerson *target, TMyData *event, bool personColumn);
    /// The number of rows changed (the tab shows whether there are any).
    void CountChanged(int count);

private:
    void sortRows();
    /// Shows the rows in the order of the sort column.
    void showSorted(const TFactRowList &shown);
    void applyHeaderTexts();
    void filterClicked();
    /// The person column's tooltip: the name and life of the person the row leads to.
    QString personToolTip(const TTimelineRow &row) const;

    TPerson *m_person = nullptr;
    int m_sortColumn = CVColDate;
    bool m_ascending = true;
};
