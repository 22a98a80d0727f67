// A scrolling picture view with zoom: shows one picture at a zoom percentage (100 = one
// picture pixel per screen pixel), fits it into the view, scrolls by dragging and zooms with
// the mouse wheel.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

class TImageScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TImageScrollView(QWidget *parent = nullptr);

    /// Removes the picture.
    void Clear();
    bool IsEmpty() const { return m_picture.isNull(); }
    const QImage &Picture() const { return m_picture; }
    /// Shows the picture; the zoom stays as it is.
    void SetPicture(const QImage &picture);
    /// Reads the file (its format told by the content when the extension does not say), turned
    /// upright by its EXIF orientation when asked; false (and the view empty) when it cannot.
    bool LoadFromFile(const QString &path, bool adjustOrientation);
    /// Takes the picture of the clipboard; false when the clipboard holds none.
    bool PasteFromClipboard();

    /// The zoom in percent, limited to 1 ... 3200.
    double Zoom() const { return m_zoom; }
    void SetZoom(double percent);
    /// The zoom at which the whole picture fills the view (small pictures enlarged too);
    /// 100 without a picture.
    double FitZoom() const;
    /// Sets the zoom to FitZoom.
    void Fit();
    /// The room the picture has: the view without frame and scroll bars.
    QSize ViewSize() const { return maximumViewportSize(); }
    /// True when the view is narrower or lower than the picture at its own size.
    bool IsLargerThanView() const;

    /// Mouse wheel direction: normally turning the wheel away zooms out; inverted it zooms in.
    bool WheelInverted() const { return m_wheelInverted; }
    void SetWheelInverted(bool inverted) { m_wheelInverted = inverted; }

    /// The part of the viewport the picture is drawn into (it may reach beyond the viewport).
    QRect PictureRect() const;

signals:
    /// After the wheel changed the zoom.
    void ZoomedByWheel(double zoom);
    void MouseDown();
    void MouseUp();
    void MouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize ScaledSize() const;
    void UpdateScrollBars();

    QImage m_picture;
    double m_zoom = 100;
    bool m_wheelInverted = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_scrollStart;
};
