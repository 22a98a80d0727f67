/*
 * Lets the user settle the pixel size and resolution of a chart picture while its size in
 * millimetres stays fixed. AskPictureSize fills the public fields, runs the dialog and reads the
 * same fields back, so they are both input and result. Showing the form copies them into the
 * widgets and remembers the proposed size as the proportion for later steps. Leaving the width,
 * height or dpi field recomputes the others from it. OK applies the field in focus once more,
 * checks the three fields and the limits of the format, and only then stores the result.
 */
#include "charts/BildgroesseForm.h"

#include "charts/ChartExport.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include <QHBoxLayout>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// One divided by 25.4. Pixels divided by (millimetres times this) give dpi.
constexpr double kInchPerMm = 0.0393700787;
constexpr int kHelpTopic = 602;

// Halves go up: 95.5 becomes 96.
int rounded(double value)
{
    return int(std::floor(value + 0.5));
}

// The whole number of at least 1 in the field, written back trimmed; 0 when it holds none, and
// the field keeps what was typed, so that an emptied field never turns into a size of 1.
int readField(QLineEdit *field)
{
    bool ok = false;
    // toInt also fails on "12.5" and on numbers too large for an int, so these count as no number.
    // " 0800 " is taken and written back as 800.
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok || value < 1)
        return 0;
    field->setText(QString::number(value));
    return value;
}

// The grid installs itself as the layout of the box. The helpers below cast box->layout() to
// QGridLayout without a check, so they need a box made here.
QGroupBox *group(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    new QGridLayout(box);
    return box;
}

QLabel *label(QGroupBox *box, int row, const char *name, const char *caption)
{
    auto *text = new QLabel(QString::fromUtf8(caption), box);
    text->setObjectName(QString::fromLatin1(name));
    static_cast<QGridLayout *>(box->layout())->addWidget(text, row, 0);
    return text;
}

// Puts the widget in column 1, beside its label in column 0, and returns it in its own type, so
// the result can go straight into a member.
template <typename T> T *field(QGroupBox *box, int row, T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    static_cast<QGridLayout *>(box->layout())->addWidget(widget, row, 1);
    return widget;
}

// Icon and text share one line across both columns. The text label is returned so that FormShow
// can give it its tooltip.
QLabel *info(QGroupBox *box, int row, const char *name, const char *caption)
{
    auto *text = new QLabel(QString::fromUtf8(caption), box);
    text->setObjectName(QString::fromLatin1(name));
    auto *icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("_") + QString::fromLatin1(name) + QStringLiteral("Image"));
    icon->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto *grid = static_cast<QGridLayout *>(box->layout());
    auto *line = new QHBoxLayout;
    line->addWidget(icon);
    line->addWidget(text, 1);
    grid->addLayout(line, row, 0, 1, 2);
    return text;
}
} // namespace

TBildgroesseForm::TBildgroesseForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("BildgroesseForm"));
    setWindowTitle(QStringLiteral("Bildgröße"));
    SetHelpContext(kHelpTopic);
    auto *layout = new QVBoxLayout(this);

    QGroupBox *maximum = group(this, "GroupBox1", "Empfohlene Maximalgröße");
    label(maximum, 0, "Label1", "Breite in Pixel:");
    _MaxBreite = field(maximum, 0, new QLabel(maximum), "_MaxBreite");
    label(maximum, 1, "Label2", "Höhe in Pixel:");
    _MaxHoehe = field(maximum, 1, new QLabel(maximum), "_MaxHoehe");
    SizeInfoText = info(maximum, 2, "SizeInfoText", "Info zur Größe");
    layout->addWidget(maximum);

    QGroupBox *chosen = group(this, "GroupBox2", "Gewählte Größe");
    label(chosen, 0, "Label3", "Breite in Pixel:");
    MyBreite = field(chosen, 0, new QLineEdit(chosen), "MyBreite");
    label(chosen, 1, "Label4", "Höhe in Pixel:");
    MyHoehe = field(chosen, 1, new QLineEdit(chosen), "MyHoehe");
    ProportionalCB = new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), chosen);
    ProportionalCB->setObjectName(QStringLiteral("ProportionalCB"));
    static_cast<QGridLayout *>(chosen->layout())->addWidget(ProportionalCB, 2, 0, 1, 2);
    layout->addWidget(chosen);

    QGroupBox *size = group(this, "GroupBox3", "Bildgröße");
    label(size, 0, "Label5", "Breite in mm:");
    _Bildbreite = field(size, 0, new QLabel(size), "_Bildbreite");
    label(size, 1, "Label6", "Höhe in mm:");
    _Bildhoehe = field(size, 1, new QLabel(size), "_Bildhoehe");
    layout->addWidget(size);

    QGroupBox *resolution = group(this, "GroupBox4", "Auflösung");
    label(resolution, 0, "Label7", "dpi:");
    MyDPI = field(resolution, 0, new QLineEdit(resolution), "MyDPI");
    ResInfoText = info(resolution, 1, "ResInfoText", "Info zur Auflösung");
    layout->addWidget(resolution);

    // Has to come before the connections, because OK is null until the row has been made.
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &TBildgroesseForm::OKClick);
    // editingFinished comes from Return or from losing the focus, not from setText, so the three
    // handlers can write into each other's fields without setting each other off.
    connect(MyBreite, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyBreiteExit);
    connect(MyHoehe, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyHoeheExit);
    connect(MyDPI, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyDPIExit);
    PrepareForm(this);
}

// Runs at each show, so the fields start again from the public values and not from what was typed
// before.
void TBildgroesseForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
    CenterOnMainForm(this);
}

void TBildgroesseForm::FormShow()
{
    for (QLabel *hinted : {SizeInfoText, ResInfoText})
        hinted->setToolTip(GetLangText(hinted == SizeInfoText ? "SizeInfo" : "ResInfo"));
    // Kept apart from the typed values, so repeated changes do not add up rounding errors in the
    // proportion. At least 1, because both serve as divisors.
    m_entryWidth = std::max(PixelWidth, 1);
    m_entryHeight = std::max(PixelHeight, 1);
    _Bildbreite->setText(QString::number(WidthMm));
    _Bildhoehe->setText(QString::number(HeightMm));
    _MaxBreite->setText(QString::number(PixelWidth));
    _MaxHoehe->setText(QString::number(PixelHeight));
    MyBreite->setText(QString::number(PixelWidth));
    MyHoehe->setText(QString::number(PixelHeight));
    // The resolution follows from the width alone: 1181 pixels on 100 mm are 1181 / 3.937, rounded
    // to 300 dpi.
    MyDPI->setText(QString::number(rounded(PixelWidth / (std::max(WidthMm, 1) * kInchPerMm))));
    ProportionalCB->setChecked(true);
    MyBreite->setFocus();
    MyBreite->selectAll();
}

// An unreadable width leaves the other fields as they are. With a proposal of 2000 x 1000, a width
// of 500 gives a height of 250 if the proportions are kept.
void TBildgroesseForm::MyBreiteExit()
{
    const int width = readField(MyBreite);
    if (width == 0)
        return;
    MyDPI->setText(QString::number(rounded(width / (std::max(WidthMm, 1) * kInchPerMm))));
    // The cast makes the product a double; as int, 50000 * 50000 would overflow.
    if (ProportionalCB->isChecked())
        MyHoehe->setText(QString::number(rounded(double(width) * m_entryHeight / m_entryWidth)));
}

// With free proportions a new height changes nothing else, since the dpi value hangs on the width.
// Otherwise the width follows the height, and the dpi value follows that new width.
void TBildgroesseForm::MyHoeheExit()
{
    const int height = readField(MyHoehe);
    if (height == 0 || !ProportionalCB->isChecked())
        return;
    const int width = rounded(double(height) * m_entryWidth / m_entryHeight);
    MyBreite->setText(QString::number(width));
    MyDPI->setText(QString::number(rounded(width / (std::max(WidthMm, 1) * kInchPerMm))));
}

// Works from the millimetres, not from the proposed pixels: 300 dpi on 100 x 50 mm give 1181 x
// 591. The lower bound matters for tiny charts: 1 dpi on 10 mm would round to 0 pixels.
void TBildgroesseForm::MyDPIExit()
{
    const int dpi = readField(MyDPI);
    if (dpi == 0)
        return;
    MyBreite->setText(QString::number(std::max(1, rounded(dpi * WidthMm * kInchPerMm))));
    if (ProportionalCB->isChecked())
        MyHoehe->setText(QString::number(std::max(1, rounded(dpi * HeightMm * kInchPerMm))));
}

void TBildgroesseForm::OKClick()
{
    // A field that still has the focus may hold a change not yet passed on to the others, so its
    // handler runs before anything is read.
    if (MyBreite->hasFocus())
        MyBreiteExit();
    else if (MyHoehe->hasFocus())
        MyHoeheExit();
    else if (MyDPI->hasFocus())
        MyDPIExit();
    // Checked in the order width, height, dpi; the first field without a usable number is reported
    // and the dialog stays open.
    for (QLineEdit *typed : {MyBreite, MyHoehe, MyDPI})
        if (readField(typed) == 0) {
            refuseField(typed, GetLangText("PictureSizeNoNumber"));
            return;
        }
    const QSize size(readField(MyBreite), readField(MyHoehe));
    // A negative Format skips the limits. A refusal is the key of the message text, which takes
    // the width and height as its two numbers.
    if (const char *refusal = Format >= 0 ? PictureSizeRefusal(Format, size) : nullptr) {
        refuseField(MyBreite, FormatLangTextIntInt(refusal, size.width(), size.height()));
        return;
    }
    // The public values change only here, after the last refusal, so a cancelled dialog still
    // holds the proposal.
    PixelWidth = size.width();
    PixelHeight = size.height();
    Dpi = readField(MyDPI);
    accept();
}

// The message comes first, so that the focus lands in the field once the box is closed. The text
// is selected, so typing replaces it.
void TBildgroesseForm::refuseField(QLineEdit *field, const QString &message)
{
    ShowAppMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
    field->selectAll();
}

// On cancel, chosen and dpi stay untouched. The fields must be filled before exec, because showing
// the form reads them.
bool AskPictureSize(QWidget *owner, QSize proposed, QSize sizeMm, QSize &chosen, int *dpi, int format)
{
    TBildgroesseForm form(owner);
    form.Format = format;
    form.PixelWidth = proposed.width();
    form.PixelHeight = proposed.height();
    form.WidthMm = sizeMm.width();
    form.HeightMm = sizeMm.height();
    if (form.exec() != QDialog::Accepted)
        return false;
    chosen = QSize(form.PixelWidth, form.PixelHeight);
    if (dpi)
        *dpi = form.Dpi;
    return true;
}
