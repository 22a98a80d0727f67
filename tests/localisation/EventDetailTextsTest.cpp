// Event details in readable texts and key lists translated into lines.
#include "localisation/EventDetailTexts.h"

#include "localisation/LangTexts.h"

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

// The last argument picks the order, true for the place before the date. Empty parts drop out of a
// place list, so "Berlin, , Preußen" shows as "Berlin, Preußen", and ", ,", made of nothing but
// empty parts, counts as no place.
TEST(EventDetailTexts, AppendsLabelPlaceAndDateInTheChosenOrder)
{
    const QString place = QStringLiteral("Berlin, , Preußen");
    const QString date = QStringLiteral("1 Jan 1850");
    EXPECT_EQ(AppendEventDetailsShort("Born", "in", place, date, true),
              "Born, in Berlin, Preußen 1 Jan 1850");
    EXPECT_EQ(AppendEventDetailsShort("Born", "in", place, date, false),
              "Born, in 1 Jan 1850 Berlin, Preußen");
    EXPECT_EQ(AppendEventDetailsShort("Born", "in", "", "", true), "Born");
    EXPECT_EQ(AppendEventDetailsShort("", "*", "", date, true), "* 1 Jan 1850");
    EXPECT_EQ(AppendEventDetailsShort("Line\n", "*", "Köln", "", true), "Line\n* Köln");
    EXPECT_EQ(AppendEventDetailsShort("Born", "", ", ,", date, true), "Born, 1 Jan 1850");
    // The first flag makes the preposition appear even without place and date; it then follows the
    // label with neither comma nor blank.
    EXPECT_EQ(AppendEventDetailsForced("Died", "aged", "", "", true, true), "Diedaged");
    EXPECT_EQ(AppendEventDetailsForced("Died", "aged", "", "", false, true), "Died");
    EXPECT_EQ(AppendEventDetailsSuffix("Born", "~", "Köln", date, "(Taufe)", true),
              "Born, ~ Köln 1 Jan 1850 (Taufe)");
    EXPECT_EQ(AppendEventDetails("Born ", "", "", "", " ", false, true), "Born");
}

TEST(EventDetailTexts, TranslatesKeyLists)
{
    ClearLangConstants();
    LoadLangConstants(QStringLiteral("German"));
    // The part up to the equals sign is dropped. A blank keeps two texts on one line, a comma
    // starts a new line with CR LF.
    EXPECT_EQ(TranslateKeyList(QStringLiteral("hint=January February, Dead, NoSuchKey")),
              "Januar Februar\r\nTot\r\nNoSuchKey");
    EXPECT_EQ(TranslateKeyList(QString()), "");
}
