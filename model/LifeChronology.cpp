// A person's life chronology and the person editor's fact trees and fact lines.
#include "foundation/DateSort.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactRows.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"

namespace
{

QString sortKey(const TDateContext &context, const QString &date)
{
    return DateSortString(context, date);
}

bool isEarlier(const QString &key, const QString &than)
{
    return CompareDateSortStrings(key, than) < 0;
}

/// Appends the first node with the tag of the relative's record.
void appendFirst(TFactRowList &rows, const TPerson *person, QByteArrayView tag)
{
    if (TMyData *node = person->GetIndiNode() ? person->GetIndiNode()->FindChild(tag) : nullptr)
        rows.append({node});
}

} // namespace

void TPerson::CollectLifeChronology(const TDateContext &context, TFactRowList &rows) const
{
    if (!IndiNode)
        return;
    const TGeneralSettings &options = Settings().Allgemein;

    TMyData::CollectDatedEvents(IndiNode, rows);

    QString ownDeath = GetValueAt("DEAT.DATE");
    if (ownDeath.isEmpty())
        ownDeath = GetValueAt("BURI.DATE");
    const QString ownDeathKey = sortKey(context, ownDeath);
    const bool living = IsLiving();
    // A relative's death (or a child's marriage) is listed while the person lived.
    const auto withinLifetime = [&](const QString &date) {
        return living || isEarlier(sortKey(context, date), ownDeathKey);
    };

    for (TMyData *family : GetFamilies()) {
        if (!family)
            continue;
        TMyData::CollectDatedEvents(family, rows);
        if (!options.CVRelativesData)
            continue;
        const TPerson *partner = GetOtherPartner(family, this);
        if (partner) {
            const QString death = partner->GetValueAt("DEAT.DATE");
            if (!death.isEmpty() && withinLifetime(death))
                appendFirst(rows, partner, "DEAT");
        }
    }

    if (options.CVRelativesData) {
        const int childCount = GetChildCount();
        for (int n = 0; n < childCount; ++n) {
            const TPerson *child = GetChild(n);
            if (!child)
                continue;
            if (!child->GetValueAt("BIRT.DATE").isEmpty())
                appendFirst(rows, child, "BIRT");
            else if (!child->GetValueAt("CHR.DATE").isEmpty())
                appendFirst(rows, child, "CHR");
            for (int f = 0; f < child->GetFamilyCount(); ++f) {
                TMyData *family = child->GetFamily(f);
                const QString marriage = family ? family->GetValueAt("MARR.DATE") : QString();
                if (!marriage.isEmpty() && withinLifetime(marriage))
                    if (TMyData *marr = family->FindChild("MARR"))
                        rows.append({marr});
            }
            const QString death = child->GetValueAt("DEAT.DATE");
            if (!death.isEmpty() && withinLifetime(death))
                appendFirst(rows, child, "DEAT");
        }
        for (const TPerson *parent : {GetFather(), GetMother()}) {
            if (!parent)
                continue;
            const QString death = parent->GetValueAt("DEAT.DATE");
            if (!death.isEmpty() && withinLifetime(death))
                appendFirst(rows, parent, "DEAT");
        }
    }

    if (options.CVGodparents) {
        for (int i = 0; i < GetGodparentEventCount(); ++i)
            if (TMyData *event = GetGodparentEvent(i); IsQualifyingDatedEvent(event))
                rows.append({event, FactRowGodparentOrWitness});
    }
    if (options.CVWitnesses) {
        for (int i = 0; i < GetWitnessEventCount(); ++i)
            if (TMyData *event = GetWitnessEvent(i); IsQualifyingDatedEvent(event))
                rows.append({event, FactRowGodparentOrWitness});
    }
}

void TPerson::CollectEventRows(TFactRowList &rows) const
{
    TMyData::CollectEventNodes(IndiNode, rows);
}

void TPerson::CollectFamilyEventRows(TFactRowList &rows, int index) const
{
    if (TMyData *family = GetFamily(index))
        TMyData::CollectEventNodes(family, rows);
}

QString TPerson::GetPartnerName(int i) const
{
    const TPerson *partner = GetPartner(i);
    return partner ? partner->GetDisplayName() : QString();
}

void TPerson::CollectFactLines(bool forSources, QList<TFactLine> &lines, const TMyData *excludedNode) const
{
    AddRecordFactLines(IndiNode, forSources, lines, excludedNode);
    for (int i = 0; i < GetFamilyCount(); ++i) {
        TMyData *family = GetFamily(i);
        if (!family)
            continue;
        QString label = GetPartnerName(i);
        if (label.isEmpty())
            label = GetLangText("Partner") + u' ' + QString::number(i + 1);
        AddFactLines(family, forSources, lines, excludedNode, label);
    }
}
