// Pictures of the bulk tools' windows in German and English. Runs only when
// WZH_SCREENSHOT_DIR names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "BulkToolsFixture.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/Islands.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "tools/DatenangleicherForm.h"
#include "tools/FamilySortForm.h"
#include "tools/GLoeschenForm.h"
#include "tools/GemVorfahrForm.h"
#include "tools/GruppenLoeschFrage.h"
#include "tools/HistorieForm.h"
#include "tools/InselnForm.h"

#include <QDir>
#include <QThread>

namespace
{

// Runs ten rounds of event handling with pauses of 20 ms, about 200 ms in all, because with a real
// window system showing and painting arrive some time after show(). The window is hidden at the
// end, as the shared windows live on and would otherwise pile up on the screen.
void snap(QWidget &window, const QString &path)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    window.hide();
}

} // namespace

TEST_F(BulkToolsTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    // Without the variable the test counts as skipped, not failed, and an ordinary test run writes
    // no pictures.
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    // Five related persons in three generations, and Irene without a family as a second island.
    // Karl and Berta carry change dates for the history window.
    Open(
        "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMS @F1@\n1 CHAN\n2 DATE 3 MAR "
        "2024\n3 TIME 10:11:12\n"
        "0 @I2@ INDI\n1 NAME Berta /Berg/\n1 SEX F\n1 FAMS @F1@\n1 CHAN\n2 DATE 4 MAR 2024\n3 TIME 09:00:00\n"
        "0 @I3@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1880\n1 FAMC @F1@\n1 FAMS @F2@\n"
        "0 @I4@ INDI\n1 NAME Emma /Alt/\n1 SEX F\n1 FAMC @F1@\n"
        "0 @I5@ INDI\n1 NAME Paul /Alt/\n1 SEX M\n1 FAMC @F2@\n"
        "0 @I6@ INDI\n1 NAME Irene /Insel/\n1 SEX F\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I5@");
    // The name and the language id travel as a pair, because the id call and the constants call
    // below each need one of them and the two must agree.
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        SetCurrentLangId(id);
        LoadLangConstants(lang);
        const TLangFilePair texts(lang);
        TranslateFormWith(texts, &DatenangleicherForm());
        snap(DatenangleicherForm(), dir + QStringLiteral("/cleanup-") + lang + QStringLiteral(".png"));
        TranslateFormWith(texts, &FamilySortForm());
        snap(FamilySortForm(), dir + QStringLiteral("/familysort-") + lang + QStringLiteral(".png"));
        TranslateFormWith(texts, &InselnForm());
        // Filled anew for each language, as the lines contain translated counts.
        InselnForm().Fill(FindIslands(CurrentFamily().PersonChainHead));
        snap(InselnForm(), dir + QStringLiteral("/islands-") + lang + QStringLiteral(".png"));
        TranslateFormWith(texts, &HistorieForm());
        snap(HistorieForm(), dir + QStringLiteral("/history-") + lang + QStringLiteral(".png"));
        // Paul and his aunt Emma, whose lines up to Karl and Berta are two generations and one
        // generation long.
        TPerson *a = Person("@I5@");
        TPerson *b = Person("@I4@");
        const TCommonAncestor common = SearchNearestCommonAncestor(a, b);
        TranslateFormWith(texts, &GemVorfahrForm());
        GemVorfahrForm().SetPersons(a, b, common.Ancestor, common.Generations[0], common.Generations[1]);
        snap(GemVorfahrForm(), dir + QStringLiteral("/commonancestor-") + lang + QStringLiteral(".png"));
        TranslateFormWith(texts, &GLoeschenForm());
        GLoeschenForm().setWindowTitle(GetLangText("SelectPersons"));
        snap(GLoeschenForm(), dir + QStringLiteral("/selection-") + lang + QStringLiteral(".png"));
        // Builds the group by hand, since the selection window is only pictured. The head takes
        // the first node and is left alone afterwards; `last` moves along as the tail.
        TPersonGroupNode *last = nullptr;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext()) {
            last = AppendToPersonGroup(last, p);
            if (!CurrentFamily().PersonGroupHead)
                CurrentFamily().PersonGroupHead = last;
        }
        TranslateFormWith(texts, &GruppenLoeschFrage());
        GruppenLoeschFrage().Fill(SelDirectAncestors | SelNotInverted, Person("@I5@"));
        snap(GruppenLoeschFrage(), dir + QStringLiteral("/groupdelete-") + lang + QStringLiteral(".png"));
        // The next language starts with an empty group again; with the old head in place its new
        // nodes would not be hooked in.
        ClearPersonGroup();
    }
}
