/*
 * Keeps a list of thumbnails in step with the media links of one record: item n of PicView stands
 * for link n, and every add, delete and move has to change both sides alike. Each change of
 * selection runs through selectionChanged, which first stores the title typed for the old link and
 * then shows the new one. m_shownIndex remembers which link the title field belongs to, and
 * m_rebuilding silences the list's signals while its items are being replaced. Files from the
 * dialog, from the clipboard or from a drop end in AddMediaFile and appendItem.
 */
#include "managers/MediaPage.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureFiles.h"
#include "foundation/TextUtils.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/ClipboardPicture.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/Preview.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaInfo.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int ThumbSize = 64;
constexpr int InfoRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;

// The icon is a full square of ThumbSize whatever the picture's shape. With an empty path, or when
// loading fails, the plain background square is returned, so the item keeps its size in the grid.
QIcon thumbnailOf(const QString &path, const QColor &background)
{
    QImage picture;
    QPixmap canvas(ThumbSize, ThumbSize);
    canvas.fill(background);
    if (!path.isEmpty() && LoadThumbnailOnColor(picture, path, ThumbSize, ThumbSize, background)) {
        QPainter painter(&canvas);
        const QImage fitted =
            picture.scaled(ThumbSize, ThumbSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Centres the picture: one fitted to 64 x 32 is drawn at x = 0 and y = (64 - 32) / 2 = 16.
        painter.drawImage((ThumbSize - fitted.width()) / 2, (ThumbSize - fitted.height()) / 2, fitted);
    }
    return QIcon(canvas);
}

} // namespace

QToolButton *MakeManagerToolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                                   const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

namespace
{

class TCaretAtEndFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // After the edit's own focus handling, which may select the whole text.
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            // The edit is the timer's context object, so the call is dropped if the edit is
            // destroyed before the event loop gets to it.
            QTimer::singleShot(0, edit, [edit] {
                edit->deselect();
                edit->end(false);
            });
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
            QTimer::singleShot(0, memo, [memo] { memo->moveCursor(QTextCursor::End); });
        }
        // The filter only watches; returning false lets the widget handle the focus event as
        // usual.
        return false;
    }
};

} // namespace

void PutCaretAtEndOnEntry(QWidget *container)
{
    // The filter is a child of the container and lives as long as it does. Only edits and memos
    // that exist now are covered, so call this after the page is built.
    auto *filter = new TCaretAtEndFilter(container);
    for (QLineEdit *edit : container->findChildren<QLineEdit *>())
        edit->installEventFilter(filter);
    for (QPlainTextEdit *memo : container->findChildren<QPlainTextEdit *>())
        memo->installEventFilter(filter);
}

QPushButton *MakeManagerPushButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise and would take Enter from
    // the OK button once focused.
    button->setAutoDefault(false);
    return button;
}

TMediaPage::TMediaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MediaPage"));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    PicView = new QListWidget(this);
    PicView->setObjectName(QStringLiteral("_PicView"));
    PicView->setViewMode(QListView::IconMode);
    PicView->setIconSize(QSize(ThumbSize, ThumbSize));
    PicView->setGridSize(QSize(100, 100));
    PicView->setResizeMode(QListView::Adjust);
    PicView->setMovement(QListView::Static);
    PicView->setWordWrap(true);
    // The list refuses drops so that files dropped on the thumbnails reach the page, whose
    // dropEvent links them.
    PicView->setAcceptDrops(false);
    row->addWidget(PicView, 1);
    auto *buttons = new QVBoxLayout;
    PicAdd = MakeManagerToolButton(this, "PicAdd", QStyle::SP_FileDialogNewFolder,
                                   QStringLiteral("Medium hinzufügen"));
    PicDel = MakeManagerToolButton(this, "PicDel", QStyle::SP_TrashIcon,
                                   QStringLiteral("ausgewähltes Medium entfernen"));
    PicUp =
        MakeManagerToolButton(this, "PicUp", QStyle::SP_ArrowUp, QStringLiteral("ausgewähltes Medium vor"));
    PicDown = MakeManagerToolButton(this, "PicDown", QStyle::SP_ArrowDown,
                                    QStringLiteral("ausgewähltes Medium zurück"));
    for (QToolButton *button : {PicAdd, PicDel, PicUp, PicDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    PicInfo = new QWidget(this);
    PicInfo->setObjectName(QStringLiteral("PicInfo"));
    auto *info = new QHBoxLayout(PicInfo);
    info->setContentsMargins(0, 0, 0, 0);
    PicTitleLabel = new QLabel(QStringLiteral("Titel:"), PicInfo);
    PicTitleLabel->setObjectName(QStringLiteral("PicTitleLabel"));
    _PicTitle = new QLineEdit(PicInfo);
    _PicTitle->setObjectName(QStringLiteral("_PicTitle"));
    PicTitleLabel->setBuddy(_PicTitle);
    CategoryBox = new QComboBox(PicInfo);
    CategoryBox->setObjectName(QStringLiteral("CategoryBox"));
    // The position of an entry is the type number written to and read from the record, so the
    // order must not change. The last entry also stands for a link without a known type.
    CategoryBox->addItems({QStringLiteral("Person"), QStringLiteral("Gruppe"), QStringLiteral("Ort"),
                           QStringLiteral("Unterschrift"), QStringLiteral("Grabstein"),
                           QStringLiteral("Dokument"), QStringLiteral("Erbstück"),
                           QStringLiteral("sonstiges")});
    CategoryBox->hide();
    PicOpenPic = MakeManagerToolButton(PicInfo, "PicOpenPic", QStyle::SP_DialogOpenButton,
                                       QStringLiteral("ausgewähltes Medium öffnen"));
    PicOpenPath = MakeManagerToolButton(PicInfo, "PicOpenPath", QStyle::SP_DirOpenIcon,
                                        QStringLiteral("Ordner öffnen"));
    info->addWidget(PicTitleLabel);
    info->addWidget(_PicTitle, 1);
    info->addWidget(CategoryBox);
    info->addWidget(PicOpenPic);
    info->addWidget(PicOpenPath);
    layout->addWidget(PicInfo);

    connect(PicView, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    connect(PicView, &QListWidget::itemDoubleClicked, this, [this] { PicOpenPicClick(); });
    connect(PicAdd, &QToolButton::clicked, this, &TMediaPage::PicAddClick);
    connect(PicDel, &QToolButton::clicked, this, &TMediaPage::PicDelClick);
    connect(PicUp, &QToolButton::pressed, this, [this] { MoveSelected(-1); });
    connect(PicDown, &QToolButton::pressed, this, [this] { MoveSelected(1); });
    connect(PicOpenPic, &QToolButton::clicked, this, &TMediaPage::PicOpenPicClick);
    connect(PicOpenPath, &QToolButton::clicked, this, &TMediaPage::PicOpenPathClick);
    // The activated signal comes only from a choice by the user, so showDetails can set the box
    // without writing to the record.
    connect(CategoryBox, &QComboBox::activated, this, [this](int index) {
        if (m_record && m_shownIndex >= 0) {
            m_record->SetMediaTypeAt(m_shownIndex, index);
            SetDataChanged(true);
        }
    });
    // Brings the title row and the buttons into their empty state through the same path as any
    // later record.
    ShowRecord(nullptr);
}

void TMediaPage::SetCategoryBoxVisible(bool on)
{
    CategoryBox->setVisible(on);
}

int TMediaPage::Count() const
{
    return PicView->count();
}

QString TMediaPage::pathAt(int n) const
{
    return m_record ? m_record->GetMediaFilePathAt(n) : QString();
}

// Adds the item for link n at the end of the list, so n has to equal the number of items already
// there. m_record must be set: ShowRecord loops only over an existing record, and the adding
// commands call recordForAdding first.
void TMediaPage::appendItem(int n)
{
    const QString path = pathAt(n);
    TMyData *node = m_record->GetMediaNode(n);
    auto *item = new QListWidgetItem(thumbnailOf(path, PicView->palette().base().color()),
                                     node ? node->GetMediaTitle() : QString());
    item->setData(InfoRole, GetMediaFileInfoText(node, path, nullptr));
    item->setData(PathRole, path);
    item->setToolTip(item->data(InfoRole).toString());
    PicView->addItem(item);
    PicView->scrollToItem(item);
}

// A title still being typed is dropped here, not stored. An owner that wants to keep it has to
// call StoreTitle before it passes the next record.
void TMediaPage::ShowRecord(TMyData *record)
{
    m_rebuilding = true;
    m_record = record;
    // With no shown index and the title field unmodified, StoreTitle has nothing to write, so text
    // typed for the old record can't land in the new one.
    m_shownIndex = -1;
    _PicTitle->clear();
    _PicTitle->setModified(false);
    PicView->clear();
    const int count = record ? record->GetMediaCount() : 0;
    for (int n = 0; n < count; ++n)
        appendItem(n);
    m_rebuilding = false;
    PicView->setCurrentRow(count > 0 ? 0 : -1);
    if (count > 0)
        PicView->scrollToItem(PicView->item(0));
    // Needed although setCurrentRow may already have signalled: for an empty list the row stays at
    // -1, no signal comes, and the title row and buttons would keep their old state.
    selectionChanged();
    emit CountChanged(count);
}

void TMediaPage::StoreTitle()
{
    // Only text typed by the user counts as modified; setText in showDetails resets the flag, so
    // merely looking at links changes nothing.
    if (!m_record || m_shownIndex < 0 || !_PicTitle->isModified())
        return;
    // Writes to m_shownIndex and not to the current row, because the selection has already moved
    // when this runs. If a title is typed for item 2 and item 5 is then clicked, the current row
    // is 5 but the title belongs to 2.
    m_record->SetMediaTitleAt(m_shownIndex, _PicTitle->text());
    if (QListWidgetItem *item = PicView->item(m_shownIndex))
        item->setText(_PicTitle->text());
    _PicTitle->setModified(false);
    SetDataChanged(true);
}

void TMediaPage::selectionChanged()
{
    if (m_rebuilding)
        return;
    // The order matters: the old title is stored under the old index before the index is moved on
    // and the field is overwritten.
    StoreTitle();
    m_shownIndex = PicView->currentRow();
    showDetails();
    updateButtons();
}

void TMediaPage::showDetails()
{
    const int i = PicView->currentRow();
    PicInfo->setVisible(i >= 0);
    if (i < 0 || !m_record)
        return;
    _PicTitle->setText(m_record->GetMediaTitleAt(i));
    _PicTitle->setModified(false);
    const int type = m_record->GetMediaTypeAt(i);
    // A negative type selects the last of the eight entries, index 7, for display only; the record
    // is not changed.
    CategoryBox->setCurrentIndex(type >= 0 ? type : CategoryBox->count() - 1);
    const QString path = pathAt(i);
    PicOpenPic->setEnabled(!path.isEmpty());
    // A web address can be opened but has no folder to show.
    PicOpenPath->setEnabled(!path.isEmpty() && !IsUrl(path));
}

// The ends of the list stop the moves: of three items, row 0 can only go down and row 2 only up.
// With a single link the two arrows are hidden altogether.
void TMediaPage::updateButtons()
{
    const int count = PicView->count();
    const int i = PicView->currentRow();
    PicUp->setEnabled(count >= 2 && i >= 1);
    PicDown->setEnabled(count >= 2 && i >= 0 && i < count - 1);
    PicDel->setEnabled(count >= 1 && i >= 0);
    PicUp->setVisible(count > 1);
    PicDown->setVisible(count > 1);
    PicDel->setVisible(count > 0);
}

void TMediaPage::PicDelClick()
{
    const int i = PicView->currentRow();
    if (i < 0 ||
        ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Taking the item out moves the current row. Without the guard selectionChanged would run
    // while list and record disagree and could store the title under a wrong index.
    m_rebuilding = true;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete PicView->takeItem(i);
    m_rebuilding = false;
    if (m_record) {
        TMyData *link = m_record->GetMediaEntry(i);
        // The path is read while the link still exists; after DeleteMediaEntry index i would mean
        // the next link.
        const QString path = pathAt(i);
        const QString family = GetDataFileFullPath();
        // Only a file of the family's own media folder may go, and only into the trash.
        if (!path.isEmpty() && !family.isEmpty() && !IsUrl(path) &&
            IsSamePath(QFileInfo(path).absolutePath(), GetMediaFolderFor(family, false)) &&
            ShowAppMessageBox(FormatLangTextStr("DeleteFileAlso", path),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
            DeleteFileWithUndo(path);
        // Removing a link that holds nothing does not count as a change of the data.
        if (link && !link->IsEmpty())
            SetDataChanged(true);
        m_record->DeleteMediaEntry(i);
    }
    // A title typed for the removed link goes with it; with index -1 StoreTitle writes nothing.
    m_shownIndex = -1;
    const int count = PicView->count();
    // The selection stays at the same place or moves to the new last item: removing row 2 of three
    // leaves two items and selects row 1, while removing row 0 selects row 0 again.
    PicView->setCurrentRow(count == 0 ? -1 : std::min(i, count - 1));
    selectionChanged();
    emit CountChanged(count);
}

void TMediaPage::MoveSelected(int step)
{
    const int i = PicView->currentRow();
    const int j = i + step;
    if (i < 0 || j < 0 || j >= PicView->count())
        return;
    // The typed title has to reach its link while m_shownIndex still points at it; after the swap
    // that index belongs to the neighbour.
    StoreTitle();
    if (m_record) {
        TMyData *first = m_record->GetMediaEntry(i);
        TMyData *second = m_record->GetMediaEntry(j);
        // Swapping the two links in the record mirrors the move in the list. A step of 1 or -1
        // makes the swap and the take-and-insert below come to the same order.
        if (first && second)
            first->SwapPosition(second);
    }
    SetDataChanged(true);
    m_rebuilding = true;
    QListWidgetItem *item = PicView->takeItem(i);
    PicView->insertItem(j, item);
    m_rebuilding = false;
    PicView->setCurrentRow(j);
    m_shownIndex = -1; // the title was stored above; show the moved link's own
    selectionChanged();
}

// The record is made only when something is really added, so a place or source without media gets
// none by being looked at. The new record stays in m_record for the following files. Null means
// that nothing can be added, and the callers stop.
TMyData *TMediaPage::recordForAdding()
{
    if (!m_record && EnsureRecord)
        m_record = EnsureRecord();
    return m_record;
}

// A file that doesn't exist is reported and skipped, and one that AddMediaFile refuses is skipped
// too, so the others still go in. Without a record the loop ends, since no later file could be
// linked either.
int TMediaPage::AddFiles(const QStringList &paths)
{
    TWaitCursor wait;
    int added = 0;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) {
            ShowAppMessageBox(FormatLangTextStr("CouldNotFindFile", path), MB_ICONEXCLAMATION);
            continue;
        }
        TMyData *record = recordForAdding();
        if (!record)
            break;
        // The count before adding is the index of the new link: with two links present, the new
        // one is number 2.
        const int n = record->GetMediaCount();
        if (!AddMediaFile(path, record))
            continue;
        // The owner's steps run before the item is built, so a title they set already shows under
        // the thumbnail.
        if (LinkAdded)
            LinkAdded(record, n, path);
        appendItem(n);
        SetDataChanged(true);
        ++added;
    }
    if (PicView->count() > 0)
        PicView->setCurrentRow(PicView->count() - 1);
    selectionChanged();
    emit CountChanged(PicView->count());
    return added;
}

QStringList TMediaPage::chooseFiles()
{
    QFileDialog dialog(window(), GetLangText("AddFile"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    const QStringList filters{QStringLiteral("Bitmaps (*.bmp)"),
                              QStringLiteral("GIF Image (*.gif)"),
                              QStringLiteral("JPEG-Grafikdatei (*.jpg *.jpeg)"),
                              QStringLiteral("Portable Network Graphics (*.png)"),
                              QStringLiteral("TIFF-Grafikdatei (*.tif *.tiff)"),
                              QStringLiteral("Bilddateien (*.bmp *.gif *.jpg *.jpeg *.png *.tif *.tiff)"),
                              QStringLiteral("Dokumente (*.doc *.docx *.rtf *.pdf *.odt *.sxw)"),
                              QStringLiteral("Tondateien (*.wav *.mp3)"),
                              QStringLiteral("Filmdateien (*.avi *.mpg *.mpeg *.mp4 *.mov *.wmv)"),
                              QStringLiteral("Alle Dateien (*)")};
    dialog.setNameFilters(filters);
    // Entry 5 is the filter with all picture types; keep the index in step when the list of
    // filters changes.
    dialog.selectNameFilter(filters.at(5));
    // The folder of the last choice is used while it exists; otherwise the picture folder from the
    // settings is taken.
    if (m_lastFolder.isEmpty() || !QDir(m_lastFolder).exists())
        m_lastFolder = Settings().Dateien.Bilder;
    if (!m_lastFolder.isEmpty())
        dialog.setDirectory(m_lastFolder);
    const QString first = ExecFileDialog(dialog);
    if (first.isEmpty())
        return {};
    QStringList files = dialog.selectedFiles();
    // If the dialog's own selection lacks the file that was returned, only the returned file is
    // taken.
    if (!files.contains(first))
        files = {first};
    m_lastFolder = QFileInfo(first).absolutePath();
    return files;
}

// A picture on the clipboard comes before the file dialog. The helper's answer decides: a lone dot
// ends the command, a path is linked as a new medium with the title it supplied, and an empty
// answer leads on to choosing files.
void TMediaPage::PicAddClick()
{
    QString title;
    const QString saved = SaveClipboardPictureToMediaFolder(window(), &title);
    if (saved == QLatin1String("."))
        return;
    if (!saved.isEmpty()) {
        TMyData *record = recordForAdding();
        if (!record)
            return;
        // Taken before AddMediaFile, so that the title and the owner's steps go to the new link.
        const int n = record->GetMediaCount();
        if (AddMediaFile(saved, record)) {
            record->SetMediaTitleAt(n, title);
            if (LinkAdded)
                LinkAdded(record, n, saved);
            appendItem(n);
            SetDataChanged(true);
        }
        if (PicView->count() > 0)
            PicView->setCurrentRow(PicView->count() - 1);
        selectionChanged();
        emit CountChanged(PicView->count());
        return;
    }
    const QStringList files = chooseFiles();
    if (!files.isEmpty())
        AddFiles(files);
}

void TMediaPage::PicOpenPicClick()
{
    const int i = PicView->currentRow();
    const QString path = pathAt(i);
    if (i < 0 || path.isEmpty())
        return;
    QWidget *owner = window();
    // Local pictures open in the program's preview; other files and web addresses go to the
    // desktop's own program.
    if (IsPictureFile(path) && !IsUrl(path)) {
        const QRect frame = owner->frameGeometry();
        // The preview takes the window's frame as top, left, height, width, not in the usual x, y
        // order.
        PreviewForm()->ShowPicture(owner, path, frame.top(), frame.left(), frame.height(), frame.width());
    } else {
        OpenMediaWithDesktop(path);
    }
}

void TMediaPage::PicOpenPathClick()
{
    const QString path = pathAt(PicView->currentRow());
    if (path.isEmpty() || IsUrl(path))
        return;
    // The desktop has no common way to select a file in its folder: the folder opens.
    OpenMediaWithDesktop(QFileInfo(path).absolutePath());
}

// Any dragged address is welcome here; dropEvent sorts out the ones that are no local files.
void TMediaPage::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMediaPage::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // A drop without any local file is left unaccepted and changes nothing.
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    AddFiles(files);
}
