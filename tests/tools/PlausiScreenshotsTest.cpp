// Pictures of the result window in both looks, the gender dialog and the repair log in
// German and English, for a look at what the user sees. Runs only when WZH_SCREENSHOT_DIR
// names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "foundation/ui/Protokoll.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/Person.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/GeschlechterForm.h"
#include "tools/PlausiForm.h"

#include "model/PersonFixture.h"

#include <QApplication>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

namespace wzhtest
{
// The definition is in SharedTestSupport.cpp, which adds the GIVN and SURN lines a NAME line
// lacks; the signature here must match it, or the test program does not link.
void LoadNamedPersons(TAllData &db, const std::string &gedcom);
}

namespace
{

class PlausiScreenshots : public wzhtest::PersonTestBase
{
};

// The folder in path must exist already, since saving a pixmap creates none, and the image format
// follows from the file suffix. The window stays shown afterwards, so a caller that wants it gone
// has to hide it.
void Snap(QWidget &window, const QString &path)
{
    window.show();
    // Ten rounds with 20 ms each give the window at least 200 ms to lay out and paint itself;
    // grabbed straight after show(), it could still be half finished.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

TEST_F(PlausiScreenshots, ResultWindowGenderDialogAndLog)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    // Two men are husband and wife of the same family, and its child @I9@ has no record, so the
    // repair further down has something to ask and something to log.
    wzhtest::LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Johann Georg /Müller/\n2 GIVN Johann Georg\n2 SURN Müller\n"
            "1 SEX M\n1 BIRT\n2 DATE 12.05.1850\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Paul /Müller/\n2 GIVN Paul\n2 SURN Müller\n1 SEX M\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I9@");
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        // Language id and texts are switched before the forms of this round are built and
        // translated, so the problem texts added below come out in the same language as the
        // window.
        SetCurrentLangId(id);
        LoadLangConstants(lang);
        TPlausiForm form;
        TranslateFormWith(TLangFilePair(lang), &form);
        form.AddProblem(p("@I1@"), GetLangText("SpouseWithSameGender") + u'\n' + p("@I2@")->GetDisplayName(),
                        3);
        form.AddProblem(p("@I1@"), FormatLangTextIntInt("TooOldForChristening", 125, 120), 1);
        form.AddProblem(p("@I2@"), GetLangText("UnknownGender"), 1);
        Snap(form, dir + QStringLiteral("/plausi-check-") + lang + QStringLiteral(".png"));
        form.hide();
        // The same form with its three problems is shown a second time, now in editor mode.
        form.EditorMode = true;
        Snap(form, dir + QStringLiteral("/plausi-editor-") + lang + QStringLiteral(".png"));
        form.hide();

        TGeschlechterForm genders;
        TranslateFormWith(TLangFilePair(lang), &genders);
        genders.Fill(
            TGenderQuestion{p("@I1@")->GetNameText(false), 1, p("@I2@")->GetNameText(false), 1, false});
        genders.setWindowTitle(GetLangText("AdjustGender") + QStringLiteral(" [1/2]"));
        Snap(genders, dir + QStringLiteral("/genders-") + lang + QStringLiteral(".png"));

        QStringList lines;
        TFamilyRepairHooks hooks;
        // The hook answers every gender question with "same sex" and goes on, so the repair runs
        // through without opening a dialog that nobody would close.
        hooks.AskGenders = [](TGenderQuestion &q, int, int) {
            q.SameSex = true;
            return true;
        };
        const int total = TFamilyLinkRepair(db, lines, hooks).Run();
        TProtokollForm log;
        TranslateFormWith(TLangFilePair(lang), &log);
        log.AddLines(lines);
        log.SetTitle(FormatLangTextCount("XProblemsFixed", total));
        Snap(log, dir + QStringLiteral("/repair-log-") + lang + QStringLiteral(".png"));
        // The repair has changed the loaded persons, so the family is closed and read anew; the
        // next language then starts with the same faults and its log has lines to show.
        CloseFamilyData();
        CurrentFamily().PersonChainHead = nullptr;
        wzhtest::LoadNamedPersons(
            db, "0 @I1@ INDI\n1 NAME Johann Georg /Müller/\n2 GIVN Johann Georg\n2 SURN Müller\n"
                "1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Paul /Müller/\n2 GIVN Paul\n"
                "2 SURN Müller\n1 SEX M\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                "1 CHIL @I9@");
    }
    ClearLangConstants();
}

} // namespace
