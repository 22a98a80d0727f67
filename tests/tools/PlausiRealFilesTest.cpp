// The check and the repair over every public sample file: no crash, the same findings on a
// second run, links in step afterwards, no person lost, and nothing left for a second repair.
#include "fileformats/GedcomImport.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/PlausiCheck.h"

#include "common/TestSupport.h"
#include "model/PersonFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

class PlausiRealFilesTest : public ::testing::Test
{
protected:
    PlausiRealFilesTest()
    {
        WriteIniString("GedcomDate", "GedcomDateSeparator", ".");
        WriteIniString("GedcomDate", "GedcomShortDateFormat", "dd.MM.yyyy");
    }
    ~PlausiRealFilesTest() override { CloseFamilyData(); }

    bool Load(const QString &file)
    {
        CloseFamilyData();
        return ImportGedcomFile(file, TGedcomImportMode::Open, true) == 1 && CurrentFamily().PersonChainHead;
    }

    /// Every finding of every person of the sorted chain, one line each. byRuns: as the
    /// whole-file run does it, the duplicate test looking up namesakes in an index.
    static QStringList CheckAll(bool byRuns)
    {
        SortPersonChainNoProgress();
        TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
        const TSameNameRuns runs(CurrentFamily().PersonChainHead);
        if (byRuns)
            environment.SameNameRuns = &runs;
        QStringList lines;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            CollectPersonFindings(p, false, false, environment, [&lines](const TPlausiFinding &f) {
                lines.append(QString::fromLatin1(f.Person->GetXref()) + u' ' + QString::number(f.PageCode) +
                             u' ' + f.Text);
            });
        return lines;
    }

    TAllData db;
    TScriptedMessageBoxes boxes;
};

TEST_F(PlausiRealFilesTest, EveryFileIsCheckedAndTheQueenTwiceAlike)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int checked = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (!Load(file))
            continue;
        const QStringList first = CheckAll(true);
        ++checked;
        // The namesakes' index gives exactly the findings of the walk along each name.
        EXPECT_EQ(CheckAll(false), first);
        if (file.endsWith(QStringLiteral("large/Queen.ged"))) {
            EXPECT_FALSE(first.isEmpty());
        }
    }
    EXPECT_GT(checked, 50);
}

TEST_F(PlausiRealFilesTest, EveryFileIsRepairedOnceAndForAll)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    TFamilyRepairHooks hooks;
    hooks.AskGenders = [](TGenderQuestion &q, int, int) {
        q.SameSex = q.Sex1 == q.Sex2;
        return true;
    };
    static const QRegularExpression xref(QStringLiteral("@[^@ ]+@"));
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (!Load(file))
            continue;
        const int persons = GetAllData()->GetPersonCount();
        QStringList log;
        TFamilyLinkRepair(*GetAllData(), log, hooks).Run();
        EXPECT_EQ(GetAllData()->GetPersonCount(), persons);
        // What is left must be a link the repair logged for checking by hand.
        const QString handChecks = log.filter(QStringLiteral("von Hand prüfen")).join(u'\n');
        for (const QString &problem : wzhtest::CheckLinks(*GetAllData())) {
            const QString first = xref.match(problem).captured(0);
            EXPECT_TRUE(!first.isEmpty() && handChecks.contains(first)) << problem.toStdString();
        }
        QStringList second;
        EXPECT_EQ(TFamilyLinkRepair(*GetAllData(), second, hooks).Run(), 0)
            << second.join(u'\n').toStdString();
    }
}

} // namespace
