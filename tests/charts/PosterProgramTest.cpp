// The posters through the real main window on royal92: Erstellen > Tafel > Ahnentafel,
// Stammtafel, Sanduhr and Komplette Verwandtschaft make a chart in the chart preview with its
// status texts; "Ahnentafel (seitenbasiert)" fills the list preview with numbered pages (whole
// pages, its own save entries and options; also after a family list that found nobody). Their
// pictures are scenes of the screenshot program.
#include "charts/ChartPreview.h"
#include "charts/TafelDruckForm.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

#include "ChartWindowTest.h"

#include "charts/ChartState.h"
#include "charts/ChartZoom.h"
#include "charts/Posters.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/PersSuche3Form.h"
#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/AppMessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListCommands.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include "reports/SavePopupMenu.h"

namespace
{
class PosterProgramTest : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        InstallPrinterCommands();
        InstallListCommands();
        StartWindow(1200, 900);
    }
    void TearDown() override
    {
        ChartWindowTest::TearDown();
        ReleaseListCommands();
    }
    bool open()
    {
        const QString file = wzhtest::Royal92();
        if (file.isEmpty())
            return false;
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        EXPECT_TRUE(form->OpenFileByName(file));
        Settings().Allgemein.ShowDuplicatePersonsInChart = false;
        // A person with a long ancestry: the chart starts from the navigator's person.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames().startsWith(QStringLiteral("Charles Philip")))
                CurrentFamily().MoveCurrentPerson(p);
        return true;
    }
    /// Erstellen > Tafel > "Ahnentafel (seitenbasiert)", four generations a page, in the list preview.
    TListPreview &pageChart()
    {
        wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->accept(); }, 2000);
        makePoster(PosterKind::PageAncestors, [](TTafelDruckForm *d) {
            d->AnzGen->setValue(4);
            d->NichtAlleGen->setChecked(false);
        });
        return *ListPreviewOf(*form);
    }
};
} // namespace

TEST_F(PosterProgramTest, EveryPosterKindFromTheMenu)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    SwitchLanguage(QStringLiteral("English"));
    for (const TMenuPosterKind &k : MenuPosterKinds) {
        TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
        makePoster(k.kind, [](TTafelDruckForm *d) {
            d->StartPosAT->setCurrentIndex(1);
            d->StartPosST->setCurrentIndex(0);
        });
        TChartPreview *preview = MainChartPreview();
        ASSERT_TRUE(preview && preview->isVisible()) << k.name << boxes.Texts().join(u'|').toStdString();
        EXPECT_FALSE(ChartDialog().ChartMetafile.isEmpty()) << k.name;
        // "Pages: 6 [3x2]": the count of pages across times down, as the poster prints.
        const QRegularExpression pages(
            QStringLiteral("^%1: (\\d+) \\[(\\d+)x(\\d+)\\]$").arg(GetLangText("Pages")));
        const QRegularExpressionMatch m = pages.match(form->StatusPanel(1)->text());
        ASSERT_TRUE(m.hasMatch()) << k.name << ": " << form->StatusPanel(1)->text().toStdString();
        const TChartState &state = ChartDialog().State;
        EXPECT_EQ(m.captured(2).toInt(), state.GetPageColumns()) << k.name;
        EXPECT_EQ(m.captured(3).toInt(), state.GetPageRows()) << k.name;
        EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt() * m.captured(3).toInt()) << k.name;
        EXPECT_FALSE(form->StatusPanel(2)->text().isEmpty()) << k.name;
        EXPECT_TRUE(form->StatusPanel(3)->text().endsWith(QStringLiteral(" mm"))) << k.name;
        preview->PPCloseClick();
    }
    EXPECT_TRUE(Settings().Ahnenposter.ATNichtAlleGen == saved.Ahnenposter.ATNichtAlleGen);

    // The chart's size, metres wide, is grouped as the shown language groups digits.
    for (const auto &[language, grouped] : {std::pair{"German", "^\\d{1,3}(\\.\\d{3})+ mm x "},
                                            std::pair{"English", "^\\d{1,3}(,\\d{3})+ mm x "}}) {
        SwitchLanguage(QString::fromLatin1(language));
        TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
        makePoster(PosterKind::Kinship, [](TTafelDruckForm *) {});
        ASSERT_TRUE(MainChartPreview()->isVisible());
        EXPECT_TRUE(form->StatusPanel(3)->text().contains(QRegularExpression(QString::fromLatin1(grouped))))
            << language << ": " << form->StatusPanel(3)->text().toStdString();
        // The whole-page view shows the chart whole, metres wide as it is, below 5 %.
        TChartPreview *preview = MainChartPreview();
        preview->PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPView5"))->trigger();
        EXPECT_LT(preview->View->Zoom, 5.0f);
        EXPECT_GT(preview->View->Zoom, 0.0f);
        EXPECT_LE(ChartToScreen(preview->View->WidthUnits(), preview->View->ScreenDpi(), preview->View->Zoom),
                  preview->View->width());
        EXPECT_LE(
            ChartToScreen(preview->View->HeightUnits(), preview->View->ScreenDpi(), preview->View->Zoom),
            preview->View->height());
        EXPECT_TRUE(form->StatusPanel(4)->text().startsWith(QStringLiteral("0")))
            << form->StatusPanel(4)->text().toStdString();
        preview->PPCloseClick();
    }
}

// The chart's title names its kind before the person, in each language: the hourglass too.
TEST_F(PosterProgramTest, EachPosterIsTitledWithItsKind)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    const QString before = LoadedConstantsLanguage();
    const std::pair<int, const char *> kinds[] = {{PosterKind::Ancestors, "AncestorSheet"},
                                                  {PosterKind::Hourglass, "HourglassSheet"}};
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        for (const auto &[kind, key] : kinds) {
            TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
            makePoster(kind);
            ASSERT_TRUE(MainChartPreview() && MainChartPreview()->isVisible()) << language << ' ' << key;
            const QString title = ChartDialog().State.ChartTitle;
            const QString kindText = LookupLangText(key, false);
            EXPECT_FALSE(kindText.isEmpty()) << language << ' ' << key;
            EXPECT_NE(kindText, GetLangText("Sheet")) << language << ' ' << key;
            EXPECT_TRUE(title.startsWith(kindText + u' ') && title.contains(QStringLiteral("Windsor")))
                << language << ' ' << key << ": " << title.toStdString();
            MainChartPreview()->PPCloseClick();
        }
    }
    SwitchLanguage(before);
}

TEST_F(PosterProgramTest, DuplicatePersonsAreReportedOnlyWhenTheChartIsFirstMade)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    Settings().Allgemein.ShowDuplicatePersonsInChart = true;
    int shown = 0;
    const TMsgBoxFormHandler previous = SetMsgBoxFormHandler([&](TMsgBoxForm &box) {
        if (box.MessageText().startsWith(FormatLangTextInt("DuplicatePersonsInChart", 1).left(12)))
            ++shown;
        box.SetOptionChecked(true); // keep asking: only the first creation may ask
        return IDOK;
    });
    TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
    makePoster(PosterKind::Kinship, [](TTafelDruckForm *) {});
    ASSERT_TRUE(MainChartPreview()->isVisible());
    // Persons in more than one frame: "... [n Frames]" in the status bar.
    ASSERT_TRUE(form->StatusPanel(2)->text().contains(GetLangText("Frames")))
        << form->StatusPanel(2)->text().toStdString();
    EXPECT_EQ(shown, 1);
    // Redrawn by the preview (footer switched off and on again): no further message.
    for (int i = 0; i < 2; ++i)
        MainChartPreview()->PaintBoxPopupMenu->findChild<QAction *>(QStringLiteral("ShowFooter"))->trigger();
    EXPECT_EQ(shown, 1);
    MainChartPreview()->PPCloseClick();
    makePoster(PosterKind::Kinship, [](TTafelDruckForm *) {});
    EXPECT_EQ(shown, 2);
    MainChartPreview()->PPCloseClick();
    SetMsgBoxFormHandler(previous);
}

TEST_F(PosterProgramTest, PageBasedChartFillsTheListPreview)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    SwitchLanguage(QStringLiteral("English"));
    wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->accept(); }, 2000);
    makePoster(PosterKind::PageAncestors, [](TTafelDruckForm *d) {
        d->AnzGen->setValue(4);
        d->NichtAlleGen->setChecked(false);
    });
    TListPreview *preview = ListPreviewOf(*form);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->IsShowing());
    EXPECT_GT(preview->PrintPreview().GetPageCount(), 1);
    // The pages are drawings: a list file cannot be made of them, and the user is told so.
    {
        TScriptedMessageBoxes boxes{IDOK};
        preview->FileFormatClick(SaveText);
        EXPECT_EQ(boxes.LastText(), GetLangText("PageChartNoListFile"));
    }
    EXPECT_TRUE(preview->IsShowing());
    EXPECT_GT(preview->PrintPreview().GetPageCount(), 1);
    preview->PPCloseClick();
}

TEST_F(PosterProgramTest, TheDetailedViewOpensOnTheStartPersonsFrame)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    TPerson *start = CurrentFamily().CurrentPerson;
    ASSERT_TRUE(start);
    // A big ancestor poster (the start person at the bottom) shown whole, then at 100 %: the
    // start person's frame stands in the view, not the background in the board's middle.
    for (const char *view : {"TBPPView4", "zoom list"}) {
        TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
        makePoster(PosterKind::Ancestors, [](TTafelDruckForm *d) {
            d->ATStilCB->setCurrentIndex(0); // the ancestors only, every generation
            d->StartPosAT->setCurrentIndex(1);
        });
        TChartPreview *preview = MainChartPreview();
        ASSERT_TRUE(preview && preview->isVisible()) << view;
        TChartPreviewView *v = preview->View;
        const QRectF area = v->StartArea();
        ASSERT_FALSE(area.isEmpty()) << view;
        if (QByteArray(view) == "zoom list") {
            preview->ZoomList->setEditText(QStringLiteral("100"));
            preview->ZoomList2Enter();
        } else {
            posterAction(view)->trigger();
        }
        ASSERT_EQ(v->Zoom, 100.0f) << view;
        const QSize shown = v->ShownSize();
        const QSize port = v->viewport()->size();
        ASSERT_TRUE(shown.width() > port.width() && shown.height() > port.height())
            << view << ": the poster fits the view at 100 %";
        const QPointF centre(area.center().x() * shown.width() - v->horizontalScrollBar()->value(),
                             area.center().y() * shown.height() - v->verticalScrollBar()->value());
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(port)).contains(centre))
            << view << ": start frame at " << centre.x() << ',' << centre.y();
        preview->PPCloseClick();
    }
}

namespace
{
/// The entries the "Speichern" menu shows for what the preview holds.
QStringList shownSaveEntries(TListPreview &preview)
{
    QMenu *menu = preview.SavePopupMenu;
    emit menu->aboutToShow();
    QStringList shown;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->objectName();
    return shown;
}
} // namespace

// The page-based chart opens on whole pages, "Speichern" offers only what its pages can be
// written as, and "Optionen" drops down the chart's own options, which build the pages again.
TEST_F(PosterProgramTest, ThePagesOpenWholeOfferTheirFormatsAndTheirOwnOptions)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    // The last list made was the place list, whose menu has no family file.
    Settings().Druck.Liste = 5;
    TListPreview &preview = pageChart();
    ASSERT_TRUE(preview.IsShowing());
    const int pages = preview.PrintPreview().GetPageCount();
    ASSERT_GT(pages, 1);
    EXPECT_TRUE(preview.TBPPView2->isChecked()) << "the whole page";
    EXPECT_FALSE(preview.TBPPView3->isChecked());
    EXPECT_EQ(shownSaveEntries(preview), (QStringList{QStringLiteral("PDFItem"), QStringLiteral("WzhItem")}));

    // "Optionen": the chart's menu, not the list options; its headline entry builds the pages again.
    bool listOptions = false;
    wzhtest::WhenShown<TOptionenForm>(
        [&listOptions](TOptionenForm *options) {
            listOptions = true;
            options->reject();
        },
        50);
    preview.TBOptionen->trigger();
    QMenu *chartOptions = MainChartPreview()->PaintBoxPopupMenu;
    ASSERT_TRUE(chartOptions->isVisible());
    EXPECT_FALSE(listOptions);
    EXPECT_FALSE(chartOptions->findChild<QAction *>(QStringLiteral("ShowFooter"))->isVisible());
    QAction *headline = chartOptions->findChild<QAction *>(QStringLiteral("Headline"));
    EXPECT_EQ(headline->isChecked(), Settings().Tafel.TafelUeberschrift);
    const bool before = Settings().Tafel.TafelUeberschrift;
    chartOptions->hide();
    TScriptedMessageBoxes boxes;
    headline->trigger();
    EXPECT_NE(Settings().Tafel.TafelUeberschrift, before);
    EXPECT_TRUE(preview.IsShowing());
    EXPECT_TRUE(preview.ShowsChartPages());
    EXPECT_EQ(preview.PrintPreview().GetPageCount(), pages);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    EXPECT_FALSE(MainChartPreview()->isVisible()) << "the poster preview stays closed";
    preview.PPCloseClick();
}

// A filtered family list that matches nobody ends the preview's document: the page-based chart
// made next is built, with no message about the printer being busy.
TEST_F(PosterProgramTest, AFamilyListThatFindsNobodyLeavesThePagesFree)
{
    if (!open())
        GTEST_SKIP() << "royal92.ged is missing";
    CurrentFamily().ListFilterSurnames = QStringLiteral("Nobodyofthisname");
    QTimer::singleShot(0, form.get(), [] {
        TListDruckForm &dialog = ListDruckForm();
        ASSERT_TRUE(dialog.isVisible());
        dialog.NaviList->setCurrentRow(2);
        QGroupBox *filter = dialog.findChild<QGroupBox *>(QStringLiteral("FilterGroupBox"));
        ASSERT_TRUE(filter);
        filter->setProperty("Checked", true);
        dialog.OK->click();
    });
    wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->OK->click(); }, 2000);
    {
        TScriptedMessageBoxes boxes{IDOK};
        form->Menu("Erstellen1")->actions()[2]->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoPersonFound")});
    }
    TListPreview *preview = ListPreviewOf(*form);
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->IsShowing());
    TScriptedMessageBoxes boxes;
    pageChart();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    ASSERT_TRUE(preview->IsShowing());
    EXPECT_GT(preview->PrintPreview().GetPageCount(), 1);
    preview->PPCloseClick();
}

TEST_F(PosterProgramTest, ALargeChartWithUnsavedChangesAsksOnceAndOffersTheSave)
{
    // A family of 26 children with 100 children each: the descendant poster passes 2,500 frames
    // while it is built and holds more than 1,000 when it is laid out.
    QTemporaryDir dir;
    const QString ged = dir.filePath(QStringLiteral("gross.ged"));
    QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                      "0 @I1@ INDI\n1 NAME Stamm /Vater/\n1 SEX M\n1 FAMS @F1@\n";
    QByteArray families = "0 @F1@ FAM\n1 HUSB @I1@\n", others;
    int id = 2;
    for (int c = 0; c < 26; ++c) {
        const int child = id++;
        const QByteArray fam = "@F" + QByteArray::number(child) + '@';
        families += "1 CHIL @I" + QByteArray::number(child) + "@\n";
        text += "0 @I" + QByteArray::number(child) + "@ INDI\n1 NAME Kind" + QByteArray::number(c) +
                " /Vater/\n1 SEX M\n1 FAMC @F1@\n1 FAMS " + fam + '\n';
        QByteArray family = "0 " + fam + " FAM\n1 HUSB @I" + QByteArray::number(child) + "@\n";
        for (int g = 0; g < 100; ++g) {
            const QByteArray grandchild = QByteArray::number(id++);
            text += "0 @I" + grandchild + "@ INDI\n1 NAME Enkel" + grandchild + " /Vater/\n1 FAMC " + fam + '\n';
            family += "1 CHIL @I" + grandchild + "@\n";
        }
        others += family;
    }
    QFile file(ged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text + families + others + "0 TRLR\n");
    file.close();
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(ged));
    }
    TPerson *root = GetFirstPersonInChain(CurrentFamily());
    while (root && root->GetGivenNames() != QStringLiteral("Stamm"))
        root = root->GetNext();
    ASSERT_TRUE(root);
    CurrentFamily().MoveCurrentPerson(root);
    SetFamilyDataChanged(true);
    Settings().Allgemein.ShowDuplicatePersonsInChart = false;

    // The message boxes as the program shows them; the guard fails on any box but the one.
    const TMessageBoxHandler quiet = SetMessageBoxHandler(&ExecAppMessageBox);
    {
        wzhtest::TDialogGuard dialogs;
        dialogs.Expect<TTafelDruckForm>([](TTafelDruckForm *d) {
            EXPECT_EQ(d->ActiveChartKind(), PosterKind::Descendants);
            d->OKClick();
        });
        dialogs.Expect<TPersSuche3Form>([root](TPersSuche3Form *c) {
            for (int i = 0; i < c->PersonenListe->count(); ++i)
                if (c->ProposalPerson(i) == root)
                    c->PersonenListeClickCheck(c->PersonenListe->item(i));
            EXPECT_EQ(c->ProposalPerson(c->CheckedProposal()), root);
            c->OKClick();
        });
        QString question;
        dialogs.Expect<QMessageBox>([&question](QMessageBox *box) {
            question = box->text();
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->button(QMessageBox::No)->click(); // go on without saving
        });
        QAction *entry = chartMenuEntry(PosterKind::Descendants);
        ASSERT_TRUE(entry);
        entry->trigger();
        EXPECT_TRUE(question.startsWith(FormatLangTextCountCount("TafelVeryBigSaveNow", 2500, 2501).left(30)))
            << question.toStdString();
    }
    SetMessageBoxHandler(quiet);
    EXPECT_TRUE(MainChartPreview()->isVisible());
    EXPECT_GT(ChartDialog().State.ChartPersons().size(), 2500);
    EXPECT_TRUE(FamilyDataChanged()) << "No saves nothing";
}
