// The steps after every load run on the public sample files: no standard tag and no link of
// the file goes unless the import report says so, every change has its report line, a second
// run changes nothing, and the place index agrees with a count of its own.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "fileformats/AfterLoad.h"
#include "fileformats/ImportReport.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{

using gedimport::ImportTest;

using wzhtest::gedcomFiles;

bool isStandardTag(const QByteArray &tag)
{
    return GetGedcomTagInfo()->GeneralTags.ContainsName(tag);
}

// What a family holds: every standard tag and every link value (a node whose value is an xref),
// the place links (_LOC below a place) counted apart.
struct TCensus {
    std::map<QByteArray, int> Tags;
    std::map<QString, int> Links;
    int PlaceLinks = 0;

    void Add(const TMyData *root, int sign)
    {
        std::vector<const TMyData *> stack{root};
        while (!stack.empty()) {
            const TMyData *n = stack.back();
            stack.pop_back();
            const QString value = n->GetValue();
            if (n->GetTag() == "_LOC" && n->GetParent()) {
                PlaceLinks += sign;
            } else {
                if (isStandardTag(n->GetTag()))
                    Tags[n->GetTag()] += sign;
                if (IsXref(value))
                    Links[value] += sign;
            }
            for (int i = 0; i < n->GetChildCount(); ++i)
                stack.push_back(n->GetChild(i));
        }
    }
    void Prune()
    {
        std::erase_if(Tags, [](const auto &e) { return e.second == 0; });
        std::erase_if(Links, [](const auto &e) { return e.second == 0; });
    }
};

// The entries in which two counts differ, "key: expected -> actual" a line.
template <typename Key>
std::string countDifferences(const std::map<Key, int> &expected, const std::map<Key, int> &actual)
{
    std::map<Key, std::pair<int, int>> both;
    for (const auto &[key, n] : expected)
        both[key].first = n;
    for (const auto &[key, n] : actual)
        both[key].second = n;
    QStringList lines;
    for (const auto &[key, n] : both) {
        if (n.first != n.second)
            lines << QStringLiteral("%1: %2 -> %3").arg(QString(key)).arg(n.first).arg(n.second);
    }
    return lines.mid(0, 20).join(u'\n').toStdString();
}

// Every record of the database; `known`, when given, limits the census to those records.
template <typename Visit> void forEachRecord(const TAllData &db, Visit visit)
{
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        const bool persons = list->GetType() == "INDI";
        for (int i = 0; i < list->Count(); ++i) {
            const TMyData *record =
                persons && list->PersonAt(i) ? list->PersonAt(i)->GetIndiNode() : list->At(i);
            if (record)
                visit(record);
        }
    }
}

TCensus censusOf(const TAllData &db, const QSet<const TMyData *> *known = nullptr)
{
    TCensus census;
    forEachRecord(db, [&](const TMyData *record) {
        if (!known || known->contains(record))
            census.Add(record, 1);
    });
    census.Prune();
    return census;
}

// The message of a report line without its inserted texts.
QString messageStem(const char *key)
{
    return GetLangText(key).section(QStringLiteral("%s"), 0, 0).trimmed();
}

// Places (PLAC and CITY values, and the names of place records) without regard to case, and the
// persons of each: a person's own subtree, both partners for a family's.
std::map<QString, std::set<QByteArray>> countPlaces(const TAllData &db)
{
    std::map<QString, std::set<QByteArray>> places;
    auto collect = [&places](const TMyData *root, const std::vector<QByteArray> &users) {
        std::vector<const TMyData *> stack{root};
        while (!stack.empty()) {
            const TMyData *n = stack.back();
            stack.pop_back();
            if ((n->GetTag() == "PLAC" || n->GetTag() == "CITY") && !n->GetValue().isEmpty()) {
                auto &entry = places[n->GetValue().toCaseFolded()];
                for (const QByteArray &xref : users)
                    entry.insert(xref.toUpper());
            }
            for (int i = 0; i < n->GetChildCount(); ++i)
                stack.push_back(n->GetChild(i));
        }
    };
    if (const TRecordList *persons = db.GetRecordList("INDI")) {
        for (int i = 0; i < persons->Count(); ++i) {
            if (const TPerson *p = persons->PersonAt(i); p && p->GetIndiNode())
                collect(p->GetIndiNode(), {p->GetXref()});
        }
    }
    if (const TRecordList *families = db.GetRecordList("FAM")) {
        for (int i = 0; i < families->Count(); ++i) {
            const TMyData *family = families->At(i);
            if (!family || family->GetXref().isEmpty())
                continue;
            std::vector<QByteArray> partners;
            for (const char *role : {"HUSB", "WIFE"}) {
                const TMyData *link = family->FindChild(role);
                if (link && db.FindPerson(QByteArrayView(link->GetValue().toLatin1())))
                    partners.push_back(link->GetValue().toLatin1());
            }
            collect(family, partners);
        }
    }
    if (const TRecordList *locations = db.GetRecordList("_LOC")) {
        for (int i = 0; i < locations->Count(); ++i) {
            const TMyData *record = locations->At(i);
            if (record && !record->GetXref().isEmpty() && !record->GetValueAt("NAME").isEmpty())
                places[record->GetValueAt("NAME").toCaseFolded()];
        }
    }
    return places;
}

std::map<QString, std::set<QByteArray>> indexedPlaces()
{
    std::map<QString, std::set<QByteArray>> places;
    for (const auto &[name, entry] : CurrentFamily().PlaceNameIndex) {
        auto &users = places[name.toCaseFolded()];
        EXPECT_TRUE(users.empty()) << "two entries for " << name.toStdString();
        if (entry)
            for (const QByteArray &xref : entry->Xrefs())
                users.insert(xref.toUpper());
    }
    return places;
}

std::string differences(const std::map<QString, std::set<QByteArray>> &expected,
                        const std::map<QString, std::set<QByteArray>> &actual)
{
    QStringList lines;
    for (const auto &[name, users] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end())
            lines << QStringLiteral("missing: ") + name;
        else if (it->second != users)
            lines << QStringLiteral("users of %1: %2 expected, %3 found")
                         .arg(name)
                         .arg(users.size())
                         .arg(it->second.size());
    }
    for (const auto &[name, users] : actual) {
        if (!expected.count(name))
            lines << QStringLiteral("extra: ") + name;
    }
    return lines.mid(0, 20).join(u'\n').toStdString();
}

class AfterLoadRealFiles : public ImportTest
{
protected:
    AfterLoadRealFiles()
    {
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
    }

    // What the tidy-up must take away and add, worked out from the data before it runs: every
    // RIN of a person but the first, every CHAN but the last (with their subtrees), and a RESI
    // for every address straight below a person.
    struct TExpectedTidy {
        TCensus Removed;
        int RemovedNodes = 0;
        int Addresses = 0;
    };
    TExpectedTidy expectedTidy() const
    {
        TExpectedTidy expected;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            const TMyData *indi = p->GetIndiNode();
            int chans = 0;
            for (int i = 0; i < indi->GetChildCount(); ++i)
                chans += indi->GetChild(i)->GetTag() == "CHAN";
            bool rinSeen = false;
            for (int i = 0; i < indi->GetChildCount(); ++i) {
                const TMyData *c = indi->GetChild(i);
                bool removed = false;
                if (c->GetTag() == "RIN") {
                    removed = rinSeen;
                    rinSeen = true;
                } else if (c->GetTag() == "CHAN") {
                    removed = --chans > 0;
                } else if (c->GetTag() == "ADDR") {
                    ++expected.Addresses;
                }
                if (removed) {
                    expected.Removed.Add(c, 1);
                    ++expected.RemovedNodes;
                }
            }
        }
        return expected;
    }

    // Runs the after-load steps on the loaded family and checks it against what was there
    // before; returns the report lines of the run.
    QStringList runAndCheck()
    {
        const QRegularExpression xrefPattern(QStringLiteral("@[^@\\s]+@"));
        const QString shortenedStem = messageStem("XrefShortened");
        const QString linkedStem = messageStem("PlaceLinkedToLocationRecord");
        const QString madeStem = messageStem("PlaceLinkedToNewLocationRecord");
        QSet<const TMyData *> loaded;
        forEachRecord(db, [&loaded](const TMyData *record) { loaded.insert(record); });
        const TCensus before = censusOf(db);
        const TExpectedTidy tidy = expectedTidy();
        const qsizetype reportLines = ImportReport().ErsetztList.size();
        ClearDataChanged(CurrentFamily());

        const bool changed = RunAfterLoadSteps(CurrentFamily(), false);
        const QStringList log = ImportReport().ErsetztList.mid(reportLines);
        EXPECT_EQ(changed, !log.isEmpty()) << log.join(u'\n').toStdString();
        EXPECT_EQ(changed, CurrentFamily().DataChanged);

        // Sort the report lines of this run by their message.
        std::map<QString, QString> renamed;
        int placeLinks = 0;
        int otherLines = 0;
        for (const QString &line : log) {
            if (line.contains(shortenedStem)) {
                const auto matches = xrefPattern.globalMatch(line);
                QStringList ids;
                for (auto it = matches; it.hasNext();)
                    ids << it.next().captured();
                EXPECT_EQ(ids.size(), 2) << line.toStdString();
                if (ids.size() == 2)
                    renamed[ids[0]] = ids[1];
            } else if (line.contains(linkedStem) || line.contains(madeStem)) {
                ++placeLinks;
            } else {
                ++otherLines;
            }
        }
        EXPECT_EQ(otherLines, tidy.RemovedNodes + tidy.Addresses) << log.join(u'\n').toStdString();

        // The records that were there: their tags are those of before, less what the tidy-up
        // took away and with the residences it made; their links are those of before under
        // the new ids; every new place link has its line.
        TCensus expected = before;
        for (const auto &[tag, n] : tidy.Removed.Tags)
            expected.Tags[tag] -= n;
        for (const auto &[link, n] : tidy.Removed.Links)
            expected.Links[link] -= n;
        expected.PlaceLinks -= tidy.Removed.PlaceLinks;
        if (tidy.Addresses)
            expected.Tags["RESI"] += tidy.Addresses;
        std::map<QString, int> links;
        for (const auto &[link, n] : expected.Links)
            links[renamed.count(link) ? renamed[link] : link] += n;
        expected.Links = links;
        expected.Prune();
        const TCensus after = censusOf(db, &loaded);
        EXPECT_TRUE(after.Tags == expected.Tags) << countDifferences(expected.Tags, after.Tags);
        EXPECT_TRUE(after.Links == expected.Links) << countDifferences(expected.Links, after.Links);
        EXPECT_EQ(after.PlaceLinks, expected.PlaceLinks + placeLinks);

        // Place records the rebuild made are named places with their links.
        forEachRecord(db, [&](const TMyData *record) {
            if (loaded.contains(record))
                return;
            EXPECT_EQ(record->GetTag(), "_LOC");
            EXPECT_FALSE(record->GetValueAt("NAME").isEmpty());
        });

        // Again: nothing changes, nothing is logged.
        const QString dump = gedimport::dumpDatabase(db);
        const qsizetype lines = ImportReport().ErsetztList.size();
        ClearDataChanged(CurrentFamily());
        EXPECT_FALSE(RunAfterLoadSteps(CurrentFamily(), false));
        EXPECT_FALSE(CurrentFamily().DataChanged);
        EXPECT_EQ(ImportReport().ErsetztList.size(), lines);
        EXPECT_EQ(gedimport::dumpDatabase(db), dump);

        EXPECT_EQ(indexedPlaces(), countPlaces(db)) << differences(countPlaces(db), indexedPlaces());

        // The steps of a file added to the open family: what changes has its line, and a
        // second run changes nothing.
        const qsizetype addLines = ImportReport().ErsetztList.size();
        RunAfterLoadSteps(CurrentFamily(), true);
        const QString added = gedimport::dumpDatabase(db);
        if (ImportReport().ErsetztList.size() == addLines) {
            EXPECT_EQ(added, dump);
        }
        const qsizetype secondAddLines = ImportReport().ErsetztList.size();
        RunAfterLoadSteps(CurrentFamily(), true);
        EXPECT_EQ(ImportReport().ErsetztList.size(), secondAddLines);
        EXPECT_EQ(gedimport::dumpDatabase(db), added);
        EXPECT_EQ(indexedPlaces(), countPlaces(db)) << differences(countPlaces(db), indexedPlaces());
        return log;
    }
};

TEST_F(AfterLoadRealFiles, NothingGoesUnloggedAndASecondRunChangesNothing)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int changedFiles = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
        changedFiles += !runAndCheck().isEmpty();
    }
    EXPECT_GT(changedFiles, 0); // some sample files do need the steps
}

// Known ancestors of a person over four generations, each through the first parent family:
// every place of the pedigree that holds a person counts, at most 2 + 4 + 8 + 16.
int knownAncestors(const TAllData &db, const TMyData *indi)
{
    int count = 0;
    std::vector<const TMyData *> generation{indi};
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<const TMyData *> parents;
        for (const TMyData *child : generation) {
            const TMyData *famc = child->FindChild("FAMC");
            const TMyData *family = famc ? db.FindRecord("FAM", QStringView(famc->GetValue())) : nullptr;
            if (!family)
                continue;
            for (const char *role : {"HUSB", "WIFE"}) {
                const TMyData *link = family->FindChild(role);
                if (const TMyData *parent =
                        link ? db.FindPersonNode(QStringView(link->GetValue())) : nullptr) {
                    ++count;
                    parents.push_back(parent);
                }
            }
        }
        generation = parents;
    }
    return count;
}

// The partner of a family with children that has the most known ancestors over the family
// list, the earlier family on equal counts, stopping at the first complete ancestry; the
// first person of the chain when no family has children.
QByteArray expectedStartPerson(const TAllData &db)
{
    QByteArray best;
    int bestCount = -1;
    if (const TRecordList *families = db.GetRecordList("FAM")) {
        for (int i = 0; i < families->Count(); ++i) {
            const TMyData *family = families->At(i);
            if (!family || !family->FindChild("CHIL"))
                continue;
            const TMyData *husbandLink = family->FindChild("HUSB");
            const TMyData *wifeLink = family->FindChild("WIFE");
            const TMyData *husband =
                husbandLink ? db.FindPersonNode(QStringView(husbandLink->GetValue())) : nullptr;
            const TMyData *wife = wifeLink ? db.FindPersonNode(QStringView(wifeLink->GetValue())) : nullptr;
            if (!husband && !wife)
                continue;
            const int h = husband ? knownAncestors(db, husband) : -1;
            const int w = wife ? knownAncestors(db, wife) : -1;
            const TMyData *chosen = h >= w ? husband : wife;
            const int count = std::max(h, w);
            if (count > bestCount) {
                best = chosen->GetXref();
                bestCount = count;
                if (count >= 30)
                    break;
            }
        }
    }
    if (best.isEmpty() && CurrentFamily().PersonChainHead)
        best = GetFirstPersonInChain(CurrentFamily())->GetXref();
    return best;
}

TEST_F(AfterLoadRealFiles, DefaultStartPersonAgreesWithACountOfItsOwn)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int complete = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
        RunAfterLoadSteps(CurrentFamily(), false);
        const TPerson *start = FindDefaultStartPerson(CurrentFamily().PersonChainHead);
        ASSERT_EQ(start != nullptr, CurrentFamily().PersonChainHead != nullptr);
        if (start) {
            EXPECT_EQ(start->GetXref(), expectedStartPerson(db));
            complete += start->Group >= 30;
        }
    }
    EXPECT_GT(complete, 0); // some sample files hold a complete four-generation ancestry
}

TEST_F(AfterLoadRealFiles, OwnFileOfTheResultNeedsNothingMore)
{
    // Saved as own family file and read back, a family the steps have run on stays as it is.
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
        RunAfterLoadSteps(CurrentFamily(), false);
        const int persons = CountPersonsInChain(CurrentFamily());
        if (persons == 0)
            continue;
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        QByteArray saved;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(start, nullptr),
                         saved);
        CloseFamilyData(CurrentFamily());
        TWzhReadResult read;
        ASSERT_EQ(ReadWzhBytes(CurrentFamily(), saved, false, QString(), &read), persons);
        CurrentFamily().PersonChainHead = read.firstPerson;
        ImportReport().ClearReport();
        ClearDataChanged(CurrentFamily());
        EXPECT_FALSE(RunAfterLoadSteps(CurrentFamily(), false));
        EXPECT_TRUE(ImportReport().ErsetztList.isEmpty())
            << ImportReport().ErsetztList.join(u'\n').toStdString();
        EXPECT_EQ(indexedPlaces(), countPlaces(db)) << differences(countPlaces(db), indexedPlaces());
        QByteArray again;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead,
                         wzhtest::TestWriteOptions(read.startPerson, nullptr), again);
        EXPECT_TRUE(again == saved);
        CloseFamilyData(CurrentFamily());
    }
}

TEST_F(AfterLoadRealFiles, TidyUpAndShortIdsOfAFixture)
{
    // An address straight below the person, a person id of 30
    // characters and the links to it, a place with coordinates, one without name.
    ASSERT_EQ(importBytes(gedimport::gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Anna /Berg/
        1 ADDR Markt 1
        1 FAMS @F1@
        0 @IAAAAAAAAAAAAAAAAAAAAAAAAAAAAA@ INDI
        1 NAME Karl /Berg/
        1 FAMS @F1@
        1 BIRT
        2 PLAC Gera
        3 MAP
        4 LATI N50.88
        4 LONG E12.08
        1 DEAT
        2 PLAC
        3 MAP
        4 LATI N50.0
        0 @F1@ FAM
        1 HUSB @IAAAAAAAAAAAAAAAAAAAAAAAAAAAAA@
        1 WIFE @I1@
        0 TRLR
    )")),
              1);
    const QStringList log = runAndCheck();
    // The import keeps one RIN and one CHAN itself; the steps move the address, shorten the
    // id and link Gera.
    EXPECT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    TPerson *karl = person("@I1@")->GetPartner(0);
    ASSERT_NE(karl, nullptr);
    EXPECT_LE(karl->GetXref().size(), 20);
    EXPECT_EQ(record("FAM", "@F1@")->GetValueAt("HUSB"), QString::fromLatin1(karl->GetXref()));
    EXPECT_EQ(person("@I1@")->GetValueAt("RESI.ADDR"), QStringLiteral("Markt 1"));
    EXPECT_FALSE(karl->GetValueAt("BIRT.PLAC._LOC").isEmpty());
    // A place without name gets no place record.
    EXPECT_EQ(count("_LOC"), 1);
    EXPECT_EQ(karl->GetValueAt("DEAT.PLAC._LOC"), QString());
}

TEST_F(AfterLoadRealFiles, PlaceIndexOfAFixture)
{
    // Case variants are one place; a family's place counts for both partners; a place record
    // no one uses has its entry; a place with its own coordinates gets a place record.
    ASSERT_EQ(importBytes(gedimport::gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Anna /Berg/
        1 BIRT
        2 PLAC Jena
        1 DEAT
        2 PLAC JENA
        0 @I2@ INDI
        1 NAME Karl /Berg/
        1 BIRT
        2 PLAC jena
        1 RESI
        2 ADDR Markt 1
        3 CITY Weimar
        1 FAMS @F1@
        0 @I3@ INDI
        1 NAME Eva /Berg/
        1 FAMS @F1@
        1 BURI
        2 PLAC Gera
        3 MAP
        4 LATI N50.88
        4 LONG E12.08
        0 @F1@ FAM
        1 HUSB @I2@
        1 WIFE @I3@
        1 MARR
        2 PLAC Erfurt
        0 @L1@ _LOC
        1 NAME Rudolstadt
        0 TRLR
    )")),
              1);
    ASSERT_TRUE(RunAfterLoadSteps(CurrentFamily(), false)); // Gera gets a place record
    const std::map<QString, std::set<QByteArray>> expected{
        {QStringLiteral("jena"), {"@I1@", "@I2@"}}, {QStringLiteral("weimar"), {"@I2@"}},
        {QStringLiteral("gera"), {"@I3@"}},         {QStringLiteral("erfurt"), {"@I2@", "@I3@"}},
        {QStringLiteral("rudolstadt"), {}},
    };
    EXPECT_EQ(countPlaces(db), expected);
    EXPECT_EQ(indexedPlaces(), expected);
    EXPECT_EQ(CurrentFamily().PlaceNameIndex.begin()->first, QStringLiteral("Erfurt"));
    const TOrteBackList *gera = FindPlaceEntry(CurrentFamily(), QStringLiteral("Gera"));
    ASSERT_NE(gera, nullptr);
    EXPECT_FALSE(gera->LocationXref.isEmpty());
    EXPECT_EQ(person("@I3@")->GetValueAt("BURI.PLAC._LOC"), QString::fromLatin1(gera->LocationXref));
}

} // namespace
