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
#include "model/RecordList.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/PlausiCheck.h"
#include "mainwindow/ProgramFamily.h"

#include "common/BadInputFiles.h"
#include "common/TestSupport.h"
#include "model/GedcomFixture.h"
#include "model/PersonFixture.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    ~PlausiRealFilesTest() override { CloseFamilyData(CurrentFamily()); }

    bool Load(const QString &file)
    {
        CloseFamilyData(CurrentFamily());
        return ImportGedcomFile(CurrentFamily(), file, TGedcomImportMode::Open, true) == 1 && CurrentFamily().PersonChainHead;
    }

    /// Every finding of every person of the sorted chain, one line each, checked person after
    /// person. byRuns: the duplicate test looking up namesakes in an index, as the whole-file
    /// run does it.
    static QStringList CheckAll(bool byRuns)
    {
        SortPersonChainNoProgress(CurrentFamily());
        TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
        const TSameNameRuns runs(CurrentFamily());
        if (byRuns)
            environment.SameNameRuns = &runs;
        QStringList lines;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            CollectPersonFindings(p, false, false, environment,
                                  [&lines](const TPlausiFinding &f) { lines.append(LineOf(f)); });
        return lines;
    }

    /// The findings of the whole-file run, which checks the persons in another order.
    /// The whole-file run, checking so many persons of the chain as one block.
    static QStringList CheckChain(std::size_t block = ChainFindingsBlock)
    {
        SortPersonChainNoProgress(CurrentFamily());
        TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
        const TSameNameRuns runs(CurrentFamily());
        environment.SameNameRuns = &runs;
        QStringList lines;
        int steps = 0;
        const int count = CollectChainFindings(
            CurrentFamily().PersonChainHead, environment,
            [&lines](const TPlausiFinding &f) { lines.append(LineOf(f)); }, [&steps](int) { ++steps; }, block);
        EXPECT_EQ(count, lines.size());
        EXPECT_EQ(steps, CountPersonsInChain(CurrentFamily().PersonChainHead));
        return lines;
    }

    /// Person, page, the node shown (by its place) and text of a finding.
    static QString LineOf(const TPlausiFinding &f)
    {
        QString node;
        for (const TMyData *n = f.Node; n && n->GetParent(); n = n->GetParent())
            node.prepend(QString::fromLatin1(n->GetTag()) + u'#' + QString::number(n->GetParent()->IndexOfChild(n)) + u'/');
        return QString::fromLatin1(f.Person->GetXref()) + u' ' + QString::number(f.PageCode) + u' ' +
               (f.Node ? node : QStringLiteral("-")) + u' ' + f.Text;
    }

    /// True when the chain does not run as its persons lie in memory.
    static bool ChainIsScattered()
    {
        const std::vector<TPerson *> chain = ChainPersonsOf(CurrentFamily().PersonChainHead);
        return !std::is_sorted(chain.begin(), chain.end(), std::less<>());
    }

    TProgramDatabase db;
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
        SortPersonChainNoProgress(CurrentFamily());
        TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
        const TSameNameRuns runs(CurrentFamily());
        environment.SameNameRuns = &runs;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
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

// The whole-file run checks the persons of each block of the chain as they lie in memory and
// hands on their findings as a walk along the chain finds them: the same findings, persons and
// nodes, in chain order, whatever the size of the blocks.
TEST_F(PlausiRealFilesTest, TheWholeFileRunGivesTheFindingsInChainOrder)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int reordered = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (!Load(file))
            continue;
        const QStringList chainOrder = CheckAll(true);
        EXPECT_EQ(CheckChain(), chainOrder);
        EXPECT_EQ(CheckChain(7), chainOrder) << "in blocks of seven persons";
        if (ChainIsScattered() && chainOrder.size() > 1 && chainOrder.front() != chainOrder.back())
            ++reordered;
    }
    // Files whose order of checks differs from the chain's and that have findings of several
    // persons: the royal family among them.
    EXPECT_GT(reordered, 10);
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
        const int persons = CurrentFamily().Database->GetPersonCount();
        QStringList log;
        TFamilyLinkRepair(*CurrentFamily().Database, log, hooks).Run();
        EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), persons);
        // What is left must be a link the repair logged for checking by hand.
        const QString handChecks = log.filter(QStringLiteral("von Hand prüfen")).join(u'\n');
        for (const QString &problem : wzhtest::CheckLinks(*CurrentFamily().Database)) {
            const QString first = xref.match(problem).captured(0);
            EXPECT_TRUE(!first.isEmpty() && handChecks.contains(first)) << problem.toStdString();
        }
        QStringList second;
        EXPECT_EQ(TFamilyLinkRepair(*CurrentFamily().Database, second, hooks).Run(), 0)
            << second.join(u'\n').toStdString();
    }
}

/// Every record of the family as its lines, by its xref.
QHash<QString, QString> RecordTexts(const TAllData &db)
{
    QHash<QString, QString> texts;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i)
            if (const TMyData *record = list->At(i))
                texts.insert(QString::fromLatin1(list->XrefAt(i)), wzhtest::DumpNode(record));
    }
    return texts;
}

/// The lines of a record's text, each with the lines below it joined to it.
QStringList LineBlocks(const QString &text)
{
    QStringList blocks;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("0 ")) || line.startsWith(QLatin1String("1 ")) || blocks.isEmpty())
            blocks << line;
        else
            blocks.last() += u'\n' + line;
    }
    return blocks;
}

/// The blocks one of the two texts has more often than the other.
QStringList ChangedBlocks(const QString &before, const QString &after)
{
    QStringList a = LineBlocks(before), b = LineBlocks(after), only;
    for (const QString &block : std::as_const(a))
        if (!b.removeOne(block))
            only << block;
    return only + b;
}

/// The name of every person by its xref.
QHash<QString, QString> PersonNames(const TAllData &db)
{
    QHash<QString, QString> names;
    if (const TRecordList *list = db.GetRecordList("INDI"))
        for (int i = 0; i < list->Count(); ++i)
            if (const TPerson *person = db.FindPerson(QByteArrayView(list->XrefAt(i))))
                names.insert(QString::fromLatin1(list->XrefAt(i)), person->GetPrimaryName());
    return names;
}

/// The names a log line may name a record by: its xref, and for a family the names of its
/// partners and children, for a person its name (also the one it had before).
QStringList NamesOf(const TAllData &db, const QString &xref, const QHash<QString, QString> &namesBefore)
{
    QStringList names{xref, namesBefore.value(xref)};
    if (const TPerson *person = db.FindPerson(QStringView(xref)))
        names << person->GetPrimaryName();
    if (const TMyData *family = db.FindRecord("FAM", QStringView(xref)))
        for (int i = 0; i < family->GetChildCount(); ++i)
            if (const TMyData *entry = family->GetChild(i); entry && entry->GetKind() == ValueKind::PersonLink)
                if (const TPerson *member = db.FindPerson(QStringView(entry->GetValue())))
                    names << member->GetPrimaryName();
    names.removeAll(QString());
    return names;
}

// The repair on every sample file against its log: each record the repair changed or removed is
// named by a line of the log, and each line that says it changed something names a record that
// changed. Headings, counts and cases left for checking by hand claim no change.
TEST_F(PlausiRealFilesTest, TheRepairLogNamesEveryChangeAndEveryLoggedChangeIsMade)
{
    // The public samples, and the files of repairs that went wrong.
    QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    for (const char *name : {"repair_child_in_parents_family.ged", "wzh_five.ged", "repair_changes_unsaid.ged"})
        if (const QString file = wzhtest::badInputFile(name); !file.isEmpty())
            files << file;
    // The lines that claim no change are told apart by their German words.
    const QString language = LoadedConstantsLanguage();
    LoadLangConstants(QStringLiteral("German"));
    const auto restore = qScopeGuard([&language] {
        if (language.isEmpty())
            ClearLangConstants();
        else
            LoadLangConstants(language);
    });
    TFamilyRepairHooks hooks;
    hooks.AskGenders = [](TGenderQuestion &q, int, int) {
        q.SameSex = q.Sex1 == q.Sex2;
        return true;
    };
    static const QRegularExpression xrefs(QStringLiteral("@[^@ ]+@"));
    static const QRegularExpression noClaim(QStringLiteral("^===|von Hand|behalten|vorgenommen\\.$|ins Leere "
                                                           "gelöscht\\.$|geTRIMt\\.$"));
    int changedFiles = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (!Load(file))
            continue;
        TAllData &db = *CurrentFamily().Database;
        const QHash<QString, QString> before = RecordTexts(db);
        const QHash<QString, QString> namesBefore = PersonNames(db);
        QStringList log;
        TFamilyLinkRepair(db, log, hooks).Run();
        const QHash<QString, QString> after = RecordTexts(db);
        QSet<QString> changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (after.value(it.key()) != it.value())
                changed.insert(it.key());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                changed.insert(it.key());
        changedFiles += changed.isEmpty() ? 0 : 1;
        // Only a line that says it changed something accounts for a change.
        QStringList claims = log;
        claims.removeIf([](const QString &line) { return noClaim.match(line).hasMatch(); });
        const QString text = claims.join(u'\n');
        // A removed record is named by its xref alone; the others also by their persons.
        QHash<QString, QStringList> names;
        for (const QString &xref : changed)
            names.insert(xref, after.contains(xref) ? NamesOf(db, xref, namesBefore) : QStringList{xref});
        // A line of a record is accounted for when the log names the record, or the record the
        // line links to (a person's line to a family the log says it joined or removed).
        for (const QString &xref : changed) {
            const QStringList &known = names[xref];
            if (std::any_of(known.begin(), known.end(), [&](const QString &n) { return text.contains(n); }))
                continue;
            for (const QString &line : ChangedBlocks(before.value(xref), after.value(xref))) {
                const QString target = xrefs.match(line.section(u'\n', 0, 0).section(u' ', 1)).captured(0);
                EXPECT_TRUE(!target.isEmpty() && text.contains(target))
                    << "unlogged change of " << xref.toStdString() << ": " << line.toStdString();
            }
        }
        for (const QString &line : std::as_const(claims)) {
            bool shown = false;
            for (auto m = xrefs.globalMatch(line); m.hasNext() && !shown;)
                shown = changed.contains(m.next().captured(0));
            for (auto it = names.cbegin(); it != names.cend() && !shown; ++it)
                shown = std::any_of(it->begin(), it->end(), [&](const QString &n) { return line.contains(n); });
            EXPECT_TRUE(shown) << "logged without a change: " << line.toStdString();
        }
    }
    EXPECT_GT(changedFiles, 0);
}

} // namespace
