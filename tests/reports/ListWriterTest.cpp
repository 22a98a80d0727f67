// The list writer: wrapping of the text format, the bytes each format writes for
// lines, empty lines and separators, the preview interpreter and the submitter block.
#include "ListTestSupport.h"

#include "localisation/Settings.h"
#include "model/ModelHooks.h"
#include "reports/ListFileFormats.h"
#include "reports/ListWriter.h"

#include <QBuffer>

namespace
{

using listtest::ListTest;
using listtest::shown;

// The file target; the preview tests pass ListTargetPreview and no device instead.
constexpr int ListWriterTestF = ListTargetFile;

// Splitting "a\r\n" at LF gives "a\r" and an empty piece; the empty one is dropped, so the result
// is the single line "a". A line that ends without CR fails the test but is still cut by one
// character.
QByteArrayList linesOf(const QByteArray &bytes)
{
    QByteArrayList lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        line.chop(1);
    }
    return lines;
}

// A word of 200 characters stays whole although it is far wider than a line. In the second entry
// 70 letters and ", bb," make 75 characters; " cc" would bring it to 78, so it moves to the next
// line.
TEST_F(ListTest, TextFormatWrapsAtWordsAndNeverSplitsOne)
{
    const QString word200(200, u'x');
    const QByteArray bytes = writeFile(ListFormatText, [&](QIODevice *f) {
        // The reset state counts as a continuation, which would indent the line; false makes the
        // text start a new entry.
        ListState().ListContinuation = false;
        WriteListText(word200, ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        ListState().ListContinuation = false;
        WriteListText(QString(70, u'a') + QStringLiteral(", bb, cc"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
    });
    const QByteArrayList lines = linesOf(bytes);
    // ASSERT, because the indexes below need three lines.
    ASSERT_EQ(lines.size(), 3) << shown(bytes);
    EXPECT_EQ(lines[0].size(), 200);
    EXPECT_EQ(lines[1], QByteArray(70, 'a') + ", bb,") << "the comma stays with the first line";
    EXPECT_EQ(lines[2], "  cc") << "a continuation line starts with the indent and without the blank";
}

// Sixty words of five characters, blank included, have to wrap several times with an indent of 5.
TEST_F(ListTest, TextFormatContinuationWidthsAndLineBreaksInPieces)
{
    ListState().ListIndentWidth = 5;
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("wort ");
    const QByteArray bytes = writeFile(ListFormatText, [&](QIODevice *f) {
        ListState().ListContinuation = true;
        WriteListText(many, ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        ListState().ListContinuation = false;
        // The break comes at the end of one piece and the blanks at the start of the next, so the
        // writer has to remember between calls that a line has just begun.
        WriteListText(QStringLiteral("eins\r\n"), ListWriterTestF, f);
        WriteListText(QStringLiteral("   zwei  drei"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
    });
    const QByteArrayList lines = linesOf(bytes);
    ASSERT_GE(lines.size(), 5) << shown(bytes);
    EXPECT_TRUE(lines[0].startsWith("     wort")) << shown(lines[0]);
    // The two bounds leave room for 14 words only: they take 69 characters, or 70 with the last
    // blank, while 13 words reach at most 65 and 15 at least 74.
    EXPECT_LE(lines[0].size() - 5, 75 - 5);
    EXPECT_GT(lines[0].size() - 5, 75 - 5 - 5);
    // Stops before the last two lines, which belong to the second entry. The limit of 73 still
    // rules out a fifteenth word.
    for (int i = 1; i + 2 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].startsWith("     w")) << shown(lines[i]);
        EXPECT_LE(lines[i].size() - 5, 75 - 2);
    }
    EXPECT_EQ(lines[lines.size() - 2], "eins");
    EXPECT_EQ(lines.last(), "     zwei  drei") << "blanks at the line start dropped, between words kept";
}

// Covers an empty text in the file, the same with a line end in the preview, and a double line end
// after real text.
TEST_F(ListTest, EmptyPiecesAndLinesWriteNothingTheyShouldNot)
{
    EXPECT_EQ(writeFile(ListFormatText, [](QIODevice *f) { WriteListText(QString(), ListWriterTestF, f); }), QByteArray());
    EXPECT_TRUE(ListState().ListLine.isEmpty());
    // The preview goes to the registered printer, so no device is needed.
    WriteListText(QString(), ListTargetPreview, nullptr);
    EndListLine(1, ListTargetPreview, nullptr);
    EXPECT_TRUE(printer.log.isEmpty()) << "nothing on a fresh page: " << printer.joined().toStdString();
    EXPECT_EQ(writeFile(ListFormatText,
                        [](QIODevice *f) {
                            ListState().ListContinuation = false;
                            WriteListText(QStringLiteral("a"), ListWriterTestF, f);
                            // A count of 2 ends the line and adds one empty line, not two.
                            EndListLine(2, ListWriterTestF, f);
                        }),
              QByteArray("a\r\n\r\n"));
}

// The first text of an entry takes style 1; after the line end the next text is a continuation and
// takes style 2 without being told.
TEST_F(ListTest, AmiProEntryOfTwoLinesThenAnEmptyLine)
{
    const QByteArray bytes = writeFile(ListFormatAmiPro, [](QIODevice *f) {
        ListState().ListContinuation = false;
        WriteListBold(QStringLiteral("Müller"), ListWriterTestF, f);
        WriteListText(QStringLiteral(" erste"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        WriteListText(QStringLiteral("zweite <x>"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        // No text is pending here. This call and the separator together give two bare style 2
        // lines and then the <:p<* >> line.
        EndListLine(2, ListWriterTestF, f);
        WriteListSeparator(ListWriterTestF, f);
    });
    EXPECT_EQ(bytes,
              QByteArray("@Wurzelhain 1@<+!>M<\\|>ller<-!> erste\r\n\r\n@Wurzelhain 2@zweite <<x<;>\r\n\r\n"
                         "@Wurzelhain 2@\r\n@Wurzelhain 2@\r\n<:p<* >>\r\n\r\n"));
}

// Both styles carry the font from the settings, and the size of 10 appears as 200. They share one
// long block of values and differ in their names, in the number after the name and in the place of
// the 283 under [algn].
TEST_F(ListTest, AmiProHeaderBytes)
{
    Settings().Schrift.Name = QStringLiteral("Arial");
    Settings().Schrift.Groesse = QStringLiteral("10");
    const QByteArray bytes = writeFile(ListFormatAmiPro, [](QIODevice *f) { WriteAmiProHeader(f); });
    const char *style = "[spc]\r\n33\r\n273\r\n2\r\n0\r\n0\r\n2\r\n100\r\n[brk]\r\n4\r\n[line]"
                        "\r\n8\r\n0\r\n2\r\n0\r\n1\r\n1\r\n1\r\n"
                        "10\r\n10\r\n1\r\n[spec]\r\n0\r\n0\r\n\r\n0\r\n2\r\n1\r\n0\r\n0\r\n0\r\n0\r\n[nfmt]"
                        "\r\n280\r\n1\r\n2\r\n,\r\n"
                        ".\r\nDM\r\n";
    const QByteArray expected =
        QByteArray("[ver]\r\n4\r\n[sty]\r\n_default.sty\r\n[revision]\r\n0\r\n[lang]\r\n7\r\n[tag]"
                   "\r\nWurzelhain 1\r\n"
                   "2\r\n[fnt]\r\nArial\r\n200\r\n0\r\n49152\r\n[algn]\r\n8\r\n2\r\n0\r\n0\r\n283\r\n") +
        style +
        "Wurzelhain 1\r\n0\r\n0\r\n[tag]\r\nWurzelhain 2\r\n3\r\n[fnt]\r\nArial\r\n200\r\n0\r\n49152\r\n"
        "[algn]\r\n8\r\n2\r\n283\r\n0\r\n0\r\n" +
        style + "Wurzelhain 2\r\n0\r\n0\r\n[edoc]\r\n";
    EXPECT_EQ(bytes, expected) << shown(bytes);
}

// The first cell ends at the first blank or tab, so that a number stands in a column of its own. A
// tab stays in the first cell as a blank, "12. ", whereas a blank at the split is dropped, "12.".
TEST_F(ListTest, HtmlRowsSplitTheFirstCell)
{
    const auto row = [this](const QString &line, bool align) {
        return writeFile(ListFormatHtml, [&](QIODevice *f) {
            // Makes each row start an entry; a continuation would get an empty first cell and no
            // split.
            ListState().ListContinuation = false;
            WriteListText(line, ListWriterTestF, f);
            FlushListLine(1, ListWriterTestF, f, align);
        });
    };
    const QByteArray expected = "<tr><td valign=\"top\">12. </td><td>M&uuml;ller</td></tr>\r\n";
    EXPECT_EQ(row(QStringLiteral("12.\tMüller"), false), expected);
    EXPECT_EQ(row(QStringLiteral("12. Müller"), false),
              "<tr><td valign=\"top\">12.</td><td>M&uuml;ller</td></tr>\r\n");
    EXPECT_EQ(row(QStringLiteral("\x01"
                                 "1 2\x02 x"),
                  true),
              "<tr><td align=\"right\" valign=\"top\"><b>1</b></td><td><b>2</b> x</td></tr>\r\n")
        << "bold is closed in the first cell and opened again in the second";
    // Bold ends before the split here, so the second cell must not open it again.
    EXPECT_EQ(row(QStringLiteral("\x01"
                                 "3.\x02 Name"),
                  false),
              "<tr><td valign=\"top\"><b>3.</b></td><td>Name</td></tr>\r\n");
    // A continuation leaves the first cell empty. The count of 2 adds a row 10 high, and the
    // separator adds two rows 20 high, the second with the line as its top border.
    EXPECT_EQ(
        writeFile(ListFormatHtml,
                  [](QIODevice *f) {
                      ListState().ListContinuation = true;
                      WriteListText(QStringLiteral("weiter"), ListWriterTestF, f);
                      EndListLine(2, ListWriterTestF, f);
                      WriteListSeparator(ListWriterTestF, f);
                  }),
        QByteArray("<tr><td></td><td>weiter</td></tr>\r\n<tr><td height=\"10\"></td><td></td></tr>\r\n"
                   "<tr><td height=\"20\" colspan=\"2\"></td></tr>\r\n<tr><td height=\"20\" colspan=\"2\" "
                   "style=\"border-top: #000000 1px solid\">&nbsp;</td></tr>\r\n"));
}

// An entry opens a group with \ABa, a continuation with \ABb. The group of "dritte" stays open
// over both line ends and is closed only by WriteLatexTrailer, before the end of the document.
TEST_F(ListTest, LatexKeepsOneGroupOpenAndNeverEndsAMissingLine)
{
    const QByteArray bytes = writeFile(ListFormatLatex, [](QIODevice *f) {
        EndListLine(1, ListWriterTestF, f); // at the document start: no line to end
        for (const char *text : {"erste", "zweite"}) {
            ListState().ListContinuation = false;
            WriteListText(QString::fromLatin1(text), ListWriterTestF, f);
            EndListLine(1, ListWriterTestF, f);
        }
        WriteListText(QStringLiteral("dritte"), ListWriterTestF, f);
        EndListLine(2, ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f); // after the blank line
        WriteLatexTrailer(f);
    });
    EXPECT_EQ(
        bytes,
        QByteArray("\\mbox{}\\\\\r\n{\\ABa erste\r\n}\r\n\r\n{\\ABa zweite\r\n}\r\n\r\n{\\ABb dritte\\\\\r\n"
                   "\r\n\\mbox{}\\\\\r\n}\r\n\r\n\\end{document}\r\n"))
        << shown(bytes);
}

// Three of the five \fs20 stand in the passage checked next. The first line of an entry has \li283
// and \fi-283, which add up to 0, so it starts at the margin while wrapped lines hang at 283. A
// continuation keeps only \li283, and a flat entry has \li0 without hanging.
TEST_F(ListTest, RtfParagraphsCarryTheFontSize)
{
    Settings().Schrift.Groesse = QStringLiteral("10");
    const QByteArray bytes = writeFile(ListFormatRtf, [](QIODevice *f) {
        WriteRtfHeader(f);
        ListState().ListContinuation = false;
        WriteListText(QStringLiteral("a{b}"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        WriteListText(QStringLiteral("c"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        // Set between entries, so one file shows both forms of paragraph.
        ListState().ListFlatEntries = true;
        ListState().ListContinuation = false;
        WriteListText(QStringLiteral("d"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        WriteListSeparator(ListWriterTestF, f);
    });
    EXPECT_EQ(bytes.count("\\fs20"), 5) << shown(bytes);
    EXPECT_TRUE(bytes.contains("\\pard\\s1\\f0\\fs20\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 a\\{b\\}\\par\r\n"
                               "\\pard\\s2\\f0\\fs20\\cf1\\ql\\li283\\sb0\\sa0 c\\par\r\n"
                               "\\pard\\s1\\f0\\fs20\\cf1\\ql\\li0\\sb0\\sa0 d\\par\r\n\\pard\\s1\\ul"))
        << shown(bytes);
    EXPECT_TRUE(bytes.endsWith("\\ulnone\\par\r\n\\par\r\n"));
}

// Bold, underline and name marks disappear, the tab becomes a blank and the separator leaves no
// trace. Each ü is the single byte FC, where UTF-8 would need two.
TEST_F(ListTest, BirthdayFileIsWindows1252WithoutMarks)
{
    const QByteArray bytes = writeFile(ListFormatBirthday, [](QIODevice *f) {
        WriteListBold(QStringLiteral("12.03."), ListWriterTestF, f);
        WriteListText(QStringLiteral("\tJürgen \x05Müller\x06 \x10x\x11"), ListWriterTestF, f);
        EndListLine(1, ListWriterTestF, f);
        WriteListSeparator(ListWriterTestF, f);
    });
    EXPECT_EQ(bytes, QByteArray("12.03. J\xfcrgen M\xfcller x\r\n"));
}

// Each mark ends the current piece, so the text reaches the printer as separate writes with style
// calls between them. CR LF gives one NL. The double line end and the separator close the log with
// NL, NL and PAGE.
TEST_F(ListTest, PreviewInterpretsMarksAndEndsOnlyStartedLines)
{
    WriteListText(QStringLiteral("a\x01"
                                 "b\x02\x05u\x06\r\nc"),
                  ListTargetPreview, nullptr);
    WriteListBold(QStringLiteral("d"), ListTargetPreview, nullptr);
    EndListLine(2, ListTargetPreview, nullptr);
    WriteListSeparator(ListTargetPreview, nullptr);
    EXPECT_EQ(printer.joined(), QStringLiteral("W:a|B+|W:b|B-|U+|W:u|U-|NL|W:c|B+|W:d|B-|NL|NL|PAGE"));
}

// A fixed text for today keeps the expected bytes the same on any day; $datum in the submitter's
// address is replaced by it.
TEST_F(ListTest, SubmitterBlockFillsInTodayAndLeavesTwoEmptyLines)
{
    ModelHooks().TodayText = [] { return QStringLiteral("14.12.2026"); };
    db.SetSubmitter(QStringLiteral("Hans Forscher\nGasse 1, Stand $datum"));
    const QByteArray bytes = writeFile(ListFormatText, [](QIODevice *f) { WriteSubmitterBlock(ListWriterTestF, f); });
    // Put back by hand, because the fixture's destructor restores the settings but not this hook.
    ModelHooks().TodayText = nullptr;
    // A list starts as a continuation, so the lines of the text format are indented.
    EXPECT_EQ(bytes, QByteArray("  Hans Forscher\r\n  Gasse 1, Stand 14.12.2026\r\n\r\n\r\n"))
        << shown(bytes);
}

// Reaches the writer through the services interface that InstallListWriter registers, not by
// direct calls. The result is the same split row, with the first cell aligned right because the
// last argument is true.
TEST_F(ListTest, RecordTextsWriteThroughTheInstalledWriter)
{
    InstallListWriter();
    TListWriterServices *services = GetListWriterServices();
    // ASSERT, as the pointer is used from here on.
    ASSERT_NE(services, nullptr);
    const QByteArray bytes = writeFile(ListFormatHtml, [&](QIODevice *f) {
        ListState().ListContinuation = false;
        services->WriteListText(QStringLiteral("Beruf: Bäcker"), ListWriterTestF, f);
        services->EndListParagraph(1, ListWriterTestF, f, true);
    });
    EXPECT_EQ(bytes,
              QByteArray("<tr><td align=\"right\" valign=\"top\">Beruf:</td><td>B&auml;cker</td></tr>\r\n"));
    // The position arrives at the recording printer, and three characters of 10 pixels give the
    // width of 30.
    services->SetPreviewPrintPosition(30);
    EXPECT_EQ(printer.x, 30);
    EXPECT_EQ(services->PreviewTextWidth(QStringLiteral("abc")), 30);
    // The fixture does not take the services away, so the test does it itself to keep them from
    // later tests.
    SetListWriterServices(nullptr);
}

} // namespace
