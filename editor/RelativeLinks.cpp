/*
 * Keeps the two halves of a parent link in step: a CHIL line in the family with the child's xref
 * and a FAMC line in the child with the family's xref. The link functions change both halves first
 * and then call RefreshParentCaches, since the cached child lists and parents are derived from
 * those lines. The rest makes name texts by the user's settings, asks about a couple's status and
 * writes the answer into the family record.
 */
#include "editor/RelativeLinks.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

QString LinkValue(const TPerson *person)
{
    // Null gives an empty text; the link functions below return early on null, so they don't write
    // such a value.
    return person ? QString::fromLatin1(person->GetXref()) : QString();
}

QString LinkValue(const TMyData *record)
{
    return record ? QString::fromLatin1(record->GetXref()) : QString();
}

QString RelativeDisplayName(const TPerson *person)
{
    const TGeneralSettings &s = Settings().Allgemein;
    return GetPersonDisplayName(person, s.VornamenZuerstImNavigator, s.RufnameOnly);
}

QString RelativeListName(const TPerson *person)
{
    const TGeneralSettings &s = Settings().Allgemein;
    return GetPersonListName(person, s.VornamenZuerstImNavigator, s.RufnameOnly);
}

QString QuestionName(const TPerson *person)
{
    return person ? person->GetNameText(Settings().Allgemein.RufnameOnly) : QString();
}

QString ChoiceRowText(const TPerson *person)
{
    const QString text = GetPersonNameWithLifeSummary(person);
    return text.isEmpty() ? QStringLiteral("...") : text;
}

// Both persons must be non-null, as only the family is checked. The result is true only if the
// user said Yes and the write succeeded, so false can also mean that there was nothing to ask.
bool AskSameSexPartnership(TMyData *family, const TPerson *person, const TPerson *partner)
{
    if (!family || person->GetSex() != partner->GetSex() ||
        family->GetValueAt("_TYPE").compare(QStringLiteral("same-sex"), Qt::CaseInsensitive) == 0)
        return false;
    const QString question = person->GetNameText(false) + u'\n' + partner->GetNameText(false) +
                             QStringLiteral("\n\n") + GetLangText("SameSexPartnership");
    return ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES &&
           family->SetValueAt("_TYPE", QStringLiteral("same-sex"));
}

void AskWhetherMarried(TMyData *family, const TPerson *first, const TPerson *second)
{
    if (!family || family->FindChild("MARR"))
        return;
    bool married = false;
    // A family already declared unmarried by either tag isn't asked about, yet it runs into the
    // else branch below: one that had only _STAT "NOT MARRIED" gets _MARR "N" as well.
    if (!family->ContainsTagValue("_STAT", QStringLiteral("NOT MARRIED")) &&
        !family->ContainsTagValue("_MARR", QStringLiteral("N")))
        married = ShowAppMessageBox(
                      FormatLangTextStrStr("AreTheyMarried", QuestionName(first), QuestionName(second)),
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (married) {
        family->SetValueAt("MARR", QStringLiteral("Y"));
    } else {
        family->SetValueAt("_STAT", QStringLiteral("NOT MARRIED"));
        family->SetValueAt("_MARR", QStringLiteral("N"));
    }
}

// Call it after the link lines have changed, otherwise the lists are rebuilt from the old state.
// Either argument may be null, and a family with one partner refreshes just that one.
void RefreshParentCaches(TMyData *family, TPerson *child)
{
    if (family) {
        TPerson *h = nullptr;
        TPerson *w = nullptr;
        family->GetPartners(h, w);
        for (TPerson *p : {h, w})
            if (p)
                p->RebuildChildList();
    }
    if (child)
        child->ClearLastParents();
}

// Each half is tested by itself, so a link present on one side only is completed and a second call
// adds no duplicate.
void LinkChildToFamily(TPerson *child, TMyData *family)
{
    if (!child || !family)
        return;
    if (!child->FindChildWithValue("FAMC", LinkValue(family)))
        child->AddValueAt("FAMC", LinkValue(family));
    if (!family->FindChildWithValue("CHIL", LinkValue(child)))
        family->AddValueAt("CHIL", LinkValue(child));
    RefreshParentCaches(family, child);
}

void UnlinkChildFromFamily(TPerson *child, TMyData *family)
{
    if (!child || !family)
        return;
    // Repeats until nothing is left to delete, so duplicate lines for the same child go too; the
    // loop after it does this for FAMC.
    while (family->DeleteValueAt("CHIL", LinkValue(child))) {
    }
    while (child->DeleteValueAt("FAMC", LinkValue(family))) {
    }
    RefreshParentCaches(family, child);
}

void MoveChildLink(TPerson *child, TMyData *from, TMyData *to)
{
    if (!child || !from || !to || from == to)
        return;
    while (from->DeleteValueAt("CHIL", LinkValue(child))) {
    }
    TMyData *line = child->FindChildWithValue("FAMC", LinkValue(from));
    // Rewriting the line keeps its place: FAMC lines F1, F3 become F2, F3 when moving from F1 to
    // F2. If the child already names the new family the line isn't rewritten, which would double
    // it; the loop below then deletes it.
    if (line && !child->FindChildWithValue("FAMC", LinkValue(to)))
        line->SetValue(LinkValue(to));
    while (child->DeleteValueAt("FAMC", LinkValue(from))) {
    }
    RefreshParentCaches(from, child);
    // Adds the CHIL line to the new family, and a FAMC line if the child had none to rewrite, then
    // refreshes the new parents.
    LinkChildToFamily(child, to);
}

bool DestroyWhenNearlyEmpty(TMyData *&family)
{
    if (!family || !family->HasAtMostOneEntry())
        return false;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    // The partners must be read before the delete, while the record still exists, and their child
    // lists rebuilt after it, when the links are gone. The caller's own pointer is set to null
    // through the reference.
    family->GetPartners(h, w);
    delete family; // unlists itself and takes the links to it along
    family = nullptr;
    for (TPerson *p : {h, w})
        if (p)
            p->RebuildChildList();
    return true;
}

void InvalidateParentsInNavigator(const TPerson *person)
{
    if (!person)
        return;
    // Works on the parents the person has at the time of the call; to reach the old parents, call
    // it before the link is changed.
    NaviRenderCache().InvalidateNaviFamilyTexts(person->GetFather());
    NaviRenderCache().InvalidateNaviFamilyTexts(person->GetMother());
}

void StampOtherPartnerWhenChanged(TMyData *family, TPerson *person)
{
    if (!family || !person || !person->IsChangedForEditor())
        return;
    if (TPerson *partner = GetOtherPartner(family, person))
        partner->StampChangeDate();
}
