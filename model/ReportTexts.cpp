// Small texts of lists, reports and editors built on the record renderer.
#include "model/ReportTexts.h"

#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactCaptions.h"
#include "model/ListWriterServices.h"
#include "model/MyData.h"
#include "model/RecordRenderer.h"
#include "model/RecordTextHelpers.h"
#include "model/ShownDates.h"

#include <algorithm>

namespace
{

// Null until SetListWriterServices is called, so the printing code tests it before each use.
// Nothing here deletes the object, so whoever sets it must keep it alive while it is installed.
TListWriterServices *listWriter = nullptr;

QString eventDetails(const QString &label, const TMyData *fact)
{
    return AppendEventDetailsShort(QString(), label, EventPlaceText(fact), ShownEventDate(fact),
                                   Settings().Druck.PlaceBeforeDate);
}

} // namespace

TListWriterServices *GetListWriterServices()
{
    return listWriter;
}

void SetListWriterServices(TListWriterServices *services)
{
    listWriter = services;
}

// Tries the sources in a fixed order and stops at the first that isn't empty, so a PLAC wins over
// a city in the address.
QString EventPlaceText(const TMyData *node)
{
    if (!node)
        return {};
    QString place = node->GetValueAt("PLAC");
    if (place.isEmpty())
        place = node->GetValueAt("ADDR.CITY");
    // A RESI valued "Berlin" without PLAC or city yields "Berlin"; a "Y" or "y" only states that
    // the fact exists and yields an empty place.
    if (place.isEmpty() && node->GetTag() == "RESI" && !node->ValueEqualsIgnoringCase(u"Y"))
        place = node->GetValue();
    return place;
}

QString BuildFamilyEventsText(TMyData *family, const QString &caption, bool linkMarks, bool forOutput,
                              bool withNotes, bool withSources, const QString &separator)
{
    if (!family)
        return {};
    // Marks left by an earlier text would make the passes below drop facts, so all of them are
    // cleared first.
    family->SetOutputMarkDeep(false);
    // Must come before the first rendering, the one that writes MARR.
    const TMarriageCaptionScope marriageCaption(caption);
    QString text = GetNodeText(family, nullptr, QString(), QStringLiteral("MARR"), forOutput, withNotes,
                               withSources, false, separator, linkMarks, PrivacyMaskAll);
    if (text.isEmpty())
        text = JoinWithBlank(caption, separator);
    // Each pass appends to the text so far, so the list order is the output order. The empty tag
    // filters nothing and picks up whatever is still unmarked, so it has to stay last.
    for (const char *tag : {"ENGA", "MARL", "MARB", "MARC", "MARS", "DIVF", "DIV", "ANUL", ""})
        text = GetNodeTextFiltered(family, nullptr, text, QString::fromLatin1(tag), forOutput, withNotes,
                                   withSources, false, linkMarks, PrivacyMaskAll);
    return text;
}

QString AppendEventLine(TMyData *record, const QString &text, const QString &caption, const QByteArray &tag)
{
    TMyData *fact = record ? record->FindChild(tag) : nullptr;
    if (!fact)
        return text;
    QString result = text;
    if (!fact->GetValueAt("DATE").isEmpty() || !EventPlaceText(fact).isEmpty())
        result = JoinNonEmpty(result, eventDetails(caption, fact), CrLf());
    // The deep mark also covers the fact's notes and citations, so a later pass writes none of
    // them, even when no line was added here.
    fact->SetOutputMarkDeep(true);
    return result;
}

QString AppendFactDatePlaceText(const TMyData *fact, const QString &label)
{
    if (!fact)
        return label;
    // The colon is added only below this test, so a label without place and date comes back
    // without one.
    if (fact->GetValueAt("DATE").isEmpty() && EventPlaceText(fact).isEmpty())
        return label;
    return eventDetails(label + u':', fact);
}

// Notes and citations are rendered first and marked, then the remaining facts, and the parts are
// joined in the order facts, notes, citations. Marks are not cleared here, so facts the caller
// marked stay out of the rest.
QString BuildRecordDetailsText(TMyData *record, bool forOutput, bool linkMarks)
{
    if (!record)
        return {};
    // Only the first NAME is kept out; further ones are written with the other facts.
    if (TMyData *name = record->FindChild("NAME"))
        name->SetOutputMarkDeep(true);
    const auto renderChild = [&](TMyData *child, const QString &onto) {
        return GetNodeTextFiltered(child, nullptr, onto, QString(), forOutput, true, true, false, linkMarks,
                                   PrivacyMaskAll);
    };
    QString notes;
    QString sources;
    for (const char *tag : {"NOTE", "SOUR"}) {
        QString &collected = tag[0] == 'N' ? notes : sources;
        for (int i = 0; i < record->GetChildCount(); ++i) {
            TMyData *c = record->GetChild(i);
            if (!TagIsNoCase(c, tag))
                continue;
            collected = JoinNonEmpty(collected, renderChild(c, QString()), CrLf());
            // Without this mark the loop over the remaining facts would write the same note or
            // citation again.
            c->SetOutputMark(true);
        }
    }
    QString rest;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *c = record->GetChild(i);
        // The renderer writes the node it is given whatever its mark, so the mark has to be tested
        // here.
        if (c && !c->GetOutputMark())
            rest = renderChild(c, rest);
    }
    QString text = JoinNonEmpty(rest, notes, CrLf());
    // Together with the break from the join below, this leaves a blank line before the citations.
    if (linkMarks && !text.isEmpty() && !sources.isEmpty())
        text += CrLf();
    return JoinNonEmpty(text, sources, CrLf());
}

bool PrintUnwrittenFactsInOrder(const QList<TMyData *> &facts, int mode, QIODevice *output, int width)
{
    const int options = Settings().Druck.PersDaten;
    TListWriterServices *writer = GetListWriterServices();
    bool printed = false;
    for (TMyData *c : facts) {
        if (!c || c->GetOutputMark() || TagIsExactly(c, "NOTE") || TagIsExactly(c, "SOUR"))
            continue;
        QString body = GetNodeText(c, nullptr, QString(), QString::fromLatin1(c->GetTag()), true,
                                   options & PersDatenBits::Notes, options & PersDatenBits::Sources, false,
                                   QString(), false, PrivacyMaskAll);
        // Skipped before the caption is built, so no caption is printed without text.
        if (body.isEmpty())
            continue;
        QString caption = GetFactCaptionText(c);
        caption = caption.isEmpty() ? QStringLiteral("Info: ") : caption + u' ';
        // With width 300 and a measured caption of 80 the line starts at 220; a caption of 350 is
        // clamped to 0.
        if (writer && mode == ListModePreview)
            writer->SetPreviewPrintPosition(std::max(width - writer->PreviewTextWidth(caption), 0));
        // The rendered text may already begin with the caption, which would then appear twice. The
        // comparison needs the caption before its language lookup.
        if (body.startsWith(caption))
            body = body.mid(caption.size());
        const QString shownCaption = LookupLangText(caption.toUtf8(), false);
        if (writer) {
            writer->WriteListText((shownCaption.isEmpty() ? caption : shownCaption) + body, mode, output);
            writer->EndListParagraph(1, mode, output, true);
        }
        printed = true;
    }
    return printed;
}

bool PrintUnwrittenFacts(TMyData *node, int mode, QIODevice *output, int width)
{
    if (!node)
        return false;
    // Null children may enter the list, as the ordered variant skips them.
    QList<TMyData *> facts;
    facts.reserve(node->GetChildCount());
    for (int i = 0; i < node->GetChildCount(); ++i)
        facts.append(node->GetChild(i));
    return PrintUnwrittenFactsInOrder(facts, mode, output, width);
}
