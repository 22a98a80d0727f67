// How views and outputs name a person: given names first or surname first,
// with the married and birth surname by the name options, the identifier
// after the name, and the step-by-step shortening that fits a name into a
// label.
#include "model/Person.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/NameFormat.h"
#include "model/NamePartTags.h"
#include "model/NameShortening.h"
#include "model/NamesFromText.h"

#include <functional>
#include <initializer_list>
#include <iterator>

namespace
{

/// The parts a name text is joined from.
struct NameParts {
    QString P; // name prefix (title)
    QString G; // given names
    QString F; // surname prefix
    QString S; // surname (married or birth)
    QString E; // birth-name part ("geb. Berg")
    QString X; // name suffix
    QString I; // bracketed identifier
};

using Compose = std::function<QString(const NameParts &)>;

/// The most characters of a name part that fitting a name into a label looks at: far more than
/// any label shows (FitsWidth measures twice its pixels in characters), so a normal name is
/// never cut, while a part of megabytes is not split into its words again and again.
qsizetype fittedPartChars(const TNameFitTarget &label)
{
    return std::max<qsizetype>(1000, 4 * qsizetype(std::max(label.Width, 0)) + 16);
}

/// The part cut to `limit` characters and marked "…" (U+2026) when longer; a character is
/// never cut in two.
QString cutForFitting(QString part, qsizetype limit)
{
    if (part.size() <= limit)
        return part;
    qsizetype keep = limit;
    if (keep > 0 && part.at(keep - 1).isHighSurrogate())
        --keep;
    part.truncate(keep);
    part += QChar(0x2026);
    return part;
}

/// Every part cut for fitting (cutForFitting).
void cutPartsForFitting(NameParts &p, qsizetype limit)
{
    for (QString *part : {&p.P, &p.G, &p.F, &p.S, &p.E, &p.X, &p.I})
        *part = cutForFitting(std::move(*part), limit);
}

/// The parts without their outer blanks, those not empty joined by one blank: what
/// joining them one after another with JoinWithBlank gives, made in one piece.
QString joinWithBlanks(std::initializer_list<QStringView> parts)
{
    QStringView kept[8];
    size_t count = 0;
    qsizetype size = 0;
    for (QStringView part : parts) {
        while (!part.isEmpty() && part.back() == u' ')
            part.chop(1);
        while (!part.isEmpty() && part.front() == u' ')
            part = part.sliced(1);
        if (!part.isEmpty() && count < std::size(kept)) {
            kept[count++] = part;
            size += part.size() + 1;
        }
    }
    QString r;
    r.reserve(size);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            r += u' ';
        r += kept[i];
    }
    return r;
}

QString composeGivenFirst(const NameParts &p)
{
    return joinWithBlanks({p.P, p.G, p.F, p.S, p.E, p.X, p.I});
}

QString composeSurnameFirst(const NameParts &p)
{
    QString r = JoinWithBlank(p.S, p.E);
    r = JoinWithComma(r, p.F);
    r = JoinWithComma(r, p.G);
    r = JoinWithComma(r, p.P);
    r = JoinWithComma(r, p.X);
    return JoinWithBlank(r, p.I);
}

/// Surname first as fitted into a label: the surname prefix before the surname.
QString composeSurnameFirstFitted(const NameParts &p)
{
    QString r = JoinWithBlank(p.F, p.S);
    r = JoinWithBlank(r, p.E);
    r = JoinWithComma(r, p.G);
    r = JoinWithComma(r, p.P);
    r = JoinWithComma(r, p.X);
    return JoinWithBlank(r, p.I);
}

/// A person's INDI node and its first NAME, found once for all the parts of one name text.
struct TNameNodes {
    explicit TNameNodes(const TPerson *person)
        : indi(person->GetIndiNode()), name(indi ? indi->FindChildById(KnownTag::NAME) : nullptr)
    {
    }
    QString part(TagId tag) const { return ChildValueById(name, tag); }
    /// The part cut as a fitted name takes it (cutForFitting), read from the node in one copy
    /// of what is kept.
    QString partHead(TagId tag, qsizetype limit) const
    {
        const TMyData *child = name ? name->FindChildById(tag) : nullptr;
        if (!child)
            return QString();
        return child->RawValue().visit([limit](auto text) {
            QString head;
            head += text.first(std::min(text.size(), limit + 1));
            return cutForFitting(std::move(head), limit);
        });
    }
    QString callName() const { return name ? name->GetCallName() : QString(); }
    QString callNameOrFirstGiven() const
    {
        const QString call = callName();
        return call.isEmpty() ? firstWord(KnownTag::GIVN) : call;
    }
    /// The part up to its first blank, taken from the node's value in one copy.
    QString firstWord(TagId tag) const
    {
        const TMyData *child = name ? name->FindChildById(tag) : nullptr;
        if (!child)
            return QString();
        const TNodeValue &value = child->RawValue();
        if (value.isLatin1()) {
            const QLatin1StringView text = value.latin1();
            const qsizetype blank = text.indexOf(u' ');
            return QString(blank >= 0 ? text.first(blank) : text);
        }
        const QStringView text = value.utf16();
        const qsizetype blank = text.indexOf(u' ');
        return (blank >= 0 ? text.first(blank) : text).toString();
    }

    const TMyData *indi;
    const TMyData *name;
};

QString personNamesIdentifierOf(const TNameNodes &nodes, const TNameFormatOptions &options)
{
    QString id;
    if (options.NoAfterName == 1) {
        id = ChildValueById(nodes.indi, KnownTag::RIN);
        if (options.ShortenRINs)
            id = TextAfter(id, u':');
    } else if (options.NoAfterName == 2) {
        id = ChildValueById(nodes.indi, NamePartTags().REFN);
    }
    id = id.trimmed();
    return id.isEmpty() ? QString() : u'[' + id + u']';
}

/// Fills S, F and E by the family-name mode; F and E only when wanted.
void chooseSurnames(const TNameNodes &nodes, const TNameFormatOptions &options, bool withSurnamePrefix,
                    NameParts &p)
{
    const QString birth = nodes.part(KnownTag::SURN);
    QString married;
    if (options.FamilyNameMode != 0 && nodes.name)
        married = nodes.name->GetMarriedNameEx(true);
    p.S = married.isEmpty() ? birth : married;
    if (withSurnamePrefix)
        p.F = nodes.part(NamePartTags().SPFX);

    const QString b = (options.FamilyNameMode == 2 && !married.isEmpty()) ? birth : QString();
    const QString fb = b.isEmpty() ? QString() : JoinWithBlank(p.F, b);
    if (!b.isEmpty() && fb.compare(married, Qt::CaseInsensitive) != 0) {
        p.E = JoinWithBlank(options.BirthNameWord, fb);
        p.F.clear(); // the prefix belongs to the birth surname and stands in its part
    } else if (!married.isEmpty() && !p.F.isEmpty() &&
               (married.compare(p.F, Qt::CaseInsensitive) == 0 ||
                married.startsWith(p.F + u' ', Qt::CaseInsensitive))) {
        p.F.clear(); // a married name written with the prefix must not get it twice
    }
}

/// Shortens the parts step by step until the composed text fits the label;
/// the single character U+2026 when nothing fits.
QString fitToLabel(NameParts p, const QString &callName, const TNameFitTarget &label, const Compose &compose)
{
    QString r = compose(p);
    if (!label.TextWidth)
        return r;
    const int w = label.Width;
    auto fits = [&]() { return FitsWidth(label.TextWidth, r, w); };
    if (fits())
        return r;
    const int position = CountNameParts(p.G);
    for (int step = 1; step <= 12; ++step) {
        switch (step) {
        case 1:
            if (p.X.size() >= 5)
                p.X = MakeInitialsOfAll(p.X);
            break;
        case 2:
            p.X.clear();
            break;
        case 3:
            p.F = MakeInitialsOfAll(p.F);
            break;
        case 4: {
            // One given name after the other, from the last: the first text that fits.
            const TGivenNameAbbreviations abbreviations(p.G, position, callName);
            NameParts shorter = p;
            const int calls = FirstFittingStep(abbreviations.Calls(), [&](int n) {
                shorter.G = abbreviations.After(n);
                r = compose(shorter);
                return fits();
            });
            if (calls > 0) {
                shorter.G = abbreviations.After(calls);
                return compose(shorter);
            }
            p.G = abbreviations.After(abbreviations.Calls());
            continue;
        }
        case 5:
            p.E = MakeInitialsOfAll(p.E);
            break;
        case 6:
            p.E.clear();
            break;
        case 7:
            p.G = callName;
            break;
        case 8:
            p.G = MakeInitial(callName);
            break;
        case 9:
            p.S = MakeInitialsOfAll(p.S);
            break;
        case 10:
            p.S.clear();
            break;
        case 11:
            p.G.clear();
            break;
        case 12:
            if (p.I.size() >= 2) {
                const QString inner = p.I.mid(1, p.I.size() - 2);
                p.I = u'[' +
                      ShortenTextToWidth(label.TextWidth, inner, w - label.TextWidth(QStringLiteral("[]"))) +
                      u']';
            }
            break;
        }
        r = compose(p);
        if (fits())
            return r;
    }
    return QString(QChar(0x2026));
}

const QString kNoName = QStringLiteral("...");

} // namespace

// ---- name parts of the first NAME --------------------------------------------------------

TMyData *TPerson::GetPrimaryNameNode() const
{
    return GetIndiNode() ? GetIndiNode()->FindChildById(KnownTag::NAME) : nullptr;
}

QString TPerson::GetCallName() const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->GetCallName() : QString();
}

QString TPerson::GetCallNameOrFirstGiven() const
{
    return TNameNodes(this).callNameOrFirstGiven();
}

QString TPerson::GetMarriedName(bool useMarriedName) const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->GetMarriedNameEx(useMarriedName) : QString();
}

// ---- the builders -------------------------------------------------------------------------

QString TPerson::BuildNameText(const TPerson *person, const TNameFitTarget *label, bool callNameOnly,
                               bool withPrefix, bool forOutput)
{
    return BuildNameText(person, label, callNameOnly, withPrefix, forOutput,
                         TNameFormatOptions::FromSettings());
}

QString TPerson::BuildNameText(const TPerson *person, const TNameFitTarget *label, bool callNameOnly,
                               bool withPrefix, bool forOutput, const TNameFormatOptions &options)
{
    if (!person)
        return kNoName;
    const TNameNodes nodes(person);
    const TNamePartTags &tags = NamePartTags();
    NameParts p;
    const qsizetype limit = label ? fittedPartChars(*label) : -1;
    if (callNameOnly) {
        p.G = nodes.callNameOrFirstGiven();
    } else if (label) {
        p.G = nodes.partHead(KnownTag::GIVN, limit);
    } else {
        p.G = nodes.part(KnownTag::GIVN);
        if (forOutput)
            p.G = UnderscoresToMarks(MarkWithUnderscores(p.G, nodes.callName()));
    }
    if (!label && withPrefix)
        p.P = nodes.part(tags.NPFX);
    if (!forOutput || options.NumInOutputs)
        p.I = personNamesIdentifierOf(nodes, options);
    p.X = nodes.part(tags.NSFX);
    chooseSurnames(nodes, options, true, p);

    if (label)
        cutPartsForFitting(p, limit);
    QString r =
        label ? fitToLabel(p, cutForFitting(nodes.callNameOrFirstGiven(), limit), *label, composeGivenFirst)
              : composeGivenFirst(p);
    return r.isEmpty() ? kNoName : r;
}

QString TPerson::BuildNameTextSurnameFirst(const TPerson *person, const TNameFitTarget *label,
                                           bool callNameOnly, bool shortForm)
{
    return BuildNameTextSurnameFirst(person, label, callNameOnly, shortForm,
                                     TNameFormatOptions::FromSettings());
}

QString TPerson::BuildNameTextSurnameFirst(const TPerson *person, const TNameFitTarget *label,
                                           bool callNameOnly, bool shortForm,
                                           const TNameFormatOptions &options)
{
    if (!person)
        return shortForm ? QString() : kNoName;
    const TNameNodes nodes(person);
    const TNamePartTags &tags = NamePartTags();
    NameParts p;
    const qsizetype limit = label ? fittedPartChars(*label) : -1;
    p.G = callNameOnly ? nodes.callNameOrFirstGiven()
          : label      ? nodes.partHead(KnownTag::GIVN, limit)
                       : nodes.part(KnownTag::GIVN);
    if (!shortForm && !label)
        p.P = nodes.part(tags.NPFX);
    if (!shortForm) {
        p.I = personNamesIdentifierOf(nodes, options);
        p.X = nodes.part(tags.NSFX);
    }
    chooseSurnames(nodes, options, !shortForm, p);

    if (label)
        cutPartsForFitting(p, limit);
    QString r = label ? fitToLabel(p, cutForFitting(nodes.callNameOrFirstGiven(), limit), *label,
                                   composeSurnameFirstFitted)
                      : composeSurnameFirst(p);
    if (r.isEmpty() && !shortForm)
        r = kNoName;
    return r;
}

// ---- fixed options ------------------------------------------------------------------------

QString TPerson::GetNameText(bool callNameOnly) const
{
    return BuildNameText(this, nullptr, callNameOnly, true, false);
}

QString TPerson::GetDisplayName() const
{
    return GetNameText(Settings().Allgemein.RufnameOnly);
}

QString TPerson::GetNameTextWithoutId(bool callNameOnly) const
{
    return BuildNameText(this, nullptr, callNameOnly, true, false,
                         TNameFormatOptions::FromSettings().WithoutId());
}

QString TPerson::GetDisplayNameWithoutId() const
{
    return GetNameTextWithoutId(Settings().Allgemein.RufnameOnly);
}

QString TPerson::GetNameTextMarked(bool forOutput, bool callNameOnly) const
{
    return BuildNameText(this, nullptr, callNameOnly, true, forOutput);
}

QString TPerson::GetDisplayNameMarked(bool forOutput) const
{
    return GetNameTextMarked(forOutput, Settings().Allgemein.RufnameOnly);
}

QString TPerson::GetNameTextFitted(const TNameFitTarget &label, bool callNameOnly) const
{
    TNameFormatOptions options = TNameFormatOptions::FromSettings();
    if (!Settings().Textbausteine.NumInNavigator)
        options = options.WithoutId();
    return BuildNameText(this, &label, callNameOnly, true, false, options);
}

QString TPerson::GetGivenOrDisplayName(bool givenOnly) const
{
    if (!givenOnly)
        return GetDisplayName();
    const QString given =
        Settings().Allgemein.RufnameOnly ? GetCallNameOrFirstGiven() : GetGivenNamesWithSuffix();
    return given.isEmpty() ? kNoName : given;
}

QString TPerson::GetChildListName() const
{
    return GetGivenOrDisplayName(Settings().Allgemein.NoSurname3);
}

QString TPerson::FormatPrimaryName(bool markSurname) const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->GetDisplayNameMarked(false, markSurname) : QString();
}

QString TPerson::GetPrimaryName() const
{
    return FormatPrimaryName(false);
}

QString TPerson::GetPrimaryNameWithoutId() const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->FormatName(false, false, false, TNameFormatOptions::FromSettings().WithoutId())
                : QString();
}

QString TPerson::GetNameTextSurnameFirst(bool callNameOnly) const
{
    return BuildNameTextSurnameFirst(this, nullptr, callNameOnly, false);
}

QString TPerson::GetFullNameSurnameFirst() const
{
    return GetNameTextSurnameFirst(false);
}

QString TPerson::GetFullNameSurnameFirstWithoutId() const
{
    return BuildNameTextSurnameFirst(this, nullptr, false, false,
                                     TNameFormatOptions::FromSettings().WithoutId());
}

QString TPerson::GetNameTextSurnameFirstFitted(const TNameFitTarget &label, bool callNameOnly) const
{
    TNameFormatOptions options = TNameFormatOptions::FromSettings();
    if (!Settings().Textbausteine.NumInNavigator)
        options = options.WithoutId();
    return BuildNameTextSurnameFirst(this, &label, callNameOnly, false, options);
}

QString TPerson::GetPrimaryNameForView(bool surnameFirst) const
{
    const TMyData *name = GetPrimaryNameNode();
    if (!name)
        return QString();
    const TNameFormatOptions options = TNameFormatOptions::FromSettings().ForView();
    return surnameFirst ? name->FormatNameSurnameFirst(false, options)
                        : name->FormatName(false, false, false, options);
}

QString TPerson::FormatPrimaryNameSurnameFirst(bool markSurname) const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->FormatNameSurnameFirst(markSurname) : QString();
}

QString TPerson::GetPrimaryNameSurnameFirst() const
{
    return FormatPrimaryNameSurnameFirst(false);
}

QString TPerson::GetPrimaryNameSurnameFirstWithoutId() const
{
    const TMyData *name = GetPrimaryNameNode();
    return name ? name->FormatNameSurnameFirst(false, TNameFormatOptions::FromSettings().WithoutId())
                : QString();
}
