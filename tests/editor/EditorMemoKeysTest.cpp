// The person editor's note boxes and header by keyboard, through the real main window: Tab
// leaves every note box for the next control, and the header's age follows a date typed.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/TaskPage.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace
{
class EditorMemoKeysTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        ShowMainWindow();
        anna = OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                              "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1890\n"
                              "2 NOTE Hebamme\n1 NOTE Eine Notiz\n1 _TODO\n2 DESC Kirchenbuch\n"
                              "2 STAT open\n0 TRLR\n",
                              "@I1@");
        ASSERT_NE(anna, nullptr);
    }
    TPerson *anna = nullptr;
};

QWidget *keyFocus()
{
    return QApplication::focusWidget();
}

/// Types the text key by key into whatever has the focus, as a keyboard does.
void typeAtFocus(const QString &text)
{
    for (const QChar c : text) {
        ASSERT_NE(keyFocus(), nullptr);
        QTest::keyClick(keyFocus(), c.toLatin1());
    }
}

void clickTabOf(QTabWidget *pages, QWidget *page)
{
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
}
} // namespace

// "Sept. 1883", Tab, "Wien": Tab (and Shift+Tab) moves on from every note box of the editor,
// and what is typed next never joins the note's last word.
TEST_F(EditorMemoKeysTest, TabLeavesEveryNoteBoxForTheNextControl)
{
    struct Box {
        const char *name;
        std::function<QPlainTextEdit *(TEingabeForm *)> show; // shows the page, gives its memo
    };
    const Box boxes[] = {
        {"notes page",
         [](TEingabeForm *e) {
             clickTabOf(e->PageControlMain, e->PageControlMain->widget(PageNotes));
             return e->NoteMemo;
         }},
        {"general row's note",
         [this](TEingabeForm *e) {
             clickTabOf(e->PageControlMain, e->PageControlMain->widget(PageFacts));
             e->FactsPanel->SelectFact(anna->GetIndiNode());
             clickTabOf(e->FactsPanel->PageControl, e->FactsPanel->NotesTab);
             return e->FactsPanel->FactNoteMemo;
         }},
        {"a fact's note",
         [this](TEingabeForm *e) {
             clickTabOf(e->PageControlMain, e->PageControlMain->widget(PageFacts));
             e->FactsPanel->SelectFact(anna->GetIndiNode()->FindChild("BIRT"));
             clickTabOf(e->FactsPanel->PageControl, e->FactsPanel->NotesTab);
             return e->FactsPanel->FactNoteMemo;
         }},
        {"a task's note",
         [](TEingabeForm *e) {
             clickTabOf(e->PageControlMain, e->PageControlMain->widget(PageTasks));
             clickTabOf(e->TaskPage->TaskPageControl, e->TaskPage->TaskPageControl->widget(1));
             return e->TaskPage->_TaskDetails;
         }},
    };
    for (const Box &box : boxes) {
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            SCOPED_TRACE(std::string(box.name) + (modifiers ? ", Shift+Tab" : ", Tab"));
            EditFromNavigator(anna, 2, [&](TEingabeForm *e) {
                QPlainTextEdit *memo = box.show(e);
                ASSERT_TRUE(memo->isVisible());
                QTest::mouseClick(memo->viewport(), Qt::LeftButton);
                ASSERT_EQ(keyFocus(), memo);
                QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
                const QString before = memo->toPlainText();
                typeAtFocus(QStringLiteral(" Sept. 1883"));
                QTest::keyClick(keyFocus(), Qt::Key_Tab, modifiers);
                EXPECT_NE(keyFocus(), memo);
                typeAtFocus(QStringLiteral("Wien"));
                EXPECT_EQ(memo->toPlainText().toStdString(), (before + QStringLiteral(" Sept. 1883")).toStdString());
            });
        }
    }
}

// The age beside the name follows a death date typed on the facts page, as the fact list's
// row does; a text of digits is no date and gives no age (the burial's stands).
TEST_F(EditorMemoKeysTest, TheHeaderAgeFollowsADeathDateTyped)
{
    TPerson *karl = OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                   "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1890\n"
                                   "1 DEAT Y\n1 BURI\n2 DATE 2000\n0 TRLR\n",
                                   "@I1@");
    ASSERT_NE(karl, nullptr);
    const QString years = u' ' + GetLangText("Years");
    struct Case {
        const char *typed;
        QString age;
    };
    const Case cases[] = {{"1958", QStringLiteral("68") + years}, {"12345678", QStringLiteral("~ 110") + years}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EditFromNavigator(karl, 2, [&](TEingabeForm *e) {
            TFactPanel *panel = e->FactsPanel;
            TMyData *indi = karl->GetIndiNode();
            panel->SelectFact(indi->FindChild("DEAT"));
            QTest::mouseClick(panel->FaktDate, Qt::LeftButton);
            QTest::keyClick(keyFocus(), Qt::Key_A, Qt::ControlModifier);
            typeAtFocus(QString::fromLatin1(c.typed));
            // On to the birth in the list, as the user clicks it.
            const QModelIndex birth = panel->Model->index(panel->RowOf(indi->FindChild("BIRT")), 0);
            QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, panel->Tree->visualRect(birth).center());
            EXPECT_EQ(indi->GetValueAt("DEAT.DATE"), QString::fromLatin1(c.typed));
            EXPECT_EQ(e->_Hint->text(), c.age);
        });
    }
}
