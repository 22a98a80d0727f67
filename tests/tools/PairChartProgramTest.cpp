// The common-ancestor and relationship charts through the real main window on royal92:
// Erstellen > Tafel > the chart's entry, the chart dialog, the two-person choice, then the
// chart preview with its status texts, in German and English.
#include "charts/ChartPreview.h"
#include "charts/TafelDruckForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

#include "charts/ChartWindowTest.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/BulkCommands.h"
#include "tools/GVAuswahlForm.h"
#include "tools/GemVorfahrForm.h"

namespace
{
// Drives the main window with the bulk tools installed. The dialogs are answered by handlers
// queued before the action that opens them, and the charts are then read from the shared preview
// and chart dialog.
class PairChartProgramTest : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        InstallBulkTools();
        StartWindow(1100, 800);
        // Turns the user's own heading off, because the tests look for the persons' names in the
        // generated title.
        Settings().Tafel.TafelUeberschriftEigene = false;
    }
    void TearDown() override
    {
        ChartWindowTest::TearDown();
        ReleaseBulkTools();
    }
    bool openRoyal92()
    {
        const QString path = wzhtest::Royal92();
        if (path.isEmpty())
            return false;
        // Answers Yes and then No to message boxes raised while the file is opened; the script
        // ends with this function.
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        return form->OpenFileByName(path);
    }
    /// Both persons through the dialog's person choice buttons.
    static void pick(TGVAuswahlForm *choice, TPerson *first, TPerson *second)
    {
        // The hook stands in for the person choice window, so it is set anew before each of the
        // two buttons and cleared at the end, or later choices would get the second person.
        ChoosePersonHook() = [first](const QString &, const QString &) { return first; };
        choice->SelectAhnPath->click();
        ChoosePersonHook() = [second](const QString &, const QString &) { return second; };
        choice->Button1->click();
        ChoosePersonHook() = nullptr;
        // A failed ASSERT leaves this function only; the caller goes on and still clicks OK.
        ASSERT_EQ(choice->FirstPerson, first);
        ASSERT_EQ(choice->SecondPerson, second);
    }
    /// Erstellen > Tafel > the entry of the kind; the dialog's OK, then the pair chosen.
    void makeChart(int kind, TPerson *first, TPerson *second)
    {
        QAction *entry = chartMenuEntry(kind);
        ASSERT_TRUE(entry) << "no enabled chart entry of kind " << kind;
        bool pairSeen = false;
        // The handlers are nested because the windows are: the pair choice opens from the chart
        // dialog's OK, so its handler has to be queued before that click. Both run inside the
        // trigger below, which keeps the captured locals valid.
        wzhtest::WhenShown<TTafelDruckForm>([&](TTafelDruckForm *d) {
            EXPECT_EQ(d->ActiveChartKind(), kind);
            wzhtest::WhenShown<TGVAuswahlForm>([&](TGVAuswahlForm *c) {
                pairSeen = true;
                pick(c, first, second);
                QTest::mouseClick(c->OK, Qt::LeftButton);
            });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        entry->trigger();
        // Without this, a chart dialog that never asked for the pair would go unnoticed.
        EXPECT_TRUE(pairSeen);
    }
};
} // namespace

// Makes both kinds in both languages, closing the preview each time, so that a visible preview in
// the next round is a new one.
TEST_F(PairChartProgramTest, CommonAncestorAndRelationshipChartsFromTheMenu)
{
    if (!openRoyal92())
        GTEST_SKIP() << "royal92.ged is missing";
    TPerson *elizabeth = CurrentFamily().Database->FindPerson(QByteArrayView("@I52@"));
    TPerson *philip = CurrentFamily().Database->FindPerson(QByteArrayView("@I57@"));
    ASSERT_TRUE(elizabeth && philip);
    // Guards the fixed xrefs: a differently numbered file fails here and not in the title checks.
    ASSERT_TRUE(elizabeth->GetGivenNames().startsWith(QStringLiteral("Elizabeth")));
    ASSERT_TRUE(philip->GetGivenNames().startsWith(QStringLiteral("Philip")));
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QString::fromLatin1(language));
        for (int kind : {4, 5}) {
            makeChart(kind, elizabeth, philip);
            TChartPreview *preview = MainChartPreview();
            ASSERT_TRUE(preview && preview->isVisible()) << kind;
            EXPECT_FALSE(ChartDialog().ChartMetafile.isEmpty());
            const QString title = ChartDialog().State.ChartTitle;
            EXPECT_TRUE(title.contains(QStringLiteral("Elizabeth"))) << title.toStdString();
            // Kind 4 is the common ancestor chart and 5 the relationship chart. Just the first
            // word of the language text is compared, as the names are put in after it.
            EXPECT_TRUE(title.startsWith(kind == 4 ? GetLangText("AncestorOfAnd").section(u' ', 0, 0)
                                                   : GetLangText("RelationBetweenAnd").section(u' ', 0, 0)))
                << title.toStdString();
            EXPECT_TRUE(form->StatusPanel(2)->text().contains(QRegularExpression(QStringLiteral("\\d"))));
            EXPECT_TRUE(form->StatusPanel(1)->text().startsWith(GetLangText("Pages")));
            preview->PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPClose2"))->trigger();
            EXPECT_FALSE(preview->isVisible());
        }
    }
}

TEST_F(PairChartProgramTest, PersonsWithoutCommonAncestorGetAMessageAndNoPreview)
{
    if (!openRoyal92())
        GTEST_SKIP() << "royal92.ged is missing";
    // Two persons without recorded parents.
    QList<TPerson *> founders;
    // Two different persons without parents have no ancestors to share, so the first two in the
    // chain will do.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p && founders.size() < 2; p = p->GetNext())
        if (!p->GetFather() && !p->GetMother())
            founders.append(p);
    ASSERT_EQ(founders.size(), 2);
    // One OK is scripted for the one message expected; the list of texts below fails on a second.
    TScriptedMessageBoxes boxes{IDOK};
    makeChart(4, founders[0], founders[1]);
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoCommonAncestor")});
    EXPECT_FALSE(MainChartPreview()->isVisible());
    EXPECT_TRUE(form->MainToolBar->isVisible());
}

// Reaches the same chart by another way: the menu entry asks for the pair, opens the common
// ancestor window, and that window's button makes the chart.
TEST_F(PairChartProgramTest, TheCommonAncestorWindowDrawsItsChart)
{
    if (!openRoyal92())
        GTEST_SKIP() << "royal92.ged is missing";
    TPerson *elizabeth = CurrentFamily().Database->FindPerson(QByteArrayView("@I52@"));
    TPerson *philip = CurrentFamily().Database->FindPerson(QByteArrayView("@I57@"));
    ASSERT_TRUE(elizabeth && philip);
    bool windowSeen = false;
    wzhtest::WhenShown<TGVAuswahlForm>([&](TGVAuswahlForm *c) {
        pick(c, elizabeth, philip);
        // Queued before the OK click below, which opens the window.
        wzhtest::WhenShown<TGemVorfahrForm>([&](TGemVorfahrForm *w) {
            windowSeen = true;
            EXPECT_FALSE(w->Tafel->isHidden());
            QTest::mouseClick(w->Tafel, Qt::LeftButton);
        });
        QTest::mouseClick(c->OK, Qt::LeftButton);
    });
    form->Item("AnzeigenGemeinsamerVorfahr")->trigger();
    ASSERT_TRUE(windowSeen);
    ASSERT_TRUE(MainChartPreview()->isVisible());
    // The chart dialog was not opened by hand here, yet it must hold kind 4 as if chosen from the
    // chart menu.
    EXPECT_EQ(ChartDialog().ActiveChartKind(), 4);
    EXPECT_TRUE(ChartDialog().State.ChartTitle.contains(QStringLiteral("Elizabeth")));
}
