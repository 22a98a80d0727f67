// Everything about one person as one readable text, the texts of all names and of
// all sub-records with one tag.
#include "model/PersonDataText.h"

#include "foundation/CommonHelpers.h"
#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PrivacyMarks.h"
#include "model/RecordRenderer.h"
#include "model/RecordTextHelpers.h"

namespace
{

// The order here is the order in the text, because the loop over this table appends one tag after
// the other.
const char *const VitalEvents[] = {"BIRT", "CHR", "CONF", "DEAT", "BURI"};
// Written in this order below each marriage. MARR is not in the table because the marriage line
// itself is built separately, together with the partner.
const char *const FamilyEvents[] = {"ENGA", "MARL", "MARB", "MARC", "MARS", "DIVF", "DIV", "ANUL"};

QString joinLinesIfWanted(const QString &text)
{
    return Settings().Druck.ReplaceNewlines ? JoinLinesWithComma(text) : text;
}

/// The main occupation: the OCCU the person marks as primary, else the first.
TMyData *mainOccupation(TMyData *node)
{
    // The index comes from the person object, so this path needs a node that belongs to a person.
    // Without one the first OCCU child is taken, and the result is null when there is none.
    if (const TPerson *person = node->GetOwnerPersonField())
        return person->GetNthTagNode("OCCU", person->GetPrimaryOccupationIndex());
    return node->FindNthChild("OCCU", 0);
}

/// Adds the value of a fact to the name line; the fact is written there for good
/// only when nothing else of it would be written among the remaining facts.
QString addNameLineFact(QString text, TMyData *fact, bool withNotes, bool withSources)
{
    // A missing fact leaves the line as it is, so callers can pass the result of a search
    // unchecked.
    if (!fact)
        return text;
    text = JoinWithComma(text, BlankMarkCharacters(fact->GetValue()));
    // A fact left unmarked here comes up again among the remaining facts at level 3, so its notes,
    // citations or other details are not lost.
    if (fact->IsEmptyWithOptions(false, withNotes, withSources, false))
        fact->SetOutputMark(true);
    return text;
}

// Finds the other side of a couple by comparing INDI nodes by address. The result is null when the
// node is neither husband nor wife, or when the other place is empty.
TPerson *partnerIn(const TMyData *family, const TMyData *node)
{
    TPerson *husband = nullptr;
    TPerson *wife = nullptr;
    family->GetPartners(husband, wife);
    if (husband && husband->GetIndiNode() == node && wife)
        return wife;
    if (wife && wife->GetIndiNode() == node && husband)
        return husband;
    return nullptr;
}

} // namespace

QString BuildPersonDataText(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                            bool withSources, bool marriageLines, bool linkMarks, int privacyMask)
{
    if (!node)
        return {};
    // The whole record is marked as written although nothing was, so a later pass that looks at
    // the marks does not write the private data after all.
    if (Settings().Druck.NoPrintPrivacy && IsMarkedPrivate(node)) {
        node->SetOutputMarkDeep(true);
        return {};
    }
    const int level = PrivacyLevel(privacyMask);
    const QString &crlf = CrLf();
    const QString emptyLine = crlf + crlf;

    // Name line.
    TMyData *nameNode = node->FindChild("NAME");
    QString name;
    if (nameNode) {
        name = nameNode->FormatNameSurnameFirst(forOutput && !linkMarks);
        const QString type = GetTypeDisplayText(nameNode);
        if (!type.isEmpty())
            name = JoinWithBlank(name, u'(' + type + u')');
        // Marked once its value has been read: GetNamesText below skips marked names and so adds
        // only the further NAME children, not this one again.
        nameNode->SetOutputMarkDeep(true);
    }
    if (name.isEmpty())
        name = QStringLiteral("...");
    QString head;
    QString text = name;
    // With link marks the name waits in the head and the text starts empty. The emptiness tests
    // further down then tell whether anything follows the name, and the head is put in front at
    // the very end.
    if (linkMarks) {
        head = QChar(7) + name + QChar(8);
        text.clear();
    }
    if (nameNode) {
        // The withNotes flag is passed as the render argument: when it is off the result is empty
        // and the join adds nothing.
        text = JoinWithComma(text, joinLinesIfWanted(BuildTagInstancesText(
                                       nameNode, "NOTE", QStringLiteral(", "), forOutput, false, withNotes)));
        text =
            JoinWithComma(text, joinLinesIfWanted(BuildTagInstancesText(
                                    nameNode, "SOUR", QStringLiteral(", "), forOutput, false, withSources)));
        text = GetNamesText(node, text, forOutput, true, QStringLiteral(", "));
    }
    // The level opens the text step by step: 1 adds religion and occupation, 2 the vital and
    // family events, 3 the remaining facts. Names and partners are written at each level.
    if (level >= 1) {
        text = addNameLineFact(text, node->FindChild("RELI"), withNotes, withSources);
        text = addNameLineFact(text, mainOccupation(node), withNotes, withSources);
    }

    // Vital events, one line each.
    if (level >= 2) {
        // The text collected so far goes into each call and comes back extended, so the result has
        // to be assigned again.
        for (const char *tag : VitalEvents)
            text = GetNodeTextFiltered(node, persons, text, QString::fromLatin1(tag), forOutput, withNotes,
                                       withSources, marriageLines, linkMarks, privacyMask);
    }

    // Families.
    int familyLinks = 0;
    // Counted before the family loop because the first marriage must already know whether numerals
    // are needed. All FAMS links count, also those whose family turns out to be unmarried or
    // cannot be found.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (TagIsExactly(node->GetChild(i), "FAMS"))
            ++familyLinks;
    }
    if (linkMarks && familyLinks > 0 && !text.isEmpty())
        text += crlf;

    const QString married = LifeDataSymbol(TLifeSymbol::Married);
    TAllData *db = node->GetDatabase();
    QString families;
    int numbered = 0;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *link = node->GetChild(i);
        if (!TagIsExactly(link, "FAMS") || link->GetOutputMark())
            continue;
        // Set before the family is looked up, so that even a link leading to no record stays out
        // of the remaining facts.
        link->SetOutputMark(true);
        TMyData *family = db ? db->FindRecord("FAM", link->GetValue()) : nullptr;
        if (!family)
            continue;
        // The family record is shared by both partners. Marks left from writing the other
        // partner's text would otherwise suppress its events here.
        family->SetOutputMarkDeep(false);
        // The extra line break appears only after a numbered marriage has been written, thus not
        // before the first block.
        if (numbered > 0)
            families += crlf;

        TPerson *partner = partnerIn(family, node);
        const QString partnerName = partner
                                        ? TextOrEllipsis(partner->FormatPrimaryNameSurnameFirst(forOutput))
                                        : QStringLiteral("...");
        QString partnerData;
        if (marriageLines && partner)
            partnerData = partner->GetDataTextWithoutFamilies(persons, forOutput, withNotes, withSources,
                                                              linkMarks, privacyMask);
        if (linkMarks && partner) {
            // Within the partner's data the name keeps the separator that follows it there.
            const QString marked = QChar(0x10) + partnerName + QChar(0x11);
            // The name is marked where it first occurs in the partner's data. If it does not
            // occur, or there is no such data, the marked name goes in front: empty data gives the
            // marked name followed by a blank.
            const qsizetype at = marriageLines ? partnerData.indexOf(partnerName) : -1;
            if (at >= 0)
                partnerData.replace(at, partnerName.size(), marked);
            else
                partnerData = marked + u' ' + partnerData;
        }
        const QString partnerText = partnerData.isEmpty() ? partnerName : partnerData;

        const bool isMarried = IsMarried(family);
        // Only marriages advance the number. With three links of which the first and third are
        // marriages, the captions carry I., the unmarried symbol, and II.
        if (isMarried && familyLinks > 1)
            ++numbered;
        // The object must stay a named local: the caption is meant for the marriage text built
        // below and is read there by PeekNextMarriageCaption, so it has to live until then.
        const TMarriageCaptionScope marriageCaption(
            !isMarried         ? LifeDataSymbol(TLifeSymbol::Unmarried)
            : familyLinks > 1 ? JoinWithBlank(married, ToRomanNumeral(numbered) + u'.')
                              : married);
        QString marriage;
        if (isMarried) {
            marriage = GetNodeText(family, persons, QString(), QStringLiteral("MARR"), forOutput, withNotes,
                                   withSources, marriageLines, partnerText, linkMarks, privacyMask);
        } else {
            // Without a marriage there is no MARR line to carry the partner, so caption and
            // partner are joined by hand, with the line break added only when marriage lines are
            // wanted.
            marriage = JoinWithBlank(PeekNextMarriageCaption(), partnerText);
            if (marriageLines)
                marriage += crlf;
        }
        // An existing null slot is filled before the list grows. This happens before the family
        // events are written, as those calls receive the same list.
        if (persons) {
            const qsizetype gap = persons->indexOf(nullptr);
            if (gap >= 0)
                (*persons)[gap] = partner;
            else
                persons->append(partner);
        }
        // The call without a tag comes after the listed ones, so these keep their fixed order at
        // the head of the block. Below level 2 no events follow and the families run on in one
        // line, separated by blanks.
        if (level >= 2) {
            for (const char *tag : FamilyEvents)
                marriage = GetNodeTextFiltered(family, persons, marriage, QString::fromLatin1(tag), forOutput,
                                               withNotes, withSources, marriageLines, linkMarks, privacyMask);
            marriage = GetNodeTextFiltered(family, persons, marriage, QString(), forOutput, withNotes,
                                           withSources, marriageLines, linkMarks, privacyMask);
            families = JoinNonEmpty(families, marriage, crlf);
        } else {
            families = JoinWithBlank(families, marriage);
        }
    }

    // Notes and citations of the person, written last.
    QString notes;
    // Notes and citations are gathered in two separate texts, whatever their order in the record,
    // since each has its own switch and place at the end.
    QString sources;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        const bool isNote = TagIsNoCase(c, "NOTE");
        if (!isNote && !TagIsNoCase(c, "SOUR"))
            continue;
        QString &collected = isNote ? notes : sources;
        collected = JoinNonEmpty(collected,
                                 GetNodeTextFiltered(c, persons, QString(), QString(), forOutput, withNotes,
                                                     withSources, marriageLines, linkMarks, privacyMask),
                                 crlf);
        // Marked whether or not any text came out, which keeps these nodes out of the remaining
        // facts below.
        c->SetOutputMark(true);
    }

    // Remaining facts.
    if (level == 3) {
        // This loop takes whatever is still unmarked, so it has to run after the names, events,
        // family links, notes and citations have set their marks. Its text nevertheless stands
        // before the families, which were built earlier but are appended later.
        QString rest;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            if (c && !c->GetOutputMark())
                rest = GetNodeTextFiltered(c, persons, rest, QString(), forOutput, withNotes, withSources,
                                           marriageLines, linkMarks, privacyMask);
        }
        text = JoinNonEmpty(text, rest, emptyLine);
    }
    text = JoinNonEmpty(text, families, emptyLine);

    if ((withNotes || withSources) && (!notes.isEmpty() || !sources.isEmpty()))
        text += crlf;
    if (withNotes)
        text = JoinNonEmpty(text, joinLinesIfWanted(notes), crlf);
    if (withSources) {
        // The additional break sets the citations apart from what precedes them, and is left out
        // when either side is empty.
        if (linkMarks && !text.isEmpty() && !sources.isEmpty())
            text += crlf;
        text = JoinNonEmpty(text, joinLinesIfWanted(sources), crlf);
    }
    return linkMarks ? head + text : text;
}

QString GetPersonDataTextMasked(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                                bool withSources, bool marriageLines, bool linkMarks, int privacyMask)
{
    if (!node)
        return {};
    ClearLinksInProgress();
    // Marks survive from the previous text of this person. Without clearing them a second call
    // would leave out the names and facts written the first time.
    node->SetOutputMarkDeep(false);
    return BuildPersonDataText(node, persons, forOutput, withNotes, withSources, marriageLines, linkMarks,
                               privacyMask);
}

QString GetPersonDataTextAll(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                             bool withSources, bool marriageLines, bool linkMarks)
{
    return GetPersonDataTextMasked(node, persons, forOutput, withNotes, withSources, marriageLines, linkMarks,
                                   PrivacyMaskAll);
}

QString GetPersonDataText(TMyData *node, bool forOutput, bool withNotes, bool withSources, bool marriageLines)
{
    return GetPersonDataTextAll(node, nullptr, forOutput, withNotes, withSources, marriageLines, false);
}

QString BuildNamesText(TMyData *node, const QString &textIn, bool forOutput, bool surnameFirst,
                       const QString &separator, bool withNotes)
{
    QString text = textIn;
    if (!node)
        return text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *nameNode = node->GetChild(i);
        // Names already written are passed over, so a caller can write the main name itself and
        // use this for the others.
        if (!TagIsNoCase(nameNode, "NAME") || nameNode->GetOutputMark())
            continue;
        const QString name = surnameFirst
                                 ? nameNode->FormatNameSurnameFirst(forOutput)
                                 : UnderscoresToMarks(nameNode->GetDisplayNameMarked(true, forOutput));
        text = JoinNonEmpty(text, name, separator);
        nameNode->SetOutputMarkDeep(true);
        const QString type = GetTypeDisplayText(nameNode);
        if (!type.isEmpty())
            text = JoinWithBlank(text, u'(' + type + u')');
        if (withNotes) {
            text = JoinWithComma(
                text, GetTagInstancesText(nameNode, "NOTE", QStringLiteral(", "), forOutput, false));
            text = JoinWithComma(
                text, GetTagInstancesText(nameNode, "SOUR", QStringLiteral(", "), forOutput, false));
        }
    }
    return text;
}

QString BuildTagInstancesText(TMyData *node, const char *tag, const QString &separator, bool forOutput,
                              bool linkMarks, bool render)
{
    QString text;
    if (!node)
        return text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        if (!TagIsNoCase(c, tag))
            continue;
        // Rendering comes before the mark is set on the child. With render off the call only
        // marks, which removes the tag from later passes without writing it.
        if (render)
            text = JoinNonEmpty(text,
                                GetNodeTextFiltered(c, nullptr, QString(), QString(), forOutput, true, true,
                                                    false, linkMarks, PrivacyMaskAll),
                                separator);
        c->SetOutputMarkDeep(true);
    }
    return text;
}
