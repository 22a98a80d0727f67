// A drop-down list with a small picture in front of each entry and an optional text shadow,
// whose list widens itself to the longest entry.
#pragma once

#include <QColor>
#include <QComboBox>

class TImageList;

/// Entry i shows picture i of the image list. One QString-based class serves the narrow and the
/// wide-text use (TTntPictureComboBox is the same class).
class TPictureComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool Shadow READ GetShadow WRITE SetShadow)
    Q_PROPERTY(QColor ShadowColour READ GetShadowColour WRITE SetShadowColour)
    Q_PROPERTY(QColor BackgroundColour READ GetBackgroundColour WRITE SetBackgroundColour)
    Q_PROPERTY(int DropDownFixedWidth READ GetDropDownFixedWidth WRITE SetDropDownFixedWidth)
public:
    explicit TPictureComboBox(QWidget *parent = nullptr);

    /// The image list (not owned). Null is ignored and the old list stays. A list whose pictures
    /// are taller than the font makes the entries image height + 4 pixels high.
    TImageList *GetIconList() const { return m_imageList; }
    void SetIconList(TImageList *list);

    bool GetShadow() const { return m_shadow; }
    void SetShadow(bool shadow);
    QColor GetShadowColour() const { return m_shadowColour; }
    void SetShadowColour(const QColor &colour);
    QColor GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const QColor &colour);

    /// Width of the drop-down list; 0 lets it follow the longest entry.
    int GetDropDownFixedWidth() const { return m_dropDownFixedWidth; }
    void SetDropDownFixedWidth(int width) { m_dropDownFixedWidth = width; }

    /// Height of one entry in pixels.
    int ItemHeight() const { return m_itemHeight; }

    /// For entries written as text, "|" and a number: the number (0 without "|") and the text
    /// before the "|" (the whole entry without one). The drawing shows entries as stored.
    int GetImageIndex(int index) const;
    QString DisplayString(int index) const;

    /// The drop-down width for the present entries: DropDownFixedWidth when set, else the width
    /// of the widest entry (text + picture + 16, or text + 8 without pictures); 0 for no entries.
    int DropDownWidth() const;

    /// Draws one entry into the rectangle as the list and the closed box show it.
    void DrawItem(QPainter &painter, int index, const QRect &rect) const;

    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void UpdateItemHeight();

    TImageList *m_imageList = nullptr;
    bool m_shadow = false;
    QColor m_backgroundColour = Qt::white;
    QColor m_shadowColour = Qt::gray;
    int m_dropDownFixedWidth = 0;
    int m_itemHeight = 0;
};

using TTntPictureComboBox = TPictureComboBox;
