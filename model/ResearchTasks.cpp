// Research tasks proposed by rule for one person: uncertain entries ("?") and
// facts without a source.
#include "localisation/LangTexts.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/Person.h"
#include "model/ValueSearch.h"

namespace
{

const QString QuestionMark = QStringLiteral("?");

/// The date and place lines of one fact; the family's partner in parentheses.
void addQuestionmarkLines(TMyData *fact, QStringList &lines, const QString *partner)
{
    const auto line = [&](QByteArrayView key) {
        QString text = GetFactCaption(fact, false) + QStringLiteral(", ") + GetLangText(key);
        if (partner)
            text += QStringLiteral(" (") + *partner + u')';
        return text + QStringLiteral(": ") + GetLangText("QuestionmarkFound");
    };
    // Date and place are tested apart, so one fact can give two lines, the date line first.
    if (fact->GetValueAt("DATE").contains(QuestionMark))
        lines.append(line("DATE"));
    if (fact->GetPlaceText().contains(QuestionMark))
        lines.append(line("PLAC"));
}

// A fact lacks a source when its tag is not excluded, it has a DATE or PLAC child, and it has no
// SOUR child. A bare SEX line without date and place therefore gives no task.
bool lacksSource(TMyData *fact)
{
    const QByteArray &tag = fact->GetTag();
    // CHAN holds the DATE of the record's last change, so without this test it would pass the date
    // test below and be listed as a fact.
    if (tag == "CHAN" || tag.startsWith('_'))
        return false;
    if (!fact->FindNthChild(QByteArrayView("DATE"), 0) && !fact->FindNthChild(QByteArrayView("PLAC"), 0))
        return false;
    return !fact->FindNthChild(QByteArrayView("SOUR"), 0);
}

} // namespace

// Appends to lines without clearing them, the person's own facts first and then those of each
// family.
void TPerson::CollectQuestionmarkTasks(QStringList &lines) const
{
    if (!IndiNode)
        return;
    for (int i = 0; i < IndiNode->GetChildCount(); ++i) {
        TMyData *fact = IndiNode->GetChild(i);
        if (!fact)
            continue;
        // Only the count is asked for here, so a name gives a single line however many of its
        // values hold the mark.
        if (fact->GetTag() == "NAME") {
            if (::CollectValuesContaining(fact, QuestionMark, nullptr, 0) > 0)
                lines.append(GetLangText("NAME") + QStringLiteral(" (") + fact->GetDisplayName(false) +
                             QStringLiteral("): ") + GetLangText("QuestionmarkFound"));
        } else {
            addQuestionmarkLines(fact, lines, nullptr);
        }
    }
    for (int f = 0; f < GetFamilyCount(); ++f) {
        TMyData *family = GetFamily(f);
        if (!family)
            continue;
        // The partner tells apart facts of the same kind, such as the marriages of a person with
        // several families.
        const QString partner = GetPartnerName(f);
        for (int i = 0; i < family->GetChildCount(); ++i)
            if (TMyData *fact = family->GetChild(i))
                addQuestionmarkLines(fact, lines, &partner);
    }
}

void TPerson::CollectMissingSourceTasks(QStringList &lines) const
{
    if (!IndiNode)
        return;
    const QString missing = GetLangText("MissingSource");
    for (int i = 0; i < IndiNode->GetChildCount(); ++i) {
        TMyData *fact = IndiNode->GetChild(i);
        if (!fact || !lacksSource(fact))
            continue;
        const QString caption = GetFactCaption(fact, false);
        // Without a caption the line would begin with a bare colon, so such a fact is left out.
        if (!caption.isEmpty())
            lines.append(caption + QStringLiteral(": ") + missing);
    }
    for (int f = 0; f < GetFamilyCount(); ++f) {
        TMyData *family = GetFamily(f);
        if (!family)
            continue;
        const QString partner = GetPartnerName(f);
        for (int i = 0; i < family->GetChildCount(); ++i) {
            TMyData *fact = family->GetChild(i);
            if (!fact || !lacksSource(fact))
                continue;
            const QString caption = GetFactCaption(fact, false);
            if (!caption.isEmpty())
                lines.append(caption + QStringLiteral(" (") + partner + QStringLiteral("): ") + missing);
        }
    }
}

// Adds the tags below the person's record to those below each of its families: 2 there and 3 in
// one family give 5. A sum over both partners of a family would count that family's tags twice.
int TPerson::CountTagDeepWithFamilies(QByteArrayView tag) const
{
    if (!IndiNode)
        return 0;
    int count = CountTagDeep(IndiNode, tag);
    for (int f = 0; f < GetFamilyCount(); ++f)
        if (const TMyData *family = GetFamily(f))
            count += CountTagDeep(family, tag);
    return count;
}
