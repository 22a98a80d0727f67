/*
 * Lets the user limit a list to chosen birth names, places or events, all through one shared
 * check-list form. Names and places come from the open family, events from the table of GEDCOM
 * tags. The form is filled, ticked from the filter stored in the family and shown; OK replaces
 * that filter. Names and places are read back as the texts shown, whereas events are read back
 * through "text=tag" pairs.
 */
#include "reports/ListFilterChoice.h"

#include "foundation/TextFormat.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/TagPath.h"
#include "reports/PersonenAuswahlForm2.h"

#include <QSet>

namespace
{

/// The events a list can be limited to: person tags first, then family tags, each as
/// "text=tag"; only tags of dated events with a language text of their own.
QStringList eventChoices()
{
    QStringList pairs;
    QSet<QString> texts;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    // Without the tag table there are no events to offer, and the form is shown with an empty
    // list.
    if (!info)
        return pairs;
    auto scan = [&](const TTagStringList &tags, bool person) {
        for (int i = 0; i < tags.Count(); ++i) {
            const QByteArray tag = tags.NameAt(i);
            // These are compared as whole tags; for longer tag paths the head is tested below, and
            // only for EVEN and FACT.
            if (tag == "EVEN" || tag == "FACT" || tag == "ADDR" || tag == "SEX")
                continue;
            const bool event =
                person ? info->GetIndiTagFlag(tag, TagFlag::Event) : info->GetFamTagFlag(tag, TagFlag::Event);
            const bool dated = person ? info->GetIndiTagFlag(tag, TagFlag::DatePlace)
                                      : info->GetFamTagFlag(tag, TagFlag::DatePlace);
            const QByteArray head = GetTagPathHead(tag);
            if (!event || !dated || head == "EVEN" || head == "FACT")
                continue;
            const QString text = LookupLangText(tag, false);
            // The set of texts is shared by both scans. If a person tag and a family tag both read
            // "Census", only the person's pair is kept, so each text leads to one tag.
            if (text.isEmpty() || texts.contains(text))
                continue;
            texts.insert(text);
            pairs.append(text + u'=' + QString::fromUtf8(tag));
        }
    };
    scan(info->IndiTags, true);
    scan(info->FamTags, false);
    return pairs;
}

} // namespace

bool ChooseListFilter(TListFilterKind kind, QWidget *owner)
{
    Q_UNUSED(owner);
    TPersonenAuswahlForm2 &form = PersonenAuswahlForm2();
    TOpenFamily &family = CurrentFamily();
    QStringList items;
    QStringList pairs;
    QString *filter = nullptr;
    QByteArray caption;
    QByteArray group;
    switch (kind) {
    case TListFilterKind::Surnames:
        for (const QString &name : family.SurnameList)
            items.append(name);
        filter = &family.ListFilterSurnames;
        caption = "BirthnameChoice";
        group = "Birthnames";
        break;
    case TListFilterKind::Places:
        for (const auto &entry : family.PlaceNameIndex)
            items.append(entry.first);
        filter = &family.ListFilterPlaces;
        caption = "PlaceChoice";
        group = "Places";
        break;
    case TListFilterKind::Events:
        pairs = eventChoices();
        // Only the part before the first "=" is shown: "Birth=BIRT" gives "Birth". Sorting the
        // shown texts leaves the pairs in tag order.
        for (const QString &pair : pairs)
            items.append(pair.section(u'=', 0, 0));
        SortForUser(items);
        filter = &family.ListFilterEvents;
        caption = "EventChoice";
        group = "Events";
        break;
    }
    // The rows have to be in place before the stored filter can tick them.
    form.FillTexts(items);
    if (kind == TListFilterKind::Events)
        form.SetCheckedFromKeys(*filter);
    else
        form.SetCheckedFromText(*filter);
    // On cancel the stored filter stays as it was.
    if (form.ShowWithCaptions(GetLangText(caption), GetLangText(group), GetLangText(group)) !=
        QDialog::Accepted)
        return false;
    *filter = kind == TListFilterKind::Events ? form.GetCheckedValues(pairs) : form.GetCheckedText();
    return true;
}
