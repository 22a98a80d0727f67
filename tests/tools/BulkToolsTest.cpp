// The bulk tools through the main window: data clean-up, family sort, islands, the common
// ancestor and the change history.
#include "BulkToolsFixture.h"

#include "common/ProgressCaptions.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/ChangeHistory.h"
#include "model/Islands.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "tools/DatenangleicherForm.h"
#include "tools/FamilySortForm.h"
#include "tools/GLoeschenForm.h"
#include "tools/GemVorfahrForm.h"
#include "tools/HistorieForm.h"
#include "tools/InselnForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <map>
#include <numeric>

using wzhtest::OnceShown;

namespace
{

/// The record of the person as GEDCOM lines, for comparing before and after.
QString recordText(const TMyData *node, int level = 0)
{
    // One line per node in the form "level tag value", for example "1 NAME Hans /VON DER HEIDE/",
    // followed by the lines of its children one level deeper.
    QString text =
        QString::number(level) + u' ' + QString::fromLatin1(node->GetTag()) + u' ' + node->GetValue() + u'\n';
    // A child may be null; it is then left out.
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (const TMyData *child = node->GetChild(i))
            text += recordText(child, level + 1);
    return text;
}

// Joins the persons in chain order, so a changed order shows up as a difference too. Records that
// are not persons, such as a source, are not in the text.
QString allPersons()
{
    QString text;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        text += recordText(p->GetIndiNode());
    return text;
}

// Hans is in capitals throughout, Anna and Ian are in mixed case. Ian also has one comma in his
// nickname and one in a citation's page, which must fare differently. Otto has no surname. Only
// Ian and Otto carry a change stamp, so a stamp found later on Hans or Anna is a new one.
const char *const kNames =
    "0 @I1@ INDI\n1 NAME Hans /VON DER HEIDE/\n2 GIVN Hans\n2 SURN VON DER HEIDE\n"
    "0 @I2@ INDI\n1 NAME Anna /Weiß/\n2 GIVN Anna\n2 SURN Weiß\n"
    "0 @I3@ INDI\n1 NAME Ian /McDonald/\n2 GIVN Ian\n2 SURN McDonald\n2 NICK Big, Mac\n"
    "2 SOUR @S1@\n3 PAGE 12, 13\n1 CHAN\n2 DATE 1 JAN 2000\n"
    "0 @I4@ INDI\n1 NAME Otto\n2 GIVN Otto\n1 CHAN\n2 DATE 2 FEB 2001\n"
    "0 @S1@ SOUR\n1 TITL Kirchenbuch";

} // namespace

TEST_F(BulkToolsTest, DataCleanupRewritesOnlyWhatItShouldAndStampsOnlyChangedPersons)
{
    Open(kNames);
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("Datenangleichen")->isEnabled());
    ASSERT_TRUE(form->Item("TBAngleichen")->isEnabled());
    const QString before = allPersons();
    const QString ianStamp = Person("@I3@")->GetValueAt("CHAN.DATE");
    const QString ottoStamp = Person("@I4@")->GetValueAt("CHAN.DATE");

    // Cancel: nothing changes, not even the stored choice.
    const TDataCleanupSettings keptChoice = Settings().Datenangleicher;
    // The command runs the dialog modally and returns only when it is closed. The steps for the
    // dialog are therefore registered before the trigger and run once the window is shown.
    OnceShown<TDatenangleicherForm>([](TDatenangleicherForm *dialog) {
        // Flips one box before cancelling; if Cancel stored the choice all the same, the
        // comparison with `keptChoice` would fail.
        dialog->RemoveNameCommas->setChecked(!dialog->RemoveNameCommas->isChecked());
        dialog->Abbruch->click();
    });
    form->Item("Datenangleichen")->trigger();
    EXPECT_EQ(allPersons(), before);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(Settings().Datenangleicher, keptChoice);

    struct Case {
        const char *name;
        bool capitals; ///< "nur Großschreibung", else "Groß-/Kleinschreibung"
        std::map<QByteArray, QString> surnames;
    };
    // The cases run one after the other on the same family, so "capitals" starts from the result
    // of "words". Hans goes from capitals to "Von Der Heide", while the mixed "McDonald" stays
    // until capitals are asked for. The ß has no capital here: "Weiß" becomes "WEIß".
    const Case cases[] = {
        {"words",
         false,
         {{"@I1@", QStringLiteral("Von Der Heide")},
          {"@I2@", QStringLiteral("Weiß")},
          {"@I3@", QStringLiteral("McDonald")}}},
        {"capitals", true, {{"@I2@", QStringLiteral("WEIß")}, {"@I3@", QStringLiteral("MCDONALD")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnceShown<TDatenangleicherForm>([&c](TDatenangleicherForm *dialog) {
            dialog->TrimFields->setChecked(true);
            dialog->RepairDateFields->setChecked(false);
            dialog->RemoveNameCommas->setChecked(true);
            dialog->GebnameLassen->SetChecked(true);
            (c.capitals ? dialog->GebnameGross : dialog->GebnameGrossKlein)->setChecked(true);
            dialog->OK->click();
        });
        form->Item("Datenangleichen")->trigger();
        for (const auto &[xref, surname] : c.surnames)
            EXPECT_EQ(Person(xref.constData())->GetSurname(), surname) << xref.constData();
    }
    // OK stores the choice, and what is left is that of the last case, capitals.
    EXPECT_EQ(Settings().Datenangleicher.Geburtsnamen, 3);
    TPerson *ian = Person("@I3@");
    // Commas go from the name's pieces, never from a citation below the name.
    EXPECT_FALSE(ian->GetValueAt("NAME.NICK").contains(u','));
    EXPECT_EQ(ian->GetIndiNode()->FindChild("NAME")->FindChild("SOUR")->FindChild("PAGE")->GetValue(),
              QStringLiteral("12, 13"));
    // Ian was changed, so his stamp from the file, 1 JAN 2000, has to give way to a new one.
    EXPECT_NE(ian->GetValueAt("CHAN.DATE"), ianStamp);
    // Otto, without a surname, had nothing to change: his stamp stays.
    EXPECT_EQ(Person("@I4@")->GetValueAt("CHAN.DATE"), ottoStamp);
    // Hans came without a CHAN record, so a date found here was created by the clean-up.
    EXPECT_FALSE(Person("@I1@")->GetValueAt("CHAN.DATE").isEmpty());
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

TEST_F(BulkToolsTest, DataCleanupEndsBySayingHowManyPersonsItChanged)
{
    // Runs the clean-up once with the given surname choice and returns the texts of the message
    // boxes it raised.
    const auto cleanUp = [this](bool capitals) {
        OnceShown<TDatenangleicherForm>([capitals](TDatenangleicherForm *dialog) {
            dialog->TrimFields->setChecked(true);
            dialog->RepairDateFields->setChecked(false);
            dialog->RemoveNameCommas->setChecked(true);
            dialog->GebnameLassen->SetChecked(true);
            (capitals ? dialog->GebnameGross : dialog->GebnameGrossKlein)->setChecked(true);
            dialog->OK->click();
        });
        // Lives for this run only, so Texts() holds no box of an earlier one. Joined with "|", a
        // second box would lengthen the string and fail the comparison.
        TScriptedMessageBoxes boxes;
        form->Item("Datenangleichen")->trigger();
        return boxes.Texts().join(u'|');
    };
    struct TCase {
        const char *language, *two, *none, *one;
    };
    const TCase cases[] = {
        {"German", "Die Daten sind angeglichen: 2 Personen wurden geändert.",
         "Die Daten sind angeglichen: Keine Person musste geändert werden.",
         "Die Daten sind angeglichen: 1 Person wurde geändert."},
        {"English", "The data are tidied: 2 persons were changed.",
         "The data are tidied: no person needed a change.", "The data are tidied: 1 person was changed."},
    };
    // Remembers the loaded language. An empty name means that none was loaded, and the end of the
    // test then clears the constants instead of loading some.
    const QString before = LoadedConstantsLanguage();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.language);
        LoadLangConstants(QString::fromLatin1(c.language));
        // In capitals Anna's and Ian's surnames change; Hans's is in capitals already.
        Open(kNames);
        // Ian changes in two places, surname and nickname, but counts as one person; with Anna
        // that makes two.
        EXPECT_EQ(cleanUp(true), QString::fromUtf8(c.two));
        // The same choice on the data just tidied finds the surnames in capitals and the commas
        // gone, so the count is none.
        EXPECT_EQ(cleanUp(true), QString::fromUtf8(c.none));
        // With a single person the notice needs its own singular sentence. Here the words choice
        // is used, because capitals would leave this surname as it is.
        Open("0 @I1@ INDI\n1 NAME Hans /VON DER HEIDE/\n2 GIVN Hans\n2 SURN VON DER HEIDE");
        EXPECT_EQ(cleanUp(false), QString::fromUtf8(c.one));
    }
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}

TEST(SurnameCase, CapitalsKeepEveryLetterAndWordsLeaveMixedNames)
{
    // Capitals must keep ß as one letter, where Unicode's full upper-case mapping gives SS. The
    // words mode rewrites a name that is wholly in capitals or wholly in small letters, also after
    // a hyphen. A name that already mixes both, such as "McDonald" or "de la Cruz", is left as
    // written.
    struct Case {
        const char *in;
        TSurnameCase mode;
        const char *out;
    } cases[] = {
        {"Weiß", TSurnameCase::UpperCase, "WEIß"},
        {"straße", TSurnameCase::UpperCase, "STRAßE"},
        {"VON DER HEIDE", TSurnameCase::CapitalisedWords, "Von Der Heide"},
        {"müller-lüdenscheidt", TSurnameCase::CapitalisedWords, "Müller-Lüdenscheidt"},
        {"McDonald", TSurnameCase::CapitalisedWords, "McDonald"},
        {"de la Cruz", TSurnameCase::CapitalisedWords, "de la Cruz"},
        {"Weiß", TSurnameCase::Unchanged, "Weiß"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SurnameInCase(QString::fromUtf8(c.in), c.mode), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(BulkToolsTest, FamilySortOrdersDatedFamiliesAndLeavesUndatedOnesInPlace)
{
    // Karl's families are listed as F1, F2, F3 with the marriage years 1920, none and 1910, so the
    // dated ones are in the wrong order around an undated one.
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1920\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n"
         "0 @F3@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1910");
    const TFamilySortSettings kept = Settings().Sort;
    const bool keptInfo = Settings().Allgemein.EndOfSortInfo;
    // With the notice on, the sort would end in a window that waits for a click.
    Settings().Allgemein.EndOfSortInfo = false;
    // Reads the order of the families from the person's own links, which is what the sort of
    // partners rearranges.
    auto families = [this] {
        QStringList xrefs;
        TPerson *karl = Person("@I1@");
        for (int i = 0; i < karl->GetFamilyCount(); ++i)
            xrefs << QString::fromLatin1(karl->GetFamily(i)->GetXref());
        return xrefs;
    };
    // Cancel: no sort, no change of the choice.
    OnceShown<TFamilySortForm>([](TFamilySortForm *dialog) {
        dialog->cbSortPartners->setChecked(!dialog->cbSortPartners->isChecked());
        dialog->Abbruch->click();
    });
    form->Item("BearbeitenFamiliesortieren")->trigger();
    EXPECT_EQ(families(), (QStringList{"@F1@", "@F2@", "@F3@"}));
    EXPECT_EQ(Settings().Sort, kept);

    TScriptedMessageBoxes boxes;
    OnceShown<TFamilySortForm>([](TFamilySortForm *dialog) {
        dialog->cbSortPartners->setChecked(true);
        dialog->cbSortChildren->setChecked(false);
        dialog->OK->click();
    });
    // A second command for the same sort, so that both ways to start it are covered.
    form->Item("TBSortieren")->trigger();
    // The dated families change places, 1910 before 1920, and the undated F2 keeps the middle
    // position.
    EXPECT_EQ(families(), (QStringList{"@F3@", "@F2@", "@F1@"}));
    EXPECT_FALSE(Settings().Sort.SortAllChildren);
    EXPECT_EQ(boxes.Count(), 0); // the end notice is switched off
    Settings().Sort = kept;
    Settings().Allgemein.EndOfSortInfo = keptInfo;
}

// The sort walks the family under the program's progress window, which closes at its end.
TEST_F(BulkToolsTest, TheSortShowsItsProgress)
{
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n0 @I2@ INDI\n1 NAME Anna /Berg/\n1 SEX F");
    const bool keptInfo = Settings().Allgemein.EndOfSortInfo;
    Settings().Allgemein.EndOfSortInfo = false;
    TScriptedMessageBoxes boxes;
    // Has to exist before the sort starts: when trigger() returns, the progress window is closed
    // and its captions could no longer be read.
    wzhtest::TCaptionRecorder progress;
    OnceShown<TFamilySortForm>([](TFamilySortForm *dialog) { dialog->OK->click(); });
    form->Item("BearbeitenFamiliesortieren")->trigger();
    EXPECT_TRUE(progress.Captions.contains(GetLangText("SortData")))
        << progress.Captions.join(u'|').toStdString();
    EXPECT_FALSE(ProgressForm().isVisible());
    Settings().Allgemein.EndOfSortInfo = keptInfo;
}

// The sort's closing notice has the box that switches it off; the answer is in the settings
// file at once, and the next sort ends without the notice.
TEST_F(BulkToolsTest, TheSortsClosingNoticeCanBeSwitchedOff)
{
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M");
    const bool keptInfo = Settings().Allgemein.EndOfSortInfo;
    // Starts with the notice switched on, whatever an earlier test or the defaults left behind.
    StoreShowAgainAnswer(TShowAgainFlag::EndOfSortInfo, true);
    TScriptedMessageBoxes boxes; // no plain box
    QString notice;
    bool boxOffered = false;
    OnceShown<TFamilySortForm>([&](TFamilySortForm *dialog) {
        // The notice opens after OK is clicked, while the sort command is still running. Its steps
        // are therefore registered from inside the first dialog's steps, before that click.
        OnceShown<TMsgBoxForm>([&](TMsgBoxForm *box) {
            notice = box->MessageText();
            // The box must be offered and ticked at first, because the next line unticks it to
            // switch the notice off.
            boxOffered = box->MsgOption->isVisible() && box->MsgOption->isChecked();
            box->MsgOption->setChecked(false);
            box->MsgBoxOK->click();
        });
        dialog->OK->click();
    });
    form->Item("BearbeitenFamiliesortieren")->trigger();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(notice.trimmed(), GetLangText("SortNothingChanged")) << "one person is in order";
    EXPECT_TRUE(boxOffered);
    EXPECT_FALSE(Settings().Allgemein.EndOfSortInfo);
    // The fallback is 1, so a 0 can only come from a value really written to the settings file.
    EXPECT_EQ(ReadIniInteger("Allgemein", "EndOfSortInfo", 1), 0);

    bool shownAgain = false;
    OnceShown<TFamilySortForm>([](TFamilySortForm *dialog) { dialog->OK->click(); });
    // If the notice came up again, this handler would note it and answer it without a window, so
    // the test would fail instead of waiting for a click.
    const auto before = SetMsgBoxFormHandler([&shownAgain](TMsgBoxForm &) {
        shownAgain = true;
        return IDOK;
    });
    form->Item("BearbeitenFamiliesortieren")->trigger();
    SetMsgBoxFormHandler(before);
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(boxes.Count(), 0);
    // Puts the earlier answer back by the same call that changed it, so that the settings file
    // agrees with the settings in memory.
    StoreShowAgainAnswer(TShowAgainFlag::EndOfSortInfo, keptInfo);
}

TEST_F(BulkToolsTest, IslandsListTheGroupsLargestFirstAndOpenAChosenMember)
{
    // A couple with a child; two persons on their own; a second couple.
    Open("0 @I1@ INDI\n1 NAME Solo /Eins/\n"
         "0 @I2@ INDI\n1 NAME Vater /Alt/\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Mutter /Alt/\n1 FAMS @F1@\n"
         "0 @I4@ INDI\n1 NAME Kind /Alt/\n1 FAMC @F1@\n"
         "0 @I5@ INDI\n1 NAME Solo /Zwei/\n"
         "0 @I6@ INDI\n1 NAME Mann /Paar/\n1 FAMS @F2@\n"
         "0 @I7@ INDI\n1 NAME Frau /Paar/\n1 FAMS @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I4@\n"
         "0 @F2@ FAM\n1 HUSB @I6@\n1 WIFE @I7@");
    const bool keptClosed = Settings().Allgemein.InselnGeschlosseneSuchgruppe;
    QStringList lines;
    QString count;
    int fills = -1;
    OnceShown<TInselnForm>([&](TInselnForm *window) {
        for (int i = 0; i < window->InselnListBox->count(); ++i)
            lines << window->InselnListBox->item(i)->text();
        count = window->_IsleCount->text();
        // Selecting the line already shown does not rebuild the member tree.
        fills = window->TreeFills;
        // Row 0 is the one shown when the window opens, so clicking it must not fill the tree.
        // `fills` first holds the counter's starting value and then the difference, which is
        // expected to be 0.
        window->InselnListBox->setCurrentRow(0);
        window->InselnListBoxClick();
        fills = window->TreeFills - fills;
        window->InselnListBox->setCurrentRow(1);
        // Ticking the box here lets the test see below that the choice reaches the settings.
        window->GeschlosseneGruppe->setChecked(true);
        QTreeWidgetItem *member = window->PersonsTree->topLevelItem(1);
        // Emits the tree's signal directly, which stands for a mouse click without needing the
        // item's position on the screen.
        window->PersonsTree->itemClicked(member, 0);
    });
    form->Item("InselnZeigen")->trigger();
    // The family with one child gives 3, the couple 2, and the two single persons 1 each. One
    // person has a text of its own instead of the counted one.
    EXPECT_EQ(lines, (QStringList{FormatLangTextCount("xPersonen", 3), FormatLangTextCount("xPersonen", 2),
                                  GetLangText("1Person"), GetLangText("1Person")}));
    EXPECT_EQ(count, QStringLiteral("4"));
    EXPECT_EQ(fills, 0);
    // The second group is the couple; its members sort by name: Paar, Frau before Paar, Mann.
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0]->GetXref(), QByteArray("@I6@"));
    EXPECT_EQ(CurrentFamily().CurrentPerson, Person("@I6@"));
    EXPECT_TRUE(Settings().Allgemein.InselnGeschlosseneSuchgruppe);
    // No person group may be left behind in the family when the window has done its work.
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
    Settings().Allgemein.InselnGeschlosseneSuchgruppe = keptClosed;
}

TEST_F(BulkToolsTest, IslandsOfALargeFileAgreeWithAUnionOfItsFamilies)
{
    const QString path = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    // The large sample is optional for this suite, so without it the test is skipped rather than
    // failed.
    if (wzhtest::gedcomDir().isEmpty() || !QFile::exists(path))
        GTEST_SKIP() << "large/Queen.ged is missing";
    SetFamilyDataChanged(false);
    {
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    // Independently: every family joins its partners and children.
    QHash<TPerson *, TPerson *> parent;
    // Finds the person who stands for p's group. On the way each visited person is linked to its
    // grandparent, which keeps the paths short in a large file. It relies on every person having
    // been entered as its own root first; one not entered would end up under null.
    std::function<TPerson *(TPerson *)> root = [&](TPerson *p) {
        while (parent[p] != p)
            p = parent[p] = parent[parent[p]];
        return p;
    };
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        parent[p] = p;
    const TRecordList *families = CurrentFamily().Database->GetRecordList("FAM");
    for (int i = 0; families && i < families->Count(); ++i) {
        const TMyData *family = families->At(i);
        TPerson *first = nullptr;
        for (int c = 0; family && c < family->GetChildCount(); ++c) {
            const TMyData *link = family->GetChild(c);
            // Only these three tags link a person to the family; other children of the record,
            // such as a marriage, are passed over.
            if (link->GetTag() != "HUSB" && link->GetTag() != "WIFE" && link->GetTag() != "CHIL")
                continue;
            TPerson *member = CurrentFamily().Database->FindPerson(QByteArrayView(link->GetValue().toLatin1()));
            // A link can name a person who has no record in the file; it joins nobody.
            if (!member)
                continue;
            // The first member found is the anchor that the others are joined to, so a family of
            // four takes three joins.
            if (!first)
                first = member;
            else
                parent[root(member)] = root(first);
        }
    }
    // Counts the persons under each root, which gives the size of each group.
    std::map<TPerson *, int> sizes;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        ++sizes[root(p)];
    QList<int> expected;
    for (const auto &[rootPerson, size] : sizes)
        expected << size;
    // Sorted largest first, the order in which FindIslands delivers its groups. Only sizes are
    // compared, so it does not matter which of two equally large groups comes first.
    std::sort(expected.begin(), expected.end(), std::greater<int>());

    QList<int> found;
    for (const TIsland &island : FindIslands(CurrentFamily()))
        found << island.Size;
    EXPECT_EQ(found, expected);
    // Guards against an empty agreement: two empty lists would be equal as well.
    EXPECT_GT(found.value(0), 1000);
}

TEST_F(BulkToolsTest, TheCommonAncestorWindowShowsBothLinesAndFoldsLongOnes)
{
    // Ten generations below Adam on the left (P1 .. P10), one on the right (Q1).
    QByteArray lines = "0 @A@ INDI\n1 NAME Adam /Ahn/\n1 SEX M\n1 FAMS @F0@\n";
    lines += "0 @Q1@ INDI\n1 NAME Quirin /Ahn/\n1 SEX F\n1 FAMC @F0@\n";
    // Round g writes the person Pg as a child of family F(g-1) and as the husband of Fg, whose
    // child is P(g+1). The ends are written outside the loop: F0 holds Adam with P1 and Q1, and
    // P10 has no family of his own.
    for (int g = 1; g <= 9; ++g) {
        lines += QStringLiteral("0 @P%1@ INDI\n1 NAME P%1 /Ahn/\n1 SEX M\n1 FAMC @F%2@\n1 FAMS @F%1@\n")
                     .arg(g)
                     .arg(g - 1)
                     .toLatin1();
        lines += QStringLiteral("0 @F%1@ FAM\n1 HUSB @P%1@\n1 CHIL @P%2@\n").arg(g).arg(g + 1).toLatin1();
    }
    lines += "0 @P10@ INDI\n1 NAME P10 /Ahn/\n1 SEX M\n1 FAMC @F9@\n";
    lines += "0 @F0@ FAM\n1 HUSB @A@\n1 CHIL @P1@\n1 CHIL @Q1@";
    Open(lines.constData());
    TPerson *a = Person("@P10@");
    TPerson *b = Person("@Q1@");
    const TCommonAncestor common = SearchNearestCommonAncestor(a, b);
    ASSERT_EQ(common.Ancestor, Person("@A@"));
    TGemVorfahrForm &window = GemVorfahrForm();
    window.SetPersons(a, b, common.Ancestor, common.Generations[0], common.Generations[1]);
    // Called directly, so that the panels are filled and can be read before the window is run
    // further down.
    window.FormShow();
    QStringList left;
    // A slot with a person gives that person's xref. The panel that stands for the folded
    // generations has no person, so its text is taken instead.
    for (int slot = 0; slot < TGemVorfahrForm::PanelsPerLine; ++slot)
        left << (window.Slots[slot] ? QString::fromLatin1(window.Slots[slot]->GetXref())
                                    : window.Panels[slot]->text());
    // Ten generations have to fit into eight panels: P1 to P3, one folded panel and P7 to P10. P4,
    // P5 and P6 are left out, hence the 3.
    const QString folded = QStringLiteral("... (") + FormatLangTextCount("XGenerationen", 3) + u')';
    EXPECT_EQ(left, (QStringList{"@P1@", "@P2@", "@P3@", folded, "@P7@", "@P8@", "@P9@", "@P10@"}));
    // The slots from 8 on belong to the right-hand line. It has only Q1, so slot 9 is empty.
    EXPECT_EQ(window.Slots[8], b);
    EXPECT_EQ(window.Slots[9], nullptr);
    EXPECT_TRUE(window.Tafel->isHidden());

    // A click on a panel makes that person the navigator's person.
    OnceShown<TGemVorfahrForm>([](TGemVorfahrForm *shown) { shown->Panels[1]->clicked(); });
    window.exec();
    EXPECT_EQ(window.ClickedPerson(), Person("@P2@"));
}

TEST_F(BulkToolsTest, TheCommonAncestorWindowFitsTheScreenAndShortensLongNamesAtTheirEnd)
{
    const QByteArray longName = "Edward Augustus Frederick William, Duke of Kent and Strathearn and Earl of Dublin";
    // Three long names, the father and his two children, so that the panels have more text than a
    // narrow screen can take.
    Open(("0 @A@ INDI\n1 NAME George William Frederick, King of the United Kingdom and of Hanover /Hanover/\n"
          "1 SEX M\n1 FAMS @F0@\n0 @B@ INDI\n1 NAME " + longName + " /Hanover/\n1 SEX M\n1 FAMC @F0@\n"
          "0 @C@ INDI\n1 NAME Augusta Sophia Charlotte Caroline, Princess of the United Kingdom /Hanover/\n"
          "1 SEX F\n1 FAMC @F0@\n0 @F0@ FAM\n1 HUSB @A@\n1 CHIL @B@\n1 CHIL @C@\n")
             .constData());
    const TCommonAncestor common = SearchNearestCommonAncestor(Person("@B@"), Person("@C@"));
    ASSERT_EQ(common.Ancestor, Person("@A@"));
    TGemVorfahrForm &window = GemVorfahrForm();
    window.SetPersons(Person("@B@"), Person("@C@"), common.Ancestor, common.Generations[0], common.Generations[1]);
    // Counts the panels examined. Without it the test would pass even if the loop below found none
    // with a long name.
    int checked = 0;
    // The checks run while the window is open, because widths and shortened texts are only settled
    // once it has been laid out.
    OnceShown<TGemVorfahrForm>([&checked](TGemVorfahrForm *shown) {
        const QRect screen = shown->screen()->availableGeometry();
        EXPECT_LE(shown->width(), screen.width());
        for (TGVPanel *panel : shown->findChildren<TGVPanel *>()) {
            // Panels with fewer than 20 characters cannot show whether a long name is shortened.
            if (panel->text().size() < 20)
                continue;
            ++checked;
            const QString drawn = panel->ShownText();
            // Whole, or its start with an ellipsis: never cut at both ends.
            EXPECT_TRUE(drawn == panel->text() ||
                        (drawn.endsWith(QChar(0x2026)) && panel->text().startsWith(drawn.chopped(1))))
                << drawn.toStdString();
            // Measured with the panel's own font, since the drawn text must fit between the
            // panel's margins.
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(drawn), panel->contentsRect().width());
        }
        shown->accept();
    });
    window.exec();
    EXPECT_EQ(checked, 3) << "the ancestor and both persons";
}

TEST(ChangeHistoryKeys, DateFormsGiveOneKey)
{
    // The key is year, month and day with fixed widths, so that comparing keys as text gives the
    // order in time. The format decides which number is the month: "1/5/2024" with "M/d/yyyy" is 5
    // January. English month names are read under any of the formats tried. A year alone is padded
    // on the left, "00002024", and so sorts before full dates.
    struct Case {
        const char *date;
        const char *format;
        const char *key;
    } cases[] = {
        {"5.1.2024", "dd.MM.yyyy", "20240105"},
        {"05.01.2024", "dd.MM.yyyy", "20240105"},
        {"05-01-2024", "dd.MM.yyyy", "20240105"},
        {"5 JAN 2024", "dd.MM.yyyy", "20240105"},
        {"15 DEC 1999", "MM/dd/yyyy", "19991215"},
        {"5/1/2024", "dd/MM/yyyy", "20240105"},
        // Stored in a format with the month first or the year first.
        {"1/5/2024", "M/d/yyyy", "20240105"},
        {"2024-01-05", "yyyy-MM-dd", "20240105"},
        {"2024", "dd.MM.yyyy", "00002024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChangeDateKey(QString::fromLatin1(c.date), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.key))
            << c.date;
    // The first argument is the position in the list of choices: 0 stands for 10 persons and 3 for
    // 1000, even when there are only 25. Position 4 means the whole number, here 25.
    EXPECT_EQ(GetPersonLimit(0, 25), 10);
    EXPECT_EQ(GetPersonLimit(3, 25), 1000);
    EXPECT_EQ(GetPersonLimit(4, 25), 25);
}

TEST_F(BulkToolsTest, TheChangeHistoryShowsTheNewestAndRebuildsOnlyAfterAChange)
{
    QByteArray lines;
    // Person n was changed on day n of January 2020, so P25 is the newest and P1 the oldest.
    for (int i = 1; i <= 25; ++i)
        lines +=
            QStringLiteral("0 @I%1@ INDI\n1 NAME P%1 /Hist/\n1 CHAN\n2 DATE %1 JAN 2020\n3 TIME 10:00:00\n")
                .arg(i)
                .toLatin1();
    Open(lines.constData());
    const int keptLimit = Settings().Allgemein.MaxHistorie;
    // Starts with the smallest choice, 10, so that fewer rows than persons are shown at first.
    Settings().Allgemein.MaxHistorie = 0;
    THistorieForm &window = HistorieForm();
    QStringList shown;
    QString count;
    int builds = 0;
    OnceShown<THistorieForm>([&](THistorieForm *history) {
        count = history->_PersCount->text();
        for (int i = 0; i < history->PersonsTree->topLevelItemCount(); ++i)
            shown << history->PersonsTree->topLevelItem(i)->text(1).section(u' ', 0, 0);
        // Read before the number of persons is changed. The later comparison with it therefore
        // also shows that showing more rows does not build the history again.
        builds = history->Builds;
        // Position 4 shows all persons, so the counter goes from 10 to 25, and `count` becomes
        // "10/25".
        history->Personenzahl->setCurrentIndex(4);
        count += u'/' + history->_PersCount->text();
        history->Abbruch->click();
    });
    form->Item("Aenderungshistorie")->trigger();
    EXPECT_EQ(count, QStringLiteral("10/25"));
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.first(), QStringLiteral("Hist,")); // surname first
    // The history list runs from the oldest to the newest change, while the tree has the newest on
    // top.
    EXPECT_EQ(window.HistoryList().last().Person, Person("@I25@"));
    EXPECT_EQ(window.HistoryList().size(), 25);
    EXPECT_EQ(Settings().Allgemein.MaxHistorie, 4);

    // Shown again without a change: no rebuild. After a change: rebuilt, the changed person newest.
    OnceShown<THistorieForm>([](THistorieForm *history) { history->Abbruch->click(); });
    form->Item("Aenderungshistorie")->trigger();
    EXPECT_EQ(window.Builds, builds);
    Person("@I3@")->GetIndiNode()->FindChild("CHAN")->FindChild("DATE")->SetValue(
        QStringLiteral("1 JAN 2021"));
    // Marks the family as changed after the date was written straight into the record, which makes
    // the window build its history again when next shown.
    SetDataChanged(CurrentFamily(), true);
    OnceShown<THistorieForm>([](THistorieForm *history) {
        // With the date in 2021 the third person is now newer than the other 24 and stands in the
        // top row, so the click must open exactly this one.
        history->PersonsTree->itemClicked(history->PersonsTree->topLevelItem(0), 0);
    });
    form->Item("Aenderungshistorie")->trigger();
    EXPECT_EQ(window.Builds, builds + 1);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0], Person("@I3@"));

    // "Liste erstellen" closes the window and asks for the change-history list.
    Settings().Druck.Liste = 0;
    OnceShown<THistorieForm>([](THistorieForm *history) { history->PrintThisList->click(); });
    form->Item("Aenderungshistorie")->trigger();
    EXPECT_FALSE(window.isVisible());
    // The list number was set to 0 before the click, so the 18 comes from the button.
    EXPECT_EQ(Settings().Druck.Liste, 18);
    // Still the one person from the click before; asking for the list opens no editor.
    EXPECT_EQ(edited.size(), 1);
    Settings().Allgemein.MaxHistorie = keptLimit;
}

// The bulk tools open wide enough for their whole title at the default size.
TEST_F(BulkToolsTest, TheBulkToolsShowTheirWholeTitle)
{
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n");
    // Both are taken while a dialog is open and compared after it has closed. The second dialog
    // uses them again.
    int width = 0, needed = 0;
    OnceShown<TFamilySortForm>([&](TFamilySortForm *dialog) {
        width = dialog->width();
        needed = TitleBarWidth(dialog);
        dialog->Abbruch->click();
    });
    form->Item("BearbeitenFamiliesortieren")->trigger();
    EXPECT_GE(width, needed) << "Familie sortieren";
    OnceShown<TGLoeschenForm>([&](TGLoeschenForm *dialog) {
        EXPECT_TRUE(dialog->windowTitle().contains(GetLangText("DeleteGroup")));
        width = dialog->width();
        needed = TitleBarWidth(dialog);
        // Closes the selection without confirming it, so the command ends without deleting anyone.
        dialog->reject();
    });
    form->Item("BearbeitenGruppelschen")->trigger();
    EXPECT_GE(width, needed) << "Gruppe löschen";
}
