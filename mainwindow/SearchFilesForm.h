// The data-file finder: looks for family files on the computer's fixed and network drives,
// lists each with date, size, person count, kind and folder, and hands the chosen one back.
#pragma once

#include "foundation/ui/TntForm.h"
#include "mainwindow/FileFinder.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TSearchFilesForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TSearchFilesForm(QWidget *parent = nullptr);
    ~TSearchFilesForm() override;

    QLabel *FileLabel = nullptr;
    QLabel *_FileCount = nullptr;
    QLabel *_LastFile = nullptr;
    QTreeWidget *FileList = nullptr;
    QGroupBox *FileTypes = nullptr;
    QCheckBox *WzhFiles = nullptr;
    QCheckBox *GedFiles = nullptr;
    QCheckBox *BakFiles = nullptr;
    QPushButton *Start = nullptr;
    QPushButton *Stop = nullptr;
    QPushButton *OpenFile = nullptr;
    QPushButton *Close = nullptr;
    QProgressBar *Progress = nullptr;

    /// The folders walked (built once; tests put their own).
    QStringList SearchRoots;
    /// The file the user chose; emptied each time the dialog is shown.
    QString SelectedFileName;
    /// The order chosen by the column headers; kept between searches.
    int SortColumn = 0;
    bool SortDescending = false;

    void StartClick();
    void StopClick();
    void OpenFileClick();
    /// True while a walk runs.
    bool Searching() const { return m_thread != nullptr; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void AddFoundFile(int generation, const TFoundFamilyFile &file);
    void WalkEnded(int generation);
    /// Interrupts the running walk and waits for it; its later reports are ignored.
    void EndWalk();
    void FileListDblClick();
    void KindsClicked();

    QPointer<TSearchThread> m_thread;
    int m_generation = 0;
};

/// The one finder of the program, made on first use.
TSearchFilesForm &SearchFilesForm();
/// Shows the finder modally; the chosen file, or empty when the user chose none.
QString ChooseFamilyFileOnComputer();
