// The import report window: pages shown by their lines, the two ways of
// showing it, the switch written only by OK, and saving the report.
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/GedcomFehlerForm.h"
#include "mainwindow/GedcomImportWindows.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/GedcomImport.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"
#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTabBar>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

namespace
{

// Fixture with a report form of its own, whose pages show the program-wide ImportReport(). That
// report, the show-again answer, the data file name and the output file hooks outlive a single
// test, so TearDown puts all of them back and a test may change them freely.
class GedcomFehlerFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook notes each path it is asked about and answers false, so a test can read from
        // offered which written file was put forward for opening.
        SetOutputFileOpening({[this](const QString &path) {
                                  offered.append(path);
                                  return false;
                              },
                              {}});
        ImportReport().ClearReport();
        StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, true);
    }
    void TearDown() override
    {
        SetOutputFileOpening({});
        SetDataFileName(CurrentFamily(), QString());
        ImportReport().ClearReport();
        StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, true);
    }

    /// Shows the form modally, runs the check while it shows, then presses the button.
    void whileShown(bool asReport, const std::function<void()> &check, QPushButton *press = nullptr)
    {
        // The timer is queued before the modal loop and fires inside it, so the check sees the
        // form on screen. Capturing by reference works because exec or ShowReport blocks until the
        // form closes. A failed ASSERT leaves only the check function: the press or close still
        // follows and the loop ends.
        QTimer::singleShot(0, &form, [&] {
            check();
            if (press)
                press->click();
            else
                form.close();
        });
        if (asReport)
            form.ShowReport();
        else
            form.exec();
    }

    bool tabShown(QWidget *page) const
    {
        // Asks for the state of the tab, not of the page: a page behind the current one is hidden
        // although its tab is shown.
        return form.PageControl1->isTabVisible(form.PageControl1->indexOf(page));
    }

    TGedcomFehlerForm form;
    QTemporaryDir dir;
    QStringList offered;
};

TEST_F(GedcomFehlerFormTest, PagesWithLinesAreShown)
{
    // Lines go to two of the five lists; the other three must lose their tabs.
    ImportReport().AllgemeinList << QStringLiteral("Datei: a.ged");
    ImportReport().SonstigesList << QStringLiteral("ohne Version") << QStringLiteral("zweite");
    whileShown(
        false,
        [&] {
            EXPECT_TRUE(tabShown(form.Allgemein));
            EXPECT_FALSE(tabShown(form.Ignoriert));
            EXPECT_FALSE(tabShown(form.Ersetzt));
            EXPECT_FALSE(tabShown(form.Uebernommen));
            EXPECT_TRUE(tabShown(form.Sonstiges));
            EXPECT_EQ(form.PageControl1->currentWidget(), form.Allgemein);
            EXPECT_EQ(form.SonstigesList->count(), 2);
            EXPECT_EQ(form.AllgemeinList->item(0)->text(), u"Datei: a.ged");
        },
        form.OK);

    // Only general lines: the general page alone, which shows even when empty.
    ImportReport().ClearReport();
    // The same form is shown a second time, so pages and lists have to be worked out anew at each
    // showing: the tab of the other lines, visible a moment ago, must be gone.
    whileShown(
        false,
        [&] {
            EXPECT_TRUE(tabShown(form.Allgemein));
            EXPECT_FALSE(tabShown(form.Sonstiges));
            EXPECT_EQ(form.AllgemeinList->count(), 0);
        },
        form.OK);
}

// The general and the adjustments page show a line whole that fits the report as it opens but not after the
// window was made narrower, and scrolls sideways to its end.
TEST_F(GedcomFehlerFormTest, LongLinesStandWholeAndScrollSidewaysInANarrowerWindow)
{
    QString longLine = QStringLiteral("Elisabeth /Example-Name/:");
    // Grown by measured width instead of by a number of characters, so the line is at least 400
    // pixels wide in whatever font the platform supplies, and thus wider than the 300 pixels the
    // window gets below.
    while (QFontMetrics(form.ErsetztList->font()).horizontalAdvance(longLine) < 400)
        longLine += QStringLiteral(" Wort");
    ImportReport().AllgemeinList << QStringLiteral("kurz") << longLine;
    ImportReport().ErsetztList << QStringLiteral("kurz") << longLine;
    whileShown(
        false,
        [&] {
            form.setFixedWidth(300); // the user drags the window narrower
            for (const auto &[page, list] : {std::pair{form.Allgemein, form.AllgemeinList}, std::pair{form.Ersetzt, form.ErsetztList}}) {
                SCOPED_TRACE(page->objectName().toStdString());
                QTabBar *bar = form.PageControl1->tabBar();
                // Only the current page has a visible, laid out list, so each page is brought to
                // the front by a click on its tab before measuring; processEvents lets the layout
                // settle.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form.PageControl1->indexOf(page)).center());
                QApplication::processEvents();
                ASSERT_TRUE(list->isVisible());
                const int needed = QFontMetrics(list->font()).horizontalAdvance(longLine);
                // Precondition of the two checks below: if the line fitted the viewport, they
                // would prove nothing about scrolling.
                ASSERT_GT(needed, list->viewport()->width());
                EXPECT_GE(list->visualItemRect(list->item(1)).width(), needed);
                // The scroll range plus the visible width has to reach the end of the line: for a
                // line of 420 pixels in a viewport of 280 the maximum must be at least 140.
                EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), needed);
            }
        },
        form.OK);
}

TEST_F(GedcomFehlerFormTest, ShownAsReportWithoutSwitchAndOptions)
{
    // The run as a report comes first, so the second run also proves that the switch and the
    // options return on the same form.
    whileShown(true, [&] {
        EXPECT_FALSE(form.ShowGRCheckBox->isVisible());
        EXPECT_FALSE(form.Optionen->isVisible());
    });
    whileShown(
        false,
        [&] {
            EXPECT_TRUE(form.ShowGRCheckBox->isVisible());
            EXPECT_TRUE(form.Optionen->isVisible());
        },
        form.OK);
}

TEST_F(GedcomFehlerFormTest, SwitchIsWrittenByOkOnly)
{
    // The close box: in memory, not in the settings file.
    whileShown(false, [&] { form.ShowGRCheckBox->click(); });
    EXPECT_FALSE(ShowAgain(TShowAgainFlag::ShowGedcomReport));
    // The default of -1 is neither of the stored values, so a missing key fails here too instead
    // of passing for an answer.
    EXPECT_EQ(ReadIniInteger("Allgemein", "ShowGedcomReport", -1), 1);

    // OK writes it; Escape acts as OK.
    whileShown(
        false, [&] { EXPECT_FALSE(form.ShowGRCheckBox->isChecked()); }, form.OK);
    EXPECT_EQ(ReadIniInteger("Allgemein", "ShowGedcomReport", -1), 0);
    // The click checks the box again, and reject() must write that 1. QDialog turns a close into
    // reject() by default, yet the close box above must not write: the form has to keep the two
    // ways apart.
    whileShown(false, [&] {
        form.ShowGRCheckBox->click();
        form.reject();
    });
    EXPECT_EQ(ReadIniInteger("Allgemein", "ShowGedcomReport", -1), 1);
}

TEST_F(GedcomFehlerFormTest, SavesTheReportUnderTheFamilyName)
{
    ImportReport().AllgemeinList << QStringLiteral("eine Zeile");
    // Only the name is set, no such file is needed: the proposed report name is built from it,
    // here family.ged to "family - Import.txt".
    SetDataFileName(CurrentFamily(), QStringLiteral("/daten/family.ged"));
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    {
        // The answers are used up in order: the empty string cancels the first save, the path
        // serves the second.
        TScriptedFileDialogs dialogs{QString(), path};
        form.SpeichernClick();
        EXPECT_FALSE(QFile::exists(path)) << "cancelled: nothing written";
        form.SpeichernClick();
        ASSERT_EQ(dialogs.Count(), 2);
        EXPECT_TRUE(dialogs.Proposed()[0].endsWith(QStringLiteral("/family - Import.txt")))
            << dialogs.Proposed()[0].toStdString();
        EXPECT_EQ(dialogs.LastFilters(), QStringList({"Textdatei (*.txt)"}));
    }
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is read without text translation and compared byte for byte: the UTF-8 byte order
    // mark, then the report text.
    EXPECT_EQ(saved.readAll(), "\xEF\xBB\xBF" + ImportReport().ReportText().toUtf8());
    EXPECT_EQ(offered, QStringList({path}));

    // A file that cannot be written: no message, nothing offered.
    offered.clear();
    // The folder "missing" was never created below dir, so opening the file for writing fails.
    TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("missing/report.txt"))};
    form.SpeichernClick();
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(GedcomFehlerFormTest, GedcomFilesOpenThroughTheImportWithItsReport)
{
    const QString file = dir.filePath(QStringLiteral("tree.ged"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Eva /Ende/\n0 TRLR\n");
    out.close();

    // From here on the test uses EXPECT only: an ASSERT would return early and skip the clean-up
    // at the end, which the fixture does not do.
    InstallGedcomImportWindows();
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    QStringList shown;
    // The progress window lets events run while the file is read: wait for the report.
    QTimer poll;
    // Watches the program's own report window, not the fixture's form. The timer fires within the
    // loops that run during the import and stops itself before pressing OK, so the button is
    // pressed once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TGedcomFehlerForm &report = GedcomFehlerForm();
        if (!report.isVisible())
            return;
        poll.stop();
        for (int i = 0; i < report.AllgemeinList->count(); ++i)
            shown << report.AllgemeinList->item(i)->text();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass over the report";
        report.OK->click();
    });
    poll.start(1);
    // Returns only after the report was closed by the timer above, so shown is filled by the next
    // check.
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), file, false), 1) << "one person read";
    EXPECT_TRUE(
        shown.contains(QStringLiteral("GEDCOM ") + GetLangText("Version") + QStringLiteral(": 5.5.1")))
        << shown.join(u'|').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The order matters: the data is closed while its database is still attached, and the database
    // is detached before the local db is destroyed. Then the import hooks and file formats go back
    // to their defaults.
    CloseFamilyData(CurrentFamily());
    AttachDatabase(CurrentFamily(), nullptr);
    GedcomImportHooks() = TGedcomImportHooks();
    ResetFamilyFileFormats();
}

} // namespace
