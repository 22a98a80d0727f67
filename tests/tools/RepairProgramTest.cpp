// The family-link repair as the user runs it: a real file opened through File > Open, the check
// with Ctrl held from the Edit menu answered Yes, the log read and closed, and the family saved
// through File > Save as > GEDCOM. The log names what changed, and nothing else changes.
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/Protokoll.h"
#include "localisation/LangTexts.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "tools/PlausiForm.h"
#include "tools/PlausiRun.h"

#include "common/BadInputFiles.h"
#include "common/ModalWindows.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/PersonFixture.h"
#include "PlausiProgramFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class RepairProgramTest : public PlausiProgramTest
{
protected:
    void SetUp() override
    {
        PlausiProgramTest::SetUp();
        Hold(Qt::ControlModifier);
    }

    /// A copy of the bad-input file opened through File > Open > GEDCOM file.
    bool OpenThroughMenu(const char *name)
    {
        const QString source = wzhtest::badInputFile(name);
        if (source.isEmpty())
            return false;
        const QString copy = folder.filePath(QString::fromLatin1(name));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(source, copy));
        SetFamilyDataChanged(false);
        TScriptedFileDialogs dialogs{copy};
        TScriptedMessageBoxes boxes;
        mainForm->Item("GEDCOMDatei1")->trigger();
        EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QString::fromLatin1(name));
        return true;
    }

    /// Edit > check with Ctrl held, Yes to the question; the log's title and lines.
    QStringList RepairThroughMenu(QString *title = nullptr)
    {
        QStringList lines;
        wzhtest::TDialogGuard guard;
        guard.Expect<TProtokollForm>([&](TProtokollForm *log) {
            if (title)
                *title = log->Title();
            lines = log->Lines();
            log->OK->click();
        });
        TScriptedMessageBoxes boxes{IDYES};
        mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("AskFamilyRepair")});
        return lines;
    }

    /// File > Save as > GEDCOM file; the bytes written.
    QByteArray SaveAsGedcom(const QString &name)
    {
        const QString target = folder.filePath(name);
        // A file without submitter asks for one before its first save.
        wzhtest::TDialogGuard guard;
        guard.Expect<TEigenschaftenForm>(
            [](TEigenschaftenForm *properties) {
                properties->Namenzeile->setFocus();
                QTest::keyClicks(properties->Namenzeile, QStringLiteral("Tester"));
                properties->OK->click();
            },
            wzhtest::TDialogGuard::Any);
        TScriptedFileDialogs dialogs{target};
        TScriptedMessageBoxes boxes{IDYES, IDYES};
        mainForm->Item("GEDCOMDatei2")->trigger();
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

};

/// The lines of the record that begins with `head` ("0 @F1@ FAM"), without its first line.
QByteArrayList RecordLines(const QByteArray &file, const QByteArray &head)
{
    QByteArrayList lines;
    bool inside = false;
    for (const QByteArray &raw : file.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("0 "))
            inside = line == head;
        else if (inside)
            lines << line;
    }
    return lines;
}

// A daughter whose own-family line names her parents' family, and three children of a couple
// whose lines all name it as their own family: the family with its marriage and every child
// stays, and each wrong line goes with a log line of its own.
TEST_F(RepairProgramTest, AChildNamedAsPartnerOfItsParentsFamilyLosesOnlyThatLine)
{
    struct Case {
        const char *file;
        QByteArrayList children;
        QByteArrayList wrongLines; ///< persons whose FAMS @F1@ line is wrong
        bool married;
    };
    const Case cases[] = {
        {"repair_child_in_parents_family.ged", {"@I3@", "@I4@"}, {"@I3@"}, true},
        {"wzh_five.ged", {"@I3@", "@I4@", "@I5@"}, {"@I3@", "@I4@", "@I5@"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        if (!OpenThroughMenu(c.file))
            GTEST_SKIP() << "no bad-input file " << c.file;
        QString title;
        const QStringList log = RepairThroughMenu(&title);
        const std::string shown = (title + u'\n' + log.join(u'\n')).toStdString();
        EXPECT_TRUE(log.filter(QStringLiteral("Familie gelöscht")).isEmpty()) << shown;
        for (const QByteArray &xref : c.wrongLines) {
            const QStringList named = log.filter(QString::fromLatin1(xref)).filter(QStringLiteral("FAMS @F1@"));
            EXPECT_EQ(named.size(), 1) << xref.constData() << '\n' << shown;
        }
        EXPECT_TRUE(CurrentFamily().DataChanged);
        EXPECT_TRUE(wzhtest::CheckLinks(*CurrentFamily().Database).isEmpty()) << shown;

        const QByteArray saved = SaveAsGedcom(QStringLiteral("saved.ged"));
        const QByteArrayList family = RecordLines(saved, "0 @F1@ FAM");
        EXPECT_TRUE(family.contains("1 HUSB @I1@")) << saved.constData();
        EXPECT_TRUE(family.contains("1 WIFE @I2@")) << saved.constData();
        EXPECT_EQ(family.contains("1 MARR") && family.contains("2 DATE 1900"), c.married) << saved.constData();
        for (const QByteArray &child : c.children) {
            EXPECT_TRUE(family.contains("1 CHIL " + child)) << child.constData();
            const QByteArrayList person = RecordLines(saved, "0 " + child + " INDI");
            EXPECT_TRUE(person.contains("1 FAMC @F1@")) << child.constData();
            EXPECT_FALSE(person.contains("1 FAMS @F1@")) << child.constData();
        }
        for (const QByteArray parent : {"@I1@", "@I2@"})
            EXPECT_TRUE(RecordLines(saved, "0 " + parent + " INDI").contains("1 FAMS @F1@")) << parent.constData();
    }
}

// The daughter shown in the navigator with her father as her partner: once the repair took away
// her wrong line, the navigator shows her without a partner at once, not only after a move.
TEST_F(RepairProgramTest, TheNavigatorShowsTheRepairedFamilyAtOnce)
{
    if (!OpenThroughMenu("repair_child_in_parents_family.ged"))
        GTEST_SKIP() << "no bad-input file";
    TPerson *daughter = CurrentFamily().Database->FindPerson(QByteArrayView("@I3@"));
    ASSERT_NE(daughter, nullptr);
    CurrentFamily().MoveCurrentPerson(daughter);
    mainForm->ShowPerson(daughter);
    ASSERT_TRUE(mainForm->NavigatorPanel->Model().PartnerBoxVisible());
    RepairThroughMenu();
    EXPECT_EQ(mainForm->NavigatorPanel->Model().Centre(), daughter);
    EXPECT_FALSE(mainForm->NavigatorPanel->Model().PartnerBoxVisible());
}

// A foreign UID and a tag no program knows: the repair renames the one and moves the other into a
// note, says so and counts both, and the family is marked changed, so File > New asks to save.
TEST_F(RepairProgramTest, RenamesAndMovedTagsAreCountedAndMarkTheFamilyChanged)
{
    if (!OpenThroughMenu("repair_changes_unsaid.ged"))
        GTEST_SKIP() << "no bad-input file";
    QString title;
    const QStringList log = RepairThroughMenu(&title);
    const std::string shown = (title + u'\n' + log.join(u'\n')).toStdString();
    EXPECT_EQ(title, QStringLiteral("2 Probleme behoben")) << shown;
    EXPECT_EQ(log.filter(QStringLiteral("UID in _UID umbenannt (UID 1234ABCD)")).size(), 1) << shown;
    EXPECT_EQ(log.filter(QStringLiteral("in die Notizen verschoben (FOOB bar value)")).size(), 1) << shown;
    EXPECT_TRUE(CurrentFamily().DataChanged);
    {
        // File > New asks to save the repaired family; Cancel keeps it.
        TScriptedMessageBoxes boxes{IDCANCEL};
        mainForm->Item("DateiNeu")->trigger();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Shown()[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_TRUE(CurrentFamily().Database->FindPerson(QByteArrayView("@I1@")));
    }
    const QByteArrayList anna = RecordLines(SaveAsGedcom(QStringLiteral("saved.ged")), "0 @I1@ INDI");
    EXPECT_TRUE(anna.contains("1 _UID 1234ABCD"));
    EXPECT_TRUE(anna.contains("1 NOTE // FOOB bar value"));
}

} // namespace
