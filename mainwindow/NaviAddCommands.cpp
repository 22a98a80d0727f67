// The navigator's ways to add relatives: empty father, mother and partner boxes, the add
// buttons, empty child boxes and Ctrl+digit. The editor's add operations do the linking; the
// editor then opens on the new relative and the navigator comes back to the centre person.
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviCommands.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/RelativeHooks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChainHelpers.h"

void TNaviCommands::openAddedRelative(TPerson *addedFor, TPerson *relative, bool asPartner)
{
    // A null relative, or the same person handed back, counts as nothing added: no editor opens
    // and the navigator stays as it is.
    if (!relative || relative == addedFor)
        return;
    TOpenFamily &family = CurrentFamily();
    // Remembered before the editor opens, since the current person may be another one, or none,
    // when it returns.
    TPerson *remembered = family.CurrentPerson;
    if (EditorHooks().EditPerson)
        EditorHooks().EditPerson(relative);
    if (family.CurrentPerson) {
        // The remembered pointer is looked up in the chain before it is used, because that person
        // may have been deleted in the meantime.
        if (remembered && IsPersonInChain(CurrentFamily(), remembered))
            family.MoveCurrentPerson(remembered);
        // The new relative may be gone as well; then the plain view of the current person is
        // shown.
        if (asPartner && IsPersonInChain(CurrentFamily(), relative))
            m_form->ShowPersonWithPartner(family.CurrentPerson, relative);
        else
            m_form->ShowPerson(family.CurrentPerson);
    } else {
        m_form->ShowPerson(nullptr);
    }
    finish();
}

void TNaviCommands::AddRelativeClick(int slot)
{
    const TRelativeHooks &hooks = RelativeHooks();
    const TNaviModel &model = view()->Model();
    // Slots are numbered like a binary tree: the parents of slot n are 2n and 2n + 1. Slot 5
    // therefore belongs to the child in slot 2 and, being odd, passes 78; slot 4 has the same
    // child and passes 76.
    if (slot >= 2 && hooks.AddParent) {
        TPerson *child = model.SlotPerson(slot / 2);
        if (child)
            openAddedRelative(child, hooks.AddParent(child, slot % 2 == 0 ? 76 : 78), false);
    } else if (slot == 0 && hooks.AddPartner) {
        TPerson *centre = model.Centre();
        if (!centre)
            return;
        // A negative partner index means that no family is selected, so the new partner goes
        // behind the existing families.
        const int index = model.NaviPartnerIndex < 0 ? centre->GetFamilyCount() : model.NaviPartnerIndex;
        openAddedRelative(centre, hooks.AddPartner(centre, index), true);
    }
}

void TNaviCommands::AddEheClick()
{
    TPerson *centre = view()->Model().Centre();
    if (!centre || !RelativeHooks().AddPartner)
        return;
    CurrentFamily().MoveCurrentPerson(centre);
    openAddedRelative(centre, RelativeHooks().AddPartner(centre, centre->GetFamilyCount()), true);
}

void TNaviCommands::AddChildClick(int childBox)
{
    const TNaviModel &model = view()->Model();
    TPerson *centre = model.Centre();
    if (!centre || !RelativeHooks().AddChild)
        return;
    CurrentFamily().MoveCurrentPerson(centre);
    const QList<TPerson *> *partners = model.NaviPartners.get();
    const int index = model.NaviPartnerIndex;
    // An index outside the partner list counts as no partner shown, and the child is then added to
    // the centre person alone.
    TPerson *shown = partners && index >= 0 && index < partners->size() ? partners->at(index) : nullptr;
    int position = centre->GetChildCount();
    // Without a partner the clicked box, counted across the child pages, is translated into a
    // child link position. If there is no such link, the position stays at the end of the
    // children.
    if (!shown) {
        const int link = centre->GetChildLinkIndexWithPartner(model.NaviChildPage + childBox, nullptr);
        if (link >= 0)
            position = link;
    }
    openAddedRelative(centre, RelativeHooks().AddChild(centre, shown, position), false);
}
