// The start screen: a borderless picture with the program's version and
// copyright, shown while the program builds its windows and opens the first
// family file. It shows itself when it is made (if the start-screen setting is
// on); the main window closes it, and a click on it closes it at once.
#pragma once

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;

class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    /// Shows itself at once when the start-screen setting is on (ShowSplashFlag).
    explicit TSplashForm(QWidget *parent = nullptr);
    /// Shows itself at once when `showNow`.
    explicit TSplashForm(bool showNow, QWidget *parent = nullptr);

    /// The start picture, drawn for screens of more than 8 bits per pixel or with
    /// flat colours for fewer; and the small picture of the portable layout.
    static QPixmap StartPicture(bool fullColour);
    static QPixmap PortablePicture(bool fullColour);
    /// The copyright line: the holder, a blank and the range of years.
    static QString CopyrightText();

    /// What showing does: version text, label colours, centred placement.
    void FormShow();
    /// Closes the start screen (every click on it).
    void CloseIt();

    QFrame *Panel1 = nullptr;
    QLabel *Image = nullptr;
    QLabel *_VersionLabel = nullptr;
    QLabel *_Copyright = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *USBImage = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
