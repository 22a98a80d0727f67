// The log window: the saved file's bytes, the proposed name, cancelling, a
// failed write reported, and sorted lines.
#include "foundation/ui/Protokoll.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace
{

// A file that cannot be opened reads as an empty array, so a missing file shows up as a byte
// mismatch in the comparing test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The language constants, the opening hook and the current family file name live outside the form
// and outlast a test. SetUp installs the first two, and TearDown resets all three so that the next
// test starts from a known state.
class Protokoll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadLangConstants(QStringLiteral("German"));
        // The hook notes the path instead of launching a viewer. Its lambda captures this fixture,
        // so TearDown has to replace it before the fixture is destroyed.
        SetOutputFileOpening({[this](const QString &path) {
                                  offered.append(path);
                                  return false;
                              },
                              {}});
        form.ClearList();
        form.SetTitle(QString::fromUtf8("2 Einträge geprüft"));
    }
    void TearDown() override
    {
        SetOutputFileOpening({});
        SetCurrentFamilyFileName(QString());
        ClearLangConstants();
    }

    TProtokollForm form;
    QTemporaryDir dir;
    QStringList offered;
};

TEST_F(Protokoll, SavesUtf8WithByteOrderMarkAndCrLf)
{
    form.AddLines({QString::fromUtf8("Müller: Geburt nach Tod"), QString::fromUtf8("Łukasz: ohne Eltern")});
    const QString path = dir.filePath("log.txt");
    ASSERT_TRUE(form.SaveToFile(path));
    // The expected layout is byte order mark, title, blank line, the lines indented by two spaces,
    // then a closing blank line. The literal is split before "ft" because f is a hex digit and
    // would otherwise be read as part of the \xBC escape.
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF") + "2 Eintr\xC3\xA4ge gepr\xC3\xBC"
                                                          "ft\r\n\r\n"
                                                          "  M\xC3\xBCller: Geburt nach Tod\r\n"
                                                          "  \xC5\x81ukasz: ohne Eltern\r\n\r\n");

    form.ClearList();
    ASSERT_TRUE(form.SaveToFile(path));
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF") + "2 Eintr\xC3\xA4ge gepr\xC3\xBC"
                                                          "ft\r\n\r\n")
        << "no lines: no closing line end";
}

TEST_F(Protokoll, SaveButtonProposesTheFamilyNameAndOffersTheFile)
{
    form.AddLine(QStringLiteral("eine Zeile"));
    SetCurrentFamilyFileName(QStringLiteral("/daten/Meine Familie.wzh"));
    const QString path = dir.filePath("Protokoll.txt");
    {
        // The scripted answers are used in order: the empty path stands for a cancelled dialog,
        // the second one for a chosen file.
        TScriptedFileDialogs dialogs{QString(), path};
        form.SpeichernClick();
        EXPECT_FALSE(QFile::exists(path)) << "cancelled: nothing written";
        form.SpeichernClick();
        ASSERT_EQ(dialogs.Count(), 2);
        // The proposal keeps the base name of the family file but drops its folder and extension,
        // and places the result in the output folder.
        EXPECT_EQ(dialogs.Proposed()[0], QDir(GetOutputFolder()).filePath("Meine Familie - Protokoll.txt"));
        EXPECT_EQ(dialogs.LastFilters(), QStringList({"Textdatei (*.txt)"}));
    }
    EXPECT_TRUE(readAll(path).endsWith("  eine Zeile\r\n\r\n"));
    EXPECT_EQ(offered, QStringList({path})) << "then offered for opening";

    SetCurrentFamilyFileName(QString());
    EXPECT_EQ(form.ProposedFileName(), " - Protokoll.txt") << "no family file open";
}

TEST_F(Protokoll, FailedWriteIsReported)
{
    // The parent folder is never created, so opening the file for writing has to fail.
    const QString path = dir.filePath("missing folder/log.txt");
    TScriptedMessageBoxes boxes;
    TScriptedFileDialogs dialogs{path};
    form.SpeichernClick();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(path)) << boxes.LastText().toStdString();
    EXPECT_TRUE(boxes.LastText().startsWith("Das Protokoll konnte nicht"));
    EXPECT_TRUE(offered.isEmpty()) << "nothing to open";
}

TEST_F(Protokoll, SortedLines)
{
    form.SetSorted(true);
    form.AddLines({QStringLiteral("Zeile b"), QStringLiteral("Zeile a")});
    // Switching sorting off leaves the sorted lines as they are. "Zeile 0" would sort first, so
    // finding it last proves that it was appended.
    form.SetSorted(false);
    form.AddLine(QStringLiteral("Zeile 0"));
    EXPECT_EQ(form.Lines(), QStringList({"Zeile a", "Zeile b", "Zeile 0"}));
}

} // namespace

// A line that fits the log as it opens but not after the window was made narrower stands whole
// in the list, which then scrolls sideways to its end.
TEST_F(Protokoll, LongLinesStandWholeAndScrollSidewaysInANarrowerWindow)
{
    QString longLine = QStringLiteral("Familie @F12@:");
    // The line is grown by measured pixels, not by a character count, so the test holds for
    // whatever font the list uses.
    while (QFontMetrics(form.ProtokollList->font()).horizontalAdvance(longLine) < 400)
        longLine += QStringLiteral(" Wort");
    form.AddLines({QStringLiteral("kurz"), longLine});
    bool checked = false;
    // Execute runs the window's own event loop, so the checks are queued beforehand and run inside
    // it; clicking OK at the end lets Execute return.
    QTimer::singleShot(0, &form, [&] {
        QListWidget *list = form.ProtokollList;
        form.resize(300, form.height()); // the user drags the window narrower
        // The list gets its new geometry while events are processed, so the widths are read after
        // this call.
        QApplication::processEvents();
        const int needed = QFontMetrics(list->font()).horizontalAdvance(longLine);
        ASSERT_GT(needed, list->viewport()->width());
        EXPECT_GE(list->visualItemRect(list->item(1)).width(), needed);
        // The scroll maximum plus the visible width is the farthest pixel the user can reach.
        EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), needed);
        checked = true;
        form.OK->click();
    });
    form.Execute();
    // Without this flag the test would also pass if the queued checks had never run.
    EXPECT_TRUE(checked);
}
