// The welcome dialog and the small dialogs of the main window: what they show
// for the state they find, and the choices they keep.
#include "fileformats/FileFormats.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/EllipsisLabel.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/InputForm.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/KalenderForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WillkommenForm.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "mainwindow/ProgramFamily.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Creates a one-byte file, or cuts an existing one down to that byte. The content does not matter,
// as the welcome test checks only names.
void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

// Gives each test a new main form whose family folder is an empty temporary one, so the samples
// offered are just those a test creates. The language and the settings outlive the form, which is
// why TearDown sets them back.
class WelcomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFamilyDataLinks();
        savedLangId = CurrentLangId();
        form = std::make_unique<TMainForm>();
        Settings().Dateien.Familien = families.path(); // after the settings were loaded
    }
    // The form goes first, while the settings it was using still hold. The folder setting is then
    // cleared because the temporary folder is deleted along with the fixture.
    void TearDown() override
    {
        form.reset();
        Settings().Dateien.Familien.clear();
        SetCurrentLangId(savedLangId);
    }
    QTemporaryDir families;
    int savedLangId = 0;
    std::unique_ptr<TMainForm> form;
};
} // namespace

// Fills the same dialog twice by calling FormShow directly, first in German with samples but no
// recent file, then in English with a recent file but no fitting sample.
TEST_F(WelcomeTest, OffersRecentFilesAndTheSamplesOfTheLanguage)
{
    touch(families.filePath(QStringLiteral("Beispiel-Familie.wzh")));
    touch(families.filePath(QStringLiteral("Beispiel-Adel.wzh")));
    TWillkommenForm *welcome = form->WelcomeForm();

    SetCurrentLangId(1031);
    welcome->FormShow();
    // isHidden() tells whether the widget itself was hidden, so it works even while the dialog is
    // not on screen. isVisible() would be false for every child then.
    EXPECT_TRUE(welcome->WurzelbuchLast->isHidden());
    EXPECT_TRUE(welcome->WurzelbuchLastList->isHidden());
    EXPECT_FALSE(welcome->AhnenSamples->isHidden());
    ASSERT_EQ(welcome->AhnenSamplesList->count(), 2);
    // The samples come sorted by name, not in the order they were created: Adel was made second
    // but stands first.
    EXPECT_EQ(welcome->AhnenSamplesList->itemText(0), QStringLiteral("Beispiel-Adel.wzh"));

    // In English only "Demo" files are offered.
    SetCurrentLangId(1033);
    // This file is never created on disk, yet it is offered, and by its bare name without the
    // folder.
    form->AddToRecentFiles(families.filePath(QStringLiteral("Meier.wzh")));
    welcome->FormShow();
    EXPECT_TRUE(welcome->AhnenSamples->isHidden());
    EXPECT_FALSE(welcome->WurzelbuchLast->isHidden());
    EXPECT_EQ(welcome->WurzelbuchLastList->currentText(), QStringLiteral("Meier.wzh"));
}

// The setting starts as true, so the false at the end can only come from the box that was cleared
// before closing.
TEST_F(WelcomeTest, ClosingKeepsTheShowAtStartChoice)
{
    Settings().Allgemein.ShowWelcomePage = true;
    TWillkommenForm *welcome = form->WelcomeForm();
    welcome->show();
    EXPECT_TRUE(welcome->ShowOnProgramStart->isChecked());
    welcome->ShowOnProgramStart->setChecked(false);
    welcome->CloseButton->click();
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_FALSE(Settings().Allgemein.ShowWelcomePage);
    // Settings are shared by the whole test program, so the next test must not inherit the false.
    Settings().Allgemein.ShowWelcomePage = true;
}

TEST_F(WelcomeTest, AMenuCommandClosesTheWelcomeDialog)
{
    // Visibility is asserted right after opening, otherwise the final check would also pass for a
    // dialog that never appeared.
    form->Willkommen1Click();
    ASSERT_TRUE(form->WelcomeForm()->isVisible());
    form->CloseStartupWindows();
    EXPECT_FALSE(form->WelcomeForm()->isVisible());
}

// KeepText works for one showing: show() empties the field unless it is set, and accept() sets it
// back to false. A caller that wants a default text must set it each time.
TEST(InputForm, StartsEmptyUnlessTheTextIsKept)
{
    TInputForm form;
    form._Text->setText(QStringLiteral("alt"));
    form.show();
    EXPECT_TRUE(form._Text->text().isEmpty());
    EXPECT_FALSE(form.OK->isEnabled());
    form._Text->setText(QStringLiteral("  "));
    EXPECT_TRUE(form.OK->isEnabled()); // blanks count as text
    // Closes the dialog so that the next show() is a new showing and not a call on a visible
    // window.
    form.reject();

    form._Text->setText(QStringLiteral("Vorgabe"));
    form.KeepText = true;
    form.show();
    EXPECT_EQ(form._Text->text(), QStringLiteral("Vorgabe"));
    form.accept();
    EXPECT_FALSE(form.KeepText);
}

// Mode 0 matches neither button, so nothing is checked and OK stays disabled until a choice is
// made. With MustChoose set, reject() is ignored as well, which leaves choosing a mode as the way
// out.
TEST(InputmodeForm, ForcedChoiceCannotBeCancelled)
{
    const int saved = Settings().Allgemein.InputMode;
    Settings().Allgemein.InputMode = 0;
    TInputmodeForm form;
    form.MustChoose = true;
    form.rb_readonly->hide();
    form.show();
    EXPECT_FALSE(form.rb_simple->isChecked());
    EXPECT_FALSE(form.rb_complete->isChecked());
    EXPECT_FALSE(form.OK->isEnabled());
    EXPECT_FALSE(form.Abbruch->isEnabled());
    form.reject();
    EXPECT_TRUE(form.isVisible());
    form.rb_simple->click();
    EXPECT_TRUE(form.OK->isEnabled());
    form.OK->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Settings().Allgemein.InputMode, 1);
    // The read-only choice hidden by the caller is back once the dialog has closed, ready for a
    // later call from the menu.
    EXPECT_FALSE(form.rb_readonly->isHidden());

    // From the menu, Cancel leaves the mode as it was.
    Settings().Allgemein.InputMode = 2;
    form.show();
    EXPECT_TRUE(form.rb_complete->isChecked());
    // Clicking a choice changes only the button; the setting must stay 2 because OK is not
    // pressed.
    form.rb_readonly->click();
    form.Abbruch->click();
    EXPECT_EQ(Settings().Allgemein.InputMode, 2);
    Settings().Allgemein.InputMode = saved;
}

// From 31 March, picking index 1 (February, as the list counts from 0) gives 1 February, so a day
// the new month lacks never arises. Changing the year then keeps the month and that day.
TEST(KalenderForm, ChangingTheMonthStartsOnItsFirstDay)
{
    TKalenderForm form;
    form.ShowDate(QDate(2023, 3, 31));
    form.MonatCB->setCurrentIndex(1);
    EXPECT_EQ(form.CalView->selectedDate(), QDate(2023, 2, 1));
    form.JahrSE->setValue(1900);
    EXPECT_EQ(form.CalView->selectedDate(), QDate(1900, 2, 1));
    EXPECT_EQ(form.CalView->yearShown(), 1900);

    form.show();
    // Showing the dialog drops the date chosen before and starts on today.
    EXPECT_EQ(form.CalView->selectedDate(), QDate::currentDate());
    EXPECT_EQ(form.MonatCB->currentIndex(), QDate::currentDate().month() - 1);
}

namespace
{
// These tests work on the one shared CurrentFamily(), so start person, date format and change mark
// are reset both before and after each test. A database is made only if the family has none yet.
class PropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFamilyDataLinks();
        if (!CurrentFamily().Database)
            database = std::make_unique<TProgramDatabase>();
        resetStartPerson();
        ResetFamilyDateFormat();
        CurrentFamily().DataChanged = false;
    }
    void TearDown() override
    {
        // Empties whichever database is in use, since an existing one outlives the fixture and
        // would carry its persons into the next test.
        if (CurrentFamily().Database)
            CurrentFamily().Database->FreeUpMemory();
        resetStartPerson();
        ResetFamilyDateFormat();
        CurrentFamily().DataChanged = false;
        CurrentFamily().OwnFileCreatorText.clear();
        CurrentFamily().ImportSourceText.clear();
        SetOpenFamilyFileName(QString());
    }
    // Mode 1 goes with no fixed person, mode 2 with one. Mode and pointer are reset together, so
    // no later test meets a person from an earlier one.
    static void resetStartPerson()
    {
        CurrentFamily().StartPersonMode = 1;
        CurrentFamily().StartPerson = nullptr;
    }
    std::unique_ptr<TAllData> database;
};
} // namespace

TEST_F(PropertiesTest, DateFormatChoicesFollowTheFamilysFormat)
{
    // The format and separator are the input, the last three fields what the dialog must show for
    // them. "dd.MM.yyyy." for example selects entry 0 and ".", and its closing dot checks the box
    // for a separator at the end.
    struct Case {
        const char *format;
        QChar separator;
        int formatIndex;
        const char *separatorText;
        bool atEnd;
    };
    const Case cases[] = {{"yyyy-MM-dd", u'-', 2, "-", false},
                          {"dd.MM.yyyy.", u'.', 0, ".", true},
                          {"dd MM yyyy", u' ', 0, " ", false},
                          {"MM/dd/yyyy", u'/', 1, "/", false},
                          // No separator of its own: the one its format is written with.
                          {"yyyy-MM-dd", QChar(), 2, "-", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        SetFamilyDateFormat({c.separator, QByteArray(c.format)});
        TEigenschaftenForm form;
        form.FormShow();
        EXPECT_EQ(form.cbDatumsformat->currentIndex(), c.formatIndex);
        EXPECT_EQ(form._cbDatumstrenner->currentText(), QString::fromLatin1(c.separatorText));
        EXPECT_EQ(form.cbDateSeparatorAtEnd->isChecked(), c.atEnd);
    }

    // Choosing "/" for dd.MM.yyyy. writes slashes throughout and marks the data changed.
    SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy.")});
    TEigenschaftenForm form;
    form.FormShow();
    form._cbDatumstrenner->setCurrentIndex(1);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the signal
    // is sent by hand to reach the dialog's handler.
    emit form._cbDatumstrenner->activated(1);
    EXPECT_EQ(form.EditedFormat(), QStringLiteral("dd/MM/yyyy/"));
    EXPECT_TRUE(CurrentFamily().DataChanged);
    // OK puts the edited format in force for every reader of the family's dates.
    form.OKClick();
    EXPECT_EQ(FamilyDateFormat().shortDateFormat, QByteArray("dd/MM/yyyy/"));
    EXPECT_EQ(CurrentDateContext().dateSeparator, u'/');
}

// OK with empty fields must not create a record, so the first lookup gives null. An address alone
// is enough to create one, and NAME then reads as empty.
TEST_F(PropertiesTest, TheOriginatorIsStoredInTheSubmitterRecordOnlyWhenGiven)
{
    TEigenschaftenForm form;
    form.FormShow();
    EXPECT_EQ(form._FileName->text(), "[" + GetLangText("NewFamily") + "]");
    form.OKClick();
    EXPECT_EQ(TEigenschaftenForm::SubmitterRecord(false), nullptr);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 1);

    form.FormShow();
    form.Adressenzeilen->setPlainText(QStringLiteral("Hauptstraße 1\n12345 Dorf"));
    form.OKClick();
    TMyData *submitter = TEigenschaftenForm::SubmitterRecord(false);
    ASSERT_NE(submitter, nullptr);
    EXPECT_EQ(submitter->GetValueAt("NAME"), QString());
    // Line breaks are stored as CR LF, while the text field works with a bare LF. The last check
    // shows that they are turned back on loading.
    EXPECT_EQ(submitter->GetValueAt("ADDR"), QStringLiteral("Hauptstraße 1\r\n12345 Dorf"));
    EXPECT_TRUE(CurrentFamily().DataChanged);

    form.FormShow();
    EXPECT_EQ(form.Adressenzeilen->toPlainText(), QStringLiteral("Hauptstraße 1\n12345 Dorf"));
}

// Takes a fixed start person through the whole trip: chosen in the dialog, kept in the family,
// written to the own file, read back and shown again.
TEST_F(PropertiesTest, AFixedStartPersonIsSavedWithTheFileAndTheCreatingProgramIsShown)
{
    TScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString ged = dir.filePath(QStringLiteral("two.ged"));
    {
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The program shown is built from SOUR and the VERS below it, giving "AHN 7.1". The 5.5.1
        // under GEDC is the version of the format and must not appear.
        file.write("0 HEAD\n1 SOUR AHN\n2 VERS 7.1\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                   "0 @I1@ INDI\n1 NAME Anna /Alt/\n0 @I2@ INDI\n1 NAME Bernd /Berg/\n0 TRLR\n");
    }
    ASSERT_EQ(ReadFamilyFile(CurrentFamily(), ged, false), 2);
    SetOpenFamilyFileName(ged);
    TPerson *bernd = CurrentFamily().Database->FindPerson(u"@I2@");
    ASSERT_NE(bernd, nullptr);
    // Replaces the interactive choice, so the button click yields this person at once. The chooser
    // is static and holds a pointer into this database, so it is removed again after use.
    TEigenschaftenForm::SetPersonChooser([bernd] { return bernd; });
    {
        TEigenschaftenForm form;
        form.FormShow();
        EXPECT_EQ(form._OrgProg->text(), QStringLiteral("AHN 7.1"));
        form.Personenwahl->click();
        EXPECT_TRUE(form.StartPersonOption2->isChecked());
        form.OKClick();
    }
    TEigenschaftenForm::SetPersonChooser(nullptr);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().StartPerson, bernd);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // The choice travels in the own file; read back, the dialog names the fixed person and the
    // program that wrote the file.
    const QString own = dir.filePath(QStringLiteral("two.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
    // Reads into the same family that was just saved. From here on the person is recognised by its
    // xref, not by the earlier pointer, which belongs to the data before this read.
    ASSERT_EQ(ReadFamilyFile(CurrentFamily(), own, false), 2);
    SetOpenFamilyFileName(own);
    ASSERT_NE(CurrentFamily().StartPerson, nullptr);
    EXPECT_EQ(CurrentFamily().StartPerson->GetXref(), QByteArray("@I2@"));
    TEigenschaftenForm form;
    form.FormShow();
    EXPECT_TRUE(form.StartPersonOption2->isChecked());
    EXPECT_EQ(form._Startperson->text(), CurrentFamily().StartPerson->GetFullNameSurnameFirst());
    // Checked apart from the comparison below, which would also hold if both texts were empty.
    EXPECT_FALSE(form._OrgProg->text().isEmpty());
    EXPECT_EQ(form._OrgProg->text(), AnsiOrUtf8ToWide(CurrentFamily().OwnFileCreatorText));
}

// The window is made too narrow for the path, so the label has to shorten it. The beginning stays
// readable, and the tooltip carries what was cut.
TEST_F(PropertiesTest, ALongFolderEndsInAnEllipsisWithTheWholePathAsHint)
{
    const QString folder = QStringLiteral("/home/anna/Familienforschung/Archiv/Kirchenbücher/Sankt Gallen/"
                                          "Abschriften aus dem neunzehnten Jahrhundert");
    TEigenschaftenForm form;
    form.resize(420, 300);
    form.show();
    // Turns to the last page first, because a page that is not current is not painted by the grab
    // below.
    form.PageControl->setCurrentIndex(form.PageControl->count() - 1);
    form._FileDir->setText(folder);
    (void)form.grab();
    // Read only after the grab, which forces layout and painting, so the shortened text fits the
    // label's real width.
    const QString shown = static_cast<TEllipsisLabel *>(form._FileDir)->ShownText();
    EXPECT_NE(shown, folder);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home")));
    EXPECT_EQ(form._FileDir->toolTip(), folder);
}
