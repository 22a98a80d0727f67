// The choice of one person among several: entries sorted with life dates, one tick that moves
// like a radio button, OK with and without a choice, Cancel keeping the last choice, couples.
#include "mainwindow/AuswahlPersonForm.h"
#include "mainwindow/ProgramFamily.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "foundation/MessageBox.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

namespace
{
// Drives the person choice dialog with three people: Adam and Berta, who are partners, and Carl,
// the only one with a birth year. Tests fill the list through AddPerson, then either query it
// directly or run the modal dialog through showAnd, which does its step and clicks a button from
// inside the dialog's own event loop. The people hang on the global CurrentFamily(), so the
// constructor starts with an empty chain and the destructor closes the family data again.
class AuswahlPersonFormTest : public ::testing::Test
{
protected:
    AuswahlPersonFormTest()
    {
        CurrentFamily().PersonChainHead = nullptr;
        LoadLangConstants(QStringLiteral("English"));
        adam = person("Adam", "Alt");
        berta = person("Berta", "Bach", SexFemale);
        carl = person("Carl", "Cramer");
        carl->SetBirthDate(QStringLiteral("1901"));
        // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be
        // used in a constructor. The link is set from Adam's side only.
        EXPECT_TRUE(adam->SetPartner(0, berta));
    }
    ~AuswahlPersonFormTest() override
    {
        ClearLangConstants();
        CloseFamilyData(CurrentFamily());
    }
    TPerson *person(const char *given, const char *surname, TSexCode sex = SexMale)
    {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QString::fromUtf8(surname));
        p->SetSex(sex);
        AppendPersonToChain(CurrentFamily(), p);
        return p;
    }
    QStringList ticked() const
    {
        QStringList names;
        for (int i = 0; i < form.PersonenListe->count(); ++i)
            if (form.PersonenListe->item(i)->checkState() == Qt::Checked)
                names.append(form.PersonAt(i)->GetGivenNames());
        return names;
    }
    /// Runs the step once the dialog shows, then closes it with the button.
    void showAnd(const std::function<void()> &step, QPushButton *button)
    {
        // Queued before exec(), which blocks until the dialog closes; the timer fires once the
        // dialog's event loop runs. A failed ASSERT inside the step leaves only the step, so the
        // button is still clicked and exec() returns.
        QTimer::singleShot(0, &form, [=] {
            step();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        form.exec();
    }
    TProgramDatabase db;
    TPerson *adam, *berta, *carl;
    TAuswahlPersonForm form;
};
} // namespace

TEST_F(AuswahlPersonFormTest, ListsEachPersonOnceSortedAndProposesTheLast)
{
    // Five calls give three rows: the second berta and the null pointer add none. The cast gives
    // the braced list a single element type, which a bare nullptr would prevent.
    for (TPerson *p : {berta, adam, carl, berta, static_cast<TPerson *>(nullptr)})
        form.AddPerson(p);
    ASSERT_EQ(form.PersonenListe->count(), 3);
    EXPECT_EQ(form.PersonAt(0), adam);
    EXPECT_EQ(form.PersonenListe->item(2)->text(),
              carl->GetFullNameSurnameFirst() + QStringLiteral(" [1901]"))
        << form.PersonenListe->item(2)->text().toStdString();
    EXPECT_EQ(form.PersonenListe->item(0)->text(), adam->GetFullNameSurnameFirst());
    showAnd(
        [&] {
            EXPECT_EQ(ticked(), QStringList{"Carl"});
            // A click moves the one tick.
            form.PersonenListeClick(form.PersonenListe->item(0));
            EXPECT_EQ(ticked(), QStringList{"Adam"});
        },
        form.OK);
    EXPECT_EQ(form.ChosenPerson, adam);
    // Closing empties the list; Cancel keeps the person of the last OK.
    EXPECT_EQ(form.PersonenListe->count(), 0);
    // Adam is not in this second list at all, so finding him in ChosenPerson afterwards shows that
    // Cancel leaves the field untouched.
    form.AddPerson(berta);
    form.AddPerson(carl);
    showAnd([] {}, form.Abbruch);
    EXPECT_EQ(form.ChosenPerson, adam);
}

TEST_F(AuswahlPersonFormTest, OkWithoutATickAsksForAChoice)
{
    form.AddPerson(adam);
    form.AddPerson(carl);
    TScriptedMessageBoxes boxes{IDOK};
    showAnd(
        [&] {
            // Row 1 is Carl, after Adam in the sorted list. With his tick removed no row is
            // ticked, so OKClick shows the message and the dialog stays open until Abbruch closes
            // it.
            form.PersonenListe->item(1)->setCheckState(Qt::Unchecked);
            form.OKClick();
            EXPECT_TRUE(form.isVisible());
        },
        form.Abbruch);
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoPersonChoosen")});
    EXPECT_EQ(form.ChosenPerson, nullptr);
}

TEST_F(AuswahlPersonFormTest, ACoupleIsExactlyTwoPartners)
{
    const struct {
        QList<TPerson *> persons;
        bool couple;
    } cases[] = {{{adam, berta}, true},
                 {{berta, adam}, true},
                 {{adam, carl}, false},
                 {{adam}, false},
                 {{adam, berta, carl}, false}};
    for (const auto &c : cases) {
        // The form is shared by all cases, so the list is emptied first; otherwise Carl in the
        // third case would join the two people of the second. The last case contains a couple and
        // still fails, because a third person is listed.
        form.FormClose();
        for (TPerson *p : c.persons)
            form.AddPerson(p);
        EXPECT_EQ(form.IsCouple(), c.couple) << c.persons.size();
    }
}

