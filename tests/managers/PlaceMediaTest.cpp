// The media page of the place manager with scripted file dialogs in a temporary media folder.
#include "PlaceManagerSupport.h"

#include "editor/MediaPage.h"
#include "fileformats/FileFormats.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace
{

// Drives the media page of the place window with scripted dialogs. The fixture sets the program to
// copy added files into the media folder without asking, and restores the user's choice
// afterwards. Pictures are made in a separate temporary folder, so a stored path inside the media
// folder shows that a copy was made. One test follows three links through adding, titling, moving
// and deleting to the saved GEDCOM text; the other checks that a linked script is refused before
// the open handler is reached.
const char *const kPlace = "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 PLAC Altdorf";

class PlaceMedia : public PlaceManagerTest
{
protected:
    // The base set-up comes first; the two settings are read before they are overwritten, since
    // TearDown puts these kept values back.
    void SetUp() override
    {
        PlaceManagerTest::SetUp();
        TGeneralSettings &general = Settings().Allgemein;
        keptAsk = general.AskCopyToMediaDir;
        keptCopy = general.CopyToMediaDir;
        general.AskCopyToMediaDir = false;
        general.CopyToMediaDir = true;
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        Settings().Allgemein.AskCopyToMediaDir = keptAsk;
        Settings().Allgemein.CopyToMediaDir = keptCopy;
        // The script test installs a handler that refers to a list local to that test, so it must
        // not stay installed once the test is over.
        SetMediaOpenHandler({});
        PlaceManagerTest::TearDown();
    }
    /// A small picture outside the media folder.
    QString Picture(const char *name)
    {
        const QString path = source.path() + u'/' + QString::fromLatin1(name);
        QImage image(8, 8, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before it is saved.
        image.fill(Qt::darkGreen);
        image.save(path);
        return path;
    }
    void Add(TMediaPage &page, const QString &path)
    {
        // The answer must be in place before the click, because PicAddClick gets its file from the
        // dialog.
        TScriptedFileDialogs dialogs{path};
        page.PicAddClick();
    }

    QTemporaryDir source;
    bool keptAsk = true;
    bool keptCopy = false;
};

} // namespace

TEST_F(PlaceMedia, LinksAreAddedTitledMovedAndRemovedInTheirRecord)
{
    Open(kPlace);
    TOrtsverwaltungForm &window = ShowWindow();
    TMediaPage &page = *window.MediaPage;
    EXPECT_FALSE(page.PicInfo->isVisibleTo(&page));
    EXPECT_FALSE(page.PicDel->isVisibleTo(&page));

    Add(page, Picture("eins.png"));
    // The place had no record: the first link makes it, with the place's name and link.
    TMyData *record = window.PlaceRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValueAt("NAME"), QStringLiteral("Altdorf"));
    EXPECT_EQ(Person("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QString::fromLatin1(record->GetXref()));
    EXPECT_TRUE(page.PicDel->isEnabled());
    // A single link has nowhere to move, so the button is hidden and not just disabled.
    EXPECT_FALSE(page.PicUp->isVisibleTo(&page));
    Add(page, Picture("zwei.png"));
    Add(page, Picture("drei.png"));
    ASSERT_EQ(record->GetMediaCount(), 3);
    const QString mediaFolder = GetMediaFolderFor(GetDataFileFullPath(), false);
    // The picture was made in the source folder; a stored path in the media folder means the link
    // points to the copy.
    EXPECT_EQ(QFileInfo(record->GetMediaFilePathAt(0)).absolutePath(),
              QFileInfo(mediaFolder).absoluteFilePath());

    // A typed title stays with its link when another is selected or the link moves.
    page.PicView->setCurrentRow(0);
    Type(page._PicTitle, QStringLiteral("Kirche"));
    page.PicView->setCurrentRow(2);
    Type(page._PicTitle, QStringLiteral("Schule"));
    // Moves row 2 up by one: eins, zwei, drei becomes eins, drei, zwei. The title typed for
    // drei.png is therefore expected at index 1, and zwei.png at index 2.
    page.MoveSelected(-1);
    EXPECT_EQ(record->GetMediaTitleAt(0), QStringLiteral("Kirche"));
    EXPECT_EQ(record->GetMediaTitleAt(1), QStringLiteral("Schule"));
    EXPECT_TRUE(record->GetMediaFilePathAt(2).endsWith(QStringLiteral("zwei.png")));
    EXPECT_EQ(page.PicView->item(1)->text(), QStringLiteral("Schule"));
    page.PicView->setCurrentRow(0);
    EXPECT_FALSE(page.PicUp->isEnabled());
    EXPECT_TRUE(page.PicDown->isEnabled());

    // Removing the last link of three asks about its file; Yes moves it to the trash.
    page.PicView->setCurrentRow(2);
    const QString last = record->GetMediaFilePathAt(2);
    {
        // Two answers are needed: one for removing the link and one for its file, whose question
        // is the last text.
        TScriptedMessageBoxes boxes{IDYES, IDYES};
        page.PicDelClick();
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("DeleteFileAlso", last));
    }
    EXPECT_FALSE(QFile::exists(last));
    EXPECT_EQ(record->GetMediaCount(), 2);
    // Row 2 is gone and two links are left, so the selection falls back to the new last row, 1.
    EXPECT_EQ(page.PicView->currentRow(), 1);

    // The saved file keeps the order and the titles.
    window.StorePlace();
    const QString saved = folder.path() + QStringLiteral("/saved.ged");
    CurrentFamily().Database->SetSubmitter(QStringLiteral("Prüfer"));
    TScriptedMessageBoxes quiet{IDOK, IDOK};
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), saved, TFileFormat(FileKindGedcom)));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype church = text.indexOf(QStringLiteral("TITL Kirche"));
    const qsizetype school = text.indexOf(QStringLiteral("TITL Schule"));
    EXPECT_GE(church, 0);
    // With church at least 0, this also fails when the second title is missing, as indexOf then
    // gives -1.
    EXPECT_GT(school, church);
}

TEST_F(PlaceMedia, ScriptsAreNeverOpened)
{
    Open(kPlace);
    TOrtsverwaltungForm &window = ShowWindow();
    TMediaPage &page = *window.MediaPage;
    const QString script = source.path() + QStringLiteral("/start.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hallo\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    Add(page, script);
    // Adding a script is allowed; the refusal comes only when it is to be opened.
    ASSERT_EQ(page.Count(), 1);
    QStringList opened;
    // The handler reports success and notes each path, so an empty list proves that it was not
    // called.
    SetMediaOpenHandler([&opened](const QString &path) {
        opened << path;
        return true;
    });
    page.PicView->setCurrentRow(0);
    TScriptedMessageBoxes boxes{IDOK};
    page.PicOpenPicClick();
    EXPECT_TRUE(opened.isEmpty());
    // The real message contains the path, while this one is built with an empty path, so only the
    // first ten characters are compared.
    EXPECT_TRUE(boxes.LastText().startsWith(FormatLangTextStr("MediaOpenRefused", QString()).left(10)));

    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "/tmp/x.desktop"})
        EXPECT_FALSE(IsSafeToOpen(QString::fromLatin1(refused))) << refused;
    for (const char *allowed : {"https://example.org/a.jpg", "http://example.org", "/tmp/bild.jpg"})
        EXPECT_TRUE(IsSafeToOpen(QString::fromLatin1(allowed))) << allowed;
}
