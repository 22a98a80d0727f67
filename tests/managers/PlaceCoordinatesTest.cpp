// The coordinates page and the map links of the place manager, in the number format of the
// running locale (the suite runs once more under German and English settings).
#include "PlaceManagerSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/PlaceTexts.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/Coordinates.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

namespace
{

// Bergheim stands here twice: as the bare birth place text of Anna, and as the _LOC record @L1@
// that holds the coordinates. The PLAC line has no MAP of its own, so a MAP found below it later
// was put there by a store. N50.5 is 50°30'0", E8.25 is 8°15'0".
const char *const kPlaces = "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 PLAC Bergheim\n"
                            "0 @L1@ _LOC\n1 NAME Bergheim\n1 MAP\n2 LATI N50.5\n2 LONG E8.25";

/// A number text written with the locale's decimal separator.
QString local(const char *text)
{
    // Under a German locale "50.5" becomes "50,5". A text without a point, such as "4x", comes
    // back unchanged. fromLatin1 limits this to Latin-1 bytes, so UTF-8 texts with umlauts must
    // not go through here.
    return QString::fromLatin1(text).replace(u'.', QLocale::system().decimalPoint());
}

QString queryValue(const QString &url, const char *key)
{
    // The query is split at its separators before the value is decoded. An "&" left unescaped in a
    // place name would therefore cut the value short and fail the comparison.
    return QUrlQuery(QUrl(url)).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

class PlaceCoordinates : public PlaceManagerTest
{
protected:
    // Loads the family first, then shows the window and selects the place, so a test starts with
    // the coordinates of @L1@ in the fields. Fetch L1() after this call, as the loop over the
    // older forms does.
    TOrtsverwaltungForm &Bergheim()
    {
        Open(kPlaces);
        TOrtsverwaltungForm &window = ShowWindow();
        ClickPlace(QStringLiteral("Bergheim"));
        return window;
    }
    TMyData *L1() { return Record("_LOC", "@L1@"); }
    // Eight texts, the latitude's four before the longitude's: degrees, minutes, seconds and the
    // index of the hemisphere box, where 0 is north or east and 1 is south or west. S33.5 reads
    // 33, 30, 0, 1. mid(4) gives the longitude alone.
    QStringList Degrees(const TOrtsverwaltungForm &w)
    {
        return {w.BreiteGrad->text(),    w.BreiteMinute->text(),
                w.BreiteSekunde->text(), QString::number(w.NordSuedComboBox->currentIndex()),
                w.LaengeGrad->text(),    w.LaengeMinute->text(),
                w.LaengeSekunde->text(), QString::number(w.OstWestComboBox->currentIndex())};
    }
};

TEST_F(PlaceCoordinates, ARecordShowsItsCoordinatesInBothForms)
{
    TOrtsverwaltungForm &w = Bergheim();
    EXPECT_EQ(Degrees(w), QStringList({"50", "30", "0", "0", "8", "15", "0", "0"}));
    EXPECT_EQ(w.BreiteDezimalEdit->text(), local("50.5"));
    EXPECT_EQ(w.LaengeDezimalEdit->text(), local("8.25"));
    EXPECT_TRUE(w.GooglemapsWeblink->isEnabled());
}

TEST_F(PlaceCoordinates, OlderFormsAreShownAndStayUntilACoordinateChanges)
{
    struct Case {
        const char *map;
        const char *type;
        const char *maidenhead;
        // False for a MAP.TYPE other than degrees: the fields must then stay empty, although the
        // MAP value itself would read as two numbers.
        bool shown;
    };
    const Case cases[] = {{"50.5 8.25", "DEGREE", "", true},
                          {"50.5 8.25", "degree", "", true},
                          {"50.5 8.25", "GRID", "", false},
                          {"", "", "JO40HM", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.maidenhead);
        TOrtsverwaltungForm &w = Bergheim();
        TMyData *record = L1();
        // Takes LATI and LONG away with their parent, so what the window shows can come from the
        // older form alone.
        record->DeleteAt("MAP");
        if (*c.map) {
            record->SetValueAt("MAP", QString::fromLatin1(c.map));
            record->SetValueAt("MAP.TYPE", QString::fromLatin1(c.type));
        }
        if (*c.maidenhead)
            record->SetValueAt("_MAIDENHEAD", QString::fromLatin1(c.maidenhead));
        // The record was changed directly and not through the window, so the window is hidden,
        // shown again and the row clicked once more before its fields are compared. The test goes
        // on using w, which relies on ShowWindow giving back the same window.
        ClickPlace(QStringLiteral("Bergheim")); // shown again below
        w.hide();
        ShowWindow();
        ClickPlace(QStringLiteral("Bergheim"));
        if (!c.shown) {
            EXPECT_TRUE(w.BreiteGrad->text().isEmpty());
            continue;
        }
        // The Maidenhead case compares whole degrees only, with the expected number worked out by
        // the model's own conversion.
        if (*c.map)
            EXPECT_EQ(Degrees(w), QStringList({"50", "30", "0", "0", "8", "15", "0", "0"}));
        else
            EXPECT_EQ(w.BreiteGrad->text(),
                      QString::number(GetCoordDegrees(MaidenheadToLatitude(QByteArray(c.maidenhead)))));
        // A store that touches no coordinate keeps the older form.
        w.MemoAnmerk->document()->setModified(true);
        // The note was marked as modified without a change of text, which gives the store a reason
        // to run while the coordinate fields stay untouched. An empty MAP.LATI afterwards proves
        // that nothing was converted on the way.
        w.UebernahmeClick();
        EXPECT_EQ(record->HasChild("MAP") || record->HasChild("_MAIDENHEAD"), true);
        EXPECT_TRUE(record->GetValueAt("MAP.LATI").isEmpty());
        // Changing one field writes the current form and drops the older ones.
        Type(w.BreiteMinute, QStringLiteral("31"));
        // With 31 minutes typed over 30, the latitude is now 50°31', still north, so LATI must
        // begin with its hemisphere letter. LONG must be written too, although only a latitude
        // field was changed.
        w.UebernahmeClick();
        EXPECT_FALSE(record->HasChild("_MAIDENHEAD"));
        EXPECT_TRUE(record->GetValueAt("MAP.TYPE").isEmpty());
        EXPECT_TRUE(record->GetValueAt("MAP.LATI").startsWith(u'N'));
        EXPECT_FALSE(record->GetValueAt("MAP.LONG").isEmpty());
        w.hide();
    }
}

TEST_F(PlaceCoordinates, LeavingAFieldCorrectsItWithoutMarkingIt)
{
    TOrtsverwaltungForm &w = Bergheim();
    struct Case {
        QLineEdit *edit;
        const char *typed;
        const char *left;
    };
    // Numbers too large drop to the limit of the field (95 to 90, 200 to 180, 75 to 59), a minus
    // sign is dropped and a text that is no number becomes 0. Seconds are rounded to one decimal,
    // but 59.99 gives 59.9, since 60.0 would be a full minute.
    const Case cases[] = {{w.BreiteGrad, "95", "90"},         {w.BreiteGrad, "-45", "45"},
                          {w.BreiteGrad, "4x", "0"},          {w.LaengeGrad, "200", "180"},
                          {w.BreiteMinute, "75", "59"},       {w.BreiteSekunde, "12.34", "12.3"},
                          {w.LaengeSekunde, "12.36", "12.4"}, {w.LaengeSekunde, "59.99", "59.9"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        c.edit->setText(local(c.typed));
        c.edit->setModified(false);
        // Emitted by hand in place of a real change of focus. The flag is cleared just before, so
        // a set flag afterwards could only come from the correction itself.
        emit c.edit->editingFinished();
        EXPECT_EQ(c.edit->text(), local(c.left));
        EXPECT_FALSE(c.edit->isModified());
    }
}

TEST_F(PlaceCoordinates, TheTwoFormsFollowEachOther)
{
    TOrtsverwaltungForm &w = Bergheim();
    // Typing on the traditional page rewrites the decimal field; "Süd" makes it negative.
    Type(w.BreiteGrad, QStringLiteral("33"));
    // The 30 minutes of the loaded 50.5 stay in their field, so 33 degrees make 33.5.
    EXPECT_EQ(w.BreiteDezimalEdit->text(), local("33.5"));
    w.NordSuedComboBox->setCurrentIndex(1);
    // Qt emits activated only when the user chooses an item, not for setCurrentIndex, so the test
    // has to send it.
    emit w.NordSuedComboBox->activated(1);
    EXPECT_EQ(w.BreiteDezimalEdit->text(), local("-33.5"));
    EXPECT_EQ(w.GetTag(), 1);

    // From the decimal page to the traditional one.
    w.KoordinatenPageControl->setCurrentIndex(1);
    Type(w.LaengeDezimalEdit, local("-70.75"));
    w.KoordinatenPageControl->setCurrentIndex(0);
    // The sign of -70.75 moves into the hemisphere box (index 1, west), and the fields hold 70
    // degrees and 0.75 * 60 = 45 minutes without a sign.
    EXPECT_EQ(Degrees(w).mid(4), QStringList({"70", "45", "0", "1"}));

    // All six fields empty: no map.
    w.DeleteCoordClick();
    EXPECT_FALSE(w.OpenstreetmapWeblink->isEnabled());
    // One filled field out of the six is enough to count as a coordinate again.
    Type(w.LaengeMinute, QStringLiteral("5"));
    EXPECT_TRUE(w.OpenstreetmapWeblink->isEnabled());
}

TEST_F(PlaceCoordinates, DecimalFieldsAreRoundedStoredAndRangeChecked)
{
    TOrtsverwaltungForm &w = Bergheim();
    w.KoordinatenPageControl->setCurrentIndex(1);
    Type(w.BreiteDezimalEdit, local("50.1234567"));
    Type(w.LaengeDezimalEdit, local("-8.1234567"));
    ASSERT_TRUE(w.StorePlace());
    // Six decimals are stored. 50.1234567 ends in 457, while -8.1234567 is expected as W8.123456,
    // the neighbour nearer to zero; a change to the rounding of negative values shows up here.
    EXPECT_EQ(L1()->GetValueAt("MAP.LATI"), QStringLiteral("N50.123457"));
    EXPECT_EQ(L1()->GetValueAt("MAP.LONG"), QStringLiteral("W8.123456"));
    // The store also copies the coordinates into the person's own PLAC, which had none in the
    // fixture.
    EXPECT_EQ(Person("@I1@")->GetValueAt("BIRT.PLAC.MAP.LONG"), QStringLiteral("W8.123456"));

    struct Case {
        QLineEdit *edit;
        const char *typed;
        bool accepted;
        const char *message; // the start of the refusal
    };
    // The limits themselves are valid; 90.000001 lies one step of the sixth decimal beyond and is
    // refused.
    const Case cases[] = {{w.BreiteDezimalEdit, "90", true, ""},
                          {w.BreiteDezimalEdit, "-90", true, ""},
                          {w.LaengeDezimalEdit, "180", true, ""},
                          {w.LaengeDezimalEdit, "-180", true, ""},
                          {w.BreiteDezimalEdit, "90.000001", false, "90.000001 ("},
                          {w.LaengeDezimalEdit, "180.5", false, "180.5 ("},
                          {w.BreiteDezimalEdit, "fünfzig", false, "fünfzig ("}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = L1()->GetValueAt("MAP.LATI") + L1()->GetValueAt("MAP.LONG");
        // Only the number texts with a point go through local(), which reads Latin-1 and would
        // garble the "ü" of "fünfzig".
        Type(c.edit, QString::fromUtf8(c.typed).contains(u'.') ? local(c.typed) : QString::fromUtf8(c.typed));
        TScriptedMessageBoxes boxes{IDOK};
        EXPECT_EQ(w.StorePlace(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        // One message per refusal, quoting the number in the notation of the locale. The record
        // keeps both old values and the coordinates page comes to the front.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(
            QString::fromUtf8(c.message).replace(u'.', QLocale::system().decimalPoint())))
            << boxes.LastText().toStdString();
        EXPECT_EQ(L1()->GetValueAt("MAP.LATI") + L1()->GetValueAt("MAP.LONG"), before);
        EXPECT_EQ(w.PageControlMain->currentWidget(), w.TSKoordinaten);
        // Puts a valid number back, or the next case would be refused because of this field and
        // not its own.
        c.edit->setText(QStringLiteral("1"));
    }

    // Deleting the coordinates and storing removes MAP.
    w.DeleteCoordClick();
    ASSERT_TRUE(w.StorePlace());
    EXPECT_FALSE(L1()->HasChild("MAP"));
}

TEST_F(PlaceCoordinates, ClipboardTextsAreReadOrRefused)
{
    TOrtsverwaltungForm &w = Bergheim();
    struct Case {
        const char *text;
        bool accepted;
        QStringList degrees;
    };
    const QStringList halfAndQuarter{"50", "30", "0", "0", "8", "15", "0", "0"};
    // These texts skip local() on purpose: a decimal point must be understood under a German
    // locale too. Hemispheres come as a letter before or after the number or as a minus sign, and
    // minutes and seconds with straight or typographic marks. Refused are a trailing rest, a
    // single number, an unknown letter and a leading separator.
    const Case cases[] = {
        {"(50.5, 8.25)", true, halfAndQuarter},
        {"50.5;8.25", true, halfAndQuarter},
        {"N50.5/E8.25", true, halfAndQuarter},
        {"S33.5/W70.75", true, {"33", "30", "0", "1", "70", "45", "0", "1"}},
        {"50°30'15\"N 8°15'0\"E", true, {"50", "30", "15", "0", "8", "15", "0", "0"}},
        {"50°30′15″N 8°15′0″E", true, {"50", "30", "15", "0", "8", "15", "0", "0"}},
        {"-50°30'0\", 8.25", true, {"50", "30", "0", "1", "8", "15", "0", "0"}},
        {"50.5  8.25  x", false, {}},
        {"50.5", false, {}},
        {"X50.5/8.25", false, {}},
        {"/50.5/8.25", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from empty fields, so the check after a refusal also shows that no half-read
        // latitude was left behind.
        w.DeleteCoordClick();
        TScriptedMessageBoxes boxes{IDOK};
        EXPECT_EQ(w.TakeCoordinatesFromText(QString::fromUtf8(c.text)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(Degrees(w), c.degrees);
        } else {
            EXPECT_EQ(boxes.LastText(), FormatLangTextStr("IncorrectCoord", QString::fromUtf8(c.text)));
            EXPECT_TRUE(w.BreiteGrad->text().isEmpty());
        }
    }
}

TEST_F(PlaceCoordinates, MapLinksCarryExactlyTheValuesOfThePlace)
{
    TOrtsverwaltungForm &w = Bergheim();
    // The name holds "&", "?", "#" and "/", which would end or split a part of the address if they
    // went in unescaped.
    Type(w.OrtsnameEdit, QStringLiteral("A & B?#/C"));
    w.KoordinatenPageControl->setCurrentIndex(1);
    Type(w.BreiteDezimalEdit, local("-33.5"));
    Type(w.LaengeDezimalEdit, local("8.25"));
    Type(w._GOVEdit, QStringLiteral("BERHEIJO40"));
    const QString name = GetShortPlaceName(QStringLiteral("A & B?#/C"));

    const QString osm = w.MapLinkFor("MapLinks", "Openstreetmap", true);
    // Typed with the separator of the locale, but the link must carry a decimal point in any case.
    EXPECT_EQ(queryValue(osm, "mlat"), QStringLiteral("-33.5"));
    EXPECT_EQ(queryValue(osm, "mlon"), QStringLiteral("8.25"));
    EXPECT_EQ(QUrl(osm).host(), QStringLiteral("www.openstreetmap.org"));
    EXPECT_EQ(queryValue(w.MapLinkFor("MapLinks", "Google", true), "query"), QStringLiteral("-33.5,8.25"));
    const QString bing = w.MapLinkFor("MapLinks", "Bing", true);
    EXPECT_EQ(queryValue(bing, "cp"), QStringLiteral("-33.5~8.25"));
    EXPECT_EQ(queryValue(bing, "sp"), QStringLiteral("point.-33.5_8.25_") + name);
    // An unescaped "&" from the place name would show up as a fourth item.
    EXPECT_EQ(QUrlQuery(QUrl(bing)).queryItems().size(), 3);
    EXPECT_EQ(queryValue(w.MapLinkFor("GOV", "Search", false), "name"), name);
    EXPECT_TRUE(w.MapLinkFor("GOV", "Show", false).endsWith(QStringLiteral("/BERHEIJO40")));

    QStringList opened;
    // Catches the addresses in a list instead of opening them. The handler refers to the local
    // list, so it has to be removed before the test ends.
    SetMediaOpenHandler([&opened](const QString &url) {
        opened << url;
        return true;
    });
    w.GooglemapsWeblink->click();
    w.GOVDetailsWeblink->click();
    EXPECT_EQ(opened.size(), 2);

    // A template that is no web address opens nothing.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("bin"));
    QDir(program.path()).mkpath(QStringLiteral("data"));
    QFile ini(program.path() + QStringLiteral("/data/Settings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MapLinks]\nGoogle=file:///etc/<NAME>\nOpenstreetmap=https://<NAME>.example.org/\n");
    ini.close();
    // The settings are looked up in the data folder beside the program's bin folder, so naming a
    // program file in the temporary folder is enough to bring in the templates written above.
    OverrideProgramFile(program.path() + QStringLiteral("/bin/wurzelhain"));
    opened.clear();
    w.GooglemapsWeblink->click();
    w.OpenstreetmapWeblink->click(); // a value never chooses the site
    // Both overrides outlive the window's clicks, so they are taken back before the result is
    // checked and before the temporary folder goes away.
    OverrideProgramFile(QString());
    SetMediaOpenHandler({});
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
}
