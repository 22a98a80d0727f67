// The main-menu commands that end by showing a person again: Options and Properties closed
// with OK show the current person in the navigator, and a language switch takes the text
// symbols of the new language and shows the navigator's person again.
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include "common/ModalWindows.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using wzhtest::OnceShown;

// Loads a family of two unrelated persons, so that the person in the navigator and the current
// person can differ and a test can tell which of them a command showed.
class MenuRedrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallQuietProgram();
        form = ShowQuietMainForm();
        const QString path = folder.filePath(QStringLiteral("family.ged"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                   "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE 1900\n"
                   "0 @I2@ INDI\n1 NAME Bernd /Berg/\n1 SEX M\n0 TRLR\n");
        // Closed before the form opens it, so that the buffered bytes are on disk.
        file.close();
        TScriptedMessageBoxes boxes{IDNO, IDNO}; // keep the file's dates as they are
        ASSERT_TRUE(form->OpenFileByName(path));
        anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
        bernd = CurrentFamily().Database->FindPerson(QByteArrayView("@I2@"));
        ASSERT_TRUE(anna && bernd);
        // The symbols are program-wide settings that the language test overwrites; TearDown puts
        // this copy back for the tests that follow.
        keptSymbols = Settings().Textbausteine;
    }
    void TearDown() override
    {
        Settings().Textbausteine = keptSymbols;
        SetFamilyDataChanged(false);
        // The form goes before the quiet program is released, the reverse of the order in SetUp.
        form.reset();
        ReleaseQuietProgram();
    }
    /// The navigator shows Anna while the current person is Bernd.
    void ShowAnnaWhileBerndIsCurrent()
    {
        // ShowPerson sets the centre and the current person alike, so Bernd must be made current
        // afterwards; the other order would leave Anna as both.
        form->ShowPerson(anna);
        CurrentFamily().MoveCurrentPerson(bernd);
    }
    TPerson *Centre() const { return form->NavigatorPanel->Model().Centre(); }
    // Finds a language by its caption without the mnemonic sign. text() returns a copy, so the
    // action keeps its caption; null means that no item matches.
    QAction *LanguageItem(const QString &caption) const
    {
        for (QAction *item : form->Menu("Sprache")->actions())
            if (item->text().remove(u'&') == caption)
                return item;
        return nullptr;
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    TPerson *anna = nullptr;
    TPerson *bernd = nullptr;
    TTextBlockSettings keptSymbols;
};

TEST_F(MenuRedrawTest, OptionsAndPropertiesClosedWithOkShowTheCurrentPerson)
{
    // Cancel comes first and must leave Anna in the centre; OK must bring Bernd, the current
    // person, there.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ShowAnnaWhileBerndIsCurrent();
        // The answer is set up before the trigger, because the command opens the dialog and needs
        // someone to close it while it runs.
        OnceShown<TOptionenForm>([ok](TOptionenForm *options) {
            if (ok)
                options->OKClick();
            else
                options->reject();
        });
        form->Item("Optionen1")->trigger();
        EXPECT_EQ(Centre(), ok ? bernd : anna);

        // After OK the centre is already Bernd, so the split between the two persons is made anew;
        // otherwise the Properties check would pass without a redraw.
        ShowAnnaWhileBerndIsCurrent();
        OnceShown<TEigenschaftenForm>([ok](TEigenschaftenForm *properties) {
            (ok ? properties->OK : properties->Abbruch)->click();
        });
        form->Item("Eigenschaften")->trigger();
        EXPECT_EQ(Centre(), ok ? bernd : anna);
    }
}

TEST_F(MenuRedrawTest, ALanguageSwitchTakesTheLanguagesSymbolsAndShowsTheNavigatorsPerson)
{
    QAction *german = LanguageItem(QStringLiteral("Deutsch"));
    QAction *english = LanguageItem(QStringLiteral("English"));
    ASSERT_TRUE(german && english);
    // German is put in use first, so that both turns of the loop are real switches: German to
    // English, then English to German.
    german->trigger();
    for (QAction *item : {english, german}) {
        SCOPED_TRACE(item->text().toStdString());
        // Made-up symbols show that the switch overwrites them. The expected "blessed" text is
        // fetched after the trigger and so comes in the new language.
        Settings().Textbausteine.gestorben = QStringLiteral("tot");
        Settings().Textbausteine.eingesegnet = QStringLiteral("mine");
        ShowAnnaWhileBerndIsCurrent();
        item->trigger();
        EXPECT_EQ(Settings().Textbausteine.gestorben, QStringLiteral("+"));
        EXPECT_EQ(Settings().Textbausteine.eingesegnet, GetLangText("blessed"));
        // Bernd was current before the switch, so this shows that the navigator's person is taken
        // and made the current one.
        EXPECT_EQ(CurrentFamily().CurrentPerson, anna);
        EXPECT_EQ(Centre(), anna);
    }
    // The item of the language in use changes nothing.
    Settings().Textbausteine.gestorben = QStringLiteral("tot");
    // The loop ended with German, so this trigger picks the language already in use and "tot" has
    // to survive.
    german->trigger();
    EXPECT_EQ(Settings().Textbausteine.gestorben, QStringLiteral("tot"));
}

} // namespace
