// The date context made from the shipped language files: its words convert dates both ways.
#include "localisation/LangDateContext.h"

#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangTexts.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

namespace
{

TDateContext ContextOf(const char *language, int langId, const QString &format, QChar separator)
{
    ClearLangConstants();
    LoadLangConstants(QString::fromLatin1(language));
    SetCurrentLangId(langId);
    return MakeLangDateContext(format, separator);
}

} // namespace

TEST(LangDateContext, ShippedWordsConvertBothWays)
{
    struct Case {
        const char *language;
        int langId;
        const char *format;
        char16_t separator;
        const char *gedcom;
        const char *display;
    };
    const Case cases[] = {
        {"German", 1031, "dd.MM.yy", u'.', "ABT 5 JAN 1900", "ca. 05.01.1900"},
        {"German", 1031, "dd.MM.yy", u'.', "FROM 1900 TO MAR 1910", "von 1900 bis 03.1910"},
        {"German", 1031, "dd.MM.yy", u'.', "FROM 1900", "seit 1900"},
        {"German", 1031, "dd.MM.yy", u'.', "BET 1900 AND 1910", "zw. 1900 und 1910"},
        {"German", 1031, "dd.MM.yy", u'.', "EST 1900", "geschätzt 1900"},
        {"German", 1031, "dd.MM.yy", u'.', "INT 1900 (laut Kirchenbuch)",
         "interpretiert 1900 (laut Kirchenbuch)"},
        {"German", 1031, "dd.MM.yy", u'.', "@#DJULIAN@ BEF 1700", "@#DJULIAN@ vor 1700"},
        {"German", 1031, "dd.MM.yy", u'.', "STILLBORN", "Totgeboren"},
        {"German", 1031, "dd.MM.yy", u'.', "5 Oktober 1900", "05.10.1900"},
        {"English", 1033, "M/d/yy", u'/', "AFT 5 JAN 1900", "aft. 01/05/1900"},
        {"English", 1033, "M/d/yy", u'/', "FROM 1900", "since 1900"},
        {"English", 1033, "M/d/yy", u'/', "CAL JAN 1900", "cal. 01/1900"},
        {"English", 1033, "M/d/yy", u'/', "DECEASED", "Deceased"},
    };
    for (const Case &c : cases) {
        const TDateContext context =
            ContextOf(c.language, c.langId, QString::fromLatin1(c.format), QChar(c.separator));
        const QString display = GedcomDateToDisplay(context, QString::fromUtf8(c.gedcom));
        EXPECT_EQ(display, QString::fromUtf8(c.display)) << c.gedcom;
        const QString back = DisplayDateToGedcom(context, display);
        EXPECT_EQ(GedcomDateToDisplay(context, back), display)
            << c.gedcom << " came back as " << back.toStdString();
    }
}

TEST(LangDateContext, LocaleConventionsAndCurrentContext)
{
    const TLocaleDateConventions german = LocaleDateConventions(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(german.dateSeparator, u'.');
    ASSERT_EQ(german.shortMonthNames.size(), 12);
    EXPECT_FALSE(german.shortMonthNames[0].endsWith(u'.'));
    const TLocaleDateConventions us = LocaleDateConventions(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.shortDateFormat, "MM/dd/yyyy");
    EXPECT_EQ(DateSeparatorOf(QStringLiteral("yyyy-MM-dd")), u'-');

    ClearLangConstants();
    LoadLangConstants(QStringLiteral("German"));
    EXPECT_EQ(CurrentDateContext().Word(TDateKeyword::Abt), "ca.");
    LoadLangConstants(QStringLiteral("English"));
    EXPECT_EQ(CurrentDateContext().Word(TDateKeyword::Abt), "abt.");
    EXPECT_EQ(CurrentDateContext().shortDateFormat, SystemShortDateFormat());
}

// The family's format is the one the current context reads and writes dates in, on every
// thread; without one the system's is in force.
TEST(LangDateContext, TheFamilysFormatIsInForceEverywhere)
{
    ClearLangConstants();
    LoadLangConstants(QStringLiteral("English"));
    const QString system = SystemShortDateFormat();
    ASSERT_NE(system, QStringLiteral("yyyy-MM-dd"));

    SetFamilyDateFormat({u'-', QByteArrayLiteral("yyyy-MM-dd")});
    EXPECT_EQ(CurrentDateContext().shortDateFormat, "yyyy-MM-dd");
    EXPECT_EQ(CurrentDateContext().dateSeparator, u'-');
    EXPECT_EQ(DisplayDateToGedcom(CurrentDateContext(), QStringLiteral("abt. 1900-02-03")), "ABT 3 FEB 1900");
    // A format without a separator of its own takes the format's.
    SetFamilyDateFormat({QChar(), QByteArrayLiteral("dd/MM/yyyy")});
    EXPECT_EQ(FamilyDateFormat().separator, u'/');
    EXPECT_EQ(CurrentDateContext().dateSeparator, u'/');

    // Workers reading dates while the format changes see one format or the other, never a mix.
    SetFamilyDateFormat({u'-', QByteArrayLiteral("yyyy-MM-dd")});
    std::atomic<bool> mixed{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&mixed] {
            for (int i = 0; i < 300; ++i) {
                const TDateContext context = CurrentDateContext();
                const bool iso = context.shortDateFormat == u"yyyy-MM-dd" && context.dateSeparator == u'-';
                const bool dayFirst =
                    context.shortDateFormat == u"dd.MM.yyyy" && context.dateSeparator == u'.';
                if (!iso && !dayFirst)
                    mixed = true;
            }
        });
    }
    for (int i = 0; i < 300; ++i)
        SetFamilyDateFormat(i % 2 ? TFamilyDateFormat{u'-', QByteArrayLiteral("yyyy-MM-dd")}
                                  : TFamilyDateFormat{u'.', QByteArrayLiteral("dd.MM.yyyy")});
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_FALSE(mixed);

    ResetFamilyDateFormat();
    EXPECT_EQ(CurrentDateContext().shortDateFormat, system);
    EXPECT_EQ(QString::fromUtf8(FamilyDateFormat().shortDateFormat), system);
}

// Without a format of its own the family follows the system's format, and where the system's
// format does not read back that is the shown language's: after a language switch the family's
// format and the format dates are converted to must still be one and the same.
TEST(LangDateContext, TheSystemFormatFollowsALanguageSwitch)
{
    ResetFamilyDateFormat();
    for (const auto &[language, langId] :
         {std::pair{"German", 1031}, std::pair{"English", 1033}, std::pair{"German", 1031}}) {
        SCOPED_TRACE(language);
        ContextOf(language, langId, QStringLiteral("dd.MM.yy"), u'.');
        EXPECT_EQ(QString::fromLatin1(FamilyDateFormat().shortDateFormat), SystemShortDateFormat());
        EXPECT_EQ(FamilyDateFormat().separator, SystemDateSeparator());
    }
}

namespace
{

thread_local TFamilyDates *t_family = nullptr;

const TFamilyDates &boundForReading()
{
    return *t_family;
}

TFamilyDates &boundForChange()
{
    return *t_family;
}

} // namespace

// Each family's dates are its own: two families on one thread, or on two threads through the
// provider, each read their own format, and a family's cached context follows a language switch.
TEST(LangDateContext, EachFamilysFormatIsItsOwn)
{
    ClearLangConstants();
    LoadLangConstants(QStringLiteral("German"));
    TFamilyDates iso, dayFirst;
    iso.SetFormat({u'-', QByteArrayLiteral("yyyy-MM-dd")});
    dayFirst.SetFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(iso.Context().shortDateFormat, "yyyy-MM-dd");
        EXPECT_EQ(dayFirst.Context().shortDateFormat, "dd.MM.yyyy");
    }
    EXPECT_EQ(iso.Context().Word(TDateKeyword::Abt), "ca.");
    LoadLangConstants(QStringLiteral("English"));
    EXPECT_EQ(iso.Context().Word(TDateKeyword::Abt), "abt.");
    iso.SwapFormat(dayFirst);
    EXPECT_EQ(iso.Format().shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(dayFirst.Context().shortDateFormat, "yyyy-MM-dd");
    dayFirst.ResetFormat();
    EXPECT_EQ(dayFirst.Context().shortDateFormat, SystemShortDateFormat());
    iso.SetFormat({u'-', QByteArrayLiteral("yyyy-MM-dd")});
    dayFirst.SetFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});

    // Two threads, each bound to one of the families, read and set only their own.
    ResetFamilyDateFormat();
    InstallFamilyDatesProvider({&boundForReading, &boundForChange});
    std::atomic<int> wrong{0};
    const auto work = [&wrong](TFamilyDates *family, const char *format) {
        t_family = family;
        for (int i = 0; i < 300; ++i) {
            if (CurrentDateContext().shortDateFormat != QLatin1String(format) ||
                FamilyDateFormat().shortDateFormat != format)
                ++wrong;
            SetFamilyDateFormat({QChar(), QByteArray(format)});
        }
    };
    std::thread first(work, &iso, "yyyy-MM-dd");
    std::thread second(work, &dayFirst, "dd.MM.yyyy");
    first.join();
    second.join();
    InstallFamilyDatesProvider({});
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CurrentDateContext().shortDateFormat, SystemShortDateFormat()) << "the process's format stays";
}
