/*
 * Makes the two sides of the family links agree: the FAMS and FAMC lines of the persons and the
 * HUSB, WIFE and CHIL lines of the families. Run drives it through five walks over families and
 * persons, then up to nine passes over the person chain, then the clean-up of null links, records
 * and places. The walks copy the xrefs first and look up each record again, since a step may have
 * freed it. The steps report what they repaired, and Run adds it up. The map of who names a family
 * is a snapshot, so the order of the steps in Run matters.
 */
#include "tools/FamilyLinkRepair.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/TextFormat.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/NodeUtilities.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"
#include "model/RecordMerge.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <utility>

// Switches between the two spellings of an xref: "@I5@" becomes "@XI5@", and "@XI5@" becomes
// "@I5@" again. The test looks for a capital X anywhere, while the way back cuts the first two
// characters, so it relies on the X standing right behind the "@".
QByteArray XrefVariant(const QByteArray &xref)
{
    if (xref.contains('X'))
        return QByteArray("@") + xref.mid(2);
    return QByteArray("@X") + xref.mid(1);
}

QString XrefVariant(const QString &xref)
{
    return QString::fromLatin1(XrefVariant(xref.toLatin1()));
}

namespace
{

QString XrefOf(const TMyData *record)
{
    return QString::fromLatin1(record->GetXref());
}

QString XrefOf(const TPerson *person)
{
    return QString::fromLatin1(person->GetXref());
}

QString NameOf(const TPerson *person)
{
    return person ? person->GetPrimaryName() : QString();
}

/// The xrefs of a record type in list order, taken before a walk that may delete records.
QByteArrayList XrefsOf(const TAllData &db, const char *type)
{
    // Stays empty when the file has no list for this type, which the walks take as nothing to do.
    QByteArrayList xrefs;
    if (const TRecordList *list = db.GetRecordList(type)) {
        xrefs.reserve(list->Count());
        for (int i = 0; i < list->Count(); ++i)
            xrefs.append(list->XrefAt(i));
    }
    return xrefs;
}

/// A HUSB, WIFE or CHIL entry as the log names it: "name (xref)", or the xref alone.
QString EntryText(const TAllData &db, const TMyData *entry)
{
    const TPerson *person = db.FindPerson(QStringView(entry->GetValue()));
    return person ? person->GetPrimaryName() + QStringLiteral(" (") + entry->GetValue() + u')' : entry->GetValue();
}

/// A line of the repair's log in the words of the language, its pieces filled in.
QString LogTextByKey(const char *key, std::initializer_list<TFormatArg> args)
{
    return FormatText(GetLangText(key), args);
}

bool ContainsNoCase(const QStringList &list, const QString &value)
{
    return list.contains(value, Qt::CaseInsensitive);
}

} // namespace

// The hooks may be left empty; each is tested before it is called. Without the progress hooks the
// repair runs silently, and without AskGenders a contradiction between sexes counts as a cancelled
// question.
TFamilyLinkRepair::TFamilyLinkRepair(TAllData &db, QStringList &log, TFamilyRepairHooks hooks)
    : m_db(db), m_log(log), m_hooks(std::move(hooks))
{
}

// Takes the record out of the database and frees it. The xref is read first because it is needed
// for the removal. The caller's pointer is dead afterwards: RepairChildEntries reports this by its
// removed flag, and RemoveMissingPartners leaves its inner loop.
void TFamilyLinkRepair::RemoveFamily(TMyData *family)
{
    const QByteArray xref = family->GetXref();
    m_db.RemoveRecord("FAM", xref);
    delete family;
}

// Maps the case-folded xref of a family to the persons whose FAMC or FAMS line names it: a person
// @I1@ with FAMS @F3@ is listed under "@f3@". IsEmptyFamily asks this map instead of searching the
// persons for each family. It is not kept up to date while links change, so Run builds it again
// before the fifth walk.
void TFamilyLinkRepair::CollectFamilyNamers()
{
    m_familyNamers.clear();
    // A family is named by its partners and children: the keys are about as many as the
    // families, and a table made that large at once is not rebuilt over and over as it fills.
    if (const TRecordList *families = m_db.GetRecordList("FAM"))
        m_familyNamers.reserve(families->Count());
    for (const QByteArray &xref : XrefsOf(m_db, "INDI")) {
        TPerson *person = m_db.FindPerson(QByteArrayView(xref));
        if (!person)
            continue;
        for (const char *tag : {"FAMC", "FAMS"})
            for (int n = person->GetTagCount(tag) - 1; n >= 0; --n)
                if (TMyData *entry = person->GetNthTagNode(tag, n))
                    m_familyNamers[entry->GetValue().toCaseFolded()].append(QString::fromLatin1(xref));
    }
}

// Logs a case the repair does not decide. It is counted apart from the repairs: Run adds it to its
// result, but it does not mark the file as changed.
void TFamilyLinkRepair::LeaveForUser(const QString &line)
{
    Log(line);
    ++m_unresolved;
}

// Tells whether a family may be deleted. One entry or none is not enough: a person who names the
// family without being entered in it keeps it alive, as that line may be the last trace of the
// relationship. If @F3@ holds just CHIL @I1@ while @I2@ has FAMS @F3@, the family stays, and in
// the first walk this leaves RepairPersons the chance to enter @I2@.
bool TFamilyLinkRepair::IsEmptyFamily(TMyData *family)
{
    if (!family->HasAtMostOneEntry())
        return false;
    const auto namers = m_familyNamers.constFind(XrefOf(family).toCaseFolded());
    if (namers == m_familyNamers.constEnd())
        return true;
    for (const QString &xref : *namers) {
        TPerson *person = m_db.FindPerson(QStringView(xref));
        // The map may be older than the last deletions, so a person no longer found does not
        // count.
        if (!person)
            continue;
        bool isEntry = false;
        for (const char *tag : {"HUSB", "WIFE", "CHIL"})
            isEntry = isEntry || family->FindChildWithValue(tag, xref);
        if (!isEntry) {
            Log(NameOf(person) + QStringLiteral(" (") + xref + QStringLiteral("): ") +
                LogTextByKey("RepairFamilyKeptNamed", {XrefOf(family)}));
            return false;
        }
    }
    return true;
}

void TFamilyLinkRepair::Phase(const QString &caption, int total, int phase)
{
    if (m_hooks.ShowProgress)
        m_hooks.ShowProgress(caption);
    if (m_hooks.SetTotal)
        m_hooks.SetTotal(total);
    // Sets the bar to its first step: total - (total - 1) is 1.
    Step(total, total - 1, phase);
}

// The walks run from the last index to the first, while the bar has to grow: with 10 records,
// index 9 gives 1 and index 0 gives 10. The 5 is the number of walks that share the bar.
void TFamilyLinkRepair::Step(int total, int index, int phase)
{
    if (m_hooks.SetProgress)
        m_hooks.SetProgress(total - index, phase, 5);
}

// ---- the steps of one record -------------------------------------------------------------

TMyData *TFamilyLinkRepair::FindBackEntry(TMyData *family, const QByteArray &tag1, const QByteArray &tag2,
                                          const QString &xref) const
{
    // An empty tag means there is no such place to look: a parent link passes CHIL alone, a
    // partner link HUSB and WIFE. If the xref stands under both tags, the entry of tag1 is the one
    // returned.
    TMyData *found = tag1.isEmpty() ? nullptr : family->FindChildWithValue(tag1, xref);
    if (!found && !tag2.isEmpty())
        found = family->FindChildWithValue(tag2, xref);
    return found;
}

// Checks one HUSB, WIFE or CHIL line against the person's line back (backTag) and returns true if
// something was changed. The order matters: a link that already fits is left alone, then the other
// spelling of the xref is tried, and only then is a line deleted or added. The entry is passed by
// reference and set to null when it is deleted, because RepairFamily goes on using its husband and
// wife pointers.
bool TFamilyLinkRepair::RepairFamilyEntry(TMyData *family, TMyData *&entry, const QByteArray &backTag)
{
    if (!entry)
        return false;
    const QString f = XrefOf(family);
    const QString v = entry->GetValue();
    const QString tag = entry->GetTag();
    const QString t = QString::fromLatin1(backTag);
    TPerson *p = m_db.FindPerson(QStringView(v));
    if (p && p->FindChildWithValue(backTag, f))
        return false;
    const bool hasX = v.contains(u'X');
    const QString s = XrefVariant(v);
    // The other spelling of the family's xref, chosen by the person's: an entry @XI5@ in family
    // @F3@ looks for @XF3@, an entry @I5@ in family @XF3@ looks for @F3@.
    const QString s2 = hasX ? QStringLiteral("@X") + f.mid(1) : QStringLiteral("@") + f.mid(2);
    if (TPerson *p2 = m_db.FindPerson(QStringView(s))) {
        // The variant person already names this family, so the entry had the wrong spelling and
        // takes the other one.
        if (p2->FindChildWithValue(backTag, f)) {
            entry->SetValue(s);
            Log(NameOf(p2) + QStringLiteral(": ") + LogTextByKey("RepairLinkCorrected", {tag + u' ' + s}));
            return true;
        }
        // The entry pointing back under the family's other xref: on the person itself the
        // family keeps the person's xref; only on the variant person does it take the variant.
        TMyData *back = nullptr;
        TPerson *holder = nullptr;
        if (p && !hasX && (back = p->FindChildWithValue(backTag, s2)))
            holder = p;
        else if ((back = p2->FindChildWithValue(backTag, s2)))
            holder = p2;
        // A variant person exists, but no line back was found under either spelling. The entry
        // stays, even if its own person is missing; the later walks over children, partner links
        // and missing partners deal with it.
        if (!holder)
            return false;
        if (holder == p2)
            entry->SetValue(s);
        // The person's line is turned to the family as it is spelled. For CHIL @I5@ in @XF3@, with
        // @I5@ holding FAMC @F3@ and @XI5@ in the file too, the person's line becomes FAMC @XF3@.
        back->SetValue(f);
        Log(NameOf(holder) + QStringLiteral(": ") + LogTextByKey("RepairLinkCorrected", {t + u' ' + f}));
        return true;
    }
    // Neither spelling leads to a person here, since the branch above returns whenever the variant
    // exists. There is nothing to link to, so the line goes.
    if (!p) {
        Log(LogTextByKey("RepairLinkDeleted", {f + QStringLiteral(": ") + tag + u' ' + v}));
        delete entry;
        entry = nullptr;
        return true;
    }
    // Tried before a second FAMC is added: if the child's other family is the missing half of this
    // one, the couple is joined there and this CHIL line is no longer needed.
    if (backTag == "FAMC" && p->CountTagChildren("FAMC") >= 1 && !hasX && JoinHalfFamilies(p, family)) {
        Log(LogTextByKey("RepairLinkDeleted", {f + QStringLiteral(": ") + tag + u' ' + v}));
        delete entry;
        entry = nullptr;
        return true;
    }
    // The person lacks the link back; a child of another family keeps this one as a
    // further parent family (adoption, foster family) rather than losing the CHIL line.
    QStringList otherParents;
    // Collected before the new FAMC is added, so that the log names just the parents the child had
    // before.
    if (backTag == "FAMC")
        for (int n = 0; n < p->GetTagCount("FAMC"); ++n)
            if (const TMyData *other = p->GetNthTagNode("FAMC", n))
                otherParents.append(QStringLiteral("FAMC ") + other->GetValue());
    p->AddValueAt(backTag, f);
    const QString head = NameOf(p) + QStringLiteral(" (") + XrefOf(p) + QStringLiteral("): ");
    Log(head + LogTextByKey("RepairLinkAdded", {t + u' ' + f}));
    if (!otherParents.isEmpty())
        Log(head + LogTextByKey("RepairFurtherParents", {f, otherParents.join(QStringLiteral(", "))}));
    return true;
}

// Joins two families that each know one parent of the same single child. With @F1@ holding HUSB
// @I1@ and CHIL @I5@, and the family at hand @F2@ holding WIFE @I2@ and CHIL @I5@, the wife is
// entered in @F1@ and gets FAMS @F1@. The child's own link stays as it is, and the caller then
// deletes the CHIL line of @F2@.
bool TFamilyLinkRepair::JoinHalfFamilies(TPerson *child, TMyData *family)
{
    // With a second parent link or with brothers and sisters in either family, it would no longer
    // be plain that the halves belong together, so nothing is joined.
    if (child->CountTagChildren("FAMC") != 1 || CountChildrenWithTag(family, "CHIL") != 1)
        return false;
    TMyData *d = child->GetFirstParentFamily();
    if (!d || d == family || CountChildrenWithTag(d, "CHIL") != 1)
        return false;
    TPerson *h1 = nullptr, *w1 = nullptr, *h2 = nullptr, *w2 = nullptr;
    family->GetPartners(h1, w1);
    d->GetPartners(h2, w2);
    TPerson *moved = nullptr;
    // The halves must complete each other: one family with just a wife, the other with just a
    // husband. Two husbands, two wives or a family already complete end the attempt before
    // anything is written.
    if (!h1 && w1 && h2 && !w2) {
        d->AddValueAt("WIFE", XrefOf(w1));
        moved = w1;
    } else if (h1 && !w1 && !h2 && w2) {
        d->AddValueAt("HUSB", XrefOf(h1));
        moved = h1;
    } else {
        return false;
    }
    moved->AddValueAt("FAMS", XrefOf(d));
    Log(LogTextByKey("RepairHalfFamiliesJoined", {XrefOf(family), XrefOf(d)}));
    return true;
}

// Tries the other spelling of a CHIL xref when both spellings are persons in the file. The entry
// is kept if its person already has this couple as parents; a missing parent matches a missing
// partner here.
bool TFamilyLinkRepair::RepairChildEntryVariant(TMyData *family, TMyData *entry)
{
    if (!entry)
        return false;
    const QString v = entry->GetValue();
    TPerson *p = m_db.FindPerson(QStringView(v));
    if (!p)
        return false;
    TPerson *h = nullptr, *w = nullptr;
    family->GetPartners(h, w);
    if (p->GetFather() == h && p->GetMother() == w)
        return false;
    const QString s = XrefVariant(v);
    TPerson *p2 = m_db.FindPerson(QStringView(s));
    if (!p2)
        return false;
    // The variant is taken if its parents are this couple, or if the family's xref has the X and
    // the entry's has not: CHIL @I5@ in family @XF3@ then becomes CHIL @XI5@.
    if ((p2->GetFather() == h && p2->GetMother() == w) ||
        (!v.contains(u'X') && XrefOf(family).contains(u'X'))) {
        entry->SetValue(s);
        Log(NameOf(p2) + QStringLiteral(": ") +
            LogTextByKey("RepairLinkCorrected", {entry->GetTag() + u' ' + s}));
        return true;
    }
    return false;
}

// Gives husband and wife the FAMS line they lack. If both places hold the same person, the second
// round finds the line just added and adds no other.
int TFamilyLinkRepair::AddMissingPartnerLinks(TMyData *family)
{
    TPerson *h = nullptr, *w = nullptr;
    family->GetPartners(h, w);
    const QString f = XrefOf(family);
    int added = 0;
    for (TPerson *partner : {h, w}) {
        if (!partner || partner->FindChildWithValue("FAMS", f))
            continue;
        partner->AddValueAt("FAMS", f);
        Log(NameOf(partner) + QStringLiteral(" (") + XrefOf(partner) + QStringLiteral("): ") +
            LogTextByKey("RepairLinkAdded", {QStringLiteral("FAMS ") + f}));
        ++added;
    }
    return added;
}

// Checks a person's FAMS or FAMC line against the family it names. An empty tag2 marks a parent
// link; a partner link passes HUSB and WIFE. True means something was repaired or logged as such.
// The entry may have been deleted by then, so the caller must not use it after the call.
bool TFamilyLinkRepair::RepairPersonFamilyLink(TPerson *person, TMyData *entry, const QByteArray &tag1,
                                               const QByteArray &tag2)
{
    if (!entry)
        return false;
    const QString p = XrefOf(person);
    const QString q = XrefVariant(p);
    const QString v = entry->GetValue();
    const QString tag = entry->GetTag();
    const QString head = NameOf(person) + QStringLiteral(" (") + p + QStringLiteral("): ");
    if (TMyData *family = m_db.FindRecord("FAM", QStringView(v))) {
        if (FindBackEntry(family, tag1, tag2, p))
            return false;
        // The family lists the person under the other spelling. The person's own xref is the right
        // one, so the family's line is changed and not the person's.
        if (TMyData *m = FindBackEntry(family, tag1, tag2, q)) {
            Log(head + LogTextByKey("RepairLinkCorrected", {m->GetTag() + u' ' + q}));
            m->SetValue(p);
            return true;
        }
        if (!tag2.isEmpty() && family->FindChildWithValue("CHIL", p)) {
            // A child of the family that names it as its own: the child's line is the wrong
            // one, even where a partner's place is free; the family and its partners stay.
            Log(head + LogTextByKey("RepairChildNotPartner", {tag + u' ' + v}));
            delete entry;
            return true;
        }
        // Picks the place to enter the person: CHIL for a parent link, WIFE for a woman, HUSB for
        // a man. Without a known sex it is the first free place: with HUSB taken and WIFE free it
        // is WIFE, and with both taken the slot stays empty.
        QByteArray slot = tag1;
        if (!tag2.isEmpty()) {
            const int sex = person->GetSex();
            if (sex == SexFemale)
                slot = tag2;
            else if (sex != SexMale)
                slot = !family->FindChild(tag1) ? tag1 : !family->FindChild(tag2) ? tag2 : QByteArray();
            if (slot.isEmpty() || family->FindChild(slot)) {
                // The partner's place is taken: a second HUSB or WIFE would only be deleted
                // again, so the link is left for the user, with the partners entered.
                QStringList entered;
                // For a known sex this names the one entry in the way; for an unknown sex, where
                // the slot is empty, it names both.
                for (const QByteArray &taken : {tag1, tag2})
                    if ((slot.isEmpty() || slot == taken) && family->FindChild(taken))
                        entered.append(EntryText(m_db, family->FindChild(taken)));
                LeaveForUser(head + LogTextByKey("RepairPartnerTaken",
                                                 {entered.join(QStringLiteral(", ")), tag + u' ' + v}));
                // Already counted by LeaveForUser; returning true would count it a second time as
                // a repair.
                return false;
            }
        }
        family->AddValueAt(slot, p);
        // A person without a known sex takes the free place instead of losing the link.
        const bool sexUnknown = !tag2.isEmpty() && person->GetSex() != SexMale && person->GetSex() != SexFemale;
        Log(head + LogTextByKey(sexUnknown ? "RepairEntryRestoredSexUnknown" : "RepairEntryRestored",
                                {QString::fromLatin1(slot), tag + u' ' + v}));
        return true;
    }
    const QString b = XrefVariant(v);
    // The named family is missing, but one under the other spelling exists. The person's line is
    // turned to it if that family lists the person under either spelling.
    if (TMyData *family2 = m_db.FindRecord("FAM", QStringView(b))) {
        if (FindBackEntry(family2, tag1, tag2, p)) {
            entry->SetValue(b);
            Log(head + LogTextByKey("RepairLinkDeleted", {tag + u' ' + b}));
            return true;
        }
        if (TMyData *m = FindBackEntry(family2, tag1, tag2, q)) {
            // Both sides are wrong: the person's line takes the family's real xref, and the
            // family's line takes the person's.
            entry->SetValue(b);
            m->SetValue(p);
            Log(head + LogTextByKey("RepairLinkCorrected", {m->GetTag() + u' ' + p}));
            return true;
        }
        Log(head + LogTextByKey("RepairLinkDeleted", {tag + u' ' + v}));
        // The other family does not know this person, so the line is not turned to it on the
        // strength of the spelling alone.
        delete entry;
        return true;
    }
    Log(head + LogTextByKey("RepairMissingFamily", {v}));
    // Neither spelling leads to a family, so one is made under the xref the line names. Another
    // person with a line to the same xref then finds it in this walk and is entered too.
    TMyData *created = m_db.CreateRecord("FAM", v.toLatin1());
    if (!created)
        return true;
    // The new family is empty, so there is no taken place to mind; anyone not marked as male goes
    // under WIFE.
    const QByteArray slot = tag1 == "CHIL"                ? QByteArray("CHIL")
                            : person->GetSex() == SexMale ? "HUSB"
                                                          : "WIFE";
    created->AddValueAt(slot, p);
    // The log line waits with the family, because it is not known before the end of the walk
    // whether a second person joins it. DropCreatedFamilies decides that.
    CreatedFamilies.append({head + LogTextByKey("RepairFamilyCreated", {v}), created});
    return true;
}

// ---- the run ----------------------------------------------------------------------------

int TFamilyLinkRepair::Run()
{
    // Cleared here, so that a second run does not carry over the open cases of the first.
    m_unresolved = 0;
    int total = 0;
    // Xrefs are compared as whole texts from here on, so trimming has to come before the first
    // comparison of links.
    if (const int n = m_db.TrimXrefValues(); n > 0) {
        Log(FormatLangTextOneOrMany("RepairLinkTrimmed", "RepairLinksTrimmed", n));
        total += n;
    }
    total += EmptySubmitters();
    // Needed before RepairFamilies, whose test for empty families reads this map.
    CollectFamilyNamers();
    total += RepairFamilies();
    total += RepairPersons();
    total += RepairChildVariants();
    total += JoinDuplicateFamilies();
    // The walks before changed, added and removed FAMS and FAMC entries.
    CollectFamilyNamers();
    total += RepairChildrenAndRoles();
    total += RemoveMissingPartners();
    if (m_hooks.CloseProgress)
        m_hooks.CloseProgress();
    // A repair in one pass can bring up work for the next, so the passes go on until one reports
    // nothing. The limit of nine ends the loop if the repairs never settle. Cancelling a question
    // holds for its own pass: if that pass repaired something else, the next one asks again.
    for (int pass = 1; pass <= 9; ++pass) {
        Log(FormatLangTextInt("RepairPass", pass));
        const int n = RepairPartnersAndChildLinks();
        total += n;
        if (n == 0)
            break;
    }
    if (total > 0)
        SetDataChanged(CurrentFamily(), true);
    if (m_hooks.ShowProgress)
        m_hooks.ShowProgress(GetLangText("FamilyCorrection"));
    // Comes after the passes, since these may leave lines that lead nowhere, such as a stray
    // partner entry that SettleSexes does not touch.
    if (const int n = m_db.DeleteNullLinks(&m_log); n > 0) {
        Log(n == 1 ? GetLangText("RepairNullLinkDeleted") : FormatLangTextCount("RepairNullLinksDeleted", n));
        SetDataChanged(CurrentFamily(), true);
        total += n;
    }
    if (const int n = m_db.RepairAllRecords(&m_log); n > 0) {
        Log(n == 1 ? GetLangText("RepairRepairMade") : FormatLangTextCount("RepairRepairsMade", n));
        SetDataChanged(CurrentFamily(), true);
        total += n;
        // Places are gone through again only if the records themselves were changed in this step.
        total += CleanUpPlaces();
    }
    if (m_hooks.CloseProgress)
        m_hooks.CloseProgress();
    // Open cases are added at the end, so that the result is zero only if nothing was repaired and
    // nothing was left to the user.
    return total + m_unresolved;
}

int TFamilyLinkRepair::EmptySubmitters()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "SUBM");
    // Runs over the copied xrefs, so deleting a record does not disturb the walk.
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        TMyData *record = m_db.FindRecord("SUBM", xrefs[i]);
        if (record && record->IsEmpty()) {
            Log(LogTextByKey("RepairEmptySubmitter", {XrefOf(record)}));
            delete record;
            ++total;
        }
    }
    return total;
}

int TFamilyLinkRepair::RepairFamilies()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "FAM");
    if (xrefs.isEmpty())
        return 0;
    Phase(GetLangText("FamilyCorrection"), int(xrefs.size()), 1);
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        Step(int(xrefs.size()), int(i), 1);
        // A family that has gone since the xrefs were copied is not found and is passed over.
        if (TMyData *family = m_db.FindRecord("FAM", xrefs[i]))
            total += RepairFamily(family);
    }
    return total;
}

// Repairs one family from its own lines: partners first, then children, then persons who hold two
// places, and last the test whether anything is left. The husband and wife pointers are used to
// the end, so each step that deletes one of these lines also sets its pointer to null.
int TFamilyLinkRepair::RepairFamily(TMyData *family)
{
    int total = 0;
    const QString f = XrefOf(family);
    TMyData *husband = family->FindChild("HUSB");
    total += RepairFamilyEntry(family, husband, "FAMS") ? 1 : 0;
    TMyData *wife = family->FindChild("WIFE");
    total += RepairFamilyEntry(family, wife, "FAMS") ? 1 : 0;
    if (husband && wife && husband->GetValue() == wife->GetValue()) {
        const QString value = husband->GetValue();
        Log(LogTextByKey("RepairSamePartners", {value, f}));
        ++total;
        if (TPerson *person = m_db.FindPerson(QStringView(value))) {
            // The same person stands as husband and wife. A woman keeps the WIFE line, anyone else
            // the HUSB line; the exchange sets the pointer to null, so that the loop over the
            // partners below skips it.
            if (person->GetSex() == SexFemale)
                delete std::exchange(husband, nullptr);
            else
                delete std::exchange(wife, nullptr);
        }
    }
    // Runs backwards, because RepairFamilyEntry may delete the line at k, and the lines still to
    // come then keep their index.
    for (int k = family->GetChildCount() - 1; k >= 0; --k) {
        TMyData *child = family->GetChild(k);
        if (child && child->GetTag() == "CHIL")
            total += RepairFamilyEntry(family, child, "FAMC") ? 1 : 0;
    }
    // A partner cannot be a child of the same family. With HUSB @I1@ and CHIL @I1@ the partnership
    // is believed: the CHIL line goes, and so does the person's FAMC line to this family.
    for (TMyData *partner : {husband, wife}) {
        if (!partner)
            continue;
        const QString value = partner->GetValue();
        TMyData *own = family->FindChildWithValue("CHIL", value);
        if (!own)
            continue;
        delete own;
        ++total;
        if (TPerson *person = m_db.FindPerson(QStringView(value))) {
            Log(NameOf(person) + QStringLiteral(": ") + GetLangText("RepairOwnChild"));
            // If the person has no such line, the search gives null and the delete does nothing.
            delete person->FindChildWithValue("FAMC", f);
        }
    }
    QSet<QString> seen; // the values met, case folded: not searched for once a line
    // As the walk runs backwards, the last of several equal CHIL lines stays and the earlier ones
    // go. Values that differ only in upper and lower case count as equal.
    for (int k = family->GetChildCount() - 1; k >= 0; --k) {
        TMyData *child = family->GetChild(k);
        if (!child || child->GetTag() != "CHIL")
            continue;
        const QString value = child->GetValue();
        const QString folded = value.toCaseFolded();
        if (seen.contains(folded)) {
            Log(LogTextByKey("RepairDoubleChild", {value, f}));
            delete child;
            ++total;
        } else {
            seen.insert(folded);
        }
    }
    // Stands last because the steps above may have taken the lines away. The xref was copied into
    // f, and family must not be used after this block.
    if (IsEmptyFamily(family)) {
        Log(LogTextByKey("RepairFamilyDeleted", {f}));
        RemoveFamily(family);
        ++total;
    }
    return total;
}

int TFamilyLinkRepair::RepairPersons()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "INDI");
    // Filled by RepairPersonFamilyLink during the walk and settled by DropCreatedFamilies right
    // after it.
    CreatedFamilies.clear();
    if (!xrefs.isEmpty()) {
        Phase(GetLangText("PersonCorrection"), int(xrefs.size()), 2);
        for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
            Step(int(xrefs.size()), int(i), 2);
            if (TPerson *person = m_db.FindPerson(QByteArrayView(xrefs[i])))
                total += RepairPerson(person);
        }
    }
    return total + DropCreatedFamilies();
}

int TFamilyLinkRepair::RepairPerson(TPerson *person)
{
    int total = 0;
    // One row for partnerships and one for parents: the person's tag, the log text for a repeated
    // line, and the places in the family where the person has to be entered.
    struct Links {
        const char *tag;
        const char *line;
        QByteArray tag1, tag2;
    };
    for (const Links &links : {Links{"FAMS", "RepairDoubleMarriageEntry", "HUSB", "WIFE"},
                               Links{"FAMC", "RepairDoubleParentsEntry", "CHIL", QByteArray()}}) {
        QStringList seen;
        // Backwards, because either branch may delete the entry at n. Of repeated lines the last
        // one stays, and it alone is checked against the family.
        for (int n = person->GetTagCount(links.tag) - 1; n >= 0; --n) {
            TMyData *entry = person->GetNthTagNode(links.tag, n);
            if (!entry)
                continue;
            // Copied before the repair, which may change the entry's value or delete the entry.
            const QString value = entry->GetValue();
            if (ContainsNoCase(seen, value)) {
                Log(LogTextByKey(links.line, {value, XrefOf(person)}));
                delete entry;
                ++total;
            } else {
                seen.append(value);
                total += RepairPersonFamilyLink(person, entry, links.tag1, links.tag2) ? 1 : 0;
            }
        }
    }
    return total + person->MergeDuplicateFacts(&m_log);
}

// Settles the families made for missing xrefs once the persons have all been visited. If @I1@ and
// @I2@ both name the missing @F9@, it has two entries and stays, and its log line is written now.
// If just @I1@ names it, it is removed again without that line; the person's own line is not
// touched here.
int TFamilyLinkRepair::DropCreatedFamilies()
{
    for (const auto &[line, family] : CreatedFamilies) {
        if (family->HasAtMostOneEntry())
            RemoveFamily(family);
        else
            Log(line);
    }
    const int total = int(CreatedFamilies.size());
    CreatedFamilies.clear();
    return total;
}

// The third walk. It comes after the first two have restored plain links, because the choice
// between two spellings is made by comparing parents.
int TFamilyLinkRepair::RepairChildVariants()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "FAM");
    if (xrefs.isEmpty())
        return 0;
    Phase(GetLangText("FamilyCorrection"), int(xrefs.size()), 3);
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        Step(int(xrefs.size()), int(i), 3);
        TMyData *family = m_db.FindRecord("FAM", xrefs[i]);
        if (!family)
            continue;
        for (int k = family->GetChildCount() - 1; k >= 0; --k)
            if (TMyData *child = family->GetChild(k); child && child->GetTag() == "CHIL")
                total += RepairChildEntryVariant(family, child) ? 1 : 0;
        // Follows the children, so that the partners of a family have their FAMS lines before the
        // next walk compares the families of each person.
        total += AddMissingPartnerLinks(family);
    }
    return total;
}

int TFamilyLinkRepair::JoinDuplicateFamilies()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "INDI");
    if (xrefs.isEmpty())
        return 0;
    Phase(GetLangText("DeleteDuplicateMarriages"), int(xrefs.size()), 4);
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        Step(int(xrefs.size()), int(i), 4);
        TPerson *person = m_db.FindPerson(QByteArrayView(xrefs[i]));
        if (!person)
            continue;
        total += JoinDuplicateFamiliesOf(person, false);
        // With a single parent link there is no pair to compare.
        if (person->CountTagChildren("FAMC") > 1)
            total += JoinDuplicateFamiliesOf(person, true);
    }
    return total;
}

// Compares each family of the person with those after it and merges the later one into the earlier
// if both are the same couple. With the families @F1@, @F2@ and @F3@, where the first and the last
// have the same couple, @F3@ goes into @F1@ and its record is removed. The parents flag chooses
// between the FAMC and the FAMS lines.
int TFamilyLinkRepair::JoinDuplicateFamiliesOf(TPerson *person, bool parents)
{
    const char *tag = parents ? "FAMC" : "FAMS";
    // The person's families in the order of the lines, taken again after every change: looked
    // up line by line, a person in thousands of families would walk its record for each pair.
    // With them what the test for one couple compares, read once for all pairs.
    QList<TMyData *> families;
    QList<TFamilyCouple> couples;
    TMyData *a = nullptr;
    TFamilyCouple couple;
    auto refresh = [&] {
        // With fewer than two lines there is no pair, and nothing needs to be looked up.
        const int lines = parents ? person->CountTagChildren("FAMC") : person->GetFamilyCount();
        families = lines < 2 ? QList<TMyData *>() : parents ? person->GetParentFamilies() : person->GetFamilies();
        couples.clear();
        if (families.size() < 2)
            return;
        couples.reserve(families.size());
        for (const TMyData *f : families)
            couples.append(TFamilyCouple(f));
        // The kept family may have changed through a merge, so its couple is read anew along with
        // the others.
        couple = TFamilyCouple(a);
    };
    refresh();
    auto count = [&] { return int(families.size()); };
    auto family = [&](int i) { return families[i]; };
    int total = 0;
    for (int i = 0; i < count() - 1; ++i) {
        a = family(i);
        couple = couples[i];
        int j = i + 1;
        while (a && j < count()) {
            TMyData *b = family(j);
            if (b == a) {
                Log(NameOf(person) + QStringLiteral(": ") +
                    LogTextByKey("RepairLinkDeleted", {QString::fromLatin1(tag) + u' ' + XrefOf(b)}));
                const bool deleted = person->DeleteValueAt(tag, XrefOf(b));
                refresh();
                // The repeated line could not be deleted. Going on would meet the same pair again
                // without end, so this family is given up.
                if (!deleted)
                    break;
                ++total;
                // The list is a new one, so the comparison starts again right behind the kept
                // family.
                j = i + 1;
            } else if (b && IsSameFamily(couple, couples[j])) {
                // Only a family whose contents went over is removed: nothing is lost.
                const bool merged = MergeData(CurrentFamily(), a, b);
                // Read again even after a refused merge, because the lists made before the call
                // may no longer fit the data.
                refresh();
                if (!merged) {
                    LeaveForUser(
                        NameOf(person) + QStringLiteral(" (") + XrefOf(person) + QStringLiteral("): ") +
                        LogTextByKey(parents ? "RepairDoubleParentsKept" : "RepairDoublePartnershipKept",
                                     {XrefOf(a) + u'/' + XrefOf(b)}));
                    // Moves past the refused pair, which would otherwise be tried again forever.
                    ++j;
                    continue;
                }
                Log(NameOf(person) + QStringLiteral(": ") +
                    LogTextByKey(parents ? "RepairDoubleParentsJoined" : "RepairDoublePartnershipJoined",
                                 {XrefOf(a) + u'/' + XrefOf(b)}));
                RemoveFamily(b);
                // Until this refresh the list still holds the pointer to the family just freed, so
                // nothing may read the list in between.
                refresh();
                ++total;
            } else {
                ++j;
            }
        }
    }
    return total;
}

int TFamilyLinkRepair::RepairChildrenAndRoles()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "FAM");
    if (xrefs.isEmpty())
        return 0;
    Phase(GetLangText("FamilyCorrection"), int(xrefs.size()), 5);
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        Step(int(xrefs.size()), int(i), 5);
        TMyData *family = m_db.FindRecord("FAM", xrefs[i]);
        if (!family)
            continue;
        bool removed = false;
        total += RepairChildEntries(family, removed);
        // The family has been freed, so neither its partner links nor its roles may be looked at.
        if (removed)
            continue;
        total += AddMissingPartnerLinks(family);
        total += RepairPartnerRoles(family);
    }
    return total;
}

// Goes through the CHIL lines once more after the merging. A line without a person is dropped, and
// a child lacking the line back gets it. The family may be freed on the way; removed then tells
// the caller to let go of its pointer.
int TFamilyLinkRepair::RepairChildEntries(TMyData *family, bool &removed)
{
    int total = 0;
    const QString f = XrefOf(family);
    TPerson *h = nullptr, *w = nullptr;
    family->GetPartners(h, w);
    for (int k = family->GetChildCount() - 1; k >= 0; --k) {
        TMyData *entry = family->GetChild(k);
        if (!entry || entry->GetTag() != "CHIL")
            continue;
        TPerson *child = m_db.FindPerson(QStringView(entry->GetValue()));
        bool drop = !child;
        if (child && !child->FindChildWithValue("FAMC", f)) {
            // The child already has this couple as its parents without a link to this family, so
            // the line here says nothing new. If @I5@ belongs to the couple through @F1@, its CHIL
            // line in @F2@ with the same couple is dropped.
            if (child->GetFather() == h && child->GetMother() == w) {
                drop = true;
            } else {
                child->AddValueAt("FAMC", f);
                Log(NameOf(child) + QStringLiteral(" (") + XrefOf(child) + QStringLiteral("): ") +
                    LogTextByKey("RepairLinkAdded", {QStringLiteral("FAMC ") + f}));
                ++total;
            }
        }
        if (!drop)
            continue;
        family->DeleteChildAndPrune(entry);
        ++total;
        // Tested after each dropped line, and the method returns at once, because the loop must
        // not go on over a freed family.
        if (IsEmptyFamily(family)) {
            Log(LogTextByKey("RepairFamilyDeleted", {f}));
            RemoveFamily(family);
            removed = true;
            return total;
        }
    }
    return total;
}

// Handles a family with two husbands and no wife, or two wives and no husband, by changing the
// role of one of them. The first keeps its role if its sex fits; otherwise the first is the one
// changed. With HUSB @I1@, a woman, and HUSB @I2@, the line of @I1@ becomes WIFE. A first person
// who is missing or has no known sex counts as not fitting.
int TFamilyLinkRepair::RepairPartnerRoles(TMyData *family)
{
    const int h = CountChildrenWithTag(family, "HUSB");
    const int w = CountChildrenWithTag(family, "WIFE");
    const bool twoWives = h == 0 && w == 2;
    if (!twoWives && !(h == 2 && w == 0))
        return 0;
    const char *tag = twoWives ? "WIFE" : "HUSB";
    TMyData *first = family->FindNthChild(tag, 0);
    TPerson *p = m_db.FindPerson(QStringView(first->GetValue()));
    const bool firstKeeps = p && p->GetSex() == (twoWives ? SexFemale : SexMale);
    family->FindNthChild(tag, firstKeeps ? 1 : 0)->SetTag(twoWives ? "HUSB" : "WIFE");
    Log((p ? NameOf(p) + QStringLiteral(" (") + XrefOf(p) + u')'
           : QStringLiteral("(") + first->GetValue() + u')') +
        QStringLiteral(": ") +
        LogTextByKey("RepairRoleChanged", {QString::fromLatin1(twoWives ? "WIFE" : "HUSB"),
                                           QString::fromLatin1(twoWives ? "HUSB" : "WIFE"), XrefOf(family)}));
    return 1;
}

// Deletes HUSB and WIFE lines whose person does not exist, such as those RepairFamilyEntry left
// because of a variant. Here a family with one entry or none goes without asking who still names
// it, unlike in IsEmptyFamily.
int TFamilyLinkRepair::RemoveMissingPartners()
{
    int total = 0;
    const QByteArrayList xrefs = XrefsOf(m_db, "FAM");
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        TMyData *family = m_db.FindRecord("FAM", xrefs[i]);
        if (!family)
            continue;
        for (const auto &[tag, line] :
             {std::pair{"HUSB", "RepairMissingHusband"}, std::pair{"WIFE", "RepairMissingWife"}}) {
            TMyData *entry = family->FindChild(tag);
            if (!entry || m_db.FindPerson(QStringView(entry->GetValue())))
                continue;
            Log(LogTextByKey(line, {entry->GetValue(), XrefOf(family)}));
            delete entry;
            ++total;
            if (family->HasAtMostOneEntry()) {
                // Every record the repair removes is named in the log.
                Log(LogTextByKey("RepairFamilyDeleted", {XrefOf(family)}));
                RemoveFamily(family);
                ++total;
                // The family is freed, so the WIFE round must not follow.
                break;
            }
        }
    }
    return total;
}

int TFamilyLinkRepair::CleanUpPlaces()
{
    // Every place that changes is logged, and each line counts as a repair.
    const qsizetype linesBefore = m_log.size();
    FillPlaceIndex(CurrentFamily(), true, &m_log);
    // Runs from the end and steps back first. That suits the erase below: it returns the place
    // behind the erased one, and the next step back lands on the entry before it, so none is
    // skipped.
    for (auto it = CurrentFamily().PlaceNameIndex.end(); it != CurrentFamily().PlaceNameIndex.begin();) {
        --it;
        TOrteBackList *entry = it->second.get();
        TMyData *record = entry && !entry->LocationXref.isEmpty()
                              ? m_db.FindRecord("_LOC", QByteArrayView(entry->LocationXref))
                              : nullptr;
        if (!record)
            continue;
        // Unused means that no event counts towards the place and its record holds nothing but the
        // name. A place with further data, such as a note, stays even if nothing uses it.
        if (entry->Count() == 0 && record->GetChildCount() == 1 && record->GetChild(0)->GetTag() == "NAME") {
            Log(LogTextByKey("RepairUnusedPlace", {record->GetChild(0)->GetValue(), XrefOf(record)}));
            // The log line is written before this, since entry belongs to the erased element and
            // record is freed next.
            it = CurrentFamily().PlaceNameIndex.erase(it);
            delete record;
            continue;
        }
        ApplyPlaceToEvents(CurrentFamily(), it->first, record, &m_log);
    }
    return int(m_log.size() - linesBefore);
}

// ---- the partner, sex and child-link pass ----------------------------------------------------

namespace
{

bool IsSameSexFamily(const TMyData *family)
{
    // Read without regard to case; a missing family counts as not marked.
    return family && family->GetValueAt("_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
}

// In an ordinary family two men or two women contradict, while an unknown sex fits anyone. In a
// family marked as same-sex any difference contradicts, even a man beside a person of unknown sex.
bool Contradicts(int s, int t, bool sameSex)
{
    return sameSex ? s != t : s == t && (s == SexMale || s == SexFemale);
}

// The chain comes from the open file, while records are looked up in m_db, so the repair has to be
// given the data of that same file.
TPerson *FirstPerson()
{
    return GetFirstPersonInChain(CurrentFamily());
}

} // namespace

// One pass over the person chain. Mixed-up parents are exchanged first, so that their roles are
// right before the sexes are compared. The conflicts are counted ahead of the first question,
// because the hook is given that number with the number of the question. Cancelling stops the
// partner checks of this pass, but the child links are still repaired.
int TFamilyLinkRepair::RepairPartnersAndChildLinks()
{
    if (m_hooks.ShowProgress)
        m_hooks.ShowProgress(GetLangText("FamilyCorrection"));
    // ExchangeMixedUpParents reports each person's Mark as progress against this count.
    const int count = NumberPersonsInChain(CurrentFamily());
    if (m_hooks.SetTotal)
        m_hooks.SetTotal(count);
    ExchangeMixedUpParents();
    const int conflicts = CountSexConflicts();
    int total = 0;
    int dialogs = 0;
    bool cancelled = false;
    for (TPerson *p = FirstPerson(); p && !cancelled; p = p->GetNext())
        total += RepairPartnerEntries(p, dialogs, conflicts, cancelled);
    for (TPerson *p = FirstPerson(); p; p = p->GetNext())
        total += RepairChildLinks(p);
    if (m_hooks.CloseProgress)
        m_hooks.CloseProgress();
    return total;
}

void TFamilyLinkRepair::ExchangeMixedUpParents()
{
    for (TPerson *p = FirstPerson(); p; p = p->GetNext()) {
        if (m_hooks.SetProgress)
            m_hooks.SetProgress(int(p->Mark), 1, 1);
        TMyData *family = p->GetFirstParentFamily();
        if (!family || ContainsTagWithValue(family, "_TYPE", QStringLiteral("same-sex")))
            continue;
        TPerson *father = p->GetFather();
        TPerson *mother = p->GetMother();
        // Exchanged only if the father is known to be a woman and the mother known to be a man.
        // With one sex unknown the roles may be right, so the family is left alone.
        if (!father || !mother || father->GetSex() != SexFemale || mother->GetSex() != SexMale)
            continue;
        // Father and mother were read before, so writing HUSB does not change what goes into WIFE.
        family->SetValueAt("HUSB", XrefOf(mother));
        family->SetValueAt("WIFE", XrefOf(father));
        Log(NameOf(family->GetHusband()) + QStringLiteral(" / ") + NameOf(family->GetWife()) +
            QStringLiteral(": ") + GetLangText("RepairRolesSwapped"));
    }
}

int TFamilyLinkRepair::CountSexConflicts() const
{
    int conflicts = 0;
    for (TPerson *p = FirstPerson(); p; p = p->GetNext()) {
        const int n = p->GetFamilyCount();
        for (int i = 0; i < n; ++i) {
            TPerson *q = p->GetPartner(i);
            if (!q)
                continue;
            TMyData *family = p->GetFamily(i);
            if (Contradicts(p->GetSex(), q->GetSex(), !family || IsSameSexFamily(family)))
                ++conflicts;
        }
    }
    return conflicts;
}

// Brings each family of the person down to one entry per role, then has the sexes settled. The
// number of families is asked anew in each round, because the person's own FAMS line may be among
// those deleted here.
int TFamilyLinkRepair::RepairPartnerEntries(TPerson *p, int &dialogs, int conflicts, bool &cancelled)
{
    int total = 0;
    for (int i = 0; i < p->GetFamilyCount() && !cancelled; ++i) {
        TMyData *family = p->GetFamily(i);
        if (family) {
            const QString f = XrefOf(family);
            const int h = CountChildrenWithTag(family, "HUSB");
            const int w = CountChildrenWithTag(family, "WIFE");
            // Both roles are filled and at least one twice. The first entry of each role stays:
            // with HUSB @I1@, HUSB @I3@ and WIFE @I2@, the line of @I3@ goes together with its
            // FAMS line.
            if (h >= 1 && w >= 1 && h + w >= 3) {
                for (const char *tag : {"HUSB", "WIFE"}) {
                    while (CountChildrenWithTag(family, tag) > 1) {
                        // Index 1 is the second entry; deleting it moves the next one up, until
                        // one is left.
                        TMyData *surplus = family->FindNthChild(tag, 1);
                        const QString value = surplus->GetValue();
                        Log(NameOf(p) + QStringLiteral(" / ...: ") +
                            LogTextByKey("RepairSurplusEntry", {QString::fromLatin1(tag), value}));
                        if (TPerson *r = m_db.FindPerson(QStringView(value)))
                            delete r->FindChildWithValue("FAMS", f);
                        delete surplus;
                        ++total;
                    }
                }
            } else if ((h == 2 && w == 0) || (h == 0 && w == 2)) {
                // Two entries share one role and the other is free, so the second takes the free
                // one whatever its sex. SettleSexes looks at the sexes right afterwards.
                const bool husbands = h == 2;
                family->FindNthChild(husbands ? "HUSB" : "WIFE", 1)->SetTag(husbands ? "WIFE" : "HUSB");
                Log(NameOf(p) + QStringLiteral(" / ...: ") +
                    LogTextByKey("RepairSecondEntry", {QString::fromLatin1(husbands ? "HUSB" : "WIFE"),
                                                       QString::fromLatin1(husbands ? "WIFE" : "HUSB")}));
                ++total;
            }
        }
        total += SettleSexes(p, i, dialogs, conflicts, cancelled);
    }
    return total;
}

// Makes sexes and roles of one couple agree. A person without a partner has just the role of the
// own line corrected; a couple whose sexes contradict the kind of family is put to the user. The
// cancelled flag ends the loops of the callers.
int TFamilyLinkRepair::SettleSexes(TPerson *p, int i, int &dialogs, int conflicts, bool &cancelled)
{
    TMyData *family = p->GetFamily(i);
    TPerson *q = p->GetPartner(i);
    if (!q) {
        if (!family)
            return 0;
        const int sex = p->GetSex();
        // The tag that would be wrong for this sex: a man alone under WIFE is moved to HUSB. With
        // no known sex neither role is wrong, and nothing is done.
        const char *from = sex == SexMale ? "WIFE" : sex == SexFemale ? "HUSB" : nullptr;
        TMyData *entry = from ? family->FindChild(from) : nullptr;
        // Only the person's own entry changes its role; a stray entry is left to the null-link walk.
        if (!entry || !entry->ValueEquals(XrefOf(p)))
            return 0;
        entry->SetTag(sex == SexMale ? "HUSB" : "WIFE");
        Log(NameOf(p) + QStringLiteral(" / ") +
            LogTextByKey("RepairLonePartner",
                         {QString::fromLatin1(sex == SexMale ? "WIFE" : "HUSB"),
                          QString::fromLatin1(sex == SexMale ? "HUSB" : "WIFE"), XrefOf(family)}));
        return 1;
    }
    const int s = p->GetSex();
    const int t = q->GetSex();
    const bool sameSex = IsSameSexFamily(family);
    if (!Contradicts(s, t, sameSex))
        return 0;
    // Filled with the present values; the hook changes the fields in place, and the comparisons
    // below find what the user altered.
    TGenderQuestion question{p->GetNameText(false), s, q->GetNameText(false), t, sameSex};
    ++dialogs;
    if (!m_hooks.AskGenders || !m_hooks.AskGenders(question, dialogs, conflicts)) {
        // No answer, or no hook to give one: the couple stays as it is.
        cancelled = true;
        return 0;
    }
    int total = 0;
    if (question.Sex1 != s) {
        Log(NameOf(p) + QStringLiteral(": ") + GetLangText("RepairSexCorrected"));
        ++total;
    }
    if (question.Sex2 != t) {
        Log(NameOf(q) + QStringLiteral(": ") + GetLangText("RepairSexCorrected"));
        ++total;
    }
    // Set after the comparisons with the old values, and before the roles are given out below,
    // which read the sex anew.
    p->SetSex(question.Sex1);
    q->SetSex(question.Sex2);
    // A couple without a family record has no marker and no roles to write.
    if (!family)
        return total;
    if (question.SameSex != sameSex) {
        const QString couple = NameOf(p) + QStringLiteral(" / ") + NameOf(q);
        if (question.SameSex) {
            family->SetValueAt("_TYPE", QStringLiteral("same-sex"));
            Log(couple + QStringLiteral(": ") + GetLangText("RepairSameSexSet"));
        } else {
            // The marker read without regard to case is the one taken back.
            delete family->FindChild("_TYPE");
            Log(couple + QStringLiteral(": ") + GetLangText("RepairSameSexTakenBack"));
        }
        ++total;
    }
    family->DeleteAt("HUSB");
    family->DeleteAt("WIFE");
    // A man as p takes HUSB, otherwise q does. For a woman p and a man q this gives HUSB q and
    // WIFE p; for two women q takes the HUSB line, so that both stay entered.
    const bool pIsHusband = p->GetSex() == SexMale;
    family->SetValueAt("HUSB", XrefOf(pIsHusband ? p : q));
    family->SetValueAt("WIFE", XrefOf(pIsHusband ? q : p));
    return total;
}

// Repairs the links between a person, its families and its parents, in an order where the later
// steps build on the earlier: repeated lines go first, missing lines are added next, then a
// marriage to an own parent is dealt with, and last the parents' lists of children are completed.
int TFamilyLinkRepair::RepairChildLinks(TPerson *p)
{
    int total = 0;
    const QString px = XrefOf(p);
    const int families = p->GetFamilyCount();
    for (int i = 0; i < families; ++i) {
        TMyData *family = p->GetFamily(i);
        if (!family)
            continue;
        QList<TPerson *> children;
        family->CollectChildPersons(children, nullptr);
        QHash<const TPerson *, bool> met; // the children before, not searched for once a child
        for (TPerson *c : std::as_const(children)) {
            // The exchange returns what was stored before: false at the first meeting, so the
            // child is passed over, and true at the second, so the repeated line is deleted.
            if (!c || !std::exchange(met[c], true))
                continue;
            family->DeleteValueAt("CHIL", XrefOf(c));
            Log(NameOf(p) + QStringLiteral(": ") +
                LogTextByKey("RepairWasDoubleChild", {NameOf(c), XrefOf(family)}));
            ++total;
        }
    }
    QList<TMyData *> seen;
    // Backwards, as deleting a line shortens the list; families already visited are those with a
    // higher index.
    for (int i = p->GetFamilyCount() - 1; i >= 0; --i) {
        TMyData *family = p->GetFamily(i);
        if (!family)
            continue;
        if (!seen.contains(family)) {
            seen.append(family);
            continue;
        }
        p->DeleteValueAt("FAMS", XrefOf(family));
        Log(NameOf(p) + QStringLiteral(": ") + LogTextByKey("RepairHadDoubleMarriage", {XrefOf(family)}));
        ++total;
    }
    // Looks from the child upwards, and at its first parent family alone. The loop below looks the
    // other way, from the families down to their children.
    if (TMyData *parents = p->GetFirstParentFamily(); parents && !parents->FindChildWithValue("CHIL", px)) {
        parents->AddValueAt("CHIL", px);
        Log(NameOf(p) + QStringLiteral(": ") + LogTextByKey("RepairChildEntryMissing", {XrefOf(parents)}));
        ++total;
    }
    for (int i = 0; i < p->GetFamilyCount(); ++i) {
        TMyData *family = p->GetFamily(i);
        if (!family)
            continue;
        const QString f = XrefOf(family);
        QList<TPerson *> children;
        family->CollectChildPersons(children, nullptr);
        for (TPerson *c : children) {
            if (c && !c->FindChildWithValue("FAMC", f)) {
                c->AddValueAt("FAMC", f);
                Log(NameOf(c) + QStringLiteral(": ") +
                    LogTextByKey("RepairLinkAdded", {QStringLiteral("FAMC ") + f}));
                ++total;
            }
        }
    }
    // Has to come before the loop below, which reads the parents anew: a father taken away here
    // must not get the child entered again.
    total += RepairMarriedParent(p);
    for (TPerson *parent : {p->GetFather(), p->GetMother()}) {
        if (parent && !parent->HasChild(p)) {
            parent->AddChild(p);
            Log(NameOf(parent) + QStringLiteral(": ") +
                LogTextByKey("RepairMissingChildEntered", {NameOf(p)}));
            ++total;
        }
    }
    return total;
}

// Takes apart the wrong partnership of p and x in p's family number i and returns the removed line
// as text for the log. An empty text means that nothing was changed.
QString TFamilyLinkRepair::UnlinkPartner(TPerson *p, int i, TPerson *x)
{
    TMyData *family = p->GetFamily(i);
    if (!family)
        return QString();
    const QString f = XrefOf(family);
    auto entryOf = [family](const QString &xref) {
        TMyData *entry = family->FindChildWithValue("HUSB", xref);
        return entry ? entry : family->FindChildWithValue("WIFE", xref);
    };
    QString link;
    TPerson *unlinked = p;
    // If @I5@ has FAMS @F1@ while @F1@ lists it merely as a child, the text is "FAMS @F1@" and p
    // loses its line. In a family @F7@ with HUSB @I1@ and WIFE @I5@, where x is @I1@, the text is
    // "@F7@: HUSB @I1@" and x is taken out.
    if (!entryOf(XrefOf(p))) {
        // p's line names a family of others (its parents' own): that line is the wrong one.
        link = QStringLiteral("FAMS ") + f;
    } else if (TMyData *entry = entryOf(XrefOf(x))) {
        // Put together before the entry is deleted, as it uses its tag and value.
        link = f + QStringLiteral(": ") + entry->GetTag() + u' ' + entry->GetValue();
        delete entry;
        unlinked = x;
    } else {
        return QString();
    }
    unlinked->DeleteValueAt("FAMS", f);
    // One family fewer can mean other children, so the list is made again from what is left.
    unlinked->RebuildChildList();
    return link;
}

// Deals with a person who is the partner of an own parent. Either the partnership or the
// parenthood must be wrong. If the two parents are partners of each other, the parenthood is
// believed and the partnership goes; otherwise the birth dates decide whether the parent is taken
// away. If they do not speak against it, nothing is changed.
int TFamilyLinkRepair::RepairMarriedParent(TPerson *p)
{
    TPerson *father = p->GetFather();
    TPerson *mother = p->GetMother();
    const bool mf = father && p->IsPartnerOf(father);
    const bool mm = mother && p->IsPartnerOf(mother);
    if (!mf && !mm)
        return 0;
    // x is the parent the person is partnered with, the father first if it is both; y is the other
    // parent, who may be missing.
    TPerson *x = mf ? father : mother;
    TPerson *y = mf ? mother : father;
    int total = 0;
    if (y && x->IsPartnerOf(y)) {
        // Only the wrong partnership goes: the family, its children and its other partner stay.
        for (const auto &[a, b] : {std::pair{p, x}, std::pair{x, p}}) {
            // Asked from both sides, because a link may stand on one side alone. If the first
            // round has already undone it, the index is negative and the second does nothing.
            if (const int i = a->GetFamilyIndexOfPartner(b); i >= 0) {
                const QString link = UnlinkPartner(a, i, b);
                if (link.isEmpty())
                    continue;
                Log(NameOf(a) + QStringLiteral(": ") + LogTextByKey("RepairMarriedOwnParent", {NameOf(b), link}));
                ++total;
            }
        }
        return total;
    }
    const TDateContext dates = CurrentDateContext();
    // A birth date kept as a text decides nothing.
    if (IsDateKeptAsText(dates, p->GetBirthDate()) || IsDateKeptAsText(dates, x->GetBirthDate()))
        return 0;
    int pd = 0, pm = 0, py = 0, xd = 0, xm = 0, xy = 0;
    DecodeDateText(dates, p->GetBirthDate(), pd, pm, py);
    DecodeDateText(dates, x->GetBirthDate(), xd, xm, xy);
    // Without both birth years no age can be worked out, so the parent stays.
    if (py <= 0 || xy <= 0)
        return 0;
    const TGeneralSettings &s = Settings().Allgemein;
    // The age of x when p was born, in years: born in 1900 and in 1940 gives about 40.
    const int a = YearsBetween(xd, xm, xy, pd, pm, py);
    const int sex = x->GetSex();
    // The parent is ruled out if born on or after the child's birth date, if younger than the
    // least age, or if older than the greatest age for its sex. With an unknown sex there is no
    // upper limit.
    const bool wrong = IsDateAfterOrEqual(xd, xm, xy, pd, pm, py) || a < s.PlausiMinAlterGeburt ||
                       (a > s.PlausiMaxAlterGeburtM && sex == SexMale) ||
                       (a > s.PlausiMaxAlterGeburtW && sex == SexFemale);
    if (!wrong)
        return 0;
    if (mf)
        p->SetFather(nullptr);
    else
        p->SetMother(nullptr);
    Log(NameOf(p) + QStringLiteral(": ") + LogTextByKey("RepairParentDeleted", {NameOf(x)}));
    ++total;
    // Taking the parent from the person may leave the person in the parent's list of children, so
    // the other side is checked and cut as well.
    if (x->GetChildIndex(p) >= 0) {
        x->UnlinkChild(p);
        Log(NameOf(x) + QStringLiteral(": ") + LogTextByKey("RepairChildDeleted", {NameOf(p)}));
        ++total;
    }
    return total;
}
