// The place manager in full and single-place mode with its deletion question, the source
// manager, the address book, the task manager, the automatic tasks, the proposals and the
// statistics window, and the question before a CSV save.
#include "Screenshots.h"

#include "PlaceManagerSupport.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/ProgramFamily.h"
#include "managers/Adressen.h"
#include "managers/Autotasks.h"
#include "managers/PersonResultsForm.h"
#include "managers/Quellenverwaltung.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "managers/StatistikCommands.h"
#include "managers/Tasks.h"
#include "model/AllData.h"
#include "model/CsvLosses.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "tools/DelListForm.h"

#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace
{

using ManagerScenes = PlaceManagerTest;

/// Every visible page of the window's page control.
void snapPages(QWidget &window, QTabWidget *pages, const QString &name)
{
    // The number in the picture's name is the tab's own index, so a hidden page leaves a gap in
    // the numbering instead of shifting the names after it. With pages 0 to 3 and page 1 hidden,
    // the names end in 0, 2 and 3.
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        pages->setCurrentIndex(page);
        shots::ExpectSnap(window, QStringLiteral("%1-%2").arg(name).arg(page));
    }
}

} // namespace

// One family serves every language and both modes of the window. Language comes first, mode second
// and page third, and each picture's name carries all three, so no picture takes the place of
// another.
TEST_F(ManagerScenes, PlaceManagerPagesAndDeletionQuestion)
{
    const QString picture = folder.path() + QStringLiteral("/kirche");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    image.save(picture);
    const QByteArray media = "1 OBJE\n2 FILE " + picture.toUtf8() + "\n2 TITL Kirche\n";
    // Both persons share one birth place, Bernd adds a death place without a record, and Wüstung
    // has a record that no event names. Bergheim's record stands last because the media lines are
    // appended behind it: GEDCOM lines of level 1 belong to the nearest level 0 line above. A
    // record added after it would take the media lines over.
    const QByteArray lines =
        "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1850\n2 PLAC Bergheim, Hessen\n"
        "0 @I2@ INDI\n1 NAME Bernd /Berg/\n1 BIRT\n2 PLAC Bergheim, Hessen\n1 DEAT\n2 PLAC Altdorf\n"
        "0 @L2@ _LOC\n1 NAME Wüstung\n"
        "0 @L1@ _LOC\n1 NAME Bergheim, Hessen\n1 NOTE Dorf am Fuß des Berges.\n1 SOUR Kirchenbuch Bergheim\n"
        "1 _POST 35000\n1 _GOV BERHEIJO40\n1 MAP\n2 LATI N50.5\n2 LONG E8.25\n" +
        media;
    // The media lines end with a line break, which trimmed() removes. The trimmed copy is a
    // temporary that lives until the call returns, so Open may read the pointer only during the
    // call.
    Open(lines.trimmed().constData());
    for (const QString &lang : shots::Languages()) {
        // The constants must be loaded before GetLangText is asked for the question's title
        // further down, or that title would not be in this round's language.
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        for (const bool single : {false, true}) {
            TranslateFormWith(TLangFilePair(lang), &OrtsverwaltungForm());
            // An empty name asks for the full list, a place's name for that place alone.
            TOrtsverwaltungForm &window = ShowWindow(single ? QStringLiteral("Bergheim, Hessen") : QString());
            // The full list needs a click to choose the place. In single mode the name given to
            // ShowWindow has already settled it, so both modes show Bergheim.
            if (!single)
                ClickPlace(QStringLiteral("Bergheim, Hessen"));
            // The page's index goes into the name between mode and language, so page 0 of the full
            // list begins with "places-full-0-".
            for (int page = 0; page < window.PageControlMain->count(); ++page) {
                window.PageControlMain->setCurrentIndex(page);
                shots::ExpectSnap(window, QStringLiteral("places-%1-%2-%3")
                                              .arg(single ? QStringLiteral("single") : QStringLiteral("full"))
                                              .arg(page)
                                              .arg(lang));
            }
            window.hide();
        }
        // The question is never executed as a modal dialog, so nothing waits for a button. Its
        // list is filled by hand and does not come from the open family, where "Altort" does not
        // occur.
        TDelListForm question;
        TranslateFormWith(TLangFilePair(lang), &question);
        // Set after the translation, so that this title is the one that stays.
        question.setWindowTitle(GetLangText("RemoveUnusedPlacesTitle"));
        question._List->addItems({QStringLiteral("Wüstung"), QStringLiteral("Altort")});
        // Called directly, once the list has its entries.
        question.FormShow();
        shots::ExpectSnap(question, QStringLiteral("dellist-") + lang);
    }
}

TEST_F(ManagerScenes, RecordManagersAddressBookAndTasks)
{
    const QString picture = folder.path() + QStringLiteral("/urkunde");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 120));
    image.save(picture);
    // Anna carries the full set: a cited source, an address with phone and two notes, and an open
    // task. Bernd has a surname with a question mark and a completed task, and the family has an
    // address of its own. Source S1 is filled in richly, while S2 has only an abbreviation and is
    // cited by nobody. The text ends without a line break, so it needs no trimming before Open.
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
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        const TLangFilePair files(lang);

        TQuellenverwaltungForm &sources = QuellenverwaltungForm();
        TranslateFormWith(files, &sources);
        // Answers the Shift question with a constant, so the pictures do not depend on a key being
        // held while the test runs.
        sources.ShiftHeld = [] { return true; };
        sources.show();
        snapPages(sources, sources.SourcePageControl, QStringLiteral("sources-") + lang);
        sources.hide();
        // Set while the window is hidden, so the next show() already finds the fixed source in
        // place.
        sources.FixedSource = CurrentFamily().Database->FindRecord("SOUR", QByteArrayView("@S1@"));
        sources.show();
        shots::ExpectSnap(sources, QStringLiteral("sources-fixed-") + lang);
        sources.hide();

        TAdressenForm &addresses = AdressenForm();
        TranslateFormWith(files, &addresses);
        addresses.FillRows();
        // The last row is counted from the filled list, so FillRows has to run first. With two
        // rows this takes index 1.
        addresses.SelectAddress(addresses.AddressAt(addresses.RowCount() - 1));
        snapPages(addresses, addresses.AddressPageControl, QStringLiteral("addresses-") + lang);
        addresses.hide();

        TTasksForm &tasks = TasksForm();
        TranslateFormWith(files, &tasks);
        tasks.FillRows();
        // topLevelItem(0) is null for an empty tree, so the rows must be filled before and the
        // sample must keep at least one task.
        tasks.SelectRow(tasks.IndiTaskDataTree->topLevelItem(0));
        snapPages(tasks, tasks.TaskPageControl, QStringLiteral("tasks-") + lang);
        tasks.hide();

        TAutoTasksForm &auto_ = AutoTasksForm();
        TranslateFormWith(files, &auto_);
        shots::ExpectSnap(auto_, QStringLiteral("autotasks-") + lang);
        auto_.hide();

        TPersonResultsForm &results = PersonResultsForm();
        TranslateFormWith(files, &results);
        // Empties the list first, so proposals added for an earlier language cannot pile up under
        // those of this one.
        results.ClearProposals();
        // The proposals come from the automatic tasks window above and are handed on one by one,
        // so that window must still exist here. The collected list is a temporary that the loop
        // keeps alive until its end.
        for (const auto &[person, text] : auto_.CollectProposals())
            results.AddProposal(person, text);
        shots::ExpectSnap(results, QStringLiteral("proposals-") + lang);
        results.hide();
    }
}

TEST_F(ManagerScenes, StatisticsOnItsThreePages)
{
    QByteArray lines;
    const char *surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber",   "Meyer", "Wagner",
                              "Becker", "Schulz",  "Hoffmann",  "Koch",    "Richter", "Иванов"};
    int n = 0;
    // The surname at index s gets 13 - s persons: Müller 13, Schmidt 12, down to one Иванов, 91 in
    // all, so no two surnames tie. The running number n also sets the other values. Every third
    // person from 0 on is F, giving 31 F and 60 M, and every fourth is born in Altdorf, giving 23
    // there and 68 in Neustadt. The bound 13 must match the length of the surname array.
    for (int s = 0; s < 13; ++s)
        for (int k = 0; k < 13 - s; ++k, ++n)
            lines += QStringLiteral("0 @I%1@ INDI\n1 NAME Hans /%2/\n1 SEX %3\n1 BIRT\n2 PLAC %4\n")
                         .arg(n)
                         .arg(QString::fromUtf8(surnames[s]))
                         .arg(QChar(n % 3 ? u'M' : u'F'))
                         .arg(n % 4 ? QStringLiteral("Neustadt") : QStringLiteral("Altdorf"))
                         .toUtf8();
    Open(lines.trimmed().constData());
    TStatistikForm &window = StatistikForm();
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        TranslateFormWith(TLangFilePair(lang), &window);
        for (int tag : {StatSurname, StatSex, StatPlaces}) {
            TStatisticList list;
            // Returns the total and fills the list passed in. The list is new for each statistic,
            // so no counts carry over from the one before.
            const int total =
                CountStatisticOverChain(tag, list, CurrentFamily().PersonChainHead, false, false);
            const TStatisticTitles titles = StatisticTitles(tag);
            window.SetTag(tag);
            // The titles are keys that GetLangText turns into words, so the window is filled anew
            // in each language although the counts stay the same.
            window.Fill(GetLangText(titles.Title), GetLangText(titles.Header), total, list,
                        titles.EntriesMode);
            window.show();
            for (int page = 0; page < window.PageControl1->count(); ++page) {
                window.PageControl1->setCurrentIndex(page);
                shots::ExpectPicture(window,
                                     QStringLiteral("statistics-%1-%2-%3").arg(tag).arg(page).arg(lang));
            }
            window.hide();
        }
    }
    // The window reference taken before the loop is not used after this call.
    ReleaseStatistics();
}

TEST_F(ManagerScenes, CsvSaveQuestionNamesWhatStaysOut)
{
    // The sample gathers details beyond a plain person row: a submitter, a source cited twice at
    // one birth, and a place record with postal code, coordinates and note.
    Open("0 @U1@ SUBM\n1 NAME Hans Forscher\n0 @S1@ SOUR\n1 TITL Kirchenbuch\n"
         "0 @L1@ _LOC\n1 NAME Altdorf\n1 _POST 01234\n1 _GOV ALTORFJO40\n1 MAP\n2 LATI N50.5\n2 LONG E8.25\n"
         "1 NOTE Dorf am Fluss\n"
         "0 @I1@ INDI\n1 NAME Karl /Müller/\n1 BIRT\n2 PLAC Altdorf\n2 SOUR @S1@\n2 SOUR @S1@\n1 _PPEXCLUDE");
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        TMsgBoxForm box;
        TranslateFormWith(TLangFilePair(lang), &box);
        // The description of the losses is put into the translated question text. It is built in
        // each round, after the constants of that language are loaded.
        box.PrepareQuestion(true, FormatLangTextStr("TooMuchDetailsForCsv", DescribeCsvLosses(CurrentFamily())));
        shots::ExpectSnap(box, QStringLiteral("csv-question-") + lang);
        box.hide();
    }
}
