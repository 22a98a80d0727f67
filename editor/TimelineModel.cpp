// The table behind the editor's life chronology.
#include "editor/TimelineModel.h"

// The page fills the table later through SetRows, so a new model has no rows, empty headings and
// no tooltip maker.
TTimelineModel::TTimelineModel(QObject *parent) : QAbstractTableModel(parent) {}

void TTimelineModel::SetRows(std::vector<TTimelineRow> rows)
{
    // The swap stands between the two reset calls so that views drop their old indexes. Pointers
    // handed out by Row() end here too, because the vector's storage is replaced.
    beginResetModel();
    m_rows = std::move(rows);
    // Asks for spare capacity to be given back, since the rows stay unchanged until the next
    // SetRows.
    m_rows.shrink_to_fit();
    endResetModel();
}

const TTimelineRow *TTimelineModel::Row(int row) const
{
    // The pointer leads into m_rows: read it at once and do not keep it across a SetRows.
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

void TTimelineModel::SetHeader(int column, const QString &text, const QString &toolTip)
{
    if (column < 0 || column >= CVColumnCount)
        return;
    m_headers[column] = text;
    m_headerTips[column] = toolTip;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TTimelineModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children; without this test a tree view would
    // find the whole table again below each row.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TTimelineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CVColumnCount;
}

QVariant TTimelineModel::data(const QModelIndex &index, int role) const
{
    const TTimelineRow *row = index.isValid() ? Row(index.row()) : nullptr;
    const int column = index.column();
    if (!row || column < 0 || column >= CVColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->Texts[column];
    case Qt::TextAlignmentRole:
        return column == CVColAge ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Qt::ToolTipRole:
        // Without a tooltip maker the column simply has no tooltip.
        return column == CVColPerson && m_toolTip ? QVariant(m_toolTip(*row)) : QVariant();
    default:
        return {};
    }
}

QVariant TTimelineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headings and sections out of range go to the base class, which keeps the array
    // accesses below within CVColumnCount.
    if (orientation != Qt::Horizontal || section < 0 || section >= CVColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::ToolTipRole && !m_headerTips[section].isEmpty())
        return m_headerTips[section];
    return {};
}

Qt::ItemFlags TTimelineModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
