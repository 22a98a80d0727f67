/*
 * Checks a number field with step buttons, driving it by direct calls, key strokes, mouse clicks
 * and focus changes. The text and the value are two views of one state: GetValue parses what
 * stands in the field, and SetValue applies the limits and writes the number in the default
 * locale. The tests therefore choose a locale before they create the editor. Raw text set from
 * outside may break the limits until the field loses focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "foundation/ui/RealSpin.h"

namespace
{
// Runs a test in a locale and restores the C locale afterwards.
struct TLocaleScope {
    // Declared first in a test, this object is destroyed last, so the editor lives entirely within
    // the chosen locale.
    explicit TLocaleScope(QLocale::Language language) { QLocale::setDefault(QLocale(language)); }
    ~TLocaleScope() { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST(RealSpin, CreatedWithZeroAndStepsWithoutLimits)
{
    TLocaleScope locale(QLocale::English);
    TRealSpinEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    EXPECT_EQ(edit.GetIncrement(), 1.0);
    edit.SetValue(123456.5);
    EXPECT_EQ(edit.text(), QStringLiteral("123456.5"));
    edit.UpClick();
    EXPECT_EQ(edit.GetValue(), 123457.5);
    edit.SetIncrement(0.0001);
    edit.SetValue(-0.5);
    edit.DownClick();
    EXPECT_EQ(edit.text(), QStringLiteral("-0.5001"));
    // The text is rounded to four places, so 2.123456 becomes 2.1235 and the digits beyond are
    // lost to the display.
    edit.SetValue(2.123456); // four decimal places
    EXPECT_EQ(edit.text(), QStringLiteral("2.1235"));
}

TEST(RealSpin, LimitsHoldForButtonsKeysAndLeavingTheField)
{
    TLocaleScope locale(QLocale::English);
    QWidget window;
    auto *edit = new TRealSpinEdit(&window);
    // A second field is needed to take the focus away from the editor.
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    edit->SetMinValue(0);
    edit->SetMaxValue(10);
    edit->SetValue(10);
    edit->UpClick();
    EXPECT_EQ(edit->GetValue(), 10.0);
    edit->SetValue(-3);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    // From the clamped 0, two steps up and one down give 1.
    EXPECT_EQ(edit->GetValue(), 1.0);

    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    // setText accepts a number above the maximum; moving the focus to the other field is what
    // pulls 12 back to 10.
    edit->setText(QStringLiteral("12"));
    other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
}

TEST(RealSpin, EmptyOrUnreadableTextReadsAsTheMinimum)
{
    TLocaleScope locale(QLocale::English);
    TRealSpinEdit edit;
    // The minimum is deliberately not zero, so falling back to the minimum can be told apart from
    // falling back to 0.
    edit.SetMinValue(2.5);
    edit.SetMaxValue(9);
    for (const QString &text :
         {QString(), QStringLiteral("-"), QStringLiteral("1.2.3"), QStringLiteral("x")}) {
        edit.setText(text);
        EXPECT_EQ(edit.GetValue(), 2.5) << text.toStdString();
    }
    edit.setText(QStringLiteral("+4"));
    EXPECT_EQ(edit.GetValue(), 4.0);
}

TEST(RealSpin, BothDecimalSeparatorsAreUnderstoodAndTheLocaleWrites)
{
    TLocaleScope locale(QLocale::German);
    TRealSpinEdit edit;
    edit.setText(QStringLiteral("1,5"));
    EXPECT_EQ(edit.GetValue(), 1.5);
    edit.setText(QStringLiteral("1.5"));
    EXPECT_EQ(edit.GetValue(), 1.5);
    edit.setText(QStringLiteral("1.000")); // no thousands: one
    EXPECT_EQ(edit.GetValue(), 1.0);
    edit.SetValue(2.25);
    EXPECT_EQ(edit.text(), QStringLiteral("2,25"));

    edit.clear();
    // Keys are filtered one by one: digits, both separators and signs pass even where the result
    // is no number, and the letter is dropped.
    QTest::keyClicks(&edit, QStringLiteral("3.7,-+a"));
    EXPECT_EQ(edit.text(), QStringLiteral("3.7,-+")); // letters are refused
}

TEST(RealSpin, ReadOnlyAndDisabledEditorRefuseChanges)
{
    TLocaleScope locale(QLocale::English);
    // The clipboard holds a number that differs from the field, so a paste that got through would
    // be noticed.
    QApplication::clipboard()->setText(QStringLiteral("77"));
    TRealSpinEdit edit;
    edit.SetValue(5);
    // Read-only blocks the step buttons, the arrow keys and cutting. A disabled editor, tested
    // further down, blocks typing, deleting and pasting but still lets the arrow keys step.
    edit.setReadOnly(true);
    edit.UpClick();
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.GetValue(), 5.0);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));

    edit.setReadOnly(false);
    edit.SetEditorEnabled(false);
    // With the cursor at the end, Backspace would have a digit to delete if it were accepted.
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    QTest::keyClick(&edit, Qt::Key_Up); // the arrows still work
    EXPECT_EQ(edit.GetValue(), 6.0);

    // The same paste now works, which shows that the disabled editor refused it before and not an
    // unusable clipboard.
    edit.SetEditorEnabled(true);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("77"));
}

TEST(RealSpin, ButtonsStepAndAHeldButtonRepeats)
{
    TLocaleScope locale(QLocale::English);
    TRealSpinEdit edit;
    edit.resize(120, 26);
    edit.show();
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    QTest::mouseClick(edit.Button()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit.GetValue(), 1.0);
    QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
    QTest::mouseClick(edit.Button()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(edit.GetValue(), -1.0);
    // One change for each click: 0 to 1, 1 to 0, 0 to -1.
    EXPECT_EQ(changes.count(), 3);

    edit.SetValue(0);
    QElapsedTimer clock;
    qint64 firstRepeat = -1;
    // Connected after the value was reset, so the first change seen comes from the held button.
    QObject::connect(&edit, &QLineEdit::textChanged, [&] {
        if (firstRepeat < 0)
            firstRepeat = clock.elapsed();
    });
    clock.start();
    QTest::mousePress(edit.Button()->UpButton(), Qt::LeftButton);
    QTest::qWait(900);
    // Steps at about 400, 500 and so on up to 900 ms make roughly six; the bounds of 2 and 7 leave
    // room for slow or early timers.
    const double held = edit.GetValue();
    QTest::mouseRelease(edit.Button()->UpButton(), Qt::LeftButton);
    EXPECT_GE(firstRepeat, 360); // Qt's coarse timers may fire up to 5 % early
    EXPECT_GE(held, 2.0);        // after 400 ms, then every 100 ms
    EXPECT_LE(held, 7.0);
    const double released = edit.GetValue();
    QTest::qWait(250);
    EXPECT_EQ(edit.GetValue(), released);
    // Focus is demanded only where the window is active, as a test window need not be activated.
    EXPECT_TRUE(edit.hasFocus() || !edit.isActiveWindow());
}
