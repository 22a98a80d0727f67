// The person editor opened on a person of a real file and closed without typing changes
// nothing: every page visited in both input modes, every fact and family shown, the family
// written as GEDCOM and as own file is byte for byte what it was, and no changed mark appears.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "fileformats/FileFormats.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace
{
// Files of as many programs as the samples hold, each with persons in families.
const char *const SampleFiles[] = {
    "famous/The Kennedy Family.ged",                           // MyFamilyTree
    "famous/GoT-MyHeritage.ged",                               // MyHeritage
    "famous/bach-PAF.ged",                                     // PAF 5
    "famous/Shakespeare-FTM.ged",                              // Family Tree Maker
    "famous/EnglishTudorRoyalFamily.ged",                      // Legacy
    "famous/bourbon-ancestris.ged",                            // Ancestris
    "famous/washington-FamilyOrigins.ged",                     // Family Origins
    "famous/shakespeare-webtreeprint.ged",                     // webtreeprint
    "charsets/Hawaiian+Kings-IBMPC-TMG.ged",                   // The Master Genealogist
    "charsets/Kennedy+Family-IBMWINDOWS-EasyTree.ged",         // EasyTree
    "charsets/Lincoln+Family-ANSEL-MyRootsPalm.ged",           // My Roots
    "charsets/Japanese+Imperial+Family-ANSEL-PAF22.ged",       // PAF 2.2
    "charsets/issue81.ged",                                    // HEREDIS
    "charsets/US+Presidents+Trees+I-IBMPC-BrothersKeeper.ged", // Brother's Keeper
    "misc/allged.ged",                                         // every tag of GEDCOM 5.5
    "gramps/sample.ged",                                       // Gramps
    "gedcom555/REMARR.GED",                                    // GEDCOM 5.5.5 samples
    "gedcom7/maximal70.ged",                                   // GEDCOM 7
    "torture55/TGC551.ged",                                    // the torture test
    "edge/customtagstorture.ged",                              // own tags at every level
    "large/gedcom4j-5.5.1-sample-1.ged",                       // gedcom4j
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The GEDCOM header tells when the file was written: those two lines differ between writes.
QByteArray withoutWriteTime(QByteArray text)
{
    const qsizetype body = text.indexOf("\n0 ");
    QList<QByteArray> head = text.left(body).split('\n');
    head.removeIf(
        [](const QByteArray &line) { return line.startsWith("1 DATE ") || line.startsWith("2 TIME "); });
    return head.join('\n') + text.mid(body);
}

// The lines the second text lost ("-") and gained ("+") against the first, for the report.
std::string changedLines(const QByteArray &was, const QByteArray &is)
{
    const QList<QByteArray> a = was.split('\n');
    const QList<QByteArray> b = is.split('\n');
    qsizetype front = 0;
    while (front < a.size() && front < b.size() && a[front] == b[front])
        ++front;
    qsizetype back = 0;
    while (back < a.size() - front && back < b.size() - front &&
           a[a.size() - 1 - back] == b[b.size() - 1 - back])
        ++back;
    // The longest common lines of the rest, which is short when few lines changed.
    const QList<QByteArray> x = a.mid(front, std::min<qsizetype>(a.size() - front - back, 3000));
    const QList<QByteArray> y = b.mid(front, std::min<qsizetype>(b.size() - front - back, 3000));
    std::vector<std::vector<int>> common(size_t(x.size() + 1), std::vector<int>(size_t(y.size() + 1), 0));
    for (qsizetype i = x.size() - 1; i >= 0; --i)
        for (qsizetype j = y.size() - 1; j >= 0; --j)
            common[i][j] =
                x[i] == y[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out = "from line " + std::to_string(front + 1) + ":\n";
    int shown = 0;
    for (qsizetype i = 0, j = 0; (i < x.size() || j < y.size()) && shown < 60;) {
        if (i < x.size() && j < y.size() && x[i] == y[j]) {
            ++i, ++j;
        } else if (j < y.size() && (i == x.size() || common[i][j + 1] >= common[i + 1][j])) {
            out += "+ " + y[j++].toStdString() + "\n", ++shown;
        } else {
            out += "- " + x[i++].toStdString() + "\n", ++shown;
        }
    }
    return out;
}

// What the family is as files: the GEDCOM text and the own file's bytes.
struct TWritten {
    QByteArray gedcom;
    QByteArray own;
};

TWritten written(const QString &folder)
{
    const QString ged = folder + QStringLiteral("/written.ged");
    const QString own = folder + QStringLiteral("/written.wzh");
    QFile::remove(ged);
    QFile::remove(own);
    EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), own, TFileFormat(FileKindOwn)));
    return {withoutWriteTime(fileBytes(ged)), fileBytes(own)};
}

// The persons a user would open first, and one who has a partner and children.
QList<TPerson *> personsToOpen()
{
    QList<TPerson *> persons;
    TPerson *parent = nullptr;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        if (persons.size() < 3)
            persons << p;
        if (!parent && p->GetFamilyCount() > 0 && p->GetChildCount() > 0)
            parent = p;
    }
    if (parent && !persons.contains(parent))
        persons << parent;
    return persons;
}

void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Tabs through the fields of the page as a user reading it does, stopping at a text box (where
// Tab may be a character).
void tabThrough(QWidget *window)
{
    for (int i = 0; i < 40; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
            return;
        QTest::keyClick(focus, Qt::Key_Tab);
        if (!window->isVisible())
            return;
    }
}

void clickRow(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Every fact of the panel, each with every sub-page it shows.
void visitFacts(TFactPanel *panel, QWidget *window)
{
    const QStandardItemModel *model = panel->Model;
    std::vector<QModelIndex> rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex top = model->index(r, 0);
        rows.push_back(top);
        for (int c = 0; c < model->rowCount(top); ++c)
            rows.push_back(model->index(c, 0, top));
    }
    for (const QModelIndex &row : rows) {
        clickRow(panel->Tree, row);
        for (int t = 0; t < panel->PageControl->count(); ++t)
            if (panel->PageControl->isTabVisible(t)) {
                clickTab(panel->PageControl, t);
                tabThrough(window);
            }
    }
}

void visitList(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        clickRow(list, list->model()->index(i, 0));
}

// Every page the input mode shows, with what it lists.
void visitEveryPage(TEingabeForm *e)
{
    QTabWidget *pages = e->PageControlMain;
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        clickTab(pages, page);
        if (page == PageFacts)
            visitFacts(e->FactsPanel, e);
        if (page == PageParents) {
            for (int t = 0; t < e->ParentsSiblingsPageControl->count(); ++t)
                if (e->ParentsSiblingsPageControl->isTabVisible(t))
                    clickTab(e->ParentsSiblingsPageControl, t);
            visitList(e->IndiParentsList);
        }
        if (page == PagePartners) {
            for (int i = 0; i < e->IndiSpouseList->count(); ++i) {
                clickRow(e->IndiSpouseList, e->IndiSpouseList->model()->index(i, 0));
                visitFacts(e->PartnerFactsPanel, e);
            }
        }
        if (pages->currentIndex() == page)
            tabThrough(e);
    }
}

class UntouchedPerson : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        Settings().Allgemein.PlausiBeiEingabe = false; // its window would ask about findings
        ShowMainWindow();
    }

    /// Opens the editor on the person from the navigator's Edit button in the input mode,
    /// visits every page (or none) and closes it with Escape, which must close it.
    void openAndClose(TPerson *person, int mode, bool visit = true)
    {
        form->ShowPerson(person);
        Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
        Settings().Allgemein.InputMode = mode;
        bool seen = false;
        editortest::WhenShown<TEingabeForm>([&seen, visit](TEingabeForm *e) {
            seen = true;
            QApplication::setActiveWindow(e); // the offscreen platform activates no window by itself
            if (visit)
                visitEveryPage(e);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : e, Qt::Key_Escape);
            if (e->isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                e->hide();
            }
        });
        QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")),
                          Qt::LeftButton);
        EXPECT_TRUE(seen);
    }
};

// Every person of the Kennedy family opened in the editor and closed one by one: the names
// keep their type "Birth", the links and family events their order, the persons their change
// dates, and the family is not marked changed.
TEST_F(UntouchedPerson, EveryPersonOfAFileOpenedAndClosedOneByOne)
{
    const QString path = wzhtest::gedcomDir() + QStringLiteral("/famous/The Kennedy Family.ged");
    if (!QFile::exists(path))
        GTEST_SKIP() << "the public samples are missing";
    {
        TScriptedMessageBoxes opening{IDNO, IDNO}; // the file's dates stay as they are
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    TPerson *first = GetFirstPersonInChain(CurrentFamily());
    ASSERT_TRUE(first);
    form->ShowPerson(first);
    const TWritten before = written(folder.path());
    int opened = 0;
    for (TPerson *p = first; p; p = p->GetNext(), ++opened)
        openAndClose(p, 2, false);
    EXPECT_EQ(opened, 70);
    EXPECT_FALSE(FamilyDataChanged());
    form->ShowPerson(first);
    const TWritten after = written(folder.path());
    EXPECT_TRUE(after.gedcom == before.gedcom) << changedLines(before.gedcom, after.gedcom);
    EXPECT_TRUE(after.own == before.own) << "the own file differs";
    ClearDataChanged(CurrentFamily());
}

// The name type "Birth" and the marriage type "religious", shown by the lists and boxes in
// their own words, stay as they are while only shown; what the user changes there is stored:
// another name type in its word, a civil marriage by its box, and the person is stamped.
TEST_F(UntouchedPerson, TypesShownInOtherWordsStayAndATypeChosenIsStored)
{
    TPerson *anna =
        OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                       "0 @I1@ INDI\n1 NAME Anna /Berg/\n2 TYPE Birth\n2 GIVN Anna\n2 SURN Berg\n"
                       "1 SEX F\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Hans /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                       "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1950\n2 TYPE religious\n"
                       "0 TRLR\n",
                       "@I1@");
    ASSERT_TRUE(anna);
    TScriptedMessageBoxes boxes; // nothing may ask
    openAndClose(anna, 2);
    EXPECT_EQ(anna->GetValueAt("NAME.TYPE"), QStringLiteral("Birth"));
    EXPECT_EQ(anna->GetFamily(0)->GetValueAt("MARR.TYPE"), QStringLiteral("religious"));
    EXPECT_FALSE(anna->GetIndiNode()->HasChild("CHAN"));
    EXPECT_FALSE(FamilyDataChanged());

    EditFromNavigator(anna, 2, [anna](TEingabeForm *e) {
        TFactPanel *facts = e->FactsPanel;
        clickRow(facts->Tree, facts->Model->index(facts->RowOf(anna->FindNode("NAME", 0)), 0));
        ASSERT_EQ(facts->NameTypeComboBox->currentText(), NameTypeDisplayText("birth"));
        facts->NameTypeComboBox->setFocus();
        QTest::keyClick(facts->NameTypeComboBox, Qt::Key_Down); // "immigrant" follows "birth"
        clickTab(e->PageControlMain, PagePartners);
        TFamilyFactsPanel *family = e->PartnerFactsPanel;
        ASSERT_TRUE(family->CurrentFact() && family->CurrentFact()->GetTag() == "MARR");
        ASSERT_TRUE(family->ReliCheckBox->isChecked());
        QTest::mouseClick(family->CivilCheckBox, Qt::LeftButton);
    });
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(anna->GetValueAt("NAME.TYPE"), QStringLiteral("immigrant"));
    EXPECT_EQ(anna->GetFamily(0)->GetValueAt("MARR.TYPE"), QStringLiteral("CIVIL"));
    EXPECT_TRUE(anna->GetIndiNode()->HasChild("CHAN"));
    EXPECT_TRUE(FamilyDataChanged());
    ClearDataChanged(CurrentFamily());
}

// A family link that names no record shows an empty marriage group in quick entry: shown, the
// link stays as it is; a marriage date typed there makes the family that holds it.
TEST_F(UntouchedPerson, AMarriageTypedForALinkWithoutFamilyMakesTheFamily)
{
    TPerson *hans = OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                   "0 @I1@ INDI\n1 NAME Hans /Alt/\n1 SEX M\n1 FAMS @F9@\n0 TRLR\n",
                                   "@I1@");
    ASSERT_TRUE(hans);
    TScriptedMessageBoxes boxes; // nothing may ask
    openAndClose(hans, 1);
    EXPECT_EQ(hans->GetValueAt("FAMS"), QStringLiteral("@F9@"));
    EXPECT_FALSE(hans->GetFamily(0));
    EXPECT_FALSE(FamilyDataChanged());

    EditFromNavigator(hans, 1, [](TEingabeForm *e) {
        ASSERT_EQ(e->MarriageGroupCount(), 1);
        EXPECT_TRUE(e->MarriageGroup(0).DateEdit->text().isEmpty());
        editortest::TypeOver(e->MarriageGroup(0).DateEdit, QStringLiteral("1950"));
    });
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    const TMyData *family = hans->GetFamily(0);
    ASSERT_TRUE(family);
    EXPECT_EQ(family->GetValueAt("MARR.DATE"), QStringLiteral("1950"));
    EXPECT_EQ(family->GetValueAt("HUSB"), QString::fromLatin1(hans->GetXref()));
    ClearDataChanged(CurrentFamily());
}

TEST_F(UntouchedPerson, OpeningAndClosingTheEditorChangesNothingInRealFiles)
{
    const QString samples = wzhtest::gedcomDir();
    if (samples.isEmpty())
        GTEST_SKIP() << "the public samples are missing";
    for (const char *name : SampleFiles) {
        const QString path = samples + u'/' + QString::fromUtf8(name);
        SCOPED_TRACE(name);
        {
            // Yes to open a file of a version the program does not know; the file's dates stay
            // as they are.
            const TMessageBoxHandler kept = SetMessageBoxHandler([](const TMessageBoxRequest &box) {
                return box.text.contains(GetLangText("OpenAnyway")) ? IDYES : IDNO;
            });
            const bool opened = form->OpenFileByName(path);
            SetMessageBoxHandler(kept);
            if (!opened) {
                ADD_FAILURE() << "not opened";
                continue;
            }
        }
        for (TPerson *person : personsToOpen()) {
            ClearDataChanged(CurrentFamily());
            const QString who = person->GetDisplayName();
            // The navigator shows the person first: the file names it as the one shown.
            form->ShowPerson(person);
            const TWritten before = written(folder.path());
            for (int mode : {1, 2}) {
                SCOPED_TRACE(who.toStdString() + (mode == 1 ? " in quick entry" : " in complete mode"));
                TScriptedMessageBoxes boxes{IDNO}; // only the missing sex may be asked, and is declined
                openAndClose(person, mode);
                for (const QString &text : boxes.Texts())
                    EXPECT_EQ(text.toStdString(), GetLangText("MissingGender").toStdString());
                EXPECT_FALSE(FamilyDataChanged());
                const TWritten after = written(folder.path());
                EXPECT_TRUE(after.gedcom == before.gedcom) << changedLines(before.gedcom, after.gedcom);
                EXPECT_TRUE(after.own == before.own) << "the own file differs";
                if (FamilyDataChanged() || after.gedcom != before.gedcom)
                    break; // one report of a fault is enough
            }
        }
        ClearDataChanged(CurrentFamily());
        form->ResetToNewFamily();
    }
}
} // namespace
