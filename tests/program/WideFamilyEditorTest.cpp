// The person editor on a partner of 20,000 families, the way the user goes: the file opened,
// the editor from the navigator's Edit button on its quick-entry page, and closed with OK, which
// checks the person entered (the plausibility check while entering). The editor lists every
// partner, and the close stores the person without losing a family.
#include "ProgramWindowTest.h"

#include "common/BadInputFiles.h"
#include "common/ModalWindows.h"

#include "editor/EingabeForm.h"
#include "localisation/Settings.h"
#include "model/Person.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

class WideFamilyEditorTest : public ProgramWindowTest
{
};

TEST_F(WideFamilyEditorTest, APartnerOfTwentyThousandFamiliesOpensAndClosesWithTheCheck)
{
    const QString path = wzhtest::badInputFile("gedcom_person_in_20000_families.ged");
    if (path.isEmpty())
        GTEST_SKIP() << "no bad input files";
    StartProgram();
    TGeneralSettings &s = Settings().Allgemein;
    s.InputmodeQuestion = true; // the input mode was chosen before
    s.InputMode = 1;
    s.PlausiBeiEingabe = true;
    {
        TScriptedMessageBoxes opening{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    TPerson *person = CurrentFamily().CurrentPerson;
    ASSERT_TRUE(person);
    ASSERT_EQ(person->GetFamilyCount(), 20000);

    int editors = 0, reports = 0;
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    ASSERT_TRUE(edit);
    ForEachWindow([edit] { QTest::mouseClick(edit, Qt::LeftButton); },
                  [&](QWidget *window) {
                      auto *editor = qobject_cast<TEingabeForm *>(window);
                      if (!editor) {
                          // The check's findings (marriages without partner): closed, the
                          // person is stored as entered.
                          reports += window->inherits("TPlausiForm") ? 1 : 0;
                          return false;
                      }
                      ++editors;
                      EXPECT_EQ(editor->PageControlMain->currentIndex(), PageBasics);
                      // Clicked once this visit has returned: the check's window opens inside.
                      QTimer::singleShot(0, editor, [editor] { QTest::mouseClick(editor->SBtnOK, Qt::LeftButton); });
                      return true;
                  });
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(EingabeFormIfMade() && EingabeFormIfMade()->isVisible());
    EXPECT_EQ(CurrentFamily().CurrentPerson, person);
    EXPECT_EQ(person->GetFamilyCount(), 20000);
}

} // namespace
