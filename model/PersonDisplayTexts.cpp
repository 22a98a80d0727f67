// Short texts of a person: life summaries, the age text, info texts and names.
#include "model/PersonDisplayTexts.h"

#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactCaptions.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/ShownDates.h"

#include <cstdlib>

namespace
{

// Built once on first use and then returned by reference, so repeated calls create no new string.
const QString &lineFeed()
{
    static const QString s(QChar(10));
    return s;
}

// Empty text stays empty instead of becoming a bare pair of parentheses, so callers can still test
// the result for emptiness.
QString inParentheses(const QString &text)
{
    return text.isEmpty() ? text : u'(' + text + u')';
}

/// The words of the children count: given, or (when languageWords is set) the
/// language texts, looked up only when a count is written.
struct ChildWords {
    QString child;
    QString children;
    // When set, the two words above are filled in later and may be empty at the start.
    bool languageWords = false;
};

// Builds the summary in the order dates, age, children, marriage. For 1820, 1890, age 70 and three
// children, the form with age gives "1820 - 1890 (70 Years)" and "3 Children" on the next line;
// the form without age gives "1820 - 1890 (3 Children)". The words depend on the language or the
// caller.
QString buildLifeSummary(const TPerson *person, bool withAge, bool withLifeDates, TMyData *family,
                         ChildWords words)
{
    if (!person)
        return {};
    QString text;
    if (withLifeDates) {
        QString start = ShownBirthDate(person);
        // Christening stands in for a missing birth date, and burial for a missing death date. The
        // parentheses show that it is a substitute.
        if (start.isEmpty())
            start = inParentheses(ShownChristeningDate(person));
        text = start;
        QString end = ShownDeathDate(person);
        if (end.isEmpty())
            end = inParentheses(ShownBurialDate(person));
        // A known end with an unknown start reads "... - 1890". A known start without an end stays
        // alone, without a dash.
        if (!end.isEmpty()) {
            if (text.isEmpty())
                text = QStringLiteral("...");
            text += QStringLiteral(" - ") + end;
        }
    }
    if (withAge) {
        const QString age = GetAgeText(person);
        if (!age.isEmpty())
            text += QStringLiteral(" (") + age + u')';
    }
    // An empty singular word together with languageWords off means that no count is wanted, and
    // the children are not even counted.
    if (words.languageWords || !words.child.isEmpty()) {
        const int count = person->GetChildCount();
        if (count > 0 && words.languageWords) {
            words.child = GetLangText("Child");
            words.children = GetLangText("Children");
        }
        if (count > 0 && !words.child.isEmpty()) {
            if (!text.isEmpty())
                text += withAge ? lineFeed() : QStringLiteral(" ");
            const QString children =
                QString::number(count) + u' ' + (count == 1 ? words.child : words.children);
            text += withAge ? children : u'(' + children + u')';
            // This lies inside the children part, so the marriage line appears only after a
            // written count. A marriage without a date shows dots.
            if (family && IsMarried(family)) {
                QString date = ShownDateAt(family, "MARR.DATE");
                if (date.isEmpty())
                    date = QStringLiteral("...");
                text =
                    JoinNonEmpty(text, JoinWithBlank(LifeDataSymbol(TLifeSymbol::Married), date), lineFeed());
            }
        }
    }
    return text;
}

} // namespace

QString BuildLifeSummaryText(const TPerson *person, bool withAge, bool withLifeDates, TMyData *family,
                             const QString &childWord, const QString &childrenWord)
{
    // With the flag off the given words are used as they are, so passing empty words yields a
    // summary without children.
    return buildLifeSummary(person, withAge, withLifeDates, family,
                            ChildWords{childWord, childrenWord, false});
}

QString GetLifeSummaryTextFull(const TPerson *person, bool withAge, bool withLifeDates, TMyData *family)
{
    return buildLifeSummary(person, withAge, withLifeDates, family, ChildWords{{}, {}, true});
}

QString GetLifeSummaryTextEx(const TPerson *person, bool withAge, bool withLifeDates)
{
    return GetLifeSummaryTextFull(person, withAge, withLifeDates, nullptr);
}

QString GetLifeSummaryText(const TPerson *person, bool withAge)
{
    return GetLifeSummaryTextFull(person, withAge, true, nullptr);
}

QString GetLifeSummaryTextWithAge(const TPerson *person)
{
    return GetLifeSummaryTextFull(person, true, true, nullptr);
}

QString GetPersonHintText(const TPerson *person)
{
    if (!person)
        return QString();
    const QString summary = GetLifeSummaryTextWithAge(person);
    const QString name = person->GetNameText(false);
    // With an empty summary the name stands alone, without a trailing line break.
    return summary.isEmpty() ? name : name + u'\n' + summary;
}

QString GetLifeSummaryTextWithMarriage(const TPerson *person, TMyData *family)
{
    return GetLifeSummaryTextFull(person, true, true, family);
}

QString GetLifeSummaryTextWithWords(const TPerson *person, bool withAge, bool withLifeDates,
                                    const QString &childWord, const QString &childrenWord)
{
    return BuildLifeSummaryText(person, withAge, withLifeDates, nullptr, childWord, childrenWord);
}

QString GetAgeText(const TPerson *person)
{
    if (!person)
        return {};
    // The age comes from GetAge if known, else from GetApproxAge, marked with a tilde. If the
    // first is unknown and the second gives 70, the text is "~ 70" and the word for years.
    int age = person->GetAge();
    bool approximate = false;
    if (age == UnknownAge) {
        age = person->GetApproxAge();
        approximate = age > 0;
    }
    // Tested a second time because the approximate age may be unknown as well.
    if (age == UnknownAge)
        return {};
    // The sign is dropped, so a negative age is shown by its size and also picks singular or
    // plural by it.
    const int years = std::abs(age);
    const QString text = QString::number(years) + u' ' + GetLangText(years == 1 ? "Year" : "Years");
    return approximate ? QStringLiteral("~ ") + text : text;
}

QString BuildPersonInfoText(const TPerson *person, bool givenNameFirst, TMyData *family)
{
    if (!person)
        return {};
    const QString summary = GetLifeSummaryTextWithMarriage(person, family);
    // A hint shows the name's start: a name of megabytes is not copied whole for it.
    const QString name = person->GetPrimaryNameForView(!givenNameFirst);
    // A null family merely leaves out the marriage line, which is how the two shorter forms below
    // use it.
    return JoinNonEmpty(name, summary, lineFeed());
}

QString GetPersonInfoText(const TPerson *person)
{
    return BuildPersonInfoText(person, true, nullptr);
}

QString GetPersonInfoTextEx(const TPerson *person, bool givenNameFirst)
{
    return BuildPersonInfoText(person, givenNameFirst, nullptr);
}

// Adds dates and children count to a name in square brackets. With dates it reads "Name [1820 -
// 1890 (3 Children)]", without them "Name [3 Children]", and with neither just the name. A null
// person also returns the bare name.
QString PersonListEntryText(const TPerson *person, const QString &name, const QString &childWord,
                            const QString &childrenWord)
{
    if (!person)
        return name;
    // The words are passed empty to get the dates alone. The count is added here because its
    // parentheses depend on whether dates precede it.
    const QString dates = BuildLifeSummaryText(person, false, true, nullptr, QString(), QString());
    const int count = person->GetChildCount();
    QString children;
    if (count > 0)
        children = QString::number(count) + u' ' + (count == 1 ? childWord : childrenWord);
    if (!dates.isEmpty())
        children = inParentheses(children);
    const QString summary = JoinWithBlank(dates, children);
    return summary.isEmpty() ? name : name + QStringLiteral(" [") + summary + u']';
}

QString GetPersonNameWithLifeSummary(const TPerson *person)
{
    if (!person)
        return {};
    QString name = person->GetFullNameSurnameFirst();
    // Dots keep the entry from starting with an empty name before the brackets.
    if (name.isEmpty())
        name = QStringLiteral("...");
    return PersonListEntryText(person, name, GetLangText("Child"), GetLangText("Children"));
}

// A null person yields dots here, whereas GetPersonListName yields an empty text.
QString GetPersonDisplayName(const TPerson *person, bool givenNameFirst, bool callNameOnly)
{
    if (!person)
        return QStringLiteral("...");
    if (givenNameFirst)
        return callNameOnly ? person->GetNameText(true) : person->GetPrimaryName();
    return callNameOnly ? person->GetNameTextSurnameFirst(true) : person->GetPrimaryNameSurnameFirst();
}

QString GetPersonListName(const TPerson *person, bool childForm, bool callNameOnly)
{
    if (!person)
        return {};
    // Either condition leads to the child list name, and callNameOnly then has no effect.
    if (childForm || Settings().Allgemein.NoSurname3)
        return person->GetChildListName();
    return callNameOnly ? person->GetNameTextSurnameFirst(true) : person->GetPrimaryNameSurnameFirst();
}

int GetSexCodeOrUnknown(const TPerson *person)
{
    return person ? person->GetSex() : SexOther;
}

// Works from the numeric code of the value. Codes other than 1, 2 and 3 give an empty text, not
// the raw value.
QString GetSexDisplayText(const QString &value)
{
    switch (GedcomSexToCode(value)) {
    case 1:
        return GetLangText("Gedcom-SEX-M");
    case 2:
        return GetLangText("Gedcom-SEX-F");
    case 3:
        return GetLangText("Gedcom-SEX-U");
    default:
        return {};
    }
}

QString GetQuayDisplayText(const QString &value)
{
    // Only these four values have a language text: "2" looks up "Gedcom-QUAY-2". Anything else
    // comes back unchanged, so free text in the file stays visible.
    if (value == u"0" || value == u"1" || value == u"2" || value == u"3") {
        const QByteArray key = QByteArrayLiteral("Gedcom-QUAY-") + value.toLatin1();
        return GetLangText(key);
    }
    return value;
}
