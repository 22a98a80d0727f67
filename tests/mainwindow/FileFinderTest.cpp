// The data-file finder: which files of a folder tree it lists and how, sorting, and that a
// walk stopped by closing the dialog reports nothing afterwards; File, "Suchen..." opens the
// chosen file.
#include "mainwindow/FileFinder.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchFilesForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// Builds small GEDCOM files in a temporary folder tree and checks which of them the search dialog
// lists, how it shows and sorts them, and how a walk ends. Most tests go through walk(), which
// sets the root folder, starts the search and runs the event loop until it is over; rows() then
// turns the list into comparable lines. The search switches live in the global Settings(), so the
// fixture saves them before each test and puts them back afterwards. The last test takes the whole
// way from the menu entry to the opened family.
QByteArray gedcom(int persons, int size = 0)
{
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= persons; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Anna /Meier/\n";
    const QByteArray end = "0 TRLR\n";
    if (size > 0) {
        const QByteArray head = "0 @N1@ NOTE ";
        // Pads the file to exactly size bytes with one long note. For one person and 1536 bytes:
        // 52 bytes of text so far, 12 for the note's head, 1 line end and 7 for the trailer leave
        // 1464 times x. The size must be at least the sum of the fixed parts, 72 bytes in this
        // example.
        text += head + QByteArray(size - text.size() - head.size() - 1 - end.size(), 'x') + '\n';
    }
    return text + end;
}

void write(const QString &path, const QByteArray &bytes)
{
    // QFile::open does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FileFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kept = Settings().SearchFiles;
        Settings().SearchFiles = {};
        root = tree.path();
        // Of this tree only Ahnen.GED, sub/Ahnen.bak and exact.ged are to be listed. Each other
        // entry has its own reason to be left out: content that is no family, a different
        // extension, a hidden folder, an empty file or a link. The link sub/loop points back to
        // the root, so a walk that followed it would meet the same files again.
        write(root + QStringLiteral("/Ahnen.GED"), gedcom(2));
        write(root + QStringLiteral("/sub/Ahnen.bak"), gedcom(3));
        write(root + QStringLiteral("/sub/broken.bak"), "no family here\n");
        write(root + QStringLiteral("/sub/notes.txt"), gedcom(1));
        write(root + QStringLiteral("/.hidden/secret.ged"), gedcom(1));
        write(root + QStringLiteral("/exact.ged"), gedcom(1, 1536));
        write(root + QStringLiteral("/empty.ged"), "");
        QFile::link(root, root + QStringLiteral("/sub/loop"));
        QFile::link(root + QStringLiteral("/Ahnen.GED"), root + QStringLiteral("/sub/link.ged"));
    }
    void TearDown() override { Settings().SearchFiles = kept; }

    /// Runs a walk of the tree in the dialog and waits for its end.
    static void walk(TSearchFilesForm &form, const QString &folder)
    {
        form.SearchRoots = {folder};
        form.StartClick();
        QElapsedTimer clock;
        clock.start();
        while (form.Searching() && clock.elapsed() < 10000)
            QTest::qWait(10);
        ASSERT_FALSE(form.Searching());
    }
    QStringList rows(const QTreeWidget *list) const
    {
        QStringList lines;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            // Column 1, the date, is left out because it changes with every run. The folder in
            // column 5 is made relative to the temporary root, so the root itself reads as a dot.
            lines.append(item->text(0) + u'|' + item->text(2) + u'|' + item->text(3) + u'|' + item->text(4) +
                         u'|' + QDir(root).relativeFilePath(item->text(5)));
        }
        return lines;
    }

    QTemporaryDir tree;
    QString root;
    TSearchFilesSettings kept;
};

} // namespace

TEST_F(FileFinderTest, ListsProvenFamilyFilesWithoutHiddenFoldersOrLinks)
{
    TSearchFilesForm form;
    form.show();
    walk(form, root);
    QStringList found = rows(form.FileList);
    // Sorted here so that the comparison does not depend on the order of the walk. Capitals come
    // before small letters, which puts Ahnen.GED ahead of Ahnen.bak.
    found.sort();
    const QString ged = GetLangText("GedcomFile");
    EXPECT_EQ(found, QStringList({QStringLiteral("Ahnen.GED|0 kB|2|") + ged + QStringLiteral("|."),
                                  QStringLiteral("Ahnen.bak|0 kB|3|") + ged + QStringLiteral("|sub"),
                                  QStringLiteral("exact.ged|2 kB|1|") + ged + QStringLiteral("|.")}));
    EXPECT_EQ(form._FileCount->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.Start->isEnabled());

    // Only backups: the GEDCOM files are left out.
    form.GedFiles->click();
    form.WzhFiles->click();
    EXPECT_FALSE(Settings().SearchFiles.SearchGed);
    walk(form, root);
    EXPECT_EQ(form.FileList->topLevelItemCount(), 1);

    // Size sorts by bytes, a second click turns the order round.
    form.GedFiles->click();
    walk(form, root);
    // Ahnen.GED has 91 bytes and Ahnen.bak 123, and both show as 0 kB, so the shown text could not
    // tell them apart.
    form.FileList->header()->sectionClicked(2);
    EXPECT_EQ(form.FileList->topLevelItem(0)->text(0), QStringLiteral("Ahnen.GED"));
    form.FileList->header()->sectionClicked(2);
    EXPECT_EQ(form.FileList->topLevelItem(0)->text(0), QStringLiteral("exact.ged"));
}

TEST_F(FileFinderTest, NumbersAndDatesFollowTheShownLanguage)
{
    QTemporaryDir many;
    write(many.path() + QStringLiteral("/many.ged"), gedcom(1234));
    // The texts are loaded first: loading them sets the number format of their language.
    LoadLangConstants(QString());
    SetTextNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    TSearchFilesForm form;
    form.show();
    walk(form, many.path());
    // Reset before the first ASSERT, which could otherwise leave the test with the German format
    // still set for later ones. The rows already hold their finished texts.
    SetTextNumberLocale(std::nullopt);
    ASSERT_EQ(form.FileList->topLevelItemCount(), 1);
    const QTreeWidgetItem *item = form.FileList->topLevelItem(0);
    EXPECT_EQ(item->text(3), QStringLiteral("1.234"));
    EXPECT_TRUE(item->text(1).contains(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d"))))
        << item->text(1).toStdString();
}

TEST_F(FileFinderTest, KilobytesAreRoundedAndNoKindMeansNoWalk)
{
    TFoundFamilyFile found;
    write(root + QStringLiteral("/small.ged"), gedcom(1, 1535));
    ASSERT_TRUE(ExamineFamilyFile(root + QStringLiteral("/small.ged"), {}, found));
    EXPECT_EQ(found.Size, 1535);
    // Rounds to the nearest kilobyte: 1535 + 512 = 2047 gives 1, while the 1536 bytes of exact.ged
    // make 2048 and give 2.
    EXPECT_EQ((found.Size + 512) / 1024, 1);
    // The same file was accepted with the default switches; turning the second one off is enough
    // to have it refused.
    EXPECT_FALSE(ExamineFamilyFile(root + QStringLiteral("/small.ged"), {true, false, true}, found));

    TScriptedMessageBoxes boxes;
    Settings().SearchFiles = {false, false, false};
    TSearchFilesForm form;
    form.show();
    form.StartClick();
    EXPECT_FALSE(form.Searching());
    EXPECT_EQ(boxes.LastText(), GetLangText("NoFileTypeSelected"));
    form.OpenFileClick();
    EXPECT_EQ(boxes.LastText(), GetLangText("NoFileSelected"));
}

TEST_F(FileFinderTest, ClosingMidWalkReturnsAtOnceAndNothingArrivesLater)
{
    // Three hundred folders with one file each give the walk enough work to be interrupted by
    // reject() right after the start.
    for (int i = 0; i < 300; ++i)
        write(root + QStringLiteral("/many/%1/f.ged").arg(i), gedcom(1));
    TSearchFilesForm form;
    form.show();
    form.SearchRoots = {root};
    form.StartClick();
    QElapsedTimer clock;
    clock.start();
    form.reject();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(form.Searching());
    const int listed = form.FileList->topLevelItemCount();
    // Runs the event loop for a while, so that a result still queued from the stopped walk would
    // arrive and change the count.
    QTest::qWait(200);
    EXPECT_EQ(form.FileList->topLevelItemCount(), listed);
    EXPECT_TRUE(form.Start->isEnabled());
}

TEST_F(FileFinderTest, TheFileMenuOpensTheChosenFile)
{
    InstallQuietProgram();
    InstallSearchCommands();
    {
        TMainForm main;
        main.SetStartArguments({QStringLiteral("wurzelhain")});
        main.FormShow();
        main.TippTimer->stop();
        // The menu entry shows this same shared form, so its root can be set beforehand. Ahnen.bak
        // is the only file under sub that passes, which makes row 0 the one to open.
        SearchFilesForm().SearchRoots = {root + QStringLiteral("/sub")};
        ASSERT_TRUE(main.Item("DateiSuchen")->isEnabled());
        // Queued before trigger(), which does not return while the dialog is open; the steps run
        // inside the dialog's event loop.
        QTimer::singleShot(0, [] {
            TSearchFilesForm &form = SearchFilesForm();
            QTest::mouseClick(form.Start, Qt::LeftButton);
            QElapsedTimer clock;
            clock.start();
            while (form.Searching() && clock.elapsed() < 10000)
                QTest::qWait(10);
            form.FileList->setCurrentItem(form.FileList->topLevelItem(0));
            QTest::mouseClick(form.OpenFile, Qt::LeftButton);
        });
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        main.Item("DateiSuchen")->trigger();
        EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("Ahnen.bak"));
        EXPECT_EQ(CurrentFamily().PersonChainHead != nullptr, true);
    }
    ReleaseSearchCommands();
    ClearWindowCommands();
    ReleaseQuietProgram();
}
