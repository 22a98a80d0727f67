// The relatives panel's remove menu in the editor opened from the navigator: filled when it
// opens, not before, with one entry per relative that can go, and used with the keyboard.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "foundation/MessageBox.h"
#include "model/Person.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using editortest::Indi;

namespace
{
// Kurt, child of Hans and Anna, husband of Maria and father of Paul.
const std::string KurtAndPaul =
    "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n" +
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@", "FAMS @F3@"}) + Indi("@I2@", "Hans", "Alt", "M", {"FAMS @F1@"}) +
    Indi("@I3@", "Anna", "Berg", "F", {"FAMS @F1@"}) + Indi("@I6@", "Maria", "Lang", "F", {"FAMS @F3@"}) +
    Indi("@I7@", "Paul", "Alt", "M", {"FAMC @F3@"}) +
    R"(0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I6@
1 CHIL @I7@
0 TRLR
)";

using RemoveRelativesMenu = editortest::EditorProgram;

QStringList removeEntryNames(QMenu *menu)
{
    QStringList names;
    for (QAction *a : menu->actions())
        if (a->data().isValid())
            names.append(a->objectName());
    return names;
}

// Opens the remove menu from the focused remove button with the space key.
QMenu *openRemoveMenuByKeyboard(TEingabeForm *e)
{
    e->BasicPersonsDelButton->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), e->BasicPersonsDelButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    EXPECT_EQ(menu, e->PopupMenuDelVerwandte);
    return menu;
}

TEST_F(RemoveRelativesMenu, FilledWhenOpenedAndRemovesTheChosenRelativeByKeyboard)
{
    ShowMainWindow();
    TPerson *kurt = OpenGedcomText(KurtAndPaul.c_str(), "@I1@");
    ASSERT_TRUE(kurt);
    TScriptedMessageBoxes boxes{IDYES}; // yes to the removal of the son
    EditFromNavigator(kurt, 1, [&](TEingabeForm *e) {
        ASSERT_TRUE(e->BasicPersonsDelButton->isVisible());
        EXPECT_EQ(e->PopupMenuDelVerwandte->actions().size(), 1) << "only the title before it opens";
        QMenu *menu = openRemoveMenuByKeyboard(e);
        ASSERT_TRUE(menu);
        EXPECT_EQ(removeEntryNames(menu).join(u' ').toStdString(),
                  "DelRelative_76_0 DelRelative_78_0 DelRelative_2_0 DelRelative_0_0");
        EXPECT_TRUE(menu->actions().last()->text().endsWith(QStringLiteral("Alt, Paul")))
            << menu->actions().last()->text().toStdString();
        for (int i = 0; i < 8 && menu->activeAction() != menu->actions().last(); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(kurt->GetChildCount(), 0);
        menu = openRemoveMenuByKeyboard(e);
        ASSERT_TRUE(menu);
        // Maria stays: a partner without children can still go.
        EXPECT_EQ(removeEntryNames(menu).join(u' ').toStdString(),
                  "DelRelative_76_0 DelRelative_78_0 DelRelative_2_0");
        QTest::keyClick(menu, Qt::Key_Escape);
    });
}
} // namespace
