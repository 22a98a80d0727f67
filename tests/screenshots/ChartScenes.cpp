// The picture size dialog, the page format dialog and the "Speichern" menu of the chart and list
// previews; the chart dialog's two pages and the chart preview; every poster kind of the Tafel
// menu on the Kennedys, in the chart preview and, page-based, in the list preview; a man with
// three wives as descendant poster and hourglass, a relationship chart of two cousins, and his
// poster saved as SVG with its photos in files beside it, drawn by rsvg-convert; the
// common-ancestor and relationship charts of Elizabeth II and Philip on royal92; the options'
// picture page with metafile (EMF and WMF) default profile pictures.
#include "Screenshots.h"

#include "ChartWindowTest.h"
#include "MedallionPicture.h"

#include "common/TestSupport.h"
#include "charts/PairCharts.h"
#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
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
#include <QImage>
#include <QPainter>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSpinBox>

#include "charts/BildgroesseForm.h"
#include "charts/MyPicture.h"
#include "localisation/ui/OptionenForm.h"
#include "platform/EmfPaintDevice.h"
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
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

namespace
{
// Shown, then translated once more into the language of the picture: a window made right after
// an in-process language switch may take the texts of the language before when it first shows.
void expectTranslatedPicture(QWidget &window, const QString &name, const QString &language)
{
    window.show();
    // A QMenu counts as a window in Qt although it belongs to a form. For it, as for a child
    // widget, the parent is translated, and the menu's entries get their texts from there. Any
    // other window is translated directly.
    TranslateFormWith(TLangFilePair(language),
                      window.isWindow() && !qobject_cast<QMenu *>(&window) ? &window : window.parentWidget());
    shots::ExpectPicture(window, name);
}


// Writes a small metafile picture for a man and one for a woman, enters them as the default
// profile pictures and opens the options through the main window's action, once per language, to
// show the picture page with them.
TEST(ChartScenes, OptionsWithMetafileProfilePictures)
{
    // Declared outside the block of the main window, so the two metafiles still exist while the
    // dialog reads them and go away only after the window has.
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("man.emf")), wmf = dir.filePath(QStringLiteral("woman.wmf"));
    // The flag in the tuple picks the encoder: man.emf comes with false and is written by toEmf(),
    // woman.wmf comes with true and is written by toWmf(). Suffix and content must agree.
    for (const auto &[path, colour, asWmf] :
         {std::tuple{emf, QColor(200, 220, 255), false}, std::tuple{wmf, QColor(255, 215, 225), true}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((asWmf ? MedallionPicture(colour).toWmf() : MedallionPicture(colour).toEmf()));
    }
    InstallQuietProgram();
    InstallChartPictureLoader();
    // A full copy, because the loop enters paths into the temporary folder. Put back at the end,
    // it keeps later tests from looking for files that are gone by then.
    const TSettings kept = Settings();
    {
        // The inner block destroys the main window before the settings are put back and
        // ReleaseQuietProgram() runs.
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.show();
        form.FormShow();
        // Stopped so that its timeout cannot come in while the pictures are taken.
        form.TippTimer->stop();
        for (const QString &lang : shots::Languages()) {
            SwitchLanguage(lang);
            Settings().Tafel.MaleProfileFile = emf;
            Settings().Tafel.FemaleProfileFile = wmf;
            bool seen = false;
            // The callback has to be registered before the action is triggered, since the dialog
            // comes up inside trigger(). It closes the dialog itself; without reject() the call
            // would not come back. The flag shows afterwards whether the dialog came up, because a
            // callback that never ran would otherwise leave the test green.
            wzhtest::WhenShown<TOptionenForm>([&](TOptionenForm *options) {
                seen = true;
                options->ShowPage(int(TOptionenPage::Bilder));
                shots::ExpectPicture(*options, QStringLiteral("options-pictures-") + lang);
                options->reject();
            });
            form.findChild<QAction *>(QStringLiteral("Optionen1"))->trigger();
            EXPECT_TRUE(seen) << "the options dialog did not show";
        }
        // The loop ends with the last of the languages loaded. German is loaded again for whatever
        // runs next in the same process.
        SwitchLanguage(QStringLiteral("German"));
    }
    Settings() = kept;
    ReleaseQuietProgram();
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
        // One menu, owned by the main window, serves both previews and all languages. That is why
        // it is refilled and hidden again in each round further down.
        QMenu *menu = SavePopupMenuOf(form);
        for (const QString &lang : shots::Languages()) {
            SwitchLanguage(lang);
            TBildgroesseForm size;
            // The four values fit together: 5164 / 847 and 4131 / 678 both give about 6.1 pixels
            // per millimetre, roughly 155 dpi. They are set before the dialog is first shown, so
            // the picture shows them.
            size.PixelWidth = 5164;
            size.PixelHeight = 4131;
            size.WidthMm = 847;
            size.HeightMm = 678;
            expectTranslatedPicture(size, QStringLiteral("picturesize-") + lang, lang);
            TFormatForm format;
            expectTranslatedPicture(format, QStringLiteral("format-pages-") + lang, lang);
            // The same dialog is pictured a second time, now on its size page. It is still visible
            // from the first picture, so changing the page is enough.
            format.TntPageControl1->setCurrentWidget(format.TntTabSheetGroesse);
            expectTranslatedPicture(format, QStringLiteral("format-size-") + lang, lang);
            for (const bool chart : {true, false}) {
                TSaveMenuContext context;
                context.chartPreview = chart;
                context.listKind = 0;
                // The context decides which entries the menu shows, so it is passed on before the
                // size is worked out. adjustSize() then fits the menu to the entries of this
                // round, not to those of the one before.
                ShowSaveMenuEntries(menu, context);
                menu->adjustSize();
                // The two-argument form of arg() fills both places in one pass: the chart preview
                // in German gives "savemenu-chart-German".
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

// Opens the Kennedy family in a wide window. The printer and list commands are installed before
// the window starts and the list commands are released after it has gone; the page-based poster
// needs them, as it ends in the list preview.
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
        // When the GEDCOM file is missing, SetUp() stops before StartWindow() and there is no
        // window to close. The base class's TearDown() is then left out.
        if (form)
            ChartWindowTest::TearDown();
        ReleaseListCommands();
    }
    // Loads the file and makes the wanted person the current one, from whom the posters start.
    // Called by the test and not by SetUp().
    void open()
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file));
        Settings().Allgemein.ShowDuplicatePersonsInChart = false;
        // The family count leaves out a namesake without a family of his own. The loop has no
        // break, so with several matches the last one in the chain stays current.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames() == QStringLiteral("John Fitzgerald") && p->GetFamilyCount() > 0)
                CurrentFamily().MoveCurrentPerson(p);
    }
    void snap(const QString &name) { shots::ExpectPicture(*form, name); }

    QString file;
};

/// Mann, son of Vater and Mutter, with Erste, Zweite and Dritte, two children each; his brother
/// Bruder with Schwägerin and their son Vetter. Mann and Erste have photos.
class ThreeWivesScenes : public ChartWindowTest
{
protected:
    // Puts a GEDCOM file together in memory, writes it to the temporary folder and opens it
    // through the main window, as a user would. Persons come first, then the families. Each link
    // is written on both sides, so the numbers in the two parts must be changed together.
    void SetUp() override
    {
        InstallPrinterCommands();
        StartWindow(1400, 950);
        const QString ged = dir.filePath(QStringLiteral("drei-frauen.ged"));
        QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
        // Saves a test photo and returns the GEDCOM lines that link it. They start at level 1, so
        // they can be appended to a person's record as they are.
        auto photo = [this](const char *name, QColor colour) {
            QImage image(240, 320, QImage::Format_RGB32);
            image.fill(colour);
            // Draws a chequerboard of 40-pixel squares in a lighter tone: the rows at y = 0, 80,
            // 160 start at x = 0, those at y = 40, 120, 200 start at x = 40, and the squares in a
            // row are 80 pixels apart. The pattern makes cropping and distortion visible in the
            // chart.
            for (int y = 0; y < 320; y += 40)
                for (int x = (y / 40) % 2 * 40; x < 240; x += 80)
                    for (int i = 0; i < 40; ++i)
                        for (int j = 0; j < 40 && x + j < 240; ++j)
                            image.setPixelColor(x + j, y + i, colour.lighter(150));
            const QString file = dir.filePath(QString::fromLatin1(name));
            image.save(file);
            return "1 OBJE\n2 FILE " + file.toUtf8() + "\n2 FORM jpg\n";
        };
        // Appends one person record. The extra lines must be complete, with their line break,
        // because the next record follows straight after them.
        auto indi = [&text](int id, const char *name, char sex, const QByteArray &more) {
            text += "0 @I" + QByteArray::number(id) + "@ INDI\n1 NAME " + name + "\n1 SEX " + sex + '\n' + more;
        };
        indi(1, "Vater /Berg/", 'M', "1 FAMS @F1@\n");
        indi(2, "Mutter /Tal/", 'F', "1 FAMS @F1@\n");
        indi(3, "Mann /Berg/", 'M',
             "1 BIRT\n2 DATE 1850\n1 FAMC @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n1 FAMS @F4@\n" +
                 photo("mann.jpg", QColor(40, 90, 160)));
        indi(4, "Erste /Ahorn/", 'F', "1 FAMS @F2@\n" + photo("erste.jpg", QColor(170, 60, 50)));
        indi(5, "Zweite /Buche/", 'F', "1 FAMS @F3@\n");
        indi(6, "Dritte /Eiche/", 'F', "1 FAMS @F4@\n");
        const char *children[] = {"Anna", "Albert", "Berta", "Bernd", "Clara", "Carl"};
        // Children get the ids 7 to 12, girls at even and boys at odd i, two to a marriage through
        // i / 2. For i = 3 that is Bernd, @I10@, male, child of @F3@. The joined name is a
        // temporary that lives until the call returns, so constData() stays valid.
        for (int i = 0; i < 6; ++i)
            indi(7 + i, (QByteArray(children[i]) + " /Berg/").constData(), i % 2 ? 'M' : 'F',
                 "1 FAMC @F" + QByteArray::number(2 + i / 2) + "@\n");
        indi(13, "Bruder /Berg/", 'M', "1 FAMC @F1@\n1 FAMS @F5@\n");
        indi(14, "Schwägerin /Linde/", 'F', "1 FAMS @F5@\n");
        indi(15, "Vetter /Berg/", 'M', "1 FAMC @F5@\n");
        text += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I13@\n";
        // The three marriages, counted to match the children above. For w = 1: family @F3@, wife
        // @I5@ (Zweite), married 1885, children @I9@ and @I10@.
        for (int w = 0; w < 3; ++w)
            text += "0 @F" + QByteArray::number(2 + w) + "@ FAM\n1 HUSB @I3@\n1 WIFE @I" +
                    QByteArray::number(4 + w) + "@\n1 MARR\n2 DATE " + QByteArray::number(1875 + 10 * w) +
                    "\n1 CHIL @I" + QByteArray::number(7 + 2 * w) + "@\n1 CHIL @I" +
                    QByteArray::number(8 + 2 * w) + "@\n";
        text += "0 @F5@ FAM\n1 HUSB @I13@\n1 WIFE @I14@\n1 CHIL @I15@\n0 TRLR\n";
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes out what QFile still buffers; the program opens the same file by name
        // right after.
        file.close();
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(ged));
        Settings().Allgemein.ShowDuplicatePersonsInChart = false;
        Settings().Tafel.RahmenMitBilder = true;
        mann = named("Mann");
        CurrentFamily().MoveCurrentPerson(mann);
    }
    void TearDown() override
    {
        // The hook is global and the test's lambda holds this fixture. Cleared here, it is also
        // gone when a failed ASSERT left the test early.
        ChartPairChoiceHook() = nullptr;
        ChartWindowTest::TearDown();
    }
    // Compares the whole given name and returns the first match in the chain, or null when nobody
    // has it.
    TPerson *named(const char *given) const
    {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames() == QString::fromUtf8(given))
                return p;
        return nullptr;
    }
    /// The chart of the kind from the Tafel menu, started from Mann where a person is asked.
    void make(int kind)
    {
        QAction *entry = chartMenuEntry(kind);
        ASSERT_TRUE(entry) << kind;
        // Both dialogs come up while the menu action is still running, so the handlers are nested:
        // the outer one sets the chart dialog and, before it clicks OK, registers the one for the
        // person chooser that may follow.
        wzhtest::WhenShown<TTafelDruckForm>([this](TTafelDruckForm *d) {
            d->STStilCB->setCurrentIndex(2); // the descendants with their partners
            d->STStilCBChange();
            wzhtest::WhenShown<TPersSuche3Form>([this](TPersSuche3Form *c) {
                // Ticks the entry by comparing the person it stands for, not its text, so the
                // language and the form of the name do not matter.
                for (int i = 0; i < c->PersonenListe->count(); ++i)
                    if (c->ProposalPerson(i) == mann)
                        c->PersonenListeClickCheck(c->PersonenListe->item(i));
                c->OKClick();
            });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        entry->trigger();
        ASSERT_TRUE(MainChartPreview() && MainChartPreview()->isVisible()) << kind;
        posterAction("TBPPView5")->trigger();
    }

    QTemporaryDir dir;
    TPerson *mann = nullptr;
};

TEST_F(ThreeWivesScenes, PosterHourglassRelationshipAndSvgPictures)
{
    // Answers the question for two persons without a dialog. Clara is a daughter of Mann and
    // Dritte, Vetter the son of his brother Bruder, so the two are first cousins through Vater and
    // Mutter. Returning false when one of them is not found means that no pair was chosen.
    ChartPairChoiceHook() = [this](const QString &, int, TPerson *&first, TPerson *&second) {
        first = named("Clara");
        second = named("Vetter");
        return first && second;
    };
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        const QString suffix = u'-' + language;
        TScriptedMessageBoxes boxes{IDYES, IDYES, IDYES};
        make(PosterKind::Descendants);
        shots::ExpectPicture(*form, QStringLiteral("threewives-descendants") + suffix);

        // The poster as SVG with its photos beside it, drawn by rsvg-convert.
        const QString svg = dir.filePath(QStringLiteral("Mann Berg.svg"));
        // Has to come before the preview is closed, since it saves the poster shown there. The
        // file name is the same in each language, so the next round writes over it.
        saveSvgWithPictureFiles(svg);
        // The converter is optional: findExecutable() gives an empty string when it is not
        // installed, and the test goes on without this picture.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (!rsvg.isEmpty()) {
            // execute() waits for the converter and returns its exit code, or a negative value
            // when it could not start or crashed. White is given as background because an SVG
            // without one is drawn transparent.
            EXPECT_EQ(QProcess::execute(rsvg, {QStringLiteral("-w"), QStringLiteral("1400"), QStringLiteral("-b"),
                                               QStringLiteral("white"), QStringLiteral("-o"),
                                               QDir(shots::Folder()).filePath(QStringLiteral("threewives-svg") +
                                                                              suffix + QStringLiteral(".png")),
                                               svg}),
                      0);
        }
        MainChartPreview()->PPCloseClick();

        make(PosterKind::Hourglass);
        shots::ExpectPicture(*form, QStringLiteral("threewives-hourglass") + suffix);
        MainChartPreview()->PPCloseClick();
        make(5);
        shots::ExpectPicture(*form, QStringLiteral("threewives-relationship") + suffix);
        MainChartPreview()->PPCloseClick();
    }
    SwitchLanguage(QStringLiteral("German"));
}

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
            // The button switches between the two pages: the first click goes from the look to the
            // data, the second one after the picture goes back before OK is pressed.
            d->SwitchButtonClick();
            shots::ExpectPicture(*d, QStringLiteral("dialog-data") + suffix);
            d->SwitchButtonClick();
            wzhtest::WhenShown<TPersSuche3Form>([](TPersSuche3Form *c) { c->OKClick(); });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        MainChartPreview()->Erstellen2Click(7);
        shots::ExpectPicture(*form, QStringLiteral("preview") + suffix);
        // The hints of the toolbar: the status bar's as the mouse is over "Format", and the
        // tool tip of "Drucken".
        QToolBar *bar = MainChartPreview()->PosterToolBar;
        QAction *format = bar->findChild<QAction *>(QStringLiteral("TBPPFormat"));
        // Sends the event Qt itself sends when the mouse rests on an action, so no pointer has to
        // be moved. The main window writes its text into the status bar.
        QStatusTipEvent statusTip(format->statusTip());
        QApplication::sendEvent(form.get(), &statusTip);
        shots::ExpectPicture(*form, QStringLiteral("preview-statushint") + suffix);
        QAction *print = bar->findChild<QAction *>(QStringLiteral("TBPPPrint2"));
        // An action has no place on the screen; the button the toolbar made for it has. The tip is
        // put 4 pixels in from its left edge and just below it.
        QWidget *printButton = bar->widgetForAction(print);
        QToolTip::showText(printButton->mapToGlobal(QPoint(4, printButton->height())), print->toolTip(),
                           printButton);
        QApplication::processEvents();
        // Qt keeps its tool tip in a private class, so it is found by class name among the
        // top-level windows. The events are processed first, to let the tip appear.
        for (QWidget *tip : QApplication::topLevelWidgets())
            if (tip->inherits("QTipLabel") && tip->isVisible())
                shots::ExpectPicture(*tip, QStringLiteral("preview-tooltip") + suffix);
        QToolTip::hideText();
        MainChartPreview()->PPView4Click();
        shots::ExpectPicture(*form, QStringLiteral("preview100") + suffix);
        // The menu of the toolbar's "Optionen".
        QMenu *options = MainChartPreview()->PaintBoxPopupMenu;
        // popup() returns at once, unlike exec(), so the open menu can be pictured and hidden by
        // the test.
        options->popup(form->mapToGlobal(QPoint(300, 80)));
        QApplication::processEvents();
        shots::ExpectPicture(*options, QStringLiteral("preview-options") + suffix);
        options->hide();
        MainChartPreview()->PPCloseClick();
    }
}

TEST_F(ChartPreviewScenes, CommonAncestorAndRelationshipCharts)
{
    const QString file = wzhtest::Royal92();
    ASSERT_FALSE(file.isEmpty()) << "royal92.ged is missing";
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(file));
    }
    // The ids belong to royal92.ged; with another file or a renumbered one the ASSERT below stops
    // the test.
    TPerson *elizabeth = CurrentFamily().Database->FindPerson(QByteArrayView("@I52@"));
    TPerson *philip = CurrentFamily().Database->FindPerson(QByteArrayView("@I57@"));
    ASSERT_TRUE(elizabeth && philip);
    // Gives the same pair for both kinds. The pointers are copied into the lambda and stay good
    // because the file is open for the whole loop.
    ChartPairChoiceHook() = [elizabeth, philip](const QString &, int, TPerson *&first, TPerson *&second) {
        first = elizabeth;
        second = philip;
        return true;
    };
    Settings().Tafel.TafelUeberschriftEigene = false;
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        for (int kind : {4, 5}) {
            QAction *entry = chartMenuEntry(kind);
            ASSERT_TRUE(entry) << kind;
            wzhtest::WhenShown<TTafelDruckForm>([](TTafelDruckForm *d) { QTest::mouseClick(d->OK, Qt::LeftButton); });
            entry->trigger();
            ASSERT_TRUE(MainChartPreview() && MainChartPreview()->isVisible()) << kind;
            shots::ExpectPicture(*form, QStringLiteral("pairchart-%1-%2").arg(kind).arg(language));
            MainChartPreview()->PPCloseClick();
        }
    }
    // Takes away the lambda, whose persons belong to the family opened here.
    ChartPairChoiceHook() = nullptr;
    SwitchLanguage(QStringLiteral("German"));
}

// Goes through the poster kinds of the table, each in the chart preview as a page and at 100
// percent, and then makes the page-based ancestors, which come up in the list preview and are
// turned page by page.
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
            // Setting the text alone does not zoom; the Enter handler is called after it to take
            // the value over.
            preview->ZoomList->setEditText(QStringLiteral("100"));
            preview->ZoomList2Enter();
            snap(base + QStringLiteral("-100"));
            preview->PPCloseClick();
        }
        // Registered before the poster is made, since the printer dialog comes up on the way to
        // the list preview and would otherwise wait for a user.
        wzhtest::WhenShown<TPrinterSelectForm>([](TPrinterSelectForm *f) { f->accept(); }, 2000);
        makePoster(PosterKind::PageAncestors, [](TTafelDruckForm *d) {
            d->AnzGen->setValue(4);
            d->NichtAlleGen->setChecked(false);
        });
        TListPreview *preview = ListPreviewOf(*form);
        ASSERT_TRUE(preview && preview->IsShowing());
        const QString base = QStringLiteral("seitenbasiert-") + language;
        snap(base);
        // The two page pictures depend on this order: first the whole-page view on page one, then
        // one step to the right to page two.
        preview->PPView2Click(); // "Ganze Seite"
        snap(base + QStringLiteral("-page1"));
        preview->PPRightClick();
        snap(base + QStringLiteral("-page2"));
        preview->PPCloseClick();
    }
    SwitchLanguage(QStringLiteral("German"));
}
} // namespace
