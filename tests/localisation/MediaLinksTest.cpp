// Linking media files: copying into the media folder or off a removable drive without
// overwriting anything, the questions and their remembered answers, the link's nodes, and the
// information text about a link.
#include "localisation/MediaLinks.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaInfo.h"
#include "localisation/Settings.h"

#include <gtest/gtest.h>

#include <QDir>

#include <deque>
#include <stdexcept>

#include "common/FolderSandbox.h"
#include "common/MediaFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

using namespace wzhtest;

namespace
{

// The nodes appended to a record, as "path=value" lines.
class TFakeOwner : public TMediaLinkOwner
{
public:
    bool HasMediaFileName(const QString &path) const override
    {
        for (const QString &line : nodes) {
            if (line.compare(QStringLiteral("OBJE.FILE=") + path, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    void AddValueAt(const QByteArray &path, const QString &value) override
    {
        if (failOn == path)
            throw std::runtime_error("no memory");
        nodes << QString::fromLatin1(path) + u'=' + value;
    }
    QString value(const QString &path) const
    {
        QString result;
        for (const QString &line : nodes) {
            if (line.startsWith(path + u'='))
                result = line.mid(path.size() + 1);
        }
        return result;
    }
    bool has(const QString &path) const
    {
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](const QString &l) { return l.startsWith(path + u'='); });
    }

    QStringList nodes;
    QByteArray failOn;
};

class MediaLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLangFileFolder(sourceDir() + QStringLiteral("/data"));
        LoadLangConstants(QStringLiteral("German"));
        Settings() = TSettings();
        Settings().Dateien.Bilder = path("Setting");
        SetCurrentFamilyFileName(path("F/Meier.wzh"));
        ASSERT_TRUE(writeBytes(path("F/Meier.wzh"), "0 HEAD\n"));
        MediaLinkServices() = TMediaLinkServices();
        MediaLinkServices().askWithShowAgain = [this](const QString &text, int, bool &showAgain) {
            questions << text;
            const auto [answer, keep] = answers.empty() ? std::pair{IDYES, true} : answers.front();
            if (!answers.empty())
                answers.pop_front();
            showAgain = keep;
            return answer;
        };
        MediaLinkServices().markChanged = [this] { ++changes; };
        // Everything below "stick" counts as a removable drive of its own.
        MediaLinkServices().isOnRemovableDrive = [this](const QString &p) {
            return p.startsWith(path("stick"));
        };
        MediaLinkServices().driveOf = [this](const QString &p) {
            return p.startsWith(path("stick")) ? path("stick") : QStringLiteral("/");
        };
    }
    void TearDown() override
    {
        MediaLinkServices() = TMediaLinkServices();
        SetCurrentFamilyFileName(QString());
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    QString path(const QString &relative) const { return m_sandbox.root() + u'/' + relative; }
    QString media(const QString &name) const { return path("F/Meier Media/") + name; }
    QString write(const QString &relative, const QByteArray &bytes = "bytes") const
    {
        EXPECT_TRUE(writeBytes(path(relative), bytes));
        return path(relative);
    }

    FolderSandbox m_sandbox;
    TScriptedMessageBoxes boxes;
    QStringList questions;
    std::deque<std::pair<int, bool>> answers; // answer, state of the show-again box
    int changes = 0;
};

} // namespace

TEST_F(MediaLinksTest, AFileInTheMediaFolderIsLinkedWithoutQuestion)
{
    const QString file = path("F/Meier Media/Oma_und_Opa.jpg");
    ASSERT_TRUE(writeJpeg(file, 20, 20, {.dateTimeOriginal = "1970:07:01 10:00:00"}));
    TFakeOwner person;
    ASSERT_TRUE(AddMediaFileTo(file, person, true));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(boxes.Count(), 0);
    const QString date = GetMediaFileDate(file, false); // in the system's short-date form
    EXPECT_TRUE(date.contains("1970") && date.contains("07")) << date.toStdString();
    EXPECT_EQ(person.nodes,
              QStringList({"OBJE=", "OBJE.FILE=" + file, "OBJE.FILE.FORM=jpg", "OBJE.TITL=Oma und Opa",
                           "OBJE._DATE=" + date, "OBJE.FILE._ALTPATH=./Meier Media/"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(MediaLinksTest, CopiesIntoTheMediaFolderWithoutOverwriting)
{
    const QString source = path("X/Hochzeit.jpg");
    ASSERT_TRUE(writeJpeg(source, 20, 20, {.description = "Hochzeit Anna und Karl"}));

    TFakeOwner person;
    answers = {{IDYES, false}}; // copy, and do not ask again
    ASSERT_TRUE(AddMediaFileTo(source, person, true));
    EXPECT_EQ(questions, QStringList{GetLangText("CopyToMediaDirOfFile")});
    EXPECT_EQ(person.value("OBJE.FILE"), media("Hochzeit.jpg"));
    EXPECT_EQ(person.value("OBJE.TITL"), "Hochzeit Anna und Karl");
    EXPECT_TRUE(AreFilesIdentical(source, media("Hochzeit.jpg")));
    EXPECT_FALSE(Settings().Allgemein.AskCopyToMediaDir);
    EXPECT_TRUE(Settings().Allgemein.CopyToMediaDir);
    EXPECT_EQ(ReadIniInteger("Allgemein", "AskCopyToMediaDir", 1), 0); // written at once

    // The same bytes again: the copy that is there is linked, no further copy.
    TFakeOwner second;
    ASSERT_TRUE(AddMediaFileTo(source, second, false));
    EXPECT_EQ(second.value("OBJE.FILE"), media("Hochzeit.jpg"));
    EXPECT_FALSE(second.has("OBJE._DATE")); // only the current person gets the date

    // Another file of the same name: copied as "Hochzeit(2).jpg", the first stays untouched.
    const QString other = path("Y/Hochzeit.jpg");
    ASSERT_TRUE(writeJpeg(other, 30, 30));
    TFakeOwner third;
    ASSERT_TRUE(AddMediaFileTo(other, third, true));
    EXPECT_EQ(third.value("OBJE.FILE"), media("Hochzeit(2).jpg"));
    EXPECT_TRUE(AreFilesIdentical(source, media("Hochzeit.jpg")));
    EXPECT_TRUE(AreFilesIdentical(other, media("Hochzeit(2).jpg")));
    EXPECT_EQ(questions.size(), 1); // the question was switched off
    EXPECT_EQ(QDir(path("F/Meier Media")).entryList(QDir::Files).size(), 2);
}

TEST_F(MediaLinksTest, AnswerNoLinksTheFileWhereItLies)
{
    const QString pdf = path("X/Urkunde.PDF");
    ASSERT_TRUE(writePdf(pdf));
    TFakeOwner record;
    answers = {{IDNO, true}};
    ASSERT_TRUE(AddMediaFileTo(pdf, record, false));
    EXPECT_EQ(record.nodes,
              QStringList({"OBJE=", "OBJE.FILE=" + pdf, "OBJE.FILE.FORM=pdf", "OBJE.FILE._CTYP=document",
                           "OBJE.TITL=Urkunde", "OBJE.FILE._ALTPATH=../X/"}));
    EXPECT_FALSE(Settings().Allgemein.CopyToMediaDir);
    EXPECT_FALSE(QFileInfo::exists(path("F/Meier Media")));

    // While the question is off, the remembered answer decides.
    Settings().Allgemein.AskCopyToMediaDir = false;
    TFakeOwner quiet;
    ASSERT_TRUE(AddMediaFileTo(write("X/ohne.txt"), quiet, false));
    EXPECT_EQ(quiet.value("OBJE.FILE"), path("X/ohne.txt"));
    EXPECT_EQ(quiet.value("OBJE.FILE.FORM"), "txt");
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(MediaLinksTest, DuplicatesAndFailuresAddNothing)
{
    const QString file = write("F/Meier Media/a.jpg");
    TFakeOwner person;
    ASSERT_TRUE(AddMediaFileTo(file, person, true));
    const int nodes = person.nodes.size();
    EXPECT_FALSE(AddMediaFileTo(file, person, true));
    EXPECT_EQ(boxes.LastText(), GetLangText("FileAlreadyExists"));
    EXPECT_EQ(boxes.Shown().back().flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(person.nodes.size(), nodes);

    TFakeOwner failing;
    failing.failOn = "OBJE.FILE.FORM";
    EXPECT_FALSE(AddMediaFileTo(write("F/Meier Media/b.jpg"), failing, true));
    EXPECT_EQ(boxes.LastText(), GetLangText("ErrorOnAddFile"));
    EXPECT_EQ(changes, 1);

    EXPECT_FALSE(AddMediaFileTo(QString(), person, true));
    // Without hooks to the data model nothing can be linked.
    EXPECT_FALSE(AddMediaFile(file, nullptr));
}

TEST_F(MediaLinksTest, AnUnsavedFamilyIsSavedFirst)
{
    SetCurrentFamilyFileName(QString());
    const QString source = write("X/neu.png");
    TFakeOwner person;
    // The Save command does not give the family a name (cancelled): nothing is copied or linked,
    // and no failed copy is reported.
    EXPECT_FALSE(AddMediaFileTo(source, person, true));
    EXPECT_EQ(boxes.Texts(), QStringList({GetLangText("SaveToCreateMediaDir")}));
    EXPECT_TRUE(person.nodes.isEmpty());

    // Now it saves under a name: the media folder beside the new file receives the copy.
    boxes.Clear();
    MediaLinkServices().saveFamilyFile = [this] { SetCurrentFamilyFileName(write("N/Neu.wzh")); };
    ASSERT_TRUE(AddMediaFileTo(source, person, true));
    EXPECT_EQ(person.value("OBJE.FILE"), path("N/Neu Media/neu.png"));
    EXPECT_EQ(person.value("OBJE.FILE._ALTPATH"), "./Neu Media/");
}

TEST_F(MediaLinksTest, FilesOnRemovableDrivesAreCopied)
{
    const QString onStick = write("stick/DCIM/bild.jpg", "from the stick");
    TFakeOwner person;

    answers = {{IDNO, true}};
    EXPECT_FALSE(AddMediaFileTo(onStick, person, true));
    EXPECT_EQ(questions, QStringList{GetLangText("MakeCopyOnHarddisk")});
    EXPECT_TRUE(person.nodes.isEmpty());

    // Yes: copied into the pictures folder of the settings and linked there.
    ASSERT_TRUE(AddMediaFileTo(onStick, person, true));
    EXPECT_EQ(person.value("OBJE.FILE"), path("Setting/bild.jpg"));
    EXPECT_EQ(FolderSandbox::read(path("Setting/bild.jpg")), "from the stick");

    // A different file of that name is already there: it stays, the copy gets "(2)".
    write("Setting/anders.jpg", "old");
    const QString second = write("stick/DCIM/anders.jpg", "new");
    answers = {{IDYES, false}};
    TFakeOwner other;
    ASSERT_TRUE(AddMediaFileTo(second, other, false));
    EXPECT_EQ(other.value("OBJE.FILE"), path("Setting/anders(2).jpg"));
    EXPECT_EQ(FolderSandbox::read(path("Setting/anders.jpg")), "old");
    EXPECT_FALSE(Settings().Allgemein.RemovableDrivePicCopy);
    EXPECT_EQ(ReadIniInteger("Allgemein", "RemovableDrivePicCopy", 1), 0);

    // A family on the stick takes files from the hard disk into its own folder, without asking now.
    SetCurrentFamilyFileName(write("stick/Familie/Stick.wzh"));
    const int asked = questions.size();
    TFakeOwner third;
    ASSERT_TRUE(AddMediaFileTo(write("X/platte.jpg", "disk"), third, true));
    EXPECT_EQ(questions.size(), asked);
    EXPECT_EQ(third.value("OBJE.FILE"), path("stick/Familie/platte.jpg"));
}

TEST_F(MediaLinksTest, InformationTextAboutALink)
{
    const QString jpeg = path("F/Bild.jpg");
    ASSERT_TRUE(writeJpeg(jpeg, 64, 48));
    const QString pdf = path("F/Brief.pdf");
    ASSERT_TRUE(writePdf(pdf));
    const QString size = FormatLangTextCount("NumBytes", int(QFileInfo(jpeg).size()));
    const QImage shown(120, 90, QImage::Format_RGB32);

    const QString label = ": ";
    const struct {
        QString fileValue, altPath, found;
        const QImage *picture;
        QStringList lines;
    } cases[] = {
        {"C:\\Bilder\\Bild.jpg",
         "./F/",
         jpeg,
         nullptr,
         {GetLangText("FileName") + label + "Bild.jpg", GetLangText("FilePath") + label + "C:\\Bilder\\",
          GetLangText("AlternativePath") + label + "./F/", GetLangText("Size") + label + size,
          GetLangText("Format") + label + "64 x 48"}},
        {"Brief.pdf",
         "",
         pdf,
         &shown,
         {GetLangText("FileName") + label + "Brief.pdf",
          GetLangText("Size") + label + FormatLangTextCount("NumBytes", int(QFileInfo(pdf).size())),
          GetLangText("Format") + label + "120 x 90"}},
        {"Brief.pdf",
         "",
         pdf,
         nullptr,
         {GetLangText("FileName") + label + "Brief.pdf",
          GetLangText("Size") + label + FormatLangTextCount("NumBytes", int(QFileInfo(pdf).size())),
          GetLangText("Format") + label + ".pdf"}},
        {"weg.jpg", "", "", nullptr, {GetLangText("FileName") + label + "weg.jpg", GetLangText("NotFound")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MediaFileInfoText(c.fileValue, c.altPath, c.found, c.picture), c.lines.join(u'\n'))
            << c.fileValue.toStdString();
}

TEST_F(MediaLinksTest, SettingsReachTitlesThumbnailsAndFolders)
{
    const QString camera = path("X/DSC01234.jpg");
    ASSERT_TRUE(writeJpeg(camera, 40, 20, {.description = "SONY DSC", .orientation = 8}));
    EXPECT_EQ(GetMediaFileTitle(camera), "SONY DSC");
    Settings().IgnoredPictureDescriptions = {"SONY*"};
    EXPECT_EQ(GetMediaFileTitle(camera), "");

    QImage picture;
    ASSERT_TRUE(LoadThumbnail(picture, camera, 100, 100));
    EXPECT_EQ(picture.size(), QSize(20, 40));
    Settings().Allgemein.ExifAdjustOrientation = false;
    ASSERT_TRUE(LoadThumbnailCropped(picture, camera, 10, 10, true));
    EXPECT_EQ(picture.size(), QSize(10, 10));
    ASSERT_TRUE(LoadThumbnailOnColor(picture, camera, 100, 100, Qt::black));
    EXPECT_EQ(picture.size(), QSize(40, 20));

    EXPECT_EQ(GetMediaFolderFor(GetDataFileFullPath(), false), path("F/Meier Media"));
    const QString inSetting = write("Setting/Meier/s.jpg");
    EXPECT_EQ(FindMediaFileForCurrentFile("s.jpg", "D:\\weg\\", ""), inSetting);
}
