// A new user's walk through the menus with a real file open: every command ends in what it
// says or in a message that says why not, and the menu states tell the truth about the data.
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/GedcomFehlerForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace
{

class MenuWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString dir = wzhtest::gedcomDir();
        queen = dir + QStringLiteral("/large/Queen.ged");
        if (dir.isEmpty() || !QFile::exists(queen))
            GTEST_SKIP() << "the public sample Queen.ged is not there";
        InstallQuietProgram();
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        form.reset();
        ReleaseQuietProgram();
    }

    QString queen;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(MenuWalkTest, AfterLoadingNothingIsMarkedChanged)
{
    TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
    ASSERT_TRUE(form->OpenFileByName(queen)) << boxes.Texts().join(u'\n').toStdString();
    form->UpdateMenuStates();
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_FALSE(form->windowTitle().contains(u'*'));
}

TEST_F(MenuWalkTest, TheImportReportOfAFileWithoutSourceNameOpensAndOffersItsOptions)
{
    TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
    ASSERT_TRUE(form->OpenFileByName(queen));
    form->UpdateMenuStates();
    // Queen.ged names no source program (an empty HEAD.SOUR), but its report is there.
    EXPECT_TRUE(CurrentFamily().ImportSourceId.isEmpty());
    ASSERT_TRUE(form->Item("GedcomImportReport")->isEnabled());
    int pageShown = -1;
    {
        // The report, then from its "Optionen" button the options dialog; nothing else.
        wzhtest::TDialogGuard dialogs;
        dialogs.Expect<TGedcomFehlerForm>([](TGedcomFehlerForm *report) {
            report->findChild<QPushButton *>(QStringLiteral("Optionen"))->click();
            report->close();
        });
        dialogs.Expect<TOptionenForm>([&](TOptionenForm *options) {
            pageShown = options->CurrentPageIndex();
            options->reject();
        });
        form->Item("GedcomImportReport")->trigger();
    }
    EXPECT_EQ(pageShown, int(TOptionenPage::Gedcom));
    // Opening a file of the program's own kind leaves no report of the earlier import.
    form->DateiNeuClick();
    form->UpdateMenuStates();
    EXPECT_FALSE(form->Item("GedcomImportReport")->isEnabled());
}
