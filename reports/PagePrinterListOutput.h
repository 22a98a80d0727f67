// The list writer's view of the page printer: the preview's text, fonts, margins, header,
// footer and borders as the list writer asks for them.
#pragma once

#include "reports/ListPagePrinter.h"

#include <functional>

class TPagePrinter;

class TPagePrinterListOutput : public TListPagePrinter
{
public:
    /// Writes into the page printer `printer` gives (made when first needed).
    explicit TPagePrinterListOutput(std::function<TPagePrinter &()> printer) : m_printer(std::move(printer))
    {
    }

    void BeginDoc() override;
    void EndDoc() override;
    void SetPageOffset(int offset) override;
    void NewPage() override;
    int GetPageCount() const override;
    void SetFont(const QString &family, int pointSize) override;
    void SetMargins(double leftInch, double rightInch, double topInch, double bottomInch) override;
    double GetPrintableWidth() const override;
    void SetHeader(const QString &format, const QString &text) override;
    void SetFooter(const QString &format, const QString &text) override;
    void SetTopBottomBorders(bool on) override;
    bool HasTopBottomBorders() const override;
    void WideWrite(const QString &text) override;
    void NewLine() override;
    void SetBold(bool on) override;
    void SetUnderline(bool on) override;
    bool IsBold() const override;
    bool IsUnderline() const override;
    int TextWidth(const QString &text) const override;
    int CurrentX() const override;
    int CurrentY() const override;
    void SetCurrentX(int x) override;
    int GetIndent() const override;
    void SetIndent(int pixels) override;
    void SetLineSpacing(int spacing) override;
    int GetLineSpacing() const override;
    int FontHeight() const override;
    void FillRect(const QRect &rect, const QColor &colour) override;
    void DrawLine(QPoint from, QPoint to) override;

private:
    TPagePrinter &P() const { return m_printer(); }
    std::function<TPagePrinter &()> m_printer;
};
