// The record renderer: a GEDCOM node and its unwritten descendants as one readable text.
#include "model/RecordRenderer.h"
#include "model/ShownDates.h"

#include "foundation/PlaceTexts.h"
#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/Coordinates.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PrivacyMarks.h"
#include "model/RecordTextHelpers.h"
#include "model/ValueTexts.h"
#include "model/WalkStack.h"

#include <vector>

// ---- output marks ---------------------------------------------------------------------------

void TMyData::SetOutputMarkDeep(bool on)
{
    // The walk uses its own stack instead of recursion, so the nesting of the data costs no call
    // stack. This node is marked as well as what lies below it.
    TWalkStack<TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        n->SetOutputMark(on);
        // Children pushed last to first, so they are visited in file order.
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            // A null child is skipped, and so is a node listed as its own child, which would
            // otherwise be pushed again without end.
            if (TMyData *c = n->GetChild(i); c && c != n)
                stack.push(c);
        }
    }
}

// Marks or unmarks each topmost node with this tag, this node included, together with its subtree.
// The comparison is case-sensitive, unlike the TagIsNoCase tests used elsewhere in the renderer.
void TMyData::SetOutputMarkForTag(QByteArrayView tag, bool on)
{
    TWalkStack<TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        if (n->GetTag() == tag) {
            n->SetOutputMarkDeep(on);
            // SetOutputMarkDeep has already covered everything below the match, so the walk need
            // not go down there.
            continue;
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (TMyData *c = n->GetChild(i); c && c != n)
                stack.push(c);
        }
    }
}

namespace
{

/// Linked records nest at most this deep in one text: a chain of citations of
/// notes of sources is a handful of steps, and a record cited twice by each of
/// many records would otherwise be expanded an exponential number of times.
constexpr int MaxLinkDepth = 12;
/// Nodes nested deeper than this below the node passed in are left out, so
/// malformed data cannot exhaust the call stack.
constexpr int MaxNodeDepth = 200;

/// The renderer's own state of one thread: the records being expanded (the
/// records passed in and those reached through links) and the nesting depths.
struct RenderState {
    // Used as a stack: RecordInProgress adds at the end and removes from the end, so the order
    // follows the nesting of the links.
    std::vector<const TMyData *> recordsInProgress;
    int linkDepth = 0;
    // Counts nested calls of render, also across links, because linkedValue calls render from
    // inside a running one. The limit therefore holds for the whole chain and not per record.
    int nodeDepth = 0;

    bool inProgress(const TMyData *record) const
    {
        for (const TMyData *r : recordsInProgress) {
            if (r == record)
                return true;
        }
        return false;
    }
};

RenderState &renderState()
{
    // One state per thread, so renderings on different threads do not see each other's records or
    // depths. It outlives a single call, which is why the guards below must restore it on every
    // way out.
    thread_local RenderState state;
    return state;
}

/// Lists a record as being expanded for the lifetime of the guard (nothing when
/// it is listed already).
class RecordInProgress
{
public:
    explicit RecordInProgress(const TMyData *record)
    {
        RenderState &s = renderState();
        // m_record stays null when the record is listed already, so only the guard that added it
        // removes it. This happens for each followed link to a level 0 record: linkedValue lists
        // the record, then render sets up a second guard for the same node.
        if (record && !s.inProgress(record)) {
            s.recordsInProgress.push_back(record);
            m_record = record;
        }
    }
    ~RecordInProgress()
    {
        std::vector<const TMyData *> &list = renderState().recordsInProgress;
        // ClearLinksInProgress can empty the list while a guard lives. The checks keep pop_back
        // from running on an empty vector and from removing an entry that another guard added.
        if (m_record && !list.empty() && list.back() == m_record)
            list.pop_back();
    }
    // A copy would hold the same m_record and could remove the entry a second time, so copying is
    // ruled out.
    RecordInProgress(const RecordInProgress &) = delete;
    RecordInProgress &operator=(const RecordInProgress &) = delete;

private:
    const TMyData *m_record = nullptr;
};

// Counts a depth up for the lifetime of the guard. The decrement in the destructor covers the many
// early returns of render; the counter referred to must outlive the guard, as the thread's state
// does.
struct DepthGuard {
    int &depth;
    explicit DepthGuard(int &d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

// The settings of one rendering, handed down unchanged except for the separator, which
// joinSubItems clears in its own copy. topLevel describes the call and not the current node: it
// keeps its value for sub-items and linked records too.
struct Options {
    // May be null. Otherwise it receives the linked persons whose names are written with link
    // marks, and a null entry for each marriage written.
    QList<TPerson *> *persons;
    bool topLevel;
    bool forOutput;
    bool withNotes;
    bool withSources;
    bool marriageLines;
    QString separator;
    bool linkMarks;
    // Read through PrivacyLevel: an event's place needs level 2, its date level 3, and sub-items
    // level 3 unless a tag filter is still being searched for.
    int privacyMask;
};

// Declared ahead because linkedValue, joinEventLine and joinSubItems call back into it.
QString render(TMyData *node, const QString &text, const QString &tagFilter, const Options &o);

bool isNeverWritten(const TMyData *node)
{
    static const char *const tags[] = {"SEX",  "RIN",  "AFN",  "RFN",  "REFN", "RESN", "FORM", "OBJE",
                                       "BLOB", "_LOC", "CHAN", "NCHI", "NMR",  "HUSB", "WIFE", "CHIL"};
    // A node without a tag has nothing to look a caption up by; render marks it with its subtree
    // like the tags listed above.
    if (node->GetTag().isEmpty())
        return true;
    for (const char *tag : tags) {
        if (TagIsNoCase(node, tag))
            return true;
    }
    return false;
}

bool recordIs(const TMyData *node, const char *type)
{
    return TagIsNoCase(node->GetRoot(), type);
}

// Tells whether a value stands without its caption. Asked only for nodes with a value other than
// "Y"; joinEventLine has its own, narrower rule. For example, "1 OCCU Baker" of a person gives
// just "Baker" when topLevel is false, but keeps its caption when it is true.
bool captionIsClearedForValue(const TMyData *node, bool topLevel)
{
    const int level = node->GetLevel();
    if (!topLevel && level <= 1 && (recordIs(node, "INDI") || recordIs(node, "FAM")))
        return true;
    for (const char *tag : {"DATE", "PLAC", "NOTE", "RELI", "NAME", "ADDR"}) {
        if (TagIsNoCase(node, tag))
            return true;
    }
    // These tags lose their caption only below SOUR or ADDR, where the parent already tells what
    // they are; the same tag elsewhere keeps it.
    const TMyData *parent = node->GetParent();
    if (TagIsNoCase(parent, "SOUR")) {
        for (const char *tag : {"TITL", "ABBR", "PAGE"}) {
            if (TagIsNoCase(node, tag))
                return true;
        }
    }
    if (TagIsNoCase(parent, "ADDR")) {
        for (const char *tag : {"ADR1", "ADR2", "ADR3", "CITY", "STAE", "POST", "CTRY"}) {
            if (TagIsNoCase(node, tag))
                return true;
        }
    }
    return false;
}

QString colonWhenNotEmpty(const QString &caption)
{
    // An empty caption must stay empty: a lone colon would pass render's test for a missing
    // caption, and a fact without a known caption would be written.
    return caption.isEmpty() ? caption : caption + u':';
}

/// Step 5: the caption. Returns false when the node is left out (an unmarried couple's MARR, a
/// divorce that did not happen).
bool buildCaption(TMyData *node, QString &caption)
{
    if (TagIsNoCase(node, "BIRT"))
        caption = LifeDataSymbol(TLifeSymbol::Born);
    else if (TagIsNoCase(node, "CHR"))
        caption = LifeDataSymbol(TLifeSymbol::Christened);
    else if (TagIsNoCase(node, "CONF"))
        caption = LifeDataSymbol(TLifeSymbol::Confirmed);
    else if (TagIsNoCase(node, "DEAT"))
        caption = LifeDataSymbol(TLifeSymbol::Died);
    else if (TagIsNoCase(node, "BURI"))
        caption = LifeDataSymbol(TLifeSymbol::Buried);
    else if (TagIsNoCase(node, "MARR")) {
        // Asked of the whole family record, whereas the divorce test below looks at the DIV node
        // itself.
        if (!IsMarried(node->GetRoot()))
            return false;
        caption = TakeNextMarriageCaption();
    } else if (TagIsNoCase(node, "DIV")) {
        if (!IsDivorced(node))
            return false;
        caption = LifeDataSymbol(TLifeSymbol::Divorced);
    } else if (TagIsNoCase(node, "EVEN") || TagIsNoCase(node, "FACT")) {
        caption = GetFactCaptionText(node);
        // Marking TYPE here keeps joinEventLine and joinSubItems from writing it after a caption
        // made for this fact.
        if (TMyData *type = node->FindChild("TYPE"))
            type->SetOutputMark(true);
    } else if (TagIsNoCase(node, "ASSO") || TagIsNoCase(node, "_ASSO")) {
        if (TMyData *rela = node->FindChild("RELA")) {
            caption = GetRelaDisplayText(rela);
            // The relation now serves as the caption, so it is marked to keep it from appearing
            // among the sub-items too.
            rela->SetOutputMark(true);
        } else {
            caption = LookupLangText(node->GetTag(), false);
        }
        // Added even to an empty text, so an association without a known caption still passes the
        // caption test in render. For a plain value, plainValue then drops the lone colon.
        caption += u':';
    } else if (TagIsNoCase(node, "NAME")) {
        // This caption shows only for a name without a value, since captionIsClearedForValue drops
        // it otherwise. TYPE is not marked here, so it can still follow as a sub-item.
        caption = LookupLangText("NAME", false);
        const QString type = GetTypeDisplayText(node);
        if (!type.isEmpty())
            caption = JoinWithBlank(caption, u'(' + type + u')');
        caption = colonWhenNotEmpty(caption);
    } else if (TagIsNoCase(node, "TYPE")) {
        // The single bracket is a signal to joinValueLine, which then puts the value in a pair of
        // brackets. Changing it here means changing the test there.
        caption = QStringLiteral("(");
    } else if (TagIsNoCase(node, "_LINK")) {
        caption = colonWhenNotEmpty(LookupLangText("URL", false));
    } else {
        // A witness below a marriage is looked up under a key of its own, "MARR._WITN"; the same
        // tag elsewhere uses the plain tag.
        const bool marriageWitness = node->GetTag() == "_WITN" && TagIsExactly(node->GetParent(), "MARR");
        caption = colonWhenNotEmpty(
            LookupLangText(marriageWitness ? QByteArray("MARR._WITN") : node->GetTag(), false));
    }
    return true;
}

QString recordRendererJoinLinesIfWanted(const QString &text)
{
    return Settings().Druck.ReplaceNewlines ? JoinLinesWithComma(text) : text;
}

/// Step 8: the text of a linked record or person. False when the link is cut
/// (its record is being expanded already, or links nest too deep).
bool linkedValue(TMyData *node, const Options &o, QString &value)
{
    RenderState &s = renderState();
    const QString xref = node->GetValue();
    TAllData *db = node->GetDatabase();
    // The value is looked up first as a record under the node's own tag and only then as a person.
    TMyData *record = db ? db->FindRecord(node->GetTag(), xref) : nullptr;
    if (record) {
        // Cuts cycles: when note A cites source B and B cites A, the inner link to A finds A in
        // progress and returns false, and render leaves that citing node out.
        if (s.inProgress(record) || s.linkDepth >= MaxLinkDepth)
            return false;
        RecordInProgress guard(record);
        DepthGuard depth(s.linkDepth);
        // Marks left by an earlier citation would make joinSubItems skip the record's content, so
        // they are cleared before rendering. They are cleared again afterwards so that the next
        // citation, or the record's own output, finds it unwritten.
        record->SetOutputMarkDeep(false);
        value = render(record, QString(), QString(), o);
        value = recordRendererJoinLinesIfWanted(value);
        record->SetOutputMarkDeep(false);
        return true;
    }
    TPerson *person = db ? db->FindPerson(xref) : nullptr;
    if (!person) {
        // An unresolved link counts as handled with an empty value. joinValueLine then adds no
        // line, while render still marks the node and goes on to its sub-items.
        value.clear();
        return true;
    }
    value = person->GetDisplayNameMarked(o.forOutput);
    if (o.linkMarks) {
        // The person is appended only together with the two marks, so each name between marks has
        // its entry and a name without marks adds none.
        value = QChar(0x10) + value + QChar(0x11);
        if (o.persons)
            o.persons->append(person);
    }
    return true;
}

/// Step 9: the text of a plain value; `caption` may be cleared.
QString plainValue(TMyData *node, QString &caption)
{
    if (TagIsNoCase(node, "TYPE"))
        return GetTypeDisplayText(node);
    if (TagIsNoCase(node, "RELA"))
        return GetRelaDisplayText(node);
    if (TagIsNoCase(node, "QUAY"))
        return GetQuayLangText(node->GetValue());
    TMyData *parent = node->GetParent();
    // Whichever of TITL and ABBR comes first writes both, always title first, and marks both so
    // that the loop in joinSubItems skips the other. "Parish Register" with "PR" gives "Parish
    // Register [PR]"; an abbreviation equal to the title is not repeated.
    if ((TagIsNoCase(node, "ABBR") || TagIsNoCase(node, "TITL")) && TagIsNoCase(parent, "SOUR")) {
        QString value;
        if (TMyData *title = parent->FindChild("TITL"); title && !title->GetOutputMark()) {
            value = title->GetValue();
            title->SetOutputMark(true);
        }
        if (TMyData *abbr = parent->FindChild("ABBR"); abbr && !abbr->GetOutputMark()) {
            abbr->SetOutputMark(true);
            const QString a = abbr->GetValue();
            if (value.isEmpty())
                value = a;
            else if (value != a)
                value += QStringLiteral(" [") + a + u']';
        }
        return BlankMarkCharacters(value);
    }
    // Left over from an association whose caption text was empty; without this the value would
    // start with a colon.
    if (caption == u":")
        caption.clear();
    QString value;
    if (TagIsNoCase(node, "ROLE"))
        value = GetRoleLangText(node->GetValue());
    else if (TagIsNoCase(node, "LATI"))
        value = FormatCoordinateDms(node->GetValue(), true);
    else if (TagIsNoCase(node, "LONG"))
        value = FormatCoordinateDms(node->GetValue(), false);
    else if (TagIsNoCase(node, "DATE"))
        value = ShownDate(node); // a date kept as read is shown in the words of the language
    else
        value = node->GetValue();
    // GEDCOM doubles an at sign inside a value, so "a@@b" is shown as "a@b".
    value.replace(QStringLiteral("@@"), QStringLiteral("@"));
    return TrimLineBreaks(BlankMarkCharacters(value));
}

QString firstChildValue(const TMyData *node, const char *tag)
{
    const TMyData *c = node->FindChild(tag);
    return c ? c->GetValue() : QString();
}

/// Step 10: the value line joined to the text.
QString joinValueLine(TMyData *node, QString text, QString caption, QString value)
{
    // Must come before the other cases: this caption is the signal set for TYPE and not text to be
    // joined.
    if (caption == u"(")
        return JoinWithBlank(text, u'(' + value + u')');
    // The address becomes one bracketed text: "Main Street 1" with POST 1010, CITY Vienna and CTRY
    // Austria gives "(Main Street 1, 1010 Vienna, Austria)". An ADDR with no value of its own
    // never gets here; it takes the event line, and its parts follow as sub-items.
    if (TagIsNoCase(node, "ADDR")) {
        value = JoinLinesWithComma(value);
        value =
            JoinWithComma(value, JoinWithBlank(firstChildValue(node, "POST"), firstChildValue(node, "CITY")));
        value = JoinWithComma(value, firstChildValue(node, "STAE"));
        value = JoinWithComma(value, firstChildValue(node, "CTRY"));
        // These parts are now in the text, so they are marked to keep joinSubItems from repeating
        // them. ADR1 to ADR3 are not taken up here and stay open as sub-items.
        for (const char *tag : {"POST", "CITY", "STAE", "CTRY"})
            node->SetOutputMarkForTag(tag, true);
        if (!value.isEmpty())
            value = u'(' + value + u')';
    } else if (TagIsNoCase(node, "NOTE") || TagIsNoCase(node, "SOUR")) {
        value = RemoveCommentLines(value);
    }
    // From here on the variable holds caption and value together. An empty value drops the caption
    // as well, so no caption stands alone.
    caption = value.isEmpty() ? QString() : JoinWithBlank(caption, value);
    // Level 1 facts, notes and sources start a new line. Other values continue the line, after a
    // blank when they open with a bracket and after a comma otherwise.
    if (node->GetLevel() == 1 || TagIsNoCase(node, "NOTE") || TagIsNoCase(node, "SOUR"))
        return JoinNonEmpty(text, caption, CrLf());
    if (caption.startsWith(u'('))
        return JoinWithBlank(text, caption);
    return JoinWithComma(text, caption);
}

/// Step 11.6: the separator (the partner) written after a marriage line, and the
/// marriage's empty entry in the person list.
QString joinMarriageSeparator(QString text, bool hasDetails, const Options &o)
{
    // With marriage lines, the partner stands on a line of its own below a blank one if details
    // were written; otherwise it follows the caption on the same line. Both forms end the line, so
    // what comes next starts a new one.
    if (o.marriageLines && !o.separator.isEmpty()) {
        if (hasDetails)
            text += CrLf() + CrLf() + o.separator + CrLf();
        else
            text += u' ' + o.separator + CrLf();
    } else {
        text = JoinWithBlank(text, o.separator);
    }
    // Added whenever a list is given, even with an empty separator. Each written marriage passes
    // through here once, either from joinEventLine or at the end of render.
    if (o.persons)
        o.persons->append(nullptr);
    return text;
}

/// Step 11: the event line (value empty or "Y") joined to the text.
QString joinEventLine(TMyData *node, QString text, QString caption, const Options &o)
{
    const int level = PrivacyLevel(o.privacyMask);
    bool valueIsY = node->ValueEquals(u"Y");

    // A residence recorded as "Y" with only an address city: the city stands as
    // its place in the text (the data keep their form).
    QString cityAsPlace;
    TMyData *plac = node->FindChild("PLAC");
    if (valueIsY && TagIsNoCase(node, "RESI") && !(plac && !plac->IsValueEmpty())) {
        const QString city = node->GetValueAt("ADDR.CITY");
        if (!city.isEmpty()) {
            cityAsPlace = city;
            // The city now counts as a detail, so the residence must no longer be treated as a
            // bare "Y" and shown as unknown.
            valueIsY = false;
        }
    }

    TMyData *date = node->FindChild("DATE");
    // Taken before the privacy checks: a place or date that exists but may not be shown still
    // counts, so the event comes out as its caption alone and is not called unknown.
    const bool hadDetails = plac || date || !cityAsPlace.isEmpty();
    QString placeText;
    QString dateText;
    if (level >= 2) {
        if (!cityAsPlace.isEmpty()) {
            // The city does not pass through plainValue, so the doubled at signs and line breaks
            // are treated here in the same way. The replacement works on a copy.
            placeText =
                TrimLineBreaks(QString(cityAsPlace).replace(QStringLiteral("@@"), QStringLiteral("@")));
        } else if (plac) {
            // Rendered into a text of its own so that place and date can be put in either order
            // below. The deep mark then keeps the place and its children out of the sub-items,
            // even those that were not written.
            placeText = render(plac, QString(), QString(), o);
            plac->SetOutputMarkDeep(true);
        }
    }
    if (level >= 3 && date) {
        dateText = render(date, QString(), QString(), o);
        date->SetOutputMarkDeep(true);
    }

    // Narrower than the rule for value lines: without topLevel, a family's events keep their
    // caption and only a person's lose it. DATA never shows one.
    if ((!o.topLevel && node->GetLevel() <= 1 && recordIs(node, "INDI")) || TagIsNoCase(node, "DATA"))
        caption.clear();

    const bool isMarriage = TagIsExactly(node, "MARR");
    if (placeText.isEmpty() && dateText.isEmpty()) {
        // A birth "Y" with nothing below gives its caption and the word for unknown; with a DATE
        // hidden by the privacy level, only the caption. An empty birth without place or date adds
        // no line, but a marriage always gives its caption.
        if (hadDetails || isMarriage)
            text = JoinNonEmpty(text, caption, CrLf());
        else if (valueIsY)
            text = JoinNonEmpty(text, JoinWithBlank(caption, GetLangText("unknown")), CrLf());
    } else {
        text = JoinNonEmpty(text,
                            AppendEventDetailsShort(QString(), caption, placeText, dateText,
                                                    Settings().Druck.PlaceBeforeDate),
                            CrLf());
    }

    // Skipped when the TYPE was already used for the caption, as it is for EVEN and FACT.
    if (TMyData *type = node->FindChild("TYPE"); type && !type->GetOutputMark()) {
        const QString t = GetTypeDisplayText(type);
        if (!t.isEmpty())
            text = JoinWithBlank(text, u'(' + t + u')');
        type->SetOutputMark(true);
    }

    // The partner comes right after the event line and so before the marriage's sub-items, unlike
    // a marriage with a value of its own.
    if (isMarriage)
        text = joinMarriageSeparator(text, !placeText.isEmpty() || !dateText.isEmpty(), o);
    return text;
}

/// Step 13: the sub-items of the node.
QString joinSubItems(TMyData *node, QString text, const QString &tagFilter, const Options &opts)
{
    // A copy, because the separator is cleared below and the caller's options must stay as they
    // are.
    Options o = opts;
    // The filter is passed on only from a record to its level 1 children. With the filter "BIRT",
    // the children of BIRT must pass unfiltered, or its details would be dropped.
    const QString childFilter = node->GetLevel() == 0 ? tagFilter : QString();
    const bool replaceNewlines = Settings().Druck.ReplaceNewlines;

    QString notes;
    QString sources;
    // Notes and sources are collected first, which marks them, so the general loop below passes
    // them over. They are joined at the very end, notes before sources, wherever they stand in the
    // file.
    for (int pass = 0; pass < 2; ++pass) {
        const char *tag = pass == 0 ? "NOTE" : "SOUR";
        QString &collected = pass == 0 ? notes : sources;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            if (c && TagIsNoCase(c, tag) && !c->GetOutputMark())
                collected = render(c, collected, childFilter, o);
        }
        if (replaceNewlines)
            collected = JoinLinesWithComma(collected);
    }

    QString list;
    bool godparents = false;
    bool witnesses = false;
    if (node->GetLevel() == 1) {
        if (const TGedcomTagInfo *info = GetGedcomTagInfo()) {
            godparents = info->GetIndiTagFlag(node->GetTag(), TagFlag::Godparents);
            // Witnesses use the same flag as godparents, only asked of the family tags. Should
            // both hold for a tag, the list gets the heading for godparents.
            witnesses = info->GetFamTagFlag(node->GetTag(), TagFlag::Godparents);
        }
    }
    if (godparents || witnesses) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            // At this level render drops the caption of an _ASSO, so the list holds the associated
            // persons under one common heading.
            if (c && TagIsExactly(c, "_ASSO") && !c->GetOutputMark())
                list = render(c, list, childFilter, o);
        }
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            if (!c || c->GetOutputMark())
                continue;
            if ((godparents && TagIsExactly(c, "_GODP")) || (witnesses && TagIsExactly(c, "_WITN"))) {
                list = JoinWithComma(list, c->GetValue());
                c->SetOutputMark(true);
            }
        }
    }

    // Kept to find the place where the sub-items begin once they have been appended.
    const QString before = text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        // The marks are tested here and not in render, which writes the node it is given even if
        // marked. This test is what keeps used-up children, such as an event's place, from
        // appearing twice.
        if (!c || c->GetOutputMark())
            continue;
        text = render(c, text, childFilter, o);
        // The partner belongs to the first MARR only; a second marriage node in the same family
        // gets an empty separator.
        if (TagIsExactly(c, "MARR"))
            o.separator.clear();
    }
    if (TagIsNoCase(node, "SOUR") && replaceNewlines)
        text = JoinLinesWithComma(text);
    // Puts a marriage's sub-items on a line of their own. The prefix test makes sure the insertion
    // point still lies between the old text and the new.
    if (TagIsExactly(node, "MARR") && o.marriageLines && text != before && text.startsWith(before))
        text.insert(before.size(), CrLf());
    if (!list.isEmpty())
        text = JoinWithComma(text, GetLangText(godparents ? "Godparents" : "WitnessesOfMarriage") +
                                       QStringLiteral(": ") + list);
    text = JoinNonEmpty(text, notes, CrLf());
    return JoinNonEmpty(text, sources, CrLf());
}

QString render(TMyData *node, const QString &text, const QString &tagFilter, const Options &o)
{
    if (!node)
        return text;
    RenderState &s = renderState();
    // Beyond the limit the text comes back unchanged and the node stays unmarked.
    if (s.nodeDepth >= MaxNodeDepth)
        return text;
    DepthGuard depth(s.nodeDepth);
    const int level = node->GetLevel();
    // Only level 0 nodes are listed as records. This includes the one passed in, so a link leading
    // back to it is cut as well.
    RecordInProgress recordGuard(level == 0 ? node : nullptr);

    // 1. Tag filter.
    if (!tagFilter.isEmpty() && level >= 1 &&
        QString::fromLatin1(node->GetTag()).compare(tagFilter, Qt::CaseInsensitive) != 0)
        return text;

    // 2. Left out with everything below.
    if ((TagIsNoCase(node, "NOTE") && !o.withNotes) || (TagIsNoCase(node, "SOUR") && !o.withSources) ||
        (Settings().Druck.NoPrintPrivacy && IsMarkedPrivate(node))) {
        // Nodes left out are marked like written ones, so a later pass over the unmarked nodes
        // does not pick them up.
        node->SetOutputMarkDeep(true);
        return text;
    }

    // 3. A person's name, surname first with the surname marks.
    if (TagIsNoCase(node, "NAME") && TagIsNoCase(node->GetParent(), "INDI") &&
        node->GetParent()->GetLevel() == 0) {
        // Returns at once with the subtree marked, so the sub-items of a person's name are never
        // written.
        const QString result = JoinWithBlank(text, node->FormatNameSurnameFirst(true));
        node->SetOutputMarkDeep(true);
        return result;
    }

    // 4. Never written.
    if (isNeverWritten(node)) {
        node->SetOutputMarkDeep(true);
        return text;
    }

    // 5. and 6. The caption; a fact without one is not written.
    QString caption;
    // A level 0 node may go on without a caption, because records other than notes write no line
    // of their own.
    if (!buildCaption(node, caption) || (level >= 1 && caption.isEmpty())) {
        node->SetOutputMarkDeep(true);
        return text;
    }

    QString result = text;
    // A marriage that holds a value of its own (not "Y") is written as a value line;
    // its partner follows the whole line, sub-items included, so it is never lost.
    bool marriageValueLine = false;
    // 7. Value line or event line; records other than notes go straight to their sub-items.
    if (level >= 1 || TagIsNoCase(node, "NOTE")) {
        if (TagIsNoCase(node, "_ASSO") && level == 2)
            caption.clear();
        // In GEDCOM, "Y" only states that an event took place, so it is handled like an empty
        // value and never printed as text.
        if (node->IsValueEmpty() || node->ValueEquals(u"Y")) {
            result = joinEventLine(node, result, caption, o);
        } else {
            if (captionIsClearedForValue(node, o.topLevel))
                caption.clear();
            QString value;
            // A value in the form of a reference counts as a link only if the node carries no xref
            // of its own.
            if (node->ValueIsXref() && node->GetXref().isEmpty()) {
                if (!linkedValue(node, o, value))
                    return text; // a link cut here stays unmarked
            } else {
                value = plainValue(node, caption);
            }
            result = joinValueLine(node, result, caption, value);
            marriageValueLine = TagIsExactly(node, "MARR");
        }
    }

    // 12. The node itself is written.
    if (level >= 1)
        node->SetOutputMark(true);

    // 13. Sub-items.
    const bool descend = ((Settings().Druck.PrintPlacesDetails || !TagIsNoCase(node, "PLAC")) &&
                          PrivacyLevel(o.privacyMask) == 3) ||
                         (!tagFilter.isEmpty() &&
                          QString::fromLatin1(node->GetTag()).compare(tagFilter, Qt::CaseInsensitive) != 0);
    // With the filter "BIRT", a person's record is searched at any privacy level, because its tag
    // differs from the filter. BIRT itself goes down to its own sub-items only at level 3.
    if (descend)
        result = joinSubItems(node, result, tagFilter, o);
    if (marriageValueLine)
        result = joinMarriageSeparator(result, true, o);
    return result;
}

} // namespace

QString BuildNodeText(TMyData *node, QList<TPerson *> *persons, const QString &text, const QString &tagFilter,
                      bool topLevel, bool forOutput, bool withNotes, bool withSources, bool marriageLines,
                      const QString &separator, bool linkMarks, int privacyMask)
{
    // The values are matched to the members by position. With so many bools side by side, a
    // changed order in Options would still compile and silently swap settings.
    const Options o{persons,       topLevel,  forOutput, withNotes,  withSources,
                    marriageLines, separator, linkMarks, privacyMask};
    // Marks are not reset first: a second call for the same node writes the node again but skips
    // the children marked the first time, unless the caller clears them.
    return render(node, text, tagFilter, o);
}

QString GetNodeText(TMyData *node, QList<TPerson *> *persons, const QString &text, const QString &tagFilter,
                    bool forOutput, bool withNotes, bool withSources, bool marriageLines,
                    const QString &separator, bool linkMarks, int privacyMask)
{
    // topLevel is fixed to true here, so level 1 facts keep their captions.
    return BuildNodeText(node, persons, text, tagFilter, true, forOutput, withNotes, withSources,
                         marriageLines, separator, linkMarks, privacyMask);
}

QString GetNodeTextFiltered(TMyData *node, QList<TPerson *> *persons, const QString &text,
                            const QString &tagFilter, bool forOutput, bool withNotes, bool withSources,
                            bool marriageLines, bool linkMarks, int privacyMask)
{
    return GetNodeText(node, persons, text, tagFilter, forOutput, withNotes, withSources, marriageLines,
                       QString(), linkMarks, privacyMask);
}

void ClearLinksInProgress()
{
    // Reaches only the calling thread's state and leaves nodeDepth as it is. Call it while no link
    // is being expanded on this thread: a living DepthGuard would still count linkDepth down, from
    // 0 to -1.
    RenderState &s = renderState();
    s.recordsInProgress.clear();
    s.linkDepth = 0;
}
