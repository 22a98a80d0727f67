// Form translation and language switching: a test window put into German and
// English from language files, back and forth; the list rules; data controls
// left alone; windows built later; the language menu; the switch steps.
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"

#include "foundation/IniValues.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/Tips.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageSwitchSteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

namespace
{

// Writes small language files to a temporary folder, builds a window of many control kinds,
// switches the language and compares what the controls show. An object name is the key that ties a
// control to its lines in the [TestForm] section, so the names set in the constructor must match
// these texts. The fixture sets the language folder and builds the window first; switchTo() then
// sets the current name and id and starts the switch, which has to find the window by itself. Gaps
// and differences between the files bring out the rules for lists, fallback and kept texts.
const QByteArray GermanFile = R"([General]
LangName=Deutsch
LangID=1031
[$CONSTANTS]
Shift=Umschalt
Ctrl=Strg
Alt=Alt
GEDCOM.ABT=ca.,circa
[TestForm]
$CAPTION=Testfenster
Label1=Beschriftung
Button1=&Knopf
Button1.Hint=Drückt den Knopf
Box1=Rahmen
CheckBox1=Mit Häkchen
Radio1=Auswahl
Radio1.0=eins
Radio1.1=zwei
Radio1.2=drei
Combo1.0=Rot
Combo1.1=Grün
Combo1.2=Blau
Combo1.3=Gelb
List1.0=Erster
List1.1=Zweiter
Page1=Seite eins
Page2=Seite zwei
FileMenu=&Datei
OpenAction=&Öffnen...
OpenAction.Hint=Öffnet eine Datei
Columns.0=Name
Columns.1=Geboren
Grid.0.Text=Ort
Grid.0.Hint=Wo es war
Memo1=Notizfeld
Tips1.Headline=Wussten Sie schon ...
Tips1.0=Erster Tipp
SaveDialog=Liste speichern
SaveDialog.Filter=Textdatei (*.txt)|*.txt|Alle Dateien|*.*
Inner=Innen
Tree1.0=Wurzel
Tree1.1=Ast
)";

// Differs from the German file where the list rules show: Radio1 has a fourth item, Combo1 has
// only two and Tree1 has a third node. Neither file has a text for Label2, List1.2 or Columns.2.
const QByteArray EnglishFile = R"([General]
LangName=English
LangID=1033
[$CONSTANTS]
Shift=Shift
Ctrl=Ctrl
Alt=Alt
GEDCOM.ABT=abt.,about
[TestForm]
$CAPTION=Test window
Label1=Caption
Button1=&Button
Button1.Hint=Presses the button
Box1=Frame
CheckBox1=With a tick
Radio1=Choice
Radio1.0=one
Radio1.1=two
Radio1.2=three
Radio1.3=four
Combo1.0=Red
Combo1.1=Green
List1.0=First
List1.1=Second
Page1=Page one
Page2=Page two
FileMenu=&File
OpenAction=&Open...
OpenAction.Hint=Opens a file
Columns.0=Name
Columns.1=Born
Grid.0.Text=Place
Grid.0.Hint=Where it was
Memo1=Notes
Tips1.Headline=Did you know ...
Tips1.0=First tip
SaveDialog=Save list
SaveDialog.Filter=Text file (*.txt)|*.txt|All files|*.*
Inner=Inside
Tree1.0=Root
Tree1.1=Branch
Tree1.2=Leaf
)";

// Named like the German file on purpose (the menu shows the file title after it).
const QByteArray FrenchFile = R"([General]
LangName=Deutsch
LangID=1036
[$CONSTANTS]
Ctrl=Ctrl
[TestForm]
Label2=Étiquette
)";

// A window designed in German, as every window of the program is.
class TestForm : public QDialog
{
public:
    // Assigns every pointer member and gives the controls the names used as keys. The objects hang
    // below the window as Qt children, so they are deleted with it and no destructor is needed.
    TestForm()
    {
        setObjectName(QStringLiteral("TestForm"));
        setWindowTitle(QStringLiteral("Testfenster"));
        auto *layout = new QVBoxLayout(this);
        // The layout belongs to the window, so adding a widget also makes the window its parent.
        // The result is a plain QWidget, hence the casts at the calls.
        const auto add = [layout](QWidget *w, const char *name) {
            w->setObjectName(QLatin1String(name));
            layout->addWidget(w);
            return w;
        };
        Label1 = static_cast<QLabel *>(add(new QLabel(QStringLiteral("Beschriftung")), "Label1"));
        Label2 = static_cast<QLabel *>(add(new QLabel(QStringLiteral("Zweite Beschriftung")), "Label2"));
        Button1 = static_cast<QPushButton *>(add(new QPushButton(QStringLiteral("&Knopf")), "Button1"));
        Button1->setToolTip(QStringLiteral("Drückt den Knopf"));
        Box1 = static_cast<QGroupBox *>(add(new QGroupBox(QStringLiteral("Rahmen")), "Box1"));
        CheckBox1 = static_cast<TCheckGroupBox *>(
            add(new TCheckGroupBox(QStringLiteral("Mit Häkchen")), "CheckBox1"));
        Radio1 = static_cast<TRadioGroup *>(add(new TRadioGroup(QStringLiteral("Auswahl")), "Radio1"));
        Radio1->SetItems({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
        Combo1 = static_cast<QComboBox *>(add(new QComboBox, "Combo1"));
        Combo1->addItems(
            {QStringLiteral("Rot"), QStringLiteral("Grün"), QStringLiteral("Blau"), QStringLiteral("Gelb")});
        // Selects the last of four items. English has only two, so this selection cannot survive
        // the first switch.
        Combo1->setCurrentIndex(3);
        List1 = static_cast<QListWidget *>(add(new QListWidget, "List1"));
        // The third entry has no line in either file and must keep its German text in both
        // languages.
        List1->addItems({QStringLiteral("Erster"), QStringLiteral("Zweiter"), QStringLiteral("Dritter")});
        Tabs = static_cast<QTabWidget *>(add(new QTabWidget, "Tabs"));
        // The tab caption is looked up under the name of the page, not under that of the tab
        // widget, so the pages need names of their own.
        Page1 = new QWidget;
        Page1->setObjectName(QStringLiteral("Page1"));
        Page2 = new QWidget;
        Page2->setObjectName(QStringLiteral("Page2"));
        Tabs->addTab(Page1, QStringLiteral("Seite eins"));
        Tabs->addTab(Page2, QStringLiteral("Seite zwei"));
        FileMenu = new QMenu(QStringLiteral("&Datei"), this);
        FileMenu->setObjectName(QStringLiteral("FileMenu"));
        OpenAction = FileMenu->addAction(QStringLiteral("&Öffnen..."));
        OpenAction->setObjectName(QStringLiteral("OpenAction"));
        Columns = static_cast<QTreeWidget *>(add(new QTreeWidget, "Columns"));
        // The file's numbered texts go to the header here, while those of Tree1 go to its nodes.
        // The third column has no text in the files and stays as it is.
        Columns->setHeaderLabels(
            {QStringLiteral("Name"), QStringLiteral("Geboren"), QStringLiteral("Gestorben")});
        Tree1 = static_cast<QTreeWidget *>(add(new QTreeWidget, "Tree1"));
        Tree1->setHeaderHidden(true);
        auto *root = new QTreeWidgetItem(Tree1, QStringList{QStringLiteral("Wurzel")});
        // A nested node: the text Tree1.1 arrives only if the numbering goes below the top level.
        new QTreeWidgetItem(root, QStringList{QStringLiteral("Ast")});
        Grid = static_cast<QTableView *>(add(new QTableView, "Grid"));
        // The view does not take ownership of its model, so the model is made a child of the view.
        // It has no rows, since only the header is translated.
        GridModel = new QStandardItemModel(0, 1, Grid);
        GridModel->setHorizontalHeaderLabels({QStringLiteral("Ort")});
        Grid->setModel(GridModel);
        Memo1 = static_cast<QPlainTextEdit *>(add(new QPlainTextEdit(QStringLiteral("Notizfeld")), "Memo1"));
        Tips1 = new TTntTips(this);
        Tips1->setObjectName(QStringLiteral("Tips1"));
        Tips1->SetTips({QStringLiteral("Erster Tipp")});
        SaveDialog = new QFileDialog(this, QStringLiteral("Liste speichern"));
        SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
        // The files hold pairs of name and pattern split by a bar. "Alle Dateien|*.*" becomes
        // "Alle Dateien (*.*)", while "Textdatei (*.txt)|*.txt" already shows its pattern and does
        // not get it twice.
        SaveDialog->setNameFilters({QStringLiteral("Textdatei (*.txt)")});

        // Data: a label the program fills, and a panel whose controls are data too.
        _Data = static_cast<QLabel *>(add(new QLabel(QStringLiteral("Anna Muster")), "_Data"));
        auto *dataPanel = add(new QWidget, "_DataPanel");
        // Has the same name and text as the label in the unnamed container below, so only the
        // parent can explain why this one stays "Innen" in English.
        DataInner = new QLabel(QStringLiteral("Innen"), dataPanel);
        DataInner->setObjectName(QStringLiteral("Inner"));
        // A container without a name: its named controls are translated.
        auto *plain = add(new QWidget, "");
        PlainInner = new QLabel(QStringLiteral("Innen"), plain);
        PlainInner->setObjectName(QStringLiteral("Inner"));
    }

    // None of these pointers owns its object; they are valid as long as the window lives.
    QLabel *Label1, *Label2, *_Data, *DataInner, *PlainInner;
    QPushButton *Button1;
    QGroupBox *Box1;
    TCheckGroupBox *CheckBox1;
    TRadioGroup *Radio1;
    QComboBox *Combo1;
    QListWidget *List1;
    QTabWidget *Tabs;
    QWidget *Page1, *Page2;
    QMenu *FileMenu;
    QAction *OpenAction;
    QTreeWidget *Columns, *Tree1;
    QTableView *Grid;
    QStandardItemModel *GridModel;
    QPlainTextEdit *Memo1;
    TTntTips *Tips1;
    QFileDialog *SaveDialog;
};

QStringList comboItems(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items.append(c->itemText(i));
    return items;
}

QStringList listItems(const QListWidget *l)
{
    QStringList items;
    for (int i = 0; i < l->count(); ++i)
        items.append(l->item(i)->text());
    return items;
}

// Visits parents before their children, so nested nodes appear in the flat list too; the header is
// not part of it.
QStringList treeTexts(QTreeWidget *t)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        texts.append((*it)->text(0));
    return texts;
}

// Gives each test fresh language files and a fresh window in the German design. The window is
// declared last and so would be destroyed before the folders, even without the reset in TearDown.
class FormTranslation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // language files.
        ASSERT_TRUE(m_languages.isValid());
        wzhtest::FolderSandbox::write(m_languages.filePath("German.lng"), GermanFile);
        wzhtest::FolderSandbox::write(m_languages.filePath("English.lng"), EnglishFile);
        wzhtest::FolderSandbox::write(m_languages.filePath("French.lng"), FrenchFile);
        SetLangFileFolder(m_languages.path());
        ClearLangConstants();
        // Built without PrepareForm(), so it shows the design until a switch reaches it as an
        // existing window.
        form = std::make_unique<TestForm>();
    }
    void TearDown() override
    {
        form.reset();
        // Translator, files, folder and constants are program-wide. Left in place, they would
        // translate the window that another test expects to see in its design.
        SetFormTranslator({});
        SetFormLanguageFiles(nullptr);
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    // Sets the current name and id before the switch and does so even when the switch then fails.
    // The result is false when there is no file for the language.
    static bool switchTo(const char *language, int id)
    {
        SetCurrentLanguageName(language);
        SetCurrentLangId(id);
        return SwitchLanguage(QLatin1String(language));
    }

    wzhtest::FolderSandbox m_sandbox;
    QTemporaryDir m_languages;
    std::unique_ptr<TestForm> form;
};

// One row of the comparison: a name for the failure message, a way to read the shown text from a
// window, and the UTF-8 text expected in each language.
struct ShownText {
    const char *what;
    std::function<QString(TestForm &)> shown;
    const char *german;
    const char *english;
};

TEST_F(FormTranslation, GermanAndEnglishBackAndForth)
{
    // Rows with the same text in both columns cover what must not change: the data label, the
    // label inside the data panel and the label unknown to both files.
    const ShownText texts[] = {
        {"caption", [](TestForm &f) { return f.windowTitle(); }, "Testfenster", "Test window"},
        {"label", [](TestForm &f) { return f.Label1->text(); }, "Beschriftung", "Caption"},
        {"button", [](TestForm &f) { return f.Button1->text(); }, "&Knopf", "&Button"},
        {"button hint", [](TestForm &f) { return f.Button1->toolTip(); }, "Drückt den Knopf",
         "Presses the button"},
        {"group box", [](TestForm &f) { return f.Box1->title(); }, "Rahmen", "Frame"},
        {"check group box", [](TestForm &f) { return f.CheckBox1->GetCaption(); }, "Mit Häkchen",
         "With a tick"},
        {"radio group", [](TestForm &f) { return f.Radio1->title(); }, "Auswahl", "Choice"},
        {"radio items", [](TestForm &f) { return f.Radio1->GetItems().mid(0, 3).join(u','); },
         "eins,zwei,drei", "one,two,three"},
        {"list items", [](TestForm &f) { return listItems(f.List1).join(u','); }, "Erster,Zweiter,Dritter",
         "First,Second,Dritter"},
        {"tab", [](TestForm &f) { return f.Tabs->tabText(1); }, "Seite zwei", "Page two"},
        {"menu", [](TestForm &f) { return f.FileMenu->title(); }, "&Datei", "&File"},
        {"menu item", [](TestForm &f) { return f.OpenAction->text(); }, "&Öffnen...", "&Open..."},
        {"menu item hint", [](TestForm &f) { return f.OpenAction->toolTip(); }, "Öffnet eine Datei",
         "Opens a file"},
        {"list view columns",
         [](TestForm &f) {
             // Joins all three captions, so the row also proves that the untranslated third column
             // survives.
             const QTreeWidgetItem *h = f.Columns->headerItem();
             return h->text(0) + u',' + h->text(1) + u',' + h->text(2);
         },
         "Name,Geboren,Gestorben", "Name,Born,Gestorben"},
        {"tree nodes", [](TestForm &f) { return treeTexts(f.Tree1).join(u','); }, "Wurzel,Ast,Leaf",
         "Root,Branch,Leaf"},
        {"virtual tree column",
         [](TestForm &f) { return f.GridModel->headerData(0, Qt::Horizontal).toString(); }, "Ort", "Place"},
        {"virtual tree hint",
         [](TestForm &f) { return f.GridModel->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(); },
         "Wo es war", "Where it was"},
        {"memo", [](TestForm &f) { return f.Memo1->toPlainText(); }, "Notizfeld", "Notes"},
        {"tips", [](TestForm &f) { return f.Tips1->GetHeadline() + u'|' + f.Tips1->GetTips().join(u','); },
         "Wussten Sie schon ...|Erster Tipp", "Did you know ...|First tip"},
        {"file dialog title", [](TestForm &f) { return f.SaveDialog->windowTitle(); }, "Liste speichern",
         "Save list"},
        {"file dialog filter", [](TestForm &f) { return f.SaveDialog->nameFilters().join(u';'); },
         "Textdatei (*.txt);Alle Dateien (*.*)", "Text file (*.txt);All files (*.*)"},
        {"unnamed container's control", [](TestForm &f) { return f.PlainInner->text(); }, "Innen", "Inside"},
        {"data label", [](TestForm &f) { return f._Data->text(); }, "Anna Muster", "Anna Muster"},
        {"control inside a data panel", [](TestForm &f) { return f.DataInner->text(); }, "Innen", "Innen"},
        {"label without any text in the files", [](TestForm &f) { return f.Label2->text(); },
         "Zweite Beschriftung", "Zweite Beschriftung"},
    };
    // The tree gains a node on the first English pass; it then stays, and German has no text for it.
    for (const char *language : {"English", "German", "English", "German"}) {
        // Picks both the language id and the expected column. English has to come first: the
        // German row for the tree expects "Leaf", which only an English pass adds.
        const bool english = qstrcmp(language, "English") == 0;
        // Stops at a failed switch, as otherwise nearly every row would report the same cause.
        ASSERT_TRUE(switchTo(language, english ? 1033 : 1031));
        for (const ShownText &t : texts)
            EXPECT_EQ(t.shown(*form), QString::fromUtf8(english ? t.english : t.german))
                << t.what << " in " << language;
    }
}

TEST_F(FormTranslation, ListRulesKeepSelectionAndAppend)
{
    ASSERT_TRUE(switchTo("English", 1033));
    EXPECT_EQ(comboItems(form->Combo1), QStringList({"Red", "Green"})) << "the file's items replace the list";
    EXPECT_EQ(form->Combo1->currentIndex(), 1) << "selection 3 no longer exists: the last item";
    // Unlike the combo box, the radio group is not cut or refilled: texts are written by position
    // and surplus ones are added at the end.
    EXPECT_EQ(form->Radio1->GetItems(), QStringList({"one", "two", "three", "four"}))
        << "fourth text appended";

    // Index 0 exists in both languages, so it must survive the list growing from two items to
    // four.
    form->Combo1->setCurrentIndex(0);
    ASSERT_TRUE(switchTo("German", 1031));
    EXPECT_EQ(comboItems(form->Combo1), QStringList({"Rot", "Grün", "Blau", "Gelb"}));
    EXPECT_EQ(form->Combo1->currentIndex(), 0);
    EXPECT_EQ(form->Radio1->GetItems(), QStringList({"eins", "zwei", "drei", "four"}))
        << "an entry beyond the translated ones stays";
}

TEST_F(FormTranslation, TextMissingInBothFilesShowsTheDesign)
{
    // This file has a text for Label2 only, so one switch shows both a text of its own and the
    // fallback.
    ASSERT_TRUE(switchTo("French", 1036));
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8("Étiquette"));
    EXPECT_EQ(form->Label1->text(), "Caption") << "French falls back to English";
    // English has no text for Label2, so the German design has to come back instead of the French
    // word.
    ASSERT_TRUE(switchTo("English", 1033));
    EXPECT_EQ(form->Label2->text(), "Zweite Beschriftung") << "not the previous language's text";

    // From here the program itself changes three texts. Label2 has no line in the files and must
    // keep the new text; the other two have German lines and are overwritten.
    form->Label2->setText(QStringLiteral("3 Personen"));
    form->setWindowTitle(QStringLiteral("Familie Muster"));
    form->Label1->setText(QStringLiteral("vom Programm"));
    ASSERT_TRUE(switchTo("German", 1031));
    EXPECT_EQ(form->Label2->text(), "3 Personen") << "the program's own text stays when no file has one";
    EXPECT_EQ(form->Label1->text(), "Beschriftung") << "a text in the files wins";
    EXPECT_EQ(form->windowTitle(), "Testfenster");
}

TEST_F(FormTranslation, MissingLanguageChangesNothing)
{
    ASSERT_TRUE(switchTo("English", 1033));
    // The id is a valid one, so the failure comes from the name alone.
    EXPECT_FALSE(switchTo("Klingon", 1033));
    EXPECT_EQ(form->Label1->text(), "Caption");
    // The shown texts, the loaded constants and the files used for windows are held separately, so
    // each is checked for a half-finished switch.
    EXPECT_EQ(LoadedConstantsLanguage(), "English");
    EXPECT_EQ(FormLanguageFiles()->Language(), "English");
}

TEST_F(FormTranslation, WindowsBuiltLaterComeUpTranslated)
{
    TestForm early;
    // Nothing has set up a language yet, so preparing the window must leave the German design
    // alone.
    PrepareForm(&early);
    EXPECT_EQ(early.Label1->text(), "Beschriftung") << "before the language is set up: the design";

    // InitLanguage() takes the language from this settings file, so it has to be written first.
    m_sandbox.write(m_sandbox.settingsFolder() + "/Wurzelhain.ini",
                    "[Allgemein]\nLangName=English\nLangID=1033\n");
    QMenu languages;
    InitLanguage(&languages);
    EXPECT_EQ(early.Label1->text(), "Caption") << "existing windows are translated by the switch";
    // Built after the switch and therefore not reached by it; PrepareForm() alone must bring in
    // the English texts.
    TestForm late;
    PrepareForm(&late);
    EXPECT_EQ(late.Label1->text(), "Caption");
    EXPECT_EQ(late.windowTitle(), "Test window");
}

TEST_F(FormTranslation, LanguageMenu)
{
    // The name differs from the file in case and the id is not the file's 1033. The match must
    // ignore case and must not replace the stored id.
    m_sandbox.write(m_sandbox.settingsFolder() + "/Wurzelhain.ini",
                    "[Allgemein]\nLangName=english\nLangID=2057\n");
    QMenu languages;
    // No menu index is negative, so a handler that never ran cannot pass for a click on an item.
    int clicked = -1;
    InitLanguage(&languages, [&clicked](int index) { clicked = index; });

    // Files, ids and menu items share one index in the order of the file names, so 2 means German
    // in all of them. The check is fatal because the later lines rely on these positions.
    ASSERT_EQ(LanguageMenuFiles(), QStringList({"English", "French", "German"}));
    EXPECT_EQ(LanguageMenuIds(), QStringList({"1033", "1036", "1031"}));
    QStringList captions;
    for (QAction *a : languages.actions())
        captions.append(a->text());
    // The French file also calls itself "Deutsch". The first item with a name shows it plain, and
    // the next one adds its file title in brackets.
    EXPECT_EQ(captions, QStringList({"English", "Deutsch", "Deutsch [German]"}))
        << "a repeated name shows the file";
    EXPECT_TRUE(LanguageMenuItem(0)->isChecked());
    EXPECT_FALSE(LanguageMenuItem(2)->isChecked());
    EXPECT_EQ(CurrentLangId(), 2057) << "found by name: the id of the settings stays";
    EXPECT_EQ(form->Label1->text(), "Caption");

    // Triggering the item only calls the handler. The language is still English afterwards, which
    // is why LanguageClick(0) below has nothing to do.
    LanguageMenuItem(2)->trigger();
    EXPECT_EQ(clicked, 2) << "the main window's handler gets the index";

    EXPECT_FALSE(LanguageClick(0)) << "the language shown already";
    EXPECT_TRUE(LanguageClick(2));
    EXPECT_EQ(CurrentLanguageName(), QByteArray("German"));
    // A switch through the menu takes the id from the language file, so the 2057 from the settings
    // is gone.
    EXPECT_EQ(CurrentLangId(), 1031);
    EXPECT_EQ(form->Label1->text(), "Beschriftung");
    EXPECT_TRUE(LanguageMenuItem(2)->isChecked());
    EXPECT_FALSE(LanguageMenuItem(0)->isChecked());
    // The key names come from the constants Ctrl and Shift, which are "Strg" and "Umschalt" in the
    // German file.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S).toString(QKeySequence::NativeText),
              QString::fromUtf8("Strg+Umschalt+S"))
        << "menus name the shortcut keys in the language";
}

// The date step of a switch: dates are stored in the words of the language and
// must mean the same after the switch, so they pass through their GEDCOM form
// from the old words to the new ones.
TEST_F(FormTranslation, SwitchStepsSeeTheOldAndTheNewTexts)
{
    // One date carries a word of the language and one does not; the second must pass through
    // unchanged.
    QStringList storedDates{QStringLiteral("ca. 1900"), QStringLiteral("1850")};
    QString oldWord, newLanguage, oldLanguage;
    // Declared after the variables its callbacks refer to, so it is destroyed before them.
    TLanguageSwitchStepScope dates(TLanguageSwitchStep{
        [&](const QString &language) {
            // The first callback runs while the old constants are still loaded but is given the
            // name of the new language.
            newLanguage = language;
            // The constant lists several spellings, as in "ca.,circa"; the first one is the word
            // used in stored dates.
            oldWord = GetLangText("GEDCOM.ABT").section(u',', 0, 0);
        },
        [&](const QString &language) {
            // The second callback runs with the new constants loaded and is given the name of the
            // old language.
            oldLanguage = language;
            const QString newWord = GetLangText("GEDCOM.ABT").section(u',', 0, 0);
            for (QString &date : storedDates) {
                // "ca. 1900" loses the three characters of "ca." and becomes "ABT 1900". The space
                // in the comparison keeps longer words with the same beginning from matching.
                const QString gedcom =
                    date.startsWith(oldWord + u' ') ? "ABT" + date.mid(oldWord.size()) : date;
                // Cuts the three letters of "ABT" and keeps the space, so "ABT 1900" becomes "abt.
                // 1900".
                date = gedcom.startsWith("ABT ") ? newWord + gedcom.mid(3) : gedcom;
            }
        }});
    // Sets the starting point. The callbacks overwrite their notes at each switch, so the checks
    // below see the second one.
    ASSERT_TRUE(switchTo("German", 1031));
    ASSERT_TRUE(switchTo("English", 1033));
    EXPECT_EQ(newLanguage, "English");
    EXPECT_EQ(oldLanguage, "German");
    EXPECT_EQ(oldWord, "ca.");
    EXPECT_EQ(storedDates, QStringList({"abt. 1900", "1850"}));
}

} // namespace
