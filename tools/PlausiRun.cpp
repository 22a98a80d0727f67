/*
 * Runs the plausibility tests on one person or the whole chain and decides what becomes of the
 * findings. Collecting runs pass them to the result window, and after a whole-file run the finding
 * chosen there opens the editor. The "next error" run shows one message, opens the editor and
 * remembers the place for the next call. Both whole-file runs share the sorting, numbering and
 * namesake table that RunPlausibilityCheck prepares.
 */
#include "tools/PlausiRun.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/Protokoll.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/PlausiCheck.h"
#include "tools/PlausiForm.h"

#include <QApplication>
#include <QGuiApplication>

namespace
{

void RefreshMainWindow()
{
    if (TMainForm *main = MainWindow()) {
        main->UpdateCaptionAndStatusBar();
        main->UpdateMenuStates();
    }
}

TPlausiEnvironment Environment()
{
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    // Asks the keyboard anew at each call, so the key counts at the time of the test. SameNameRuns
    // is left to RunPlausibilityCheck, which sets it for its own run.
    environment.ShiftHeld = [] { return bool(PlausiModifierKeys()() & Qt::ShiftModifier); };
    return environment;
}

/// Puts each finding into the result window.
TPlausiFindingFunc IntoForm(TPlausiForm &form)
{
    return [&form](const TPlausiFinding &f) { form.AddProblemAt(f.Person, f.Node, f.Text, f.PageCode); };
}

// Returns the number of findings put into the window or, without collect, 0 for none and -1 once
// the first has been shown. That finding is copied out and shown after the tests have ended.
int CheckWith(TPerson *person, bool collect, bool whileEntering, const TPlausiEnvironment &environment)
{
    if (!person)
        return 0;
    if (collect)
        return CollectPersonFindings(person, whileEntering, false, environment, IntoForm(PlausiForm()));
    TPlausiFinding first;
    if (CollectPersonFindings(person, whileEntering, true, environment,
                              [&first](const TPlausiFinding &f) { first = f; }) == 0)
        return 0;
    ShowPlausibilityFindingAt(first.Person, first.Node, first.PageCode, first.Text);
    return -1;
}

void OpenEditor(TPerson *person, TMyData *node, int pageCode)
{
    // Without an editor hook the main window shows the person, and node and page go unused.
    if (const TPlausiEditorOpener &open = PlausiOpenEditorHook())
        open(person, node, pageCode);
    else if (TMainForm *main = MainWindow())
        main->ShowPerson(person);
    RefreshMainWindow();
}

void ListNullLinks()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TProtokollForm &log = ProtokollForm();
    log.ClearList();
    QStringList lines;
    if (TAllData *db = CurrentFamily().Database)
        db->ListNullLinks(&lines);
    // The log window is shared with the repair, so sorting is switched on for this list and off
    // again after Execute().
    log.SetSorted(true);
    log.AddLines(lines);
    log.SetTitle(FormatLangTextCountOneOrMany("OneNullLinkFound", "XNullLinksFound", int(lines.size())));
    QApplication::restoreOverrideCursor();
    log.Execute();
    log.SetSorted(false);
}

void CloseStartupWindows()
{
    if (TMainForm *main = MainWindow())
        main->CloseStartupWindows();
}

/// Where "next error" stands: the person and the text of the finding it showed last. A full
/// check and another family start it from the beginning again.
struct TNextErrorPlace {
    // Empty means the search starts at the first person. An xref is looked up afresh each time,
    // where a pointer could outlive its person; if FindPerson returns null, the search starts over
    // too.
    QByteArray Xref;
    QString Text;
};

TNextErrorPlace &nextErrorPlace()
{
    static TNextErrorPlace place;
    // Connected once, on the first call. The reset keeps an xref of the closed family from being
    // looked up in the next one.
    static const bool watched = [] {
        QObject::connect(&CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing,
                         [] { nextErrorPlace() = {}; });
        return true;
    }();
    Q_UNUSED(watched);
    return place;
}

/// A finding of the person: the one after the finding whose text `after` gives, or the first
/// when `after` is null. False when there is none (also when no finding has that text now).
bool FindingAfter(TPerson *person, const QString *after, const TPlausiEnvironment &environment,
                  TPlausiFinding &next)
{
    // With texts A, B, C and after = B, A is passed over, B sets passed and C is taken. The tests
    // stop early only when after is null; otherwise later findings still arrive, and found keeps
    // them from replacing C.
    bool passed = after == nullptr;
    bool found = false;
    CollectPersonFindings(person, false, after == nullptr, environment, [&](const TPlausiFinding &f) {
        if (found)
            return;
        if (passed) {
            next = f;
            found = true;
        } else if (f.Text == *after) {
            passed = true;
        }
    });
    return found;
}

/// "Next error": the finding after the one shown last, going on with the persons after its
/// person and from the first person again, up to that person's own first finding. False when
/// no person has a finding.
bool ShowNextFinding(TPerson *head, const TPlausiEnvironment &environment, TProgressRun &progress)
{
    TNextErrorPlace &place = nextErrorPlace();
    TPerson *first = GetFirstPersonInChain(head);
    TPerson *last = place.Xref.isEmpty() ? nullptr : CurrentFamily().Database->FindPerson(QByteArrayView(place.Xref));
    TPlausiFinding finding;
    bool found = last && FindingAfter(last, &place.Text, environment, finding);
    // In a chain of persons 1 to 4 with the last finding at 3, the search takes the rest of 3,
    // then 4, then 1, 2 and 3 from its first finding, so a lone finding is shown again. Without a
    // last person this loop covers the whole chain and the second is skipped.
    for (TPerson *p = last ? last->GetNext() : first; !found && p; p = p->GetNext()) {
        progress.Step(int(p->Mark), 1, 1);
        found = FindingAfter(p, nullptr, environment, finding);
    }
    for (TPerson *p = first; !found && last && p; p = p->GetNext()) {
        progress.Step(int(p->Mark), 1, 1);
        found = FindingAfter(p, nullptr, environment, finding);
        if (p == last)
            break;
    }
    if (!found) {
        place = {};
        return false;
    }
    // Noted before the message and the editor open, so the person is not read after the user may
    // have changed the data there.
    place = {finding.Person->GetXref(), finding.Text};
    ShowPlausibilityFindingAt(finding.Person, finding.Node, finding.PageCode, finding.Text);
    return true;
}

} // namespace

TPlausiEditorOpener &PlausiOpenEditorHook()
{
    static TPlausiEditorOpener hook;
    return hook;
}

std::function<Qt::KeyboardModifiers()> &PlausiModifierKeys()
{
    static std::function<Qt::KeyboardModifiers()> keys = [] {
        return QGuiApplication::queryKeyboardModifiers();
    };
    return keys;
}

int CheckPersonPlausibility(TPerson *person, bool collect, bool whileEntering)
{
    return CheckWith(person, collect, whileEntering, Environment());
}

// True lets storing go on: nothing was found, or the window was closed with Ignore; Back gives
// false. EditorMode is set before exec(), since FormShow reads it during showing.
bool CheckPersonWhileStoring(TPerson *person)
{
    TPlausiForm &form = PlausiForm();
    form.ClearProblems();
    if (CheckPersonPlausibility(person, true, true) < 1)
        return true;
    form.EditorMode = true;
    return form.exec() != QDialog::Accepted;
}

void RunPlausibilityCheck(bool collect)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return;
    }
    TPlausiForm &form = PlausiForm();
    TPlausiEnvironment environment = Environment();
    {
        TProgressRun progress(GetLangText("ExamineData"), 1);
        // The order matters: the namesake runs need the sorted chain, and the numbers serve as
        // progress positions along it. The namesake table lives to the end of this block, so no
        // test may use the environment after it.
        SortPersonChainNoProgress(CurrentFamily());
        const TSameNameRuns namesakes(CurrentFamily());
        environment.SameNameRuns = &namesakes;
        const int count = NumberPersonsInChain(CurrentFamily());
        ProgressForm().SetTotal(count);
        if (!collect) {
            if (ShowNextFinding(CurrentFamily().PersonChainHead, environment, progress))
                return;
        } else {
            form.ClearProblems();
            nextErrorPlace() = {};
            CollectChainFindings(CurrentFamily().PersonChainHead, environment, IntoForm(form),
                                 [&progress](int checked) { progress.Step(checked, 1, 1); });
        }
    }
    if ((collect && form.ProblemCount() > 0) || (PlausiModifierKeys()() & Qt::ShiftModifier)) {
        // A window already open, as after changed options or a repair, is refreshed in place; no
        // second exec() is started on it.
        if (form.isVisible()) {
            form.FormShow();
            return;
        }
        form.EditorMode = false;
        if (form.exec() == QDialog::Accepted && form.ChosenIndex() >= 0) {
            const int index = form.ChosenIndex();
            OpenEditor(form.Persons[index], form.ProblemNodes[index], form.PageOf(index));
        }
    } else if (!form.isVisible()) {
        ShowAppMessageBox(GetLangText("NoProblems"), 0);
    }
}

void ShowPlausibilityFindingAt(TPerson *person, TMyData *node, int pageCode, const QString &text)
{
    ClearPersonGroup(CurrentFamily());
    // The progress window and the wait cursor go away first, because the message waits for the
    // user.
    ProgressForm().close();
    QApplication::restoreOverrideCursor();
    ShowMessageBoxWide(text, person->GetFullNameSurnameFirst(), MB_ICONEXCLAMATION);
    CurrentFamily().MoveCurrentPerson(person);
    OpenEditor(person, node, pageCode);
}

// Without Ctrl the full check runs, with Ctrl and Alt the list of null links, with Ctrl alone the
// repair. The keys are read once, so letting go later changes nothing. No is the default button of
// the question, so Enter does not start the repair.
void BearbeitenFehlendeVerbindungenClick()
{
    CloseStartupWindows();
    const Qt::KeyboardModifiers keys = PlausiModifierKeys()();
    if (!(keys & Qt::ControlModifier)) {
        RunPlausibilityCheck(true);
        return;
    }
    if (keys & Qt::AltModifier) {
        ListNullLinks();
        return;
    }
    // The repair changes the whole file: a held key alone never starts it.
    if (ShowAppMessageBox(GetLangText("AskFamilyRepair"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES)
        return;
    PlausiForm().ReparaturClick();
}

void zumnchstenFehler1Click()
{
    CloseStartupWindows();
    RunPlausibilityCheck(false);
}
