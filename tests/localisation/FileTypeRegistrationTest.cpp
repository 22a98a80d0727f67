// Registration of ".wzh" and ".ged" with the desktop: the switches, the start-up policy and
// what "registered" means.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "foundation/MessageBox.h"
#include "common/TestSupport.h"
#include "localisation/FileTypeRegistration.h"
#include "localisation/LangTexts.h"
#include "platform/DesktopFileTypes.h"

#include "SettingsTestFixture.h"
#include "common/QtPrinters.h"
#include "common/XdgSandbox.h"

namespace
{

using wzhtest::FolderSandbox;

class FileTypeTest : public SettingsTest
{
protected:
    // The base fixture is set up first and torn down last. The texts are process-wide, so those of
    // an earlier test are cleared before German is loaded.
    void SetUp() override
    {
        SettingsTest::SetUp();
        ClearLangConstants();
        LoadLangConstants(QStringLiteral("German"));
    }
    void TearDown() override
    {
        ClearLangConstants();
        SettingsTest::TearDown();
    }

    QString desktopEntry() const { return m_xdg.userApplications() + QStringLiteral("/wurzelhain.desktop"); }
    QString package(const char *name) const
    {
        return m_xdg.dataHome() + QStringLiteral("/mime/packages/wurzelhain-application-x-") +
               QLatin1String(name) + QStringLiteral(".xml");
    }
    /// Another program installed for GEDCOM files, and the user's choice of it as default.
    void installOtherGedcomProgram(bool asDefault)
    {
        // An ASSERT in a helper leaves just the helper. A test that calls it carries on after a
        // failure here, though it is still marked as failed.
        ASSERT_TRUE(FolderSandbox::write(m_xdg.systemApplications() + "/other.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                                         "MimeType=application/x-gedcom;\n"));
        if (asDefault)
            ASSERT_TRUE(SetDefaultDesktopIdForMimeType(QStringLiteral("application/x-gedcom"),
                                                       QStringLiteral("other.desktop")));
    }

    // As a member it exists before SetUp runs and outlives TearDown, so the whole test body works
    // on the sandbox's folders.
    wzhtest::XdgSandbox m_xdg;
};

} // namespace

TEST(FileTypeNames, ExtensionsAndSwitches)
{
    for (const char *written : {"wzh", ".wzh", "..wzh"})
        EXPECT_EQ(NormalizeFileExtension(QLatin1String(written)), QStringLiteral(".wzh")) << written;
    EXPECT_EQ(NormalizeFileExtension(QString()), QString());
    EXPECT_EQ(MimeTypeOfExtension(QStringLiteral("GED")), QStringLiteral("application/x-gedcom"));
    EXPECT_EQ(MimeTypeOfExtension(QStringLiteral("wzh")), QStringLiteral("application/x-wurzelhain"));

    // The first argument stands for the program's own path. "/wzhlink" is put there to show that a
    // switch in that position is not taken for one.
    const QStringList args{QStringLiteral("/wzhlink"), QStringLiteral("/GEDLINK"),
                           QStringLiteral("/wzhlinkx")};
    EXPECT_TRUE(HasCommandLineSwitch(args, QStringLiteral("/gedlink")));  // capitals count
    EXPECT_FALSE(HasCommandLineSwitch(args, QStringLiteral("/wzhlink"))); // the program itself does not
    EXPECT_FALSE(HasCommandLineSwitch({QStringLiteral("prog"), QStringLiteral("/wzhlinkx")},
                                      QStringLiteral("/wzhlink"))); // a longer parameter does not
    // -1 says that no switch was given. The tests below get 0 for a registration that worked and 1
    // for one that failed, so the three results must stay distinct.
    EXPECT_EQ(HandleFileTypeSwitches({QStringLiteral("prog"), QStringLiteral("file.wzh")}), -1);
}

TEST_F(FileTypeTest, SwitchRegistersTypesAndMakesProgramTheDefault)
{
    // The folder name holds a blank and double quotes, so the Exec line is right only if the path
    // is both quoted and escaped.
    FolderSandbox program(QStringLiteral("wurzelhain"), QStringLiteral("my \"apps\"/bin"));
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(IsFileTypeAssociated(QStringLiteral(".wzh")));

    EXPECT_EQ(HandleFileTypeSwitches({QStringLiteral("prog"), QStringLiteral("/WzhLink")}), 0);
    EXPECT_EQ(boxes.Count(), 0);
    // One switch registers one type: the package for GEDCOM must not appear until "/gedlink" is
    // handled further down.
    EXPECT_TRUE(QFileInfo(package("wurzelhain")).isFile());
    EXPECT_FALSE(QFileInfo(package("gedcom")).exists());
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral("wzh")));
    EXPECT_FALSE(IsFileTypeRegisteredToProgram(QStringLiteral("ged")));

    // The Exec line names the program path quoted, whatever characters it holds.
    const QByteArray entry = FolderSandbox::read(desktopEntry());
    const QString exec = ReadDesktopEntryValue(desktopEntry(), QStringLiteral("Exec"));
    // The quoting helper returns its backslashes doubled, as they stand in the entry file, while
    // reading the value undoes one level. A quote in the path is thus written as \\" and read back
    // as \", and the replacement brings the expected text to the same level.
    EXPECT_EQ(exec, QuoteDesktopExecArgument(RegisteredProgramPath())
                            .replace(QLatin1String("\\\\"), QLatin1String("\\")) +
                        QStringLiteral(" %f"));
    EXPECT_TRUE(exec.startsWith(QStringLiteral("\"")));
    EXPECT_TRUE(exec.contains(QStringLiteral("my \\\"apps\\\"/bin/wurzelhain\" %f"))) << exec.toStdString();
    EXPECT_EQ(GetFileTypeOpenCommand(QStringLiteral(".wzh")), exec);
    EXPECT_TRUE(entry.contains("MimeType=application/x-wurzelhain;\n"));

    // The second type joins the same entry.
    EXPECT_EQ(HandleFileTypeSwitches({QStringLiteral("prog"), QStringLiteral("/gedlink")}), 0);
    // The whole list is compared, because registering ".ged" must add to the MimeType line and
    // keep the ".wzh" type that is already there.
    EXPECT_TRUE(FolderSandbox::read(desktopEntry())
                    .contains("MimeType=application/x-wurzelhain;application/x-gedcom;\n"));
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral(".ged")));

    // The desktop's own tool agrees.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return wzhtest::NoteUnchecked("xdg-mime is not installed");
    for (const char *type : {"application/x-wurzelhain", "application/x-gedcom"}) {
        QByteArray answer;
        ASSERT_TRUE(RunDesktopTool(QStringLiteral("xdg-mime"),
                                   {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(type)},
                                   20000, &answer));
        EXPECT_EQ(answer.trimmed(), QByteArray("wurzelhain.desktop")) << type;
    }
}

TEST_F(FileTypeTest, StartPolicyLeavesAnotherProgramAloneUnlessTheUserAgrees)
{
    installOtherGedcomProgram(true);
    // Policy 0 keeps ".wzh" out of this test, so the message boxes counted below can concern
    // ".ged" alone.
    Settings().Allgemein.WzhLink = 0;

    // Policy 1: another program opens ".ged", so nothing happens and nothing is asked.
    Settings().Allgemein.GedLink = 1;
    {
        TScriptedMessageBoxes boxes;
        ApplyFileTypePolicies();
        EXPECT_EQ(boxes.Count(), 0);
    }
    EXPECT_FALSE(QFileInfo(desktopEntry()).exists());
    EXPECT_EQ(DefaultDesktopIdForMimeType(QStringLiteral("application/x-gedcom")),
              QStringLiteral("other.desktop"));

    // Policy 2: the program is installed, but the user's choice is kept when declined; the
    // policy then stops asking.
    Settings().Allgemein.GedLink = 2;
    {
        TScriptedMessageBoxes boxes{IDNO};
        ApplyFileTypePolicies();
        // This has to be an ASSERT: without a box there would be no last text for the next line to
        // look at.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral(".ged"))) << boxes.LastText().toStdString();
    }
    // Declining concerns the default alone. The entry file is written all the same, so the program
    // is installed for the type next to the other one.
    EXPECT_TRUE(QFileInfo(desktopEntry()).isFile());
    EXPECT_EQ(DefaultDesktopIdForMimeType(QStringLiteral("application/x-gedcom")),
              QStringLiteral("other.desktop"));
    // The refusal is stored by lowering the policy from 2 to 1, the value that the first part of
    // this test showed to ask nothing.
    EXPECT_EQ(Settings().Allgemein.GedLink, 1);

    // The refusal above changed the setting, so it must be raised again before the question can
    // come a second time.
    Settings().Allgemein.GedLink = 2;
    {
        TScriptedMessageBoxes boxes{IDYES};
        ApplyFileTypePolicies();
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral(".ged")));
    EXPECT_EQ(Settings().Allgemein.GedLink, 2);
    EXPECT_FALSE(QFileInfo(package("wurzelhain")).exists()); // policy 0 for ".wzh"

    // Once the program is the default, later starts ask nothing.
    TScriptedMessageBoxes boxes;
    ApplyFileTypePolicies();
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(FileTypeTest, UnregisteredTypeIsTakenAtStartWithoutAQuestion)
{
    installOtherGedcomProgram(false); // installed for the type, but no default chosen
    // Policy 1 is enough for ".wzh", which no program opens here. For ".ged" a program is
    // installed but not chosen as default, and that does not count as a choice to ask about.
    Settings().Allgemein.WzhLink = 1;
    Settings().Allgemein.GedLink = 2;
    TScriptedMessageBoxes boxes;
    ApplyFileTypePolicies();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral(".wzh")));
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral(".ged")));
}

TEST_F(FileTypeTest, PortableLayoutRegistersNothing)
{
    FolderSandbox program(QStringLiteral("wurzelhain-portable"));
    TScriptedMessageBoxes boxes;
    // Not registering counts as success here: the call returns true and shows no box even though
    // the user asked, and the checks below prove that no file was written.
    EXPECT_TRUE(RegisterWzhFileType(TFileTypeRequest::UserAsked));
    Settings().Allgemein.WzhLink = Settings().Allgemein.GedLink = 2;
    ApplyFileTypePolicies();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(QFileInfo(desktopEntry()).exists());
    EXPECT_FALSE(QFileInfo(m_xdg.dataHome() + QStringLiteral("/mime")).exists());
}

TEST_F(FileTypeTest, FailureTheUserAskedForIsReported)
{
    // The user's data folder is a file, so nothing can be written below it.
    ASSERT_TRUE(FolderSandbox::write(m_xdg.dataHome() + QStringLiteral("-file"), "x"));
    // The variable is changed after the fixture is set up, so the registration meets the bad
    // folder when it runs. A folder cannot be created below a plain file even by root, so the
    // failure does not depend on who runs the test.
    qputenv("XDG_DATA_HOME", (m_xdg.dataHome() + QStringLiteral("-file")).toUtf8());
    {
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(RegisterWzhFileType(TFileTypeRequest::UserAsked));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral(".wzh")));
    }
    TScriptedMessageBoxes boxes;
    // The same failure through a switch is told by the exit code 1 and without a box, since a
    // switch has to work where no window can be shown.
    EXPECT_EQ(HandleFileTypeSwitches({QStringLiteral("prog"), QStringLiteral("/wzhlink")}), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(FileTypeTest, ProgramSwitchRegistersBeforeAnyWindow)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/wurzelhain");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The sandbox's folders are handed on by name, so that the child process writes where the
    // checks below read. A variable that is not set here reaches the child as an empty one.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        env.insert(QLatin1String(name), qEnvironmentVariable(name));
    // No display: the switch must not need one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The xcb plugin cannot start without a display, so a program that set up its windows before
    // handling the switch would fail instead of ending with 0.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.start(program, {QStringLiteral("/WZHLINK")});
    // False means that the program did not start or was still running after 30 seconds; the exit
    // code would say nothing then.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(package("wurzelhain")).isFile());
    EXPECT_TRUE(IsFileTypeRegisteredToProgram(QStringLiteral(".wzh")));
    // The entry names the resolved path, without symbolic links. The plain quotes around it fit as
    // long as the build folder's path has no characters to escape.
    EXPECT_EQ(ReadDesktopEntryValue(desktopEntry(), QStringLiteral("Exec")),
              u'"' + QFileInfo(program).canonicalFilePath() + QStringLiteral("\" %f"));
}
