// The duplicate merge as the user meets it: the two-person choice, the pair window and
// the report, and a real family file added to itself and merged through the main window.
#include "fileformats/FileFormats.h"
#include "fileformats/WzhReader.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/DuplicateMergeHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "tools/GVAuswahlForm.h"
#include "tools/MergeCommands.h"
#include "tools/VerschmelzerForm.h"
#include "tools/VerschmelzlisteForm.h"
#include "mainwindow/ProgramFamily.h"

#include "common/QtPrinters.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/PersonFixture.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace wzhtest
{
// Declared here by hand, so the parameter types must stay those of the definition: a different
// list would declare another overload, and the link would fail.
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines);
}

namespace
{

/// Runs `act` on the modal window once it is up (polling, so that progress windows in
/// between do not count).
void whenShown(QWidget *window, std::function<void()> act)
{
    // The timer has no parent and is released only once the window has shown. Each call must
    // therefore be followed by a step that opens this window, and locals that `act` captures by
    // reference must live until then.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, window, act] {
        // Being visible is not enough: a window can be on screen while another modal window, such
        // as a message box, lies over it and takes the input.
        if (!window->isVisible() || QApplication::activeModalWidget() != window)
            return;
        // Stopped before `act` runs, because `act` may open an event loop of its own in which a
        // running timer would fire again and start `act` a second time. deleteLater is used since
        // this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

// Gives each test a fresh database with three persons, two of them with the same name. The persons
// join the chain in the order hansA, hansB, eva, and the tests rely on it: a typed "Ott, Hans" has
// to find hansA, so hansB can only come from an explicit pick.
class TwoPersonChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CurrentFamily() is shared by the whole program, so whatever an earlier test left there
        // is closed before this database is attached.
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), &db);
        hansA = person("Hans", "Ott");
        hansB = person("Hans", "Ott");
        eva = person("Eva", "Ott");
    }
    void TearDown() override
    {
        // The hook may hold `this`, and the family points at the member `db`. Both must be let go
        // here, before the fixture is destroyed, or the next user of the shared family would reach
        // freed memory.
        ChoosePersonHook() = nullptr;
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
    }
    TPerson *person(const char *given, const char *surname)
    {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QString::fromUtf8(surname));
        AppendPersonToChain(CurrentFamily(), p);
        return p;
    }
    /// Shows the dialog, lets `act` fill it, and returns the modal result.
    int run(bool preselect, std::function<void(TGVAuswahlForm &)> act)
    {
        // The form is one shared object, which is why tests can still read FirstPerson and
        // SecondPerson from it after this function has returned. The action is registered before
        // Execute, since Execute returns only when the dialog has closed.
        TGVAuswahlForm &form = GVAuswahlForm();
        whenShown(&form, [&form, act] { act(form); });
        return form.Execute(QStringLiteral("test"), 429, preselect);
    }

    TProgramDatabase db;
    TPerson *hansA = nullptr;
    TPerson *hansB = nullptr;
    TPerson *eva = nullptr;
};

TEST_F(TwoPersonChoice, TypedNamesPickTheFirstOfTheirNameAndUnknownNamesKeepTheDialogOpen)
{
    // One IDOK for each of the three refused clicks; the fourth click is accepted without a
    // message.
    TScriptedMessageBoxes boxes{IDOK, IDOK, IDOK};
    const QString hans = hansA->GetFullNameSurnameFirst();
    // The two names must be equal, otherwise the later check for hansA would say nothing about
    // which namesake is taken.
    ASSERT_EQ(hans, hansB->GetFullNameSurnameFirst());
    const int result = run(false, [&](TGVAuswahlForm &form) {
        EXPECT_TRUE(form.LEPerson1->text().isEmpty());
        EXPECT_TRUE(form.LEPerson2->text().isEmpty());
        form.OK->click(); // both empty
        form.LEPerson1->setText(QStringLiteral("Nobody, Known"));
        form.OK->click();
        // The upper-case name is still accepted and gives hansA, so the search ignores case. "Ott,
        // Ev" is only the beginning of Eva's name and is refused, so a part of a name does not
        // match.
        form.LEPerson1->setText(hans.toUpper());
        form.LEPerson2->setText(QStringLiteral("Ott, Ev"));
        form.OK->click();
        EXPECT_TRUE(form.isVisible());
        form.LEPerson2->setText(eva->GetFullNameSurnameFirst());
        form.OK->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(),
              (QStringList{GetLangText("FirstPersonNotEntered"), GetLangText("FirstPersonUnknown"),
                           GetLangText("SecondPersonUnknown")}));
    EXPECT_EQ(GVAuswahlForm().FirstPerson, hansA);
    EXPECT_EQ(GVAuswahlForm().SecondPerson, eva);
}

TEST_F(TwoPersonChoice, APickedPersonIsRememberedForTheNextShowing)
{
    // Stands in for the person picker and answers with hansB, the one whom a typed name cannot
    // reach.
    ChoosePersonHook() = [this](const QString &, const QString &) { return hansB; };
    ASSERT_EQ(run(true,
                  [](TGVAuswahlForm &form) {
                      form.SelectAhnPath->click();
                      // Both fields now read alike, but only the first was filled by a pick. The
                      // copied text is looked up like typed text and finds hansA, so the dialog
                      // returns two different persons for the same name.
                      form.LEPerson2->setText(form.LEPerson1->text());
                      form.OK->click();
                  }),
              QDialog::Accepted);
    EXPECT_EQ(GVAuswahlForm().FirstPerson, hansB);
    EXPECT_EQ(GVAuswahlForm().SecondPerson, hansA); // typed: the first of the name
    // Slot 3 keeps the first person and slot 4 the second, as the last check of this test shows.
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[3], hansB);

    // Shown again: the fields hold the pair, and the same Hans stays chosen.
    ASSERT_EQ(run(true, [](TGVAuswahlForm &form) { form.OK->click(); }), QDialog::Accepted);
    // Nothing was typed or picked this time. Had only the text been remembered, the first field
    // would now resolve to hansA instead of hansB.
    EXPECT_EQ(GVAuswahlForm().FirstPerson, hansB);
    EXPECT_EQ(GVAuswahlForm().SecondPerson, hansA);

    // Cancelling changes nothing.
    ASSERT_EQ(run(true, [](TGVAuswahlForm &form) { form.Abbruch->click(); }), QDialog::Rejected);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[3], hansB);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[4], hansA);
}

// ---- the whole merge through the main window

/// The quiet program with the merge commands and its main window shown.
class MergeProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallQuietProgram();
        InstallMergeCommands();
        // The current presets are read, changed in one field and written back, so the other
        // folders keep their values. This comes before the main window is shown, and files for the
        // output folder land in the temporary one.
        TFolderPresets presets = GetFolderPresets();
        presets.outputFolder = folder.path();
        SetFolderPresets(presets);
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        // The window goes first, while the commands and the program set up for it are still in
        // place; the rest follows in the reverse order of SetUp. googletest also calls TearDown
        // after a skipped SetUp, so `form` may be empty here, and resetting an empty pointer does
        // nothing.
        form.reset();
        DuplicateMergeHook() = {};
        ClearWindowCommands();
        ReleaseQuietProgram();
    }
    // Declared before `form` and so destroyed after it; the folder is removed with everything the
    // test wrote into it.
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
};

class MergeThroughMainWindow : public MergeProgram
{
protected:
    // The skip and the failed assertion both return from this function, so the program is only
    // started when there is a copied file to open.
    void SetUp() override
    {
        const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
        if (!QFileInfo::exists(sample))
            GTEST_SKIP() << "no Queen.ged among the shared samples";
        // A copy: the backup is written beside the family file.
        queen = folder.filePath(QStringLiteral("Queen.ged"));
        ASSERT_TRUE(QFile::copy(sample, queen));
        MergeProgram::SetUp();
    }
    QString queen;
};

/// Every xref a value of the file names, and every xref a record has.
void collectXrefs(const TAllData &db, QSet<QString> &named, QSet<QString> &existing)
{
    // Missing lists and empty places in a list are passed over. Both results are sets, so an xref
    // named by ten values counts once.
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i) {
            const TMyData *record = list->At(i);
            if (!record)
                continue;
            // The two sets are later compared by their exact text, so both sides must have the
            // same form, such as "@I1@"; this is why values are trimmed before they are inserted.
            existing.insert(QString::fromLatin1(record->GetXref()));
            // A std::function, because the lambda has to call itself by name. The walk starts at
            // the record itself, so a value in its first line counts as well as those of its
            // children at any depth.
            std::function<void(const TMyData *)> walk = [&](const TMyData *node) {
                if (node->ValueIsXref())
                    named.insert(node->GetValue().trimmed());
                for (int c = 0; c < node->GetChildCount(); ++c)
                    if (const TMyData *child = node->GetChild(c))
                        walk(child);
            };
            walk(record);
        }
    }
}

/// The xrefs values name that no record has.
QSet<QString> danglingXrefs(const TAllData &db)
{
    QSet<QString> named, existing;
    collectXrefs(db, named, existing);
    // With @I1@ and @F9@ named and @I1@ and @F1@ existing, @F9@ remains. A record that nobody
    // names, like @F1@, is not reported.
    return named - existing;
}

// Opens the copy, adds the same file to it and agrees to the merge, so each person is present
// twice. State is recorded while the pair window is open, when the data is already joined but not
// yet merged, and compared afterwards with the result and with the reopened backup.
TEST_F(MergeThroughMainWindow, AFileAddedToItselfIsMergedBackWithABackup)
{
    ASSERT_TRUE(form->OpenFileByName(queen));
    const int persons = CurrentFamily().Database->GetPersonCount();
    // Keeps a nearly empty sample from passing the checks below without testing much.
    ASSERT_GT(persons, 100);

    // The first answer goes to the question whether duplicates are to be joined, which is checked
    // by its text further down; the other entries decline whatever else is asked.
    TScriptedMessageBoxes boxes{IDYES, IDNO, IDNO, IDNO};
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    // After the merge one person of a pair may no longer exist, so these pointers serve only for
    // comparing addresses and must not be followed.
    QList<QPair<TPerson *, TPerson *>> ticked;
    // The sample has broken links of its own: the merge must add none.
    int beforeMerge = 0;
    int problemsBefore = 0;
    QSet<QString> danglingBefore;
    whenShown(&pairWindow, [&] {
        beforeMerge = CurrentFamily().Database->GetPersonCount();
        problemsBefore = int(wzhtest::CheckLinks(*CurrentFamily().Database).size());
        danglingBefore = danglingXrefs(*CurrentFamily().Database);
        EXPECT_GT(pairWindow.VerschmelzPersonen->count(), 0);
        EXPECT_TRUE(
            pairWindow.windowTitle().contains(QString::number(pairWindow.VerschmelzPersonen->count())));
        // Row i of the list and pair i of `Pairs` belong together. The ticked pairs are copied
        // before OK is clicked, because the merge then runs and the window's own list cannot be
        // relied on afterwards.
        for (int i = 0; i < pairWindow.Pairs.Count(); ++i)
            if (pairWindow.VerschmelzPersonen->item(i)->checkState() == Qt::Checked)
                ticked.append(qMakePair(pairWindow.Pairs.FirstPersons[i], pairWindow.Pairs.SecondPersons[i]));
        pairWindow.OK->click();
    });
    TVerschmelzerForm &report = VerschmelzerForm();
    whenShown(&report, [&] {
        EXPECT_FALSE(report.GoToButton->isEnabled());
        report.OK->click();
    });
    {
        TScriptedFileDialogs dialogs{queen};
        // trigger() returns only after the whole run: file choice, question, pair window, merge
        // and report. Both window actions must therefore be registered beforehand.
        form->Item("DateiHinzufgen")->trigger();
    }
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_EQ(boxes.Texts().first(), GetLangText("JoinDuplicatePersons"))
        << boxes.Texts().join('\n').toStdString();
    ASSERT_FALSE(ticked.isEmpty());
    EXPECT_EQ(beforeMerge, 2 * persons);

    const TAllData &db = *CurrentFamily().Database;
    EXPECT_LT(db.GetPersonCount(), beforeMerge);
    EXPECT_LE(int(wzhtest::CheckLinks(db).size()), problemsBefore);
    // Compared by name and not just by number: if the merge mended one broken link and broke
    // another, the count would stay the same, but the new xref would show up here.
    const QSet<QString> dangling = danglingXrefs(db) - danglingBefore;
    EXPECT_TRUE(dangling.isEmpty()) << QStringList(dangling.values()).join(' ').toStdString();
    // Each ticked pair is one person now: one of the two is gone.
    QSet<const TPerson *> alive;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        alive.insert(p);
    // Walking the chain must meet as many persons as the database counts, so a merged person has
    // to leave both.
    EXPECT_EQ(int(alive.size()), db.GetPersonCount());
    // It is left open which of the two is gone; only both being there together is an error.
    // Looking up a pointer in the set does not touch the person behind it.
    for (const auto &[a, b] : ticked)
        EXPECT_FALSE(alive.contains(a) && alive.contains(b));
    EXPECT_FALSE(report.Report().Merged.isEmpty());

    // The backup holds the data from before the merge.
    const QString backup = report.Report().BackupFile;
    ASSERT_FALSE(backup.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
    // A merge leaves the family marked as changed, so the mark is taken off before another file
    // takes its place.
    ClearDataChanged(CurrentFamily());
    ASSERT_TRUE(form->OpenFileByName(backup));
    // The database is asked for anew, since `db` refers to the one from before the backup was
    // opened.
    EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), beforeMerge);
}

// Runs the command twice on the same family. The first run is cancelled and must leave the person
// count as it was and the pair list empty; the second is confirmed with no pair ticked and still
// brings up the report.
TEST_F(MergeThroughMainWindow, TheReportIsSavedAsTextAndCancelMergesNothing)
{
    ASSERT_TRUE(form->OpenFileByName(queen));
    const int persons = CurrentFamily().Database->GetPersonCount();
    TScriptedMessageBoxes boxes{IDNO, IDNO};
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    whenShown(&pairWindow, [&] { pairWindow.Abbruch->click(); });
    form->Item("Verschmelzen")->trigger();
    EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), persons);
    EXPECT_EQ(pairWindow.Pairs.Count(), 0);

    // Nothing ticked: nothing merged, every person "not merged", no backup needed.
    whenShown(&pairWindow, [&] {
        pairWindow.MarkKeine->click();
        pairWindow.OK->click();
    });
    TVerschmelzerForm &report = VerschmelzerForm();
    const QString target = folder.filePath(QStringLiteral("report.txt"));
    whenShown(&report, [&] {
        // The scripted file dialog lives inside the action, so it answers just the click on
        // Speichern.
        TScriptedFileDialogs dialogs{target};
        report.Speichern->click();
        report.OK->click();
    });
    form->Item("Verschmelzen")->trigger();
    EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), persons);
    EXPECT_EQ(report.NichtVerschmolzenList->count(), persons);
    EXPECT_TRUE(report.Report().BackupFile.isEmpty());
    QFile file(target);
    // Opened without the text flag, so that CR LF reaches the checks below as it stands in the
    // file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The heading is converted to bytes in the same way as the report's text, so umlauts compare
    // equal; the following " (" shows that something in brackets comes after it.
    EXPECT_TRUE(text.startsWith(WideToAnsiOrUtf8(GetLangText("BigMeltedTogether")) + " ("))
        << text.left(80).constData();
    EXPECT_TRUE(text.contains("\r\n\r\n  ")) << "lines follow their heading";
    // An empty line written properly reads CR LF CR LF, where the two LF never touch. Two LF side
    // by side would mean a line ending without its CR.
    EXPECT_FALSE(text.contains("\n\n")) << "every line ends with CR LF";
}

// ---- the backup the merge names keeps its name and its state

using MergeBackupName = MergeProgram;

// The steps make three states that can be told apart: the last saved file has two persons but no
// occupation, the backup has two persons with it, and later saves have one person. Reopening the
// named file must give the middle one.
TEST_F(MergeBackupName, TheBackupTheReportNamesStillHoldsTheStateBeforeTheMergeAfterLaterSaves)
{
    // Name, sex and full birth date agree, so the pair comes up already ticked and a plain OK
    // merges it.
    wzhtest::OpenGedcomLines(*form, folder.path(),
                             "0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 1 MAY 1900\n"
                             "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 1 MAY 1900\n");
    const QString path = folder.filePath(QStringLiteral("Miller Family.wzh"));
    {
        TScriptedFileDialogs dialogs{path};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    ASSERT_TRUE(form->SaveFamilyInPlace()); // the first numbered backup
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Miller Family.001.bak"))));
    // What only the merge's backup holds: an occupation typed after the last save.
    CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"))->GetIndiNode()->AddValueAt("OCCU", QStringLiteral("Müller"));
    // The occupation was put straight into the record, past the windows, so the change mark has to
    // be set by hand.
    SetFamilyDataChanged(true);

    TScriptedMessageBoxes boxes; // the merge asks nothing
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    whenShown(&pairWindow, [&] { pairWindow.OK->click(); });
    TVerschmelzerForm &report = VerschmelzerForm();
    QString label;
    whenShown(&report, [&] {
        // Read while the report is open, and compared later with the file name in the report's
        // data.
        label = report._BackupLabel->text();
        report.OK->click();
    });
    form->Item("Verschmelzen")->trigger();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
    ASSERT_EQ(CurrentFamily().Database->GetPersonCount(), 1);
    const QString backup = report.Report().BackupFile;
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_TRUE(label.contains(backup)) << label.toStdString();

    // Two saves later the name still holds the family from before the merge.
    for (int save = 0; save < 2; ++save) {
        // Nothing is edited between these saves, so the mark is set again before each.
        SetFamilyDataChanged(true);
        ASSERT_TRUE(form->SaveFamilyInPlace());
    }
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Miller Family.003.bak"))));
    ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
    SetFamilyDataChanged(false);
    ASSERT_TRUE(form->OpenFileByName(backup));
    // Two persons rule out a file saved after the merge, and the occupation rules out one saved
    // before it.
    EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), 2);
    EXPECT_EQ(CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"))->GetValueAt("OCCU"), QStringLiteral("Müller"));
}

// ---- the pair window's title counts its pairs

class MergePairTitle : public ::testing::Test
{
protected:
    // The output folder is left as it is: the tests on this fixture cancel the pair window, so no
    // merge takes place that would need a backup.
    void SetUp() override
    {
        InstallQuietProgram();
        InstallMergeCommands();
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        form.reset();
        ClearWindowCommands();
        ReleaseQuietProgram();
    }
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MergePairTitle, OnePairIsSingularAndMorePairsArePluralInBothLanguages)
{
    const char *twins = "0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n"
                        "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n";
    // The table below keeps only the pointer from c_str(), so this string must stay alive and
    // unchanged until the loop has ended.
    const std::string twoPairs = std::string(twins) +
                                 "0 @I3@ INDI\n1 NAME Eva /Ott/\n1 SEX F\n1 BIRT\n2 DATE 7 MAY 1902\n"
                                 "0 @I4@ INDI\n1 NAME Eva /Ott/\n1 SEX F\n1 BIRT\n2 DATE 7 MAY 1902\n";
    struct TCase {
        const char *language, *lines, *title;
    };
    const TCase cases[] = {
        {"German", twins, "Zusammenführen [1 Paar]"},
        {"German", twoPairs.c_str(), "Zusammenführen [2 Paare]"},
        {"English", twins, "Merge [1 pair]"},
        {"English", twoPairs.c_str(), "Merge [2 pairs]"},
    };
    // The loaded language is shared by the whole program and is put back at the end, so that later
    // tests find the texts they expect.
    const QString before = LoadedConstantsLanguage();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.title);
        LoadLangConstants(QString::fromLatin1(c.language));
        wzhtest::OpenGedcomLines(*form, folder.path(), c.lines);
        TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
        QString title;
        whenShown(&pairWindow, [&] {
            // Taken before Abbruch, because cancelling empties the pairs that the title counts.
            title = pairWindow.windowTitle();
            pairWindow.Abbruch->click();
        });
        TScriptedMessageBoxes boxes;
        form->Item("Verschmelzen")->trigger();
        EXPECT_EQ(title, QString::fromUtf8(c.title));
    }
    // An empty name means that no language was loaded at the start, so the texts are cleared and
    // not loaded under an empty name.
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}

// Two records of one man, each with the identifier its program gave it, merged through the pair
// window and saved as GEDCOM through File > Save as: the man who stays keeps his own identifier
// and is written with one _UID line, as is the family merged with him.
TEST_F(MergeProgram, AMergedPersonIsWrittenWithTheIdentifierOfThePersonWhoStays)
{
    // Eva is the wife in both families. Once the two men are one, @F1@ and @F2@ have the same
    // couple, so the families are merged as well; three persons become two. All four records bring
    // a _UID of their own, which would give doubled lines if the values were simply collected.
    wzhtest::OpenGedcomLines(
        *form, folder.path(),
        "0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n"
        "1 _UID 11111111111111111111111111111111AAAA\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n"
        "1 _UID 22222222222222222222222222222222BBBB\n1 FAMS @F2@\n"
        "0 @I3@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 _UID 33333333333333333333333333333333CCCC\n"
        "0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 _UID 44444444444444444444444444444444DDDD\n"
        "0 @U1@ SUBM\n1 NAME Tester\n");
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    TPerson *stays = nullptr;
    whenShown(&pairWindow, [&] {
        ASSERT_EQ(pairWindow.Pairs.Count(), 1);
        // The first person of a pair is the one who stays, so this pointer can still be used after
        // the merge, unlike the second one.
        stays = pairWindow.Pairs.FirstPersons[0];
        pairWindow.OK->click();
    });
    TVerschmelzerForm &report = VerschmelzerForm();
    whenShown(&report, [&] { report.OK->click(); });
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        form->Item("Verschmelzen")->trigger();
    }
    ASSERT_TRUE(stays);
    ASSERT_EQ(CurrentFamily().Database->GetPersonCount(), 2);
    // Read from the merged person and compared with the file later. The check on the leading 1 or
    // 2 then shows that it is one of the two original identifiers and not a new one.
    const QString kept = stays->GetValueAt("_UID");

    const QString target = folder.filePath(QStringLiteral("merged.ged"));
    {
        TScriptedFileDialogs dialogs{target};
        TScriptedMessageBoxes boxes;
        form->Item("GEDCOMDatei2")->trigger();
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The _UID lines of each record written.
    QMap<QByteArray, QByteArrayList> uids;
    QByteArray record;
    // A line at level 0 starts a record: "0 @I1@ INDI" gives the key "@I1@ INDI". The seven
    // characters of "1 _UID " are cut off before the value is stored under that key, and trimming
    // removes the CR left by splitting at LF.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith("0 "))
            record = text.mid(2);
        else if (text.startsWith("1 _UID "))
            uids[record] << text.mid(7);
    }
    const QByteArray hans = stays->GetXref() + " INDI";
    EXPECT_EQ(uids.value(hans), QByteArrayList{kept.toLatin1()});
    EXPECT_TRUE(kept.startsWith(u'1') || kept.startsWith(u'2')) << kept.toStdString();
    // Records without a _UID do not get into the map, so this checks that none has more than one,
    // not that each has one.
    for (auto it = uids.cbegin(); it != uids.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().constData() << ": " << it.value().join(' ').constData();
}

// Two namesakes born the same year read alike in the list: beside it the chosen pair shows
// each person's places and parents, the one kept first.
TEST_F(MergePairTitle, ThePairShowsWhatTellsItsPersonsApart)
{
    // @I1@ has Ribe as birthplace and, through @F1@, Peder as father. @I2@ has Odense and a death
    // in Aarhus, but no parents. Name, sex and birth year are the same.
    const char *namesakes = "0 @I1@ INDI\n1 NAME Jens /Nielsen/\n1 SEX M\n1 BIRT\n2 DATE 1850\n2 PLAC Ribe\n"
                            "1 FAMC @F1@\n0 @I2@ INDI\n1 NAME Jens /Nielsen/\n1 SEX M\n1 BIRT\n2 DATE 1850\n"
                            "2 PLAC Odense\n1 DEAT\n2 DATE 1920\n2 PLAC Aarhus\n"
                            "0 @I3@ INDI\n1 NAME Peder /Nielsen/\n1 SEX M\n1 FAMS @F1@\n"
                            "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n";
    wzhtest::OpenGedcomLines(*form, folder.path(), namesakes);
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    QString kept, merged;
    TPerson *first = nullptr;
    whenShown(&pairWindow, [&] {
        kept = pairWindow._KeptDetails->text();
        merged = pairWindow._MergedDetails->text();
        // value(0) gives a null pointer if no pair was found, which the assertion after the
        // command reports; indexing an empty list would not be allowed.
        first = pairWindow.Pairs.FirstPersons.value(0);
        pairWindow.Abbruch->click();
    });
    TScriptedMessageBoxes boxes;
    form->Item("Verschmelzen")->trigger();
    ASSERT_TRUE(first);
    // The test does not depend on which record is kept: the texts are assigned by xref. The person
    // can still be asked here because the window was cancelled and nobody was merged.
    const bool ribeKept = first->GetXref() == "@I1@";
    const QString &ribe = ribeKept ? kept : merged;
    const QString &odense = ribeKept ? merged : kept;
    EXPECT_TRUE(kept.startsWith(GetLangText("MergeKept"))) << kept.toStdString();
    EXPECT_TRUE(merged.startsWith(GetLangText("MergeMergedIn"))) << merged.toStdString();
    // Each text must hold its own person's details and none of the other's, so details shown on
    // the wrong side fail too.
    EXPECT_TRUE(ribe.contains(QStringLiteral("Ribe")) && ribe.contains(QStringLiteral("Nielsen, Peder")) &&
                !ribe.contains(QStringLiteral("Odense")))
        << ribe.toStdString();
    EXPECT_TRUE(odense.contains(QStringLiteral("Odense")) && odense.contains(QStringLiteral("Aarhus")) &&
                !odense.contains(QStringLiteral("Peder")))
        << odense.toStdString();
}

} // namespace

namespace
{

// Two records of one man whose births give dates that cannot be one, merged with "unequal events
// into one" ticked and saved through File > Save as > GEDCOM: each date stays a GEDCOM date in a
// birth of its own, with no display word and no date joined into a text.
TEST_F(MergeProgram, DatesThatCannotBeOneStayTwoDatesInTheFile)
{
    // The tick box set below belongs to the shared settings, so the old value is noted here and
    // put back after the merge.
    const bool oneEvent = Settings().Allgemein.MergeToOneEvent;
    // Place, death, name and sex agree, so only the birth dates are in conflict: a month in 1862
    // against an approximate year.
    wzhtest::OpenGedcomLines(*form, folder.path(),
                             "0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE MAY 1862\n"
                             "2 PLAC Hof\n1 DEAT\n2 DATE 1 MAY 1930\n0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n"
                             "2 DATE abt 1862\n2 PLAC Hof\n1 DEAT\n2 DATE 1 MAY 1930\n"
                             "0 @U1@ SUBM\n1 NAME Tester\n");
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    whenShown(&pairWindow, [&] {
        ASSERT_EQ(pairWindow.Pairs.Count(), 1);
        pairWindow.cbMergeToOneEvent->setChecked(true);
        pairWindow.OK->click();
    });
    TVerschmelzerForm &report = VerschmelzerForm();
    whenShown(&report, [&] { report.OK->click(); });
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        form->Item("Verschmelzen")->trigger();
    }
    Settings().Allgemein.MergeToOneEvent = oneEvent;
    ASSERT_EQ(CurrentFamily().Database->GetPersonCount(), 1);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    const QString target = folder.filePath(QStringLiteral("merged.ged"));
    {
        TScriptedFileDialogs dialogs{target};
        TScriptedMessageBoxes boxes;
        form->Item("GEDCOMDatei2")->trigger();
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArrayList births;
    // Holds the last line seen at level 1, so a date counts only when it stands under BIRT. The
    // death date "1 MAY 1930" follows "1 DEAT" and is passed over.
    QByteArray fact;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("1 "))
            fact = line.mid(2);
        else if (line.startsWith("2 DATE ") && fact == "BIRT")
            births << line.mid(7).toUpper();
    }
    // Sorted so that the order of the births in the file does not matter. The comparison covers
    // the whole list, so a lost date, a third birth or both dates joined in one line would fail.
    std::sort(births.begin(), births.end());
    EXPECT_EQ(births, (QByteArrayList{"ABT 1862", "MAY 1862"}));
}

} // namespace
