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
        TScriptedMessageBoxes boxes{IDOK, IDOK};
        trigger("MenuItemInhalt");
        trigger("TippszurEingabe");
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_TRUE(boxes.LastText().startsWith(GetLangText("NoHelpInstalled").section(u'%', 0, 0)))
            << boxes.LastText().toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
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
    for (const Case &c : {Case{deadAddress(), "nobody listens"}, Case{server.baseUrl(), "garbage"},
                          Case{server.baseUrl() + "/missing", "404"}}) {
        WriteIniString("Update", "Server", c.base);
        WriteIniString("Update", "ServerGerman", c.base);
        TScriptedMessageBoxes boxes{IDOK};
        trigger("SearchUpdate");
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_NE(boxes.LastText(), GetLangText("UpToDate")) << c.what;
        EXPECT_TRUE(boxes.LastText().contains(QString::fromLatin1(c.base))) << boxes.LastText().toStdString();
    }
    // A version file naming an older version is an answer: up to date.
    server.serve("/version.ini", "[Wurzelhain]\nVersion=0.1\n");
    WriteIniString("Update", "Server", server.baseUrl());
    WriteIniString("Update", "ServerGerman", server.baseUrl());
    TScriptedMessageBoxes boxes{IDOK};
    trigger("SearchUpdate");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("UpToDate"));
}
