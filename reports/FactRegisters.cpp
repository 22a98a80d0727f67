// The fact registers: christenings with their godparents, marriages with their
// witnesses, deaths with a cause and persons with a religion, across the whole file.
// Orders by name walk a sorted copy of the person chain, so a list leaves the file as
// it was.
#include "reports/FactRegisters.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DateSort.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/BackReferences.h"
#include "model/GodparentTexts.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/RegisterFrame.h"

#include <QList>
#include <QSet>

namespace
{

/// The date context of the user's language, read once per list.
const TDateContext &listDateContext(bool refresh = false)
{
    static TDateContext context;
    if (refresh)
        context = CurrentDateContext();
    return context;
}

/// The persons of the chain, in name order when byName is set.
std::vector<TPerson *> registerPersons(bool byName)
{
    listDateContext(true);
    ClearAllPersonMarks(CurrentFamily());
    if (byName)
        return SortedPersonChain(CurrentFamily());
    std::vector<TPerson *> persons;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        persons.push_back(p);
    return persons;
}

QString dateKey(const TMyData *event)
{
    return DateSortString(listDateContext(), event->GetValueAt("DATE"));
}

QString surnameFirst(const TPerson *person)
{
    return person ? person->GetNameTextSurnameFirst(false) : QString();
}

QString groupOfKey(const QString &key)
{
    return key.section(u'\t', 0, 0);
}

/// One entry per text and per linked person (keyed by the person's text and the date),
/// for the orders by godparent or witness.
void addPerPerson(std::vector<TRegisterEntry> &entries, TMyData *event, TPerson *owner, const QString &text,
                  int count, TPerson *(TMyData::*personAt)(int) const)
{
    if (!text.isEmpty())
        entries.push_back({text, event, owner});
    for (int i = 0; i < count; ++i)
        if (const TPerson *linked = (event->*personAt)(i))
            entries.push_back({RegisterPersonText(linked) + u'\t' + dateKey(event), event, owner});
}

/// The linked persons of an event as value lines, after its text.
void writeLinked(TRegisterOutput &out, TMyData *event, const QString &text, int count,
                 TPerson *(TMyData::*personAt)(int) const)
{
    if (!text.isEmpty())
        out.ValueLine(text);
    for (int i = 0; i < count; ++i)
        if (const TPerson *linked = (event->*personAt)(i))
            out.ValueLine(RegisterPersonText(linked));
}

} // namespace

bool CreateChristeningList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    std::vector<TRegisterEntry> entries;
    for (TPerson *person : registerPersons(sort == 1)) {
        QList<TMyData *> events;
        person->CollectGodparentEvents(&events);
        for (TMyData *event : events) {
            const QString text = GetGodparentsText(event);
            if (text.isEmpty() && event->GetGodparentCount() == 0)
                continue;
            if (sort == 2)
                addPerPerson(entries, event, person, text, event->GetGodparentCount(),
                             &TMyData::GetGodparent);
            else
                entries.push_back({sort == 0 ? dateKey(event) : surnameFirst(person), event, person});
        }
    }
    if (!TRegisterOutput::HasEntries(entries, "NoGodparentsFound"))
        return false;
    SortRegister(entries);
    TRegisterOutput out(target);
    if (!out.Open("ChristList"))
        return false;
    if (sort == 0)
        out.SetLabels("GodParents", "Baptized");
    else if (sort == 1)
        out.SetLabels("Christening", "GodParents");
    else
        out.SetLabels("Christening", "Baptized");
    const TPerson *previousOwner = nullptr;
    QString previousGroup;
    bool first = true;
    for (const TRegisterEntry &entry : entries) {
        TMyData *event = entry.node;
        const QString baptized = TextOrEllipsis(RegisterPersonText(entry.person));
        if (first || entry.person != previousOwner) {
            out.HeadingState();
            if (sort == 1)
                out.Line(baptized);
        }
        if (sort == 0)
            out.Line(RegisterDateAndPlace(event));
        if (sort == 2 && (first || groupOfKey(entry.key) != previousGroup)) {
            out.HeadingState();
            out.Line(groupOfKey(entry.key));
        }
        if (sort != 0)
            out.Label("Christening", RegisterDateAndPlace(event));
        if (sort != 1)
            out.Label("Baptized", baptized);
        if (sort != 2) {
            out.Label("GodParents");
            writeLinked(out, event, GetGodparentsText(event), event->GetGodparentCount(),
                        &TMyData::GetGodparent);
        }
        out.EndEntry();
        previousOwner = entry.person;
        previousGroup = groupOfKey(entry.key);
        first = false;
    }
    return out.Close();
}

namespace
{

QString partnerLine(const TPerson *partner)
{
    return TextOrEllipsis(RegisterPersonText(partner));
}

/// Date and place of the marriage, with its type in brackets (translated when the
/// language file knows it).
QString marriageText(const TMyData *event)
{
    QString text = RegisterDateAndPlace(event);
    const QString type = event->GetValueAt("TYPE");
    if (!type.isEmpty()) {
        const QByteArray key = "GEDCOM." + event->GetTag() + ".TYPE." + type.toUtf8();
        const QString translated = LookupLangText(key, false);
        text += QStringLiteral(" (") + (translated.isEmpty() ? type : translated) + u')';
    }
    return text;
}

void couple(const TMyData *event, TPerson *&husband, TPerson *&wife)
{
    husband = wife = nullptr;
    if (const TMyData *family = event->GetRoot())
        family->GetPartners(husband, wife);
}

} // namespace

bool CreateWitnessList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    std::vector<TRegisterEntry> entries;
    QSet<const TMyData *> seen;
    for (TPerson *person : registerPersons(sort == 1)) {
        QList<TMyData *> events;
        person->CollectWitnessedMarriages(&events);
        for (TMyData *event : events) {
            TPerson *husband = nullptr;
            TPerson *wife = nullptr;
            couple(event, husband, wife);
            if ((!husband && !wife) || seen.contains(event))
                continue;
            seen.insert(event);
            const QString slash = QStringLiteral(" / ");
            if (sort == 0)
                entries.push_back({dateKey(event), event, person});
            else if (sort == 1)
                entries.push_back(
                    {JoinNonEmpty(surnameFirst(husband), surnameFirst(wife), slash), event, person});
            else if (sort == 2)
                entries.push_back(
                    {JoinNonEmpty(surnameFirst(wife), surnameFirst(husband), slash), event, person});
            else
                addPerPerson(entries, event, person, GetWitnessesText(event), event->GetWitnessCount(),
                             &TMyData::GetWitness);
        }
    }
    if (!TRegisterOutput::HasEntries(entries, "NoWitnessesFound"))
        return false;
    SortRegister(entries);
    TRegisterOutput out(target);
    if (!out.Open("WitnessList"))
        return false;
    if (sort == 0)
        out.SetLabels("Couple", "WitnessesOfMarriage");
    else if (sort == 3)
        out.SetLabels("MARR", "Couple");
    else
        out.SetLabels("MARR", "WitnessesOfMarriage");
    TPerson *previousHusband = nullptr;
    TPerson *previousWife = nullptr;
    QString previousGroup;
    bool first = true;
    for (const TRegisterEntry &entry : entries) {
        TMyData *event = entry.node;
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        couple(event, husband, wife);
        if (first || sort == 0 || sort == 3 || husband != previousHusband || wife != previousWife) {
            out.HeadingState();
            if (sort == 1 || sort == 2) {
                out.Line(sort == 1 ? partnerLine(husband) : partnerLine(wife));
                out.Line(sort == 1 ? partnerLine(wife) : partnerLine(husband));
            }
        }
        const QString text = marriageText(event);
        if (sort == 0)
            out.Line(text);
        if (sort == 3 && (first || groupOfKey(entry.key) != previousGroup)) {
            out.HeadingState();
            out.Line(groupOfKey(entry.key));
        }
        if (sort != 0 && !text.isEmpty())
            out.Label("MARR", text);
        if (sort == 0 || sort == 3) {
            out.Label("Couple", partnerLine(husband));
            out.ValueLine(partnerLine(wife));
        }
        if (sort != 3) {
            out.Label("WitnessesOfMarriage");
            writeLinked(out, event, GetWitnessesText(event), event->GetWitnessCount(), &TMyData::GetWitness);
        }
        out.EndEntry();
        previousHusband = husband;
        previousWife = wife;
        previousGroup = groupOfKey(entry.key);
        first = false;
    }
    return out.Close();
}

bool CreateDeathCauseList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    std::vector<TRegisterEntry> entries;
    for (TPerson *person : registerPersons(sort == 1)) {
        QList<TMyData *> events;
        person->CollectDeathCauses(&events);
        for (TMyData *event : events) {
            TPerson *owner = event->GetOwnerPerson();
            if (!owner)
                continue;
            const QString cause = event->GetValueAt("CAUS");
            const QString key = sort == 0   ? dateKey(event)
                                : sort == 1 ? surnameFirst(owner)
                                : sort == 2 ? cause + dateKey(event)
                                            : cause;
            entries.push_back({key, event, owner});
        }
    }
    if (!TRegisterOutput::HasEntries(entries, "NoDeathCausesFound"))
        return false;
    SortRegister(entries);
    const auto causeOf = [](const TRegisterEntry &e) { return e.node->GetValueAt("CAUS"); };
    if (sort == 3)
        ApplyFrequencyOrder(entries, causeOf,
                            [&](const TRegisterEntry &e) { return causeOf(e) + dateKey(e.node); });
    TRegisterOutput out(target);
    if (!out.Open("CausesOfDeath"))
        return false;
    if (sort == 0)
        out.SetLabels("CauseOfDeath", "INDI");
    else if (sort == 1)
        out.SetLabels("Death", "CauseOfDeath");
    else
        out.SetLabels("Death", "INDI");
    const TPerson *previousOwner = nullptr;
    QString previousCause;
    bool first = true;
    for (const TRegisterEntry &entry : entries) {
        const QString cause = causeOf(entry);
        const QString personText = TextOrEllipsis(RegisterPersonText(entry.person));
        if (first || entry.person != previousOwner) {
            out.HeadingState();
            if (sort == 1)
                out.Line(personText);
        }
        if (sort == 0)
            out.Line(RegisterDateAndPlace(entry.node));
        if (sort >= 2 && (first || cause != previousCause)) {
            out.HeadingState();
            out.Line(sort == 3 ? cause + QStringLiteral(" (") + QString::number(entry.runSize) + u')'
                               : cause);
        }
        if (sort != 0)
            out.Label("Death", RegisterDateAndPlace(entry.node));
        if (sort != 1)
            out.Label("INDI", personText);
        if (sort <= 1 && !cause.isEmpty())
            out.Label("CauseOfDeath", cause);
        out.EndEntry();
        previousOwner = entry.person;
        previousCause = cause;
        first = false;
    }
    return out.Close();
}

bool CreateReligionList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    std::vector<TRegisterEntry> entries;
    for (TPerson *person : registerPersons(false)) {
        TMyData *reli = person->GetIndiNode() ? person->GetIndiNode()->FindChild("RELI") : nullptr;
        if (!reli || reli->GetValue().isEmpty())
            continue;
        const QString birth = person->GetBirthDate();
        const QString bar = QStringLiteral("||");
        entries.push_back(
            {reli->GetValue() + bar + person->GetSurname() + bar +
                 DateSortString(listDateContext(), birth.isEmpty() ? person->GetChristeningDate() : birth),
             reli, person});
    }
    if (!TRegisterOutput::HasEntries(entries, "NoReligionsFound"))
        return false;
    SortRegister(entries);
    if (sort == 1)
        // Spellings that differ in case share one heading, so they count as one group.
        ApplyFrequencyOrder(
            entries, [](const TRegisterEntry &e) { return e.node->GetValue().toCaseFolded(); },
            [](const TRegisterEntry &e) { return e.key; });
    TRegisterOutput out(target);
    if (!out.Open("Religions", true))
        return false;
    TListWriterState &state = ListState();
    QString previousReligion;
    bool first = true;
    for (const TRegisterEntry &entry : entries) {
        const QString religion = entry.node->GetValue();
        out.HeadingState();
        if (first || religion.compare(previousReligion, Qt::CaseInsensitive) != 0) {
            if (!first)
                out.EndEntry();
            state.ListContinuation = !out.Preview() && state.ListOutputFormat == ListFormatHtml;
            WriteListBold(sort == 1 ? religion + QStringLiteral(" (") + QString::number(entry.runSize) + u')'
                                    : religion,
                          target, out.File());
            out.EndEntry();
        }
        IndentPreviewEntry(target);
        if (TListPagePrinter *printer = out.Preview() ? GetListPagePrinter() : nullptr)
            printer->SetCurrentX(printer->GetIndent());
        state.ListContinuation = true;
        out.Line(TextOrEllipsis(RegisterPersonText(entry.person)));
        previousReligion = religion;
        first = false;
    }
    return out.Close();
}
