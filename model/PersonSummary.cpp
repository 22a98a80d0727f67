// Short texts of one person: the navigator's summary, the life span, match counts,
// the unique id, and the person-level entry points of the record texts.
#include "model/Person.h"

#include "foundation/DateFormat.h"
#include "foundation/DateSort.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactCaptions.h"
#include "model/LivingPrivacy.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/PersonDataText.h"
#include "model/RecordRenderer.h"
#include "model/RecordTextHelpers.h"
#include "model/ReportTexts.h"
#include "model/ShownDates.h"
#include "model/UniqueIds.h"

#include <utility>
#include <vector>

namespace
{

QString partnerOf(const TMyData *family, const TPerson *person)
{
    const TPerson *partner = GetOtherPartner(family, person);
    return partner ? partner->GetDisplayName() : QString();
}

/// What JoinNonEmpty and JoinWithBlank give for a text already free of outer blanks, made in
/// place: the piece without its outer blanks after the separator, which stands only between
/// two texts that are not empty.
void appendTrimmedJoined(QString &text, QStringView piece, QStringView separator)
{
    // Only the blank character is cut, not tabs or line breaks. The view is narrowed, so the piece
    // is not copied.
    while (!piece.isEmpty() && piece.front() == u' ')
        piece = piece.sliced(1);
    while (!piece.isEmpty() && piece.back() == u' ')
        piece.chop(1);
    // A piece of blanks alone is empty by now and adds neither text nor separator.
    if (!text.isEmpty() && !piece.isEmpty())
        text += separator;
    text += piece;
}

QString yearIf(const TMyData *record, bool yearsOnly, const QString &date)
{
    // An empty date returns before the record is asked for its date context.
    if (!yearsOnly || date.isEmpty())
        return date;
    return GetDateYearText(CurrentAgeClock(NodeDates(record)).Context, date);
}

/// A number stored as text; false for an empty or non-numeric value.
bool readCount(const QString &text, int &value)
{
    bool ok = false;
    // A failed conversion sets value to 0, so only the result tells a stored 0 from a missing
    // number.
    value = text.trimmed().toInt(&ok);
    return ok;
}

/// The facts of the record in the order sorting them by date would give (undated
/// ones first, as the date sort of the data does), without moving them.
QList<TMyData *> factsInDateOrder(const TMyData *record)
{
    const TDateContext &context = CurrentAgeClock(NodeDates(record)).Context;
    std::vector<std::pair<TMyData *, QString>> facts;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *c = record->GetChild(i);
        const QString date = c ? c->GetValueAt("DATE") : QString();
        // Null children get an entry too, so the returned list is as long as the record's child
        // list and can hold nulls.
        facts.emplace_back(c, date.isEmpty() ? QString() : DateSortString(context, date));
    }
    const auto compare = [](const QString &a, const QString &b) {
        if (a.isEmpty() && b.isEmpty())
            return 0;
        if (a.isEmpty())
            return -1;
        if (b.isEmpty())
            return 1;
        return QString::compare(a, b, Qt::CaseInsensitive);
    };
    // The same exchange sort as the data's own date sort, so the order matches it.
    for (std::size_t i = 0; i < facts.size(); ++i) {
        for (std::size_t j = i + 1; j < facts.size(); ++j) {
            // Equal dates are not exchanged with each other, yet they can change places: B1, B2, A
            // becomes A, B2, B1 when B1 is swapped with A. A stable sort would give A, B1, B2, so
            // it cannot replace these loops. Null entries are never moved.
            if (facts[i].first && facts[j].first && compare(facts[i].second, facts[j].second) > 0)
                std::swap(facts[i], facts[j]);
        }
    }
    QList<TMyData *> ordered;
    ordered.reserve(qsizetype(facts.size()));
    for (const auto &f : facts)
        ordered.append(f.first);
    return ordered;
}

} // namespace

QString TPerson::BuildSummaryText()
{
    TMyData *record = GetIndiNode();
    if (!record)
        return {};
    // Marks left by an earlier text are cleared first, since this method sets its own on the facts
    // it writes.
    ClearOutputMarks();
    const QString &crlf = CrLf();
    // A text for views: a name of megabytes is taken as far as a line shows it.
    QString text = GetPrimaryNameForView(!Settings().Allgemein.VornamenZuerstImNavigator);

    TMyData *religion = record->FindChild("RELI");
    TMyData *occupation = GetNthTagNode("OCCU", GetPrimaryOccupationIndex());
    const QString line2 = JoinWithComma(religion ? religion->GetValue() : QString(),
                                        occupation ? occupation->GetValue() : QString());
    // Both values are in the second line now, so the nodes and everything below them are marked as
    // written.
    for (TMyData *fact : {religion, occupation}) {
        if (fact)
            fact->SetOutputMarkDeep(true);
    }
    text = JoinNonEmpty(text, line2, crlf);
    text = AppendEventLine(record, text, LifeDataSymbol(TLifeSymbol::Born), "BIRT");
    text = AppendEventLine(record, text, LifeDataSymbol(TLifeSymbol::Christened), "CHR");
    // Death and burial are collected apart and joined at the very end, so that the families stand
    // between the christening and the death.
    QString death = AppendEventLine(record, QString(), LifeDataSymbol(TLifeSymbol::Died), "DEAT");
    death = AppendEventLine(record, death, LifeDataSymbol(TLifeSymbol::Buried), "BURI");

    // One line per family, appended in place: each family costs its own line, not the text
    // before it.
    const QString married = LifeDataSymbol(TLifeSymbol::Married);
    const QList<TMyData *> families = GetFamilies();
    // Numbers appear only from two marriages on, and only married families use one up: married,
    // unmarried, married gives I., no number, II.
    const bool numbered = CountMarriages() > 1;
    int marriageNumber = 0;
    // appendTrimmedJoined trims only the piece it adds, so the text itself has to be free of outer
    // blanks before the loop starts.
    text = WideTrimBlanks(text);
    for (TMyData *family : families) {
        if (!family)
            continue;
        QString partner = partnerOf(family, this);
        if (partner.isEmpty())
            partner = QStringLiteral("...");
        QString line;
        if (IsMarried(family)) {
            const QString caption =
                numbered ? married + u' ' + ToRomanNumeral(++marriageNumber) + u'.' : married;
            // The scope object has to be a named variable: it lasts to the end of this block and
            // so covers the AppendEventLine call, while a temporary would be gone before it.
            const TMarriageCaptionScope marriageCaption(caption);
            line = AppendEventLine(family, QString(), caption, "MARR");
            // A marriage without an event line still gets its caption, so that the partner's name
            // does not stand alone.
            if (line.isEmpty())
                line = caption;
        } else {
            line = LifeDataSymbol(TLifeSymbol::Unmarried);
        }
        // The line break comes only before the family's line; partner and divorce sign follow on
        // the same line after a blank. With caption M, partner P and sign D the family reads "M P
        // (D)".
        appendTrimmedJoined(text, line, crlf);
        appendTrimmedJoined(text, partner, u" ");
        if (IsDivorced(family))
            appendTrimmedJoined(text, u'(' + LifeDataSymbol(TLifeSymbol::Divorced) + u')', u" ");
    }
    return JoinNonEmpty(text, death, crlf);
}

QString TPerson::GetLifeSpanText(bool yearsOnly) const
{
    QString birth = yearIf(IndiNode, yearsOnly, ShownBirthDate(this));
    // A christening stands in for a missing birth, in parentheses to tell the two apart; with
    // neither, dots show that the date is unknown.
    if (birth.isEmpty()) {
        const QString christening = yearIf(IndiNode, yearsOnly, ShownChristeningDate(this));
        birth = christening.isEmpty() ? QStringLiteral("...") : u'(' + christening + u')';
    }
    QString death = yearIf(IndiNode, yearsOnly, ShownDeathDate(this));
    // Burial stands in for death in the same way: birth 1850 and burial 1920 give "1850 - (1920)".
    // Dots are used only for a person who is not living; for a living one the death part stays
    // empty.
    if (death.isEmpty()) {
        const QString burial = yearIf(IndiNode, yearsOnly, ShownBurialDate(this));
        if (!burial.isEmpty())
            death = u'(' + burial + u')';
        else if (!IsLiving())
            death = QStringLiteral("...");
    }
    return JoinNonEmpty(birth, death, QStringLiteral(" - "));
}

int TPerson::GetMatchCount() const
{
    int records = 0;
    int smart = 0;
    const bool hasRecords = readCount(GetValueAt("_INET._MHRM"), records);
    const bool hasSmart = readCount(GetValueAt("_INET._MHSM"), smart);
    // -1 means that neither count is stored as a number, which differs from a stored 0. If one is
    // 3 and the other missing, the result is 3.
    if (!hasRecords && !hasSmart)
        return -1;
    return (hasRecords ? records : 0) + (hasSmart ? smart : 0);
}

QString TPerson::GetMatchCountText() const
{
    const int count = GetMatchCount();
    return GetLangText("InternetSearch") + QChar(10) + QStringLiteral("MyHeritage: ") +
           (count == -1 ? QStringLiteral("?") : QString::number(count));
}

QString TPerson::GetUidOrNew() const
{
    const QString uid = GetValueAt("_UID");
    // A new id is only returned and not stored in the record, so two calls for a person without
    // _UID need not agree.
    return uid.isEmpty() ? AddUidChecksum(NewUid()) : uid;
}

void TPerson::FillUidIfEmpty()
{
    // Only a _UID node that exists and is empty gets a value; a record without the node is left
    // without one.
    if (TMyData *uid = IndiNode ? IndiNode->FindChild("_UID") : nullptr; uid && uid->IsValueEmpty())
        uid->SetLatin1Value(NewCheckedUid().View());
}

QString TPerson::GetDataText(bool forOutput, bool withNotes, bool withSources)
{
    return GetDataTextEx(forOutput, withNotes, withSources, false);
}

QString TPerson::GetDataTextEx(bool forOutput, bool withNotes, bool withSources, bool marriageLines)
{
    ClearOutputMarks();
    return GetPersonDataText(GetIndiNode(), forOutput, withNotes, withSources, marriageLines);
}

QString TPerson::GetDataTextMasked(QList<TPerson *> *persons, bool forOutput, bool withNotes,
                                   bool withSources, bool linkMarks, int privacyMask)
{
    ClearOutputMarks();
    return GetPersonDataTextMasked(GetIndiNode(), persons, forOutput, withNotes, withSources, false,
                                   linkMarks, privacyMask);
}

QString TPerson::GetDataTextWithoutFamilies(QList<TPerson *> *persons, bool forOutput, bool withNotes,
                                            bool withSources, bool linkMarks, int privacyMask)
{
    TMyData *record = GetIndiNode();
    if (!record)
        return {};
    ClearOutputMarks();
    // This mark has to follow the clearing, which would wipe it out. It makes the FAMS links count
    // as written already, and so keeps the families out of the text.
    record->SetOutputMarkForTag("FAMS", true);
    return BuildPersonDataText(record, persons, forOutput, withNotes, withSources, false, linkMarks,
                               privacyMask);
}

void TPerson::ClearOutputMarks()
{
    if (TMyData *record = GetIndiNode())
        record->SetOutputMarkDeep(false);
}

QString TPerson::GetNamesText(const QString &separator)
{
    return ::GetNamesText(GetIndiNode(), QString(), true, false, separator);
}

QString TPerson::GetRecordText(const QString &tagFilter)
{
    // PersDaten is a set of bits; notes and sources are each switched on by their own bit.
    const int options = Settings().Druck.PersDaten;
    return GetNodeText(GetIndiNode(), nullptr, QString(), tagFilter, false, options & PersDatenBits::Notes,
                       options & PersDatenBits::Sources, false, QString(), false, PrivacyMaskAll);
}

bool TPerson::PrintUnwrittenFacts(int mode, QIODevice *output, int width)
{
    const TMyData *record = GetIndiNode();
    if (!record)
        return false;
    // The facts are passed as a separate sorted list, so printing leaves the order of the record's
    // children unchanged.
    return PrintUnwrittenFactsInOrder(factsInDateOrder(record), mode, output, width);
}
