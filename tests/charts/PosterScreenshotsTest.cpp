// Pictures of the posters as the user makes them on a family of about two hundred persons
// (the Kennedys, from John F. Kennedy): Erstellen > Tafel > Ahnentafel, Stammtafel, Sanduhr
// and Komplette Verwandtschaft in the chart preview (whole page and 100 %), and "Ahnentafel
// (seitenbasiert)" in the list preview, in German and English. Runs only when
// WZH_SCREENSHOT_DIR names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "ChartWindowTest.h"

#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListCommands.h"
#include "reports/ListPreview.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSpinBox>
#include <QThread>

namespace
{
// Drives the real main window through each poster kind in two languages and writes PNG pictures of
// it. SetUp fixes the output folder and the source file, open() loads the family and picks the
// start person, and snap() saves whatever the window shows at that moment. The order matters: the
// window must exist before open(), and each preview is closed before the next chart is made.
class PosterScreenshots : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
        if (dir.isEmpty())
            GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
        file = wzhtest::gedcomDir() + QStringLiteral("/famous/kennedy-ancestris.ged");
        if (!QFileInfo::exists(file))
            GTEST_SKIP() << "kennedy-ancestris.ged is missing";
        // Comes after both skip checks, so a skipped run creates no folder; missing parent folders
        // are created too.
        QDir().mkpath(dir);
        InstallPrinterCommands();
        InstallListCommands();
        StartWindow(1400, 950);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped before StartWindow, so the base
        // teardown needs this check on form.
        if (form)
            ChartWindowTest::TearDown();
        ReleaseListCommands();
    }
    void open()
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file));
        Settings().Allgemein.ShowDuplicatePersonsInChart = false;
        // The loop does not stop at a match, so the last one in the chain wins; the family count
        // passes over namesakes without a family.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            if (p->GetGivenNames() == QStringLiteral("John Fitzgerald") && p->GetFamilyCount() > 0)
                CurrentFamily().MoveCurrentPerson(p);
    }
    void snap(const QString &name)
    {
        // Ten rounds of about 10 ms let pending paints and timers finish before the window is
        // grabbed.
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_TRUE(form->grab().save(dir + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }

    QString dir, file;
};

TEST_F(PosterScreenshots, EveryPosterKindFromTheTafelMenu)
{
    open();
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QString::fromLatin1(language));
        for (const TMenuPosterKind &k : MenuPosterKinds) {
            TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
            makePoster(k.kind);
            TChartPreview *preview = MainChartPreview();
            ASSERT_TRUE(preview && preview->isVisible()) << k.name;
            const QString base = QString::fromLatin1(k.name) + u'-' + QString::fromLatin1(language);
            posterAction("TBPPView5")->trigger();
            snap(base + QStringLiteral("-page"));
            preview->ZoomList->setEditText(QStringLiteral("100"));
            // Setting the edit text only fills in the box; this call applies the zoom.
            preview->ZoomList2Enter();
            snap(base + QStringLiteral("-100"));
            preview->PPCloseClick();
        }
        // Armed before makePoster, because the printer dialog opens while that call is still
        // running.
        wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->accept(); }, 2000);
        makePoster(PosterKind::PageAncestors, [](TTafelDruckForm *d) {
            d->AnzGen->setValue(4);
            d->NichtAlleGen->setChecked(false);
        });
        TListPreview *preview = ListPreviewOf(*form);
        ASSERT_TRUE(preview && preview->IsShowing());
        // For German the three pictures are seitenbasiert-German.png, then the same name with
        // -page1 and -page2.
        const QString base = QStringLiteral("seitenbasiert-") + QString::fromLatin1(language);
        snap(base);
        preview->PPView2Click(); // "Ganze Seite"
        snap(base + QStringLiteral("-page1"));
        preview->PPRightClick();
        snap(base + QStringLiteral("-page2"));
        preview->PPCloseClick();
    }
    // The loop ends in English, so the language is set back for whatever runs next.
    SwitchLanguage(QStringLiteral("German"));
}
} // namespace
