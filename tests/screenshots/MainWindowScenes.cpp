// The main window with Queen.ged open and the dialogs of its properties and import report, its
// long person list in the go-to dialog, the search dialog, the hit list, the data-file finder,
// the Tools menu with plug-ins, and the choice of one person among several.
#include "Screenshots.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "editor/PersSuche2Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/PicView.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/AuswahlPersonForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SearchFilesForm.h"
#include "mainwindow/SuchNachForm.h"
#include "mainwindow/SuchlisteForm.h"
#include "mainwindow/ToolsMenu.h"
#include "mainwindow/WillkommenForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/SearchRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

class MainWindowScenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
        ASSERT_TRUE(QFile::exists(queen)) << "the public sample Queen.ged is not there";
        InstallQuietProgram();
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        form.reset();
        ReleaseQuietProgram();
    }
    /// Opens the file and shows the window as at the program's start. The start-up step queued
    /// when the window is first shown switches to the settings file's language; the scene's
    /// switches come after it.
    void OpenAndShow(const QString &file)
    {
        ASSERT_TRUE(form->OpenFileByName(file));
        form->resize(1200, 850);
        SetMainFormShown(false);
        form->show();
        for (int i = 0; i < 200 && !MainFormShown(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(MainFormShown());
    }

    /// Runs `scene` in each language of the shipped language files, as the language menu
    /// switches them; the language shown before is shown again at the end.
    void InEachLanguage(const std::function<void(const QString &language)> &scene)
    {
        const QString before = LoadedConstantsLanguage();
        SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
        const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
        for (const QString &language : shots::Languages()) {
            EXPECT_TRUE(SwitchLanguage(language)) << language.toStdString();
            scene(language);
        }
        SwitchLanguage(before);
        SetFormTranslator(previousTranslator);
    }

    QString queen;
    std::unique_ptr<TMainForm> form;
};

/// Adam and Berta, a couple, and Carl, born 1901.
class PersonChoiceScene : public ::testing::Test
{
protected:
    PersonChoiceScene()
    {
        CurrentFamily().PersonChainHead = nullptr;
        adam = person("Adam", "Alt");
        berta = person("Berta", "Bach", SexFemale);
        carl = person("Carl", "Cramer");
        carl->SetBirthDate(QStringLiteral("1901"));
        adam->SetPartner(0, berta);
    }
    ~PersonChoiceScene() override
    {
        ClearLangConstants();
        CloseFamilyData(CurrentFamily());
    }
    TPerson *person(const char *given, const char *surname, TSexCode sex = SexMale)
    {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QString::fromUtf8(surname));
        p->SetSex(sex);
        AppendPersonToChain(CurrentFamily(), p);
        return p;
    }
    TProgramDatabase db;
    TAuswahlPersonForm form;
    TPerson *adam, *berta, *carl;
};

} // namespace

TEST_F(MainWindowScenes, QueenOpenWithPropertiesAndImportReport)
{
    TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
    ASSERT_NO_FATAL_FAILURE(OpenAndShow(queen));
    form->Item("SetNewColorCoding2")->trigger(); // the boxes with their colour swatches
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    for (const QString &language : shots::Languages()) {
        ASSERT_TRUE(SwitchLanguage(language));
        const QString suffix = QStringLiteral("-") + language;
        shots::ExpectPicture(*form, QStringLiteral("main") + suffix);
        TPersSuche2Form &goTo = PersSuche2Form();
        goTo.FillList();
        shots::ExpectSnap(goTo, QStringLiteral("goto-queen") + suffix);
        goTo.hide();
        ReleasePersSuche2Form(); // built again in the next language
        for (const char *item : {"Eigenschaften", "GedcomImportReport"}) {
            QTimer::singleShot(100, [&, item] {
                QWidget *dialog = QApplication::activeModalWidget();
                if (!dialog)
                    return;
                shots::ExpectPicture(*dialog, QString::fromLatin1(item) + suffix);
                // Every further page of a dialog with pages.
                if (auto *pages = dialog->findChild<QTabWidget *>()) {
                    for (int page = 1; page < pages->count(); ++page) {
                        pages->setCurrentIndex(page);
                        shots::ExpectPicture(*dialog,
                                             QString::fromLatin1(item) + QString::number(page) + suffix);
                    }
                }
                dialog->close();
            });
            form->Item(item)->trigger();
        }
    }
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
}

// The torture file's import report on its "Anpassungen" page: the name whose NAME line gave way
// to its parts, among the other adjustments. The report speaks the language it was read in.
// Takes the picture of the import report on its page once the window shows, then closes it.
static void SnapReportPage(const QString &page, const QString &picture)
{
    QTimer::singleShot(100, [page, picture] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (auto *pages = dialog->findChild<QTabWidget *>()) {
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->objectName() == page)
                    pages->setCurrentIndex(i);
        }
        shots::ExpectPicture(*dialog, picture);
        dialog->close();
    });
}

TEST_F(MainWindowScenes, TortureFileImportReportAdjustments)
{
    const QString torture = wzhtest::gedcomDir() + QStringLiteral("/torture55/TGC551.ged");
    ASSERT_TRUE(QFile::exists(torture)) << "the public sample TGC551.ged is not there";
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    for (const QString &language : shots::Languages()) {
        ASSERT_TRUE(SwitchLanguage(language));
        TScriptedMessageBoxes boxes{IDNO, IDNO}; // no download of the web media
        SetFamilyDataChanged(false);
        ASSERT_NO_FATAL_FAILURE(OpenAndShow(torture));
        ASSERT_TRUE(SwitchLanguage(language)); // the report window, made while opening, too
        SnapReportPage(QStringLiteral("Ersetzt"), QStringLiteral("import-adjustments-") + language);
        form->Item("GedcomImportReport")->trigger();
    }
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
}

// The report after a hand-made CSV file whose links failed: every line whole, the blank lines
// between its parts blank.
TEST_F(MainWindowScenes, CsvImportReportWithFailedLinks)
{
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("hand-made.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("REFN;NAME;SURN;SEX;FATH.REFN;MARR.SPOU.REFN.1\r\nI1;Karl Maier;Maier;m;;I9\r\n"
               "I2;Anna Maier;Maier;w;I7;\r\n");
    file.close();
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    for (const QString &language : shots::Languages()) {
        ASSERT_TRUE(SwitchLanguage(language));
        SetFamilyDataChanged(false);
        ASSERT_NO_FATAL_FAILURE(OpenAndShow(csv));
        ASSERT_TRUE(SwitchLanguage(language));
        for (const QString page : {QStringLiteral("Allgemein"), QStringLiteral("Ignoriert")}) {
            SnapReportPage(page, QStringLiteral("csv-report-") + page + u'-' + language);
            form->Item("GedcomImportReport")->trigger();
        }
    }
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
}

// The small dialogs at the size they open with: the welcome window and the input mode.
TEST_F(MainWindowScenes, SmallDialogsAtTheSizeTheyOpenWith)
{
    TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
    ASSERT_NO_FATAL_FAILURE(OpenAndShow(queen));
    InEachLanguage([this](const QString &language) {
        const QString suffix = QStringLiteral("-") + language;
        TWillkommenForm welcome(form.get());
        shots::ExpectSnap(welcome, QStringLiteral("welcome") + suffix);
        welcome.hide();
        TInputmodeForm mode;
        shots::ExpectSnap(mode, QStringLiteral("inputmode") + suffix);
        mode.hide();
    });
}

// A CSV file whose one person has a name of two megabytes, married to a partner of a plain
// name: the navigator shows the start of the name in the box, the person text and the partner's
// box, and the go-to list shows its row.
TEST_F(MainWindowScenes, ANameOfMegabytesInTheNavigator)
{
    QByteArray text = "NAME;SEX;MARR.SPOU.NAME\r\n";
    while (text.size() < (2 << 20))
        text += "Hans Karl Wilhelm Friedrich Otto Maximilian ";
    text += "Viel;M;Eva Huber\r\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("langer-name.csv"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
    out.close();
    TScriptedMessageBoxes boxes;
    ASSERT_NO_FATAL_FAILURE(OpenAndShow(path));
    InEachLanguage([this](const QString &language) {
        form->ShowPerson(GetFirstPersonInChain(CurrentFamily()));
        shots::ExpectPicture(*form, QStringLiteral("navigator-huge-name-") + language);
        TPersSuche2Form &goTo = PersSuche2Form();
        goTo.FillList();
        shots::ExpectSnap(goTo, QStringLiteral("goto-huge-name-") + language);
        goTo.hide();
        ReleasePersSuche2Form();
    });
}

// royal92's Queen Victoria in the navigator: her marriage to Albert holds "1 DIV N", so neither
// her person text nor Albert's box marks a divorce.
TEST_F(MainWindowScenes, Royal92VictoriaInTheNavigator)
{
    const QString royal = wzhtest::gedcomDir() + QStringLiteral("/royal92/royal92.ged");
    ASSERT_TRUE(QFile::exists(royal)) << "the public sample royal92.ged is not there";
    TScriptedMessageBoxes boxes{IDYES, IDNO};
    ASSERT_NO_FATAL_FAILURE(OpenAndShow(royal));
    InEachLanguage([this](const QString &language) {
        form->ShowPerson(CurrentFamily().Database->FindPerson(QByteArrayView("@I1@")));
        shots::ExpectPicture(*form, QStringLiteral("navigator-victoria-") + language);
        // Two recent files of one name from different folders, told apart by their folders.
        for (const char *path : {"/media/stick/Weiß-Familie.wzh", "/home/anna/Familie/Weiß-Familie.wzh"})
            form->AddToRecentFiles(QString::fromUtf8(path));
        QMenu *file = form->Menu("Datei");
        file->popup(form->mapToGlobal(QPoint(10, 30)));
        shots::ExpectPicture(*file, QStringLiteral("file-menu-recent-") + language);
        file->hide();
    });
}

TEST(SearchScenes, DialogsHitListFinderAndToolsMenu)
{
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    ASSERT_TRUE(QFile::exists(queen)) << "the public sample Queen.ged is not there";
    QTemporaryDir plugins;
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(QDir(plugins.path()).filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("[plugin]\n" + text);
    };
    write("export.whp", "text=GEDCOM an Programm senden\ntext.1033=Send GEDCOM to a program\n"
                        "FileMustBeOpened=1\n1=$saveas(gedcom)\n2=python3\n");
    write("help.whp",
          "text=Karte der Orte\ntext.1033=Map of places\nhelp=https://example.org\n1=/bin/true\n");
    write("missing.whp",
          "text=Fehlt etwas\ntext.1033=Something missing\nMustExist.1=/no/such/file\n1=/bin/true\n");
    InstallQuietProgram();
    InstallSearchCommands();
    InstallPluginTools({plugins.path()});
    {
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.resize(1100, 800);
        form.show();
        form.FormShow();
        form.TippTimer->stop();
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        ASSERT_TRUE(form.OpenFileByName(queen));
        form.UpdateMenuStates();
        SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
        const TFormTranslator previous = SetFormTranslator(TranslateForm);
        for (const QString &language : shots::Languages()) {
            ASSERT_TRUE(SwitchLanguage(language));
            auto save = [&](QWidget *w, const char *name) {
                shots::ExpectPicture(*w, QString::fromLatin1(name) + u'-' + language);
            };
            TSuchNachForm &dialog = SuchNachForm();
            dialog.Suchbegriff->setText(QStringLiteral("Windsor"));
            dialog.show();
            save(&dialog, "search-dialog");
            dialog.PageControl->setCurrentWidget(dialog.ErsetzSeite);
            save(&dialog, "search-replace");
            dialog.PageControl->setCurrentWidget(dialog.KennzeichenSeite);
            save(&dialog, "search-identifier");
            dialog.hide();

            CurrentFamily().Database->SearchTerms = {{QStringLiteral("Windsor"), false}};
            RunSearch(CurrentFamily());
            TSuchlisteForm &list = SuchlisteForm();
            list.AllesErsetzen->setVisible(true);
            list.show();
            save(&list, "search-hitlist");
            list.hide();
            ClearPersonGroup(CurrentFamily());

            TSearchFilesForm &finder = SearchFilesForm();
            finder.show();
            finder.SearchRoots = {wzhtest::gedcomDir()};
            finder.StartClick();
            QElapsedTimer clock;
            clock.start();
            while (finder.Searching() && clock.elapsed() < 20000)
                QTest::qWait(20);
            save(&finder, "finder");
            finder.hide();

            QMenu *tools = form.Menu("Tools");
            tools->popup(form.mapToGlobal(QPoint(200, 30)));
            save(tools, "tools-menu");
            tools->hide();
        }
        SetFormTranslator(previous);
    }
    ReleasePluginTools();
    ReleaseSearchCommands();
    ClearWindowCommands();
    ReleaseQuietProgram();
}

TEST_F(PersonChoiceScene, ThreePersons)
{
    for (const QString &language : shots::Languages()) {
        for (TPerson *p : {adam, berta, carl})
            form.AddPerson(p);
        form.show();
        TranslateFormWith(TLangFilePair(language), &form);
        shots::ExpectPicture(form, QStringLiteral("personchoice-") + language);
        form.reject();
    }
}

// Extras, "Alle Profilbilder zeigen..." on the family with pictures: the viewer with its
// person list, on the second person's picture.
TEST_F(MainWindowScenes, PictureViewerOfAllProfilePictures)
{
    const QString source = wzhtest::testDataDir() + QStringLiteral("/export/pictures");
    QTemporaryDir copy;
    for (const QString &name : QDir(source).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source + u'/' + name, copy.filePath(name)));
    TScriptedMessageBoxes boxes{IDNO, IDNO};
    ASSERT_NO_FATAL_FAILURE(OpenAndShow(copy.filePath(QStringLiteral("pictures.ged"))));
    InEachLanguage([&](const QString &language) {
        bool shown = false;
        QTimer::singleShot(50, form.get(), [&] {
            auto *viewer = qobject_cast<TPicViewForm *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown = true;
            viewer->resize(900, 600);
            viewer->SBtnVorClick();
            shots::ExpectPicture(*viewer, QStringLiteral("picview-") + language);
            viewer->reject();
        });
        form->Item("AlleProfilbilderzeigen")->trigger();
        EXPECT_TRUE(shown);
    });
}
