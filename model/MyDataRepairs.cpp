// Node workers of the whole-file walks: null links, xref trimming, empty
// nodes, the event and Unicode tests, repair log lines and the repair of
// freshly imported data. Every walk is a loop with an explicit stack.
#include "model/MyData.h"

#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/RecordMerge.h"
#include "model/WalkStack.h"

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"

#include <QSet>

namespace
{

struct Frame {
    TMyData *node;
    int next; // children are visited from the last down to the first
};

// The caption of the record a node belongs to: a person's name, a couple's
// names, else the record's title or its xref.
QString ownerCaption(const TMyData *node)
{
    const TMyData *root = node->GetRoot();
    if (root->GetTag() == "INDI") {
        const TPerson *person = root->GetOwnerPerson();
        QString caption = person ? person->GetPrimaryName() : QString();
        if (caption.isEmpty()) {
            const TMyData *name = root->FindChild("NAME");
            caption = name ? name->FormatNameGedcom() : QString();
        }
        return caption.isEmpty() ? QString::fromLatin1(root->GetXref()) : caption;
    }
    if (root->GetTag() == "FAM") {
        TPerson *husband;
        TPerson *wife;
        root->GetPartners(husband, wife);
        const QString couple = JoinNonEmpty(husband ? husband->GetPrimaryName() : QString(),
                                            wife ? wife->GetPrimaryName() : QString(), QStringLiteral(" & "));
        return couple.isEmpty() ? QString::fromLatin1(root->GetXref()) : couple;
    }
    const QString title = root->GetRecordTitle();
    return title.isEmpty() ? QString::fromLatin1(root->GetXref()) : title;
}

// True when the link names a record of its own type or a person, or else a record of any
// type (ANCI and DESI name SUBM records). The xref is looked up as it is stored, without a copy.
template <class Xref> bool linkNamesRecord(const TAllData &db, QByteArrayView type, Xref xref)
{
    if (db.FindRecord(type, xref) || db.FindPersonNode(xref))
        return true;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        if (db.GetRecordListAt(t)->Find(xref))
            return true;
    }
    return false;
}

// The whole subtree below a node as note lines, each "// " and the tag and
// value indented by depth.
void appendSubtreeLines(const TMyData *node, QString &text)
{
    struct Item {
        const TMyData *node;
        int depth;
    };
    TWalkStack<Item> stack;
    for (int i = node->GetChildCount() - 1; i >= 0; --i) {
        if (const TMyData *c = node->GetChild(i))
            stack.push({c, 1});
    }
    while (!stack.empty()) {
        const Item item = stack.top();
        stack.pop();
        text += QStringLiteral("\r\n// ") + QString(item.depth * 2, QLatin1Char(' ')) +
                QString::fromLatin1(item.node->GetTag());
        if (!item.node->IsValueEmpty())
            text += QLatin1Char(' ') + item.node->GetValue();
        for (int i = item.node->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = item.node->GetChild(i))
                stack.push({c, item.depth + 1});
        }
    }
}

constexpr qsizetype LongValueLimit = 60000;
constexpr qsizetype GarbageStart = 59500;

// Step 1: a value of more than 60000 characters whose words end before byte
// 59500 and are followed by a run without any blank is cut 10 bytes after the
// last blank (on a character boundary) and ends in "...". True when it cut.
bool cutGarbage(TMyData *node, QStringList *log)
{
    if (node->IsValueEmpty())
        return false;
    const QString value = node->GetValue();
    if (value.size() <= LongValueLimit)
        return false;
    const QByteArray utf8 = value.toUtf8();
    const qsizetype blank = utf8.lastIndexOf(' ');
    if (blank <= 0 || blank >= GarbageStart)
        return false; // no words at all, or words reaching into the end: no garbage tail
    qsizetype end = std::min<qsizetype>(blank + 10, utf8.size());
    while (end > 0 && end < utf8.size() && (quint8(utf8.at(end)) & 0xC0) == 0x80)
        --end; // never inside a character
    node->SetValue(Utf8ToWide(QByteArrayView(utf8).first(end)) + QStringLiteral("..."));
    node->LogRepair(log, GetLangText("RepairLineCut"));
    return true;
}

// Step 2 on an INDI or FAM record: UID becomes _UID, other tags the catalogue
// does not know move into a note with their whole subtree. Without a loaded
// catalogue nothing is moved. Gives the number of changes, each logged.
int repairUnknownTags(TMyData *record, QStringList *log)
{
    const bool isPerson = record->GetTag() == "INDI";
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!info || (isPerson ? info->IndiTagIndex.IsEmpty() : info->FamTagIndex.IsEmpty()))
        return 0;
    int count = 0;
    bool uidChanged = false;
    for (int i = record->GetChildCount() - 1; i >= 0; --i) {
        TMyData *child = record->GetChild(i);
        const QByteArray listed = record->GetChildTagAnsi(i);
        if (!child || listed.isEmpty() || listed.startsWith('_'))
            continue;
        const bool known = (isPerson ? info->IsKnownIndiTag(listed) : info->IsKnownFamTag(listed)) ||
                           info->GeneralTags.ContainsName(listed);
        if (known)
            continue;
        if (isPerson && child->GetTag() == "UID" && !child->IsValueEmpty() && child->GetChildCount() == 0) {
            child->LogRepair(log, GetLangText("RepairUidRenamed"));
            child->SetTag("_" + child->GetTag());
            uidChanged = true;
            ++count;
            continue;
        }
        QString text =
            QStringLiteral("// ") + QString::fromLatin1(listed) + QLatin1Char(' ') + child->GetValue();
        appendSubtreeLines(child, text);
        record->AddNodeAtPath("NOTE")->SetValue(text);
        child->LogRepair(log, GetLangText("RepairUnknownTagMoved"));
        delete child;
        ++count;
    }
    if (uidChanged) {
        if (TPerson *person = record->GetOwnerPerson())
            count += person->MergeDuplicateFacts(log);
    }
    return count;
}

// Step 3 on a PLAC with _LOC children: duplicate and dead references go,
// place records of one name merge, and one reference stays.
int repairPlaceLinks(TMyData *plac, QStringList *log)
{
    TAllData *db = plac->GetDatabase();
    const int n = CountChildrenWithTag(plac, "_LOC");
    if (n == 0 || !db)
        return 0;
    TOpenFamily *family = db->Family();
    if (n > 1) {
        plac->LogRepair(log, FormatLangTextIntStr("RepairPlaceLinksReduced", n,
                                                  plac->GetParent() ? GetFactCaption(plac->GetParent(), false)
                                                                    : QString()));
    }
    const TMyData *ownRecord = plac->GetRoot();
    auto recordOf = [db](const TMyData *link) { return db->FindRecord("_LOC", link->GetValue()); };
    int count = 0;
    for (int a = n - 1; a >= 1; --a) {
        TMyData *linkA = plac->FindNthChild("_LOC", a);
        if (!linkA)
            continue;
        for (int b = a - 1; b >= 0; --b) {
            TMyData *linkB = plac->FindNthChild("_LOC", b);
            if (!linkB)
                continue;
            if (linkA->GetValue() == linkB->GetValue()) {
                delete linkA;
                ++count;
                break;
            }
            TMyData *recordA = recordOf(linkA);
            if (!recordA) {
                delete linkA;
                ++count;
                break;
            }
            TMyData *recordB = recordOf(linkB);
            if (recordB && recordA != recordB && recordA != ownRecord &&
                recordA->GetValueAt("NAME") == recordB->GetValueAt("NAME") &&
                family && MergeData(*family, recordB, recordA)) {
                const QString xrefA = QString::fromLatin1(recordA->GetXref());
                const QString xrefB = QString::fromLatin1(recordB->GetXref());
                if (xrefA != xrefB)
                    db->ReplaceTagValueEverywhere("_LOC", xrefA, xrefB);
                plac->LogRepair(log, FormatLangTextStr("RepairPlaceMerged", xrefA));
                delete recordA;
                if (plac->IndexOfChild(linkA) >= 0) // the replacement may have left it as a duplicate
                    delete linkA;
                ++count;
                break;
            }
        }
    }
    if (TMyData *first = plac->FindNthChild("_LOC", 0); first && !recordOf(first)) {
        delete first;
        ++count;
    }
    if (CountChildrenWithTag(plac, "_LOC") > 1) {
        TMyData *keep = nullptr;
        for (int i = 0; TMyData *link = plac->FindNthChild("_LOC", i); ++i) {
            const TMyData *record = recordOf(link);
            if (record && record->GetValueAt("NAME") == plac->GetValue()) {
                keep = link;
                break;
            }
        }
        if (!keep)
            keep = plac->FindNthChild("_LOC", 0);
        for (int i = plac->GetChildCount() - 1; i >= 0; --i) {
            TMyData *c = plac->GetChild(i);
            if (c && c != keep && c->GetTag() == "_LOC") {
                delete c; // announced by the line on the number of references
                ++count;
            }
        }
    }
    return count;
}

} // namespace

bool TMyData::IsNullLink() const
{
    if (!ValueIsXref())
        return false;
    const TAllData *db = GetDatabase();
    if (!db)
        return false;
    const TNodeValue &value = RawValue();
    if (value.isLatin1())
        return !linkNamesRecord(*db, QByteArrayView(GetTag()), value.latin1Bytes());
    return !linkNamesRecord(*db, QByteArrayView(GetTag()), value.utf16());
}

int TMyData::DeleteNullLinks(QStringList *log)
{
    int count = 0;
    TWalkStack<Frame> stack;
    stack.push({this, GetChildCount() - 1});
    while (!stack.empty()) {
        Frame &f = stack.top();
        if (f.next < 0) {
            stack.pop();
            continue;
        }
        TMyData *child = f.node->GetChild(f.next--);
        if (!child)
            continue;
        if (child->IsNullLink()) {
            child->LogRepair(log, GetLangText("RepairNullLinkRemoved"));
            delete child;
            ++count;
        } else if (child->GetChildCount()) {
            stack.push({child, child->GetChildCount() - 1});
        }
    }
    return count;
}

int TMyData::TrimXrefValues(int count)
{
    TWalkStack<TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        if (!n->IsValueEmpty()) {
            const QString value = n->GetValue();
            qsizetype start = 0;
            qsizetype end = value.size();
            while (start < end && value.at(start).unicode() <= 32)
                ++start;
            while (end > start && value.at(end - 1).unicode() <= 32)
                --end;
            // Blanks around a link are cut; "@" must open the value once they are gone.
            const QString trimmed = value.mid(start, end - start);
            if (trimmed != value && trimmed.startsWith(QLatin1Char('@')) &&
                IsXrefText(QStringView(trimmed))) {
                n->SetValue(trimmed);
                ++count;
            }
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
    return count;
}

int TMyData::DeleteEmptyNodes(TMyData **watch1, TMyData **watch2)
{
    int count = 0;
    auto destroy = [&](TMyData *node) {
        // The watched pointers must not point into the destroyed subtree.
        for (TMyData **watch : {watch1, watch2}) {
            if (!watch || !*watch)
                continue;
            for (const TMyData *p = *watch; p; p = p->GetParent()) {
                if (p == node) {
                    *watch = nullptr;
                    break;
                }
            }
        }
        delete node;
        ++count;
    };
    // A node kept for text below it that has only one line that counts holds that text in
    // that line: a chain of lines without text above the one text costs its length once, not
    // its length for every line of it.
    struct TextFrame {
        TMyData *node;
        int next;
        const TMyData *textLine; // the child known to hold text, or null
    };
    const auto onlyCountingChild = [](const TMyData *node) -> const TMyData * {
        const TMyData *found = nullptr;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            const TMyData *c = node->GetChild(i);
            if (!c || c == node || c->HasTag(KnownTag::TYPE) || c->HasTag(KnownTag::_PRIM))
                continue;
            if (found)
                return nullptr;
            found = c;
        }
        return found;
    };
    TWalkStack<TextFrame> stack;
    stack.push({this, GetChildCount() - 1, nullptr});
    while (!stack.empty()) {
        TextFrame &f = stack.top();
        if (f.next < 0) {
            TMyData *done = f.node;
            stack.pop();
            if (done != this && (done->HasTag(KnownTag::EVEN) || done->HasTag(KnownTag::FACT)) &&
                done->IsValueEmpty() && done->GetChildCount() == 1 && done->GetChild(0) &&
                done->GetChild(0)->HasTag(KnownTag::TYPE))
                destroy(done);
            continue;
        }
        TMyData *child = f.node->GetChild(f.next--);
        if (!child)
            continue;
        // Most lines hold a value: their emptiness is settled before their tag is read.
        const bool holdsText = child == f.textLine || !child->IsEmpty();
        if (!holdsText && !child->GetTag().startsWith('_'))
            destroy(child);
        else
            stack.push({child, child->GetChildCount() - 1,
                        holdsText && child->IsValueEmpty() ? onlyCountingChild(child) : nullptr});
    }
    return count;
}

bool TMyData::IsEvent() const
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!info)
        return false;
    const QByteArray &recordTag = GetRoot()->GetTag();
    if (recordTag == "INDI")
        return info->GetIndiTagFlag(GetTag(), TagFlag::Event);
    if (recordTag == "FAM")
        return info->GetFamTagFlag(GetTag(), TagFlag::Event);
    return false;
}

bool TMyData::ContainsNonAnsiText() const
{
    const TAllData *db = GetDatabase();
    QSet<const TMyData *> seenRecords; // ends cycles of references between records
    TWalkStack<const TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        if (!n->IsValueEmpty()) {
            if (n->ValueIsXref()) {
                const TMyData *record =
                    db ? db->FindRecord(QByteArrayView(n->GetTag()), n->GetValue()) : nullptr;
                if (record && !seenRecords.contains(record)) {
                    seenRecords.insert(record);
                    stack.push(record);
                }
            } else if (TextNeedsUnicode(n->GetValue())) {
                return true;
            }
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
    return false;
}

void TMyData::LogRepair(QStringList *log, const QString &message) const
{
    if (!log)
        return;
    QString value = GetValue();
    if (value.size() > 40)
        value = value.left(37) + QStringLiteral("...");
    log->append(ownerCaption(this) + QStringLiteral(": ") + message + QStringLiteral(" (") +
                QString::fromLatin1(GetTag()) + QLatin1Char(' ') + value + QLatin1Char(')'));
}

int TMyData::RepairImportedNode(QStringList *log)
{
    int count = 0;
    // Every change is counted and logged: the caller marks the family changed by the count.
    auto visit = [&](TMyData *node) {
        count += cutGarbage(node, log) ? 1 : 0;
        if (node->GetLevel() == 0 && !node->GetParent() &&
            (node->GetTag() == "INDI" || node->GetTag() == "FAM"))
            count += repairUnknownTags(node, log);
        if (node->GetTag() == "PLAC")
            count += repairPlaceLinks(node, log);
    };
    visit(this);
    TWalkStack<Frame> stack;
    stack.push({this, GetChildCount() - 1});
    while (!stack.empty()) {
        Frame &f = stack.top();
        if (f.next >= f.node->GetChildCount())
            f.next = f.node->GetChildCount() - 1;
        if (f.next < 0) {
            stack.pop();
            continue;
        }
        TMyData *child = f.node->GetChild(f.next--);
        if (!child)
            continue;
        if (child->IsNullLink()) {
            child->LogRepair(log, GetLangText("RepairNullLinkRemoved"));
            delete child;
            ++count;
            continue;
        }
        visit(child);
        stack.push({child, child->GetChildCount() - 1});
    }
    return count;
}
