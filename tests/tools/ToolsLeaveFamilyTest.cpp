// The tools that change the whole family, opened on a real file through the main window and
// closed without doing anything, or run where there is nothing left to do: the family stays
// unchanged and unmarked, and it saves to the same bytes as before.
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/DuplicateMergeHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFileState.h"
#include "tools/BulkCommands.h"
#include "tools/DatenangleicherForm.h"
#include "tools/FamilySortForm.h"
#include "tools/GLoeschenForm.h"
#include "tools/MergeCommands.h"
#include "tools/PlausiForm.h"
#include "tools/PlausiRun.h"
#include "tools/VerschmelzlisteForm.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace
{

// Works on a copy of a large sample, opened and saved through the menu as a user would. A tool's
// effect is judged by the change mark and by the bytes the family saves to.
class ToolsLeaveFamilyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
        // The skip leaves SetUp before anything is installed, but TearDown still runs; the null
        // `form` is how it knows.
        if (!QFileInfo::exists(sample))
            GTEST_SKIP() << "no Queen.ged among the shared samples";
        copy = folder.filePath(QStringLiteral("Queen.ged"));
        ASSERT_TRUE(QFile::copy(sample, copy));
        InstallQuietProgram();
        InstallBulkTools();
        InstallMergeCommands();
        InstallPlausiCommands();
        form = ShowQuietMainForm();
        savedKeys = PlausiModifierKeys();
        PlausiModifierKeys() = [] { return Qt::KeyboardModifiers(); };
    }
    void TearDown() override
    {
        if (!form)
            return;
        PlausiModifierKeys() = savedKeys;
        PlausiForm().ClearProblems();
        SetFamilyDataChanged(false);
        form.reset();
        DuplicateMergeHook() = {};
        ClearWindowCommands();
        ReleaseBulkTools();
        ReleaseQuietProgram();
    }

    void OpenThroughMenu()
    {
        SetFamilyDataChanged(false);
        TScriptedFileDialogs dialogs{copy};
        TScriptedMessageBoxes boxes;
        form->Item("GEDCOMDatei1")->trigger();
        ASSERT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("Queen.ged"));
    }

    /// File > Save as > GEDCOM file; the records written, the header (date and time) left out.
    QByteArray SaveAsGedcom(const QString &name)
    {
        const QString target = folder.filePath(name);
        {
            // Both scripts live for this one trigger, the file dialog answering with the target
            // path.
            TScriptedFileDialogs dialogs{target};
            TScriptedMessageBoxes boxes;
            form->Item("GEDCOMDatei2")->trigger();
        }
        QFile file(target);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The file's first record has no line break before it, so the first match is the start of
        // the second record and the header falls away. A file that cannot be read gives an empty
        // result, which the first test asserts against.
        return bytes.mid(bytes.indexOf("\n0 "));
    }

    QTemporaryDir folder;
    QString copy;
    std::unique_ptr<TMainForm> form;
    std::function<Qt::KeyboardModifiers()> savedKeys;
};

// Gives a function and not an expectation, since the guard it needs is made later, anew for each
// case.
template <typename T> std::function<void(wzhtest::TDialogGuard &)> CancelledIn()
{
    return [](wzhtest::TDialogGuard &guard) { guard.Expect<T>([](T *dialog) { dialog->Abbruch->click(); }); };
}

// Takes the saved bytes once and compares after each tool, so a difference shows up at the first
// tool that causes it.
TEST_F(ToolsLeaveFamilyTest, AToolClosedWithoutDoingAnythingLeavesTheFamilyAsItWas)
{
    struct Case {
        const char *item;
        std::function<void(wzhtest::TDialogGuard &)> answer;
        // Answers for the tool's message boxes; the list is empty where none is expected.
        std::initializer_list<int> boxes;
        Qt::KeyboardModifiers keys;
    };
    const Case cases[] = {
        {"Datenangleichen", CancelledIn<TDatenangleicherForm>(), {}, {}},
        {"BearbeitenFamiliesortieren", CancelledIn<TFamilySortForm>(), {}, {}},
        {"BearbeitenGruppelschen", CancelledIn<TGLoeschenForm>(), {}, {}},
        {"Verschmelzen", CancelledIn<TVerschmelzlisteForm>(), {IDNO, IDNO}, {}},
        {"BearbeitenFehlendeVerbindungen", [](wzhtest::TDialogGuard &) {}, {IDNO}, Qt::ControlModifier},
    };
    OpenThroughMenu();
    const QByteArray before = SaveAsGedcom(QStringLiteral("before.ged"));
    ASSERT_FALSE(before.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // A mark left by the previous case would make the checks below meaningless, so the test
        // stops here.
        ASSERT_FALSE(CurrentFamily().DataChanged);
        // The keys are copied into the function, which stays installed beyond this pass of the
        // loop. Control is held for the last case, which has one box and no window to answer.
        PlausiModifierKeys() = [keys = c.keys] { return keys; };
        {
            // The block ends the guard and the scripted boxes before the save below sets up its
            // own.
            wzhtest::TDialogGuard guard;
            c.answer(guard);
            TScriptedMessageBoxes boxes(c.boxes);
            form->Item(c.item)->trigger();
        }
        EXPECT_FALSE(CurrentFamily().DataChanged);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole files.
        EXPECT_TRUE(SaveAsGedcom(QStringLiteral("after.ged")) == before);
    }
}

// Run a second time, the data cleanup and the family sort find nothing to do: they say so and
// leave the family unmarked.
TEST_F(ToolsLeaveFamilyTest, AToolWithNothingLeftToDoSaysSoAndLeavesTheFamilyUnmarked)
{
    struct Case {
        const char *item;
        std::function<void(wzhtest::TDialogGuard &)> answer;
        const char *said; ///< the language key of what the second run says
    };
    const Case cases[] = {
        {"Datenangleichen",
         [](wzhtest::TDialogGuard &guard) {
             guard.Expect<TDatenangleicherForm>([](TDatenangleicherForm *dialog) { dialog->OK->click(); });
         },
         "DataEqualizedNone"},
        {"BearbeitenFamiliesortieren",
         [](wzhtest::TDialogGuard &guard) {
             guard.Expect<TFamilySortForm>([](TFamilySortForm *dialog) { dialog->OK->click(); });
         },
         "SortNothingChanged"},
    };
    const bool sortNotice = Settings().Allgemein.EndOfSortInfo;
    // BearbeitenFamiliesortierenClick hands this setting to the sort, so it is switched on to have
    // the notice appear. The scope guard puts the former value back even if an assertion leaves
    // the test early.
    StoreShowAgainAnswer(TShowAgainFlag::EndOfSortInfo, true);
    const auto restore = qScopeGuard([sortNotice] { StoreShowAgainAnswer(TShowAgainFlag::EndOfSortInfo, sortNotice); });
    OpenThroughMenu();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QByteArray first;
        // The first run may change the family, and its saved bytes become the yardstick; the
        // second has to leave them as they are and say so.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            if (run == 2)
                SetFamilyDataChanged(false); // saved as GEDCOM: the export leaves the mark
            wzhtest::TDialogGuard guard;
            c.answer(guard);
            TScriptedMessageBoxes boxes{IDOK};
            QStringList notices; // the notices that may be switched off
            // Returns the handler set before, which is put back after the trigger.
            const auto kept = SetMsgBoxFormHandler([&notices](TMsgBoxForm &box) {
                notices << box.MessageText().trimmed();
                return IDOK;
            });
            form->Item(c.item)->trigger();
            SetMsgBoxFormHandler(kept);
            // A tool may speak through an ordinary message box or through a notice that can be
            // switched off; both are searched together.
            const QStringList said = boxes.Texts() + notices;
            const QByteArray saved = SaveAsGedcom(QStringLiteral("run%1.ged").arg(run));
            if (run == 1) {
                first = saved;
                continue;
            }
            EXPECT_FALSE(CurrentFamily().DataChanged);
            EXPECT_TRUE(saved == first);
            EXPECT_TRUE(said.contains(GetLangText(c.said))) << said.join(u'|').toStdString();
        }
    }
}

} // namespace
