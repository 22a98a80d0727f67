// The printer choice with a scripted printer list: the dialog when nothing is chosen, OK only
// for a printer that can still be used, the choice stored as the program's own; and
// File > "Drucker einrichten..." in the real main window.
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/SettingsEnvironment.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PrinterHook.h"
#include "mainwindow/WindowCommands.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListPagePrinter.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

class PrinterChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = PrinterDirectory();
        PrinterDirectory().installed = [this] { return installed; };
        PrinterDirectory().systemDefault = [] { return QString(); };
        PrinterDirectory().canOpen = [this](const QString &name) { return !broken.contains(name); };
        WriteIniString("Druck", "Drucker", QByteArray());
        systemDefault = QPrinterInfo::defaultPrinterName();
    }
    void TearDown() override
    {
        PrinterDirectory() = saved;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
    }
    /// Runs `step` on the choice dialog once it shows.
    void WhenShown(std::function<void(TPrinterSelectForm &)> step)
    {
        QTimer::singleShot(0, qApp, [step] {
            TPrinterSelectForm &form = PrinterSelectForm();
            ASSERT_TRUE(form.isVisible());
            step(form);
        });
    }

    TPrinterDirectory saved;
    QStringList installed{QStringLiteral("Laser"), QStringLiteral("Inkjet")};
    QStringList broken;
    QString systemDefault;
};

TEST_F(PrinterChoiceTest, WithoutADefaultTheDialogAsksAndStoresTheChoice)
{
    broken = {QStringLiteral("Laser")};
    TScriptedMessageBoxes boxes{IDOK};
    WhenShown([](TPrinterSelectForm &form) {
        EXPECT_FALSE(form.OK->isEnabled());
        EXPECT_EQ(form.PrinterChoice->count(), 3); // the two printers and the PDF-file printer
        EXPECT_EQ(form.PrinterChoice->itemText(2), BuiltInPdfPrinterName());
        EXPECT_EQ(form.PrinterChoice->currentIndex(), -1);
        // A printer that cannot be opened is not taken: the dialog stays with a message.
        form.PrinterChoice->setCurrentIndex(0);
        EXPECT_TRUE(form.OK->isEnabled());
        form.OK->click();
        EXPECT_TRUE(form.isVisible());
        form.PrinterChoice->setCurrentIndex(1);
        form.OK->click();
    });
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(ReadIniString("Druck", "Drucker", "none"), QByteArray("Inkjet"));
    EXPECT_EQ(ProgramPrinterName(), QStringLiteral("Inkjet"));
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), systemDefault);

    // The stored choice serves without asking, until its printer is gone.
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    installed = {QStringLiteral("Laser")};
    WhenShown([](TPrinterSelectForm &form) { form.Abbruch->click(); });
    EXPECT_FALSE(TPrinterSelectForm::EnsurePrinter());
}

// The dialog opens on the printer it would take: the only one there is, or the system's
// default when that printer answers again.
TEST_F(PrinterChoiceTest, TheDialogPreselectsTheOnlyOrTheDefaultPrinter)
{
    struct Case {
        QStringList installed;
        QString systemDefault;
        QStringList broken;
        QString preselected; ///< empty: none
    };
    const Case cases[] = {
        {{}, QString(), {}, BuiltInPdfPrinterName()},
        {{QStringLiteral("Laser"), QStringLiteral("Inkjet")}, QStringLiteral("Inkjet"), {QStringLiteral("Inkjet")}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preselected.toStdString());
        installed = c.installed;
        broken = c.broken;
        PrinterDirectory().systemDefault = [c] { return c.systemDefault; };
        TPrinterSelectForm &form = PrinterSelectForm();
        form.FormShow();
        EXPECT_EQ(form.PrinterChoice->currentText(), c.preselected);
        EXPECT_EQ(form.OK->isEnabled(), !c.preselected.isEmpty());
    }
    // A fresh start without printers: the dialog offers the PDF-file printer, ready for OK.
    installed.clear();
    PrinterDirectory().systemDefault = [] { return QString(); };
    WhenShown([](TPrinterSelectForm &form) {
        EXPECT_TRUE(form.OK->isEnabled());
        form.OK->click();
    });
    EXPECT_TRUE(TPrinterSelectForm::EnsurePrinter());
    EXPECT_EQ(ProgramPrinterName(), BuiltInPdfPrinterName());
}

class PrinterSetupProgramTest : public PrinterChoiceTest
{
protected:
    void SetUp() override
    {
        PrinterChoiceTest::SetUp();
        InstallQuietProgram();
        InstallPrinterCommands();
        savedDialog = PrinterSetupDialog();
        mainForm = ShowQuietMainForm();
    }
    void TearDown() override
    {
        PrinterSetupDialog() = savedDialog;
        SetProgramPrinterLandscape(false);
        mainForm.reset();
        ReleaseQuietProgram();
        PrinterHooks().ensurePrinter = nullptr;
        SetListPagePrinter(nullptr);
        OptionenFormLinks().getShowMargins = nullptr;
        OptionenFormLinks().setShowMargins = nullptr;
        SettingsLinks().listPreviewShowMargins = nullptr;
        PrinterChoiceTest::TearDown();
    }

    std::unique_ptr<TMainForm> mainForm;
    std::function<bool(QPrinter &)> savedDialog;
};

TEST_F(PrinterSetupProgramTest, TheMenuItemChoosesAPrinterAndOpensTheSetUp)
{
    QAction *item = mainForm->Item("Druckereinrichten1");
    ASSERT_TRUE(item);
    mainForm->UpdateMenuStates();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(PrinterHooks().ensurePrinter);
    int setups = 0;
    PrinterSetupDialog() = [&setups](QPrinter &printer) {
        ++setups;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    WhenShown([](TPrinterSelectForm &form) {
        form.PrinterChoice->setCurrentIndex(form.PrinterChoice->count() - 1); // the PDF-file printer
        form.OK->click();
    });
    item->trigger();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(ReadIniString("Druck", "Drucker", "none"), BuiltInPdfPrinterName().toUtf8());
    EXPECT_EQ(ReadIniInteger("Druck", "Ausrichtung", -1), 1);
    EXPECT_TRUE(ProgramPrinterIsPdf());
    EXPECT_EQ(GetProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);

    // The next start makes its printer afresh and gives it the stored orientation.
    SetProgramPrinterLandscape(false);
    SetProgramPrinterName(QStringLiteral("another"));
    InstallPrinterCommands();
    EXPECT_EQ(GetProgramPrinter().pageLayout().orientation(), QPageLayout::Landscape);

    // Cancel in the choice: no set-up dialog.
    WriteIniString("Druck", "Drucker", QByteArray());
    WhenShown([](TPrinterSelectForm &form) { form.Abbruch->click(); });
    item->trigger();
    EXPECT_EQ(setups, 1);
}

} // namespace
