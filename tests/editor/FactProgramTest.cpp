// The facts page used through the real main window: the navigator's Edit button opens the
// editor in complete input mode; a birth date and place typed on the facts page, an
// occupation added through the fact-type dialog and a marriage place on the partner page
// are saved and come back when the file is opened again; so do copies made with the copy
// dialog. Dates typed as people write them in each language are understood and exported as
// dates, a text that is no date goes out as a phrase; and after a fact is filled and another
// row clicked, the highlight stays on the fact shown and the rows keep their places. A date
// kept as a GEDCOM file wrote it is shown in the words of the language and written back as read.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/CopyDataForm.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/MediaPage.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/DateFormat.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/AppStyle.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <vector>

using editortest::WhenShown;

namespace
{
void factProgramTestClickRow(TFactPanel *panel, TMyData *node)
{
    const QRect rect = panel->Tree->visualRect(panel->Model->index(panel->RowOf(node), 0));
    QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, rect.center());
}

class FactProgramTest : public editortest::EditorProgram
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
        ShowMainWindow();
    }
    void ReleaseMore() override { ReleaseFactSelectForm(); }
    /// Reads and keeps the fact types of one's own in the test's folder.
    void TypesInTheTestFolder()
    {
        TGedcomTagInfoSources sources = TGedcomTagInfoSources::Default();
        sources.PersonFolder = folder.filePath(QStringLiteral("EVEN_INDI"));
        sources.FamilyFolder = folder.filePath(QStringLiteral("EVEN_FAM"));
        SetGedcomTagInfo(new TGedcomTagInfo(sources));
        Settings().Allgemein.ShowUserdefinedEventMessage = false;
    }
    /// Anna Berger, the only person of the family, shown in the main window.
    TPerson *ShownAnna()
    {
        auto *anna = new TPerson(CurrentFamily().Database);
        anna->SetGivenNames(QStringLiteral("Anna"));
        anna->SetSurname(QStringLiteral("Berger"));
        anna->SetSex(SexFemale);
        AppendPersonToChain(CurrentFamily(), anna);
        form->ShowPerson(anna);
        return anna;
    }
    /// Adds a fact of a new type of one's own through the fact-type dialog.
    static void AddOwnEvent(TFactPanel *panel, const QString &name, const QString &description)
    {
        WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
            WhenShown<TNewFactForm>([&](TNewFactForm *f) {
                editortest::TypeOver(f->_Name, name);
                f->_Description->setPlainText(description);
                QTest::mouseClick(f->ButtonOK, Qt::LeftButton);
            });
            QTest::mouseClick(d->EVENButton, Qt::LeftButton);
            QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        });
        QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
    }
    /// Saves the family through Save As as the own file (name.wzh) and exports it beside it as
    /// name.ged; returns the GEDCOM file's bytes (empty when a step failed).
    QByteArray SaveOwnAndGedcom(const QString &own)
    {
        TScriptedFileDialogs dialogs{own};
        EXPECT_TRUE(form->SaveAs(FileKindOwn));
        const QString ged = own.chopped(4) + QStringLiteral(".ged");
        EXPECT_TRUE(
            SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        QFile file(ged);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    /// Opens the editor from the navigator's Edit button on the facts page and runs `act`.
    void EditFacts(TPerson *person, const std::function<void(TEingabeForm *, TFactPanel *)> &act)
    {
        EditFromNavigator(person, 2, [&act](TEingabeForm *e) {
            e->PageControlMain->setCurrentIndex(PageFacts);
            act(e, e->FactsPanel);
        });
    }

};

/// The facts page in each language, chosen in the language menu; the language of the start
/// comes back at the end.
class FactProgramLanguages : public FactProgramTest
{
protected:
    void SetUp() override
    {
        FactProgramTest::SetUp();
        Settings().Allgemein.AutoRepairDates = true;
        languageBefore = LoadedConstantsLanguage();
    }
    void TearDown() override
    {
        const int item = int(LanguageMenuFiles().indexOf(languageBefore));
        if (item >= 0)
            form->LanguageItemClick(item);
        else
            SwitchLanguage(languageBefore.isEmpty() ? QStringLiteral("German") : languageBefore);
        FactProgramTest::TearDown();
    }

    /// A new person of the family with the events, each without date.
    TPerson *PersonWithEvents(const std::vector<QByteArray> &tags)
    {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QStringLiteral("Anna"));
        p->SetSurname(QStringLiteral("Berger"));
        p->SetSex(SexFemale);
        AppendPersonToChain(CurrentFamily(), p);
        for (const QByteArray &tag : tags)
            p->GetIndiNode()->AddValueAt(tag, QString());
        return p;
    }
    QString languageBefore;
};

/// The text of a GEDCOM file with plain line ends.
QByteArray factProgramTestReadGedcom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace("\r\n", "\n");
}

} // namespace

TEST_F(FactProgramTest, FactsTypedOnTheFactsPageAreSavedAndReopened)
{
    TAllData *db = CurrentFamily().Database;
    ASSERT_TRUE(db);
    auto *anna = new TPerson(CurrentFamily().Database);
    anna->SetGivenNames(QStringLiteral("Anna"));
    anna->SetSurname(QStringLiteral("Berger"));
    anna->SetSex(SexFemale);
    AppendPersonToChain(CurrentFamily(), anna);
    auto *carl = new TPerson(CurrentFamily().Database);
    carl->SetGivenNames(QStringLiteral("Carl"));
    carl->SetSurname(QStringLiteral("Albers"));
    carl->SetSex(SexMale);
    AppendPersonToChain(CurrentFamily(), carl);
    anna->GetFamilyEx(0, true);
    anna->SetPartner(0, carl);
    anna->GetFamily(0)->AddValueAt("MARR", QStringLiteral("Y"));
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    form->ShowPerson(anna);

    // The user's dates are written day, month, year with periods.
    SetFamilyDateFormat({QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")});
    TScriptedMessageBoxes anyBox;                  // nothing else may ask
    Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
    Settings().Allgemein.InputMode = 2;
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        ASSERT_TRUE(e->PageControlMain->isTabVisible(PageFacts));
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        factProgramTestClickRow(panel, birt);
        editortest::TypeOver(panel->FaktDate, QStringLiteral("05.05.1900"));
        editortest::TypeOver(panel->FaktPlace, QStringLiteral("Köln"));
        WhenShown<TFactSelectForm>([](TFactSelectForm *d) {
            for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i)
                if (d->FactListTree->topLevelItem(i)->data(0, Qt::UserRole).toByteArray() == "OCCU")
                    d->FactListTree->setCurrentItem(d->FactListTree->topLevelItem(i));
            QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        });
        QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        editortest::TypeOver(panel->FaktValue, QStringLiteral("Lehrerin"));
        e->PageControlMain->setCurrentIndex(PagePartners);
        TFamilyFactsPanel *family = e->PartnerFactsPanel;
        editortest::TypeOver(family->FaktPlace, QStringLiteral("Bonn"));
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(anna->GetValueAt("BIRT.PLAC"), QStringLiteral("Köln"));
    EXPECT_EQ(anna->GetValueAt("OCCU"), QStringLiteral("Lehrerin"));

    const QString own = folder.filePath(QStringLiteral("fakten.wzh"));
    const QByteArray text = SaveOwnAndGedcom(own);
    EXPECT_TRUE(text.contains("2 DATE 5 MAY 1900")) << text.toStdString();
    form->ResetToNewFamily();
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    ASSERT_TRUE(form->OpenFileByName(own));
    TPerson *again = nullptr;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->GetGivenNames() == QStringLiteral("Anna"))
            again = p;
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetValueAt("BIRT.PLAC"), QStringLiteral("Köln"));
    EXPECT_EQ(again->GetValueAt("OCCU"), QStringLiteral("Lehrerin"));
    ASSERT_TRUE(again->GetFamily(0));
    EXPECT_EQ(again->GetFamily(0)->GetValueAt("MARR.PLAC"), QStringLiteral("Bonn"));
}

// A baptism picture copied to the father and a birth citation copied to the sister with the
// copy dialog, in the editor opened from the navigator; both copies come back from the saved
// family file.
// A call name cleared in the editor is gone from the person, and the GEDCOM file saved through
// File > Save as > GEDCOM has no empty call-name line.
TEST_F(FactProgramTest, AClearedCallNameLeavesNoEmptyLineInTheGedcomFile)
{
    auto *anna = new TPerson(CurrentFamily().Database);
    anna->SetGivenNames(QStringLiteral("Anna Hanna"));
    anna->SetSurname(QStringLiteral("Berger"));
    anna->SetSex(SexFemale);
    AppendPersonToChain(CurrentFamily(), anna);
    TMyData *name = anna->FindNode("NAME", 0);
    ASSERT_TRUE(name);
    name->SetCallName(QStringLiteral("Hanna"));
    TScriptedMessageBoxes anyBox; // nothing may ask
    EditFacts(anna, [&](TEingabeForm *, TFactPanel *panel) {
        factProgramTestClickRow(panel, name);
        ASSERT_TRUE(panel->EditRufname->isVisible());
        EXPECT_EQ(panel->EditRufname->text(), QStringLiteral("Hanna"));
        panel->EditRufname->setFocus();
        panel->EditRufname->selectAll();
        QTest::keyClick(panel->EditRufname, Qt::Key_Delete);
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(name->FindChild("_RUFNAME"), nullptr);

    const QString ged = folder.filePath(QStringLiteral("callname.ged"));
    CurrentFamily().Database->SetSubmitter(QStringLiteral("Tester"));
    {
        TScriptedFileDialogs dialogs{ged};
        form->Item("GEDCOMDatei2")->trigger();
    }
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    const QByteArray text = factProgramTestReadGedcom(ged);
    EXPECT_TRUE(text.contains("1 NAME Anna Hanna /Berger/\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("_RUFNAME")) << text.toStdString();
}

TEST_F(FactProgramTest, CopiesOfAPictureAndACitationAreSavedAndReopened)
{
    TAllData *db = CurrentFamily().Database;
    ASSERT_TRUE(db);
    const auto person = [](const char *given, TSexCode sex) {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QStringLiteral("Berger"));
        p->SetSex(sex);
        AppendPersonToChain(CurrentFamily(), p);
        return p;
    };
    TPerson *karl = person("Karl", SexMale);
    TPerson *maria = person("Maria", SexFemale);
    TPerson *hans = person("Hans", SexMale);
    TPerson *lisa = person("Lisa", SexFemale);
    karl->GetFamilyEx(0, true);
    karl->SetPartner(0, maria);
    for (TPerson *child : {hans, lisa}) {
        karl->AddChild(child);
        maria->AddChild(child);
    }
    TMyData *chr = hans->GetIndiNode()->AddValueAt("CHR", QString());
    chr->AddValueAt("DATE", QStringLiteral("1901"));
    TMyData *obje = chr->AddValueAt("OBJE", QString());
    obje->AddValueAt("FILE", QStringLiteral("/bilder/taufe.jpg"));
    obje->AddValueAt("TITL", QStringLiteral("Taufe"));
    TMyData *birt = hans->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    birt->AddValueAt("SOUR", QStringLiteral("Taufbuch Altdorf"))->AddValueAt("PAGE", QStringLiteral("S. 12"));
    form->ShowPerson(hans);

    const auto answerCopy = [](const char *who) {
        WhenShown<TCopyDataForm>([who](TCopyDataForm *d) {
            for (int i = 0; i < d->PersonsListBox->count(); ++i)
                if (d->PersonsListBox->item(i)->text().contains(QString::fromUtf8(who)))
                    d->PersonsListBox->item(i)->setCheckState(Qt::Checked);
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
    };
    TScriptedMessageBoxes anyBox;
    Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
    Settings().Allgemein.InputMode = 2;
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        factProgramTestClickRow(panel, chr);
        panel->PageControl->setCurrentWidget(panel->PicTab);
        EXPECT_EQ(panel->CurrentFact(), chr);
        EXPECT_TRUE(panel->FactMedia->PicCopy->isVisible());
        if (panel->FactMedia->PicCopy->isVisible()) {
            answerCopy("Karl");
            QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
        }
        factProgramTestClickRow(panel, birt);
        panel->PageControl->setCurrentWidget(panel->SourcesTab);
        EXPECT_TRUE(panel->FactSourceCopy->isVisible());
        if (panel->FactSourceCopy->isVisible()) {
            answerCopy("Lisa");
            QTest::mouseClick(panel->FactSourceCopy, Qt::LeftButton);
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();

    const QString own = folder.filePath(QStringLiteral("kopien.wzh"));
    {
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    form->ResetToNewFamily();
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    ASSERT_TRUE(form->OpenFileByName(own));
    const auto find = [](const char *given) -> TPerson * {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames() == QString::fromUtf8(given))
                return p;
        return nullptr;
    };
    TPerson *karl2 = find("Karl");
    TPerson *hans2 = find("Hans");
    TPerson *lisa2 = find("Lisa");
    ASSERT_TRUE(karl2 && hans2 && lisa2);
    const TMyData *link = hans2->GetIndiNode()->FindChild("CHR")->FindChild("OBJE");
    ASSERT_TRUE(link && link->ValueIsXref());
    EXPECT_EQ(karl2->GetIndiNode()->FindChild("OBJE")->GetValue(), link->GetValue()) << "one shared record";
    const TMyData *record = CurrentFamily().Database->FindRecord("OBJE", link->GetValue().trimmed());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetValueAt("FILE"), QStringLiteral("/bilder/taufe.jpg"));
    const TMyData *citation = hans2->GetIndiNode()->FindChild("BIRT")->FindChild("SOUR");
    const TMyData *copy = lisa2->GetIndiNode()->FindChild("SOUR");
    ASSERT_TRUE(citation && copy);
    EXPECT_EQ(copy->GetValue(), citation->GetValue());
    EXPECT_EQ(copy->GetValueAt("PAGE"), QStringLiteral("S. 12"));
}

TEST_F(FactProgramLanguages, DatesWrittenInWordsAreUnderstoodAndATextIsNeverWrittenAsADate)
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
          {"Christmas 1900", "(Christmas 1900)", true}}},
        {"German",
         {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")},
         {{"20. Juni 1972", "20 JUN 1972", false},
          {"20 Juni 1972", "20 JUN 1972", false},
          {"3. Dez. 1890", "3 DEC 1890", false},
          {"31. Februar 1990", "(31. Februar 1990)", true},
          {"Weihnachten 1900", "(Weihnachten 1900)", true}}},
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
                factProgramTestClickRow(panel, anna->FindNode(tags[i], 0));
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
        const QByteArray text = factProgramTestReadGedcom(ged);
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
        ClearDataChanged(CurrentFamily());
        ASSERT_TRUE(form->OpenFileByName(ged));
        TPerson *again = GetFirstPersonInChain(CurrentFamily());
        ASSERT_TRUE(again);
        for (size_t i = 0; i < language.cases.size(); ++i)
            EXPECT_EQ(again->GetValueAt(tags[i] + ".DATE"), shown[int(i)]) << language.cases[i].typed;
    }
}

// A date typed into a citation's date field is put into the date form as the same text typed
// into the event's date field is.
TEST_F(FactProgramLanguages, ACitationDateIsPutIntoTheDateFormAsAnEventDateIs)
{
    const std::tuple<const char *, TFamilyDateFormat, const char *> languages[] = {
        {"English", {QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")}, "3/20/1950"},
        {"German", {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")}, "20.3.1950"}};
    for (const auto &[name, format, typed] : languages) {
        SCOPED_TRACE(name);
        const int item = int(LanguageMenuFiles().indexOf(QString::fromLatin1(name)));
        ASSERT_GE(item, 0);
        form->LanguageItemClick(item);
        form->ResetToNewFamily();
        SetFamilyDateFormat(format);
        TPerson *anna = PersonWithEvents({"BIRT"});
        CurrentFamily().Database->CreateRecord("SOUR", "@S1@")->AddValueAt("TITL", QStringLiteral("Kirchenbuch"));
        TMyData *birt = anna->FindNode("BIRT", 0);
        birt->AddValueAt("SOUR", QStringLiteral("@S1@"));
        QString eventDate, citationDate;
        TScriptedMessageBoxes boxes; // nothing may ask
        EditFacts(anna, [&](TEingabeForm *, TFactPanel *panel) {
            factProgramTestClickRow(panel, birt);
            editortest::TypeOver(panel->FaktDate, QString::fromLatin1(typed));
            panel->FaktPlace->setFocus(); // leaves the date field
            eventDate = panel->FaktDate->text();
            panel->PageControl->setCurrentWidget(panel->SourcesTab);
            panel->FactSourceList->setCurrentRow(0);
            panel->FactSourceListClick();
            panel->FactSourcePageControl->setCurrentWidget(panel->SourcesSourceTab);
            editortest::TypeOver(panel->QuelleDatumEdit, QString::fromLatin1(typed));
            panel->QuelleSeiteEdit->setFocus(); // leaves the citation's date field
            citationDate = panel->QuelleDatumEdit->text();
        });
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        EXPECT_NE(eventDate, QString::fromLatin1(typed));
        EXPECT_EQ(citationDate, eventDate);
        EXPECT_EQ(birt->GetValueAt("SOUR.DATA.DATE"), anna->GetValueAt("BIRT.DATE"));
    }
}

TEST_F(FactProgramLanguages, TheHighlightStaysOnTheFactShownAndTheRowsKeepTheirPlaces)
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
        factProgramTestClickRow(panel, buri);
        // The burial's date would sort it after the death: the rows stay until the list is
        // filled again.
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1980"));
        rowBefore = panel->RowOf(deat);
        factProgramTestClickRow(panel, deat);
        QApplication::processEvents();
        rowAfter = panel->RowOf(deat);
        shown = panel->CurrentFact();
        for (const QModelIndex &index : panel->Tree->selectionModel()->selectedRows())
            highlighted << panel->RowNode(index.row());
        dateShown = panel->FaktDate->text();
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(rowAfter, rowBefore) << "the rows moved under the mouse";
    EXPECT_EQ(shown, deat);
    EXPECT_EQ(highlighted, QList<TMyData *>{deat});
    EXPECT_EQ(dateShown, QStringLiteral("1970"));
    EXPECT_EQ(buri->GetValueAt("DATE"), QStringLiteral("1980"));
}

// A fact type made in the fact-type dialog keeps its umlaut: on the facts page, in the dialog's
// use count, in the own file and in the GEDCOM export.
TEST_F(FactProgramTest, AUserDefinedTypeKeepsItsNameAsTyped)
{
    TypesInTheTestFolder();
    const auto defaultCatalogue = qScopeGuard([] { CreateGedcomTagInfo(); });
    TPerson *anna = ShownAnna();
    Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
    Settings().Allgemein.InputMode = 2;

    const QString name = QStringLiteral("Thronjubiläum");
    const QByteArray kind = QByteArray("EVEN.") + WideToAnsiOrUtf8(name);
    TScriptedMessageBoxes anyBox; // nothing may ask
    QString count;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        AddOwnEvent(panel, name, QStringLiteral("Jahrestag der Thronbesteigung"));
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1887"));
        WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
            for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = d->FactListTree->topLevelItem(i);
                if (row->data(0, Qt::UserRole).toByteArray() == kind)
                    count = row->text(0) + u'|' + row->text(1);
            }
            QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
        });
        QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")), Qt::LeftButton);
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(count, name + QStringLiteral("|X"));
    EXPECT_EQ(anna->GetValueAt("EVEN.TYPE"), name);
    EXPECT_EQ(anna->GetValueAt("EVEN.DATE"), QStringLiteral("1887"));

    const QString own = folder.filePath(QStringLiteral("jubilaeum.wzh"));
    const QByteArray text = SaveOwnAndGedcom(own);
    const QString ged = folder.filePath(QStringLiteral("jubilaeum.ged"));
    EXPECT_TRUE(text.contains("2 TYPE " + name.toUtf8() + "\r\n")) << text.toStdString();
    form->ResetToNewFamily();
    for (const QString &path : {own, ged}) {
        TScriptedMessageBoxes opening{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(path));
        const TPerson *again = GetFirstPersonInChain(CurrentFamily());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetValueAt("EVEN.TYPE"), name) << path.toStdString();
        form->ResetToNewFamily();
    }
}

namespace
{

/// Whether the capital Ü drawn in the row of `index` stays inside that row: the delegate
/// centres the text on the font's height, and the dots may rise above the font's ascent.
::testing::AssertionResult UmlautFitsInRow(const QAbstractItemView *view, const QModelIndex &index)
{
    const QVariant itemFont = index.data(Qt::FontRole);
    const QFontMetrics metrics(itemFont.isValid() ? itemFont.value<QFont>() : view->font());
    const QRect row = view->visualRect(index);
    const int baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect glyph = metrics.tightBoundingRect(QStringLiteral("Ü")).translated(0, baseline);
    if (glyph.top() >= row.top() && glyph.bottom() <= row.bottom())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << index.data().toString().toStdString() << ": row " << row.top() << ".." << row.bottom() << ", Ü "
           << glyph.top() << ".." << glyph.bottom();
}

} // namespace

// The dots of a capital Ü in a user-defined fact type's name are drawn inside its row, in the
// fact-type dialog's list and in the facts table, in the look the program starts with.
TEST_F(FactProgramTest, TheDotsOfACapitalUmlautStayInsideTheRow)
{
    InstallAppStyle();
    const auto plainStyle =
        qScopeGuard([] { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); });
    TypesInTheTestFolder();
    const auto defaultCatalogue = qScopeGuard([] { CreateGedcomTagInfo(); });
    ShownAnna();
    Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
    Settings().Allgemein.InputMode = 2;

    const QString name = QStringLiteral("Auswanderung nach Übersee");
    TScriptedMessageBoxes anyBox; // nothing may ask
    int checked = 0;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        AddOwnEvent(panel, name, QStringLiteral("Fahrt in die Neue Welt"));
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1887"));
        WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
            const QList<QTreeWidgetItem *> rows = d->FactListTree->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1);
            for (const QTreeWidgetItem *row : rows) {
                EXPECT_TRUE(UmlautFitsInRow(d->FactListTree, d->FactListTree->indexFromItem(row)));
                ++checked;
            }
            QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
        });
        QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        const QModelIndexList rows = panel->Model->match(panel->Model->index(0, 0), Qt::DisplayRole, name);
        EXPECT_EQ(rows.size(), 1);
        for (const QModelIndex &row : rows) {
            EXPECT_TRUE(UmlautFitsInRow(panel->Tree, row));
            ++checked;
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")), Qt::LeftButton);
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(checked, 2);
}

// The fact-type dialog lists its types in the order of the language: names with an umlaut
// stand among their letters, also when the dialog opens again.
TEST_F(FactProgramTest, FactTypesAreListedInTheOrderOfTheLanguage)
{
    TypesInTheTestFolder();
    const auto defaultCatalogue = qScopeGuard([] { CreateGedcomTagInfo(); });
    ShownAnna();
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 2;
    TScriptedMessageBoxes anyBox;
    QStringList outOfOrder;
    int looked = 0;
    EditFacts(CurrentFamily().CurrentPerson, [&](TEingabeForm *, TFactPanel *panel) {
        AddOwnEvent(panel, QStringLiteral("Übersiedlung"), QStringLiteral("Umzug"));
        AddOwnEvent(panel, QStringLiteral("Übersee"), QStringLiteral("Reise"));
        for (int open = 0; open < 2; ++open) {
            WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
                QStringList names;
                for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i)
                    names << d->FactListTree->topLevelItem(i)->text(0);
                looked += names.contains(QStringLiteral("Übersee")) ? 1 : 0;
                for (int i = 1; i < names.size(); ++i)
                    if (CompareForUser(names[i - 1], names[i]) > 0)
                        outOfOrder << names[i - 1] + QStringLiteral(" > ") + names[i];
                QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
            });
            QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        }
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(looked, 2);
    EXPECT_TRUE(outOfOrder.isEmpty()) << outOfOrder.join(u'\n').toStdString();
}

// Ages on the facts page and in the editor's hint: a birth between 1920 and 1925 counts from its
// first date, so no age comes out below 0; a death date the program keeps as a text (the 31st
// of February) counts for no age, as the message says.
TEST_F(FactProgramTest, NoAgeIsBelowZeroAndADateKeptAsTextCountsForNone)
{
    auto *anna = new TPerson(CurrentFamily().Database);
    anna->SetGivenNames(QStringLiteral("Anna"));
    anna->SetSurname(QStringLiteral("Berger"));
    anna->SetSex(SexFemale);
    AppendPersonToChain(CurrentFamily(), anna);
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("BET 1920 AND 1925"));
    TMyData *deat = anna->GetIndiNode()->AddValueAt("DEAT", QString());
    form->ShowPerson(anna);
    Settings().Allgemein.InputmodeQuestion = true; // the input mode was chosen before
    Settings().Allgemein.InputMode = 2;
    SetFamilyDateFormat({QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")});

    TScriptedMessageBoxes boxes{IDOK}; // the date kept as a text
    QString birthAge;
    QString deathAge;
    QString hint;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        const auto age = [panel](const TMyData *fact) {
            return panel->Model->index(panel->RowOf(fact), FactColAge).data().toString();
        };
        birthAge = age(birt);
        factProgramTestClickRow(panel, deat);
        editortest::TypeOver(panel->FaktDate, QStringLiteral("02/31/1990"));
        QTest::keyClick(panel->FaktDate, Qt::Key_Return); // leaves the field as the user does
        factProgramTestClickRow(panel, birt);
        deathAge = age(deat);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    QTest::mouseClick(edit, Qt::LeftButton);
    // The editor opened again tells the age beside the name.
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        hint = e->_Hint->text();
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.LastText().section(QStringLiteral("02/31/1990"), 1).left(12),
              FormatLangTextStrStr("DateKeptAsText", QStringLiteral("02/31/1990"), QString())
                  .section(QStringLiteral("02/31/1990"), 1)
                  .left(12))
        << boxes.LastText().toStdString();
    EXPECT_EQ(birthAge, QStringLiteral("0"));
    EXPECT_EQ(deathAge, QString());
    EXPECT_EQ(hint, QString());
    EXPECT_FALSE(anna->GetDeathDate().isEmpty());
    EXPECT_EQ(anna->GetAge(), UnknownAge);
}

// A date a GEDCOM file wrote with a run of blanks ("ABT    1802") is kept as it came, so that the
// file is written back unchanged; the editor shows it in the words of the language on the quick
// entry page and on the facts page, changes nothing when only shown, and stores what is typed.
TEST_F(FactProgramLanguages, ADateKeptAsReadIsShownInTheLanguageAndWrittenBackUnchanged)
{
    const QString path = folder.filePath(QStringLiteral("blanks.ged"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n"
                   "1 BIRT\n2 DATE ABT    1802\n1 DEAT\n2 DATE ABT    1870\n0 TRLR\n");
    }
    const std::pair<const char *, const char *> languages[] = {{"German", "ca. 1802"}, {"English", "abt. 1802"}};
    for (const auto &[name, shown] : languages) {
        SCOPED_TRACE(name);
        form->ResetToNewFamily();
        TScriptedMessageBoxes opening; // nothing may ask
        ASSERT_TRUE(form->OpenFileByName(path));
        EXPECT_EQ(opening.Count(), 0) << opening.Texts().join(u'|').toStdString();
        // The language is chosen in the menu once the file is open (a file brings its own).
        form->LanguageItemClick(int(LanguageMenuFiles().indexOf(QString::fromLatin1(name))));
        ASSERT_EQ(LoadedConstantsLanguage(), QString::fromLatin1(name));
        ClearDataChanged(CurrentFamily());
        TPerson *anna = GetFirstPersonInChain(CurrentFamily());
        ASSERT_TRUE(anna);
        TScriptedMessageBoxes boxes; // nothing may ask
        QString quickEntry, factPage;
        for (int mode : {1, 2}) {
            EditFromNavigator(anna, mode, [&](TEingabeForm *e) {
                if (mode == 1) {
                    quickEntry = e->GeburtDatumEdit->text();
                    e->GeburtDatumEdit->setFocus(); // entered and left without a change
                    e->TodDatumEdit->setFocus();
                } else {
                    e->PageControlMain->setCurrentIndex(PageFacts);
                    factProgramTestClickRow(e->FactsPanel, anna->FindNode("BIRT", 0));
                    factPage = e->FactsPanel->FaktDate->text();
                }
            });
        }
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        EXPECT_EQ(quickEntry, QString::fromLatin1(shown));
        EXPECT_EQ(factPage, QString::fromLatin1(shown));
        EXPECT_FALSE(FamilyDataChanged()) << "only shown, the person is not changed";
        EXPECT_FALSE(anna->GetIndiNode()->HasChild("CHAN"));
        const QString ged = folder.filePath(QStringLiteral("saved.ged"));
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        QByteArray text = factProgramTestReadGedcom(ged);
        EXPECT_TRUE(text.contains("2 DATE ABT    1802\n") && text.contains("2 DATE ABT    1870\n"))
            << text.toStdString();

        // Typed over on the quick entry page, the date is stored; the other stays as it was read.
        EditFromNavigator(anna, 1, [](TEingabeForm *e) { editortest::TypeOver(e->GeburtDatumEdit, QStringLiteral("1803")); });
        EXPECT_TRUE(FamilyDataChanged());
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        text = factProgramTestReadGedcom(ged);
        EXPECT_TRUE(text.contains("1 BIRT\n2 DATE 1803\n") && text.contains("2 DATE ABT    1870\n"))
            << text.toStdString();
        ClearDataChanged(CurrentFamily());
    }
}

// A file marks its main occupation with "_PRI"; the user ticks "main occupation" on another one
// and moves to another row: the new one is the main occupation in the editor, in the person and
// in the navigator, and no other occupation keeps a mark of either kind.
TEST_F(FactProgramLanguages, AnotherMainOccupationReplacesTheMarkAFileGave)
{
    const QString path = folder.filePath(QStringLiteral("occupations.ged"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jakob /Brand/\n1 SEX M\n"
                   "1 OCCU Landwirt\n2 _PRI\n1 OCCU Schmied\n0 TRLR\n");
    }
    TScriptedMessageBoxes opening; // nothing may ask
    ASSERT_TRUE(form->OpenFileByName(path));
    ClearDataChanged(CurrentFamily());
    TPerson *jakob = GetFirstPersonInChain(CurrentFamily());
    ASSERT_TRUE(jakob);
    ASSERT_EQ(jakob->GetOccupation(), QStringLiteral("Landwirt"));
    TMyData *farmer = jakob->FindNode("OCCU", 0);
    TMyData *smith = jakob->FindNode("OCCU", 1);
    TScriptedMessageBoxes boxes; // nothing may ask
    bool farmerTicked = true, farmerEnabled = false, smithTicked = false, smithEnabled = true;
    EditFacts(jakob, [&](TEingabeForm *, TFactPanel *panel) {
        factProgramTestClickRow(panel, smith);
        ASSERT_TRUE(panel->cbPrimJob->isVisible() && panel->cbPrimJob->isEnabled());
        QTest::mouseClick(panel->cbPrimJob, Qt::LeftButton);
        factProgramTestClickRow(panel, farmer);
        farmerTicked = panel->cbPrimJob->isChecked();
        farmerEnabled = panel->cbPrimJob->isEnabled();
        factProgramTestClickRow(panel, smith);
        smithTicked = panel->cbPrimJob->isChecked();
        smithEnabled = panel->cbPrimJob->isEnabled();
    });
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    EXPECT_FALSE(farmerTicked);
    EXPECT_TRUE(farmerEnabled);
    EXPECT_TRUE(smithTicked);
    EXPECT_FALSE(smithEnabled);
    EXPECT_TRUE(FamilyDataChanged());
    EXPECT_EQ(jakob->GetOccupation(), QStringLiteral("Schmied"));
    EXPECT_FALSE(farmer->HasChild("_PRI") || farmer->HasChild("_PRIM"));
    EXPECT_EQ(smith->GetValueAt("_PRIM"), QStringLiteral("Y"));
    EXPECT_FALSE(smith->HasChild("_PRI"));
    const QString navigator = form->NavigatorPanel->PersonInfoText();
    EXPECT_TRUE(navigator.contains(QStringLiteral("Schmied")) && !navigator.contains(QStringLiteral("Landwirt")))
        << navigator.toStdString();
}
