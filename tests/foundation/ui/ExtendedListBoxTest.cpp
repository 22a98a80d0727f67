/*
 * Drives a list box that draws a button in its rows, by sending it synthetic mouse events and by
 * painting single rows into images. Fixture fills the list with three rows whose attached objects
 * are 11, 12 and 13, and keeps the counters that the hint callbacks raise. Pointer positions are
 * taken from the list's own visualRect and GetButtonRect, so the mouse tests follow the geometry
 * that the rectangle test pins to exact numbers. Events go out through sendEvent, which returns
 * only after delivery, so each result can be read on the next line.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/ui/ExtendedListBox.h"
#include "foundation/ui/ImageList.h"

namespace
{

struct Fixture {
    TTntExtendedListBox list;
    int listQueries = 0;
    int buttonQueries = 0;
    Fixture()
    {
        // A fixed white base keeps the colour checks independent of the desktop theme, because the
        // alternating colour is derived from it: 255 x 0.94 = 239.7, rounded to 240.
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, Qt::white);
        list.setPalette(palette);
        list.resize(400, 200);
        list.AddItem(QStringLiteral("Anna Muster"), 11);
        list.AddItem(QStringLiteral("Bernd Muster"), 12);
        list.AddItem(QStringLiteral("Carla & Dora"), 13);
        list.show();
    }
    void MoveTo(QPoint position)
    {
        // Item views receive mouse events on their viewport and in its coordinates, hence the
        // target and the mapping to global positions.
        QMouseEvent move(QEvent::MouseMove, position, list.viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }
    QPoint InRow(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
    QPoint OnButton(int row) const
    {
        return list.GetButtonRect(list.visualRect(list.model()->index(row, 0))).center();
    }
    // Paints one row and samples a pixel that shows nothing but background. With the button at the
    // left, the text area covers x = 75 to 394, so x = 395 is the first column past it, and y = 2
    // lies above the button, which starts at 5.
    QColor Background(int row, bool selected)
    {
        QImage image(400, 38, QImage::Format_RGB32);
        QPainter painter(&image);
        list.DrawItem(painter, row, QRect(0, 0, 400, 38), selected);
        return image.pixelColor(395, 2);
    }
};

} // namespace

TEST(ExtendedListBox, CreatedWithTallRowsAndDefaults)
{
    Fixture f;
    EXPECT_EQ(f.list.sizeHintForRow(0), 38);
    EXPECT_EQ(f.list.font().pointSize(), 12);
    EXPECT_EQ(f.list.GetAlternatingColor(), QColor(240, 240, 240)); // white x 0.94
    EXPECT_EQ(f.list.GetButtonText(), QStringLiteral("..."));
    EXPECT_EQ(f.list.GetButtonOrientation(), boLeft);
    EXPECT_EQ(f.list.GetObject(1).toInt(), 12);
    // An index past the three rows yields an invalid QVariant instead of failing.
    EXPECT_FALSE(f.list.GetObject(7).isValid());
}

TEST(ExtendedListBox, OddRowsAlternateAndTheSelectionIsHighlightedUnlessHidden)
{
    Fixture f;
    f.list.SetHighlightColor(QColor(10, 20, 30));
    EXPECT_EQ(f.Background(0, false), QColor(Qt::white));
    EXPECT_EQ(f.Background(1, false), QColor(240, 240, 240));
    EXPECT_EQ(f.Background(2, false), QColor(Qt::white));
    // The list has no row 3. The shade follows from the parity of the index alone, so DrawItem
    // must cope with an index that has no item.
    EXPECT_EQ(f.Background(3, false), QColor(240, 240, 240));
    EXPECT_EQ(f.Background(2, true), QColor(10, 20, 30));
    f.list.SetHideSelection(true);
    // With the selection hidden, a selected row falls back to the colour of its own position:
    // white for row 2, grey for row 1.
    EXPECT_EQ(f.Background(2, true), QColor(Qt::white));
    EXPECT_EQ(f.Background(1, true), QColor(240, 240, 240));
    f.list.SetAlternatingRowColors(false);
    EXPECT_EQ(f.Background(1, false), QColor(Qt::white));
}

TEST(ExtendedListBox, ButtonAndTextRectangles)
{
    Fixture f;
    const QRect row(0, 38, 400, 38);
    // The button keeps 5 pixels distance to the row's edges: top 38 + 5 = 43, height 38 - 2 x 5 =
    // 28. At the right its left edge is 400 - 5 - 60 = 335.
    EXPECT_EQ(f.list.GetButtonRect(row), QRect(5, 43, 60, 28));
    EXPECT_EQ(f.list.GetTextRect(row), QRect(5 + 70, 38, 400 - 10 - 70, 38));
    f.list.SetButtonOrientation(boRight);
    EXPECT_EQ(f.list.GetButtonRect(row), QRect(335, 43, 60, 28));
    EXPECT_EQ(f.list.GetTextRect(row), QRect(5, 38, 400 - 10 - 70, 38));
    f.list.SetButtonOrientation(boNone);
    // QRect corners are inclusive, so this is a single pixel at (-1, -1), not an empty rectangle.
    // No point of the viewport lies in it, so a hit test can't succeed.
    EXPECT_EQ(f.list.GetButtonRect(row), QRect(QPoint(-1, -1), QPoint(-1, -1)));
    EXPECT_EQ(f.list.GetTextRect(row), QRect(5, 38, 390, 38));
}

TEST(ExtendedListBox, HintsAreAskedOncePerRowAndPart)
{
    Fixture f;
    QVariant seenObject;
    f.list.SetOnListGetHintText([&](TTntExtendedListBox *sender, int index, const QVariant &object) {
        EXPECT_EQ(sender, &f.list);
        ++f.listQueries;
        seenObject = object;
        return QStringLiteral("Zeile %1").arg(index);
    });
    f.list.SetOnButtonGetHintText([&](TTntExtendedListBox *, int, const QVariant &) {
        ++f.buttonQueries;
        return QStringLiteral("Person aufrufen");
    });

    // The centre of the row is far from the button at the left, so this move concerns the row part
    // and asks the list callback, not the button callback.
    f.MoveTo(f.InRow(1));
    EXPECT_EQ(f.listQueries, 1);
    EXPECT_EQ(seenObject.toInt(), 12);
    EXPECT_TRUE(f.list.HintWindow()->isVisible());
    EXPECT_EQ(f.list.HintWindow()->text(), QStringLiteral("Zeile 1"));
    EXPECT_EQ(f.list.HintIndex(), 1);
    f.MoveTo(f.InRow(1) + QPoint(3, 1)); // same row, same part
    EXPECT_EQ(f.listQueries, 1);

    f.MoveTo(f.OnButton(1));
    EXPECT_TRUE(f.list.IsOnButton());
    EXPECT_EQ(f.buttonQueries, 1);
    EXPECT_EQ(f.list.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(f.list.HintWindow()->text(), QStringLiteral("Person aufrufen"));
    f.MoveTo(f.OnButton(1) + QPoint(1, 0));
    EXPECT_EQ(f.buttonQueries, 1);

    f.MoveTo(f.OnButton(2)); // another row's button
    EXPECT_EQ(f.buttonQueries, 2);

    // Switching the buttons off over a button restores the normal cursor at once.
    f.list.SetButtonOrientation(boNone);
    EXPECT_FALSE(f.list.IsOnButton());
    EXPECT_EQ(f.list.viewport()->cursor().shape(), f.list.GetCursor().shape());

    // Leave goes to the list itself, not to its viewport like the moves. It must hide the hint and
    // reset the index to -1.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.list, &leave);
    EXPECT_FALSE(f.list.HintWindow()->isVisible());
    EXPECT_EQ(f.list.HintIndex(), -1);
}

TEST(ExtendedListBox, EmptyHintTextsShowNoHint)
{
    Fixture f;
    // Neither a callback nor a fixed hint is set yet, so the text is empty and the window must
    // stay hidden.
    f.MoveTo(f.InRow(0));
    EXPECT_FALSE(f.list.HintWindow()->isVisible());
    f.list.SetListHint(QStringLiteral("Doppelklick öffnet"));
    // The move goes to a different row because staying within row 0 would not ask for a hint
    // again.
    f.MoveTo(f.InRow(2));
    EXPECT_TRUE(f.list.HintWindow()->isVisible());
    EXPECT_EQ(f.list.HintWindow()->text(), QStringLiteral("Doppelklick öffnet"));
}

TEST(ExtendedListBox, ClickOnAButtonIsTold)
{
    Fixture f;
    bool onButtonAtClick = false;
    // The state is read inside the signal, since handlers of itemClicked rely on IsOnButton to
    // tell a click on the button from one on the row.
    QObject::connect(&f.list, &QListWidget::itemClicked, [&] { onButtonAtClick = f.list.IsOnButton(); });
    const QPoint button = f.OnButton(0);
    // No move precedes the press, so the list has to recognise the button from the click itself
    // and not from an earlier hover.
    QMouseEvent press(QEvent::MouseButtonPress, button, f.list.viewport()->mapToGlobal(button),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, button, f.list.viewport()->mapToGlobal(button),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.list.viewport(), &press);
    QApplication::sendEvent(f.list.viewport(), &release);
    EXPECT_TRUE(onButtonAtClick);
    EXPECT_EQ(f.list.currentRow(), 0);
}

TEST(ExtendedListBox, HintTextMeasures)
{
    const QFontMetrics metrics(QApplication::font());
    const int line = metrics.height();
    // Carriage return and line feed each count as a break, so "a\r\nb" measures as three lines:
    // "a", an empty one and "b". An empty text still takes one line.
    EXPECT_EQ(TTntExtendedListBox::MyTextHeight(metrics, QStringLiteral("a\r\nb")), 3 * line);
    EXPECT_EQ(TTntExtendedListBox::MyTextHeight(metrics, QStringLiteral("a\nb")), 2 * line);
    EXPECT_EQ(TTntExtendedListBox::MyTextHeight(metrics, QString()), line);
    // The width is that of the widest line, not the sum; a lone carriage return separates lines
    // here too.
    EXPECT_EQ(TTntExtendedListBox::MyTextWidth(metrics, QStringLiteral("ab\rabcdef")),
              metrics.horizontalAdvance(QStringLiteral("abcdef")));
}

TEST(ExtendedListBox, ButtonShowsThePictureWithItsCornerColourTransparent)
{
    Fixture f;
    TImageList images(8, 8);
    QPixmap picture(8, 8);
    picture.fill(Qt::magenta);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // picture is added to the image list.
        QPainter p(&picture);
        p.fillRect(2, 2, 4, 4, Qt::blue);
    }
    images.Add(picture);
    f.list.SetImageList(&images);
    f.list.SetImageIndex(0);
    QImage image(400, 38, QImage::Format_RGB32);
    QPainter painter(&image);
    f.list.DrawItem(painter, 0, QRect(0, 0, 400, 38), false);
    const QRect button = f.list.GetButtonRect(QRect(0, 0, 400, 38));
    // The picture is centred in the button: 5 + (60 - 8) / 2 = 31 and 5 + (28 - 8) / 2 = 15. The
    // point 3 pixels further in both directions falls into the blue square, which covers 2 to 5;
    // the corner itself carries the magenta that must vanish.
    const QPoint corner(button.left() + (button.width() - 8) / 2, button.top() + (button.height() - 8) / 2);
    EXPECT_EQ(image.pixelColor(corner + QPoint(3, 3)), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(corner), QColor(Qt::magenta));
}
