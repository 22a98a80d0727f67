// The media page of the record managers: the OBJE links of one record as thumbnails with
// their titles; adding files (open dialog, clipboard picture, dropped files), removing a link
// (and a file of the family's media folder, into the trash, when the user agrees), moving a
// link, editing its title, opening a file and its folder. Every change goes into the record
// at once. The place manager uses it as it is; the source manager switches its category box on.
#pragma once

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
class TMyData;

/// The picture buttons of the managers: a flat button with the style's picture and a hint.
QToolButton *MakeManagerToolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                                   const QString &hint);
/// Entering any line edit or memo inside the container puts the caret at the end of its text
/// with nothing selected.
void PutCaretAtEndOnEntry(QWidget *container);
/// A push button of the managers' pages that Enter does not press (OK is the default).
QPushButton *MakeManagerPushButton(QWidget *parent, const char *name, const QString &text);

class TMediaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TMediaPage(QWidget *parent = nullptr);

    QListWidget *PicView = nullptr; ///< object name "_PicView": one item per link
    QWidget *PicInfo = nullptr;
    QLabel *PicTitleLabel = nullptr;
    QLineEdit *_PicTitle = nullptr;
    QComboBox *CategoryBox = nullptr; ///< the media category; hidden unless switched on
    QToolButton *PicOpenPic = nullptr;
    QToolButton *PicOpenPath = nullptr;
    QToolButton *PicAdd = nullptr;
    QToolButton *PicDel = nullptr;
    QToolButton *PicUp = nullptr;
    QToolButton *PicDown = nullptr;

    /// Gives the record links are added to, making it when there is none yet (null: none).
    std::function<TMyData *()> EnsureRecord;
    /// Called after the n-th link of the record was added for the file (the owner's own steps).
    std::function<void(TMyData *record, int n, const QString &path)> LinkAdded;

    /// Shows the links of the record (null: none); nothing selected beyond the first item.
    void ShowRecord(TMyData *record);
    void Clear() { ShowRecord(nullptr); }
    TMyData *Record() const { return m_record; }
    /// Writes a typed title into the link it was typed for.
    void StoreTitle();
    void SetCategoryBoxVisible(bool on);
    int Count() const;

    // ---- the commands
    void PicAddClick();
    void PicDelClick();
    void MoveSelected(int step);
    void PicOpenPicClick();
    void PicOpenPathClick();
    /// Links the files in this order after the copy rules; returns how many were added.
    int AddFiles(const QStringList &paths);

signals:
    /// The number of links changed (the tab shows whether there are any).
    void CountChanged(int count);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void appendItem(int n);
    void selectionChanged();
    void showDetails();
    void updateButtons();
    QString pathAt(int n) const;
    QStringList chooseFiles();
    TMyData *recordForAdding();

    TMyData *m_record = nullptr;
    int m_shownIndex = -1;
    QString m_lastFolder;
    bool m_rebuilding = false;
};
