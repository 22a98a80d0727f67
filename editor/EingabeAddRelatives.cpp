// Adding a partner, a child or a sibling: asking for the relative, the children or parents
// dialog, and the links through the family records.
#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/KinderForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersonItems.h"
#include "editor/RelativeLinks.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDelete.h"

#include <QComboBox>
#include <QLabel>

namespace
{
// The married name when the person has one, else the surname.
QString familyName(const TPerson *p)
{
    if (!p)
        return {};
    const QString married = p->GetMarriedName(false);
    return married.isEmpty() ? p->GetSurname() : married;
}

// True when no known parent of the child lies outside the pair. An unknown parent does not count
// against it, so a child with only its mother in the pair passes, while one whose father is a
// third person fails.
bool isParentOf(const TPerson *child, const TPerson *a, const TPerson *b)
{
    TPerson *f = child->GetFather();
    TPerson *m = child->GetMother();
    return !(f && f != a && f != b) && !(m && m != a && m != b);
}

// Rows of the children dialog for a new couple: the person's children, then (for a chosen
// partner) the partner's own further children.
void listCoupleChildren(TKinderForm &dialog, TPerson *person, TPerson *partner)
{
    dialog.KinderListe->clear();
    for (int i = 0, n = person->GetChildCount(); i < n; ++i) {
        TPerson *c = person->GetChild(i);
        if (!c || c->GetChildListName().isEmpty() || dialog.IndexOf(c) >= 0)
            continue;
        // A child with a third person as parent is still shown, but unticked and locked, so it
        // cannot be given to this couple.
        const bool enabled = isParentOf(c, person, partner);
        dialog.AddChild(c->GetChildListName(), c, enabled, enabled);
    }
    if (!partner)
        return;
    for (int i = 0, n = partner->GetChildCount(); i < n; ++i) {
        TPerson *c = partner->GetChild(i);
        // Children of both were listed in the first loop already.
        if (!c || person->HasChild(c) || c->GetChildListName().isEmpty() || dialog.IndexOf(c) >= 0)
            continue;
        const bool enabled = isParentOf(c, partner, person);
        dialog.AddChild(c->GetChildListName(), c, enabled, enabled);
    }
}

// The family that a new partner joins when every child listed already shares it.
TMyData *sharedPartnerlessFamily(const TKinderForm &dialog, TPerson *person)
{
    // Ticks are counted first because a family may be reused only when every row is ticked: an
    // unticked child in it would otherwise gain the new partner as a parent. Three rows with two
    // ticked give null as soon as a ticked child has such a family; three ticked children in one
    // family give that family. Children in different families, or an empty list, give null as
    // well.
    int ticked = 0;
    for (int i = 0; i < dialog.Count(); ++i)
        ticked += dialog.IsTicked(i) ? 1 : 0;
    TMyData *found = nullptr;
    for (int i = 0; i < dialog.Count(); ++i) {
        if (!dialog.IsTicked(i))
            continue;
        TMyData *family = dialog.ChildAt(i)->FindParentFamilyOf(person, nullptr);
        if (!family)
            continue;
        if (ticked != dialog.Count() || (found && found != family))
            return nullptr;
        found = family;
    }
    return found;
}

void colourFromChild(TPerson *relative)
{
    if (TPerson *coloured = relative->FindColouredChild())
        coloured->ColourAncestors();
}

// The surname of a new child when the prefill holds one word or none.
QString childSurnameFromParents(const TPerson *person, const TPerson *otherParent)
{
    // A man, and anyone without a partner in at most one family, passes on the own family name.
    // Otherwise the named other parent supplies it, then the only partner. With several families
    // and no other parent named, the choice would be arbitrary and the surname stays empty.
    const int families = person->GetFamilyCount();
    if (person->GetSex() == SexMale || families == 0 || (families == 1 && !person->GetPartner(0)))
        return familyName(person);
    if (otherParent)
        return familyName(otherParent);
    if (families == 1)
        return familyName(person->GetPartner(0));
    return {};
}

// Splits a surname off the end of a prefill of several words; false when none matched.
bool splitSurnameOff(QString &given, QString &surname, const TPerson *person)
{
    // The person's surname is tried first, then those of the partners in family order, and the
    // first match wins.
    QList<const TPerson *> owners{person};
    for (int i = 0; i < person->GetFamilyCount(); ++i)
        if (const TPerson *p = person->GetPartner(i))
            owners.append(p);
    for (const TPerson *p : owners) {
        const QString s = p->GetSurname();
        // The strict length test leaves at least one character in front of the surname. For "Anna
        // Maria Holm" (15 characters) and "Holm" (4), the first 11 are kept and trimmed to "Anna
        // Maria". The surname is returned in the spelling of its owner's record, not of the
        // prefill.
        if (!s.isEmpty() && s.size() < given.size() &&
            given.right(s.size()).compare(s, Qt::CaseInsensitive) == 0) {
            given = given.left(given.size() - s.size()).trimmed();
            surname = s;
            return true;
        }
    }
    return false;
}

// Fills one list of the parents dialog for a sibling: the anchor's parent of that role, the
// partners of the other parent, and the row without person.
void fillSiblingParentList(QComboBox *box, TPerson *parent, TPerson *otherParent, const char *noneKey)
{
    if (parent)
        AddPersonEntry(box, QuestionName(parent), parent);
    // The other parent's further partners are offered too, so a half-sibling can be entered.
    for (int i = 0; otherParent && i < otherParent->GetFamilyCount(); ++i) {
        TPerson *p = otherParent->GetPartner(i);
        if (p && FindPersonEntry(box, p) < 0)
            AddPersonEntry(box, otherParent->GetPartnerName(i), p);
    }
    if (FindPersonEntry(box, nullptr) < 0)
        AddPersonEntry(box, u'[' + GetLangText(noneKey) + u']', nullptr);
    // With a null parent this selects the row without a person, which therefore has to be in the
    // list before this line.
    box->setCurrentIndex(FindPersonEntry(box, parent));
}
} // namespace

// Returns the partner, or the person passed in when the user cancels. The children are settled
// before the partner is made, so no cancel here needs to delete anybody.
TPerson *TEingabeForm::AddPartner(TPerson *person, int familyIndex)
{
    if (!person)
        return person;
    // One past the last family, which means a further family for the person.
    if (familyIndex < 0)
        familyIndex = person->GetFamilyCount();
    TOpenFamily &open = CurrentFamily();
    QString given, surname;
    SplitNameIntoGivenAndSurname(person->GetPartnerName(familyIndex), given, surname);
    open.PickedSurname = surname;
    open.PickedGivenNames = given;
    TPersSuche1Form &dialog = PersSuche1Form();
    const int own = person->GetSex();
    // Man and woman preset each other; for any other value the partner's sex is left open.
    dialog.PresetGender(own == SexFemale ? SexMale : own == SexMale ? SexFemale : SexNone);
    dialog.RelationKind = RelationPartner;
    TPerson *chosen = nullptr;
    if (!AskNewPersonName(chosen) || !OfferMatchingPersons(chosen, nullptr, false, dialog.GetGender()))
        return person;
    const int sex = dialog.GetGender();
    // An existing person's names replace the typed ones, because the label in the children dialog
    // is built from the picked names. The dots keep that label from being a bare comma.
    if (chosen) {
        open.PickedSurname = chosen->GetSurname();
        open.PickedGivenNames = chosen->GetGivenNames();
        if (open.PickedSurname.isEmpty() && open.PickedGivenNames.isEmpty())
            open.PickedGivenNames = QStringLiteral("...");
    }
    TKinderForm &kinder = KinderForm();
    listCoupleChildren(kinder, person, chosen);
    bool anyEnabled = false;
    for (int i = 0; i < kinder.Count(); ++i)
        anyEnabled = anyEnabled || kinder.IsEnabled(i);
    if (anyEnabled) {
        kinder.LabelVater->setText(person->GetFullNameSurnameFirst());
        kinder.LabelMutter->setText(open.PickedSurname + QStringLiteral(", ") + open.PickedGivenNames);
        kinder.CommonChildren = true;
        if (kinder.exec() != QDialog::Accepted)
            return person;
    }
    TPerson *partner = TakeOrCreateRelative(person, chosen, sex);
    // The rows are read even when the dialog was not shown, so its list must stay filled until the
    // children are moved below.
    TMyData *family = sharedPartnerlessFamily(kinder, person);
    if (!family)
        family = person->GetFamily(familyIndex);
    if (family) {
        // A woman's partner goes in as HUSB; in all other cases the partner becomes WIFE, whatever
        // sex was chosen.
        family->AddValueAt(own == SexFemale ? "HUSB" : "WIFE", LinkValue(partner));
        partner->AddValueAt("FAMS", LinkValue(family));
    } else {
        // Neither the children nor the index led to a record, so setting the partner has to
        // provide one, which is then fetched under the same index for the questions and the
        // children.
        person->SetPartner(familyIndex, partner);
        family = person->GetFamily(familyIndex);
    }
    AskSameSexPartnership(family, person, partner);
    AskWhetherMarried(family, person, partner);
    for (int i = 0; family && i < kinder.Count(); ++i) {
        // Rows of children with a third parent started unticked and locked, so they are passed
        // over here.
        if (TPerson *c = kinder.ChildAt(i); c && kinder.IsTicked(i)) {
            family->MoveChildHere(c);
            c->ClearLastParents();
            c->StampChangeDate();
        }
    }
    // Both lists are rebuilt after the moves, when the family links of the children have their
    // final state.
    person->RebuildChildList();
    partner->RebuildChildList();
    colourFromChild(partner);
    person->StampChangeDate();
    partner->StampChangeDate();
    return partner;
}

// Returns the child, or the person passed in when nothing was added.
TPerson *TEingabeForm::AddChild(TPerson *person, TPerson *otherParent, int sexPreset, int position)
{
    if (!person)
        return person;
    // Going on without another parent needs a deliberate yes; the second button, No, is the
    // default.
    if (!otherParent && ShowAppMessageBox(GetLangText("AddPartnerBefore"),
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return person;
    TOpenFamily &open = CurrentFamily();
    // A negative position means no particular place in the child list, and the name prefill stays
    // empty.
    const TPerson *atPosition = position >= 0 ? person->GetChild(position) : nullptr;
    QString given = StripOuterParentheses(atPosition ? atPosition->GetChildListName() : QString());
    QString surname;
    // Only a prefill of several words can carry a surname at its end. One word is taken as the
    // given name, and the surname is derived from the parents.
    if (CountWords(given) > 1) {
        if (!splitSurnameOff(given, surname, person))
            surname = childSurnameFromParents(person, nullptr);
    } else {
        surname = childSurnameFromParents(person, otherParent);
    }
    open.PickedSurname = surname;
    open.PickedGivenNames = given;
    TPersSuche1Form &dialog = PersSuche1Form();
    if (sexPreset >= 0)
        dialog.PresetGender(sexPreset);
    dialog.RelationKind = RelationChild;
    TPerson *chosen = nullptr;
    if (!AskNewPersonName(chosen) || !OfferMatchingPersons(chosen, person, false, dialog.GetGender()))
        return person;
    // Remembered because cancelling the parents dialog below may delete only a child made in this
    // call.
    const bool created = !chosen;
    TPerson *child = TakeOrCreateRelative(person, chosen, dialog.GetGender());

    TElternForm &eltern = ElternForm();
    eltern.RequiredPerson = person;
    eltern.LabelKind->setText(child->GetFullNameSurnameFirst());
    eltern.Clear();
    // The person is offered as father and as mother, and must be the first row in both lists
    // because the preselection below relies on row 0.
    AddPersonEntry(eltern.CBVater, QuestionName(person), person);
    AddPersonEntry(eltern.CBMutter, QuestionName(person), person);
    AddPersonEntry(eltern.CBMutter, u'[' + GetLangText("NoMother") + u']', nullptr);
    AddPersonEntry(eltern.CBVater, u'[' + GetLangText("NoFather") + u']', nullptr);
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        if (TPerson *p = person->GetPartner(i)) {
            AddPersonEntry(eltern.CBVater, person->GetPartnerName(i), p);
            AddPersonEntry(eltern.CBMutter, person->GetPartnerName(i), p);
        }
    }
    // A person of SexOther is taken as the father when the child bears the same surname, ignoring
    // case; anyone else who is not male starts as the mother.
    const bool asFather = person->GetSex() == SexMale ||
                          (person->GetSex() == SexOther &&
                           child->GetSurname().compare(person->GetSurname(), Qt::CaseInsensitive) == 0);
    // The person's role selects row 0 and the opposite role the last row. With two partners the
    // rows are person, nobody, first and second partner, so index 3 picks the latest one; without
    // partners the last row is "nobody".
    eltern.CBVater->setCurrentIndex(asFather ? 0 : eltern.CBVater->count() - 1);
    eltern.CBMutter->setCurrentIndex(asFather ? eltern.CBMutter->count() - 1 : 0);
    // Refines the selection in one list: a parent the child already has comes first, then the
    // person or the other parent if the sex fits the role. If nobody fits, the earlier selection
    // stays. Whoever is picked but not listed gets a row, for example another parent who is not a
    // partner.
    auto preselect = [&](QComboBox *box, TPerson *present, int sex) {
        TPerson *pick = present;
        QString text = present ? QuestionName(present) : QString();
        if (!pick) {
            for (TPerson *p : {person, otherParent}) {
                if (p && p->GetSex() == sex) {
                    pick = p;
                    text = p->GetGivenOrDisplayName(false);
                    break;
                }
            }
        }
        if (!pick)
            return;
        if (FindPersonEntry(box, pick) < 0)
            AddPersonEntry(box, text, pick);
        box->setCurrentIndex(FindPersonEntry(box, pick));
    };
    preselect(eltern.CBVater, child->GetFather(), SexMale);
    preselect(eltern.CBMutter, child->GetMother(), SexFemale);
    if (eltern.exec() != QDialog::Accepted) {
        if (created)
            DeletePersonWithFlag(CurrentFamily(), child);
        return person;
    }
    TPerson *father = eltern.ChosenFather();
    TPerson *mother = eltern.ChosenMother();
    open.Database->SetParentsOfChild(father, mother, child);
    // A parent hands its colour down only when it has one and its level is 0 or below. The child
    // is set to level -1 and so meets the same test when it gets children of its own.
    auto colouredParent = [](const TPerson *p) { return p && p->ColourCode != -1 && p->ColourLevel <= 0; };
    if (colouredParent(father) || colouredParent(mother)) {
        child->ColourCode = 0xFFD9FF;
        child->ColourLevel = -1;
        child->ColourDescendants();
    }
    for (TPerson *p : {father, mother})
        if (p)
            p->StampChangeDate();
    if (TMyData *family = child->GetFirstParentFamily()) {
        // With a child linked, a stated number of children of 0 would contradict the record. Other
        // NCHI values are left alone.
        family->DeleteAt("_NONE");
        family->DeleteValueAt("NCHI", QStringLiteral("0"));
        // The partner page may not exist yet, and then there is nothing to tell.
        if (PartnerFactsPanel)
            PartnerFactsPanel->FamilyChildrenChanged(family);
    }
    InvalidateParentsInNavigator(child);
    child->StampChangeDate();
    return child;
}

// Returns the sibling, even if it was the person who got linked to the sibling's parents, or the
// person passed in when no link was made.
TPerson *TEingabeForm::AddSibling(TPerson *person, int position, int sexPreset)
{
    if (!person)
        return person;
    // One missing parent is enough for the question.
    if ((!person->GetFather() || !person->GetMother()) &&
        ShowAppMessageBox(GetLangText("AddParentsBefore"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
            IDYES)
        return person;
    TOpenFamily &open = CurrentFamily();
    const TPerson *atPosition = position >= 0 ? person->GetSibling(position) : nullptr;
    open.PickedGivenNames = StripOuterParentheses(atPosition ? atPosition->GetChildListName() : QString());
    open.PickedSurname = person->GetSurname();
    TPersSuche1Form &dialog = PersSuche1Form();
    if (sexPreset >= 0)
        dialog.PresetGender(sexPreset);
    dialog.RelationKind = RelationSibling;
    TPerson *chosen = nullptr;
    if (!AskNewPersonName(chosen) || !OfferMatchingPersons(chosen, nullptr, false, dialog.GetGender()))
        return person;
    const bool created = !chosen;
    TPerson *sibling = TakeOrCreateRelative(person, chosen, dialog.GetGender());
    auto hasParent = [](const TPerson *p) { return p->GetFather() || p->GetMother(); };
    // The anchor supplies the parents on offer and the joiner is linked to them. Normally the new
    // sibling joins the person.
    TPerson *anchor = person;
    TPerson *joiner = sibling;
    // An existing person with parents keeps them. If the edited person has parents as well, the
    // two are not linked; otherwise the roles swap and the person joins the chosen one's parents.
    // Nobody was created on this path, so the early return has nothing to delete.
    if (!created && hasParent(chosen)) {
        if (hasParent(person)) {
            ShowAppMessageBox(GetLangText("DifferentParents"), MB_OK | MB_ICONEXCLAMATION);
            return person;
        }
        anchor = chosen;
        joiner = person;
    }
    // Nothing to link: said so, and a person made for it goes again.
    auto linkedNothing = [&] {
        ShowAppMessageBox(GetLangText("SiblingNotLinked"), MB_OK | MB_ICONEXCLAMATION);
        if (created)
            DeletePersonWithFlag(CurrentFamily(), sibling);
        return person;
    };
    // A joiner who is already a child in some family is not moved, even if that family names no
    // parents.
    if (joiner->GetFirstParentFamily())
        return linkedNothing();
    TElternForm &eltern = ElternForm();
    eltern.LabelKind->setText(joiner->GetFullNameSurnameFirst());
    eltern.Clear();
    fillSiblingParentList(eltern.CBVater, anchor->GetFather(), anchor->GetMother(), "NoFather");
    fillSiblingParentList(eltern.CBMutter, anchor->GetMother(), anchor->GetFather(), "NoMother");
    if (eltern.exec() != QDialog::Accepted) {
        if (created)
            DeletePersonWithFlag(CurrentFamily(), sibling);
        return person;
    }
    TPerson *father = eltern.ChosenFather();
    TPerson *mother = eltern.ChosenMother();
    for (TPerson *p : {father, mother})
        if (p)
            p->StampChangeDate();
    // A chosen parent leads to the usual linking. With none chosen and none known for the anchor,
    // a family record without parents ties the two together as children, made first if the anchor
    // has none. If the anchor has parents but none was chosen, no common family remains and the
    // link is given up.
    if (father || mother) {
        open.Database->SetParentsOfChild(father, mother, joiner);
    } else if (!hasParent(anchor)) {
        TMyData *family = anchor->GetFirstParentFamily();
        if (!family) {
            family = open.Database->NewRecord("FAM");
            anchor->SetParentFamily(family->GetXref());
        }
        joiner->SetParentFamily(family->GetXref());
    } else {
        return linkedNothing();
    }
    joiner->StampChangeDate();
    // The joiner is the one whose parents changed, which after a swap is the edited person and not
    // the sibling.
    InvalidateParentsInNavigator(joiner);
    return sibling;
}
