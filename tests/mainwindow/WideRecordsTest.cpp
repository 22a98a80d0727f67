// Records of one person that are wide rather than many: a NAME of thousands of given
// names and a person who is a partner in thousands of families, opened through
// File → Open → GEDCOM file; the navigator shows the person with a name that fits
// its box and the person text with every family.
#include "common/BadInputFiles.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include "ProgramTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace
{

class WideRecordsTest : public TQuietProgramTest
{
protected:
    /// Opens the bad-input file through the menu; false when it is missing or did not open.
    bool openThroughMenu(const char *name)
    {
        const QString path = wzhtest::badInputFile(name);
        if (path.isEmpty())
            return false;
        TScriptedMessageBoxes boxes; // none expected: the harness fails on any box
        TScriptedFileDialogs dialogs{path};
        form->Item("GEDCOMDatei1")->trigger();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        return dialogs.Count() == 1 && CurrentFamily().CurrentPerson != nullptr;
    }
    static TNavigatorView::TBoxRef centre() { return {TNavigatorView::TBoxKind::Slot, 1}; }
};

// Every line of a text at most as long as a view lays out, a cut one ended by "…".
void expectLinesCut(const QString &text, const char *what)
{
    for (const QString &line : text.split(u'\n')) {
        EXPECT_LE(line.size(), ShownLineChars + 1) << what;
        if (line.size() > ShownLineChars)
            EXPECT_TRUE(line.endsWith(QChar(0x2026))) << what;
    }
}

TEST_F(WideRecordsTest, EightThousandGivenNamesFitTheCentreBox)
{
    if (wzhtest::badInputFile("gedcom_name_8000_given_names.ged").isEmpty())
        GTEST_SKIP() << "no bad input files";
    ASSERT_TRUE(openThroughMenu("gedcom_name_8000_given_names.ged"));
    const TPerson *person = CurrentFamily().CurrentPerson;
    EXPECT_EQ(person->GetGivenNames().count(QStringLiteral("Hans")), 8000);

    // Abbreviating every other name (the call name is skipped) leaves thousands of initials;
    // then only the first given name stands.
    const TNavigatorView *navigator = form->NavigatorPanel;
    EXPECT_EQ(navigator->BoxPerson(centre()), person);
    EXPECT_EQ(navigator->BoxName(centre()), QStringLiteral("Viel, Hans"));
    const TNaviBox *box = navigator->Box(centre());
    ASSERT_NE(box, nullptr);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(box->namePt);
    font.setBold(box->bold);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(box->main), box->mainRect.width());
}

// A name of megabytes, in a CSV cell and on a GEDCOM NAME line, opened through File → Open:
// the navigator shows its start in the centre box, the person text and the box hint, and lays
// out no more of it than they can show; the data keeps the whole name.
TEST_F(WideRecordsTest, ANameOfMegabytesShowsItsStart)
{
    QByteArray given;
    while (given.size() < (2 << 20))
        given += "Hans Karl Wilhelm Friedrich Otto Maximilian ";
    given = given.trimmed();
    struct Kind {
        const char *item, *file;
        QByteArray text;
    };
    const Kind kinds[] = {
        {"CSVDatei2", "name.csv", "NAME;SEX\r\n" + given + " Viel;M\r\n"},
        {"GEDCOMDatei1", "name.ged",
         "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + given +
             " /Viel/\n1 SEX M\n0 TRLR\n"},
    };
    for (const Kind &kind : kinds) {
        const QString path = folder.filePath(QString::fromLatin1(kind.file));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kind.text);
        out.close();
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{path};
        form->Item(kind.item)->trigger();
        ASSERT_EQ(dialogs.Count(), 1) << kind.file;
        const TPerson *person = CurrentFamily().CurrentPerson;
        ASSERT_NE(person, nullptr) << kind.file;
        EXPECT_EQ(person->GetValueAt("NAME.GIVN").size(), given.size()) << kind.file;

        const TNavigatorView *navigator = form->NavigatorPanel;
        EXPECT_EQ(navigator->BoxName(centre()), QStringLiteral("Viel, Hans")) << kind.file;
        const QString text = navigator->PersonInfoText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Viel, Hans Karl Wilhelm Friedrich"))) << kind.file;
        expectLinesCut(text, kind.file);
        EXPECT_TRUE(navigator->BoxHint(centre()).contains(QStringLiteral("Hans Karl Wilhelm"))) << kind.file;
        expectLinesCut(navigator->BoxHint(centre()), kind.file);
    }
}

TEST_F(WideRecordsTest, APartnerInTwentyThousandFamiliesShowsEveryFamily)
{
    if (wzhtest::badInputFile("gedcom_person_in_20000_families.ged").isEmpty())
        GTEST_SKIP() << "no bad input files";
    Settings().Allgemein.NavigatorTextKurz = true;
    ASSERT_TRUE(openThroughMenu("gedcom_person_in_20000_families.ged"));
    const TPerson *person = CurrentFamily().CurrentPerson;
    EXPECT_EQ(person->GetFamilyCount(), 20000);

    // The person text: the name, then one numbered marriage line per family.
    const TNavigatorView *navigator = form->NavigatorPanel;
    EXPECT_EQ(navigator->BoxName(centre()), QStringLiteral("Oft, Mann"));
    const QStringList lines = navigator->PersonInfoText().split(u'\n');
    ASSERT_EQ(lines.size(), 20001);
    EXPECT_EQ(lines.first(), QStringLiteral("Oft, Mann"));
    EXPECT_EQ(lines.value(1), QStringLiteral("oo I. 1801 ..."));
    EXPECT_EQ(lines.last(), QStringLiteral("oo ") + ToRomanNumeral(20000) + QStringLiteral(". 2000 ..."));
}

} // namespace
