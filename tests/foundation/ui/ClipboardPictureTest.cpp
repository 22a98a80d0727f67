// Saving a clipboard picture into the media folder, and the media preview of a panel.
#include "foundation/ui/ClipboardPicture.h"

#include "foundation/AppFolders.h"
#include "foundation/ColorUtils.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/Preview.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>

#include "common/FolderSandbox.h"
#include "common/MediaFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

using namespace wzhtest;

namespace
{

// Gives each test a saved family file in its own sandbox, German texts and default settings. The
// title dialog is replaced by a function that reads title and titleOk at the moment of the call,
// so a test can change the answer between two saves.
class ClipboardPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLangFileFolder(sourceDir() + QStringLiteral("/data"));
        LoadLangConstants(QStringLiteral("German"));
        Settings() = TSettings();
        // A fatal failure here keeps the test body from running without its family file.
        ASSERT_TRUE(writeBytes(family(), "0 HEAD\n"));
        SetCurrentFamilyFileName(family());
        ClipboardPictureServices().askTitle = [this](QWidget *, const QString &caption, QString &text) {
            captions << caption;
            text = title;
            return titleOk;
        };
        ClipboardPictureServices().editorPersonName = [this] { return editorPerson; };
    }
    void TearDown() override
    {
        // The replaced services hold the fixture's this pointer and are global, so they must be
        // reset before the fixture is destroyed.
        ClipboardPictureServices() = TClipboardPictureServices();
        MediaLinkServices() = TMediaLinkServices();
        SetCurrentFamilyFileName(QString());
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    QString family() const { return m_sandbox.root() + "/F/Meier.wzh"; }
    // A successful or declined save empties the clipboard, so the tests put a new picture there
    // before the next one. The 64 x 32 size is checked again in the saved file.
    static void putPicture()
    {
        QImage clip(64, 32, QImage::Format_RGB32);
        clip.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(clip);
    }
    static bool clipboardHasPicture()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasImage();
    }

    FolderSandbox m_sandbox;
    QStringList captions;
    QString title;
    // False plays a title dialog that was cancelled.
    bool titleOk = true;
    QString editorPerson;
};

} // namespace

TEST_F(ClipboardPictureTest, SavedAsJpegInTheMediaFolder)
{
    QGuiApplication::clipboard()->setText("kein Bild");
    TScriptedMessageBoxes boxes;
    // Text alone in the clipboard gives an empty result without any question.
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), "");
    EXPECT_EQ(boxes.Count(), 0);

    putPicture();
    boxes.Answer(IDNO);
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), "");
    // A declined picture is removed, so it is not offered again.
    EXPECT_FALSE(clipboardHasPicture());

    putPicture();
    title = "Taufe: Anna?";
    editorPerson = "Anna Berg";
    const QString saved = SaveClipboardPictureToMediaFolder(nullptr);
    // The editor's person comes first, then the title without the colon and question mark, which
    // Windows does not allow in file names.
    EXPECT_EQ(saved, m_sandbox.root() + "/F/Meier Media/Anna Berg - Taufe Anna.jpg");
    // Exactly one caption: the declined picture above never got as far as the title.
    EXPECT_EQ(captions, QStringList{GetLangText("PictureTitle")});
    QImageReader reader(saved);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(64, 32));
    EXPECT_FALSE(clipboardHasPicture());
    EXPECT_FALSE(PreviewForm()->isVisible());

    // The same title again: a new name, the first file untouched.
    putPicture();
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr),
              m_sandbox.root() + "/F/Meier Media/Anna Berg - Taufe Anna(2).jpg");

    putPicture();
    titleOk = false;
    // A cancelled title returns "." and not the empty string, which stands for no picture or a
    // declined one.
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), ".");
    EXPECT_FALSE(PreviewForm()->isVisible());
    EXPECT_TRUE(clipboardHasPicture()); // kept for another try
}

TEST_F(ClipboardPictureTest, NothingIsWrittenWithoutNameOrFamilyFile)
{
    TScriptedMessageBoxes boxes;
    putPicture();
    // Without the forbidden characters and the blanks nothing is left to name the file.
    title = " ?* ";
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), ".");
    EXPECT_EQ(boxes.LastText(), GetLangText("ErrorOnCopy"));

    // A family that is still not saved after the Save command has no media folder.
    SetCurrentFamilyFileName(QString());
    const QString previous = QDir::currentPath();
    // The working directory moves into the sandbox, so a file wrongly written to a relative path
    // would land there and be found by the two checks below. It is set back right after the call.
    QDir::setCurrent(m_sandbox.root());
    boxes.Clear();
    title = "Oma";
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), ".");
    QDir::setCurrent(previous);
    // The texts must come in this order: the question about the picture, the request to save the
    // family, then the error. The question shows that the failed attempt above left the picture in
    // the clipboard.
    EXPECT_EQ(boxes.Texts(), QStringList({GetLangText("PictureInClipboardFound"),
                                          GetLangText("SaveToCreateMediaDir"), GetLangText("ErrorOnCopy")}));
    EXPECT_FALSE(QFileInfo::exists(m_sandbox.root() + "/Oma.jpg"));
    EXPECT_FALSE(QFileInfo::exists(m_sandbox.root() + "/Media"));

    // The Save command gives it a name: the picture goes beside the new file.
    boxes.Clear();
    // Plays a Save command that succeeds: family G/Neu.wzh leads to the media folder G/Neu Media.
    MediaLinkServices().saveFamilyFile = [this] {
        SetCurrentFamilyFileName(m_sandbox.root() + "/G/Neu.wzh");
        writeBytes(m_sandbox.root() + "/G/Neu.wzh", "0 HEAD\n");
    };
    EXPECT_EQ(SaveClipboardPictureToMediaFolder(nullptr), m_sandbox.root() + "/G/Neu Media/Oma.jpg");
}

TEST_F(ClipboardPictureTest, MediaPreviewOfAPanel)
{
    QLabel panel;
    panel.resize(200, 150);
    // The image is a child of the panel but lives on the stack, so it must be declared after it:
    // it is then destroyed first and the panel does not try to delete it.
    TTntExtendedImage image(&panel);
    image.resize(200, 150);

    ShowMediaPreview(m_sandbox.root() + "/missing.jpg", &panel, &image);
    EXPECT_EQ(panel.text(), GetLangText("PictureNotFound"));
    EXPECT_EQ(panel.palette().color(QPalette::Window), WinColorToQColor(clSilver));
    EXPECT_TRUE(image.GetPicture().isNull());

    const QString jpeg = m_sandbox.root() + "/bild.jpg";
    ASSERT_TRUE(writeJpeg(jpeg, 800, 600));
    ShowMediaPreview(jpeg, &panel, &image);
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::white));
    // 800 x 600 and 200 x 150 have the same proportions, so a quarter of the size fills the image
    // exactly.
    EXPECT_EQ(image.GetPicture().size(), QSize(200, 150)); // read at the image's size

    const QString pdf = m_sandbox.root() + "/brief.pdf";
    ASSERT_TRUE(writePdf(pdf));
    ShowMediaPreview(pdf, &panel, &image);
    EXPECT_EQ(image.GetPicture().size(), QSize(200, 150)); // the type's picture with the name

    // A web address is not fetched for the preview and gets the same text as a missing file.
    ShowMediaPreview("https://example.org/a.jpg", &panel, &image);
    EXPECT_EQ(panel.text(), GetLangText("PictureNotFound"));
}
