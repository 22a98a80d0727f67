// Names fitted into the navigator's boxes, compared with the expected texts in
// tests/model/golden/FittedNames.txt: for each name and both builders, every text the
// fitting gives as the box narrows pixel by pixel, with the widest width that gives it.
// The widths are those of a proportional font (narrow i and l, wide m and W).
#include "common/GoldenBlocks.h"
#include "common/TestSupport.h"
#include "localisation/Settings.h"
#include "model/NameFormat.h"
#include "model/Person.h"

#include "PersonFixture.h"

#include <QStringList>

namespace
{

// The checks run in order and the first hit counts, so the single letters must come before the
// case tests: W is an upper-case letter and would otherwise get 8 instead of 10. "Wolf" gives 10 +
// 6 + 3 + 3 = 22.
int proportionalCharWidth(QChar c)
{
    static const QString narrow = QStringLiteral(" .,:;'|!iljtfI\t");
    if (narrow.contains(c))
        return 3;
    if (c == u'm' || c == u'w')
        return 9;
    if (c == u'M' || c == u'W')
        return 10;
    if (c == u'-' || c == u'[' || c == u']' || c == u'(' || c == u')')
        return 4;
    if (c.isUpper())
        return 8;
    if (c.isLower())
        return 6;
    // Digits end here, being neither upper nor lower case: "1867-1956" is eight times 7 plus 4 for
    // the hyphen, 60 in all.
    return 7;
}

int proportionalWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += proportionalCharWidth(c);
    return width;
}

/// Every text the builder gives from a box wider than the whole name down to no width at
/// all, one line each: the widest width that gives it, a tab, the text.
QString narrowingTexts(const std::function<QString(const TNameFitTarget &)> &fitted)
{
    TNameFitTarget target;
    target.TextWidth = proportionalWidth;
    // Wide enough for the longest name of the table, so that the first call below gives the
    // unshortened text to measure.
    target.Width = 100000;
    QStringList lines;
    QString previous;
    // Starting one pixel above the full width shows that spare room changes nothing; "Lang"
    // measures 26, so its loop runs from 27 down to 0. Because the width falls, the first width
    // that gives a text is also its widest.
    for (int width = proportionalWidth(fitted(target)) + 1; width >= 0; --width) {
        target.Width = width;
        const QString text = fitted(target);
        // Just the text before is compared, so one that comes back at a smaller width gets a
        // second line. An empty text at the very start gives no line, but one after a visible text
        // does: the width and the tab.
        if (text != previous)
            lines << QString::number(width) + u'\t' + text;
        previous = text;
    }
    return lines.join(u'\n');
}

// The two numbers go into the settings before the name is built; they are per row because they
// change the text of the whole name, not just its shortening.
struct TFittedName {
    const char *name;
    const char *lines; // below "0 @I1@ INDI"
    int familyNameMode;
    int noAfterName;
};

// The position in the table gives the xref (@I1@, @I2@ and so on). The first row must stay first,
// since the last block of the test reads @I1@ again for its call name.
const TFittedName FittedNames[] = {
    {"call name in the middle", "1 NAME\n2 GIVN Karl Heinz Otto\n2 SURN Berg\n2 _RUFNAME Heinz", 0, 0},
    {"hyphenated given names", "1 NAME\n2 GIVN Karl-Heinz Otto\n2 SURN Müller\n2 _RUFNAME Otto", 0, 0},
    {"blanks and tabs between given names", "1 NAME\n2 GIVN Anna  Maria\tLuise\n2 SURN Schmidt", 0, 0},
    {"short given names stay whole", "1 NAME\n2 GIVN Jo Li Ann\n2 SURN Ng", 0, 0},
    {"surname prefix and long suffix",
     "1 NAME\n2 GIVN Johann Sebastian\n2 SPFX von\n2 SURN Bach\n2 NSFX der Ältere", 0, 0},
    {"married and birth name",
     "1 NAME\n2 GIVN Maria Theresia\n2 SPFX von\n2 SURN Habsburg\n2 _MARNM Lothringen", 2, 0},
    {"call name given twice", "1 NAME\n2 GIVN Hans Hans Peter Hans\n2 SURN Wolf\n2 _RUFNAME Hans", 0, 0},
    {"call name not among the given names", "1 NAME\n2 GIVN Maximilian Joseph\n2 SURN Graf\n2 _RUFNAME Max",
     0, 0},
    {"letters of other alphabets", "1 NAME\n2 GIVN Émile Zoë Øystein\n2 SURN Ærø", 0, 0},
    {"surname only", "1 NAME\n2 SURN Lang", 0, 0},
    {"identifier", "1 REFN 1867-1956\n1 NAME\n2 GIVN Emil Hansen\n2 SURN Nolde", 0, 2},
    {"twelve given names",
     "1 NAME\n2 GIVN Friedrich Wilhelm Ludwig Karl August Ernst Georg Heinrich Albrecht Christian Otto "
     "Maximilian\n2 SURN Hohenzollern\n2 _RUFNAME Wilhelm",
     0, 0},
    {"twenty given names",
     "1 NAME\n2 GIVN Anna Maria Luise Charlotte Sophie Friederike Wilhelmine Karoline Amalie Dorothea "
     "Henriette Auguste Elisabeth Johanna Magdalena Theresia Josepha Katharina Barbara Franziska\n"
     "2 SURN Wittelsbach\n2 _RUFNAME Sophie",
     0, 0},
};

class FittedNamesGolden : public wzhtest::PersonTestBase
{
protected:
    // The settings are global, so a full copy is taken before the test body changes them and put
    // back by the destructor, also when an assertion ends the test early.
    FittedNamesGolden() : saved(Settings()) {}
    ~FittedNamesGolden() override { Settings() = saved; }
    const TSettings saved;
};

TEST_F(FittedNamesGolden, EveryShortenedTextAsTheBoxNarrows)
{
    Settings().Textbausteine.Geburtsname = QStringLiteral("geb.");
    Settings().Textbausteine.NumInNavigator = true;
    Settings().Textbausteine.ShortenRINs = false;
    wzhtest::TGoldenBlocks actual;
    int xref = 0;
    for (const TFittedName &n : FittedNames) {
        // Both modes are set for each row, so the 2 of "identifier" does not carry over to the
        // names after it.
        Settings().Textbausteine.FamilyNameMode = n.familyNameMode;
        Settings().Textbausteine.NoAfterName = n.noAfterName;
        // All rows load into the same database, so each needs an xref of its own.
        const QByteArray id = "@I" + QByteArray::number(++xref) + '@';
        wzhtest::LoadPersons(db, ("0 " + id + " INDI\n" + n.lines).constData());
        const TPerson *person = p(id.constData());
        const QString name = QString::fromUtf8(n.name);
        actual.emplace_back(name + QStringLiteral(", given names first"),
                            narrowingTexts([&](const TNameFitTarget &t) { return person->GetNameTextFitted(t, false); }));
        actual.emplace_back(name + QStringLiteral(", surname first"),
                            narrowingTexts([&](const TNameFitTarget &t) {
                                return person->GetNameTextSurnameFirstFitted(t, false);
                            }));
    }
    // The settings are now those of the last row, 0 and 0, the same as in the first row. The
    // person differs from its earlier blocks just by the true passed to the builder.
    const TPerson *karl = p("@I1@");
    actual.emplace_back(QStringLiteral("call name only"), narrowingTexts([&](const TNameFitTarget &t) {
                            return karl->GetNameTextSurnameFirstFitted(t, true);
                        }));
    wzhtest::ExpectGoldenBlocks(wzhtest::sourceDir() + QStringLiteral("/tests/model/golden/FittedNames.txt"),
                                actual, QStringLiteral("FittedNames.actual.txt"));
}

} // namespace
