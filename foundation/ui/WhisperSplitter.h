// A splitter whose bars paint a colour gradient with a grip of embossed dots and light up
// in a highlight colour while the mouse is over them.
#pragma once

#include <QColor>
#include <QImage>
#include <QSplitter>
#include <QSplitterHandle>

class TWhisperSplitter;

/// One bar of a TWhisperSplitter.
class TWhisperSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    TWhisperSplitterHandle(Qt::Orientation orientation, TWhisperSplitter *parent);

    /// The colour the gradient starts with now: the bar's colour, or the highlight colour
    /// while the mouse is over the bar.
    QColor CurrentColor() const { return m_currentColor; }
    /// Follows a new colour unless the bar is lit (then it shows the new colour when the mouse
    /// leaves).
    void ColorChanged(const QColor &oldColor, const QColor &newColor);
    void HighlightColorChanged(const QColor &oldColor, const QColor &newColor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TWhisperSplitter *Splitter() const;

    QColor m_currentColor;
    bool m_firstPaint = true;
};

/// Resizing works as in QSplitter; a horizontal splitter has upright bars (sized west-east), a
/// vertical one lying bars (sized north-south).
class TWhisperSplitter : public QSplitter
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ GetMyColor WRITE SetMyColor)
    Q_PROPERTY(QColor HighlightColor READ GetMyHighlightColor WRITE SetMyHighlightColor)
    Q_PROPERTY(int BitmapInterations READ GetBitmapInterations WRITE SetBitmapInterations)
public:
    explicit TWhisperSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);
    explicit TWhisperSplitter(QWidget *parent = nullptr);

    /// The bars' colour (the button face after creation) and their colour under the mouse
    /// (the button highlight).
    QColor GetMyColor() const { return m_color; }
    void SetMyColor(const QColor &color);
    QColor GetMyHighlightColor() const { return m_highlightColor; }
    void SetMyHighlightColor(const QColor &color);
    /// The number of grip dots (10 after creation; 0 draws none).
    int GetBitmapInterations() const { return m_bitmapInterations; }
    void SetBitmapInterations(int count);

    /// Gives the pane of a two-pane splitter that size and the other pane the rest; set twice
    /// with the events in between, so that the panes' layouts have settled.
    void SetPaneSize(int index, int size);

    /// The 4 x 4 grip dot.
    static QImage GripDot();

signals:
    /// After every paint of a bar.
    void OnPaint(TWhisperSplitterHandle *handle);
    /// A double click on a bar.
    void OnDblClick(TWhisperSplitterHandle *handle);
    /// A bar was moved (the same as splitterMoved).
    void OnMoved(int position, int index);

protected:
    QSplitterHandle *createHandle() override;

private:
    QColor m_color;
    QColor m_highlightColor;
    int m_bitmapInterations = 10;
};
