// Adding a father or a mother: asking for the parent, finding or making the family with the
// person's other parent, the children the new couple shares, and the marriage question.
#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/KinderForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersonItems.h"
#include "editor/RelativeLinks.h"

#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDelete.h"
#include "model/RecordMerge.h"

#include <QComboBox>
#include <QLabel>

namespace
{
// Leaves its result in the picked names of the family, where the name dialog finds them. A parent
// already present supplies both names. Otherwise only a surname is derived: a father gets the
// person's own unless the mother bears it, a mother gets it only when a father with another
// surname is known. For a person Berg with father Holm the mother is prefilled with Berg; with
// father Berg her surname stays empty.
void prefillParentName(TPerson *person, bool father)
{
    TOpenFamily &family = CurrentFamily();
    QString given, surname;
    if (TPerson *present = father ? person->GetFather() : person->GetMother())
        SplitNameIntoGivenAndSurname(present->GetDisplayName(), given, surname);
    family.PickedSurname = surname;
    family.PickedGivenNames = given;
    if (!surname.isEmpty())
        return;
    const QString own = person->GetSurname();
    if (father) {
        TPerson *mother = person->GetMother();
        if (!(mother && mother->GetSurname() == own))
            family.PickedSurname = own;
    } else if (TPerson *f = person->GetFather(); f && f->GetSurname() != own) {
        family.PickedSurname = own;
    }
}

// The children of a family as rows of the children dialog.
void listFamilyChildren(TKinderForm &dialog, TMyData *family, const TPerson *person, bool coupleThere)
{
    // Each added row starts ticked. The edited person is locked, and so are all children of a
    // family the couple already shares, as there is nothing to decide. A child listed by an
    // earlier call keeps that row and its state.
    if (!family)
        return;
    for (int i = 0, n = family->GetFamilyChildCount(); i < n; ++i) {
        TPerson *child = family->GetFamilyChild(i);
        if (child && dialog.IndexOf(child) < 0)
            dialog.AddChild(ChoiceRowText(child), child, true, child != person && !coupleThere);
    }
}

// Only an unticked row makes this false; a child without a row does not count against the family.
// A null family gives false, a family without children true.
bool allTicked(const TKinderForm &dialog, const TMyData *family)
{
    if (!family)
        return false;
    for (int i = 0, n = family->GetFamilyChildCount(); i < n; ++i) {
        const int row = dialog.IndexOf(family->GetFamilyChild(i));
        if (row >= 0 && !dialog.IsTicked(row))
            return false;
    }
    return true;
}

// Tells whether the children dialog has anything to ask; with locked rows alone it is not opened.
bool anyEnabled(const TKinderForm &dialog)
{
    for (int i = 0; i < dialog.Count(); ++i)
        if (dialog.IsEnabled(i))
            return true;
    return false;
}

// The source is taken by reference so that the caller's pointer turns null with the deletion, and
// later tests of it skip the merged family. Null or identical families are refused, which keeps a
// record from being merged into itself and deleted.
bool mergeInto(TMyData *target, TMyData *&source)
{
    if (!target || !source || target == source)
        return false;
    MergeData(CurrentFamily(), target, source);
    delete source;
    source = nullptr;
    return true;
}
} // namespace

// Returns the parent on success, and the person passed in when the user cancels.
TPerson *TEingabeForm::AddParent(TPerson *person, const QString &, bool ask, int which)
{
    if (!person)
        return person;
    const bool father = which == RelationFather;
    prefillParentName(person, father);
    int sex = father ? SexMale : SexFemale;
    TPerson *chosen = nullptr;
    if (ask) {
        TPersSuche1Form &dialog = PersSuche1Form();
        dialog.PresetGender(sex);
        dialog.RelationKind = father ? RelationFather : RelationMother;
        // Both steps work on the same pointer: left null, a new person is made, otherwise the
        // existing one is linked. The sex is read again afterwards because the dialog may hold
        // another one than the preset.
        if (!AskNewPersonName(chosen) || !OfferMatchingPersons(chosen, nullptr, false, sex))
            return person;
        sex = dialog.GetGender();
    }
    // Noted before a person is made, because cancelling may delete only a person created here; a
    // chosen existing one must survive.
    const bool created = !chosen;
    TPerson *parent = TakeOrCreateRelative(person, chosen, sex);
    auto cancel = [&] {
        if (created)
            DeletePersonWithFlag(CurrentFamily(), parent);
        return person;
    };
    TAllData *db = CurrentFamily().Database;
    TKinderForm &kinder = KinderForm();
    // The dialog object is shared between calls, so rows of an earlier use have to go first.
    kinder.KinderListe->clear();
    TPerson *other = father ? person->GetMother() : person->GetFather();
    if (other) {
        // Two records could carry the couple: the family of the person with the known parent, and
        // the new parent's own family, either with that parent or without a partner. If both are
        // the same record only famA is kept, so it is not treated as two families.
        TMyData *famA = person->FindParentFamilyOf(other, nullptr);
        TMyData *famB = parent->GetFamily(parent->GetFamilyIndexOfPartner(other));
        if (!famB)
            famB = parent->GetFamily(parent->GetFamilyIndexOfPartner(nullptr));
        if (famB == famA)
            famB = nullptr;
        auto coupleIn = [&](TMyData *f) { return f && f->IsPartner(parent) && f->IsPartner(other); };
        listFamilyChildren(kinder, famA, person, coupleIn(famA));
        listFamilyChildren(kinder, famB, nullptr, coupleIn(famB));
        if (anyEnabled(kinder)) {
            // Added ticked and locked when neither family listed the person, so that the linking
            // loop over the rows reaches it too.
            if (kinder.IndexOf(person) < 0)
                kinder.InsertChild(ChoiceRowText(person), person, true, false);
            kinder.LabelName->setText(parent->GetFullNameSurnameFirst() + QStringLiteral("\r\n") +
                                      other->GetFullNameSurnameFirst());
            kinder.CommonChildren = false;
            if (kinder.exec() != QDialog::Accepted)
                return cancel();
        }
        const bool allA = allTicked(kinder, famA);
        const bool allB = allTicked(kinder, famB);
        TMyData *d = nullptr;
        // A family is reused only if none of its rows was unticked, since its children all get the
        // couple as parents. Two such families become one. If a child of famA is unticked but famB
        // is fully ticked, famB is taken and the ticked children of famA move over. With d still
        // null, the database finds or creates the record.
        if (famA && famB) {
            if (allA && allB) {
                mergeInto(famA, famB);
                d = famA;
            } else if (allA) {
                d = famA;
            } else if (allB) {
                d = famB;
            }
        } else if (famB && allB) {
            d = famB;
        }
        TPerson *husband = father ? parent : other;
        TPerson *wife = father ? other : parent;
        if (!d) {
            d = db->FindOrCreateFamily(husband, wife);
        } else {
            // Both roles are written even in a reused family, which may have had only one partner.
            // The back link is added only where it is missing, so no duplicate arises.
            d->SetValueAt("HUSB", LinkValue(husband));
            d->SetValueAt("WIFE", LinkValue(wife));
            for (TPerson *p : {parent, other})
                if (!p->FindChildWithValue("FAMS", LinkValue(d)))
                    p->AddValueAt("FAMS", LinkValue(d));
        }
        for (int i = 0; i < kinder.Count(); ++i) {
            TPerson *c = kinder.ChildAt(i);
            if (!c || !kinder.IsTicked(i))
                continue;
            // A ticked child still named by an old family is moved to the couple's; unticked
            // children stay where they were.
            for (TMyData *old : {famA, famB})
                if (old && old != d && old->FindChildWithValue("CHIL", LinkValue(c)))
                    MoveChildLink(c, old, d);
            LinkChildToFamily(c, d);
        }
        // Goes over the addresses of the pointers so that mergeInto can clear the originals. A
        // family emptied by the moves is merged into the couple's record instead of being left
        // without children.
        for (TMyData **old : {&famA, &famB})
            if (*old && *old != d && (*old)->GetFamilyChildCount() == 0)
                mergeInto(d, *old);
        RefreshParentCaches(d, person);
        AskWhetherMarried(d, parent, other);
        other->StampChangeDate();
    } else {
        // The children dialog is not shown on this path; its rows only serve as the list of
        // siblings. They are all ticked, so the loop further down gives them the same parents as
        // the person.
        if (TMyData *first = person->GetFirstParentFamily())
            for (int i = 0, n = first->GetFamilyChildCount(); i < n; ++i)
                if (TPerson *c = first->GetFamilyChild(i))
                    kinder.AddChild(ChoiceRowText(c), c, true, c != person);
        TElternForm &eltern = ElternForm();
        eltern.LabelKind->setText(person->GetFullNameSurnameFirst());
        eltern.Clear();
        QComboBox *own = father ? eltern.CBVater : eltern.CBMutter;
        QComboBox *partners = father ? eltern.CBMutter : eltern.CBVater;
        AddPersonEntry(own, QuestionName(parent), parent);
        own->setCurrentIndex(0);
        int withPartner = 0;
        for (int i = 0, n = parent->GetFamilyCount(); i < n; ++i) {
            TPerson *partner = parent->GetPartner(i);
            if (partner)
                ++withPartner;
            if (partner && FindPersonEntry(partners, partner) < 0)
                AddPersonEntry(partners, parent->GetPartnerName(i), partner);
        }
        // The row without a person follows the partners, so it is preselected only when the new
        // parent has none.
        if (FindPersonEntry(partners, nullptr) < 0)
            AddPersonEntry(partners, u'[' + GetLangText(father ? "NoMother" : "NoFather") + u']', nullptr);
        partners->setCurrentIndex(0);
        const int families = parent->GetFamilyCount();
        // Asked only when there is a choice: several families, or one with a partner. With one
        // partnerless family, or none, the preselected rows are used without showing the dialog.
        if ((families > 1 || (families == 1 && withPartner == 1)) && eltern.exec() != QDialog::Accepted)
            return cancel();
        TPerson *f = eltern.ChosenFather();
        TPerson *m = eltern.ChosenMother();
        for (TPerson *p : {f, m})
            if (p)
                p->StampChangeDate();
        if (f || m) {
            TMyData *family = db->SetParentsOfChild(f, m, person);
            for (int i = 0; family && i < kinder.Count(); ++i) {
                TPerson *c = kinder.ChildAt(i);
                // The person was linked by SetParentsOfChild and is skipped here.
                if (c && c != person && kinder.IsTicked(i) && kinder.IsEnabled(i)) {
                    c->SetParentFamily(family->GetXref());
                    RefreshParentCaches(family, c);
                    c->StampChangeDate();
                }
            }
        }
    }
    // The sex from the dialog fills a gap only; a recorded sex is not overwritten.
    if (parent->GetSex() == SexNone)
        parent->SetSex(sex);
    // Colouring starts at the already coloured child and runs upwards, which takes in the new
    // parent.
    if (TPerson *coloured = parent->FindColouredChild())
        coloured->ColourAncestors();
    parent->StampChangeDate();
    return parent;
}
