// The name of a user-defined fact type as the user sees it, through the real main window: the
// types are made in the fact-type dialog from the person editor's facts page, in German and in
// English, as an event and as a fact, one typed with composed letters and one with a base letter
// and combining mark (as some input methods and Mac files give it). The fact-type dialog's list,
// its use count and the facts table show each name with its umlaut when made, and again after the
// family is read back from the own file, a UTF-8 GEDCOM file, an ANSI GEDCOM file, an ANSEL
// GEDCOM file of another program, and a Mac's UTF-8 file once it is saved as ANSI.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FactTexts.h"
#include "fileformats/FamilyFileDispatch.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/PersonChain.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using editortest::WhenShown;

namespace
{
/// One user-defined type: its name as the user types it, and whether it is a fact (no date, no
/// place).
struct TypedKind {
    QString typed;
    bool fact;
};

/// What the windows show of one type: its row in the fact-type dialog's list with the use count,
/// and its caption in the facts table ("-" for a part that is missing).
struct Shown {
    QString listRow;
    QString factRow;
};

class FactTypeNames : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        AnswerSubmitter();
        ShowMainWindow();
        QApplication::processEvents(); // the start's own language choice comes first
        languageBefore = LoadedConstantsLanguage();
    }
    void TearDown() override
    {
        const int item = int(LanguageMenuFiles().indexOf(languageBefore));
        if (item >= 0)
            form->LanguageItemClick(item);
        CreateGedcomTagInfo();
        EditorProgram::TearDown();
    }
    void ReleaseMore() override { ReleaseFactSelectForm(); }

    /// Chooses the language in the language menu; the catalogue of the language reads the types
    /// from the test's folders.
    void ChooseLanguage(const QString &language)
    {
        const int item = int(LanguageMenuFiles().indexOf(language));
        ASSERT_GE(item, 0);
        form->LanguageItemClick(item);
        ASSERT_EQ(LoadedConstantsLanguage(), language);
        TGedcomTagInfoSources sources = TGedcomTagInfoSources::Default();
        sources.PersonFolder = folder.filePath(language + QStringLiteral("/EVEN_INDI"));
        sources.FamilyFolder = folder.filePath(language + QStringLiteral("/EVEN_FAM"));
        SetGedcomTagInfo(new TGedcomTagInfo(sources));
    }

    /// Opens the editor from the navigator's Edit button in the complete input mode, on the
    /// facts page, and runs `act` there.
    void OnFactsPage(TPerson *person, const std::function<void(TFactPanel *)> &act)
    {
        form->ShowPerson(person);
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = true; // the input mode was chosen before
        s.InputMode = 2;
        s.PlausiBeiEingabe = false;
        s.ShowUserdefinedEventMessage = false;
        bool seen = false;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            seen = true;
            e->PageControlMain->setCurrentIndex(PageFacts);
            act(e->FactsPanel);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
        ASSERT_TRUE(edit && edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(seen);
    }

    /// Makes the type in the fact-type dialog ("own event/fact") and adds it to the person.
    void MakeType(TPerson *person, const TypedKind &kind)
    {
        OnFactsPage(person, [&](TFactPanel *panel) {
            WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
                WhenShown<TNewFactForm>([&](TNewFactForm *f) {
                    editortest::TypeOver(f->_Name, kind.typed);
                    f->_Description->setPlainText(QStringLiteral("Die Reise über das Meer"));
                    (kind.fact ? f->FactButton : f->EventButton)->setChecked(true);
                    QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
                });
                QTest::mouseClick(d->EVENButton, Qt::LeftButton);
                QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
            });
            QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
            editortest::TypeOver(kind.fact ? panel->FaktValue : panel->FaktDate,
                                 kind.fact ? QStringLiteral("ja") : QStringLiteral("1887"));
        });
    }

    /// What the fact-type dialog and the facts table show of each type, found by its name in
    /// composed form.
    std::vector<Shown> ShownTypes(TPerson *person, const std::vector<QString> &names)
    {
        std::vector<Shown> shown(names.size(), Shown{QStringLiteral("-"), QStringLiteral("-")});
        const auto at = [&names](const QString &text) {
            const QString composed = text.normalized(QString::NormalizationForm_C);
            for (size_t i = 0; i < names.size(); ++i)
                if (composed.startsWith(names[i]))
                    return int(i);
            return -1;
        };
        OnFactsPage(person, [&](TFactPanel *panel) {
            for (int r = 0; r < panel->Model->rowCount(); ++r) {
                const QString caption = panel->Model->index(r, FactColCaption).data().toString();
                if (const int i = at(caption); i >= 0)
                    shown[size_t(i)].factRow = caption;
            }
            WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
                for (int r = 0; r < d->FactListTree->topLevelItemCount(); ++r) {
                    const QTreeWidgetItem *row = d->FactListTree->topLevelItem(r);
                    if (const int i = at(row->text(0)); i >= 0)
                        shown[size_t(i)].listRow = row->text(0) + u'|' + row->text(1);
                }
                QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
            });
            QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        });
        return shown;
    }

    /// Each name as shown in composed form, with the use count "X" in the list.
    void ExpectShownWithUmlauts(TPerson *person, const std::vector<QString> &names, const QString &path)
    {
        const std::vector<Shown> shown = ShownTypes(person, names);
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(path.toStdString() + ": " + names[i].toStdString());
            EXPECT_EQ(shown[i].listRow.normalized(QString::NormalizationForm_C).toStdString(),
                      (names[i] + QStringLiteral("|X")).toStdString());
            EXPECT_EQ(shown[i].factRow.normalized(QString::NormalizationForm_C).toStdString(),
                      names[i].toStdString());
        }
    }

    TPerson *Anna()
    {
        return editortest::AppendNewPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), SexFemale);
    }

    /// Opens the file as the user does and returns its first person.
    TPerson *Reopen(const QString &path)
    {
        form->ResetToNewFamily();
        TScriptedMessageBoxes opening{IDNO, IDNO};
        EXPECT_TRUE(form->OpenFileByName(path)) << path.toStdString();
        return GetFirstPersonInChain(CurrentFamily());
    }

    QString languageBefore;
};

TEST_F(FactTypeNames, AUserDefinedTypeKeepsItsUmlautInEveryLanguageKindAndFile)
{
    const std::vector<TypedKind> kinds = {{QStringLiteral("Auswanderung nach Übersee"), false},
                                          {QStringLiteral("Ausreise nach U\u0308bersee"), false},
                                          {QStringLiteral("U\u0308berfahrt"), true}};
    std::vector<QString> names;
    for (const TypedKind &kind : kinds)
        names.push_back(kind.typed.normalized(QString::NormalizationForm_C));

    for (const QString language : {QStringLiteral("German"), QStringLiteral("English")}) {
        SCOPED_TRACE(language.toStdString());
        ChooseLanguage(language);
        form->ResetToNewFamily();
        TScriptedMessageBoxes anyBox; // nothing may ask while the types are made
        TPerson *anna = Anna();
        for (const TypedKind &kind : kinds)
            MakeType(anna, kind);
        EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
        ExpectShownWithUmlauts(anna, names, QStringLiteral("made"));

        const QString own = folder.filePath(language + QStringLiteral(".wzh"));
        {
            TScriptedFileDialogs dialogs{own};
            ASSERT_TRUE(form->SaveAs(FileKindOwn));
        }
        const QString utf8 = folder.filePath(language + QStringLiteral("-utf8.ged"));
        const QString ansi = folder.filePath(language + QStringLiteral("-ansi.ged"));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), utf8, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), ansi, TFileFormat(FileKindGedcom, TFileEncoding::Ansi)));
        for (const QString &path : {own, utf8, ansi}) {
            TPerson *again = Reopen(path);
            ASSERT_TRUE(again);
            ExpectShownWithUmlauts(again, names, QFileInfo(path).fileName());
        }
    }

    // Another program's ANSEL file: the diaeresis is a mark before its letter.
    const QString ansel = folder.filePath(QStringLiteral("ansel.ged"));
    {
        QFile file(ansel);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "0 HEAD\r\n1 CHAR ANSEL\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 @I1@ INDI\r\n1 NAME Anna /Berger/\r\n"
            "1 SEX F\r\n1 EVEN\r\n2 TYPE Auswanderung nach \xE8Ubersee\r\n2 DATE 1887\r\n1 EVEN\r\n"
            "2 TYPE Ausreise nach \xE8Ubersee\r\n2 DATE 1887\r\n1 FACT ja\r\n2 TYPE \xE8Uberfahrt\r\n"
            "0 TRLR\r\n");
    }
    TPerson *cousin = Reopen(ansel);
    ASSERT_TRUE(cousin);
    ExpectShownWithUmlauts(cousin, names, QStringLiteral("ansel.ged"));

    // A UTF-8 file from a Mac holds the umlauts as base letter and mark; saved as ANSI, each is
    // the one letter of the code page.
    const QString mac = folder.filePath(QStringLiteral("mac.ged"));
    {
        QFile file(mac);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral(
                "0 HEAD\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 @I1@ INDI\r\n"
                "1 NAME Anna /Berger/\r\n1 SEX F\r\n1 EVEN\r\n2 TYPE Auswanderung nach U\u0308bersee\r\n"
                "2 DATE 1887\r\n1 EVEN\r\n2 TYPE Ausreise nach U\u0308bersee\r\n2 DATE 1887\r\n"
                "1 FACT ja\r\n2 TYPE U\u0308berfahrt\r\n0 TRLR\r\n")
                .toUtf8());
    }
    ASSERT_TRUE(Reopen(mac));
    const QString ansi = folder.filePath(QStringLiteral("mac-ansi.ged"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), ansi, TFileFormat(FileKindGedcom, TFileEncoding::Ansi)));
    TPerson *again = Reopen(ansi);
    ASSERT_TRUE(again);
    ExpectShownWithUmlauts(again, names, QStringLiteral("mac-ansi.ged"));
}

} // namespace
