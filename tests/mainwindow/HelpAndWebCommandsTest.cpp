// The help, web and update commands of the ? menu end in what they say or in a message that
// says why not; a check that could not be made is never reported as "up to date".
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"

#include "common/LocalHttpServer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace
{

class HelpAndWebCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFamilyDataLinks();
        previousTranslator = SetFormTranslator(nullptr);
        form = std::make_unique<TMainForm>();
        previousOpener = SetHelpOpener([this](const QUrl &address) {
            opened.append(address);
            return browserWorks;
        });
        previousHelp = ApplicationHelpFile();
    }
    void TearDown() override
    {
        SetHelpOpener(previousOpener);
        SetApplicationHelpFile(previousHelp);
        // The form goes while the translator it was built under is still in force, the reverse of
        // the order in SetUp.
        form.reset();
        SetFormTranslator(previousTranslator);
        ResetFamilyDataLinks();
    }
    void trigger(const char *item) { form->Item(item)->trigger(); }

    std::unique_ptr<TMainForm> form;
    TFormTranslator previousTranslator;
    THelpOpener previousOpener;
    QString previousHelp;
    QList<QUrl> opened;
    bool browserWorks = true;
};

/// The address of a port on this computer where nothing listens.
QByteArray deadAddress()
{
    // Port 0 lets the system pick a free port. Closing the probe after reading the number leaves a
    // port that was free a moment ago, so a connection is refused at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + QByteArray::number(port);
}

} // namespace

TEST_F(HelpAndWebCommandsTest, HelpWithoutPagesOrBrowserSaysWhy)
{
    SetApplicationHelpFile(QString());
    {
        // Without help pages the program's web site is offered instead: No opens nothing.
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        // Each of the two items uses up one IDNO, so a count of 2 shows that both of them asked.
        trigger("MenuItemInhalt");
        trigger("TippszurEingabe");
        ASSERT_EQ(boxes.Count(), 2);
        for (const TMessageBoxRequest &box : boxes.Shown()) {
            // Only the text before the first % placeholder is compared, so the check holds
            // whatever is filled in there and in either language.
            EXPECT_TRUE(box.text.startsWith(GetLangText("NoHelpInstalledOfferWeb").section(u'%', 0, 0)))
                << box.text.toStdString();
            // The mask drops the icon and default button bits and leaves the set of buttons.
            EXPECT_EQ(box.flags & MB_TYPEMASK, MB_YESNO);
        }
        EXPECT_TRUE(opened.isEmpty());
    }
    {
        TScriptedMessageBoxes boxes{IDYES};
        trigger("MenuItemInhalt");
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().toString().startsWith(QStringLiteral("https://www.wurzelhain.")))
            << opened.first().toString().toStdString();
        opened.clear();
    }
    {
        // Where no web address is set, the message only says that help is missing.
        const THelpWebAddress kept = SetHelpWebAddress(nullptr);
        TScriptedMessageBoxes boxes{IDOK};
        trigger("MenuItemInhalt");
        // Put back before the assertions: a failed ASSERT leaves the test at once, and TearDown
        // does not restore this hook.
        SetHelpWebAddress(kept);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().startsWith(GetLangText("NoHelpInstalled").section(u'%', 0, 0)))
            << boxes.LastText().toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
    // The folder stays empty. A help path that is set is enough for index.html to be handed to the
    // opener, and browserWorks then decides whether a message follows.
    QTemporaryDir help;
    SetApplicationHelpFile(help.path());
    browserWorks = false;
    {
        TScriptedMessageBoxes boxes{IDOK};
        trigger("MenuItemInhalt");
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("index.html")))
            << boxes.LastText().toStdString();
    }
    browserWorks = true;
    {
        TScriptedMessageBoxes boxes;
        trigger("MenuItemInhalt");
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(opened.last().fileName(), QStringLiteral("index.html"));
    }
}

TEST_F(HelpAndWebCommandsTest, AWebAddressThatCannotBeOpenedIsNamed)
{
    browserWorks = false;
    for (const char *item : {"WurzelhainHomepage", "WurzelhainSupportHomepage", "OnlineManuals"}) {
        TScriptedMessageBoxes boxes{IDOK};
        opened.clear();
        trigger(item);
        ASSERT_EQ(opened.size(), 1) << item;
        ASSERT_EQ(boxes.Count(), 1) << item;
        // The expected text is built from the address the opener recorded, so the message must
        // name the very address that was tried.
        EXPECT_EQ(boxes.LastText(),
                  FormatLangTextStr("CouldNotOpenAddress", opened.first().toDisplayString()));
    }
}

TEST_F(HelpAndWebCommandsTest, AnUpdateCheckThatCouldNotBeMadeIsNotUpToDate)
{
    wzhtest::LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.serve("/version.ini", "this is no version file");
    struct Case {
        QByteArray base;
        const char *what;
    };
    // Three ways to fail: a refused connection, an answer that is no version file, and a path the
    // server was given nothing for.
    for (const Case &c : {Case{deadAddress(), "nobody listens"}, Case{server.baseUrl(), "garbage"},
                          Case{server.baseUrl() + "/missing", "404"}}) {
        // Both keys get the same base, so the result does not depend on which of them the check
        // reads.
        WriteIniString("Update", "Server", c.base);
        WriteIniString("Update", "ServerGerman", c.base);
        TScriptedMessageBoxes boxes{IDOK};
        trigger("SearchUpdate");
        // The count is read straight after the trigger, so the check has to finish, message
        // included, before the trigger returns.
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_NE(boxes.LastText(), GetLangText("UpToDate")) << c.what;
        EXPECT_TRUE(boxes.LastText().contains(QString::fromLatin1(c.base))) << boxes.LastText().toStdString();
    }
    // A version file naming an older version is an answer: up to date.
    server.serve("/version.ini", "[Wurzelhain]\nVersion=0.1\n");
    // The loop left the keys at the "/missing" base, so they must point to the server's root again
    // before version.ini can be found.
    WriteIniString("Update", "Server", server.baseUrl());
    WriteIniString("Update", "ServerGerman", server.baseUrl());
    TScriptedMessageBoxes boxes{IDOK};
    trigger("SearchUpdate");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("UpToDate"));
}

TEST_F(HelpAndWebCommandsTest, SendingByMailWithoutAMailProgramNamesTheFileToAttach)
{
    QTemporaryDir folder;
    const QString family = folder.filePath(QStringLiteral("family.ged"));
    {
        QFile file(family);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME Anna /Alt/\n0 TRLR\n");
    }
    {
        // The answers cover up to three messages while opening; how many appear is not checked,
        // since only the opened family matters here.
        TScriptedMessageBoxes boxes{IDOK, IDOK, IDOK};
        ASSERT_TRUE(form->OpenFileByName(family));
    }
    // A stand-in for the desktop's mail handler: one that finds no mail program, one that works.
    const QByteArray path = qgetenv("PATH");
    struct Case {
        const char *script;
        bool told;
    };
    for (const Case &c : {Case{"echo 'xdg-email: no method available' >&2; exit 3", true}, Case{"exit 0", false}}) {
        SCOPED_TRACE(c.script);
        QFile mailer(folder.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(mailer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mailer.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
        // Closed before use, so that the script is fully written; Linux also refuses to execute a
        // file that is still open for writing.
        mailer.close();
        mailer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder comes first, so this script is found before an installed xdg-email, while the
        // rest of the path stays usable.
        qputenv("PATH", folder.path().toLocal8Bit() + ':' + path);
        TScriptedMessageBoxes boxes{IDOK};
        trigger("SendenperMail");
        QElapsedTimer clock;
        clock.start();
        // A failure of the mailer is reported later, through the event loop, so events must be
        // pumped here. The failing case ends as soon as the box appears, with 10 seconds as the
        // limit; the working case has to wait its full 1.5 seconds, because silence can only be
        // shown by time passing.
        while (boxes.Count() == 0 && clock.elapsed() < (c.told ? 10000 : 1500))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Restored before the assertions, since a failed ASSERT would leave the changed PATH to
        // the tests that follow.
        qputenv("PATH", path);
        if (c.told) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.LastText(), FormatLangTextStr("NoMailProgram", QDir::toNativeSeparators(family)));
        } else {
            EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        }
    }
}
