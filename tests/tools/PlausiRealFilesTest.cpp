// The check and the repair over every public sample file: no crash, the same findings on a
// second run, links in step afterwards, no person lost, and nothing left for a second repair.
#include "fileformats/GedcomImport.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/PlausiCheck.h"

#include "common/TestSupport.h"
#include "model/PersonFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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
        return ImportGedcomFile(CurrentFamily(), file, TGedcomImportMode::Open, true) == 1 && CurrentFamily().PersonChainHead;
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

// The stored dates take the form of the language's dates (dd.MM.yyyy in German, MM/dd/yyyy in
// English); what the check finds must not depend on that. The Queen's family holds dates such as
// "935/950" whose "/" is the English date separator.
TEST_F(PlausiRealFilesTest, TheQueenGivesTheSameFindingsInEveryLanguage)
{
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(queen))
        GTEST_SKIP() << "no Queen.ged among the shared samples";
    const QString before = LoadedConstantsLanguage();
    struct TLanguage {
        const char *name, *format, *separator;
    };
    const TLanguage languages[] = {{"German", "dd.MM.yyyy", "."}, {"English", "MM/dd/yyyy", "/"}};
    QStringList findings[2];
    for (int i = 0; i < 2; ++i) {
        LoadLangConstants(QString::fromLatin1(languages[i].name));
        WriteIniString("GedcomDate", "GedcomDateSeparator", languages[i].separator);
        WriteIniString("GedcomDate", "GedcomShortDateFormat", languages[i].format);
        ASSERT_TRUE(Load(queen));
        // Person, editor page and the fact a finding is about: its kind, in no language's words.
        SortPersonChainNoProgress();
        TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
        const TSameNameRuns runs(CurrentFamily().PersonChainHead);
        environment.SameNameRuns = &runs;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            CollectPersonFindings(p, false, false, environment, [&](const TPlausiFinding &f) {
                findings[i].append(QString::fromLatin1(f.Person->GetXref()) + u' ' +
                                   QString::number(f.PageCode) + u' ' +
                                   (f.Node ? QString::fromLatin1(f.Node->GetTag()) : QStringLiteral("-")));
            });
        findings[i].sort();
    }
    WriteIniString("GedcomDate", "GedcomDateSeparator", ".");
    WriteIniString("GedcomDate", "GedcomShortDateFormat", "dd.MM.yyyy");
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
    EXPECT_GT(findings[0].size(), 100);
    QStringList onlyGerman, onlyEnglish;
    std::set_difference(findings[0].begin(), findings[0].end(), findings[1].begin(), findings[1].end(),
                        std::back_inserter(onlyGerman));
    std::set_difference(findings[1].begin(), findings[1].end(), findings[0].begin(), findings[0].end(),
                        std::back_inserter(onlyEnglish));
    EXPECT_TRUE(onlyGerman.isEmpty()) << onlyGerman.join(u'\n').toStdString();
    EXPECT_TRUE(onlyEnglish.isEmpty()) << onlyEnglish.join(u'\n').toStdString();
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
