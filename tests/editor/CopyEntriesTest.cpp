// Copying a medium or a source citation of the person editor to other facts and persons: the
// copy dialog's lists and ticks, the family rule, shared media records, duplicated citations,
// copies that move an entry off the person's own record, and the message for a target that
// holds the entry already.
#include "EditorTestSupport.h"

#include "editor/CopyDataForm.h"
#include "editor/EingabeForm.h"
#include "editor/EntryCopy.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "editor/PersonMediaPage.h"
#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using editortest::WhenShown;

namespace
{
/// Ticks the lines of the list whose text starts with one of the beginnings.
void tick(QListWidget *list, const QStringList &beginnings)
{
    // The text may stand anywhere in a line, so "Karl" finds the line that begins with the
    // father's label. Ticks already set stay, as nothing is unticked here.
    for (int i = 0; i < list->count(); ++i)
        for (const QString &b : beginnings)
            if (list->item(i)->text().contains(b))
                list->item(i)->setCheckState(Qt::Checked);
}

QStringList lines(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

/// Answers the next copy dialog: ticks the persons and facts containing the texts, then OK.
void answerCopyDialog(const QStringList &persons, const QStringList &facts = {})
{
    // Must be called before the click that opens the dialog. The lists are captured by value
    // because the lambda runs after this function has returned.
    WhenShown<TCopyDataForm>([persons, facts](TCopyDataForm *d) {
        tick(d->PersonsListBox, persons);
        tick(d->FactsListBox, facts);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
}

/// An embedded picture in the older form: OBJE with FILE and TITL beside each other.
TMyData *embeddedPicture(TMyData *owner, const QString &file, const QString &title)
{
    TMyData *obje = owner->AddValueAt("OBJE", QString());
    obje->AddValueAt("FILE", file);
    // The title is a sibling of FILE here; in the record made from such a picture it is found
    // below FILE, as FILE.TITL.
    obje->AddValueAt("TITL", title);
    return obje;
}

// Hans with his parents Karl and Maria, his sister Lisa and his wife Eva.
class CopyEntries : public editortest::CatalogueFamily
{
protected:
    // Lisa and Hans are added to both parents, which makes them siblings in the dialog's list. The
    // MARR fact is left without a DATE, and a test below relies on that.
    CopyEntries()
    {
        karl = Person("Karl", "Berger");
        maria = Person("Maria", "Berger", SexFemale);
        hans = Person("Hans", "Berger");
        lisa = Person("Lisa", "Berger", SexFemale);
        eva = Person("Eva", "Kurz", SexFemale);
        parents = Marry(karl, maria);
        for (TPerson *child : {hans, lisa}) {
            karl->AddChild(child);
            maria->AddChild(child);
        }
        marriage = Marry(hans, eva);
        marr = marriage->AddValueAt("MARR", QString());
        chr = hans->GetIndiNode()->AddValueAt("CHR", QString());
        chr->AddValueAt("DATE", QStringLiteral("1901"));
        birt = hans->GetIndiNode()->AddValueAt("BIRT", QString());
        birt->AddValueAt("DATE", QStringLiteral("1900"));
        // Option 1 puts one copy for a ticked couple into its family record. Tests that go through
        // answerCopyDialog never touch the radio buttons, so this setting decides for them.
        Settings().Allgemein.CopyPersonOption = 1;
    }
    TPerson *karl, *maria, *hans, *lisa, *eva;
    // parents and marriage are family records; marr lies inside marriage, while chr and birt lie
    // in Hans's own record.
    TMyData *parents, *marriage, *marr, *chr, *birt;
};
} // namespace

TEST_F(CopyEntries, TheDialogListsRelativesAndOtherFactsAndUnticksThePartnerOfAFamilyFact)
{
    TCopyDataForm dialog;
    dialog.FillTargets(0, hans, chr);
    const auto label = [](const char *key) { return UpperFirstChar(GetLangText(key)); };
    // The comparison covers the order too: father, mother, sibling, partner. That order is why Eva
    // is item 3 at the end of this test.
    EXPECT_EQ(lines(dialog.PersonsListBox),
              QStringList({label("Father") + QStringLiteral(": ") + karl->GetPrimaryName(),
                           label("Mother") + QStringLiteral(": ") + maria->GetPrimaryName(),
                           label("SiblingSingular") + QStringLiteral(": ") + lisa->GetPrimaryName(),
                           label("PartnerSingular") + QStringLiteral(": ") + eva->GetPrimaryName()}));
    // Collects the fact behind each line, in line order, so that facts are compared as nodes and
    // not by translated text, and an index in this list is also a row of the list box.
    QList<TMyData *> facts;
    for (int i = 0; i < dialog.FactsListBox->count(); ++i)
        facts << CopyLineFact(dialog.FactsListBox->item(i));
    EXPECT_TRUE(facts.contains(birt));
    EXPECT_TRUE(facts.contains(marr)) << "the family's facts are listed too";
    EXPECT_FALSE(facts.contains(chr)) << "the entry's own fact is left out";
    // Nothing is ticked yet, so there is no target to copy to.
    EXPECT_FALSE(dialog.OK->isEnabled());
    tick(dialog.PersonsListBox, {eva->GetPrimaryName()});
    EXPECT_TRUE(dialog.OK->isEnabled()) << "a person alone is enough";
    dialog.FactsListBox->item(facts.indexOf(marr))->setCheckState(Qt::Checked);
    // Eva and the marriage fact are both ticked now. OKClick takes the tick off Eva, because the
    // marriage belongs to the family she shares with Hans.
    dialog.OKClick();
    EXPECT_EQ(dialog.PersonsListBox->item(3)->checkState(), Qt::Unchecked)
        << "the marriage fact reaches Eva's family already";
}

TEST_F(CopyEntries, TheFamilyRuleGivesACoupleOneCopyOrEachPersonItsOwn)
{
    // holders are the records that must get a link to the entry, without those that must not.
    struct Case {
        int option;
        QStringList ticked;
        QList<TMyData *> holders, without;
    };
    // The cases share one fixture and nothing is removed between them. The link count at the end
    // of the loop holds because no holder occurs twice: the marriage, the parents' family, Karl
    // and Maria, then Eva. A new case needs holders not used before.
    const QList<Case> cases = {
        {1, {QStringLiteral("Eva")}, {marriage}, {eva->GetIndiNode()}},
        {1,
         {QStringLiteral("Karl"), QStringLiteral("Maria")},
         {parents},
         {karl->GetIndiNode(), maria->GetIndiNode()}},
        {0,
         {QStringLiteral("Karl"), QStringLiteral("Maria")},
         {karl->GetIndiNode(), maria->GetIndiNode()},
         {parents}},
        {0, {QStringLiteral("Eva")}, {eva->GetIndiNode()}, {marriage}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets its own entry and file, from /bilder/1.jpg to /bilder/4.jpg. The trace
        // above is taken before the increment, so it reads 0 to 3.
        TMyData *entry = MakeMediaEntryRecord(
            embeddedPicture(chr, QStringLiteral("/bilder/%1.jpg").arg(++n), QStringLiteral("Bild")));
        TCopyDataForm dialog;
        dialog.FillTargets(0, hans, chr);
        (c.option == 1 ? dialog.CopyToFamily : dialog.CopyToPerson)->setChecked(true);
        tick(dialog.PersonsListBox, c.ticked);
        dialog.OKClick();
        // True is expected for the first case alone, where ticking Eva under the family rule leads
        // to the marriage of Hans himself. The parents' family and the persons' own records give
        // false.
        EXPECT_EQ(CopyEntryToTargets(dialog, entry, false, QString()),
                  c.ticked.contains(QStringLiteral("Eva")) && c.option == 1);
        for (TMyData *holder : c.holders)
            EXPECT_EQ(holder->FindChildWithValue("OBJE", entry->GetValue()) != nullptr, true);
        // Looks for this entry's link, not for any OBJE: the parents' family still holds the link
        // of the second case when the third requires it to go without the new one.
        for (TMyData *other : c.without)
            EXPECT_EQ(other->FindChildWithValue("OBJE", entry->GetValue()), nullptr);
        int links = 0;
        for (TMyData *holder : c.holders)
            links += CountChildrenWithTag(holder, "OBJE");
        EXPECT_EQ(links, int(c.holders.size())) << "one link each";
    }
}

// Three rounds on the same picture: a cancelled dialog, a copy to Karl, and the same copy again.
// Each round builds on the state the one before left behind.
TEST_F(CopyEntries, ABaptismPictureCopiedToTheFatherIsSharedAndAFurtherCopyIsReported)
{
    embeddedPicture(chr, QStringLiteral("/bilder/taufe.jpg"), QStringLiteral("Taufe"));
    TFactPanel *panel = Open(hans);
    panel->SelectFact(chr);
    panel->PageControl->setCurrentWidget(panel->PicTab);
    ASSERT_TRUE(panel->FactMedia->PicCopy->isVisible());
    WhenShown<TCopyDataForm>([](TCopyDataForm *d) { QTest::mouseClick(d->Abbruch, Qt::LeftButton); });
    QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
    // The embedded picture may become a record only once the dialog is confirmed, so after Cancel
    // it is still embedded, Karl has nothing and no record @O1@ exists.
    EXPECT_FALSE(chr->FindChild("OBJE")->ValueIsXref()) << "Cancel changes nothing";
    EXPECT_FALSE(karl->GetIndiNode()->HasChild("OBJE"));
    EXPECT_EQ(db.FindRecord("OBJE", QByteArrayView("@O1@")), nullptr);

    answerCopyDialog({QStringLiteral("Karl")});
    QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
    // Copying replaced the embedded picture by a link to a new record. Karl's link must have the
    // same value, so that both point to one record instead of two copies of the file data.
    const TMyData *link = chr->FindChild("OBJE");
    ASSERT_TRUE(link->ValueIsXref());
    const TMyData *record = db.FindRecord("OBJE", link->GetValue().trimmed());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetValueAt("FILE"), QStringLiteral("/bilder/taufe.jpg"));
    EXPECT_EQ(record->GetValueAt("FILE.TITL"), QStringLiteral("Taufe")) << "the record form of the title";
    EXPECT_FALSE(link->HasChild("FILE"));
    EXPECT_EQ(karl->GetIndiNode()->FindChild("OBJE")->GetValue(), link->GetValue());
    // Karl is not the person open in the editor, yet his record changed and so must carry a change
    // date.
    EXPECT_FALSE(karl->GetValueAt("CHAN.DATE").isEmpty());
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_EQ(panel->FactMedia->Count(), 1) << "the baptism keeps its picture";

    // Set up after the first copy, so the one message counted belongs to the repeated copy.
    TScriptedMessageBoxes boxes;
    answerCopyDialog({QStringLiteral("Karl")});
    QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    // The message names the target just as the dialog's line does, after a blank line.
    EXPECT_EQ(boxes.LastText(), GetLangText("AlreadyExisting") + QStringLiteral("\n\n") +
                                    UpperFirstChar(GetLangText("Father")) + QStringLiteral(": ") +
                                    karl->GetPrimaryName());
    EXPECT_EQ(CountChildrenWithTag(karl->GetIndiNode(), "OBJE"), 1);
}

// The first copy ticks both parents and lands in their family record. The second ticks Karl alone,
// whose own record holds no link, so the message can come only from looking at his family as well.
TEST_F(CopyEntries, APersonWhoseFamilyHoldsTheEntryIsReportedAsHavingIt)
{
    embeddedPicture(chr, QStringLiteral("/bilder/taufe.jpg"), QStringLiteral("Taufe"));
    TFactPanel *panel = Open(hans);
    panel->SelectFact(chr);
    panel->PageControl->setCurrentWidget(panel->PicTab);
    answerCopyDialog({QStringLiteral("Karl"), QStringLiteral("Maria")});
    QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
    ASSERT_TRUE(parents->HasChild("OBJE")) << "the parents as a couple got one copy";
    TScriptedMessageBoxes boxes;
    answerCopyDialog({QStringLiteral("Karl")});
    QTest::mouseClick(panel->FactMedia->PicCopy, Qt::LeftButton);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().startsWith(GetLangText("AlreadyExisting")));
    EXPECT_FALSE(karl->GetIndiNode()->HasChild("OBJE"));
}

// The picture starts on Hans's own record, not on a fact, and is copied from the person's media
// page.
TEST_F(CopyEntries, APictureOfThePersonCopiedToItsMarriageMovesThereWithItsDate)
{
    TMyData *picture =
        embeddedPicture(hans->GetIndiNode(), QStringLiteral("/bilder/paar.jpg"), QStringLiteral("Paar"));
    picture->AddValueAt("_DATE", QStringLiteral("1925"));
    Open(hans);
    TEingabeForm &e = Editor();
    e.PageControlMain->setCurrentIndex(PageMedia);
    TMediaPage *media = e.PersonMedia->Media;
    ASSERT_EQ(media->Count(), 1);
    // No person is ticked; "Eva" is looked for among the facts, where the marriage's line contains
    // her name.
    answerCopyDialog({}, {QStringLiteral("Eva")});
    QTest::mouseClick(media->PicCopy, Qt::LeftButton);
    const TMyData *link = marr->FindChild("OBJE");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->ValueIsXref());
    // The marriage had no DATE before, so 1925 comes from the picture's _DATE.
    EXPECT_EQ(marr->GetValueAt("DATE"), QStringLiteral("1925")) << "the picture's date dates the marriage";
    EXPECT_FALSE(hans->GetIndiNode()->HasChild("OBJE")) << "a copy into the own marriage is a move";
    EXPECT_EQ(media->Count(), 0);
    // The link belongs to the MARR event, not directly to the family record around it.
    EXPECT_FALSE(marriage->HasChild("OBJE"));
}

// The citation starts as plain text. Copying splits it: its value becomes the record's TITL and
// its TEXT moves along, while QUAY rates this one use of the source and stays with the citation.
TEST_F(CopyEntries, ACitationIsCopiedWholeAfterTheTextCitationBecameASourceRecord)
{
    TMyData *citation = birt->AddValueAt("SOUR", QStringLiteral("Taufbuch Altdorf"));
    citation->AddValueAt("TEXT", QStringLiteral("Johannes, Sohn des Karl"));
    citation->AddValueAt("QUAY", QStringLiteral("2"));
    TFactPanel *panel = Open(hans);
    panel->SelectFact(birt);
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    ASSERT_TRUE(panel->FactSourceCopy->isVisible());
    answerCopyDialog({QStringLiteral("Lisa")});
    QTest::mouseClick(panel->FactSourceCopy, Qt::LeftButton);
    // The node is changed in place, so the pointer taken before the copy still names the citation,
    // which now holds a link.
    ASSERT_TRUE(citation->ValueIsXref());
    const TMyData *source = db.FindRecord("SOUR", citation->GetValue().trimmed());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetValueAt("TITL"), QStringLiteral("Taufbuch Altdorf"));
    EXPECT_EQ(source->GetValueAt("TEXT"), QStringLiteral("Johannes, Sohn des Karl"));
    // Lisa was ticked as a person and no fact was, so the copy stands directly on her record.
    const TMyData *copy = lisa->GetIndiNode()->FindChild("SOUR");
    ASSERT_TRUE(copy);
    // Equal values mean that both citations point to the same source record.
    EXPECT_EQ(copy->GetValue(), citation->GetValue());
    EXPECT_EQ(copy->GetValueAt("QUAY"), QStringLiteral("2")) << "the quality stays on both citations";
    EXPECT_EQ(citation->GetValueAt("QUAY"), QStringLiteral("2"));
}
