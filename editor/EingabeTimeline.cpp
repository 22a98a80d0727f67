// The person editor's timeline page: filled with each person shown, and its clicks followed to
// the relative and to the page that shows the event.
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/TimelinePage.h"
#include "foundation/ui/LookupEdit.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QListWidget>
#include <QTabWidget>

QWidget *TEingabeForm::BuildTimelinePage()
{
    Timeline = new TTimelinePage(this);
    // The page's mark depends only on whether there are rows, not on how many.
    connect(Timeline, &TTimelinePage::CountChanged, this,
            [this](int count) { SetPageImage(TSLebenslauf, count > 0); });
    connect(Timeline, &TTimelinePage::FollowRow, this, &TEingabeForm::FollowTimelineRow);
    return Timeline;
}

void TEingabeForm::RefreshTimeline()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    // An empty person counts as none, so the page gets null for it.
    Timeline->ShowPerson(person && !person->IsEmpty() ? person : nullptr);
}

// Goes first to the relative, then to the page that shows the event: the partner page for a
// family's event, the facts page for a person's, and the basics page otherwise. A click in the
// person column ends after the first step.
void TEingabeForm::FollowTimelineRow(TPerson *target, TMyData *event, bool personColumn)
{
    TPerson *edited = CurrentFamily().CurrentPerson;
    if (!event || !edited)
        return;
    if (target && target != edited) {
        if (!GoToPerson(target))
            return;
        // From here on the lookups concern the person just opened; otherwise the family would be
        // searched among the previous person's families.
        edited = target;
    }
    if (personColumn)
        return;
    TMyData *record = event->GetParent();
    if (record && record->GetTag() == "FAM" && PageControlMain->isTabVisible(PagePartners)) {
        // The family's position in the person's list is used as the row of the partner list, so
        // both must keep the same order. A family not found gives -1 and falls through to the
        // basics page.
        if (const int i = int(edited->GetFamilies().indexOf(record)); i >= 0) {
            PageControlMain->setCurrentIndex(PagePartners);
            // The switch may not take effect; then the partner list and its facts stay untouched.
            if (PageControlMain->currentIndex() != PagePartners)
                return;
            IndiSpouseList->setCurrentRow(i);
            IndiSpouseListClick();
            PartnerFactsPanel->SelectFact(event);
            return;
        }
    }
    if (record && record->GetTag() == "INDI" && PageControlMain->isTabVisible(PageFacts)) {
        PageControlMain->setCurrentIndex(PageFacts);
        if (PageControlMain->currentIndex() == PageFacts)
            FactsPanel->SelectFact(event);
        return;
    }
    if (PageControlMain->isTabVisible(PageBasics)) {
        PageControlMain->setCurrentIndex(PageBasics);
        // The surname field gets the focus only while it can take input.
        if (GeburtsnameEdit->isEnabled() && GeburtsnameEdit->isVisible())
            GeburtsnameEdit->setFocus();
    }
}
