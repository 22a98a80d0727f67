// Searching a folder for a family's lost media files and copying media beside a family: the
// progress window names what is going on, and the counts are reported.
#include "fileformats/FamilyFileDispatch.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "mainwindow/ProgramFamily.h"

#include "ProgramTestSupport.h"

#include "common/ProgressCaptions.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

using wzhtest::TCaptionRecorder;

// An ASSERT inside a helper leaves just the helper, so SetUp goes on even if the file cannot be
// opened. The QFile destructor flushes and closes, so the caller can read the file at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class MediaSearchTest : public TQuietProgramTest
{
protected:
    void SetUp() override
    {
        TQuietProgramTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("found")));
        writeFile(folder.filePath(QStringLiteral("found/photo.jpg")), "not really a picture");
        const QString ged = folder.filePath(QStringLiteral("family.ged"));
        // The FILE line names gone/photo.jpg, a folder that is not created, while found/ holds a
        // file of the same name. That makes the medium lost but findable.
        writeFile(ged, "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Lost/\n"
                       "1 OBJE\n2 FILE " +
                           folder.filePath(QStringLiteral("gone/photo.jpg")).toUtf8() + "\n2 FORM jpg\n0 TRLR\n");
        ASSERT_TRUE(form->OpenFileByName(ged));
    }
};

} // namespace

TEST_F(MediaSearchTest, TheSearchAndTheCopyShowTheirProgressCaptions)
{
    TCaptionRecorder recorder;
    {
        // The second answer is needed only when a second box follows the found count, and the
        // captions checked below depend on whether it came.
        TScriptedMessageBoxes boxes{IDOK, IDYES};
        TScriptedFileDialogs dialogs{folder.filePath(QStringLiteral("found"))};
        form->Item("Bildersuchen1")->trigger();
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(boxes.Texts().first(), FormatLangTextInt("XPicsFound", 1));
        if (boxes.Count() > 1) // the file may be copied beside the family
            EXPECT_EQ(recorder.Captions, (QStringList{GetLangText("SearchPics"), GetLangText("CopyPics")}));
        else
            EXPECT_EQ(recorder.Captions, QStringList{GetLangText("SearchPics")});
    }
    // The recorder outlives the search block, so its captions go first; the exact comparison below
    // would otherwise still see "SearchPics".
    recorder.Captions.clear();
    TScriptedMessageBoxes boxes{IDOK};
    const QString target = folder.filePath(QStringLiteral("copies"));
    // The copy builds on the search above: Anna's original path never existed, so a count of 1
    // needs the path that the search found.
    CopyMediaFilesToFolder(CurrentFamily(), target, false);
    EXPECT_EQ(recorder.Captions, QStringList{GetLangText("CopyPictures")});
    EXPECT_EQ(boxes.Texts(), QStringList{FormatLangTextIntStr("XPicturesCopied", 1, target)});
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/photo.jpg")));
}
