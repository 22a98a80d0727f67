// The person editor's moves between persons (chain or person group), the initial jumps,
// the header, deleting the current person and the list of persons edited last.
#include "editor/EingabeForm.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "model/PersonDisplayTexts.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <tuple>

namespace
{
// The first letter of the surname, upper-cased; null for no surname.
QChar initialOf(const TPerson *person)
{
    const QString surname = person->GetSurname();
    return surname.isEmpty() ? QChar() : surname.at(0).toUpper();
}

/// The name in the title: surname first with the call name, or the whole name where the call
/// name (the first given name) would end inside brackets, as "(NN;" of "(NN; Sir) of Lamont".
QString titleNameOf(const TPerson *person)
{
    const QString callName = person->GetNameTextSurnameFirst(true);
    // Only the numbers of brackets are compared: "(NN;" has one opening and no closing bracket, so
    // the whole name is taken.
    const bool cut = callName.count(u'(') != callName.count(u')') || callName.count(u'[') != callName.count(u']');
    return cut ? person->GetNameTextSurnameFirst(false) : callName;
}

// Looks ahead before each step and so returns the last node in that direction, not null; a null
// node gives null, which lets callers pass an absent group.
TPersonGroupNode *groupEnd(TPersonGroupNode *node, bool forward)
{
    while (node && (forward ? node->Next : node->Prev))
        node = forward ? node->Next : node->Prev;
    return node;
}
} // namespace

// Common frame of the moves: store the edited person, change the current one, show it. FBusy keeps
// a second move from starting while one is under way, for instance from a dialog opened during the
// store; LastPersonClick uses the same flag. If the store is refused, the editor stays where it
// is.
void TEingabeForm::Navigate(const std::function<void()> &move)
{
    if (FBusy)
        return;
    FBusy = true;
    if (!StorePerson()) {
        FBusy = false;
        return;
    }
    // Must come after StorePerson, which works on the person still current. A move that finds no
    // neighbour changes nothing, and the same person is shown again.
    move();
    ShowPerson();
    FBusy = false;
}

// Goes to the first person of the open group, or of the whole chain when no group is open.
// PersonGroupHead is, despite its name, the node of the edited person, so it moves along with the
// current person.
void TEingabeForm::SBtnZZZurueckClick()
{
    Navigate([] {
        if (CurrentFamily().PersonGroupHead) {
            CurrentFamily().PersonGroupHead = groupEnd(CurrentFamily().PersonGroupHead, false);
            CurrentFamily().MoveCurrentPerson(CurrentFamily().PersonGroupHead->Person);
        } else {
            CurrentFamily().MoveCurrentPerson(GetFirstPersonInChain(CurrentFamily().CurrentPerson));
        }
    });
}

// The same jump towards the other end, to the last person of the group or chain.
void TEingabeForm::SBtnVVVorClick()
{
    Navigate([] {
        if (CurrentFamily().PersonGroupHead) {
            CurrentFamily().PersonGroupHead = groupEnd(CurrentFamily().PersonGroupHead, true);
            CurrentFamily().MoveCurrentPerson(CurrentFamily().PersonGroupHead->Person);
        } else {
            CurrentFamily().MoveCurrentPerson(GetLastPersonInChain(CurrentFamily().CurrentPerson));
        }
    });
}

void TEingabeForm::SBtnZurueckMouseUp()
{
    Navigate([] {
        if (CurrentFamily().PersonGroupHead) {
            // Tested inside the group branch on purpose of order: at the group's first node the
            // step does nothing and does not go on into the chain.
            if (CurrentFamily().PersonGroupHead->Prev) {
                CurrentFamily().PersonGroupHead = CurrentFamily().PersonGroupHead->Prev;
                CurrentFamily().MoveCurrentPerson(CurrentFamily().PersonGroupHead->Person);
            }
        } else if (CurrentFamily().CurrentPerson && CurrentFamily().CurrentPerson->GetPrev()) {
            CurrentFamily().MoveCurrentPerson(CurrentFamily().CurrentPerson->GetPrev());
        }
    });
}

// One step forward, with the same rule at the group's last node: no step into the chain.
void TEingabeForm::SBtnVorMouseUp()
{
    Navigate([] {
        if (CurrentFamily().PersonGroupHead) {
            if (CurrentFamily().PersonGroupHead->Next) {
                CurrentFamily().PersonGroupHead = CurrentFamily().PersonGroupHead->Next;
                CurrentFamily().MoveCurrentPerson(CurrentFamily().PersonGroupHead->Person);
            }
        } else if (CurrentFamily().CurrentPerson && CurrentFamily().CurrentPerson->GetNext()) {
            CurrentFamily().MoveCurrentPerson(CurrentFamily().CurrentPerson->GetNext());
        }
    });
}

// The initial jumps walk the name-sorted chain while the surname's first letter stays the same
// (persons without surname form one group of their own).
void TEingabeForm::SBtnZZurueckClick()
{
    Navigate([] {
        TPerson *p = CurrentFamily().CurrentPerson;
        if (!p)
            return;
        const QChar c = initialOf(p);
        // The letter is tested before each step, so the walk ends on the first person whose letter
        // differs. From Brown in Adam, Baker, Brown it passes Baker and stops at Adam, the last
        // person of the letter before. Without another letter it ends at the start of the chain.
        while (p->GetPrev() && initialOf(p) == c)
            p = p->GetPrev();
        CurrentFamily().MoveCurrentPerson(p);
    });
}

void TEingabeForm::SBtnVVorClick()
{
    Navigate([] {
        TPerson *p = CurrentFamily().CurrentPerson;
        if (!p)
            return;
        const QChar c = initialOf(p);
        // Going forward this lands on the first person of the next letter: from Baker in Baker,
        // Brown, Clark it stops at Clark. In the last letter it ends at the chain's last person.
        while (p->GetNext() && initialOf(p) == c)
            p = p->GetNext();
        CurrentFamily().MoveCurrentPerson(p);
    });
}

// Follows the same choice as the moves: the neighbours in the open group count, otherwise those in
// the chain. With no neighbour on a side, both the step and the jump to that end are disabled;
// with no group and no person all four are.
void TEingabeForm::UpdateNavigationButtons()
{
    bool back = false;
    bool forward = false;
    if (CurrentFamily().PersonGroupHead) {
        back = CurrentFamily().PersonGroupHead->Prev;
        forward = CurrentFamily().PersonGroupHead->Next;
    } else if (CurrentFamily().CurrentPerson) {
        back = CurrentFamily().CurrentPerson->GetPrev();
        forward = CurrentFamily().CurrentPerson->GetNext();
    }
    SBtnZurueck->setEnabled(back);
    SBtnZZZurueck->setEnabled(back);
    SBtnVor->setEnabled(forward);
    SBtnVVVor->setEnabled(forward);
}

void TEingabeForm::UpdateCaption()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || person->IsEmpty()) {
        setWindowTitle(GetLangText("NewPerson"));
    } else {
        int position = 0;
        int count = 0;
        if (CurrentFamily().PersonGroupHead) {
            // The count starts at the group's first node, since PersonGroupHead may stand anywhere
            // in it. For the third of five nodes, position is fixed at 3 while count runs on to 5.
            for (TPersonGroupNode *node = groupEnd(CurrentFamily().PersonGroupHead, false); node;
                 node = node->Next) {
                ++count;
                if (node == CurrentFamily().PersonGroupHead)
                    position = count;
            }
        } else {
            std::tie(position, count) = ChainPlaceOf(CurrentFamily(), person);
        }
        QString caption = titleNameOf(person) + u' ' + FormatLangTextIntInt("XOfY", position, count);
        if (CurrentFamily().PersonGroupHead)
            caption += QStringLiteral(" (") + GetLangText("ClosedGroup") + u')';
        setWindowTitle(CutLongLines(std::move(caption)));
    }
    _Hint->setText(person ? GetAgeText(person) : QString());
    // The label and the measure take what a line can show of a name of megabytes.
    const QString name = person ? CutLongLines(person->GetPrimaryName()) : QString();
    _Fullname->setText(name);
    // The full name becomes a tooltip only when it is wider than the label is now; otherwise an
    // earlier tooltip is cleared.
    const bool cut = QFontMetrics(_Fullname->font()).horizontalAdvance(name) > _Fullname->width();
    _Fullname->setToolTip(cut ? name : QString());
}

void TEingabeForm::SBtnDeleteClick()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    // No is the default button, so a stray Enter does not delete.
    if (ShowAppMessageBox(FormatLangTextStr("DeleteThisPerson", person->GetDisplayName()),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The person to show next is chosen while the deleted one is still linked: first the latest
    // remembered person other than this one, then the chain's next, then its previous. This choice
    // is used only when no group is open.
    TPerson *next = nullptr;
    for (TPerson *p : std::as_const(FLastPersons)) {
        if (p != person) {
            next = p;
            break;
        }
    }
    if (!next)
        next = person->GetNext() ? person->GetNext() : person->GetPrev();
    TPersonGroupNode *groupNode = CurrentFamily().PersonGroupHead;
    TPersonGroupNode *groupNext = nullptr;
    if (groupNode) {
        // In a group the successor is the next node, or the previous one at the end; for a group
        // of one it is null.
        groupNext = groupNode->Next ? groupNode->Next : groupNode->Prev;
        // Both neighbours are joined to each other, so the group stays walkable without this node.
        if (groupNode->Prev)
            groupNode->Prev->Next = groupNode->Next;
        if (groupNode->Next)
            groupNode->Next->Prev = groupNode->Prev;
        CurrentFamily().PersonGroupHead = nullptr; // the gone notice must not walk the unlinked node
    }
    // The notice of the delete clears the navigator's slots and every list naming the person.
    DeletePerson(CurrentFamily(), person);
    // The group is reopened at the neighbour taken above, so that node and current person match
    // again. If the group held only this person, both become null and the group is closed.
    if (groupNode) {
        delete groupNode;
        CurrentFamily().PersonGroupHead = groupNext;
        CurrentFamily().MoveCurrentPerson(groupNext ? groupNext->Person : nullptr);
    } else {
        CurrentFamily().MoveCurrentPerson(next);
    }
    if (TMainForm *main = MainWindow())
        main->UpdateCaptionAndStatusBar();
    // With nobody left to show, which includes the last member of a group, the dialog closes.
    if (CurrentFamily().CurrentPerson)
        ShowPerson();
    else
        accept();
}

// Keeps the latest person at index 0. Only a repeat of the front entry is skipped, so A, B, A
// gives three entries.
void TEingabeForm::RememberLastPerson(TPerson *person)
{
    if (!person || (!FLastPersons.isEmpty() && FLastPersons.first() == person))
        return;
    FLastPersons.prepend(person);
    SBtnPersonUndo->setEnabled(true);
}

void TEingabeForm::SBtnPersonUndoClick()
{
    int visible = 0;
    const TGeneralSettings &s = Settings().Allgemein;
    // Menu item i stands for FLastPersons[i]. The items are a fixed set: spare ones are hidden,
    // and persons beyond their number are not offered.
    for (int i = 0; i < m_lastPersonItems.size(); ++i) {
        QAction *item = m_lastPersonItems[i];
        const bool has = i < FLastPersons.size();
        item->setVisible(has);
        if (has) {
            item->setText(CutLongLines(
                GetPersonDisplayName(FLastPersons[i], s.VornamenZuerstImNavigator, s.RufnameOnly)));
            ++visible;
        }
    }
    // The menu opens above the button, its top edge one menu height higher. The height is asked
    // for after the items have been shown or hidden, as it depends on them.
    if (visible > 0)
        PopupMenuLastPersons->popup(
            SBtnPersonUndo->mapToGlobal(QPoint(0, -PopupMenuLastPersons->sizeHint().height())));
}

// Stores the edited person and moves to the target; false means that the editor has not moved. A
// target that is already current is stored and gives true without a new display.
bool TEingabeForm::GoToPerson(TPerson *target)
{
    TOpenFamily &open = CurrentFamily();
    // In a closed group the editor stays within the group, and the group's current node
    // always holds the edited person (the caption counts it, delete takes it out).
    TPersonGroupNode *node = open.PersonGroupHead;
    for (node = groupEnd(node, false); node && node->Person != target; node = node->Next) {
    }
    // The store comes last in the condition, so a missing target or one outside the open group is
    // turned down before anything is written.
    if (!target || (open.PersonGroupHead && !node) || !StorePerson())
        return false;
    if (target != open.CurrentPerson) {
        // The group's node is set before the move, so that both name the same person when
        // ShowPerson runs.
        if (node)
            open.PersonGroupHead = node;
        open.MoveCurrentPerson(target);
        ShowPerson();
    }
    return true;
}

void TEingabeForm::LastPersonClick(int n)
{
    // Entry 0 is not a target here; the menu's jumps begin at index 1.
    if (n < 1 || FBusy)
        return;
    FBusy = true;
    // The index is checked after the store, against the list as it then stands.
    if (!StorePerson() || n >= FLastPersons.size()) {
        FBusy = false;
        return;
    }
    CurrentFamily().MoveCurrentPerson(FLastPersons[n]);
    // Takes out the target and the entries between it and the front. With A, B, C, D and n = 2 the
    // editor goes to C, and A, D remain. The target has to be read before this.
    FLastPersons.remove(1, n);
    ShowPerson();
    FBusy = false;
}

// Returns whether the new person is to be opened. While asking is on, the answer is also kept in
// NewPersonChange; once the user turns the question off, that last answer is returned without
// asking. Any answer but Yes counts as no.
bool TEingabeForm::AskOpenNewPerson()
{
    TGeneralSettings &s = Settings().Allgemein;
    if (s.AskNewPersonChange) {
        const TMsgBoxAnswer answer = AskMsgBoxQuestion(true, GetLangText("OpenNewPerson"));
        s.AskNewPersonChange = answer.showAgain;
        StoreShowAgainAnswer(TShowAgainFlag::AskNewPersonChange, answer.showAgain);
        s.NewPersonChange = answer.answer == IDYES;
    }
    return s.NewPersonChange;
}
