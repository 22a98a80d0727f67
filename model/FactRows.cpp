// Rows of the fact trees and lines of the fact-selection list.
#include "model/FactRows.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/PersonDisplayTexts.h"

namespace
{

// Without the tag catalogue each tag counts as class 1, so the collectors below go on admitting
// events. Both callers test the node for null first, as it is dereferenced here unchecked.
int tagClass(const TMyData *node)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return info ? info->GetTagClass(node->GetTag()) : 1;
}

} // namespace

bool IsQualifyingDatedEvent(const TMyData *node)
{
    // The null test has to stay first. An empty DATE line counts as no date.
    if (!node || node->GetLevel() > 1 || !node->IsEvent() || node->GetValueAt("DATE").isEmpty())
        return false;
    const int cls = tagClass(node);
    return cls == 1 || cls == 5;
}

// Lists the node itself before its events, in the order of the record. A node that is not admitted
// gets no row, yet its children are still visited and judged on their own.
void TMyData::CollectEventNodes(TMyData *node, TFactRowList &rows, bool forced)
{
    if (!node)
        return;
    if (forced || (!node->GetTag().isEmpty() && node->GetKind() != ValueKind::OtherRecord)) {
        rows.append({node});
        // From here on the whole subtree is forced: once a node has its row, the events below it
        // get theirs whatever their kind.
        forced = true;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *d = node->GetChild(i);
        // The level limit also ends the recursion: events at level 2 or deeper are never entered.
        if (!d || !d->IsEvent() || d->GetLevel() > 1)
            continue;
        const int cls = tagClass(d);
        if (cls == 1 || (cls == 5 && d->GetLevel() <= 1))
            CollectEventNodes(d, rows, forced);
    }
}

void TMyData::CollectDatedEvents(TMyData *node, TFactRowList &rows)
{
    if (!node)
        return;
    // Looks at direct children only, and the node itself gets no row, unlike in CollectEventNodes.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *d = node->GetChild(i);
        if (IsQualifyingDatedEvent(d))
            rows.append({d});
    }
}

void AddFactLines(TMyData *record, bool forSources, TFactLineList &lines, const TMyData *excluded,
                  const QString &label)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!record || !info)
        return;
    const TagFlag::Position flag = forSources ? TagFlag::SourcesPage : TagFlag::MediaPage;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *d = record->GetChild(i);
        if (!d || d == excluded)
            continue;
        // The label doubles as the switch between the two tag lists, so a caller with a family
        // record has to pass a non-empty one.
        const bool admitted = label.isEmpty() ? info->GetIndiTagFlag(d->GetTag(), flag)
                                              : info->GetFamTagFlag(d->GetTag(), flag);
        if (admitted)
            AddFactLine(d, lines, label);
    }
}

void AddFactLine(TMyData *node, TFactLineList &lines, const QString &label)
{
    if (!node || !node->IsEvent())
        return;
    QString caption = GetFactCaption(node, false);
    if (caption.isEmpty())
        return;
    if (!label.isEmpty())
        caption += QStringLiteral(" (") + label + u')';
    QString detail;
    if (node->GetTag() == "NAME") {
        detail = node->FormatNameWithOptions(false, false);
    } else {
        detail = JoinWithComma(node->GetValueAt("DATE"), node->GetPlaceText());
        QString value;
        if (node->GetTag() == "ASSO") {
            const TAllData *db = node->GetDatabase();
            const TPerson *person = db ? db->FindPerson(node->GetValue().trimmed()) : nullptr;
            // An ASSO value is a reference, not text to show. When no person is found for it,
            // value stays empty and the line has only date and place.
            if (person)
                value = GetPersonDisplayName(person, Settings().Allgemein.VornamenZuerstImNavigator,
                                             Settings().Allgemein.RufnameOnly);
        } else {
            value = node->GetValue();
        }
        // In GEDCOM a value of Y merely says that the event took place, so it is not shown.
        // Otherwise the value goes first: "Baker", "1850" and "Bonn" give "Baker, 1850, Bonn".
        if (!value.isEmpty() && value.compare(u"Y", Qt::CaseInsensitive) != 0)
            detail = JoinWithComma(value, detail);
    }
    // The detail as a whole can still be a lone Y, for instance from a name or a date; then the
    // caption stands alone.
    const bool bare = detail.isEmpty() || detail.compare(u"Y", Qt::CaseInsensitive) == 0;
    lines.append({bare ? caption : JoinNonEmpty(caption, detail, QStringLiteral(": ")), node});
}
