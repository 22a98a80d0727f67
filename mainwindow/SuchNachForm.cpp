/*
 * Shows the dialog for text search, word list, replace and identifier search, and carries out what
 * the user confirmed. Execute drives it: FormShow sets the options from the settings, OKClick
 * writes them back together with the family's search terms and the replace texts, and Execute then
 * runs the search that fits the page left open. The hits arrive in the family's person group, from
 * which the first is opened in the person editor, or the texts are replaced. The search calls are
 * given only the family, so the terms have to be stored before they run.
 */
#include "mainwindow/SuchNachForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/SuchlisteForm.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "model/SearchRun.h"
#include "model/SearchTerms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// The person editor's start pages (its FStartPage values) that a search hit leads to.
constexpr int kPageNone = 0;
constexpr int kPageParents = 2;
constexpr int kPagePartners = 3;
constexpr int kPageNotes = 6;
constexpr int kPageSources = 7;
constexpr int kPageMedia = 8;
constexpr int kPageTasks = 9;
constexpr int kPageFacts = 10;

constexpr int kHelpSearch = 451;
constexpr int kHelpReplace = 453;
constexpr int kHelpIdentifier = 455;

QPointer<TSuchNachForm> &formSlot()
{
    // Shared by SuchNachForm and ReleaseSuchNachForm. The QPointer turns null when the form is
    // deleted, whether by the release or together with its parent, the main window.
    static QPointer<TSuchNachForm> form;
    return form;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(360);
    return edit;
}

QWidget *page(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *widget = new QWidget(tabs);
    widget->setObjectName(QString::fromLatin1(name));
    tabs->addTab(widget, caption);
    return widget;
}

/// The node of the person's data whose tag is the first of its kind at level 1.
bool isFirstOfTag(const TMyData *node)
{
    // A node without a parent is a whole record and does not count as first of its kind.
    const TMyData *parent = node->GetParent();
    return parent && parent->FindChild(node->GetTag()) == node;
}

/// The file filter of a language text "Description|*.ext": the description with its patterns.
QString dialogFilter(const char *key)
{
    // A text like "Words (*.sb)|*.sb" gives "Words (*.sb)", the form QFileDialog expects for a
    // name filter.
    return GetLangText(key).section(u'|', 0, 0);
}

} // namespace

// Chooses the editor page for a search hit from the tag of the level 1 node above it. The caller's
// node is changed on the way: a hit at level 4 is replaced by its ancestor at level 2, and a hit
// below a media entry by the level 1 entry itself. Without a person or a node the answer is
// kPageNone and nothing is changed.
int SearchHitStartPage(TPerson *person, TMyData *&node)
{
    if (!node || !person)
        return kPageNone;
    while (node->GetLevel() > 2 && node->GetParent())
        node = node->GetParent();
    // A second pointer climbs on to level 1 for the page choice, while node keeps the finer place
    // for the editor.
    TMyData *fact = node;
    while (fact->GetLevel() > 1 && fact->GetParent())
        fact = fact->GetParent();
    const TMyData *record = fact->GetRoot();
    const QByteArray &tag = fact->GetTag();
    if (tag == "FAMC")
        return kPageParents;
    // This stands before the family test, so a task inside a family record opens the task page and
    // not the partner page.
    if (tag == "_TODO")
        return kPageTasks;
    // The record counts too: a NOTE at level 1 of a FAM record leads to the partners and not to
    // the notes page.
    if (tag == "FAM" || tag == "FAMS" || (record && record->GetTag() == "FAM"))
        return kPagePartners;
    // A second NOTE at level 1 is not the first of its tag and falls through to the facts page;
    // sources are treated the same way.
    if (tag == "NOTE" && isFirstOfTag(fact))
        return kPageNotes;
    if (tag == "SOUR" && isFirstOfTag(fact))
        return kPageSources;
    if (tag == "OBJE") {
        node = fact;
        return kPageMedia;
    }
    return kPageFacts;
}

TSuchNachForm::TSuchNachForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("SuchNachForm"));
    setWindowTitle(QStringLiteral("Suchen und Ersetzen"));
    SetHelpContext(kHelpSearch);
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);

    SuchSeite = page(PageControl, "SuchSeite", QStringLiteral("Suchen"));
    auto *search = new QVBoxLayout(SuchSeite);
    Suchbegriff = lineEdit(SuchSeite, "Suchbegriff");
    search->addWidget(Suchbegriff);
    alleWoerter = new QRadioButton(QStringLiteral("alle Wörter (UND-Verknüpfung)"), SuchSeite);
    alleWoerter->setObjectName(QStringLiteral("alleWoerter"));
    einesderWoerter = new QRadioButton(QStringLiteral("eines der Wörter (ODER-Verknüpfung)"), SuchSeite);
    einesderWoerter->setObjectName(QStringLiteral("einesderWoerter"));
    genauerText = new QRadioButton(QStringLiteral("genauer Text"), SuchSeite);
    genauerText->setObjectName(QStringLiteral("genauerText"));
    genauerText->setChecked(true);
    PhonetischeSuche = checkBox(SuchSeite, "PhonetischeSuche", QStringLiteral("Phonetische Suche"));
    CompleteField =
        checkBox(SuchSeite, "CompleteField", QStringLiteral("Übereinstimmung im kompletten Datenfeld"));
    // The casts give the list one element type, which cannot be deduced from a mix of radio
    // buttons and check boxes.
    for (QWidget *w : {static_cast<QWidget *>(alleWoerter), static_cast<QWidget *>(einesderWoerter),
                       static_cast<QWidget *>(genauerText), static_cast<QWidget *>(PhonetischeSuche),
                       static_cast<QWidget *>(CompleteField)})
        search->addWidget(w);
    search->addStretch(1);

    SuchlistSeite = page(PageControl, "SuchlistSeite", QStringLiteral("Suchliste"));
    auto *list = new QHBoxLayout(SuchlistSeite);
    SWListe = new QPlainTextEdit(SuchlistSeite);
    SWListe->setObjectName(QStringLiteral("SWListe"));
    list->addWidget(SWListe, 1);
    auto *listButtons = new QVBoxLayout;
    Laden = new QPushButton(QStringLiteral("&Laden..."), SuchlistSeite);
    Laden->setObjectName(QStringLiteral("Laden"));
    Speichern = new QPushButton(QStringLiteral("&Speichern..."), SuchlistSeite);
    Speichern->setObjectName(QStringLiteral("Speichern"));
    listButtons->addWidget(Laden);
    listButtons->addWidget(Speichern);
    listButtons->addStretch(1);
    list->addLayout(listButtons);

    ErsetzSeite = page(PageControl, "ErsetzSeite", QStringLiteral("Ersetzen"));
    auto *replace = new QFormLayout(ErsetzSeite);
    Suchwoerter = lineEdit(ErsetzSeite, "Suchwoerter");
    Ersetzwoerter = lineEdit(ErsetzSeite, "Ersetzwoerter");
    auto *searchLabel = new QLabel(QStringLiteral("Suchen nach:"), ErsetzSeite);
    searchLabel->setObjectName(QStringLiteral("SuchwoerterLabel"));
    auto *replaceLabel = new QLabel(QStringLiteral("Ersetzen durch:"), ErsetzSeite);
    replaceLabel->setObjectName(QStringLiteral("ErsetzwoerterLabel"));
    replace->addRow(searchLabel, Suchwoerter);
    replace->addRow(replaceLabel, Ersetzwoerter);

    KennzeichenSeite = page(PageControl, "KennzeichenSeite", QStringLiteral("Kennzeichen"));
    auto *identifier = new QVBoxLayout(KennzeichenSeite);
    KennzeichenText = lineEdit(KennzeichenSeite, "KennzeichenText");
    identifier->addWidget(KennzeichenText);
    KennzeichenGroup = new TRadioGroup(QStringLiteral("Aktiviertes Kennzeichen"), KennzeichenSeite);
    KennzeichenGroup->setObjectName(QStringLiteral("KennzeichenGroup"));
    // The position of an entry is the stored value: OKClick writes the index to NoAfterName, so
    // the third entry is kept as 2. Reordering the entries would change the meaning of settings
    // already saved.
    KennzeichenGroup->SetItems({QStringLiteral("kein Kennzeichen"),
                                QStringLiteral("Internes Personenkennzeichen (RIN)"),
                                QStringLiteral("Benutzerdefinierte ID (REFN)")});
    SuchbegriffGroup = new TRadioGroup(QStringLiteral("Suchbegriff"), KennzeichenSeite);
    SuchbegriffGroup->setObjectName(QStringLiteral("SuchbegriffGroup"));
    SuchbegriffGroup->SetColumns(2);
    // Stored by position as well, as 0 to 3 in KzOptions.
    SuchbegriffGroup->SetItems({QStringLiteral("beliebig"), QStringLiteral("am Anfang"),
                                QStringLiteral("komplett"), QStringLiteral("am Ende")});
    identifier->addWidget(KennzeichenGroup);
    identifier->addWidget(SuchbegriffGroup);
    identifier->addStretch(1);

    Suchliste = checkBox(this, "Suchliste", QStringLiteral("Trefferliste vorab anzeigen"));
    GeschlosseneGruppe = checkBox(this, "GeschlosseneGruppe", QStringLiteral("geschlossene Personengruppe"));
    layout->addWidget(Suchliste);
    layout->addWidget(GeschlosseneGruppe);
    auto *row = new QHBoxLayout;
    Optionen = new QPushButton(QStringLiteral("O&ptionen..."), this);
    Optionen->setObjectName(QStringLiteral("Optionen"));
    row->addWidget(Optionen);
    layout->addLayout(row);
    // Supplies the OK button, so it has to run before the connection below.
    AddOkCancelRow(row, OK, Abbruch);

    connect(OK, &QPushButton::clicked, this, &TSuchNachForm::OKClick);
    connect(Optionen, &QPushButton::clicked, this, &TSuchNachForm::OptionenClick);
    connect(Laden, &QPushButton::clicked, this, &TSuchNachForm::LadenClick);
    connect(Speichern, &QPushButton::clicked, this, &TSuchNachForm::SpeichernClick);
    // Connected after the pages are in place, because adding the first tab already emits
    // currentChanged.
    connect(PageControl, &QTabWidget::currentChanged, this, &TSuchNachForm::PageControlChange);
    LetTabLeaveMemos(this);
    PrepareForm(this);
}

// Turns typed text into search terms. As a complete phrase "Anna Maria" stays one term, since only
// line breaks divide it; otherwise it gives the two terms "Anna" and "Maria". Empty text gives an
// empty list either way.
QStringList TSuchNachForm::SplitSearchText(const QString &text, bool completePhrase)
{
    if (completePhrase)
        return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    // Blanks and control characters separate words; runs of them give no empty words.
    static const QRegularExpression separators(QStringLiteral("[ \\x{0}-\\x{1f}\\x{7f}-\\x{9f}]+"));
    // A no-break space (U+00A0) lies just outside these ranges, so words joined by one stay
    // together.
    return text.split(separators, Qt::SkipEmptyParts);
}

void TSuchNachForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // A show event from the window system, such as restoring a minimised window, must not
    // overwrite what the user has already set.
    if (!event->spontaneous())
        FormShow();
}

// Sets the options from the settings at each showing and then picks the page and the focus. The
// typed texts are not touched, so they are still there the next time, selected and ready to be
// typed over.
void TSuchNachForm::FormShow()
{
    CenterOnMainForm(this);
    const TSearchSettings &search = Settings().Search;
    genauerText->setChecked(search.CompletePhrase);
    // Unchecking the exact-text button has no effect while it is the checked one of its group.
    // Checking one of the other two is what really clears it.
    if (!search.CompletePhrase)
        (search.MinOneTerm ? einesderWoerter : alleWoerter)->setChecked(true);
    CompleteField->setChecked(search.CompleteField);
    PhonetischeSuche->setChecked(search.Phonetic);
    Suchliste->setChecked(Settings().Allgemein.SuchlisteVorab);
    GeschlosseneGruppe->setChecked(Settings().Allgemein.GeschlosseneSuchgruppe);
    SuchbegriffGroup->SetItemIndex(search.KzOptions);
    KennzeichenGroup->SetItemIndex(Settings().Textbausteine.NoAfterName);

    // The identifier search offers no replace, so the flag overrides what Execute was given.
    if (ShowIdentifierPage)
        SearchOnly = true;
    setWindowTitle(GetLangText(ShowIdentifierPage ? "Search" : "SearchAndReplace"));
    PageControl->setTabVisible(PageControl->indexOf(ErsetzSeite), !ShowIdentifierPage);
    // Identifier and replace calls force their own page. A plain search stays on the text or word
    // list page if one of them was open last, and goes to the text page otherwise.
    QWidget *active = PageControl->currentWidget();
    if (ShowIdentifierPage)
        active = KennzeichenSeite;
    else if (!SearchOnly)
        active = ErsetzSeite;
    else if (active != SuchSeite && active != SuchlistSeite)
        active = SuchSeite;
    PageControl->setCurrentWidget(active);
    // setCurrentWidget emits nothing when the page is already current, so the help topic is set
    // directly.
    PageControlChange();
    if (active == SuchSeite) {
        Suchbegriff->setFocus();
        Suchbegriff->selectAll();
    } else if (active == SuchlistSeite) {
        SWListe->setFocus();
    } else if (active == KennzeichenSeite) {
        KennzeichenText->setFocus();
        KennzeichenText->selectAll();
    } else {
        Suchwoerter->setFocus();
        Suchwoerter->selectAll();
    }
}

void TSuchNachForm::PageControlChange()
{
    QWidget *active = PageControl->currentWidget();
    SetHelpContext(active == ErsetzSeite        ? kHelpReplace
                   : active == KennzeichenSeite ? kHelpIdentifier
                                                : kHelpSearch);
}

void TSuchNachForm::done(int result)
{
    // The identifier mode lasts for one showing, whichever way the dialog closes. Execute
    // therefore looks at the current page afterwards and not at this flag.
    ShowIdentifierPage = false;
    TTntForm::done(result);
}

// Stores the terms, options and replace texts before accepting, because Execute starts the search
// as soon as the dialog has closed.
void TSuchNachForm::OKClick()
{
    QWidget *active = PageControl->currentWidget();
    QStringList terms;
    if (active == SuchlistSeite) {
        // Each line is a term as it stands, whatever the radio buttons on the search page say.
        terms = SWListe->toPlainText().split(u'\n');
    } else {
        const QString text = active == SuchSeite     ? Suchbegriff->text()
                             : active == ErsetzSeite ? Suchwoerter->text()
                                                     : KennzeichenText->text();
        // The radio buttons of the search page also decide how the texts of the replace and
        // identifier pages are split.
        terms = SplitSearchText(text, genauerText->isChecked());
    }
    if (TAllData *db = CurrentFamily().Database) {
        // The new terms take the place of the earlier ones and stay with the family, where
        // SearchAgainCommand looks for them.
        db->SearchTerms.clear();
        for (const QString &term : std::as_const(terms))
            db->SearchTerms.append({term, false});
    }
    TSearchSettings &search = Settings().Search;
    search.CompletePhrase = genauerText->isChecked();
    search.MinOneTerm = einesderWoerter->isChecked();
    search.CompleteField = CompleteField->isChecked();
    search.Phonetic = PhonetischeSuche->isChecked();
    Settings().Allgemein.SuchlisteVorab = Suchliste->isChecked();
    Settings().Allgemein.GeschlosseneSuchgruppe = GeschlosseneGruppe->isChecked();
    // Kept outside the dialog, because ConfirmReplaceInAllData and ReplaceInAllData read the texts
    // from there.
    ReplaceTexts() = {Suchwoerter->text(), Ersetzwoerter->text()};
    // This has to be compared before the setting is overwritten below; afterwards the two would be
    // equal and the cached captions would stay as they were.
    if (KennzeichenGroup->GetItemIndex() != Settings().Textbausteine.NoAfterName)
        NaviRenderCache().InvalidateNaviMainCaptions();
    // A negative index, meaning no selection, is stored as 0, the first entry.
    search.KzOptions = qMax(0, SuchbegriffGroup->GetItemIndex());
    Settings().Textbausteine.NoAfterName = qMax(0, KennzeichenGroup->GetItemIndex());
    SaveSettings();
    accept();
}

void TSuchNachForm::OptionenClick()
{
    TSearchSettings &search = Settings().Search;
    search.CompletePhrase = genauerText->isChecked();
    // With the exact text chosen, neither word button is checked, so the earlier choice between
    // all words and one word is left alone here.
    if (!search.CompletePhrase)
        search.MinOneTerm = einesderWoerter->isChecked();
    TOptionenForm options(this);
    options.StartPageIndex = int(TOptionenPage::Suche);
    if (options.exec() != QDialog::Accepted)
        return;
    if (!search.CompletePhrase)
        (search.MinOneTerm ? einesderWoerter : alleWoerter)->setChecked(true);
}

void TSuchNachForm::LadenClick()
{
    // A cancelled or failed load leaves the box as it is. After a good one the lines are taken
    // from the family's search terms and not from the file.
    if (!LoadSearchWordList())
        return;
    QStringList lines;
    if (const TAllData *db = CurrentFamily().Database)
        for (const TSearchTerm &term : db->SearchTerms)
            lines.append(term.Text);
    SWListe->setPlainText(lines.join(u'\n'));
}

void TSuchNachForm::SpeichernClick()
{
    if (TAllData *db = CurrentFamily().Database) {
        // SaveSearchWordList works on the family's search terms and not on the box, so the lines
        // have to be moved there first.
        db->SearchTerms.clear();
        const QStringList lines = SWListe->toPlainText().split(u'\n');
        for (const QString &line : lines)
            db->SearchTerms.append({line, false});
    }
    SaveSearchWordList();
}

// Shows the dialog, runs the search for the page open at OK, and goes on to the hit list, the
// replacing or the editor. A cancel leaves before anything is searched, while a search without
// hits still refreshes the navigator at the end.
void TSuchNachForm::Execute(bool searchOnly)
{
    TOpenFamily &family = CurrentFamily();
    if (!family.PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return;
    }
    SearchOnly = searchOnly;
    if (exec() != QDialog::Accepted)
        return;
    // Lets the closed dialog vanish and the windows repaint before the search keeps this thread
    // busy.
    QApplication::processEvents();
    const bool onReplacePage = PageControl->currentWidget() == ErsetzSeite;
    const int hits = PageControl->currentWidget() == KennzeichenSeite ? RunIdentifierSearch(CurrentFamily())
                                                                      : RunSearch(CurrentFamily());
    if (hits > 0) {
        RewindPersonGroup(CurrentFamily());
        TSuchlisteForm &hitList = SuchlisteForm();
        hitList.AllesErsetzen->setEnabled(true);
        hitList.AllesErsetzen->setVisible(onReplacePage);
        // A plain search without the hit list goes straight to the first hit. A replace without
        // the list leaves this false, so it changes the texts and opens no editor. With the list,
        // its result alone decides.
        bool go = !onReplacePage;
        if (Suchliste->isChecked())
            go = hitList.exec() == QDialog::Accepted;
        else if (onReplacePage)
            ReplaceAllHits(hits);
        if (go && family.PersonGroupHead) {
            // Read before the group is cleared, because the head node is not available afterwards.
            TPerson *person = family.PersonGroupHead->Person;
            family.MoveCurrentPerson(person);
            // A closed group keeps its hits during the editor call and is cleared after it.
            if (!GeschlosseneGruppe->isChecked())
                ClearPersonGroup(CurrentFamily());
            OpenHit(person);
        }
        // Reached on each way through the hits, so none are left in the group for the next
        // command.
        ClearPersonGroup(CurrentFamily());
    }
    TMainForm *main = MainWindow();
    if (main && main->NavigatorPanel && main->NavigatorPanel->isVisible()) {
        // When nobody is current, the default start person steps in so that the navigator has
        // someone to show.
        if (!family.CurrentPerson)
            family.MoveCurrentPerson(FindDefaultStartPerson(family.PersonChainHead));
        // A replace can change the text of many persons, so the cached texts are dropped before
        // the navigator is drawn again.
        if (onReplacePage)
            NaviRenderCache().InvalidateAllNaviTexts();
        main->ShowPerson(family.CurrentPerson);
    }
}

void TSuchNachForm::OpenHit(TPerson *person)
{
    TMyData *node = person ? person->FindSearchMatchNode(Settings().Search.AllFields) : nullptr;
    // This stays a statement of its own because the call also moves node. Inside the argument list
    // below, the order of evaluation would be open and the editor could get the old node.
    const int startPage = SearchHitStartPage(person, node);
    if (EditorHooks().EditPersonAt)
        EditorHooks().EditPersonAt(person, startPage, node);
    if (TMainForm *main = MainWindow())
        main->UpdateMenuStates();
}

void TSuchNachForm::ReplaceAllHits(int)
{
    if (ConfirmReplaceInAllData())
        ReplaceInAllData();
}

bool ConfirmReplaceInAllData()
{
    // Nothing is changed before the user has seen how many places the replace changes.
    const TReplaceTexts &texts = ReplaceTexts();
    const int places = CountReplacePlaces(CurrentFamily(), texts.Search, texts.Replacement);
    // With nothing to change the user is told the count 0 and is not asked.
    if (places == 0) {
        ShowAppMessage(FormatLangTextInt("NumberOfReplacedTerms", 0));
        return false;
    }
    const QString question = FormatLangTextIntStrStr("ReplaceInXPlaces", places, texts.Search, texts.Replacement);
    // No is the default button, so pressing Enter without reading replaces nothing.
    return ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ReplaceInAllData()
{
    // Override cursors are stacked, so this needs exactly one restore, and it comes before the
    // closing message so that the box does not show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count =
        ReplaceInGroupAndPlaces(CurrentFamily(), ReplaceTexts().Search, ReplaceTexts().Replacement);
    QApplication::restoreOverrideCursor();
    if (TMainForm *main = MainWindow())
        main->UpdateCaption();
    ShowAppMessage(FormatLangTextInt("NumberOfReplacedTerms", count));
}

TSuchNachForm &SuchNachForm()
{
    QPointer<TSuchNachForm> &form = formSlot();
    if (!form)
        form = new TSuchNachForm(MainWindow());
    return *form;
}

void ReleaseSuchNachForm()
{
    // Deleting a null pointer does nothing, so this may be called without a dialog or twice. The
    // slot turns null by itself, and a later SuchNachForm call builds a new form.
    delete formSlot().data();
}

// ---- word lists ------------------------------------------------------------------------------

bool LoadSearchWordList()
{
    QFileDialog dialog(MainWindow(), GetLangText("LoadSearchWords"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({dialogFilter("SbFilter"), dialogFilter("AllFilter")});
    dialog.setDirectory(Settings().Dateien.Suchbegriffe);
    const QString path = ExecFileDialog(dialog);
    if (path.isEmpty())
        return false;
    return LoadSearchWordListFile(CurrentFamily(), path);
}

void SaveSearchWordList()
{
    const TAllData *db = CurrentFamily().Database;
    if (!db || db->SearchTerms.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoMatchFound"), MB_ICONEXCLAMATION);
        return;
    }
    const QString &last = LastSearchWordListFile();
    const QString wordFolder = Settings().Dateien.Suchbegriffe;
    QString folder = wordFolder;
    // The dialog opens where the last list was kept if that is not the usual folder: with D:/Words
    // set and E:/Old/b.sb used last, it starts in E:/Old.
    if (!last.isEmpty() && QFileInfo(last).absolutePath() != QDir(wordFolder).absolutePath())
        folder = QFileInfo(last).absolutePath();
    const QString family = CurrentFamily().CurrentFileName;
    // An open family Meier.wzh proposes Meier.sb; only the last extension is dropped, so
    // Meier.2.wzh gives Meier.2.sb.
    const QString proposal =
        family.isEmpty() ? QString() : QFileInfo(family).completeBaseName() + QStringLiteral(".sb");
    // Refusing to overwrite brings the dialog up again; a cancel there or a save ends the loop.
    for (;;) {
        QFileDialog dialog(MainWindow(), GetLangText("SaveSearchWords"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The name can still change after the dialog closes, so its own question could be about
        // the wrong file. The check below asks about the final path.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters({dialogFilter("SbFilter")});
        dialog.setDefaultSuffix(QStringLiteral("sb"));
        dialog.setDirectory(folder);
        if (!proposal.isEmpty())
            dialog.selectFile(proposal);
        QString path = ExecFileDialog(dialog);
        if (path.isEmpty())
            return;
        // Another extension is exchanged: list.txt becomes list.sb in the same folder, while
        // list.SB is left as typed.
        if (!path.endsWith(QLatin1String(".sb"), Qt::CaseInsensitive))
            path = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".sb");
        if (QFileInfo::exists(path) && ShowAppMessageBox(FormatLangTextStr("OverwriteFile", path),
                                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            continue;
        SaveSearchWordListFile(CurrentFamily(), path);
        return;
    }
}
