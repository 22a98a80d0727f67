// Texts the user reads as the program shows them, in German and in English: a menu item starts
// with a capital letter like its neighbours, the statistics name the living state of the
// living and of the dead alike and count one entry in the singular, one deleted entry is
// counted in the singular, the tag cloud sorts numbers by their value, and the descendant list
// heads its generations as the ancestor list does; the address book labels a residence with one
// colon, a year before 1000 is shown as it is written, and a date kept as a GEDCOM file wrote it
// ("ABT    1802") is shown in the navigator in the words of the language.
#include "app/ProgramCommands.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramTestSupport.h"
#include "managers/Adressen.h"
#include "managers/DeletedEntriesText.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "managers/StatistikCharts.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/VerbatimValues.h"
#include "reports/DescendantList.h"
#include "mainwindow/ProgramFamily.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

bool startsCapital(const QString &text)
{
    const QString plain = QString(text).remove(u'&');
    return !plain.isEmpty() && plain.front().isUpper();
}

struct TTextCase {
    const char *what;
    /// True when the text as shown is right; `why` says what was shown.
    std::function<bool(TMainForm &form, QString &why)> right;
};

} // namespace

TEST(TextsInBothLanguages, ReadAsTheyShouldInEachLanguage)
{
    if (wzhtest::sourceDir().isEmpty())
        GTEST_SKIP() << "the language files are not there";
    InstallQuietProgram();
    InstallProgramCommands();
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    auto form = ShowQuietMainForm();
    // Persons of no family, gone before the program is released.
    auto living = std::make_unique<TPerson>(CurrentFamily().Database);
    auto dead = std::make_unique<TPerson>(CurrentFamily().Database);
    dead->SetDeathDate(QStringLiteral("1900"));
    const TTextCase cases[] = {
        {"the menu item to the next error starts with a capital like the items beside it",
         [](TMainForm &f, QString &why) {
             why = f.Item("zumnchstenFehler1")->text();
             return startsCapital(why) && startsCapital(f.Item("BearbeitenFehlendeVerbindungen")->text());
         }},
        {"the statistics write the living state of the living and of the dead alike",
         [&](TMainForm &, QString &why) {
             const QString alive = StatisticValues(StatLivingState, living.get()).value(0);
             const QString gone = StatisticValues(StatLivingState, dead.get()).value(0);
             why = alive + QStringLiteral(" / ") + gone;
             return !alive.isEmpty() && !gone.isEmpty() && alive != gone &&
                    alive.front().isUpper() == gone.front().isUpper();
         }},
        {"one deleted entry is counted in the singular",
         [](TMainForm &, QString &why) {
             why = DeletedEntriesText(1);
             const QString plural = FormatLangTextCount("XDeletedEntries", 1);
             return why.contains(u'1') && why != plural;
         }},
        {"the statistics count one entry in the singular",
         [](TMainForm &, QString &why) {
             TStatisticList list;
             list.Add(QStringLiteral("Lehrer"));
             TStatistikForm &window = StatistikForm();
             const QString title = GetLangText("Occupations");
             window.Fill(title, GetLangText("Occupation"), 1, list, true, title);
             why = window._xofy->text();
             return why.startsWith(QStringLiteral("1 ") + GetLangText("Occupation") + u' ');
         }},
        {"the tag cloud sorts numbers by their value, before the words",
         [](TMainForm &, QString &why) {
             TTagCloud cloud;
             for (const char *caption : {"10", "keine", "2", "1", "11"})
                 cloud.AddItem({QString::fromLatin1(caption), 1, QString()});
             cloud.SortItems();
             QStringList order;
             for (const TTagCloudItem &item : cloud.Items())
                 order << item.Caption;
             why = order.join(u' ');
             return why == QStringLiteral("1 2 10 11 keine");
         }},
        {"the descendant list heads a generation as the ancestor list does",
         [](TMainForm &, QString &why) {
             why = DescendantGenerationHeading(1);
             return why == FormatLangTextInt("xAncestorGen", 1);
         }},
        {"the address book labels a residence with one colon",
         [](TMainForm &f, QString &why) {
             auto *anna = new TPerson(CurrentFamily().Database);
             anna->SetGivenNames(QStringLiteral("Anna"));
             anna->SetSurname(QStringLiteral("Berger"));
             AppendPersonToChain(CurrentFamily(), anna);
             anna->GetIndiNode()->AddValueAt("RESI", QStringLiteral("Altdorf"));
             f.UpdateMenuStates();
             wzhtest::OnceShown<TAdressenForm>([&why](TAdressenForm *window) {
                 window->AddressDataTree->setCurrentItem(window->AddressDataTree->topLevelItem(0));
                 why = window->_FaktLabel->text();
                 window->AbbruchClick();
             });
             f.Item("Adressverwaltung")->trigger();
             SetFamilyDataChanged(false);
             return why == LookupLangText("RESI", false) + u':';
         }},
        {"a year before 1000 is shown as written, in every date form, and reads back",
         [](TMainForm &, QString &why) {
             const std::pair<const char *, char> forms[] = {{"dd.MM.yyyy", '.'}, {"MM/dd/yyyy", '/'},
                                                            {"yyyy-MM-dd", '-'}, {"d.M.yyyy", '.'}};
             bool right = true;
             QStringList shown;
             for (const auto &[format, separator] : forms) {
                 TDateContext context = CurrentDateContext();
                 context.shortDateFormat = QString::fromLatin1(format);
                 context.dateSeparator = QLatin1Char(separator);
                 for (const char *gedcom : {"30 APR 783", "ABT 5 MAY 45"}) {
                     const QString text = GedcomDateToDisplay(context, QString::fromLatin1(gedcom));
                     shown << text;
                     right = right && !text.contains(QStringLiteral("0783")) &&
                             DisplayDateToGedcom(context, text) == QString::fromLatin1(gedcom);
                 }
             }
             why = shown.join(QStringLiteral(" | "));
             return right && shown.first().contains(QStringLiteral("30.04.783"));
         }},
        {"the navigator shows a date kept as a GEDCOM file wrote it in the words of the language",
         [](TMainForm &f, QString &why) {
             auto *karl = new TPerson(CurrentFamily().Database);
             karl->SetGivenNames(QStringLiteral("Karl"));
             karl->SetSurname(QStringLiteral("Alt"));
             AppendPersonToChain(CurrentFamily(), karl);
             MarkVerbatimValue(karl->GetIndiNode()->AddValueAt("BIRT.DATE", QStringLiteral("ABT    1802")));
             f.ShowPerson(karl);
             why = f.NavigatorPanel->PersonInfoText();
             SetFamilyDataChanged(false);
             const QString about = GetLangText("GEDCOM.ABT").section(u',', 0, 0);
             return why.contains(about + QStringLiteral(" 1802")) && !why.contains(QStringLiteral("ABT"));
         }},
    };
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        for (const TTextCase &c : cases) {
            QString why;
            EXPECT_TRUE(c.right(*form, why)) << language << ": " << c.what << ": \"" << why.toStdString() << '"';
        }
    }
    living.reset();
    dead.reset();
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
    // The windows the commands made belong to the main window: they go first.
    ReleaseProgramCommands();
    form.reset();
    ReleaseQuietProgram();
}
