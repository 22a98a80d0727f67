// The background match search over small families: who is asked and in which order, what is
// stored, and how the walk reacts to the service's answers, to withdrawn consent and to
// persons deleted while it runs.
#include "OnlineTestSupport.h"

#include "common/QtPrinters.h"

#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDelete.h"
#include "online/InternetSearch.h"

#include <QDate>

namespace
{

using wzhtest::MatchServiceFake;
using wzhtest::Status;

QByteArray today()
{
    return DaysAgo(0);
}

TEST_F(OnlineTest, AsksCentreAndStartPersonsWithAncestorsFirstAndStoresTheAnswers)
{
    Open(DeadPerson("@S@", "S", "1 FAMC @F1@\n") + DeadPerson("@O@", "O") +
         DeadPerson("@F@", "F", "1 FAMS @F1@\n") + DeadPerson("@M@", "M", "1 FAMS @F1@\n") +
         DeadPerson("@C@", "C") + "0 @F1@ FAM\n1 HUSB @F@\n1 WIFE @M@\n1 CHIL @S@\n");
    CurrentFamily().StartPerson = Person("@S@");
    CurrentFamily().MoveCurrentPerson(Person("@C@"));
    service.Script(QStringLiteral("S"), service.Found(2, -1, R"([{"modifier":"same","name":"birth"}])"));
    service.Script(QStringLiteral("M"), service.Found(0, 5));

    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked(), (QStringList{"C", "M", "F", "S", "O"}));
    EXPECT_EQ(InternetSearchThread()->Processed, 5);
    EXPECT_FALSE(InternetSearchActive);

    TPerson *s = Person("@S@");
    EXPECT_EQ(s->GetValueAt("_INET._MHRM"), QStringLiteral("2"));
    EXPECT_EQ(s->GetValueAt("_INET._MHSM"), QStringLiteral("0")); // a count the answer lacks is 0
    EXPECT_EQ(s->GetValueAt("_INET._MHAV"), QStringLiteral("same birth"));
    EXPECT_EQ(s->GetValueAt("_INET._SDATE").toLatin1(), today());
    EXPECT_EQ(s->GetValueAt("_INET._RDATE").toLatin1(), today());
    EXPECT_TRUE(CurrentFamily().DataChanged);
    ASSERT_EQ(InternetHitList().size(), 2);
    EXPECT_EQ(InternetHitList()[0].Person, Person("@M@"));
    EXPECT_EQ(InternetHitList()[1].Person, s);
    EXPECT_EQ(InternetHitList()[1].RecordCount, 2);

    // An answer that repeats the stored counts changes nothing but the search date.
    s->SetValueAt("_INET._RDATE", QString::fromLatin1(DaysAgo(400)));
    s->SetValueAt("_INET._SDATE", QString::fromLatin1(DaysAgo(40)));
    Settings().InternetSearch.MyHeritageOption = 0;
    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked().size(), 6);
    EXPECT_EQ(s->GetValueAt("_INET._RDATE").toLatin1(), DaysAgo(400));
    EXPECT_EQ(s->GetValueAt("_INET._SDATE").toLatin1(), today());
}

TEST_F(OnlineTest, AsksOnlyWhatIsDueAndNeverTheLivingOrPrivate)
{
    const QByteArray known = "1 _INET\n2 _MHRM 1\n2 _MHSM 0\n2 _SDATE ";
    // A record read without a change date gets today's: the one searched recently has an older one.
    Open(DeadPerson("@I1@", "Recent", known + DaysAgo(10) + "\n1 CHAN\n2 DATE " + DaysAgo(100) + "\n") +
         DeadPerson("@I2@", "Old", known + DaysAgo(40) + "\n") +
         DeadPerson("@I3@", "ChangedAfter", known + DaysAgo(10) + "\n1 CHAN\n2 DATE " + DaysAgo(5) + "\n") +
         DeadPerson("@I4@", "ChangedBefore", known + DaysAgo(10) + "\n1 CHAN\n2 DATE " + DaysAgo(20) + "\n") +
         DeadPerson("@I5@", "Private", "1 RESN confidential\n") + DeadPerson("@I6@", "Never") +
         "0 @I7@ INDI\n1 NAME Living /Test/\n1 _UID Living\n1 BIRT\n2 DATE 1990\n");
    CurrentFamily().StartPerson = nullptr;
    CurrentFamily().MoveCurrentPerson(nullptr);

    ASSERT_TRUE(RunWalk());
    // The chain is in name order.
    EXPECT_EQ(service.Asked(), (QStringList{"ChangedAfter", "Never", "Old"}));
    EXPECT_EQ(InternetSearchThread()->Processed, 7);
    // Nobody living or private reaches the service, not even as a relative in a body.
    for (const QByteArray &body : service.Bodies()) {
        EXPECT_FALSE(body.contains("Living"));
        EXPECT_FALSE(body.contains("Private"));
    }

    Settings().InternetSearch.InternetSearchNotLiving = false;
    Settings().InternetSearch.InternetSearchDays = 10;
    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked().mid(3), (QStringList{"ChangedBefore", "Living", "Recent"}));
}

TEST_F(OnlineTest, StatusesDecideWhetherTheWalkGoesOn)
{
    Open(DeadPerson("@I1@", "A") + DeadPerson("@I2@", "B") + DeadPerson("@I3@", "C"));
    CurrentFamily().MoveCurrentPerson(nullptr);

    // A person the service will not answer for is passed over; a busy service is asked again.
    service.Script(QStringLiteral("A"), Status(404));
    service.ScriptSequence(QStringLiteral("B"), {Status(429), service.Found(1, 1)});
    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked(), (QStringList{"A", "B", "B", "C"}));
    EXPECT_EQ(InternetSearchThread()->Processed, 2);
    EXPECT_TRUE(Person("@I1@")->GetValueAt("_INET._SDATE").isEmpty());

    // No connection or a refusing service ends the walk after the person; nothing is written.
    for (const int status : {500, 401, 403}) {
        SCOPED_TRACE(status);
        service.Script(QStringLiteral("A"), Status(status));
        const qsizetype before = service.Asked().size();
        ASSERT_TRUE(RunWalk());
        EXPECT_EQ(service.Asked().size(), before + 1);
        EXPECT_EQ(InternetSearchThread()->Processed, 0);
        EXPECT_TRUE(Person("@I1@")->GetValueAt("_INET._SDATE").isEmpty());
    }
}

TEST_F(OnlineTest, WithdrawnConsentAndStopEndTheWalkBeforeTheNextRequest)
{
    Open(DeadPerson("@I1@", "A") + DeadPerson("@I2@", "B") + DeadPerson("@I3@", "C"));
    CurrentFamily().MoveCurrentPerson(nullptr);
    service.OnRequest([](const QString &) { Settings().InternetSearch.InternetSearchVariant = 0; });
    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked(), QStringList{"A"});

    // Stop ends a pending request at once.
    Settings().InternetSearch.InternetSearchVariant = 2;
    MatchServiceFake::Answer silent;
    silent.silent = true;
    service.SetDefault(silent);
    service.OnRequest({});
    InternetSearchActive = true;
    StartInternetSearch();
    ASSERT_TRUE(WaitFor([&] { return service.Asked().size() == 2; }));
    StopInternetSearch();
    EXPECT_FALSE(InternetSearchThread()->Running);
    EXPECT_FALSE(InternetSearchActive);
    WaitFor([] { return false; }, 400); // time for a request that must not come
    EXPECT_EQ(service.Asked().size(), 2);
}

TEST_F(OnlineTest, PersonsDeletedDuringTheWalkAreSkippedSafely)
{
    Open(DeadPerson("@I1@", "A") + DeadPerson("@I2@", "B") + DeadPerson("@I3@", "C") +
         DeadPerson("@I4@", "D"));
    CurrentFamily().MoveCurrentPerson(nullptr);
    service.SetDefault(service.Found(1, 0));
    // While A's request is on its way, A itself and C (not reached yet) are deleted.
    service.OnRequest([this](const QString &id) {
        if (id == QStringLiteral("A")) {
            DeletePersonOrReplace(CurrentFamily(), Person("@I1@"), nullptr);
            DeletePersonOrReplace(CurrentFamily(), Person("@I3@"), nullptr);
        }
    });
    ASSERT_TRUE(RunWalk());
    EXPECT_EQ(service.Asked(), (QStringList{"A", "B", "D"}));
    ASSERT_EQ(InternetHitList().size(), 2);
    EXPECT_EQ(InternetHitList()[0].Person, Person("@I2@"));
    EXPECT_EQ(InternetHitList()[1].Person, Person("@I4@"));
}

} // namespace
