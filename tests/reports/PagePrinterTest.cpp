// The page printer on the fixed reference device (Letter, 600 dpi, 0.25-inch gutters): page
// geometry and units, pages and the document, the text cursor with wrapping and page breaks,
// table lines, header and footer fields, the preview's zoom, and the text-file mode.
#include "reports/PagePrinter.h"
#include "platform/MetafilePlayer.h"
#include "reports/PPPrnPrgDlg.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class PagePrinterTest : public ::testing::Test
{
protected:
    PagePrinterTest() { printer.SetReference(TReferenceDevice::Fixed()); }

    /// The rows (canvas y) in which something dark is drawn at canvas column x of the page.
    static std::vector<int> DarkRows(const TMetafile &page, int x, int fromY, int toY)
    {
        QImage image(3, toY - fromY, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(-(x - 1), -fromY);
            PlayMetafile(painter, page, page.deviceFrame());
        }
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(1, y)) < 128)
                rows.push_back(fromY + y);
        return rows;
    }

    TPagePrinter printer;
};

TEST_F(PagePrinterTest, FiguresOfTheFixedDeviceAndAScreenOf96Dpi)
{
    ASSERT_EQ(printer.PreviewBox()->logicalDpiX(), 96);
    printer.SetZoomPercent(25);
    EXPECT_EQ(printer.GetScaleFactor(true), 6.25);
    EXPECT_EQ(printer.GetPreviewPagePixelsH(), 204);
    EXPECT_EQ(printer.GetPreviewPagePixelsV(), 264);
    EXPECT_EQ(ZoomForClientExtent(800, 17, 5, 6.25, 5100), 94);

    // A top border 0.1 inch off: 60 pixels above the text area, 4 pixels wide.
    printer.SetMarginTop(1);
    printer.SetPageBorderOffset(0.1);
    printer.SetPageBorders(pbTop);
    printer.BeginDoc();
    printer.EndDoc();
    const int top = printer.StartingTop();
    EXPECT_EQ(top, 450);
    const std::vector<int> rows =
        DarkRows(printer.GetPages(1), printer.StartingLeft() + 100, top - 80, top - 40);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), top - 62);

    // "{$PAGE}" on page 3 with offset 9.
    printer.SetPageOffset(9);
    printer.BeginDoc();
    printer.NewPage();
    printer.NewPage();
    EXPECT_EQ(printer.ExpandLogicalFields(QStringLiteral("- {$PAGE} -")), QStringLiteral("- 12 -"));
    printer.EndDoc();

    // The ampersand form on a printable width of 7.5 inches.
    printer.SetMarginTop(0.5);
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(0.5);
    ASSERT_DOUBLE_EQ(printer.GetPrintableWidth(), 7.5);
    printer.SetFriendlyHeader("&lLeft&cMiddle&rRight && more");
    EXPECT_EQ(printer.GetHeader(), QStringLiteral("Left|Middle|Right & more"));
    EXPECT_EQ(printer.GetHeaderFormat(), QByteArray("<2.5|^2.5|>2.5"));
    printer.SetFriendlyFooter("plain");
    EXPECT_EQ(printer.GetFooterFormat(), QByteArray("<7.5"));

    // Margins of 0.25 inches in millimetres, and a table column with them.
    printer.SetMarginLeft(0.25);
    printer.SetTableFormat("<1");
    printer.SetMeasureUnit(muMillimeters);
    EXPECT_NEAR(printer.GetMarginLeft(), 6.35, 1e-9);
    EXPECT_EQ(printer.GetTableFormat(), QByteArray("<25.4"));

    // Three pages: the page number must lie in their range.
    printer.BeginDoc();
    printer.NewPage();
    printer.NewPage();
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageNumber(), 1);
    try {
        printer.SetPageNumber(0);
        ADD_FAILURE() << "no error";
    } catch (const EPagePrinter &e) {
        EXPECT_STREQ(e.what(), "PageNumber must be between 1 and 3");
    }
    printer.SetCopies(0);
    EXPECT_EQ(printer.GetCopies(), 1);
}

TEST_F(PagePrinterTest, GeometryClampsMarginsAndLocksThemWhileADocumentIsOpen)
{
    EXPECT_DOUBLE_EQ(printer.GetPhysicalPageWidth(), 8.5);
    EXPECT_DOUBLE_EQ(printer.GetGutterTop(), 0.25);
    printer.SetMarginLeft(0.1);
    EXPECT_DOUBLE_EQ(printer.GetMarginLeft(), 0.25);
    printer.SetMarginTop(20);
    EXPECT_DOUBLE_EQ(printer.GetMarginTop(), 10.75);
    EXPECT_EQ(printer.PixelPrintHeight(), 0); // no room left: width and height never negative
    printer.SetMarginTop(1);
    printer.BeginDoc();
    EXPECT_THROW(printer.SetMarginTop(2), EPagePrinter);
    EXPECT_THROW(printer.Clear(), EPagePrinter);
    EXPECT_DOUBLE_EQ(printer.GetMarginTop(), 1);
    printer.EndDoc();
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(printer.GetPageCount(), 1); // a new document discards the old pages
    printer.SetFileName(QStringLiteral("  list.txt "));
    EXPECT_EQ(printer.GetFileName(), QStringLiteral("list.txt"));
}

TEST_F(PagePrinterTest, SplittingALineTakesWholeWordsAndOneBreak)
{
    const int room = printer.WideTextWidth(QStringLiteral("hello w"));
    struct Case {
        const char *text;
        int width;
        const char *line;
        const char *rest;
    } cases[] = {
        {"hello world", room, "hello ", "world"},
        {"hello\nworld", 100000, "hello", "world"},
        {"hello\r\nworld", 100000, "hello", "world"},
        {"a\rb", 100000, "a", "b"},
        {"abcdefghijkl", room, "abcdefg", "hijkl"}, // a word wider than the room is broken
        {"abc", 0, "a", "bc"},                      // no room: one character all the same
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString line;
        QString rest = QString::fromLatin1(c.text);
        printer.WideSplitLine(line, rest, c.width);
        EXPECT_EQ(line, QLatin1String(c.line));
        EXPECT_EQ(rest, QLatin1String(c.rest));
    }
    EXPECT_EQ(ExpandTabsAsSpaces(QStringLiteral("abc\tx"), 8), QStringLiteral("abc     x"));
    EXPECT_EQ(ExpandTabsAsSpaces(QStringLiteral("\tx"), 8), QStringLiteral("        x"));
}

TEST_F(PagePrinterTest, WritingWrapsBreaksLinesAndPagesAndAlwaysEnds)
{
    printer.SetIndent(30);
    printer.BeginDoc();
    printer.WideWrite(QStringLiteral("first\nsecond"));
    EXPECT_EQ(printer.GetLineNumber(), 1);
    EXPECT_EQ(printer.CurrentX, 30 + printer.WideTextWidth(QStringLiteral("second")));

    // Two words of which only the first and its blank fit: the second starts the next line.
    printer.NewLine();
    printer.CurrentX = printer.PixelPrintWidth() - printer.WideTextWidth(QStringLiteral("one tw"));
    printer.WideWrite(QStringLiteral("one two"));
    EXPECT_EQ(printer.GetLineNumber(), 3);
    EXPECT_EQ(printer.CurrentX, 30 + printer.WideTextWidth(QStringLiteral("two")));

    // A word written on its own that does not fit the room left starts the next line whole,
    // a word longer than a whole line is the only one cut.
    printer.NewLine();
    printer.CurrentX = printer.PixelPrintWidth() - printer.WideTextWidth(QStringLiteral("Ho"));
    int line = printer.GetLineNumber();
    printer.WideWrite(QStringLiteral("Horne"));
    EXPECT_EQ(printer.GetLineNumber(), line + 1);
    EXPECT_EQ(printer.CurrentX, 30 + printer.WideTextWidth(QStringLiteral("Horne")));
    const QString longWord(printer.PixelPrintWidth() / std::max(1, printer.WideTextWidth(QStringLiteral("x"))) * 3 / 2,
                           u'x');
    printer.CurrentX = printer.PixelPrintWidth() / 2;
    line = printer.GetLineNumber();
    printer.WideWrite(longWord);
    EXPECT_EQ(printer.GetLineNumber(), line + 2) << "moved down once, then cut at the line's end";
    printer.NewLine();

    // A line whose bottom would reach the end of the text area goes to the next page.
    printer.CurrentY = printer.PixelPrintHeight() - printer.GetLineHeight();
    printer.CurrentX = 200;
    printer.WideWrite(QStringLiteral("x"));
    EXPECT_EQ(printer.GetPageCount(), 2);
    EXPECT_EQ(printer.CurrentY, 0);
    EXPECT_EQ(printer.CurrentX, 200 + printer.WideTextWidth(QStringLiteral("x")));

    // Without wrapping, a fitting text with a line break is written up to the break.
    printer.WordWrap = false;
    printer.CurrentX = 0;
    printer.WideWrite(QStringLiteral("abc\ndef"));
    EXPECT_EQ(printer.CurrentX, printer.WideTextWidth(QStringLiteral("abc")));
    printer.WordWrap = true;

    // An indent wider than the text area: one character a line, and the write ends.
    printer.SetIndent(printer.PixelPrintWidth() + 100);
    printer.NewLine();
    printer.WideWrite(QStringLiteral("ab cd"));
    EXPECT_LT(printer.GetPageCount(), 5);
    printer.SetIndent(0);

    // Centred whole lines, and no going up from the first line.
    printer.NewPage();
    EXPECT_FALSE(printer.PrevLine());
    printer.Alignment = taCenter;
    printer.WideWriteLine(QStringLiteral("mid"));
    EXPECT_EQ(printer.GetLineNumber(), 1);
    printer.EndDoc();
}

TEST_F(PagePrinterTest, TableCellsWrapInTheirColumnsAndNarrowColumnsEnd)
{
    printer.BeginDoc();
    struct Case {
        const char *format;
        const char *text;
        int lines; // lines the table line takes, its line advance included
    } cases[] = {
        {"<1|>1", "a|b", 1},  {"<1|>1", "aaaa bbbb cccc dddd eeee|b", 3}, // 12 characters a row in one inch
        {"<0", "abc", 3},                                                 // width 0: one character a row
        {"", "abc", 3},       // no format: one column of the default width 0
        {"^1|x", "a|b|c", 1}, // a width that is no number, an ignored cell
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        printer.SetTableFormat(c.format);
        const int before = printer.GetLineNumber();
        printer.WriteTableLine(QString::fromLatin1(c.text));
        EXPECT_EQ(printer.GetLineNumber() - before, c.lines);
    }
    printer.EndDoc();
}

TEST_F(PagePrinterTest, HeaderAndFooterLeaveTheBodyAsItWas)
{
    printer.SetMarginTop(1);
    printer.SetMarginBottom(1);
    printer.SetHeader(QStringLiteral("Title"));
    printer.SetHeaderFormat("^8");
    printer.SetFooter(QStringLiteral("- {$PAGE} -"));
    printer.SetFooterFormat("^8");
    printer.TableGrid = true;
    printer.SetTableFormat("<2");
    QFont bold = printer.Font();
    bold.setBold(true);
    printer.SetHeaderFont(bold);
    printer.SetAutoHeaderFont(false);
    int pages = 0;
    printer.OnNewPage = [&pages] { ++pages; };
    printer.BeginDoc();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(printer.CurrentY, 0);
    EXPECT_EQ(printer.GetLineNumber(), 0);
    EXPECT_EQ(printer.GetTableFormat(), QByteArray("<2"));
    EXPECT_TRUE(printer.TableGrid);
    EXPECT_FALSE(printer.Font().bold());
    printer.NewPage();
    EXPECT_EQ(pages, 2);
    printer.EndDoc();
}

TEST_F(PagePrinterTest, ZoomStaysWithinItsBoundsWhateverTheWindow)
{
    EXPECT_EQ(ZoomForClientExtent(10, 17, 5, 6.25, 5100), 1);
    EXPECT_EQ(ZoomForClientExtent(100000, 0, 5, 6.25, 5100), MaxZoomPercent);
    printer.SetZoomPercent(100000);
    EXPECT_EQ(printer.GetZoomPercent(), MaxZoomPercent);
    EXPECT_EQ(printer.GetPreviewPagePixelsH(), 816 * 64);
    printer.show();
    printer.resize(12, 12);
    QApplication::processEvents();
    printer.ZoomToWidth();
    EXPECT_EQ(printer.GetZoomPercent(), 1);
    printer.resize(900, 300);
    QApplication::processEvents();
    printer.ZoomToFit(); // a wide window fits the height
    EXPECT_LE(printer.GetPreviewPagePixelsV(), printer.viewport()->height());
}

TEST_F(PagePrinterTest, TheTextFileIsUtf8AndAFailedFileLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.txt"));
    printer.SetPrintToFile(true);
    printer.SetFileName(path);
    printer.BeginDoc();
    printer.WideWriteLine(QStringLiteral("Grüße"));
    printer.NewPage();
    printer.WideWrite(QStringLiteral("Köln"));
    printer.EndDoc();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e\r\n\f\r\nK\xc3\xb6ln"));
    EXPECT_EQ(printer.GetPageCount(), 0);

    printer.SetFileName(dir.filePath(QStringLiteral("missing/pages.txt")));
    EXPECT_THROW(printer.BeginDoc(), EPagePrinter);
    EXPECT_FALSE(printer.GetPrinting());
}

TEST(PrintProgress, TheSheetLineNamesTheTotalOnlyForARangeFromPageOne)
{
    EXPECT_EQ(PrintProgressPageText(2, 2, 3, 1), QStringLiteral("Page 2"));
    EXPECT_EQ(PrintProgressPageText(2, 1, 3, 1), QStringLiteral("Page 2 of 3"));
    EXPECT_EQ(PrintProgressPageText(1, 1, 3, 2), QStringLiteral("Page 1 of 3 x 2 Copies"));
}

} // namespace
