// Records of pathological shape through the real open and save path: a person whose lines nest
// one level deeper each, down to 100,000 levels, and notes of many thousand CONC or CONT lines.
// Every line opens in its place and comes back from the own file; nothing runs out of stack
// (the sanitizer build, with its larger frames, runs these too). How long they take is the
// benchmark's business (bench_deep_files), not this test's.
#include "GedcomImportSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/GedcomExport.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QBuffer>

#include <vector>

namespace
{

using gedimport::ImportTest;

constexpr int kLevels = 100'000;

QByteArray head()
{
    return "0 HEAD\n1 SOUR TEST\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Tief/\n";
}

/// With `textAtBottomOnly` the lines above the deepest hold no text of their own.
QByteArray nestedFile(int levels, bool textAtBottomOnly = false)
{
    QByteArray out = head();
    for (int level = 1; level <= levels; ++level) {
        out += QByteArray::number(level) + " _DEEP";
        if (!textAtBottomOnly || level == levels)
            out += " step " + QByteArray::number(level);
        out += "\n";
    }
    return out + "0 TRLR\n";
}

/// The _DEEP lines below the person in the order of the file, with the depth of each.
struct DeepLine {
    QString Value;
    int Depth;
};
std::vector<DeepLine> deepLines(const TMyData *indi)
{
    std::vector<DeepLine> lines;
    std::vector<std::pair<const TMyData *, int>> stack{{indi, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node->GetTag() == "_DEEP")
            lines.push_back({node->GetValue(), depth});
        for (int i = node->GetChildCount(); i-- > 0;)
            stack.push_back({node->GetChild(i), depth + 1});
    }
    return lines;
}

class DeepAndLongRecords : public ImportTest
{
protected:
    /// Now and then a line of letters beyond Latin-1 (the text is kept in 16 bits from there on).
    static QString lineEnding(int i) { return i % 10'000 == 0 ? QStringLiteral(" in \u0141\u00f3d\u017a") : QString(); }
    QString text(int lines, const char *tag)
    {
        QString expected = QStringLiteral("Anfang");
        for (int i = 1; i <= lines; ++i) {
            if (tag[3] == 'T')
                expected += QStringLiteral("\r\n");
            expected += QStringLiteral("Zeile %1 eines langen Textes").arg(i) + lineEnding(i);
        }
        return expected;
    }
    QByteArray noteFile(int lines, const char *tag)
    {
        QByteArray out = head() + "1 NOTE Anfang\n";
        for (int i = 1; i <= lines; ++i)
            out += QByteArray("2 ") + tag + " Zeile " + QByteArray::number(i) + " eines langen Textes" +
                   lineEnding(i).toUtf8() + "\n";
        return out + "0 TRLR\n";
    }
    /// Saves the open family as own file and opens that in its place.
    void throughOwnFile()
    {
        const QString file = path(QStringLiteral("family.wzh"));
        ASSERT_EQ(WriteWzhFile(CurrentFamily(), file, false), 0);
        CloseFamilyData(CurrentFamily());
        ASSERT_TRUE(LoadFamilyFromWzhFile(CurrentFamily(), file, TWzhLoadMode::Open, true)) << shownBoxes();
    }
};

TEST_F(DeepAndLongRecords, AHundredThousandNestedLevelsOpenAndComeBackFromTheOwnFile)
{
    ASSERT_EQ(importBytes(nestedFile(kLevels), TGedcomImportMode::Open, true), 1) << shownBoxes();
    std::vector<DeepLine> lines = deepLines(person("@I1@")->GetIndiNode());
    ASSERT_EQ(lines.size(), size_t(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_EQ(lines[size_t(i)].Value, QStringLiteral("step %1").arg(i + 1)) << i;
        ASSERT_EQ(lines[size_t(i)].Depth, i + 1) << i;
    }

    // Saved as GEDCOM without harm (the format ends at level 99).
    QBuffer gedcom;
    gedcom.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteGedcomFile(CurrentFamily(), gedcom, CurrentGedcomExportOptions(CurrentFamily(), path(QStringLiteral("out.ged")), true)));
    EXPECT_TRUE(gedcom.data().contains("99 _DEEP step 99\r\n"));

    // The own file keeps a level in a byte: every line comes back in its order, in its place
    // down to level 254, the deeper ones below that.
    throughOwnFile();
    lines = deepLines(person("@I1@")->GetIndiNode());
    ASSERT_EQ(lines.size(), size_t(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        ASSERT_EQ(lines[size_t(i)].Value, QStringLiteral("step %1").arg(i + 1)) << i;
        ASSERT_EQ(lines[size_t(i)].Depth, std::min(i + 1, 255)) << i;
    }
}

TEST_F(DeepAndLongRecords, AChainOfEmptyLinesAboveOneTextIsKeptWhole)
{
    ASSERT_EQ(importBytes(nestedFile(kLevels, true), TGedcomImportMode::Open, true), 1) << shownBoxes();
    const std::vector<DeepLine> lines = deepLines(person("@I1@")->GetIndiNode());
    ASSERT_EQ(lines.size(), size_t(kLevels));
    EXPECT_EQ(lines.back().Value, QStringLiteral("step %1").arg(kLevels));
    EXPECT_EQ(lines.back().Depth, kLevels);
}

TEST_F(DeepAndLongRecords, NotesOfManyContinuationLinesOpenAndComeBackWhole)
{
    for (const char *tag : {"CONC", "CONT"}) {
        SCOPED_TRACE(tag);
        constexpr int lines = 50'000;
        ASSERT_EQ(importBytes(noteFile(lines, tag), TGedcomImportMode::Open, true), 1) << shownBoxes();
        const QString expected = text(lines, tag);
        EXPECT_TRUE(person("@I1@")->GetIndiNode()->GetValueAt("NOTE") == expected);
        throughOwnFile();
        EXPECT_TRUE(person("@I1@")->GetIndiNode()->GetValueAt("NOTE") == expected);
        CloseFamilyData(CurrentFamily());
    }
}

} // namespace
