// What the list writer needs of the page printer of the main window's print
// preview: text output with a current position, fonts, margins, header and footer,
// page borders and the document's start and end. The page printer implements it and
// registers itself with SetListPagePrinter; without one, preview output goes nowhere.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class TListPagePrinter
{
public:
    virtual ~TListPagePrinter() = default;

    // ---- document
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void SetPageOffset(int offset) = 0;
    virtual void NewPage() = 0;
    virtual int GetPageCount() const = 0;

    // ---- page set-up
    virtual void SetFont(const QString &family, int pointSize) = 0;
    virtual void SetMargins(double leftInch, double rightInch, double topInch, double bottomInch) = 0;
    /// Printable width in the printer's measure units (the header and footer formats use it).
    virtual double GetPrintableWidth() const = 0;
    /// Header or footer in the preview font: format ("^" and a width: one centred column) and text.
    virtual void SetHeader(const QString &format, const QString &text) = 0;
    virtual void SetFooter(const QString &format, const QString &text) = 0;
    /// The top and bottom border lines of every page (left and right stay as they are).
    virtual void SetTopBottomBorders(bool on) = 0;
    virtual bool HasTopBottomBorders() const = 0;

    // ---- text
    virtual void WideWrite(const QString &text) = 0;
    virtual void NewLine() = 0;
    virtual void SetBold(bool on) = 0;
    virtual void SetUnderline(bool on) = 0;
    virtual bool IsBold() const = 0;
    virtual bool IsUnderline() const = 0;
    virtual int TextWidth(const QString &text) const = 0;
    virtual int CurrentX() const = 0;
    virtual int CurrentY() const = 0;
    virtual void SetCurrentX(int x) = 0;
    virtual int GetIndent() const = 0;
    virtual void SetIndent(int pixels) = 0;
    /// Extra spacing between lines in the page printer's steps (the lists use 0 and 2).
    virtual void SetLineSpacing(int spacing) = 0;
    virtual int GetLineSpacing() const = 0;

    // ---- drawing (in the cursor's coordinates: right of the left margin, below the top margin)
    /// Height of the body font in pixels.
    virtual int FontHeight() const = 0;
    /// Fills the rectangle with the colour; the text written later has no background.
    virtual void FillRect(const QRect &rect, const QColor &colour) = 0;
    /// A line in the canvas's current pen.
    virtual void DrawLine(QPoint from, QPoint to) = 0;
};

/// The page printer of the preview; null until one registers. The caller keeps ownership.
TListPagePrinter *GetListPagePrinter();
void SetListPagePrinter(TListPagePrinter *printer);
