// The picture size dialog "Bildgröße": before a chart is saved as a bitmap picture it shows the
// recommended largest size and lets the user type a width, a height or a resolution, the other
// values following (in the proportions of the recommendation when asked to).
#pragma once

#include "foundation/ui/TntForm.h"

#include <QSize>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TBildgroesseForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TBildgroesseForm(QWidget *parent = nullptr);

    /// On entry the recommended size, after OK the chosen one.
    int PixelWidth = 1;
    int PixelHeight = 1;
    /// After OK the resolution in the dpi field (dots per inch; 0 when none could be read).
    int Dpi = 0;
    /// The chart's size in whole millimetres.
    int WidthMm = 1;
    int HeightMm = 1;
    /// The picture format of the save (a save dialog row), whose limits OK checks; -1 for none.
    int Format = -1;

    QLabel *_MaxBreite = nullptr;
    QLabel *_MaxHoehe = nullptr;
    QLabel *SizeInfoText = nullptr;
    QLineEdit *MyBreite = nullptr;
    QLineEdit *MyHoehe = nullptr;
    QCheckBox *ProportionalCB = nullptr;
    QLabel *_Bildbreite = nullptr;
    QLabel *_Bildhoehe = nullptr;
    QLineEdit *MyDPI = nullptr;
    QLabel *ResInfoText = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    void FormShow();
    void MyBreiteExit();
    void MyHoeheExit();
    void MyDPIExit();
    /// Applies the field being edited, takes the chosen size and closes with OK; a field without
    /// a whole number of at least 1, or a size the format cannot hold, is refused with a message
    /// and the dialog stays open.
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuseField(QLineEdit *field, const QString &message);
    int m_entryWidth = 1;
    int m_entryHeight = 1;
};

/// Asks the size of a picture of a chart of the given millimetres, proposing `proposed`; false
/// when cancelled, else the chosen size and, when `dpi` is given, the chosen resolution. With a
/// `format`, only sizes that format can be written in are taken.
bool AskPictureSize(QWidget *owner, QSize proposed, QSize sizeMm, QSize &chosen, int *dpi = nullptr,
                    int format = -1);
