// The File menu's commands on a real family as the started program has them: the import report
// shown right after an open names its save after the file just read, and the Tiny Tafel export
// says in its R line which program made it, in German and in English.
#include "ProgramWindowTest.h"
#include "charts/TinyTafelForm.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/GedcomFehlerForm.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Drives the main window's own menu actions, with the answers to file dialogs, message boxes and
// forms put in place before each trigger. The fixture picks the sample family and starts the
// program but does not open the family: one test opens it through the menu, the other by file
// name.
class FileCommandsTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        family = wzhtest::testDataDir() + QStringLiteral("/export/pictures/pictures.ged");
        // Skipping here leaves SetUp before StartProgram, and the test body is not run.
        if (!QFile::exists(family))
            GTEST_SKIP() << "the family with pictures is not there";
        ASSERT_TRUE(dir.isValid());
        StartProgram();
        SetFamilyDataChanged(false);
    }

    /// The name the report's "Speichern..." proposes; the save dialog is cancelled.
    static QString proposedReportName(TGedcomFehlerForm *report)
    {
        TScriptedFileDialogs dialogs{QString()};
        report->Speichern->click();
        EXPECT_EQ(dialogs.Count(), 1);
        report->OK->click();
        // With no dialog recorded, value(0) gives an empty string, so the caller's comparison
        // fails instead of the index going out of range.
        return QFileInfo(dialogs.Proposed().value(0)).fileName();
    }

    QString family;
    // Holds the exported files and is deleted with them when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileCommandsTest, TheReportAfterAnOpenProposesTheNameOfTheFileRead)
{
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, true);
    TScriptedMessageBoxes boxes{IDNO, IDNO};
    // Declared outside the block because the callback fills it by reference while the trigger is
    // still running.
    QString proposed;
    {
        wzhtest::TDialogGuard guard;
        guard.Expect<TGedcomFehlerForm>([&](TGedcomFehlerForm *report) { proposed = proposedReportName(report); });
        TScriptedFileDialogs open{family};
        form->Item("GEDCOMDatei1")->trigger();
    }
    EXPECT_EQ(proposed, QStringLiteral("pictures - Import.txt"));
    // Shown again later from the menu, the report is still named after that file.
    form->UpdateMenuStates();
    // Triggering a disabled action does nothing, so the test stops here rather than wait on a
    // report that cannot come.
    ASSERT_TRUE(form->Item("GedcomImportReport")->isEnabled());
    {
        wzhtest::TDialogGuard guard;
        guard.Expect<TGedcomFehlerForm>([&](TGedcomFehlerForm *report) { proposed = proposedReportName(report); });
        form->Item("GedcomImportReport")->trigger();
    }
    EXPECT_EQ(proposed, QStringLiteral("pictures - Import.txt"));
}

TEST_F(FileCommandsTest, TinyTafelNamesTheProgramThatMadeIt)
{
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(family));
    }
    // Each row pairs the name given to SwitchLanguage with the id set just before it, and the
    // whole R line expected for that language.
    const struct {
        const char *language;
        int id;
        const char *line;
    } cases[] = {{"German", 1031, "R created with Wurzelhain (www.wurzelhain.de)"},
                 {"English", 1033, "R created with Wurzelhain (www.wurzelhain.de/en)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        SetCurrentLangId(c.id);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(c.language)));
        form->UpdateMenuStates();
        // One file per language, German.tt and English.tt, so the second pass cannot read the
        // first one's output.
        const QString out = dir.filePath(QString::fromLatin1(c.language) + QStringLiteral(".tt"));
        TScriptedMessageBoxes boxes;
        {
            wzhtest::TDialogGuard guard;
            guard.Expect<TTinyTafelForm>([](TTinyTafelForm *researcher) {
                researcher->TTName->setFocus();
                // With the old text selected, the typed keys replace it instead of being added to
                // it.
                researcher->TTName->selectAll();
                QTest::keyClicks(researcher->TTName, QStringLiteral("Karl Sucher"));
                researcher->TTTelefon->selectAll();
                QTest::keyClicks(researcher->TTTelefon, QStringLiteral("030 123"));
                researcher->OK->click();
            });
            TScriptedFileDialogs save{out};
            form->Item("TinyTafel1")->trigger();
        }
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << boxes.Texts().join(u'\n').toStdString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting at the line feed leaves the carriage return on each line, so it is added to
        // the expected text. Whole lines are compared: one ending in ".de/en)" does not pass for
        // German.
        EXPECT_TRUE(lines.contains(QByteArray(c.line) + '\r')) << lines.join('\n').toStdString();
    }
}
