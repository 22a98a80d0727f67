// A list of tall rows with alternating colours, a push button on each row and hints that the
// owner supplies per entry (relatives and associates of a person).
#pragma once

#include <QColor>
#include <QCursor>
#include <QListWidget>

#include <functional>

class QLabel;
class TImageList;

/// Where the rows' buttons sit.
enum TTntButtonOrientationSet { boLeft, boRight, boNone };

class TTntExtendedListBox : public QListWidget
{
    Q_OBJECT
public:
    /// Supplies the hint of an entry: the list, the entry's index and the entry's object.
    using TGetHintTextEvent =
        std::function<QString(TTntExtendedListBox *sender, int index, const QVariant &object)>;

    explicit TTntExtendedListBox(QWidget *parent = nullptr);
    ~TTntExtendedListBox() override;

    /// Adds an entry carrying an object (kept as the item's user data); returns its index.
    int AddItem(const QString &text, const QVariant &object = QVariant());
    /// The object of an entry; invalid when it has none.
    QVariant GetObject(int index) const;

    bool GetAlternatingRowColors() const { return m_alternatingRowColors; }
    void SetAlternatingRowColors(bool value);
    QColor GetAlternatingColor() const { return m_alternatingColor; }
    void SetAlternatingColor(const QColor &value);
    QColor GetHighlightColor() const { return m_highlightColor; }
    void SetHighlightColor(const QColor &value);
    bool GetHideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool value);
    QString GetButtonText() const { return m_buttonText; }
    void SetButtonText(const QString &value);
    int GetButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int value);
    int GetHorizontalTextMargin() const { return m_horizontalTextMargin; }
    void SetHorizontalTextMargin(int value);
    int GetButtonMargin() const { return m_buttonMargin; }
    void SetButtonMargin(int value);
    TTntButtonOrientationSet GetButtonOrientation() const { return m_buttonOrientation; }
    void SetButtonOrientation(TTntButtonOrientationSet value);
    TImageList *GetImageList() const { return m_imageList; }
    void SetImageList(TImageList *value);
    int GetImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);

    QCursor GetButtonCursor() const { return m_buttonCursor; }
    void SetButtonCursor(const QCursor &cursor) { m_buttonCursor = cursor; }
    /// The cursor over the rows outside the buttons.
    QCursor GetCursor() const { return m_normalCursor; }
    void SetCursor(const QCursor &cursor);

    QString GetButtonHint() const { return m_buttonHint; }
    void SetButtonHint(const QString &hint) { m_buttonHint = hint; }
    QString GetListHint() const { return m_listHint; }
    void SetListHint(const QString &hint) { m_listHint = hint; }
    void SetOnListGetHintText(TGetHintTextEvent handler) { m_onListGetHintText = std::move(handler); }
    void SetOnButtonGetHintText(TGetHintTextEvent handler) { m_onButtonGetHintText = std::move(handler); }

    /// Whether the pointer is over a row's button (read by click handlers).
    bool IsOnButton() const { return m_isOnButton; }

    /// Height of every row (38 after creation).
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);

    /// The button and the text area of a row rectangle; (-1, -1, -1, -1) without buttons.
    QRect GetButtonRect(const QRect &row) const;
    QRect GetTextRect(const QRect &row) const;

    /// Measures hint texts: lines end at every CR and every LF (a CR LF pair leaves an empty
    /// line between them); the width of the widest line, the height of all lines.
    static int MyTextWidth(const QFontMetrics &metrics, const QString &text);
    static int MyTextHeight(const QFontMetrics &metrics, const QString &text);

    /// The hint window, the entry whose hint it shows (-1 for none) and its text.
    QLabel *HintWindow() const { return m_hintWindow; }
    int HintIndex() const { return m_hintIndex; }

    /// Draws one row as the list shows it.
    void DrawItem(QPainter &painter, int index, const QRect &rect, bool selected) const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    /// The list's own hints stand in for the items' tooltips.
    bool viewportEvent(QEvent *event) override;

private:
    void TrackPointer(const QPoint &position);
    void HideHint();
    void ShowHint(const QString &text, const QPoint &position, const QRect &row);

    bool m_alternatingRowColors = true;
    QColor m_alternatingColor;
    QColor m_highlightColor;
    bool m_hideSelection = false;
    QString m_buttonText = QStringLiteral("...");
    int m_buttonWidth = 60;
    int m_horizontalTextMargin = 5;
    int m_buttonMargin = 5;
    QCursor m_buttonCursor = Qt::PointingHandCursor;
    QCursor m_normalCursor;
    bool m_isOnButton = false;
    QLabel *m_hintWindow = nullptr; // owned as a child
    int m_hintIndex = -1;
    QString m_buttonHint;
    QString m_listHint;
    TGetHintTextEvent m_onListGetHintText;
    TGetHintTextEvent m_onButtonGetHintText;
    TTntButtonOrientationSet m_buttonOrientation = boLeft;
    TImageList *m_imageList = nullptr;
    int m_imageIndex = -1;
    int m_itemHeight = 38;
};
