/*
 * Builds the summary of one person as a single string without the list writer's marks, its lines
 * separated by CR LF. With PrintAllData3 set, the model's whole data text is returned; otherwise
 * the text grows step by step from the name through religion, occupation, life events and notes to
 * one line per family and the sources. Each event step takes the text so far and returns it
 * extended, so the order of the calls is the order in the result. Wording, place-before-date and
 * the treatment of line breaks come from the shared settings, read anew at each call.
 */
#include "reports/PersonSummaryText.h"

#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/ShownDates.h"

namespace
{

const QString kPersonSummaryTextCrLf = QStringLiteral("\r\n");

/// The text without the writer's marks (bold, raw, underline, heading, link).
QString withoutMarks(QString text)
{
    // Tab, LF and CR (9, 10 and 13) lie outside the removed codes, so the line structure survives.
    text.removeIf(
        [](QChar c) { return (c.unicode() >= 1 && c.unicode() <= 8) || c == QChar(16) || c == QChar(17); });
    return text;
}

/// Notes or sources: their lines joined with ", " when line breaks are replaced, else with
/// lone LF made CR LF.
QString blockText(QString block)
{
    if (Settings().Druck.ReplaceNewlines) {
        // CR LF becomes LF first, so that one split handles both kinds of break. Empty lines
        // vanish: "a", a blank line and "b" give "a, b".
        block.replace(kPersonSummaryTextCrLf, QStringLiteral("\n"));
        return block.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(", "));
    }
    // A text that already holds CR LF is left as it is; replacing its LF would turn each CR LF
    // into CR CR LF.
    if (!block.contains(kPersonSummaryTextCrLf))
        block.replace(u'\n', kPersonSummaryTextCrLf);
    return block;
}

} // namespace

QString GetPersonSummaryText(TPerson *person)
{
    if (!person)
        return QString();
    if (Settings().Druck.PrintAllData3)
        return withoutMarks(person->GetDataText(false, true, true));
    const TTextBlockSettings &t = Settings().Textbausteine;
    const bool placeFirst = Settings().Druck.PlaceBeforeDate;
    QString text = withoutMarks(person->FormatPrimaryNameSurnameFirst(false));
    for (const QString &value : {person->GetReligion(), person->GetOccupation()})
        if (!value.isEmpty())
            text += QStringLiteral(", ") + value;
    text =
        AppendEventDetailsShort(text, t.geboren, person->GetBirthPlace(), ShownBirthDate(person), placeFirst);
    const QString godparents = person->GetGodparents();
    // Stays empty without godparents, so the label never appears alone.
    const QString christeningSuffix =
        godparents.isEmpty() ? QString() : GetLangText("Godparents") + QStringLiteral(": ") + godparents;
    text = AppendEventDetailsSuffix(
        text, t.getauft, JoinWithComma(person->GetChristeningAddress(), person->GetChristeningPlace()),
        ShownChristeningDate(person), christeningSuffix, placeFirst);
    text = AppendEventDetailsShort(
        text, t.eingesegnet, JoinWithComma(person->GetConfirmationAddress(), person->GetConfirmationPlace()),
        person->GetConfirmationDate(), placeFirst);
    text = AppendEventDetailsShort(text, t.gestorben, person->GetDeathPlace(), ShownDeathDate(person),
                                   placeFirst);
    text = AppendEventDetailsShort(text, t.begraben, person->GetBurialPlace(), ShownBurialDate(person),
                                   placeFirst);
    if (const QString notes = person->GetNotesForOutput(); !notes.isEmpty()) {
        // Notes start a new line, or follow after ", " when line breaks are replaced; a text
        // already ending with ", " gets no second one.
        if (!Settings().Druck.ReplaceNewlines)
            text += kPersonSummaryTextCrLf;
        else if (!text.endsWith(QStringLiteral(", ")))
            text += QStringLiteral(", ");
        text += blockText(notes);
    }

    // Counted in a pass of its own, because the first marriage must already know whether another
    // one follows to get its "I.".
    int marriedWithPartner = 0;
    for (int i = 0; i < person->GetFamilyCount(); ++i)
        if (person->GetPartner(i) && person->IsMarriedInFamily(i))
            ++marriedWithPartner;
    int numeral = 0;
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        if (!text.isEmpty())
            text += kPersonSummaryTextCrLf;
        if (person->IsMarriedInFamily(i)) {
            QString label = t.geheiratet;
            // A marriage without a partner record gets no numeral and uses none up: of three
            // marriages with the second lacking a partner, the first is "I." and the third "II.".
            if (marriedWithPartner > 1 && person->GetPartner(i))
                label += u' ' + ToRomanNumeral(++numeral) + u'.';
            text = AppendEventDetailsForced(text, label, person->GetMarriagePlace(i),
                                            ShownDateAt(person->GetFamily(i), "MARR.DATE"), true, placeFirst);
        } else if (!t.unverheiratet.isEmpty()) {
            text += t.unverheiratet;
        }
        const QString partner = person->GetPartnerName(i);
        // A family with no partner name keeps its line and shows "..." in place of the name.
        text += partner.isEmpty() ? QStringLiteral(" ...") : u' ' + withoutMarks(partner);
        if (person->IsDivorcedInFamily(i)) {
            const TMyData *family = person->GetFamily(i);
            text = AppendEventDetailsShort(text, t.geschieden,
                                           family ? family->GetValueAt("DIV.PLAC") : QString(),
                                           ShownDateAt(family, "DIV.DATE"), placeFirst);
        }
    }
    if (const QString sources = person->GetSourcesForOutput(); !sources.isEmpty())
        text += kPersonSummaryTextCrLf + GetLangText("Sources") + QStringLiteral(": ") + blockText(sources);
    return text;
}
