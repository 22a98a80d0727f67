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
