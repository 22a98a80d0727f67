/*
 * Checks a combo box that puts a picture before each entry, partly through its measures and partly
 * by painting entries into images and reading single pixels. The fixture's pictures are plain red,
 * green and blue squares in the order of the three entries, so one pixel tells which picture was
 * drawn. Entry height and drop-down width depend on both the font and the picture size, and are
 * checked with and without an image list.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPainter>

#include "foundation/ui/ImageList.h"
#include "foundation/ui/PictureComboBox.h"

namespace
{

QPixmap Square(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

struct PictureComboBoxTestFixture {
    TImageList symbols{16, 16};
    TPictureComboBox box;
    PictureComboBoxTestFixture()
    {
        symbols.Add(Square(Qt::red));
        symbols.Add(Square(Qt::green));
        symbols.Add(Square(Qt::blue));
        // The font size is fixed because the expected entry height of 20 holds for 8 points.
        QFont font = box.font();
        font.setPointSize(8);
        box.setFont(font);
        box.addItems({QStringLiteral("männlich"), QStringLiteral("weiblich"), QStringLiteral("unbekannt")});
    }
};

} // namespace

TEST(PictureComboBox, ImageListSetsTheEntryHeightAndNullKeepsIt)
{
    PictureComboBoxTestFixture f;
    f.box.SetIconList(&f.symbols);
    EXPECT_EQ(f.box.ItemHeight(), 20); // 16-pixel pictures with an 8-point font
    EXPECT_EQ(f.box.view()->sizeHintForRow(0), 20);
    f.box.SetIconList(nullptr);
    // A null list is ignored, so the earlier one stays in use.
    EXPECT_EQ(f.box.GetIconList(), &f.symbols);
}

TEST(PictureComboBox, DropDownWidthFollowsTheWidestEntryUnlessFixed)
{
    PictureComboBoxTestFixture f;
    const QFontMetrics metrics = f.box.fontMetrics();
    // The widest text gets 8 pixels extra without pictures, and 16 for the picture plus 16 more
    // with them.
    EXPECT_EQ(f.box.DropDownWidth(), metrics.horizontalAdvance(QStringLiteral("unbekannt")) + 8);
    f.box.SetIconList(&f.symbols);
    EXPECT_EQ(f.box.DropDownWidth(), metrics.horizontalAdvance(QStringLiteral("unbekannt")) + 16 + 16);

    f.box.addItem(QString(60, QLatin1Char('W')));
    f.box.show();
    f.box.showPopup();
    EXPECT_GE(f.box.view()->width(), metrics.horizontalAdvance(QString(60, QLatin1Char('W'))));
    f.box.hidePopup();

    f.box.SetDropDownFixedWidth(33);
    EXPECT_EQ(f.box.DropDownWidth(), 33);

    TPictureComboBox empty;
    // Without entries the width is 0; the 8 extra pixels are not added either.
    EXPECT_EQ(empty.DropDownWidth(), 0);
}

TEST(PictureComboBox, EntryShowsThePictureOfItsPositionAndItsWholeText)
{
    PictureComboBoxTestFixture f;
    f.box.SetIconList(&f.symbols);
    f.box.addItem(QStringLiteral("offen|0"));
    // The number behind the bar is the image index and the part before it the display text. An
    // entry without a bar, like entry 1, yields index 0 and its whole text.
    EXPECT_EQ(f.box.GetImageIndex(3), 0);
    EXPECT_EQ(f.box.DisplayString(3), QStringLiteral("offen"));
    EXPECT_EQ(f.box.GetImageIndex(1), 0);
    EXPECT_EQ(f.box.DisplayString(1), QStringLiteral("weiblich"));

    // Sets the entry's text and draws it 150 pixels wide into a black image of 200, so that black
    // pixels show where nothing was painted.
    auto render = [&](int index, const QString &text) {
        f.box.setItemText(index, text);
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        f.box.DrawItem(painter, index, QRect(0, 0, 150, 20));
        return image;
    };
    const QImage entry = render(1, QStringLiteral("weiblich"));
    EXPECT_EQ(entry.pixel(8, 10), qRgb(0, 255, 0));       // picture 1 at the left
    EXPECT_EQ(entry.pixel(165, 10), qRgb(255, 255, 255)); // background 20 pixels beyond
    // The background ends at 150 + 20 = 170, so x = 190 keeps the black of the empty image.
    EXPECT_EQ(entry.pixel(190, 10), qRgb(0, 0, 0));
    // "|1" is drawn as part of the text: the drawing differs from the text alone.
    EXPECT_NE(render(2, QStringLiteral("offen|1")), render(2, QStringLiteral("offen")));
    // Blue is picture 2, the entry's own position; the "|1" in the text does not choose the
    // picture when drawing.
    EXPECT_EQ(render(2, QStringLiteral("offen|1")).pixel(8, 10), qRgb(0, 0, 255));
}

TEST(PictureComboBox, ShadowIsDrawnUpAndLeftInItsColour)
{
    PictureComboBoxTestFixture f;
    f.box.SetShadow(true);
    // No image list is set and magenta is used nowhere else, so a single pixel of it proves that
    // the shadow was drawn.
    f.box.SetShadowColour(QColor(255, 0, 255));
    QImage image(150, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    f.box.DrawItem(painter, 0, QRect(0, 0, 150, 20));
    bool magenta = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 150; ++x)
            magenta |= image.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_TRUE(magenta);
}
