/*
 * Shows the report of a GEDCOM import on five tabbed lists and can save it to a file. The text
 * belongs to ImportReport(); the lists are only copies, filled again by FormShow each time the
 * program shows the window. GedcomFehlerForm() hands out one shared form, so whatever a call
 * changes on it must be put back, as ShowReport does with the controls it hides. The check box
 * decides whether the report appears by itself after loading, and the way the window is closed
 * decides how that answer is stored.
 */
#include "mainwindow/GedcomFehlerForm.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"
#include "foundation/AppFolders.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Protokoll.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kHelpTopic = 4151;

// The report's lines as the list shows them, one line of text an entry: an entry of line breaks
// alone ("\n\n" between the parts) is one blank line, an entry of several lines is split.
QStringList shownLines(const QStringList &lines)
{
    QStringList shown;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            shown << QString();
        else
            shown << line.split(u'\n');
    }
    return shown;
}

} // namespace

TGedcomFehlerForm::TGedcomFehlerForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("GedcomFehlerForm"));
    setWindowTitle(QStringLiteral("Import Bericht"));
    setModal(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    resize(620, 440);
    SetHelpContext(kHelpTopic);

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    // The order of these calls is the order of the tabs. Each call sets the page member through
    // its reference and returns the list, and FormShow needs both.
    AllgemeinList = addPage(Allgemein, "Allgemein", "AllgemeinList", QStringLiteral("Allgemein"));
    IgnoriertList = addPage(Ignoriert, "Ignoriert", "IgnoriertList", QStringLiteral("Ignoriert"));
    ErsetztList = addPage(Ersetzt, "Ersetzt", "ErsetztList", QStringLiteral("Anpassungen"));
    UebernommenList = addPage(Uebernommen, "Uebernommen", "UebernommenList", QStringLiteral("Übernommen"));
    SonstigesList = addPage(Sonstiges, "Sonstiges", "SonstigesList", QStringLiteral("Sonstiges"));

    ShowGRCheckBox =
        new QCheckBox(QStringLiteral("Gedcom Import Bericht automatisch nach dem Laden zeigen"), this);
    ShowGRCheckBox->setObjectName(QStringLiteral("ShowGRCheckBox"));
    layout->addWidget(ShowGRCheckBox);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton());
    Optionen = new QPushButton(QStringLiteral("Optionen..."), this);
    Optionen->setObjectName(QStringLiteral("Optionen"));
    // Otherwise the button would become the dialog's default while focused, and Enter would open
    // the options.
    Optionen->setAutoDefault(false);
    buttons->addWidget(Optionen);
    buttons->addStretch();
    // Must come before the connections below, which use Speichern and OK.
    AddSaveAndOkButtons(this, buttons, Speichern, OK);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, &TGedcomFehlerForm::OKClick);
    connect(Speichern, &QPushButton::clicked, this, &TGedcomFehlerForm::SpeichernClick);
    connect(Optionen, &QPushButton::clicked, this, &TGedcomFehlerForm::OptionenClick);
    // clicked comes from the user's action, not from setChecked, so FormShow can fill the box
    // without writing the setting.
    connect(ShowGRCheckBox, &QCheckBox::clicked, this, &TGedcomFehlerForm::ShowGRCheckBoxClick);

    // Created once and kept for the life of the form, so it remembers its last filter and folder;
    // SpeichernClick sets them afresh.
    GedcomReportSaveDialog =
        NewReportSaveDialog(this, "GedcomReportSaveDialog", QStringLiteral("Bericht speichern"));

    PrepareForm(this);
}

// Builds one page holding a single list. The layouts and the tab widget own what is created here
// through Qt's parent relation, so nothing needs deleting by hand.
QListWidget *TGedcomFehlerForm::addPage(QWidget *&page, const char *pageName, const char *listName,
                                        const QString &caption)
{
    page = new QWidget(PageControl1);
    page->setObjectName(QString::fromLatin1(pageName));
    auto *layout = new QVBoxLayout(page);
    auto *list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(listName));
    list->setUniformItemSizes(false);
    QFont font = list->font();
    font.setFamily(QStringLiteral("Arial"));
    list->setFont(font);
    layout->addWidget(list);
    PageControl1->addTab(page, caption);
    return list;
}

void TGedcomFehlerForm::ClearReport()
{
    // Empties both the report and its copies on screen. The tabs keep their visibility until the
    // next FormShow.
    ImportReport().ClearReport();
    for (QListWidget *list : {AllgemeinList, IgnoriertList, ErsetztList, UebernommenList, SonstigesList})
        list->clear();
}

// Shows the report without the automatic-display box and the options button. exec() returns only
// after the window is closed, so the controls are restored for the next user of the shared form.
// OKClick still stores the hidden box, which holds what FormShow read from the setting.
int TGedcomFehlerForm::ShowReport()
{
    ShowGRCheckBox->setVisible(false);
    Optionen->setVisible(false);
    const int result = exec();
    restoreControls();
    return result;
}

void TGedcomFehlerForm::restoreControls()
{
    ShowGRCheckBox->setVisible(true);
    Optionen->setVisible(true);
}

void TGedcomFehlerForm::OKClick()
{
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, ShowGRCheckBox->isChecked());
    accept();
}

void TGedcomFehlerForm::ShowGRCheckBoxClick()
{
    // Takes effect at once, so the choice is already in Settings() even if the window is closed
    // without passing through OKClick.
    Settings().Allgemein.ShowGedcomReport = ShowGRCheckBox->isChecked();
}

void TGedcomFehlerForm::OptionenClick()
{
    // The callback is set from outside and may be empty; the button then does nothing.
    if (OpenGedcomOptions)
        OpenGedcomOptions();
}

void TGedcomFehlerForm::SpeichernClick()
{
    // The dialog is reused, so without this the filter of the previous save would still be
    // selected.
    GedcomReportSaveDialog->selectNameFilter(GedcomReportSaveDialog->nameFilters().value(0));
    const QString folder = GetOutputFolder();
    if (!folder.isEmpty())
        GedcomReportSaveDialog->setDirectory(folder);
    // The file named by the report comes first; the open family's name serves only when the report
    // has none.
    const QString reported = ImportReport().FileName;
    GedcomReportSaveDialog->selectFile(
        ImportReportFileName(reported.isEmpty() ? DataFileName(CurrentFamily()) : reported));
    const QString path = ExecFileDialog(*GedcomReportSaveDialog);
    if (path.isEmpty())
        return;
    // Override cursors are stacked, so each one set needs its restore. A return added between the
    // two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = ImportReport().SaveToFile(path);
    QApplication::restoreOverrideCursor();
    // A file that cannot be written ends the save without a word.
    if (saved)
        AskAndOpenOutputFile(path);
}

void TGedcomFehlerForm::FormShow()
{
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    const TImportReport &report = ImportReport();
    // Pairs each page and list with its lines in the report. The lines are references, so the
    // report must not be cleared while the loop runs. If only IgnoriertList has entries, two tabs
    // show: "Allgemein" and "Ignoriert".
    const struct {
        QWidget *page;
        QListWidget *list;
        const QStringList &lines;
    } pages[] = {{Allgemein, AllgemeinList, report.AllgemeinList},
                 {Ignoriert, IgnoriertList, report.IgnoriertList},
                 {Ersetzt, ErsetztList, report.ErsetztList},
                 {Uebernommen, UebernommenList, report.UebernommenList},
                 {Sonstiges, SonstigesList, report.SonstigesList}};
    for (const auto &p : pages) {
        p.list->clear();
        p.list->addItems(shownLines(p.lines));
        // Each entry as wide as its line (the entries are not of one size): none is cut, and the
        // list scrolls sideways to the widest.
        p.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // "Allgemein" always shows; the other pages only with lines.
        PageControl1->setTabVisible(PageControl1->indexOf(p.page), p.page == Allgemein || !p.lines.isEmpty());
    }
    // Comes after the tabs are shown or hidden, so the form opens on the one page that is sure to
    // be visible, whichever was open last time.
    PageControl1->setCurrentWidget(Allgemein);
    ShowGRCheckBox->setChecked(ShowAgain(TShowAgainFlag::ShowGedcomReport));
    OK->setFocus();
}

void TGedcomFehlerForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Refilling then would move the window and jump back to the first page.
    if (!event->spontaneous())
        FormShow();
}

// Reached by Esc. It is treated like OK: the answer is stored and the result is Accepted.
void TGedcomFehlerForm::reject()
{
    OKClick();
}

// Closing from the title bar ends with Rejected. QDialog's own handler would call reject(), which
// here leads to OKClick and Accepted, so the base class is not called and done() is used directly.
void TGedcomFehlerForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    done(QDialog::Rejected);
}

TGedcomFehlerForm &GedcomFehlerForm()
{
    // The main form owns the window as its parent. When the window is destroyed with it, the
    // QPointer turns null and the next call builds a new one, where a plain pointer would dangle.
    static QPointer<TGedcomFehlerForm> form;
    if (!form) {
        form = new TGedcomFehlerForm(MainForm());
        // Set once for each form built. The options window lives only for the call and starts on
        // its GEDCOM page, with the active window as its parent.
        form->OpenGedcomOptions = [] {
            TOptionenForm options(QApplication::activeWindow());
            options.StartPageIndex = int(TOptionenPage::Gedcom);
            options.exec();
        };
    }
    return *form;
}
