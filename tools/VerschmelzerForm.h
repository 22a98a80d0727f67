// The merge report: the persons others were merged into, the persons not merged and the
// persons whose joined values still need a look, with buttons to open a merged person, to
// check the joined values in the person editor and to save the report as a text file.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/DuplicateMerge.h"

#include <functional>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

class TVerschmelzerForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TVerschmelzerForm(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *VerschmolzenTab = nullptr;
    QLabel *VerschmolzenPersonLabel = nullptr;
    QListWidget *VerschmolzenList = nullptr;
    QPushButton *GoToButton = nullptr;
    QWidget *NichtVerschmolzenTab = nullptr;
    QLabel *NichtVerschmolzenPersonLabel = nullptr;
    QListWidget *NichtVerschmolzenList = nullptr;
    QWidget *NochPruefenTab = nullptr;
    QLabel *PruefPersonLabel = nullptr;
    QListWidget *ProtokollList = nullptr;
    /// The backup written before merging (data: the file name).
    QLabel *_BackupLabel = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Speichern = nullptr;
    QPushButton *Pruefen = nullptr;
    QFileDialog *VerschmelzReportSaveDialog = nullptr;

    /// Fills the lists and labels from a merge run.
    void Fill(const TDuplicateMergeReport &report);
    const TDuplicateMergeReport &Report() const { return m_report; }
    /// The proposed file name: the family file's name with " - " and the report's name.
    QString ProposedFileName() const;
    /// Writes the report through a temporary file; false with the reason on failure.
    bool SaveToFile(const QString &path, QString *error) const;

    void FormShow();
    void VerschmolzenListClick();
    void VerschmolzenListDblClick();
    void PruefenClick();
    void SpeichernClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDuplicateMergeReport m_report;
};

/// The window, made on first use and kept.
TVerschmelzerForm &VerschmelzerForm();

/// Opens the person editor on the person (modal); empty: "Prüfen..." is disabled and
/// "Gehe zu..." only shows the person in the navigator.
std::function<void(TPerson *person)> &OpenPersonEditorHook();
