/*
 * Prepares the program-wide state that readable texts depend on and cleans it up afterwards. The
 * constructor copies the current settings before resetting them, loads the English texts, installs
 * a tag catalogue whose fact folders lie in a temporary directory, and clears the marriage caption
 * and the links in progress. The destructor frees the catalogue and the texts and puts the
 * settings back. The date helpers read the language state at the time of the call.
 */
#include "RecordTextsFixture.h"

#include "common/TestSupport.h"
#include "foundation/DateFormat.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordRenderer.h"

namespace wzhtest
{

RecordTextsTest::RecordTextsTest() : saved(Settings())
{
    Settings() = TSettings(); // the program's defaults, whatever earlier tests left
    SetCurrentLangId(1033);
    LoadLangConstants(QStringLiteral("English"));
    TGedcomTagInfoSources s;
    s.CatalogueFile = sourceDir() + QStringLiteral("/data/GedcomTags.ini");
    s.PersonFolder = folders.filePath(QStringLiteral("EVEN_INDI"));
    s.FamilyFolder = folders.filePath(QStringLiteral("EVEN_FAM"));
    s.LangId = 1033;
    SetGedcomTagInfo(new TGedcomTagInfo(s));
    SetNextMarriageCaption(QString());
    ClearLinksInProgress();
}

RecordTextsTest::~RecordTextsTest()
{
    FreeGedcomTagInfo();
    Settings() = saved;
    SetNextMarriageCaption(QString());
    ClearLangConstants();
}

TMyData *RecordTextsTest::rec(const char *type, const char *xref)
{
    TMyData *r = db.FindRecord(QByteArrayView(type), QByteArrayView(xref));
    // EXPECT and not ASSERT, because a fatal gtest assertion needs a function returning void. A
    // missing record is reported, but the caller still gets null.
    EXPECT_NE(r, nullptr) << type << ' ' << xref;
    return r;
}

TMyData *RecordTextsTest::indi(const char *xref)
{
    return p(xref)->GetIndiNode();
}

QString RecordTextsTest::displayDate(const QDate &date)
{
    const TDateContext context = CurrentDateContext();
    return FormatShortDate(context.shortDateFormat, context.dateSeparator, date.year(), date.month(),
                           date.day());
}

QString RecordTextsTest::fromGedcom(const char *gedcom)
{
    return GedcomDateToDisplay(CurrentDateContext(), QString::fromLatin1(gedcom));
}

} // namespace wzhtest
