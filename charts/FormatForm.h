// The page format dialog "Ausgabe formatieren": fits a laid-out chart to a number of printer
// pages across and down or to a total paper size by choosing the width of the person frames;
// frame width, pages and total size follow each other.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TRealSpinEdit;

/// Units of the size fields: 0 inch, 1 cm, 2 mm.
enum TLengthUnit : int { UnitInch = 0, UnitCm = 1, UnitMm = 2 };
/// The value in the other unit, rounded to one decimal (unchanged for equal units).
double ConvertLength(double value, int fromUnit, int toUnit);

struct TPaperFormat {
    const char *name;
    double width;
    double height;
    int unit;
};
/// The paper formats of the "Format" list, without the custom entry that follows them.
const QList<TPaperFormat> &PaperFormats();
/// The first format whose whole width and height in the unit are (width, height) in either
/// orientation; the index of the custom entry when none.
int FindPaperFormat(int width, int height, int unit);

class TFormatForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TFormatForm(QWidget *parent = nullptr);

    QLabel *PrinterName = nullptr;
    QLabel *PaperSize = nullptr;
    QSpinBox *Rahmenbreite = nullptr;
    QSpinBox *MindestRandAbstand = nullptr;
    QTabWidget *TntPageControl1 = nullptr;
    QWidget *TntTabSheetSeiten = nullptr;
    QWidget *TntTabSheetGroesse = nullptr;
    QSpinBox *Seitenbreite = nullptr;
    QSpinBox *Seitenhoehe = nullptr;
    QRadioButton *Hochformat = nullptr;
    QRadioButton *Querformat = nullptr;
    QLabel *Orientierung = nullptr;
    QComboBox *Formatwahl = nullptr;
    TRealSpinEdit *Gesamtbreite = nullptr;
    TRealSpinEdit *Gesamthoehe = nullptr;
    QComboBox *Masseinheit = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Optimierung = nullptr;

    /// The frame width the shown chart was laid out with.
    int BaseFrameWidth = 0;

    void FormShow();
    void RahmenbreiteChange();
    void SeitenbreiteChange();
    void SeitenhoeheChange();
    void FormatwahlChange(bool chosenByUser);
    void MasseinheitChange();
    void TotalSizeEdited();
    void MindestRandAbstandChange();
    void OptimierungClick();
    void OKClick();
    /// The frame width whose chart fills the total size less two margins; nothing changes when
    /// the size leaves no room inside the margins.
    void FitFrameWidthToTotalSize();
    /// Shows the sizes in millimetres (negative: that field is left) in the current unit.
    void SetTotalSizeMm(int widthMm, int heightMm);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool sameOrientation() const;
    int pageExtent(bool across) const;
    int overlap() const;
    double totalMm(const TRealSpinEdit *field) const;
    void showOrientation();
    int m_unit = UnitMm;
    bool m_showing = false;
};
