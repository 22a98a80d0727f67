// The duplicate search and the plausibility check find namesakes through an index: they must
// find exactly the pairs and findings of the plain test of every namesake with every other, on
// the public samples and on generated families with full, partial and missing dates.
#include "fileformats/GedcomImport.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/PlausiCheck.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "model/PersonFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace
{

QString pairText(const TPerson *a, const TPerson *b)
{
    return QString::fromLatin1(a->GetXref()) + u'/' + QString::fromLatin1(b->GetXref()) + u' ' +
           a->GetGivenNames() + u' ' + a->GetSurname();
}

/// The name pass of the duplicate search as a plain rule: in each run of chain neighbours of
/// one name, each person with every later one that the duplicate test calls the same.
QStringList plainNamePairs()
{
    QStringList pairs;
    std::vector<TPerson *> run;
    const auto pairRun = [&pairs, &run] {
        for (std::size_t i = 0; i < run.size(); ++i)
            for (std::size_t j = i + 1; j < run.size(); ++j)
                if (ComparePersonsForDuplicateBasic(CurrentFamily(), run[i], run[j]) == 1)
                    pairs.append(pairText(run[i], run[j]));
        run.clear();
    };
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        if (!run.empty() && !run.front()->HasSameNameAs(p))
            pairRun();
        if (!run.empty() || p->HasSameNameAs(p))
            run.push_back(p);
    }
    pairRun();
    return pairs;
}

/// The pairs the duplicate search proposes by name (those before the "_UID" pass).
QStringList searchedNamePairs(int plainCount)
{
    TDuplicatePairs pairs;
    FindDuplicatePairs(CurrentFamily(), pairs);
    QStringList found;
    for (int i = 0; i < pairs.Count() && i < plainCount; ++i)
        found.append(pairText(pairs.FirstPersons[i], pairs.SecondPersons[i]));
    // Pairs after those are found by "_UID" alone; with an index that missed some name pair,
    // that pair would be among them or missing.
    for (int i = plainCount; i < pairs.Count(); ++i)
        found.append(QStringLiteral("by uid only: ") + pairText(pairs.FirstPersons[i], pairs.SecondPersons[i]));
    return found;
}

/// The duplicate findings of every person, through the index or by walking the namesakes.
QStringList duplicateFindings(bool byIndex)
{
    SortPersonChainNoProgress(CurrentFamily());
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    environment.DuplicatePersons = true;
    const TSameNameRuns runs(CurrentFamily());
    if (byIndex)
        environment.SameNameRuns = &runs;
    QStringList lines;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        CollectPersonFindings(p, false, false, environment, [&lines](const TPlausiFinding &f) {
            lines.append(QString::fromLatin1(f.Person->GetXref()) + u' ' + f.Text);
        });
    return lines;
}

/// Compares search and check with the plain rule on the open family; returns the pair count.
int expectTheSamePairs()
{
    SortPersonChainNoProgress(CurrentFamily());
    const QStringList plain = plainNamePairs();
    const QStringList searched = searchedNamePairs(int(plain.size()));
    EXPECT_EQ(searched.mid(0, plain.size()), plain);
    // The plausibility check reports a pair from both of its persons.
    EXPECT_EQ(duplicateFindings(true), duplicateFindings(false));
    return int(plain.size());
}

class NamesakeIndexTest : public wzhtest::PersonTestBase
{
protected:
    NamesakeIndexTest()
    {
        WriteIniString("GedcomDate", "GedcomDateSeparator", ".");
        WriteIniString("GedcomDate", "GedcomShortDateFormat", "dd.MM.yyyy");
    }

    /// A family of few names (long runs of namesakes) whose dates are full, partial, vague or
    /// missing, with persons entered twice: with fewer or coarser dates, with a contradicting
    /// date, or without any date but as the parent of the same child or partner of the same
    /// person.
    void Generate(int n, unsigned seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
        static const char *const months[] = {"JAN", "MAR", "JUN", "SEP", "DEC"};
        const auto date = [&](int year) -> QString {
            const int day = 1 + pick(3);
            const char *month = months[pick(5)];
            QString gedcom;
            switch (pick(9)) {
            case 0: return {};
            case 1: gedcom = QStringLiteral("%1").arg(year); break;
            case 2: gedcom = QStringLiteral("%1 %2").arg(QLatin1String(month)).arg(year); break;
            case 3: gedcom = QStringLiteral("ABT %1").arg(year); break;
            case 4: gedcom = QStringLiteral("BET %1 AND %2").arg(year).arg(year + 1); break;
            case 5: gedcom = QStringLiteral("%1").arg(year % 1000); break;
            default: gedcom = QStringLiteral("%1 %2 %3").arg(day).arg(QLatin1String(month)).arg(year);
            }
            return GedcomDateToDisplay(CurrentDateContext(), gedcom);
        };
        static const char *const surnames[] = {"Ott", "Berg", "Weber", "Krause"};
        static const char *const given[] = {"Hans", "Anna", "Karl Emil", "Emma"};
        std::vector<TPerson *> persons;
        for (int i = 0; i < n; ++i) {
            auto *p = new TPerson(CurrentFamily().Database);
            const int g = pick(4);
            p->SetGivenNames(QString::fromLatin1(given[g]));
            p->SetSurname(QString::fromLatin1(surnames[pick(4)]));
            p->SetSex(pick(20) == 0 ? SexOther : (g % 2 == 0 ? SexMale : SexFemale));
            const int year = 1840 + pick(12);
            p->SetBirthDate(date(year));
            if (pick(3) == 0)
                p->SetChristeningDate(date(year));
            if (pick(2) == 0)
                p->SetDeathDate(date(year + 40 + pick(5)));
            if (pick(4) == 0)
                p->SetBurialDate(date(year + 44));
            AppendPersonToChain(CurrentFamily(), p);
            persons.push_back(p);
        }
        for (std::size_t k = 0; k + 3 < persons.size(); k += 4) {
            persons[k]->SetPartner(0, persons[k + 1]);
            persons[k]->AddChild(persons[k + 2]);
        }
        for (int i = 0; i < n / 4; ++i) {
            TPerson *original = persons[std::size_t(pick(n))];
            auto *copy = new TPerson(CurrentFamily().Database);
            copy->SetGivenNames(original->GetGivenNames());
            copy->SetSurname(original->GetSurname().toUpper());
            copy->SetSex(original->GetSex());
            switch (pick(5)) {
            case 0: copy->SetBirthDate(original->GetBirthDate()); break;
            case 1: copy->SetDeathDate(original->GetDeathDate()); break;
            case 2: copy->SetBirthDate(date(1845)); break;
            case 3:
                if (TPerson *child = original->GetChild(0))
                    copy->AddChild(child);
                break;
            default:
                if (TPerson *partner = original->GetPartner(0))
                    copy->SetPartner(0, partner);
            }
            AppendPersonToChain(CurrentFamily(), copy);
        }
    }
};

TEST_F(NamesakeIndexTest, GeneratedFamiliesGiveThePairsOfThePlainTest)
{
    int pairs = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        Generate(900, seed);
        pairs += expectTheSamePairs();
    }
    EXPECT_GT(pairs, 300);
}

TEST_F(NamesakeIndexTest, SampleFilesGiveThePairsOfThePlainTest)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    TScriptedMessageBoxes boxes;
    int pairs = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        CloseFamilyData(CurrentFamily());
        if (ImportGedcomFile(CurrentFamily(), file, TGedcomImportMode::Open, true) != 1 || !CurrentFamily().PersonChainHead)
            continue;
        pairs += expectTheSamePairs();
    }
    EXPECT_GT(pairs, 10);
}

// The file of the benchmarks' generator: realistic names, dates and families.
TEST_F(NamesakeIndexTest, TheBenchmarkGeneratorsFileGivesThePairsOfThePlainTest)
{
    const QString script = wzhtest::gedcomDir() + QStringLiteral("/../../bench/gen_gedcom.py");
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!QFile::exists(script) || python.isEmpty())
        GTEST_SKIP() << "no python3 or no gen_gedcom.py beside the samples";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("generated.ged"));
    QProcess run;
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(python, {script, QStringLiteral("-n"), QStringLiteral("6000"), QStringLiteral("-o"), file});
    ASSERT_TRUE(run.waitForFinished(120000) && run.exitCode() == 0);
    TScriptedMessageBoxes boxes;
    CloseFamilyData(CurrentFamily());
    ASSERT_EQ(ImportGedcomFile(CurrentFamily(), file, TGedcomImportMode::Open, true), 1);
    EXPECT_GT(expectTheSamePairs(), 0);
}

} // namespace
