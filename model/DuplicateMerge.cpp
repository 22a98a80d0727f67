#include "model/DuplicateMerge.h"

#include "model/NodeUtilities.h"

#include "foundation/CommonHelpers.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/PairListIndex.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/PersonInternals.h"
#include "model/RecordMerge.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

// ---- the pairs

void TDuplicatePairs::ClearPairs()
{
    FirstPersons.clear();
    SecondPersons.clear();
    Lines.clear();
    Checked.clear();
}

bool TDuplicatePairs::IsPairListed(const TPerson *a, const TPerson *b) const
{
    return IsPairInPairLists(a, b, &FirstPersons, &SecondPersons);
}

void TDuplicatePairs::AddPair(TPerson *first, TPerson *second, const QString &line, bool checked)
{
    FirstPersons.append(first);
    SecondPersons.append(second);
    Lines.append(line);
    Checked.append(checked);
}

QString MergePersonDetails(TPerson *person)
{
    if (!person)
        return {};
    QStringList lines = person->BuildSummaryText().split(QStringLiteral("\r\n"));
    for (const auto &[key, parent] :
         {std::pair{"Father", person->GetFather()}, std::pair{"Mother", person->GetMother()}})
        if (parent)
            lines << UpperFirstChar(GetLangText(key)) + QStringLiteral(": ") +
                         GetPersonNameWithLifeSummary(parent);
    return lines.join(u'\n');
}

QByteArray UidKey(const QString &uid)
{
    QString text = uid.trimmed();
    if (text.size() == 36 && text.count(u'-') == 4)
        text.remove(u'-');
    return text.left(32).toUpper().toLatin1();
}

// ---- the search

namespace
{

QString pairLine(const QString &first, const QString &second)
{
    return first + QStringLiteral(" / ") + second;
}

QString pairLine(const TPerson *a, const TPerson *b)
{
    return pairLine(GetPersonNameWithLifeSummary(a), GetPersonNameWithLifeSummary(b));
}

/// The name pass: each person with every later one of its name that may share its birth year.
/// A person of many pairs is named in each of their lines: its half of the line is made once.
void pairNamesakes(const TOpenFamily &family, const TSameNameRuns &runs, TDuplicatePairs &pairs,
                   QSet<QPair<TPerson *, TPerson *>> &listed)
{
    const std::vector<TPerson *> &members = runs.Members();
    std::vector<QString> names(members.size());
    const auto nameOf = [&names, &members](int member) -> const QString & {
        QString &name = names[std::size_t(member)];
        if (name.isNull())
            name = GetPersonNameWithLifeSummary(members[std::size_t(member)]);
        return name;
    };
    for (int m = 0; m < int(members.size()); ++m)
        for (int other : runs.CandidateMembers(m, true)) {
            TPerson *p = members[std::size_t(m)];
            TPerson *q = members[std::size_t(other)];
            if (ComparePersonsForDuplicateBasic(family, p, q) != 1)
                continue;
            pairs.AddPair(p, q, pairLine(nameOf(m), nameOf(other)), true);
            listed.insert(qMakePair(p, q));
        }
}

void uidPass(const TOpenFamily &family, TDuplicatePairs &pairs, QSet<QPair<TPerson *, TPerson *>> &listed)
{
    QHash<QByteArray, TPerson *> firstWithKey;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        const TMyData *indi = p->GetIndiNode();
        for (int i = indi ? indi->GetChildCount() - 1 : -1; i >= 0; --i) {
            const TMyData *line = indi->GetChild(i);
            if (!line || !line->HasTag(KnownTag::_UID))
                continue;
            const QByteArray key = UidKey(line->GetValue());
            if (key.isEmpty())
                continue;
            const auto it = firstWithKey.constFind(key);
            if (it == firstWithKey.constEnd()) {
                firstWithKey.insert(key, p);
                continue;
            }
            TPerson *r = it.value();
            if (r == p || listed.contains(qMakePair(p, r)) || listed.contains(qMakePair(r, p)))
                continue;
            // Shown, but not ticked, when the persons' data says they are two.
            pairs.AddPair(p, r, pairLine(p, r), ComparePersonsForDuplicateBasic(family, p, r) != 0);
            listed.insert(qMakePair(p, r));
        }
    }
}

} // namespace

void FindDuplicatePairs(TOpenFamily &family, TDuplicatePairs &pairs,
                        const std::function<void(int, int)> &step)
{
    pairs.ClearPairs();
    const int total = NumberPersonsInChain(family);
    SortPersonChainNoProgress(family);
    QSet<QPair<TPerson *, TPerson *>> listed;
    const TSameNameRuns runs(family, [&step, total](int position) {
        if (step)
            step(position, total);
    });
    pairNamesakes(family, runs, pairs, listed);
    uidPass(family, pairs, listed);
}

// ---- the merge

namespace
{

QString xrefOf(const TMyData *record)
{
    return QString::fromLatin1(record->GetXref());
}

QString xrefOf(const TPerson *person)
{
    return QString::fromLatin1(PersonLinkXref(person));
}

TMyData *lineNaming(const TPerson *person, const char *tag, const TMyData *family)
{
    TMyData *indi = person->GetIndiNode();
    return indi ? indi->FindChildWithValue(tag, xrefOf(family)) : nullptr;
}

/// The family's lines of the role that name `from` name `to`; where `to` is named
/// already, or once one line was re-pointed, the others go.
void relinkRole(TMyData *family, const char *role, const QString &from, const QString &to)
{
    bool toThere = family->FindChildWithValue(role, to) != nullptr;
    while (TMyData *line = family->FindChildWithValue(role, from)) {
        if (toThere) {
            delete line;
        } else {
            line->SetValue(to);
            toThere = true;
        }
    }
}

/// Exactly one CHIL line of the family names the child.
void keepOneChildLine(TMyData *family, const TPerson *child)
{
    const QString x = xrefOf(child);
    bool found = false;
    for (int i = 0; i < family->GetChildCount();) {
        TMyData *line = family->GetChild(i);
        if (line && line->GetTag() == "CHIL" && line->ValueEquals(x)) {
            if (found) {
                delete line;
                continue;
            }
            found = true;
        }
        ++i;
    }
    if (!found)
        family->AddChild("CHIL", x);
}

class TPairMerger
{
public:
    TPairMerger(TOpenFamily &family, TDuplicatePairs &pairs) : m_family(family), m_pairs(pairs) {}

    /// Merges D into K; K and D are alive and differ.
    void Merge(TPerson *k, TPerson *d)
    {
        m_k = k;
        m_d = d;
        mergeParentFamilies();
        mergePartnerFamilies();
        moveRemainingFamilies();
        k->MergeFrom(d, &m_pairs.DistinctFirstPersons, &m_pairs.DistinctSecondPersons);
        reconcileParentFamilies();
        k->Mark += d->Mark + 1;
        k->ClearLastParents();
        k->RebuildChildList();
    }

private:
    /// The two relatives of the same role agree: 1 the same or a clear match (then paired
    /// when two persons), 0 a conflict (different or undecided), 2 at least one is missing.
    int agree(TPerson *x, TPerson *y)
    {
        if (x == y)
            return 1;
        if (!x || !y)
            return 2;
        if (ComparePersonsForDuplicate(m_family, x, y, &m_pairs.DistinctFirstPersons,
                                       &m_pairs.DistinctSecondPersons) != 1)
            return 0;
        appendPair(x, y);
        return 1;
    }

    void appendPair(TPerson *x, TPerson *y)
    {
        m_pairs.FirstPersons.append(x);
        m_pairs.SecondPersons.append(y);
    }

    bool mergeFamilies(TMyData *target, TMyData *source)
    {
        if (!MergeData(m_family, target, source, &m_pairs.FirstPersons, &m_pairs.SecondPersons,
                       &m_pairs.DistinctFirstPersons, &m_pairs.DistinctSecondPersons))
            return false;
        delete source; // unlists it and drops the links still naming it
        return true;
    }

    /// D's FAMC line naming the family moves to K (a new line when D has none), unless K has one.
    void moveParentLine(TMyData *family)
    {
        relinkRole(family, "CHIL", xrefOf(m_d), xrefOf(m_k));
        TMyData *ownLine = lineNaming(m_d, "FAMC", family);
        if (lineNaming(m_k, "FAMC", family)) {
            delete ownLine;
            return;
        }
        if (ownLine)
            AttachNode(m_k->GetIndiNode(), "FAMC", ownLine);
        else
            m_k->GetIndiNode()->AddChild("FAMC", xrefOf(family));
    }

    void mergeParentFamilies()
    {
        TMyData *fk = m_k->GetFirstParentFamily();
        TMyData *fd = m_d->GetFirstParentFamily();
        if (!fd || fk == fd)
            return;
        TPerson *hk = nullptr, *wk = nullptr, *hd = nullptr, *wd = nullptr;
        if (fk)
            fk->GetPartners(hk, wk);
        fd->GetPartners(hd, wd);
        const int fathers = agree(hk, hd);
        const int mothers = agree(wk, wd);
        if (fk && fathers != 0 && mothers != 0 && mergeFamilies(fk, fd))
            return;
        // No parent family of K yet, or two that cannot be one: K is a child of this one too.
        moveParentLine(fd);
        m_k->ClearLastParents();
    }

    /// The partner family of D that belongs to K's family i: mergeable is set when the two
    /// families may become one; a family matching only by date or child whose partners are
    /// not a clear match is found but left unmerged.
    TMyData *matchingFamilyOfD(TMyData *fk2, TPerson *pk, bool &mergeable)
    {
        for (int j = m_d->GetFamilyCount() - 1; j >= 0; --j) {
            TMyData *fd2 = m_d->GetFamily(j);
            if (!fd2)
                continue;
            TPerson *pd = m_d->GetPartner(j);
            const bool byDateOrChild = FamiliesMatchByDateOrChild(m_family, fd2, fk2);
            if (pk && pd) {
                const bool clear =
                    pk == pd || ComparePersonsForDuplicate(m_family, pk, pd, &m_pairs.DistinctFirstPersons,
                                                           &m_pairs.DistinctSecondPersons) == 1;
                if (clear || byDateOrChild) {
                    mergeable = clear;
                    if (clear && pk != pd)
                        appendPair(pk, pd);
                    return fd2;
                }
            } else if ((!pk && !pd) || byDateOrChild) {
                mergeable = true;
                return fd2;
            }
        }
        return nullptr;
    }

    void mergePartnerFamilies()
    {
        const QString dx = xrefOf(m_d);
        const QString kx = xrefOf(m_k);
        for (int i = m_k->GetFamilyCount() - 1; i >= 0; --i) {
            TMyData *fk2 = m_k->GetFamily(i);
            if (!fk2)
                continue;
            bool mergeable = false;
            TMyData *fd2 = matchingFamilyOfD(fk2, m_k->GetPartner(i), mergeable);
            if (!fd2 || !mergeable)
                continue;
            for (const char *role : {"HUSB", "WIFE"})
                if (TMyData *line = fk2->FindChild(role); line && line->ValueEquals(dx))
                    line->SetValue(kx);
            if (fd2 != fk2)
                mergeFamilies(fk2, fd2);
        }
    }

    void moveRemainingFamilies()
    {
        const QString dx = xrefOf(m_d);
        const QString kx = xrefOf(m_k);
        TMyData *indi = m_d->GetIndiNode();
        QList<TMyData *> families;
        for (int i = 0; indi && i < indi->GetChildCount(); ++i)
            if (TMyData *line = indi->GetChild(i); line && line->GetTag() == "FAMS")
                if (TMyData *family = FamilyOfLink(line))
                    families.append(family);
        for (TMyData *family : families) {
            for (const char *role : {"HUSB", "WIFE"})
                relinkRole(family, role, dx, kx);
            if (!lineNaming(m_k, "FAMS", family))
                m_k->GetIndiNode()->AddChild("FAMS", xrefOf(family));
            while (TMyData *line = lineNaming(m_d, "FAMS", family))
                delete line;
        }
        m_k->RebuildChildList();
    }

    /// Every parent family of K lists K once, and K names each once.
    void reconcileParentFamilies()
    {
        TMyData *indi = m_k->GetIndiNode();
        QSet<const TMyData *> seen;
        for (int i = 0; indi && i < indi->GetChildCount();) {
            TMyData *line = indi->GetChild(i);
            TMyData *family = line && line->GetTag() == "FAMC" ? FamilyOfLink(line) : nullptr;
            if (family && seen.contains(family)) {
                delete line;
                continue;
            }
            if (family) {
                seen.insert(family);
                keepOneChildLine(family, m_k);
            }
            ++i;
        }
    }

    TOpenFamily &m_family;
    TDuplicatePairs &m_pairs;
    TPerson *m_k = nullptr;
    TPerson *m_d = nullptr;
};

/// The person that now stands for the person (itself unless merged away).
TPerson *current(const QHash<TPerson *, TPerson *> &mergedInto, TPerson *p)
{
    while (p && mergedInto.contains(p))
        p = mergedInto.value(p);
    return p;
}

/// Joins the family lines of the person that name one family twice or two records of one
/// couple; true when something changed.
bool joinDoubledFamilies(TOpenFamily &family, TPerson *person, const char *tag)
{
    TMyData *indi = person->GetIndiNode();
    if (!indi)
        return false;
    QList<TMyData *> lines;
    for (int i = 0; i < indi->GetChildCount(); ++i)
        if (TMyData *line = indi->GetChild(i); line && line->GetTag() == tag)
            lines.append(line);
    if (lines.size() < 2)
        return false;
    // Each family and what the test for one couple compares, read once for all pairs.
    QList<TMyData *> families;
    QList<TFamilyCouple> couples;
    families.reserve(lines.size());
    couples.reserve(lines.size());
    for (const TMyData *line : lines) {
        families.append(FamilyOfLink(line));
        couples.append(TFamilyCouple(families.back()));
    }
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            if (lines[i]->GetValue() == lines[j]->GetValue()) {
                delete lines[j];
                return true;
            }
            TMyData *fi = families[i];
            TMyData *fj = families[j];
            TPersonList kept, dropped;
            if (fi && fj && fi != fj && IsSameFamily(couples[i], couples[j]) &&
                MergeData(family, fi, fj, &kept, &dropped)) {
                delete fj;
                // Children the merge took for one are not merged here: each stays a child.
                for (TPerson *child : dropped) {
                    keepOneChildLine(fi, child);
                    if (!lineNaming(child, "FAMC", fi))
                        child->GetIndiNode()->AddChild("FAMC", xrefOf(fi));
                    child->ClearLastParents();
                }
                return true;
            }
        }
    }
    return false;
}

} // namespace

TDuplicateMergeRun MergeCheckedPairs(TOpenFamily &family, TDuplicatePairs &pairs,
                                     const std::function<void(int)> &step)
{
    TDuplicateMergeRun run;
    pairs.DistinctFirstPersons.clear();
    pairs.DistinctSecondPersons.clear();
    for (qsizetype i = pairs.Count() - 1; i >= 0; --i)
        if (i >= pairs.Checked.size() || !pairs.Checked[i]) {
            pairs.FirstPersons.removeAt(i);
            pairs.SecondPersons.removeAt(i);
        }
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        p->Mark = 0;
    InstallDuplicatePersonTest();

    // The merges ask the pair lists over and over whether two persons are listed; the
    // indexes answer that without a walk over lists as long as the file.
    TPairListIndex pending(pairs.FirstPersons, pairs.SecondPersons);
    TPairListIndex distinct(pairs.DistinctFirstPersons, pairs.DistinctSecondPersons);
    TPairMerger merger(family, pairs);
    QHash<TPerson *, TPerson *> mergedInto;
    TPersonReplacements gone;
    QList<TPerson *> received;
    while (!pairs.FirstPersons.isEmpty() && !pairs.SecondPersons.isEmpty()) {
        // The pair stays listed while it is merged: the family merges find the two as one.
        TPerson *k = current(mergedInto, pairs.FirstPersons.first());
        TPerson *d = current(mergedInto, pairs.SecondPersons.first());
        pending.SetFirstPair(k, d);
        if (k && d && k != d)
            merger.Merge(k, d);
        pending.RemoveFirstPair();
        if (!k || !d || k == d)
            continue;
        mergedInto.insert(d, k);
        gone.append(std::make_pair(d, k));
        received.append(k);
        ++run.PairsMerged;
        if (step)
            step(run.PairsMerged);
    }

    // The merged-away persons go, their remaining references moving over in one walk.
    DeletePersonsReplacing(family, gone);
    QSet<TPerson *> seen;
    for (TPerson *k : received)
        if (!mergedInto.contains(k) && !seen.contains(k)) {
            seen.insert(k);
            run.MergedPersons.append(k);
        }
    for (bool changed = true; changed;) {
        changed = false;
        for (TPerson *k : run.MergedPersons)
            while (joinDoubledFamilies(family, k, "FAMS") || joinDoubledFamilies(family, k, "FAMC")) {
                changed = true;
                k->ClearLastParents();
                k->RebuildChildList();
            }
    }
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        p->ClearLastParents();
        p->RebuildChildList();
    }
    if (TAllData *db = family.Database)
        db->RebuildPersonBackReferences(true);
    SortPersonChainNoProgress(family);
    if (run.PairsMerged > 0)
        SetDataChanged(family, true);
    return run;
}

// ---- the report

TDuplicateMergeReport CollectDuplicateMergeReport(const TOpenFamily &family)
{
    TDuplicateMergeReport report;
    std::vector<std::pair<QString, TPerson *>> merged;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        const QString name = p->GetFullNameSurnameFirst();
        if (p->Mark > 0)
            merged.emplace_back(name + QStringLiteral(" [") + QString::number(p->Mark) + u']', p);
        else
            report.NotMerged.append(name);
        if (p->CollectValuesContaining(QStringLiteral(" ; "), &report.StillToCheck, 0) > 0)
            ++report.StillToCheckPersons;
    }
    const auto less = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(merged.begin(), merged.end(),
                     [&](const auto &a, const auto &b) { return less(a.first, b.first); });
    for (const auto &[line, person] : merged) {
        report.Merged.append(line);
        report.MergedPersons.append(person);
    }
    std::stable_sort(report.NotMerged.begin(), report.NotMerged.end(), less);
    return report;
}

QString MergeReportCountLabel(int count)
{
    const QString text = count == 1 ? GetLangText("1Person") : FormatLangTextCount("xPersonen", count);
    return text + QStringLiteral(" ...");
}

QString DuplicateMergeReportText(const TDuplicateMergeReport &report)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    const auto section = [&](const char *heading, int count, const QStringList &lines) {
        text += GetLangText(heading) + QStringLiteral(" (") + MergeReportCountLabel(count) +
                QStringLiteral("):") + crlf + crlf;
        for (const QString &line : lines)
            text += QStringLiteral("  ") + line + crlf;
        if (!lines.isEmpty())
            text += crlf;
    };
    section("BigMeltedTogether", int(report.Merged.size()), report.Merged);
    section("BigNotMeltedTogether", int(report.NotMerged.size()), report.NotMerged);
    section("BigStillToProof", report.StillToCheckPersons, report.StillToCheck);
    if (!report.BackupFile.isEmpty())
        text += FormatLangTextStr("MergeBackupWritten", report.BackupFile) + crlf;
    return text;
}
