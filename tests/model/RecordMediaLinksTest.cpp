// Media links of records through the data model: the link's nodes below a record, the
// duplicate test on its OBJE children and the information text of a media node.
#include "model/RecordMediaLinks.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"

#include <gtest/gtest.h>

#include "common/FolderSandbox.h"
#include "common/MediaFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

using namespace wzhtest;

TEST(RecordMediaLinks, LinksBelowARecordAndTheirInformation)
{
    FolderSandbox sandbox;
    SetLangFileFolder(sourceDir() + "/data");
    LoadLangConstants("German");
    Settings() = TSettings();
    const QString family = sandbox.root() + "/F/Meier.wzh";
    ASSERT_TRUE(writeBytes(family, "0 HEAD\n"));
    SetCurrentFamilyFileName(family);
    InstallRecordMediaLinkServices();
    TScriptedMessageBoxes boxes;

    TMyData place;
    place.SetTag("_LOC");
    const QString file = sandbox.root() + "/F/Meier Media/Kirche.png";
    ASSERT_TRUE(writePicture(file, twoHalvesImage(30, 20), "png"));
    ASSERT_TRUE(AddMediaFile(file, &place));
    EXPECT_EQ(place.GetValueAt("OBJE.FILE"), file);
    EXPECT_EQ(place.GetValueAt("OBJE.FILE.FORM"), "png");
    EXPECT_EQ(place.GetValueAt("OBJE.TITL"), "Kirche");
    EXPECT_EQ(place.GetValueAt("OBJE.FILE._ALTPATH"), "./Meier Media/");
    EXPECT_FALSE(place.HasPath("OBJE._DATE")); // a record gets no date

    // The same file again, spelled in another case: refused.
    EXPECT_FALSE(AddMediaFile(sandbox.root() + "/F/Meier Media/KIRCHE.PNG", &place));
    EXPECT_EQ(boxes.LastText(), GetLangText("FileAlreadyExists"));
    EXPECT_EQ(place.GetChildCount(), 1);

    TMyData *obje = place.GetChild(0);
    const QString text = GetMediaFileInfoText(obje, file, nullptr);
    EXPECT_TRUE(text.startsWith(GetLangText("FileName") + ": Kirche.png\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(GetLangText("AlternativePath") + ": ./Meier Media/"));
    EXPECT_TRUE(text.endsWith(GetLangText("Format") + ": 30 x 20"));

    // Without a current person the person's links are out of reach.
    EXPECT_FALSE(AddMediaFile(file, nullptr));

    MediaLinkServices() = TMediaLinkServices();
    SetCurrentFamilyFileName(QString());
    SetLangFileFolder(QString());
    ClearLangConstants();
}
