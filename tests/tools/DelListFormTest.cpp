// The question before entries are deleted: sorted entries, their count, and No as the answer
// of Escape.
#include "tools/DelListForm.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Both rounds run on the same form object, so the second also shows that the count is taken
// afresh: 2 entries, then 1.
TEST(DelListForm, ShowsTheSortedEntriesWithTheirCountAndAnswers)
{
    TDelListForm form;
    form._List->addItems({QStringLiteral("Zell"), QStringLiteral("Aach")});
    form._List->findItems(QStringLiteral("Zell"), Qt::MatchExactly).first()->setData(Qt::UserRole, 7);
    // Queued before Execute because that call blocks; the zero timer fires inside its event loop.
    QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.Execute(), IDNO);
    EXPECT_EQ(form._List->item(0)->text(), QStringLiteral("Aach"));
    // The 7 was set on "Zell" before sorting, so item data must move with its text.
    EXPECT_EQ(form._List->item(1)->data(Qt::UserRole).toInt(), 7);
    EXPECT_EQ(form._Entries->text(), FormatLangTextInt("XEntries", 2));

    delete form._List->takeItem(0);
    QTimer::singleShot(0, &form, [&form] { form.ButtonYes->click(); });
    EXPECT_EQ(form.Execute(), IDYES);
    EXPECT_EQ(form._Entries->text(), GetLangText("1Entry"));
    EXPECT_TRUE(form.ButtonNo->isDefault());
}
