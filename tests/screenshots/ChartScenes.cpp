// The picture size dialog, the page format dialog and the "Speichern" menu of the chart and list
// previews; the chart dialog's two pages and the chart preview; every poster kind of the Tafel
// menu on the Kennedys, in the chart preview and, page-based, in the list preview.
#include "Screenshots.h"

#include "ChartWindowTest.h"

#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListCommands.h"
#include "reports/ListPreview.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QSpinBox>

#include "charts/BildgroesseForm.h"
#include "charts/FormatForm.h"
#include "localisation/FormTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "reports/SavePopupMenu.h"

#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Shown, then translated once more into the language of the picture: a window made right after
// an in-process language switch may take the texts of the language before when it first shows.
void expectTranslatedPicture(QWidget &window, const QString &name, const QString &language)
{
    window.show();
    TranslateFormWith(TLangFilePair(language),
                      window.isWindow() && !qobject_cast<QMenu *>(&window) ? &window : window.parentWidget());
    shots::ExpectPicture(window, name);
}

TEST(ChartScenes, DialogsAndSaveMenu)
{
    InstallQuietProgram();
    {
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.show();
        form.FormShow();
        form.TippTimer->stop();
        QMenu *menu = SavePopupMenuOf(form);
        for (const QString &lang : shots::Languages()) {
            SwitchLanguage(lang);
            TBildgroesseForm size;
            size.PixelWidth = 5164;
            size.PixelHeight = 4131;
            size.WidthMm = 847;
            size.HeightMm = 678;
            expectTranslatedPicture(size, QStringLiteral("picturesize-") + lang, lang);
            TFormatForm format;
            expectTranslatedPicture(format, QStringLiteral("format-pages-") + lang, lang);
            format.TntPageControl1->setCurrentWidget(format.TntTabSheetGroesse);
            expectTranslatedPicture(format, QStringLiteral("format-size-") + lang, lang);
            for (const bool chart : {true, false}) {
                TSaveMenuContext context;
                context.chartPreview = chart;
                context.listKind = 0;
                ShowSaveMenuEntries(menu, context);
                menu->adjustSize();
                expectTranslatedPicture(
                    *menu, QStringLiteral("savemenu-%1-%2").arg(chart ? "chart" : "list", lang), lang);
                menu->hide();
            }
        }
        SwitchLanguage(QStringLiteral("German"));
    }
    ReleaseQuietProgram();
}

class ChartPreviewScenes : public ChartWindowTest
{
protected:
    void SetUp() override { StartWindow(1100, 800); }
};

class PosterScenes : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        file = wzhtest::gedcomDir() + QStringLiteral("/famous/kennedy-ancestris.ged");
        ASSERT_TRUE(QFileInfo::exists(file)) << "kennedy-ancestris.ged is missing";
        InstallPrinterCommands();
        InstallListCommands();
        StartWindow(1400, 950);
    }
    void TearDown() override
    {
        if (form)
            ChartWindowTest::TearDown();
        ReleaseListCommands();
    }
    void open()
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file));
        Settings().Allgemein.ShowDuplicatePersonsInChart = false;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            if (p->GetGivenNames() == QStringLiteral("John Fitzgerald") && p->GetFamilyCount() > 0)
                CurrentFamily().MoveCurrentPerson(p);
    }
    void snap(const QString &name) { shots::ExpectPicture(*form, name); }

    QString file;
};

TEST_F(ChartPreviewScenes, ChartDialogPagesAndPreview)
{
    const QString file = wzhtest::Royal92();
    ASSERT_FALSE(file.isEmpty()) << "royal92.ged is missing";
    TScriptedMessageBoxes boxes{IDYES, IDNO};
    ASSERT_TRUE(form->OpenFileByName(file));
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        const QString suffix = QStringLiteral("-") + language;
        wzhtest::WhenShown<TTafelDruckForm>([&](TTafelDruckForm *d) {
            d->SetActivePage(6);
            shots::ExpectPicture(*d, QStringLiteral("dialog-look") + suffix);
            d->SwitchButtonClick();
            shots::ExpectPicture(*d, QStringLiteral("dialog-data") + suffix);
            d->SwitchButtonClick();
            wzhtest::WhenShown<TPersSuche3Form>([](TPersSuche3Form *c) { c->OKClick(); });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        MainChartPreview()->Erstellen2Click(7);
        shots::ExpectPicture(*form, QStringLiteral("preview") + suffix);
        MainChartPreview()->PPView4Click();
        shots::ExpectPicture(*form, QStringLiteral("preview100") + suffix);
        MainChartPreview()->PPCloseClick();
    }
}

TEST_F(PosterScenes, EveryPosterKindFromTheTafelMenu)
{
    open();
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        for (const TMenuPosterKind &k : MenuPosterKinds) {
            TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
            makePoster(k.kind);
            TChartPreview *preview = MainChartPreview();
            ASSERT_TRUE(preview && preview->isVisible()) << k.name;
            const QString base = QString::fromLatin1(k.name) + u'-' + language;
            posterAction("TBPPView5")->trigger();
            snap(base + QStringLiteral("-page"));
            preview->ZoomList->setEditText(QStringLiteral("100"));
            preview->ZoomList2Enter();
            snap(base + QStringLiteral("-100"));
            preview->PPCloseClick();
        }
        wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->accept(); }, 2000);
        makePoster(PosterKind::PageAncestors, [](TTafelDruckForm *d) {
            d->AnzGen->setValue(4);
            d->NichtAlleGen->setChecked(false);
        });
        TListPreview *preview = ListPreviewOf(*form);
        ASSERT_TRUE(preview && preview->IsShowing());
        const QString base = QStringLiteral("seitenbasiert-") + language;
        snap(base);
        preview->PPView2Click(); // "Ganze Seite"
        snap(base + QStringLiteral("-page1"));
        preview->PPRightClick();
        snap(base + QStringLiteral("-page2"));
        preview->PPCloseClick();
    }
    SwitchLanguage(QStringLiteral("German"));
}
} // namespace
