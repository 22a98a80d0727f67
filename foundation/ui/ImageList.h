// A list of small pictures of one size, drawn by index: the symbols of picture combo boxes and
// the buttons of list rows.
#pragma once

#include <QList>
#include <QPixmap>

class QPainter;

class TImageList
{
public:
    explicit TImageList(int width = 16, int height = 16);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }

    /// Appends a picture, scaled to the list's size when it differs; returns its index.
    int Add(const QPixmap &picture);
    void Clear() { m_images.clear(); }

    /// The picture at the index; a null pixmap when the index is out of range.
    QPixmap GetBitmap(int index) const;
    /// Draws the picture at the index with its top-left corner at (x, y), greyed when not
    /// enabled; nothing for an index out of range.
    void Draw(QPainter &painter, int x, int y, int index, bool enabled = true) const;

private:
    int m_width;
    int m_height;
    QList<QPixmap> m_images;
};
