#include "model/RecordMerge.h"

#include "foundation/DateSort.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/FileHelpers.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/MergeServices.h"
#include "model/MergeValueRules.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonInternals.h"
#include "model/VerbatimValues.h"

#include <QList>

#include <memory>
#include <utility>

namespace
{

// One merge call per nesting level of the two trees (and per linked media
// record followed). Family data nests a handful of levels; trees nested deeper
// than this are not merged any further, and their nodes stay side by side.
constexpr int MergeDepthLimit = 100;

bool hasTag(const TMyData *node, const char *tag)
{
    return node->GetTag() == tag;
}

bool startsWithUnderscore(const TMyData *node)
{
    return node->GetTag().startsWith('_');
}

bool isInside(const TMyData *node, const TMyData *ancestor)
{
    for (const TMyData *n = node; n; n = n->GetParent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

/// Link lines that the child pairing leaves to the family step and step 7.
bool isLinkLine(const TMyData *node)
{
    if (node->GetKind() == ValueKind::PersonLink)
        return true;
    const TagId t = node->GetTagId();
    return t == KnownTag::FAMC || t == KnownTag::FAMS || t == KnownTag::HUSB || t == KnownTag::WIFE ||
           t == KnownTag::CHIL;
}

QString recordMergeXrefText(const QByteArray &xref)
{
    return QString::fromLatin1(xref);
}

TMyData *indiOf(const TPerson *person)
{
    return person ? person->GetIndiNode() : nullptr;
}

/// The person's direct child with the tag and value (exact); null when none.
TMyData *linkLine(const TPerson *person, const char *tag, const QString &value)
{
    return person ? person->FindChildWithValue(tag, value) : nullptr;
}

/// Deletes a person's link line that a merge makes double; what stands below it (a pedigree,
/// the primary-family mark) goes to the line kept, where that has no line of the tag yet.
void dropDoubleLinkLine(TMyData *dropped, TMyData *kept)
{
    if (!dropped)
        return;
    for (int i = dropped->GetChildCount() - 1; kept && i >= 0; --i) {
        TMyData *below = dropped->GetChild(i);
        if (below && !kept->FindChild(below->GetTag()))
            MoveNodeUnder(kept, below);
    }
    delete dropped;
}

/// Which events carry godparents and which marriage witnesses: the
/// christenings and marriages, and what the tag catalogue marks so.
bool bearsGodparents(const TMyData *event)
{
    if (hasTag(event, "CHR") || hasTag(event, "BAPM"))
        return true;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return event->GetLevel() == 1 && info && info->GetIndiTagFlag(event->GetTag(), TagFlag::Godparents);
}

bool bearsWitnesses(const TMyData *event)
{
    if (hasTag(event, "MARR"))
        return true;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return event->GetLevel() == 1 && info && info->GetFamTagFlag(event->GetTag(), TagFlag::Godparents);
}

/// The godparents and witnesses named by the source before the merge moves its
/// links. When the merge ends, each person's lists name the node (target or
/// source) that holds the person's link then, so no list keeps pointing at a
/// node the caller is about to delete.
class BackReferenceGuard
{
public:
    BackReferenceGuard(TMyData *target, TMyData *source) : m_target(target), m_source(source)
    {
        if (bearsGodparents(target)) {
            for (int i = 0; i < source->GetGodparentCount(); ++i)
                if (TPerson *p = source->GetGodparent(i))
                    m_godparents.append(p);
        }
        if (bearsWitnesses(target)) {
            for (int i = 0; i < source->GetWitnessCount(); ++i)
                if (TPerson *p = source->GetWitness(i))
                    m_witnesses.append(p);
        }
    }
    ~BackReferenceGuard()
    {
        for (TPerson *p : std::as_const(m_godparents)) {
            if (m_target->HasGodparent(p))
                p->AddGodparentEvent(m_target);
            if (m_source->HasGodparent(p))
                p->AddGodparentEvent(m_source);
            else
                p->RemoveGodparentEvent(m_source);
        }
        for (TPerson *p : std::as_const(m_witnesses)) {
            if (m_target->HasWitness(p))
                p->AddWitnessEvent(m_target);
            if (m_source->HasWitness(p))
                p->AddWitnessEvent(m_source);
            else
                p->RemoveWitnessEvent(m_source);
        }
    }

    BackReferenceGuard(const BackReferenceGuard &) = delete;
    BackReferenceGuard &operator=(const BackReferenceGuard &) = delete;

private:
    TMyData *m_target;
    TMyData *m_source;
    QList<TPerson *> m_godparents;
    QList<TPerson *> m_witnesses;
};

/// True when `part` stands in `whole` as whole words ("1862" in "abt. 1862", not "5.1.1900" in
/// "15.1.1900").
bool containsAsWords(const QString &whole, const QString &part)
{
    for (qsizetype at = whole.indexOf(part); at >= 0; at = whole.indexOf(part, at + 1)) {
        const qsizetype end = at + part.size();
        if ((at == 0 || whole.at(at - 1).isSpace()) && (end == whole.size() || whole.at(end).isSpace()))
            return true;
    }
    return false;
}

/// True when two date values cannot be one date: joined they would be a text, not a date.
/// Equal dates, dates the same once normalised, and a date that only adds a word to the other
/// ("abt. 1862" to "1862") can be one.
bool datesConflict(const TDateContext &context, const QString &t, const QString &s)
{
    if (t.isEmpty() || s.isEmpty() || t.compare(s, Qt::CaseInsensitive) == 0)
        return false;
    return !SameDateText(context, s, t) && !containsAsWords(s, t) && !containsAsWords(t, s);
}

/// True when the two facts have dates that cannot be one: such facts stay two facts.
bool factDatesConflict(const TDateContext &context, const TMyData *target, const TMyData *source)
{
    const TMyData *t = target->FindChildById(KnownTag::DATE);
    const TMyData *s = source->FindChildById(KnownTag::DATE);
    return t && s && datesConflict(context, t->GetValue(), s->GetValue());
}

int compareRdates(const TDateContext &context, const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;
    const QString ka = DateSortString(context, GedcomDateToDisplay(context, a));
    const QString kb = DateSortString(context, GedcomDateToDisplay(context, b));
    return ka.compare(kb, Qt::CaseInsensitive);
}

class Merger
{
public:
    Merger(TOpenFamily &family, TPersonList *sameFirst, TPersonList *sameSecond, TPersonList *distinctFirst,
           TPersonList *distinctSecond)
        : m_family(family), m_sameFirst(sameFirst), m_sameSecond(sameSecond), m_distinctFirst(distinctFirst),
          m_distinctSecond(distinctSecond), m_oneEvent(Settings().Allgemein.MergeToOneEvent)
    {
    }

    bool Merge(TMyData *target, TMyData *source)
    {
        if (!source || !target || target == source || isInside(target, source) || isInside(source, target))
            return false;
        if (m_depth >= MergeDepthLimit)
            return false;
        ++m_depth;
        bool merged;
        {
            BackReferenceGuard guard(target, source);
            merged = mergeNodes(target, source);
        }
        --m_depth;
        return merged;
    }

private:
    bool mergeNodes(TMyData *target, TMyData *source)
    {
        if (!source->GetParent() && hasTag(target, "FAM") && hasTag(source, "FAM") &&
            !mergeFamilyLinks(target, source))
            return false;
        // Two dates that cannot be one keep their facts apart: a joined date would be no date.
        if (target->GetParent() && factDatesConflict(m_family.Dates.Context(), target, source))
            return false;

        // Custom sub-records: equal values are one, differing ones stand side by side.
        if (target->GetParent() && startsWithUnderscore(target) && startsWithUnderscore(source) &&
            !hasTag(target, "_RUFNAME") && !hasTag(target, "_MARNM") && !hasTag(target, "_GODP") &&
            !hasTag(target, "_WITN")) {
            if (source->RawValue().equals(target->RawValue()))
                return true;
            if (source->GetParent() != target->GetParent())
                MoveNodeUnder(target->GetParent(), source);
            return false;
        }

        // An event known to have happened ("Y") without details adds nothing.
        if (target->ValueEquals(u"Y") || source->ValueEquals(u"Y")) {
            if (target->ValueEquals(u"Y") && !target->IsEmptyEx(false))
                target->SetValue(QString());
            if (source->ValueEquals(u"Y") && !source->IsEmptyEx(false))
                source->SetValue(QString());
            if (source->ValueEquals(u"Y"))
                return true;
            if (target->ValueEquals(u"Y") && target->SwapPosition(source))
                return true;
        }

        pairChildren(target, source);
        moveRemainingChildren(target, source);
        return mergeValues(target, source);
    }

    // ---- family records ------------------------------------------------------------------

    bool partnersMatch(TPerson *a, TPerson *b)
    {
        return a == b || IsPairInPairLists(a, b, m_sameFirst, m_sameSecond) ||
               CompareMergeCandidates(a, b, m_distinctFirst, m_distinctSecond) != 0;
    }

    void rememberSamePerson(TPerson *kept, TPerson *merged)
    {
        if (m_sameFirst)
            m_sameFirst->append(kept);
        if (m_sameSecond)
            m_sameSecond->append(merged);
    }

    void mergePartner(TMyData *target, TPerson *kept, TPerson *other, const char *role, const QString &sx,
                      const QString &tx)
    {
        if (kept && other) {
            if (kept != other) {
                rememberSamePerson(kept, other);
                delete linkLine(other, "FAMS", sx);
            }
            return;
        }
        if (!other)
            return;
        target->AddValueAt(role, recordMergeXrefText(PersonLinkXref(other)));
        if (TMyData *line = linkLine(other, "FAMS", sx)) {
            if (linkLine(other, "FAMS", tx))
                delete line;
            else
                line->SetValue(tx);
        } else if (!linkLine(other, "FAMS", tx)) {
            other->AddValueAt("FAMS", tx);
        }
    }

    /// The partners and children of two family records; false when the
    /// partners conflict (nothing changed then).
    bool mergeFamilyLinks(TMyData *target, TMyData *source)
    {
        TPerson *h1 = nullptr, *w1 = nullptr, *h2 = nullptr, *w2 = nullptr;
        target->GetPartners(h1, w1);
        source->GetPartners(h2, w2);
        if ((h1 && h2 && !partnersMatch(h1, h2)) || (w1 && w2 && !partnersMatch(w1, w2)))
            return false;
        const QString sx = recordMergeXrefText(source->GetXref());
        const QString tx = recordMergeXrefText(target->GetXref());
        mergePartner(target, h1, h2, "HUSB", sx, tx);
        mergePartner(target, w1, w2, "WIFE", sx, tx);

        TAllData *db = source->GetDatabase();
        for (int i = source->GetChildCount() - 1; i >= 0; --i) {
            const TMyData *link = source->GetChild(i);
            if (!link || link->GetTagId() != KnownTag::CHIL)
                continue;
            TPerson *c = db ? db->FindPerson(QStringView(link->GetValue())) : nullptr;
            if (!c)
                continue;
            TPerson *t = nullptr;
            for (int k = target->GetFamilyChildCount() - 1; k >= 0 && !t; --k) {
                TPerson *candidate = target->GetFamilyChild(k);
                if (candidate && CompareMergeCandidates(candidate, c, m_distinctFirst, m_distinctSecond) != 0)
                    t = candidate;
            }
            c->ClearLastParents();
            if (t) {
                if (t != c)
                    rememberSamePerson(t, c);
                dropDoubleLinkLine(linkLine(c, "FAMC", sx), t == c ? linkLine(c, "FAMC", tx) : nullptr);
                continue;
            }
            if (!ContainsTagWithValue(target, "CHIL", recordMergeXrefText(PersonLinkXref(c))))
                CopyNodeTree(target, link);
            TMyData *toSource = linkLine(c, "FAMC", sx);
            if (TMyData *toTarget = linkLine(c, "FAMC", tx))
                dropDoubleLinkLine(toSource, toTarget);
            else if (toSource)
                toSource->SetValue(tx);
            else
                c->AddValueAt("FAMC", tx);
        }
        return true;
    }

    // ---- child pairing ---------------------------------------------------------------------

    /// Merges s into c; on success deletes the node that then stands at s's
    /// former place: s, or the former c after an exchange, in which case s
    /// takes c's part.
    bool mergeAndDelete(TMyData *&c, TMyData *s)
    {
        if (c == s)
            return false;
        TMyData *from = s->GetParent();
        const int at = from ? from->IndexOfChild(s) : -1;
        if (!Merge(c, s))
            return false;
        TMyData *standing = from ? from->GetChild(at) : s;
        if (standing == s) {
            delete s;
        } else if (standing == c) {
            c = s;
            delete standing;
        }
        return true;
    }

    /// Calls act for each source child listed with the tag, as long as there
    /// are any; act answers whether it merged, deleted or moved that child.
    /// True when act did so at least once.
    template <class Act> bool forEachSourceChild(TMyData *source, TagId tag, Act &&act)
    {
        bool acted = false;
        int k = 0;
        while (TMyData *s = source->FindNthChildById(tag, k)) {
            if (act(s)) {
                acted = true;
                if (source->FindNthChildById(tag, k) == s)
                    ++k;
            } else {
                ++k;
            }
        }
        return acted;
    }

    bool deleteAllWithTag(TMyData *source, TagId tag)
    {
        return forEachSourceChild(source, tag, [](TMyData *s) {
            delete s;
            return true;
        });
    }

    void pairChildren(TMyData *target, TMyData *source)
    {
        for (int i = target->GetChildCount() - 1; i >= 0; --i) {
            TMyData *c = target->GetChild(i);
            if (c && !isLinkLine(c))
                pairChild(target, source, c);
        }
    }

    /// The rules for one child of the target, in order; the first that acts ends it.
    void pairChild(TMyData *target, TMyData *source, TMyData *c)
    {
        const TagId tag = c->GetTagId();
        const bool media = tag == KnownTag::OBJE;
        auto mergeWhen = [&](auto &&test) {
            return forEachSourceChild(source, tag,
                                      [&](TMyData *s) { return test(c, s) && mergeAndDelete(c, s); });
        };

        if (mergeWhen(NodesEqual))
            return;
        // The merged record's change date, number, restriction and identifier go: the record
        // that stays keeps its own (a second _UID would give one person two identities).
        if (tag == KnownTag::CHAN || tag == KnownTag::RIN || tag == KnownTag::_UID || hasTag(c, "RESN")) {
            if (deleteAllWithTag(source, tag))
                return;
        }
        if (tag == KnownTag::SEX) {
            if (TMyData *s = source->FindNthChildById(tag, 0)) {
                c->SetValue(MergeSexValue(c->GetValue(), s->GetValue()));
                delete s;
                return;
            }
        }
        if (tag == KnownTag::QUAY) {
            const bool acted = forEachSourceChild(source, tag, [&](TMyData *s) {
                c->SetValue(MergeNumberValue(c->GetValue(), s->GetValue()));
                delete s;
                return true;
            });
            if (acted)
                return;
        }
        if (hasTag(c, "_INET")) {
            const bool acted = forEachSourceChild(source, tag, [&](TMyData *s) {
                MergeInetRecords(m_family.Dates.Context(), c, s);
                delete s;
                return true;
            });
            if (acted)
                return;
        }
        if (tag == KnownTag::_TODO) {
            bool acted = false;
            while (TMyData *s = source->FindNthChildById(tag, 0)) {
                if (NodesEqual(c, s))
                    delete s;
                else
                    AttachNode(target, "_TODO", s);
                acted = true;
            }
            if (acted)
                return;
        }
        if (media && mergeMedia(c, source))
            return;
        if (tag == KnownTag::FILE) {
            const bool acted = forEachSourceChild(source, tag, [&](TMyData *s) {
                if (!c->HasChild("_CTYP") && s->HasChild("_CTYP"))
                    c->SetValueAt("_CTYP", s->GetValueAt("_CTYP"));
                delete s;
                return true;
            });
            if (acted)
                return;
        }
        if (!media && (mergeWhen(NodesCompatible) || mergeWhen(NodesSimilar) || mergeWhen(EventsMatch)))
            return;
        if (m_oneEvent)
            mergeToOneEvent(c, source, tag);
    }

    /// A media link's record for the comparison; a link naming no record is cleared.
    static TMyData *mediaStandIn(TMyData *node)
    {
        if (!node->ValueIsXref())
            return node;
        TAllData *db = node->GetDatabase();
        if (TMyData *record = db ? db->FindRecord("OBJE", node->GetValue()) : nullptr)
            return record;
        node->SetValue(QString());
        return node;
    }

    /// Source media of the same file as c. c is replaced by the record it
    /// links for the remaining rules of this child.
    bool mergeMedia(TMyData *&c, TMyData *source)
    {
        TMyData *const link = c;
        c = mediaStandIn(c);
        const QString path = MediaFoundPath(m_family, c);
        if (path.isEmpty())
            return false;
        return forEachSourceChild(source, KnownTag::OBJE, [&](TMyData *s) {
            TMyData *standIn = mediaStandIn(s);
            if (standIn == c) {
                // The same record linked twice: only the second link goes.
                delete s;
                return true;
            }
            const QString otherPath = MediaFoundPath(m_family, standIn);
            if (otherPath.isEmpty() || !AreFilesIdentical(path, otherPath))
                return false;
            if (standIn == s && c == link)
                return mergeAndDelete(c, s);
            if (standIn != s) {
                // A linked record may serve other links: a copy of it is merged,
                // the record itself stays as it is.
                std::unique_ptr<TMyData> copy(CloneNodeTree(standIn));
                if (!Merge(c, copy.get()))
                    return false;
            } else if (!Merge(c, s)) {
                return false;
            }
            delete s;
            return true;
        });
    }

    void mergeToOneEvent(TMyData *c, TMyData *source, TagId tag)
    {
        const bool media = tag == KnownTag::OBJE;
        forEachSourceChild(source, tag, [&](TMyData *s) {
            if (c->ValueIsXref() && !s->RawValue().equals(c->RawValue()))
                return false;
            if (!media)
                return CountSameTagSiblings(c) <= 1 && CountSameTagSiblings(s) <= 1 && mergeAndDelete(c, s);
            if (NodesEqual(c, s)) {
                delete s;
                return true;
            }
            return MediaFilesMatch(m_family, c, s) && mergeAndDelete(c, s);
        });
    }

    // ---- what is left of the source -------------------------------------------------------

    void noteOnAnchor(TMyData *target, const TMyData *from)
    {
        // A date goes into the note in the file's own form, not in the words it is shown in.
        const QString content = from->GetTagId() == KnownTag::DATE
                                    ? DisplayDateToGedcom(m_family.Dates.Context(), from->GetValue())
                                    : NodeContentText(from, QString());
        const QString text = JoinNonEmpty(MergeFactCaption(from), content, QStringLiteral(": "));
        if (TMyData *anchor = GetAnchorNode(target))
            anchor->AddValueAt("NOTE", text);
    }

    void dropLinkLine(TMyData *holder, const char *tag, const QString &value)
    {
        if (holder && holder->DeleteValueAt(tag, value))
            SetDataChanged(m_family, true);
    }

    void moveRemainingChildren(TMyData *target, TMyData *source)
    {
        TAllData *db = source->GetDatabase();
        const QString x = recordMergeXrefText(source->GetRoot()->GetXref());
        while (source->GetChildCount() > 0) {
            TMyData *r = source->GetChild(0);
            if (!r) {
                source->DeleteChildAt(0);
                continue;
            }
            const QByteArray listed = source->GetChildTagAnsi(0);
            if (listed == "HUSB" || listed == "WIFE" || listed == "CHIL") {
                TPerson *person = db ? db->FindPerson(QStringView(r->GetValue())) : nullptr;
                if (person && listed == "CHIL")
                    person->ClearLastParents();
                dropLinkLine(indiOf(person), listed == "CHIL" ? "FAMC" : "FAMS", x);
            } else if (listed == "FAMC" || listed == "FAMS") {
                TMyData *family = db ? db->FindRecord("FAM", QStringView(r->GetValue())) : nullptr;
                if (listed == "FAMC") {
                    dropLinkLine(family, "CHIL", x);
                } else {
                    dropLinkLine(family, "HUSB", x);
                    dropLinkLine(family, "WIFE", x);
                }
            } else if (!r->GetTag().isEmpty()) {
                TMyData *e = target->FindChild(r->GetTag());
                if (!e || IsRepeatableTag(e->GetTag())) {
                    MoveNodeUnder(target, r);
                    if (source->GetChild(0) == r)
                        break; // cannot move (never for the nodes MergeData accepts)
                    continue;
                }
                if (e->GetTagId() == KnownTag::DATE) {
                    // One date, or the other date in a note: two dates joined are no date.
                    if (!mergeValues(e, r))
                        noteOnAnchor(target, r);
                } else if (IsValueSubTag(e->GetTag())) {
                    e->SetValue(JoinNonEmpty(e->GetValue(), r->GetValue(), QStringLiteral(" ; ")));
                    // What stands below the joined value is kept with it.
                    while (r->GetChildCount() > 0) {
                        TMyData *below = r->GetChild(0);
                        if (below)
                            MoveNodeUnder(e, below);
                        if (r->GetChild(0) == below)
                            r->DeleteChildAt(0);
                    }
                } else if (!startsWithUnderscore(e)) {
                    noteOnAnchor(target, r);
                }
            }
            delete r;
        }
    }

    /// The target takes the source's value in the form it is kept in: a date kept as read from
    /// the file stays so, and is written back as read, not read as a date shown.
    static void takeValue(TMyData *target, const TMyData *source)
    {
        target->SetValue(source->GetValue());
        if (IsVerbatimValue(source))
            MarkVerbatimValue(target);
    }

    bool mergeValues(TMyData *target, TMyData *source)
    {
        const QString t = target->GetValue();
        const QString s = source->GetValue();
        if (s.isEmpty() || target->ValueEqualsIgnoringCase(s) || IsXref(t) || IsXref(s) ||
            target->GetTagId() == KnownTag::RIN)
            return true;
        if (t.isEmpty()) {
            takeValue(target, source);
        } else if (target->GetTagId() == KnownTag::DATE && SameDateText(m_family.Dates.Context(), s, t)) {
            if (s.size() > t.size())
                takeValue(target, source);
        } else if (target->GetTagId() == KnownTag::DATE && datesConflict(m_family.Dates.Context(), t, s)) {
            // Not joined into a text: the source's date stays with the source.
            return false;
        } else if (s.contains(t)) {
            takeValue(target, source);
        } else if (t.contains(s)) {
            // the target says it already
        } else if (IsValueSubTag(target->GetTag())) {
            target->SetValue(JoinNonEmpty(t, s, QStringLiteral(" ; ")));
        } else if (IsRepeatableTag(target->GetTag())) {
            if (TMyData *parent = target->GetParent())
                MoveNodeUnder(parent, source);
            return false;
        } else if (!startsWithUnderscore(target)) {
            noteOnAnchor(target, source);
        }
        return true;
    }

    TOpenFamily &m_family;
    TPersonList *m_sameFirst;
    TPersonList *m_sameSecond;
    TPersonList *m_distinctFirst;
    TPersonList *m_distinctSecond;
    bool m_oneEvent;
    int m_depth = 0;
};

} // namespace

bool MergeData(TOpenFamily &family, TMyData *target, TMyData *source, TPersonList *sameFirst,
               TPersonList *sameSecond, TPersonList *distinctFirst, TPersonList *distinctSecond)
{
    return Merger(family, sameFirst, sameSecond, distinctFirst, distinctSecond).Merge(target, source);
}

void MergeInetRecords(const TDateContext &dates, TMyData *target, TMyData *source)
{
    if (!target || !source)
        return;
    const int received = compareRdates(dates, target->GetValueAt("_RDATE"), source->GetValueAt("_RDATE"));
    if (received < 0) {
        target->SetValueAt("_RDATE", source->GetValueAt("_RDATE"));
        target->SetValueAt("_MHRM", source->GetValueAt("_MHRM"));
    }
    const int sent = compareRdates(dates, target->GetValueAt("_SDATE"), source->GetValueAt("_SDATE"));
    if (sent < 0) {
        target->SetValueAt("_SDATE", source->GetValueAt("_SDATE"));
        target->SetValueAt("_MHSM", source->GetValueAt("_MHSM"));
    }
    if (received <= 0 && sent <= 0)
        target->SetValueAt("_MHAV", source->GetValueAt("_MHAV"));
}

namespace
{

/// Lines of the family naming the source under one of the roles now name the
/// target; a family that names the target already loses the source's line.
void relinkFamily(TMyData *family, const QString &sx, const QString &tx,
                  std::initializer_list<const char *> roles)
{
    bool targetThere = false;
    for (const char *role : roles)
        targetThere = targetThere || family->FindChildWithValue(role, tx);
    for (int i = family->GetChildCount() - 1; i >= 0; --i) {
        TMyData *line = family->GetChild(i);
        bool named = false;
        for (const char *role : roles)
            named = named || (line && line->GetTag() == role && line->ValueEquals(sx));
        if (!named)
            continue;
        if (targetThere) {
            delete line;
        } else {
            line->SetValue(tx);
            targetThere = true;
        }
    }
}

void moveFamilyLines(TPerson *target, TPerson *source, const char *tag,
                     std::initializer_list<const char *> roles)
{
    TMyData *to = target->GetIndiNode();
    TMyData *from = source->GetIndiNode();
    const QString sx = recordMergeXrefText(PersonLinkXref(source));
    const QString tx = recordMergeXrefText(PersonLinkXref(target));
    for (int i = 0; i < from->GetChildCount();) {
        TMyData *line = from->GetChild(i);
        if (!line || line->GetTag() != tag) {
            ++i;
            continue;
        }
        if (TMyData *family = FamilyOfLink(line))
            relinkFamily(family, sx, tx, roles);
        if (to->FindChildWithValue(tag, line->GetValue()))
            delete line;
        else
            AttachNode(to, tag, line);
    }
}

} // namespace

bool MergePersonRecords(TOpenFamily &family, TPerson *target, TPerson *source, TPersonList *distinctFirst,
                        TPersonList *distinctSecond)
{
    if (!target || !source || target == source || !target->GetIndiNode() || !source->GetIndiNode())
        return false;
    moveFamilyLines(target, source, "FAMS", {"HUSB", "WIFE"});
    moveFamilyLines(target, source, "FAMC", {"CHIL"});
    target->ClearLastParents();
    source->ClearLastParents();
    target->RebuildChildList();
    source->RebuildChildList();
    return MergeData(family, target->GetIndiNode(), source->GetIndiNode(), nullptr, nullptr, distinctFirst,
                     distinctSecond);
}
