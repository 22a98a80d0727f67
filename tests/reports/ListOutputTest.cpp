// Opening and closing a list: the preview's set-up, the file dialog with its overwrite
// question, the HTML title, and an existing file that survives every way a list can
// end without being written; the builders' header suffix and chain positions.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "mainwindow/FileDialogRows.h"
#include "model/ModelHooks.h"
#include "model/Person.h"
#include "reports/ListOutput.h"
#include "reports/ListWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

namespace
{

using listtest::ListTest;

// Gives "<missing>" when the file cannot be opened, so a failed comparison tells a file that is
// gone from one that is merely empty.
QByteArray listOutputTestReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A list file whose writes fail after the first `good` bytes, as on a full disk.
class FailingSaveFile : public QSaveFile
{
public:
    FailingSaveFile(const QString &path, qint64 good) : QSaveFile(path), m_good(good) {}

protected:
    // QIODevice::write ends up here, and -1 is its error result, so the code writing the list sees
    // the same failure as from a full disk.
    qint64 writeData(const char *data, qint64 len) override
    {
        // A block that would cross the limit is refused whole. With a limit of 2, a block of 2
        // bytes passes; 3 more would make 5, so they get -1 and the total stays 2.
        if (m_written + len > m_good)
            return -1;
        m_written += len;
        return QSaveFile::writeData(data, len);
    }

private:
    qint64 m_good;
    // Total of the accepted blocks, kept across calls because the limit applies to the whole file
    // and not to a single write.
    qint64 m_written = 0;
};

// Every test starts with a text list chosen as the format and "old list" already on disk under the
// path the scripted dialogs return. That old content is what shows whether a list really replaced
// the file.
class ListOutputTest : public ListTest
{
protected:
    ListOutputTest()
    {
        // With both boxes off the header suffix is empty, so the tests can expect the bare list
        // title.
        Settings().Druck.PbDate = false;
        Settings().Druck.PbAuthor = false;
        path = dir.filePath(QStringLiteral("liste.txt"));
        // This local QFile is flushed and closed when the constructor ends, so the old content is
        // on disk before a test body runs.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("old list\r\n");
        ListState().ListTitle = QStringLiteral("Ahnenliste");
        ListState().ListOutputFormat = ListFormatText;
    }
    ~ListOutputTest() override
    {
        // These hooks live outside the fixture. Clearing them here works even after a failed
        // ASSERT has left the test early, and keeps one test's lambda from reaching the next.
        SetListFileFactory(nullptr);
        SetHtmlTitleDialog(nullptr);
        SetStyleSheetDialog(nullptr);
    }

    // Opens a text list, writes one line and closes it; the result of the close.
    bool writeOneLine(TListOutput &output)
    {
        // False can come from the opening or from the close. A caller that needs to know which
        // must look at something else, such as the number of messages shown.
        if (!OpenListOutput(output, ListTargetFile))
            return false;
        WriteListText(QStringLiteral("neu"), ListTargetFile, output.File());
        EndListLine(1, ListTargetFile, output.File());
        return CloseListOutput(output);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ListOutputTest, ExistingFileStaysWhenNoListIsWritten)
{
    {
        // The null name plays the user cancelling the dialog.
        TScriptedFileDialogs dialogs{QString()};
        TListOutput output;
        EXPECT_FALSE(OpenListOutput(output, ListTargetFile)) << "cancelled file dialog";
    }
    {
        // Answers are used in order: the existing path, then, after the No below, a cancel that
        // ends the second round.
        TScriptedFileDialogs dialogs{path, QString()};
        TScriptedMessageBoxes boxes{IDNO};
        TListOutput output;
        EXPECT_FALSE(OpenListOutput(output, ListTargetFile));
        EXPECT_EQ(dialogs.Count(), 2) << "No to the overwrite question brings the dialog back";
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("liste.txt"))) << boxes.LastText().toStdString();
        EXPECT_EQ(boxes.Shown().first().flags, 292);
    }
    {
        TScriptedFileDialogs dialogs{path};
        TScriptedMessageBoxes boxes{IDYES};
        TListOutput output;
        ASSERT_TRUE(OpenListOutput(output, ListTargetFile));
        WriteListText(QStringLiteral("halb fertig"), ListTargetFile, output.File());
        EndListLine(1, ListTargetFile, output.File());
        // the builder stops here without closing
    }
    // Read only after the block above has ended, because the unclosed output must be destroyed
    // first. A QSaveFile that was never committed drops its temporary file and leaves the target
    // alone.
    EXPECT_EQ(listOutputTestReadAll(path), QByteArray("old list\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.txt")})
        << "no temporary file is left behind";
}

TEST_F(ListOutputTest, FailedWriteKeepsTheOldFileAndSaysSo)
{
    // The finished line "  neu" with its line end is 7 bytes, so both limits fall short: 0 fails
    // at the first byte, 2 after part of the line could have been accepted.
    for (const qint64 good : {qint64(0), qint64(2)}) {
        SetListFileFactory(
            [good](const QString &file) { return std::make_unique<FailingSaveFile>(file, good); });
        TScriptedFileDialogs dialogs{path};
        TScriptedMessageBoxes boxes{IDYES};
        TListOutput output;
        EXPECT_FALSE(writeOneLine(output));
        // The first box is the overwrite question, answered Yes; the second is the failure
        // message. Two boxes therefore also prove that the list was opened and failed later.
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("liste.txt"))) << boxes.LastText().toStdString();
        EXPECT_EQ(listOutputTestReadAll(path), QByteArray("old list\r\n"));
    }
}

TEST_F(ListOutputTest, ConfirmedListReplacesTheFile)
{
    TScriptedFileDialogs dialogs{path};
    TScriptedMessageBoxes boxes{IDYES};
    TListOutput output;
    EXPECT_TRUE(writeOneLine(output));
    EXPECT_EQ(listOutputTestReadAll(path), QByteArray("  neu\r\n")) << "a list starts as a continuation";
    EXPECT_EQ(ListState().ListOutputFileName, path);
}

TEST_F(ListOutputTest, HtmlTitleIsAskedAndEscapedInTheHeader)
{
    ListState().ListOutputFormat = ListFormatHtml;
    ListState().ListTitle = QStringLiteral("Ahnen von \"Müller\"");
    QString offered;
    // Returning false plays Cancel. The title arrives by reference, so the hook can both record
    // what was offered and change it.
    SetHtmlTitleDialog([&](QString &title) {
        offered = title;
        return false;
    });
    {
        TScriptedFileDialogs dialogs;
        TListOutput output;
        EXPECT_FALSE(OpenListOutput(output, ListTargetFile));
        EXPECT_EQ(dialogs.Count(), 0) << "cancelling the title ends the list before the file dialog";
        EXPECT_EQ(offered, ListState().ListTitle);
    }
    SetHtmlTitleDialog([](QString &title) {
        title += QStringLiteral(" & <Co>");
        return true;
    });
    SetStyleSheetDialog([](const QString &) { return QStringLiteral("my\"style.css"); });
    // No file of this name exists yet, so no overwrite question comes and no message box needs
    // scripting.
    const QString html = dir.filePath(QStringLiteral("liste.htm"));
    TScriptedFileDialogs dialogs{html};
    TListOutput output;
    ASSERT_TRUE(OpenListOutput(output, ListTargetFile));
    ASSERT_TRUE(CloseListOutput(output));
    const QByteArray bytes = listOutputTestReadAll(html);
    // Inside an attribute the quote must become &quot; or it would end the value early. The title
    // element below keeps the plain quote, while & and < are escaped in both.
    EXPECT_TRUE(
        bytes.contains("content=\"Wurzelhain - Ahnen von &quot;M&uuml;ller&quot; &amp; &lt;Co&gt;\" />"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<title>Wurzelhain - Ahnen von \"M&uuml;ller\" &amp; &lt;Co&gt;</title>"));
    EXPECT_TRUE(bytes.contains("href=\"my&quot;style.css\">"));
    EXPECT_TRUE(bytes.endsWith("</body>\r\n</html>\r\n"));
}

TEST_F(ListOutputTest, PreviewIsSetUpFromTheSettings)
{
    Settings().Druck.ListStartPage = 3;
    Settings().Druck.PreviewLines = true;
    Settings().Druck.ListPageCount = false;
    Settings().Schrift.Name = QStringLiteral("Serif");
    Settings().Schrift.Groesse = QStringLiteral("12");
    // Margins are turned from centimetres into inches: "2,54" gives 1.000 and "1.27" gives 0.500,
    // so comma and point both count as decimal sign. Text that is no number gives 0.000.
    Settings().Raender = {QStringLiteral("2,54"), QStringLiteral("1.27"), QStringLiteral("0"),
                          QStringLiteral("x")};
    TListOutput output;
    TListOpenOptions options;
    options.previewIndent = 40;
    ASSERT_TRUE(OpenListOutput(output, ListTargetPreview, options));
    EXPECT_TRUE(printer.borders);
    // The log fixes the order of the calls as well as their values. Start page 3 becomes an offset
    // of 2, and font, margins, header and indent are set before the last BEGINDOC, which stays
    // open until the list is closed.
    EXPECT_EQ(printer.joined(),
              QStringLiteral("OFFSET=2|BEGINDOC|ENDDOC|FONT=Serif,12|MARGINS=1.000,0.500,0.000,0.000|"
                             "HEADER=^6.5,Ahnenliste|FOOTER=,|INDENT=40|BEGINDOC"));
    EXPECT_EQ(output.File(), nullptr);
    EXPECT_TRUE(CloseListOutput(output));
    EXPECT_EQ(printer.log.last(), QStringLiteral("ENDDOC"));
}

struct SuffixRow {
    bool date;
    bool author;
    const char *submitter; // null: no submitter record
    const char *expected;
};

/// The boxes ticked and the submitter (the test list and CTest's test names show them).
void PrintTo(const SuffixRow &row, std::ostream *os)
{
    *os << (row.date ? "date" : "no date") << ", " << (row.author ? "author " : "no author ")
        << (row.submitter ? row.submitter : "(no submitter)");
}

class HeaderSuffix : public ListTest, public ::testing::WithParamInterface<SuffixRow>
{
};

TEST_P(HeaderSuffix, JoinsDateAndSubmitter)
{
    const SuffixRow &row = GetParam();
    // A fixed day keeps the expected texts independent of the date of the run.
    ModelHooks().TodayText = [] { return QStringLiteral("14.12.2026"); };
    Settings().Druck.PbDate = row.date;
    Settings().Druck.PbAuthor = row.author;
    if (row.submitter)
        db.SetSubmitter(QString::fromUtf8(row.submitter));
    EXPECT_EQ(GetListHeaderSuffix(), QString::fromUtf8(row.expected));
    ModelHooks().TodayText = nullptr;
    // Checked after the suffix was built, since merely asking for the name must not add a record
    // to the family.
    if (!row.submitter) {
        EXPECT_EQ(db.GetSubmitterRecord(false), nullptr) << "no submitter record is created";
    }
}

// Brackets appear only when there is something to put in them, and the comma only between two
// parts. The last row ticks the author without a submitter and gets an empty text, not "[]".
INSTANTIATE_TEST_SUITE_P(
    Boxes, HeaderSuffix,
    ::testing::Values(SuffixRow{false, false, "Hans", ""}, SuffixRow{true, false, "Hans", "[14.12.2026]"},
                      SuffixRow{true, true, "Hans Forscher", "[14.12.2026, Hans Forscher]"},
                      SuffixRow{false, true, "Hans", "[Hans]"},
                      SuffixRow{true, true, nullptr, "[14.12.2026]"}, SuffixRow{false, true, nullptr, ""}));

TEST_F(ListTest, ChainPositionCountsFromTheFirstPerson)
{
    load("0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI");
    EXPECT_EQ(GetChainPosition(person("@I1@")), 1);
    EXPECT_EQ(GetChainPosition(person("@I3@")), 3);
    EXPECT_EQ(GetChainPosition(nullptr), 0);
    // A person outside any chain gives 0 like a null pointer; positions start at 1, so 0 cannot be
    // mistaken for a place.
    TPerson alone(nullptr);
    EXPECT_EQ(GetChainPosition(&alone), 0);
}

} // namespace
