// The CHIL lines of families by the person they name, noted as they are asked for.
#include "model/ChildLineIndex.h"

#include "model/MyData.h"
#include "model/TagTable.h"

TMyData *TChildLineIndex::Find(const TMyData *family, const QString &xref)
{
    if (!family)
        return nullptr;
    const int count = family->GetChildCount();
    if (count <= ScanLimit) {
        if (!m_families.isEmpty())
            m_families.remove(family); // it may grow again with its lines in other places
        return family->FindChildWithValue("CHIL", xref);
    }
    TLines &lines = m_families[family];
    if (count < lines.Seen)
        lines = TLines(); // lines went away: note them again
    for (; lines.Seen < count; ++lines.Seen) {
        const TMyData *line = family->GetChild(lines.Seen);
        if (line && line->HasTag(KnownTag::CHIL) && !lines.At.contains(line->GetValue()))
            lines.At.insert(line->GetValue(), lines.Seen);
    }
    const auto it = lines.At.constFind(xref);
    if (it == lines.At.constEnd())
        return nullptr;
    TMyData *line = family->GetChild(*it);
    if (line && line->HasTag(KnownTag::CHIL) && line->ValueEquals(xref))
        return line;
    lines = TLines(); // the lines changed places or values: note them again
    return Find(family, xref);
}
