// The personal sheets through the real main window: Erstellen > Liste > "Personenblätter" asks
// for the persons as the group delete does (here the ancestors of one person), ticks them in
// the check list, and keeps that choice when the sheets are saved as a file or set up again.
#include "BulkToolsFixture.h"

#include "editor/PersSuche3Form.h"
#include "editor/PersonPickList.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/PrinterHook.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListCommands.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include "tools/BulkCommands.h"
#include "tools/GLoeschenForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using wzhtest::OnceShown;

namespace
{

// Kurt's ancestors are Kurt, Veit, Maria and Georg; Otto and Fritz are none.
const char *const kSheetChoiceProgramTestFamily = "0 @I1@ INDI\n1 NAME Kurt /Kern/\n1 SEX M\n1 FAMC @F1@\n"
                            "0 @I2@ INDI\n1 NAME Veit /Kern/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n"
                            "0 @I3@ INDI\n1 NAME Maria /Kern/\n1 SEX F\n1 FAMS @F1@\n"
                            "0 @I4@ INDI\n1 NAME Georg /Kern/\n1 SEX M\n1 FAMS @F2@\n"
                            "0 @I5@ INDI\n1 NAME Otto /Kern/\n1 SEX M\n1 FAMC @F2@\n"
                            "0 @I6@ INDI\n1 NAME Fritz /Fremd/\n1 SEX M\n1 DEAT Y\n"
                            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
                            "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n1 CHIL @I5@";

// Each test gets a main window with the six persons loaded. A test queues its answers to the
// dialogs first and then triggers the menu, while a timer running beside it counts and confirms
// any check list the test did not announce.
class SheetChoiceProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The whole set of printer functions is copied before two of them are replaced, so
        // TearDown can put it back in one assignment. With no installed and no default printer
        // reported, the tests do not depend on the machine they run on.
        savedDirectory = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        kept = Settings();
        InstallQuietProgram();
        InstallPrinterCommands();
        InstallListCommands();
        InstallBulkTools();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->show();
        form->FormShow();
        form->TippTimer->stop();
        wzhtest::OpenGedcomLines(*form, folder.path(), kSheetChoiceProgramTestFamily);
        form->UpdateMenuStates();
        // Every unexpected check list is a question asked again: noted, then confirmed.
        connect = new QTimer;
        // A check list nobody expects would hold the test in its modal loop for good. Looking
        // every 20 ms, this notes the window and clicks OK, so the test goes on and fails on the
        // count instead.
        QObject::connect(connect, &QTimer::timeout, [this] {
            TPersonenAuswahlForm2 &choice = PersonenAuswahlForm2();
            if (!choice.isVisible() || expectCheckList)
                return;
            ++unexpectedCheckLists;
            choice.OK->click();
        });
        connect->start(20);
    }
    // The timer goes first, because its lambda uses this fixture. The family is marked unchanged
    // before the window is destroyed, and the window goes before the commands installed for it are
    // released.
    void TearDown() override
    {
        delete connect;
        ClearPersonGroup(CurrentFamily());
        SetFamilyDataChanged(false);
        form.reset();
        ClearWindowCommands();
        ReleaseBulkTools();
        ReleaseListCommands();
        ReleaseQuietProgram();
        PrinterHooks().ensurePrinter = nullptr;
        SetListPagePrinter(nullptr);
        PrinterDirectory() = savedDirectory;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
        Settings() = kept;
    }
    TPerson *person(const char *xref) const { return CurrentFamily().Database->FindPerson(QByteArrayView(xref)); }

    /// Erstellen > Liste > "Personenblätter" with the ancestors of Kurt chosen and Georg unticked.
    void sheetsOfThree()
    {
        // All answers are queued before the menu is triggered at the end, since that call returns
        // only after the dialogs are done. The zero timer fires as soon as the list dialog runs
        // its event loop.
        QTimer::singleShot(0, form.get(), [] {
            TListDruckForm &dialog = ListDruckForm();
            ASSERT_TRUE(dialog.isVisible());
            // Rows count from zero, so this is the fifth entry of the list.
            dialog.NaviList->setCurrentRow(4);
            dialog.OK->click();
        });
        OnceShown<TGLoeschenForm>([this](TGLoeschenForm *selection) {
            selectionTitle = selection->windowTitle();
            selection->CheckGLAL->setChecked(true);
            selection->CheckInvert->setChecked(false);
            selection->OK->click();
        });
        TPerson *kurt = person("@I1@");
        OnceShown<TPersSuche3Form>([kurt](TPersSuche3Form *choice) {
            choice->PageControl->setCurrentIndex(1);
            // The row is found by the person it holds and not by a fixed number, so the sort order
            // of the pick list does not matter.
            TPersonListModel &model = choice->PickList().Model();
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.PersonAt(row) == kurt)
                    choice->PickList().SelectRow(row, true);
            choice->OK->click();
        });
        // Set before the check list can open, so the polling timer leaves it to the answer below,
        // which unticks Georg first.
        expectCheckList = true;
        OnceShown<TPersonenAuswahlForm2>([this](TPersonenAuswahlForm2 *list) {
            TCheckListModel &model = list->Model();
            for (int row = 0; row < model.rowCount(); ++row) {
                // Every row is noted, also the one unticked next: four names are listed, but only
                // three persons get a sheet.
                listed << model.Items()[std::size_t(row)].text;
                if (model.Items()[std::size_t(row)].person == person("@I4@"))
                    model.SetChecked(row, false);
            }
            // Cleared before OK is clicked, so from here on another check list counts as
            // unexpected.
            expectCheckList = false;
            list->OK->click();
        });
        form->Menu("Erstellen1")->actions()[4]->trigger();
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    TPrinterDirectory savedDirectory;
    TSettings kept;
    // Owned by the fixture without a parent object; TearDown deletes it.
    QTimer *connect = nullptr;
    bool expectCheckList = false;
    int unexpectedCheckLists = 0;
    QString selectionTitle;
    // Texts of all rows the check list offered, ticked or not.
    QStringList listed;
};

} // namespace

TEST_F(SheetChoiceProgramTest, ThreeChosenPersonsAreSavedAsRtfWithoutAskingAgain)
{
    sheetsOfThree();
    EXPECT_TRUE(selectionTitle.contains(GetLangText("PersonalSheets"))) << selectionTitle.toStdString();
    // Kurt, his parents Veit and Maria, and Veit's father Georg make four; Otto is only Veit's
    // brother.
    ASSERT_EQ(listed.size(), 4) << listed.join(u'|').toStdString();
    TListPreview &preview = *ListPreviewOf(*form);
    ASSERT_TRUE(preview.IsShowing());
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr) << "the selection is not left behind";
    // Kept to compare with the page count after the sheets are set up again.
    const int pages = preview.PrintPreview().GetPageCount();

    const QString rtf = folder.filePath(QStringLiteral("sheets.rtf"));
    {
        TScriptedFileDialogs dialogs{rtf};
        TScriptedMessageBoxes boxes{IDNO}; // not opened, when a program for RTF is there
        QMenu *menu = preview.SavePopupMenu;
        // The menu is never opened on screen, so its signal is sent by hand to let it prepare its
        // entries before one is looked up by object name.
        emit menu->aboutToShow();
        menu->findChild<QAction *>(QStringLiteral("FileFormat8"))->trigger();
        // None or one, because the question whether to open the file depends on the programs of
        // the machine.
        EXPECT_LE(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    }
    EXPECT_EQ(unexpectedCheckLists, 0);
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    // One sheet each: Kurt, Veit and Maria (Georg and Otto appear on Veit's sheet), not Fritz.
    EXPECT_EQ(text.count(QStringLiteral("Sex:")), 3) << text.left(2000).toStdString();
    for (const char *name : {"Kurt", "Veit", "Maria"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(text.contains(QStringLiteral("Fritz")));

    // "Einrichten" builds the same sheets again without a question.
    const auto setup = std::exchange(PrinterSetupDialog(), [](QPrinter &) { return true; });
    preview.TBPrintOptionen->trigger();
    PrinterSetupDialog() = setup;
    EXPECT_EQ(unexpectedCheckLists, 0);
    // The same number of pages shows that the choice of three was used again.
    EXPECT_EQ(preview.PrintPreview().GetPageCount(), pages);
    preview.PPCloseClick();
}

TEST_F(SheetChoiceProgramTest, ACancelledSelectionMakesNoSheets)
{
    QTimer::singleShot(0, form.get(), [] {
        TListDruckForm &dialog = ListDruckForm();
        dialog.NaviList->setCurrentRow(4);
        dialog.OK->click();
    });
    // Without this flag the test would also pass if the menu did nothing, since no preview and no
    // group is what that leaves too.
    bool asked = false;
    OnceShown<TGLoeschenForm>([&asked](TGLoeschenForm *selection) {
        asked = true;
        // Cancelling here must end the whole command. No answer is queued for a later dialog, and
        // a check list that still came up would be counted by the timer.
        selection->Abbruch->click();
    });
    form->Menu("Erstellen1")->actions()[4]->trigger();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(ListPreviewOf(*form)->IsShowing());
    EXPECT_EQ(unexpectedCheckLists, 0);
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
}
