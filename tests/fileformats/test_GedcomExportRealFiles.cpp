// The public sample files written as GEDCOM 5.5.1: open, save, open, save gives the same file
// again (but for the header's date and time), so does the road through the own family file, and
// every written file follows the line grammar and declares its character set truthfully.
#include "GedcomImportSupport.h"
#include "model/AllData.h"

#include "common/GedcomLineGrammar.h"
#include "common/TestSupport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/WzhLoad.h"
#include "foundation/TextEncoding.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"

#include <QFile>

namespace
{

using gedimport::ImportTest;

using wzhtest::gedcomFiles;

QByteArray gedcomExportRealFilesReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file without the header's date and time lines.
QByteArray withoutStamp(QByteArray bytes)
{
    QByteArrayList lines = bytes.split('\n');
    lines.removeIf(
        [](const QByteArray &line) { return line.startsWith("1 DATE ") || line.startsWith("2 TIME "); });
    return lines.join('\n');
}

// Empty when equal, else the first line that differs on each side.
std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QByteArrayList la = withoutStamp(a).split('\n');
    const QByteArrayList lb = withoutStamp(b).split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QByteArray x = la.value(i), y = lb.value(i);
        if (x != y)
            return "line " + std::to_string(i + 1) + ": [" + x.trimmed().toStdString() + "] vs [" +
                   y.trimmed().toStdString() + "]";
    }
    return {};
}

class GedcomExportRealFiles : public ImportTest
{
protected:
    // Saves the open family as GEDCOM the way the dispatcher chooses the character set.
    QByteArray save(const QString &target)
    {
        if (db.GetSubmitterText().isEmpty())
            db.SetSubmitter(QStringLiteral("Tester"));
        QDir().mkpath(QFileInfo(target).path());
        const bool utf8 = FamilyNeedsUnicode(CurrentFamily(), db);
        EXPECT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, utf8)) << target.toStdString() << shownBoxes();
        return gedcomExportRealFilesReadAll(target);
    }
    void open(const QString &file)
    {
        CloseFamilyData(CurrentFamily());
        ASSERT_GE(ReadFamilyFile(CurrentFamily(), file, false), 0) << file.toStdString() << shownBoxes();
    }
};

TEST_F(GedcomExportRealFiles, SavingTwiceGivesTheSameFile)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int checked = 0;
    for (const QString &source : files) {
        SCOPED_TRACE(source.toStdString());
        CloseFamilyData(CurrentFamily());
        answer = IDYES;
        if (importFile(source, TGedcomImportMode::Open, true) != 1)
            continue; // a file the import refuses has nothing to write
        save(path(QStringLiteral("a/family.ged")));
        open(path(QStringLiteral("a/family.ged")));
        const QByteArray second = save(path(QStringLiteral("b/family.ged")));
        open(path(QStringLiteral("b/family.ged")));
        const QByteArray third = save(path(QStringLiteral("c/family.ged")));
        EXPECT_EQ(firstDifference(second, third), "");

        // Grammar and a truthful character set.
        const bool utf8 = second.startsWith("\xEF\xBB\xBF");
        EXPECT_EQ(utf8, second.contains("\r\n1 CHAR UTF-8\r\n"));
        EXPECT_EQ(!utf8, second.contains("\r\n1 CHAR ANSI\r\n2 VERS 1252\r\n"));
        if (utf8) {
            EXPECT_TRUE(IsWellFormedUtf8(second));
        }
        const QString text = utf8 ? QString::fromUtf8(second.mid(3)) : AnsiOrUtf8ToWide(second);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        ASSERT_TRUE(lines.last().isEmpty());
        lines.removeLast();
        EXPECT_EQ(wzhtest::GedcomGrammarProblems(lines), "");
        EXPECT_EQ(lines.first(), QStringLiteral("0 HEAD"));
        EXPECT_EQ(lines.last(), QStringLiteral("0 TRLR"));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The road through the own family file: open, save as own family file, open, save as GEDCOM
// gives the very file (but for the header's date and time) that open, save as GEDCOM, open,
// save as GEDCOM gives: no line lost, none added (a person without SEX stays without), none
// moved. Families without persons are left out: the own format refuses them by design.
TEST_F(GedcomExportRealFiles, TheOwnFamilyFileKeepsWhatGedcomKeeps)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int compared = 0;
    for (const QString &source : files) {
        SCOPED_TRACE(source.toStdString());
        CloseFamilyData(CurrentFamily());
        if (importFile(source, TGedcomImportMode::Open, true) != 1 || db.GetPersonCount() == 0)
            continue;
        save(path(QStringLiteral("a/family.ged")));
        open(path(QStringLiteral("a/family.ged")));
        const QByteArray second = save(path(QStringLiteral("b/family.ged")));
        QDir().mkpath(path(QStringLiteral("d")));
        ASSERT_TRUE(SaveOwnFamilyFile(CurrentFamily(), path(QStringLiteral("d/family.wzh")), 0)) << shownBoxes();
        open(path(QStringLiteral("d/family.wzh")));
        const QByteArray viaOwn = save(path(QStringLiteral("b/family.ged")));
        EXPECT_EQ(firstDifference(second, viaOwn), "");
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

} // namespace
