// The two pictures of the statistics window, painted with QPainter: a pie chart of up to nine
// shares with a legend, and a tag cloud whose terms grow with their counts, laid out in pages
// of the widget's height and clickable.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

/// Nine slices: the eight largest values and the rest. Values are whole percentages.
class TPieChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SliceCount = 9;

    explicit TPieChart(QWidget *parent = nullptr);

    void Clear();
    void SetSlice(int index, int percent, const QString &caption);
    int Value(int index) const { return m_values[index]; }
    QString Caption(int index) const { return m_captions[index]; }
    static QColor SliceColour(int index);
    /// The font of the legend (captions are shortened in it).
    QFont LegendFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_values[SliceCount] = {};
    QString m_captions[SliceCount];
};

/// One term of the cloud: its text, its count and its hint.
struct TTagCloudItem {
    QString Caption;
    int Value = 0;
    QString Hint;
};

class TTagCloud : public QWidget
{
    Q_OBJECT
public:
    static constexpr int LargestFontSize = 17;
    static constexpr int SmallestFontSize = 8;

    explicit TTagCloud(QWidget *parent = nullptr);

    void Clear();
    void AddItem(const TTagCloudItem &item);
    /// Sorts the terms (numbers by their value before words, words alphabetically without regard
    /// to case) and lays them out again.
    void SortItems();
    const QList<TTagCloudItem> &Items() const { return m_items; }

    int PageCount() const;
    int CurrentPage() const { return m_page; }
    void SetCurrentPage(int page);
    /// Paints one page as the widget shows it (also into a picture being saved).
    void PaintPage(QPainter &painter, int page) const;
    /// The term under the point of the current page; -1 when none.
    int ItemAt(const QPoint &point) const;
    /// Where the term stands (page and rectangle); tests click there.
    QRect ItemRect(int index, int *page = nullptr) const;

signals:
    void TagClicked(const QString &caption);
    void PagesChanged(int pageCount);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct TPlaced {
        int Page = 0;
        QRect Rect;
        int PointSize = 0;
    };
    QFont fontFor(int value) const;
    void layoutItems();

    QList<TTagCloudItem> m_items;
    QList<TPlaced> m_placed;
    int m_pageCount = 1;
    int m_page = 0;
    int m_hover = -1;
    int m_minValue = 0;
    int m_maxValue = 0;
};
