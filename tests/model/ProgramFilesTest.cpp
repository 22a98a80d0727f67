/*
 * Calls helpers for paths, picture rectangles, monitors and document names directly and compares
 * their results with fixed values. The file checks work in a temporary folder, and the geometry
 * checks need nothing but rectangles. The name checks go through the shared family and settings
 * objects, so they use a fixture that clears the family's file name afterwards. Within the
 * document name check one state object is changed step by step, and values set earlier stay in
 * force for later expectations.
 */
#include "RecordTextsFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "localisation/LangTexts.h"
#include "model/OpenFileState.h"
#include "model/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TEST(ProgramFiles, FilesAndWebAddresses)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.jpg"));
    EXPECT_FALSE(FileOrUrlExists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileOrUrlExists(file));
    EXPECT_TRUE(FileOrUrlExists(QStringLiteral("https://example.invalid/pics/bild.jpg"))) << "not fetched";
    // An address that ends in a slash names no file and counts as missing, while the one above
    // passes by its form.
    EXPECT_FALSE(FileOrUrlExists(QStringLiteral("https://example.invalid/pics/")));
    EXPECT_FALSE(FileOrUrlExists(QString()));

    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    EXPECT_EQ(EnsureFolderExists(nested), nested);
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(ReadProgramIniString(QStringLiteral("NoSuchFile.ini"), "MapLinks", "Google"), QByteArray());
}

TEST(ProgramFiles, PicturesKeepTheirProportionsCentred)
{
    // A picture of 200 x 100 in a square of 100 is halved to 100 x 50 and moves down by (100 - 50)
    // / 2 = 25. A picture without width has no proportions, so the whole target comes back.
    const struct {
        QRect target;
        QSize picture;
        QRect fitted;
    } cases[] = {
        {QRect(0, 0, 100, 100), QSize(200, 100), QRect(QPoint(0, 25), QSize(100, 50))},
        {QRect(10, 10, 100, 50), QSize(50, 50), QRect(QPoint(35, 10), QSize(50, 50))},
        {QRect(0, 0, 80, 80), QSize(0, 10), QRect(0, 0, 80, 80)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetFittedGraphicRect(c.target, c.picture), c.fitted);
}

TEST(ProgramFiles, MonitorOfAFormByItsCentre)
{
    const QList<QRect> monitors = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    EXPECT_EQ(FindMonitorOfForm(QRect(1200, 100, 200, 200), monitors), 1);
    // The form spans 900 to 1099, so its centre rounds down to 999, the last column of the first
    // monitor.
    EXPECT_EQ(FindMonitorOfForm(QRect(900, 100, 200, 200), monitors), 0) << "centre on the border";
    // The centre lies far outside both monitors here, so the point 20 pixels inside the top left
    // corner, (1990, 30), decides.
    EXPECT_EQ(FindMonitorOfForm(QRect(1970, 10, 10000, 100), monitors), 1) << "20 pixels inside the corner";
    EXPECT_EQ(FindMonitorOfForm(QRect(5000, 5000, 10, 10), monitors), -1);
}

class OutputNames : public wzhtest::RecordTextsTest
{
protected:
    ~OutputNames() override { CurrentFamily().CurrentFileName.clear(); }
};

TEST_F(OutputNames, DefaultDocumentNamesByListKind)
{
    CurrentFamily().CurrentFileName = QStringLiteral("/data/Familie.wzh");
    TOutputDocumentState state;
    state.ListKind = 2;
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state),
              QStringLiteral("Familie - ") + GetLangText("FamilyList"));
    state.ListKind = 0;
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state),
              QStringLiteral("Familie ") + GetLangText("AncestorList"));
    state.ListKind = 3;
    Settings().Druck.GlGeburtstage = Settings().Druck.GlHochzeitstage = Settings().Druck.GlTodestage = true;
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state),
              QStringLiteral("Familie - ") + GetLangText("Birthdays") + u'+' + GetLangText("Weddingdays") +
                  u'+' + GetLangText("Deathdays"));
    state.ListKind = 4;
    state.SinglePersonName = QStringLiteral("Anna Alt");
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state),
              GetLangText("PersonalSheet") + QStringLiteral(" - Anna Alt"));
    state.ListTitle = QStringLiteral("Ahnen von Anna");
    state.ListKind = 1;
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state), QStringLiteral("Ahnen von Anna"));
    state.ListKind = 11;
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state), QStringLiteral("Familie - Ahnen von Anna"));
    // The preview's title wins although ListKind 11 and ListTitle are still set.
    state.ChartPreviewShown = true;
    state.ChartTitle = QStringLiteral("Tafel");
    EXPECT_EQ(GetOutputDocumentName(CurrentFamily(), state), QStringLiteral("Tafel"));
}

TEST_F(OutputNames, InputModeTexts)
{
    const struct {
        int mode;
        const char *key;
    } cases[] = {{0, "IMreadonly"}, {1, "IMsimple"}, {2, "IMcomplete"}, {3, nullptr}};
    for (const auto &c : cases) {
        Settings().Allgemein.InputMode = c.mode;
        EXPECT_EQ(GetInputModeText(), c.key ? GetLangText(c.key) : QString()) << c.mode;
    }
}

} // namespace
