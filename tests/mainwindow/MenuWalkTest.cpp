// A new user's walk through the menus with a real file open: every command ends in what it
// says or in a message that says why not, and the menu states tell the truth about the data.
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/OpenFamily.h"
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
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->FormShow();
        form->TippTimer->stop();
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
    bool optionsShown = false;
    int pageShown = -1;
    QTimer::singleShot(0, [&] {
        QWidget *report = QApplication::activeModalWidget();
        ASSERT_NE(report, nullptr);
        QTimer::singleShot(0, [&, report] {
            auto *options = qobject_cast<TOptionenForm *>(QApplication::activeModalWidget());
            optionsShown = options != nullptr;
            if (options) {
                pageShown = options->CurrentPageIndex();
                options->reject();
            }
            report->close();
        });
        report->findChild<QPushButton *>(QStringLiteral("Optionen"))->click();
    });
    form->Item("GedcomImportReport")->trigger();
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(pageShown, int(TOptionenPage::Gedcom));
    // Opening a file of the program's own kind leaves no report of the earlier import.
    form->DateiNeuClick();
    form->UpdateMenuStates();
    EXPECT_FALSE(form->Item("GedcomImportReport")->isEnabled());
}

// Pictures of what a user meets with Queen.ged open, in German and English. Runs only when
// WZH_SCREENSHOT_DIR names a folder to write them to.
TEST_F(MenuWalkTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
    ASSERT_TRUE(form->OpenFileByName(queen));
    form->resize(1200, 850);
    // The start-up step queued when the window is first shown switches to the settings file's
    // language; the switches below come after it.
    SetMainFormShown(false);
    form->show();
    for (int i = 0; i < 200 && !MainFormShown(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(MainFormShown());
    form->Item("SetNewColorCoding2")->trigger(); // the boxes with their colour swatches
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language) + QStringLiteral(".png");
        QApplication::processEvents();
        form->grab().save(QDir(folder).filePath(QStringLiteral("main") + suffix));
        for (const char *item : {"Eigenschaften", "GedcomImportReport"}) {
            QTimer::singleShot(100, [&, item] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                dialog->grab().save(QDir(folder).filePath(QString::fromLatin1(item) + suffix));
                // Every further page of a dialog with pages.
                if (auto *pages = dialog->findChild<QTabWidget *>()) {
                    for (int page = 1; page < pages->count(); ++page) {
                        pages->setCurrentIndex(page);
                        dialog->grab().save(QDir(folder).filePath(QString::fromLatin1(item) +
                                                                  QString::number(page) + suffix));
                    }
                }
                dialog->close();
            });
            form->Item(item)->trigger();
        }
    }
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
}
