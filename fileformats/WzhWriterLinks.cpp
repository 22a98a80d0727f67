/*
 * Turns a link to a note or source record into the bytes of its text item, built on first use and
 * then reused. ItemOf first tries a table indexed by the number in the link's text, and falls back
 * to a map keyed by tag and full text. A link without a record is remembered as an empty optional,
 * so its lookup isn't repeated either.
 */
#include "fileformats/WzhWriterLinks.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhItemWriter.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NamePartTags.h"
#include "model/RecordList.h"
#include "model/XrefSets.h"

std::optional<QByteArray> TWzhLinkedItems::makeItem(const TMyData *link, bool note) const
{
    const TMyData *record = m_db.FindRecord(link->GetTag(), QStringView(link->GetValue()));
    if (!record)
        return std::nullopt;
    TWzhItemWriter item;
    item.WideText(note ? Wzh::Note : Wzh::Source,
                  note ? record->GetValue() : ChildValueById(record, KnownTag::TITL), true, false);
    return item.Bytes().toByteArray(); // just the bytes: the writer's buffer is far larger
}

TWzhLinkedItems::TSlot *TWzhLinkedItems::slotOf(TKind &kind, const TMyData *link, bool note)
{
    const TNodeValue &value = link->RawValue();
    if (!value.isLatin1())
        return nullptr;
    const QLatin1StringView text = value.latin1();
    char letter = 0;
    qint64 number = 0;
    if (!XrefText::SplitNumberedXref(QByteArrayView(text.data(), text.size()), letter, number))
        return nullptr;
    if (kind.limit < 0) {
        // Numbers far beyond the records of the kind stay with the lookup by text.
        const TRecordList *list = m_db.GetRecordList(link->GetTag());
        // Set once per kind, this bounds the table's size: 100 records give 1424, so number 1425
        // goes to byText instead of growing the vector.
        kind.limit = 4 * qint64(list ? list->Count() : 0) + 1024;
    }
    if (number > kind.limit)
        return nullptr;
    if (size_t(number) >= kind.byNumber.size())
        kind.byNumber.resize(size_t(number) + 1);
    TSlot &slot = kind.byNumber[size_t(number)];
    if (!slot.made) {
        slot.made = true;
        slot.letter = letter;
        slot.tag = link->GetTagId();
        slot.item = makeItem(link, note);
    } else if (slot.letter != letter || slot.tag != link->GetTagId()) {
        // The first letter and tag to claim a number keep its slot.
        return nullptr; // another text of the same number
    }
    return &slot;
}

// The result points into the cache; a later call may resize byNumber and move the items, so use it
// before calling again.
const QByteArray *TWzhLinkedItems::ItemOf(const TMyData *link, bool note)
{
    TKind &kind = m_kinds[note ? 0 : 1];
    if (const TSlot *slot = slotOf(kind, link, note))
        return slot->item ? &*slot->item : nullptr;
    const std::pair<TagId, QString> key(link->GetTagId(), link->GetValue());
    auto it = kind.byText.constFind(key);
    if (it == kind.byText.constEnd())
        it = kind.byText.insert(key, makeItem(link, note));
    return it.value() ? &*it.value() : nullptr;
}
