/*
 * Shows the media of one record as thumbnails and edits the selected entry in a panel below. List
 * row n stands for media entry n of the record, so adding, removing and moving change both sides
 * in step, with m_rebuilding silencing selectionChanged while they differ. selectionChanged is the
 * hub: it stores the panel's edits to the entry named by m_shownIndex, then loads the new row. The
 * record itself may be made late, through EnsureRecord, when the first file is added. Helpers for
 * manager button rows, caret placement and counting links to a file stand here as well.
 */
#include "editor/MediaPage.h"

#include "editor/DateEntry.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/MediaThumbnails.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureFiles.h"
#include "foundation/ProgramHelpers.h"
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
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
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

constexpr int InfoRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;

// The thumbnail is read at the list's size, then fitted and centred on a canvas of exactly
// that size, so every item has the same box.
QIcon thumbnailOf(const QString &path, int size, const QColor &background)
{
    QImage picture;
    QPixmap canvas(size, size);
    // An empty path leaves a flat square in the 3D colour; a file that cannot be loaded leaves one
    // in the list's background colour.
    canvas.fill(path.isEmpty() ? Light3DColor() : background);
    if (!path.isEmpty() && LoadThumbnailOnColor(picture, path, size, size, background)) {
        QPainter painter(&canvas);
        // Scales down only: a picture smaller than the box keeps its size instead of being blown
        // up.
        const QImage fitted = picture.width() > size || picture.height() > size
                                  ? picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : picture;
        // Half of the space left over goes before the picture: 64 x 48 in a box of 64 is drawn at
        // (0, 8).
        painter.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    }
    return QIcon(canvas);
}

// Adds to count for matching lines at any depth below the node. The node's own tag is not tested,
// so the caller passes the record and not a FILE line.
void countFileLinks(const TMyData *node, const QString &name, const QString &path, int &count)
{
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *child = node->GetChild(i);
        if (child->GetTag() == "FILE" || child->GetTag() == "_FILE") {
            const QString value = child->GetValue();
            // Cheap name test first: finding a file on disk is only done for candidates.
            if (ExtractNamePart(value).compare(name, Qt::CaseInsensitive) == 0 &&
                IsSamePath(FindMediaFileForCurrentFile(ExtractNamePart(value), ExtractFolderPart(value),
                                                       child->GetValueAt("_ALTPATH")),
                           path))
                ++count;
        }
        countFileLinks(child, name, path, count);
    }
}

} // namespace

// Walks all records of all types, so the cost grows with the whole family file. A link that is
// about to be removed is still counted, which is why RemoveSelected accepts a result of 1.
int CountMediaFileLinks(const TAllData &data, const QString &path)
{
    int count = 0;
    const QString name = QFileInfo(path).fileName();
    for (int t = 0; t < data.GetRecordTypeCount(); ++t) {
        const TRecordList *list = data.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i) {
            if (const TMyData *record = list->At(i))
                countFileLinks(record, name, path, count);
        }
    }
    return count;
}

// The parent must not be null, because the icon is taken from its style.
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

// Moves the caret to the end when a text field gets the focus. It returns false in every case, so
// the field still does its own focus handling.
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
            // A zero timer runs once the current event is done. The edit is the timer's context,
            // so the call is dropped if the edit is destroyed first.
            QTimer::singleShot(0, edit, [edit] {
                edit->deselect();
                edit->end(false);
            });
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
            QTimer::singleShot(0, memo, [memo] { memo->moveCursor(QTextCursor::End); });
        }
        return false;
    }
};

} // namespace

// Covers the fields that exist at the time of the call, so call it after the form is built. One
// filter serves them all and is freed with the container.
void PutCaretAtEndOnEntry(QWidget *container)
{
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
    // Without this, a button in a dialog could become the one that Enter presses just by having
    // the focus; AddManagerButtonRow makes OK the default explicitly.
    button->setAutoDefault(false);
    return button;
}

// A null countName leaves out both labels, and row.Caption and row.Count then stay as
// TManagerButtonRow initialises them. The help widget is made by the caller and just placed here.
TManagerButtonRow AddManagerButtonRow(QWidget *form, QBoxLayout *outer, QWidget *help, const QString &caption,
                                      const char *countName)
{
    TManagerButtonRow row;
    auto *buttons = new QHBoxLayout;
    if (countName) {
        row.Caption = new QLabel(caption, form);
        row.Caption->setObjectName(QStringLiteral("Treffer"));
        row.Count = new QLabel(form);
        row.Count->setObjectName(QString::fromLatin1(countName));
        buttons->addWidget(row.Caption);
        buttons->addWidget(row.Count);
    }
    buttons->addWidget(help);
    buttons->addStretch(1);
    row.OK = MakeManagerPushButton(form, "OK", QStringLiteral("&OK"));
    row.OK->setDefault(true);
    row.Abbruch = MakeManagerPushButton(form, "Abbruch", QStringLiteral("&Abbrechen"));
    row.Uebernahme = MakeManagerPushButton(form, "Uebernahme", QStringLiteral("Übernehmen"));
    for (QPushButton *button : {row.OK, row.Abbruch, row.Uebernahme})
        buttons->addWidget(button);
    outer->addLayout(buttons);
    return row;
}

// The prefix goes into the object names of the page and its fields, so several pages in one window
// can be told apart by name.
TMediaPage::TMediaPage(QWidget *parent, const QString &prefix) : QWidget(parent)
{
    setObjectName(prefix + QStringLiteral("MediaPage"));
    setAcceptDrops(true);
    // The default marks the current family as changed; an owner may replace the function, and
    // markChanged also copes with an empty one.
    MarkChanged = [] { SetDataChanged(CurrentFamily(), true); };
    const auto named = [&prefix](const char *name) { return prefix + QString::fromLatin1(name); };
    const QByteArray p = prefix.toLatin1();
    auto tool = [this, &p](QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                           const QString &hint) {
        // The joined name lives until the end of this statement, which is enough because the
        // button stores its own copy.
        QToolButton *button = MakeManagerToolButton(parent, (p + name).constData(), icon, hint);
        return button;
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    PicView = new QListWidget(this);
    PicView->setObjectName(QStringLiteral("_") + named("PicView"));
    PicView->setViewMode(QListView::IconMode);
    PicView->setResizeMode(QListView::Adjust);
    PicView->setMovement(QListView::Static);
    PicView->setWordWrap(true);
    PicView->setTextElideMode(Qt::ElideRight);
    PicView->setAcceptDrops(false); // drops go to the page
    SetThumbnailSize(64, QSize(80, 100));
    row->addWidget(PicView, 1);
    auto *buttons = new QVBoxLayout;
    PicAdd = tool(this, "PicAdd", QStyle::SP_FileDialogNewFolder, QStringLiteral("Medium hinzufügen"));
    PicDel = tool(this, "PicDel", QStyle::SP_TrashIcon, QStringLiteral("ausgewähltes Medium entfernen"));
    PicUp = tool(this, "PicUp", QStyle::SP_ArrowUp, QStringLiteral("ausgewähltes Medium vor"));
    PicDown = tool(this, "PicDown", QStyle::SP_ArrowDown, QStringLiteral("ausgewähltes Medium zurück"));
    PicCopy = tool(this, "PicCopy", QStyle::SP_FileLinkIcon, QStringLiteral("Medium kopieren"));
    // Stays hidden until SetCopyVisible records that it is wanted.
    PicCopy->hide();
    for (QToolButton *button : {PicAdd, PicDel, PicUp, PicDown, PicCopy})
        buttons->addWidget(button);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    PicInfo = new QWidget(this);
    PicInfo->setObjectName(named("PicInfo"));
    auto *info = new QHBoxLayout(PicInfo);
    info->setContentsMargins(0, 0, 0, 0);
    PicTitleLabel = new QLabel(QStringLiteral("Titel:"), PicInfo);
    PicTitleLabel->setObjectName(named("PicTitleLabel"));
    _PicTitle = new QLineEdit(PicInfo);
    _PicTitle->setObjectName(QStringLiteral("_") + named("PicTitle"));
    _PicTitle->setMinimumWidth(140);
    PicTitleLabel->setBuddy(_PicTitle);
    CategoryBox = new QComboBox(PicInfo);
    CategoryBox->setObjectName(named("PicCategoryCB"));
    // The order is bound to the stored type numbers, as the index is the type plus 1: "Sonstiges"
    // at index 0 is type -1, "Person" is type 0. Inserting an entry in the middle would relabel
    // existing media.
    CategoryBox->addItems({QStringLiteral("Sonstiges"), QStringLiteral("Person"), QStringLiteral("Gruppe"),
                           QStringLiteral("Ort"), QStringLiteral("Unterschrift"), QStringLiteral("Grabstein"),
                           QStringLiteral("Dokument"), QStringLiteral("Familienbesitz")});
    CategoryBox->setToolTip(QStringLiteral("Inhalt kategorisieren"));
    CategoryBox->hide();
    PicDateLabel = new QLabel(QStringLiteral("Datum:"), PicInfo);
    PicDateLabel->setObjectName(named("PicDateLabel"));
    _PicDate = new QLineEdit(PicInfo);
    _PicDate->setObjectName(QStringLiteral("_") + named("PicDate"));
    _PicDate->setMaximumWidth(100);
    PicDateLabel->setBuddy(_PicDate);
    connect(_PicDate, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus; a date that was loaded
        // and left alone is not checked.
        if (_PicDate->isModified())
            CheckDateEntry(_PicDate);
    });
    PicDateLabel->hide();
    _PicDate->hide();
    PicOpenPic = tool(PicInfo, "PicOpenPic", QStyle::SP_DialogOpenButton,
                      QStringLiteral("ausgewähltes Medium öffnen"));
    PicOpenPath = tool(PicInfo, "PicOpenPath", QStyle::SP_DirOpenIcon, QStringLiteral("Ordner öffnen"));
    info->addWidget(PicTitleLabel);
    info->addWidget(_PicTitle, 1);
    info->addWidget(CategoryBox);
    info->addWidget(PicDateLabel);
    info->addWidget(_PicDate);
    info->addWidget(PicOpenPic);
    info->addWidget(PicOpenPath);
    layout->addWidget(PicInfo);

    connect(PicView, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    connect(PicView, &QListWidget::itemDoubleClicked, this, [this] { PicOpenPicClick(); });
    connect(PicView, &QListWidget::itemClicked, this, &TMediaPage::PicViewClick);
    // Lets eventFilter see the Delete key before the list does.
    PicView->installEventFilter(this);
    connect(PicAdd, &QToolButton::clicked, this, &TMediaPage::PicAddClick);
    connect(PicDel, &QToolButton::clicked, this, &TMediaPage::PicDelClick);
    connect(PicUp, &QToolButton::pressed, this, [this] { MoveSelected(-1); });
    connect(PicDown, &QToolButton::pressed, this, [this] { MoveSelected(1); });
    connect(PicCopy, &QToolButton::clicked, this, &TMediaPage::CopyClicked);
    connect(PicOpenPic, &QToolButton::clicked, this, &TMediaPage::PicOpenPicClick);
    connect(PicOpenPath, &QToolButton::clicked, this, &TMediaPage::PicOpenPathClick);
    // activated comes from a choice by the user and not from setCurrentIndex, so filling the box
    // in showDetails does not store anything.
    connect(CategoryBox, &QComboBox::activated, this, [this] {
        StoreTitle();
        emit MediaChanged();
    });
    // Has to come last: it clears the fields, hides the panel and sets the buttons, all of which
    // must exist by now.
    ShowRecord(nullptr);
}

// Visibility is also the switch for storing: StoreTitle leaves the category alone while the box is
// hidden.
void TMediaPage::SetCategoryBoxVisible(bool on)
{
    CategoryBox->setVisible(on);
}

// As with the category, a hidden date field is not stored by StoreTitle.
void TMediaPage::SetDateVisible(bool on)
{
    PicDateLabel->setVisible(on);
    _PicDate->setVisible(on);
}

void TMediaPage::SetCopyVisible(bool on)
{
    // The wish is kept apart from the visibility, because updateButtons hides the button as well
    // whenever the list is empty.
    PicCopy->setProperty("wanted", on);
    updateButtons();
}

// Items already in the list keep the icon drawn at the old size, so set the size before
// ShowRecord.
void TMediaPage::SetThumbnailSize(int size, QSize grid)
{
    m_thumbSize = size;
    PicView->setIconSize(QSize(size, size));
    PicView->setGridSize(grid);
}

int TMediaPage::Count() const
{
    return PicView->count();
}

int TMediaPage::CurrentIndex() const
{
    return PicView->currentRow();
}

void TMediaPage::SelectEntry(int n)
{
    PicView->setCurrentRow(n);
}

void TMediaPage::markChanged()
{
    if (MarkChanged)
        MarkChanged();
}

// Returns an empty text without a record or for a negative index, so callers can pass currentRow()
// directly and test just the path.
QString TMediaPage::PathAt(int n) const
{
    return m_record && n >= 0 ? m_record->GetMediaFilePathAt(n) : QString();
}

// Needs m_record to be set and n to equal the number of rows so far, since the item is put at the
// end and its row has to match its entry.
void TMediaPage::AppendEntry(int n)
{
    const QString path = PathAt(n);
    TMyData *node = m_record->GetMediaNode(n);
    // A link to a missing record has no node: an empty caption and a tip that says so.
    const QString info = node ? GetMediaFileInfoText(node, path, nullptr) : GetLangText("NotFound");
    auto *item = new QListWidgetItem(thumbnailOf(path, m_thumbSize, PicView->palette().base().color()),
                                     node ? node->GetMediaTitle() : QString());
    item->setData(InfoRole, info);
    item->setData(PathRole, path);
    item->setToolTip(info);
    PicView->addItem(item);
    PicView->scrollToItem(item);
}

// Edits not yet stored are dropped, so call StoreTitle first if they are to be kept. m_shownIndex
// is reset along with the record; otherwise the old panel's text could be written to an entry of
// the new one.
void TMediaPage::ShowRecord(TMyData *record)
{
    m_rebuilding = true;
    m_record = record;
    m_shownIndex = -1;
    _PicTitle->clear();
    _PicTitle->setModified(false);
    _PicDate->clear();
    _PicDate->setModified(false);
    PicView->clear();
    const int count = record ? record->GetMediaCount() : 0;
    for (int n = 0; n < count; ++n)
        AppendEntry(n);
    m_rebuilding = false;
    PicView->setCurrentRow(count > 0 ? 0 : -1);
    if (count > 0)
        PicView->scrollToItem(PicView->item(0));
    // For an empty list the current row stays -1 and no signal comes, so this call is what hides
    // the panel and sets the buttons. With entries, setCurrentRow has already led here once, and
    // EntryShown is then emitted twice.
    selectionChanged();
    emit CountChanged(count);
}

// Writes to the entry at m_shownIndex and not at the current row, because on a change of selection
// the list already stands on the new row while the fields still hold the old entry's text.
// Untouched fields are not written, so merely browsing does not mark the family as changed.
void TMediaPage::StoreTitle()
{
    if (!m_record || m_shownIndex < 0 || m_shownIndex >= m_record->GetMediaCount())
        return;
    if (_PicTitle->isModified()) {
        m_record->SetMediaTitleAt(m_shownIndex, _PicTitle->text());
        if (QListWidgetItem *item = PicView->item(m_shownIndex))
            item->setText(_PicTitle->text());
        _PicTitle->setModified(false);
        markChanged();
    }
    // isHidden() tells whether the field itself was hidden; isVisible() would also be false while
    // the whole page is off screen, and edits would then be lost.
    if (!_PicDate->isHidden() && _PicDate->isModified()) {
        m_record->SetMediaDateAt(m_shownIndex, _PicDate->text());
        _PicDate->setModified(false);
        markChanged();
    }
    // The box index is the type plus 1: type 2 shows as index 3, "Ort", and choosing "Gruppe" at
    // index 2 stores type 1.
    if (!CategoryBox->isHidden() &&
        CategoryBox->currentIndex() != m_record->GetMediaTypeAt(m_shownIndex) + 1) {
        m_record->SetMediaTypeAt(m_shownIndex, CategoryBox->currentIndex() - 1);
        markChanged();
    }
}

// The order matters: the old entry's edits are stored while m_shownIndex still names it, then the
// index moves on, and only then does showDetails overwrite the fields.
void TMediaPage::selectionChanged()
{
    if (m_rebuilding)
        return;
    StoreTitle();
    m_shownIndex = PicView->currentRow();
    showDetails();
    updateButtons();
    emit EntryShown(m_shownIndex);
}

void TMediaPage::showDetails()
{
    const int i = PicView->currentRow();
    PicInfo->setVisible(i >= 0);
    if (i < 0 || !m_record)
        return;
    _PicTitle->setText(m_record->GetMediaTitleAt(i));
    // Loaded text must count as unmodified, or the next StoreTitle would write it back and report
    // a change.
    _PicTitle->setModified(false);
    _PicDate->setText(m_record->GetMediaDateAt(i));
    _PicDate->setModified(false);
    CategoryBox->setCurrentIndex(m_record->GetMediaTypeAt(i) + 1);
    const QString path = PathAt(i);
    PicOpenPic->setEnabled(!path.isEmpty());
    // A web or mail link can be opened but has no folder on disk.
    PicOpenPath->setEnabled(!path.isEmpty() && !IsUrl(path) && !IsMailtoLink(path));
}

// With three entries and row 2 current, up is enabled and down is not. Both move buttons disappear
// below two entries.
void TMediaPage::updateButtons()
{
    const int count = PicView->count();
    const int i = PicView->currentRow();
    PicUp->setEnabled(count >= 2 && i >= 1);
    PicDown->setEnabled(count >= 2 && i >= 0 && i < count - 1);
    PicDel->setEnabled(count >= 1 && i >= 0);
    PicCopy->setEnabled(PicDel->isEnabled());
    PicUp->setVisible(count > 1);
    PicDown->setVisible(count > 1);
    PicDel->setVisible(count > 0);
    PicCopy->setVisible(count > 0 && PicCopy->property("wanted").toBool());
}

// Looks up the entry's index among its parent's media; an entry without a parent, or one that is
// not among them, is left alone.
void TMediaPage::RemoveEntry(TMyData *entry)
{
    TMyData *owner = entry ? entry->GetParent() : nullptr;
    if (!owner)
        return;
    int n = 0;
    while (n < owner->GetMediaCount() && owner->GetMediaEntry(n) != entry)
        ++n;
    if (n == owner->GetMediaCount())
        return;
    // An entry of a record not shown here has no row, so it is deleted directly and without
    // questions.
    if (owner != m_record) {
        owner->DeleteMediaEntry(n);
        markChanged();
        return;
    }
    // The edits in the panel may belong to a different entry than the one that goes, and
    // RemoveSelected drops whatever is not yet stored.
    StoreTitle();
    m_rebuilding = true;
    // Silent, so the panel is not loaded with an entry that is about to disappear.
    PicView->setCurrentRow(n);
    m_rebuilding = false;
    RemoveSelected(false);
}

// Removes the current row and its entry. With ask false the question about the link is skipped,
// but the one about deleting the file can still come.
void TMediaPage::RemoveSelected(bool ask)
{
    const int i = PicView->currentRow();
    if (i < 0)
        return;
    if (ask &&
        ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The panel's unsaved edits belong to the entry that goes: they go with it.
    m_shownIndex = -1;
    // Taking the item changes the current row; selectionChanged must not run while the list is one
    // entry shorter than the record.
    m_rebuilding = true;
    delete PicView->takeItem(i);
    m_rebuilding = false;
    if (m_record) {
        TMyData *link = m_record->GetMediaEntry(i);
        // Only a file the link holds itself; a link to a media record leaves the record's file.
        const bool ownFile = link && !(link->GetTag() == "OBJE" && link->ValueIsXref());
        // Read while entry i still exists; after DeleteMediaEntry the same index would name the
        // next entry.
        const QString path = ownFile ? PathAt(i) : QString();
        // The conditions below run in order and stop at the first that fails: the user is asked
        // only about a file that passed all the tests, and the error message appears only after a
        // yes whose deletion failed.
        const QString family = GetDataFileFullPath();
        // Only a file of the family's own media folder that nothing else links may go, and
        // only into the trash.
        if (!path.isEmpty() && !family.isEmpty() && !IsUrl(path) && !IsMailtoLink(path) &&
            IsSamePath(QFileInfo(path).absolutePath(), GetMediaFolderFor(family, false)) &&
            (!CurrentFamily().Database || CountMediaFileLinks(*CurrentFamily().Database, path) <= 1) &&
            ShowAppMessageBox(FormatLangTextStr("DeleteFileAlso", path),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES &&
            !DeleteFileWithUndo(path))
            ShowAppMessageBox(FormatLangTextStr("ToolCouldNotDelete", path), MB_ICONEXCLAMATION);
        // Dropping a link that held nothing does not count as a change. The test has to come
        // before the entry is deleted.
        if (link && !link->IsEmpty())
            markChanged();
        m_record->DeleteMediaEntry(i);
    }
    const int count = PicView->count();
    m_rebuilding = true;
    // The next entry moves up into the freed row: removing row 1 of 4 selects row 1 again,
    // removing row 3 selects row 2.
    PicView->setCurrentRow(count == 0 ? -1 : std::min(i, count - 1));
    m_rebuilding = false;
    // One call after list and record agree again; with m_shownIndex at -1 it stores nothing and
    // just loads the new row.
    selectionChanged();
    emit CountChanged(count);
    emit MediaChanged();
}

// The step has to be -1 or 1. The record swaps two entries while the list takes one item out and
// inserts it again, and the two agree for neighbours only.
void TMediaPage::MoveSelected(int step)
{
    const int i = PicView->currentRow();
    const int j = i + step;
    if (i < 0 || j < 0 || j >= PicView->count())
        return;
    // Must run before the swap, while m_shownIndex still names the entry the fields belong to.
    StoreTitle();
    if (m_record) {
        TMyData *first = m_record->GetMediaEntry(i);
        TMyData *second = m_record->GetMediaEntry(j);
        if (first && second)
            first->SwapPosition(second);
    }
    markChanged();
    m_shownIndex = -1;
    m_rebuilding = true;
    // The item is taken out and put back with its icon, so no thumbnail has to be read again.
    QListWidgetItem *item = PicView->takeItem(i);
    PicView->insertItem(j, item);
    PicView->setCurrentRow(j);
    m_rebuilding = false;
    selectionChanged();
    emit MediaChanged();
}

// Creates the record only when something is to be added, so just looking at the page leaves none
// behind. The result may still be null, and the next attempt then asks EnsureRecord again.
TMyData *TMediaPage::recordForAdding()
{
    if (!m_record && EnsureRecord)
        m_record = EnsureRecord();
    return m_record;
}

bool TMediaPage::linkFile(TMyData *record, const QString &path, const QString *title)
{
    // The count before adding is the index the new entry will have; title, row and LinkAdded all
    // use it.
    const int n = record->GetMediaCount();
    // The person's own media also take the file's date: the current person's record is linked
    // as the current person.
    TPerson *person = CurrentFamily().CurrentPerson;
    // A record that is the current person's own is passed as null, which makes AddMediaFile link
    // to that person.
    const bool toPerson = person && person->GetIndiNode() == record;
    if (!AddMediaFile(path, toPerson ? nullptr : record))
        return false;
    // Only the clipboard path passes a title; AddFiles passes null and leaves title and date as
    // AddMediaFile set them.
    if (title) {
        record->SetMediaTitleAt(n, *title);
        if (toPerson)
            record->SetMediaDateAt(n, QString()); // a clipboard picture has no date of its own
    }
    AppendEntry(n);
    markChanged();
    // The owner can refuse the new link. The entry is then removed again like any other, including
    // the possible question about its file, and does not count as added.
    if (LinkAdded && !LinkAdded(record, n, path)) {
        PicView->setCurrentRow(n);
        RemoveSelected(false);
        return false;
    }
    return true;
}

// Selects the last row. The direct call is needed when that row was already current and no signal
// came. It also runs when nothing was added, so both signals may come without a new entry.
void TMediaPage::afterAdding()
{
    if (PicView->count() > 0)
        PicView->setCurrentRow(PicView->count() - 1);
    selectionChanged();
    emit CountChanged(PicView->count());
    emit MediaChanged();
}

// A file that does not exist is reported and skipped, but a missing record ends the loop. Of three
// paths with one missing, 2 is returned if the other two can be linked.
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
        if (linkFile(record, path, nullptr))
            ++added;
    }
    afterAdding();
    return added;
}

QStringList TMediaPage::chooseFiles()
{
    QFileDialog dialog(window(), GetLangText("AddFile"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    // The kinds of files in the language shown; the picture files (the sixth) are chosen first.
    const QStringList filters = VclFilterToNameFilters(GetLangText("MediaFileFilter"));
    dialog.setNameFilters(filters);
    if (filters.size() > 5)
        dialog.selectNameFilter(filters.at(5));
    // The remembered folder may have been deleted or unplugged since; the configured picture
    // folder then takes its place.
    if (m_lastFolder.isEmpty() || !QDir(m_lastFolder).exists())
        m_lastFolder = Settings().Dateien.Bilder;
    if (!m_lastFolder.isEmpty())
        dialog.setDirectory(m_lastFolder);
    const QStringList files = ExecMultiFileDialog(dialog);
    // An empty result, as after cancelling, keeps the remembered folder.
    if (!files.isEmpty())
        m_lastFolder = QFileInfo(files.first()).absolutePath();
    return files;
}

// A picture on the clipboard goes first. The helper's answer decides: "." ends the action, a path
// is linked with its title, and an empty text leads to the file dialog.
void TMediaPage::PicAddClick()
{
    QString title;
    const QString saved = SaveClipboardPictureToMediaFolder(window(), &title);
    if (saved == QLatin1String("."))
        return;
    if (!saved.isEmpty()) {
        TWaitCursor wait;
        if (TMyData *record = recordForAdding())
            linkFile(record, saved, &title);
        afterAdding();
        return;
    }
    const QStringList files = chooseFiles();
    if (!files.isEmpty())
        AddFiles(files);
}

namespace
{
bool isPreviewPicture(const QString &path)
{
    // A picture behind a web link fails this test, so PicOpenPicClick hands it to the desktop
    // instead.
    return !path.isEmpty() && IsPictureFile(path) && !IsUrl(path) && !IsMailtoLink(path);
}

void showInPreview(QWidget *owner, const QString &path)
{
    const QRect frame = owner->frameGeometry();
    // ShowPicture takes top before left and height before width, the reverse of QRect's usual
    // order.
    PreviewForm()->ShowPicture(owner, path, frame.top(), frame.left(), frame.height(), frame.width());
}
} // namespace

void TMediaPage::PicOpenPicClick()
{
    const int i = PicView->currentRow();
    const QString path = PathAt(i);
    if (i < 0 || path.isEmpty())
        return;
    if (isPreviewPicture(path))
        showInPreview(window(), path);
    else
        OpenMediaWithDesktop(path);
}

// A single click merely updates a preview that is already open; opening one takes the button or a
// double click.
void TMediaPage::PicViewClick()
{
    const int i = PicView->currentRow();
    const QString path = i >= 0 ? PathAt(i) : QString();
    if (isPreviewPicture(path) && PreviewForm()->isVisible())
        showInPreview(window(), path);
}

bool TMediaPage::eventFilter(QObject *watched, QEvent *event)
{
    // The key does what the delete button would, and just when that button could be pressed.
    // Returning true keeps the list from handling the key too.
    if (watched == PicView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && PicDel->isEnabled() &&
        !PicDel->isHidden()) {
        PicDelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMediaPage::PicOpenPathClick()
{
    const QString path = PathAt(PicView->currentRow());
    if (path.isEmpty() || IsUrl(path) || IsMailtoLink(path))
        return;
    // The desktop has no common way to select a file in its folder: the folder opens.
    OpenMediaWithDesktop(QFileInfo(path).absolutePath());
}

// An AcceptsDrops function set by the owner replaces the check for modal windows entirely.
bool TMediaPage::takesDrops() const
{
    if (AcceptsDrops)
        return AcceptsDrops();
    // Not while another window of the program (a dialog, a manager) is modal above this one.
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == window();
}

void TMediaPage::dragEnterEvent(QDragEnterEvent *event)
{
    // Without accepting here, Qt sends no drop event. Whether the addresses are local files is
    // tested on dropping.
    if (event->mimeData()->hasUrls() && takesDrops())
        event->acceptProposedAction();
}

void TMediaPage::dropEvent(QDropEvent *event)
{
    // Asked again, because a modal window may have opened since the drag came in.
    if (!takesDrops())
        return;
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web addresses are skipped; a drop with nothing else ends below without being accepted.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    if (files.isEmpty())
        return;
    // Accepted before the files are added, since AddFiles may open message boxes and take a while.
    event->acceptProposedAction();
    // The questions and messages of the drop belong to this window, not the desktop's.
    TDropOwnerWindowScope owner(window());
    AddFiles(files);
}
