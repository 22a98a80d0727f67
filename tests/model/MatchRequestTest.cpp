// The match request body: its exact shape for a simple person, left-out members, escaping,
// spouses with their marriage events, and valid JSON for every person of a family.
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "PersonFixture.h"
#include "common/QtPrinters.h"

#include "localisation/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace
{

class MatchRequestTest : public wzhtest::PersonTestBase
{
protected:
    MatchRequestTest() : saved(Settings().InternetSearch)
    {
        Settings().InternetSearch.MyHeritageEmail.clear();
        Settings().InternetSearch.MyHeritageOption = 2;
        Settings().InternetSearch.MyHeritageClientKey = QStringLiteral("key-1");
        Settings().InternetSearch.InternetSearchNotLiving = false;
    }
    ~MatchRequestTest() override { Settings().InternetSearch = saved; }

    void load(const char *gedcom)
    {
        wzhtest::LoadPersons(db, gedcom);
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            p->SetValueAt("_UID", QString::fromLatin1(p->GetXref()).remove(u'@'));
    }
    static QJsonObject parse(const QString &body)
    {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                         << body.toStdString();
        return doc.object();
    }

    TInternetSearchSettings saved;
};

TEST_F(MatchRequestTest, SimplePersonCharacterForCharacter)
{
    Settings().InternetSearch.MyHeritageOption = 0;
    load(R"(
0 @I1@ INDI
1 NAME
2 GIVN Anna
2 SURN Maier
1 SEX F
1 BIRT
2 DATE 1900
2 PLAC Köln
1 DEAT
2 NOTE ohne Datum und Ort
)");
    const QString expected = QStringLiteral("{\r\n"
                                            "  \"client_key\" : \"key-1\",\r\n"
                                            "  \"match_type\" : \"record_matches\",\r\n"
                                            "  \"individual_id\" : \"I1\",\r\n"
                                            "  \"first_name\" : \"Anna\",\r\n"
                                            "  \"last_name\" : \"Maier\",\r\n"
                                            "  \"gender\" : \"F\",\r\n"
                                            "  \"events\" : [\r\n"
                                            "    {\r\n"
                                            "      \"event_type\" : \"BIRT\",\r\n"
                                            "      \"date\" : \"1900\",\r\n"
                                            "      \"place\" : \"Köln\"\r\n"
                                            "    }\r\n"
                                            "  ]\r\n"
                                            "}");
    EXPECT_EQ(p("@I1@")->BuildMatchRequestJson(CurrentFamily().Dates.Context()).toStdString(),
              expected.toStdString());
}

TEST_F(MatchRequestTest, OccupationsEscapingAndSettings)
{
    Settings().InternetSearch.MyHeritageEmail = QStringLiteral("a\"b@example.org");
    Settings().InternetSearch.MyHeritageOption = 1;
    Settings().InternetSearch.MyHeritageClientKey = QStringLiteral("k\"e\\y");
    load(R"(
0 @I1@ INDI
1 NAME
2 GIVN Zeile
2 SURN Maier
1 OCCU Schreiner
1 OCCU
1 DEAT
)");
    p("@I1@")->SetValueAt("NAME.GIVN", QStringLiteral("An\"na\r\nZwei\x01"));
    const QString body = p("@I1@")->BuildMatchRequestJson(CurrentFamily().Dates.Context());
    EXPECT_TRUE(body.contains(QStringLiteral("\"first_name\" : \"An\\\"na\\r\\nZwei\\u0001\"")));
    const QJsonObject json = parse(body);
    EXPECT_EQ(json["managers"].toArray()[0].toObject()["email"].toString(),
              QStringLiteral("a\"b@example.org"));
    EXPECT_EQ(json["client_key"].toString(), QStringLiteral("k\"e\\y"));
    EXPECT_EQ(json["match_type"].toString(), QStringLiteral("smart_matches"));
    const QJsonArray events = json["events"].toArray();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].toObject()["header"].toString(), QStringLiteral("Schreiner"));
    EXPECT_EQ(events[1].toObject()["event_type"].toString(), QStringLiteral("OCCU"));
    EXPECT_TRUE(events[1].toObject().contains(QStringLiteral("header")));
    EXPECT_EQ(events[1].toObject()["header"].toString(), QString());
    EXPECT_FALSE(json.contains(QStringLiteral("close_family")));
}

TEST_F(MatchRequestTest, CloseFamilyWithMarriagesAndEveryPersonValid)
{
    load(R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Berg
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
1 FAMS @F3@
0 @I2@ INDI
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Eva
1 FAMS @F2@
0 @I4@ INDI
1 NAME
2 SURN Kurz
1 FAMS @F3@
0 @I5@ INDI
1 NAME
2 GIVN Kind
1 FAMC @F2@
0 @I6@ INDI
1 NAME
2 GIVN Bruder
1 FAMC @F1@
0 @I7@ INDI
1 FAMC @F3@
0 @I8@ INDI
1 NAME
2 GIVN Einsam
1 FAMC @F4@
0 @I9@ INDI
1 FAMS @F4@
0 @F1@ FAM
1 HUSB @I2@
1 CHIL @I1@
1 CHIL @I6@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 CHIL @I5@
1 MARR
2 DATE 1920
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I4@
1 CHIL @I7@
1 MARR
2 PLAC Bonn
0 @F4@ FAM
1 HUSB @I9@
1 CHIL @I8@
)");
    const QString body = p("@I1@")->BuildMatchRequestJson(CurrentFamily().Dates.Context());
    const QJsonArray family = parse(body)["close_family"].toArray();
    QStringList relations;
    for (const auto &entry : family)
        relations << entry.toObject()["relationship_type"].toString();
    // The child without name or sex is left out.
    EXPECT_EQ(relations, (QStringList{"father", "spouse", "spouse", "child", "sibling"}));
    EXPECT_EQ(family[0].toObject().keys(), (QStringList{"gender", "relationship_type"}));
    EXPECT_EQ(family[1].toObject()["family_events"].toArray()[0].toObject()["date"].toString(),
              QStringLiteral("1920"));
    EXPECT_EQ(family[2].toObject()["family_events"].toArray()[0].toObject()["place"].toString(),
              QStringLiteral("Bonn"));
    EXPECT_TRUE(body.contains(QStringLiteral("\r\n      \"family_events\" : [\r\n        {\r\n"
                                             "          \"event_type\" : \"MARR\",")));

    // Every person's request is valid JSON, also the one whose only relative has no text.
    for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
        SCOPED_TRACE(person->GetXref().toStdString());
        parse(person->BuildMatchRequestJson(CurrentFamily().Dates.Context()));
    }
    const QString lonely = p("@I8@")->BuildMatchRequestJson(CurrentFamily().Dates.Context());
    EXPECT_TRUE(lonely.endsWith(QStringLiteral("\"close_family\" : [\r\n\r\n  ]\r\n}")))
        << lonely.toStdString();
}

TEST_F(MatchRequestTest, PrivateRelativesNeverAndLivingOnlyWhenAllowed)
{
    load(R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
1 DEAT Y
1 FAMC @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME
2 GIVN Vater
1 DEAT Y
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Mutter
1 DEAT Y
1 RESN confidential
1 FAMS @F1@
0 @I4@ INDI
1 NAME
2 GIVN Kind
1 BIRT
2 DATE 2001
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I1@
1 CHIL @I4@
)");
    const auto relations = [&] {
        QStringList list;
        for (const auto &entry :
             parse(p("@I1@")->BuildMatchRequestJson(CurrentFamily().Dates.Context()))["close_family"]
                 .toArray())
            list << entry.toObject()["first_name"].toString();
        return list;
    };
    EXPECT_EQ(relations(), (QStringList{"Vater", "Kind"}));
    Settings().InternetSearch.InternetSearchNotLiving = true;
    EXPECT_EQ(relations(), (QStringList{"Vater"}));
}

} // namespace
