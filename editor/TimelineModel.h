// The table behind the editor's life chronology: a row per event with its fact node, its
// kind and the texts of its five cells, kept compactly (a partner of many families has tens
// of thousands of rows); the person column's tooltip is made only when the view asks for it.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

class TMyData;

/// Columns of the timeline, by index (shown in the order 0, 1, 3, 2, 4).
enum TTimelineColumn { CVColEvent = 0, CVColDate, CVColPlace, CVColAge, CVColPerson, CVColumnCount };

struct TTimelineRow {
    TMyData *Node = nullptr;
    quint8 Flag = 0;
    QString Texts[CVColumnCount];
};

class TTimelineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using TToolTip = std::function<QString(const TTimelineRow &)>;
    explicit TTimelineModel(QObject *parent = nullptr);

    /// Replaces all rows (the view starts afresh).
    void SetRows(std::vector<TTimelineRow> rows);
    /// The row with the index, null when out of range.
    const TTimelineRow *Row(int row) const;
    void SetHeader(int column, const QString &text, const QString &toolTip = QString());
    /// Makes the person column's tooltip of a row when it is shown.
    void SetPersonToolTip(TToolTip toolTip) { m_toolTip = std::move(toolTip); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<TTimelineRow> m_rows;
    QString m_headers[CVColumnCount];
    QString m_headerTips[CVColumnCount];
    TToolTip m_toolTip;
};
