// The person editor's tasks page and the bottom bar's task button, whose new task notes where
// the user was working and the text selected there.
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/MediaPage.h"
#include "editor/NewTaskForm.h"
#include "editor/PersonMediaPage.h"
#include "editor/TaskPage.h"
#include "editor/TimelinePage.h"
#include "foundation/ui/EllipsisLabel.h"
#include "fileformats/GedcomExport.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "model/FactCaptions.h"
#include "model/ShownDates.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/TaskRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace
{

/// The selected text of the focused edit or memo, with "..." where it does not reach the
/// start or the end of the text.
QString selectionText()
{
    // The widget with the keyboard focus decides where the text comes from; a focus elsewhere, or
    // none, leaves the three values at their defaults and yields an empty result below.
    QWidget *focus = QApplication::focusWidget();
    QString selected, all;
    int start = 0;
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
        selected = edit->selectedText();
        all = edit->text();
        start = edit->selectionStart();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(focus)) {
        const QTextCursor cursor = memo->textCursor();
        // QTextCursor separates paragraphs with U+2029. Each is replaced by one newline, so the
        // selection keeps its length and can be measured against toPlainText().
        selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
        all = memo->toPlainText();
        start = cursor.selectionStart();
    }
    if (selected.isEmpty())
        return {};
    if (start > 0)
        selected.prepend(QStringLiteral("..."));
    // The three dots put in front are taken off again before the end is compared. In "Born in Ulm
    // 1820" (16 characters) the selection "in Ulm" starts at 5 and has grown to 9, so 5 + 9 - 3 =
    // 11 is below 16 and dots follow; "Ulm 1820" gives 8 + 11 - 3 = 16 and gets none at the end.
    if (start + selected.size() - (start > 0 ? 3 : 0) < all.size())
        selected.append(QStringLiteral("..."));
    return selected;
}

QString activeTabText(const QTabWidget *tabs)
{
    // A tab widget without pages reports index -1, which gives an empty text here just as a null
    // pointer does.
    return tabs && tabs->currentIndex() >= 0 ? tabs->tabText(tabs->currentIndex()) : QString();
}

/// The fact, its sub-page and, for sources or media, the source page or the medium.
QString factPanelLabel(const TFactPanel *panel, QString label, bool withDate)
{
    label = JoinNonEmpty(label, activeTabText(panel->PageControl), QStringLiteral(" / "));
    QWidget *page = panel->PageControl->currentWidget();
    // The two pages with a level of their own are told apart by pointer, not by index; on the
    // other pages the label ends with the sub-page's caption.
    if (page == panel->SourcesTab) {
        label = JoinNonEmpty(label, activeTabText(panel->FactSourcePageControl), QStringLiteral(" / "));
    } else if (page == panel->PicTab && panel->FactMedia->CurrentIndex() >= 0) {
        const TMediaPage *media = panel->FactMedia;
        label = JoinNonEmpty(label, media->_PicTitle->text(), QStringLiteral(" / "));
        // isHidden() tells whether the date field itself was hidden, not whether it can be seen at
        // the moment. The person's facts page passes false for withDate, the partner page true.
        if (withDate && !media->_PicDate->isHidden())
            label = JoinNonEmpty(label, media->_PicDate->text(), QStringLiteral(" / "));
        label = JoinNonEmpty(label, media->PathAt(media->CurrentIndex()), QStringLiteral(" / "));
    }
    return label;
}

/// The focused timeline row: whose event it is and which, its date, its value and its owner.
QString timelineLabel(const TTimelinePage *timeline, const TPerson *person)
{
    const QModelIndex current = timeline->CVDataTree->currentIndex();
    // The row is looked up only for a valid index; without a current row, an event or a person the
    // label stays empty and the caller falls back to the page's caption.
    TMyData *event = current.isValid() ? timeline->RowNode(current.row()) : nullptr;
    if (!event || !person)
        return {};
    const quint8 kind = timeline->RowFlag(current.row());
    QString label = TimelineEventText(person, event, kind);
    // Just one mark of two characters is cut off: "> Birth" becomes "Birth", while a label without
    // a mark stays whole.
    if (label.startsWith(u"> ") || label.startsWith(u"- "))
        label = label.mid(2); // the table's marks of relatives' and godparent rows
    const QString separator = QStringLiteral(", ");
    label = JoinNonEmpty(label, ShownDateAt(event, "DATE"), separator);
    label = JoinNonEmpty(label, GetFactDisplayText(event), separator);
    return JoinNonEmpty(label, TimelinePersonText(person, event, kind), separator);
}

} // namespace

QWidget *TEingabeForm::BuildTasksPage()
{
    TaskPage = new TTaskPage(this);
    // A negative value stands for no status to show and clears the tab's icon. The index is asked
    // for at each signal, so the icon follows the page and not a fixed position.
    connect(TaskPage, &TTaskPage::StatusChanged, this, [this](int lowest) {
        const int index = PageControlMain->indexOf(TSTasks);
        PageControlMain->setTabIcon(index, lowest < 0 ? QIcon() : TTaskPage::StatusIcon(lowest));
    });
    connect(TaskPage, &TTaskPage::PageNeeded, this, [this] {
        // The blocker lives to the end of the lambda, so this switch emits no currentChanged and
        // whatever is connected to that signal does not run.
        QSignalBlocker block(PageControlMain);
        PageControlMain->setCurrentIndex(PageTasks);
    });
    return TaskPage;
}

// Builds the first line of a new task's note from the current page and from what is chosen on it.
// A branch that finds nothing to name leaves the label empty, and the page's tab caption takes its
// place at the end.
QString TEingabeForm::TaskContextLabel() const
{
    QString label;
    const int page = PageControlMain->currentIndex();
    if (page == PageBasics) {
        QWidget *focus = QApplication::focusWidget();
        // Only a group box that is the direct parent of the focused field gives its title; a field
        // nested deeper, or no focus, leads to the page's caption.
        if (auto *box = focus ? qobject_cast<QGroupBox *>(focus->parentWidget()) : nullptr)
            label = box->title();
    } else if (page == PageFacts && FactsPanel->CurrentFact()) {
        label = factPanelLabel(FactsPanel, GetFactCaption(FactsPanel->CurrentFact(), false), false);
    } else if (page == PagePartners) {
        if (QListWidgetItem *partner = IndiSpouseList->currentItem())
            label = partner->text();
        // The partner's name and the fact's caption are each optional. The panel's sub-page is
        // added even without a current fact, so this page can yield a label from the sub-page
        // alone.
        if (TMyData *fact = PartnerFactsPanel->CurrentFact())
            label = JoinNonEmpty(label, GetFactCaption(fact, false), QStringLiteral(": "));
        label = factPanelLabel(PartnerFactsPanel, label, true);
    } else if (page == PageMedia) {
        const TMediaPage *media = PersonMedia->Media;
        if (media->CurrentIndex() >= 0) {
            label = JoinNonEmpty(media->_PicTitle->text(), media->_PicDate->text(), QStringLiteral(" / "));
            // The label holds the whole name; it shortens it only where it draws it.
            label = JoinNonEmpty(label, PersonMedia->_PicFilename->text(), QStringLiteral(" / "));
        }
        // The page's caption goes in front here because a title or file name alone would not tell
        // that a medium is meant; without a chosen medium the caption stands alone.
        label = JoinNonEmpty(PageControlMain->tabText(page), label, QStringLiteral(": "));
    } else if (page == PageTimeline) {
        label = timelineLabel(Timeline, CurrentFamily().CurrentPerson);
    }
    if (label.isEmpty() && page >= 0)
        label = PageControlMain->tabText(page);
    return label;
}

// On the tasks page the button acts as that page's own add button. Elsewhere it asks for the task
// in a dialog whose details start with the context label and the selected text, and appends it to
// the current person.
void TEingabeForm::SBtnTaskClick()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    if (PageControlMain->currentIndex() == PageTasks) {
        TaskPage->TaskAddClick();
        return;
    }
    // The note must be put together before the dialog runs: the label and the selection are both
    // read from the focused widget, and the dialog takes the focus.
    const QString note = JoinNonEmpty(TaskContextLabel(), selectionText(), QStringLiteral(":\r\n"));
    TNewTaskForm dialog(this);
    dialog._TaskDetails->setPlainText(note);
    // Nothing has been written up to here, so Cancel leaves the person unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString today =
        GedcomDateToDisplay(CurrentDateContext(), QString::fromLatin1(GetTodayGedcomDate()));
    TMyData *task = AppendPersonTask(person, dialog.TaskPrioComboBox->currentIndex(), today,
                                     dialog._TaskTitel->text(), dialog._TaskDetails->toPlainText());
    person->SetChanged(true);
    // The task that was current on the tasks page is passed on again; the new one is passed only
    // when there was none.
    TaskPage->FillTaskTree(TaskPage->CurrentTask ? TaskPage->CurrentTask : task);
}
