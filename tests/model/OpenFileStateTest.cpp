// State of the open file, the hooks the core calls on the windows, marriage
// status of families, and the small C-string and allocation helpers.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MarriageStatus.h"
#include "model/ModelHooks.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"
#include "model/SmallHelpers.h"

#include "GedcomFixture.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <cstring>
#include <memory>

using namespace wzhtest;

namespace
{

// Writes down what the core tells the outside: family notices go into calls in the order they
// arrive, message boxes into messages. Tests compare these lists whole, so a missing, extra or
// misplaced notice fails them.
class OpenFileState : public PersonTestBase
{
protected:
    OpenFileState()
    {
        saved = ModelHooks();
        TFamilyNotices *n = &CurrentFamily().Notices();
        QObject::connect(n, &TFamilyNotices::ChangedStateFlipped, &receiver,
                         [this](bool on) { calls.append(on ? "changed" : "cleared"); });
        QObject::connect(n, &TFamilyNotices::PersonListsStale, &receiver, [this] { calls.append("refill"); });
        // The state is read inside the notice, since after the close it is too late to see whether
        // the persons were still there.
        QObject::connect(n, &TFamilyNotices::FamilyClosing, &receiver, [this] {
            calls.append("closing");
            freeingSeen = CurrentFamily().FreeingWholeFile;
            personsLeft = db.GetPersonCount();
        });
        QObject::connect(n, &TFamilyNotices::FamilyReplaced, &receiver, [this] {
            calls.append("replaced");
            currentAtReplace = CurrentFamily().CurrentPerson;
        });
        // Answers at once, so no window waits for a click. Caption, text and flags are joined with
        // bars, which lets one string comparison cover the whole box.
        savedBoxes = SetMessageBoxHandler([this](const TMessageBoxRequest &box) {
            messages.append(box.caption + u'|' + box.text + u'|' + QString::number(box.flags));
            return IDOK;
        });
    }
    ~OpenFileState() override
    {
        // Hooks and handler outlive the fixture, and the handler captures this. Left in place, the
        // next message box would call into a destroyed object.
        ModelHooks() = saved;
        SetMessageBoxHandler(savedBoxes);
    }

    TModelHooks saved;
    TMessageBoxHandler savedBoxes;
    QObject receiver; ///< the subscriptions end with the test
    bool freeingSeen = false;
    // No real count is negative, so -1 shows that the closing notice never came.
    int personsLeft = -1;
    TPerson *currentAtReplace = nullptr;
    QStringList calls;
    QStringList messages;
};

TEST_F(OpenFileState, DataChangedRefreshesTheCaptionOnce)
{
    // Setting the state it already has, unchanged, sends no notice.
    SetDataChanged(CurrentFamily(), false);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_TRUE(calls.isEmpty());
    SetDataChanged(CurrentFamily(), true);
    SetDataChanged(CurrentFamily(), true);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_TRUE(CurrentFamily().ChangedSinceRecoverySave);
    // "changed" comes only when the state flips from false to true, while "refill" follows both
    // calls: the person lists may be stale after a further change too.
    EXPECT_EQ(calls, QStringList({"changed", "refill", "refill"}));
    // A value other than zero, so that the reset below can be seen.
    CurrentFamily().DeletedPersonCount = 12;
    ClearDataChanged(CurrentFamily());
    EXPECT_FALSE(CurrentFamily().DataChanged || CurrentFamily().ChangedSinceRecoverySave);
    EXPECT_EQ(CurrentFamily().DeletedPersonCount, 0);
    EXPECT_EQ(calls.last(), "cleared");
}

TEST_F(OpenFileState, CloseResetsEverythingThatPointsIntoTheFile)
{
    // The first person supplies a surname, an occupation, a religion and a place for the lists
    // checked below. The second serves as a remembered choice and brings the count to 2.
    LoadPersons(db, "0 @I1@ INDI\n1 NAME Anna /Roth/\n2 GIVN Anna\n2 SURN Roth\n1 OCCU Weber\n1 RELI rk\n1 BIRT\n2 PLAC Bonn\n"
                    "0 @I2@ INDI\n");
    FillPlaceIndex(CurrentFamily(), true);
    // These must hold before the close, or the checks for empty lists at the end would prove
    // nothing.
    ASSERT_FALSE(CurrentFamily().PlaceNameIndex.empty());
    ASSERT_FALSE(CurrentFamily().SurnameList.empty());
    ASSERT_FALSE(CurrentFamily().OccupationList.empty());
    CurrentFamily().CurrentPerson = p("@I1@");
    CurrentFamily().RememberedPersonChoices[4] = p("@I2@");
    CurrentFamily().ListFilterPlaces = QStringLiteral("Bonn");
    SetDataChanged(CurrentFamily(), true);
    // Drops the notices caused by SetDataChanged, so that the list below starts with the close.
    calls.clear();
    CloseFamilyData(CurrentFamily());
    // Holders of persons hear of the closing while the persons still exist, and of the empty
    // family once everything is reset.
    EXPECT_EQ(calls, QStringList({"closing", "cleared", "replaced"}));
    // The flag is already set when the closing notice goes out and is false again once the close
    // is done. Subscribers can use it to tell the end of the whole file from single deletions.
    EXPECT_TRUE(freeingSeen);
    EXPECT_EQ(personsLeft, 2);
    EXPECT_EQ(currentAtReplace, nullptr);
    EXPECT_FALSE(CurrentFamily().FreeingWholeFile);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_EQ(CurrentFamily().CurrentPerson, nullptr);
    for (TPerson *choice : CurrentFamily().RememberedPersonChoices)
        EXPECT_EQ(choice, nullptr);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_TRUE(CurrentFamily().ListFilterPlaces.isEmpty());
    // The place index names the persons of each place, the value lists offer the file's names:
    // neither may outlive the persons nor show in the next family.
    EXPECT_TRUE(CurrentFamily().PlaceNameIndex.empty());
    EXPECT_TRUE(CurrentFamily().SurnameList.empty());
    EXPECT_TRUE(CurrentFamily().OccupationList.empty());
    EXPECT_TRUE(CurrentFamily().ReligionList.empty());
    EXPECT_EQ(db.GetPersonCount(), 0);
}

// A family other than the one the thread works on: its changed state, place index and value
// lists change, the thread's family and its subscribers hear nothing.
TEST_F(OpenFileState, AFamilyPassedInKeepsItsStateApartFromTheThreadsFamily)
{
    // Declared before its database and therefore destroyed after it: the database is built on a
    // reference to this family.
    TOpenFamily other;
    std::unique_ptr<TAllData> otherDb;
    {
        otherDb = std::make_unique<TAllData>(other);
        LoadPersons(*otherDb,
                    "0 @I1@ INDI\n1 NAME Ida /Kern/\n2 SURN Kern\n1 OCCU Fischer\n1 BIRT\n2 PLAC Kiel\n");
    }
    // Constructing the database enters it in the family it was given; nothing else has to connect
    // the two.
    ASSERT_EQ(other.Database, otherDb.get());
    // The thread's family gets a different surname and place, so a mix-up in either direction
    // shows.
    LoadPersons(db, "0 @I1@ INDI\n1 NAME Anna /Roth/\n2 SURN Roth\n1 BIRT\n2 PLAC Bonn\n");
    FillPlaceIndex(other, true);
    SetDataChanged(other, true);
    EXPECT_NE(FindPlaceEntry(other, QStringLiteral("Kiel")), nullptr);
    EXPECT_EQ(FindPlaceEntry(other, QStringLiteral("Bonn")), nullptr);
    EXPECT_EQ(other.SurnameList, TValueList({QStringLiteral("Kern")}));
    EXPECT_EQ(other.OccupationList, TValueList({QStringLiteral("Fischer")}));
    EXPECT_TRUE(other.DataChanged && other.ChangedSinceRecoverySave);
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Kiel")), nullptr);
    // Asks for the one name instead of an empty list, because the thread's family has loaded a
    // person of its own.
    EXPECT_EQ(CurrentFamily().SurnameList.count(QStringLiteral("Kern")), 0u);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_TRUE(calls.isEmpty());
    ClearDataChanged(other);
    EXPECT_FALSE(other.DataChanged);
    // Closing removes the persons but not the database object, which can still be asked for its
    // count until the reset below.
    CloseFamilyData(other);
    EXPECT_TRUE(other.PlaceNameIndex.empty());
    EXPECT_EQ(otherDb->GetPersonCount(), 0);
    otherDb.reset();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(OpenFileState, CaptionNamesTheFileOnlyWhenThereArePersons)
{
    // A file name alone is not enough: without persons the caption is the bare program name. With
    // a person the name appears without its folder, and without a file name the language text for
    // a new family takes its place.
    CurrentFamily().CurrentFileName = QStringLiteral("/home/u/Familie.wzh");
    EXPECT_EQ(BuildMainWindowCaption(CurrentFamily()).toStdString(), "Wurzelhain");
    LoadPersons(db, "0 @I1@ INDI\n");
    EXPECT_EQ(BuildMainWindowCaption(CurrentFamily()).toStdString(), "Wurzelhain - [Familie.wzh]");
    CurrentFamily().CurrentFileName.clear();
    EXPECT_EQ(BuildMainWindowCaption(CurrentFamily()), "Wurzelhain - [" + GetLangText("NewFamily") + "]");
}

TEST_F(OpenFileState, SavingProblemAddsTheFullDriveOnlyForALocalFullDrive)
{
    qint64 free = 0;
    // The hook reads free by reference, so each row of the table decides what the drive reports.
    ModelHooks().FreeDiskSpace = [&](const QString &) { return free; };
    // The expected texts are built from the same language entries as the messages, so the test
    // does not depend on the wording of a language.
    auto saving = [](const char *file) {
        return QStringLiteral("Wurzelhain|") +
               FormatLangTextStr("ProblemWhileSaving", QString::fromLatin1(file));
    };
    auto full = [](const char *drive) {
        return QStringLiteral("\n\n") + FormatLangTextStr("DriveIsFull", QString::fromLatin1(drive));
    };
    struct Row {
        const char *file;
        qint64 free;
        QString message;
    };
    // With no free space the text names the drive, "C:" or "/media/usb". Ten free bytes already
    // count as not full. A path starting with two backslashes is a network share: its drive is not
    // named although the hook reports 0.
    for (const Row &r : {
             Row{"C:/daten/a.wzh", 0, saving("C:/daten/a.wzh") + full("C:") + "|48"},
             Row{"/media/usb/a.wzh", 0, saving("/media/usb/a.wzh") + full("/media/usb") + "|48"},
             Row{"/media/usb/a.wzh", 10, saving("/media/usb/a.wzh") + "|48"},
             Row{"\\\\server\\share\\a.wzh", 0, saving("\\\\server\\share\\a.wzh") + "|48"},
         }) {
        messages.clear();
        free = r.free;
        ShowSavingProblemMessage(QString::fromLatin1(r.file));
        // Has to stop the test on failure, since the next line reads the first message.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].toStdString(), r.message.toStdString());
    }
    messages.clear();
    ShowNoFamilyAvailableMessage();
    EXPECT_EQ(messages, QStringList({"Wurzelhain|" + GetLangText("NoFamilyAvailable") + "|48"}));
    EXPECT_NE(GetLangText("NoFamilyAvailable"), "NoFamilyAvailable") << "the text is in the language files";
}

// ---- marriage status ------------------------------------------------------------------------

TEST(MarriageStatus, OnlyAUsableMarriageCounts)
{
    // The two answers are not opposites: a MARR that exists but cannot be used is neither married
    // nor missing.
    struct Row {
        const char *family;
        bool married;
        bool missing;
    };
    // "Y" or a date is enough for a marriage, and a _STAT line does not undo a dated one. NOT
    // MARRIED as the date, the value N or the type not_married cancel it even beside a place. A
    // MARR with just a note is unusable, and an added _MARR N turns that into missing.
    for (const Row &r : {
             Row{"0 FAM\n1 MARR Y\n", true, false},
             Row{"0 FAM\n1 MARR\n2 DATE NOT MARRIED\n", false, false},
             Row{"0 FAM\n1 MARR\n2 DATE 1900\n1 _STAT NOT MARRIED\n", true, false},
             Row{"0 FAM\n1 HUSB @I1@\n", false, true},
             Row{"0 FAM\n1 MARR\n2 NOTE only a note\n", false, false},
             Row{"0 FAM\n1 MARR\n2 NOTE only a note\n1 _MARR N\n", false, true},
             Row{"0 FAM\n1 MARR N\n2 PLAC Bonn\n", false, false},
             Row{"0 FAM\n1 MARR\n2 TYPE not_married\n2 PLAC Bonn\n", false, false},
         }) {
        // The caller owns the node that BuildNode returns, so it is deleted at the end of each
        // round.
        TMyData *family = BuildNode(r.family);
        EXPECT_EQ(IsMarried(family), r.married) << r.family;
        EXPECT_EQ(IsMarriageMissing(family), r.missing) << r.family;
        delete family;
    }
    EXPECT_FALSE(IsMarried(nullptr));
}

// Takes db and p() from the base; it does without the recorder above because partner lookups send
// no notices that matter here.
class OtherPartner : public PersonTestBase
{
};

TEST_F(OtherPartner, LooksFirstAtTheOppositeRole)
{
    // @I3@ has no SEX line, and @F3@ names a husband, @I9@, for whom no record exists. In @F3@ the
    // male @I2@ stands in the WIFE line, so sex and role disagree.
    LoadPersons(db, R"(
0 @I1@ INDI
1 SEX F
0 @I2@ INDI
1 SEX M
0 @I3@ INDI
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I1@
0 @F3@ FAM
1 HUSB @I9@
1 WIFE @I2@
)");
    auto fam = [&](const char *x) { return db.FindRecord("FAM", QByteArrayView(x)); };
    EXPECT_EQ(GetOtherPartner(fam("@F1@"), p("@I1@")), p("@I2@"));
    EXPECT_EQ(GetOtherPartner(fam("@F1@"), p("@I2@")), p("@I1@"));
    EXPECT_EQ(GetOtherPartner(fam("@F2@"), p("@I3@")), p("@I1@"));
    // The lookup stops at the HUSB line that leads nowhere. It must not fall back to the WIFE
    // line, where it would return the person asked about as his own partner.
    EXPECT_EQ(GetOtherPartner(fam("@F3@"), p("@I2@")), nullptr) << "a husband line naming nobody";
    EXPECT_EQ(GetOtherPartner(fam("@F1@"), nullptr), nullptr);
}

// ---- small helpers ---------------------------------------------------------------------------

TEST(SmallHelpers, CStringsAreNullSafe)
{
    // Filled with x, so a missing terminator or a remainder of the old text would show.
    char buffer[8] = "xxxxxxx";
    EXPECT_STREQ(SafeStrCopy(buffer, sizeof buffer, nullptr), "");
    // Eight bytes hold seven characters and the terminator, so the cut falls after the blank
    // following "GEDCOM".
    EXPECT_STREQ(SafeStrCopy(buffer, sizeof buffer, "GEDCOM 5.5.1"), "GEDCOM ") << "cut to the buffer";
    EXPECT_EQ(SafeStrCopy(nullptr, 4, "x"), nullptr);
    EXPECT_EQ(SafeStrLen(nullptr), 0u);
    EXPECT_EQ(SafeStrLen("abc"), 3u);
    EXPECT_EQ(SafeStrChr("", 'a'), nullptr);
    const char *text = "a.b";
    EXPECT_EQ(SafeStrChr(text, '.'), text + 1);
    EXPECT_STREQ(NullToEmptyCString(nullptr), "");

    struct Row {
        const char *a;
        const char *b;
        int result;
    };
    // The second text is the prefix looked for, and 0 means the first starts with it, in upper or
    // lower case. The direction matters: "ged" against "gedcom" gives -1 because the first text is
    // too short. Null on the left equals an empty text; null on the right ranks below "x" and
    // gives 1.
    for (const Row &r : {Row{"GEDCOM 5.5", "gedcom", 0}, Row{"", "x", -1}, Row{nullptr, "", 0},
                         Row{"x", nullptr, 1}, Row{"ged", "gedcom", -1}, Row{"HEAD", "GEDCOM", 1}})
        EXPECT_EQ(CompareCStringPrefixNoCase(r.a, r.b), r.result)
            << (r.a ? r.a : "null") << " / " << (r.b ? r.b : "null");
}

TEST(SmallHelpers, WideTextAndBlocks)
{
    EXPECT_EQ(FirstWideChar(QString()), QChar(0));
    EXPECT_EQ(LastWideChar(QStringLiteral("ab")), QChar(u'b'));
    EXPECT_EQ(CountCharInText(QStringLiteral("a.b.c"), u'.'), 2);
    // Counts characters: the umlaut is one, although it takes two bytes in UTF-8.
    EXPECT_EQ(WideTextLength(QStringLiteral("Müller")), 6);
    EXPECT_NE(CompareWideTextExact(QStringLiteral("a"), QStringLiteral("A")), 0);
    // The umlaut is byte FC in the Windows code page and 81 in the OEM one.
    EXPECT_EQ(AnsiToOemString(QByteArray("M\xfcller")), QByteArray("M\x81ller"));
    // The result is 4 for these inputs, the negative one included.
    for (int i : {0, 1, -5})
        EXPECT_EQ(GetTinyTafelDefaultIndex(i), 4);

    auto *zeros = static_cast<unsigned char *>(CheckedCalloc(4, 4));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(std::memcmp(zeros, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    SafeFree(zeros);
    SafeFree(nullptr);

    QString shown;
    // This test has no fixture to restore the handler, and the lambda refers to the local text, so
    // the previous handler is put back by hand below.
    TMessageBoxHandler before = SetMessageBoxHandler([&](const TMessageBoxRequest &box) {
        shown = box.text;
        return IDOK;
    });
    // Half of SIZE_MAX times 4 does not fit into a size_t. A wrapped product would ask for a block
    // of the wrong size; the call returns null and reports the failure in a message box.
    EXPECT_EQ(CheckedCalloc(SIZE_MAX / 2, 4), nullptr) << "an overflowing size is a failed allocation";
    EXPECT_EQ(shown.toStdString(), "Calloc-Fehler!");
    SetMessageBoxHandler(before);
}

} // namespace
