// The import report window: what the last GEDCOM or CSV import noticed, in five
// pages of lines, with the switch that shows it after every GEDCOM import and
// the command that saves the report as a text file.
#pragma once

#include "foundation/ui/TntForm.h"

#include <functional>

class QCheckBox;
class QFileDialog;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

/// Shows the lists of `ImportReport()`. Two ways to show it: modally as the
/// full window (exec), with the check box and the options button, after an
/// import or from the menu; or through `ShowReport`, without them (the CSV
/// import's summary).
class TGedcomFehlerForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TGedcomFehlerForm(QWidget *parent = nullptr);

    /// Empties the report's lists (before every open).
    void ClearReport();
    /// Hides the check box and the options button and shows the window modally;
    /// closing it makes both visible again.
    int ShowReport();

    /// Opens the options dialog on its GEDCOM page (installed by the main window).
    std::function<void()> OpenGedcomOptions;

    void OKClick();
    /// Escape acts as OK.
    void reject() override;
    void ShowGRCheckBoxClick();
    void OptionenClick();
    /// Asks for a file (proposing the name of the file the report is about, else of the family
    /// file, with " - Import.txt")
    /// and saves the report there; offers to open the written file.
    void SpeichernClick();
    /// What showing does: centre, fill the pages, show those that hold lines.
    void FormShow();

    QTabWidget *PageControl1 = nullptr;
    QWidget *Allgemein = nullptr;
    QWidget *Ignoriert = nullptr;
    QWidget *Ersetzt = nullptr;
    QWidget *Uebernommen = nullptr;
    QWidget *Sonstiges = nullptr;
    QListWidget *AllgemeinList = nullptr;
    QListWidget *IgnoriertList = nullptr;
    QListWidget *ErsetztList = nullptr;
    QListWidget *UebernommenList = nullptr;
    QListWidget *SonstigesList = nullptr;
    QPushButton *Optionen = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Speichern = nullptr;
    QCheckBox *ShowGRCheckBox = nullptr;
    QFileDialog *GedcomReportSaveDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    /// The caption's close box: the check box stays in memory only.
    void closeEvent(QCloseEvent *event) override;

private:
    QListWidget *addPage(QWidget *&page, const char *pageName, const char *listName, const QString &caption);
    void restoreControls();
};

/// The program's import report window, made on first use.
TGedcomFehlerForm &GedcomFehlerForm();
