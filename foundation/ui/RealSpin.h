// An edit for a decimal value with four decimal places and a pair of arrow buttons that step
// it within optional limits and repeat while held.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

/// An arrow button that repeats while it is held: after 400 milliseconds, then every 100.
class TTimerSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    enum TTimeBtnStateFlag { tbFocusRect = 0x1, tbAllowTimer = 0x2 };
    Q_DECLARE_FLAGS(TTimeBtnState, TTimeBtnStateFlag)

    explicit TTimerSpeedButton(QWidget *parent = nullptr);

    TTimeBtnState GetTimeBtnState() const { return m_state; }
    void SetTimeBtnState(TTimeBtnState state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TTimeBtnState m_state;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TTimerSpeedButton::TTimeBtnState)

/// The pair of up and down buttons.
class TSpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TSpinButton(QWidget *parent = nullptr);

    TTimerSpeedButton *UpButton() const { return m_upButton; }
    TTimerSpeedButton *DownButton() const { return m_downButton; }
    /// The button that Space clicks.
    TTimerSpeedButton *FocusedButton() const { return m_focusedButton; }

    /// The control that takes the focus when a button is pressed (not owned).
    QWidget *GetFocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget *control) { m_focusControl = control; }

    /// Pictures of the buttons; a null picture gives the plain arrow.
    void SetUpGlyph(const QPixmap &glyph);
    void SetDownGlyph(const QPixmap &glyph);

    /// Places the buttons for the size: each the full width (at least 15), the up button the
    /// upper half, the down button the rest with one pixel overlap.
    void AdjustSize(int width, int height);

signals:
    void OnUpClick(TSpinButton *sender);
    void OnDownClick(TSpinButton *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ButtonPressed(TTimerSpeedButton *button);
    void SetFocusBtn(TTimerSpeedButton *button);

    TTimerSpeedButton *m_upButton;
    TTimerSpeedButton *m_downButton;
    TTimerSpeedButton *m_focusedButton;
    QPointer<QWidget> m_focusControl;
};

class TRealSpinEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)
    Q_PROPERTY(double MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(double Increment READ GetIncrement WRITE SetIncrement)
    Q_PROPERTY(bool EditorEnabled READ GetEditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool AutoSelect READ GetAutoSelect WRITE SetAutoSelect)
public:
    /// Created with the text "0", increment 1 and no limits.
    explicit TRealSpinEdit(QWidget *parent = nullptr);

    /// The text read as a decimal number; the user's decimal separator and the other one of
    /// "," and "." are both understood. An empty or unreadable text reads as MinValue.
    double GetValue() const;
    /// Shows the value, kept within the limits, in the user's number format (at most four
    /// decimal places, no trailing zeros).
    void SetValue(double value);

    double GetMinValue() const { return FromUnits(m_minValue); }
    void SetMinValue(double value) { m_minValue = ToUnits(value); }
    double GetMaxValue() const { return FromUnits(m_maxValue); }
    void SetMaxValue(double value) { m_maxValue = ToUnits(value); }
    double GetIncrement() const { return FromUnits(m_increment); }
    void SetIncrement(double value) { m_increment = ToUnits(value); }
    /// Whether the text may be typed in (the buttons and arrow keys work either way).
    bool GetEditorEnabled() const { return m_editorEnabled; }
    void SetEditorEnabled(bool enabled);
    /// Whether entering the edit from the keyboard selects its text (default true).
    bool GetAutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }

    /// The value within the limits; with equal limits (no limits) unchanged.
    double CheckValue(double value) const;

    TSpinButton *Button() const { return m_button; }

    /// The text of a value in the user's number format.
    static QString FormatValue(double value);
    /// Reads a text as SetValue writes it (either decimal separator); false when unreadable.
    static bool ParseValue(const QString &text, double &value);

    /// Up and down by the increment; a read-only edit only beeps.
    virtual void UpClick();
    virtual void DownClick();
    /// Whether a typed character is taken: digits, "+", "-", ",", "." and the decimal
    /// separator, and control characters; none from the blank upward (nor Backspace) while
    /// the editor is disabled.
    virtual bool IsValidChar(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static qint64 ToUnits(double value);
    static double FromUnits(qint64 units) { return double(units) / 10000.0; }
    bool CutAndPasteAllowed() const { return m_editorEnabled && !isReadOnly(); }
    void PlaceButton();

    qint64 m_minValue = 0;
    qint64 m_maxValue = 0;
    qint64 m_increment = 10000;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
    TSpinButton *m_button;
};
