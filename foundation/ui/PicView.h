// The picture viewer of persons: a window as large as the main window that shows one picture
// at a time with buttons to the first, previous, next and last picture. Its caller chooses one
// of three modes before showing it modally:
// - person list: PersList holds every person with pictures (MenuPanel shown); the viewer steps
//   from person to person, and "Gehe zu ..." makes the chosen person the current one (result
//   Accepted);
// - editor: the pictures of the current person as the person editor lists them;
// - single file: SingleFile names the one file to show.
// The persons are reached through PicViewServices(), filled in by the units that own them.
#pragma once

#include "foundation/ui/TntForm.h"
#include <QColor>

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitterHandle;
class QTimer;
class TPerson;
class TTntExtendedImage;
class TWhisperSplitter;

/// What the viewer asks of the persons and the person editor. Empty entries count as "no
/// pictures", "no person" and the like.
struct TPicViewServices {
    std::function<int(TPerson *)> countPictures;                  ///< TPerson::CountPictures
    std::function<int(TPerson *, int picture)> pictureMediaIndex; ///< TPerson::GetPictureMediaIndex
    std::function<QString(TPerson *, int media)> mediaFilePath;   ///< where the file was found
    std::function<QString(TPerson *, int media)> mediaTitle;
    std::function<QString(TPerson *, int media)> mediaFileName; ///< without folder
    std::function<QString(TPerson *)> fullNameSurnameFirst;
    std::function<TPerson *()> currentPerson;
    std::function<void(TPerson *)> setCurrentPerson;
    std::function<int()> editorPictureCount;   ///< entries of the person editor's picture list
    std::function<QColor()> editorWindowColor; ///< background of file icons; white when empty
};

/// The process-wide services.
TPicViewServices &PicViewServices();

class TPicViewForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPicViewForm(QWidget *parent = nullptr);

    /// The person whose pictures are shown.
    TPerson *ViewPerson = nullptr;
    /// The shown picture among the person's pictures (0-based); -1 in single-file mode.
    int PictureIndex = 0;
    /// The one file of single-file mode; emptied whenever the window closes.
    QString SingleFile;

    /// Adds a person to the person list.
    void AddPerson(const QString &text, TPerson *person);
    /// Shows or hides the person list (MenuPanel with its splitter bar).
    void SetPersonListMode(bool on);
    bool IsPersonListMode() const;

    /// Shows the picture at the index (below 0: SingleFile).
    void ShowPictureAt(int index);
    /// The file that is shown (found path, web address or SingleFile); empty for none.
    QString ShownFile() const { return m_shownFile; }

    // Components (object names as the language file knows them).
    QFrame *MenuPanel = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *GoButton = nullptr;
    QFrame *Panel2 = nullptr;
    QListWidget *PersList = nullptr;
    TWhisperSplitter *BasicSplitter = nullptr;
    QSplitterHandle *Splitter = nullptr; ///< the bar between the picture and the person list
    QFrame *LeftPanel = nullptr;
    QFrame *MainPanel = nullptr;
    QLabel *PicturePanel = nullptr;
    TTntExtendedImage *BigPicture = nullptr;
    QFrame *BottomPanel = nullptr;
    QFrame *ButtonPanel = nullptr;
    TTntExtendedImage *SBtnZZZurueck = nullptr;
    TTntExtendedImage *SBtnZurueck = nullptr;
    TTntExtendedImage *SBtnVor = nullptr;
    TTntExtendedImage *SBtnVVVor = nullptr;
    TTntExtendedImage *SBtnCancel = nullptr;

public slots:
    void SBtnZZZurueckClick();
    void SBtnZurueckClick();
    void SBtnVorClick();
    void SBtnVVVorClick();
    void SBtnCancelClick();
    void GoButtonClick();
    void PersListClick();
    void PersListDblClick();
    void BigPictureClick();
    /// Centres the button row in the bottom panel.
    void FormPaint();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    TTntExtendedImage *MakeButton(const char *name, int glyph, const QString &hint);
    TPerson *PersonAt(int row) const;
    void SelectRow(int row);
    int PictureCountOf(TPerson *person) const;
    void ShowFile(const QString &file);

    QString m_shownFile;
    QTimer *m_reloadTimer = nullptr;
};
