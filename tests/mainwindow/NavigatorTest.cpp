// The navigator: which persons fill which box for a centre person, the layout
// of boxes and lines at several panel sizes, and the painted view of a family.
#include "common/FolderSandbox.h"
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviBoxes.h"
#include "mainwindow/NaviCommands.h"
#include "mainwindow/NaviLayout.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorPrint.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDelete.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// ---- layout

struct MetricsCase {
    // What goes into ComputeNaviMetrics: the panel in pixels, the number of generation columns (P
    // in the comments) and the screen's dots per inch.
    int width, height, generations;
    double dpi;
    // What has to come out: boxes in pixels and fonts in points. The outer values belong to the
    // outer columns and differ from the inner ones just in the row with seven generations.
    int boxWidth, boxHeight, outerBoxHeight, fontPt, outerFontPt, lifePt, outerLifePt;
};

// The dpi rows can be checked by hand: 16 pt at 96 dpi is 16 * 96 / 72, about 21 pixels, and 11 pt
// at 144 dpi is 22 pixels. The text keeps nearly the same height in boxes of the same size.
TEST(NaviLayout, BoxSizesAndFontsFollowPanelGenerationsAndDpi)
{
    const MetricsCase cases[] = {
        // The worked example: 741 x 778 at 96 dpi.
        {741, 778, 5, 96, 148, 45, 45, 16, 16, 11, 11},
        {741, 778, 6, 96, 124, 40, 40, 13, 13, 9, 9},
        // P = 7: the two outer columns use the half band height.
        {741, 778, 7, 96, 124, 36, 19, 12, 7, 8, 5},
        // A high-dpi screen gives smaller points for the same pixels.
        {741, 778, 5, 144, 148, 45, 45, 11, 11, 7, 7},
        // A big panel: names at most 18 pt, life spans at most 14 pt.
        {2000, 1600, 5, 96, 438, 97, 97, 18, 18, 14, 14},
    };
    for (const MetricsCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " P=" << c.generations << " dpi=" << c.dpi);
        const TNaviMetrics m = ComputeNaviMetrics(c.width, c.height, c.generations, c.dpi);
        EXPECT_EQ(m.boxWidth, c.boxWidth);
        EXPECT_EQ(m.boxHeight, c.boxHeight);
        EXPECT_EQ(m.outerBoxHeight, c.outerBoxHeight);
        EXPECT_EQ(m.fontPt, c.fontPt);
        EXPECT_EQ(m.outerFontPt, c.outerFontPt);
        // Life span fonts are asked for by level: level 1 gives the inner size and level 6 the
        // outer one, such as 8 and 5 pt with seven generations.
        EXPECT_EQ(NaviLifePtForLevel(m, 1), c.lifePt);
        EXPECT_EQ(NaviLifePtForLevel(m, 6), c.outerLifePt);
    }
}

TEST(NaviLayout, WorkedExamplePositions)
{
    // The child count keeps its default here, which yields one child box. The first child column
    // starts at the margin of 16, so the centre stands at 16 + 148 + 32 = 196.
    TNaviLayoutInput in;
    in.panelWidth = 741;
    in.panelHeight = 778;
    in.generations = 5;
    in.partnerVisible = true;
    TNaviLayout l = ComputeNaviLayout(in);
    EXPECT_EQ(l.slotBoxes[1], QRect(196, 354, 148, 45));
    // Slot 0 is the partner and slot 1 the centre. From the centre 196 + 32 = 228 and 354 + 1.2 *
    // 45 = 408.
    EXPECT_EQ(l.slotBoxes[0], QRect(228, 408, 148, 45)) << "partner 32 right, 1.2 box heights down";
    EXPECT_EQ(l.slotBoxes[2].topLeft(), QPoint(296, 195)) << "middle columns s = 201/2 apart";
    EXPECT_EQ(l.slotBoxes[3].topLeft(), QPoint(296, 560));
    EXPECT_EQ(l.slotBoxes[4].topLeft(), QPoint(397, 103));
    // The last column is placed from the right: 741 - 16 - 148 = 577. It does not follow the step
    // of the middle columns, which would put it at about 497.
    EXPECT_EQ(l.slotBoxes[8].topLeft(), QPoint(577, 58)) << "last column at the right margin";
    EXPECT_EQ(l.slotBoxes[15].topLeft(), QPoint(577, 696));
    // The child column counts as a generation, so P = 5 leaves four columns with 1, 2, 4 and 8
    // boxes, slots 1-15. Each further generation doubles the limit: 32 for P = 6.
    EXPECT_TRUE(l.slotBoxes[16].isNull()) << "P = 5 shows slots 0-15 only";
    EXPECT_EQ(l.childBoxes[0], QRect(16, 354, 148, 45)) << "first child level with the centre";
    EXPECT_TRUE(l.childBoxes[1].isNull());
    // The last column has eight boxes, slots 8-15, so marker index 7 is filled and index 8 stays
    // null.
    EXPECT_TRUE(l.ancestorMarkers[7].isValid());
    EXPECT_TRUE(l.ancestorMarkers[8].isNull());

    // P = 6: neighbouring middle columns overlap horizontally, not vertically.
    in.generations = 6;
    l = ComputeNaviLayout(in);
    EXPECT_EQ(l.metrics.columnStep, 91);
    // Narrower boxes move the centre to 16 + 124 + 32 = 172, and the next column follows one step
    // of 91 later, at 263. The centre box reaches to 295, so the two columns share 33 pixels.
    EXPECT_EQ(l.slotBoxes[1].left(), 172);
    EXPECT_EQ(l.slotBoxes[2].left(), 263);
    EXPECT_LT(l.slotBoxes[2].left(), l.slotBoxes[1].right());
    // Half a slot number is the box one column to the left, the child of that ancestor. The loop
    // compares slots 4-7 with slots 2 and 3, the pairs that overlap horizontally.
    for (int slot = 4; slot < 8; ++slot)
        EXPECT_FALSE(l.slotBoxes[slot].intersects(l.slotBoxes[slot / 2])) << slot;
    EXPECT_EQ(l.slotBoxes[16].left(), 741 - 16 - 124);
    EXPECT_TRUE(l.slotBoxes[32].isNull());
}

// The children normally start level with the centre. Ten boxes do not fit below it on a panel 400
// high, so the whole column has to move up, which puts child 0 above the centre.
TEST(NaviLayout, FullChildPageOnALowPanelMovesUp)
{
    TNaviLayoutInput in;
    in.panelWidth = 741;
    in.panelHeight = 400;
    in.generations = 5;
    in.childBoxCount = 10;
    const TNaviLayout l = ComputeNaviLayout(in);
    const QRect centre = l.slotBoxes[1];
    // QRect::bottom() is top + height - 1, so one is added to get the edge itself: 400 - 48 + 12 =
    // 364.
    EXPECT_EQ(l.childBoxes[9].bottom() + 1, 400 - 48 + 12) << "last child ends at the bottom";
    EXPECT_LT(l.childBoxes[0].top(), centre.top());
    // With P = 5 child 0's bar reaches down from its middle to the centre's level.
    const auto hasBarFromChild0 = [](const TNaviLayout &layout) {
        const QRect child = layout.childBoxes[0];
        // The bar lies in the middle of the 32 pixel gap, 16 right of the child's edge, and is 2
        // wide. Child and centre are equally high, so the distance of their tops is also that from
        // middle to middle.
        const QRect bar(child.right() + 1 + 16 - 2, child.top() + child.height() / 2, 2,
                        layout.slotBoxes[1].top() - child.top());
        for (const TNaviLine &line : layout.lines)
            if (line.rect == bar)
                return true;
        return false;
    };
    EXPECT_TRUE(hasBarFromChild0(l));
    // The helper takes its boxes from the layout passed in, so it looks for the bar at the
    // positions valid for six generations and not at the old ones.
    in.generations = 6;
    EXPECT_FALSE(hasBarFromChild0(ComputeNaviLayout(in)));
}

// ---- model

class NaviFamily : public ::testing::Test
{
protected:
    // Members are built before this body runs, so db already exists when the chain is emptied.
    // Each test thus starts with no persons.
    NaviFamily() { CurrentFamily().PersonChainHead = nullptr; }
    // The body of a destructor runs before the members go, so the family is closed while db still
    // exists.
    ~NaviFamily() override { CloseFamilyData(CurrentFamily()); }

    // Makes a person of the current family and appends it to the chain, so the chain order is the
    // order of the calls. The tests keep plain pointers, which must not be used after the family
    // is closed or the person deleted.
    TPerson *person(const char *given, const char *surname, TSexCode sex)
    {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QString::fromUtf8(surname));
        p->SetSex(sex);
        AppendPersonToChain(CurrentFamily(), p);
        return p;
    }
    // Links from the child's side. A null parent is skipped and leaves that side as it was, so one
    // parent can be set alone.
    static void parents(TPerson *child, TPerson *father, TPerson *mother)
    {
        if (father)
            child->SetFather(father);
        if (mother)
            child->SetMother(mother);
    }

    // Centre Hans with parents Karl and Erna, Karl's parents Otto and Frieda
    // (Erna's parents unknown), first wife Anna with two children, second wife
    // Berta with one.
    void buildFamily()
    {
        // Call order matters here: the first wife is the partner shown by default, and the
        // children of a family appear in the order in which they were linked, Lena before Paul.
        otto = person("Otto", "Berger", SexMale);
        frieda = person("Frieda", "Lang", SexFemale);
        karl = person("Karl", "Berger", SexMale);
        erna = person("Erna", "Roth", SexFemale);
        hans = person("Hans", "Berger", SexMale);
        anna = person("Anna", "Kurz", SexFemale);
        berta = person("Berta", "Stein", SexFemale);
        parents(karl, otto, frieda);
        parents(hans, karl, erna);
        // The index is the family's place in his list: 0 is what the navigator shows first, 1 what
        // a swap leads to. A failed ASSERT leaves buildFamily alone, and the calling test goes on.
        ASSERT_TRUE(hans->SetPartner(0, anna));
        ASSERT_TRUE(hans->SetPartner(1, berta));
        lena = person("Lena", "Berger", SexFemale);
        // Paul has no sex on purpose: the colour and silhouette tests need a person who gets
        // neither the male nor the female look.
        paul = person("Paul", "Berger", SexNone);
        ida = person("Ida", "Berger", SexFemale);
        parents(lena, hans, anna);
        parents(paul, hans, anna);
        parents(ida, hans, berta);
        // One full date and one bare year: the life line checked later has to reduce both to "1950
        // - 2010".
        hans->SetBirthDate(QStringLiteral("12 MAR 1950"));
        hans->SetDeathDate(QStringLiteral("2010"));
    }

    // Declared in the base fixture, so it outlives the destructor bodies of this class and of the
    // fixtures derived from it.
    TProgramDatabase db;
    TPerson *otto = nullptr, *frieda = nullptr, *karl = nullptr, *erna = nullptr, *hans = nullptr,
            *anna = nullptr, *berta = nullptr, *lena = nullptr, *paul = nullptr, *ida = nullptr;
};

TEST_F(NaviFamily, SlotsHoldPartnerParentsAndAncestors)
{
    buildFamily();
    TNaviModel m;
    // Slots are numbered like an ancestor list: the father of slot n is 2n and the mother 2n + 1.
    // Hans is 1, Erna 3, and her unknown parents would be 6 and 7.
    m.Build(hans, m.ChoosePartner(hans));
    EXPECT_EQ(m.SlotPerson(1), hans);
    EXPECT_EQ(m.SlotPerson(0), anna);
    EXPECT_EQ(m.SlotPerson(2), karl);
    EXPECT_EQ(m.SlotPerson(3), erna);
    EXPECT_EQ(m.SlotPerson(4), otto);
    EXPECT_EQ(m.SlotPerson(5), frieda);
    EXPECT_EQ(m.SlotPerson(6), nullptr);
    EXPECT_TRUE(m.CanSwap());
    EXPECT_EQ(m.ChildOnPage(0), lena);
    EXPECT_EQ(m.ChildOnPage(1), paul);
    EXPECT_EQ(m.ChildOnPage(2), nullptr);
    // The child list is filled up with empty places to a full page of ten, so its size is no count
    // of children; ChildBoxCountOnPage gives the boxes in use.
    EXPECT_EQ(m.NaviChildren.size(), 10);
    EXPECT_EQ(m.ChildBoxCountOnPage(), 2);

    // Placeholders: Erna's empty parents can be added, the slots above them not.
    EXPECT_TRUE(m.IsAddableSlot(6));
    EXPECT_TRUE(m.IsAddableSlot(7));
    EXPECT_FALSE(m.IsAddableSlot(12));
    const TGeneralSettings &s = Settings().Allgemein;
    // Even slots are fathers and odd ones mothers, which decides the colour of an empty box. A
    // slot that cannot be added gets the empty colour, shifted by 8.
    EXPECT_EQ(m.EmptySlotColour(6), s.NavigatorMaleColor);
    EXPECT_EQ(m.EmptySlotColour(7), s.NavigatorFemaleColor);
    EXPECT_EQ(m.EmptySlotColour(12), ShiftColorBrightness(NaviEmptyBoxColour(), 8));
    EXPECT_TRUE(m.EmptySlotHint(6).contains(GetLangText("Father")));
    EXPECT_TRUE(m.EmptySlotHint(7).contains(GetLangText("Mother")));
    EXPECT_EQ(m.EmptySlotHint(12), QString());

    // The second family: its partner and its child.
    m.SwapPartner();
    EXPECT_EQ(m.SlotPerson(0), berta);
    EXPECT_EQ(m.ChildOnPage(0), ida);
    // A refresh of the same centre keeps the partner shown.
    EXPECT_EQ(m.ChoosePartner(hans), berta);
    EXPECT_TRUE(m.Build(hans, m.ChoosePartner(hans)));
    EXPECT_EQ(m.SlotPerson(0), berta);
}

TEST_F(NaviFamily, PartnerChoiceForAnotherCentre)
{
    buildFamily();
    TNaviModel m;
    m.Build(hans, anna);
    // Showing the father with the mother as partner keeps her beside him.
    m.Build(karl, erna);
    EXPECT_EQ(m.SlotPerson(0), erna);
    EXPECT_EQ(m.SlotPerson(2), otto);
    // A partner that is none falls back to the first family's partner.
    m.Build(hans, frieda);
    EXPECT_EQ(m.SlotPerson(0), anna);
    // A null centre empties everything.
    m.Build(nullptr, nullptr);
    EXPECT_EQ(m.Centre(), nullptr);
    EXPECT_TRUE(m.NaviPersons.isEmpty());
}

TEST_F(NaviFamily, PersonWithoutFamilies)
{
    TPerson *single = person("Mia", "Allein", SexFemale);
    TNaviModel m;
    m.Build(single, m.ChoosePartner(single));
    EXPECT_EQ(m.SlotPerson(0), nullptr);
    EXPECT_FALSE(m.PartnerBoxVisible());
    EXPECT_FALSE(m.CanSwap());
    EXPECT_EQ(m.NaviChildren.size(), 10);
    // Without children one box still counts: it is the place that invites a first child. There is
    // no partner box in this case, so nothing can be swapped either.
    EXPECT_EQ(m.ChildBoxCountOnPage(), 1);
    EXPECT_EQ(m.SlotPerson(2), nullptr);
    EXPECT_TRUE(m.IsAddableSlot(2));
}

TEST_F(NaviFamily, TwentyFiveChildrenInPagesOfTen)
{
    TPerson *father = person("Jakob", "Viel", SexMale);
    TPerson *mother = person("Rosa", "Viel", SexFemale);
    ASSERT_TRUE(father->SetPartner(0, mother));
    QList<TPerson *> kids;
    for (int i = 0; i < 25; ++i) {
        // The temporary QByteArray lives until the end of the whole statement, long enough for
        // person() to turn its bytes into a QString.
        kids.append(person(QByteArray::number(i).constData(), "Viel", SexMale));
        parents(kids.last(), father, mother);
    }
    TNaviModel m;
    m.Build(father, mother);
    // 25 children are rounded up to three full pages, which gives 30 places.
    ASSERT_EQ(m.NaviChildren.size(), 30);
    EXPECT_FALSE(m.HasPreviousChildPage());
    m.PageDown();
    m.PageDown();
    // NaviChildPage is the index of the page's first child and not a page number: 0, 10, 20. Place
    // 4 on the last page is therefore child 20 + 4 = 24, and five boxes are in use.
    EXPECT_EQ(m.NaviChildPage, 20);
    EXPECT_FALSE(m.HasNextChildPage());
    EXPECT_EQ(m.ChildOnPage(4), kids[24]);
    EXPECT_EQ(m.ChildBoxCountOnPage(), 5);
    // A refresh of the same centre stays on the page.
    m.Build(father, mother);
    EXPECT_EQ(m.NaviChildPage, 20);
    // The mother has the same 25 children, so it is the change of centre that resets the page and
    // not a change of the list.
    m.Build(mother, father);
    EXPECT_EQ(m.NaviChildPage, 0) << "a new centre starts at the first page";
}

TEST_F(NaviFamily, GenerationCountsAndMarkerHints)
{
    buildFamily();
    // The person does not count: Hans has parents and grandparents, so 2. Down from Otto come
    // Karl, Hans and the children, so 3.
    EXPECT_EQ(GetAncestorGenerations(hans, 10), 2);
    EXPECT_EQ(GetAncestorGenerations(otto, 10), 0);
    EXPECT_EQ(GetDescendantGenerations(otto, 10), 3);
    EXPECT_EQ(GetDescendantGenerations(nullptr, 10), 0);

    // Builds a chain of twelve fathers. line climbs to the newest father while top stays with the
    // youngest person, from whom the count starts.
    TPerson *line = person("Gen", "0", SexMale);
    TPerson *top = line;
    for (int i = 1; i <= 12; ++i) {
        TPerson *parent = person("Gen", QByteArray::number(i).constData(), SexMale);
        line->SetFather(parent);
        line = parent;
    }
    // The second argument is a limit: counting stops one past it, so twelve generations give 11.
    // GetNaviGenerationsHint turns that value into the text for more than ten.
    EXPECT_EQ(GetAncestorGenerations(top, 10), 11) << "more than ten";
    EXPECT_EQ(GetNaviGenerationsHint(11), GetLangText("10Generationen"));
    EXPECT_EQ(GetNaviGenerationsHint(1), GetLangText("1Generation"));
    EXPECT_TRUE(GetNaviGenerationsHint(4).contains(QLatin1String("4")));
    // No generations means no marker text at all; one has a text of its own, and numbers such as 4
    // are put into a common one.
    EXPECT_EQ(GetNaviGenerationsHint(0), QString());
}

TEST_F(NaviFamily, BoxColoursBySex)
{
    buildFamily();
    const TGeneralSettings &s = Settings().Allgemein;
    EXPECT_EQ(GetNaviBoxColour(hans), s.NavigatorMaleColor);
    EXPECT_EQ(GetNaviBoxColour(anna), s.NavigatorFemaleColor);
    EXPECT_EQ(GetNaviBoxColour(paul), s.NavigatorUnknownColor);
    // Both codes without a clear sex share one colour, and a null person is allowed and gives the
    // colour of an empty box.
    paul->SetSex(SexOther);
    EXPECT_EQ(GetNaviBoxColour(paul), s.NavigatorUnknownColor);
    EXPECT_EQ(GetNaviBoxColour(nullptr), NaviEmptyBoxColour());
}

// ---- clicks, keys and history

QList<TPerson *> persons(const QList<TNaviHistoryEntry> &list)
{
    // Reduces history entries to their persons, so that a whole list with its order can be
    // compared at once.
    QList<TPerson *> out;
    for (const TNaviHistoryEntry &e : list)
        out.append(e.person);
    return out;
}

TEST_F(NaviFamily, BackAndForwardThroughTheHistory)
{
    buildFamily();
    TNavigatorView view;
    view.resize(741, 778);
    // The walk is Hans, Karl, Otto, Erna, Anna. Slot 2 is the father of whoever is in the centre
    // at that moment, so the same click leads first to Karl and then to Otto.
    view.ShowPerson(hans);
    view.PersonClick(2); // Karl
    view.PersonClick(2); // Otto
    view.ShowPerson(erna);
    view.ShowPerson(anna);
    using L = QList<TPerson *>;
    // The newest entry comes first, and the person now in the centre is not in the list.
    EXPECT_EQ(persons(view.History().Back()), (L{erna, otto, karl, hans}));
    EXPECT_EQ(view.History().Back().first().text, erna->GetNameTextSurnameFirst(false));

    // The third entry of the back list: three steps back.
    view.ZurueckClick(2);
    EXPECT_EQ(CurrentFamily().CurrentPerson, karl);
    EXPECT_EQ(view.Model().Centre(), karl);
    EXPECT_EQ(persons(view.History().Back()), (L{hans}));
    EXPECT_EQ(persons(view.History().Forward()), (L{otto, erna, anna}));
    view.VorClick(0);
    EXPECT_EQ(CurrentFamily().CurrentPerson, otto);
    EXPECT_EQ(persons(view.History().Forward()), (L{erna, anna}));

    // Back, back, then a new navigation cuts the forward list.
    view.ZurueckClick(0);
    view.ZurueckClick(0);
    EXPECT_EQ(CurrentFamily().CurrentPerson, hans);
    view.PersonClick(4);
    EXPECT_EQ(CurrentFamily().CurrentPerson, otto);
    EXPECT_TRUE(view.History().Forward().isEmpty());
    EXPECT_EQ(view.History().Back().first().person, hans);
    EXPECT_EQ(view.findChild<QComboBox *>("PersonZurueck")->count(), view.History().Back().size());
    // The view itself is not shown in this test, so isVisible() would be false in either case;
    // isVisibleTo asks whether the button would show along with its parent.
    EXPECT_FALSE(view.findChild<QToolButton *>("Vor")->isVisibleTo(&view));

    // Out-of-range choices do nothing; a deleted person leaves the lists.
    view.VorClick(0);
    view.ZurueckClick(-1);
    EXPECT_EQ(CurrentFamily().CurrentPerson, otto);
    // Null as the replacement takes the person out of the lists, which is what a delete needs: no
    // entry may point to a person that is gone.
    view.History().ReplacePerson(hans, nullptr);
    EXPECT_FALSE(persons(view.History().Back()).contains(hans));
}

TEST_F(NaviFamily, ClicksAndKeysMoveTheCentreOrAskForNewRelatives)
{
    buildFamily();
    TNavigatorView view;
    // Size and generations are set by hand, because the click positions below come from the layout
    // and the setting for generations may be another one.
    view.resize(741, 778);
    view.SetGenerations(5);
    view.ShowPerson(hans);
    // Relatives and children that do not exist yet are not made by the view. It sends a signal
    // with the slot or the child index, and these spies collect them.
    QSignalSpy addRelative(&view, &TNavigatorView::AddRelativeRequested);
    QSignalSpy addChild(&view, &TNavigatorView::AddChildRequested);
    QList<TPerson *> edited;
    QObject::connect(&view, &TNavigatorView::EditRequested, [&](TPerson *p) { edited.append(p); });

    // A click on the father's box shows him with the mother beside him.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.Layout().slotBoxes[2].center());
    EXPECT_EQ(view.Model().Centre(), karl);
    EXPECT_EQ(view.Model().SlotPerson(0), erna);
    // Ctrl+Left: the partner becomes the centre with him beside her.
    QTest::keyClick(&view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view.Model().Centre(), erna);
    EXPECT_EQ(view.Model().SlotPerson(0), karl);
    // Ctrl+Up on her empty father's box asks for a new father; a box above an
    // empty slot asks for nothing.
    QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(addRelative.count(), 1);
    // The argument is slot 2, the father's place, seen from Erna in the centre. Slot 4 would be
    // that unknown man's father, so the click after it must add no signal.
    EXPECT_EQ(addRelative.at(0).at(0).toInt(), 2);
    view.PersonClick(4);
    EXPECT_EQ(addRelative.count(), 1);

    view.ShowPerson(hans);
    // Ctrl+3 with two children asks for a third; Ctrl+2 shows the second child.
    QTest::keyClick(&view, Qt::Key_3, Qt::ControlModifier);
    ASSERT_EQ(addChild.count(), 1);
    // Keys count from 1 and indexes from 0: Ctrl+3 asks for index 2, the first free place after
    // two children, and Ctrl+2 leads to index 1, Paul.
    EXPECT_EQ(addChild.at(0).at(0).toInt(), 2);
    QTest::keyClick(&view, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(view.Model().Centre(), paul);

    view.ShowPerson(hans);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view.Model().SlotPerson(0), berta) << "Ctrl+Right shows the next family";
    // A click on another person's box moves the centre; on the centre's own box it asks for the
    // editor, so the list holds Hans alone and none of the persons visited before.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.Layout().slotBoxes[1].center());
    EXPECT_EQ(edited, QList<TPerson *>{hans});
}

// ---- the painted view

TEST_F(NaviFamily, ViewPaintsBoxesWithTextsAndColours)
{
    buildFamily();
    TNavigatorView view;
    view.resize(741, 778);
    view.SetGenerations(5);
    view.ShowPerson(hans);
    // The font sizes depend on the screen's resolution, so the checks on fitted names and
    // positions need 96 dpi.
    ASSERT_EQ(view.logicalDpiY(), 96);

    const TNaviLayout layout = view.Layout();
    using Ref = TNavigatorView::TBoxRef;
    using Kind = TNavigatorView::TBoxKind;
    const Ref centre{Kind::Slot, 1};
    EXPECT_EQ(view.BoxAt(layout.slotBoxes[1].center()).index, 1);
    EXPECT_EQ(view.BoxAt(layout.childBoxes[1].center()).kind, Kind::Child);
    EXPECT_EQ(view.BoxAt(QPoint(2, 2)).kind, Kind::None);
    EXPECT_TRUE(view.BoxName(centre).startsWith(QLatin1String("Berger, H")))
        << view.BoxName(centre).toStdString();
    EXPECT_EQ(view.BoxLifeLine(centre), QStringLiteral("1950 - 2010"));
    EXPECT_EQ(view.BoxHint(Ref{Kind::Child, 2}), QString()) << "only the first empty child box invites";

    const QImage image = view.grab().toImage();
    // Takes the colour four pixels inside the right edge at half height, where the plain colour of
    // the box is expected.
    const auto pixel = [&](const QRect &r) { return image.pixelColor(r.right() - 4, r.center().y()); };
    const TGeneralSettings &s = Settings().Allgemein;
    EXPECT_EQ(pixel(layout.slotBoxes[1]), WinColorToQColor(s.NavigatorMaleColor));
    EXPECT_EQ(pixel(layout.slotBoxes[0]), WinColorToQColor(s.NavigatorFemaleColor));
    EXPECT_EQ(pixel(layout.slotBoxes[6]), WinColorToQColor(s.NavigatorMaleColor)) << "placeholder father";
    EXPECT_EQ(pixel(layout.childBoxes[1]), WinColorToQColor(s.NavigatorUnknownColor));
    // This point lies below all boxes: the lowest box of the last column starts at 696 and is 45
    // high, so it ends at 741. What is seen there is the panel's own colour.
    EXPECT_EQ(image.pixelColor(700, 770), WinColorToQColor(s.NavigatorColor));
    // With the variable set to a path, the picture is saved there for a look by eye; unset, the
    // test writes no file.
    const QByteArray shot = qgetenv("WZH_NAVIGATOR_SHOT");
    if (!shot.isEmpty())
        image.save(QString::fromLocal8Bit(shot));
}

TEST_F(NaviFamily, MainFormShowsThePersonInTheNavigator)
{
    buildFamily();
    TMainForm form;
    form.ShowPerson(hans);
    EXPECT_EQ(CurrentFamily().CurrentPerson, hans);
    EXPECT_EQ(form.NavigatorPanel->Model().Centre(), hans);
    // Null clears the current person too and hides the panel, so the form shows no empty
    // navigator.
    form.ShowPerson(nullptr);
    EXPECT_EQ(CurrentFamily().CurrentPerson, nullptr);
    EXPECT_TRUE(form.NavigatorPanel->isHidden());
}

// ---- box filling, pictures and the render cache

// A small picture in one colour: the panel and the mini picture must show it.
QString writePicture(const QTemporaryDir &dir, const char *name, const QColor &colour)
{
    // The suffix of the name picks the file format. With PNG, which loses nothing, the tests can
    // compare exact colours after loading.
    QImage image(60, 90, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    image.save(path);
    return path;
}

// Adds the program-wide state that the box tests change: the general settings and the render
// cache. Both are put in order around each test, so that no test sees stored texts or switches of
// another.
class NaviView : public NaviFamily
{
protected:
    NaviView()
    {
        NaviRenderCache().ClearNaviCache();
        saved = Settings().Allgemein;
    }
    ~NaviView() override
    {
        // This body runs before that of NaviFamily, so the cache is emptied before the family and
        // its persons are closed.
        Settings().Allgemein = saved;
        NaviRenderCache().ClearNaviCache();
    }
    using Ref = TNavigatorView::TBoxRef;
    using Kind = TNavigatorView::TBoxKind;
    static Ref slot(int n) { return {Kind::Slot, n}; }
    static Ref child(int n) { return {Kind::Child, n}; }
    TGeneralSettings saved;
};

TEST_F(NaviView, BoxesShowNamesLifeSpansHintsPlaceholdersAndSilhouettes)
{
    buildFamily();
    TNavigatorView view;
    view.resize(741, 778);
    view.SetGenerations(5);
    view.ShowPerson(hans);

    // Father's box: surname first, his hint names him and the marriage with the mother.
    EXPECT_TRUE(view.BoxName(slot(2)).startsWith(QStringLiteral("Berger, K")));
    EXPECT_TRUE(view.BoxHint(slot(2)).startsWith(QStringLiteral("Berger, Karl")));
    // The line break separates the person's own part from the marriage, so its presence shows that
    // the second part is there.
    EXPECT_TRUE(view.BoxHint(slot(2)).contains(u'\n'));
    EXPECT_EQ(view.BoxLifeLine(slot(1)), QStringLiteral("1950 - 2010"));
    // Erna's empty parents are placeholders in the sex colours; the slots above them are faint.
    const TGeneralSettings &s = Settings().Allgemein;
    const TNaviBox *father = view.Box(slot(6));
    ASSERT_TRUE(father->shown);
    EXPECT_TRUE(father->hand);
    EXPECT_EQ(father->colour, s.NavigatorMaleColor);
    EXPECT_EQ(father->hint, FormatLangTextStr("AddNewOne", GetLangText("Father")));
    EXPECT_EQ(view.Box(slot(7))->colour, s.NavigatorFemaleColor);
    const TNaviBox *faint = view.Box(slot(12));
    EXPECT_FALSE(faint->hand);
    EXPECT_TRUE(faint->hint.isEmpty());
    EXPECT_EQ(faint->colour, ShiftColorBrightness(NaviEmptyBoxColour(), 8));
    EXPECT_FALSE(IsNaviBoxShown(view.Model(), 12, false));
    EXPECT_FALSE(view.Box(child(2))->shown) << "empty child boxes are no placeholders";
    // Persons without picture show the silhouette of their sex, Paul (no sex) the third one.
    EXPECT_TRUE(view.Box(slot(1))->picVisible);
    // Silhouettes are compared as whole images, so the box must hold the very picture that
    // NaviSilhouette gives for the sex.
    EXPECT_EQ(view.Box(slot(1))->pic, NaviSilhouette(SexMale));
    EXPECT_EQ(view.Box(child(1))->pic, NaviSilhouette(SexNone));
    EXPECT_EQ(NaviSilhouette(SexNone), NaviSilhouette(SexOther));

    // A colour code narrows the name line by the swatch; without mini pictures it widens.
    const int width = view.Box(slot(2))->mainRect.width();
    // Writing the field tells the view nothing, so the boxes are laid out again by hand; the same
    // holds for the settings changed below.
    karl->ColourCode = 0x0000FF;
    view.LayoutNavigator();
    EXPECT_TRUE(view.Box(slot(2))->colVisible);
    EXPECT_EQ(view.Box(slot(2))->mainRect.width(), width - 13);
    Settings().Allgemein.NaviShowMiniPics = false;
    view.LayoutNavigator();
    EXPECT_FALSE(view.Box(slot(2))->picVisible);
    // The swatch is still there and takes its 13 pixels, yet the line is wider than at the start:
    // the space of the mini picture is more than the swatch uses.
    EXPECT_GT(view.Box(slot(2))->mainRect.width(), width);
    // Given names first.
    Settings().Allgemein.VornamenZuerstImNavigator = true;
    // Texts already made keep the old name order, so they are dropped before the layout, which
    // then builds them afresh.
    NaviRenderCache().InvalidateAllNaviTexts();
    view.LayoutNavigator();
    EXPECT_TRUE(view.BoxName(slot(2)).startsWith(QStringLiteral("Karl")));
}

TEST_F(NaviView, PicturePanelAndMiniPictureShowThePersonsPictures)
{
    buildFamily();
    QTemporaryDir dir;
    const QString red = writePicture(dir, "red.png", Qt::red);
    const QString blue = writePicture(dir, "blue.png", Qt::blue);
    const QString text = dir.filePath(QStringLiteral("letter.txt"));
    wzhtest::FolderSandbox::write(text, "a letter");
    // A document, then two photos, the second marked as the main picture.
    hans->SetMediaFile(hans->GetMediaCount(), text);
    hans->SetMediaFile(hans->GetMediaCount(), red);
    hans->SetMediaFile(hans->GetMediaCount(), blue);
    ASSERT_EQ(hans->CountPictures(), 2);
    hans->GetIndiNode()->GetMediaEntry(2)->SetValueAt("_PRIM", QStringLiteral("Y"));
    // Two ways of counting meet here: this index runs over all media and is 2, while PictureNumber
    // below skips the document and gives 1 for the same photo.
    ASSERT_EQ(hans->GetPrimaryPictureIndex(), 2);

    TNavigatorView view;
    view.resize(741, 778);
    view.SetGenerations(5);
    // isVisible() is true only when the parents are shown too, so the buttons can be checked this
    // way only after show().
    view.show();
    view.ShowPerson(hans);
    EXPECT_EQ(view.PictureNumber(), 1) << "the marked photo";
    EXPECT_TRUE(view.PictureShown());
    EXPECT_TRUE(view.findChild<QWidget *>("PicLastPic")->isVisible());
    // The marked photo is the last of the two, so there is a way back but none forward.
    EXPECT_FALSE(view.findChild<QWidget *>("PicNextPic")->isVisible());
    EXPECT_TRUE(view.findChild<QWidget *>("HinterBild")->isVisible()) << "the frame of several pictures";
    const TNaviBox *centre = view.Box(slot(1));
    ASSERT_TRUE(centre->picVisible);
    // The middle of the picture is blue and not red, so the mini picture follows the mark and not
    // the order of the files.
    EXPECT_EQ(centre->pic.pixelColor(centre->pic.width() / 2, centre->pic.height() / 2), QColor(Qt::blue));
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(centre->picRect.center()), QColor(Qt::blue)) << "painted into the box";

    view.PicLastClick();
    EXPECT_EQ(view.PictureNumber(), 0);
    EXPECT_FALSE(view.findChild<QWidget *>("PicLastPic")->isVisible());
    view.PicLastClick();
    EXPECT_EQ(view.PictureNumber(), 0) << "nothing before the first";

    // Pictures switched off, and a person without pictures.
    Settings().Allgemein.NavigatorBild = false;
    view.ShowMainPicture(hans);
    EXPECT_EQ(view.PicturePanelText(), GetLangText("PictureSwitchedOff"));
    EXPECT_FALSE(view.PictureShown());
    // The switch is still off, and yet Karl's panel says that there is no picture: that a person
    // has none goes before the switch.
    view.ShowPerson(karl);
    EXPECT_EQ(view.PicturePanelText(), GetLangText("NoPicture"));
    EXPECT_FALSE(view.findChild<QWidget *>("HinterBild")->isVisible());
    EXPECT_EQ(view.Box(slot(1))->pic, NaviSilhouette(SexMale));
}

TEST_F(NaviView, LeavingAPersonStoresItsBoxesAndShowingThemAgainTakesTheStoredTexts)
{
    buildFamily();
    TNavigatorView view;
    view.resize(741, 778);
    view.SetGenerations(5);
    view.ShowPerson(hans);
    TNaviRenderCache &cache = NaviRenderCache();
    // Showing a person stores nothing; entries are made when the view leaves for another centre.
    EXPECT_EQ(cache.Count(), 0);
    view.PersonClick(2); // to Karl: Hans's boxes go into the cache
    ASSERT_NE(cache.FindNaviSave(lena), nullptr);
    // An entry keeps a text for each role in which a person can appear. Lena stood in a child box,
    // so her child hint is filled and the hint for a relative's box is not.
    EXPECT_FALSE(cache.FindNaviSave(lena)->ChildBoxHint.isEmpty());
    EXPECT_TRUE(cache.FindNaviSave(lena)->RelativeBoxHint.isEmpty());
    EXPECT_TRUE(cache.FindNaviSave(karl)->MainCaption.isEmpty()) << "the new centre's texts are made afresh";
    EXPECT_TRUE(cache.FindNaviSave(hans)->MainCaption.isEmpty()) << "and the old centre's";

    // Stored texts are shown instead of new ones; an entry is never overwritten.
    TNaviSave *otto = cache.FindNaviSave(this->otto);
    ASSERT_NE(otto, nullptr);
    otto->RelativeBoxHint = QStringLiteral("stored hint");
    view.ShowPerson(hans);
    EXPECT_EQ(view.BoxHint(slot(4)), QStringLiteral("stored hint"));
    // Leaving Hans again would store Otto's box a second time; the planted text must survive that.
    // On Karl's page Otto is in slot 2 and takes the same stored hint.
    view.PersonClick(2);
    EXPECT_EQ(cache.FindNaviSave(this->otto)->RelativeBoxHint, QStringLiteral("stored hint"));
    EXPECT_EQ(view.BoxHint(slot(2)), QStringLiteral("stored hint"));
    // Moving to him makes his texts afresh: a centre box shows other texts.
    view.PersonClick(2);
    EXPECT_NE(view.BoxHint(slot(1)), QStringLiteral("stored hint"));
    // A name fitted for another box width is fitted again.
    view.ShowPerson(hans);
    // Plants a shortened name as if it had been cut for narrow boxes. If it were reused after the
    // resize, the box would still read "Roth" and not the full name.
    cache.FindNaviSave(erna)->MainCaption = QStringLiteral("Roth");
    view.resize(900, 778);
    EXPECT_EQ(view.BoxName(slot(3)), QStringLiteral("Roth, Erna"));
}

TEST_F(NaviView, ChangesOfThePersonOrARelativeAndDeletesDropCacheEntries)
{
    buildFamily();
    TNavigatorView view;
    view.resize(741, 778);
    view.SetGenerations(5);
    // The walk over Hans, Karl, Lena and Erna leaves three pages behind, and together they give an
    // entry to each of the eight persons checked below.
    view.ShowPerson(hans);
    view.PersonClick(2);
    view.ShowPerson(lena);
    view.ShowPerson(erna);
    TNaviRenderCache &cache = NaviRenderCache();
    for (TPerson *p : {hans, anna, lena, paul, karl, erna, otto, frieda})
        ASSERT_NE(cache.FindNaviSave(p), nullptr) << p->GetGivenNames().toStdString();

    // A change of the person itself.
    otto->SetBirthDate(QStringLiteral("1890"));
    // SetChanged comes after the edit and announces it. The cache has to drop the entries then,
    // while the person stays where it is in the family.
    otto->SetChanged(true);
    EXPECT_EQ(cache.FindNaviSave(otto), nullptr);
    EXPECT_EQ(cache.FindNaviSave(karl), nullptr) << "Karl's hint names his father's family";
    // Otto's change reaches his son Karl but not Lena, three generations below him: entries name
    // direct relatives at most.
    EXPECT_NE(cache.FindNaviSave(lena), nullptr);

    // A change of a relative: Lena's parents and her brother's family hints name her.
    lena->SetGivenNames(QStringLiteral("Helene"));
    lena->SetChanged(true);
    EXPECT_EQ(cache.FindNaviSave(lena), nullptr);
    EXPECT_EQ(cache.FindNaviSave(hans), nullptr);
    EXPECT_EQ(cache.FindNaviSave(anna), nullptr);
    EXPECT_NE(cache.FindNaviSave(paul), nullptr) << "a sibling is no direct relative";
    EXPECT_NE(cache.FindNaviSave(erna), nullptr);

    // Boxes filled before a change are not stored when the view moves on.
    view.ShowPerson(hans);
    paul->SetGivenNames(QStringLiteral("Paulus"));
    paul->SetChanged(true);
    view.PersonClick(2);
    EXPECT_EQ(cache.FindNaviSave(paul), nullptr) << "his box still showed the old name";

    // A delete: the person and the entries that named it go; the view forgets it too.
    view.ShowPerson(hans);
    // Leaving Hans for his mother stores Paul and Hans once more, now with the new name, so that
    // the delete has something to remove.
    view.PersonClick(3);
    ASSERT_NE(cache.FindNaviSave(paul), nullptr);
    ASSERT_NE(cache.FindNaviSave(hans), nullptr);
    // Both the cache and the open view hold pointers to Paul, so a delete has to reach both; an
    // entry or a history line that stayed would point to a person that is gone.
    DeletePerson(CurrentFamily(), paul);
    EXPECT_EQ(cache.FindNaviSave(paul), nullptr);
    EXPECT_EQ(cache.FindNaviSave(hans), nullptr) << "the parent's child count changed";
    EXPECT_NE(cache.FindNaviSave(erna), nullptr);
    for (const TNaviHistoryEntry &e : view.History().Back())
        EXPECT_NE(e.person, paul);
    view.ShowPerson(hans);
    EXPECT_EQ(view.Model().ChildOnPage(1), nullptr);
    // Closing the file empties the cache, and the view keeps no person of it, not even
    // in its history.
    ASSERT_FALSE(view.History().Back().isEmpty());
    // The fixture's destructor closes the same family again, so CloseFamilyData has to bear a
    // second call.
    CloseFamilyData(CurrentFamily());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(view.Model().Centre(), nullptr);
    EXPECT_TRUE(view.History().Back().isEmpty());
    EXPECT_FALSE(view.Box(slot(2))->shown);
}

// ---- commands of the main window

class NaviCommandsTest : public NaviView
{
protected:
    // Items are found by object name. An unknown name gives null, and the tests use the result
    // directly, so the names must match those of the menu exactly.
    QAction *popupItem(TNavigatorView *view, const char *name)
    {
        return view->PersonPopupMenu()->findChild<QAction *>(QString::fromLatin1(name));
    }
};

TEST_F(NaviCommandsTest, StartPersonAndBoxMenu)
{
    buildFamily();
    TMainForm form;
    TNavigatorView *view = form.NavigatorPanel;
    view->resize(741, 778);
    view->SetGenerations(5);
    form.ShowPerson(hans);
    // Building the family may have marked the data as changed; cleared here, the mark tells about
    // the commands alone.
    ClearDataChanged(CurrentFamily());
    CurrentFamily().StartPersonMode = 1;
    CurrentFamily().StartPerson = nullptr;

    // An empty box: no person items.
    view->OpenContextMenuAt(view->Box(slot(6))->rect.center(), false);
    EXPECT_EQ(view->PopupPerson(), nullptr);
    EXPECT_FALSE(popupItem(view, "LoeschePerson")->isVisible());
    EXPECT_TRUE(popupItem(view, "Navigatordrucken")->isVisible());

    view->OpenContextMenuAt(view->Box(slot(2))->rect.center(), false);
    ASSERT_EQ(view->PopupPerson(), karl);
    EXPECT_TRUE(popupItem(view, "LoeschePerson")->isVisible());
    EXPECT_FALSE(popupItem(view, "Personaufrufen1")->isEnabled()) << "no person editor is installed";
    EXPECT_FALSE(view->findChild<QToolButton *>("Edit")->isEnabled());
    {
        // With the editor's hook the box item and the Edit button open it on their person.
        QList<TPerson *> edited;
        // The hook holds a reference to the local list, so it has to be taken out again before
        // this block ends.
        EditorHooks().EditPerson = [&](TPerson *p) { edited.append(p); };
        // The menu sets the states of its items when it opens, so it is opened anew after the hook
        // is in place.
        view->OpenContextMenuAt(view->Box(slot(2))->rect.center(), false);
        popupItem(view, "Personaufrufen1")->trigger();
        // Showing the person again refreshes the Edit button, which was disabled before the hook
        // came. The menu acted on Karl, the person of the box; the button acts on Hans, the
        // centre.
        form.ShowPerson(hans);
        QToolButton *edit = view->findChild<QToolButton *>("Edit");
        EXPECT_TRUE(edit->isEnabled());
        edit->click();
        EXPECT_EQ(edited, (QList<TPerson *>{karl, hans}));
        EditorHooks() = TEditorHooks();
        form.ShowPerson(hans);
    }
    EXPECT_FALSE(form.Item("zurStartpersongehen1")->isEnabled());
    popupItem(view, "alsStartpersonfestlegen")->trigger();
    // The command sets the mode along with the person; both are needed for StartPersonAfterLoad to
    // return Karl at the end.
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().StartPerson, karl);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_TRUE(form.Item("zurStartpersongehen1")->isEnabled());
    ClearDataChanged(CurrentFamily());
    view->OpenContextMenuAt(view->Box(slot(2))->rect.center(), false);
    EXPECT_TRUE(popupItem(view, "alsStartpersonfestlegen")->isChecked());
    // Triggering a checked item again does not take the start person away: Karl stays, and the
    // file must not count as changed.
    popupItem(view, "alsStartpersonfestlegen")->trigger();
    EXPECT_FALSE(CurrentFamily().DataChanged) << "the same start person again changes nothing";

    form.Item("zurStartpersongehen1")->trigger();
    EXPECT_EQ(view->Model().Centre(), karl);
    EXPECT_EQ(CurrentFamily().CurrentPerson, karl);
    EXPECT_EQ(TNaviCommands::StartPersonAfterLoad(), karl);
}

TEST_F(NaviCommandsTest, DeletingThePersonOfABox)
{
    buildFamily();
    TMainForm form;
    TNavigatorView *view = form.NavigatorPanel;
    view->resize(741, 778);
    view->SetGenerations(5);
    form.ShowPerson(hans);
    // No answers are given in advance. Each one is added right before the command that asks, so a
    // question that comes too early would not find one.
    TScriptedMessageBoxes boxes;

    // No: nothing goes.
    view->OpenContextMenuAt(view->Box(slot(1))->rect.center(), false);
    boxes.Answer(IDNO);
    popupItem(view, "LoeschePerson")->trigger();
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("Hans")));
    EXPECT_EQ(view->Model().Centre(), hans);
    // Yes on the centre: the partner shown beside him becomes the centre.
    view->OpenContextMenuAt(view->Box(slot(1))->rect.center(), false);
    boxes.Answer(IDYES);
    popupItem(view, "LoeschePerson")->trigger();
    EXPECT_FALSE(IsPersonInChain(CurrentFamily(), hans));
    EXPECT_EQ(CurrentFamily().CurrentPerson, anna);
    EXPECT_EQ(view->Model().Centre(), anna);
    // No other person was visited, so an entry could only come from the step from Hans to Anna,
    // and it would name the deleted Hans.
    EXPECT_TRUE(view->History().Back().isEmpty()) << "the delete adds nothing to the history";
}

TEST_F(NaviCommandsTest, DisplayOptionsColourCodingAndPersonText)
{
    buildFamily();
    TMainForm form;
    TNavigatorView *view = form.NavigatorPanel;
    view->resize(741, 778);
    view->SetGenerations(5);
    form.ShowPerson(hans);
    ClearDataChanged(CurrentFamily());

    // Colour coding from the centre: he, his ancestors and descendants get colours.
    form.Item("SetNewColorCoding2")->trigger();
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, hans);
    EXPECT_EQ(hans->ColourCode, 0x7C5C45);
    EXPECT_NE(karl->ColourCode, -1);
    EXPECT_NE(lena->ColourCode, -1);
    // Anna is a partner and neither ancestor nor descendant, so she keeps -1, the value for no
    // colour.
    EXPECT_EQ(anna->ColourCode, -1);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_TRUE(view->Box(slot(1))->colVisible);
    EXPECT_TRUE(form.Item("RemoveAllColorCoding2")->isEnabled());
    ClearDataChanged(CurrentFamily());
    // The centre is still the person of the colour coding, so the command has nothing to do and
    // must leave the mark unset.
    form.Item("SetNewColorCoding2")->trigger();
    EXPECT_FALSE(CurrentFamily().DataChanged) << "the same person again";
    form.Item("RemoveAllColorCoding2")->trigger();
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, nullptr);
    EXPECT_EQ(karl->ColourCode, -1);
    EXPECT_FALSE(view->Box(slot(1))->colVisible);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // Short and long person text; the copy puts the memo's text on the clipboard.
    const QString shortText = view->PersonInfoText();
    EXPECT_TRUE(shortText.startsWith(QStringLiteral("Berger, Hans")));
    form.Item("PersonentextinKurzform1")->trigger();
    // The setting starts as short text and the item turns it over; the memo has to follow at once.
    EXPECT_FALSE(Settings().Allgemein.NavigatorTextKurz);
    EXPECT_NE(view->PersonInfoText(), shortText);
    {
        // The notice shows what was copied; switched off, it stays away.
        QStringList notices;
        // The handler answers in place of the dialog and unticks its option, so the second copy
        // finds the notice switched off and the list stays at one entry.
        SetMsgBoxFormHandler([&notices](TMsgBoxForm &box) {
            notices << box.MessageText();
            box.SetOptionChecked(false);
            return int(QDialog::Accepted);
        });
        form.Item("Personentextkopieren")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), view->PersonInfoText());
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices.first().startsWith(GetLangText("CopiedTextToClipboard")));
        // The notice shows at most the first 1000 characters of the text, while the clipboard gets
        // all of it.
        EXPECT_TRUE(notices.first().endsWith(view->PersonInfoText().left(1000)));
        EXPECT_FALSE(Settings().Allgemein.ShowClipboardText);
        form.Item("Personentextkopieren")->trigger();
        EXPECT_EQ(notices.size(), 1);
        // The handler refers to the local list, so it is removed before the list goes.
        SetMsgBoxFormHandler({});
        Settings().Allgemein.ShowClipboardText = true;
    }

    // Pictures off and on again.
    form.Item("Bildausblenden1")->trigger();
    EXPECT_FALSE(Settings().Allgemein.NavigatorBild);
    // The item says "hide", so its tick is the opposite of the setting: checked means that
    // pictures are off.
    EXPECT_TRUE(form.Item("Bildausblenden1")->isChecked());
    EXPECT_EQ(view->PicturePanelText(), GetLangText("NoPicture"));
    form.Item("Bildausblenden1")->trigger();
    EXPECT_TRUE(Settings().Allgemein.NavigatorBild);

    // Given names first and call names only rebuild the names.
    form.Item("Vornamenzuerstanzeigen1")->trigger();
    EXPECT_TRUE(view->BoxName(slot(2)).startsWith(QStringLiteral("Karl")));
    // The second trigger turns the order back, so the name starts with the surname again.
    form.Item("Vornamenzuerstanzeigen1")->trigger();
    EXPECT_TRUE(view->BoxName(slot(2)).startsWith(QStringLiteral("Berger")));
    form.Item("ShowMiniPics2")->trigger();
    EXPECT_FALSE(view->Box(slot(1))->picVisible);

    // The generation slider keeps to 5..7; its arrows follow.
    auto *slider = view->findChild<QSlider *>("NaviTrackBar");
    view->SetGenerations(3);
    // 3 lies below the range and is raised to 5, the lower end, where the left arrow has nothing
    // more to offer.
    EXPECT_EQ(view->Generations(), 5);
    EXPECT_FALSE(view->findChild<QToolButton *>("TrackBarLabelLeft")->isEnabled());
    // The slider's value is the number of generations itself, and moving it also writes the
    // setting.
    slider->setValue(7);
    EXPECT_EQ(view->Generations(), 7);
    EXPECT_EQ(Settings().Allgemein.NavigatorGenerations, 7);
    EXPECT_FALSE(view->findChild<QToolButton *>("TrackBarLabelRight")->isEnabled());
    // Slots 32-63 make up the column that exists only with seven generations, so a box at 40 shows
    // that the layout really changed.
    EXPECT_FALSE(view->Layout().slotBoxes[40].isEmpty());
}

TEST_F(NaviCommandsTest, AllProfilePicturesOfAFamilyWithDocumentsOnly)
{
    buildFamily();
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("letter.txt"));
    wzhtest::FolderSandbox::write(text, "a letter");
    hans->SetMediaFile(0, text);
    TMainForm form;
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // A document is enough to enable the item; whether there are pictures comes out when the
    // command runs, and the user then gets a message instead of an empty window.
    ASSERT_TRUE(form.Item("AlleProfilbilderzeigen")->isEnabled());
    form.Item("AlleProfilbilderzeigen")->trigger();
    EXPECT_EQ(boxes.LastText(), GetLangText("FamilyHasNoPics"));
}

TEST_F(NaviCommandsTest, CtrlKeysWorkForTheWholeWindow)
{
    buildFamily();
    TMainForm form;
    form.resize(900, 800);
    form.show();
    // Qt matches shortcuts against the active window, so without one the keys below would lead
    // nowhere; the check after it ends the test on such platforms.
    QApplication::setActiveWindow(&form);
    form.ShowPerson(hans);
    ASSERT_TRUE(form.NavigatorPanel->isVisible());
    if (!form.isActiveWindow())
        return wzhtest::NoteUnchecked("the platform gives no active window");
    // The key goes to the person text, not to the navigator itself.
    auto *memo = form.NavigatorPanel->findChild<QPlainTextEdit *>("PersonenInfo");
    QTest::keyClick(memo, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(form.NavigatorPanel->Model().Centre(), karl);
    QTest::keyClick(memo, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form.NavigatorPanel->Model().Centre(), erna);
    // Keypad digits are not the navigator's.
    form.ShowPerson(hans);
    QTest::keyClick(memo, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    // The same key without the keypad flag leads to Paul just below, so it is the flag alone that
    // keeps the centre here.
    EXPECT_EQ(form.NavigatorPanel->Model().Centre(), hans);
    QTest::keyClick(memo, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(form.NavigatorPanel->Model().Centre(), paul);
}

// ---- print-out

TEST(NavigatorPrint, PictureFitsThePageByAFractionalFactor)
{
    // The smaller of the two ratios counts, and the rest is centred. Width 7016 / 1000 = 7.016
    // beats height 4960 / 700 = 7.086, so the height is 700 * 7.016 = 4911, and (4960 - 4911) / 2
    // gives 24 above. An empty picture gives an empty rectangle.
    struct Case {
        QSize picture, page;
        // The second row scales down: 1500 / 2000 = 0.75 gives 1500 x 750, with (1000 - 750) / 2 =
        // 125 above and below. A whole-number factor would be 0 here.
        QRect printed;
    } cases[] = {
        // 7016 / 1000 is the smaller factor: the picture fills the page's width.
        {{1000, 700}, {7016, 4960}, {0, 24, 7016, 4911}},
        // A picture bigger than the page shrinks instead of printing nothing.
        {{2000, 1000}, {1500, 1000}, {0, 125, 1500, 750}},
        {{0, 700}, {7016, 4960}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NavigatorPrintRect(c.picture, c.page), c.printed)
            << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(NavigatorPrintOrientation({1000, 700}), QPageLayout::Landscape);
    EXPECT_EQ(NavigatorPrintOrientation({700, 1000}), QPageLayout::Portrait);
}

TEST(NavigatorPrint, PrintsIntoAFileAndRestoresTheOrientation)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Output goes to a PDF file, so the test needs no printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("navi.pdf")));
    // The picture is wider than high and wants landscape, so starting from portrait shows that the
    // printer is set back afterwards.
    printer.setPageOrientation(QPageLayout::Portrait);
    QImage picture(1000, 700, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(PrintNavigatorPicture(printer, picture));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("navi.pdf"))).size(), 0);
    // A null picture is refused with false and not printed as an empty page.
    EXPECT_FALSE(PrintNavigatorPicture(printer, QImage()));
}

} // namespace
