// The match search window on the real main window: opened from the Search menu, started,
// filled with hits while the search runs, sorted, and its result links opened only on the
// service's own host.
#include "OnlineTestSupport.h"

#include "common/QtPrinters.h"

#include "common/ModalWindows.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDelete.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchForm.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>

namespace
{

using wzhtest::MatchServiceFake;

// Collects the top-level rows in their present display order, so comparing the result with a list
// checks the sorting as well as the contents.
QStringList columnTexts(const QTreeWidget *tree, int column)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(column);
    return texts;
}

// Adds two things to the online fixture: a family whose fourth person already has stored matches,
// and a recorder in place of the help opener. Pages the code under test would show end up in
// opened, in order, and no browser starts.
class InternetSearchWindow : public OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Dora was searched yesterday and last changed 100 days ago, so no search is due for her.
        // The CHAN date is needed: a record read without one gets today's date and would count as
        // changed since the search.
        Open(DeadPerson("@I1@", "Anna") + DeadPerson("@I2@", "Berta") + DeadPerson("@I3@", "Carl") +
             DeadPerson("@I4@", "Dora",
                        "1 _INET\n2 _MHRM 3\n2 _MHSM 0\n2 _SDATE " + DaysAgo(1) + "\n1 CHAN\n2 DATE " +
                            DaysAgo(100) + "\n"));
        // Without a current person nobody is put first, so the walk goes by name: Anna, Berta,
        // Carl.
        CurrentFamily().MoveCurrentPerson(nullptr);
        // The recorder captures this, so TearDown must put the previous opener back before the
        // fixture is gone.
        previousOpener = SetHelpOpener([this](const QUrl &page) {
            opened << page;
            return true;
        });
    }
    void TearDown() override
    {
        SetHelpOpener(previousOpener);
        OnlineTest::TearDown();
    }

    THelpOpener previousOpener;
    QList<QUrl> opened;
};

// The window's part runs in a lambda registered before the menu is triggered. It ends by closing
// the window, and the checks after the trigger look at what the run left behind.
TEST_F(InternetSearchWindow, StartFromTheMenuFillsTheHitsWhileTheSearchRuns)
{
    // Found takes the counts stored as _MHRM and _MHSM, so Anna brings 5 + 1 = 6 matches and Carl
    // 1 + 0 = 1. Berta has no script of her own and adds no hit.
    service.Script(QStringLiteral("Anna"), service.Found(5, 1));
    service.Script(QStringLiteral("Carl"), service.Found(1, 0));
    QAction *menu = form->Item("Internetsuche");
    ASSERT_TRUE(menu->isEnabled());
    ASSERT_TRUE(form->Item("TBInternet")->isEnabled());

    // The tool button shows the resting picture as soon as a match is stored, not only at the end.
    QAction *button = form->Item("TBInternet");
    const QImage resting = QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(16).toImage();
    bool restingWhileRunning = false;
    // The button can change before a search thread exists, hence the null check. Pictures are
    // compared as images because QIcon has no equality operator.
    QObject::connect(button, &QAction::changed, form.get(), [&] {
        const TInternetSearchThread *thread = InternetSearchThread();
        if (thread && thread->Running && button->icon().pixmap(16).toImage() == resting)
            restingWhileRunning = true;
    });
    // A failed ASSERT inside the lambda leaves only the lambda. This flag shows the outer test
    // that the lambda ran to its end.
    bool checked = false;
    wzhtest::OnceShown<TInternetSearchForm>([&](TInternetSearchForm *window) {
        // Dora's stored three matches show before any search.
        EXPECT_EQ(columnTexts(window->HitDataTree, 1), QStringList{"3"});
        EXPECT_EQ(window->_MHMatchesCount->text(), QStringLiteral("3"));
        // No row is selected yet, and the result button needs one.
        EXPECT_FALSE(window->ShowResult->isEnabled());
        window->Start->click();
        EXPECT_FALSE(window->Start->isEnabled());
        EXPECT_TRUE(window->Stop->isEnabled());
        EXPECT_TRUE(window->Progress->isVisible());
        // The main window's status bar shows the search animation while the search runs.
        const auto *animation =
            form->statusBar()->findChild<QProgressBar *>(QStringLiteral("_InternetSearchAnimation"));
        ASSERT_NE(animation, nullptr);
        EXPECT_FALSE(animation->isHidden());
        // Dora's row is there from the start; Anna's and Carl's join it while the walk runs. Start
        // being enabled again then marks the end of the walk.
        ASSERT_TRUE(WaitFor([&] { return window->HitDataTree->topLevelItemCount() == 3; }));
        ASSERT_TRUE(WaitFor([&] { return window->Start->isEnabled(); }));
        EXPECT_TRUE(animation->isHidden());
        EXPECT_EQ(window->_PersonCount->text(), QStringLiteral("3"));
        // Anna 6, Dora 3 and Carl 1 make 10.
        EXPECT_EQ(window->_MHMatchesCount->text(), QStringLiteral("10"));

        // Column 1 sorts by the match total, ascending and then descending, and is 52 pixels wide.
        window->HitDataTree->header()->sectionClicked(1);
        // sectionClicked is a signal of the header, so calling it stands for a mouse click on the
        // column.
        EXPECT_EQ(columnTexts(window->HitDataTree, 1), (QStringList{"1", "3", "6"}));
        EXPECT_EQ(window->HitDataTree->columnWidth(1), 52);
        window->HitDataTree->header()->sectionClicked(1);
        EXPECT_EQ(columnTexts(window->HitDataTree, 1), (QStringList{"6", "3", "1"}));
        // A result new in this run carries the sign, Dora's older one does not.
        EXPECT_FALSE(window->HitDataTree->topLevelItem(0)->icon(2).isNull());
        EXPECT_TRUE(window->HitDataTree->topLevelItem(1)->icon(2).isNull());
        checked = true;
        window->Close->click();
    });
    menu->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(restingWhileRunning);
    EXPECT_EQ(service.Asked(), (QStringList{"Anna", "Berta", "Carl"}));

    // A deleted person leaves the hits.
    DeletePersonOrReplace(CurrentFamily(), Person("@I1@"), nullptr);
    // Anna's hit goes from both the tree and the hit list, leaving Carl and Dora.
    EXPECT_EQ(InternetSearchForm().HitDataTree->topLevelItemCount(), 2);
    EXPECT_EQ(InternetHitList().size(), 2);
}

// Each click on the result button asks the service again about the selected person, so every step
// scripts a new answer for Dora first. The size of opened stays at 1 after the first click.
TEST_F(InternetSearchWindow, ResultLinksOpenOnlyOnTheServiceHost)
{
    TInternetSearchForm &window = InternetSearchForm();
    window.show();
    window.HitDataTree->setCurrentItem(window.HitDataTree->topLevelItem(0));
    ASSERT_TRUE(window.ShowResult->isEnabled());

    service.Script(QStringLiteral("Dora"), service.Found(4, 0));
    window.ShowResult->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/matches/result"));
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("lang")), GetLangIsoCode());
    // The fresh answer replaces the stored count of 3.
    EXPECT_EQ(Person("@I4@")->GetValueAt("_INET._MHRM"), QStringLiteral("4"));

    // A link the answer points elsewhere is not opened.
    MatchServiceFake::Answer elsewhere = service.Found(4, 1);
    // Only the address in the answer's body changes; its counts stay valid, so the refusal comes
    // from the host alone.
    elsewhere.body.replace(service.Address().toUtf8(), "https://elsewhere.example");
    service.Script(QStringLiteral("Dora"), elsewhere);
    TScriptedMessageBoxes boxes;
    window.ShowResult->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("MatchLinkRefused"));

    // No hits: the message says so and nothing opens.
    service.Script(QStringLiteral("Dora"), service.Found(0, 0));
    window.ShowResult->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("NoInternetMatchFound"));
    window.hide();
}

// Two of the settings are emptied and the endpoint is kept. One message must name both gaps and
// leave the endpoint out.
TEST_F(InternetSearchWindow, WithoutServiceSettingsNothingIsSent)
{
    MatchServiceSettings().Secret.clear();
    MatchServiceSettings().Credential1.clear();
    TInternetSearchForm &window = InternetSearchForm();
    window.show();
    TScriptedMessageBoxes boxes;
    window.Start->click();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(GetLangText("MatchServiceNoSecret")));
    EXPECT_TRUE(boxes.LastText().contains(GetLangText("MatchServiceNoCredentials")));
    EXPECT_FALSE(boxes.LastText().contains(GetLangText("MatchServiceNoEndpoint")));
    EXPECT_TRUE(window.Start->isEnabled());
    EXPECT_FALSE(InternetSearchActive);

    window.HitDataTree->setCurrentItem(window.HitDataTree->topLevelItem(0));
    window.ShowResult->click();
    EXPECT_EQ(boxes.Count(), 2);
    // The condition is never true, so this waits out its 200 ms and gives a stray request time to
    // arrive.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(service.Requests(), 0);
    window.hide();
}

/// Whether the button's 24 x 24 picture carries the white badge at its lower right with the
/// count's dark figures on it.
bool showsBadge(const QToolButton *button)
{
    // QIcon may return a smaller pixmap than asked for. The size check keeps the pixel reads below
    // inside the picture.
    const QImage picture = button->icon().pixmap(24, 24).toImage();
    if (picture.size() != QSize(24, 24))
        return false;
    int white = 0, dark = 0;
    for (int y = 11; y < 23; ++y)
        for (int x = 11; x < 23; ++x) {
            // The square from 11 to 22 has 12 x 12 = 144 pixels. White must match exactly and be
            // fully opaque, while dark allows for smoothed edges; at least 60 white and 3 dark
            // ones make a badge.
            const QRgb pixel = picture.pixel(x, y);
            white += pixel == qRgb(255, 255, 255);
            dark += qAlpha(pixel) > 128 && qGray(pixel) < 128;
        }
    return white >= 60 && dark >= 3;
}

TEST_F(InternetSearchWindow, TheEditorsButtonAsksForTheEditedPerson)
{
    Settings().Allgemein.InputMode = 1;
    Settings().Allgemein.InputmodeQuestion = true; // asked before: the editor opens at once
    Settings().InternetSearch.InternetPersonButton = 2;
    service.Script(QStringLiteral("Berta"), service.Found(2, 0));
    QString before;
    QString after;
    bool foundShown = false;
    wzhtest::OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
        before = editor->SBtnInternet->toolTip();
        EXPECT_TRUE(editor->SBtnInternet->isVisibleTo(editor));
        EXPECT_TRUE(showsBadge(editor->SBtnInternet)) << "the \"?\" of a person never searched";
        editor->SBtnInternet->click();
        // Read straight after the click with no wait, so the answer must be in and the buttons
        // exchanged by the time click returns.
        foundShown =
            editor->SBtnInternetFound->isVisibleTo(editor) && !editor->SBtnInternet->isVisibleTo(editor);
        EXPECT_TRUE(showsBadge(editor->SBtnInternetFound)) << "the count of matches";
        after = editor->SBtnInternetFound->toolTip();
        // Ends the editor without accepting it. The count checked at the end is stored on the
        // person all the same.
        editor->reject();
    });
    EditPersonCommand(form.get(), Person("@I2@"), StartPageBasics);
    EXPECT_EQ(service.Asked(), QStringList{"Berta"});
    EXPECT_TRUE(foundShown);
    EXPECT_TRUE(before.endsWith(QStringLiteral("?")));
    EXPECT_TRUE(after.endsWith(QStringLiteral("2")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(Person("@I2@")->GetValueAt("_INET._MHRM"), QStringLiteral("2"));
}

} // namespace
