// What the window tests' main does around every test: the program's state goes back to what
// the first test found (settings, do-not-ask-again answers, language, hooks, open family,
// windows left open), and a dialog nobody answers fails the test instead of hanging it.
#include "common/ProgramStateKeeper.h"
#include "common/WindowTestListeners.h"

#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

const ::testing::TestInfo &thisTest()
{
    return *::testing::UnitTest::GetInstance()->current_test_info();
}

/// A dialog that waits for an answer the caller never gives.
void waitForNobody()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Nobody answers"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Shall I wait?"), &dialog));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

} // namespace

TEST(ProgramStateKeeper, PutsBackWhatATestChanged)
{
    // A keeper of its own, which takes the state as this test found it.
    wzhtest::TProgramStateKeeper keeper;
    keeper.OnTestStart(thisTest());
    const bool reportShown = ShowAgain(TShowAgainFlag::ShowGedcomReport);
    const QString language = LoadedConstantsLanguage();
    const QString other = language == QStringLiteral("English") ? QStringLiteral("German")
                                                                  : QStringLiteral("English");
    const int inputMode = Settings().Allgemein.InputMode;

    // What earlier tests left behind and later tests tripped over.
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, !reportShown);
    Settings().Allgemein.InputMode = inputMode + 1;
    ASSERT_TRUE(SwitchLanguage(other));
    GedcomImportHooks().ShowReport = [] {};
    SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDCANCEL; });
    CurrentFamily().CurrentFileName = QStringLiteral("/gone/family.ged");
    auto *left = new QDialog;
    left->setAttribute(Qt::WA_DeleteOnClose);
    left->show();

    keeper.OnTestEnd(thisTest());
    EXPECT_EQ(ShowAgain(TShowAgainFlag::ShowGedcomReport), reportShown);
    EXPECT_EQ(Settings().Allgemein.InputMode, inputMode);
    EXPECT_EQ(LoadedConstantsLanguage(), language);
    EXPECT_FALSE(GedcomImportHooks().ShowReport);
    EXPECT_NE(ShowAppMessageBox(QStringLiteral("?"), MB_OKCANCEL), IDCANCEL) << "the handler is put back";
    EXPECT_TRUE(CurrentFamily().CurrentFileName.isEmpty());
    EXPECT_FALSE(left->isVisible());
}

TEST(ModalWatchdog, ADialogNobodyAnswersFailsTheTestWithItsText)
{
    struct TPatience {
        int kept = std::exchange(wzhtest::TModalWatchdog::Patience(), 300);
        ~TPatience() { wzhtest::TModalWatchdog::Patience() = kept; }
    } patience;
    EXPECT_NONFATAL_FAILURE(waitForNobody(), "\"Nobody answers\": Shall I wait?");
}

// The list dialog is kept and shown again: each showing that is answered in time passes, however
// long the showings take together and even when no poll sees the window gone between them.
TEST(ModalWatchdog, AReusedDialogAnsweredEachTimeWaitsAnewEachTime)
{
    struct TPatience {
        int kept = std::exchange(wzhtest::TModalWatchdog::Patience(), 300);
        ~TPatience() { wzhtest::TModalWatchdog::Patience() = kept; }
    } patience;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Shown again"));
    for (int shown = 0; shown < 6; ++shown) {
        QTimer::singleShot(150, &dialog, &QDialog::accept);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << shown;
    }
}
