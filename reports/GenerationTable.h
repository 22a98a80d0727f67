// The table of one row per generation that the completeness of ancestors and the
// descendant statistics end in: title lines, measuring, the ruled and coloured table
// of the preview or the file format's own table, and the closing date line.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

class QIODevice;

/// Colour class of a row (the preview's fill and the HTML row style).
enum TGenerationRowClass : int { RowHeader, RowPaleGreen, RowGreen, RowSalmon, RowPaleOrange };

struct TGenerationTable {
    using TRow = std::array<QString, 6>;
    /// Row 0 is the header; row n describes generation n.
    std::vector<TRow> rows;
    std::vector<TGenerationRowClass> rowClass;
    /// Per column the widest cell in the preview's pixels.
    std::array<int, 6> widths{};
    int blankWidth = 0;
    /// A column left out of every output; -1 for none.
    int hiddenColumn = -1;
    bool coloured = false;
    /// The highlighted row (bold); -1 for none.
    int markedRow = -1;
    /// The column specification opening the LaTeX table.
    QByteArray latexColumns;

    /// Adds a row and measures it in the regular font.
    void AddRow(const TRow &row, int target);
};

/// The preview fill of a row class.
QString GenerationRowColour(TGenerationRowClass rowClass);

/// The title lines written right after opening the list.
void WriteTableListTitle(int target, QIODevice *file);
/// Starts the table with its header row (measured in bold) and the blank's width.
void StartGenerationTable(TGenerationTable &table, const TGenerationTable::TRow &header, int target);
/// Widens the columns so every cell of the row fits (preview only).
void MeasureGenerationRow(TGenerationTable &table, int rowIndex, bool bold, int target);
/// Writes every row of the table; in the preview a table wider than the page is set in
/// smaller type so that it fits.
void WriteGenerationTable(const TGenerationTable &table, int target, QIODevice *file);
/// "Stand: <today>" right-aligned below the table.
void WriteTableDateLine(int target, QIODevice *file);
