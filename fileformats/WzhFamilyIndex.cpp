#include "fileformats/WzhFamilyIndex.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "model/TagTable.h"
#include "model/XrefSets.h"

TWzhFamilyIndex::TWzhFamilyIndex(const TAllData &db) : m_db(db)
{
    const TRecordList *list = db.GetRecordList("FAM");
    if (!list || list->Count() == 0)
        return;
    const int count = list->Count();
    // Families numbered 1 to the count, as a GEDCOM file or the program numbers them, fill
    // the vector without its growing past them.
    m_byNumber.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        const QByteArray &xref = list->XrefAt(i);
        // The letter of the first numbered xref is the one indexed.
        char letter = 0;
        qint64 number = 0;
        if (!m_letter && XrefText::SplitNumberedXref(xref, letter, number))
            m_letter = XrefText::Fold(letter);
        const qint64 n = XrefText::NumberOfXref(xref, m_letter);
        // Numbers far beyond the count stay with the lookup by text (Lookup looks up any
        // number past the vector's end).
        if (n < 0 || n > 4 * qint64(count) + 1024)
            continue;
        if (size_t(n) >= m_byNumber.size())
            m_byNumber.resize(size_t(n) + 1, nullptr);
        // Of records listed twice under one xref, a lookup finds the first.
        if (!m_byNumber[size_t(n)])
            m_byNumber[size_t(n)] = list->At(i);
    }
}

TWzhFamilyIndex::THit TWzhFamilyIndex::Lookup(const TMyData *link) const
{
    if (!link || link->IsValueEmpty())
        return {};
    const TNodeValue &value = link->RawValue();
    if (value.isLatin1()) {
        const QLatin1StringView text = value.latin1();
        const qint64 n = XrefText::NumberOfXref(QByteArrayView(text.data(), text.size()), m_letter);
        if (n >= 0 && size_t(n) < m_byNumber.size()) {
            TMyData *family = m_byNumber[size_t(n)];
            return {family, family ? qsizetype(n) : -1};
        }
    }
    return {m_db.FindRecord("FAM", QStringView(link->GetValue())), -1};
}

TWzhFamilyIndex::THit TWzhFamilyIndex::FirstParent(const TPerson *person) const
{
    const TMyData *indi = person ? person->GetIndiNode() : nullptr;
    const int count = indi ? indi->GetChildCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TMyData *child = indi->GetChild(i);
        if (child && child->HasTag(KnownTag::FAMC))
            return Lookup(child);
    }
    return {};
}
