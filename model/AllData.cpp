// The database: record types, persons, records, removal with family link
// clean-up, person replacement and freeing the whole file.
#include "model/AllData.h"

#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/NodeValue.h"
#include "model/OpenFamily.h"

#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"

#include <functional>
#include <optional>
#include <utility>

namespace
{

// Keeps a file's records in one list per record type and finds, creates, replaces, renames and
// removes them there. Callers name a type and an xref; FAMS and FAMC lead to the FAM list, and
// listFor makes a missing list on demand. Persons are reached through their INDI node, with hooks
// from ModelServices doing the work on the TPerson side. Removing a family first takes its links
// out of the members. While the whole file is freed, a flag tells the rest of the model so, and
// the records go without that clean-up. A database and its open family point at each other, and
// AttachDatabase keeps the two pointers in step.
const QByteArray &emptyBytes()
{
    static const QByteArray empty;
    return empty;
}

// Compares exactly, case included, unlike GetRecordList, which ignores case.
bool isType(QByteArrayView type, const char *name)
{
    return type == QByteArrayView(name);
}

// Persons name a family by the role they have in it, but the record itself is listed under FAM: a
// lookup for "FAMS" must search the "FAM" list.
QByteArrayView mapFamilyLinkType(QByteArrayView type)
{
    return (isType(type, "FAMS") || isType(type, "FAMC")) ? QByteArrayView("FAM") : type;
}

QByteArray lowerCopy(QByteArrayView text)
{
    return text.toByteArray().toLower();
}

} // namespace

// Unties both former partners before tying the new pair. If family A holds D1 and D2 belongs to
// family B, attaching D2 to A clears D1's family and B's database. Nothing is deleted here, and a
// null data merely detaches the family's present database.
void AttachDatabase(TOpenFamily &family, TAllData *data)
{
    TAllData *former = family.Database;
    if (former && former != data && former->m_family == &family)
        former->m_family = nullptr;
    if (data && data->m_family && data->m_family != &family && data->m_family->Database == data)
        data->m_family->Database = nullptr;
    family.Database = data;
    if (data)
        data->m_family = &family;
}

// ---- tag path lists -------------------------------------------------------------------

bool TTagPathList::Add(const QByteArray &path)
{
    // m_folded holds the lower-case key for lookups, m_paths the spelling and order as given.
    // Adding "name" after "NAME" returns false and keeps "NAME". The two containers must change
    // together.
    const QByteArray key = lowerCopy(path);
    if (m_folded.contains(key))
        return false;
    m_folded.insert(key);
    m_paths.append(path);
    return true;
}

bool TTagPathList::Contains(QByteArrayView path) const
{
    return m_folded.contains(lowerCopy(path));
}

bool TTagPathList::Remove(QByteArrayView path)
{
    const QByteArray key = lowerCopy(path);
    if (!m_folded.remove(key))
        return false;
    // Add admits one spelling per key, so the first match is the only one and the search can stop.
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (lowerCopy(m_paths[i]) == key) {
            m_paths.removeAt(i);
            break;
        }
    }
    return true;
}

void TTagPathList::Clear()
{
    m_paths.clear();
    m_folded.clear();
}

// ---- construction ----------------------------------------------------------------------

TAllData::TAllData() = default;

TAllData::TAllData(TOpenFamily &family)
{
    AttachDatabase(family, this);
}

// m_freeing covers a database that has no family; the family's flag covers a freeing announced
// from outside this database.
bool TAllData::FreeingWholeFile() const
{
    return m_freeing || (m_family && m_family->FreeingWholeFile);
}

TAllData::~TAllData()
{
    // The records go first, while the family still points here, so code running during their
    // destruction can still reach the database. The pointer is cleared afterwards, and only if the
    // family has not been given another database meanwhile.
    FreeUpMemory();
    if (m_family && m_family->Database == this)
        m_family->Database = nullptr;
}

// ---- record types ----------------------------------------------------------------------

const QByteArray &TAllData::GetRecordType(int i) const
{
    // The negative test comes before the cast, which would turn -1 into a huge index. Out of
    // range, a static empty array is returned because the result is a reference and must outlive
    // the call.
    return (i >= 0 && std::size_t(i) < m_types.size()) ? m_types[i]->GetType() : emptyBytes();
}

TRecordList *TAllData::GetRecordListAt(int i) const
{
    return (i >= 0 && std::size_t(i) < m_types.size()) ? m_types[i].get() : nullptr;
}

TRecordList *TAllData::GetRecordList(QByteArrayView type) const
{
    for (const auto &list : m_types) {
        if (XrefText::EqualIgnoringCase(list->GetType(), type))
            return list.get();
    }
    return nullptr;
}

TRecordList *TAllData::listFor(QByteArrayView type, bool create)
{
    if (TRecordList *list = GetRecordList(type))
        return list;
    if (!create)
        return nullptr;
    // The lists are held by unique_ptr, so a TRecordList pointer handed out earlier stays valid
    // when m_types grows.
    m_types.push_back(std::make_unique<TRecordList>(type, this));
    TRecordList *list = m_types.back().get();
    // An expectation serves the list it was said for once; later lists of the type (after the
    // records were freed) start small.
    std::erase_if(m_expected, [list](const std::pair<QByteArray, std::size_t> &expected) {
        if (!XrefText::EqualIgnoringCase(list->GetType(), expected.first))
            return false;
        list->Reserve(expected.second);
        return true;
    });
    return list;
}

// An existing list reserves at once; otherwise the count waits in m_expected until listFor makes
// the list. No empty list is created for a mere expectation, so the type does not show up among
// the record types.
void TAllData::ExpectRecords(QByteArrayView type, std::size_t count)
{
    if (TRecordList *list = GetRecordList(type))
        list->Reserve(count);
    else
        m_expected.emplace_back(type.toByteArray(), count);
}

TRecordList *TAllData::listForMapped(QByteArrayView type, bool create)
{
    return listFor(mapFamilyLinkType(type), create);
}

// ---- persons ---------------------------------------------------------------------------

bool TAllData::AddPerson(const QByteArray &xref, TMyData *indiNode)
{
    if (!indiNode)
        return false;
    // A null node is refused before this point, so a failed call does not leave an empty INDI list
    // behind.
    return listFor("INDI", true)->add(xref, indiNode);
}

TMyData *TAllData::FindPersonNode(QByteArrayView xref) const
{
    xref = XrefText::Trimmed(xref);
    if (xref.isEmpty())
        return nullptr;
    const TRecordList *list = GetRecordList("INDI");
    return list ? list->Find(xref) : nullptr;
}

TMyData *TAllData::FindPersonNode(QStringView xref) const
{
    // Room for the converted xref: the stack buffer serves short texts without an allocation, and
    // spill is there for longer ones. Both must live until the lookup is done, since it works on a
    // view.
    char buffer[64];
    QByteArray spill;
    return FindPersonNode(XrefText::ToBytes(xref, buffer, sizeof buffer, spill));
}

TMyData *TAllData::FindLinkedPersonNode(const TNodeValue &xref) const
{
    // A Latin-1 value can be searched as it is; only UTF-16 needs the conversion in the other
    // overload.
    if (xref.isLatin1())
        return FindPersonNode(xref.latin1Bytes());
    return FindPersonNode(xref.utf16());
}

TPerson *TAllData::FindPerson(QByteArrayView xref) const
{
    // The person comes from the owner field of the INDI node, so the result is null both for an
    // unknown xref and for a node that has no TPerson.
    const TMyData *node = FindPersonNode(xref);
    return node ? node->GetOwnerPersonField() : nullptr;
}

TPerson *TAllData::FindPerson(QStringView xref) const
{
    const TMyData *node = FindPersonNode(xref);
    return node ? node->GetOwnerPersonField() : nullptr;
}

// Asks the IndiNode hook when one is installed and takes its answer as final, null included.
// Without the hook it scans the INDI entries, which costs time in proportion to the number of
// persons.
TMyData *TAllData::personNode(const TPerson *person) const
{
    if (!person)
        return nullptr;
    if (auto indiNode = ModelServices().Person.IndiNode)
        return indiNode(person);
    const TRecordList *list = GetRecordList("INDI");
    if (!list)
        return nullptr;
    for (const auto &e : list->m_entries) {
        if (e.node && e.node->GetOwnerPersonField() == person)
            return e.node;
    }
    return nullptr;
}

void TAllData::RemovePerson(TPerson *person)
{
    if (!person)
        return;
    if (TMyData *node = personNode(person))
        RemovePersonNode(node);
    // Sent after the entry is gone, so the receiver no longer finds the person in the list. It is
    // sent as well when the person had no node, but not without a family.
    if (auto removed = ModelServices().Person.PersonRemoved; removed && m_family)
        removed(*m_family, person);
}

// Takes the entry out of the list and leaves the node alive: destroyRecord makes the same
// removeEntry call and deletes the node afterwards. Returns false if the node is not listed.
bool TAllData::RemovePersonNode(TMyData *indiNode)
{
    TRecordList *list = GetRecordList("INDI");
    if (!list || !indiNode)
        return false;
    const int i = list->storageIndexOfNode(indiNode, true);
    if (i < 0)
        return false;
    list->removeEntry(i);
    return true;
}

QByteArray TAllData::GetPersonXref(const TPerson *person) const
{
    const TMyData *node = personNode(person);
    if (!node)
        return QByteArray();
    // The node's own xref comes first; the one kept in the list entry serves for a node that
    // carries none.
    if (!node->GetXref().isEmpty())
        return node->GetXref();
    const TRecordList *list = GetRecordList("INDI");
    const int i = list ? list->storageIndexOfNode(node, true) : -1;
    return i < 0 ? QByteArray() : list->m_entries[i].xref;
}

bool TAllData::RenamePersonXref(TPerson *person, const QByteArray &xref)
{
    // A null person, or one without a node, arrives as a null node and gives false.
    return RenamePersonNodeXref(personNode(person), xref);
}

bool TAllData::RenamePersonNodeXref(TMyData *indiNode, const QByteArray &xref)
{
    TRecordList *list = GetRecordList("INDI");
    if (!list || !indiNode)
        return false;
    const int i = list->storageIndexOfNode(indiNode, true);
    if (i < 0)
        return false;
    // The rename goes through the list because the xref is what entries are found by; changing
    // just the node would leave the old xref in the list.
    list->renameEntry(i, xref);
    return true;
}

int TAllData::GetPersonCount() const
{
    const TRecordList *list = GetRecordList("INDI");
    return list ? list->Count() : 0;
}

// ---- records ---------------------------------------------------------------------------

TMyData *TAllData::FindRecord(QByteArrayView type, QByteArrayView xref) const
{
    // A blank xref is answered with null here, so records listed without an xref cannot be found
    // this way.
    xref = XrefText::Trimmed(xref);
    if (xref.isEmpty())
        return nullptr;
    const TRecordList *list = GetRecordList(mapFamilyLinkType(type));
    return list ? list->Find(xref) : nullptr;
}

TMyData *TAllData::FindRecord(QByteArrayView type, QStringView xref) const
{
    char buffer[64];
    QByteArray spill;
    return FindRecord(type, XrefText::ToBytes(xref, buffer, sizeof buffer, spill));
}

// Returns the record already listed under the xref, or a new one; a caller must not assume that
// the result is empty. AddRecord does the opposite and replaces the listed record.
TMyData *TAllData::CreateRecord(QByteArrayView type, const QByteArray &xref)
{
    const QByteArrayView mapped = mapFamilyLinkType(type);
    TRecordList *list = listFor(mapped, true);
    const QByteArrayView view = XrefText::Trimmed(xref);
    // When trimming took nothing off, the given array is shared instead of copied.
    const QByteArray trimmed = view.size() == xref.size() ? xref : view.toByteArray();
    // Records without an xref would all count as duplicates of each other, so the first one
    // switches the list to accept duplicates. From then on the lookup below is skipped, and
    // creating a listed xref again makes a second record.
    if (trimmed.isEmpty())
        list->setAcceptDuplicates();
    else if (!list->AcceptsDuplicates()) {
        // A record already listed under the xref is kept and returned.
        if (TMyData *existing = list->Find(QByteArrayView(trimmed)))
            return existing;
    }
    auto *node = new TMyData;
    node->SetXref(trimmed);
    node->SetTag(mapped);
    // Persons and families get the Text kind, other types OtherRecord. The test uses the mapped
    // type, so a record asked for as "FAMC" is treated as a family.
    node->SetKind((isType(mapped, "INDI") || isType(mapped, "FAM")) ? ValueKind::Text
                                                                    : ValueKind::OtherRecord);
    list->add(trimmed, node, false); // the duplicate rule was applied above
    return node;
}

void TAllData::destroyRecord(TRecordList *list, TMyData *node)
{
    // While the file is open a listed record unlists itself (a family with its
    // link clean-up); otherwise its entry goes first.
    const bool unlistsItself = !FreeingWholeFile() && node->rec() && node->rec()->list == list;
    // While the file is being freed, or when the node is not tied to this list, nobody else takes
    // the entry out, and it would be left pointing at a deleted node.
    if (!unlistsItself) {
        const int i = list->storageIndexOfNode(node, true);
        if (i >= 0)
            list->removeEntry(i);
    }
    TPerson *owner = node->GetOwnerPersonField();
    auto destroyPerson = ModelServices().Person.Destroy;
    // Where a person and the hook exist, the node goes with its person, so it must not be deleted
    // here too. The owner is read beforehand, as the node may not outlive the call.
    if (owner && destroyPerson)
        destroyPerson(owner);
    else
        delete node;
}

void TAllData::AddRecord(QByteArrayView type, const QByteArray &xref, TMyData *node)
{
    if (!node)
        return;
    const QByteArrayView mapped = mapFamilyLinkType(type);
    TRecordList *list = listFor(mapped, true);
    // The listed record goes before the new one is added, so the xref is free again. Adding the
    // very node that is listed must return early, or it would be destroyed and then added.
    const int existing = list->findSlotEntry(xref);
    if (existing >= 0) {
        TMyData *old = list->m_entries[existing].node;
        if (old == node)
            return;
        destroyRecord(list, old);
    }
    list->add(xref, node);
    node->SetKind((isType(mapped, "INDI") || isType(mapped, "FAM")) ? ValueKind::Text
                                                                    : ValueKind::OtherRecord);
}

// Undoes both sides of a family's links. For family F1 with HUSB I1 and CHIL I3, I1 loses its FAMS
// F1, I3 its FAMC F1, and F1 its two member entries. The hook then lets the TPerson follow, told
// whether the person was a child. A member whose person is not found is just dropped from the
// family.
void TAllData::cleanUpFamilyLinks(TMyData *family)
{
    const QString famXref = QString::fromLatin1(family->GetXref());
    auto linkRemoved = ModelServices().Person.FamilyLinkRemoved;
    struct Link {
        TagId tag;
        const char *personTag;
        bool asChild;
    };
    for (const Link &link : {Link{KnownTag::HUSB, "FAMS", false}, Link{KnownTag::WIFE, "FAMS", false},
                             Link{KnownTag::CHIL, "FAMC", true}}) {
        // The search starts anew each round and ends because a deleted member leaves the family's
        // children; a deletion that left it there would loop forever.
        while (TMyData *member = family->FindChildById(link.tag)) {
            if (TMyData *indi = FindPersonNode(QStringView(member->GetValue()))) {
                indi->DeleteValueAt(link.personTag, famXref);
                if (TPerson *person = indi->GetOwnerPersonField(); person && linkRemoved)
                    linkRemoved(person, link.asChild);
            }
            delete member;
        }
    }
}

bool TAllData::RemoveRecord(QByteArrayView type, QByteArrayView xref)
{
    const QByteArrayView mapped = mapFamilyLinkType(type);
    TRecordList *list = GetRecordList(mapped);
    if (!list)
        return false;
    int i = list->findSlotEntry(xref);
    if (i < 0)
        return false;
    TMyData *node = list->m_entries[i].node;
    if (isType(mapped, "FAM")) {
        cleanUpFamilyLinks(node);
        // The clean-up calls hooks that may change the list, so the index found before it cannot
        // be relied on. A record that is no longer listed by then counts as removed.
        i = list->storageIndexOfNode(node, true);
        if (i < 0)
            return true;
    }
    list->removeEntry(i);
    return true;
}

// The counterpart of RemoveRecord that starts from the node, not from type and xref. It finds the
// list through the node's own rec entry, and the node stays alive.
void TAllData::unlistRecordNode(TMyData *node)
{
    TRecordList *list = node->rec() ? node->rec()->list : nullptr;
    if (!list)
        return; // not listed (a copy of a record, or a detached node)
    int i = list->storageIndexOfNode(node, true);
    if (i < 0)
        return;
    if (isType(list->GetType(), "FAM")) {
        cleanUpFamilyLinks(node);
        // Looked up again for the same reason as in RemoveRecord: the link clean-up may have moved
        // or removed the entry.
        i = list->storageIndexOfNode(node, true);
        if (i < 0)
            return;
    }
    list->removeEntry(i);
}

void TAllData::ReplacePersonReferences(TPerson *oldPerson, TPerson *newPerson)
{
    if (!oldPerson)
        return;
    const TMyData *oldNode = personNode(oldPerson);
    const TMyData *newNode = personNode(newPerson);
    // Both xrefs are copied before anything changes. Without a new person newXref stays empty, and
    // that empty xref is what the links are replaced with.
    const QByteArray oldXref = oldNode ? oldNode->GetXref() : QByteArray();
    const QByteArray newXref = newNode ? newNode->GetXref() : QByteArray();
    forgetLinkTargets();
    auto replaceInPerson = ModelServices().Person.ReplacePersonReferences;
    for (std::size_t t = 0; t < m_types.size(); ++t) {
        TRecordList *list = m_types[t].get();
        if (isType(list->GetType(), "INDI")) {
            for (int i = 0; i < list->Count(); ++i) {
                TMyData *indi = list->At(i);
                TPerson *person = indi->GetOwnerPersonField();
                // With a TPerson and the hook, the person replaces its references itself. A bare
                // INDI node, or one without the hook, has its links changed by xref, which needs
                // the old person to have one.
                if (person && replaceInPerson)
                    replaceInPerson(person, oldPerson, newPerson);
                else if (!oldXref.isEmpty())
                    indi->ReplacePersonLink(oldXref, newXref);
            }
            continue;
        }
        const bool families = isType(list->GetType(), "FAM");
        // Runs backwards because destroyRecord can take the current entry out: removing index 4 of
        // 6 leaves indexes 3 to 0, still to be visited, where they were.
        for (int i = list->Count() - 1; i >= 0; --i) {
            TMyData *record = list->At(i);
            if (!record || record->GetXref().isEmpty())
                continue;
            if (!oldXref.isEmpty())
                record->ReplacePersonLink(oldXref, newXref);
            // A family left with at most one entry after the replacement no longer connects
            // anybody and is destroyed, not kept as a remnant.
            if (families && record->HasAtMostOneEntry())
                destroyRecord(list, record);
        }
    }
}

TMyData *TAllData::FindSourceByTitle(const QString &title) const
{
    const TRecordList *list = GetRecordList("SOUR");
    if (!list)
        return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        TMyData *source = list->At(i);
        const TMyData *titl = source->FindChildById(KnownTag::TITL);
        // A source without a TITL matches only an empty title. If several sources match, the first
        // in list order is returned.
        if (titl ? titl->ValueEquals(title) : title.isEmpty())
            return source;
    }
    return nullptr;
}

void TAllData::SetSearchTermMarks(bool flag)
{
    for (TSearchTerm &term : SearchTerms)
        term.Found = flag;
}

namespace
{

// The place records' own tags for the same thing: one name each.
QByteArray placeContentKey(const QByteArray &tag)
{
    // Both spellings must give one key, as the keys of the events' places are compared with those
    // of the place records.
    return tag == "_POST" ? QByteArray("POST") : tag;
}

// The name of a part of the family in the question before a CSV save: a text of that list for
// the tags whose own text does not say it ("CsvPart_LOC"), else the tag's text, else the tag.
QString csvPartName(const std::function<QString(const QByteArray &)> &text, const QByteArray &key)
{
    const QByteArray listKey = "CsvPart" + key;
    QString name = text(listKey);
    // A missing text shows as an empty string or as the key given back; both fall through to the
    // tag's own text.
    if (name.isEmpty() || name == QLatin1String(listKey))
        name = text(key);
    return name.isEmpty() ? QString::fromLatin1(key) : name;
}

// What the places of the events carry themselves, as "place name / key" (their coordinates,
// "Altdorf / MAP"): it stays with the events in any file.
void collectEventPlaceContents(const TMyData *node, QSet<QString> &carried)
{
    // Goes down through the whole record, as a PLAC may sit at any depth below an event. The
    // strings built here must have exactly the form describeRecordContents looks up: place name, "
    // / ", key.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *child = node->GetChild(i);
        if (child->GetTag() == "PLAC") {
            for (int c = 0; c < child->GetChildCount(); ++c) {
                if (HoldsAnyValue(child->GetChild(c)))
                    carried.insert(child->GetValue() + QLatin1String(" / ") +
                                   QString::fromLatin1(placeContentKey(child->GetChild(c)->GetTag())));
            }
        }
        collectEventPlaceContents(child, carried);
    }
}

// What the records hold beside their names (and change stamps) and the events' places do not
// carry, each kind named once, in order of first appearance.
// `count` gets the number of records holding such a thing.
QString describeRecordContents(const TRecordList &list, const QSet<QString> &carried,
                               const std::function<QString(const QByteArray &)> &text, int &count)
{
    QList<QByteArray> keys;
    count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TMyData *record = list.At(i);
        const QString name = record ? record->GetValueAt("NAME") : QString();
        bool holds = false;
        for (int c = 0; record && c < record->GetChildCount(); ++c) {
            const TMyData *child = record->GetChild(c);
            const QByteArray key = placeContentKey(child->GetTag());
            // If an event already carries "Altdorf / MAP", the record Altdorf with MAP and POST
            // counts for its POST alone. With nothing but NAME, CHAN and that MAP it would not
            // count at all.
            if (key == "NAME" || key == "CHAN" || !HoldsAnyValue(child) ||
                carried.contains(name + QLatin1String(" / ") + QString::fromLatin1(key)))
                continue;
            holds = true;
            if (!keys.contains(key))
                keys << key;
        }
        // Counts records, not things: a record holding three further values still adds one.
        count += holds ? 1 : 0;
    }
    QString result;
    for (const QByteArray &key : keys)
        result = JoinWithComma(result, csvPartName(text, key));
    return result;
}

} // namespace

QString TAllData::DescribeOtherRecordTypes(TLangTextFunction langText) const
{
    // Both sources of texts are wrapped in one function, so the helpers need not know whether the
    // caller passed its own. A null langText falls back to GetLangText.
    const std::function<QString(const QByteArray &)> text = [langText](const QByteArray &key) {
        return langText ? langText(key) : GetLangText(key);
    };
    QString result;
    for (const auto &list : m_types) {
        const QByteArray &type = list->GetType();
        if (type == "INDI" || type == "FAM" || type == "HEAD")
            continue;
        int n = list->Count();
        // Place records are named with what they hold that their events do not carry (the
        // name stays in the events, and so do the coordinates an event's place has itself).
        QString contents;
        if (type == "_LOC") {
            QSet<QString> carried;
            // Events stand in persons and in families, so both lists are searched before a place
            // record is judged.
            for (const char *owners : {"INDI", "FAM"}) {
                const TRecordList *records = GetRecordList(owners);
                for (int i = 0; records && i < records->Count(); ++i)
                    if (const TMyData *record = records->At(i))
                        collectEventPlaceContents(record, carried);
            }
            // n is overwritten with the number of place records that hold something more: of 5
            // place records with 2 such, the text speaks of 2, and with none the type is left out.
            contents = describeRecordContents(*list, carried, text, n);
        }
        if (n == 0)
            continue;
        const QString name = csvPartName(text, type);
        // The caller's function returns the bare text, so its %d is filled in by hand;
        // FormatLangTextInt does that for the program's own texts.
        QString count = n == 1     ? text("1DataSet")
                        : langText ? langText("XDataSets").replace(QLatin1String("%d"), QString::number(n))
                                   : FormatLangTextInt("XDataSets", n);
        if (!contents.isEmpty())
            count += QLatin1String(": ") + contents;
        result = JoinWithComma(result, name + QLatin1String(" (") + count + QLatin1Char(')'));
    }
    return result;
}

void TAllData::FreeUpMemory()
{
    m_expected.clear();
    forgetLinkTargets();
    // Whoever looks at the family while its records go sees them going as well.
    std::optional<TWholeFileFreeing> familyFreeing;
    if (m_family)
        familyFreeing.emplace(*m_family);
    // The former value is kept and put back at the end, so a call made during another freeing does
    // not end the outer one's state.
    const bool wasFreeing = std::exchange(m_freeing, true);

    qint64 total = 0;
    for (const auto &list : m_types)
        total += list->Count();
    // Steps and the end are reported only if ProgressBegin returned true, so a refused or missing
    // progress display gets no further calls. An empty database does not start one.
    const TModelServices &services = ModelServices();
    const bool ownProgress =
        total > 0 && services.ProgressBegin && services.ProgressBegin("FreeUpMemory", total);

    while (!m_types.empty()) {
        TRecordList *list = m_types.back().get();
        const bool persons = isType(list->GetType(), "INDI");
        auto &entries = list->m_entries;
        // The index is unsigned, so it is tested before it is lowered: 3 entries give 2, 1, 0, and
        // an empty list does not enter the loop.
        for (std::size_t i = entries.size(); i-- > 0;) {
            TMyData *node = entries[i].node;
            if (!node)
                continue;
            // The entry is emptied before the node is destroyed, so code that walks the list
            // during the destruction meets no dying node.
            entries[i].node = nullptr;
            if (ownProgress && services.ProgressStep)
                services.ProgressStep();
            TPerson *owner = persons ? node->GetOwnerPersonField() : nullptr;
            if (owner && services.Person.Destroy)
                services.Person.Destroy(owner);
            else
                delete node;
        }
        // A list goes once its entries are done, so nodes destroyed before that still find their
        // list in place.
        m_types.pop_back();
    }

    m_freeing = wasFreeing;
    if (ownProgress && services.ProgressEnd)
        services.ProgressEnd();
    // The database object lives on after its records and can be filled again, so the write
    // protection of the former content is lifted.
    WriteProtected = false;
}

void TAllData::TakeRecordsFrom(TAllData &source)
{
    // Taking from itself would end with the clearing of its own lists.
    if (&source == this)
        return;
    forgetLinkTargets();
    // An empty database takes over whole lists without touching single records. Each list must
    // then learn its new database, since it still points to the source.
    if (m_types.empty()) {
        m_types = std::move(source.m_types);
        source.m_types.clear();
        for (const auto &list : m_types)
            list->m_db = this;
        return;
    }
    for (const auto &from : source.m_types) {
        TRecordList *to = listFor(from->GetType(), true);
        // The target must take on this rule as well, or later additions would be judged by a
        // stricter one than the source's records were.
        if (from->AcceptsDuplicates())
            to->setAcceptDuplicates();
        for (TRecordList::Entry &e : from->m_entries) {
            if (!e.node)
                continue;
            // The node changes hands: its source entry is emptied, so clearing the source's lists
            // at the end cannot reach a node that now belongs here.
            TMyData *node = std::exchange(e.node, nullptr);
            // The duplicate rule is left out, so records with the same xref in both databases are
            // both kept.
            to->add(e.xref, node, false);
        }
    }
    source.m_types.clear();
}

std::size_t TAllData::MemoryFootprint() const
{
    std::size_t bytes = sizeof(*this);
    for (const auto &list : m_types) {
        bytes += list->MemoryFootprint();
        for (const auto &e : list->m_entries) {
            // Counts the capacity of the entry's xref, the room reserved, not the length in use.
            // Bytes shared between entry and node may be counted twice, so the sum is an estimate.
            if (e.node)
                bytes += e.node->MemoryFootprint() + std::size_t(e.xref.capacity());
        }
    }
    return bytes;
}
