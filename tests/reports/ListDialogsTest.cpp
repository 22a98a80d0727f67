// The list dialog, the ancestor-list options and the check-list choice offscreen: what
// they show for stored settings, what OK stores, what Cancel leaves alone, and the list
// dispatcher's settings for one call, which come back also when a list fails.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/RadioGroup.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ALOptionenForm.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListOutput.h"
#include "reports/ListPreview.h"
#include "reports/PersonenAuswahlForm2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

using listtest::ListTest;

// Four persons in GEDCOM form. Paul is the child of Hans and Maria and the only one with a date;
// Ida belongs to no family and has no dates, which the person rows of the check-list test rely on.
const char *const kThree = R"(
0 @I1@ INDI
1 NAME Paul /Adler/
1 SEX M
1 BIRT
2 DATE 1900
1 FAMC @F1@
0 @I2@ INDI
1 NAME Hans /Adler/
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME Maria /Berg/
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME Ida /Zorn/
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
)";

/// Runs `step` on the dialog once it shows (the modal loop runs meanwhile).
void whenShown(QWidget &dialog, std::function<void()> step)
{
    // The zero timer fires only when an event loop runs, so a step must be queued before exec()
    // blocks. The dialog is the timer's context object, so the call is dropped if the dialog goes
    // first. The lambda copies the step because the parameter is gone by the time it runs.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        ASSERT_TRUE(dialog.isVisible());
        step();
    });
}

class ListDialogsTest : public ListTest
{
};

TEST_F(ListDialogsTest, ListDialogOpensOnTheStoredPageAndStoresItsChoices)
{
    TListDruckForm &form = ListDruckForm();
    struct Case {
        int stored;
        int page;
    };
    // ListPageCount + 3 lies above the page range and -1 below it, and both open page 0; 10 is a
    // valid page and is kept. The last round stores 0, which is the value the check after the loop
    // looks for.
    for (const Case c : {Case{ListPageCount + 3, 0}, Case{-1, 0}, Case{10, 10}, Case{0, 0}}) {
        Settings().Druck.Liste = c.stored;
        whenShown(form, [&form] { form.Abbrechen->click(); });
        form.exec();
        EXPECT_EQ(form.ActiveKind(), c.page) << c.stored;
        EXPECT_EQ(form.NaviList->currentRow(), c.page);
    }
    EXPECT_EQ(Settings().Druck.Liste, 0) << "Cancel stores nothing";

    // "PersDaten" 15 (with bit 4, which no box shows) comes back as 11.
    Settings().Druck.PersDaten = 15;
    Settings().Druck.Liste = 0;
    // 15 is 1 + 2 + 4 + 8. All three boxes come up ticked and together store 11 = 1 + 2 + 8, so OK
    // builds the value anew from the boxes and does not carry unknown bits along.
    whenShown(form, [&form] {
        EXPECT_TRUE(form.Zusaetze->isChecked() && form.Quellen->isChecked() &&
                    form.Ueberschrift->isChecked());
        form.OK->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(Settings().Druck.PersDaten, 11);
}

TEST_F(ListDialogsTest, IncludeGroupFollowsThePageAndUnbuiltListsCannotBeMade)
{
    TListDruckForm &form = ListDruckForm();
    // The dialog is shown without a modal loop because isVisible() on a child is true only while
    // its parents are visible as well.
    form.show();
    struct Case {
        int kind;
        bool group;
        bool creator;
    };
    // Kind 12 hides the whole group, and kind 4 keeps the group but hides one box in the check.
    // Going on to kind 2 shows that both come back after having been hidden.
    for (const Case c :
         {Case{0, true, true}, Case{12, false, true}, Case{4, true, false}, Case{2, true, true}}) {
        // No events are processed between this line and the checks, so the dialog has to follow
        // the row change directly.
        form.NaviList->setCurrentRow(c.kind);
        EXPECT_EQ(form.ActiveKind(), c.kind);
        EXPECT_EQ(form.Inklusive->isVisible(), c.group) << c.kind;
        // The box is compared only where the group shows; the creator value given for kind 12 is
        // not used.
        if (c.group) {
            EXPECT_EQ(form.Ueberschrift->isVisible(), c.creator) << c.kind;
        }
        EXPECT_EQ(form.OK->isEnabled(), ListKindIsBuilt(c.kind)) << c.kind;
    }
    EXPECT_TRUE(ListKindIsBuilt(0) && ListKindIsBuilt(1) && ListKindIsBuilt(2) && ListKindIsBuilt(9));
    EXPECT_TRUE(ListKindIsBuilt(3) && ListKindIsBuilt(4)) << "the event list and the personal sheets";
    // 21 and -1 lie outside the lists that can be made. The dispatcher test uses 21 again for a
    // list that has to be refused.
    EXPECT_FALSE(ListKindIsBuilt(21) || ListKindIsBuilt(-1));
    form.hide();
}

TEST_F(ListDialogsTest, EventListNeedsAnEventWhenLimitedToChosenOnes)
{
    // The check is the dialog's own: it says so and the dialog stays open.
    TListDruckForm &form = ListDruckForm();
    form.show();
    form.SetActiveKind(int(TListPage::Ereignisliste));
    // With the limit on and all three event boxes cleared there is nothing to list, and OKClick()
    // has to refuse that.
    form.GLAusgewaehlt->SetChecked(true);
    for (QCheckBox *box : {form.GlGeburtstage, form.GlHochzeitstage, form.GlTodestage})
        box->setChecked(false);
    // The scripted answer must exist before OKClick(), since the message is raised inside that
    // call.
    TScriptedMessageBoxes boxes{IDOK};
    form.OKClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.Count(), 1) << "the missing event kind is named";
    form.hide();
}

TEST_F(ListDialogsTest, AncestorOptionsTakeDigitsAndCancelChangesNothing)
{
    TALOptionenForm &form = ALOptionenForm();
    // 5 is not the value of a line the dialog offers, yet it shows as Mutterstamm. Finding 5 again
    // after Cancel proves that not even the value shown was written back.
    Settings().Druck.Linie = 5;
    Settings().Druck.GenArt = 1;
    Settings().Druck.ALStartNo = 7;
    whenShown(form, [&form] {
        EXPECT_TRUE(form.Mutterstamm->isChecked()) << "any other value is the female line";
        EXPECT_TRUE(form.biszurGeneration->isChecked());
        form.GenMax->clear();
        // Typed keys pass through the field's input checks, which setText() would go around. The x
        // is refused, so 1 and 2 remain as 12.
        QTest::keyClicks(form.GenMax, QStringLiteral("1x2"));
        EXPECT_EQ(form.GenMax->text(), QStringLiteral("12"));
        form.Stammlinie->setChecked(true);
        form.Abbruch->click();
    });
    form.exec();
    EXPECT_EQ(Settings().Druck.Linie, 5);
    // The test has not stored GenMax itself, so 2 is the value from before the dialog opened, and
    // the typed 12 is gone.
    EXPECT_EQ(Settings().Druck.GenMax, 2);

    whenShown(form, [&form] {
        // Empty fields must still give numbers on OK: both generation fields become 0, while the
        // start number falls back to 1 in place of the 7 stored above.
        form.GenMax->clear();
        form.GenLast->clear();
        form.editStartNumber->clear();
        form.rbNumberOwn->setChecked(true);
        form.alle->setChecked(true);
        form.OK->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(Settings().Druck.GenMax, 0);
    EXPECT_EQ(Settings().Druck.GenLetzt, 0);
    EXPECT_EQ(Settings().Druck.ALStartNo, 1);
    EXPECT_EQ(Settings().Druck.ALStartNoMode, 1);
    EXPECT_EQ(Settings().Druck.Linie, 0);
}

TEST_F(ListDialogsTest, CheckListChoice)
{
    load(kThree);
    TPersonenAuswahlForm2 &form = PersonenAuswahlForm2();
    form.FillTexts({QStringLiteral("Berg"), QStringLiteral("Adler"), QStringLiteral("Cohn")});
    EXPECT_EQ(form.GetCheckedText(), QString()) << "all ticked is the empty text";
    // The texts are separated by tabs. "Gone" matches no row and is dropped, and the result
    // follows the order of the rows, Berg before Cohn, not the order in the argument.
    form.SetCheckedFromText(QStringLiteral("Cohn\tGone\tBerg"));
    EXPECT_EQ(form.GetCheckedText(), QStringLiteral("Berg\tCohn"));
    // A list without rows gives the same empty text as a fully ticked one, so the text alone does
    // not tell the two apart.
    form.FillTexts({});
    EXPECT_EQ(form.GetCheckedText(), QString());

    // Nothing ticked: a message, and the dialog stays open until something is.
    form.FillTexts({QStringLiteral("Berg"), QStringLiteral("Adler")});
    // The captions hold for one ShowWithCaptions() call, so the title from before it must be back
    // afterwards.
    const QString caption = form.windowTitle();
    TScriptedMessageBoxes boxes{IDOK};
    whenShown(form, [&form] {
        EXPECT_EQ(form.Treffer->text(), QStringLiteral("Orte:"));
        // With all ticks gone the first OK click raises the message that the scripted IDOK
        // answers. Row 1 is Adler; ticking it lets the second click close the dialog and end the
        // modal loop.
        form.MarkKeine->click();
        EXPECT_EQ(form._PersonCount->text(), QStringLiteral("0"));
        form.OK->click();
        EXPECT_TRUE(form.isVisible());
        form.Model().SetChecked(1, true);
        form.OK->click();
    });
    EXPECT_EQ(
        form.ShowWithCaptions(QStringLiteral("Auswahl"), QStringLiteral("Orte"), QStringLiteral("Orte")),
        QDialog::Accepted);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_EQ(form.GetCheckedText(), QStringLiteral("Adler"));

    // Persons: all, or the person group; a person without life dates has no brackets.
    form.Fill();
    ASSERT_EQ(form.Model().rowCount(), 4);
    EXPECT_EQ(form.CountChecked(), 4);
    // The rows follow the records and not the alphabet: row 0 is Paul with his birth year, though
    // Hans would sort before him, and row 3 is Ida.
    EXPECT_TRUE(form.Model().Items()[0].text.contains(QStringLiteral("1900")));
    EXPECT_EQ(form.Model().Items()[3].text, QStringLiteral("Zorn, Ida")) << "no life dates: no brackets";
    // Adding to a null head starts a new group, and the family must hold the returned head for
    // Fill() to find it. The rows then come in the order of adding, Maria before Hans.
    CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(nullptr, person("@I3@"), false);
    AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, person("@I2@"), false);
    form.Fill();
    // The form has its rows by now, so the group can go before the checks; a failing ASSERT then
    // cannot leave it on the family.
    ClearPersonGroup(CurrentFamily());
    ASSERT_EQ(form.Model().rowCount(), 2);
    EXPECT_EQ(form.CheckedPersons(), (std::vector<TPerson *>{person("@I3@"), person("@I2@")}));
}

/// A list file whose first write fails by throwing.
class ThrowingFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    // The exception leaves from the middle of writing the list and unwinds through ListDispatch(),
    // which must put its settings back on that way too.
    qint64 writeData(const char *, qint64) override { throw std::runtime_error("disk gone"); }
};

TEST_F(ListDialogsTest, DispatchRestoresItsOneCallSettingsAlsoWhenTheListFails)
{
    load(kThree);
    QTemporaryDir dir;
    // The dialog holds 5 while the stored GenLetzt is 3, so a call that left the dialog's value in
    // the settings would be noticed.
    ListDruckForm().GenLast->setValue(5);
    SetListStartPerson(person("@I1@"));
    SetListOutputTarget(ListTargetFile);
    TPrintSettings &d = Settings().Druck;
    d.PrintAllData3 = false;
    d.GenArt = 1;
    d.GenLetzt = 3;
    d.Geschwister = 7;
    d.Liste = 9;
    {
        TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("a.txt"))};
        EXPECT_TRUE(ListDispatch(0, true));
    }
    EXPECT_EQ(d.GenArt, 1);
    EXPECT_EQ(d.GenLetzt, 3);
    EXPECT_EQ(d.Geschwister, 1) << "comes back as 0 or 1";

    // The factory stays in force until it is reset below; without the reset the lists made later
    // in this test would throw as well.
    SetListFileFactory([](const QString &path) { return std::make_unique<ThrowingFile>(path); });
    {
        TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("b.txt"))};
        EXPECT_THROW(ListDispatch(0, true), std::runtime_error);
    }
    SetListFileFactory(nullptr);
    EXPECT_EQ(d.GenArt, 1);
    EXPECT_EQ(d.GenLetzt, 3);

    // "Linie" follows the last ancestor kind.
    for (const auto &[kind, line] : {std::pair{10, 1}, std::pair{0, 0}, std::pair{11, 2}}) {
        d.Liste = kind;
        TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("c%1.txt").arg(kind))};
        EXPECT_TRUE(ListDispatch(0, true));
        EXPECT_EQ(d.Linie, line) << kind;
    }
    // No scripted file dialog is active here, so the call has to refuse the kind before it asks
    // for a file name.
    d.Liste = 21;
    EXPECT_FALSE(ListDispatch(0, true)) << "no such list: nothing made, never success";
    // Target and start person are kept outside the fixture, so they are put back for whatever runs
    // next.
    SetListOutputTarget(ListTargetPreview);
    SetListStartPerson(nullptr);
}

TEST(PreviewZoomSteps, StepDownAndUp)
{
    struct Case {
        int zoom, smaller, bigger;
    };
    // 1 and 6400 are the ends and stay where they are when stepping outwards. A value between two
    // steps goes to its neighbours, 90 to 77 or 100. Beyond the ends, 7000 is kept by the step
    // down and becomes 6400 by the step up, while 0 becomes 1 by the step down and is kept by the
    // step up.
    for (const Case c : {Case{100, 77, 125}, Case{6, 1, 13}, Case{1, 1, 6}, Case{6400, 3200, 6400},
                         Case{90, 77, 100}, Case{7000, 7000, 6400}, Case{0, 1, 0}})
        EXPECT_TRUE(PreviewZoomSmaller(c.zoom) == c.smaller && PreviewZoomBigger(c.zoom) == c.bigger)
            << c.zoom << ": " << PreviewZoomSmaller(c.zoom) << " " << PreviewZoomBigger(c.zoom);
}

} // namespace
