// Small controls of the options dialog: a label that acts as a link to another page or topic,
// and a picture box that shows a picture fitted into its area.
#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

/// A label drawn as a link (underlined, link colour) that reports clicks.
class TOptionsLinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TOptionsLinkLabel(const QString &text, QWidget *parent = nullptr);
    /// The link colour: the palette's link colour, or the text colour in high contrast.
    void SetHighContrast(bool highContrast);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

/// A picture drawn on white, as large as its proportions allow and centred; reports clicks.
class TOptionsPictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit TOptionsPictureBox(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }
    QSize sizeHint() const override { return {96, 96}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};
