// A progress bar painted from colour tables: a gradient bar with optional cylinder shading,
// blocks, an inactive part and a caption with the position or percentage.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "foundation/ColorUtils.h"

enum TQBarKind { bkNormal, bkCylinder };
enum TQBarLook { blMetal, blGlass };
enum TQBarOrientation { boHorizontal, boVertical };

/// A column of colours across the bar's thickness.
using TCLRArray = QList<TWinColor>;

class TQProgressBar : public QWidget
{
    Q_OBJECT
public:
    /// One pixel position along the bar: whether it lies in a block, and the edge of its block
    /// (the block's far end horizontally, its top vertically; for a gap position the edge of
    /// the block that comes next).
    struct TBlockEntry {
        bool inBlock = false;
        int edge = 0;
    };

    explicit TQProgressBar(QWidget *parent = nullptr);

    TQBarOrientation GetOrientation() const { return m_orientation; }
    /// Turns a bar that would be flat the wrong way by exchanging width and height.
    void SetOrientation(TQBarOrientation orientation);
    TQBarKind GetBarKind() const { return m_barKind; }
    void SetBarKind(TQBarKind kind);
    TQBarLook GetBarLook() const { return m_barLook; }
    void SetBarLook(TQBarLook look);
    bool GetBoolCorner() const { return m_corner > 0; }
    void SetFCorner(bool round);
    QColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetBkgColor(const QColor &color);
    QColor GetBarColor() const { return m_startColor; }
    void SetBothColors(const QColor &color);
    QColor GetStartColor() const { return m_startColor; }
    void SetStartClr(const QColor &color);
    QColor GetFinalColor() const { return m_finalColor; }
    void SetFinalClr(const QColor &color);
    bool GetShowInactivePos() const { return m_showInactivePos; }
    void SetInactivePos(bool show);
    bool GetInvertInactPos() const { return m_invertInactPos; }
    void SetInvInactPos(bool invert);
    QColor GetInactivePosColor() const { return m_inactivePosColor; }
    void SetInactPosClr(const QColor &color);
    bool GetShaped() const { return m_shaped; }
    void SetShape(bool shaped);
    QColor GetShapeColor() const { return m_shapeColor; }
    void SetShapeColor(const QColor &color);
    int GetBlockSize() const { return m_blockSize; }
    /// Refused when larger than the bar length less the borders.
    void SetBlockSize(int size);
    int GetSpaceSize() const { return m_spaceSize; }
    void SetSpaceSize(int size);
    bool GetShowFullBlock() const { return m_showFullBlock; }
    /// Blocks are painted only once the bar has reached their end.
    void SetFullBlock(bool full);
    int GetMaximum() const { return m_maximum; }
    void SetMaxPos(int maximum);
    int GetPosition() const { return m_position; }
    /// Ignored while Maximum is 0 or less; positions above Maximum paint the full bar.
    void SetPosition(int position);
    bool GetHideOnTerminate() const { return m_hideOnTerminate; }
    /// Hides the bar 100 milliseconds after it reached Maximum.
    void SetHideOnTerminate(bool hide) { m_hideOnTerminate = hide; }
    QString GetCaption() const { return m_caption; }
    void SetCaption(const QString &caption);
    Qt::Alignment GetCaptionAlign() const { return m_captionAlign; }
    /// Left, centre (Qt::AlignHCenter) or right.
    void SetCapAlign(Qt::Alignment align);
    void SetFont(const QFont &font);
    bool GetAutoCaption() const { return m_autoCaption; }
    /// Captions the bar with the position (or the percentage with ShowPosAsPct).
    void SetCaptionOvr(bool autoCaption);
    bool GetAutoHint() const { return m_autoHint; }
    /// Puts the position (or the percentage) into the tool tip at every new position.
    void SetAutoHint(bool autoHint) { m_autoHint = autoHint; }
    bool GetShowPosAsPct() const { return m_showPosAsPct; }
    void SetShowPosAsPct(bool pct) { m_showPosAsPct = pct; }

    /// Stops rebuilding the colour tables until UnlockInits (for many changes at once).
    void LockInits() { m_initLocked = true; }
    void UnlockInits();

    // The bar's working values. The border is 2 pixels, 1 for bars at most 9 pixels thick; the
    // inner length is the bar's length less both borders.
    int BorderWidth() const { return Thickness() > 9 ? 2 : 1; }
    int InnerLength() const { return std::max(0, BarLength() - 2 * BorderWidth()); }
    int MinimumDrawnLength() const { return 2 * BorderWidth() + 1; }
    int DrawnLength();
    double Percentage() const { return m_percentage; }
    bool BlockMode() const { return m_blockSize > 0 && m_spaceSize > 0; }
    const QList<TBlockEntry> &BlockTable();
    QPoint CaptionPosition() const { return m_captionPos; }

    /// The colour at position t between minimum and maximum, running from start to final.
    TWinColor GetColorBetween(TWinColor start, TWinColor final, int maximum, int minimum, int position) const;
    /// The shaded column of n colours across a cylinder of the colour.
    TCLRArray GetGradientAr2(TWinColor color, int n) const;
    /// The lightness profile of the cylinder over 0 <= x < 1.
    static double MakeCylinder(double x);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int BarLength() const;
    int Thickness() const;
    /// Rebuilds the tables and the drawn length when the size changed since they were made
    /// (a hidden widget gets its resize events only when it is shown).
    void SetUsefullWidth();
    void InitBlockArray();
    void InitPixArray();
    /// The drawn length for the present position and size; requests a repaint when it shows.
    void UpdateDrawnLength();

    TQBarOrientation m_orientation = boHorizontal;
    TQBarKind m_barKind = bkNormal;
    TQBarLook m_barLook = blMetal;
    int m_corner = 5;
    QColor m_backgroundColor = Qt::white;
    QColor m_startColor = QColor(0, 255, 0);
    QColor m_finalColor = QColor(0, 255, 0);
    bool m_showInactivePos = false;
    bool m_invertInactPos = false;
    QColor m_inactivePosColor = QColor(128, 128, 128);
    bool m_shaped = true;
    QColor m_shapeColor = QColor(0, 60, 116);
    int m_blockSize = 0;
    int m_spaceSize = 0;
    bool m_showFullBlock = false;
    int m_maximum = 100;
    int m_position = 0;
    bool m_hideOnTerminate = false;
    QString m_caption;
    Qt::Alignment m_captionAlign = Qt::AlignLeft;
    bool m_autoCaption = false;
    bool m_autoHint = false;
    bool m_showPosAsPct = false;

    QList<TBlockEntry> m_blocks;
    QList<TCLRArray> m_colorTable;
    TCLRArray m_inactiveColumn;
    bool m_initLocked = false;
    QSize m_tableSize;
    int m_border = 2;
    int m_innerLength = 0;
    bool m_singleColor = true;
    double m_percentage = 0;
    int m_drawnLength = 0;
    QPoint m_captionPos;
    bool m_captionShown = false;
};
