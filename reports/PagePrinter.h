// The page printer: records a document of pages (one metafile each, made for the program's
// printer), writes text through a cursor with line wrapping, tables, header, footer and page
// borders, shows one page as a zoomable preview (it is itself the scroll area) and prints the
// pages with copies, collation, a page range and a progress dialog.
//
// Where the members of TPagePrinter are defined:
//   PagePrinter.cpp         geometry, fonts, the page list and the document's life cycle
//   PagePrinterText.cpp     the text cursor, line advance, wrapping, the text-file mode
//   PagePrinterTable.cpp    table lines, header and footer, the start of a page
//   PagePrinterPreview.cpp  the zoomable preview
//   PagePrinterPrint.cpp    the print run
#pragma once

#include "foundation/Alignment.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class QPainter;
class QPrinter;
class QSaveFile;
class TEmfPaintDevice;
class TFontAdvances;
class TPPPrnPrgDlg;
class TPreviewBox;

/// A refused or failed page printer operation; the message is a fixed English text.
class EPagePrinter : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Raised to abandon a print run ("Printing Cancelled").
class ECancelPrinting : public EPagePrinter
{
public:
    ECancelPrinting() : EPagePrinter("Printing Cancelled") {}
};

enum TMeasureUnit : quint8 { muInches, muMillimeters };
enum TLineSpacing : quint8 {
    lsHalfSpace,
    lsSingleSpace,
    lsSingleAndAnEights,
    lsSingleAndAHalf,
    lsDoubleSpace
};
enum TPageBorder : quint8 { pbTop = 1, pbBottom = 2, pbLeft = 4, pbRight = 8 };
enum TZoomLocation : quint8 { zlTopLeft, zlTopCenter, zlCenter, zlDefault };
enum TGradientOrientation : quint8 { goHorizontal, goVertical };

/// The largest zoom of the preview, in per cent.
inline constexpr int MaxZoomPercent = 6400;

/// Zoom that fits a page of pagePixels printer pixels into `client` screen pixels, leaving room
/// for a scroll bar of `scrollBar` pixels and the shadow; at least 1 %.
int ZoomForClientExtent(int client, int scrollBar, int shadowOffset, double scaleFactor, int pagePixels);

class TPagePrinter : public QScrollArea
{
    Q_OBJECT
public:
    explicit TPagePrinter(QWidget *parent = nullptr);
    ~TPagePrinter() override;

    // ---- reference device and units
    /// The device pages are made for: the program's printer unless one was set (tests, charts).
    const TReferenceDevice &Reference() const;
    void SetReference(const TReferenceDevice &device);
    int MeasureUnitsToPixelsH(double length) const;
    int MeasureUnitsToPixelsV(double length) const;
    double PixelsToMeasureUnitsH(int pixels) const;
    double PixelsToMeasureUnitsV(int pixels) const;
    TMeasureUnit GetMeasureUnit() const { return m_measureUnit; }
    void SetMeasureUnit(TMeasureUnit unit);

    // ---- paper, gutters and margins (in the measure unit)
    double GetPhysicalPageWidth() const;
    double GetPhysicalPageHeight() const;
    double GetGutterLeft() const;
    double GetGutterRight() const { return GetGutterLeft(); }
    double GetGutterTop() const;
    double GetGutterBottom() const { return GetGutterTop(); }
    double GetAvailablePageWidth() const;
    double GetAvailablePageHeight() const;
    double GetPrintableWidth() const;
    double GetPrintableHeight() const;
    int StartingLeft() const;
    int StartingRight() const;
    int StartingTop() const;
    int StartingBottom() const;
    int PixelPrintWidth() const;
    int PixelPrintHeight() const;
    double GetMarginLeft() const { return m_marginLeft; }
    double GetMarginRight() const { return m_marginRight; }
    double GetMarginTop() const { return m_marginTop; }
    double GetMarginBottom() const { return m_marginBottom; }
    void SetMarginLeft(double value);
    void SetMarginRight(double value);
    void SetMarginTop(double value);
    void SetMarginBottom(double value);
    double GetPageBorderOffset() const { return m_pageBorderOffset; }
    void SetPageBorderOffset(double value) { m_pageBorderOffset = value; }
    double GetDefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(double value) { m_defaultColWidth = value; }
    /// Re-applies what depends on the printer: margins, font size, line height, friendly texts.
    void RefreshProperties();

    // ---- fonts
    const QFont &Font() const { return m_font; }
    /// The body font (family, point size, style); the next text is written in it.
    void SetFont(const QFont &font);
    const QFont &GetHeaderFont() const { return m_headerFont; }
    const QFont &GetFooterFont() const { return m_footerFont; }
    void SetHeaderFont(const QFont &font) { m_headerFont = font; }
    void SetFooterFont(const QFont &font) { m_footerFont = font; }
    bool GetAutoHeaderFont() const { return m_autoHeaderFont; }
    bool GetAutoFooterFont() const { return m_autoFooterFont; }
    void SetAutoHeaderFont(bool on);
    void SetAutoFooterFont(bool on);

    // ---- pages and document
    void BeginDoc();
    int NewPage();
    void EndDoc();
    void Clear();
    bool GetPrinting() const;
    /// Finished pages and, while a document is open, the page being recorded.
    int GetPageCount() const;
    /// The page (1-based); the scratch page's recording is not among them.
    const TMetafile &GetPages(int number) const;
    int GetPageNumber() const { return m_pageNumber; }
    void SetPageNumber(int number);
    int GetPageOffset() const { return m_pageOffset; }
    void SetPageOffset(int offset);
    /// The painter of the page being recorded (a scratch page outside a document).
    QPainter &GetCanvas();
    QPoint GetCanvasPosition() const { return {StartingLeft() + CurrentX, StartingTop() + CurrentY}; }
    QString GetTitle() const;
    void SetTitle(const QString &title);
    QPageLayout::Orientation GetOrientation() const;
    void SetOrientation(QPageLayout::Orientation orientation);

    // ---- text (cursor in printer pixels right of the left margin and below the top margin)
    int CurrentX = 0;
    int CurrentY = 0;
    int GetLineNumber() const { return m_lineNumber; }
    int GetIndent() const { return m_indent; }
    void SetIndent(int pixels) { m_indent = pixels; }
    int GetLineHeight() const { return m_lineHeight; }
    /// Height of the body font on the page, in printer pixels.
    int GetFontPixels() const { return m_canvasFont.pixelSize(); }
    TLineSpacing GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(TLineSpacing spacing);
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = true;
    int TabSize = 8;
    void WideWrite(const QString &text);
    void WideWriteLine(const QString &text);
    void WriteLineAligned(TAlignment alignment, const QString &text);
    void WriteLines(bool useTableFormat);
    int NewLine();
    bool PrevLine();
    void WideSplitLineAndPrint(const QString &text, bool writing);
    /// Splits off into `line` the first piece of `rest` that fits maxWidth (up to a line break).
    void WideSplitLine(QString &line, QString &rest, int maxWidth) const;
    /// Whether the text's first word is longer than `maxWidth`, so that fitting it there cuts it.
    bool FirstWordCut(const QString &text, int maxWidth) const;
    QString WideGetClippedLine(const QString &text, int maxWidth) const;
    void WideTextOut(int x, int y, const QString &text);
    int WideTextWidth(const QString &text) const;
    int WideTextHeight() const;
    QStringList &GetLines() { return m_lines; }
    bool TextOutFailed() const { return m_textOutFailed; }
    std::function<void()> OnNewLine;
    std::function<void()> OnNewPage;

    // ---- tables, header and footer
    QByteArray GetTableFormat() const { return m_tableFormat; }
    QByteArray GetHeaderFormat() const { return m_headerFormat; }
    QByteArray GetFooterFormat() const { return m_footerFormat; }
    void SetTableFormat(const QByteArray &format) { m_tableFormat = ValidateFormatString(format, false); }
    void SetHeaderFormat(const QByteArray &format) { m_headerFormat = ValidateFormatString(format, false); }
    void SetFooterFormat(const QByteArray &format) { m_footerFormat = ValidateFormatString(format, false); }
    QString GetHeader() const { return m_header; }
    QString GetFooter() const { return m_footer; }
    void SetHeader(const QString &text) { m_header = text; }
    void SetFooter(const QString &text) { m_footer = text; }
    QByteArray GetFriendlyHeader() const { return m_friendlyHeader; }
    QByteArray GetFriendlyFooter() const { return m_friendlyFooter; }
    void SetFriendlyHeader(const QByteArray &text);
    void SetFriendlyFooter(const QByteArray &text);
    bool TableGrid = false;
    char TokenSeparator = '|';
    quint8 GetPageBorders() const { return m_pageBorders; }
    void SetPageBorders(quint8 borders) { m_pageBorders = borders; }
    void WriteTableLine(const QString &text);
    void WriteTableGrid(int width, bool top, bool bottom);
    void ParseFormatToken(QByteArray &token, TAlignment &alignment, double &width) const;
    QByteArray ValidateFormatString(const QByteArray &format, bool convert) const;
    QString ExpandLogicalFields(const QString &text) const;
    void ExpandFriendlyFormat(const QByteArray &text, bool header);

    // ---- text-file mode
    bool GetPrintToFile() const { return m_printToFile; }
    void SetPrintToFile(bool on);
    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString &name);

    // ---- preview
    int MeasureUnitsToScreenPixels(double length, bool across) const;
    int ScaleValue(double length, bool across) const;
    double GetScaleFactor(bool across) const;
    int GetPreviewPagePixels(bool across) const;
    int GetPreviewPagePixelsH() const { return GetPreviewPagePixels(true); }
    int GetPreviewPagePixelsV() const { return GetPreviewPagePixels(false); }
    int GetZoomPercent() const { return m_zoomPercent; }
    void SetZoomPercent(int percent);
    void ZoomToWidth();
    void ZoomToHeight();
    void ZoomToFit();
    void UpdatePagePreviewSize();
    /// Paints the preview into the preview box; only `area` (box pixels) is replayed.
    void PaintPreview(QPainter &painter, const QRect &area);
    TZoomLocation ZoomLocation = zlTopLeft;
    QColor GetShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor &colour);
    int GetShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(int offset);
    bool GetShowMargins() const { return m_showMargins; }
    void SetShowMargins(bool on);
    bool GetGradientBackground() const { return m_gradientBackground; }
    void SetGradientBackground(bool on);
    void Invalidate();
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    QWidget *PreviewBox() const;

    // ---- printing
    /// Sends the pages to the target printer; false when the run was cancelled.
    bool Print();
    /// The printer Print sends to; null: the program's printer.
    void SetTargetPrinter(QPrinter *printer) { m_targetPrinter = printer; }
    int GetCopies() const { return m_copies; }
    void SetCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
    bool GetCollate() const { return m_collate; }
    void SetCollate(bool on) { m_collate = on; }
    int GetPrintFromPage() const { return m_printFromPage; }
    int GetPrintToPage() const { return m_printToPage; }
    void SetPrintFromPage(int page);
    void SetPrintToPage(int page);
    bool AbortOnCancel = false;
    bool ShowProgress = true;
    bool ShowCancel = true;
    QString ProgressMessage;
    /// Writes the progress dialog's texts for a sheet, or closes it for "<FINISH>".
    void UpdateProgressDlg(const QString &message, int page, int first, int last);
    void OnCancelPrinting() { m_printCancelled = true; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    double Inches(double length) const;
    double FromInches(double inches) const;
    void ClampMargin(double &margin, double value, double low, double high, const char *side);
    void FontChanged();
    void SetPixelsPerInch();
    const QFontMetricsF &Metrics() const;
    void CreateTempPage();
    void NewPrintPage();
    void FinishPrintPage();
    void ResetPageList(bool addFirstPage);
    void DoNewPageProcessing();
    void WriteHeaderOrFooter(const QString &text, const QByteArray &format, const QFont &font, bool header);
    void DrawPageBorders();
    void PageBreakTest();
    void WriteToFile(const QString &text);
    int BlankWidth() const;
    void PrintSheet(QPainter &painter, QPrinter &printer, int page, int first, int last, bool lastSheet);
    QPrinter &TargetPrinter() const;

    std::optional<TReferenceDevice> m_reference;
    TMeasureUnit m_measureUnit = muInches;
    double m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0, m_marginBottom = 0;
    double m_pageBorderOffset = 0;
    double m_defaultColWidth = 0;
    QFont m_font;
    QFont m_headerFont;
    QFont m_footerFont;
    bool m_autoHeaderFont = true;
    bool m_autoFooterFont = true;
    QFont m_canvasFont;
    mutable std::optional<QFontMetricsF> m_metrics;
    /// Advance widths of single characters per canvas font, so measuring does not shape text.
    std::shared_ptr<TFontAdvances> m_advances;
    /// The character's advance in the canvas font; negative when the text must be measured whole.
    double CharAdvance(QChar c) const;
    int m_externalLeading = 0;

    std::vector<TMetafile> m_pages;
    std::unique_ptr<TEmfPaintDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_pageIsScratch = true;
    bool m_documentOpen = false;
    bool m_inHeaderFooter = false;
    int m_pageNumber = 0;
    int m_pageOffset = 0;
    int m_lineNumber = 0;
    int m_indent = 0;
    int m_lineHeight = 0;
    TLineSpacing m_lineSpacing = lsSingleSpace;
    QString m_title;
    bool m_textOutFailed = false;
    QStringList m_lines;

    QByteArray m_tableFormat, m_headerFormat, m_footerFormat;
    QString m_header, m_footer;
    QByteArray m_friendlyHeader, m_friendlyFooter;
    quint8 m_pageBorders = 0;

    bool m_printToFile = false;
    QString m_fileName;
    std::unique_ptr<QSaveFile> m_outputFile;

    TPreviewBox *m_box = nullptr;
    int m_zoomPercent = 25;
    QColor m_shadowColor;
    int m_shadowOffset = 5;
    bool m_showMargins = true;
    bool m_gradientBackground = true;
    int m_updateCount = 0;

    QPrinter *m_targetPrinter = nullptr;
    int m_copies = 1;
    bool m_collate = true;
    int m_printFromPage = 0;
    int m_printToPage = 0;
    bool m_printCancelled = false;
    QPointer<TPPPrnPrgDlg> m_progressDialog;
};

// ---- text helpers
QString ExpandTabsAsSpaces(const QString &text, int tabSize);
QString WideStripBackToWhiteSpace(const QString &text);
/// The pieces between separators, always including the last (an empty text gives one piece).
QStringList WideTokenizeString(const QString &text, QChar separator);
