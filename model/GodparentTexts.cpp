/*
 * Presents the godparents or witnesses named in plain text below an event as one comma-separated
 * text, and stores an edited text back. Reading joins the values of several tags, some on the
 * event and some on its record, in a fixed order. Storing gathers the same entries, removes or
 * empties those no longer needed, and puts the remaining text into a single _GODP or _WITN child
 * of the event. The list of tags read and the list of tags gathered therefore have to stay in
 * step.
 */
#include "model/GodparentTexts.h"

#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"

#include <QList>

namespace
{

/// The record of an event that stands below one; null for a record itself.
TMyData *godparentTextsRecordOf(const TMyData *event)
{
    // The const is cast away because storeText changes and deletes entries of the record too.
    return event->GetParent() ? const_cast<TMyData *>(event->GetRoot()) : nullptr;
}

/// An entry with children of its own besides the ROLE that types it.
bool carriesSubRecords(const TMyData *entry)
{
    for (int i = 0; i < entry->GetChildCount(); ++i) {
        const TMyData *c = entry->GetChild(i);
        // A ROLE does not count, so an entry holding nothing else can be deleted without losing
        // further data.
        if (c && c->GetTag() != "ROLE")
            return true;
    }
    return false;
}

/// The entries the getter reads, in its order, leaving out `kept` (the entry
/// that takes the whole text).
QList<TMyData *> scatteredEntries(TMyData *event, bool godparents, const TMyData *kept)
{
    // The nodes are collected before anything is deleted, as deleting while counting would shift
    // the positions that FindNthChild works with.
    QList<TMyData *> entries;
    auto add = [&](const TMyData *holder, QByteArrayView tag) {
        const int n = CountChildrenWithTag(holder, tag);
        for (int i = 0; i < n; ++i) {
            TMyData *c = holder->FindNthChild(tag, i);
            if (c && c != kept)
                entries.append(c);
        }
    };
    auto addWithRole = [&](const TMyData *holder, const QString &role) {
        const int n = CountChildrenWithTag(holder, "_SHAN");
        for (int i = 0; i < n; ++i) {
            TMyData *c = holder->FindNthChild("_SHAN", i);
            if (c && c != kept && c->ContainsTagValue("ROLE", role))
                entries.append(c);
        }
    };
    const TMyData *record = godparentTextsRecordOf(event);
    if (godparents) {
        // Same tags and order as in GetGodparentsText. A tag read there but left out here would
        // keep its entries after storing, and their names would show up again.
        add(event, "_GODP");
        if (record) {
            add(record, "_GODP");
            add(record, "_PATE");
        }
        add(event, "_GODF");
        add(event, "GODP");
        add(event, "_WITN");
        addWithRole(event, QStringLiteral("Godparent"));
        add(event, "WITN");
    } else {
        add(event, "_WITN");
        if (record)
            add(record, "_WITN");
        addWithRole(event, QStringLiteral("Witness"));
        add(event, "WITN");
    }
    return entries;
}

/// Takes the name out of the comma-separated text when it stands there as a
/// whole part, with one comma next to it; false when it does not.
bool takeNameOut(QString &text, const QString &name)
{
    const qsizetype n = text.size();
    // Goes on to the next occurrence when this one is only part of a longer name: "Karl" is not
    // taken out of "Karl Maier". The name must not be empty.
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        qsizetype before = at - 1;
        while (before >= 0 && text.at(before).isSpace())
            --before;
        qsizetype after = at + name.size();
        while (after < n && text.at(after).isSpace())
            ++after;
        if ((before >= 0 && text.at(before) != u',') || (after < n && text.at(after) != u','))
            continue;
        // Takes out the name with the comma behind it, or with the comma before it when it is the
        // last part. In "Anna Berg, Karl Maier, Eva" the name "Karl Maier" starts at 11, before is
        // 9 and after is 21, so 12 characters from 10 on go and "Anna Berg, Eva" remains.
        if (after < n)
            text.remove(before + 1, after + 1 - (before + 1));
        else if (before >= 0)
            text.truncate(before);
        else
            text.clear();
        // Removing the first name leaves the space that followed its comma.
        text = text.trimmed();
        return true;
    }
    return false;
}

void storeText(TMyData *event, const QString &text, bool godparents)
{
    const QByteArrayView tag = godparents ? QByteArrayView("_GODP") : QByteArrayView("_WITN");
    // The event's first entry of the tag takes the whole text, so it must be neither deleted nor
    // emptied below.
    const TMyData *kept = event->FindChild(tag);
    QString rest = text;
    for (TMyData *entry : scatteredEntries(event, godparents, kept)) {
        if (!carriesSubRecords(entry)) {
            delete entry;
            continue;
        }
        // An entry with sub-records stays in place. If its name is still in the text, it is taken
        // out of the rest, or it would be read twice; otherwise the value is emptied. For the text
        // "A, B" and such an entry "B", the rest stored is "A".
        const QString name = entry->GetValue().trimmed();
        if (!name.isEmpty() && !takeNameOut(rest, name))
            entry->SetValue(QString());
    }
    event->SetValueAt(tag, rest);
}

} // namespace

QString CollectChildValues(const TMyData *node, QByteArrayView tag)
{
    QString text;
    const int n = CountChildrenWithTag(node, tag);
    for (int i = 0; i < n; ++i) {
        if (const TMyData *c = node->FindNthChild(tag, i))
            text = JoinWithComma(text, c->GetValue());
    }
    return text;
}

QString CollectChildValuesWithRole(const TMyData *node, QByteArrayView tag, QByteArrayView subTag,
                                   const QString &subValue)
{
    QString text;
    const int n = CountChildrenWithTag(node, tag);
    for (int i = 0; i < n; ++i) {
        const TMyData *c = node->FindNthChild(tag, i);
        // Entries of the tag with another role are left out.
        if (c && c->ContainsTagValue(subTag, subValue))
            text = JoinWithComma(text, c->GetValue());
    }
    return text;
}

QString GetGodparentsText(const TMyData *event)
{
    if (!event)
        return {};
    // The order here sets the order of the names in the text.
    QString text = CollectChildValues(event, "_GODP");
    if (const TMyData *record = godparentTextsRecordOf(event)) {
        text = JoinWithComma(text, CollectChildValues(record, "_GODP"));
        text = JoinWithComma(text, CollectChildValues(record, "_PATE"));
    }
    text = JoinWithComma(text, CollectChildValues(event, "_GODF"));
    text = JoinWithComma(text, CollectChildValues(event, "GODP"));
    text = JoinWithComma(text, CollectChildValues(event, "_WITN"));
    text =
        JoinWithComma(text, CollectChildValuesWithRole(event, "_SHAN", "ROLE", QStringLiteral("Godparent")));
    return JoinWithComma(text, CollectChildValues(event, "WITN"));
}

void SetGodparentsText(TMyData *event, const QString &text)
{
    // An unchanged text returns early, so the scattered entries keep their tags and places instead
    // of being merged into one.
    if (!event || GetGodparentsText(event) == text)
        return;
    storeText(event, text, true);
}

void SetWitnessesText(TMyData *event, const QString &text)
{
    // The same early return as for the godparents: entries are merged only when the text really
    // differs.
    if (!event || GetWitnessesText(event) == text)
        return;
    storeText(event, text, false);
}
