// The hypertext book through the real main window: File > Save as > "HTML-Website" on a public
// sample, the save dialog answered, the HTML options confirmed, the offer to open the result;
// and, with chromium present, the start page and a person page as the browser shows them.
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/HypertextBook.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Fixture that runs the real main window on the sample family. SetUp skips without the sample,
// otherwise saves the general settings, installs the quiet program and the book and opens the
// file; each test then triggers the menu item with its own scripted answers.
class HypertextBookProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (wzhtest::Royal92().isEmpty() || !QFile::exists(wzhtest::Royal92()))
            GTEST_SKIP() << "the public sample royal92 is missing";
        // A copy of the general settings, put back in TearDown, so choices confirmed in the
        // options dialog do not reach later tests.
        kept = Settings().Allgemein;
        InstallQuietProgram();
        InstallHypertextBook();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->show();
        form->FormShow();
        // Stopped so that the timer cannot fire in the middle of a test.
        form->TippTimer->stop();
        // Answers for message boxes while the sample is opened, Yes and then No. The object is
        // local to SetUp, so each test brings its own script for the boxes of the export.
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(wzhtest::Royal92()));
    }
    void TearDown() override
    {
        // The window goes first, while the quiet program is still installed; the settings come
        // last, so whatever the closing window changes in them is overwritten by the saved copy.
        form.reset();
        ReleaseQuietProgram();
        Settings().Allgemein = kept;
    }

    std::unique_ptr<TMainForm> form;
    TGeneralSettings kept;
    QTemporaryDir dir;
};

TEST_F(HypertextBookProgramTest, TheWebSiteIsWrittenFromTheSaveAsMenuAndOfferedToOpen)
{
    const QString start = dir.filePath(QStringLiteral("royal.htm"));
    // Path and changed flag are remembered to prove at the end that this entry of the Save as menu
    // exports only: the family keeps its own file and its state.
    const QString familyFile = CurrentFamily().FamilyFilePath;
    const bool changed = CurrentFamily().DataChanged;
    QAction *item = form->Item("HTMLWebsite1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    bool optionsShown = false;
    // Registered before the trigger, because the export does not go on until the options dialog is
    // closed; the callback checks the dialog and then presses OK from inside.
    wzhtest::OnceShown<THTMLOptionenForm>([&](THTMLOptionenForm *options) {
        optionsShown = true;
        EXPECT_TRUE(options->Bildausgabe->isVisible());
        EXPECT_TRUE(options->Datenschutz->isVisible());
        EXPECT_EQ(options->HTMLTitel->text(), GetLangText("MyFamily"));
        // Optional: when the variable names a folder, the dialog is saved there as a picture in
        // German and in English. English stays loaded afterwards, and the box text expected below
        // is looked up only after that.
        const QString shots = qEnvironmentVariable("WZH_BOOK_SCREENSHOTS");
        if (!shots.isEmpty()) {
            for (const char *language : {"German", "English"}) {
                const QString lang = QString::fromLatin1(language);
                LoadLangConstants(lang);
                TranslateFormWith(TLangFilePair(lang), options);
                // The texts differ in length between languages, so the dialog is resized and its
                // pending events handled before it is grabbed.
                options->adjustSize();
                QApplication::processEvents();
                options->grab().save(shots + QStringLiteral("/options-") + lang + QStringLiteral(".png"));
            }
        }
        options->HTMLTitel->setText(QStringLiteral("Royal"));
        options->OK->click();
    });
    // A browser is there for ".htm" files: the question to open the start page follows.
    QString opened;
    SetOutputFileOpening({[](const QString &) { return true; },
                          [&](const QString &path) {
                              opened = path;
                              return true;
                          }});
    // Lives longer than the file dialog script, because its texts are read after the export; the
    // single Yes answers the offer to open the start page.
    TScriptedMessageBoxes boxes{IDYES};
    {
        TScriptedFileDialogs dialogs{start};
        item->trigger();
    }
    EXPECT_TRUE(optionsShown);
    ASSERT_TRUE(QFile::exists(start));
    // Drops the callbacks again, since the second one refers to the local variable opened.
    SetOutputFileOpening({});
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OpenOutputFileNow")});
    EXPECT_EQ(opened, start);
    // The bounds follow from the number of persons: with 100 of them, 51 to 100 pages would pass.
    const int persons = CurrentFamily().Database->GetPersonCount();
    const QStringList pages =
        QDir(dir.filePath(QStringLiteral("royal"))).entryList({QStringLiteral("*.htm")});
    // Privacy on: the living are left out, everyone else has a page.
    EXPECT_GT(pages.size(), persons / 2);
    EXPECT_LE(pages.size(), persons);
    EXPECT_EQ(CurrentFamily().FamilyFilePath, familyFile);
    EXPECT_EQ(CurrentFamily().DataChanged, changed);

    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        return wzhtest::NoteUnchecked("chromium missing: the pages were not shown in a browser");
    QString page;
    // Takes the first page that contains a table, because the browser check below expects one in
    // the person page.
    for (const QString &name : pages) {
        QFile file(dir.filePath(QStringLiteral("royal/") + name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("<table")) {
            page = file.fileName();
            break;
        }
    }
    ASSERT_FALSE(page.isEmpty());
    for (const QString &file : {start, page}) {
        QProcess chromium;
        // --dump-dom prints the document as the browser has parsed it, so the checks below see the
        // links and tables after the browser's own repairs and not the raw file.
        chromium.start(QStringLiteral("chromium"),
                       {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--dump-dom"),
                        QStringLiteral("file://") + file});
        ASSERT_TRUE(chromium.waitForFinished(120000));
        const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
        // The two pages must point at each other: the start page down into the folder royal, the
        // person page one level up to royal.htm. The first 2000 characters are enough to judge a
        // failure.
        if (file == start) {
            EXPECT_TRUE(dom.contains(QLatin1String("href=\"#A\""))) << dom.left(2000).toStdString();
            EXPECT_TRUE(dom.contains(QLatin1String("href=\"royal/wh")));
        } else {
            EXPECT_TRUE(dom.contains(QLatin1String("href=\"../royal.htm\""))) << dom.left(2000).toStdString();
            EXPECT_TRUE(dom.contains(QLatin1String("<table border=\"0\">")));
        }
        const QByteArray shots = qgetenv("WZH_BOOK_SCREENSHOTS");
        if (!shots.isEmpty()) {
            // A second browser run for the picture, which goes to index.png or person.png; its
            // outcome is not checked, as the pictures are only for looking at.
            QProcess shot;
            shot.start(QStringLiteral("chromium"),
                       {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"), QStringLiteral("--window-size=1100,900"),
                        QStringLiteral("--screenshot=") + QString::fromUtf8(shots) +
                            (file == start ? QStringLiteral("/index.png") : QStringLiteral("/person.png")),
                        QStringLiteral("file://") + file});
            shot.waitForFinished(120000);
        }
    }
}

// The links to partners in the person pages read as the names do in the text files: no blank
// before the name or before the comma after the surname ("Stuart, Elizabeth").
TEST_F(HypertextBookProgramTest, PartnerLinksReadAsTheNames)
{
    const QString start = dir.filePath(QStringLiteral("royal.htm"));
    // Confirms the options as they stand; only the links matter here, so the offer to open the
    // result is answered with No.
    wzhtest::OnceShown<THTMLOptionenForm>([](THTMLOptionenForm *options) { options->OK->click(); });
    {
        TScriptedMessageBoxes boxes{IDNO};
        TScriptedFileDialogs dialogs{start};
        form->Item("HTMLWebsite1")->trigger();
        // Read inside the block because the script object ends with it.
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OpenOutputFileNow")});
    }
    const QDir pages(dir.filePath(QStringLiteral("royal")));
    // Matches links whose target begins with "wh", the names of the person pages, and captures
    // their text. The back link to ../royal.htm does not match, nor does a link with a tag inside
    // its text.
    const QRegularExpression link(QStringLiteral("<a href=\"wh[^\"]*\">([^<]*)</a>"));
    int links = 0;
    for (const QString &name : pages.entryList({QStringLiteral("*.htm")})) {
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromLatin1(file.readAll());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString text = it.next().captured(1);
            ++links;
            // "Stuart , Elizabeth" or a name with a blank at either end fails; "Stuart, Elizabeth"
            // passes.
            EXPECT_FALSE(text.startsWith(u' ') || text.contains(QLatin1String(" ,")) || text.endsWith(u' '))
                << name.toStdString() << ": \"" << text.toStdString() << '"';
        }
    }
    // Without this lower bound the test would pass with no link matched at all, for instance after
    // a change to the markup or the page names.
    EXPECT_GT(links, 1000);
}

// The person pages are valid HTML: tidy finds no error and none of the broken nesting it repairs
// (the back link, the partner links); links to a partner read as the name, and no page refers to
// a picture that was never written.
TEST_F(HypertextBookProgramTest, ThePersonPagesPassTidy)
{
    if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    const QString start = dir.filePath(QStringLiteral("royal.htm"));
    wzhtest::OnceShown<THTMLOptionenForm>([](THTMLOptionenForm *options) { options->OK->click(); });
    {
        TScriptedMessageBoxes boxes{IDNO};
        TScriptedFileDialogs dialogs{start};
        form->Item("HTMLWebsite1")->trigger();
    }
    ASSERT_TRUE(QFile::exists(start));
    QStringList pages = QDir(dir.filePath(QStringLiteral("royal"))).entryList({QStringLiteral("*.htm")});
    // Also ensures that the selection below has several pages to choose from.
    ASSERT_GT(pages.size(), 100);
    // Every 40th page, and the pages that link a partner.
    QStringList checked{start};
    // Every page is read for the plain text checks, but only a selection goes to tidy, which needs
    // a process for each page. With 101 pages the step of 40 picks numbers 0, 40 and 80, besides
    // the start page and those naming Mountbatten.
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = dir.filePath(QStringLiteral("royal/") + pages[i]);
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        EXPECT_FALSE(html.contains("back.jpg")) << pages[i].toStdString();
        // Looks for the blank between the closing tag and the comma, which the test of the link
        // texts cannot see because it reads only what is inside the link.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("</a> ,")).match(QString::fromLatin1(html)).hasMatch())
            << pages[i].toStdString();
        if (i % 40 == 0 || html.contains("Mountbatten"))
            checked << page;
    }
    for (const QString &page : checked) {
        QProcess tidy;
        // -e asks for the messages only and -q leaves out the chatter; tidy writes its report to
        // standard error.
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), page});
        ASSERT_TRUE(tidy.waitForFinished(60000));
        const QString report = QString::fromUtf8(tidy.readAllStandardError());
        // tidy exits with 1 for warnings and 2 for errors, so warnings alone are accepted here.
        EXPECT_LT(tidy.exitCode(), 2) << page.toStdString() << '\n' << report.toStdString();
        // Some warnings still count: tidy mends missing or unexpected tags and exits with 1, so
        // those messages are searched for by their text.
        for (const char *repair : {"missing </", "discarding unexpected", "Error:"})
            EXPECT_FALSE(report.contains(QLatin1String(repair))) << page.toStdString() << '\n' << report.toStdString();
    }
}

} // namespace
