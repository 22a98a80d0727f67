// A small clickable picture button with a second picture for its disabled state: disabled it
// shows the disabled picture (when one is set) and no hint.
#pragma once

#include <QPixmap>
#include <QWidget>

class TTntExtendedImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ GetPicture WRITE SetPicture)
    Q_PROPERTY(QPixmap DisabledPicture READ GetDisabledPicture WRITE SetDisabledPicture)
    Q_PROPERTY(bool ShowHint READ GetShowHint WRITE SetShowHint)
public:
    /// Created 24 x 24 pixels, without pictures.
    explicit TTntExtendedImage(QWidget *parent = nullptr);

    /// The normal picture; shown at once while the control is enabled.
    QPixmap GetPicture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    /// The picture of the disabled state; shown at once while the control is disabled.
    QPixmap GetDisabledPicture() const { return m_disabledPicture; }
    void SetDisabledPicture(const QPixmap &picture);
    /// The picture that is painted now (filled on the first paint after the pictures were set).
    QPixmap DisplayedPicture() const { return m_displayed; }

    /// Enables or disables the control (as setEnabled): disabled with a disabled picture it
    /// shows that picture; disabled it never shows its hint (the tool tip).
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    bool GetShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    /// How the picture fills the control: at its own size in the top-left corner (default),
    /// centred, stretched, or (with Stretch) proportionally fitted.
    void SetCenter(bool center);
    void SetStretch(bool stretch);
    void SetProportional(bool proportional);

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void ApplyEnabled();

    QPixmap m_picture;
    QPixmap m_disabledPicture;
    QPixmap m_displayed;
    bool m_showHint = true;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_pressed = false;
};
