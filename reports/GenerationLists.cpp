/*
 * Builds two tables with one row per generation, one going up from a person through the ancestors
 * and one going down through the descendants. Both open the output, fill a TGenerationTable row by
 * row, choose the marked row and the row classes once the figures are known, and hand the table
 * over for writing. The Mark field of the persons is shared working memory: opening clears it,
 * then the ancestor walk uses it to recognise repeats and the descendant list uses it as the
 * generation number. The header is row 0, so generation g is always row g.
 */
#include "reports/GenerationLists.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DateFormat.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/LivingPrivacy.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/GenerationTable.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonEntry.h"

#include <QHash>
#include <QLocale>

#include <limits>
#include <vector>

namespace
{

/// Opens the list under "<title> - <person>" with the header suffix; false when no
/// family or person is there or the user cancelled.
bool openPersonTable(TListOutput &output, TPerson *person, int target, const char *titleKey)
{
    // Both checks come before anything is opened, so a refusal leaves no started output behind.
    if (!CurrentFamily().PersonChainHead || !person) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    const QString name = person->GetDisplayName();
    QString title = GetLangText(titleKey);
    if (!title.isEmpty() && !name.isEmpty())
        title += QStringLiteral(" - ");
    title += name;
    if (!OpenListUnderTitle(output, target, JoinWithBlank(title, GetListHeaderSuffix()), true))
        return false;
    WriteTableListTitle(target, output.File());
    // Both lists rely on marks that start at 0. A mark left over from other work would count an
    // ancestor as a double or put a stranger into a generation of descendants.
    ClearAllPersonMarks(CurrentFamily());
    return true;
}

/// The table, the date line and the closing; the preview's line spacing comes back.
bool finishTable(TListOutput &output, const TGenerationTable &table, int target)
{
    // The spacing is read first because WriteGenerationTable changes it and does not set it back.
    // It returns after the closing, so the date line is still written with the table's spacing.
    TListPagePrinter *printer = target == ListTargetPreview ? GetListPagePrinter() : nullptr;
    const int spacing = printer ? printer->GetLineSpacing() : 0;
    WriteGenerationTable(table, target, output.File());
    WriteTableDateLine(target, output.File());
    const bool closed = CloseListOutput(output);
    if (printer)
        printer->SetLineSpacing(spacing);
    return closed;
}

/// "Parents", "Grandparents", ... or "2 x Great-grandparents" from the fifth generation on.
QString generationLabel(int g, TPerson *start, const char *one, const char *two, const char *three)
{
    if (g == 1)
        return start->GetDisplayName();
    if (g == 2)
        return GetLangText(one);
    if (g == 3)
        return GetLangText(two);
    if (g == 4)
        return GetLangText(three);
    // Generation 4 has the plain third word, and the count starts at 2 with generation 5: 5 - 3
    // gives "2 x", generation 7 gives "4 x".
    return QString::number(g - 3) + QStringLiteral(" x ") + GetLangText(three);
}

quint64 saturatingAdd(quint64 a, quint64 b)
{
    // The test subtracts instead of adding, so it cannot wrap around itself. Positions may double
    // with each generation, and a long line of merged ancestors would otherwise run past 64 bits
    // and start again at small numbers.
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

QString countText(quint64 value)
{
    return QLocale().toString(value);
}

QString percentText(double value)
{
    return QLocale().toString(value, 'f', 1) + u'%';
}

/// One ancestor and the number of positions of a generation it fills. A person on many
/// positions is kept once with its count, so a collapsed pedigree costs its persons,
/// not its positions (which double with every generation).
struct TAncestorSlot {
    TPerson *person;
    quint64 positions;
};

/// The parents of the slots, merged per person; every position after the first that a
/// person takes (in this or an earlier generation) counts as a double.
std::vector<TAncestorSlot> nextGeneration(const std::vector<TAncestorSlot> &current, int g, quint64 &doubles)
{
    // The father is taken before the mother and slots keep the order of their first appearance.
    // Parents that are not recorded add no slot, so the walk ends when a generation comes back
    // empty.
    std::vector<TAncestorSlot> next;
    QHash<TPerson *, std::size_t> index;
    for (const TAncestorSlot &slot : current) {
        for (TPerson *parent : {slot.person->GetFather(), slot.person->GetMother()}) {
            if (!parent)
                continue;
            // Example: father and mother share one father X. The first visit marks X and adds 1 -
            // 1 = 0 doubles, the second finds the mark and adds 1, and X ends up as one slot with
            // two positions. A new person reached from a slot with 4 positions adds 3.
            if (parent->Mark != 0) {
                doubles = saturatingAdd(doubles, slot.positions);
            } else {
                parent->Mark = g;
                doubles = saturatingAdd(doubles, slot.positions - 1);
            }
            // The hash keeps the place in the vector and not a pointer, because push_back may move
            // the slots. It covers this generation alone; repeats from earlier ones are known by
            // their mark.
            const auto found = index.constFind(parent);
            if (found == index.constEnd()) {
                index.insert(parent, next.size());
                next.push_back({parent, slot.positions});
            } else {
                TAncestorSlot &merged = next[*found];
                merged.positions = saturatingAdd(merged.positions, slot.positions);
            }
        }
    }
    return next;
}

TGenerationRowClass completenessRowClass(int row, int completeRow)
{
    // With generation 3 as the last complete one, rows 1 and 2 are pale green, row 3 green, row 4
    // salmon as the first with gaps, and the rest pale orange.
    if (row == 0)
        return RowHeader;
    if (row < completeRow)
        return RowPaleGreen;
    if (row == completeRow)
        return RowGreen;
    return row == completeRow + 1 ? RowSalmon : RowPaleOrange;
}

} // namespace

bool CreateAncestorCompletenessList(TPerson *person, int target, bool coloured, bool cumulative,
                                    int doublesMode)
{
    TListOutput output;
    if (!openPersonTable(output, person, target, "CompletenessAncestors"))
        return false;
    TGenerationTable table;
    table.coloured = coloured;
    StartGenerationTable(table,
                         {GetLangText("Generation"), GetLangText("Persons"), GetLangText("Possible"),
                          GetLangText("Existing"), GetLangText("Double"), GetLangText("Completeness")},
                         target);
    const TPrintSettings &d = Settings().Druck;
    const int limit = d.VAGenerationen ? d.VAMaxAnzGen : 199;
    std::vector<TAncestorSlot> current{{person, 1}};
    // The start person is marked like any other ancestor, so it would count as a double if it
    // turned up again further up.
    person->Mark = 1;
    quint64 existing = 0;
    quint64 doubles = 0;
    quint64 totalDoubles = 0;
    int completeRow = -1;
    for (int g = 1; !current.empty() && g <= limit; ++g) {
        quint64 filled = 0;
        for (const TAncestorSlot &slot : current)
            filled = saturatingAdd(filled, slot.positions);
        existing = cumulative ? saturatingAdd(existing, filled) : filled;
        // From generation 64 on the possible positions no longer fit a signed 64-bit count.
        const bool overflow = g >= 64;
        // Generation 3 has 4 possible positions, or 7 when summed from generation 1 on (1 + 2 +
        // 4).
        const qint64 possible = overflow     ? 0
                                : cumulative ? qint64(PowerOfTwo(g) - 1)
                                             : qint64(PowerOfTwo(g - 1));
        table.AddRow(
            {QString::number(g), generationLabel(g, person, "Parents", "Grandparents", "GreatGrandparents"),
             overflow ? QStringLiteral("...") : FormatNumberGrouped(possible, u'.'), countText(existing),
             countText(doubles),
             overflow ? QStringLiteral("...") : percentText(double(existing) * 100.0 / double(possible))},
            target);
        // A gap in one generation leaves gaps in those above it, so this ends as the last row of
        // an unbroken run. Generation 1 is the person itself and complete by definition.
        if (!overflow && existing == quint64(possible))
            completeRow = g;
        // Singly counted generations start again at 0 doubles after their row. In cumulative mode
        // the sum is kept and runs on into the next row.
        if (!cumulative) {
            totalDoubles = saturatingAdd(totalDoubles, doubles);
            doubles = 0;
        }
        // The doubles found here belong to generation g + 1 and appear in the row of the next
        // pass; row 1 therefore shows 0.
        current = nextGeneration(current, g + 1, doubles);
    }
    if (cumulative)
        totalDoubles = doubles;
    // AddRow measured this row in normal type. It is written in bold and needs the wider measure.
    if (completeRow >= 1)
        MeasureGenerationRow(table, completeRow, true, target);
    table.markedRow = completeRow;
    const bool showDoubles = doublesMode == 2 || (doublesMode == 1 && totalDoubles >= 1);
    // Index 4 is the "Double" column. The LaTeX column list below has to lose one entry with it;
    // its closing brace is added when the table head is written.
    table.hiddenColumn = showDoubles ? -1 : 4;
    table.latexColumns =
        showDoubles ? "\\begin{tabular}[h]{|c|l|r|r|r|r|" : "\\begin{tabular}[h]{|c|l|r|r|r|";
    for (int row = 0; row < int(table.rows.size()); ++row)
        table.rowClass.push_back(completenessRowClass(row, completeRow));
    return finishTable(output, table, target);
}

namespace
{

/// What one generation of descendants adds up to.
struct TDescendantGeneration {
    int count = 0;
    int families = 0;
    int children = 0;
    int minYear = -1;
    int maxYear = -1;

    void add(const TPerson *person)
    {
        ++count;
        children += person->GetChildCount();
        families += person->GetFamilyCount();
        const TDateContext &context = CurrentAgeClock(CurrentFamily().Dates).Context;
        // The christening year stands in when the birth date gives no year. A text that is not a
        // plain number turns into 0: the person still counts, but leaves the range of years alone.
        QString year = GetDateYearText(context, person->GetBirthDate());
        if (year.isEmpty())
            year = GetDateYearText(context, person->GetChristeningDate());
        const int value = year.toInt();
        if (value <= 0)
            return;
        minYear = minYear == -1 ? value : std::min(minYear, value);
        maxYear = maxYear == -1 ? value : std::max(maxYear, value);
    }

    QString yearsText() const
    {
        if (minYear < 1 || maxYear < 1)
            return QStringLiteral("...");
        return minYear == maxYear ? QString::number(minYear)
                                  : QString::number(minYear) + u'-' + QString::number(maxYear);
    }
};

} // namespace

bool CreateDescendantStatisticsList(TPerson *person, int target, bool coloured, bool personData)
{
    TListOutput output;
    if (!openPersonTable(output, person, target, "AncestorsStatistics"))
        return false;
    QIODevice *file = output.File();
    if (personData) {
        WritePersonEntry(-1, person, false, false, false, target, file);
        EndListLine(1, target, file);
    }
    // The result sets the number of rows, and the marks sort the persons in the walk below. Marks
    // outside 1 to this number are passed over, which leaves out persons still at 0.
    const int generations = person->MarkDescendantDepth(1);
    TGenerationTable table;
    table.coloured = coloured;
    StartGenerationTable(table,
                         {GetLangText("Generation"), GetLangText("Persons"), GetLangText("Count"),
                          GetLangText("YearsOfBirth"), GetLangText("Partners"), GetLangText("Children")},
                         target);
    // One walk over the chain sorts every descendant into its generation.
    std::vector<TDescendantGeneration> counts(std::size_t(std::max(generations, 0)) + 1);
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->Mark >= 1 && p->Mark <= generations)
            counts[std::size_t(p->Mark)].add(p);
    float maxAverage = 0;
    int maxRow = -1;
    for (int g = 1; g <= generations; ++g) {
        const TDescendantGeneration &c = counts[std::size_t(g)];
        // Children per person of the generation, with or without a family: 12 children of 5
        // persons give 2.4.
        const float average = c.count ? float(c.children) / float(c.count) : 0.0f;
        // The strict comparison lets the earlier generation win a tie. If nobody has children,
        // maxRow stays -1 and no row is marked.
        if (average > maxAverage) {
            maxAverage = average;
            maxRow = g;
        }
        table.AddRow({QString::number(g),
                      generationLabel(g, person, "Children", "Grandchildren", "GreatGrandchildren"),
                      QString::number(c.count), c.yearsText(), QString::number(c.families),
                      QLocale().toString(average, 'f', 1)},
                     target);
    }
    if (maxRow > 0)
        MeasureGenerationRow(table, maxRow, true, target);
    table.markedRow = maxRow;
    table.latexColumns = "\\begin{tabular}[h]{|c|l|r|r|r|r|";
    const int last = int(table.rows.size()) - 1;
    // The order of the tests matters: the last generation is salmon even if it has the highest
    // average, though it is still set in bold as the marked row.
    for (int row = 0; row <= last; ++row)
        table.rowClass.push_back(row == 0        ? RowHeader
                                 : row == last   ? RowSalmon
                                 : row == maxRow ? RowGreen
                                                 : RowPaleGreen);
    return finishTable(output, table, target);
}
