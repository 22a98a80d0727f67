// Texts the user reads as the program shows them, in German and in English: a menu item starts
// with a capital letter like its neighbours, the statistics name the living state of the
// living and of the dead alike and count one entry in the singular, one deleted entry is
// counted in the singular, the tag cloud sorts numbers by their value, and the descendant list
// heads its generations as the ancestor list does; the address book labels a residence with one
// colon, a year before 1000 is shown as it is written, and a date kept as a GEDCOM file wrote it
// ("ABT    1802") is shown in the navigator in the words of the language.
#include "app/ProgramCommands.h"
#include "charts/ChartDrawing.h"
#include "charts/ChartState.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/TaskPage.h"
#include "common/LanguageWords.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "fileformats/ImportReport.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/ui/Protokoll.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/ProgramTestSupport.h"
#include "managers/Adressen.h"
#include "managers/DeletedEntriesText.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "managers/Tasks.h"
#include "managers/StatistikCharts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/VerbatimValues.h"
#include "reports/AncestorList.h"
#include "reports/DescendantList.h"
#include "reports/ListWriterState.h"
#include "reports/PersonalSheets.h"
#include "tools/PlausiCheck.h"
#include "tools/PlausiForm.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

bool startsCapital(const QString &text)
{
    const QString plain = QString(text).remove(u'&');
    return !plain.isEmpty() && plain.front().isUpper();
}

struct TTextCase {
    const char *what;
    /// True when the text as shown is right; `why` says what was shown.
    std::function<bool(TMainForm &form, QString &why)> right;
};

/// The program as it starts, with the shipped language files; the language shown before is
/// shown again at the end.
class TextsInBothLanguages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (wzhtest::sourceDir().isEmpty())
            GTEST_SKIP() << "the language files are not there";
        InstallQuietProgram();
        InstallProgramCommands();
        before = LoadedConstantsLanguage();
        SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
        previousTranslator = SetFormTranslator(TranslateForm);
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        if (!form)
            return;
        SwitchLanguage(before);
        SetFormTranslator(previousTranslator);
        // The windows the commands made belong to the main window: they go first.
        ReleaseProgramCommands();
        form.reset();
        ReleaseQuietProgram();
    }
    QString before;
    TFormTranslator previousTranslator;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(TextsInBothLanguages, ReadAsTheyShouldInEachLanguage)
{
    // Persons of no family, gone before the program is released.
    auto living = std::make_unique<TPerson>(CurrentFamily().Database);
    auto dead = std::make_unique<TPerson>(CurrentFamily().Database);
    dead->SetDeathDate(QStringLiteral("1900"));
    const TTextCase cases[] = {
        {"the menu item to the next error starts with a capital like the items beside it",
         [](TMainForm &f, QString &why) {
             why = f.Item("zumnchstenFehler1")->text();
             return startsCapital(why) && startsCapital(f.Item("BearbeitenFehlendeVerbindungen")->text());
         }},
        {"the statistics write the living state of the living and of the dead alike",
         [&](TMainForm &, QString &why) {
             const QString alive = StatisticValues(StatLivingState, living.get()).value(0);
             const QString gone = StatisticValues(StatLivingState, dead.get()).value(0);
             why = alive + QStringLiteral(" / ") + gone;
             return !alive.isEmpty() && !gone.isEmpty() && alive != gone &&
                    alive.front().isUpper() == gone.front().isUpper();
         }},
        {"one deleted entry is counted in the singular",
         [](TMainForm &, QString &why) {
             why = DeletedEntriesText(1);
             const QString plural = FormatLangTextCount("XDeletedEntries", 1);
             return why.contains(u'1') && why != plural;
         }},
        {"the statistics count one entry in the singular",
         [](TMainForm &, QString &why) {
             TStatisticList list;
             list.Add(QStringLiteral("Lehrer"));
             TStatistikForm &window = StatistikForm();
             const QString title = GetLangText("Occupations");
             window.Fill(title, GetLangText("Occupation"), 1, list, true, title);
             why = window._xofy->text();
             return why.startsWith(QStringLiteral("1 ") + GetLangText("Occupation") + u' ');
         }},
        {"the tag cloud sorts numbers by their value, before the words",
         [](TMainForm &, QString &why) {
             TTagCloud cloud;
             for (const char *caption : {"10", "keine", "2", "1", "11"})
                 cloud.AddItem({QString::fromLatin1(caption), 1, QString()});
             cloud.SortItems();
             QStringList order;
             for (const TTagCloudItem &item : cloud.Items())
                 order << item.Caption;
             why = order.join(u' ');
             return why == QStringLiteral("1 2 10 11 keine");
         }},
        {"the descendant list heads a generation as the ancestor list does",
         [](TMainForm &, QString &why) {
             why = DescendantGenerationHeading(1);
             return why == FormatLangTextInt("xAncestorGen", 1);
         }},
        {"the address book labels a residence with one colon",
         [](TMainForm &f, QString &why) {
             auto *anna = new TPerson(CurrentFamily().Database);
             anna->SetGivenNames(QStringLiteral("Anna"));
             anna->SetSurname(QStringLiteral("Berger"));
             AppendPersonToChain(CurrentFamily(), anna);
             anna->GetIndiNode()->AddValueAt("RESI", QStringLiteral("Altdorf"));
             f.UpdateMenuStates();
             wzhtest::OnceShown<TAdressenForm>([&why](TAdressenForm *window) {
                 window->AddressDataTree->setCurrentItem(window->AddressDataTree->topLevelItem(0));
                 why = window->_FaktLabel->text();
                 window->AbbruchClick();
             });
             f.Item("Adressverwaltung")->trigger();
             SetFamilyDataChanged(false);
             return why == LookupLangText("RESI", false) + u':';
         }},
        {"a year before 1000 is shown as written, in every date form, and reads back",
         [](TMainForm &, QString &why) {
             const std::pair<const char *, char> forms[] = {{"dd.MM.yyyy", '.'}, {"MM/dd/yyyy", '/'},
                                                            {"yyyy-MM-dd", '-'}, {"d.M.yyyy", '.'}};
             bool right = true;
             QStringList shown;
             for (const auto &[format, separator] : forms) {
                 TDateContext context = CurrentDateContext();
                 context.shortDateFormat = QString::fromLatin1(format);
                 context.dateSeparator = QLatin1Char(separator);
                 for (const char *gedcom : {"30 APR 783", "ABT 5 MAY 45"}) {
                     const QString text = GedcomDateToDisplay(context, QString::fromLatin1(gedcom));
                     shown << text;
                     right = right && !text.contains(QStringLiteral("0783")) &&
                             DisplayDateToGedcom(context, text) == QString::fromLatin1(gedcom);
                 }
             }
             why = shown.join(QStringLiteral(" | "));
             return right && shown.first().contains(QStringLiteral("30.04.783"));
         }},
        {"the navigator shows a date kept as a GEDCOM file wrote it in the words of the language",
         [](TMainForm &f, QString &why) {
             auto *karl = new TPerson(CurrentFamily().Database);
             karl->SetGivenNames(QStringLiteral("Karl"));
             karl->SetSurname(QStringLiteral("Alt"));
             AppendPersonToChain(CurrentFamily(), karl);
             MarkVerbatimValue(karl->GetIndiNode()->AddValueAt("BIRT.DATE", QStringLiteral("ABT    1802")));
             f.ShowPerson(karl);
             why = f.NavigatorPanel->PersonInfoText();
             SetFamilyDataChanged(false);
             const QString about = GetLangText("GEDCOM.ABT").section(u',', 0, 0);
             return why.contains(about + QStringLiteral(" 1802")) && !why.contains(QStringLiteral("ABT"));
         }},
    };
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        for (const TTextCase &c : cases) {
            QString why;
            EXPECT_TRUE(c.right(*form, why)) << language << ": " << c.what << ": \"" << why.toStdString() << '"';
        }
    }
    living.reset();
    dead.reset();
}

// "Abt 1430" (Edmund Tudor's birth in a public sample) reads as "ABT 1400" does, in the words
// of the language shown: in the navigator's short and long text, the editor's fact list and a
// chart frame; the family keeps the date as the file wrote it.
TEST_F(TextsInBothLanguages, ADateKeywordInMixedCaseReadsInTheWordsOfTheLanguage)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/famous/EnglishTudorRoyalFamily.ged");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tudor.ged"));
    if (!QFile::copy(sample, path))
        GTEST_SKIP() << "the public sample is not there";
    {
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    TPerson *edmund = CurrentFamily().Database->FindPerson(QByteArrayView("@I3@"));
    ASSERT_NE(edmund, nullptr);
    TMyData *birth = edmund->GetIndiNode()->FindChild("BIRT");
    ASSERT_EQ(birth->GetValueAt("DATE"), QStringLiteral("Abt 1430"));
    const bool shortText = Settings().Allgemein.NavigatorTextKurz;
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        const QString about = GetLangText("GEDCOM.ABT").section(u',', 0, 0) + QStringLiteral(" 1430");
        QStringList shown;
        for (const bool kurz : {true, false}) {
            Settings().Allgemein.NavigatorTextKurz = kurz;
            form->ShowPerson(edmund);
            shown << form->NavigatorPanel->PersonInfoText();
        }
        wzhtest::OnceShown<TEingabeForm>([&](TEingabeForm *e) {
            TFactPanel *panel = e->FactsPanel;
            shown << panel->Model->item(panel->RowOf(birth), FactColDate)->text();
            e->reject();
        });
        Settings().Allgemein.InputmodeQuestion = true;
        Settings().Allgemein.InputMode = 2;
        EditPersonCommand(form.get(), edmund, StartPageFacts);
        TChartState state;
        shown << TChartDrawing(state, TChartLook{}, 600).FrameLineText(103, edmund, false);
        ASSERT_EQ(shown.size(), 4);
        for (const QString &text : shown) {
            EXPECT_TRUE(text.contains(about)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Abt"))) << text.toStdString();
        }
    }
    Settings().Allgemein.NavigatorTextKurz = shortText;
    EXPECT_EQ(birth->GetValueAt("DATE"), QStringLiteral("Abt 1430"));
    SetFamilyDataChanged(false);
}

// A task's start date kept as the file wrote it ("Abt 1430") reads in the words of the language in
// the editor's task list and page and in the task manager's list and page; the family keeps it.
TEST_F(TextsInBothLanguages, ATaskStartDateKeptAsTheFileWroteItReadsInTheWordsOfTheLanguage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("task.ged"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 SOUR PROBE\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
               "0 @I1@ INDI\n1 NAME Edmund /Tudor/\n1 SEX M\n1 _TODO\n"
               "2 DESC Taufbuch lesen\n2 PRTY 2\n2 STAT open\n2 DATE Abt 1430\n0 TRLR\n");
    file.close();
    {
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    TPerson *edmund = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_NE(edmund, nullptr);
    TMyData *task = edmund->GetIndiNode()->FindChild("_TODO");
    ASSERT_TRUE(task && IsVerbatimValue(task->FindChild("DATE")));
    const auto rowTexts = [](const QTreeWidget *tree) {
        QStringList texts;
        for (int c = 0; tree->topLevelItemCount() > 0 && c < tree->columnCount(); ++c)
            texts << tree->topLevelItem(0)->text(c);
        return texts.join(u'|');
    };
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 2;
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        const QString about = GetLangText("GEDCOM.ABT").section(u',', 0, 0) + QStringLiteral(" 1430");
        QStringList shown;
        wzhtest::OnceShown<TEingabeForm>([&](TEingabeForm *e) {
            shown << rowTexts(e->TaskPage->IndiTaskDataTree) << e->TaskPage->_TaskDate->text();
            e->reject();
        });
        EditPersonCommand(form.get(), edmund, StartPageTasks);
        wzhtest::OnceShown<TTasksForm>([&](TTasksForm *tasks) {
            shown << rowTexts(tasks->IndiTaskDataTree) << tasks->_TaskDate->text();
            tasks->Abbruch->click();
        });
        form->Item("Aufgabenverwaltung")->trigger();
        ASSERT_EQ(shown.size(), 4);
        for (const QString &text : shown) {
            EXPECT_TRUE(text.contains(about)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Abt"))) << text.toStdString();
        }
    }
    EXPECT_EQ(task->GetValueAt("DATE"), QStringLiteral("Abt 1430"));
    SetFamilyDataChanged(false);
}

// The chart footer's date is written in the program's date form, never in the system's words
// ("27 Dec 2026"), in either language.
TEST_F(TextsInBothLanguages, TheChartFooterDateIsInTheProgramsDateForm)
{
    TChartSettings &t = Settings().Tafel;
    const TChartSettings kept = t;
    t.FooterDate = true;
    t.FooterTime = t.FooterPersons = t.FooterGenerations = t.FooterAuthor = t.FooterFile = t.FooterProgram =
        false;
    const std::pair<const char *, TFamilyDateFormat> cases[] = {
        {"German", {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")}},
        {"English", {QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")}}};
    for (const auto &[language, format] : cases) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        SetFamilyDateFormat(format);
        TChartState state;
        EXPECT_EQ(TChartDrawing(state, TChartLook{}, 600).FooterText(1, 1, 1).toStdString(),
                  QDate::currentDate().toString(QString::fromLatin1(format.shortDateFormat)).toStdString());
    }
    ResetFamilyDateFormat();
    t = kept;
}

namespace
{

/// A family with the damage the link repair mends and the plausibility check reports: a link
/// to a family and a child that do not exist, a wife without her link back, a missing husband,
/// a death before the birth and a child older than its father.
const char *const kDamagedFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1850\n"
    "1 FAMS @F1@\n1 FAMS @F9@\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Eva /Alt/\n1 SEX F\n"
    "0 @I3@ INDI\n1 NAME Udo /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1800\n1 FAMC @F1@\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Ida /Alt/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I9@\n1 CHIL @I3@\n"
    "0 @F2@ FAM\n1 HUSB @I7@\n1 WIFE @I4@\n"
    "0 TRLR\n";

QString writeTemporaryFile(const QTemporaryDir &folder, const char *name, const QByteArray &bytes)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The logs and the written lists hold no word of the other language: the family-link repair's
// log and its title, the plausibility check's findings, the import report of a file with
// every kind of GEDCOM line and the ancestor list and personal sheet as text and LaTeX.
TEST_F(TextsInBothLanguages, LogsAndWrittenListsHoldNoWordOfTheOtherLanguage)
{
    const QString torture = wzhtest::gedcomDir() + QStringLiteral("/torture55/TGC55C.ged");
    if (!QFile::exists(torture))
        GTEST_SKIP() << "the torture test file is not there";
    QTemporaryDir folder;
    const QString damaged = writeTemporaryFile(folder, "damaged.ged", kDamagedFamily);
    ASSERT_FALSE(damaged.isEmpty());
    QSet<QString> data = wzhtest::FileWords(torture, false);
    data.unite(wzhtest::FileWords(damaged, false));
    QStringList problems;
    for (const char *language : {"German", "English"}) {
        const QString lang = QString::fromLatin1(language);
        ASSERT_TRUE(SwitchLanguage(lang));
        ResetTextBlockTexts(); // the text symbols follow the language, as the language menu has them
        wzhtest::TForeignWords words;
        words.SetLanguage(lang, data);
        ASSERT_TRUE(words.Active());
        {
            // The torture file's import report.
            SetFamilyDataChanged(false);
            TScriptedMessageBoxes boxes{IDYES, IDNO, IDNO, IDNO};
            ASSERT_TRUE(form->OpenFileByName(torture)) << boxes.Texts().join(u'|').toStdString();
            problems << words.Check(lang + QStringLiteral(" import report"),
                                    ImportReport().ReportText().split(u'\n'));
            problems << words.Check(lang + QStringLiteral(" import questions"), boxes.Texts());
        }
        // The lists of the torture file's first person, written as files.
        TPerson *proband = CurrentFamily().CurrentPerson;
        ASSERT_TRUE(proband);
        for (const auto &[format, suffix] :
             {std::pair{ListFormatText, "txt"}, std::pair{ListFormatLatex, "tex"}}) {
            ListState().ListOutputFormat = format;
            const QString ancestors =
                folder.filePath(lang + QStringLiteral("-ancestors.") + QLatin1String(suffix));
            const QString sheet = folder.filePath(lang + QStringLiteral("-sheet.") + QLatin1String(suffix));
            TScriptedFileDialogs dialogs{ancestors, sheet};
            TScriptedMessageBoxes boxes{IDOK, IDOK, IDOK, IDOK};
            CreateAncestorList(proband, ListTargetFile, AncestorListByNumbers, Settings().Druck.PersDaten);
            CreatePersonalSheets(ListTargetFile, 15, {{proband, true}});
            for (const QString &path : {ancestors, sheet}) {
                static const QRegularExpression commands(QStringLiteral("\\\\[A-Za-z]+"));
                const QString text = readText(path).remove(commands); // LaTeX's commands are no words
                EXPECT_FALSE(text.isEmpty()) << path.toStdString();
                problems << words.Check(lang + u' ' + QFileInfo(path).fileName(), text.split(u'\n'));
            }
        }
        {
            SetFamilyDataChanged(false);
            TScriptedMessageBoxes boxes{IDYES, IDNO, IDNO, IDNO};
            ASSERT_TRUE(form->OpenFileByName(damaged)) << boxes.Texts().join(u'|').toStdString();
        }
        // The plausibility check's findings.
        QStringList findings;
        CollectChainFindings(CurrentFamily().CurrentPerson, TPlausiEnvironment::FromSettings(),
                             [&findings](const TPlausiFinding &finding) { findings << finding.Text; });
        EXPECT_FALSE(findings.isEmpty());
        problems << words.Check(lang + QStringLiteral(" plausibility"), findings);
        // The family-link repair, as its menu runs it: the log window with its title.
        QStringList lines;
        QString title;
        wzhtest::OnceShown<TProtokollForm>([&](TProtokollForm *log) {
            lines = log->Lines();
            title = log->Title();
            log->close();
        });
        {
            TScriptedMessageBoxes boxes{IDOK, IDOK};
            PlausiForm().ReparaturClick();
            problems << words.Check(lang + QStringLiteral(" repair boxes"), boxes.Texts());
        }
        EXPECT_GT(lines.size(), 3) << lang.toStdString();
        problems << words.Check(lang + QStringLiteral(" repair log"), lines + QStringList{title});
        SetFamilyDataChanged(false);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
