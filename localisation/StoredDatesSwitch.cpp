/*
 * Carries stored dates over a language switch in two phases: a registered step captures the old
 * date context before the switch and hands it to the converter with the new one afterwards.
 * ConvertDisplayDate does the work for a single text, with GEDCOM as the neutral form between the
 * two wordings.
 */
#include "localisation/StoredDatesSwitch.h"

#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "localisation/LanguageSwitchSteps.h"

#include <algorithm>
#include <memory>
#include <optional>

// An empty text also passes the digits-only test and comes back unchanged.
QString ConvertDisplayDate(const TDateContext &from, const TDateContext &to, const QString &text)
{
    // Dates written with digits alone use no words of the language.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return text;
    const QString gedcom = DisplayDateToGedcom(from, text);
    // A text the old words cannot read came back as a phrase; it keeps its wording.
    if (gedcom.startsWith(u'(') && gedcom.endsWith(u')'))
        return text;
    return GedcomDateToDisplay(to, gedcom);
}

bool SameDateWording(const TDateContext &a, const TDateContext &b)
{
    return a.shortDateFormat == b.shortDateFormat && a.dateSeparator == b.dateSeparator &&
           a.keywordVariants == b.keywordVariants && a.monthNames == b.monthNames && a.ldsTexts == b.ldsTexts;
}

int AddStoredDatesSwitchStep(TStoredDatesConverter converter)
{
    // Both callbacks hold this one slot, so what the first stores is still there for the second
    // after this function has returned.
    auto oldContext = std::make_shared<std::optional<TDateContext>>();
    return AddLanguageSwitchStep(
        TLanguageSwitchStep{[oldContext](const QString &) { *oldContext = CurrentDateContext(); },
                            [oldContext, converter](const QString &) {
                                if (!oldContext->has_value() || !converter)
                                    return;
                                const TDateContext from = **oldContext;
                                // Emptied once copied, so an after-switch call without a new
                                // before-switch call converts nothing.
                                oldContext->reset();
                                const TDateContext to = CurrentDateContext();
                                if (!SameDateWording(from, to))
                                    converter(from, to);
                            }});
}
