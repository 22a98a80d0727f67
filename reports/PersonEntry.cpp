// One person as one entry of a list.
#include "reports/PersonEntry.h"

#include "foundation/CommonHelpers.h"
#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/ShownDates.h"
#include "model/Person.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListTextEncoding.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QFileInfo>
#include <QUrl>

#include <cstdlib>
#include <vector>

namespace
{

// Ends the anchor that PersonPageLink opens. WritePersonEntry appends it only when a link was
// really put in front, so the two stay paired.
const QString kLinkClose = ListMark::RawOpen + QStringLiteral("/A") + ListMark::RawClose;

// The stored order of the children of a record, to put back after a sort.
struct TStoredOrder {
    // Neither the record nor the children are copied or owned: the pointers hold only as long as
    // no event is deleted between taking the order and putting it back.
    TMyData *node;
    std::vector<TMyData *> children;
};

// Takes the order of the person's own record and of each family record, since events sit in both.
// A family without a record is skipped, so restoreOrder never meets a null node.
std::vector<TStoredOrder> storedEventOrder(const TPerson *person)
{
    std::vector<TStoredOrder> orders;
    auto keep = [&orders](TMyData *node) {
        if (!node)
            return;
        TStoredOrder order{node, {}};
        order.children.reserve(node->GetChildCount());
        for (int i = 0; i < node->GetChildCount(); ++i)
            order.children.push_back(node->GetChild(i));
        orders.push_back(std::move(order));
    };
    keep(person->GetIndiNode());
    for (int i = 0; i < person->GetFamilyCount(); ++i)
        keep(person->GetFamily(i));
    return orders;
}

// Puts the stored children back place by place; a place once filled is not touched again. With A,
// B, C stored and C, A, B after the sort, place 0 swaps A with C (A, C, B), then place 1 swaps B
// with C (A, B, C).
void restoreOrder(const std::vector<TStoredOrder> &orders)
{
    for (const TStoredOrder &order : orders) {
        for (int i = 0; i < int(order.children.size()) && i < order.node->GetChildCount(); ++i) {
            TMyData *current = order.node->GetChild(i);
            if (current != order.children[i] && current)
                order.children[i]->SwapPosition(current);
        }
    }
}

// The whole data text with the events in date order; the stored order is put back, so
// writing a list changes nothing in the family.
QString sortedDataText(TPerson *person, bool marks, bool withNotes, bool withSources, bool withPartnerData)
{
    TTextBlockSettings &blocks = Settings().Textbausteine;
    // The setting is shared by the whole program, so its value is kept here and put back after the
    // text is built. With NumInOutputs off it is 0 just for this one text.
    const int marker = blocks.NoAfterName;
    if (!blocks.NumInOutputs)
        blocks.NoAfterName = 0;
    const std::vector<TStoredOrder> orders = storedEventOrder(person);
    const bool moved = person->SortEventsByDate();
    // Must run between the sort and restoreOrder: the text follows the order the children have at
    // this moment.
    const QString text = person->GetDataTextEx(marks, withNotes, withSources, withPartnerData);
    if (moved)
        restoreOrder(orders);
    blocks.NoAfterName = marker;
    return text;
}

// Values of the family enter the entry without characters that would act as marks.
QString data(const QString &value)
{
    return BlankMarkCharacters(value);
}

// Only the bold marks go; other marks in the text stay.
QString withoutBold(QString text)
{
    text.remove(ListMark::BoldOn);
    text.remove(ListMark::BoldOff);
    return text;
}

// In the text formats, names carry no marks.
QString nameForFormat(const QString &name, bool plain)
{
    // A nameless person still needs something to stand after the number or the marriage label.
    if (name.isEmpty())
        return QStringLiteral("...");
    return plain ? withoutBold(name) : name;
}

// Appends the notes: on the same line after ", " with ReplaceNewlines, else on a new line.
QString appendNotes(const QString &text, const QString &notes)
{
    if (notes.isEmpty())
        return text;
    if (!Settings().Druck.ReplaceNewlines)
        return text + QStringLiteral("\r\n") + notes;
    // A text that already ends with ", " gets no second separator: "baker, " and the note "moved"
    // give "baker, moved", as "baker" does too.
    const QString separator = text.endsWith(QLatin1String(", ")) ? QString() : QStringLiteral(", ");
    return text + separator + JoinLinesWithComma(notes);
}

// Carries the output target and file through the helpers of one entry. Text handed to write may
// stay pending in the shared ListLine, so whoever needs a finished line has to call endPending or
// EndListLine.
class TEntryWriter
{
public:
    TEntryWriter(int target, QIODevice *file)
        : m_target(target), m_file(file), m_preview(target == ListTargetPreview),
          m_plain(!m_preview && (ListState().ListOutputFormat == ListFormatText ||
                                 ListState().ListOutputFormat == ListFormatBirthday))
    {
    }

    bool plain() const { return m_plain; }
    bool preview() const { return m_preview; }

    void write(const QString &text) { WriteListText(text, m_target, m_file); }
    // A text of its own line: the preview writes it and ends the line, a file keeps it pending.
    void writeLine(const QString &text)
    {
        if (m_preview) {
            WritePreviewMarked(text);
            if (TListPagePrinter *printer = GetListPagePrinter())
                printer->NewLine();
        } else {
            // Nothing ends the line here: the caller may still add to it and must close it.
            write(text);
        }
    }
    void endPending()
    {
        // An empty pending line is left alone, so calling this twice in a row adds no blank line
        // to the list.
        if (!ListState().ListLine.isEmpty())
            EndListLine(1, m_target, m_file);
    }
    // The gap after an entry in the preview.
    void entryGap()
    {
        TListPagePrinter *printer = m_preview ? GetListPagePrinter() : nullptr;
        if (!printer)
            return;
        // The gap is one line advance made with spacing 0. Afterwards the spacing is 2 whatever it
        // was before, so a different spacing set by a caller does not outlast an entry.
        printer->SetLineSpacing(0);
        printer->NewLine();
        printer->SetLineSpacing(2);
    }

private:
    int m_target;
    QIODevice *m_file;
    // Has to stay declared before m_plain: members are initialised in the order of their
    // declaration, and the value of m_plain is worked out from this one. The preview is never
    // plain, even while a text format is selected for files.
    bool m_preview;
    bool m_plain;
};

// Adds the events to the given text in the order of a life. Without withChristening, as for
// partners, the christening, the confirmation and the burial are left out and only birth and death
// remain.
QString vitalEvents(const TPerson *person, QString text, bool withChristening)
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    const bool placeFirst = Settings().Druck.PlaceBeforeDate;
    text = AppendEventDetailsShort(text, t.geboren, data(person->GetBirthPlace()),
                                   data(ShownBirthDate(person)), placeFirst);
    if (withChristening) {
        text = AppendEventDetailsSuffix(
            text, t.getauft,
            data(JoinWithComma(person->GetChristeningAddress(), person->GetChristeningPlace())),
            data(ShownChristeningDate(person)), QString(), placeFirst);
        // The user's own wording comes first; an empty one falls back to the text of the program's
        // language.
        const QString blessed = t.eingesegnet.isEmpty() ? GetLangText("blessed") : t.eingesegnet;
        text = AppendEventDetailsShort(
            text, blessed,
            data(JoinWithComma(person->GetConfirmationAddress(), person->GetConfirmationPlace())),
            data(person->GetConfirmationDate()), placeFirst);
    }
    text = AppendEventDetailsShort(text, t.gestorben, data(person->GetDeathPlace()),
                                   data(ShownDeathDate(person)), placeFirst);
    if (withChristening)
        text = AppendEventDetailsShort(text, t.begraben, data(person->GetBurialPlace()),
                                       data(ShownBurialDate(person)), placeFirst);
    return text;
}

// Name, religion, occupation and the life events: the pieces before the last are written.
QString compactLine(TEntryWriter &out, const TPerson *person, const QString &name, bool withNotes)
{
    // Holds the piece not yet written. It goes out with ", " only once another value follows, so
    // no comma is left dangling: name, "ev." and "baker" write the name and "ev." each with a
    // comma, and "baker" is returned with the life events behind it.
    QString text = name;
    for (const QString &value : {data(person->GetReligion()), data(person->GetOccupation())}) {
        if (value.isEmpty())
            continue;
        out.write(text + QStringLiteral(", "));
        text = value;
    }
    text = vitalEvents(person, text, true);
    if (withNotes)
        text = appendNotes(text, data(person->GetNotesForOutput()));
    return text;
}

void writePartnerships(TEntryWriter &out, TPerson *person, bool withNotes, bool withPartnerData)
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    const bool placeFirst = Settings().Druck.PlaceBeforeDate;
    // Decides only whether the marriages are numbered at all: a single one gets the bare label,
    // several get "I.", "II." and so on.
    const int marriages = person->CountMarriages();
    int marriageNumber = 0;
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        TPerson *partner = person->GetPartner(i);
        // A family without a partner record is passed over before the number is raised, so the
        // numerals written here have no gap.
        if (!partner)
            continue;
        // Closes the person's own line or whatever else is still pending, so each partnership
        // starts on a line of its own.
        out.endPending();
        QString text;
        if (person->IsMarriedInFamily(i)) {
            QString label = t.geheiratet;
            if (marriages > 1)
                label += u' ' + ToRomanNumeral(++marriageNumber) + u'.';
            text = AppendEventDetailsForced(text, label, data(person->GetMarriagePlace(i)),
                                            data(person->GetMarriageDate(i)), true, placeFirst);
        } else if (!t.unverheiratet.isEmpty()) {
            text += t.unverheiratet;
        }
        // Without partner data the name joins the marriage text on the same line, and nothing else
        // of the partner is shown.
        if (!withPartnerData) {
            if (!person->GetPartnerName(i).isEmpty())
                text = JoinWithBlank(
                    text, nameForFormat(partner->FormatPrimaryNameSurnameFirst(true), out.plain()));
        } else {
            // The marriage part is written now and text starts afresh with the partner's name, so
            // the partner's values and events are appended to the name and not to the marriage.
            out.write(text + u' ');
            text = nameForFormat(partner->FormatPrimaryName(!out.plain()), out.plain());
            for (const QString &value : {data(partner->GetReligion()), data(partner->GetOccupation())}) {
                if (!value.isEmpty())
                    text += QStringLiteral(", ") + value;
            }
            text = vitalEvents(partner, text, false);
            if (withNotes)
                text = appendNotes(text, data(partner->GetNotesForOutput()));
        }
        // Comes last in both branches, so with partner data the divorce stands behind the
        // partner's events and notes. A missing family record gives an empty place and date.
        if (person->IsDivorcedInFamily(i)) {
            const TMyData *family = person->GetFamily(i);
            text = AppendEventDetailsShort(
                text, t.geschieden, family ? data(family->GetValueAt("DIV.PLAC")) : QString(),
                family ? data(ShownDateAt(family, "DIV.DATE")) : QString(), placeFirst);
        }
        out.writeLine(text);
        out.endPending();
    }
}

void writeSources(TEntryWriter &out, const TPerson *person, int target, QIODevice *file)
{
    out.endPending();
    QString sources = data(person->GetSourcesForOutput());
    // Tested before the label is written, so a person without sources gets no lone "Sources: ".
    if (sources.isEmpty())
        return;
    if (Settings().Druck.ReplaceNewlines)
        sources = JoinLinesWithComma(sources);
    out.write(GetLangText("Sources") + QStringLiteral(": "));
    out.writeLine(sources);
    if (!out.preview())
        EndListLine(1, target, file);
}

// The number of the entry, its start-person suffix or the number it repeats.
QString numberText(std::int64_t number, std::int64_t own, bool repeat)
{
    // Has a side effect: a start person's suffix is used up by the call, so it may be called only
    // once per entry.
    const TPrintSettings &druck = Settings().Druck;
    TListWriterState &state = ListState();
    QString text = FormatNumberGroupedBlank(number != 0 ? number : own);
    // The start person has number 1 unless the settings give a start number of their own.
    const std::int64_t start = druck.ALStartNoMode ? druck.ALStartNo : 1;
    const bool ancestorKind = state.ListKind == 0 || state.ListKind == 10 || state.ListKind == 11;
    if (std::llabs(own) == start && ancestorKind && druck.Geschwister && state.ExtraStartPersons > 0) {
        // Several start persons share one number and are told apart by the suffix, which moves on
        // one character for the next: after "1a. " comes "1b. ".
        text += state.NextStartSuffix;
        state.NextStartSuffix = QChar(state.NextStartSuffix.unicode() + 1);
    }
    // An ancestor reached as number 12 whose own number is 5 reads "12. = 5. ", which points the
    // reader to the full entry.
    if (repeat)
        text += QStringLiteral(". = ") + FormatNumberGroupedBlank(std::llabs(own));
    return text + QStringLiteral(". ");
}

} // namespace

QString PersonPageLink(const TPerson *person, const QString &listFileName)
{
    if (!person || listFileName.isEmpty())
        return QString();
    const QFileInfo list(listFileName);
    // Only the last extension is cut: "smith.main.html" belongs to the folder "smith.main".
    const QString folder = list.completeBaseName();
    const QString page = PersonPageFileName(person);
    // Looks on disk with the folder's plain name; the escaped form below is only for the address.
    // The address is relative, so it still works when list and folder are moved together.
    if (!QFileInfo::exists(list.absolutePath() + u'/' + folder + u'/' + page))
        return QString();
    // The folder is the user's: quotes and the like are escaped as in any address.
    const QString href = QString::fromLatin1(QUrl::toPercentEncoding(folder)) + u'/' + page;
    return ListMark::RawOpen + QStringLiteral("A HREF=\"") + href + u'"' + ListMark::RawClose;
}

int WritePersonEntry(std::int64_t number, TPerson *person, bool withNotes, bool withSources,
                     bool withPartnerData, int target, QIODevice *file)
{
    if (!person)
        return 0;
    TListWriterState &state = ListState();
    TEntryWriter out(target, file);
    // Without a number the entry goes on where the output stands: neither the cursor nor the
    // continuation flag is reset.
    if (number != -1) {
        if (TListPagePrinter *printer = out.preview() ? GetListPagePrinter() : nullptr)
            printer->SetCurrentX(0);
        state.ListContinuation = false;
    }
    // Mark may be negative, and the sign does not count in the comparison: number 8 with Mark -8
    // is the person's own entry, number 8 with Mark 4 is a repeat, and a Mark of 0 never makes
    // one.
    const std::int64_t own = person->Mark;
    // An entry under another number than the person's own: an ancestor reached again. An
    // entry without number (-1) of a person whose own number is set (the task list counts
    // the person's tasks there) is one too, and shows the name alone; with its own number
    // unset or beyond 63 bits (-1) it shows the person in full.
    const bool repeat = number == -1 ? own > 0
                                     : number != 0 && std::llabs(number) != std::llabs(own) && own != 0;
    const bool allData = Settings().Druck.PrintAllData3 && !repeat;
    // Built before anything is written, because an empty text must also suppress the number.
    const QString dataText =
        allData ? sortedDataText(person, !out.plain(), withNotes, withSources, withPartnerData) : QString();

    bool linkOpen = false;
    if (!(allData && dataText.isEmpty()) && number != -1) {
        out.write(numberText(number, own, repeat));
        if (!out.preview() && state.ListOutputFormat == ListFormatHtml) {
            const QString link = PersonPageLink(person, state.ListOutputFileName);
            // The link is already in internal form and goes straight onto the pending line, right
            // behind the number.
            state.ListLine += link;
            linkOpen = !link.isEmpty();
        }
    }
    if (allData) {
        if (dataText.isEmpty())
            return 0;
        out.writeLine(linkOpen ? dataText + kLinkClose : dataText);
        if (!out.preview())
            EndListLine(1, target, file);
        out.entryGap();
        return 0;
    }

    // Not passed through data(), which would blank the bold marks the name carries here.
    QString name = nameForFormat(person->FormatPrimaryNameSurnameFirst(true), out.plain());
    if (linkOpen)
        name += kLinkClose;
    if (repeat) {
        out.writeLine(name);
        if (!out.preview())
            EndListLine(1, target, file);
        out.entryGap();
        return 0;
    }
    out.writeLine(compactLine(out, person, name, withNotes));
    writePartnerships(out, person, withNotes, withPartnerData);
    if (withSources)
        writeSources(out, person, target, file);
    // Closes the compact line of a person without partnerships when no sources were asked for;
    // otherwise there is usually nothing left pending.
    out.endPending();
    out.entryGap();
    return 0;
}
