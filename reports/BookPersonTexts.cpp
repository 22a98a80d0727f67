// The texts of one person in the hypertext book.
#include "reports/BookPersonTexts.h"

#include "foundation/CommonHelpers.h"
#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/LivingPrivacy.h"
#include "model/ShownDates.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "reports/ListTextEncoding.h"

namespace
{

// Used for the single values taken from a person. BookWholePersonText does not send its whole text
// through here, because it still has to find the marks 0x10 and 0x11 in it.
QString clean(const QString &text)
{
    return BlankMarkCharacters(text);
}

bool placeFirst()
{
    return Settings().Druck.PlaceBeforeDate;
}

QString displayName(const TPerson *person, bool numInOutputs)
{
    return clean(numInOutputs ? person->GetDisplayName() : person->GetDisplayNameWithoutId());
}

// An event with date and place, each only when public.
QString appendEvent(const QString &text, const TPerson *person, const TBookPrivacy &privacy,
                    const QString &label, const QString &place, const QString &date)
{
    // Date and place are judged separately, so one can be shown while the other is held back. When
    // neither is left the text comes back unchanged, without a label that would reveal that the
    // event is recorded.
    const bool datePublic = !date.isEmpty() && privacy.IsPublic(person, PersonDataKind::Dates);
    const bool placePublic = !place.isEmpty() && privacy.IsPublic(person, PersonDataKind::Places);
    if (!datePublic && !placePublic)
        return text;
    // A part that is not public is passed as an empty text, just like a part that was never
    // entered.
    return AppendEventDetailsShort(text, label, placePublic ? clean(place) : QString(),
                                   datePublic ? clean(date) : QString(), placeFirst());
}

// Joins with ", " only when both parts exist: "Mill Lane 2" and "Ulm" give "Mill Lane 2, Ulm", one
// alone stands without a comma, and two empty parts give an empty text, which appendEvent takes as
// no place.
QString addressAndPlace(const QString &address, const QString &place)
{
    if (!address.isEmpty() && !place.isEmpty())
        return address + QStringLiteral(", ") + place;
    return address.isEmpty() ? place : address;
}

} // namespace

// Relies on the work numbers that PrepareBookPersons set, so that must have run with the privacy
// rule before any text is made. A null person does not count as withheld.
bool TBookPrivacy::Withheld(const TPerson *person) const
{
    return On && person && person->WorkNumber < 0;
}

// With the rule off the answer is true without looking at the person at all.
bool TBookPrivacy::IsPublic(const TPerson *person, int dataKind) const
{
    return !On || IsPersonDataPublic(person, dataKind);
}

QString BookHeadingName(const TPerson *person, bool numInOutputs)
{
    const QString name = clean(numInOutputs ? person->GetPrimaryNameSurnameFirst()
                                            : person->GetPrimaryNameSurnameFirstWithoutId());
    // The trimmed name serves only for the test, so a name of blanks becomes "..." while a real
    // name is returned with its blanks untouched.
    return name.trimmed().isEmpty() ? QStringLiteral("...") : name;
}

// Religion, occupation and godparents bring their own leading ", ", so none of them has to know
// whether something stands before it; the surplus one at the very start is cut off at the end.
QString BookDetailLine(const TPerson *person, const TBookPrivacy &privacy)
{
    const TTextBlockSettings &words = Settings().Textbausteine;
    QString text;
    const QString religion = clean(person->GetReligion());
    if (!religion.isEmpty() && privacy.IsPublic(person, PersonDataKind::Religion))
        text += QStringLiteral(", ") + religion;
    const QString occupation = clean(person->GetOccupation());
    if (!occupation.isEmpty() && privacy.IsPublic(person, PersonDataKind::Occupation))
        text += QStringLiteral(", ") + occupation;
    text = appendEvent(text, person, privacy, words.geboren, person->GetBirthPlace(), ShownBirthDate(person));
    text = appendEvent(text, person, privacy, words.getauft,
                       addressAndPlace(person->GetChristeningAddress(), person->GetChristeningPlace()),
                       ShownChristeningDate(person));
    // Godparents follow the rule for places and do not depend on the christening itself: they
    // appear even when that event has neither date nor place to show.
    const QString godparents = clean(person->GetGodparents());
    if (!godparents.isEmpty() && privacy.IsPublic(person, PersonDataKind::Places))
        text += QStringLiteral(", ") + GetLangText("GodParents") + QStringLiteral(": ") + godparents;
    // The user's own wording for the confirmation may be empty; the language text then takes its
    // place, so the event keeps a label.
    const QString blessed = words.eingesegnet.isEmpty() ? GetLangText("blessed") : words.eingesegnet;
    text = appendEvent(text, person, privacy, blessed,
                       addressAndPlace(person->GetConfirmationAddress(), person->GetConfirmationPlace()),
                       person->GetConfirmationDate());
    text =
        appendEvent(text, person, privacy, words.gestorben, person->GetDeathPlace(), ShownDeathDate(person));
    text =
        appendEvent(text, person, privacy, words.begraben, person->GetBurialPlace(), ShownBurialDate(person));
    const QString notes = clean(person->GetNotesForOutput());
    if (!notes.isEmpty() && privacy.IsPublic(person, PersonDataKind::Notes))
        text += u'\n' + notes;
    // Cuts the first separator, comma and blank: ", Lutheran, smith" becomes "Lutheran, smith".
    // The test is needed because a person with nothing but notes has a text that starts with the
    // line feed, which must stay whole.
    if (text.startsWith(u','))
        text.remove(0, 2);
    return text;
}

// Works in two passes: the first finds the families worth a line, the second writes them. The
// marriage label needs the number of shown families before the first line is made.
QStringList BookFamilyLines(const TPerson *person, const TBookPrivacy &privacy, bool numInOutputs,
                            const TBookLinkMaker &link)
{
    const TTextBlockSettings &words = Settings().Textbausteine;
    // The person whose page it is decides about dates and places; the partner's own privacy
    // matters only for the name, through Withheld.
    const bool datesPublic = privacy.IsPublic(person, PersonDataKind::Dates);
    const bool placesPublic = privacy.IsPublic(person, PersonDataKind::Places);
    QList<int> shown;
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        const TPerson *partner = person->GetPartner(i);
        if (!partner)
            continue;
        if ((!person->GetMarriageDate(i).isEmpty() && datesPublic) ||
            (!person->GetMarriagePlace(i).isEmpty() && placesPublic) ||
            (!displayName(partner, numInOutputs).isEmpty() &&
             privacy.IsPublic(person, PersonDataKind::Person)))
            shown.append(i);
    }
    QStringList lines;
    // Counts the marriages only, while the choice to number at all looks at all shown families.
    // With a marriage, an unmarried partnership and another marriage the labels carry "I.",
    // nothing and "II."; a single shown family gets no number.
    int married = 0;
    for (const int i : shown) {
        QString line;
        if (person->IsMarriedInFamily(i)) {
            QString label = words.geheiratet;
            if (shown.size() >= 2)
                label += u' ' + ToRomanNumeral(++married) + u'.';
            line = AppendEventDetailsForced(QString(), label, clean(person->GetMarriagePlace(i)),
                                            datesPublic ? clean(person->GetMarriageDate(i)) : QString(), true,
                                            placeFirst());
        } else {
            line = words.unverheiratet;
        }
        const TPerson *partner = person->GetPartner(i);
        if (privacy.Withheld(partner))
            line += QStringLiteral(" ...");
        else
            line += u' ' + link(partner, TextOrEllipsis(displayName(partner, numInOutputs)));
        if (placesPublic && person->IsDivorcedInFamily(i)) {
            line += u',';
            if (!words.geschieden.isEmpty())
                line += u' ' + words.geschieden;
            if (const TMyData *family = person->GetFamily(i)) {
                for (const char *path : {"DIV.PLAC", "DIV.DATE"}) {
                    const QString value = clean(family->GetValueAt(path));
                    if (!value.isEmpty())
                        line += u' ' + value;
                }
            }
        }
        lines.append(line);
    }
    return lines;
}

QString BookSourcesLine(const TPerson *person, const TBookPrivacy &privacy)
{
    const QString sources = clean(person->GetSourcesForOutput());
    if (sources.isEmpty() || !privacy.IsPublic(person, PersonDataKind::Sources))
        return QString();
    return GetLangText("Sources") + QStringLiteral(": ") + sources;
}

// Lets the person build the text with marked names and then replaces each marked name in one walk
// from left to right. The list filled by the same call says whom each name means, by position
// alone.
QString BookWholePersonText(TPerson *person, const TBookPrivacy &privacy, const TBookLinkMaker &link)
{
    const bool notes = privacy.IsPublic(person, PersonDataKind::Notes);
    const bool sources = privacy.IsPublic(person, PersonDataKind::Sources);
    const int mask = privacy.On ? GetPersonPublicDataMask(person) : 31;
    TTextBlockSettings &words = Settings().Textbausteine;
    // NoAfterName belongs to the shared settings, not to this call. It is zero only while the text
    // is built and gets its old value back straight afterwards, so no return may be put between
    // the two assignments.
    const int noAfterName = words.NoAfterName;
    words.NoAfterName = 0;
    QList<TPerson *> linked;
    const QString text = person->GetDataTextMasked(&linked, true, notes, sources, true, mask);
    words.NoAfterName = noAfterName;

    // Each marked name stands for the next person of the list: a link, or "..." when withheld.
    QString out;
    out.reserve(text.size() + 64);
    qsizetype next = 0;
    qsizetype from = 0;
    for (;;) {
        // The mark 0x10 opens a name and 0x11 closes it. In "a", 0x10, "Bo", 0x11, "c" they stand
        // at 1 and 4: "a" is copied, "Bo" is taken as the name, the search goes on at 5, and "c"
        // is added after the loop.
        const qsizetype open = text.indexOf(QChar(0x10), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QChar(0x11), open + 1);
        // A name without its closing mark ends the walk; everything from the last handled position
        // on is then copied as it stands.
        if (close < 0)
            break;
        out += text.mid(from, open - from);
        // The name of a link reads as in the text files: its marks (the bold surname) go.
        const QString name = ConvertTextToPlain(text.mid(open + 1, close - open - 1));
        const TPerson *target = next < linked.size() ? linked[next] : nullptr;
        // Moves on even when the entry is null, because names and list entries must stay in step;
        // otherwise every later name would link to the wrong person. Names beyond the end of the
        // list stay plain text.
        ++next;
        if (!target)
            out += name;
        else if (privacy.Withheld(target))
            out += QStringLiteral("...");
        else
            out += link(target, name);
        from = close + 1;
    }
    out += text.mid(from);
    return out;
}

QList<TBookRelative> BookRelatives(const TPerson *person, const TBookPrivacy &privacy, bool numInOutputs)
{
    QList<TBookRelative> rows;
    const auto add = [&](const char *key, const TPerson *relative, bool first) {
        TBookRelative row;
        row.LabelKey = key;
        row.FirstOfGroup = first;
        // A withheld relative keeps its row but loses name and target, so the table builder has
        // nothing it could link to.
        if (privacy.Withheld(relative)) {
            row.Name = QStringLiteral("...");
        } else {
            row.Name = displayName(relative, numInOutputs);
            row.Target = relative;
        }
        rows.append(row);
    };
    if (const TPerson *father = person->GetFather())
        add("Father", father, true);
    if (const TPerson *mother = person->GetMother())
        add("Mother", mother, true);
    bool first = true;
    for (int i = 0; i < person->GetSiblingCount(); ++i) {
        const TPerson *sibling = person->GetSibling(i);
        // Skipped siblings do not use up the flag for the first row: with a nameless one followed
        // by Anna and Karl, Anna opens the group. A withheld sibling without a name gets no row
        // either, since the name is tested first.
        if (!sibling || displayName(sibling, numInOutputs).isEmpty())
            continue;
        add("BroSis", sibling, first);
        first = false;
    }
    // Starts again for the children, so that they open a group of their own after the siblings.
    first = true;
    for (int i = 0; i < person->GetChildCount(); ++i) {
        const TPerson *child = person->GetChild(i);
        if (!child || privacy.Withheld(child) || displayName(child, numInOutputs).isEmpty())
            continue;
        add("Children", child, first);
        first = false;
    }
    return rows;
}
