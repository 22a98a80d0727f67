// What the own-file writer writes after a note or source link: the item with the note's
// text or the source's title, made once per linked record and write. Many persons cite one
// source, so a link of the form the program makes ("@S12@") is found by its number, any
// other by its text.
#pragma once

#include "model/TagTable.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class TAllData;
class TMyData;

class TWzhLinkedItems
{
public:
    explicit TWzhLinkedItems(const TAllData &db) : m_db(db) {}

    /// The item after a note link (note true) or a source link whose value is an xref;
    /// null for a link to no record. The bytes stay until the next call.
    const QByteArray *ItemOf(const TMyData *link, bool note);

private:
    struct TSlot {
        bool made = false;
        char letter = 0; // as written
        TagId tag = UnknownTag;
        std::optional<QByteArray> item;
    };
    struct TKind {
        std::vector<TSlot> byNumber;
        qint64 limit = -1; // numbers above it go by text
        QHash<std::pair<TagId, QString>, std::optional<QByteArray>> byText;
    };

    std::optional<QByteArray> makeItem(const TMyData *link, bool note) const;
    /// The slot of a link of the numbered form; null for any other link.
    TSlot *slotOf(TKind &kind, const TMyData *link, bool note);

    const TAllData &m_db;
    TKind m_kinds[2]; // notes, sources
};
