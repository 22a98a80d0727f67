/*
 * Shows one statistic in a dialog with three tabs, a pie chart, a table and a tag cloud, and saves
 * it as a CSV table or a picture. Fill takes a counted list, sorts it and feeds the three views
 * from the same entries. A click on a term in the cloud rebuilds the family's person group from
 * the persons who have that value, then closes the dialog. Saving starts in SpeichernClick, which
 * settles the file kind, and goes through SaveToFile to csvBytes or savePicture. The form is one
 * shared instance, so its contents and tag stay until they are set anew.
 */
#include "managers/Statistik.h"

#include "fileformats/CsvFile.h"
#include "fileformats/FileBackups.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/CanvasUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "mainwindow/ProgramFamily.h"
#include "managers/StatisticCounts.h"
#include "managers/StatistikCharts.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/GifWriter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace
{

// Owns the shared form; empty until StatistikForm is first called and again after
// ReleaseStatistikForm.
std::unique_ptr<TStatistikForm> g_form;

// The order of the filters must match kExtensions, because a filter's position is used as an index
// there and, plus one, as the save kind.
const char *const kSaveFilter = "CSV-Datei (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif|"
                                "JPEG-Grafikdatei (*.jpg)|*.jpg|Portable Network Graphic (*.png)|*.png|"
                                "TIFF-Grafikdatei (*.tif)|*.tif";

// An extension's position plus one is its save kind: "gif" at index 2 gives 3. A new format has to
// be added at the same place in kSaveFilter and in TSaveKind.
const char *const kExtensions[] = {"csv", "bmp", "gif", "jpg", "png", "tif"};

/// The kind of file a name's extension asks for (TStatistikForm::TSaveKind); 0 for none.
int saveKindOfName(const QString &path)
{
    // Just the part after the last dot counts, in any letter case: "list.csv.PNG" is a PNG. The
    // longer spellings "jpeg" and "tiff" are handled apart, as the table holds the short ones.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpeg"))
        return TStatistikForm::SaveJpeg;
    if (suffix == QLatin1String("tiff"))
        return TStatistikForm::SaveTiff;
    for (int i = 0; i < int(std::size(kExtensions)); ++i)
        if (suffix == QLatin1String(kExtensions[i]))
            return i + 1;
    return 0;
}

/// Rows alternate white and light blue, as the program's other coloured lists.
class TAlternatingRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Column 0 with the running numbers keeps the style's own background, and so does the
        // whole table in high contrast, where fixed light colours could clash with the system's
        // text colour.
        if (index.column() > 0 && !IsHighContrast())
            option->backgroundBrush = (index.row() % 2 == 0) ? QColor(255, 255, 255) : QColor(228, 244, 255);
    }
};

} // namespace

TStatistikForm::TStatistikForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("StatistikForm"));
    setWindowTitle(QStringLiteral("Statistik"));
    SetHelpContext(463);
    auto *layout = new QVBoxLayout(this);
    _xofy = new QLabel(QStringLiteral("x Einträge bei y Personen"), this);
    _xofy->setObjectName(QStringLiteral("_xofy"));
    layout->addWidget(_xofy);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Grafik"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Tabelle"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Begriffe"));
    layout->addWidget(PageControl1, 1);

    auto *chartLayout = new QVBoxLayout(TabSheet1);
    PieChart = new TPieChart(TabSheet1);
    chartLayout->addWidget(PieChart);

    auto *tableLayout = new QVBoxLayout(TabSheet2);
    StringGrid1 = new QTableWidget(0, 3, TabSheet2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setColumnWidth(0, 35);
    StringGrid1->setColumnWidth(1, 340);
    StringGrid1->setColumnWidth(2, 153);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setItemDelegate(new TAlternatingRows(StringGrid1));
    tableLayout->addWidget(StringGrid1);

    auto *cloudLayout = new QVBoxLayout(TabSheet3);
    TagCloudPanel = new QWidget(TabSheet3);
    TagCloudPanel->setObjectName(QStringLiteral("TagCloudPanel"));
    auto *panelLayout = new QVBoxLayout(TagCloudPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    TagCloud = new TTagCloud(TagCloudPanel);
    panelLayout->addWidget(TagCloud);
    cloudLayout->addWidget(TagCloudPanel, 1);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, TabSheet3);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->hide();
    cloudLayout->addWidget(ScrollBar1);
    // The scroll bar counts pages from 1, the cloud from 0, hence the minus one here and the plus
    // one in updateScrollBar.
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this](int position) { TagCloud->SetCurrentPage(position - 1); });
    // The number of pages can change without a new Fill, so the scroll bar follows the cloud's
    // signal as well.
    connect(TagCloud, &TTagCloud::PagesChanged, this, [this](int pages) { updateScrollBar(pages); });
    connect(TagCloud, &TTagCloud::TagClicked, this, [this](const QString &term) { TagCloudTagClick(term); });

    auto *row = new QHBoxLayout;
    row->addWidget(HelpButton());
    row->addStretch(1);
    Speichern = new QPushButton(QStringLiteral("Speichern..."), this);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    row->addWidget(Speichern);
    row->addWidget(OK);
    layout->addLayout(row);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Speichern, &QPushButton::clicked, this, &TStatistikForm::SpeichernClick);

    StatistikSaveDialog = new QFileDialog(this, QStringLiteral("Statistik speichern"));
    StatistikSaveDialog->setObjectName(QStringLiteral("StatistikSaveDialog"));
    StatistikSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    StatistikSaveDialog->setFileMode(QFileDialog::AnyFile);
    // Leaves the dialog's question before overwriting an existing file switched on.
    StatistikSaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    StatistikSaveDialog->setNameFilters(VclFilterToNameFilters(QString::fromUtf8(kSaveFilter)));
    // Keeps the suffix that is added to a name typed without one in step with the chosen filter. A
    // filter that is not found gives -1 and leaves the suffix as it was.
    connect(StatistikSaveDialog, &QFileDialog::filterSelected, this, [this](const QString &filter) {
        const int index = int(StatistikSaveDialog->nameFilters().indexOf(filter));
        if (index >= 0)
            StatistikSaveDialog->setDefaultSuffix(QString::fromLatin1(kExtensions[index]));
    });
    resize(620, 460);
    PrepareForm(this);
}

// The short forms pass the title as the count word, which makes the full Fill choose between title
// and header by number.
void TStatistikForm::Fill(const QString &title, const QString &header, int total, TStatisticList &list)
{
    Fill(title, header, total, list, false, title);
}

void TStatistikForm::Fill(const QString &title, const QString &header, int total, TStatisticList &list,
                          bool entriesMode)
{
    Fill(title, header, total, list, entriesMode, title);
}

// Expects a list whose counting is finished: it is sorted in place, and sorting drops the lookup
// index of the list. `total` is the number of counted values and may differ from the number of
// entries.
void TStatistikForm::Fill(const QString &title, const QString &header, int total, TStatisticList &list,
                          bool entriesMode, const QString &countWord)
{
    setWindowTitle(GetLangText("Statistics") + QStringLiteral(" - ") + title);
    // Has to come before the views are filled, since the table numbers the rows in this order and
    // the chart takes the first eight as the largest.
    list.SortForDisplay();
    const QList<TStatisticEntry> &entries = list.Entries;
    const int n = int(entries.size());
    const int persons = CountPersonsInChain(CurrentFamily());
    // One entry is counted with the column's word in the singular ("1 Beruf", not "1 Berufe").
    const bool titleCounts = countWord.isEmpty() || countWord == title;
    const QString word = titleCounts ? (total == 1 ? header : title) : countWord;
    const QString from =
        persons == 1 ? GetLangText("FromOnePerson") : FormatLangTextCount("FromXPersons", persons);
    if (entriesMode && titleCounts && total != n)
        // Several entries name the same value (15 place entries of 6 places): both are said.
        _xofy->setText(FormatText(GetLangText("XValuesFromYEntries"),
                                  {TFormatArg::Count(n), n == 1 ? header : title, TFormatArg::Count(total)}) +
                       u' ' + from);
    else if (entriesMode)
        _xofy->setText(QLocale().toString(total) + u' ' + word + u' ' + from);
    else
        _xofy->setText(FormatLangTextCountCount("XofYPersons", total, persons));

    // Updates are held back while the items are added, so that the cloud does not repaint for each
    // one.
    TagCloud->setUpdatesEnabled(false);
    TagCloud->Clear();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(n);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("#"), header, GetLangText("Count")});
    for (int k = 0; k < n; ++k) {
        const TStatisticEntry &entry = entries[k];
        TagCloud->AddItem(
            {entry.Text, entry.Count,
             entry.Count < 2 ? GetLangText("1Person") : FormatLangTextCount("xPersonen", entry.Count)});
        // The table takes ownership of the items, so they are not deleted here.
        StringGrid1->setItem(k, 0, new QTableWidgetItem(QString::number(k + 1)));
        StringGrid1->setItem(k, 1, new QTableWidgetItem(entry.Text));
        auto *count = new QTableWidgetItem(QString::number(entry.Count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(k, 2, count);
    }
    TagCloud->SortItems();
    TagCloud->SetCurrentPage(0);
    TagCloud->setUpdatesEnabled(true);
    // Called directly as well as through PagesChanged, so that the bar is right even when the
    // number of pages stayed the same.
    updateScrollBar(TagCloud->PageCount());

    Speichern->setVisible(total > 0);
    PieChart->setVisible(total > 0);
    PieChart->Clear();
    // The percentages divide by the total, so an empty statistic must not get here; its chart and
    // save button are hidden.
    if (total > 0) {
        // The one-pixel image is never shown; it just carries a painter with the legend's font,
        // which EllipsizeToWidth needs to measure the texts.
        QImage measure(1, 1, QImage::Format_RGB32);
        QPainter canvas(&measure);
        canvas.setFont(PieChart->LegendFont());
        // Adding half the total rounds to the nearest whole: 1 of 8 gives (100 + 4) / 8 = 13.
        // Slices are rounded one by one, so three equal thirds show 33 each and add up to 99. The
        // 64-bit count keeps the multiplication by 100 from overflowing.
        auto percent = [total](qint64 count) { return int((count * 100 + total / 2) / total); };
        qint64 shown = 0;
        const int slices = std::min(n, 8);
        for (int k = 0; k < slices; ++k) {
            PieChart->SetSlice(k, percent(entries[k].Count), EllipsizeToWidth(canvas, entries[k].Text, 140));
            shown += entries[k].Count;
        }
        if (total > shown) {
            // The ninth slice holds what the first eight leave over. With exactly nine entries
            // that is a single one, which keeps its own name; from ten on it is labelled as the
            // rest.
            const QString rest = n > 9 ? GetLangText("Rest") : n == 9 ? entries[8].Text : QString();
            PieChart->SetSlice(8, percent(total - shown), EllipsizeToWidth(canvas, rest, 140));
        }
    }
    StringGrid1->clearSelection();
}

void TStatistikForm::updateScrollBar(int pageCount)
{
    // Setting range and value would otherwise emit valueChanged and turn the cloud's page while
    // the bar is merely following it.
    const QSignalBlocker blocker(ScrollBar1);
    // No pages at all still give the valid range 1 to 1, and the bar is then hidden.
    ScrollBar1->setRange(1, std::max(1, pageCount));
    ScrollBar1->setValue(TagCloud->CurrentPage() + 1);
    ScrollBar1->setVisible(pageCount > 1);
}

// Relies on the form's tag being that of the statistic on display, as the term is compared with
// that statistic's values.
bool TStatistikForm::PersonHasTerm(const TPerson *person, const QString &term) const
{
    const int tag = GetTag();
    if (tag < StatSex || tag > StatCauseOfDeath)
        return false;
    // The null list selects matching mode. `withoutCause` is true so that a click on the "Without"
    // term finds the deaths that have no cause.
    return CountStatistic(tag, nullptr, person, term, true) != 0;
}

// Replaces the family's person group: the old one is cleared first, so a term without matches
// leaves no group behind.
void TStatistikForm::TagCloudTagClick(const QString &term)
{
    {
        // The inner block ends the progress run before the dialog closes.
        TPerson *first = GetFirstPersonInChain(CurrentFamily());
        TProgressRun progress(GetLangText("Searching"), NumberPersonsInChain(first));
        ClearPersonGroup(CurrentFamily());
        TPersonGroupNode *last = nullptr;
        int index = 0;
        for (TPerson *person = first; person; person = person->GetNext()) {
            progress.Step(index++);
            if (PersonHasTerm(person, term)) {
                // The returned node becomes the new tail, so appending does not have to walk the
                // group. The first node also becomes the head of the group.
                last = AppendToPersonGroup(last, person);
                if (!CurrentFamily().PersonGroupHead)
                    CurrentFamily().PersonGroupHead = last;
            }
        }
    }
    close();
}

QByteArray TStatistikForm::csvBytes() const
{
    // Row 0 stands for the header and row 1 for the table's first row. A missing header or cell
    // gives an empty text.
    auto cell = [this](int row, int column) -> QString {
        if (row == 0)
            return StringGrid1->horizontalHeaderItem(column)
                       ? StringGrid1->horizontalHeaderItem(column)->text()
                       : QString();
        const QTableWidgetItem *item = StringGrid1->item(row - 1, column);
        return item ? item->text() : QString();
    };
    // Written as the family's CSV export writes, so that spreadsheet programs read both alike.
    const int rows = StringGrid1->rowCount() + 1;
    QList<QStringList> table;
    for (int row = 0; row < rows; ++row)
        table << QStringList{cell(row, 1), cell(row, 2)};
    return CsvTableBytes(table);
}

// Saves the cloud when its tab is open and the chart in any other case, even if the table is in
// front.
bool TStatistikForm::savePicture(const QString &path, int kind)
{
    QImage picture;
    if (PageControl1->currentWidget() == TabSheet3) {
        const int pages = TagCloud->PageCount();
        // The cloud's pages are stacked into one tall picture: 3 pages of 400 pixels make 1200.
        // The product is taken in 64 bits so that the limit is tested before it is narrowed to
        // int.
        const qint64 height = qint64(TagCloudPanel->height()) * pages;
        if (height > MaxPictureHeight) {
            ShowAppMessageBox(GetLangText("PictureTooLarge"), MB_ICONERROR);
            return false;
        }
        picture = QImage(TagCloudPanel->width(), int(height), QImage::Format_RGB32);
        picture.fill(TagCloud->palette().color(QPalette::Window));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Save and restore keep the shifts from adding up, so each page is moved by its own offset
        // from the top.
        for (int page = 0; page < pages; ++page) {
            painter.save();
            painter.translate(0, page * TagCloudPanel->height());
            TagCloud->PaintPage(painter, page);
            painter.restore();
        }
    } else {
        picture = TabSheet1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    bool written = false;
    // Qt's image writer has no GIF support, so this kind takes its own path.
    if (kind == SaveGif) {
        written = WriteGifFile(picture, path);
    } else {
        QString error;
        written = WriteFileSafely(
            path,
            [&](QIODevice &device) {
                // The format is named explicitly because the writer gets a device and not a file
                // name. A kind other than BMP, JPEG and PNG is written as TIFF.
                QImageWriter writer(&device, kind == SaveBmp    ? "bmp"
                                             : kind == SaveJpeg ? "jpg"
                                             : kind == SavePng  ? "png"
                                                                : "tif");
                if (kind == SaveJpeg)
                    writer.setQuality(95);
                if (kind == SaveTiff)
                    writer.setCompression(1); // LZW
                return writer.write(picture);
            },
            0, &error);
    }
    if (!written)
        ShowAppMessageBox(GetLangText("ErrorWhileSaving"), MB_ICONERROR);
    return written;
}

// Failures are reported to the user before false is returned, so callers need no message of their
// own.
bool TStatistikForm::SaveToFile(const QString &path, int kind)
{
    if (kind == SaveCsv) {
        if (!WriteBytesSafely(path, csvBytes(), 0)) {
            ShowAppMessageBox(GetLangText("ErrorWhileSaving"), MB_ICONERROR);
            return false;
        }
        return true;
    }
    return savePicture(path, kind);
}

void TStatistikForm::SpeichernClick()
{
    const bool table = PageControl1->currentWidget() == TabSheet2;
    if (table) {
        // Clears the selection and handles pending events, so that the table is redrawn before the
        // file dialog opens.
        StringGrid1->clearSelection();
        QApplication::processEvents();
    }
    // The open tab sets the suggestion: CSV for the table, a bitmap for chart and cloud. The user
    // can still pick another kind.
    const int preset = table ? SaveCsv : SaveBmp;
    const QStringList filters = StatistikSaveDialog->nameFilters();
    if (preset - 1 < filters.size())
        StatistikSaveDialog->selectNameFilter(filters[preset - 1]);
    StatistikSaveDialog->setDefaultSuffix(QString::fromLatin1(kExtensions[preset - 1]));
    StatistikSaveDialog->setDirectory(GetOutputFolder());
    StatistikSaveDialog->selectFile(windowTitle());
    if (StatistikSaveDialog->exec() != QDialog::Accepted || StatistikSaveDialog->selectedFiles().isEmpty())
        return;
    const QString path = StatistikSaveDialog->selectedFiles().constFirst();
    // An extension typed with the name decides what is written; else the chosen filter does.
    int kind = saveKindOfName(path);
    if (kind < 1)
        kind = int(filters.indexOf(StatistikSaveDialog->selectedNameFilter())) + 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SaveToFile(path, kind < 1 ? preset : kind);
    QApplication::restoreOverrideCursor();
    if (saved)
        AskAndOpenOutputFile(path);
}

void TStatistikForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    // The form is reused, so each showing starts on the chart again whatever tab was open last.
    PageControl1->setCurrentIndex(0);
    StringGrid1->clearSelection();
    OK->setFocus();
}

// Creates the form on first use. The reference is valid until ReleaseStatistikForm and should not
// be kept beyond it.
TStatistikForm &StatistikForm()
{
    if (!g_form)
        g_form = std::make_unique<TStatistikForm>();
    return *g_form;
}

// Has to run while the QApplication still exists, since a widget may not outlive it. A later call
// of StatistikForm would build a new form.
void ReleaseStatistikForm()
{
    g_form.reset();
}
