// The media rules ask through the message dialog: its "show always" box reaches the settings.
#include "localisation/ui/MediaLinkDialogs.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "common/FolderSandbox.h"
#include "common/MediaFixtures.h"
#include "common/TestSupport.h"

using namespace wzhtest;

namespace
{

class TOwner : public TMediaLinkOwner
{
public:
    bool HasMediaFileName(const QString &) const override { return false; }
    void AddValueAt(const QByteArray &path, const QString &value) override
    {
        if (path == "OBJE.FILE")
            file = value;
    }
    QString file;
};

} // namespace

TEST(MediaLinkDialogs, TheShowAlwaysBoxIsStored)
{
    FolderSandbox sandbox;
    SetLangFileFolder(sourceDir() + "/data");
    LoadLangConstants("German");
    Settings() = TSettings();
    // The media folder is derived from this name: F/Meier.wzh leads to "F/Meier Media", where
    // bild.jpg from folder X ends up.
    const QString family = sandbox.root() + "/F/Meier.wzh";
    ASSERT_TRUE(writeBytes(family, "0 HEAD\n"));
    SetCurrentFamilyFileName(family);
    InstallMediaLinkDialogs();

    bool presetChecked = false;
    SetMsgBoxFormHandler([&](TMsgBoxForm &form) {
        presetChecked = form.MsgOption->isChecked();
        form.MsgOption->setChecked(false);
        return IDYES;
    });
    const QString source = sandbox.root() + "/X/bild.jpg";
    ASSERT_TRUE(writeBytes(source, "picture"));
    TOwner owner;
    ASSERT_TRUE(AddMediaFileTo(source, owner, false));
    EXPECT_TRUE(presetChecked);
    EXPECT_EQ(owner.file, sandbox.root() + "/F/Meier Media/bild.jpg");
    EXPECT_FALSE(Settings().Allgemein.AskCopyToMediaDir);
    // The default of 1 makes a missing key fail.
    EXPECT_EQ(ReadIniInteger("Allgemein", "AskCopyToMediaDir", 1), 0);

    // The handler refers to a local variable, so it must not outlive this test.
    SetMsgBoxFormHandler({});
    MediaLinkServices() = TMediaLinkServices();
    SetCurrentFamilyFileName(QString());
    SetLangFileFolder(QString());
    ClearLangConstants();
}
