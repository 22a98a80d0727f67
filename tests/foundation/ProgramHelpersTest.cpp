// Small shared helpers: file masks, file-dialog filters, language ids, the
// program title and the append probe.
#include "foundation/ProgramHelpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace
{

TEST(ProgramHelpers, FileMasks)
{
    const QStringList cameraTexts{"OLYMPUS DIGITAL CAMERA", "DCIM*", "SONY DSC?", "IMG_[0-9]*",
                                  "[!a-z]*.tmp"};
    struct Case {
        const char *text;
        bool matches;
    } const cases[] = {
        {"olympus digital camera", true},
        {"OLYMPUS DIGITAL CAMERA 2", false},
        {"DCIM/100/abc", true},
        {"SONY DSC ", true},
        {"SONY DSC", false},
        {"img_4711", true},
        {"IMG_x", false},
        {"Ahnen.tmp", false},
        {"_Ahnen.tmp", true},
        {"Großvater im Garten", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesAnyMask(cameraTexts, QString::fromUtf8(c.text)), c.matches) << c.text;
    EXPECT_FALSE(MatchesAnyMask({QString()}, QString()));
    EXPECT_TRUE(MatchesAnyMask({"a.b+c"}, "A.B+C")) << "other characters are literal";
}

TEST(ProgramHelpers, FileDialogFilters)
{
    struct Case {
        const char *filter;
        QStringList nameFilters;
    } const cases[] = {
        {"Textdatei (*.txt)|*.txt", {"Textdatei (*.txt)"}},
        {"Bilder|*.jpg;*.png|Alle Dateien (*.*)|*.*", {"Bilder (*.jpg *.png)", "Alle Dateien (*.*)"}},
        {"GEDCOM (*.ged, *.GED)|*.ged", {"GEDCOM (*.ged)"}},
        {"Ohne Muster|", {"Ohne Muster (*)"}},
        {"Qt (*.txt)", {"Qt (*.txt)"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VclFilterToNameFilters(QString::fromUtf8(c.filter)), c.nameFilters) << c.filter;
}

TEST(ProgramHelpers, LanguageIdsTitleAndAppending)
{
    EXPECT_EQ(MakeDefaultLangId(2055), 1031) << "German, Switzerland";
    EXPECT_EQ(MakeDefaultLangId(1031), 1031);
    EXPECT_EQ(MakeDefaultLangId(2057), 1033);
    EXPECT_EQ(MakeProgramTitle("3.60", true), "Wurzelhain 3.60 Portable");
    EXPECT_EQ(MakeProgramTitle("3.60", false), "Wurzelhain 3.60");

    QTemporaryDir dir;
    EXPECT_TRUE(CanOpenForAppend(dir.filePath("neu.txt")));
    EXPECT_TRUE(QFile::exists(dir.filePath("neu.txt"))) << "created when missing";
    EXPECT_FALSE(CanOpenForAppend(dir.filePath("kein Ordner/neu.txt")));
    EXPECT_FALSE(CanOpenForAppend(QString()));
}

} // namespace
