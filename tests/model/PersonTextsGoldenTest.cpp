// The readable person texts of a small family in English and in German, compared
// with the expected texts in tests/model/golden/PersonTexts.<language>.txt: the
// person data text in the option combinations the lists, reports and the hypertext
// book use, the privacy masks of a living person, and the life spans, life
// summaries and navigator summaries (christening-only and burial-only dates,
// numbered and unmarried families, notes and citations).
//
// A golden file is a list of blocks, each a line "### <case>" followed by the
// text: CR LF is a line break, any other control character is written <code>
// (<7> and <8> emphasis, <16> and <17> a linked name, <1> and <2> the surname).
// Full dates are shown as they are stored, in the machine's short-date format;
// the comparison writes them as dd.MM.yyyy, so the golden files hold for every locale.
#include "RecordTextsFixture.h"

#include "common/GoldenBlocks.h"
#include "common/TestSupport.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDataText.h"
#include "model/PersonDisplayTexts.h"
#include "model/RecordRenderer.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace
{

// Dates in GEDCOM form; each is turned into the display form of the language.
const char *const PersonTextsGoldenTestFamily = R"(
0 @I1@ INDI
1 NAME Johann /Weber/
2 GIVN Johann
2 SURN Weber
2 NOTE Named after his godfather
1 SEX M
1 RELI catholic
1 OCCU Baker
1 BIRT
2 DATE 12 MAR 1850
2 PLAC Bonn
1 CHR
2 DATE 14 MAR 1850
1 CONF
2 DATE 1864
1 DEAT
2 DATE 3 JUN 1920
2 PLAC Köln
1 RESI Y
1 EDUC Apprenticeship
2 PLAC Bonn
2 RESN confidential
1 NOTE Lived two years in Paris
1 SOUR @S1@
2 PAGE p. 12
1 FAMS @F1@
1 FAMS @F2@
1 FAMS @F3@
0 @I2@ INDI
1 NAME Anna /Roth/
2 GIVN Anna
2 SURN Roth
1 SEX F
1 CHR
2 DATE 5 APR 1855
1 BURI
2 DATE 1 FEB 1890
1 FAMS @F1@
0 @I3@ INDI
1 NAME Maria /Klein/
2 GIVN Maria
2 SURN Klein
1 SEX F
1 BIRT
2 DATE ABT 1860
1 FAMS @F2@
0 @I4@ INDI
1 NAME Lisa /Berg/
2 GIVN Lisa
2 SURN Berg
1 SEX F
1 FAMS @F3@
0 @I5@ INDI
1 NAME Lena /Weber/
2 GIVN Lena
2 SURN Weber
1 SEX F
1 RELI protestant
1 OCCU Teacher
1 BIRT
2 DATE 15 JUN 1990
2 PLAC Ulm
1 NOTE Lives in Ulm.
1 SOUR @S1@
0 @I6@ INDI
1 NAME Karl /Weber/
2 GIVN Karl
2 SURN Weber
1 SEX M
1 BIRT
2 DATE 2 JAN 1880
1 DEAT
2 DATE 1 JAN 1950
1 FAMC @F1@
0 @I7@ INDI
1 NAME Paul /Weber/
2 GIVN Paul
2 SURN Weber
1 BIRT
2 DATE 1893
1 BURI
2 DATE 5 MAR 1900
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I6@
1 MARR
2 DATE 20 MAY 1878
2 PLAC Bonn
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 CHIL @I7@
1 MARR
2 DATE 1891
1 DIV
2 DATE 1900
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I4@
0 @S1@ SOUR
1 TITL Parish register Bonn
)";

/// One call of the person data text: the flags of GetPersonDataTextMasked.
struct DataTextCase {
    const char *name;
    bool forOutput;
    bool withNotes;
    bool withSources;
    bool marriageLines;
    bool linkMarks;
    int mask;
};

// Every option alone, the combinations whose effects meet (surname marks and link
// marks, partner data and link marks, sources after link marks), all together, and
// the privacy levels below "all".
const DataTextCase DataTextCases[] = {
    {"plain", false, false, false, false, false, 31},
    {"forOutput", true, false, false, false, false, 31},
    {"notes", false, true, false, false, false, 31},
    {"sources", false, false, true, false, false, 31},
    {"notes sources", false, true, true, false, false, 31},
    {"marriageLines", false, false, false, true, false, 31},
    {"linkMarks", false, false, false, false, true, 31},
    {"forOutput linkMarks", true, false, false, false, true, 31},
    {"notes sources linkMarks", false, true, true, false, true, 31},
    {"marriageLines linkMarks", false, false, false, true, true, 31},
    {"all", true, true, true, true, true, 31},
    {"notes sources mask 2", false, true, true, false, false, 2},
    {"notes sources mask 1", false, true, true, false, false, 1},
    {"notes sources mask 0", false, true, true, false, false, 0},
};

QString visible(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u'\n';
            ++i;
        } else if (c.unicode() < 32) {
            out += u'<' + QString::number(c.unicode()) + u'>';
        } else {
            out += c;
        }
    }
    return out;
}

struct Language {
    const char *name;
    int langId;
};

void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.name;
}

class PersonTextsGolden : public wzhtest::RecordTextsTest, public ::testing::WithParamInterface<Language>
{
protected:
    PersonTextsGolden() : savedLangId(CurrentLangId())
    {
        const Language language = GetParam();
        SetCurrentLangId(language.langId);
        LoadLangConstants(QString::fromLatin1(language.name));
        TGedcomTagInfoSources s;
        s.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
        s.PersonFolder = folders.filePath(QStringLiteral("EVEN_INDI"));
        s.FamilyFolder = folders.filePath(QStringLiteral("EVEN_FAM"));
        s.LangId = language.langId;
        FreeGedcomTagInfo();
        SetGedcomTagInfo(new TGedcomTagInfo(s));

        wzhtest::LoadPersons(db, PersonTextsGoldenTestFamily);
        for (const char *xref : {"@I1@", "@I2@", "@I3@", "@I4@", "@I5@", "@I6@", "@I7@"})
            toDisplayDates(indi(xref));
        for (const char *xref : {"@F1@", "@F2@", "@F3@"})
            toDisplayDates(rec("FAM", xref));
    }
    ~PersonTextsGolden() override { SetCurrentLangId(savedLangId); }

    static void toDisplayDates(TMyData *node)
    {
        if (node->GetTag() == "DATE")
            node->SetValue(GedcomDateToDisplay(CurrentDateContext(), node->GetValue()));
        for (int i = 0; i < node->GetChildCount(); ++i)
            toDisplayDates(node->GetChild(i));
    }

    void add(const QString &name, QString text)
    {
        static const QRegularExpression fullDate(QStringLiteral("DATE (\\d{1,2} [A-Z]{3} \\d{4})"));
        for (auto it = fullDate.globalMatch(QString::fromUtf8(PersonTextsGoldenTestFamily)); it.hasNext();) {
            const QString gedcom = it.next().captured(1);
            const QDate date = QLocale::c().toDate(gedcom, QStringLiteral("d MMM yyyy"));
            EXPECT_TRUE(date.isValid()) << gedcom.toStdString();
            text.replace(GedcomDateToDisplay(CurrentDateContext(), gedcom), date.toString(u"dd.MM.yyyy"));
        }
        actual.emplace_back(name, visible(text));
    }

    QString dataText(const char *xref, const DataTextCase &c)
    {
        QList<TPerson *> persons;
        QString text = GetPersonDataTextMasked(indi(xref), &persons, c.forOutput, c.withNotes, c.withSources,
                                               c.marriageLines, c.linkMarks, c.mask);
        if (c.linkMarks)
            text += QStringLiteral("\r\n[persons: ") + wzhtest::Names(persons) + u']';
        return text;
    }

    const int savedLangId;
    std::vector<std::pair<QString, QString>> actual;
};

TEST_P(PersonTextsGolden, TextsMatchTheGoldenFile)
{
    // Johann: three families (two numbered marriages and an unmarried couple), a child,
    // a name note, a note and a cited source, in every option combination.
    for (const DataTextCase &c : DataTextCases)
        add(QStringLiteral("Johann data ") + QLatin1String(c.name), dataText("@I1@", c));
    // The print settings the texts follow: notes made one line, private facts left
    // out, the date before the place.
    indi("@I1@")->FindChild("NOTE")->SetValue(QStringLiteral("Lived two years in Paris\r\nReturned in 1880"));
    add(QStringLiteral("Johann data notes sources, two-line note"), dataText("@I1@", DataTextCases[4]));
    Settings().Druck.ReplaceNewlines = true;
    add(QStringLiteral("Johann data notes sources, ReplaceNewlines"), dataText("@I1@", DataTextCases[4]));
    Settings().Druck.ReplaceNewlines = false;
    Settings().Druck.NoPrintPrivacy = true;
    add(QStringLiteral("Johann data plain, NoPrintPrivacy"), dataText("@I1@", DataTextCases[0]));
    Settings().Druck.NoPrintPrivacy = false;
    Settings().Druck.PlaceBeforeDate = false;
    add(QStringLiteral("Johann data plain, date before place"), dataText("@I1@", DataTextCases[0]));
    Settings().Druck.PlaceBeforeDate = true;

    // Anna: christening and burial only; her partner's data follow her marriage.
    add(QStringLiteral("Anna data plain"), dataText("@I2@", DataTextCases[0]));
    add(QStringLiteral("Anna data all"), dataText("@I2@", DataTextCases[10]));
    add(QStringLiteral("Lisa data plain"), dataText("@I4@", DataTextCases[0]));

    // The masks of the default privacy rules: public when dead (or estimated dead)
    // for 50 years.
    QStringList masks;
    for (const char *xref : {"@I1@", "@I2@", "@I3@", "@I4@", "@I5@", "@I6@", "@I7@"})
        masks << p(xref)->GetGivenNames() + u' ' + QString::number(GetPersonPublicDataMask(p(xref)));
    add(QStringLiteral("privacy masks"), masks.join(QStringLiteral("\r\n")));

    // Lena is living: what the privacy settings let through.
    TPerson *lena = p("@I5@");
    const auto privacyCase = [&](const char *name) {
        const int mask = GetPersonPublicDataMask(lena);
        add(QStringLiteral("Lena privacy ") + QLatin1String(name) + QStringLiteral(" mask ") +
                QString::number(mask),
            lena->GetDataTextMasked(nullptr, false, mask & 4, mask & 8, false, mask));
    };
    privacyCase("defaults");
    Settings().Datenschutz.DSLRB = 1;
    privacyCase("DSLRB 1");
    Settings().Datenschutz.DSLRB = 2;
    Settings().Datenschutz.DSLAnmerkungen = true;
    privacyCase("DSLRB 2 notes");
    Settings().Datenschutz.DSLRB = 3;
    Settings().Datenschutz.DSLQuellen = true;
    privacyCase("DSLRB 3 notes sources");
    Settings().Datenschutz.DSLebende = false;
    privacyCase("DSLRB 3 notes sources, not shown at all");

    // Short texts of the navigator, the charts and the lists.
    for (const char *xref : {"@I1@", "@I2@", "@I3@", "@I4@", "@I6@", "@I7@"}) {
        TPerson *who = p(xref);
        const QString name = who->GetGivenNames();
        add(name + QStringLiteral(" life span"), who->GetLifeSpanText(false));
        add(name + QStringLiteral(" life span years"), who->GetLifeSpanText(true));
        add(name + QStringLiteral(" age"), GetAgeText(who));
        add(name + QStringLiteral(" life summary"), GetLifeSummaryText(who, false));
        add(name + QStringLiteral(" name with life summary"), GetPersonNameWithLifeSummary(who));
        add(name + QStringLiteral(" summary"), who->BuildSummaryText());
    }
    add(QStringLiteral("Johann info with first family"),
        BuildPersonInfoText(p("@I1@"), true, rec("FAM", "@F1@")));
    add(QStringLiteral("Johann info with third family"),
        BuildPersonInfoText(p("@I1@"), false, rec("FAM", "@F3@")));

    const QString path = wzhtest::sourceDir() + QStringLiteral("/tests/model/golden/PersonTexts.") +
                         QLatin1String(GetParam().name) + QStringLiteral(".txt");
    wzhtest::ExpectGoldenBlocks(path, actual,
                                QStringLiteral("PersonTexts.") + QLatin1String(GetParam().name) +
                                    QStringLiteral(".actual.txt"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PersonTextsGolden,
                         ::testing::Values(Language{"English", 1033}, Language{"German", 1031}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
