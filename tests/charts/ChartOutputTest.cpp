// The pieces of chart printing and saving without the main window: picture sizes and their
// limits, the page format dialog's lengths and paper formats, the picture size dialog, the
// poster grid and its guide lines, and the SVG document, canvas and replay of a recording.
#include "charts/BildgroesseForm.h"
#include "common/TestSupport.h"
#include "charts/ChartExport.h"
#include "charts/FormatForm.h"
#include "charts/PosterPrinting.h"
#include "charts/SvgCanvas.h"
#include "charts/SvgReplay.h"
#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/SaveFiles.h"
#include "reports/SavePopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace
{
// Gives the full path of a program found on the PATH, or an empty string when it is absent. The
// tests below use the empty case to leave out the checks that need an outside program.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Takes the bytes straight from the canvas's writer, so a test can look at a document that has
// been begun but never ended or saved.
QByteArray documentOf(TSVGCanvas &canvas)
{
    return canvas.Writer()->documentBytes();
}

// Begins a document with no width, height or title, for tests that only read it in memory. The
// folder in the file name is not meant to exist. The pointer returned is the caller's own canvas,
// so there is nothing to delete.
TSVGCanvas *startedCanvas(TSVGCanvas &canvas)
{
    canvas.FileName = QStringLiteral("/nonexistent/x.svg");
    canvas.BeginDoc(QString(), QString(), QString());
    return &canvas;
}
} // namespace

TEST(ChartPictureSize, ProposalHoldsAtMost64MillionBytes)
{
    struct Case {
        int w, h, pw, ph;
    };
    // At three bytes a pixel, 5164 x 4131 comes to 63,997,452 bytes and 5333 x 4000 to 63,996,000,
    // both just under the limit with the proportions kept. 2000 x 1000 needs only 6,000,000 and is
    // proposed unchanged.
    for (const Case c :
         {Case{10000, 8000, 5164, 4131}, Case{20000, 15000, 5333, 4000}, Case{2000, 1000, 2000, 1000}})
        EXPECT_EQ(ProposedPictureSize(c.w, c.h), QSize(c.pw, c.ph)) << c.w << "x" << c.h;
}

TEST(ChartPictureSize, SizesBeyondAFormatOrTheMemoryAreRefused)
{
    struct Case {
        int format, w, h;
        const char *refusal;
    };
    // Each side limit is tried on both sides of its edge: 65500 and 65501 for JPEG, 65535 and
    // 65536 for GIF. PNG takes a side of 70000, so there only the total counts. An empty picture
    // is refused with the same key as one that is too large, and 100000 x 100000 has more pixels
    // than a 32-bit int can hold.
    const Case cases[] = {
        {SaveJpeg, 65500, 10, nullptr},
        {SaveJpeg, 65501, 10, "PictureSideTooLong"},
        {SaveGif, 10, 65535, nullptr},
        {SaveGif, 10, 65536, "PictureSideTooLong"},
        {SavePng, 70000, 10, nullptr},
        {SavePng, 40000, 40000, "ChartPictureTooLarge"},
        {SaveTiff, 100000, 100000, "ChartPictureTooLarge"},
        {SaveBmp, 0, 10, "ChartPictureTooLarge"},
    };
    for (const Case &c : cases) {
        // Null means the size is accepted. Both sides turn null into an empty string, so an
        // accepted size compares equal and an unexpected refusal shows its key.
        const char *got = PictureSizeRefusal(c.format, QSize(c.w, c.h));
        EXPECT_STREQ(got ? got : "", c.refusal ? c.refusal : "") << c.format << " " << c.w << "x" << c.h;
    }
    // A refused size writes nothing and leaves an old file alone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.png"));
    // The old content has to be there first: a writer that opened or emptied the file before
    // checking the size would be found out by the comparison below.
    ASSERT_TRUE(SaveWholeFile(path, "old"));
    EXPECT_FALSE(WriteChartFile(TMetafile(), SavePng, QSize(40000, 40000), path));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(PageFormat, LengthsConvertAndRoundToOneDecimal)
{
    struct Case {
        double value;
        int from, to;
        double expected;
    };
    // 21 cm is 8.268 inches and gives 8.3; 8.3 inches is 21.082 cm and gives 21.1. Rounding
    // belongs to the conversion alone: with the same unit on both sides 297.04 comes back
    // untouched, so a length is not changed by choosing its own unit again.
    for (const Case c : {Case{21.0, UnitCm, UnitInch, 8.3}, Case{8.5, UnitInch, UnitMm, 215.9},
                         Case{297, UnitMm, UnitMm, 297}, Case{8.3, UnitInch, UnitCm, 21.1},
                         Case{297.04, UnitMm, UnitMm, 297.04}})
        EXPECT_NEAR(ConvertLength(c.value, c.from, c.to), c.expected, 1e-9) << c.value;
}

TEST(PageFormat, PaperFormatsMatchByWholeUnitsInEitherOrientation)
{
    struct Case {
        int w, h, unit, index;
    };
    // Fractions are cut off, not rounded: 210 x 297 mm is 8.27 x 11.69 inches and is found as 8 x
    // 11, and 29.7 cm is found as 29. Swapped sides give the same index. A size that fits no
    // listed paper gives 16.
    for (const Case c : {Case{210, 297, UnitMm, 0}, Case{297, 210, UnitMm, 0}, Case{21, 29, UnitCm, 0},
                         Case{297, 420, UnitMm, 1}, Case{8, 11, UnitInch, 0}, Case{215, 279, UnitMm, 6},
                         Case{123, 456, UnitMm, 16}})
        EXPECT_EQ(FindPaperFormat(c.w, c.h, c.unit), c.index) << c.w << "x" << c.h;
}

TEST(PictureSizeDialog, WidthHeightAndResolutionFollowEachOther)
{
    TBildgroesseForm form;
    // The resolution shown is worked out from pixels and millimetres: 5906 pixels on 500 mm are
    // 5906 / (500 / 25.4), or 300.02, shown as 300.
    form.PixelWidth = 5906;
    form.PixelHeight = 8268;
    form.WidthMm = 500;
    form.HeightMm = 700;
    form.FormShow();
    EXPECT_EQ(form.MyDPI->text(), QStringLiteral("300"));
    form.MyDPI->setText(QStringLiteral("150"));
    // Setting the text from code moves no focus, so the handler for leaving the field is called by
    // hand. At 150 dpi the 500 mm give 2952.76 pixels and the 700 mm 4133.86, rounded to 2953 and
    // 4134.
    form.MyDPIExit();
    EXPECT_EQ(form.MyBreite->text(), QStringLiteral("2953"));
    EXPECT_EQ(form.MyHoehe->text(), QStringLiteral("4134"));

    form.PixelWidth = 3000;
    form.PixelHeight = 2000;
    form.FormShow();
    struct Typed {
        QLineEdit *field;
        const char *text;
        const char *width, *height;
    };
    // The rows build on each other in the same form. The proportions are 3 to 2, so a width of
    // 1500 gives a height of 1000, and a height of 999 gives a width of 1498.5, rounded to 1499.
    // Text that is no number, and zero, leave the other field alone, which is why 999 from the
    // second row is still expected in the last two.
    for (const Typed t :
         {Typed{form.MyBreite, "1500", "1500", "1000"}, Typed{form.MyHoehe, "999", "1499", "999"},
          Typed{form.MyBreite, "abc", "abc", "999"}, Typed{form.MyBreite, "0", "0", "999"}}) {
        t.field->setText(QString::fromLatin1(t.text));
        t.field == form.MyBreite ? form.MyBreiteExit() : form.MyHoeheExit();
        EXPECT_EQ(form.MyBreite->text(), QString::fromLatin1(t.width)) << t.text;
        EXPECT_EQ(form.MyHoehe->text(), QString::fromLatin1(t.height)) << t.text;
    }
    // A resolution typed and confirmed at once is what OK returns.
    form.show();
    QApplication::setActiveWindow(&form);
    // The field must really hold the focus here, because MyDPIExit is not called this time:
    // OKClick itself has to take over the value still being typed. The millimetres are still 500
    // from the start of the test, so 150 dpi gives 2953 again in place of the 3000 set before.
    form.MyDPI->setFocus();
    form.MyDPI->setText(QStringLiteral("150"));
    ASSERT_TRUE(form.MyDPI->hasFocus());
    form.OKClick();
    EXPECT_EQ(form.PixelWidth, form.MyBreite->text().toInt());
    EXPECT_EQ(form.MyBreite->text().toInt(), 2953);
}

TEST(PosterGrid, PagesOverlapByOneCentimetreAndCentreTheChart)
{
    // Letter at 600 dpi less quarter-inch margins: 4800 x 6300, overlap 236.
    const TPosterGrid one = TPosterGrid::For(4000, 5000, 4800, 6300, 600);
    EXPECT_EQ(one.overlap, 236);
    EXPECT_EQ(one.PageCount(), 1);
    EXPECT_EQ(one.ChartOrigin(1, 1), QPoint(400, 650));
    // Each further page adds only 4800 - 236 = 4564 dots across. Two pages cover 9364, too few for
    // 12000, and three cover 13928. Downwards one page covers 6300 and two cover 12364, enough for
    // 9000.
    const TPosterGrid grid = TPosterGrid::For(12000, 9000, 4800, 6300, 600);
    EXPECT_EQ(grid.across, 3);
    EXPECT_EQ(grid.down, 2);
    // Each next column shows the chart one page less the overlap further left.
    EXPECT_EQ(grid.ChartOrigin(1, 1).x() - grid.ChartOrigin(2, 1).x(), 4800 - 236);
    EXPECT_EQ(grid.ChartOrigin(1, 1).y() - grid.ChartOrigin(1, 2).y(), 6300 - 236);
    // The chart is centred on the whole area the joined pages cover, not on a single page: (13928
    // - 12000) / 2 = 964 from the left and (12364 - 9000) / 2 = 1682 from the top.
    EXPECT_EQ(grid.ChartOrigin(1, 1), QPoint((4564 * 3 + 236 - 12000) / 2, (6064 * 2 + 236 - 9000) / 2));
}

TEST(PosterGrid, RangesCopiesAndCollation)
{
    const TPosterGrid grid = TPosterGrid::For(12000, 9000, 4800, 6300, 600);
    // Reduces the sheets to their page numbers, so that range, copies and order can be compared as
    // one list.
    auto pages = [&](int first, int last, int copies, bool collate) {
        QList<int> result;
        for (const TPosterSheet &s : PosterSheets(grid, first, last, copies, collate))
            result.append(s.page);
        return result;
    };
    EXPECT_EQ(pages(2, 4, 1, false), (QList<int>{2, 3, 4}));
    // Without collation the copies of a page follow each other; with it the whole range is
    // repeated. The grid has 3 x 2 = 6 pages, so a range that begins at 7 yields no sheets.
    EXPECT_EQ(pages(1, 2, 2, false), (QList<int>{1, 1, 2, 2}));
    EXPECT_EQ(pages(1, 2, 2, true), (QList<int>{1, 2, 1, 2}));
    EXPECT_TRUE(pages(7, 9, 1, false).isEmpty());
    // Pages are numbered row by row from 1, so with three columns page 4 is the first of the
    // second row. value(0) gives a default sheet for an empty list, so a wrong result fails the
    // checks and does not end the program.
    const TPosterSheet fourth = PosterSheets(grid, 4, 4, 1, false).value(0);
    EXPECT_EQ(fourth.column, 1);
    EXPECT_EQ(fourth.row, 2);
}

TEST(PosterGrid, GuideLinesOnlyWhereANeighbourLies)
{
    const TPosterGrid one = TPosterGrid::For(400, 500, 480, 630, 60);
    const TPosterGrid grid = TPosterGrid::For(1200, 900, 480, 630, 60);
    // Counts the pixels in an area that are not white, whatever their colour. The recording and
    // the title are both empty, so any ink found was added by the page drawing itself.
    auto silverPixels = [](const TPosterGrid &g, const TPosterSheet &sheet, QRect area) {
        QImage page(g.pageWidth, g.pageHeight, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawPosterPage(painter, TMetafile(), g, sheet, QString());
        painter.end();
        int count = 0;
        // bottom() and right() of a QRect are the last row and column inside it, so the loops
        // include them. A QRect of 480 x 630 at the origin therefore ends at 479 and 629, still
        // inside the image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += page.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    const QRect whole(0, 0, 480, 630);
    EXPECT_EQ(silverPixels(one, {1, 1, 1}, whole), 0);
    // Page 4 (column 1, row 2 of 3 x 2): glue line at the top, cut line at the right, nothing at
    // the left or bottom.
    const QRect top(100, 0, 280, 20), right(460, 100, 20, 400), left(0, 100, 20, 400),
        bottom(100, 610, 280, 20);
    EXPECT_GT(silverPixels(grid, {4, 1, 2}, top), 0);
    EXPECT_GT(silverPixels(grid, {4, 1, 2}, right), 0);
    EXPECT_EQ(silverPixels(grid, {4, 1, 2}, left), 0);
    EXPECT_EQ(silverPixels(grid, {4, 1, 2}, bottom), 0);
}

// The submitter and title are the user's texts: in the PDF's metadata they stay well-formed XML,
// markup characters escaped and characters XML forbids dropped.
TEST(PdfMetadata, UserTextsStayWellFormedXml)
{
    // The name mixes letters outside ASCII, markup characters, quotation marks and U+0001, a
    // character XML 1.0 does not allow even in escaped form.
    const QString author = QStringLiteral("M\u00fcller & <S\u00f6hne> \"Archiv\"\x01");
    const QByteArray xmp = PdfXmpMetadata(QStringLiteral("Tafel <1>"), author, QStringLiteral("Sheet"),
                                          QStringLiteral("Wurzelhain"));
    QXmlStreamReader reader(xmp);
    QString creator;
    // atEnd() is also true after an error, so broken XML ends the loop and shows up in hasError()
    // below. The loop runs on past the creator, so the rest of the document is parsed as well.
    // name() is the name without its prefix.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"creator") {
            reader.readNextStartElement(); // rdf:Seq
            reader.readNextStartElement(); // rdf:li
            creator = reader.readElementText();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // readElementText() undoes the escaping, so the text must equal the author's name except for
    // the control character, which is gone.
    EXPECT_EQ(creator, QStringLiteral("M\u00fcller & <S\u00f6hne> \"Archiv\""));
}

TEST(SvgDocument, ElementsAttributesAndTextAreWrittenOnePerLine)
{
    TSVGWriter writer;
    EXPECT_EQ(writer.documentBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n\r\n"));
    TSVGNode *svg = writer.createElement("svg");
    writer.root().appendChild(svg);
    TSVGNode *empty = writer.createElement("g");
    svg->appendChild(empty);
    TSVGNode *rect = writer.createElement("rect");
    svg->appendChild(rect);
    rect->setAttribute("x", "1");
    rect->setAttribute("y", "2");
    // Setting an attribute a second time replaces its value but keeps its place: x stays before y
    // in the output, with 3 in place of 1.
    rect->setAttribute("x", "3");
    TSVGNode *text = writer.createElement("text");
    svg->appendChild(text);
    text->setAttribute("font-family", "A\"B");
    // The space before the control character is kept and the character itself is dropped, hence
    // the single space before "ok" in the expected line. A text element and its content share one
    // line, as a break inside it would become part of the text.
    text->appendChild(writer.createTextNode("<&\" \x01ok"));
    // Built apart and attached later: its levels are fixed when it was appended.
    TSVGNode *loose = writer.createElement("g");
    // The line is appended while its group has no parent yet, so it is written without
    // indentation. The group itself gets its two spaces when it joins the svg element.
    TSVGNode *inner = writer.createElement("line");
    loose->appendChild(inner);
    svg->appendChild(loose);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n\r\n"
                                "<svg>\r\n"
                                "  <g />\r\n"
                                "  <rect x=\"3\" y=\"2\" />\r\n"
                                "  <text font-family=\"A&quot;B\">&lt;&amp;&quot; ok</text>\r\n"
                                "  <g>\r\n"
                                "<line />\r\n"
                                "  </g>\r\n"
                                "</svg>\r\n";
    EXPECT_EQ(writer.documentBytes(), expected);
    // documentBytes() has just worked on the same tree, but this writer was never given a file
    // name, and writing the document out throws. A text node that belongs to no element refuses to
    // be written too.
    EXPECT_THROW(writer.writeDocument(), ESvgError);
    TSVGTextNode orphan("x");
    QList<QByteArray> lines;
    EXPECT_THROW(orphan.writeNode(lines), ESvgError);
}

TEST(SvgCanvas, ShapesBecomeElementsWithTwoDecimals)
{
    TSVGCanvas canvas;
    startedCanvas(canvas);
    // Each LineTo starts where the one before it ended and becomes a line element of its own.
    // Curves that follow each other are joined into one path instead, with a single M at the
    // start.
    canvas.MoveTo(1, 2);
    canvas.LineTo(10, 20);
    canvas.LineTo(30, 40);
    canvas.MoveTo(0, 0);
    canvas.Curveto(1, 1, 2, 2, 3, 3);
    canvas.Curveto(4, 4, 5, 5, -6.456, 6);
    // The corners are given the wrong way round: 10,10 to 5,2 must come out as x 5, y 2, width 5
    // and height 8, since SVG does not allow negative sizes.
    canvas.Rectangle(10, 10, 5, 2);
    canvas.Arc(0, 0, 20, 20, 20, 10, 10, 0); // starts exactly at three o'clock: nothing
    // Arcs run counter-clockwise round the centre 10,10. From just above three o'clock to twelve
    // is a quarter turn, with the large-arc flag 0. The next call has the ends swapped and goes
    // the long way round by the left and the bottom, with the flag 1.
    canvas.Arc(0, 0, 20, 20, 20, 9.9, 10, 0);
    canvas.Arc(0, 0, 20, 20, 10, 0, 20, 9.9);
    canvas.SetLineWidth(0.5);
    canvas.Stroke();
    canvas.SetCharacterSpacing(2);
    // A spacing of 0 does not replace the one set before, so 2 is still expected.
    canvas.SetCharacterSpacing(0);
    EXPECT_EQ(canvas.CanvasFont.CharSpacing, 2);
    // Two new paths with nothing drawn between them leave no path active, and an empty group is
    // expected in the document.
    canvas.NewPath();
    canvas.NewPath();
    EXPECT_FALSE(canvas.isActivePath());
    const QByteArray doc = documentOf(canvas);
    EXPECT_TRUE(doc.contains("<line x1=\"1.00\" y1=\"2.00\" x2=\"10.00\" y2=\"20.00\" />"))
        << doc.constData();
    EXPECT_TRUE(doc.contains("<line x1=\"10.00\" y1=\"20.00\" x2=\"30.00\" y2=\"40.00\" />"));
    EXPECT_TRUE(doc.contains(
        "<path d=\"M0.00,0.00 C1.00,1.00 2.00,2.00 3.00,3.00 C4.00,4.00 5.00,5.00 -6.46,6.00\" />"));
    EXPECT_TRUE(doc.contains("<rect x=\"5.00\" y=\"2.00\" width=\"5.00\" height=\"8.00\" />"));
    EXPECT_EQ(doc.count("A10.00,10.00 0 0 0"), 1) << "a quarter turn";
    EXPECT_EQ(doc.count("A10.00,10.00 0 1 0"), 1) << "three quarters, and stroked with no width";
    EXPECT_TRUE(doc.contains("stroke=\"none\""));
    EXPECT_TRUE(doc.contains("<g />"));
}

TEST(SvgCanvas, PicturesInFilesBesideTheDocumentAreNumberedAndWrittenOnce)
{
    QTemporaryDir dir;
    TSVGCanvas canvas;
    canvas.FileName = dir.filePath(QStringLiteral("Tafel 1.svg"));
    canvas.EmbedImages = false;
    canvas.BeginDoc(QStringLiteral("100"), QStringLiteral("100"), QString());
    QImage red(8, 8, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // Red comes twice but is stored once: both places refer to Image0, and blue gets the next
    // number. The picture with an alpha channel becomes a PNG, as JPEG cannot hold transparency.
    // The space in the name is written as %20 in the link but stays a space on the disk.
    for (const QImage &picture : {red, blue, red, clear})
        canvas.ShowImage(picture, 0, 0, 8, 8);
    const QByteArray doc = canvas.Writer()->documentBytes();
    EXPECT_EQ(doc.count("xlink:href=\"Tafel%201-Image0.jpg\""), 2) << doc.constData();
    EXPECT_EQ(doc.count("xlink:href=\"Tafel%201-Image1.jpg\""), 1);
    EXPECT_EQ(doc.count("xlink:href=\"Tafel%201-Image2.png\""), 1) << "see-through parts kept";
    for (const char *name : {"Tafel 1-Image0.jpg", "Tafel 1-Image1.jpg", "Tafel 1-Image2.png"})
        EXPECT_FALSE(QImage(dir.filePath(QString::fromLatin1(name))).isNull()) << name;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Tafel 1-Image3.jpg"))));

    // A folder that cannot take the pictures fails the export.
    canvas.FileName = dir.filePath(QStringLiteral("missing/chart.svg"));
    canvas.BeginDoc(QStringLiteral("100"), QStringLiteral("100"), QString());
    // Red was already stored for the first document. That the call fails shows that BeginDoc
    // forgets the earlier pictures: a mere reference to Image0 would write nothing and could not
    // fail.
    EXPECT_THROW(canvas.ShowImage(red, 0, 0, 8, 8), ESvgError);
}

namespace
{
// A recorded chart piece: a framed box, a line, the names of the done-when list and markup.
TMetafile sample()
{
    // The painter must be ended before the recording is taken. The positions matter to the
    // rendering checks below: the blue box covers 100 to 1100 across and 100 to 500 down, and the
    // red picture lies inside it from 1000,120 to 1080,200.
    TEmfPaintDevice device(QSize(1200, 600), TReferenceDevice::Fixed());
    QPainter p(&device);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(10, 10, 11, 11));
    p.setBrush(QColor(200, 220, 255));
    p.drawRect(QRect(100, 100, 1000, 400));
    p.drawLine(0, 550, 1100, 550);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(60);
    p.setFont(font);
    p.drawText(QPointF(150, 250), QStringLiteral("Łódź Ελένη Петров"));
    p.drawText(QPointF(150, 400), QStringLiteral("<&\""));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    p.drawImage(QRectF(1000, 120, 80, 80), picture);
    p.end();
    return device.metafile();
}
} // namespace

TEST(SvgReplay, ARecordingBecomesAValidDocumentWithItsTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(WriteChartSvg(sample(), 1200, 600, path, QStringLiteral("Title \"<&>\"")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray doc = file.readAll();
    // The words are looked for one at a time, so the check also holds if the line of text is
    // written in several pieces.
    for (const QString &word : {QStringLiteral("Łódź"), QStringLiteral("Ελένη"), QStringLiteral("Петров")})
        EXPECT_TRUE(doc.contains(word.toUtf8())) << doc.left(3000).constData();
    EXPECT_TRUE(doc.contains("&lt;&amp;&quot;"));
    EXPECT_TRUE(doc.contains("<title>Title &quot;&lt;&amp;&gt;&quot;</title>"));
    EXPECT_TRUE(doc.contains("width=\"1200\" height=\"600\""));
    EXPECT_TRUE(doc.contains("data:image/jpeg;base64,"));
    EXPECT_TRUE(doc.contains("font-family=\"DejaVu Sans\""));
    // Everything checked so far needs only the bytes of the file. Without the tools the test ends
    // here with a note and does not fail.
    if (tool("xmllint").isEmpty())
        return wzhtest::NoteUnchecked("xmllint (libxml2-utils) is not installed");
    EXPECT_EQ(QProcess::execute(tool("xmllint"), {QStringLiteral("--noout"), path}), 0);
    if (tool("rsvg-convert").isEmpty())
        return wzhtest::NoteUnchecked("rsvg-convert (librsvg2-bin) is not installed");
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(QProcess::execute(tool("rsvg-convert"), {QStringLiteral("-o"), png, path}), 0);
    const QImage rendered(png);
    ASSERT_EQ(rendered.size(), QSize(1200, 600));
    // This point lies in the blue box above the first line of text, so the fill colour must be
    // exact. The next one is in the middle of the embedded picture, where JPEG may shift the
    // colour a little, so only a strong red is asked for.
    EXPECT_EQ(QColor(rendered.pixel(600, 150)), QColor(200, 220, 255));
    EXPECT_EQ(QColor(rendered.pixel(1040, 160)).red() > 200, true);
}

TEST(SvgReplay, FacesThatAreNotInstalledBecomeArial)
{
    EXPECT_EQ(TEMWParser::FaceFor(QStringLiteral("No Such Face 123")), QStringLiteral("Arial"));
    EXPECT_EQ(TEMWParser::FaceFor(QString()), QStringLiteral("Arial"));
    // The name is kept exactly as written, in lower case. The line after it expects DejaVu Sans to
    // be installed on the machine running the test.
    EXPECT_EQ(TEMWParser::FaceFor(QStringLiteral("symbol")), QStringLiteral("symbol"));
    EXPECT_EQ(TEMWParser::FaceFor(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

namespace
{
// The SVG of the recording rendered by rsvg-convert; a null image without the tools.
QImage renderedSvg(const TMetafile &chart, QSize size, QByteArray *document = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    if (!WriteChartSvg(chart, size.width(), size.height(), path, QString()))
        return {};
    QFile file(path);
    // The document is handed over before the tools are looked for, so a caller can check its text
    // even when the image that comes back is null.
    if (document && file.open(QIODevice::ReadOnly))
        *document = file.readAll();
    if (tool("xmllint").isEmpty() || tool("rsvg-convert").isEmpty())
        return {};
    EXPECT_EQ(QProcess::execute(tool("xmllint"), {QStringLiteral("--noout"), path}), 0);
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    if (QProcess::execute(tool("rsvg-convert"), {QStringLiteral("-o"), png, path}) != 0)
        return {};
    // The picture is loaded completely before the temporary folder goes away with the function.
    // The conversion drops the alpha channel, so pixels can be compared with opaque colours.
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Appends a record behind everything the device has recorded, so it meets the pen, brush and
// clipping that the recording leaves. The data is the record's content without its type.
void addRecord(TMetafile &chart, quint32 type, const QByteArray &data)
{
    TEmfRecord rec;
    rec.type = type;
    rec.data = data;
    chart.records.append(rec);
}

// Looks at the 5 x 5 pixels round a point, which leaves room for smoothing and rounding when a
// thin line is rendered. The point must lie at least two pixels inside the image.
bool darkNear(const QImage &image, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (QColor(image.pixel(x + dx, y + dy)).lightness() < 128)
                return true;
    return false;
}
} // namespace

TEST(SvgReplay, ClippingOfTheRecordingHoldsInTheDocument)
{
    TEmfPaintDevice device(QSize(600, 600), TReferenceDevice::Fixed());
    {
        QPainter p(&device);
        p.fillRect(QRect(0, 0, 600, 600), Qt::white);
        p.save();
        // Red is painted over the whole page but may show only from 100 to 300. The blue square
        // after restore() lies outside that area, so it also proves that the clipping has ended.
        p.setClipRect(QRect(100, 100, 200, 200));
        p.fillRect(QRect(0, 0, 600, 600), Qt::red);
        p.restore();
        p.fillRect(QRect(400, 400, 100, 100), Qt::blue);
    }
    TMetafile chart = device.metafile();
    // Clip records of other writers: an intersection, a hole and the end of clipping.
    TLeWriter box;
    // A QRect made from two points has exactly these numbers as right() and bottom(); made from a
    // width and height they would be one less.
    box.rect(QRect(QPoint(0, 500), QPoint(300, 600)));
    addRecord(chart, emr::IntersectClipRect, box.bytes);
    TLeWriter hole;
    hole.rect(QRect(QPoint(100, 500), QPoint(200, 600)));
    addRecord(chart, emr::ExcludeClipRect, hole.bytes);
    TLeWriter green;
    // The brush is handle 1, solid, pure green and without a hatch. It has no effect until the
    // SelectObject record below selects the same handle.
    green.u32(1);
    green.u32(0);
    green.u32(0x00FF00);
    green.u32(0);
    addRecord(chart, emr::CreateBrushIndirect, green.bytes);
    TLeWriter select;
    select.u32(1);
    addRecord(chart, emr::SelectObject, select.bytes);
    TLeWriter pen;
    pen.u32(0x80000008); // the null pen
    addRecord(chart, emr::SelectObject, pen.bytes);
    TLeWriter all;
    // The rectangle covers the whole page, so only the clipping decides what turns green: between
    // 500 and 600 down, the parts from 0 to 100 and from 200 to 300 across. The points at 150 and
    // 400 test the hole and the space beyond the box.
    all.rect(QRect(QPoint(0, 0), QPoint(600, 600)));
    addRecord(chart, emr::Rectangle, all.bytes);

    QByteArray doc;
    const QImage image = renderedSvg(chart, QSize(600, 600), &doc);
    EXPECT_TRUE(doc.contains("<clipPath id=\"clip1\">")) << doc.left(2000).constData();
    if (image.isNull())
        return wzhtest::NoteUnchecked("xmllint or rsvg-convert is not installed");
    EXPECT_EQ(QColor(image.pixel(50, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(200, 200)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(350, 200)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(450, 450)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(50, 550)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(150, 550)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(400, 550)), QColor(Qt::white));
}

TEST(SvgReplay, AngleArcsArcsToAndPolyDrawAreDrawnFromTheCurrentPosition)
{
    TEmfPaintDevice device(QSize(600, 300), TReferenceDevice::Fixed());
    {
        // The painter ends with this block, before the recording is taken. The white ground is
        // what the dark strokes are later told apart from.
        QPainter p(&device);
        p.fillRect(QRect(0, 0, 600, 300), Qt::white);
    }
    TMetafile chart = device.metafile();
    // Sets the current position, from which the angle arc and the arc-to start.
    const auto moveTo = [&](int x, int y) {
        TLeWriter w;
        w.i32(x);
        w.i32(y);
        addRecord(chart, emr::MoveToEx, w.bytes);
    };
    TLeWriter blackPen; // the stock black pen, after the recording's null pen
    blackPen.u32(0x80000007);
    addRecord(chart, emr::SelectObject, blackPen.bytes);
    // An angle arc: a line to the arc's start, then half a circle over the top.
    moveTo(20, 100);
    TLeWriter angle;
    // Centre 100,100, radius 50, start angle 0 and a sweep of 180 degrees counter-clockwise. The
    // arc starts at 150,100, so the path must run from 20,100 to there before its first curve.
    angle.i32(100);
    angle.i32(100);
    angle.u32(50);
    angle.f32(0);
    angle.f32(180);
    addRecord(chart, emr::AngleArc, angle.bytes);
    // Arc-to: the lower half of a circle round (300, 100), counter-clockwise from the left.
    moveTo(250, 100);
    TLeWriter arc;
    arc.rect(QRect(QPoint(250, 50), QPoint(350, 150)));
    arc.i32(250);
    arc.i32(100);
    arc.i32(350);
    arc.i32(100);
    addRecord(chart, emr::ArcTo, arc.bytes);
    // Poly-draw in 16 bits: a move, two lines and a closed figure (a triangle).
    moveTo(0, 0);
    TLeWriter poly;
    poly.rect(QRect());
    poly.u32(3);
    for (const QPoint &p : {QPoint(450, 250), QPoint(550, 250), QPoint(500, 180)}) {
        poly.i16(qint16(p.x()));
        poly.i16(qint16(p.y()));
    }
    // One type byte for each point, in the same order: 6 moves, 2 draws a line, and 3 draws a line
    // and closes the figure. The side from 500,180 back to 450,250 comes from that closing alone;
    // its middle, 475,215, is tested below.
    poly.u8(6);
    poly.u8(2);
    poly.u8(3);
    addRecord(chart, emr::PolyDraw16, poly.bytes);

    QByteArray doc;
    const QImage image = renderedSvg(chart, QSize(600, 300), &doc);
    EXPECT_TRUE(doc.contains("d=\"M20.00,100.00 L150.00,100.00 C")) << doc.constData();
    EXPECT_TRUE(doc.contains("d=\"M250.00,100.00 ")) << doc.constData();
    EXPECT_TRUE(doc.contains("M450.00,250.00 L550.00,250.00 L500.00,180.00")) << doc.constData();
    if (image.isNull())
        return wzhtest::NoteUnchecked("xmllint or rsvg-convert is not installed");
    EXPECT_TRUE(darkNear(image, 100, 50));   // top of the angle arc
    EXPECT_FALSE(darkNear(image, 100, 150)); // its lower half is not drawn
    EXPECT_TRUE(darkNear(image, 300, 150));  // the arc-to goes below its centre
    // A dark point here would mean that the arc had been drawn clockwise, over the top of the
    // circle.
    EXPECT_FALSE(darkNear(image, 300, 50));
    EXPECT_TRUE(darkNear(image, 500, 250));  // the triangle's base
    EXPECT_TRUE(darkNear(image, 475, 215));  // and its closing side
    EXPECT_FALSE(darkNear(image, 200, 250)); // no line from the origin to the poly-draw
}
