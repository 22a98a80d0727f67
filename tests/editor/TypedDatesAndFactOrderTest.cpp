// The facts page through the real main window: dates typed as people write them in each
// language are understood and exported as dates, a text that is no date goes out as a phrase;
// and after a fact is filled and another row clicked, the highlight stays on the fact shown
// while the table sorts itself anew.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/DateFormat.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <vector>

using editortest::WhenShown;

namespace
{
void typedDatesClickRow(TFactPanel *panel, TMyData *node)
{
    const QRect rect = panel->Tree->visualRect(panel->Model->index(panel->RowOf(node), 0));
    QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, rect.center());
}

class TypedDatesAndFactOrder : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        AnswerSubmitter();
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = true;
        s.InputMode = 2;
        s.PlausiBeiEingabe = false;
        s.AutoRepairDates = true;
        languageBefore = LoadedConstantsLanguage();
        ShowMainWindow();
    }
    void TearDown() override
    {
        const int item = int(LanguageMenuFiles().indexOf(languageBefore));
        if (item >= 0)
            form->LanguageItemClick(item);
        else
            SwitchLanguage(languageBefore.isEmpty() ? QStringLiteral("German") : languageBefore);
        EditorProgram::TearDown();
    }
    void ReleaseMore() override { ReleaseFactSelectForm(); }

    /// A new person of the family with the events, each without date.
    TPerson *PersonWithEvents(const std::vector<QByteArray> &tags)
    {
        auto *p = new TPerson();
        p->SetGivenNames(QStringLiteral("Anna"));
        p->SetSurname(QStringLiteral("Berger"));
        p->SetSex(SexFemale);
        AppendPersonToChain(p);
        for (const QByteArray &tag : tags)
            p->GetIndiNode()->AddValueAt(tag, QString());
        return p;
    }
    /// Opens the editor from the navigator's Edit button on the facts page and runs `act`.
    void EditFacts(TPerson *person, const std::function<void(TEingabeForm *, TFactPanel *)> &act)
    {
        form->ShowPerson(person);
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = true; // the input mode was chosen before
        s.InputMode = 2;
        bool seen = false;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            seen = true;
            e->activateWindow();
            QApplication::setActiveWindow(e); // the offscreen platform activates no window by itself
            e->PageControlMain->setCurrentIndex(PageFacts);
            act(e, e->FactsPanel);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
        ASSERT_TRUE(edit && edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(seen);
    }

    QString languageBefore;
};

/// The text of a GEDCOM file with plain line ends.
QByteArray typedDatesReadGedcom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace("\r\n", "\n");
}

} // namespace

TEST_F(TypedDatesAndFactOrder, DatesWrittenInWordsAreUnderstoodAndATextIsNeverWrittenAsADate)
{
    struct Case {
        const char *typed;
        const char *gedcom; ///< the DATE line's value in the export
        bool told;          ///< the user hears that the text is kept as a text
    };
    struct Language {
        const char *name;
        TFamilyDateFormat format;
        std::vector<Case> cases;
    };
    const std::vector<QByteArray> tags = {"BIRT", "CHR", "DEAT", "BURI", "CREM"};
    const Language languages[] = {
        {"English",
         {QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")},
         {{"June 20, 1972", "20 JUN 1972", false},
          {"20 June 1972", "20 JUN 1972", false},
          {"Jun. 3rd, 1890", "3 JUN 1890", false},
          {"31 Feb 1990", "(31 Feb 1990)", true},
          {"Christmas 1900", "(Christmas 1900)", false}}},
        {"German",
         {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")},
         {{"20. Juni 1972", "20 JUN 1972", false},
          {"20 Juni 1972", "20 JUN 1972", false},
          {"3. Dez. 1890", "3 DEC 1890", false},
          {"31. Februar 1990", "(31. Februar 1990)", true},
          {"Weihnachten 1900", "(Weihnachten 1900)", false}}},
    };
    for (const Language &language : languages) {
        SCOPED_TRACE(language.name);
        // Chosen in the language menu, as the user does.
        const int item = int(LanguageMenuFiles().indexOf(QString::fromLatin1(language.name)));
        ASSERT_GE(item, 0);
        form->LanguageItemClick(item);
        ASSERT_EQ(LoadedConstantsLanguage(), QString::fromLatin1(language.name));
        form->ResetToNewFamily();
        SetFamilyDateFormat(language.format);
        TPerson *anna = PersonWithEvents(tags);
        TScriptedMessageBoxes boxes; // only the word on a date kept as text may come
        EditFacts(anna, [&](TEingabeForm *, TFactPanel *panel) {
            for (size_t i = 0; i < language.cases.size(); ++i) {
                typedDatesClickRow(panel, anna->FindNode(tags[i], 0));
                editortest::TypeOver(panel->FaktDate, QString::fromUtf8(language.cases[i].typed));
                panel->FaktPlace->setFocus(); // leaves the date field
            }
        });
        QStringList told;
        for (const Case &c : language.cases)
            if (c.told)
                told << FormatLangTextStrStr("DateKeptAsText", QString::fromUtf8(c.typed),
                                             FormatShortDate(QString::fromLatin1(language.format.shortDateFormat),
                                                             language.format.separator, 1950, 3, 12));
        EXPECT_EQ(boxes.Texts(), told);

        const QString ged = folder.filePath(QString::fromLatin1(language.name) + QStringLiteral(".ged"));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        const QByteArray text = typedDatesReadGedcom(ged);
        for (size_t i = 0; i < language.cases.size(); ++i) {
            const QByteArray line = "1 " + tags[i] + "\n2 DATE " + QByteArray(language.cases[i].gedcom) + '\n';
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin\n" << text.toStdString();
        }
        // Read back, each date is the same date again; a phrase comes back as its text.
        const QStringList shown = [&] {
            QStringList dates;
            for (const QByteArray &tag : tags)
                dates << anna->GetValueAt(tag + ".DATE");
            return dates;
        }();
        ClearDataChanged();
        ASSERT_TRUE(form->OpenFileByName(ged));
        TPerson *again = GetFirstPersonInChain(CurrentFamily().PersonChainHead);
        ASSERT_TRUE(again);
        for (size_t i = 0; i < language.cases.size(); ++i)
            EXPECT_EQ(again->GetValueAt(tags[i] + ".DATE"), shown[int(i)]) << language.cases[i].typed;
    }
}

TEST_F(TypedDatesAndFactOrder, TheHighlightStaysOnTheFactShownWhenTheTableSortsAnew)
{
    TPerson *anna = PersonWithEvents({"BIRT", "DEAT", "BURI"});
    anna->GetIndiNode()->FindChild("BIRT")->AddValueAt("DATE", QStringLiteral("1900"));
    anna->GetIndiNode()->FindChild("DEAT")->AddValueAt("DATE", QStringLiteral("1970"));
    TMyData *deat = anna->GetIndiNode()->FindChild("DEAT");
    TMyData *buri = anna->GetIndiNode()->FindChild("BURI");
    TScriptedMessageBoxes anyBox; // nothing may ask
    int rowBefore = -1, rowAfter = -1;
    TMyData *shown = nullptr;
    QList<TMyData *> highlighted;
    QString dateShown;
    EditFacts(anna, [&](TEingabeForm *, TFactPanel *panel) {
        typedDatesClickRow(panel, buri);
        // The burial's date puts it after the death: the death's row moves up.
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1980"));
        rowBefore = panel->RowOf(deat);
        typedDatesClickRow(panel, deat);
        QApplication::processEvents();
        rowAfter = panel->RowOf(deat);
        shown = panel->CurrentFact();
        for (const QModelIndex &index : panel->Tree->selectionModel()->selectedRows())
            highlighted << panel->RowNode(index.row());
        dateShown = panel->FaktDate->text();
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    ASSERT_NE(rowAfter, rowBefore) << "the table did not sort anew";
    EXPECT_EQ(shown, deat);
    EXPECT_EQ(highlighted, QList<TMyData *>{deat});
    EXPECT_EQ(dateShown, QStringLiteral("1970"));
    EXPECT_EQ(buri->GetValueAt("DATE"), QStringLiteral("1980"));
}
