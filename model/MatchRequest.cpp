// The JSON body of the online match request: the person's names, sex and events, and short
// descriptions of parents, spouses (with their marriage events), children and siblings.
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PrivacyMarks.h"

#include "foundation/DisplayDateGedcom.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"

namespace
{

const QString LineEnd = QStringLiteral("\r\n");
const QString JoinSeparator = QStringLiteral(",\r\n");

void join(QString &result, const QString &text)
{
    result = JoinNonEmptyUntrimmed(result, text, JoinSeparator);
}

QString stringMember(const QString &indent, const char *name, const QString &escapedValue)
{
    return indent + QStringLiteral("  \"") + QLatin1String(name) + QStringLiteral("\" : \"") + escapedValue +
           u'"';
}

bool isMatchEvent(const QByteArray &tag)
{
    return tag == "BIRT" || tag == "CHR" || tag == "OCCU" || tag == "DEAT" || tag == "BURI" || tag == "MARR";
}

QString placeText(const TMyData *event)
{
    const QString place = event->GetValueAt("PLAC");
    return place.isEmpty() ? event->GetValueAt("ADDR.CITY") : place;
}

} // namespace

QString TMyData::AppendMatchPersonJson(const QString &indent, const TDateContext *eventDates) const
{
    static const std::pair<const char *, const char *> members[] = {
        {"first_name", "NAME.GIVN"},  {"last_name", "NAME.SURN"},           {"name_prefix", "NAME.NPFX"},
        {"name_suffix", "NAME.NSFX"}, {"married_last_name", "NAME._MARNM"}, {"gender", "SEX"}};
    QString result;
    for (const auto &[name, path] : members) {
        const QString value = GetValueAt(path);
        if (!value.isEmpty())
            join(result, stringMember(indent, name, EscapeJsonString(value)));
    }
    if (eventDates)
        join(result, AppendMatchEventsJson(*eventDates, indent, QStringLiteral("events")));
    return result;
}

QString TMyData::AppendMatchEventsJson(const TDateContext &dates, const QString &indent,
                                       const QString &arrayName) const
{
    QString result;
    bool started = false;
    const QString memberIndent = indent + QStringLiteral("    ");
    for (int i = 0; i < GetChildCount(); ++i) {
        const TMyData *event = GetChild(i);
        if (!event || !isMatchEvent(event->GetTag()))
            continue;
        const bool occupation = event->GetTag() == "OCCU";
        QString date;
        if (const TMyData *dateNode = event->FindChild("DATE"))
            date = DisplayDateToGedcom(dates, dateNode->GetValue());
        const QString place = placeText(event);
        if (date.isEmpty() && place.isEmpty() && !occupation)
            continue;
        if (started) {
            result += u',';
        } else {
            join(result,
                 indent + QStringLiteral("  \"") + EscapeJsonString(arrayName) + QStringLiteral("\" : ["));
            started = true;
        }
        result += LineEnd + memberIndent + u'{' + LineEnd +
                  stringMember(memberIndent, "event_type", QString::fromLatin1(event->GetTag()));
        if (!date.isEmpty())
            join(result, stringMember(memberIndent, "date", EscapeJsonString(date)));
        if (!place.isEmpty())
            join(result, stringMember(memberIndent, "place", EscapeJsonString(place)));
        if (occupation)
            join(result, stringMember(memberIndent, "header", EscapeJsonString(event->GetValue())));
        result += LineEnd + memberIndent + u'}';
    }
    if (started)
        result += LineEnd + indent + QStringLiteral("  ]");
    return result;
}

QString TPerson::GetMatchPersonJson(const TDateContext &dates) const
{
    return IndiNode ? IndiNode->GetMatchPersonJson(dates) : QString();
}

QString TPerson::GetMatchRelativeJson(const QString &indent) const
{
    return IndiNode ? IndiNode->GetMatchRelativeJson(indent) : QString();
}

QString TPerson::BuildMatchRequestJson(const TDateContext &dates) const
{
    // One copy of the settings: the request is also built on the background search thread.
    const TInternetSearchSettings search = Settings().InternetSearch;
    QString body = QStringLiteral("{") + LineEnd;
    if (!search.MyHeritageEmail.isEmpty())
        body += QStringLiteral("  \"managers\":[{ \"email\" : \"") +
                EscapeJsonString(search.MyHeritageEmail) + QStringLiteral("\" }],") + LineEnd;
    // The client key comes from the installation's configuration; escaped like every value, so
    // that no configured text can break the document.
    body +=
        stringMember(QString(), "client_key", EscapeJsonString(search.MyHeritageClientKey)) + u',' + LineEnd;
    const char *matchType = search.MyHeritageOption == 0   ? "record_matches"
                            : search.MyHeritageOption == 1 ? "smart_matches"
                                                           : "all";
    body += stringMember(QString(), "match_type", QLatin1String(matchType)) + u',' + LineEnd;
    body += stringMember(QString(), "individual_id", EscapeJsonString(GetUidOrNew()));
    join(body, GetMatchPersonJson(dates));

    if (HasParents() || HasFamilies() || HasChildren() || HasSiblings()) {
        join(body, QStringLiteral("  \"close_family\" : [") + LineEnd);
        QString entries;
        const QString indent = QStringLiteral("    ");
        const auto add = [&](const TPerson *relative, const char *relationship, const TMyData *family) {
            // Nobody marked private is sent, nor, while the search leaves the living out, a
            // living relative.
            if (!relative || IsMarkedPrivate(relative->GetIndiNode()) ||
                (search.InternetSearchNotLiving && relative->IsLiving()))
                return;
            QString text = relative->GetMatchRelativeJson(indent);
            if (text.isEmpty())
                return;
            if (family)
                join(text, family->AppendMatchEventsJson(dates, indent, QStringLiteral("family_events")));
            const QString entry = indent + u'{' + LineEnd +
                                  QStringLiteral("      \"relationship_type\" : \"") +
                                  QLatin1String(relationship) + QStringLiteral("\",") + LineEnd + text +
                                  LineEnd + indent + u'}';
            entries = JoinNonEmptyUntrimmed(entries, entry, JoinSeparator);
        };
        add(GetFather(), "father", nullptr);
        add(GetMother(), "mother", nullptr);
        for (int i = 0; i < GetFamilyCount(); ++i)
            add(GetPartner(i), "spouse", GetFamily(i));
        for (int i = 0; i < GetChildCount(); ++i)
            add(GetChild(i), "child", nullptr);
        for (int i = 0; i < GetSiblingCount(); ++i)
            add(GetSibling(i), "sibling", nullptr);
        body += entries + LineEnd + QStringLiteral("  ]");
    }
    body += LineEnd + u'}';
    return body;
}
