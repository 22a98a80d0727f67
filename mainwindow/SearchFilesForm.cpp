/*
 * Runs a modal dialog that searches folders for family files in a worker thread and returns the
 * chosen path. StartClick makes the thread, whose queued reports add one row each through
 * AddFoundFile, until WalkEnded, StopClick or closing the dialog ends it. Every walk has a
 * generation number, and a report with an old number is dropped. EndWalk is the one place that
 * stops and deletes the thread, so a null m_thread means that no walk runs. The chosen file kinds
 * live in the settings, and the check boxes show and change them.
 */
#include "mainwindow/SearchFilesForm.h"

#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kSearchFilesFormHelpTopic = 4150;
constexpr int kSortRole = Qt::UserRole;

/// A row that sorts date, size and persons by their numbers, the other columns by text
/// without regard to case.
class TFoundFileItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item outside a tree has no sort column, so the first column decides.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, kSortRole);
        const QVariant b = other.data(column, kSortRole);
        // A plain text comparison would put 100 persons before 20; the numbers stored under
        // kSortRole keep them in numeric order.
        if (a.isValid() && b.isValid())
            return a.toLongLong() < b.toLongLong();
        return LessForUser(text(column), other.text(column));
    }
};

/// Numbers and dates as the user's language writes them.
QLocale userLocale()
{
    return TextNumberLocale();
}

QString thousands(qint64 value)
{
    return userLocale().toString(value);
}

QCheckBox *kindBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TSearchFilesForm::TSearchFilesForm(QWidget *parent)
    : TTntForm(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    // Queued signals carry copies of their arguments, so Qt must know the type before the thread
    // sends its first report.
    qRegisterMetaType<TFoundFamilyFile>();
    setObjectName(QStringLiteral("SearchFilesForm"));
    setWindowTitle(QStringLiteral("Dateien suchen"));
    SetHelpContext(kSearchFilesFormHelpTopic);
    setMinimumWidth(600);
    resize(980, 480);
    auto *layout = new QVBoxLayout(this);
    auto *counts = new QHBoxLayout;
    FileLabel = new QLabel(QStringLiteral("Dateien:"), this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    _FileCount = new QLabel(QStringLiteral("0"), this);
    _FileCount->setObjectName(QStringLiteral("_FileCount"));
    _LastFile = new QLabel(this);
    _LastFile->setObjectName(QStringLiteral("_LastFile"));
    _LastFile->setMinimumWidth(200);
    counts->addWidget(FileLabel);
    counts->addWidget(_FileCount);
    counts->addSpacing(20);
    counts->addWidget(_LastFile, 1);
    layout->addLayout(counts);

    FileList = new QTreeWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setRootIsDecorated(false);
    FileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileList->setHeaderLabels({QStringLiteral("Dateiname"), QStringLiteral("Datum"), QStringLiteral("Größe"),
                               QStringLiteral("Personen"), QStringLiteral("Dateityp"),
                               QStringLiteral("Verzeichnis")});
    // One width for each header label above, in the same order.
    int column = 0;
    for (int width : {180, 130, 80, 80, 110, 350})
        FileList->setColumnWidth(column++, width);
    FileList->header()->setSortIndicatorShown(true);
    layout->addWidget(FileList, 1);

    auto *row = new QHBoxLayout;
    FileTypes = new QGroupBox(QStringLiteral("Dateitypen"), this);
    FileTypes->setObjectName(QStringLiteral("FileTypes"));
    auto *types = new QHBoxLayout(FileTypes);
    WzhFiles = kindBox(FileTypes, "WzhFiles", QStringLiteral("Wurzelbuch (*.wzh)"));
    GedFiles = kindBox(FileTypes, "GedFiles", QStringLiteral("GEDCOM-Datei (*.ged)"));
    BakFiles = kindBox(FileTypes, "BakFiles", QStringLiteral("Sicherungsdatei (*.bak)"));
    for (QCheckBox *box : {WzhFiles, GedFiles, BakFiles}) {
        types->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &TSearchFilesForm::KindsClicked);
    }
    row->addWidget(FileTypes, 1);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 0); // runs without end while the walk goes on
    Progress->setMaximumWidth(120);
    Progress->hide();
    row->addWidget(Progress);
    Start = button(this, "Start", QStringLiteral("Start"));
    Start->setDefault(true);
    Stop = button(this, "Stop", QStringLiteral("Stop"));
    OpenFile = button(this, "OpenFile", QStringLiteral("Datei öffnen"));
    Close = button(this, "Close", QStringLiteral("Schließen"));
    for (QPushButton *b : {Start, Stop, OpenFile, Close})
        row->addWidget(b);
    layout->addLayout(row);

    connect(Start, &QPushButton::clicked, this, &TSearchFilesForm::StartClick);
    connect(Stop, &QPushButton::clicked, this, &TSearchFilesForm::StopClick);
    connect(OpenFile, &QPushButton::clicked, this, &TSearchFilesForm::OpenFileClick);
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(FileList, &QTreeWidget::itemDoubleClicked, this, &TSearchFilesForm::FileListDblClick);
    connect(FileList->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The rows stay in the order found until a header is clicked; not while searching.
        if (Searching())
            return;
        // This must be worked out before SortColumn is overwritten: it tells a repeated click on
        // the same column, which turns the direction, from a click on another one, which starts
        // ascending.
        SortDescending = section == SortColumn && !SortDescending;
        SortColumn = section;
        const Qt::SortOrder order = SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
        FileList->sortItems(section, order);
        FileList->header()->setSortIndicator(section, order);
    });
    SearchRoots = FamilyFileFinderRoots();
    PrepareForm(this);
}

TSearchFilesForm::~TSearchFilesForm()
{
    // A QThread must not be destroyed while it runs, and as a child object it would be deleted
    // along with the form.
    EndWalk();
}

void TSearchFilesForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; resetting the form then would wipe the rows found.
    if (!event->spontaneous())
        FormShow();
}

void TSearchFilesForm::FormShow()
{
    CenterOnMainForm(this);
    Start->setEnabled(true);
    Stop->setEnabled(false);
    Progress->hide();
    _LastFile->clear();
    FileList->clear();
    FileList->setSortingEnabled(false);
    _FileCount->setText(QStringLiteral("0"));
    const TSearchFilesSettings &kinds = Settings().SearchFiles;
    // Calling setChecked does not emit clicked, so filling the boxes does not reach KindsClicked,
    // which would write half-filled boxes back to the settings.
    WzhFiles->setChecked(kinds.SearchWzh);
    GedFiles->setChecked(kinds.SearchGed);
    BakFiles->setChecked(kinds.SearchBak);
    SelectedFileName.clear();
    Start->setFocus();
}

void TSearchFilesForm::KindsClicked()
{
    TSearchFilesSettings &kinds = Settings().SearchFiles;
    kinds.SearchWzh = WzhFiles->isChecked();
    kinds.SearchGed = GedFiles->isChecked();
    kinds.SearchBak = BakFiles->isChecked();
    // A walk already running is handed the new choice without a restart.
    if (m_thread)
        m_thread->SetKinds({kinds.SearchWzh, kinds.SearchGed, kinds.SearchBak});
}

void TSearchFilesForm::StartClick()
{
    const TSearchFilesSettings &kinds = Settings().SearchFiles;
    // KindsClicked writes each click to the settings, so they match the boxes here.
    if (!kinds.SearchWzh && !kinds.SearchGed && !kinds.SearchBak) {
        ShowAppMessageBox(GetLangText("NoFileTypeSelected"), MB_ICONEXCLAMATION);
        return;
    }
    EndWalk();
    Start->setEnabled(false);
    Stop->setEnabled(true);
    Progress->show();
    FileList->clear();
    FileList->setSortingEnabled(false);
    _FileCount->setText(QStringLiteral("0"));
    // Each walk gets a fresh number: the first has 1, stopping it raises the counter to 2 and the
    // next has 3, so late reports carrying 1 no longer match.
    m_thread = new TSearchThread(SearchRoots, ++m_generation, this);
    m_thread->SetKinds({kinds.SearchWzh, kinds.SearchGed, kinds.SearchBak});
    // Queued delivery runs the slots in the window's thread, where widgets may be touched. It also
    // lets WalkEnded delete the thread without the thread's own signal still being on the call
    // stack.
    connect(m_thread, &TSearchThread::FileFound, this, &TSearchFilesForm::AddFoundFile, Qt::QueuedConnection);
    connect(m_thread, &TSearchThread::WalkEnded, this, &TSearchFilesForm::WalkEnded, Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

void TSearchFilesForm::EndWalk()
{
    if (!m_thread)
        return;
    // Reports already queued carry the old number and are dropped when they arrive.
    ++m_generation;
    // The request only sets a flag that the walk has to look at, so wait blocks the window until
    // the thread has finished. Deleting it earlier would destroy a running QThread.
    m_thread->requestInterruption();
    m_thread->wait();
    // m_thread is a QPointer and becomes null by itself here, which makes Searching false.
    delete m_thread.data();
}

void TSearchFilesForm::StopClick()
{
    EndWalk();
    Start->setEnabled(true);
    Stop->setEnabled(false);
    Progress->hide();
    _LastFile->clear();
}

void TSearchFilesForm::WalkEnded(int generation)
{
    // A walk that ends by itself takes the same way as the Stop button, unless it was stopped or
    // replaced in the meantime and its number is old.
    if (generation == m_generation)
        StopClick();
}

void TSearchFilesForm::AddFoundFile(int generation, const TFoundFamilyFile &file)
{
    if (generation != m_generation)
        return;
    const QString path = QDir(file.Folder).filePath(file.Name);
    // Adding 512 rounds to the nearest kilobyte: 1535 bytes give 1, 1536 give 2, and a file under
    // 512 bytes shows 0.
    const qint64 kilobytes = (file.Size + 512) / 1024;
    _LastFile->setText(
        fontMetrics().elidedText(path + QStringLiteral(" [") + thousands(kilobytes) + QStringLiteral(" kB]"),
                                 Qt::ElideMiddle, qMax(100, _LastFile->width())));
    // Passing the tree as parent inserts the row at once, so the count taken at the end already
    // includes it.
    auto *item = new TFoundFileItem(FileList);
    item->setText(0, file.Name);
    item->setText(1, userLocale().toString(file.Modified, QLocale::ShortFormat));
    item->setData(1, kSortRole, file.Modified.toMSecsSinceEpoch());
    item->setText(2, thousands(kilobytes) + QStringLiteral(" kB"));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The exact bytes are stored, so two files that both show 1 kB still sort by their true size.
    item->setData(2, kSortRole, file.Size);
    item->setText(3, thousands(file.Persons));
    item->setData(3, kSortRole, file.Persons);
    item->setText(4, GetLangText(file.Gedcom ? "GedcomFile" : "WzhFile"));
    item->setText(5, file.Folder);
    _FileCount->setText(thousands(FileList->topLevelItemCount()));
}

void TSearchFilesForm::OpenFileClick()
{
    QTreeWidgetItem *item = FileList->currentItem();
    if (!item) {
        ShowAppMessageBox(GetLangText("NoFileSelected"), MB_ICONEXCLAMATION);
        return;
    }
    // Stopping leaves the rows in place, so the item can still be read afterwards.
    StopClick();
    // The path is put together from the shown cells, so the folder and name columns must keep
    // their plain, unformatted text.
    SelectedFileName = QDir(item->text(5)).filePath(item->text(0));
    accept();
}

void TSearchFilesForm::FileListDblClick()
{
    if (FileList->currentItem())
        OpenFileClick();
}

void TSearchFilesForm::done(int result)
{
    // Accepting, rejecting and the window's close button all pass through here, so no walk goes on
    // behind a hidden dialog. After OpenFileClick there is no thread left, and EndWalk returns at
    // once.
    StopClick();
    TTntForm::done(result);
}

TSearchFilesForm &SearchFilesForm()
{
    // The form is a child of the main window and dies with it. The QPointer then turns null, and
    // the next call builds a new form instead of using a dangling pointer.
    static QPointer<TSearchFilesForm> form;
    if (!form)
        form = new TSearchFilesForm(MainWindow());
    return *form;
}

QString ChooseFamilyFileOnComputer()
{
    TSearchFilesForm &form = SearchFilesForm();
    if (form.exec() != QDialog::Accepted)
        return {};
    return form.SelectedFileName;
}
