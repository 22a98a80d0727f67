// The person editor's timeline page: row texts of own, relatives' and godparent or witness
// events, sorting by the header, the filters kept in the settings, and following a row.
#include "EditorTestSupport.h"

#include "editor/CopyDataForm.h"
#include "editor/EingabeForm.h"
#include "editor/TimelinePage.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonDisplayTexts.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeView>

namespace
{
// Hans (born 1900) married Eva in 1925; their son Paul was born 1926; Hans stood godparent at
// Otto's birth in 1930 and witness at the marriage of Fritz and Grete in 1935.
class Timeline : public editortest::CatalogueFamily
{
protected:
    Timeline()
    {
        kept = Settings().Allgemein;
        hans = Person("Hans", "Berger");
        eva = Person("Eva", "Kurz", SexFemale);
        paul = Person("Paul", "Berger");
        otto = Person("Otto", "Wolf");
        fritz = Person("Fritz", "Lang");
        grete = Person("Grete", "Lang", SexFemale);
        birt = dated(hans->GetIndiNode(), "BIRT", "1900");
        marriage = Marry(hans, eva);
        marr = dated(marriage, "MARR", "1925");
        hans->AddChild(paul);
        paulBirth = dated(paul->GetIndiNode(), "BIRT", "1926");
        ottoBirth = dated(otto->GetIndiNode(), "BIRT", "1930");
        hans->AddGodparentEvent(ottoBirth);
        witnessed = dated(Marry(fritz, grete), "MARR", "1935");
        hans->AddWitnessEvent(witnessed);
    }
    ~Timeline() override { Settings().Allgemein = kept; }
    static TMyData *dated(TMyData *record, const char *tag, const char *date)
    {
        TMyData *event = record->AddValueAt(tag, QString());
        event->AddValueAt("DATE", QString::fromLatin1(date));
        return event;
    }
    TTimelinePage *Page(TPerson *p)
    {
        Open(p);
        Editor().ShowPerson();
        Editor().PageControlMain->setCurrentIndex(PageTimeline);
        return Editor().Timeline;
    }
    QStringList column(TTimelinePage *page, int c)
    {
        QStringList texts;
        for (int r = 0; r < page->RowCount(); ++r)
            texts << page->CellText(r, c);
        return texts;
    }
    TGeneralSettings kept;
    TPerson *hans, *eva, *paul, *otto, *fritz, *grete;
    TMyData *birt, *marriage, *marr, *paulBirth, *ottoBirth, *witnessed;
};
} // namespace

TEST_F(Timeline, RowsNameTheEventAndThePersonItBelongsTo)
{
    TTimelinePage *page = Page(hans);
    const QString birth = GetFactCaption(birt, false);
    const auto name = [](TPerson *p) {
        return GetPersonDisplayName(p, Settings().Allgemein.VornamenZuerstImNavigator,
                                    Settings().Allgemein.RufnameOnly);
    };
    EXPECT_EQ(column(page, CVColEvent),
              QStringList({birth, GetFactCaption(marr, false),
                           QStringLiteral("> ") + GetLangText("Son") + QStringLiteral(" (") + birth + u')',
                           QStringLiteral("- ") + GetLangText("_WTN.TYPE.GODPARENT"),
                           QStringLiteral("- ") + GetLangText("_WTN.TYPE.WITNESS_OF_MARRIAGE")}));
    EXPECT_EQ(column(page, CVColPerson),
              QStringList({QString(), name(eva), name(paul), name(otto), name(fritz)}));
    EXPECT_EQ(column(page, CVColDate), QStringList({"1900", "1925", "1926", "1930", "1935"}));
    EXPECT_FALSE(Editor().PageControlMain->tabIcon(PageTimeline).isNull());
    // What the view shows: the person column's tooltip names the person the row leads to, with
    // their life; the own birth has none; the age column is centred.
    const QAbstractItemModel *shown = page->CVDataTree->model();
    const auto tip = [shown](int row) { return shown->index(row, CVColPerson).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(tip(0), QString());
    EXPECT_EQ(tip(2), paul->GetNameText(false) + u'\n' + GetLifeSummaryTextWithAge(paul));
    EXPECT_TRUE(tip(1).startsWith(eva->GetNameText(false))) << tip(1).toStdString();
    EXPECT_EQ(shown->index(0, CVColAge).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(shown->headerData(CVColEvent, Qt::Horizontal).toString(), GetLangText("FactTreeEvent"));
}

// The relation words of relatives' events start with a capital in both languages, also where
// the language file writes them small ("father"), as "Partner" and "Son" do.
TEST_F(Timeline, RelationWordsOfRelativesEventsAreCapitalised)
{
    TMyData *death = dated(hans->GetIndiNode(), "DEAT", "1960");
    const QString before = LoadedConstantsLanguage();
    for (const auto &[language, father] :
         {std::pair{"English", "> Father ("}, std::pair{"German", "> Vater ("}}) {
        SCOPED_TRACE(language);
        SwitchLanguage(QString::fromLatin1(language));
        TTimelinePage *page = Page(paul);
        EXPECT_TRUE(column(page, CVColEvent)
                        .contains(QString::fromLatin1(father) + GetFactCaption(death, false) + u')'))
            << column(page, CVColEvent).join(u'|').toStdString();
        Editor().hide();
    }
    SwitchLanguage(before);
}

TEST_F(Timeline, TheHeaderSortsBothWaysAndTheAgeColumnWidensWhileItSorts)
{
    TTimelinePage *page = Page(hans);
    page->HeaderClick(CVColDate);
    EXPECT_EQ(column(page, CVColDate), QStringList({"1935", "1930", "1926", "1925", "1900"}));
    page->HeaderClick(CVColAge);
    EXPECT_EQ(page->CVDataTree->columnWidth(CVColAge), 48);
    EXPECT_FALSE(page->SortAscending()) << "another column keeps the direction";
    EXPECT_EQ(column(page, CVColAge).first(), QStringLiteral("35"));
    page->HeaderClick(CVColDate);
    EXPECT_EQ(page->CVDataTree->columnWidth(CVColAge), 28);
}

// Dates sort by what they say, not by their letters, and the age column follows the birth.
TEST_F(Timeline, DatesSortByTheirValueAndAgesFollowTheBirth)
{
    dated(hans->GetIndiNode(), "RESI", "ABT 1910");
    dated(hans->GetIndiNode(), "OCCU", "1 JAN 1901");
    TTimelinePage *page = Page(hans);
    EXPECT_EQ(column(page, CVColDate),
              QStringList({"1900", "1 JAN 1901", "ABT 1910", "1925", "1926", "1930", "1935"}));
    EXPECT_EQ(column(page, CVColAge), QStringList({"0", "1", "10", "25", "26", "30", "35"}));
    page->HeaderClick(CVColDate);
    EXPECT_EQ(column(page, CVColDate).first(), QStringLiteral("1935"));
    EXPECT_EQ(column(page, CVColDate).last(), QStringLiteral("1900"));
}

TEST_F(Timeline, FiltersLeaveOutRowsAtOnceAndStayInTheSettings)
{
    TTimelinePage *page = Page(hans);
    page->CVPaten->trigger();
    EXPECT_FALSE(Settings().Allgemein.CVGodparents);
    EXPECT_EQ(page->RowCount(), 4);
    page->CVFamEvents->trigger();
    EXPECT_FALSE(column(page, CVColPerson)
                     .contains(GetPersonDisplayName(paul, Settings().Allgemein.VornamenZuerstImNavigator,
                                                    Settings().Allgemein.RufnameOnly)));
    Editor().hide();
    Page(hans);
    EXPECT_FALSE(Editor().Timeline->CVPaten->isChecked()) << "the next opening reads the setting";
    EXPECT_FALSE(Editor().Timeline->CVFamEvents->isChecked());
}

TEST_F(Timeline, AClickOnAChildsBirthSwitchesToTheChildAndItsFact)
{
    TTimelinePage *page = Page(hans);
    int row = -1;
    for (int r = 0; r < page->RowCount(); ++r)
        if (page->RowNode(r) == paulBirth)
            row = r;
    ASSERT_GE(row, 0);
    page->RowClicked(row, CVColEvent);
    EXPECT_EQ(CurrentFamily().CurrentPerson, paul);
    EXPECT_EQ(Editor().PageControlMain->currentIndex(), int(PageFacts));

    // The person cell of a witnessed marriage leads to the husband and stays on the page.
    CurrentFamily().MoveCurrentPerson(hans);
    page = Page(hans);
    for (int r = 0; r < page->RowCount(); ++r)
        if (page->RowNode(r) == witnessed)
            row = r;
    Editor().PageControlMain->setCurrentIndex(PageTimeline);
    page->RowClicked(row, CVColPerson);
    EXPECT_EQ(CurrentFamily().CurrentPerson, fritz);
    EXPECT_EQ(Editor().PageControlMain->currentIndex(), int(PageTimeline));
}

