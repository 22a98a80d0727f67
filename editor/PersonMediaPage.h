// The person editor's media page: the media list of the person's record with the details of
// the selected entry (file name, folders, size, picture format, date) and the "Hauptbild"
// box that makes one picture the person's primary picture; and the small profile picture of
// the editor's top panel, with a placeholder drawn for the person's sex.
#pragma once

#include <QPixmap>
#include <QWidget>

class TEllipsisLabel;

class QCheckBox;
class QGroupBox;
class QLabel;
class TMediaPage;
class TPerson;

/// The size text and the format text of the details: the byte count ("NumBytes") and the
/// pixel size of a JPEG, PNG or TIFF file ("1200 x 2400"; empty when its header tells none),
/// else the extension with its dot; both "NotFound" for a missing file.
void MediaFileSizeTexts(const QString &path, QString &size, QString &format);
/// The placeholder of the profile picture for a sex (SexMale, SexFemale, anything else).
QPixmap ProfilePlaceholder(int sex, QSize size);
/// Marks the n-th media entry of the person (its own OBJE line) as the primary picture and
/// takes the mark from every other entry; false when nothing changed.
bool SetPrimaryMediaEntry(TPerson *person, int n, bool primary);

class TPersonMediaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TPersonMediaPage(QWidget *parent = nullptr);

    TMediaPage *Media = nullptr;
    QWidget *PicTopPanel = nullptr;
    QGroupBox *PicTopLeftPanel = nullptr;
    QGroupBox *PicTopRightPanel = nullptr;
    QCheckBox *cbPrimPic = nullptr;
    TEllipsisLabel *_PicFilename = nullptr;
    TEllipsisLabel *_PicPath1 = nullptr;
    TEllipsisLabel *_PicPath2 = nullptr;
    QLabel *_PicSize = nullptr;
    QLabel *_PicFormat = nullptr;

    /// Shows the person's media (null: none).
    void ShowPerson(TPerson *person);
    void Store();
    TPerson *Person() const { return m_person; }

signals:
    /// The primary picture may have changed (an entry added, removed, moved, marked, or its
    /// category changed).
    void PrimaryPictureMayChange();

private:
    void showEntry(int n);
    void primaryClicked(bool checked);

    TPerson *m_person = nullptr;
    bool m_settingBox = false;
};
