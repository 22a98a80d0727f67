/*
 * Shows the persons with hits in a modal window with a sortable three-column tree, and starts,
 * stops and follows the walk. The process-wide hit list feeds the tree: the first show merges the
 * counts stored in the family into that list and makes one row per entry. After that a one-second
 * timer appends rows for entries added since and reads the shown counts anew. List and tree must
 * therefore grow and shrink together, which is why clearing and deleting act on both. The rows
 * hold bare person pointers, so a person has to leave the tree before it is freed.
 */
#include "online/InternetSearchForm.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FormInstance.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/InternetSearchConsent.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/OptionenControls.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchCommands.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Data role under which column 0 of a row keeps the address of its person, stored as a quintptr.
constexpr int PersonRole = Qt::UserRole;

TFormInstance<TInternetSearchForm> &instance()
{
    static TFormInstance<TInternetSearchForm> form;
    return form;
}

// Gives null for a null item and for a row without a stored address, which reads as 0. The address
// is not checked against the family, so it is valid only as long as RemovePerson and ClearHits are
// called in time.
TPerson *internetSearchFormPersonOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<TPerson *>(item->data(0, PersonRole).value<quintptr>()) : nullptr;
}

// "_RDATE" is the day the result last changed, unlike "_SDATE", which each stored answer renews.
// The date is invalid when the node is missing or names no calendar day.
QDate resultDate(const TPerson *person)
{
    return MatchRecordDate(person->GetValueAt("_INET._RDATE"));
}

/// A row compares by the window's sort column: the text, the match total or the result date.
class THitItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const TPerson *a = internetSearchFormPersonOf(this);
        const TPerson *b = internetSearchFormPersonOf(&other);
        // A row without a person sorts before rows with one, and two such rows count as equal, so
        // the order stays consistent for the sort.
        if (!a || !b)
            return !a && b;
        switch (treeWidget() ? treeWidget()->sortColumn() : 0) {
        case 0:
            return LessForUser(InternetHitText(a), InternetHitText(b));
        case 1:
            return StoredMatchTotal(a) < StoredMatchTotal(b);
        case 2: {
            const QDate da = resultDate(a);
            const QDate db = resultDate(b);
            // Persons without a result date come first in ascending order. Invalid against valid
            // gives true, valid against invalid and invalid against invalid give false, and only
            // two valid dates are really compared.
            return !da.isValid() ? db.isValid() : db.isValid() && da < db;
        }
        default:
            return false;
        }
    }
};

// For display only: the default locale's group separators may appear in the text, so it must not
// be read back as a number.
QString groupedNumber(qsizetype n)
{
    return QLocale().toString(qlonglong(n));
}

} // namespace

int StoredMatchTotal(const TPerson *person)
{
    const TStoredMatch stored = ReadStoredMatch(person);
    // A missing count is -1 and must not lower the sum: 3 record matches with no smart count give
    // 3 + 0 = 3, not 2.
    return std::max(0, stored.RecordCount) + std::max(0, stored.SmartCount);
}

TInternetSearchForm &InternetSearchForm()
{
    return instance().Get();
}

// Lets the family notices reach an existing window without making one; on null they change the hit
// list themselves.
TInternetSearchForm *InternetSearchFormIfMade()
{
    return instance().IfMade();
}

void ReleaseInternetSearchForm()
{
    instance().Release();
}

// Builds the widgets and connects them but reads no person yet; the tree is filled when the window
// is first shown.
TInternetSearchForm::TInternetSearchForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("InternetSearchForm"));
    setWindowTitle(QStringLiteral("Internetsuche"));
    SetHelpContext(454);
    setSizeGripEnabled(true);
    resize(620, 460);
    auto *layout = new QVBoxLayout(this);

    auto button = [this](const char *name, const QString &text, void (TInternetSearchForm::*handler)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so the focused one would take over the Enter
        // key. With this off, Start stays the default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *top = new QHBoxLayout;
    Start = button("Start", QStringLiteral("Start"), &TInternetSearchForm::StartClick);
    Start->setDefault(true);
    Stop = button("Stop", QStringLiteral("Stop"), &TInternetSearchForm::StopClick);
    Stop->setEnabled(false);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->hide();
    top->addWidget(Start);
    top->addWidget(Stop);
    top->addWidget(Progress, 1);
    top->addStretch(0);
    layout->addLayout(top);

    DatatransmissionToInternet = new TOptionsLinkLabel(
        QStringLiteral("Welche Daten werden bei einer Internetsuche übertragen?"), this);
    DatatransmissionToInternet->setObjectName(QStringLiteral("DatatransmissionToInternet"));
    connect(DatatransmissionToInternet, &TOptionsLinkLabel::clicked, this, [] { ShowHelpTopicOrSay(4541); });
    MyHeritagePrivacyPolicy =
        new TOptionsLinkLabel(QStringLiteral("Datenschutzerklärung von MyHeritage"), this);
    MyHeritagePrivacyPolicy->setObjectName(QStringLiteral("MyHeritagePrivacyPolicy"));
    connect(MyHeritagePrivacyPolicy, &TOptionsLinkLabel::clicked, this, [] {
        const QUrl page = MatchServicePrivacyUrl();
        if (page.isEmpty())
            ShowAppMessageBox(MissingMatchServiceText(TMatchServiceConfig{}), MB_ICONEXCLAMATION);
        else
            OpenAddressOrSay(page);
    });
    layout->addWidget(DatatransmissionToInternet);
    layout->addWidget(MyHeritagePrivacyPolicy);

    HitDataTree = new QTreeWidget(this);
    HitDataTree->setObjectName(QStringLiteral("HitDataTree"));
    HitDataTree->setColumnCount(3);
    HitDataTree->setRootIsDecorated(false);
    HitDataTree->setUniformRowHeights(true);
    HitDataTree->setAlternatingRowColors(true);
    HitDataTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Otherwise the last column would stretch as well and override the fixed width set in
    // AdjustColumnWidths.
    HitDataTree->header()->setStretchLastSection(false);
    // The person column takes what the two picture columns leave.
    HitDataTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    HitDataTree->header()->setSectionsClickable(true);
    HitDataTree->header()->setSortIndicatorShown(true);
    auto *headerItem = new QTreeWidgetItem;
    headerItem->setText(0, QStringLiteral("Person"));
    headerItem->setIcon(1, style()->standardIcon(QStyle::SP_DriveNetIcon));
    headerItem->setText(2, QStringLiteral("Neu"));
    HitDataTree->setHeaderItem(headerItem);
    // The tree's automatic sorting is left off, so a click on a header sorts only through
    // HeaderClick.
    connect(HitDataTree->header(), &QHeaderView::sectionClicked, this, &TInternetSearchForm::HeaderClick);
    connect(HitDataTree, &QTreeWidget::itemSelectionChanged, this, &TInternetSearchForm::updateButtons);
    connect(HitDataTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (HitDataTree->currentItem())
            ShowResultClick();
    });
    layout->addWidget(HitDataTree, 1);

    auto *counts = new QHBoxLayout;
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Treffer = label("Treffer", QStringLiteral("Personen:"));
    _PersonCount = label("_PersonCount", QStringLiteral("0"));
    MHTreffer = label("MHTreffer", QStringLiteral("MyHeritage Matches:"));
    _MHMatchesCount = label("_MHMatchesCount", QStringLiteral("0"));
    for (QWidget *w : {static_cast<QWidget *>(Treffer), static_cast<QWidget *>(_PersonCount),
                       static_cast<QWidget *>(MHTreffer), static_cast<QWidget *>(_MHMatchesCount)})
        counts->addWidget(w);
    counts->addStretch(1);
    layout->addLayout(counts);

    auto *bottom = new QHBoxLayout;
    ShowOptions =
        button("ShowOptions", QStringLiteral("Optionen..."), &TInternetSearchForm::ShowOptionsClick);
    ShowPerson = button("ShowPerson", QStringLiteral("Editieren..."), &TInternetSearchForm::ShowPersonClick);
    ShowResult =
        button("ShowResult", QStringLiteral("Treffer zeigen..."), &TInternetSearchForm::ShowResultClick);
    Close = button("Close", QStringLiteral("Schließen"), &TInternetSearchForm::reject);
    bottom->addWidget(HelpButton());
    bottom->addWidget(ShowOptions);
    bottom->addStretch(1);
    bottom->addWidget(ShowPerson);
    bottom->addWidget(ShowResult);
    bottom->addWidget(Close);
    layout->addLayout(bottom);

    ProgressTimer = new QTimer(this);
    ProgressTimer->setObjectName(QStringLiteral("ProgressTimer"));
    ProgressTimer->setInterval(1000);
    connect(ProgressTimer, &QTimer::timeout, this, &TInternetSearchForm::ProgressTimerTimer);
    // There is just one listener and it captures this window, so the destructor has to take it out
    // again.
    SetInternetSearchEndListener([this] { searchEnded(); });

    HitDataTree->sortByColumn(0, Qt::AscendingOrder);
    PrepareForm(this);
    AdjustColumnWidths();
}

TInternetSearchForm::~TInternetSearchForm()
{
    SetInternetSearchEndListener({});
}

TPerson *TInternetSearchForm::PersonOfItem(const QTreeWidgetItem *item) const
{
    return internetSearchFormPersonOf(item);
}

void TInternetSearchForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

// Brings the bar, the two buttons and the timer in line with the walk. The walk object outlives
// its run, so its Running flag decides, not the mere pointer.
void TInternetSearchForm::updateRunState()
{
    TInternetSearchThread *thread = InternetSearchThread();
    const bool running = thread && thread->Running;
    Progress->setVisible(InternetSearchActive && thread);
    if (thread) {
        // A maximum of 0 would turn the bar into a busy indicator, hence at least 1. The value is
        // capped because QProgressBar ignores one beyond the maximum.
        Progress->setMaximum(std::max(1, thread->PersonTotal));
        Progress->setValue(std::min(thread->Processed, Progress->maximum()));
    }
    Start->setEnabled(!running);
    Stop->setEnabled(running);
    // Takes up the polling again when the window is opened while a walk is already running in the
    // background. An active timer is left alone, since starting it again would restart its
    // interval.
    if (running && !ProgressTimer->isActive())
        ProgressTimer->start();
}

void TInternetSearchForm::updateButtons()
{
    // The current item can remain after its selection is taken back, so both are asked.
    const bool selected = HitDataTree->currentItem() && !HitDataTree->selectedItems().isEmpty();
    ShowPerson->setEnabled(selected);
    ShowResult->setEnabled(selected);
}

// Runs at each show, but the tree is filled only when it has not been built since the window was
// made or ClearHits last emptied it.
void TInternetSearchForm::FormShow()
{
    HitDataTree->headerItem()->setToolTip(1, GetLangText("InternetMatchesHint"));
    HitDataTree->headerItem()->setToolTip(2, GetLangText("NewInternetHit"));
    updateRunState();
    if (!m_hitTreeBuilt)
        fillFromData();
    updateButtons();
}

// Merges the family's stored results into the hit list, then builds the rows from the list and not
// from the chain. This gives exactly one row per entry, which ProgressTimerTimer relies on to find
// new entries.
void TInternetSearchForm::fillFromData()
{
    qlonglong total = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        const TStoredMatch stored = ReadStoredMatch(p);
        // One positive count is enough: 0 and 2 qualify, 0 and -1 do not. A person the walk has
        // already entered keeps that entry and is not added twice.
        if ((stored.RecordCount > 0 || stored.SmartCount > 0) && FindInternetHit(p) < 0) {
            SetInternetHit(p, stored.RecordCount, stored.SmartCount);
            total += std::max(0, stored.RecordCount) + std::max(0, stored.SmartCount);
        }
    }
    // Written as plain digits because ProgressTimerTimer reads this text back as a number; group
    // separators would make that fail.
    _MHMatchesCount->setText(QString::number(total));
    HitDataTree->clear();
    for (const TInternetHit &hit : std::as_const(InternetHitList()))
        addTreeRow(hit.Person);
    sortTree();
    _PersonCount->setText(groupedNumber(HitDataTree->topLevelItemCount()));
    m_hitTreeBuilt = true;
}

void TInternetSearchForm::addTreeRow(TPerson *person)
{
    // The tree owns the row and appends it at the end; callers sort once after adding all of
    // theirs.
    auto *item = new THitItem(HitDataTree);
    item->setData(0, PersonRole, QVariant::fromValue(quintptr(person)));
    item->setText(0, InternetHitText(person));
    item->setText(1, QString::number(StoredMatchTotal(person)));
    item->setTextAlignment(1, Qt::AlignCenter);
    const TStoredMatch stored = ReadStoredMatch(person);
    QStringList hint;
    // A count of 0 gets its line, a missing one (-1) does not: 3 and -1 give only "3 Record
    // Matches".
    if (stored.RecordCount >= 0)
        hint << QString::number(stored.RecordCount) + QStringLiteral(" Record Matches");
    if (stored.SmartCount >= 0)
        hint << QString::number(stored.SmartCount) + QStringLiteral(" Smart Matches");
    const QString reasons = person->GetValueAt("_INET._MHAV");
    if (!hint.isEmpty() && !reasons.isEmpty())
        hint << TranslateKeyList(reasons);
    item->setToolTip(1, hint.join(u'\n'));
    const QDate changed = resultDate(person);
    const QDate opened = MatchRecordDate(DataOpenedDate());
    // Marks a result as new when it changed on or after the day the family was opened. Dates know
    // no time of day, so the opening day itself counts: opened on the 5th, a result of the 5th is
    // marked, one of the 4th is not.
    if (changed.isValid() && opened.isValid() && changed >= opened)
        item->setIcon(2, style()->standardIcon(QStyle::SP_DialogApplyButton));
}

// To be called after rows were added or counts changed, as the tree does not reorder by itself.
void TInternetSearchForm::sortTree()
{
    HitDataTree->sortItems(m_sortColumn, m_sortOrder);
}

void TInternetSearchForm::HeaderClick(int column)
{
    // Only a second click on the same column turns the order round; another column takes over the
    // current one. From column 0 descending, a click on column 1 sorts it descending, and the next
    // click ascending.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    sortTree();
    AdjustColumnWidths();
}

void TInternetSearchForm::AdjustColumnWidths()
{
    // The match column is twice as wide while it carries the sort indicator; the stretching person
    // column gives up the difference.
    HitDataTree->setColumnWidth(1, m_sortColumn == 1 ? 52 : 26);
    HitDataTree->setColumnWidth(2, 58);
}

void TInternetSearchForm::StartClick()
{
    // Checked before the consent question, so that the user is not asked about a search that
    // cannot run.
    const QString missing = MissingMatchServiceText(MatchServiceConfigFromSettings());
    if (!missing.isEmpty()) {
        ShowAppMessageBox(missing, MB_ICONEXCLAMATION);
        return;
    }
    // StartInternetSearch expects this flag to be set by its caller. A refusal leaves it false and
    // nothing is started.
    InternetSearchActive = AskInternetSearchConsent(true, false, true);
    if (!InternetSearchActive)
        return;
    StartInternetSearch();
    Progress->setValue(0);
    updateRunState();
    ProgressTimer->start();
}

void TInternetSearchForm::StopClick()
{
    // The order matters: StopInternetSearch ends the walk only while InternetSearchActive is still
    // set, so the flag is cleared afterwards.
    StopInternetSearch();
    InternetSearchActive = false;
    Start->setEnabled(true);
    Stop->setEnabled(false);
    Progress->hide();
}

void TInternetSearchForm::searchEnded()
{
    // A hidden window needs no update, because the next show works out the button states again.
    if (!isVisible())
        return;
    // InternetSearchActive is still true when the listener is called, so updateRunState would
    // leave the bar visible here. Only the buttons are set; the bar goes with the next timer tick.
    Start->setEnabled(true);
    Stop->setEnabled(false);
}

void TInternetSearchForm::ShowOptionsClick()
{
    TOptionenForm options(this);
    options.StartPageIndex = int(TOptionenPage::Internet);
    if (options.exec() == QDialog::Accepted)
        InternetSearchAfterOptions();
    updateRunState();
}

TPerson *TInternetSearchForm::selectedPersonOrSay() const
{
    TPerson *person = internetSearchFormPersonOf(HitDataTree->currentItem());
    if (!person)
        ShowAppMessage(GetLangText("NoPersonChoosen"));
    return person;
}

void TInternetSearchForm::ShowPersonClick()
{
    TPerson *person = selectedPersonOrSay();
    if (!person)
        return;
    // Made the family's current person before the editor opens. The pointer must not be used after
    // the editor returns, since the person may have been deleted there.
    CurrentFamily().MoveCurrentPerson(person);
    EditPersonCommand(MainWindow(), person, StartPageNone, nullptr);
    // The editor may have changed or deleted persons: the rows show what is stored now.
    ProgressTimerTimer();
}

void TInternetSearchForm::ShowResultClick()
{
    TPerson *person = selectedPersonOrSay();
    if (!person)
        return;
    ShowOnlineMatches(person);
    ProgressTimerTimer();
}

// Serves as the timer's tick and as a direct refresh after the editor or a single lookup. It
// appends missing rows, reads the counts of all rows again, sorts, and stops the timer once no
// walk is running.
void TInternetSearchForm::ProgressTimerTimer()
{
    updateRunState();
    bool ok = false;
    // The label itself keeps the running total between ticks; text that is no number counts as 0.
    qlonglong total = _MHMatchesCount->text().toLongLong(&ok);
    if (!ok)
        total = 0;
    const QList<TInternetHit> &hits = InternetHitList();
    for (qsizetype i = HitDataTree->topLevelItemCount(); i < hits.size(); ++i) {
        // New hits are appended to the list, so the row count is the index of the first one
        // without a row: with 5 rows and 7 hits, entries 5 and 6 are added. Sorting the rows does
        // not disturb this, as only their number is used.
        addTreeRow(hits[i].Person);
        total += std::max(0, hits[i].RecordCount) + std::max(0, hits[i].SmartCount);
    }
    // The rows read the stored counts anew.
    for (int i = 0; i < HitDataTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = HitDataTree->topLevelItem(i);
        if (TPerson *person = internetSearchFormPersonOf(item))
            item->setText(1, QString::number(StoredMatchTotal(person)));
    }
    sortTree();
    _PersonCount->setText(groupedNumber(hits.size()));
    _MHMatchesCount->setText(QString::number(total));
    TInternetSearchThread *thread = InternetSearchThread();
    // Tested last, so the tick that finds the walk ended has already shown its final hits.
    if (!thread || !thread->Running)
        ProgressTimer->stop();
}

// Used when the family closes, before its persons go away. Resetting the built flag makes the next
// show fill the tree from the family then open.
void TInternetSearchForm::ClearHits()
{
    HitDataTree->clear();
    InternetHitList().clear();
    m_hitTreeBuilt = false;
    updateButtons();
}

void TInternetSearchForm::RemovePerson(TPerson *person)
{
    // Entry and row both go, so that their numbers stay equal for ProgressTimerTimer.
    if (const int index = FindInternetHit(person); index >= 0)
        InternetHitList().removeAt(index);
    // Goes backwards because taking a row out moves the later ones up. The taken row no longer
    // belongs to the tree and is deleted here.
    for (int i = HitDataTree->topLevelItemCount() - 1; i >= 0; --i)
        if (internetSearchFormPersonOf(HitDataTree->topLevelItem(i)) == person)
            delete HitDataTree->takeTopLevelItem(i);
    updateButtons();
}

// Closing the window does not stop a running walk; the question only tells the user so, and Cancel
// keeps the window open.
void TInternetSearchForm::reject()
{
    TInternetSearchThread *thread = InternetSearchThread();
    if (isVisible() && Settings().InternetSearch.CloseDialogWarning && thread && thread->Running) {
        const TMsgBoxAnswer answer =
            AskMsgBoxOkCancel(true, GetLangText("InternetSearchContinuesInBackground"));
        // The "show again" choice is stored even when the user cancels.
        StoreShowAgainAnswer(TShowAgainFlag::CloseDialogWarning, answer.showAgain);
        if (answer.answer != IDOK)
            return;
    }
    // Nothing needs polling while the window is hidden; updateRunState starts the timer again at
    // the next show if the walk still runs.
    ProgressTimer->stop();
    TTntForm::reject();
}
