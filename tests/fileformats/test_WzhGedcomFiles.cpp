// Every public GEDCOM sample, imported and saved as an own family file, reads
// back with its persons (also with them split over two cores) and saves again to the same bytes. Data as deep as GEDCOM
// goes (level 99) reads with the right levels, walks, goes out as GEDCOM line for
// line, and the own file keeps it.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"

#include "fileformats/GedcomExport.h"
#include "foundation/SecondCore.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QFile>

#include <optional>
#include <vector>

namespace
{

using wzhtest::gedcomFiles;

class WzhGedcomFiles : public gedimport::ImportTest
{
};

// Read back on one thread, and with the persons split over two cores at two places where a
// second core is at hand.
TEST_F(WzhGedcomFiles, EveryImportedFileSavesLoadsAndSavesTheSame)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no GEDCOM samples";
    std::vector<double> splits = {-1};
    if (SecondCoreAtHand())
        splits.insert(splits.end(), {0.1, 0.6});
    int compared = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (importFile(file, TGedcomImportMode::Open, true) != 1)
            continue;
        const int persons = CountPersonsInChain(CurrentFamily());
        if (persons == 0)
            continue;
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        QByteArray first;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(start, nullptr),
                         first);
        for (double share : splits) {
            SCOPED_TRACE(share < 0 ? "one thread" : "split");
            std::optional<wzhtest::PersonsAheadScope> split;
            if (share >= 0)
                split.emplace(2, share);
            CloseFamilyData(CurrentFamily());
            TWzhReadResult read;
            ASSERT_EQ(ReadWzhBytes(CurrentFamily(), first, false, QString(), &read), persons);
            CurrentFamily().PersonChainHead = read.firstPerson;
            EXPECT_EQ(read.startPerson, read.firstPerson);
            QByteArray second;
            SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead,
                             wzhtest::TestWriteOptions(read.startPerson, nullptr), second);
            EXPECT_TRUE(second == first) << "sizes " << first.size() << " and " << second.size();
        }
        ++compared;
        CloseFamilyData(CurrentFamily());
    }
    EXPECT_GT(compared, 10);
}

constexpr int kDeepest = 99;

// "2 _X d2\r\n3 _X d3\r\n" ... down to the deepest level.
QByteArray deepLines()
{
    QByteArray lines;
    for (int level = 2; level <= kDeepest; ++level)
        lines += QByteArray::number(level) + " _X d" + QByteArray::number(level) + "\r\n";
    return lines;
}

// The _X chain below the first EVEN of the record: the node at each level from 2, in order.
std::vector<TMyData *> deepChain(TMyData *record)
{
    std::vector<TMyData *> chain;
    for (TMyData *n = record ? record->FindChild("EVEN") : nullptr; n && (n = n->FindChild("_X"));)
        chain.push_back(n);
    return chain;
}

void expectDeepChain(TMyData *record, const char *where)
{
    SCOPED_TRACE(where);
    const std::vector<TMyData *> chain = deepChain(record);
    ASSERT_EQ(chain.size(), std::size_t(kDeepest - 1));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->GetLevel(), int(i) + 2);
        EXPECT_EQ(chain[i]->GetValue(), QStringLiteral("d%1").arg(i + 2));
    }
    EXPECT_EQ(chain.back()->GetRoot(), record);
    EXPECT_EQ(chain.back()->GetAncestorAtLevel(1), record->FindChild("EVEN"));
    EXPECT_EQ(record->FindDescendantWithValue("_X", QStringLiteral("d%1").arg(kDeepest)), chain.back());
}

class DeepLevels : public gedimport::ImportTest
{
};

TEST_F(DeepLevels, DataDownToLevel99ReadsWalksAndWritesAsItCame)
{
    const QByteArray event = "1 EVEN\r\n" + deepLines();
    const QByteArray file = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Eva /Tief/\r\n" + event +
                            "0 @S1@ SOUR\r\n1 TITL Deep\r\n" + event + "0 TRLR\r\n";
    ASSERT_EQ(importBytes(file), 1) << shownBoxes();
    expectDeepChain(person("@I1@")->GetIndiNode(), "person read");
    expectDeepChain(record("SOUR", "@S1@"), "source read");

    const QString target = path(QStringLiteral("out.ged"));
    ASSERT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, true)) << shownBoxes();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    const qsizetype first = bytes.indexOf(event);
    EXPECT_GE(first, 0) << bytes.toStdString();
    EXPECT_GT(bytes.indexOf(event, first + 1), first);

    TPerson *start = GetFirstPersonInChain(CurrentFamily());
    QByteArray saved;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(start, nullptr), saved);
    CloseFamilyData(CurrentFamily());
    TWzhReadResult read;
    ASSERT_EQ(ReadWzhBytes(CurrentFamily(), saved, false, QString(), &read), 1);
    CurrentFamily().PersonChainHead = read.firstPerson;
    expectDeepChain(person("@I1@")->GetIndiNode(), "person loaded");
    expectDeepChain(record("SOUR", "@S1@"), "source loaded");
    QByteArray again;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(read.startPerson, nullptr),
                     again);
    EXPECT_TRUE(again == saved) << "sizes " << saved.size() << " and " << again.size();
}

} // namespace
