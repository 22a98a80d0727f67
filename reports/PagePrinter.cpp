// The page printer's geometry (units, paper, gutters, margins), fonts and the page list with
// the document's life cycle.
#include "reports/PagePrinter.h"

#include "platform/FontAdvances.h"
#include "platform/SaveFiles.h"

#include "platform/EmfPaintDevice.h"
#include "reports/PagePrinterPreview.h"

#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>

#include <cmath>

namespace
{
// Turns lengths in inches or millimetres into pixels of a reference device and keeps the list of
// recorded pages. Geometry is computed on demand from that device and the stored margins. One
// painter and its paint device are live at a time: CreateTempPage starts them, and FinishPrintPage
// ends them and files the recording unless it is a scratch page. BeginDoc, NewPage and EndDoc
// drive this cycle, or write to an output file instead. The canvas font and metrics depend on both
// font and device, so a change of either must lead to SetPixelsPerInch.
constexpr double kMillimetresPerInch = 25.4;

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value)
{
    const double r = std::nearbyint(value);
    // Converting an out-of-range double to int is undefined, so such values saturate. The negated
    // test also catches NaN, which fails both comparisons and ends as the minimum.
    if (!(r > -2147483648.0 && r < 2147483647.0))
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return int(r);
}
} // namespace

TPagePrinter::TPagePrinter(QWidget *parent) : QScrollArea(parent)
{
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    setWidgetResizable(false);
    m_shadowColor = palette().color(QPalette::Dark);
    m_box = new TPreviewBox(*this);
    setWidget(m_box);
    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setPointSizeF(10);
    m_headerFont = m_footerFont = m_font;
    // Creates the scratch page, whose setup already reads m_font, so the fonts must be set before
    // this.
    ResetPageList(false);
    FontChanged();
    // The margins start at the gutters, the smallest values their setters accept.
    m_marginLeft = GetGutterLeft();
    m_marginRight = GetGutterRight();
    m_marginTop = GetGutterTop();
    m_marginBottom = GetGutterBottom();
    UpdatePagePreviewSize();
}

TPagePrinter::~TPagePrinter()
{
    // The painter must end while its paint device still exists.
    FinishPrintPage();
}

// ---- reference device and units

const TReferenceDevice &TPagePrinter::Reference() const
{
    return m_reference ? *m_reference : GetReferenceDevice();
}

void TPagePrinter::SetReference(const TReferenceDevice &device)
{
    m_reference = device;
    // Outside a document the recorded pages are dropped and the margins and fonts fitted to the
    // new device. An open document keeps its pages and margins.
    if (!m_documentOpen) {
        ResetPageList(false);
        RefreshProperties();
    }
    UpdatePagePreviewSize();
}

double TPagePrinter::Inches(double length) const
{
    return m_measureUnit == muMillimeters ? length / kMillimetresPerInch : length;
}

double TPagePrinter::FromInches(double inches) const
{
    return m_measureUnit == muMillimeters ? inches * kMillimetresPerInch : inches;
}

int TPagePrinter::MeasureUnitsToPixelsH(double length) const
{
    // A device without a resolution counts as 300 dpi. At 600 dpi, 25.4 mm is 1 inch and gives 600
    // pixels.
    const int dpi = Reference().dpiX > 0 ? Reference().dpiX : 300;
    return RoundHalfEven(Inches(length) * dpi);
}

int TPagePrinter::MeasureUnitsToPixelsV(double length) const
{
    const int dpi = Reference().dpiY > 0 ? Reference().dpiY : 300;
    return RoundHalfEven(Inches(length) * dpi);
}

double TPagePrinter::PixelsToMeasureUnitsH(int pixels) const
{
    const int dpi = Reference().dpiX > 0 ? Reference().dpiX : 300;
    return FromInches(double(pixels) / dpi);
}

double TPagePrinter::PixelsToMeasureUnitsV(int pixels) const
{
    const int dpi = Reference().dpiY > 0 ? Reference().dpiY : 300;
    return FromInches(double(pixels) / dpi);
}

void TPagePrinter::SetMeasureUnit(TMeasureUnit unit)
{
    if (unit == m_measureUnit)
        return;
    const double factor = unit == muMillimeters ? kMillimetresPerInch : 1 / kMillimetresPerInch;
    // All four margins are converted before the unit switches, because the setters clamp against
    // limits expressed in the current unit. One inch becomes 25.4 mm.
    const double left = m_marginLeft * factor, right = m_marginRight * factor;
    const double top = m_marginTop * factor, bottom = m_marginBottom * factor;
    m_measureUnit = unit;
    SetMarginLeft(left);
    SetMarginRight(right);
    SetMarginTop(top);
    SetMarginBottom(bottom);
    m_pageBorderOffset *= factor;
    m_defaultColWidth *= factor;
    RefreshProperties();
    // A friendly footer has just been set again by RefreshProperties in the new unit; a format
    // given directly is converted here.
    if (m_friendlyFooter.isEmpty())
        m_footerFormat = ValidateFormatString(m_footerFormat, true);
    if (m_friendlyHeader.isEmpty())
        m_headerFormat = ValidateFormatString(m_headerFormat, true);
    m_tableFormat = ValidateFormatString(m_tableFormat, true);
}

// ---- paper, gutters and margins

double TPagePrinter::GetPhysicalPageWidth() const
{
    const TReferenceDevice &d = Reference();
    // Without a usable size or resolution the paper is assumed to be 8.5 inches or 210 mm wide, so
    // the fallback depends on the unit and is not a conversion.
    if (d.pageSize.width() <= 0 || d.dpiX <= 0)
        return m_measureUnit == muMillimeters ? 210 : 8.5;
    return PixelsToMeasureUnitsH(d.pageSize.width());
}

double TPagePrinter::GetPhysicalPageHeight() const
{
    const TReferenceDevice &d = Reference();
    if (d.pageSize.height() <= 0 || d.dpiY <= 0)
        return m_measureUnit == muMillimeters ? 297 : 11;
    return PixelsToMeasureUnitsV(d.pageSize.height());
}

double TPagePrinter::GetGutterLeft() const
{
    const TReferenceDevice &d = Reference();
    // An offset of zero is treated as unknown and replaced by a default gutter, so the result is
    // not zero on a device that reports none.
    if (d.printableOffset.x() == 0 || d.dpiX <= 0)
        return m_measureUnit == muMillimeters ? 6 : 0.25;
    return PixelsToMeasureUnitsH(d.printableOffset.x());
}

double TPagePrinter::GetGutterTop() const
{
    const TReferenceDevice &d = Reference();
    if (d.printableOffset.y() == 0 || d.dpiY <= 0)
        return m_measureUnit == muMillimeters ? 6 : 0.25;
    return PixelsToMeasureUnitsV(d.printableOffset.y());
}

double TPagePrinter::GetAvailablePageWidth() const
{
    return GetPhysicalPageWidth() - GetGutterLeft() - GetGutterRight();
}

double TPagePrinter::GetAvailablePageHeight() const
{
    return GetPhysicalPageHeight() - GetGutterTop() - GetGutterBottom();
}

double TPagePrinter::GetPrintableWidth() const
{
    return GetPhysicalPageWidth() - m_marginLeft - m_marginRight;
}

double TPagePrinter::GetPrintableHeight() const
{
    return GetPhysicalPageHeight() - m_marginTop - m_marginBottom;
}

int TPagePrinter::StartingLeft() const
{
    // Margins count from the paper's edge, but this position counts from the edge of the printable
    // area. A 1 inch margin with a 0.25 inch gutter gives 450 pixels at 600 dpi.
    return MeasureUnitsToPixelsH(m_marginLeft - GetGutterLeft());
}

int TPagePrinter::StartingRight() const
{
    return MeasureUnitsToPixelsH(m_marginRight - GetGutterRight());
}

int TPagePrinter::StartingTop() const
{
    return MeasureUnitsToPixelsV(m_marginTop - GetGutterTop());
}

int TPagePrinter::StartingBottom() const
{
    return MeasureUnitsToPixelsV(m_marginBottom - GetGutterBottom());
}

int TPagePrinter::PixelPrintWidth() const
{
    // The terms may be saturated ints, so the subtraction runs in 64 bits. Margins that overlap
    // would give a negative width, which becomes 0. On 8.5 inch paper with 0.25 inch gutters and 1
    // inch margins, 600 dpi gives 4800 - 450 - 450 = 3900.
    const qint64 w =
        qint64(MeasureUnitsToPixelsH(GetAvailablePageWidth())) - StartingLeft() - StartingRight();
    return int(std::clamp<qint64>(w, 0, std::numeric_limits<int>::max()));
}

int TPagePrinter::PixelPrintHeight() const
{
    const qint64 h =
        qint64(MeasureUnitsToPixelsV(GetAvailablePageHeight())) - StartingTop() - StartingBottom();
    return int(std::clamp<qint64>(h, 0, std::numeric_limits<int>::max()));
}

void TPagePrinter::ClampMargin(double &margin, double value, double low, double high, const char *side)
{
    if (m_documentOpen)
        throw EPagePrinter(std::string("Unable to change ") + side + " margin while printing");
    // Out-of-range values are adjusted silently. With 0.25 inch gutters on 8.5 inch paper, 0
    // becomes 0.25 and 9 becomes 8.25. The opposite margin is not considered, so two valid margins
    // can still overlap.
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
    margin = value;
    Invalidate();
}

void TPagePrinter::SetMarginTop(double value)
{
    ClampMargin(m_marginTop, value, GetGutterTop(), GetPhysicalPageHeight() - GetGutterBottom(), "top");
}

void TPagePrinter::SetMarginBottom(double value)
{
    ClampMargin(m_marginBottom, value, GetGutterBottom(), GetPhysicalPageHeight() - GetGutterTop(), "bottom");
}

void TPagePrinter::SetMarginLeft(double value)
{
    ClampMargin(m_marginLeft, value, GetGutterLeft(), GetPhysicalPageWidth() - GetGutterRight(), "left");
}

void TPagePrinter::SetMarginRight(double value)
{
    ClampMargin(m_marginRight, value, GetGutterRight(), GetPhysicalPageWidth() - GetGutterLeft(), "right");
}

void TPagePrinter::RefreshProperties()
{
    // The setters throw while a document is open. Otherwise passing each margin through its own
    // setter clamps it to the present paper and gutters.
    if (!m_documentOpen) {
        SetMarginLeft(m_marginLeft);
        SetMarginRight(m_marginRight);
        SetMarginTop(m_marginTop);
        SetMarginBottom(m_marginBottom);
    }
    FontChanged();
    if (!m_friendlyHeader.isEmpty())
        SetFriendlyHeader(m_friendlyHeader);
    if (!m_friendlyFooter.isEmpty())
        SetFriendlyFooter(m_friendlyFooter);
}

// ---- fonts

void TPagePrinter::SetFont(const QFont &font)
{
    m_font = font;
    FontChanged();
}

void TPagePrinter::FontChanged()
{
    // The line height is derived from the canvas font's pixel size, so that size must be updated
    // first.
    SetPixelsPerInch();
    SetLineSpacing(m_lineSpacing);
    if (m_autoHeaderFont)
        m_headerFont = m_font;
    if (m_autoFooterFont)
        m_footerFont = m_font;
}

void TPagePrinter::SetPixelsPerInch()
{
    // Point sizes count at the reference device's resolution, so text measures as printed.
    const int dpi = Reference().dpiY > 0 ? Reference().dpiY : 300;
    // A font sized in pixels reports a point size of -1 and is taken as 10 points.
    const double points = m_font.pointSizeF() > 0 ? m_font.pointSizeF() : 10;
    m_canvasFont = m_font;
    // 10 points at 600 dpi are 83.33, so 83 pixels. The floor of 1 is needed because Qt requires a
    // positive pixel size.
    m_canvasFont.setPixelSize(std::max(1, RoundHalfEven(points * dpi / 72.0)));
    // The cached metrics belong to the old font and device. They must go before Metrics is called
    // below, which builds them again.
    m_metrics.reset();
    m_advances = TFontAdvances::For(m_canvasFont, m_device.get());
    if (m_painter)
        m_painter->setFont(m_canvasFont);
    // Some fonts report a negative leading, which counts as none.
    m_externalLeading = std::max(0, int(std::lround(Metrics().leading())));
}

const QFontMetricsF &TPagePrinter::Metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(m_canvasFont, m_device.get());
    return *m_metrics;
}

void TPagePrinter::SetAutoHeaderFont(bool on)
{
    if (on == m_autoHeaderFont)
        return;
    m_autoHeaderFont = on;
    // Turning the option on copies the body font at once; turning it off leaves the header font as
    // it is.
    if (on)
        m_headerFont = m_font;
}

void TPagePrinter::SetAutoFooterFont(bool on)
{
    if (on == m_autoFooterFont)
        return;
    m_autoFooterFont = on;
    if (on)
        m_footerFont = m_font;
}

void TPagePrinter::SetLineSpacing(TLineSpacing spacing)
{
    m_lineSpacing = spacing;
    const int h = m_canvasFont.pixelSize();
    // The fractions use integer division. For 83 pixels the heights are 41, 83, 93, 124 and 166,
    // from half to double spacing.
    switch (spacing) {
    case lsHalfSpace:
        m_lineHeight = h / 2;
        break;
    case lsSingleSpace:
        m_lineHeight = h;
        break;
    case lsSingleAndAnEights:
        m_lineHeight = h + h / 8;
        break;
    case lsSingleAndAHalf:
        m_lineHeight = h + h / 2;
        break;
    case lsDoubleSpace:
        m_lineHeight = 2 * h;
        break;
    }
}

// ---- pages

void TPagePrinter::CreateTempPage()
{
    // Files the previous page under its own scratch flag, so this must come before the flag is set
    // for the new one.
    FinishPrintPage();
    m_pageIsScratch = true;
    const QSize size(std::max(1, MeasureUnitsToPixelsH(GetPhysicalPageWidth() - GetGutterRight())),
                     std::max(1, MeasureUnitsToPixelsV(GetPhysicalPageHeight() - GetGutterBottom())));
    m_device = std::make_unique<TEmfPaintDevice>(size, Reference());
    m_painter = std::make_unique<QPainter>(m_device.get());
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setBackgroundMode(Qt::TransparentMode);
    m_painter->setPen(QPen(Qt::black, 0));
    // A new painter starts without the canvas font, and the metrics must be measured on the new
    // device.
    SetPixelsPerInch();
}

void TPagePrinter::NewPrintPage()
{
    CreateTempPage();
    // Cleared only now, since CreateTempPage marks what it creates as scratch. From here on the
    // page counts in GetPageCount and will be filed.
    m_pageIsScratch = false;
}

void TPagePrinter::FinishPrintPage()
{
    if (m_painter) {
        // Recording must be finished before the metafile is taken and the device destroyed.
        m_painter->end();
        m_painter.reset();
    }
    if (m_device && !m_pageIsScratch)
        m_pages.push_back(m_device->metafile());
    m_device.reset();
    m_metrics.reset();
    m_pageIsScratch = true;
}

void TPagePrinter::ResetPageList(bool addFirstPage)
{
    // Marks the current page as scratch so that FinishPrintPage discards it instead of filing it.
    m_pageIsScratch = true;
    FinishPrintPage();
    m_pages.clear();
    m_pages.shrink_to_fit();
    m_pageNumber = 0;
    if (addFirstPage)
        NewPrintPage();
    else
        CreateTempPage();
}

QPainter &TPagePrinter::GetCanvas()
{
    return *m_painter;
}

int TPagePrinter::GetPageCount() const
{
    // The page being recorded counts as the last one, although it is not yet in m_pages.
    return int(m_pages.size()) + (m_device && !m_pageIsScratch ? 1 : 0);
}

const TMetafile &TPagePrinter::GetPages(int number) const
{
    if (number < 1 || number > GetPageCount())
        throw EPagePrinter("No page " + std::to_string(number));
    if (size_t(number) > m_pages.size())
        return m_device->metafile(); // the page being recorded, as far as it is
    // The reference points into the vector, so it must not be kept across a call that adds or
    // clears pages.
    return m_pages[size_t(number - 1)];
}

void TPagePrinter::BeginDoc()
{
    // Must run before the document is marked open, because the margins can no longer be set after
    // that.
    RefreshProperties();
    m_documentOpen = true;
    m_inHeaderFooter = false;
    if (m_printToFile) {
        m_outputFile = std::make_unique<QSaveFile>(m_fileName);
        if (!m_outputFile->open(QIODevice::WriteOnly)) {
            m_outputFile.reset();
            // Undone before throwing; otherwise the margins, file name and similar settings would
            // stay locked.
            m_documentOpen = false;
            throw EPagePrinter("Unable to open " + m_fileName.toStdString());
        }
    } else {
        ResetPageList(true);
    }
    SetPixelsPerInch();
    // ResetPageList has set the number to 0, so it is set after that call and before the first
    // page is processed.
    m_pageNumber = 1;
    DoNewPageProcessing();
}

int TPagePrinter::NewPage()
{
    // In file mode a form feed separates the pages and no new page is recorded.
    if (m_printToFile && m_outputFile)
        WriteToFile(QStringLiteral("\f\r\n"));
    else
        NewPrintPage();
    ++m_pageNumber;
    DoNewPageProcessing();
    return m_pageNumber;
}

void TPagePrinter::EndDoc()
{
    m_documentOpen = false;
    if (m_outputFile) {
        // The old file stays when the new one cannot be written in full.
        std::unique_ptr<QSaveFile> file = std::move(m_outputFile);
        if (!CommitSaveFile(*file))
            throw EPagePrinter("Unable to write " + m_fileName.toStdString());
        return;
    }
    FinishPrintPage();
    // Leaves a live scratch canvas behind, so GetCanvas and text measuring still work between
    // documents.
    CreateTempPage();
    if (GetPageCount() > 0)
        SetPageNumber(1);
    UpdatePagePreviewSize();
    Invalidate();
}

void TPagePrinter::Clear()
{
    if (m_documentOpen)
        throw EPagePrinter("Can't clear contents while printing");
    ResetPageList(false);
    UpdatePagePreviewSize();
    Invalidate();
}

bool TPagePrinter::GetPrinting() const
{
    // In file mode the open output file decides, not the document flag.
    return m_printToFile ? m_outputFile != nullptr : m_documentOpen;
}

void TPagePrinter::SetPageNumber(int number)
{
    if (number >= 1 && number <= GetPageCount()) {
        m_pageNumber = number;
        UpdatePagePreviewSize();
        Invalidate();
        return;
    }
    if (GetPageCount() > 0)
        throw EPagePrinter("PageNumber must be between 1 and " + std::to_string(GetPageCount()));
    // With no pages, any number is accepted and stored as 0.
    m_pageNumber = 0;
}

void TPagePrinter::SetPageOffset(int offset)
{
    m_pageOffset = offset;
    UpdatePagePreviewSize();
    Invalidate();
}

QString TPagePrinter::GetTitle() const
{
    const QString title = TargetPrinter().docName();
    return title.isEmpty() ? QStringLiteral("<Unknown>") : title;
}

void TPagePrinter::SetTitle(const QString &title)
{
    TargetPrinter().setDocName(title);
}

QPageLayout::Orientation TPagePrinter::GetOrientation() const
{
    return TargetPrinter().pageLayout().orientation();
}

void TPagePrinter::SetOrientation(QPageLayout::Orientation orientation)
{
    if (m_documentOpen)
        throw EPagePrinter("Unable to change orientation while printing");
    TargetPrinter().setPageOrientation(orientation);
    // The shared reference device is reset only if this object uses it and the orientation went to
    // the program's printer.
    if (!m_reference && !m_targetPrinter)
        ResetReferenceDevice();
    UpdatePagePreviewSize();
    Invalidate();
}

QPrinter &TPagePrinter::TargetPrinter() const
{
    return m_targetPrinter ? *m_targetPrinter : GetProgramPrinter();
}

void TPagePrinter::SetPrintToFile(bool on)
{
    if (on == m_printToFile)
        return;
    if (m_documentOpen)
        throw EPagePrinter("Can't change PrintToFile while printing");
    m_printToFile = on;
}

void TPagePrinter::SetFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Compared before the check for an open document, so setting the same name again is allowed
    // while printing.
    if (trimmed == m_fileName)
        return;
    if (m_documentOpen)
        throw EPagePrinter("Can't change FileName while printing");
    m_fileName = trimmed;
}

void TPagePrinter::SetPrintFromPage(int page)
{
    if (page == m_printFromPage)
        return;
    m_printFromPage = page;
    // Keeps the range in order by moving the other end: with pages 2 to 3, a new start of 5 gives
    // 5 to 5.
    if (m_printToPage < page)
        m_printToPage = page;
}

void TPagePrinter::SetPrintToPage(int page)
{
    if (page == m_printToPage)
        return;
    m_printToPage = page;
    // The same rule from the other side: with pages 5 to 8, a new end of 3 gives 3 to 3.
    if (page < m_printFromPage)
        m_printFromPage = page;
}
