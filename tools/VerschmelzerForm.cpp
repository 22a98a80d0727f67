/*
 * Shows the outcome of a merge run in three tabs and leads from there to the persons concerned.
 * Fill copies the report into the window and has to run before it is shown, because FormShow sets
 * the buttons from the filled lists. The row of a merged line is also the index of its person in
 * the kept report, which is how the list's clicks find whom to open. Checking runs a person search
 * and opens the editor on the first hit, while saving writes text made from the kept report, not
 * from the lists.
 */
#include "tools/VerschmelzerForm.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FileBackups.h"
#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Protokoll.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/SearchRun.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kVerschmelzerFormHelpTopic = 429;

// Builds one report page and hands its label and list back through the reference parameters, so
// the caller's fields are set in the same call. The page gets a QVBoxLayout, which the constructor
// relies on when it adds a button row.
QWidget *tab(QTabWidget *pages, const char *name, const char *caption, QLabel *&label, QListWidget *&list)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    label = new QLabel(page);
    list = new QListWidget(page);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

void fillList(QListWidget *list, const QStringList &lines)
{
    list->clear();
    list->addItems(lines);
    // The width follows from the texts, so it is worked out after the new lines are in.
    UpdateListBoxScrollWidth(list);
}

TMainForm *mainForm()
{
    return qobject_cast<TMainForm *>(MainForm());
}
} // namespace

std::function<void(TPerson *)> &OpenPersonEditorHook()
{
    // A static inside the function exists from the first call on, so the hook can be set before
    // any window is made.
    static std::function<void(TPerson *)> hook;
    return hook;
}

TVerschmelzerForm::TVerschmelzerForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("VerschmelzerForm"));
    setWindowTitle(QStringLiteral("Zusammenführung"));
    SetHelpContext(kVerschmelzerFormHelpTopic);
    resize(520, 420);

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    VerschmolzenTab =
        tab(PageControl1, "VerschmolzenTab", "zusammengeführt", VerschmolzenPersonLabel, VerschmolzenList);
    NichtVerschmolzenTab = tab(PageControl1, "NichtVerschmolzenTab", "nicht zusammengeführt",
                               NichtVerschmolzenPersonLabel, NichtVerschmolzenList);
    NochPruefenTab = tab(PageControl1, "NochPruefenTab", "noch zu prüfen", PruefPersonLabel, ProtokollList);
    VerschmolzenPersonLabel->setObjectName(QStringLiteral("VerschmolzenPersonLabel"));
    VerschmolzenList->setObjectName(QStringLiteral("VerschmolzenList"));
    NichtVerschmolzenPersonLabel->setObjectName(QStringLiteral("NichtVerschmolzenPersonLabel"));
    NichtVerschmolzenList->setObjectName(QStringLiteral("NichtVerschmolzenList"));
    PruefPersonLabel->setObjectName(QStringLiteral("PruefPersonLabel"));
    ProtokollList->setObjectName(QStringLiteral("ProtokollList"));
    GoToButton = new QPushButton(QStringLiteral("&Gehe zu..."), VerschmolzenTab);
    GoToButton->setObjectName(QStringLiteral("GoToButton"));
    auto *goTo = new QHBoxLayout;
    goTo->addStretch(1);
    goTo->addWidget(GoToButton);
    // The cast holds because tab() gave this page a QVBoxLayout; another layout there would make
    // it invalid.
    static_cast<QVBoxLayout *>(VerschmolzenTab->layout())->addLayout(goTo);
    layout->addWidget(PageControl1, 1);
    _BackupLabel = new QLabel(this);
    _BackupLabel->setObjectName(QStringLiteral("_BackupLabel"));
    _BackupLabel->setWordWrap(true);
    _BackupLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_BackupLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton());
    Pruefen = new QPushButton(QStringLiteral("Prüfen..."), this);
    Pruefen->setObjectName(QStringLiteral("Pruefen"));
    Speichern = new QPushButton(QStringLiteral("Speichern..."), this);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    buttons->addWidget(Pruefen);
    buttons->addWidget(Speichern);
    buttons->addStretch(1);
    OK = new QPushButton(QStringLiteral("&Schließen"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    buttons->addWidget(OK);
    layout->addLayout(buttons);

    VerschmelzReportSaveDialog =
        NewReportSaveDialog(this, "VerschmelzReportSaveDialog", QStringLiteral("Bericht speichern"));

    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(VerschmolzenList, &QListWidget::itemSelectionChanged, this,
            &TVerschmelzerForm::VerschmolzenListClick);
    connect(VerschmolzenList, &QListWidget::itemDoubleClicked, this,
            &TVerschmelzerForm::VerschmolzenListDblClick);
    // Button and double click share one handler. It goes by the selection, so it needs no item
    // passed to it.
    connect(GoToButton, &QPushButton::clicked, this, &TVerschmelzerForm::VerschmolzenListDblClick);
    connect(Pruefen, &QPushButton::clicked, this, &TVerschmelzerForm::PruefenClick);
    connect(Speichern, &QPushButton::clicked, this, &TVerschmelzerForm::SpeichernClick);
    PrepareForm(this);
}

void TVerschmelzerForm::Fill(const TDuplicateMergeReport &report)
{
    // The copy keeps the person pointers for later clicks, so those persons must stay alive as
    // long as the report can be used.
    m_report = report;
    fillList(VerschmolzenList, report.Merged);
    fillList(NichtVerschmolzenList, report.NotMerged);
    fillList(ProtokollList, report.StillToCheck);
    VerschmolzenPersonLabel->setText(MergeReportCountLabel(int(report.Merged.size())));
    NichtVerschmolzenPersonLabel->setText(MergeReportCountLabel(int(report.NotMerged.size())));
    // This count comes from the report and not from the list size, as one person can account for
    // several lines: two persons with five lines are counted as 2.
    PruefPersonLabel->setText(MergeReportCountLabel(report.StillToCheckPersons));
    _BackupLabel->setText(
        report.BackupFile.isEmpty() ? QString() : FormatLangTextStr("MergeBackupWritten", report.BackupFile));
    _BackupLabel->setVisible(!report.BackupFile.isEmpty());
}

void TVerschmelzerForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

// Puts the window back to its starting state at each showing, since the same window serves one
// merge run after another.
void TVerschmelzerForm::FormShow()
{
    PageControl1->setCurrentWidget(VerschmolzenTab);
    VerschmolzenList->clearSelection();
    VerschmolzenList->setCurrentItem(nullptr);
    // Set here outright, because clearing an already empty selection sends no signal that would
    // disable the button.
    GoToButton->setEnabled(false);
    // Checking needs both something to check and an editor to do it in. The state is not worked
    // out again until the next showing.
    Pruefen->setEnabled(ProtokollList->count() > 0 && bool(OpenPersonEditorHook()));
    Pruefen->setVisible(PageControl1->indexOf(NochPruefenTab) >= 0);
    OK->setFocus();
}

void TVerschmelzerForm::VerschmolzenListClick()
{
    GoToButton->setEnabled(!VerschmolzenList->selectedItems().isEmpty());
}

void TVerschmelzerForm::VerschmolzenListDblClick()
{
    const QList<QListWidgetItem *> selected = VerschmolzenList->selectedItems();
    if (selected.isEmpty())
        return;
    // value() gives null for a row without a person, and the handler then stops before anything
    // moves.
    TPerson *person = m_report.MergedPersons.value(VerschmolzenList->row(selected.first()));
    if (!person)
        return;
    // The navigator goes to the person first, so it already stands there when the editor opens.
    // Without a main window only the current person of the family is moved.
    if (TMainForm *form = mainForm()) {
        form->ShowPerson(person);
        form->UpdateMenuStates();
    } else {
        CurrentFamily().MoveCurrentPerson(person);
    }
    if (const auto &editor = OpenPersonEditorHook())
        editor(person);
}

// Finds the persons with joined values through the ordinary search, which collects its hits in the
// family's person group. Just the first hit is opened here. When nothing is found, the report
// stays open.
void TVerschmelzerForm::PruefenClick()
{
    // Values the merge could not make one are joined by " ; ": the search finds the persons
    // that hold such a value, with the search options the user set.
    if (TAllData *db = CurrentFamily().Database) {
        // The search terms belong to the database, so this single term takes the place of whatever
        // terms were there before.
        db->SearchTerms.clear();
        db->SearchTerms.append({QStringLiteral(" ; "), false});
    }
    SearchPersonsIntoGroup(CurrentFamily(), true, false);
    TPersonGroupNode *first = CurrentFamily().PersonGroupHead;
    // The chain is walked back to its start, because the group's head pointer need not stand on
    // the first node. An empty group leaves null here.
    while (first && first->Prev)
        first = first->Prev;
    if (!first || !first->Person)
        return;
    CurrentFamily().MoveCurrentPerson(first->Person);
    if (const auto &editor = OpenPersonEditorHook())
        editor(first->Person);
    // The group is emptied only after the editor call, because the person is read from one of its
    // nodes until then.
    ClearPersonGroup(CurrentFamily());
    accept();
}

// Cuts off the last extension together with its dot before adding the report's name. With
// "Huber.x.dat" the suffix "dat" has 3 characters, so 11 - 3 - 1 = 7 characters remain: "Huber.x".
// A name without an extension is taken whole.
QString TVerschmelzerForm::ProposedFileName() const
{
    const QString family = ExtractNamePart(CurrentFamilyFileName());
    const QString suffix = QFileInfo(family).suffix();
    const QString base = suffix.isEmpty() ? family : family.left(family.size() - suffix.size() - 1);
    return base + QStringLiteral(" - ") + GetLangText("MeltTogether") + QStringLiteral(".txt");
}

bool TVerschmelzerForm::SaveToFile(const QString &path, QString *error) const
{
    // The text is built afresh from the kept report, so a file can be written without the window
    // ever having been shown.
    const QByteArray bytes = WideToAnsiOrUtf8(DuplicateMergeReportText(m_report));
    return WriteBytesSafely(path, bytes, 0, error);
}

void TVerschmelzerForm::SpeichernClick()
{
    // The dialog helper gets the writing as a callback and calls it with a path; the reason for a
    // failure travels back through the error pointer.
    SaveReportThroughDialog(*VerschmelzReportSaveDialog, ProposedFileName(), "MergeReportNotSaved",
                            [this](const QString &path, QString *error) { return SaveToFile(path, error); });
}

TVerschmelzerForm &VerschmelzerForm()
{
    // The main window owns the form and deletes it with itself. QPointer then turns null and the
    // next call makes a new form, where a plain pointer would be left dangling.
    static QPointer<TVerschmelzerForm> form;
    if (!form)
        form = new TVerschmelzerForm(MainForm());
    return *form;
}
