// Asking for a new or existing relative: the new-person dialog, the search for persons of
// the typed name, the person chooser, and the creation steps every add operation shares.
#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersonenauswahlForm.h"
#include "editor/RelativeMatches.h"

#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDisplayTexts.h"

#include <QLabel>
#include <QListWidget>

// Settles who a relative is before any link is made. AskNewPersonName runs the search dialog and
// looks for a first person of that name, OfferMatchingPersons lets the user take a match or ask
// for a new person, and TakeOrCreateRelative turns the outcome into a person. The first two share
// the candidate pointer: true with a null candidate means that a new person is wanted, false that
// the user backed out.
bool TEingabeForm::AskNewPersonName(TPerson *&candidate)
{
    candidate = nullptr;
    TPersSuche1Form &dialog = PersSuche1Form();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    candidate = FindFirstNamedPerson(dialog.GetGender(), CurrentFamily().CurrentPerson);
    return true;
}

bool TEingabeForm::OfferMatchingPersons(TPerson *&candidate, TPerson *relative, bool anyRelation, int sex)
{
    if (!candidate)
        return true;
    const TOpenFamily &family = CurrentFamily();
    TPersonenAuswahlForm &chooser = PersonenAuswahlForm();
    const QString dots = QStringLiteral("...");
    chooser.LabelPerson->setText((family.PickedSurname.isEmpty() ? dots : family.PickedSurname) +
                                 QStringLiteral(", ") +
                                 (family.PickedGivenNames.isEmpty() ? dots : family.PickedGivenNames));
    chooser.PersonenListe->clear();
    const QList<TPerson *> offered =
        CollectOfferedPersons(candidate, family.CurrentPerson, relative, anyRelation, sex);
    for (TPerson *q : offered)
        chooser.AddProposal(GetPersonNameWithLifeSummary(q), q);
    // The collecting step can leave out even the candidate, so it is cleared here; otherwise the
    // caller would get a person who was never offered.
    if (chooser.PersonenListe->count() == 0) {
        candidate = nullptr;
        return true;
    }
    const int result = chooser.exec();
    if (result == QDialog::Accepted) {
        candidate = chooser.ChosenPerson;
        return true;
    }
    if (result == ChooserNewPerson) {
        candidate = nullptr;
        return true;
    }
    return false;
}

TPerson *TEingabeForm::TakeOrCreateRelative(TPerson *person, TPerson *chosen, int sex)
{
    TOpenFamily &family = CurrentFamily();
    if (chosen) {
        family.PickedSurname = chosen->GetSurname();
        family.PickedGivenNames = chosen->GetGivenNames();
    }
    // Only when both name parts are empty does the given name become dots; a surname alone is kept
    // as it is.
    if (family.PickedSurname.isEmpty() && family.PickedGivenNames.isEmpty())
        family.PickedGivenNames = QStringLiteral("...");
    person->SetChanged(true);
    // The only person of a chain has no neighbours either, so missing neighbours alone do not
    // prove that the person is outside; the membership test prevents a second insertion.
    if (!person->GetPrev() && !person->GetNext() && !IsPersonInChain(CurrentFamily(), person))
        InsertPersonIntoChainSorted(CurrentFamily(), person);
    if (chosen)
        return chosen;
    auto *relative = new TPerson(CurrentFamily().Database);
    relative->SetSurname(family.PickedSurname);
    relative->SetGivenNames(family.PickedGivenNames);
    relative->SetSex(sex);
    InsertPersonIntoChainSorted(CurrentFamily(), relative);
    return relative;
}
