// The picture preview window: placement on its owner, zoom steps of the track bar and the
// buttons, fit and original size, the wheel, the clipboard picture, unreadable files and the
// side-by-side arrangement.
#include "foundation/ui/Preview.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/ImageScrollView.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "common/MediaFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

using namespace wzhtest;

namespace
{

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLangFileFolder(sourceDir() + QStringLiteral("/data"));
        LoadLangConstants(QStringLiteral("German"));
        Settings() = TSettings();
        form = new TPreviewForm;
    }
    void TearDown() override
    {
        delete form;
        SetMediaOpenHandler({});
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    QString picture(const char *name, int width, int height)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writePicture(path, twoHalvesImage(width, height), "png"));
        return path;
    }
    // Shows the file in a window whose picture view is exactly `view` (the control panel is
    // 32 pixels high and the window has no margins).
    void showIn(const QString &path, QSize view)
    {
        ASSERT_TRUE(form->ShowPicture(nullptr, path, 0, 0, view.height() + 72, view.width() + 40));
        form->resize(view.width(), view.height() + 32);
        QCoreApplication::processEvents();
        ASSERT_EQ(form->ImageScrollBoxNew->ViewSize(), view);
    }

    QTemporaryDir dir;
    TPreviewForm *form = nullptr;
};

} // namespace

TEST_F(PreviewTest, PlacedOnItsOwner)
{
    const QString path = picture("a.png", 50, 50);
    // A small owner near the screen's corner: 400 x 400, never above or left of the screen.
    ASSERT_TRUE(form->ShowPicture(nullptr, path, 20, 10, 300, 300));
    EXPECT_EQ(form->size(), QSize(400, 400));
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    form->hide();
    ASSERT_TRUE(form->ShowPicture(nullptr, path, 50, 100, 700, 900));
    EXPECT_EQ(form->size(), QSize(860, 660));
    EXPECT_EQ(form->pos(), QPoint(120, 70));
    // An open window keeps its place for the next picture.
    ASSERT_TRUE(form->ShowPicture(nullptr, path, 0, 0, 500, 500));
    EXPECT_EQ(form->pos(), QPoint(120, 70));
    EXPECT_EQ(form->windowTitle(), GetLangText("Preview") + " - " + path);
    EXPECT_TRUE(form->OpenButton->isVisibleTo(form));
}

TEST_F(PreviewTest, ZoomStepsOfAWidePicture)
{
    // 4,000 pixels wide in an 800-pixel view: fitted at 20 percent.
    showIn(picture("breit.png", 4000, 500), QSize(800, 400));
    TImageScrollView *view = form->ImageScrollBoxNew;
    EXPECT_NEAR(view->Zoom(), 20, 0.01);
    EXPECT_EQ(form->TrackBar->value(), 0);
    EXPECT_TRUE(form->ExpandButton->isVisibleTo(form));
    EXPECT_FALSE(form->CollapseButton->isVisibleTo(form));

    // Original size: 100 percent, the track bar at 100 - 20 / 2.
    form->ExpandButtonClick();
    EXPECT_DOUBLE_EQ(view->Zoom(), 100);
    EXPECT_EQ(form->TrackBar->value(), 90);
    EXPECT_TRUE(form->CollapseButton->isVisibleTo(form));
    EXPECT_FALSE(form->ExpandButton->isVisibleTo(form));

    // Each step of the track bar is two percent; the buttons move it by four.
    form->SmallerButtonClick();
    EXPECT_EQ(form->TrackBar->value(), 86);
    EXPECT_DOUBLE_EQ(view->Zoom(), 92);
    form->BiggerButtonClick();
    form->BiggerButtonClick();
    EXPECT_EQ(form->TrackBar->value(), 94);
    EXPECT_DOUBLE_EQ(view->Zoom(), 108);
    form->TrackBar->setValue(100);
    form->BiggerButtonClick(); // at the end nothing moves
    EXPECT_EQ(form->TrackBar->value(), 100);
    EXPECT_DOUBLE_EQ(view->Zoom(), 120);

    // Fit to window: back to 20 percent with the track bar at 0.
    form->CollapseButtonClick();
    EXPECT_NEAR(view->Zoom(), 20, 0.01);
    EXPECT_EQ(form->TrackBar->value(), 0);
    EXPECT_EQ(form->TrackBarTag, 0);
    EXPECT_TRUE(form->ExpandButton->isVisibleTo(form));

    // The wheel zooms; the track bar follows at half the percentage without zooming again.
    const QPointF at(100, 100);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_NEAR(view->Zoom(), 25, 0.01); // turned away from the user: bigger
    EXPECT_EQ(form->TrackBar->value(), 12);
    EXPECT_EQ(form->TrackBarTag, 12);
}

TEST_F(PreviewTest, SmallPicturesOpenFittedAndShowAtOriginalSize)
{
    showIn(picture("klein.png", 100, 50), QSize(400, 300));
    TImageScrollView *view = form->ImageScrollBoxNew;
    EXPECT_NEAR(view->Zoom(), 400, 0.01); // enlarged to the view's width
    EXPECT_FALSE(view->IsLargerThanView());
    form->ExpandButtonClick();
    EXPECT_DOUBLE_EQ(view->Zoom(), 100);
    EXPECT_EQ(form->TrackBar->value(), 0);
    EXPECT_EQ(view->PictureRect(), QRect(150, 125, 100, 50)); // centred
}

TEST_F(PreviewTest, ClipboardPictureAndUnreadableFiles)
{
    QImage clip(60, 40, QImage::Format_RGB32);
    clip.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(clip);
    ASSERT_TRUE(form->ShowPicture(nullptr, QString(), 0, 0, 600, 600));
    EXPECT_EQ(form->windowTitle(), GetLangText("Preview"));
    EXPECT_FALSE(form->OpenButton->isVisibleTo(form));
    EXPECT_EQ(form->ImageScrollBoxNew->Picture().size(), QSize(60, 40));
    EXPECT_TRUE(form->PictureFile.isEmpty());
    form->close();
    EXPECT_TRUE(form->OwnerForm.isNull());

    TScriptedMessageBoxes boxes;
    const QString broken = dir.filePath("kaputt.jpg");
    ASSERT_TRUE(writeBytes(broken, "no picture at all"));
    EXPECT_FALSE(form->ShowPicture(nullptr, broken, 0, 0, 600, 600));
    EXPECT_EQ(boxes.LastText(), GetLangText("ErrorWhileOpening"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PreviewTest, OpenButtonAndSideBySide)
{
    QStringList opened;
    SetMediaOpenHandler([&](const QString &p) {
        opened << p;
        return true;
    });
    QWidget owner;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(work.left(), work.top(), work.width(), 300);
    owner.show();
    const QString path = picture("b.png", 30, 30);
    ASSERT_TRUE(form->ShowPicture(&owner, path, owner.y(), owner.x(), owner.height(), owner.width()));
    EXPECT_TRUE(form->SideBySideButton->isVisibleTo(form));
    form->OpenButtonClick();
    EXPECT_EQ(opened, QStringList{path});

    // An owner as wide as the work area is narrowed to half of it; the preview takes the rest.
    form->SideBySideButtonClick();
    EXPECT_EQ(owner.frameGeometry().width(), work.width() / 2);
    EXPECT_EQ(form->frameGeometry().width(), work.width() - work.width() / 2);
    EXPECT_EQ(form->frameGeometry().height(), work.height());
    EXPECT_EQ(form->frameGeometry().top(), work.top());
    // They stand side by side without overlapping.
    EXPECT_FALSE(owner.frameGeometry().intersects(form->frameGeometry()));
}
