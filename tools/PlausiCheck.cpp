#include "tools/PlausiCheck.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DateSort.h"
#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/DuplicatePersons.h"
#include "model/FactCaptions.h"
#include "model/FamilyMembers.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NodePrefetch.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/ShownDates.h"
#include "model/TagTable.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

TPlausiEnvironment TPlausiEnvironment::FromSettings()
{
    const TGeneralSettings &s = Settings().Allgemein;
    TPlausiEnvironment e;
    e.ConfirmationIsConfirmation = s.EinsegnungIstKonfirmation;
    e.FutureDates = s.PlausiZukunftsdatum;
    e.GedcomDates = s.PlausiGedcomDatum;
    e.MinAgeAtBirth = s.PlausiMinAlterGeburt;
    e.MaxAgeAtBirthMale = s.PlausiMaxAlterGeburtM;
    e.MaxAgeAtBirthFemale = s.PlausiMaxAlterGeburtW;
    e.MinAgeAtMarriage = s.PlausiMinAlterEhe;
    e.MaxPartnerDifference = s.PlausiMaxDiffPartner;
    e.MaxSiblingDifference = s.PlausiMaxDiffGeschwister;
    e.MaxAge = s.PlausiMaxAlter;
    e.Underscores = s.PlausiUnterstriche;
    e.CallNameInGivenNames = s.PlausiRufnameInVornamen;
    e.UnknownSex = s.PlausiUnbekanntesGeschlecht;
    e.DuplicatePersons = s.PlausiDoppeltePersonen;
    e.WithoutRelations = s.PlausiKeineVerweise;
    e.MissingMedia = s.PlausiSuchtBilder;
    GetTodayDMY(e.TodayDay, e.TodayMonth, e.TodayYear);
    e.Dates = CurrentDateContext();
    return e;
}

namespace
{

/// The first place of each person in a list of a person's children or partners: a short list
/// (nearly every one) is searched, a long one noted once, so that a person of very many
/// children or families is checked in linear time.
class TFirstPlaces
{
public:
    explicit TFirstPlaces(const QList<TPerson *> &list) : m_list(list)
    {
        if (list.size() > 32)
            for (qsizetype k = list.size() - 1; k >= 0; --k)
                m_at.insert(list[k], k); // the first place is the one left
    }
    qsizetype Of(TPerson *person) const
    {
        return m_at.isEmpty() ? m_list.indexOf(person) : m_at.value(person, -1);
    }

private:
    const QList<TPerson *> &m_list;
    QHash<const TPerson *, qsizetype> m_at;
};

const QString LF = QStringLiteral("\n");

/// A date text split into day, month and year (0 missing, negative uncertain).
struct TTriple {
    int D = 0, M = 0, Y = 0;
    bool YearKnown() const { return Y >= 1; }
};

bool After(const TTriple &a, const TTriple &b)
{
    return IsDateAfter(a.D, a.M, a.Y, b.D, b.M, b.Y);
}

bool AfterOrEqual(const TTriple &a, const TTriple &b)
{
    return IsDateAfterOrEqual(a.D, a.M, a.Y, b.D, b.M, b.Y);
}

int Years(const TTriple &from, const TTriple &to)
{
    return YearsBetween(from.D, from.M, from.Y, to.D, to.M, to.Y);
}

/// Age difference of two birth dates; -1 when it cannot be told.
int AgeDifference(const TTriple &x, const TTriple &y)
{
    if (!x.YearKnown() || !y.YearKnown())
        return -1;
    if (After(y, x))
        return Years(x, y);
    if (After(x, y))
        return Years(y, x);
    return -1;
}

/// Age at a later event: whole years, or the difference of the years when those are uncertain.
int AgeAt(const TTriple &birth, const TTriple &event)
{
    const int a = Years(birth, event);
    return a < 0 ? event.Y - birth.Y : a;
}

bool PlausiCheckIsSameSexFamily(const TMyData *family)
{
    return family && family->GetValueAt("_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
}

QString PlausiCheckNameOf(const TPerson *p)
{
    return p ? p->GetNameText(false) : QString();
}

/// One call of the check: the person, its relatives and the sink.
class TPlausiChecker
{
public:
    TPlausiChecker(TPerson *person, bool stopAtFirst, const TPlausiEnvironment &env,
                   const TPlausiFindingFunc &found)
        : P(person), StopAtFirst(stopAtFirst), Env(env), Found(found)
    {
        // Each family record is looked up once: the tests below ask for them many times.
        ParentFamily = P->GetFirstParentFamily();
        if (ParentFamily) {
            Father = ParentFamily->GetHusband();
            Mother = ParentFamily->GetWife();
        }
        CollectFamilies();
        CollectSiblingsThrough(P, ParentFamily, Siblings);
    }

    /// The record, the partner (null where there is none) and the children of every own
    /// family in order; in Partners a family whose husband and wife both name the person
    /// gives the person itself.
    void CollectFamilies()
    {
        // Listed once: found by their number, each would be looked for from the first link on.
        for (TMyData *family : P->GetFamilies()) {
            TPerson *partner = family ? GetOtherPartner(family, P) : nullptr;
            OtherPartners.append(partner);
            if (!partner && family && family->GetHusband() == P && family->GetWife() == P)
                partner = P;
            Families.append(family);
            Partners.append(partner);
            if (family)
                CollectFamilyChildren(family, Children);
        }
    }

    int Run(bool whileEntering)
    {
        if (!whileEntering)
            ImpossibleLinks();
        SiblingsAndPartners();
        OwnDates();
        EventDates();
        ParentDates();
        ChildrenDates();
        SiblingAges();
        FamilyDates();
        AgeAtDeath();
        RecordTests(whileEntering);
        return Count;
    }

private:
    bool Done() const { return Stopped; }

    void Report(int page, TMyData *node, const QString &text)
    {
        if (Stopped)
            return;
        Found(TPlausiFinding{P, page, node, text});
        ++Count;
        Stopped = StopAtFirst;
    }

    /// The date as it reads, a day its month lacks included.
    TTriple DecodeAsWritten(const QString &text) const
    {
        TTriple t;
        if (!text.isEmpty())
            DecodeDateText(Env.Dates, text, t.D, t.M, t.Y);
        return t;
    }

    /// The date the checks of ages and order count with: none for a date kept as a text.
    TTriple Decode(const QString &text) const
    {
        return IsDateKeptAsText(Env.Dates, text) ? TTriple{} : DecodeAsWritten(text);
    }

    TMyData *Node(const char *tag) const { return P->FindNode(tag, 0); }

    // ---- steps 1 to 9
    void ImpossibleLinks()
    {
        if (Father == P)
            Report(1, nullptr, GetLangText("PersonIsOwnFather"));
        else if (Mother == P)
            Report(1, nullptr, GetLangText("PersonIsOwnMother"));
        if (Father && Children.contains(Father))
            Report(1, nullptr, FormatLangTextStr("FatherIsOwnChild", PlausiCheckNameOf(Father)));
        else if (Mother && Children.contains(Mother))
            Report(1, nullptr, FormatLangTextStr("MotherIsOwnChild", PlausiCheckNameOf(Mother)));
        if (Partners.contains(P))
            Report(2, nullptr, GetLangText("PersonIsOwnSpouse"));
        if (Children.contains(P))
            Report(4, nullptr, GetLangText("PersonIsOwnChild"));
        if (Father && Partners.contains(Father))
            Report(3, nullptr, GetLangText("PersonHasMarriedOwnFather"));
        else if (Mother && Partners.contains(Mother))
            Report(3, nullptr, GetLangText("PersonHasMarriedOwnMother"));
        GrandparentAsPartner();
        for (TPerson *partner : Partners)
            if (partner && (partner == Father || partner == Mother))
                Report(3, nullptr, GetLangText("PersonHasMarriedOwnChild") + LF + PlausiCheckNameOf(partner));
        ParentsSexes();
        if (Father && Father == Mother)
            Report(1, nullptr, GetLangText("SameFatherAndMother"));
    }

    void GrandparentAsPartner()
    {
        // Without any partner nobody can be one: the grandparents need not be looked up.
        if (Partners.count(nullptr) == Partners.size())
            return;
        auto isPartner = [this](TPerson *p) { return p && Partners.contains(p); };
        const TMyData *fatherFamily = Father ? Father->GetFirstParentFamily() : nullptr;
        const TMyData *motherFamily = Mother ? Mother->GetFirstParentFamily() : nullptr;
        TPerson *ff = fatherFamily ? fatherFamily->GetHusband() : nullptr;
        TPerson *mf = motherFamily ? motherFamily->GetHusband() : nullptr;
        TPerson *fm = fatherFamily ? fatherFamily->GetWife() : nullptr;
        TPerson *mm = motherFamily ? motherFamily->GetWife() : nullptr;
        if (isPartner(ff) || isPartner(mf))
            Report(3, nullptr, GetLangText("PersonHasMarriedOwnGrandFather"));
        else if (isPartner(fm) || isPartner(mm))
            Report(3, nullptr, GetLangText("PersonHasMarriedOwnGrandMother"));
    }

    void ParentsSexes()
    {
        const int f = Father ? Father->GetSex() : 0;
        const int m = Mother ? Mother->GetSex() : 0;
        if (PlausiCheckIsSameSexFamily(ParentFamily)) {
            if (Father && Mother && f != m)
                Report(1, nullptr, GetLangText("DifferentGenderInSameSexParents"));
        } else if (Father && Mother && f == SexFemale && m == SexMale) {
            Report(1, nullptr, GetLangText("ParentsAreMixedUp"));
        } else if (Father && f == SexFemale) {
            Report(1, nullptr, GetLangText("WrongGenderFather"));
        } else if (Mother && m == SexMale) {
            Report(1, nullptr, GetLangText("WrongGenderMother"));
        }
    }

    // ---- steps 10 to 16
    void SiblingsAndPartners()
    {
        if (!Siblings.isEmpty())
            for (TPerson *partner : Partners)
                if (partner && Siblings.contains(partner))
                    Report(2, nullptr, GetLangText("MarriedWithOwnBroSis") + LF + PlausiCheckNameOf(partner));
        if (!Children.isEmpty())
            for (TPerson *sibling : Siblings)
                if (Children.contains(sibling))
                    Report(2, nullptr, GetLangText("ChildIsOwnBroSis") + LF + PlausiCheckNameOf(sibling));
        if (Father && Siblings.contains(Father))
            Report(2, nullptr, GetLangText("FatherIsOwnBroSis") + LF + PlausiCheckNameOf(Father));
        if (Mother && Siblings.contains(Mother))
            Report(2, nullptr, GetLangText("MotherIsOwnBroSis") + LF + PlausiCheckNameOf(Mother));
        PartnerLoop();
        DoubledChildLinks();
        for (const char *tag : {"BIRT", "DEAT"}) {
            const int n = P->GetTagCount(tag);
            if (n >= 2) {
                TMyData *last = P->FindNode(tag, n - 1);
                Report(1, last, FormatLangTextStr("MultipleEvent", GetFactCaption(last, false)));
            }
        }
    }

    void PartnerLoop()
    {
        const TFirstPlaces first(Partners);
        for (int i = 0; i < Partners.size() && !Done(); ++i) {
            TPerson *p = Partners[i];
            if (!p)
                continue;
            TMyData *family = Families[i];
            const int s = P->GetSex();
            const int t = p->GetSex();
            if (!PlausiCheckIsSameSexFamily(family)) {
                if (s == t && (s == SexMale || s == SexFemale))
                    Report(3, nullptr, GetLangText("SpouseWithSameGender") + LF + p->GetDisplayName());
            } else if (s != t) {
                Report(3, nullptr,
                       GetLangText("DifferentGenderInSameSexMarriage") + LF + p->GetDisplayName());
            }
            if (const int j = int(first.Of(p)); j < i) {
                if (IsSameMarriage(i, j))
                    Report(3, nullptr,
                           GetLangText("DuplicateMarriage") + LF + TextOrEllipsis(P->GetPartnerName(j)) +
                               QStringLiteral(" / ") + TextOrEllipsis(P->GetPartnerName(i)));
            }
            if (Env.ShiftHeld && Env.ShiftHeld() && family &&
                !p->FindChildWithValue("FAMS", QString::fromLatin1(family->GetXref())))
                Report(3, nullptr, GetLangText("WrongLinkToPartner") + LF + p->GetDisplayName());
        }
    }

    bool IsSameMarriage(int i, int j) const
    {
        const QString di = P->GetMarriageDate(i), pi = P->GetMarriagePlace(i);
        const QString dj = P->GetMarriageDate(j), pj = P->GetMarriagePlace(j);
        if ((di.isEmpty() && pi.isEmpty()) || (dj.isEmpty() && pj.isEmpty()))
            return true;
        const auto agree = [](const QString &a, const QString &b) {
            return a.isEmpty() || b.isEmpty() || a == b;
        };
        return agree(di, dj) && agree(pi, pj);
    }

    void DoubledChildLinks()
    {
        const TFirstPlaces first(Children);
        for (int k = int(Children.size()) - 1; k >= 0; --k) {
            TPerson *c = Children[k];
            if (c && first.Of(c) < k && c->CountParentFamilies() <= 1)
                Report(4, nullptr, GetLangText("LinksToSameChild") + LF + PlausiCheckNameOf(c));
        }
    }

    // ---- step 17
    void ReadLifeDates()
    {
        // Dates a GEDCOM file gave in a form kept as read ("31 FEB 1900") are read as shown.
        BText = ShownBirthDate(P);
        CText = ShownChristeningDate(P);
        if (CText.isEmpty())
            CText = ShownDateAt(P->GetIndiNode(), "BAPM.DATE");
        FText = ShownDateAt(P->GetIndiNode(), "CONF.DATE");
        DText = ShownDeathDate(P);
        UText = ShownBurialDate(P);
        B = Decode(BText);
        C = Decode(CText);
        F = Decode(FText);
        D = Decode(DText);
        U = Decode(UText);
    }

    void OwnDates()
    {
        ReadLifeDates();
        const bool conf = Env.ConfirmationIsConfirmation;
        if (C.YearKnown() && B.YearKnown() && AfterOrEqual(C, B) && Years(B, C) > Env.MaxAge)
            Report(1, Node("CHR"), FormatLangTextIntInt("TooOldForChristening", Years(B, C), Env.MaxAge));
        if (F.YearKnown() && B.YearKnown() && AfterOrEqual(F, B) && Years(B, F) > Env.MaxAge)
            Report(1, Node("CONF"), FormatLangTextIntInt("TooOldForConfirmation", Years(B, F), Env.MaxAge));
        struct Order {
            const char *key;
            const TTriple &first;
            const QString &firstText;
            const TTriple &second;
            const QString &secondText;
            const char *node;
            bool active;
        };
        const Order orders[] = {
            {"BirthdayAfterChristday", B, BText, C, CText, "CHR", true},
            {"BirthdayAfterConfirmday", B, BText, F, FText, "CONF", conf},
            {"BirthdayAfterDeathday", B, BText, D, DText, "DEAT", true},
            {"BirthdayAfterBurialday", B, BText, U, UText, "BURI", true},
            {"ChristdayAfterConfirmday", C, CText, F, FText, "CONF", conf},
            {"ChristdayAfterDeathday", C, CText, D, DText, "CHR", true},
            {"ChristdayAfterBurialday", C, CText, U, UText, "CHR", true},
            {"ConfirmdayAfterDeathday", F, FText, D, DText, "CONF", conf},
            {"ConfirmdayAfterBurialday", F, FText, U, UText, "CONF", conf},
            {"DeathdayAfterBurialday", D, DText, U, UText, "DEAT", true},
        };
        for (const Order &o : orders)
            if (o.active && o.second.YearKnown() && After(o.first, o.second))
                Report(1, Node(o.node), FormatLangTextStrStr(o.key, o.firstText, o.secondText));
    }

    // ---- step 18 and the family part of step 23
    /// tail gives what follows the date in each message; it is asked for only when one is made.
    void CheckEventDates(TMyData *record, const char *invalidKey, const char *futureKey,
                         const char *gedcomKey, const char *phraseKey,
                         const std::function<QString(const char *key, const QString &caption)> &format,
                         const std::function<QString()> &tail)
    {
        for (int k = 0; k < record->GetChildCount() && !Done(); ++k) {
            TMyData *event = record->GetChild(k);
            const TMyData *date = event ? event->FindChildById(KnownTag::DATE) : nullptr;
            const QString text = ShownDate(date);
            if (text.isEmpty())
                continue;
            const TTriple t = DecodeAsWritten(text);
            const auto message = [&](const char *key) {
                return format(key, GetFactCaption(event, false)) + QStringLiteral(" [") + text +
                       QStringLiteral("].") + (tail ? tail() : QString());
            };
            const bool invalid = IsInvalidDayOrMonth(t.D, t.M, t.Y);
            if (invalid)
                Report(1, event, message(invalidKey));
            const QString gedcom = DisplayDateToGedcom(Env.Dates, text);
            const bool phrase = gedcom.isEmpty() || gedcom.startsWith(u'(');
            if (Env.FutureDates && !phrase &&
                IsDateAfter(t.D, t.M, t.Y, Env.TodayDay, Env.TodayMonth, Env.TodayYear))
                Report(1, event, message(futureKey));
            if (Env.GedcomDates && phrase)
                Report(1, event, message(gedcomKey));
            else if (phrase && !invalid && LooksLikeDate(text))
                Report(1, event, message(phraseKey));
        }
    }

    void EventDates()
    {
        CheckEventDates(
            P->GetIndiNode(), "InvalidEventDate", "EventDateInFuture", "NoGedcomCompatibleEventDate",
            "EventDatePhrase",
            [](const char *key, const QString &caption) { return FormatLangTextStr(key, caption); }, {});
    }

    /// A parent's birth, death and burial as read and as decoded.
    struct TParentDates {
        QString BirthText, DeathText, BurialText;
        TTriple Birth, Death, Burial;
    };

    TParentDates ReadParentDates(const TPerson *parent) const
    {
        TParentDates d{ShownBirthDate(parent), ShownDeathDate(parent), ShownBurialDate(parent), {}, {}, {}};
        d.Birth = Decode(d.BirthText);
        d.Death = Decode(d.DeathText);
        d.Burial = Decode(d.BurialText);
        return d;
    }

    // ---- steps 19 and 20
    void ParentDates()
    {
        if (Father) {
            FatherDates = ReadParentDates(Father);
            const QString &fb = FatherDates.BirthText, &fd = FatherDates.DeathText, &fu = FatherDates.BurialText;
            const TTriple &FB = FatherDates.Birth, &FD = FatherDates.Death, &FU = FatherDates.Burial;
            auto report = [&](const char *key, TMyData *node, const QString &his, const QString &own) {
                Report(1, node, FormatLangTextStrStrStr(key, PlausiCheckNameOf(Father), his, own));
            };
            if (B.YearKnown() && After(FB, B))
                report("FatherLaterBornThanBirth", Node("BIRT"), fb, BText);
            if (C.YearKnown() && After(FB, C))
                report("FatherLaterBornThanChrist", Node("CHR"), fb, CText);
            if (D.YearKnown() && After(FB, D))
                report("FatherLaterBornThanDeath", Node("DEAT"), fb, DText);
            if (U.YearKnown() && After(FB, U))
                report("FatherLaterBornThanBurial", Node("BURI"), fb, UText);
            if (FD.YearKnown() && After(B, TTriple{FD.D, FD.M, FD.Y + 1}))
                report("FatherLaterDiedThanBirth", nullptr, fd, BText);
            if (FU.YearKnown() && After(B, TTriple{FU.D, FU.M, FU.Y + 1}))
                report("FatherLaterBurriedThanBirth", nullptr, fu, BText);
        }
        if (Mother) {
            MotherDates = ReadParentDates(Mother);
            const QString &mb = MotherDates.BirthText, &md = MotherDates.DeathText, &mu = MotherDates.BurialText;
            const TTriple &MB = MotherDates.Birth, &MD = MotherDates.Death, &MU = MotherDates.Burial;
            auto report = [&](const char *key, int page, TMyData *node, const QString &her,
                              const QString &own) {
                Report(page, node, FormatLangTextStrStrStr(key, PlausiCheckNameOf(Mother), her, own));
            };
            if (B.YearKnown() && After(MB, B))
                report("MotherLaterBornThanBirth", 4, nullptr, mb, BText);
            if (C.YearKnown() && After(MB, C))
                report("MotherLaterBornThanChrist", 1, Node("CHR"), mb, CText);
            if (D.YearKnown() && After(MB, D))
                report("MotherLaterBornThanDeath", 1, nullptr, mb, DText);
            if (U.YearKnown() && After(MB, U))
                report("MotherLaterBornThanBurial", 1, Node("BURI"), mb, UText);
            if (MD.YearKnown() && After(B, MD))
                report("MotherDiedBeforeThanBirth", 1, nullptr, md, BText);
            if (MU.YearKnown() && After(B, MU))
                report("MotherBurriedBeforeThanBirth", 1, nullptr, mu, BText);
        }
    }

    // ---- steps 21 and 22
    void ChildrenDates()
    {
        const int sex = P->GetSex();
        for (TPerson *child : Children) {
            if (!child || Done())
                continue;
            const QString cb = ShownBirthDate(child);
            const TTriple CB = Decode(cb);
            const auto name = [child] { return PlausiCheckNameOf(child); };
            if (CB.YearKnown() && After(B, CB))
                Report(4, nullptr, FormatLangTextStrStrStr("ChildBornBeforeOwnBirth", name(), cb, BText));
            if (!CB.YearKnown() || !B.YearKnown() || !AfterOrEqual(CB, B))
                continue;
            const int a = AgeAt(B, CB);
            const int limit = sex == SexMale ? Env.MaxAgeAtBirthMale : Env.MaxAgeAtBirthFemale;
            if (a >= 0 && a < Env.MinAgeAtBirth)
                Report(4, nullptr,
                       FormatLangTextStrIntInt("TooYoungWhenChildBorn", name(), a, Env.MinAgeAtBirth));
            else if ((sex == SexMale || sex == SexFemale) && a > limit)
                Report(4, nullptr, FormatLangTextStrIntInt("TooOldWhenChildBorn", name(), a, limit));
        }
    }

    void SiblingAges()
    {
        for (TPerson *sibling : Siblings) {
            if (Done())
                return;
            // Without an own birth year no difference can be told: the sibling's date is not read.
            const int diff = B.YearKnown() ? AgeDifference(B, Decode(ShownBirthDate(sibling))) : -1;
            if (diff > Env.MaxSiblingDifference)
                Report(2, nullptr,
                       FormatLangTextStrIntInt("AgeDiffBroSisTooBig", PlausiCheckNameOf(sibling), diff,
                                               Env.MaxSiblingDifference));
        }
    }

    // ---- step 23
    void FamilyDates()
    {
        for (int i = 0; i < Partners.size() && !Done(); ++i) {
            TMyData *family = Families[i];
            if (!family)
                continue;
            const int n = i + 1;
            const QString mText = ShownDateAt(family, "MARR.DATE");
            const QString vText = ShownDateAt(family, "DIV.DATE");
            const TTriple M = Decode(mText), V = Decode(vText);
            const TPerson *other = OtherPartners[i];
            const std::function<QString()> tail = [this, other] {
                return LF + P->GetDisplayName() + QStringLiteral(" / ") +
                       TextOrEllipsis(other ? other->GetDisplayName() : QString());
            };
            if (V.YearKnown() && After(M, V))
                Report(3, nullptr, FormatLangTextIntStrStr("MarriedAfterDivorce", n, mText, vText) + tail());
            if (TPerson *partner = Partners[i]) {
                const int diff = B.YearKnown() ? AgeDifference(B, Decode(ShownBirthDate(partner))) : -1;
                if (diff > Env.MaxPartnerDifference)
                    Report(
                        3, nullptr,
                        FormatLangTextIntIntInt("AgeDiffSpousesTooBig", n, diff, Env.MaxPartnerDifference) +
                            tail());
            }
            if (M.YearKnown() && B.YearKnown() && AfterOrEqual(M, B)) {
                const int a = AgeAt(B, M);
                if (a >= 0 && a < Env.MinAgeAtMarriage)
                    Report(3, nullptr,
                           FormatLangTextIntIntInt("TooYoungToMarry", n, a, Env.MinAgeAtMarriage) + tail());
                if (a > Env.MaxAge)
                    Report(3, nullptr, FormatLangTextIntIntInt("TooOldToMarry", n, a, Env.MaxAge) + tail());
            }
            if (D.YearKnown() && After(M, D))
                Report(3, nullptr, FormatLangTextIntStrStr("MarriedAfterDeath", n, mText, DText) + tail());
            if (U.YearKnown() && After(M, U))
                Report(3, nullptr, FormatLangTextIntStrStr("MarriedAfterBurial", n, mText, UText) + tail());
            if (M.YearKnown() && After(B, M))
                Report(3, nullptr, FormatLangTextIntStrStr("MarriedBeforeBirth", n, mText, BText) + tail());
            ParentBornAfterMarriage(Father, FatherDates, "FatherBornAfterMarriage", M, mText);
            ParentBornAfterMarriage(Mother, MotherDates, "MotherBornAfterMarriage", M, mText);
            CheckEventDates(
                family, "InvalidPartnerDate", "PartnerDateInFuture", "NoGedcomCompatiblePartnerDate",
                "PartnerDatePhrase",
                [n](const char *key, const QString &caption) {
                    return FormatLangTextStrInt(key, caption, n);
                },
                tail);
        }
    }

    void ParentBornAfterMarriage(const TPerson *parent, const TParentDates &dates, const char *key,
                                 const TTriple &M, const QString &mText)
    {
        if (parent && M.YearKnown() && After(dates.Birth, M))
            Report(3, nullptr, FormatLangTextStrStrStr(key, PlausiCheckNameOf(parent), dates.BirthText, mText));
    }

    // ---- step 24
    void AgeAtDeath()
    {
        const int first = B.Y != 0 ? B.Y : C.Y;
        const int last = D.Y != 0 ? D.Y : U.Y;
        if (first == 0 || last == 0)
            return;
        const int diff = std::abs(last) - std::abs(first);
        if (diff > Env.MaxAge)
            Report(1, U.Y != 0 ? Node("BURI") : Node("DEAT"),
                   FormatLangTextIntInt("PersonTooOld", diff, Env.MaxAge));
    }

    // ---- steps 25 to 30
    void RecordTests(bool whileEntering)
    {
        const QString given = P->GetGivenNames();
        TMyData *nameNode = P->FindNode("NAME", 0);
        if (Env.Underscores && given.contains(u'_'))
            Report(1, nameNode, FormatLangTextStr("NoMoreUnderscoresInGivenNames", given));
        const QString callName = P->GetValueAt("NAME._RUFNAME");
        if (Env.CallNameInGivenNames && !callName.isEmpty() && !given.contains(callName, Qt::CaseSensitive))
            Report(1, nameNode, FormatLangTextStrStr("RufnameMustPartOfGivenNames", callName, given));
        const int sex = P->GetSex();
        if (Env.UnknownSex && (sex == SexNone || sex == SexOther))
            Report(1, P->FindNode("SEX", 0), GetLangText("UnknownGender"));
        if (Env.DuplicatePersons)
            DuplicatePersons();
        if (whileEntering)
            return;
        if (Env.WithoutRelations && HasNoRelations())
            Report(1, nullptr, GetLangText("PersonWithoutLinks"));
        if (Env.MissingMedia) {
            const int count = P->GetMediaCount();
            for (int k = 0; k < count && !Done(); ++k)
                if (P->GetMediaFilePath(k).isEmpty())
                    Report(8, nullptr, FormatLangTextIntStr("FilexNotFound", k + 1, P->GetMediaFileName(k)));
        }
    }

    void DuplicatePersons()
    {
        if (Env.SameNameRuns) {
            // Only the namesakes the test may call the same person are compared; they lie
            // anywhere in memory: those a few on are asked for ahead.
            const std::vector<TPerson *> others = Env.SameNameRuns->Candidates(P, false);
            for (std::size_t k = 0; k < others.size() && !Done(); ++k) {
                PrefetchPersonsAhead(others, k, 3);
                if (ComparePersonsForDuplicateBasic(CurrentFamily(), P, others[k]) == 1)
                    ReportDuplicate(others[k]);
            }
            return;
        }
        TPerson *start = P;
        while (start->GetPrev() && P->HasSameNameAs(start->GetPrev()))
            start = start->GetPrev();
        for (TPerson *other = start; other && (other == P || P->HasSameNameAs(other)) && !Done();
             other = other->GetNext())
            if (other != P && ComparePersonsForDuplicateBasic(CurrentFamily(), P, other) == 1)
                ReportDuplicate(other);
    }

    void ReportDuplicate(const TPerson *other)
    {
        Report(1, nullptr, GetLangText("DuplicatePerson") + LF + GetPersonNameWithLifeSummary(other));
    }

    bool HasNoRelations() const
    {
        return !Father && !Mother && !P->HasSiblings() && Partners.isEmpty() && !P->HasChildren() &&
               P->GetGodparentEventCount() == 0 && P->GetWitnessEventCount() == 0 &&
               !P->HasEventWithGodparents() && !P->HasMarriageWithWitnesses() && P->GetTagCount("ASSO") == 0;
    }

    TPerson *P;
    bool StopAtFirst;
    const TPlausiEnvironment &Env;
    const TPlausiFindingFunc &Found;
    QList<TPerson *> Children, Siblings, Partners;
    QList<TPerson *> OtherPartners; ///< per own family: the partner as TPerson::GetPartner gives it
    QList<TMyData *> Families;      ///< per own family: its record, null where the link names none
    TMyData *ParentFamily = nullptr;
    TPerson *Father = nullptr;
    TPerson *Mother = nullptr;
    TParentDates FatherDates, MotherDates;
    QString BText, CText, FText, DText, UText;
    TTriple B, C, F, D, U;
    int Count = 0;
    bool Stopped = false;
};

} // namespace

int CollectPersonFindings(TPerson *person, bool whileEntering, bool stopAtFirst,
                          const TPlausiEnvironment &environment, const TPlausiFindingFunc &found)
{
    if (!person)
        return 0;
    return TPlausiChecker(person, stopAtFirst, environment, found).Run(whileEntering);
}

int CollectChainFindings(TPerson *anyPerson, const TPlausiEnvironment &environment,
                         const TPlausiFindingFunc &found, const std::function<void(int checked)> &step,
                         std::size_t block)
{
    // A chain sorted by name lies scattered in memory; a walk in chain order would wait for
    // each person's and each relative's nodes in turn. So each block of the chain is checked
    // in the order its persons lie in memory, and its findings are kept until it is done: a
    // block, not the whole file, so that what they hold stays small beside the family.
    block = std::max<std::size_t>(block, 1);
    const std::vector<TPerson *> chain = ChainPersonsOf(anyPerson);
    struct TKept {
        std::uint32_t Position; ///< the person's place in the chain
        TPlausiFinding Finding;
    };
    std::vector<TKept> kept;
    std::uint32_t position = 0;
    const TPlausiFindingFunc keep = [&kept, &position](const TPlausiFinding &f) { kept.push_back({position, f}); };
    std::vector<std::uint32_t> byMemory;
    int checked = 0;
    int count = 0;
    for (std::size_t start = 0; start < chain.size(); start += block) {
        byMemory.resize(std::min(block, chain.size() - start));
        std::iota(byMemory.begin(), byMemory.end(), std::uint32_t(start));
        std::sort(byMemory.begin(), byMemory.end(),
                  [&chain](std::uint32_t a, std::uint32_t b) { return std::less<>()(chain[a], chain[b]); });
        for (const std::uint32_t p : byMemory) {
            if (step)
                step(checked);
            position = p;
            TPlausiChecker(chain[p], false, environment, keep).Run(false);
            ++checked;
        }
        // Each person's findings stay in the order of its tests.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const TKept &a, const TKept &b) { return a.Position < b.Position; });
        for (const TKept &k : kept)
            found(k.Finding);
        count += int(kept.size());
        kept.clear();
        kept.shrink_to_fit();
    }
    return count;
}
