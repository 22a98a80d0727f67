// The person editor: its pages, the fact panels of persons and partners, media, tasks,
// relatives and the timeline, and the dialogs it opens.
#include "Screenshots.h"

#include "EditorTestSupport.h"
#include "common/TestSupport.h"

#include "editor/CopyDataForm.h"
#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/KinderForm.h"
#include "editor/MediaPage.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersSuche2Form.h"
#include "editor/PersSuche3Form.h"
#include "editor/PersonItems.h"
#include "editor/PersonMediaPage.h"
#include "editor/PersonenauswahlForm.h"
#include "editor/TimelinePage.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/AppMessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/PersonFixture.h"
#include "model/VerbatimValues.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using editortest::WhenShown;

namespace
{
using EditorScenes = editortest::EditorFamily;
using FactScenes = editortest::CatalogueFamily;

/// Plays the scene once in each language asked for, with the suffix of that language's pictures,
/// and puts the language that was loaded before back afterwards.
template <class Scene> void InEachLanguage(Scene &&scene)
{
    // Asked before the first switch, because afterwards it would give a language of the loop.
    const QString before = LoadedConstantsLanguage();
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        scene(QStringLiteral("-") + language);
    }
    // The name is empty when no language had been loaded yet; German is taken then.
    SwitchLanguage(before.isEmpty() ? QStringLiteral("German") : before);
}

// Kurt (@I1@) stands in the middle. He is a child of two families: @F1@ with Hans, Anna and his
// sister Lisa, and @F3@ with the foster father Otto alone. With Maria he has Emil and Ida in @F2@.
// So the parents' page has more than one pair to show, one of them without a mother.
const char *const Family = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt Wilhelm
2 SURN Berger
1 SEX M
1 BIRT
2 DATE 3 MAR 1880
1 FAMC @F1@
1 FAMC @F3@
1 FAMS @F2@
0 @I2@ INDI
1 NAME
2 GIVN Hans Georg
2 SURN Berger
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Anna
2 SURN Kurz
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME
2 GIVN Lisa
2 SURN Berger
1 SEX F
1 FAMC @F1@
0 @I5@ INDI
1 NAME
2 GIVN Maria
2 SURN Stein
1 SEX F
1 FAMS @F2@
0 @I6@ INDI
1 NAME
2 GIVN Emil
2 SURN Berger
1 SEX M
1 FAMC @F2@
0 @I7@ INDI
1 NAME
2 GIVN Ida
2 SURN Berger
1 SEX F
1 FAMC @F2@
0 @I8@ INDI
1 NAME
2 GIVN Otto
2 SURN Roth
1 SEX M
1 FAMS @F3@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I5@
1 MARR
2 DATE 1905
1 CHIL @I6@
1 CHIL @I7@
0 @F3@ FAM
1 HUSB @I8@
1 CHIL @I1@
2 _FREL foster
)";
} // namespace

// Builds a man with three marriages and then pictures, in each language, the pages of the editor
// followed by the dialogs for a new person, for going to a person and for choosing one.
TEST_F(EditorScenes, PagesAndDialogs)
{
    TPerson *hans = Person("Hans Georg", "Berger");
    hans->SetBirthDate(QStringLiteral("12.03.1850"));
    hans->SetBirthPlace(QStringLiteral("Köln"));
    hans->SetOccupation(QStringLiteral("Tuchmacher"));
    hans->SetDeathDate(QStringLiteral("1921"));
    hans->SetNote(QStringLiteral("Zog 1875 nach Bonn."));
    hans->SetSource(QStringLiteral("Kirchenbuch St. Kolumba, Taufen 1850"));
    const char *wives[] = {"Anna Kurz", "Berta Stein", "Clara Roth"};
    for (int i = 0; i < 3; ++i) {
        // Splits "Anna Kurz" into given name and surname. The UTF-8 copies are temporaries that
        // live until Person() returns, which is long enough for the pointers handed over.
        const QStringList name = QString::fromLatin1(wives[i]).split(u' ');
        TPerson *wife = Person(name[0].toUtf8().constData(), name[1].toUtf8().constData(), SexFemale);
        TMyData *family = Marry(hans, wife);
        // The marriages fall in 1875, 1885 and 1895, in the order of the wives.
        family->AddValueAt("MARR.DATE", QStringLiteral("%1").arg(1875 + 10 * i));
        family->AddValueAt("MARR.PLAC", QStringLiteral("Bonn"));
    }
    // Has no tie to Hans, so the database also holds somebody outside his family.
    Person("Karl", "Albers");
    Settings().Allgemein.InputMode = 1; // simple input mode: the quick-entry page first
    InEachLanguage([&](const QString &suffix) {
        TEingabeForm &e = Editor();
        CurrentFamily().CurrentPerson = hans;
        // The handler is registered first, because exec() does not return until the form is
        // closed, and it is the handler that closes it. The same pattern holds for the dialogs
        // below.
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSBasics);
            shots::ExpectPicture(*form, QStringLiteral("editor-quickentry") + suffix);
            // Low enough to scroll, and scrolled half way: the bar's thumb stands where the
            // fields shown are.
            const QSize size = form->size();
            form->resize(size.width(), 420);
            // The new height takes effect on the layout and on the range of the scroll bar only
            // when the events have run. Read earlier, maximum() would still belong to the old
            // size.
            QApplication::processEvents();
            QScrollBar *bar = form->BasicScrollBox->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            shots::ExpectPicture(*form, QStringLiteral("editor-quickentry-scrolled") + suffix);
            // At 1100 x 670, scrolled to the end: the thumb at the bottom of the bar.
            form->resize(1100, 670);
            QApplication::processEvents();
            bar->setValue(bar->maximum());
            shots::ExpectPicture(*form, QStringLiteral("editor-quickentry-1100x670-end") + suffix);
            // The form is used again in the next language, so the scroll position and the size go
            // back to where they were. Otherwise the next pictures would start from this state.
            bar->setValue(0);
            form->resize(size);
            form->PageControlMain->setCurrentWidget(form->TSAnmerkungen);
            shots::ExpectPicture(*form, QStringLiteral("editor-notes") + suffix);
            form->PageControlMain->setCurrentWidget(form->TSQuellen);
            shots::ExpectPicture(*form, QStringLiteral("editor-sources") + suffix);
            form->accept();
        });
        e.exec();
        WhenShown<TPersSuche1Form>([&](TPersSuche1Form *d) {
            shots::ExpectPicture(*d, QStringLiteral("newperson") + suffix);
            d->reject();
        });
        PersSuche1Form().exec();
        // The list is filled by hand before the dialog opens, with the persons the database holds
        // now.
        PersSuche2Form().FillList();
        WhenShown<TPersSuche2Form>([&](TPersSuche2Form *d) {
            shots::ExpectPicture(*d, QStringLiteral("goto") + suffix);
            d->reject();
        });
        PersSuche2Form().exec();
        CurrentFamily().CurrentPerson = hans;
        PersSuche3Form().SetMode(1);
        WhenShown<TPersSuche3Form>([&](TPersSuche3Form *d) {
            shots::ExpectPicture(*d, QStringLiteral("choice") + suffix);
            d->reject();
        });
        PersSuche3Form().exec();
    });
}

// The sources page of a person whose general citation is linked to a source record: the box
// shows the source's title, greyed, and "Edit source" is offered beside it.
TEST_F(EditorScenes, SourcesPageWithALinkedSource)
{
    TPerson *mary = Person("Mary", "Todd", SexFemale);
    TMyData *source = CurrentFamily().Database->NewRecord("SOUR");
    source->SetValueAt("ABBR", QStringLiteral("Sangamon County Birth Records"));
    // The citation's value is the id of the source record, which makes it a link; a citation with
    // free text would stand there as plain text. The title shown comes from the record's ABBR.
    mary->GetIndiNode()->AddValueAt("SOUR", QString::fromLatin1(source->GetXref()));
    // A source manager that opens nothing and gives back no source. It is global, so the empty
    // function at the end of the test takes it away again.
    SetEditorSourceManager([](TMyData *) { return nullptr; });
    InEachLanguage([&](const QString &suffix) {
        CurrentFamily().CurrentPerson = mary;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSQuellen);
            shots::ExpectPicture(*form, QStringLiteral("editor-sources-linked") + suffix);
            form->accept();
        });
        Editor().exec();
    });
    SetEditorSourceManager({});
}

// The quick-entry page of a person whose birth date a GEDCOM file wrote with a run of blanks
// ("ABT    1802"): the field shows it in the words of the language.
// A husband of sixty families: the quick-entry page scrolled to its end, where the marriage
// groups built as the page scrolled meet the death group with no gap.
TEST_F(EditorScenes, QuickEntryOfManyFamiliesAtItsEnd)
{
    // The sixty marriages run from 1850 to 1909 and the wives are told apart by the numbers 1 to
    // 60 as surnames.
    TPerson *hans = Person("Hans", "Oft");
    for (int i = 0; i < 60; ++i) {
        TMyData *family = Marry(hans, Person("Frau", QByteArray::number(i + 1).constData(), SexFemale));
        family->AddValueAt("MARR.DATE", QString::number(1850 + i));
    }
    Settings().Allgemein.InputMode = 1;
    InEachLanguage([&](const QString &suffix) {
        CurrentFamily().CurrentPerson = hans;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSBasics);
            QApplication::processEvents();
            QScrollBar *bar = form->BasicScrollBox->verticalScrollBar();
            // Marriage groups are built while the page scrolls, so one jump to the end is not
            // enough: each jump brings in more groups and moves the end further down. The loop
            // goes on until all 60 are there, and the limit of 60 turns ends it even if the count
            // stops growing.
            for (int turn = 0; turn < 60 && form->MarriageGroupCount() < 60; ++turn) {
                bar->setValue(bar->maximum());
                QApplication::processEvents();
            }
            // The last groups built have moved the end once more, so the bar is set to the new
            // maximum before the picture.
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            shots::ExpectPicture(*form, QStringLiteral("editor-quickentry-many-families-end") + suffix);
            form->reject();
        });
        Editor().exec();
    });
}

TEST_F(EditorScenes, QuickEntryWithADateKeptAsRead)
{
    TPerson *karl = Person("Karl", "Albers");
    // The date keeps its four blanks and is marked as a verbatim value. Without the mark it would
    // be an ordinary date value, and the picture would not show the case this test is for.
    MarkVerbatimValue(karl->GetIndiNode()->AddValueAt("BIRT.DATE", QStringLiteral("ABT    1802")));
    Settings().Allgemein.InputMode = 1;
    InEachLanguage([&](const QString &suffix) {
        CurrentFamily().CurrentPerson = karl;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSBasics);
            shots::ExpectPicture(*form, QStringLiteral("editor-quickentry-kept-date") + suffix);
            form->reject();
        });
        Editor().exec();
    });
}

// The quick-entry page with a death date that is read (the age beside the name), then after a
// death date that is no date was typed: the word to the user, and no age beside the name.
TEST_F(EditorScenes, QuickEntryAfterADateKeptAsText)
{
    TPerson *anna = Person("Anna", "Albers", SexFemale);
    anna->SetBirthDate(QStringLiteral("1860"));
    Settings().Allgemein.InputMode = 1;
    InEachLanguage([&](const QString &suffix) {
        CurrentFamily().CurrentPerson = anna;
        // Anna is the same person in each round, and the round before stored "31.02.1900" in her
        // record. Emptied here, the field starts blank in each language.
        anna->SetDeathDate(QString());
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSBasics);
            // Takes the place of the message box for a while: it builds the box the user would
            // see, pictures it without waiting for a click, deletes it and answers OK. A box that
            // waited would stop the test.
            const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest &request) {
                QMessageBox *box = CreateAppMessageBox(request, form);
                shots::ExpectSnap(*box, QStringLiteral("editor-date-kept-as-text-message") + suffix);
                delete box;
                return IDOK;
            });
            QApplication::setActiveWindow(form); // Xvfb without a window manager activates none
            // First a date that is read: the age stands beside the name.
            for (const char *death : {"1900", "31.02.1900"}) {
                // Types as a user does: Ctrl+A marks the old text so that the new date replaces
                // it, and Tab leaves the field, which ends the input. The keys go to the widget
                // that has the focus, which need not be the edit itself.
                form->TodDatumEdit->setFocus();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(death));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // Takes the typed date over into the record. "1900" is a date, and with the birth
                // in 1860 gives an age of 40; "31.02.1900" names a day that does not exist and is
                // kept as text, with the message.
                ASSERT_TRUE(form->StorePerson());
                if (QLatin1String(death) == QLatin1String("1900"))
                    shots::ExpectPicture(*form, QStringLiteral("editor-date-read-age") + suffix);
            }
            // The handler holds references to the form and the suffix of this round, so the one
            // before is put back while both still exist.
            SetMessageBoxHandler(previous);
            shots::ExpectPicture(*form, QStringLiteral("editor-date-kept-as-text") + suffix);
            form->reject();
        });
        Editor().exec();
    });
}

// Pictures the media page, the details of a marriage and the task page. The data is built once;
// the input mode changes within each round, as the first two belong to mode 1 and the tasks are
// shown in mode 2.
TEST_F(EditorScenes, MediaDetailsAndTasks)
{
    QTemporaryDir folder;
    TGedcomTagInfoSources sources; // the sub-pages of a fact come from the tag catalogue
    sources.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
    // Both folders are inside the temporary one and are not created here, so no facts of a user's
    // own get into the pictures.
    sources.PersonFolder = folder.filePath(QStringLiteral("EVEN_INDI"));
    sources.FamilyFolder = folder.filePath(QStringLiteral("EVEN_FAM"));
    sources.LangId = 1031;
    // The new catalogue is handed over to the program's global place and freed by
    // FreeGedcomTagInfo() at the end, not by this test's own delete.
    SetGedcomTagInfo(new TGedcomTagInfo(sources));
    TPerson *hans = Person("Hans Georg", "Berger");
    hans->SetBirthDate(QStringLiteral("12.03.1850"));
    const QColor colours[] = {QColor(0x8a, 0x6d, 0x4b), QColor(0x4b, 0x6d, 0x8a), QColor(0x6d, 0x8a, 0x4b)};
    const char *titles[] = {"Porträt 1890", "Hochzeit", "Taufschein"};
    // Makes three pictures of one plain colour each and links them to Hans. The OBJE line has no
    // value of its own; path and title stand below it. The titles go through fromUtf8() because of
    // the umlaut in the first.
    for (int i = 0; i < 3; ++i) {
        const QString path = folder.filePath(QStringLiteral("bild%1.jpg").arg(i));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colours[i]);
        image.save(path);
        TMyData *link = hans->GetIndiNode()->AddValueAt("OBJE", QString());
        link->AddValueAt("FILE", path);
        link->AddValueAt("TITL", QString::fromUtf8(titles[i]));
    }
    TPerson *anna = Person("Anna", "Kurz", SexFemale);
    TMyData *family = Marry(hans, anna);
    family->AddValueAt("MARR.DATE", QStringLiteral("1875"));
    // The task is written straight into the person's record, not as a shared record that is linked
    // by its id. The note has two lines, parted by a carriage return and line feed.
    TMyData *task = hans->GetIndiNode()->AddValueAt("_TODO", QString());
    task->AddValueAt("PRTY", QStringLiteral("1"));
    task->AddValueAt("STAT", QStringLiteral("open"));
    task->AddValueAt("DESC", QStringLiteral("Taufbuch Köln prüfen"));
    task->AddValueAt("NOTE", QStringLiteral("Geburt / Quellen:\r\nKirchenbuch St. Kolumba"));
    InEachLanguage([&](const QString &suffix) {
        // Set again in each round, because the second half of the round leaves mode 2 behind.
        Settings().Allgemein.InputMode = 1;
        TEingabeForm &e = Editor();
        CurrentFamily().CurrentPerson = hans;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->resize(980, 640);
            form->PageControlMain->setCurrentWidget(form->TSBilder);
            form->PersonMedia->Media->SelectEntry(1);
            shots::ExpectPicture(*form, QStringLiteral("editor-media") + suffix);
            // Waits for the dialog that the marriage's details button opens a few lines down. It
            // closes that dialog itself, so the click returns and the editor can be closed after
            // it.
            WhenShown<TDetailsForm>([&](TDetailsForm *d) {
                shots::ExpectPicture(*d, QStringLiteral("details-marriage") + suffix);
                d->reject();
            });
            form->BasicsMarriageMoreClick(0);
            form->reject();
        });
        // Returns after the handler has rejected the form, so the mode is changed for the next
        // opening and not under an open editor.
        e.ShowPersonAt(hans, nullptr);
        Settings().Allgemein.InputMode = 2;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSTasks);
            shots::ExpectPicture(*form, QStringLiteral("editor-tasks") + suffix);
            form->reject();
        });
        e.ShowPersonAt(hans, nullptr);
    });
    FreeGedcomTagInfo();
}

TEST_F(EditorScenes, Relatives)
{
    // Replaces single records built by hand with a whole GEDCOM text, since links such as the
    // foster father are easier to write there.
    wzhtest::LoadPersons(db, Family);
    TPerson *kurt = db.FindPerson(QByteArrayView("@I1@"));
    Settings().Allgemein.InputMode = 2;
    InEachLanguage([&](const QString &suffix) {
        CurrentFamily().CurrentPerson = kurt;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            e->resize(1100, 700);
            e->PageControlMain->setCurrentWidget(e->TSEltern);
            shots::ExpectPicture(*e, QStringLiteral("relatives-parents") + suffix);
            e->ParentsSiblingsPageControl->setCurrentIndex(1);
            shots::ExpectPicture(*e, QStringLiteral("relatives-parentpairs") + suffix);
            e->PageControlMain->setCurrentWidget(e->TSPartner);
            shots::ExpectPicture(*e, QStringLiteral("relatives-partners") + suffix);
            // The click returns with the menu still open, so the menu can be pictured. It is
            // closed before the second button opens the other one.
            QTest::mouseClick(e->BasicPersonsButton, Qt::LeftButton);
            shots::ExpectPicture(*e->PopupMenuVerwandte, QStringLiteral("relatives-addmenu") + suffix);
            e->PopupMenuVerwandte->close();
            QTest::mouseClick(e->BasicPersonsDelButton, Qt::LeftButton);
            shots::ExpectPicture(*e->PopupMenuDelVerwandte, QStringLiteral("relatives-removemenu") + suffix);
            e->PopupMenuDelVerwandte->close();
            e->accept();
        });
        Editor().exec();

        TPersonenAuswahlForm &chooser = PersonenAuswahlForm();
        chooser.LabelPerson->setText(QStringLiteral("Berger, ..."));
        // The chooser is one form for all rounds. Without clear() the proposals of the languages
        // before would stay in the list.
        chooser.PersonenListe->clear();
        // Father, sister and son of Kurt, looked up by their ids in the text above.
        for (const char *x : {"@I2@", "@I4@", "@I6@"}) {
            TPerson *p = db.FindPerson(QByteArrayView(x));
            chooser.AddProposal(p->GetFullNameSurnameFirst(), p);
        }
        WhenShown<TPersonenAuswahlForm>([&](TPersonenAuswahlForm *d) {
            shots::ExpectPicture(*d, QStringLiteral("relatives-chooser") + suffix);
            d->reject();
        });
        chooser.exec();

        TKinderForm &kinder = KinderForm();
        kinder.KinderListe->clear();
        // The entries carry a name but no person, which is enough for a picture. The flags differ
        // from child to child, so the list shows more than one kind of entry.
        kinder.AddChild(QStringLiteral("Berger, Emil"), nullptr, true, true);
        kinder.AddChild(QStringLiteral("Berger, Ida"), nullptr, false, true);
        kinder.AddChild(QStringLiteral("Berger, Kurt Wilhelm"), nullptr, true, false);
        kinder.LabelVater->setText(QStringLiteral("Berger, Kurt Wilhelm"));
        kinder.LabelMutter->setText(QStringLiteral("Stein, Maria"));
        kinder.CommonChildren = true;
        WhenShown<TKinderForm>([&](TKinderForm *d) {
            shots::ExpectPicture(*d, QStringLiteral("relatives-children") + suffix);
            d->reject();
        });
        kinder.exec();

        TElternForm &eltern = ElternForm();
        // Like the other dialogs it is used again in each round; cleared, its boxes do not collect
        // the entries twice.
        eltern.Clear();
        eltern.LabelKind->setText(QStringLiteral("Berger, Emil"));
        // An entry may stand for a person or for none. Kurt's carries the person, while "[no
        // father]" has null, so choosing it gives no father.
        AddPersonEntry(eltern.CBVater, QStringLiteral("Kurt Wilhelm Berger"), kurt);
        AddPersonEntry(eltern.CBVater, QStringLiteral("[no father]"), nullptr);
        AddPersonEntry(eltern.CBMutter, QStringLiteral("Maria Stein"), nullptr);
        WhenShown<TElternForm>([&](TElternForm *d) {
            shots::ExpectPicture(*d, QStringLiteral("relatives-parentsdialog") + suffix);
            d->reject();
        });
        eltern.exec();
    });
}

// Builds one person whose facts between them fill the pages of the fact panel, and a marriage for
// the partners' panel. The pages are then walked through twice, once for each panel, before the
// dialogs for choosing and making a fact.
TEST_F(FactScenes, EveryPageOfBothFactPanels)
{
    TPerson *p = Person("Hans Georg", "Berger");
    TPerson *wife = Person("Anna", "Kurz", SexFemale);
    TPerson *pate = Person("Karl", "Albers");
    TMyData *indi = p->GetIndiNode();
    TMyData *birt = indi->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("12 MAR 1850"));
    birt->AddValueAt("PLAC", QStringLiteral("Köln"));
    birt->AddValueAt("NOTE", QStringLiteral("Laut Kirchenbuch"));
    TMyData *sour = birt->AddValueAt("SOUR", QStringLiteral("Kirchenbuch St. Kolumba"));
    sour->AddValueAt("QUAY", QStringLiteral("3"));
    TMyData *chr = indi->AddValueAt("CHR", QString());
    chr->AddValueAt("DATE", QStringLiteral("14 MAR 1850"));
    // AddValueAt() returns the new line, so RELA is put below _ASSO and not beside it. The
    // godparent belongs to the christening here; the ASSO further down hangs on the person and is
    // a fact of its own.
    chr->AddValueAt("_ASSO", QString::fromLatin1(pate->GetXref()))
        ->AddValueAt("RELA", QStringLiteral("Godparent"));
    TMyData *resi = indi->AddValueAt("RESI", QString());
    resi->AddValueAt("PLAC", QStringLiteral("Bonn"));
    resi->SetAddressText(QStringLiteral("Markt 3"));
    resi->AddValueAt("WWW", QStringLiteral("www.example.org"));
    TMyData *asso = indi->AddValueAt("ASSO", QString::fromLatin1(pate->GetXref()));
    asso->AddValueAt("RELA", QStringLiteral("Freund"));
    indi->AddValueAt("OCCU", QStringLiteral("Tuchmacher"));
    TMyData *family = Marry(p, wife);
    TMyData *marr = family->AddValueAt("MARR", QString());
    marr->AddValueAt("DATE", QStringLiteral("1875"));
    marr->AddValueAt("PLAC", QStringLiteral("Bonn"));
    InEachLanguage([&](const QString &suffix) {
        TFactPanel *panel = Open(p);
        TEingabeForm &e = Editor();
        e.resize(900, 700);
        // Pairs each page with a fact that has something to show there: the address and contact
        // pages need the residence, the godparents page needs the christening, and the birth
        // serves the notes, sources and privacy pages. A new page needs such a partner too.
        const std::pair<TMyData *, QWidget *> pages[] = {{p->FindNode("NAME", 0), panel->NameTab},
                                                         {p->FindNode("SEX", 0), panel->SexTab},
                                                         {asso, panel->AssoTab},
                                                         {birt, panel->FactTab},
                                                         {resi, panel->AddressTab},
                                                         {resi, panel->ContactTab},
                                                         {chr, panel->GodParentsTab},
                                                         {birt, panel->NotesTab},
                                                         {birt, panel->SourcesTab},
                                                         {birt, panel->PrivacyTab}};
        for (const auto &[fact, page] : pages) {
            // The fact comes first, since the pages show the selected fact. The page's object name
            // goes into the picture's name, so renaming a page in the form renames its picture.
            panel->SelectFact(fact);
            panel->PageControl->setCurrentWidget(page);
            shots::ExpectPicture(e, QStringLiteral("facts-") + page->objectName() + suffix);
        }
        panel->SelectFact(p->FindNode("NAME", 0));
        panel->PageControl->setCurrentWidget(panel->NameTab);
        panel->MoreNameClick();
        shots::ExpectPicture(e, QStringLiteral("facts-NameTabSheet-more") + suffix);
        // Folds the additional name fields away again, as the panel is used in the next round too.
        panel->LessNameClick();
        // The fact table in a large window: its text columns take the width.
        e.resize(1600, 1000);
        // The birth is chosen again because the name pictures just above left NAME selected.
        panel->SelectFact(birt);
        panel->PageControl->setCurrentWidget(panel->FactTab);
        shots::ExpectPicture(e, QStringLiteral("facts-table-large") + suffix);
        e.resize(900, 700);
        e.PageControlMain->setCurrentIndex(PagePartners);
        // This name hides the marriage record of the same name outside the lambda; from here to
        // the end of the round it means the panel of the partner's facts.
        TFamilyFactsPanel *family = e.PartnerFactsPanel;
        for (QWidget *page : {family->FactTab, family->AddressTab, family->ContactTab, family->GodParentsTab,
                              family->NotesTab, family->SourcesTab, family->PrivacyTab, family->MoreTab}) {
            family->PageControl->setCurrentWidget(page);
            shots::ExpectPicture(e, QStringLiteral("partner-") + page->objectName() + suffix);
        }
        // The editor is hidden before the dialogs are shown. These are opened with show(), which
        // returns at once, so no handler is needed to picture and close them.
        e.hide();
        TFactSelectForm &d = FactSelectForm();
        // Fills the tree for this person. It has to come before an item is picked, since the
        // fourth top-level entry would not exist yet.
        d.SetupForPerson(p);
        d.show();
        d.FactListTree->setCurrentItem(d.FactListTree->topLevelItem(3));
        shots::ExpectPicture(d, QStringLiteral("dialog-FactSelectForm") + suffix);
        d.hide();
        d.NewFactForm->_Name->setText(QStringLiteral("Konfirmation"));
        d.NewFactForm->show();
        shots::ExpectPicture(*d.NewFactForm, QStringLiteral("dialog-NewFactForm") + suffix);
        d.NewFactForm->hide();
    });
}

// The name page and a citation's page of the fact panel at the editor's default size, the size a
// new user meets first.
TEST_F(FactScenes, NameAndCitationPagesAtTheDefaultSize)
{
    // A birth citing a source record: its page shows the record's title, the page and the date.
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 NAME Hans Georg /Berger/\n2 GIVN Hans Georg\n2 SURN Berger\n"
                             "1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Köln\n2 SOUR @S1@\n"
                             "3 PAGE Taufen 1850, S. 12\n3 DATA\n4 DATE 14 MAR 1850\n"
                             "0 @S1@ SOUR\n1 TITL Kirchenbuch St. Kolumba");
    // The persons were read from text, so Hans is found by the id he has there. The ASSERT stops
    // the test before his facts are used.
    TPerson *p = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_NE(p, nullptr);
    TMyData *birt = p->FindNode("BIRT", 0);
    InEachLanguage([&](const QString &suffix) {
        TFactPanel *panel = Open(p);
        TEingabeForm &e = Editor();
        // Freshly made settings carry the default width and height, whatever Settings() holds at
        // the moment. When the defaults change, the picture follows them.
        const TGeneralSettings defaults;
        e.resize(defaults.InputFormWidth, defaults.InputFormHeight);
        panel->SelectFact(p->FindNode("NAME", 0));
        panel->PageControl->setCurrentWidget(panel->NameTab);
        shots::ExpectPicture(e, QStringLiteral("editor-default-name") + suffix);
        panel->SelectFact(birt);
        panel->PageControl->setCurrentWidget(panel->SourcesTab);
        // Picks the first and only citation of the birth and then calls the click handler by hand,
        // since no mouse is involved. Only after that is the citation's own page brought to the
        // front.
        panel->FactSourceList->setCurrentRow(0);
        panel->FactSourceListClick();
        panel->FactSourcePageControl->setCurrentWidget(panel->SourcesSourceTab);
        shots::ExpectPicture(e, QStringLiteral("editor-default-citation") + suffix);
        e.hide();
    });
}

// Hans (born 1900) married Eva in 1925; their son Paul was born 1926; Hans stood godparent at
// Otto's birth in 1930.
TEST_F(FactScenes, TimelineAndCopyDialog)
{
    TPerson *hans = Person("Hans", "Berger");
    TPerson *eva = Person("Eva", "Kurz", SexFemale);
    TPerson *paul = Person("Paul", "Berger");
    TPerson *otto = Person("Otto", "Wolf");
    // Adds an event with its date one level below and returns the event. The caller can so keep
    // the birth for the copy dialog or pass it on as a godparent's event.
    auto dated = [](TMyData *record, const char *tag, const char *date) {
        TMyData *event = record->AddValueAt(tag, QString());
        event->AddValueAt("DATE", QString::fromLatin1(date));
        return event;
    };
    TMyData *birt = dated(hans->GetIndiNode(), "BIRT", "1900");
    // Marry() returns the family record, so the marriage date is written there and not into one of
    // the two persons.
    dated(Marry(hans, eva), "MARR", "1925");
    hans->AddChild(paul);
    dated(paul->GetIndiNode(), "BIRT", "1926");
    // Ties Hans to Otto's birth, an event in the record of another person. It is the case where
    // the timeline has to show something that is not in his own record or family.
    hans->AddGodparentEvent(dated(otto->GetIndiNode(), "BIRT", "1930"));
    InEachLanguage([&](const QString &suffix) {
        Open(hans);
        Editor().ShowPerson();
        Editor().PageControlMain->setCurrentIndex(PageTimeline);
        Editor().resize(980, 600);
        // The timeline is built again after the person, the page and the size are set, so the
        // picture shows the state of this round.
        Editor().Timeline->Refresh();
        shots::ExpectPicture(Editor(), QStringLiteral("timeline") + suffix);
        // Made new in each round and destroyed at its end. The editor is its parent, but the
        // dialog goes first, so it is not deleted twice.
        TCopyDataForm dialog(&Editor());
        // The dialog asks this function for a new fact; null means that none was made. Nothing is
        // copied in this test.
        dialog.AddFact = [] { return nullptr; };
        dialog.FillTargets(0, hans, birt);
        TranslateForm(&dialog); // the program installs this for every new window at its start
        dialog.show();
        // Ticks the first target. The entry exists because FillTargets() has filled the list
        // before.
        dialog.PersonsListBox->item(0)->setCheckState(Qt::Checked);
        shots::ExpectPicture(dialog, QStringLiteral("copy-dialog") + suffix);
        dialog.hide();
        Editor().hide();
    });
}
