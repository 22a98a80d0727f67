// The person editor's show and store cycle, quick entry with its marriage groups, notes and
// sources, the moves between persons, the last persons, deleting and the start pages.
#include "EditorTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/EingabeForm.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/DuplicateMerge.h"
#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/PersonDelete.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using editortest::EditorFamily;

namespace
{
// Drives the person editor as a user would and checks the family data behind it. Most tests build
// persons and families with the fixture, set the family's CurrentPerson, call ShowPerson to fill
// the fields, type into them, and call StorePerson to write them back; the checks then read the
// nodes, the caption or the marriage groups. CurrentPerson has to be set before ShowPerson, which
// takes the person from there. Typing selects the old text first, so the new text replaces it. The
// editor, the settings, the loaded language and the model hooks are shared, so tests that switch
// the language or set a hook put it back.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    editortest::TypeText(edit, text);
}

// Replaces the whole memo text; without the selection the typed text would be mixed into the old
// note and a stored record would hold both.
void typeMemo(QPlainTextEdit *memo, const QString &text)
{
    memo->selectAll();
    editortest::TypeText(memo, text);
}
} // namespace

TEST_F(EditorFamily, ShowingAndStoringWithoutTypingChangesNothing)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    anna->SetBirthDate(QStringLiteral("1.2.1900"));
    // Building the person marks it as changed, so both flags are cleared here. Whatever is set
    // after the loop then comes from showing or storing.
    anna->ClearChangedFlag();
    ClearDataChanged(CurrentFamily());
    TPerson *noSex = Person("Otto", "Roth", SexNone);
    // Removes the SEX node itself, which is different from leaving it with no value. The node
    // count is taken after this, so an empty SEX left behind by the editor would show up as one
    // node too many.
    noSex->GetIndiNode()->DeleteAt("SEX");
    const int nodes = noSex->GetSubNodeCount();
    for (TPerson *p : {anna, noSex}) {
        CurrentFamily().CurrentPerson = p;
        Editor().ShowPerson();
        ASSERT_TRUE(Editor().StorePerson());
        EXPECT_FALSE(p->IsChanged());
    }
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // The empty SEX the show adds for the sex field goes again with the store.
    EXPECT_EQ(noSex->GetSubNodeCount(), nodes);
}

TEST_F(EditorFamily, TheQuickEntryPageScrollsTheWayItsBarShows)
{
    Settings().Allgemein.InputMode = 1;
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    // Three marriages give the page three groups, enough content to be taller than the 420 pixel
    // window set below.
    for (const char *given : {"Otto", "Karl", "Paul"})
        Marry(anna, Person(given, "Roth", SexMale));
    CurrentFamily().CurrentPerson = anna;
    TEingabeForm &e = Editor();
    e.ShowPerson();
    e.show();
    e.resize(900, 420);
    e.PageControlMain->setCurrentWidget(e.TSBasics);
    // Handling one layout event can post further ones, so several rounds are run before the scroll
    // range is read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QScrollBar *bar = e.BasicScrollBox->verticalScrollBar();
    QWidget *content = e.BasicScrollBox->widget();
    ASSERT_GT(bar->maximum(), 0) << "the page is low enough to scroll";
    // The bar stands where the content is: at its top first, and each way it is moved.
    EXPECT_EQ(bar->value(), -content->y());
    // Visits the end, the middle and the top. With a maximum of 300 the content must stand at
    // -300, -150 and 0, so a bar that ran the opposite way to the page would fail at both ends.
    for (const int value : {bar->maximum(), bar->maximum() / 2, 0}) {
        bar->setValue(value);
        QApplication::processEvents();
        EXPECT_EQ(content->y(), -value) << "bar at " << value << " of " << bar->maximum();
    }
    // At 1100 x 670 the thumb stands at the top while the page shows its top, and dragging it
    // down shows the page further down.
    e.resize(1100, 670);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0) << "the page still scrolls at 1100 x 670";
    bar->setValue(0);
    // QScrollBar keeps its own initStyleOption protected, so the option is filled by hand. The
    // style needs the range, position, page step and direction to work out where the thumb is
    // drawn; a value left out would put the mouse press beside it.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.upsideDown = bar->invertedAppearance();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // The thumb's centre is compared with the middle of the bar: at value 0 an inverted bar would
    // draw it in the lower half.
    EXPECT_LT(thumb.center().y(), bar->height() / 2) << "thumb at the top while the page is at its top";
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    // Drags by a quarter of the bar's height, so a bar 400 pixels high is dragged 100 pixels down.
    QTest::mouseMove(bar, thumb.center() + QPoint(0, bar->height() / 4));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, bar->height() / 4));
    QApplication::processEvents();
    // Needed beside the next check, which would also hold if the drag had moved nothing and both
    // sides were 0.
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(content->y(), -bar->value()) << "dragged down, the page moves up to show what is below";
    e.hide();
}

TEST_F(EditorFamily, QuickEntryWritesEachFieldIntoItsFact)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    // With a BAPM already there, the place typed later has to join it. A person with both BAPM and
    // CHR would have its christening split over two facts.
    p->GetIndiNode()->AddValueAt("BAPM.DATE", QStringLiteral("3.3.1900"));
    p->GetIndiNode()->AddValueAt("OCCU", QStringLiteral("Weberin"));
    TMyData *second = p->GetIndiNode()->AddValueAt("OCCU", QStringLiteral("Bäuerin"));
    // Marks the second occupation as the preferred one. The job field therefore shows Bäuerin
    // rather than the first OCCU, and the typed Lehrerin must replace that same node while Weberin
    // stays as it was.
    second->AddValueAt("_PRIM", QStringLiteral("Y"));
    CurrentFamily().CurrentPerson = p;
    TEingabeForm &e = Editor();
    e.ShowPerson();
    EXPECT_EQ(e.TaufDatumEdit->text(), QStringLiteral("3.3.1900"));
    EXPECT_EQ(e.JobEdit->text(), QStringLiteral("Bäuerin"));

    type(e.GeburtOrtEdit, QStringLiteral("Köln"));
    type(e.TaufOrtEdit, QStringLiteral("Bonn"));
    type(e.JobEdit, QStringLiteral("Lehrerin"));
    type(e.TodDatumEdit, QStringLiteral("1970"));
    ASSERT_TRUE(e.StorePerson());
    EXPECT_EQ(p->GetValueAt("BIRT.PLAC"), QStringLiteral("Köln"));
    EXPECT_EQ(p->GetValueAt("BAPM.PLAC"), QStringLiteral("Bonn"));
    EXPECT_FALSE(p->GetIndiNode()->FindChild("CHR")) << "the christening fields follow the BAPM";
    EXPECT_EQ(second->GetValue(), QStringLiteral("Lehrerin"));
    EXPECT_EQ(p->GetNthTagValue("OCCU", 0), QStringLiteral("Weberin"));
    EXPECT_FALSE(p->GetDeathDate().isEmpty());
    EXPECT_FALSE(p->GetIndiNode()->FindChild("BURI")) << "empty fields create no fact";
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_FALSE(p->GetValueAt("CHAN.DATE").isEmpty());
}

TEST_F(EditorFamily, ANameChangeResortsThePersonAndUpdatesTheCaption)
{
    TPerson *a = Person("Anna", "Albers");
    Person("Berta", "Brandt");
    CurrentFamily().CurrentPerson = a;
    TEingabeForm &e = Editor();
    e.ShowPerson();
    // Albers sorts before Brandt, so the person starts as 1 of 2. The new surname Zander sorts
    // behind Brandt, and the store alone has to move the person and renew the caption to 2 of 2,
    // with no second ShowPerson.
    EXPECT_TRUE(e.windowTitle().contains(FormatLangTextIntInt("XOfY", 1, 2)));
    type(e.GeburtsnameEdit, QStringLiteral("Zander"));
    ASSERT_TRUE(e.StorePerson());
    EXPECT_EQ(GetLastPersonInChain(CurrentFamily().PersonChainHead), a);
    EXPECT_TRUE(e.windowTitle().contains(FormatLangTextIntInt("XOfY", 2, 2)));
}

// The places behind "X of Y" are kept between shows: every change of the chain must renew them.
TEST_F(EditorFamily, TheCaptionsPlaceAndCountFollowEveryChangeOfTheChain)
{
    // The fixture appends persons in the order they are made, so the chain starts unsorted as
    // Dora, Anna, Carl, Berta. That is why Carl is expected at 3 of 4.
    TPerson *dora = Person("Dora", "Dietz");
    TPerson *anna = Person("Anna", "Albers");
    TPerson *carl = Person("Carl", "Claus");
    Person("Berta", "Brandt");
    TEingabeForm &e = Editor();
    // Checks the current person as well as the caption's end, since a right number for the wrong
    // person would otherwise pass. The last argument names the step that went before, for the
    // failure text.
    const auto shows = [&e](TPerson *p, int x, int y, const char *after) {
        EXPECT_EQ(CurrentFamily().CurrentPerson, p) << after;
        EXPECT_TRUE(e.windowTitle().endsWith(FormatLangTextIntInt("XOfY", x, y)))
            << after << ": " << e.windowTitle().toStdString() << ", expected " << x << " of " << y;
    };
    const auto open = [&e](TPerson *p) {
        CurrentFamily().CurrentPerson = p;
        e.ShowPerson();
    };
    open(carl);
    shows(carl, 3, 4, "the first show");
    // A death date has no part in the sort order, so the store changes the person but not its
    // place.
    type(e.TodDatumEdit, QStringLiteral("1970"));
    ASSERT_TRUE(e.StorePerson());
    e.ShowPerson();
    shows(carl, 3, 4, "a store that leaves the person in place");
    e.SBtnZurueckMouseUp();
    shows(anna, 2, 4, "going back");
    e.SBtnZZZurueckClick();
    shows(dora, 1, 4, "going to the first");

    // Sorting gives Albers, Brandt, Claus, Dietz, which moves Dora from first to fourth while the
    // count stays at 4. A place kept from before the sort would still say 1.
    SortPersonChainNoProgress(CurrentFamily());
    open(dora);
    shows(dora, 4, 4, "the sort");

    auto *aaron = new TPerson(CurrentFamily().Database);
    aaron->SetSurname(QStringLiteral("Aal"));
    aaron->SetGivenNames(QStringLiteral("Aaron"));
    // Aal sorts in front of everyone, so each of the others moves up by one and Dora becomes 5 of
    // 5.
    InsertPersonIntoChainSorted(CurrentFamily(), aaron);
    open(dora);
    shows(dora, 5, 5, "adding a person");

    // Aalen sorts between Aal and Albers. Dora moves from 5 to 2 and Anna, who was second, is
    // pushed to 3, so the places of persons who were not edited have to be renewed too.
    type(e.GeburtsnameEdit, QStringLiteral("Aalen"));
    ASSERT_TRUE(e.StorePerson());
    shows(dora, 2, 5, "a new name that moves the person");
    open(anna);
    shows(anna, 3, 5, "the person the moved one passed");

    // Answers the delete question with Yes in place of the user. Once Anna is gone the chain is
    // Aal, Aalen, Brandt, Claus, which leaves Carl at 4 of 4.
    TScriptedMessageBoxes boxes{IDYES};
    e.SBtnDeleteClick();
    ASSERT_NE(CurrentFamily().CurrentPerson, anna);
    open(carl);
    shows(carl, 4, 4, "the delete");

    TPerson *twin = Person("Carl", "Claus");
    open(twin);
    shows(twin, 5, 5, "a person appended");
    TDuplicatePairs pairs;
    // The first person of the pair stays and the second is merged into it. The appended twin was
    // number 5, so the count falls back to 4 while Carl keeps his place.
    pairs.AddPair(carl, twin, QString(), true);
    MergeCheckedPairs(CurrentFamily(), pairs);
    open(carl);
    shows(carl, 4, 4, "merging a duplicate");
    open(aaron);
    shows(aaron, 1, 4, "merging a duplicate");
}

TEST_F(EditorFamily, OneMarriageGroupPerFamilyInFamilyOrder)
{
    TPerson *hans = Person("Hans", "Berger");
    TPerson *anna = Person("Anna", "Kurz", SexFemale);
    TPerson *berta = Person("Berta", "Stein", SexFemale);
    TPerson *single = Person("Ida", "Roth", SexFemale);
    Marry(hans, anna)->AddValueAt("MARR.DATE", QStringLiteral("1920"));
    TMyData *second = Marry(hans, berta);
    second->AddValueAt("MARR.DATE", QStringLiteral("1930"));
    second->AddValueAt("DIV", QStringLiteral("Y"));
    // A family without a partner still gets a group, with "..." for the missing name. It holds
    // nothing but the person.
    Marry(hans, nullptr);
    TEingabeForm &e = Editor();
    CurrentFamily().CurrentPerson = hans;
    e.ShowPerson();
    ASSERT_EQ(e.MarriageGroupCount(), 3);
    EXPECT_EQ(e.MarriageGroup(0).DateEdit->text(), QStringLiteral("1920"));
    EXPECT_TRUE(e.MarriageGroup(1).Box->title().contains(QStringLiteral("Stein")));
    EXPECT_TRUE(e.MarriageGroup(1).Box->title().endsWith(u'(' + Settings().Textbausteine.geschieden + u')'));
    EXPECT_EQ(e.MarriageGroup(2).Box->title(),
              GetLangText("MARR") + QStringLiteral(" - ... (") + GetLangText("notmarried") + u')');

    // A changed date of the second group stamps the second partner only.
    ModelHooks().NowTimeText = [] { return QStringLiteral("11:11:11"); };
    type(e.MarriageGroup(1).DateEdit, QStringLiteral("1931"));
    ASSERT_TRUE(e.StorePerson(false));
    ModelHooks().NowTimeText = nullptr;
    EXPECT_EQ(second->GetValueAt("MARR.DATE"), QStringLiteral("1931"));
    EXPECT_EQ(berta->GetValueAt("CHAN.DATE.TIME"), QStringLiteral("11:11:11"));
    EXPECT_NE(anna->GetValueAt("CHAN.DATE.TIME"), QStringLiteral("11:11:11"));

    // The family that held only the person itself went with the store.
    EXPECT_EQ(hans->GetFamilyCount(), 2);
    CurrentFamily().CurrentPerson = anna;
    e.ShowPerson();
    EXPECT_EQ(e.MarriageGroupCount(), 1);
    CurrentFamily().CurrentPerson = single;
    e.ShowPerson();
    // The editor is not on screen in this test, so isVisible() would be false for any box.
    // isVisibleTo() asks only whether the box itself has been hidden.
    EXPECT_FALSE(e.BasicsMarriageBox->isVisibleTo(e.BasicsMarriageBox->parentWidget()));
}

// A person of many families: the groups of the first families are built at once, the others
// as the page scrolls to them; a date typed into one of them is stored with its family, and
// the icons of every copy are the designed group's.
TEST_F(EditorFamily, MarriageGroupsOfManyFamiliesFollowTheScroll)
{
    constexpr int Families = 200;
    TPerson *hans = Person("Hans", "Berger");
    std::vector<TMyData *> families;
    for (int i = 0; i < Families; ++i) {
        // The number serves as the wife's surname, so each group's title tells which family it
        // belongs to; the date follows the same count, with 1805 for family 5.
        families.push_back(Marry(hans, Person("Frau", QString::number(i).toLatin1().constData(), SexFemale)));
        families.back()->AddValueAt("MARR.DATE", QString::number(1800 + i));
    }
    TEingabeForm &e = Editor();
    e.show();
    CurrentFamily().CurrentPerson = hans;
    e.ShowPerson();
    e.PageControlMain->setCurrentIndex(PageBasics);
    QApplication::processEvents();
    const int first = e.MarriageGroupCount();
    // More than one group has to be built at once to fill the window, but fewer than all 200, or
    // nothing would be left for the scrolling to build.
    EXPECT_GT(first, 1);
    EXPECT_LT(first, Families);

    QScrollBar *bar = e.BasicScrollBox->verticalScrollBar();
    // Going to the bottom makes the page build further groups, which raises the bar's maximum, so
    // the maximum is read anew each turn. The limit on the turns ends the loop if no more groups
    // come, and the assertion below then reports it.
    for (int turn = 0; turn < Families && e.MarriageGroupCount() < Families; ++turn) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }
    ASSERT_EQ(e.MarriageGroupCount(), Families);
    const TMarriageGroup &last = e.MarriageGroup(Families - 1);
    EXPECT_EQ(last.DateEdit->text(), QString::number(1800 + Families - 1));
    EXPECT_TRUE(last.Box->title().contains(QString::number(Families - 1))) << last.Box->title().toStdString();
    // Copies of a QIcon share one cache key. Equal keys show that the copied group uses the same
    // icon and not merely one that looks alike.
    EXPECT_EQ(last.More->icon().cacheKey(), e.MarriageGroup(0).More->icon().cacheKey());
    EXPECT_EQ(last.PlaceIcon->icon().cacheKey(), e.MarriageGroup(0).PlaceIcon->icon().cacheKey());

    type(last.DateEdit, QStringLiteral("1999"));
    ASSERT_TRUE(e.StorePerson(false));
    EXPECT_EQ(families.back()->GetValueAt("MARR.DATE"), QStringLiteral("1999"));
    // Another person shown after: only its own groups stay.
    CurrentFamily().CurrentPerson = families.front()->GetWife();
    e.ShowPerson();
    EXPECT_EQ(e.MarriageGroupCount(), 1);
    e.hide();
}

// The copies of the marriage group made while one language was loaded take the labels and
// titles of the next language chosen, as the designed group does.
TEST_F(EditorFamily, MarriageGroupsFollowALanguageSwitch)
{
    TPerson *hans = Person("Hans", "Berger");
    Marry(hans, Person("Anna", "Kurz", SexFemale));
    Marry(hans, Person("Berta", "Stein", SexFemale));
    Marry(hans, Person("Clara", "Roth", SexFemale));
    const QString before = LoadedConstantsLanguage();
    ASSERT_TRUE(SwitchLanguage(QStringLiteral("German")));
    TEingabeForm &e = Editor();
    CurrentFamily().CurrentPerson = hans;
    e.ShowPerson();
    e.show();
    ASSERT_EQ(e.MarriageGroupCount(), 3);
    // Collects the label texts of a group in the order its child widgets are found. Groups built
    // alike give lists that can be compared entry by entry.
    const auto labels = [](const TMarriageGroup &group) {
        QStringList texts;
        for (const QLabel *label : group.Box->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    const QStringList german = labels(e.MarriageGroup(0));
    // ShowPerson is not called after this, so the switch itself has to put new texts on the groups
    // already built.
    ASSERT_TRUE(SwitchLanguage(QStringLiteral("English")));
    const QStringList english = labels(e.MarriageGroup(0));
    EXPECT_NE(english, german);
    for (int i = 0; i < e.MarriageGroupCount(); ++i) {
        EXPECT_EQ(labels(e.MarriageGroup(i)), english) << "group " << i;
        EXPECT_TRUE(e.MarriageGroup(i).Box->title().startsWith(GetLangText("MARR") + QStringLiteral(" - ")))
            << "group " << i << ": " << e.MarriageGroup(i).Box->title().toStdString();
    }
    e.hide();
    SwitchLanguage(before);
}

TEST_F(EditorFamily, InitialJumpsAndCaptionInAClosedGroup)
{
    // Adam and adler differ in case but count as the same initial, and so do Bach and Berg; Claus
    // stands alone. The jumps below rely on these three blocks.
    TPerson *p[5] = {Person("1", "Adam"), Person("2", "adler"), Person("3", "Bach"), Person("4", "Berg"),
                     Person("5", "Claus")};
    TEingabeForm &e = Editor();
    struct Jump {
        int from;
        bool forward;
        int to;
    };
    // Forward goes to the first person of the next initial, from Adam past adler to Bach. Backward
    // goes to the last person of the previous initial, from Berg to adler. With no earlier initial
    // adler falls back to Adam, and with no later one Claus stays.
    const Jump jumps[] = {{0, true, 2}, {2, true, 4}, {3, false, 1}, {1, false, 0}, {4, true, 4}};
    for (const Jump &jump : jumps) {
        CurrentFamily().CurrentPerson = p[jump.from];
        e.ShowPerson();
        jump.forward ? e.SBtnVVorClick() : e.SBtnZZurueckClick();
        EXPECT_EQ(CurrentFamily().CurrentPerson, p[jump.to]) << "from " << jump.from;
    }

    for (TPerson *member : {p[1], p[3], p[4]})
        CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, member, false);
    // The pointer that comes back from adding need not be the first member, so it is walked back
    // to the start. The place in the caption is counted from there.
    while (CurrentFamily().PersonGroupHead->Prev)
        CurrentFamily().PersonGroupHead = CurrentFamily().PersonGroupHead->Prev;
    CurrentFamily().CurrentPerson = p[1];
    e.ShowPerson();
    e.SBtnVorMouseUp();
    EXPECT_EQ(CurrentFamily().CurrentPerson, p[3]) << "the group is walked, not the chain";
    // Berg is fourth in the chain but second of the three group members, so the caption has to say
    // 2 of 3 and add the closed group text.
    EXPECT_EQ(e.windowTitle(), p[3]->GetNameTextSurnameFirst(true) + u' ' +
                                   FormatLangTextIntInt("XOfY", 2, 3) + QStringLiteral(" (") +
                                   GetLangText("ClosedGroup") + u')');
    e.SBtnVVVorClick();
    EXPECT_EQ(CurrentFamily().CurrentPerson, p[4]);
    EXPECT_FALSE(e.SBtnVor->isEnabled());
}

TEST_F(EditorFamily, LastPersonsOfferTheEditedPersonsAndDropAGoneOne)
{
    TPerson *a = Person("A", "Albers");
    TPerson *b = Person("B", "Brandt");
    TPerson *c = Person("C", "Claus");
    TEingabeForm &e = Editor();
    CurrentFamily().CurrentPerson = a;
    e.ShowPerson();
    e.SBtnVorMouseUp();
    e.SBtnVorMouseUp();
    EXPECT_EQ(CurrentFamily().CurrentPerson, c);
    // Each move forward stores the person left behind and puts it in front, so the newest comes
    // first. C is being shown and is not offered.
    EXPECT_EQ(e.LastPersons(), (QList<TPerson *>{b, a}));
    e.LastPersonClick(2); // stores C first: C, B, A; entry 2 is A
    EXPECT_EQ(CurrentFamily().CurrentPerson, a);
    // Going to A takes A off the list, and B, which stood between, goes with it. Only C, the
    // person just left, remains.
    EXPECT_EQ(e.LastPersons(), (QList<TPerson *>{c}));

    // The list holds bare pointers, so a deleted person that stayed on it would be a dangling
    // entry.
    e.RememberLastPerson(b);
    DeletePerson(CurrentFamily(), b);
    EXPECT_FALSE(e.LastPersons().contains(b)) << "a deleted person is never offered";
}

TEST_F(EditorFamily, DeletingTheCurrentPersonGoesToTheLastEditedOne)
{
    TPerson *a = Person("A", "Albers");
    TPerson *b = Person("B", "Brandt");
    Person("C", "Claus");
    TEingabeForm &e = Editor();
    CurrentFamily().CurrentPerson = a;
    e.ShowPerson();
    // The jump to the end leaves A and the step back leaves C, so C is the most recent entry when
    // B is deleted.
    e.SBtnVVVorClick();
    e.SBtnZurueckMouseUp();
    ASSERT_EQ(CurrentFamily().CurrentPerson, b);
    // The answers are used in order: No for the first click, Yes for the second.
    TScriptedMessageBoxes boxes{IDNO, IDYES};
    e.SBtnDeleteClick();
    EXPECT_EQ(CurrentFamily().CurrentPerson, b) << "No keeps the person";
    e.SBtnDeleteClick();
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 2);
    EXPECT_NE(CurrentFamily().CurrentPerson, b);
    ASSERT_TRUE(CurrentFamily().CurrentPerson);
    EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("C")) << "the head of the last persons";
}

TEST_F(EditorFamily, NotesAndSourcesKeepTextsAndLinks)
{
    TPerson *p = Person("Anna", "Berger");
    TMyData *record = db.CreateRecord("NOTE", "@N1@");
    record->SetValue(QStringLiteral("Alte Notiz"));
    // The value is a link to the record and not the note text itself. The editor has to show the
    // record's text and write back to the record, leaving the link in the person untouched.
    p->AddValueAt("NOTE", QStringLiteral("@N1@"));
    TPerson *dead = Person("Otto", "Roth");
    // No record has this id, so the link leads nowhere and typed text has no record to go to.
    dead->AddValueAt("NOTE", QStringLiteral("@N99@"));
    TPerson *plain = Person("Ida", "Stein");
    TEingabeForm &e = Editor();

    CurrentFamily().CurrentPerson = p;
    e.ShowPerson();
    EXPECT_EQ(e.NoteMemo->toPlainText(), QStringLiteral("Alte Notiz"));
    typeMemo(e.NoteMemo, QStringLiteral("Neue Notiz"));
    ASSERT_TRUE(e.StorePerson());
    EXPECT_EQ(record->GetValue(), QStringLiteral("Neue Notiz")) << "the linked record takes the text";
    EXPECT_EQ(p->GetValueAt("NOTE"), QStringLiteral("@N1@"));

    // Text typed for a note whose record is missing is kept in place of the dead link.
    CurrentFamily().CurrentPerson = dead;
    e.ShowPerson();
    typeMemo(e.NoteMemo, QStringLiteral("gerettet"));
    ASSERT_TRUE(e.StorePerson());
    EXPECT_EQ(dead->GetValueAt("NOTE"), QStringLiteral("gerettet"));

    // An untouched empty memo adds nothing; a typed source text becomes the first SOUR.
    CurrentFamily().CurrentPerson = plain;
    e.ShowPerson();
    typeMemo(e.SourceMemo, QStringLiteral("Kirchenbuch"));
    ASSERT_TRUE(e.StorePerson());
    EXPECT_FALSE(plain->GetIndiNode()->FindChild("NOTE"));
    EXPECT_EQ(plain->GetValueAt("SOUR"), QStringLiteral("Kirchenbuch"));
}

TEST_F(EditorFamily, StartPagesByNodeAndInputMode)
{
    TPerson *p = Person("Anna", "Berger");
    TPerson *partner = Person("Hans", "Kurz");
    TMyData *family = Marry(p, partner);
    // AddValueAt returns the innermost node, here the DATE, so its parent is the MARR node that
    // the cases need.
    TMyData *marriage = family->AddValueAt("MARR.DATE", QStringLiteral("1920"))->GetParent();
    TMyData *source = db.CreateRecord("SOUR", "@S1@");
    source->AddValueAt("TITL", QStringLiteral("Kirchenbuch"));
    TMyData *birth = p->AddValueAt("BIRT.DATE", QStringLiteral("1900"))->GetParent();
    TMyData *citation = birth->AddValueAt("SOUR", QStringLiteral("@S1@"));
    TEingabeForm &e = Editor();
    struct Case {
        int mode;
        TMyData *node;
        int page;
        bool keepsTarget;
    };
    // Mode 2 opens the page for the node given and keeps it as the target. Modes 1 and 0 lead to
    // the basics and the timeline whatever the node is, and drop the target.
    const Case cases[] = {
        {2, birth, StartPageFacts, true},      {1, birth, StartPageBasics, false},
        {0, birth, StartPageTimeline, false},  {2, marriage, StartPagePartners, true},
        {1, marriage, StartPageBasics, false}, {0, marriage, StartPageTimeline, false},
        {2, source, StartPageFacts, true},     {1, source, StartPageBasics, false},
        {0, source, StartPageTimeline, false},
    };
    for (const Case &c : cases) {
        Settings().Allgemein.InputMode = c.mode;
        e.ApplyInputMode();
        // StartPageForNode may clear its node argument or point it at another node. A local copy
        // keeps the table entry intact for the comparison further down.
        TMyData *node = c.node;
        EXPECT_EQ(e.StartPageForNode(p, node), c.page) << "mode " << c.mode << " " << c.node->GetTag().data();
        EXPECT_EQ(node != nullptr, c.keepsTarget);
        if (c.node == source && c.keepsTarget) {
            EXPECT_EQ(node, citation) << "a source record leads to the citation below the person";
        }
    }
}

TEST_F(EditorFamily, TypedDatesInDottedAndIsoFormsAreReadInEveryLanguageAndPhrasesPointedOut)
{
    const QString before = LoadedConstantsLanguage();
    struct Case {
        const char *language;
        QChar separator;
        const char *format;
    };
    // The English round uses month first with slashes, which puts the typed 12.03.1950 to the
    // test: dots mean day first, so it must be read as 12 March and not as 3 December.
    for (const Case &c : {Case{"English", u'/', "MM/dd/yyyy"}, Case{"German", u'.', "dd.MM.yyyy"}}) {
        SCOPED_TRACE(c.language);
        LoadLangConstants(QString::fromLatin1(c.language));
        SetFamilyDateFormat({c.separator, QByteArray(c.format)});
        TPerson *p = Person("Anna", c.language, SexFemale);
        CurrentFamily().CurrentPerson = p;
        TEingabeForm &e = Editor();
        e.ShowPerson();
        // No answers are scripted; the object only gathers the messages, so they can be counted
        // after the store.
        TScriptedMessageBoxes boxes;
        const std::pair<QLineEdit *, const char *> typed[] = {
            {e.GeburtDatumEdit, "12.03.1950"}, {e.TaufDatumEdit, "1950-03-19"}, {e.TodDatumEdit, "31.02.2000"}};
        for (const auto &[edit, text] : typed) {
            type(edit, QString::fromLatin1(text));
            // Leaving the field is part of what is tested, since typing alone does not finish the
            // entry.
            QTest::keyClick(edit, Qt::Key_Return); // leaves the field as the user does
        }
        ASSERT_TRUE(e.StorePerson());
        const TDateContext dates = CurrentDateContext();
        EXPECT_EQ(DisplayDateToGedcom(dates, p->GetBirthDate()), QStringLiteral("12 MAR 1950"));
        EXPECT_EQ(DisplayDateToGedcom(dates, p->GetChristeningDate()), QStringLiteral("19 MAR 1950"));
        // No real day: kept as typed, and the user is told once.
        EXPECT_EQ(p->GetDeathDate(), QStringLiteral("31.02.2000"));
        // Three dates were typed and only 31 February is no real day. One message in all means the
        // two good dates raised none and the store did not repeat the warning.
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("31.02.2000")));
        // A text equal to its own key would mean the loaded language has no entry for it.
        EXPECT_NE(boxes.LastText(), QStringLiteral("DateKeptAsText")) << "the language has the text";
    }
    // The date format and the language constants outlive the test, so both are put back. If no
    // language was loaded before, the constants are cleared.
    ResetFamilyDateFormat();
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}
