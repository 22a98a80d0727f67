// Value search across a record and its links.
#include "model/ValueSearch.h"

#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/Person.h"

namespace
{

constexpr int ValueSearchMaxLinkDepth = 20;

void addLine(TMyData *node, const QString &shown, QStringList *lines)
{
    if (!lines)
        return;
    TMyData *fact = node;
    while (fact && fact->GetLevel() > 1)
        fact = fact->GetParent();
    if (fact)
        lines->append(QStringLiteral(" - ") + GetFactCaption(fact, false) + QStringLiteral(": ") + shown);
    else
        lines->append(QStringLiteral(" - ") + shown);
}

} // namespace

int CollectValuesContaining(TMyData *node, const QString &searchText, QStringList *lines, int depth)
{
    if (!node || depth >= ValueSearchMaxLinkDepth || node->IsExcludedFromSearch(false))
        return 0;
    int count = 0;
    if (node->ValueIsXref()) {
        const QByteArray &tag = node->GetTag();
        const TAllData *db = node->GetDatabase();
        const QString xref = node->GetValue().trimmed();
        if (tag == "FAMS") {
            if (TMyData *family = db ? db->FindRecord(QByteArrayView("FAM"), xref.toLatin1()) : nullptr)
                count += CollectValuesContaining(family, searchText, lines, depth + 1);
        } else if (tag == "OBJE" || tag == "SOUR" || tag == "NOTE") {
            if (TMyData *record = db ? db->FindRecord(QByteArrayView(tag), xref.toLatin1()) : nullptr) {
                const int hits = CollectValuesContaining(record, searchText, nullptr, depth + 1);
                if (hits > 0) {
                    addLine(node, node->GetValue(), lines);
                    count += hits;
                }
            }
        } else {
            return count;
        }
    } else if (!searchText.isEmpty() && node->GetValue().contains(searchText)) {
        addLine(node, node->GetValue(), lines);
        ++count;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        count += CollectValuesContaining(node->GetChild(i), searchText, lines, depth + 1);
    return count;
}

int TPerson::CollectValuesContaining(const QString &searchText, QStringList *lines, int depth) const
{
    if (!lines)
        return 0;
    const qsizetype before = lines->size();
    const int hits = ::CollectValuesContaining(IndiNode, searchText, lines, depth);
    if (hits > 0)
        lines->insert(before, GetFullNameSurnameFirst());
    return hits;
}
