// Pictures of every page of the source manager, the address book, the task manager, the
// automatic tasks and the proposals dialog, in German and English, for a look at what the
// user sees. Runs only when WZH_SCREENSHOT_DIR names a folder (under Xvfb with
// QT_QPA_PLATFORM=xcb).
#include "PlaceManagerSupport.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "managers/Adressen.h"
#include "managers/Autotasks.h"
#include "managers/PersonResultsForm.h"
#include "managers/Quellenverwaltung.h"
#include "managers/Tasks.h"
#include "model/AllData.h"
#include "model/Person.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

namespace
{

// Takes pictures of the record windows in German and English from one family made for the purpose.
// For each language the test loads the texts, then translates, fills, pictures and hides one
// window after the other; the proposals window comes last because its rows are collected from the
// automatic tasks window. One helper shows a window, lets events run for at least 200 ms and saves
// its picture, and the other does this for each visible page of a tab control.
void Snap(QWidget &window, const QString &path)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

void SnapPages(QWidget &window, QTabWidget *pages, const QString &dir, const QString &name)
{
    for (int page = 0; page < pages->count(); ++page) {
        // Hidden tabs are left out, but the file number stays the tab's index, so the numbers can
        // have gaps.
        if (!pages->isTabVisible(page))
            continue;
        pages->setCurrentIndex(page);
        Snap(window, dir + QStringLiteral("/%1-%2.png").arg(name).arg(page));
    }
}

} // namespace

TEST_F(PlaceManagerTest, RecordManagerScreenshots)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    const QString picture = folder.path() + QStringLiteral("/urkunde.png");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 120));
    image.save(picture);
    // The family gives each window something to show: an address at a person and one at a couple,
    // an open and a completed task, and a source with citation, note and picture beside one with
    // only a short title.
    const QByteArray lines =
        "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1850\n2 PLAC Bergheim\n2 SOUR @S1@\n"
        "1 RESI\n2 DATE 1880\n2 PLAC Bergheim\n2 ADDR Hauptstraße 1\n3 CITY Bergheim\n3 POST 35000\n"
        "2 PHON 06421 123\n2 EMAIL anna@example.org\n2 WWW example.org\n2 NOTE erste Notiz\n2 NOTE zweite "
        "Notiz\n"
        "1 _TODO\n2 DESC Kirchenbuch Bergheim durchsehen\n2 PRTY 2\n2 STAT open\n2 DATE 01.02.2024\n"
        "2 NOTE Taufen 1850 bis 1855\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Bernd /Berg?/\n1 DEAT\n2 DATE 1920\n1 FAMS @F1@\n"
        "1 _TODO\n2 DESC Sterbeurkunde bestellen\n2 PRTY 8\n2 STAT completed\n2 _CDATE 05 MAR 2024\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 RESI\n2 ADDR Am Markt 3\n"
        "0 @S1@ SOUR\n1 ABBR Kirchenbuch Bergheim\n1 TITL Evangelisches Kirchenbuch\n2 CONT Bergheim "
        "1800-1900\n"
        "1 AUTH Pfarramt Bergheim\n1 PUBL Archiv Bergheim\n1 TEXT Anna, Tochter des ...\n1 NOTE Mikrofilm "
        "12\n"
        "1 OBJE\n2 FILE " +
        picture.toUtf8() +
        "\n2 TITL Urkunde\n"
        "0 @S2@ SOUR\n1 ABBR Adressbuch 1880";
    Open(lines.constData());
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        SetCurrentLangId(id);
        LoadLangConstants(lang);
        const TLangFilePair files(lang);

        TQuellenverwaltungForm &sources = QuellenverwaltungForm();
        TranslateFormWith(files, &sources);
        // Stands in for the Shift key, which makes the source manager show its otherwise hidden
        // clean-up buttons.
        sources.ShiftHeld = [] { return true; };
        sources.show();
        SnapPages(sources, sources.SourcePageControl, dir, QStringLiteral("sources-") + lang);
        sources.hide();
        // Set while the window is hidden, so that the next showing comes up in fixed-source mode
        // with this one source.
        sources.FixedSource = GetAllData()->FindRecord("SOUR", QByteArrayView("@S1@"));
        sources.show();
        Snap(sources, dir + QStringLiteral("/sources-fixed-") + lang + QStringLiteral(".png"));
        sources.hide();

        TAdressenForm &addresses = AdressenForm();
        TranslateFormWith(files, &addresses);
        addresses.FillRows();
        // Rows count from 0, so the last address is at RowCount() - 1; selecting it fills the
        // pages before they are pictured.
        addresses.SelectAddress(addresses.AddressAt(addresses.RowCount() - 1));
        SnapPages(addresses, addresses.AddressPageControl, dir, QStringLiteral("addresses-") + lang);
        addresses.hide();

        TTasksForm &tasks = TasksForm();
        TranslateFormWith(files, &tasks);
        tasks.FillRows();
        // The first task is selected so that the task pages show its details.
        tasks.SelectRow(tasks.IndiTaskDataTree->topLevelItem(0));
        SnapPages(tasks, tasks.TaskPageControl, dir, QStringLiteral("tasks-") + lang);
        tasks.hide();

        TAutoTasksForm &auto_ = AutoTasksForm();
        TranslateFormWith(files, &auto_);
        Snap(auto_, dir + QStringLiteral("/autotasks-") + lang + QStringLiteral(".png"));
        auto_.hide();

        TPersonResultsForm &results = PersonResultsForm();
        TranslateFormWith(files, &results);
        // Emptied first, so that proposals from the round before do not appear beside the new
        // ones.
        results.ClearProposals();
        // The proposals are worked out by the automatic tasks window and only handed over here,
        // one person and text at a time.
        for (const auto &[person, text] : auto_.CollectProposals())
            results.AddProposal(person, text);
        Snap(results, dir + QStringLiteral("/proposals-") + lang + QStringLiteral(".png"));
        results.hide();
    }
}
