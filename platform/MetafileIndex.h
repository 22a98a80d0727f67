// Which records of a metafile a player needs for one part of the picture (a poster page): the
// drawing records whose bounds touch the part and the state records their drawing depends on,
// found through an index made once per metafile instead of a walk over every record per part.
#pragma once

#include "platform/Metafile.h"

#include <QRectF>

#include <array>
#include <cstdint>
#include <vector>

class TMetafileIndex
{
public:
    /// Reads the records once: what each state record sets, what each record depends on, and
    /// where the drawing records lie. The metafile must stay unchanged while the index is used.
    explicit TMetafileIndex(const TMetafile &metafile);

    /// False when the records carry no exact bounds: every record must be played.
    bool Usable() const { return m_usable; }
    /// The indices of the records that make the picture inside the visible rectangle (device
    /// pixels of the metafile) exactly as playing every record does, in record order.
    std::vector<int> RecordsFor(const QRectF &visible) const;
    int RecordCount() const { return int(m_bounds.size()); }

private:
    /// The grid cells a rectangle covers: first column, first row, last column, last row.
    std::array<int, 4> cellsOf(const QRectF &r) const;
    void addDependencies(std::vector<int> &stack, std::vector<std::uint8_t> &taken, int record) const;

    bool m_usable = false;
    /// Bounds of the drawing records that may be left out (others: a null rectangle).
    std::vector<QRectF> m_bounds;
    /// Records each record depends on (the last to set each state it reads), as ranges of
    /// m_dependencies: record i's are [m_firstDependency[i], m_firstDependency[i + 1]).
    std::vector<int> m_firstDependency;
    std::vector<int> m_dependencies;
    /// The record that ends the path a record helps build (-1: none): a path is played whole.
    std::vector<int> m_pathEnd;
    /// Records played for every part (and all they depend on), in order, and their marks.
    std::vector<int> m_always;
    std::vector<std::uint8_t> m_inAlways;
    /// The drawing records by cells of a grid over their bounds; records too large for the
    /// grid are tested for every part.
    QRectF m_area;
    int m_columns = 0;
    int m_rows = 0;
    double m_cellWidth = 1;
    double m_cellHeight = 1;
    std::vector<int> m_firstInCell;
    std::vector<int> m_cellRecords;
    std::vector<int> m_wideRecords;
};
