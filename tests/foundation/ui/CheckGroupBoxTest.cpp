/*
 * Checks a group box whose own check box enables or disables the controls inside it. The content
 * is enabled exactly when the tick equals CheckedEnables, and that rule is driven here by real
 * clicks, by SetChecked and by enabling or disabling a parent. Signal spies count the two events,
 * which do not always fire together. The last tests cover the caption: when it is refused, and on
 * which side of the box it stands.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/ui/CheckGroupBox.h"

namespace
{

// The box owns the three controls as their Qt parent or grandparent, so the raw pointers need no
// delete. One edit sits directly in the box, the other a level deeper in a plain group box, to
// show that the state reaches down.
struct BoxWithContent {
    TCheckGroupBox box;
    QLineEdit *edit;
    QGroupBox *plain;
    QLineEdit *inPlain;
    BoxWithContent()
    {
        box.resize(300, 200);
        edit = new QLineEdit(&box);
        plain = new QGroupBox(&box);
        inPlain = new QLineEdit(plain);
    }
};

} // namespace

TEST(CheckGroupBox, FreshBoxIsTickedWithContentEnabled)
{
    BoxWithContent f;
    EXPECT_TRUE(f.box.GetChecked());
    EXPECT_TRUE(f.box.GetCheckedEnables());
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_EQ(f.box.CheckBox()->parentWidget(), &f.box);
}

TEST(CheckGroupBox, ClickingTheBoxSwitchesTheContentAndFiresBothEvents)
{
    BoxWithContent f;
    f.box.show();
    QSignalSpy clicks(&f.box, &TCheckGroupBox::OnClick);
    QSignalSpy boxClicks(&f.box, &TCheckGroupBox::OnCheckBoxClick);
    QTest::mouseClick(f.box.CheckBox(), Qt::LeftButton);
    EXPECT_FALSE(f.box.GetChecked());
    EXPECT_FALSE(f.edit->isEnabled());
    EXPECT_FALSE(f.inPlain->isEnabled()); // inside a plain group box too
    // The check box must stay usable when the content is off, or nobody could tick it again.
    EXPECT_TRUE(f.box.CheckBox()->isEnabled());
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(boxClicks.count(), 1);
    EXPECT_EQ(boxClicks.at(0).at(0).value<TCheckGroupBox *>(), &f.box);

    QTest::keyClick(f.box.CheckBox(), Qt::Key_Space);
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_TRUE(f.inPlain->isEnabled());
    EXPECT_EQ(boxClicks.count(), 2);
}

TEST(CheckGroupBox, SetCheckedWithTheSameValueStillAppliesAndFires)
{
    BoxWithContent f;
    // The tick itself will not change below, so only a SetChecked that applies the state
    // regardless can bring the edit back.
    f.edit->setEnabled(false); // out of line with the ticked box
    QSignalSpy clicks(&f.box, &TCheckGroupBox::OnClick);
    QSignalSpy boxClicks(&f.box, &TCheckGroupBox::OnCheckBoxClick);
    f.box.SetChecked(true);
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(boxClicks.count(), 1);
}

TEST(CheckGroupBox, CheckedEnablesFalseInvertsTheRule)
{
    BoxWithContent f;
    f.box.SetCheckedEnables(false);
    // Changing the rule takes effect at once, without a new click.
    EXPECT_FALSE(f.edit->isEnabled()); // ticked now disables
    f.box.SetChecked(false);
    EXPECT_TRUE(f.edit->isEnabled());
    EXPECT_TRUE(f.box.GetEnable());
}

TEST(CheckGroupBox, NestedBoxFollowsTheOuterBoxWithItsOwnRule)
{
    TCheckGroupBox outer;
    outer.resize(300, 300);
    auto *inner = new TCheckGroupBox(QStringLiteral("Innen"), &outer);
    auto *innerEdit = new QLineEdit(inner);
    inner->SetChecked(false);

    outer.SetChecked(false);
    EXPECT_FALSE(inner->isEnabled());
    // Clearing the outer box disables the inner check box as well, whereas clearing the inner box
    // itself leaves it enabled.
    EXPECT_FALSE(inner->CheckBox()->isEnabled());
    EXPECT_FALSE(innerEdit->isEnabled());

    outer.SetChecked(true);
    EXPECT_TRUE(inner->CheckBox()->isEnabled());
    EXPECT_FALSE(innerEdit->isEnabled()); // the inner box is still cleared
    inner->SetChecked(true);
    EXPECT_TRUE(innerEdit->isEnabled());
}

TEST(CheckGroupBox, DisabledBoxFiresNoCheckBoxEventAndCatchesUpWhenEnabled)
{
    QWidget window;
    auto *box = new TCheckGroupBox(&window);
    auto *edit = new QLineEdit(box);
    window.setEnabled(false);
    QSignalSpy boxClicks(box, &TCheckGroupBox::OnCheckBoxClick);
    QSignalSpy clicks(box, &TCheckGroupBox::OnClick);
    box->SetChecked(false);
    EXPECT_EQ(boxClicks.count(), 0);
    // The two events differ here: OnClick reports the change even in a disabled window,
    // OnCheckBoxClick does not.
    EXPECT_EQ(clicks.count(), 1);
    window.setEnabled(true);
    // The tick was cleared while the window was off, so enabling the window must bring back the
    // check box but not the edit.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(box->CheckBox()->isEnabled());
}

TEST(CheckGroupBox, ControlsAddedLaterFollowTheState)
{
    TCheckGroupBox box;
    box.SetChecked(false);
    // Being given the box as parent is enough; no further SetChecked call is needed.
    auto *edit = new QLineEdit(&box);
    EXPECT_FALSE(edit->isEnabled());
}

TEST(CheckGroupBox, CaptionThatDoesNotFitAFixedBoxIsRefused)
{
    QWidget window;
    auto *fixed = new TCheckGroupBox(&window);
    fixed->setGeometry(0, 0, 120, 60);
    fixed->SetCaption(QStringLiteral("Kurz"));
    // Without a layout the box keeps its 120 pixels, so a caption too long for them is dropped and
    // the old one stays.
    fixed->SetCaption(QStringLiteral("Eine sehr lange Überschrift, die nicht passt"));
    EXPECT_EQ(fixed->GetCaption(), QStringLiteral("Kurz"));
    fixed->setProperty("Caption", QStringLiteral("Neu")); // as the form translation sets it
    EXPECT_EQ(fixed->GetCaption(), QStringLiteral("Neu"));

    // In a layout the box grows to its caption instead.
    QWidget dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *laidOut = new TCheckGroupBox(QStringLiteral("Kurz"));
    // Adding it to the layout makes the dialog its parent and owner.
    layout->addWidget(laidOut);
    dialog.show();
    const QString longCaption = QStringLiteral("Eine sehr lange Überschrift, die trotzdem erscheint");
    laidOut->SetCaption(longCaption);
    EXPECT_EQ(laidOut->GetCaption(), longCaption);
    dialog.adjustSize();
    EXPECT_GE(laidOut->width(), laidOut->CheckBox()->fontMetrics().horizontalAdvance(longCaption));
    // The check box carries the caption, so it must have its full wanted width too, or the text
    // would be cut off.
    EXPECT_GE(laidOut->CheckBox()->width(), laidOut->CheckBox()->sizeHint().width());
}

TEST(CheckGroupBox, BoxAlignmentPutsTheCaptionOnEitherSide)
{
    TCheckGroupBox box;
    EXPECT_EQ(box.GetAlignment(), taRightJustify);
    box.SetAlignment(taLeftJustify);
    EXPECT_EQ(box.GetAlignment(), taLeftJustify);
    // The caption goes to the left of the tick by reversing the check box's layout direction.
    EXPECT_EQ(box.CheckBox()->layoutDirection(), Qt::RightToLeft);
}
