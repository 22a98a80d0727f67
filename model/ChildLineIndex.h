// Where the CHIL lines of families lie by the person they name, for whole-file work that asks
// for the lines of many children of one family: such a family is walked once, not once a child.
#pragma once

#include <QHash>
#include <QString>

class TMyData;

/// The first CHIL line of a family naming the xref, as TMyData::FindChildWithValue("CHIL", xref)
/// finds it. A family of a few lines is searched as it stands; the lines of a larger one are
/// noted by their values once, and lines added since are noted when asked. A line found that
/// moved or changed has the family noted again; a family whose lines were taken away or changed
/// in their values, or that was destroyed, is to be forgotten before it is asked for again.
class TChildLineIndex
{
public:
    /// Families of up to this many lines are searched, not noted.
    static constexpr int ScanLimit = 32;

    TMyData *Find(const TMyData *family, const QString &xref);
    void Forget(const TMyData *family) { m_families.remove(family); }
    void Clear() { m_families.clear(); }

private:
    struct TLines {
        int Seen = 0;           ///< the entries noted, from the first
        QHash<QString, int> At; ///< the entry of each value's first CHIL line
    };
    QHash<const TMyData *, TLines> m_families;
};
