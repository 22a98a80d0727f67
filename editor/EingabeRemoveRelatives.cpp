// Removing relatives: the links to a father, mother, child, partner or sibling end after a
// question; no person is deleted, and family records go only when nothing is left in them.
#include "editor/EingabeForm.h"
#include "editor/RelativeLinks.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"

#include <QTabWidget>

namespace
{
// Ends links between the edited person and relatives, each time after a question whose default
// answer is No. DelVerwandte turns kind and index from the remove menu into a call of the method
// for a child, sibling, partner or parent. These methods store the parent statuses before the
// pages are filled again, then ask, unlink, mark the person as changed and finish in
// RefreshRelatives. Indexes describe the relatives at the moment of the call and must not be
// reused after a removal.
bool askRemoveLink(const TPerson *relative)
{
    const QString text = relative ? FormatLangTextStr("RemoveLink2", RelativeDisplayName(relative))
                                  : GetLangText("RemoveLink");
    return ShowAppMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

TPerson *eingabeRemoveRelativesEditedPerson()
{
    return CurrentFamily().CurrentPerson;
}
} // namespace

// Hidden pages are skipped, but the tree is always filled; that also empties the remove menu, so
// no entry keeps an index from before the change.
void TEingabeForm::RefreshRelatives()
{
    if (PageControlMain->isTabVisible(PageParents))
        ShowParentsPage();
    if (PageControlMain->isTabVisible(PagePartners))
        ShowPartnersPage();
    FillRelativesTree();
}

void TEingabeForm::RemoveParentClick(int which)
{
    StoreParentStatuses(); // the page is filled again
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    if (!person ||
        ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The parent is fetched and its navigator texts are dropped while the link still stands; after
    // the removal the person no longer leads to this parent.
    if (TPerson *parent = which == 1 ? person->GetFather() : person->GetMother()) {
        parent->StampChangeDate();
        NaviRenderCache().InvalidateNaviFamilyTexts(parent);
        if (which == 1)
            person->RemoveFather();
        else
            person->RemoveMother();
    }
    person->SetChanged(true);
    RefreshRelatives();
}

// With a family index the child index counts within that family; with -1 it counts through all
// children of the person, as the remove menu does.
void TEingabeForm::ChildDelDoit(int familyIndex, int childIndex)
{
    StoreParentStatuses(); // the parents page is filled again
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    if (!person || childIndex < 0)
        return;
    TMyData *family = familyIndex >= 0 ? person->GetFamily(familyIndex) : nullptr;
    if (familyIndex >= 0 && !family)
        return;
    TPerson *child = family ? family->GetFamilyChild(childIndex) : person->GetChild(childIndex);
    if (!askRemoveLink(child))
        return;
    // This comes before the unlinking, while the child still has its links to the parents.
    if (child) {
        InvalidateParentsInNavigator(child);
        child->StampChangeDate();
    }
    // An existing child is removed by person, a link to nobody only by its node in the family, and
    // without a family the position among all children decides.
    if (family && child)
        person->RemoveChildOfFamily(familyIndex, child);
    else if (family)
        family->DeleteChildAndPrune(family->GetChildLinkNode(childIndex)); // a link to nobody
    else
        person->UnlinkChildAt(childIndex);
    NaviRenderCache().InvalidateNaviTexts(person);
    person->SetChanged(true);
    RefreshRelatives();
}

void TEingabeForm::SpouseDelDoit(int familyIndex)
{
    StoreParentStatuses(); // the parents page is filled again
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    // If the current page cannot be stored, nothing is asked or removed.
    if (!person || familyIndex < 0 || !StoreCurrentPage())
        return;
    TPerson *partner = person->GetPartner(familyIndex);
    if (!askRemoveLink(partner))
        return;
    person->SetChanged(true);
    TMyData *family = person->GetFamily(familyIndex);
    if (family) {
        if (partner) {
            partner->DeleteValueAt("FAMS", LinkValue(family));
            partner->StampChangeDate();
            // The partner may stand in either role, so both are tried. The value names the
            // partner, which leaves the link of the person who stays untouched.
            family->DeleteValueAt("HUSB", LinkValue(partner));
            family->DeleteValueAt("WIFE", LinkValue(partner));
            LeaveFamilyPlaces(CurrentFamily(), partner, family);
            for (int i = 0, n = family->GetFamilyChildCount(); i < n; ++i)
                if (TPerson *c = family->GetFamilyChild(i)) {
                    c->ClearLastParents();
                    c->StampChangeDate();
                }
            // The list is rebuilt only after the FAMS link is gone, so that this family no longer
            // contributes to it.
            partner->RebuildChildList();
            NaviRenderCache().InvalidateNaviFamilyTexts(partner);
        }
        // An empty marriage and the two marks for an unmarried couple go before the entries are
        // counted below. A marriage with something under it, such as a date, stays.
        if (TMyData *marriage = family->FindChild("MARR"); marriage && marriage->GetChildCount() == 0)
            family->DeleteChildAndPrune(marriage);
        family->DeleteValueAt("_STAT", QStringLiteral("NOT MARRIED"));
        family->DeleteValueAt("_MARR", QStringLiteral("N"));
    }
    // A missing family record still occupies a place in the list of the person, so that place is
    // removed as well.
    if (!family || family->HasAtMostOneEntryEx(true)) {
        LeaveFamilyPlaces(CurrentFamily(), person, family); // the family goes, and its places with it
        person->DeleteFamily(familyIndex);
    }
    if (PageControlMain->isTabVisible(PageBasics))
        ShowBasics();
    RefreshRelatives();
}

void TEingabeForm::SiblingDelDoit(int siblingIndex)
{
    StoreParentStatuses(); // the page is filled again
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    if (!person || siblingIndex < 0)
        return;
    TPerson *sibling = person->GetSibling(siblingIndex);
    if (!askRemoveLink(sibling))
        return;
    if (sibling) {
        // The sibling leaves its family, not the edited person. The family is checked after the
        // unlinking and not used again, because that check may destroy it.
        if (TMyData *family = sibling->GetFirstParentFamily()) {
            UnlinkChildFromFamily(sibling, family);
            DestroyWhenNearlyEmpty(family);
        }
        sibling->StampChangeDate();
    }
    person->ClearLastParents();
    person->SetChanged(true);
    RefreshRelatives();
}

void TEingabeForm::MoreElternLoeschenDoit(int pair, int which)
{
    StoreParentStatuses(); // the page is filled again
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    // A negative pair, a missing family or an empty role ends the method before any question.
    TMyData *family = person && pair >= 0 ? person->GetParentFamily(pair) : nullptr;
    TPerson *parent = !family ? nullptr : which == 1 ? family->GetHusband() : family->GetWife();
    if (!parent || !askRemoveLink(parent))
        return;
    person->SetChanged(true);
    parent->StampChangeDate();
    TPerson *other = which == 1 ? family->GetWife() : family->GetHusband();
    // Only the edited person changes family; other children keep both parents. If the father
    // (which 1) goes, the new family has no husband and the mother as wife.
    if (other) {
        // The person goes with the other parent into a family of that parent alone.
        TMyData *alone = CurrentFamily().Database->FindOrCreateFamily(which == 1 ? nullptr : other,
                                                                      which == 1 ? other : nullptr);
        // Moving the existing node takes along whatever hangs under it; a fresh link is added only
        // if there was none.
        TMyData *chil = family->FindChildWithValue("CHIL", LinkValue(person));
        if (chil)
            MoveNodeUnder(alone, chil);
        else
            alone->AddValueAt("CHIL", LinkValue(person));
        if (TMyData *famc = person->FindChildWithValue("FAMC", LinkValue(family)))
            famc->SetValue(LinkValue(alone));
        else
            person->AddValueAt("FAMC", LinkValue(alone));
        RefreshParentCaches(alone, person);
    } else {
        UnlinkChildFromFamily(person, family);
    }
    // The old family is used for the last time here, since the next step may destroy it.
    RefreshParentCaches(family, person);
    DestroyWhenNearlyEmpty(family);
    NaviRenderCache().InvalidateNaviFamilyTexts(parent);
    RefreshRelatives();
}

void TEingabeForm::DelVerwandte(int kind, int index)
{
    TPerson *person = eingabeRemoveRelativesEditedPerson();
    if (!person)
        return;
    switch (kind) {
    case 0:
        ChildDelDoit(-1, index);
        return;
    case 1:
        SiblingDelDoit(index);
        return;
    case 2:
        SpouseDelDoit(index);
        return;
    case 76:
    case 78: {
        // The index counts the parent pairs that have a parent of this role.
        const bool father = kind == 76;
        // The count seen rises only for pairs that have the wanted parent. If pair 0 has only a
        // mother and pair 1 has both, father index 0 skips pair 0 and removes the father of pair
        // 1. An index beyond the last match does nothing.
        for (int k = 0, seen = 0; k < person->CountParentFamilies(); ++k) {
            TMyData *family = person->GetParentFamily(k);
            if (family && (father ? family->GetHusband() : family->GetWife()) && seen++ == index) {
                MoreElternLoeschenDoit(k, father ? 1 : 2);
                return;
            }
        }
        return;
    }
    default:
        return;
    }
}
