// Printing and saving a chart through the real main window: a line chart of royal92 saved
// through "Speichern" in every format (each read back and compared with the player's picture),
// the SVG with its pictures in files beside it, the picture size dialog and its questions, the
// own family file of the chart's persons, the page format dialog with a requested total size,
// and the poster printed to the PDF-file printer.
#include "charts/BildgroesseForm.h"
#include "charts/ChartExport.h"
#include "charts/ChartPreview.h"
#include "charts/FormatForm.h"
#include "charts/PosterPrinting.h"
#include "charts/TafelDruckForm.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/PersSuche3Form.h"
#include "fileformats/GedcomImport.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/RealSpin.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterSelectForm.h"
#include "reports/SavePopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <utility>

#include "model/AllData.h"
#include "platform/SaveFiles.h"

#include <gtest/gtest.h>

#include "ChartWindowTest.h"

namespace
{
// Gives the full path of a command line tool, or an empty string when it is not in the PATH. The
// tests ask for that emptiness first and leave out the checks that need the tool, so a machine
// without it does not fail them.
QString chartSavingProgramTestTool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

/// Mean difference of two pictures (0..255), both shrunk to the same small grey picture.
double difference(const QImage &a, const QImage &b)
{
    // The first picture decides the shape: 800 x 600 becomes 160 x 120, and the second is
    // stretched to the same size whatever its own shape was. A wrong size therefore has to be
    // checked separately. Both max calls keep an empty picture from dividing by zero or giving a
    // height of 0.
    const QSize small(160, std::max(1, 160 * a.height() / std::max(1, a.width())));
    // Smooth scaling averages neighbouring pixels, so differences in edge smoothing or shifts of a
    // pixel hardly count, while a misplaced or absent part of the chart still does.
    const QImage x = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < small.height(); ++row)
        for (int col = 0; col < small.width(); ++col)
            sum += std::abs(int(x.pixel(col, row) & 0xFF) - int(y.pixel(col, row) & 0xFF));
    // The mean is taken over all pixels of the small picture. At 160 x 120 there are 19200, so a
    // sum of 115200 gives 6.0, meaning six grey steps of 255 on average.
    return sum / (small.width() * small.height());
}

/// The picture cut to what is not white (a page that shows the chart somewhere on it).
QImage withoutWhiteBorder(const QImage &image)
{
    // The box starts empty, and uniting an empty rectangle with a pixel gives just that pixel, so
    // it grows from the first dark one found. Grey values from 245 up count as white, which lets
    // faint smoothing at the edges go. A wholly white picture comes back uncut.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 245)
                box |= QRect(x, y, 1, 1);
    return box.isEmpty() ? image : image.copy(box);
}

// Reads the text of one page, counted from 1, since first and last page are the same number and
// "-" sends the text to standard output. Blanks and line breaks are collapsed to single blanks, so
// a phrase broken over two lines is still found by contains.
QString pdfText(const QString &pdf, int page)
{
    QProcess process;
    process.start(chartSavingProgramTestTool("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Finds the line that starts with "Pages:" in the output of pdfinfo and reads what follows its six
// characters, so "Pages:   3" gives 3. Without such a line, as when the tool could not read the
// file, the result is -1, which matches no expected count.
int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(chartSavingProgramTestTool("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Runs each test against the real main window with the surroundings under control: which printers
// exist, which one is chosen and what happens when a file is offered to open. These are
// program-wide settings, so whatever SetUp replaces, TearDown has to put back. A test calls
// makeChart first, because the save entries and player() work on the chart it leaves in the
// preview.
class ChartSavingProgramTest : public ChartWindowTest
{
protected:
    void SetUp() override
    {
        // The copy has to be taken before the two functions are replaced. With no installed
        // printer and no system default, the outcome does not depend on the printers of the
        // machine the tests run on.
        savedDirectory = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        // Offering to open a file asks whether a program is associated with it first.
        SetOutputFileOpening({[this](const QString &path) {
                                  // The path is noted and false returned, so no other program is
                                  // started. The function holds the fixture's address, which is
                                  // why TearDown has to take it out again before the fixture is
                                  // gone.
                                  opened.append(path);
                                  return false;
                              },
                              [](const QString &) { return true; }});
        StartWindow(1100, 800);
    }
    void TearDown() override
    {
        // The base class finishes first, while the hooks and printer functions of SetUp are still
        // in place; they are reset after it.
        ChartWindowTest::TearDown();
        SaveMenuHooks() = {};
        SetOutputFileOpening({});
        PrinterDirectory() = savedDirectory;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
        // The state of the chart dialog outlives the test. A total size requested through the
        // format dialog would otherwise be carried into the next test's chart.
        ChartDialog().State.RequestedTotalWidth = ChartDialog().State.RequestedTotalHeight = 0;
    }
    /// The male line chart of the person the navigator shows, in royal92 opened first unless
    /// `open` is false.
    bool makeChart(bool open = true)
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        // With open false the family in memory stays as it is, including changes a test has made
        // to its persons; opening royal92 again would read them afresh from the file.
        if (open && !form->OpenFileByName(wzhtest::Royal92()))
            return false;
        QAction *entry = chartMenuEntry(6);
        if (!entry)
            return false;
        // The answers must be arranged before the entry is triggered, because trigger does not
        // return while a modal dialog is open. The person search is arranged inside the first
        // handler since it appears as a result of that dialog's OK: chart dialog, OK, person
        // search, OK, preview.
        wzhtest::WhenShown<TTafelDruckForm>([](TTafelDruckForm *d) {
            wzhtest::WhenShown<TPersSuche3Form>([](TPersSuche3Form *c) { c->OKClick(); });
            d->OKClick();
        });
        entry->trigger();
        return MainChartPreview() && MainChartPreview()->isVisible();
    }
    QAction *saveEntry(const char *name)
    {
        // The menu is not popped up here, so its signal is sent by hand to let whatever is
        // connected to it prepare the entries first. An unknown name gives a null pointer, so
        // callers must pass the object name of an existing entry.
        QMenu *menu = posterAction("TBPPExport2")->menu();
        emit menu->aboutToShow();
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    }
    /// Saves through the entry with the file dialog answered; the picture size dialog takes
    /// `size` when it shows.
    void save(const char *entry, const QString &path, QSize size = QSize())
    {
        TScriptedFileDialogs dialogs{path};
        // The default QSize is -1 x -1 and thus not valid, so for formats that ask for no size no
        // handler is left waiting for a dialog that does not come.
        if (size.isValid())
            wzhtest::WhenShown<TBildgroesseForm>([size](TBildgroesseForm *d) {
                // Unticked first so that the two sides can be set independently of each other.
                // Setting a text from code does not make the field lose the focus, so the exit
                // methods are called by hand after each value.
                d->ProportionalCB->setChecked(false);
                d->MyBreite->setText(QString::number(size.width()));
                d->MyBreiteExit();
                d->MyHoehe->setText(QString::number(size.height()));
                d->MyHoeheExit();
                d->OKClick();
            });
        saveEntry(entry)->trigger();
    }
    // The reference the saved files are compared with: the metafile of the chart last made, drawn
    // at the size asked for. It follows the chart dialog, so it must be called before another
    // chart is made.
    QImage player(QSize size) const { return RenderMetafile(ChartDialog().ChartMetafile, size); }

    TPrinterDirectory savedDirectory;
    // The paths offered to open, oldest first, so the last entry belongs to the file saved last.
    QStringList opened;
};
} // namespace

// Pictures are read back with Qt and compared at their exact size. EMF is compared byte by byte,
// and PDF, SVG and the metafiles are also drawn by outside programs where these are installed. The
// limits for the difference rise from 6 to 12, as the outside programs draw text and lines in
// their own way.
TEST_F(ChartSavingProgramTest, TheChartIsSavedInEveryFormatAsThePlayerDrawsIt)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    TScriptedMessageBoxes quiet; // every box takes its default answer
    ASSERT_TRUE(makeChart());
    for (const char *name : {"TBPPPrint2", "TBPPFormat", "TBPPExport2"})
        EXPECT_TRUE(posterAction(name)->isEnabled()) << name;
    // The chart preview's menu: the chart formats, PDF, SVG and the family file only.
    QStringList shown;
    QMenu *menu = posterAction("TBPPExport2")->menu();
    emit menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->isVisible())
            shown.append(a->objectName());
    // The names are joined in menu order, so an entry that is added, hidden or moved shows up here
    // as well as one that is gone.
    EXPECT_EQ(shown.join(u' '),
              QStringLiteral("FileFormat11 FileFormat12 BitmapItem GIFItem JPEGItem PNGItem "
                             "TIFFItem PDFItem SVGItem WzhItem"));

    QTemporaryDir dir;
    const TChartState &state = ChartDialog().State;
    const QSize chart(state.MetafileWidth, state.MetafileHeight);
    // A quarter of each side, so a chart of 4000 x 2000 is saved as 1000 x 500.
    const QSize size(chart.width() / 4, chart.height() / 4);
    struct Picture {
        const char *entry;
        const char *file;
    };
    for (const Picture p :
         {Picture{"BitmapItem", "c.bmp"}, Picture{"GIFItem", "c.gif"}, Picture{"JPEGItem", "c.jpg"},
          Picture{"PNGItem", "c.png"}, Picture{"TIFFItem", "c.tif"}}) {
        const QString path = dir.filePath(QString::fromLatin1(p.file));
        save(p.entry, path, size);
        const QImage image(path);
        // This has to come before the comparison, which shrinks both pictures to one size and
        // would hide a wrong one. It also catches a file that cannot be read, whose size is 0 x 0.
        ASSERT_EQ(image.size(), size) << p.file;
        EXPECT_LT(difference(image, player(size)), 6.0) << p.file;
        // With nothing recorded the index is -1, for which value gives an empty string, so the
        // check fails instead of reading outside the list.
        EXPECT_EQ(opened.value(opened.size() - 1), path) << "offered to open";
    }
    // EMF bytes are the recording's in the form other programs draw; PDF and SVG render like
    // the player.
    const QString emf = dir.filePath(QStringLiteral("e.emf")), wmf = dir.filePath(QStringLiteral("w.wmf"));
    const QString pdf = dir.filePath(QStringLiteral("c.pdf")), svg = dir.filePath(QStringLiteral("c.svg"));
    {
        TScriptedMessageBoxes boxes{IDOK, IDOK}; // frame pictures that are no metafiles
        save("FileFormat11", emf);
        save("FileFormat12", wmf);
    }
    QFile emfFile(emf);
    ASSERT_TRUE(emfFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(emfFile.readAll(), ChartDialog().ChartMetafile.toPortableEmf());
    EXPECT_TRUE(LooksLikeWmf([&] {
        QFile f(wmf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }()));
    // The PDF's metadata names the family's submitter as its author.
    CurrentFamily().Database->SetSubmitter(QStringLiteral("Anna <Berg>\nMain Street 1"));
    save("PDFItem", pdf);
    save("SVGItem", svg);
    if (!chartSavingProgramTestTool("pdfinfo").isEmpty()) {
        QProcess info;
        info.start(chartSavingProgramTestTool("pdfinfo"), {QStringLiteral("-meta"), pdf});
        info.waitForFinished();
        const QByteArray meta = info.readAllStandardOutput();
        // Just the first line of the submitter is expected as the author, without the address line
        // below it. The angle brackets must arrive as &lt; and &gt;, since the metadata is XML and
        // a bare "<Berg>" would be read as an element.
        EXPECT_TRUE(
            meta.contains("<dc:creator><rdf:Seq><rdf:li>Anna &lt;Berg&gt;</rdf:li></rdf:Seq></dc:creator>"))
            << meta.constData();
        EXPECT_FALSE(meta.contains("Main Street"));
        // This entry is how a PDF/A file declares the part of the standard it follows, here
        // PDF/A-1.
        EXPECT_TRUE(meta.contains("<pdfaid:part>1</pdfaid:part>"));
        EXPECT_TRUE(meta.contains(state.ChartTitle.toHtmlEscaped().toUtf8()));
    }
    // Keeps the proportions of the chart at a width of 800: 4000 x 2000 gives 800 x 400.
    const QSize page(800, 800 * chart.height() / chart.width());
    if (!chartSavingProgramTestTool("pdftoppm").isEmpty()) {
        const QString prefix = dir.filePath(QStringLiteral("pdf"));
        // With -singlefile the tool adds just ".png" to the prefix and no page number, which fixes
        // the name read below. 30 dots per inch are enough because the comparison shrinks the
        // picture anyway.
        ASSERT_EQ(QProcess::execute(chartSavingProgramTestTool("pdftoppm"),
                                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                     QStringLiteral("-singlefile"), pdf, prefix}),
                  0);
        EXPECT_LT(difference(QImage(prefix + QStringLiteral(".png")), player(page)), 8.0);
    }
    if (!chartSavingProgramTestTool("xmllint").isEmpty()) {
        // Checks that the SVG is well-formed XML; --noout suppresses the copy of the document,
        // leaving the exit code as the result.
        EXPECT_EQ(QProcess::execute(chartSavingProgramTestTool("xmllint"), {QStringLiteral("--noout"), svg}), 0);
    }
    if (!chartSavingProgramTestTool("rsvg-convert").isEmpty()) {
        const QString png = dir.filePath(QStringLiteral("svg.png"));
        ASSERT_EQ(
            QProcess::execute(chartSavingProgramTestTool("rsvg-convert"),
                              {QStringLiteral("-w"), QString::number(page.width()), QStringLiteral("-h"),
                               QString::number(page.height()), QStringLiteral("-b"), QStringLiteral("white"),
                               QStringLiteral("-o"), png, svg}),
            0);
        EXPECT_LT(difference(QImage(png), player(page)), 10.0);
    }
    if (!chartSavingProgramTestTool("soffice").isEmpty()) {
        const QString out = dir.filePath(QStringLiteral("lo"));
        QProcess office;
        // A profile folder of its own keeps the conversion apart from the user's settings and from
        // an office that is already running. Setting up a fresh profile takes time, hence the wait
        // of up to four minutes below.
        office.start(chartSavingProgramTestTool("soffice"), {QStringLiteral("-env:UserInstallation=file://") +
                                           dir.filePath(QStringLiteral("profile")),
                                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                       QStringLiteral("png"), QStringLiteral("--outdir"), out, emf, wmf});
        ASSERT_TRUE(office.waitForFinished(240000));
        for (const char *name : {"e.png", "w.png"}) {
            const QImage rendered(out + u'/' + QString::fromLatin1(name));
            ASSERT_FALSE(rendered.isNull()) << name;
            // LibreOffice shows the picture on a page of its own.
            EXPECT_LT(difference(withoutWhiteBorder(rendered), withoutWhiteBorder(player(page))), 12.0)
                << name;
        }
    }
}

TEST_F(ChartSavingProgramTest, PicturesRecordTheResolutionTypedIntoThePictureSizeDialog)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    TScriptedMessageBoxes quiet;
    ASSERT_TRUE(makeChart());
    const QString identify = chartSavingProgramTestTool("identify");
    QTemporaryDir dir;
    // The resolution as ImageMagick reads it, else as Qt reads it.
    const auto dpiOf = [&](const QString &path) {
        if (identify.isEmpty()) {
            const QImage image(path);
            // Qt keeps the resolution in whole dots per metre. 150 per inch is 5905.5 per metre,
            // stored as 5906, which comes back as 150.01; the tolerance of 0.5 below covers such
            // rounding.
            return QSizeF(image.dotsPerMeterX() * 0.0254, image.dotsPerMeterY() * 0.0254);
        }
        QProcess process;
        process.start(identify, {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"),
                                 QStringLiteral("-format"), QStringLiteral("%x %y"), path});
        process.waitForFinished(60000);
        // If the tool printed nothing, value gives empty strings and both numbers become 0, so the
        // comparison with 150 fails without reading outside the list.
        const QStringList xy = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
        return QSizeF(xy.value(0).toDouble(), xy.value(1).toDouble());
    };
    // GIF holds no resolution and is left out.
    for (const auto &[entry, file] : {std::pair{"BitmapItem", "r.bmp"}, std::pair{"JPEGItem", "r.jpg"},
                                      std::pair{"PNGItem", "r.png"}, std::pair{"TIFFItem", "r.tif"}}) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        TScriptedFileDialogs dialogs{path};
        // Tells a dialog that did not appear from a resolution that was stored wrongly; without it
        // both would end in the same failed number.
        bool asked = false;
        wzhtest::WhenShown<TBildgroesseForm>([&](TBildgroesseForm *d) {
            asked = true;
            d->MyDPI->setText(QStringLiteral("150"));
            d->MyDPIExit();
            d->OKClick();
        });
        saveEntry(entry)->trigger();
        ASSERT_TRUE(asked) << file;
        const QSizeF dpi = dpiOf(path);
        EXPECT_NEAR(dpi.width(), 150, 0.5) << file;
        EXPECT_NEAR(dpi.height(), 150, 0.5) << file;
    }
    if (identify.isEmpty())
        return wzhtest::NoteUnchecked("ImageMagick (identify) is not installed: read back by Qt");
}

TEST_F(ChartSavingProgramTest, AMetafileBeyondItsFormatsSizeLimitIsRefusedWithAMessage)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    ASSERT_TRUE(makeChart());
    QTemporaryDir dir;
    // The limit of the formats' 32-bit size fields, made small enough for this chart.
    struct TLimit {
        // Taken when the object is created, before the limit is lowered below. The destructor puts
        // it back on every way out of the test, also when an ASSERT returns early.
        quint64 kept = MetafileByteLimit();
        ~TLimit() { MetafileByteLimit() = kept; }
    } limit;
    MetafileByteLimit() = 2000;
    for (const auto &[entry, file] :
         {std::pair{"FileFormat11", "big.emf"}, std::pair{"FileFormat12", "big.wmf"}}) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        TScriptedFileDialogs dialogs{path};
        // A new script for each format, so the texts checked below come from this save and not
        // from the one before.
        TScriptedMessageBoxes boxes;
        saveEntry(entry)->trigger();
        EXPECT_TRUE(boxes.Texts().contains(GetLangText("ChartMetafileTooLarge")))
            << boxes.Texts().join(u'|').toStdString();
        EXPECT_FALSE(boxes.Texts().contains(GetLangText("ErrorWhileSaving")));
        EXPECT_FALSE(QFileInfo::exists(path)) << file << ": no cut-off file is left";
    }
}

TEST_F(ChartSavingProgramTest, ThePictureSizeDialogRefusesAnEmptiedWidthAndASizeTheFormatCannotHold)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    ASSERT_TRUE(makeChart());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("typed.jpg"));
    TScriptedFileDialogs dialogs{path};
    TScriptedMessageBoxes boxes{IDOK, IDOK};
    // Typed as a user types into the dialog, Enter pressing OK: an emptied width, then a width
    // beyond JPEG's limit, then 640. Each refusal keeps the dialog open with the width chosen.
    QStringList steps;
    wzhtest::WhenShown<TBildgroesseForm>([&](TBildgroesseForm *d) {
        // The focus widget belongs to the active window, so the dialog is made active by hand
        // rather than relying on a window manager to do it.
        QApplication::setActiveWindow(d);
        // One refusal for each of two rules and then a valid value: nothing typed is no number,
        // 70000 is above the 65535 pixels a JPEG side can have, and 640 is accepted and closes the
        // dialog.
        for (const char *typed : {"", "70000", "640"}) {
            QWidget *focus = QApplication::focusWidget();
            steps << (focus ? focus->objectName() : QStringLiteral("none"));
            // Without a focus the keys would go nowhere and the dialog would stay open for good.
            // Rejecting it ends the test, and the "none" noted in steps makes the comparison below
            // fail.
            if (!focus)
                return d->reject();
            // The field is emptied explicitly because typing adds to what is there, and the empty
            // first value types nothing at all.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Delete);
            QTest::keyClicks(focus, QString::fromLatin1(typed));
            QTest::keyClick(focus, Qt::Key_Return);
        }
    });
    saveEntry("JPEGItem")->trigger();
    EXPECT_EQ(steps, (QStringList{"MyBreite", "MyBreite", "MyBreite"}));
    ASSERT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.Texts().value(0), GetLangText("PictureSizeNoNumber"));
    // The message has placeholders for its values, so just the part before the first % is
    // compared.
    EXPECT_TRUE(boxes.Texts().value(1).startsWith(GetLangText("PictureSideTooLong").section(u'%', 0, 0)))
        << boxes.Texts().value(1).toStdString();
    EXPECT_EQ(QImage(path).width(), 640) << "the width typed last is the picture's";
}

TEST_F(ChartSavingProgramTest, PictureSizeQuestionsOverwriteAndTheFamilyFile)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    ASSERT_TRUE(makeChart());
    QTemporaryDir dir;
    // EMF clicked, PNG chosen in the dialog: the size is asked after the dialog.
    const QString png = dir.filePath(QStringLiteral("late.png"));
    FileDialogState().saveDialogFormat = SaveEmf;
    {
        TScriptedFileDialogs dialogs;
        SetFileDialogHandler([png](QFileDialog &dialog) {
            // Rows count from 0, so this is the sixth one; a row added before PNG moves it.
            dialog.selectNameFilter(dialog.nameFilters().value(5)); // PNG
            return png;
        });
        bool asked = false;
        wzhtest::WhenShown<TBildgroesseForm>([&](TBildgroesseForm *d) {
            asked = true;
            d->MyBreite->setText(QStringLiteral("300"));
            d->MyBreiteExit();
            d->OKClick();
        });
        saveEntry("FileFormat11")->trigger();
        EXPECT_TRUE(asked);
    }
    EXPECT_EQ(QImageReader(png).format(), QByteArray("png"));
    EXPECT_EQ(QImage(png).width(), 300);

    // No to "OverwriteFile" shows the dialog again; cancelling it writes nothing.
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    ASSERT_TRUE(SaveWholeFile(old, "old"));
    {
        TScriptedMessageBoxes boxes{IDNO};
        TScriptedFileDialogs dialogs{old, QString()};
        saveEntry("PDFItem")->trigger();
        // Two dialogs prove that the refused overwrite led back to the file choice instead of
        // ending the save.
        EXPECT_EQ(dialogs.Count(), 2);
        EXPECT_EQ(boxes.Texts(), QStringList{FormatLangTextStr("OverwriteFile", old)});
    }
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));

    // A larger picture than proposed first saves the family for recovery; the proposal does not.
    const QSize proposed =
        ProposedPictureSize(ChartDialog().State.MetafileWidth, ChartDialog().State.MetafileHeight);
    const auto keptLinks = FamilyDataLinks().changedSinceRecoverySave;
    int recoveries = 0;
    // The link is replaced by one that counts how often it is asked and answers that nothing has
    // changed. It refers to the local counter, so it must be put back before the test ends; an
    // ASSERT between here and that line could return too early.
    FamilyDataLinks().changedSinceRecoverySave = [&recoveries] {
        ++recoveries;
        return false;
    };
    save("PNGItem", dir.filePath(QStringLiteral("proposed.png")), proposed);
    EXPECT_EQ(recoveries, 0);
    // Ten pixels more on each side are enough to pass the proposal. The counter is not reset in
    // between, so 1 means this save asked once and the one before did not.
    save("PNGItem", dir.filePath(QStringLiteral("larger.png")), proposed + QSize(10, 10));
    EXPECT_EQ(recoveries, 1);
    FamilyDataLinks().changedSinceRecoverySave = keptLinks;

    // The family file holds the chart's persons only and is not offered to open; the open
    // family's own file is refused.
    const int offered = int(opened.size());
    const QString wzh = dir.filePath(QStringLiteral("persons.wzh"));
    {
        TScriptedFileDialogs dialogs{wzh};
        saveEntry("WzhItem")->trigger();
    }
    ASSERT_TRUE(QFileInfo::exists(wzh));
    EXPECT_EQ(opened.size(), offered);
    QFile written(wzh);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_LT(bytes.size(), QFileInfo(wzhtest::Royal92()).size() / 4) << "only the chart's persons";
    // Makes the file just written count as the open family's own. The first box is then the
    // overwrite question and the second the refusal, which is why the text at index 1 is checked.
    CurrentFamily().CurrentFileName = wzh;
    {
        TScriptedMessageBoxes boxes{IDYES, IDOK}; // replace it, then the refusal
        TScriptedFileDialogs dialogs{wzh};
        saveEntry("WzhItem")->trigger();
        EXPECT_EQ(boxes.Texts().value(1), GetLangText("OutputIsOpenFamilyFile"));
    }
}

TEST_F(ChartSavingProgramTest, FormatDialogSizeAndPosterPrinting)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    // A background picture over the whole poster, so that page 1 shows what part of the chart
    // it prints and at what scale, whatever earlier tests left in the settings file.
    TChartSettings &t = Settings().Tafel;
    t.BackgroundPictureName = wzhtest::sourceDir() + QStringLiteral("/data/TafelPics/AntiquePaper.jpg");
    t.UseBackgroundPicture = true;
    t.UseBackgroundColor = false;
    t.BackgroundPictureBehindChart = false;
    ASSERT_TRUE(makeChart());
    // The format dialog asks for a total size of at least three pages across and two down; OK
    // lays the chart out again to that size.
    const TReferenceDevice &device = GetReferenceDevice();
    // Ten millimetres in device pixels, rounded to the nearest: at 600 dots per inch 236.2 becomes
    // 236.
    const int overlap = int(device.dpiX * 10 * 0.0393700787 + 0.5);
    const QSize page = device.printableSize();
    TChartState &state = ChartDialog().State;
    const int margins = 2 * state.MmToPixelsX(Settings().Tafel.MindestRandAbstand) + 50;
    // Pages overlap, so n of them cover n * (page - overlap) + overlap. With a page of 4800 and an
    // overlap of 236, three cover 13928 pixels; 200 less stays clear of a fourth page. A chart
    // that needs more room with its margins wins through max, so the grid may be larger than 3 x 2
    // and the checks below work with its real numbers.
    const int widthPx = std::max(3 * (page.width() - overlap) + overlap - 200, state.ChartWidth + margins);
    const int heightPx = std::max(2 * (page.height() - overlap) + overlap - 200, state.ChartHeight + margins);
    // The dialog takes whole millimetres, so the fraction is cut off: 13728 pixels at 600 dots per
    // inch are 581.15 mm and become 581.
    const int widthMm = int(widthPx * 25.4 / device.dpiX), heightMm = int(heightPx * 25.4 / device.dpiY);
    wzhtest::WhenShown<TFormatForm>([&](TFormatForm *d) {
        d->TntPageControl1->setCurrentWidget(d->TntTabSheetGroesse);
        d->Masseinheit->setCurrentIndex(UnitMm);
        d->Gesamtbreite->SetValue(widthMm);
        d->Gesamthoehe->SetValue(heightMm);
        d->OKClick();
    });
    posterAction("TBPPFormat")->trigger();
    // state refers to the dialog's own state and so shows the size after the new layout. The
    // expected value is converted back from the rounded millimetres, not taken from widthPx, which
    // can differ by a few pixels.
    EXPECT_EQ(state.MetafileWidth, state.MmToPixelsX(widthMm));
    EXPECT_EQ(state.MetafileHeight, state.MmToPixelsY(heightMm));
    const TPosterGrid grid =
        TPosterGrid::For(state.MetafileWidth, state.MetafileHeight, page.width(), page.height(), device.dpiX);
    ASSERT_GE(grid.across, 3);
    ASSERT_GE(grid.down, 2);

    if (chartSavingProgramTestTool("pdftotext").isEmpty() || chartSavingProgramTestTool("pdfinfo").isEmpty())
        return wzhtest::NoteUnchecked("pdftotext and pdfinfo (poppler-utils) are not installed");
    // Pages 2 to across + 1: the last is the first page of the second row, with the glue line
    // naming page 1 at its top and the cut line naming its right neighbour.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("poster.pdf"));
    // Pages are numbered row by row. With three across, pages 2 to 4 are printed: three sheets,
    // the last of them page 4, the first of the second row.
    const int a = grid.across;
    {
        TScriptedFileDialogs dialogs{pdf};
        wzhtest::WhenShown<TPrintDialogForm>([&](TPrintDialogForm *d) {
            EXPECT_FALSE(d->PrintActPage->isEnabled());
            EXPECT_EQ(d->PrintTo->value(), grid.PageCount());
            d->PrintPages->setChecked(true);
            d->PrintFrom->setValue(2);
            d->PrintTo->setValue(a + 1);
            d->OK->click();
        });
        posterAction("TBPPPrint2")->trigger();
    }
    ASSERT_EQ(pdfPages(pdf), a);
    // Sheet a of the PDF is poster page a + 1, because printing started at page 2. With three
    // across it names page 1 above it and page 5 to its right.
    const QString sheet = pdfText(pdf, a);
    EXPECT_TRUE(sheet.contains(FormatLangTextInt("GluePagex", 1).toUpper())) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(FormatLangTextInt("CutHere", a + 2).toUpper())) << sheet.toStdString();
    // The page below would be 2 * a + 1, page 7 with three across. It exists only from a third row
    // on, so the absence of its cut line can be checked just for two rows.
    if (grid.down == 2) {
        EXPECT_FALSE(sheet.contains(FormatLangTextInt("CutHere", 2 * a + 1).toUpper()));
    }
    // Page a comes directly before this one in number but ends the row above, so a first page of a
    // row has no left neighbour to be glued to.
    EXPECT_FALSE(sheet.contains(FormatLangTextInt("GluePagex", a).toUpper()));

    // Page 1 looks like the player's drawing of that part of the chart.
    if (!chartSavingProgramTestTool("pdftoppm").isEmpty()) {
        const QString prefix = dir.filePath(QStringLiteral("one"));
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        TScriptedFileDialogs dialogs{one};
        wzhtest::WhenShown<TPrintDialogForm>([](TPrintDialogForm *d) {
            d->PrintPages->setChecked(true);
            d->PrintFrom->setValue(1);
            d->PrintTo->setValue(1);
            d->OK->click();
        });
        posterAction("TBPPPrint2")->trigger();
        ASSERT_EQ(QProcess::execute(chartSavingProgramTestTool("pdftoppm"),
                                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                     QStringLiteral("-singlefile"), one, prefix}),
                  0);
        const QImage printed(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(printed.isNull());
        // The page at the printer's resolution: the player scales the chart by the device's.
        QImage expected(device.pageSize, QImage::Format_RGB32);
        // Dots per metre, so 600 per inch become 23622. They must be set before the painter is
        // created, since the painter takes its resolution from the picture.
        expected.setDotsPerMeterX(qRound(device.dpiX / 0.0254));
        expected.setDotsPerMeterY(qRound(device.dpiY / 0.0254));
        expected.fill(Qt::white);
        QPainter painter(&expected);
        // The picture stands for the whole sheet, while the printer draws from the corner of its
        // printable area, so the origin moves there first.
        painter.translate(device.printableOffset);
        PlayMetafileAt(painter, ChartDialog().ChartMetafile, grid.ChartOrigin(1, 1));
        // The painter has to finish before the picture it draws on is read for the comparison.
        painter.end();
        EXPECT_LT(difference(printed, expected), 8.0);
    }
}

TEST_F(ChartSavingProgramTest, TheSvgWithSeparatePicturesRefersToItsPictureFiles)
{
    if (wzhtest::Royal92().isEmpty())
        GTEST_SKIP() << "royal92.ged is missing";
    ASSERT_TRUE(makeChart());
    // Two persons of the chart get photos of their own, red and blue; the chart is made again.
    QTemporaryDir photos, dir;
    const QList<TPerson *> persons = ChartDialog().State.ChartPersons();
    ASSERT_GE(persons.size(), 2);
    // The two colours lie 420 apart in the sum of their channels, far above the 60 that
    // photoPixels allows, so a pixel of one photo cannot be counted for the other.
    const QColor colours[] = {QColor(230, 20, 20), QColor(20, 20, 230)};
    for (int i = 0; i < 2; ++i) {
        QImage photo(120, 160, QImage::Format_RGB32);
        photo.fill(colours[i]);
        const QString file = photos.filePath(QStringLiteral("photo%1.jpg").arg(i));
        ASSERT_TRUE(photo.save(file));
        // The current count is the index after the last medium, so the photo is added and existing
        // ones keep their places.
        persons[i]->SetMediaFile(persons[i]->GetMediaCount(), file);
    }
    Settings().Tafel.RahmenMitBilder = true;
    Settings().Tafel.Tafelbilder = 0;
    // The family must not be opened again here, or the photos just given to the persons in memory
    // would be lost.
    ASSERT_TRUE(makeChart(false));

    // Saved twice: with the pictures inside and, through the dialog's row of its own, beside it
    // under a name with a blank and an umlaut.
    const QString embedded = dir.filePath(QStringLiteral("inside.svg"));
    const QString svg = dir.filePath(QStringLiteral("Linie Müller.svg"));
    save("SVGItem", embedded);
    saveSvgWithPictureFiles(svg);
    EXPECT_EQ(FileDialogState().saveDialogFormat, SaveSvgPictureFiles);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("data:image")));
    // Every picture element names a file beside the document by a relative name; the same
    // picture drawn twice names one file.
    QSet<QString> referenced;
    const QRegularExpression href(QStringLiteral("xlink:href=\"([^\"]*)\""));
    for (auto m = href.globalMatch(text); m.hasNext();) {
        // References are percent-encoded, with a blank as %20 and an umlaut as its UTF-8 bytes,
        // and have to be decoded before they can be compared with file names.
        const QString name = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) << name.toStdString();
        EXPECT_TRUE(name.startsWith(QStringLiteral("Linie Müller-Image"))) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
        referenced.insert(name);
    }
    EXPECT_GE(referenced.size(), 2) << "the two photos";
    QStringList beside = QDir(dir.path()).entryList({QStringLiteral("Linie Müller-Image*")}, QDir::Files);
    // The sets must be equal, so a picture file that no element refers to fails the test just as a
    // reference without its file does.
    EXPECT_EQ(QSet<QString>(beside.begin(), beside.end()), referenced) << "no file left unreferenced";

    if (chartSavingProgramTestTool("rsvg-convert").isEmpty())
        return wzhtest::NoteUnchecked("rsvg-convert (librsvg2-bin) is not installed");
    // Rendered, both files show the photos alike.
    auto render = [&](const QString &from, const QString &png) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a picture. Only the width is given, so the height follows from each document.
        EXPECT_EQ(QProcess::execute(chartSavingProgramTestTool("rsvg-convert"),
                                    {QStringLiteral("-w"), QStringLiteral("800"), QStringLiteral("-b"),
                                     QStringLiteral("white"), QStringLiteral("-o"), png, from}),
                  0);
        return QImage(png);
    };
    const QImage outside = render(svg, dir.filePath(QStringLiteral("outside.png")));
    const QImage inside = render(embedded, dir.filePath(QStringLiteral("inside.png")));
    ASSERT_FALSE(outside.isNull());
    auto photoPixels = [](const QImage &image, const QColor &colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts a pixel when its three channels together differ by less than 60, which
                // allows for JPEG loss: 228, 22, 21 against 230, 20, 20 differs by 5.
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) < 60
                         ? 1
                         : 0;
            }
        return n;
    };
    for (const QColor &colour : colours) {
        const int shown = photoPixels(outside, colour);
        // Needed beside the comparison below, which two pictures without any photo would pass with
        // 0 against 0.
        EXPECT_GT(shown, 50) << colour.name().toStdString();
        // Allows a tenth of the count plus 5, so 400 pixels may differ by 45; the fixed part keeps
        // small counts from being held too strictly.
        EXPECT_NEAR(shown, photoPixels(inside, colour), shown / 10 + 5) << colour.name().toStdString();
    }
}
