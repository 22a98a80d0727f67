// The media list of one record, used by the person editor (the person's media, the media of a
// fact, a citation and a family) and by the record managers: the OBJE links of the record as
// thumbnails with their titles; adding files (open dialog, clipboard picture, dropped files),
// removing a link (and a file of the family's media folder that nothing else links, into the
// trash, when the user agrees), moving a link, editing its title, category and date, opening
// a file and its folder. Item n always stands for media entry n of the record.
#pragma once

#include <QSize>

class QBoxLayout;
class QLabel;
class QPushButton;
#include <QString>
#include <QStyle>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TAllData;
class TMyData;

/// The picture buttons of the managers: a flat button with the style's picture and a hint.
QToolButton *MakeManagerToolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                                   const QString &hint);
/// Entering any line edit or memo inside the container puts the caret at the end of its text
/// with nothing selected.
void PutCaretAtEndOnEntry(QWidget *container);
/// A push button of the managers' pages that Enter does not press (OK is the default).
QPushButton *MakeManagerPushButton(QWidget *parent, const char *name, const QString &text);
/// The closing row of a manager window, added to `outer`: the caption and the count (when
/// a count name is given), the help button, then OK (the default), Cancel and Apply.
struct TManagerButtonRow {
    QLabel *Caption = nullptr;
    QLabel *Count = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Uebernahme = nullptr;
};
TManagerButtonRow AddManagerButtonRow(QWidget *form, QBoxLayout *outer, QWidget *help,
                                      const QString &caption = QString(), const char *countName = nullptr);

/// How many media links of the family (FILE lines anywhere) point at the file, found as the
/// open family file finds it.
int CountMediaFileLinks(const TAllData &data, const QString &path);

class TMediaPage : public QWidget
{
    Q_OBJECT
public:
    /// The controls are named with the prefix ("Fact" gives FactPicAdd, _FactPicTitle,
    /// FactPicCategoryCB ...), so several lists can live in one form.
    explicit TMediaPage(QWidget *parent = nullptr, const QString &prefix = QString());

    QListWidget *PicView = nullptr; ///< object name "_<prefix>PicView": one item per link
    QWidget *PicInfo = nullptr;
    QLabel *PicTitleLabel = nullptr;
    QLineEdit *_PicTitle = nullptr;
    QComboBox *CategoryBox =
        nullptr; ///< item 0 no category, item i media type i - 1; hidden unless switched on
    QLabel *PicDateLabel = nullptr;
    QLineEdit *_PicDate = nullptr; ///< hidden unless switched on
    QToolButton *PicOpenPic = nullptr;
    QToolButton *PicOpenPath = nullptr;
    QToolButton *PicAdd = nullptr;
    QToolButton *PicDel = nullptr;
    QToolButton *PicUp = nullptr;
    QToolButton *PicDown = nullptr;
    QToolButton *PicCopy = nullptr; ///< hidden unless switched on

    /// Gives the record links are added to, making it when there is none yet (null: none).
    std::function<TMyData *()> EnsureRecord;
    /// Called after the n-th link of the record was added for the file (the owner's own steps);
    /// false takes the link away again.
    std::function<bool(TMyData *record, int n, const QString &path)> LinkAdded;
    /// Marks what was changed (default: the open family's data).
    std::function<void()> MarkChanged;
    /// Whether dropped files are taken now (default: unless another window is modal above this one).
    std::function<bool()> AcceptsDrops;

    /// Shows the links of the record (null: none); the first item selected.
    void ShowRecord(TMyData *record);
    void Clear() { ShowRecord(nullptr); }
    TMyData *Record() const { return m_record; }
    /// Writes the typed title, date and the chosen category into the link they were typed for.
    void StoreTitle();
    void SetCategoryBoxVisible(bool on);
    void SetDateVisible(bool on);
    void SetCopyVisible(bool on);
    /// Thumbnails of `size` pixels square in cells of `grid`.
    void SetThumbnailSize(int size, QSize grid);
    int Count() const;
    int CurrentIndex() const;
    void SelectEntry(int n);
    /// The found path of entry n (empty when the file is found nowhere).
    QString PathAt(int n) const;
    /// Appends the item of entry n of the record (after a link was added from outside).
    void AppendEntry(int n);

    // ---- the commands
    void PicAddClick();
    /// Removes the selected link; with `ask` after the question "RemoveLink".
    void RemoveSelected(bool ask);
    void PicDelClick() { RemoveSelected(true); }
    /// Removes this media entry of the shown record without a question (a link moved
    /// elsewhere); an entry of another record is removed from its owner.
    void RemoveEntry(TMyData *entry);
    void MoveSelected(int step);
    void PicOpenPicClick();
    void PicOpenPathClick();
    /// A click on an entry: a picture goes into the preview window while that is open.
    void PicViewClick();
    /// Links the files in this order after the copy rules; returns how many were added.
    int AddFiles(const QStringList &paths);

signals:
    /// The number of links changed (the tab shows whether there are any).
    void CountChanged(int count);
    /// Entry n (-1 none) is now shown in the information panel.
    void EntryShown(int n);
    /// A link was added, removed or moved, or its category changed.
    void MediaChanged();
    void CopyClicked();

protected:
    /// The Delete key on the list removes the selected entry (as its remove button).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool takesDrops() const;
    void selectionChanged();
    void showDetails();
    void updateButtons();
    void markChanged();
    void afterAdding();
    QStringList chooseFiles();
    TMyData *recordForAdding();
    /// Links the file, appends its item; a clipboard picture brings its typed title.
    bool linkFile(TMyData *record, const QString &path, const QString *title);

    TMyData *m_record = nullptr;
    int m_shownIndex = -1;
    int m_thumbSize = 64;
    QString m_lastFolder;
    bool m_rebuilding = false;
};
