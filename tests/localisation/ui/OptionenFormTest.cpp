// The options dialog against a real settings file: which pages open, that showing and OK
// change nothing by themselves, that one change reaches exactly one key, that Cancel and
// failed checks change nothing, and the rules of single pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/RadioGroup.h"
#include "localisation/FormTexts.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/OptionenForm.h"

#include "common/QtPrinters.h"
#include "localisation/SettingsTestFixture.h"

namespace
{

// Drives the options dialog through its named controls and compares the outcome with a baseline.
// SetUp() writes a complete settings file and keeps it twice, as the settings in memory and as the
// bytes of the file. A test opens a dialog, changes controls, ends with OKClick() or reject(), and
// then looks at Settings(), at the file or at changedKeys(). Tests that need another starting
// state change Settings() before the dialog is shown, because showing fills the controls from
// there.
class OptionenTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        OptionenFormLinks() = TOptionenFormLinks();
        ClearLangConstants();
        LoadLangConstants(QStringLiteral("German"));
        LoadSettings();
        // If keys were missing from the file, the first OK would add them and changedKeys() would
        // report them as changes. A failure here ends the set-up and the test body is not run.
        ASSERT_TRUE(SaveAllSettings()); // every key in the file: the baseline
        m_before = Settings();
        m_fileBefore = readSettingsFile();
    }
    // The links may hold lambdas that refer to locals of the finished test, so they are emptied
    // before anything else runs. Resetting the colour chooser also covers a test that ended before
    // it could put the previous one back.
    void TearDown() override
    {
        OptionenFormLinks() = TOptionenFormLinks();
        SetColorChooser({});
        ClearLangConstants();
        SettingsTest::TearDown();
    }

    /// A fresh dialog shown on the page (-1: the first showing's page).
    std::unique_ptr<TOptionenForm> open(int page = -1)
    {
        // StartPageIndex is used up by show(), which sets it back to -1, so it has to be set
        // before that call. With a negative page the member keeps the value the dialog gave it.
        auto form = std::make_unique<TOptionenForm>();
        if (page >= 0)
            form->StartPageIndex = page;
        form->show();
        return form;
    }
    // Searches the whole tree of children by object name and type, so a control of another class
    // under the right name is not found either. The check is an EXPECT because the ASSERT macros
    // cannot be used in a function that returns a value. The form keeps ownership, so the pointer
    // is good only as long as the form.
    template <class T> static T *control(QWidget &form, const char *name)
    {
        T *c = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QListWidgetItem *item(QWidget &form, const char *list, int index)
    {
        return control<QListWidget>(form, list)->item(index);
    }

    /// "Section/key" of every value that differs between the settings file now and the baseline.
    QStringList changedKeys() const
    {
        // Both states are parsed before comparing, so the order of lines in the file does not
        // count, only sections, keys and values.
        TIniFile before, after;
        before.LoadFromBytes(m_fileBefore);
        after.LoadFromBytes(readSettingsFile());
        QStringList changed;
        // Starts with the sections of the present file and adds those found only in the baseline.
        // Without the second step a section that was deleted would go unnoticed. The keys below
        // are gathered in the same way.
        QList<QByteArray> sections = after.ReadSections();
        for (const QByteArray &s : before.ReadSections())
            if (!after.SectionExists(s))
                sections << s;
        for (const QByteArray &s : sections) {
            QList<QByteArray> keys = after.ReadSection(s);
            for (const QByteArray &k : before.ReadSection(s))
                if (!after.ValueExists(s, k))
                    keys << k;
            // Existence is compared besides the value, because a missing key and a key stored
            // empty could read the same. A changed backup count, for example, comes out as
            // "Dateien/BackupNum".
            for (const QByteArray &k : keys)
                if (before.ValueExists(s, k) != after.ValueExists(s, k) ||
                    before.ReadString(s, k) != after.ReadString(s, k))
                    changed << QString::fromUtf8(s + '/' + k);
        }
        return changed;
    }

    // Copies and not references, so later changes to Settings() do not reach the baseline. A test
    // that prepares its own starting state has to renew both members together.
    TSettings m_before;
    QByteArray m_fileBefore;
};

} // namespace

TEST_F(OptionenTest, OpensOnTheAskedPageOnceAndFollowsTreeAndLinks)
{
    auto form = open();
    EXPECT_EQ(form->CurrentPageIndex(), 0);
    form->hide();
    // One dialog is hidden and shown again for all pages. Each round first shows "Allgemein", so
    // the page under test is reached from a neutral place and not from the page of the round
    // before.
    for (int page = 0; page < OptionenPageCount; ++page) {
        form->StartPageIndex = int(TOptionenPage::Allgemein);
        form->show();
        form->hide();
        form->StartPageIndex = page;
        form->show();
        EXPECT_EQ(form->CurrentPageIndex(), page);
        EXPECT_EQ(form->StartPageIndex, -1);
        // The pages 3 to 10 share one help topic, so the numbering closes up after them: page 2
        // has 4673, pages 3 to 10 have 4674, and page 11 has 4664 + 11 = 4675.
        EXPECT_EQ(form->GetHelpContext(), page >= 3 && page <= 10 ? 4674
                                          : page < 3              ? 4671 + page
                                                                  : 4664 + page);
        form->hide();
    }
    EXPECT_EQ(form->PageIndexOf(QStringLiteral("DruckenTafeln")), 6);
    EXPECT_EQ(form->PageIndexOf(QStringLiteral("TabSheet2")), 13);

    // Asking for "Tafeln" while one of its sub-pages shows keeps the sub-page.
    form->StartPageIndex = int(TOptionenPage::Bilder);
    form->show();
    form->hide();
    form->StartPageIndex = int(TOptionenPage::Tafeln);
    form->show();
    EXPECT_EQ(form->CurrentPageIndex(), int(TOptionenPage::Bilder));
    // No start page: the page shown last stays.
    form->hide();
    form->show();
    EXPECT_EQ(form->CurrentPageIndex(), int(TOptionenPage::Bilder));

    // The tree and the links of the page "Drucken" switch pages.
    QTreeWidget *tree = form->TabTreeView();
    // Counts top-level items only. Nested pages have page numbers too but hang below their parent,
    // so item 5 here is not page 5.
    tree->setCurrentItem(tree->topLevelItem(5)); // "Datenschutz", 12 in tree order
    EXPECT_EQ(form->CurrentPageIndex(), int(TOptionenPage::Datenschutz));
    form->ShowPage(int(TOptionenPage::Drucken));
    // QLabel has no clicked signal of its own, so the signal is raised by name through the
    // meta-object of the label's real class. The tree's current item must follow such a jump, just
    // as the page follows the tree.
    QMetaObject::invokeMethod(control<QLabel>(*form, "LinkBilder"), "clicked");
    EXPECT_EQ(form->CurrentPageIndex(), int(TOptionenPage::Bilder));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Bilder"));
}

TEST_F(OptionenTest, ShowingAndOkChangeNothingByThemselves)
{
    // Stored states that the controls' own rules would "repair" while filling: consent to the
    // Internet search declined but the search at opening on; both background kinds on.
    Settings().InternetSearch.InternetSearchVariant = 0;
    Settings().InternetSearch.InternetSearchWhenOpen = true;
    Settings().Tafel.UseBackgroundPicture = true;
    Settings().Tafel.UseBackgroundColor = true;
    Settings().Tafel.TafelUeberschriftEigene = false;
    ASSERT_TRUE(SaveAllSettings());
    // The prepared state becomes the new baseline. Otherwise changedKeys() would list these
    // preparations instead of what the dialog did.
    m_before = Settings();
    m_fileBefore = readSettingsFile();

    TScriptedMessageBoxes boxes;
    // Besides the first page, the two pages whose controls switch each other are opened, as a rule
    // that fires while the dialog is being filled would alter the stored values there.
    for (int page : {0, int(TOptionenPage::Internet), int(TOptionenPage::Hintergrund)}) {
        auto form = open(page);
        form->OKClick();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_TRUE(Settings() == m_before) << page;
        EXPECT_EQ(changedKeys(), QStringList()) << page;
    }
    // The odd but stored combination must also pass OK without any message.
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Settings().InternetSearch.InternetSearchVariant, 0);
}

TEST_F(OptionenTest, OneChangeReachesExactlyItsKey)
{
    // The key is written as "Section/key", the form that changedKeys() returns, and is split at
    // the slash for the direct look into the file. The stored text is compared as raw bytes.
    struct Case {
        const char *key;
        std::function<void(TOptionenForm &)> change;
        const char *stored;
    };
    const Case cases[] = {
        {"Dateien/BackupNum", [](TOptionenForm &f) { control<QSpinBox>(f, "SichKopie")->setValue(7); }, "7"},
        {"Allgemein/GrossKlein",
         [](TOptionenForm &f) { item(f, "AllgemeineOptionen", 1)->setCheckState(Qt::Checked); }, "1"},
        {"Search/Places", [](TOptionenForm &f) { control<QCheckBox>(f, "Ortsfelder")->setChecked(false); },
         "0"},
        {"Datenschutz/DSVJahretot",
         [](TOptionenForm &f) { control<QLineEdit>(f, "EditDSVJahretot")->setText("70"); }, "70"},
        {"Textbausteine/gestorben",
         [](TOptionenForm &f) { control<QLineEdit>(f, "TBSGestorben")->setText("†"); },
         "\x86"}, // Windows-1252, as the stored-text rule writes it
        {"Druck/PreviewLines",
         [](TOptionenForm &f) { control<QCheckBox>(f, "cbPreviewLines")->setChecked(false); }, "0"},
        {"Tafel/MindestRandAbstand",
         [](TOptionenForm &f) { control<QSpinBox>(f, "MindestRandAbstand")->setValue(35); }, "35"},
        {"Tafel/GroesseUeberschrift",
         [](TOptionenForm &f) { control<QSpinBox>(f, "GroesseUeberschriftSpinEdit")->setValue(80); }, "80"},
        {"Allgemein/GedLink",
         [](TOptionenForm &f) { control<TRadioGroup>(f, "RGGedDatei")->SetItemIndex(2); }, "2"},
        {"InternetSearch/InternetSearchDays",
         [](TOptionenForm &f) { control<QLineEdit>(f, "EditIsDayInterval")->setText("7"); }, "7"},
    };
    TScriptedMessageBoxes boxes;
    for (const Case &c : cases) {
        // A new dialog for each row, so edits of earlier rows cannot be applied a second time.
        auto form = open();
        c.change(*form);
        form->OKClick();
        ASSERT_EQ(form->result(), QDialog::Accepted) << c.key;
        // Checks both directions at once: an empty list would mean that the change was lost, a
        // longer one that it touched a setting it should not.
        EXPECT_EQ(changedKeys(), QStringList{QLatin1String(c.key)}) << c.key;
        const QList<QByteArray> parts = QByteArray(c.key).split('/');
        EXPECT_EQ(settingsIni().ReadString(parts[0], parts[1]), QByteArray(c.stored)) << c.key;
        // Back to the baseline for the next case.
        ASSERT_TRUE(wzhtest::FolderSandbox::write(settingsFile(), m_fileBefore));
        // File and memory must go back together. With only the file restored, the next dialog
        // would be filled with the old change, OK would write it again, and the next row would see
        // two keys.
        Settings() = m_before;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OptionenTest, CancelLeavesEverySettingAsItWas)
{
    // Stands in for the colour dialog and answers with a fixed colour at once, so the clicks on
    // the colour buttons do not wait for a user.
    const TColorChooser previous = SetColorChooser([](QWidget *, const QColor &) { return QColor(1, 2, 3); });
    auto form = open();
    control<QToolButton>(*form, "_SelectNavCol")->click();
    control<QToolButton>(*form, "BgColor1")->click();
    control<QSpinBox>(*form, "SichKopie")->setValue(9);
    control<QLineEdit>(*form, "RLinks")->setText("1,5");
    item(*form, "PlausiOptionen", 3)->setCheckState(Qt::Checked);
    control<TCheckGroupBox>(*form, "GeschwisterAT")->SetChecked(true);
    // The chosen colour is already in the dialog's working copy, although Settings() must not know
    // it yet. This shows that the click had an effect which reject() then has to discard.
    EXPECT_EQ(form->WorkingNavigatorColor(0), WinRGB(1, 2, 3));
    form->reject();
    EXPECT_TRUE(Settings() == m_before);
    EXPECT_EQ(readSettingsFile(), m_fileBefore);

    // The next showing shows the stored values again; OK then keeps the new colour.
    form->show();
    EXPECT_EQ(control<QSpinBox>(*form, "SichKopie")->value(), m_before.Dateien.BackupNum);
    EXPECT_EQ(form->WorkingNavigatorColor(0), m_before.Allgemein.NavigatorColor);
    // Only the navigator colour is chosen again. It reaches the settings now because this showing
    // ends with OK.
    control<QToolButton>(*form, "_SelectNavCol")->click();
    form->OKClick();
    EXPECT_EQ(Settings().Allgemein.NavigatorColor, WinRGB(1, 2, 3));
    SetColorChooser(previous);
}

TEST_F(OptionenTest, EveryPageIsCheckedBeforeAnythingIsApplied)
{
    struct Case {
        const char *what;
        // The field is returned and not named, since for the search page no single control is at
        // fault and the page tree gets the focus.
        std::function<QWidget *(TOptionenForm &)> spoil; // returns the field that should get the focus
        TOptionenPage page;
    };
    const Case cases[] = {
        {"margin of letters on another page",
         [](TOptionenForm &f) {
             f.ShowPage(int(TOptionenPage::ListenDesign));
             // The wrong margin is left behind on a page that is no longer shown. OK must
             // therefore check hidden pages as well and bring the dialog back to this one.
             control<QLineEdit>(f, "RRechts")->setText("abc");
             f.ShowPage(int(TOptionenPage::Allgemein));
             return control<QLineEdit>(f, "RRechts");
         },
         TOptionenPage::ListenDesign},
        {"no search field",
         [](TOptionenForm &f) {
             control<QPushButton>(f, "MarkKeine")->click();
             return static_cast<QWidget *>(f.TabTreeView());
         },
         TOptionenPage::Suche},
        {"emptied person count",
         [](TOptionenForm &f) {
             // The fields of this group count only while the group is switched on, so it is
             // checked before the field is spoilt.
             control<TCheckGroupBox>(f, "IsSearchWhenOpen")->SetChecked(true);
             control<QLineEdit>(f, "EditIsPersonCount")->clear();
             return control<QLineEdit>(f, "EditIsPersonCount");
         },
         TOptionenPage::Internet},
        {"pasted day interval",
         [](TOptionenForm &f) {
             control<TCheckGroupBox>(f, "IsSearchWhenOpen")->SetChecked(true);
             control<QLineEdit>(f, "EditIsDayInterval")->setText("12x");
             return control<QLineEdit>(f, "EditIsDayInterval");
         },
         TOptionenPage::Internet},
    };
    for (const Case &c : cases) {
        // Created per row, so that the count of one message belongs to this row alone.
        TScriptedMessageBoxes boxes;
        auto form = open();
        // If pages were checked and applied one after the other, this valid value could be stored
        // before the faulty page stops the OK. The comparisons with the baseline below would then
        // fail.
        control<QSpinBox>(*form, "SichKopie")->setValue(8); // a valid change elsewhere
        form->activateWindow();
        QWidget *field = c.spoil(*form);
        form->OKClick();
        // The value 0 is also QDialog::Rejected, so the result alone does not tell a refused OK
        // from a cancelled dialog. The visibility check on the next line does.
        EXPECT_EQ(form->result(), 0) << c.what;
        EXPECT_TRUE(form->isVisible()) << c.what;
        EXPECT_EQ(form->CurrentPageIndex(), int(c.page)) << c.what;
        EXPECT_EQ(form->focusWidget(), field) << c.what;
        EXPECT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_TRUE(Settings() == m_before) << c.what;
        EXPECT_EQ(readSettingsFile(), m_fileBefore) << c.what;
    }

    // Margins of zero and with either decimal separator pass; no search field passes when the
    // search is not limited to certain fields.
    TScriptedMessageBoxes boxes;
    auto form = open();
    control<QLineEdit>(*form, "RLinks")->setText("2,5");
    control<QLineEdit>(*form, "RRechts")->setText("2.5");
    control<QLineEdit>(*form, "ROben")->setText("0");
    control<QPushButton>(*form, "MarkKeine")->click();
    // Switching the group off means searching all fields, so the empty choice made by "MarkKeine"
    // is allowed and AllFields becomes true.
    control<TCheckGroupBox>(*form, "Suchbereich")->SetChecked(false);
    control<QLineEdit>(*form, "EditIsDayInterval")->setText("x"); // disabled: the stored value stays
    form->OKClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(Settings().Search.AllFields);
    // The margin is kept as the text that was typed, with its comma, and not converted to a number
    // with a fixed separator.
    EXPECT_EQ(Settings().Raender.links, QStringLiteral("2,5"));
    EXPECT_EQ(Settings().InternetSearch.InternetSearchDays, m_before.InternetSearch.InternetSearchDays);
}

TEST_F(OptionenTest, AgeFieldsTakeTheLeadingNumberAndMirrorEachOther)
{
    auto form = open(int(TOptionenPage::Datenschutz));
    auto *privacy = control<QLineEdit>(*form, "EditDSmaxAlter");
    auto *plausi = control<QLineEdit>(*form, "EditPlausiMaxAlter");
    privacy->clear();
    // Typed keys are filtered one by one: from "1a-2 " only "1" and "2" arrive, which gives "12".
    QTest::keyClicks(privacy, QStringLiteral("1a-2 "));
    EXPECT_EQ(privacy->text(), QStringLiteral("12")); // only digits can be typed
    // Text set by the program is not filtered like typed keys, so a minus sign can get in here.
    privacy->setText(QStringLiteral("-5"));
    form->ShowPage(int(TOptionenPage::Plausi)); // the page shown takes the other's text
    EXPECT_EQ(plausi->text(), QStringLiteral("-5"));
    // Reading skips leading blanks and stops at the first character that is no digit: " 16 Jahre"
    // gives 16. Text without a number in front, such as "Jahre", gives 0 and is not refused.
    control<QLineEdit>(*form, "EditPlausiMinAlterEhe")->setText(QStringLiteral(" 16 Jahre"));
    control<QLineEdit>(*form, "EditDSVJahretot")->setText(QStringLiteral("Jahre"));
    form->OKClick();
    // The two mirrored fields hold the same text "-5" but are stored differently: the privacy age
    // becomes 0, while the plausibility age keeps -5.
    EXPECT_EQ(Settings().Datenschutz.DSmaxAlter, 0);
    EXPECT_EQ(Settings().Allgemein.PlausiMaxAlter, -5);
    EXPECT_EQ(Settings().Allgemein.PlausiMinAlterEhe, 16);
    EXPECT_EQ(Settings().Datenschutz.DSVJahretot, 0);
}

TEST_F(OptionenTest, GedcomImportDateFormat)
{
    struct Case {
        const char *separator;
        const char *format;
        int item;
        bool atEnd;
        const char *shownSeparator;
        // The format expected after OK. It is put together from the chosen order and separator, so
        // a short form is widened: "d.M.yy" is recognised as item 0 and comes back as
        // "dd.MM.yyyy". A separator at the end survives through its own check box.
        const char *result;
    } cases[] = {
        {";", "dd;MM;yyyy", 0, false, ";", "dd;MM;yyyy"}, {"-", "yyyy-MM-dd-", 2, true, "-", "yyyy-MM-dd-"},
        {".", "d.M.yy", 0, false, ".", "dd.MM.yyyy"},     {"/", "M/d/yyyy", 1, false, "/", "MM/dd/yyyy"},
        {".", "yyyy.dd.MM", 3, false, ".", "yyyy.dd.MM"},
    };
    for (const Case &c : cases) {
        // Written before the dialog is opened, because the controls are filled from these two
        // values on showing.
        WriteIniString("GedcomDate", "GedcomDateSeparator", c.separator);
        WriteIniString("GedcomDate", "GedcomShortDateFormat", c.format);
        auto form = open(int(TOptionenPage::Gedcom));
        EXPECT_EQ(control<QComboBox>(*form, "cbDatumsformat")->currentIndex(), c.item) << c.format;
        EXPECT_EQ(control<QCheckBox>(*form, "cbDateSeparatorAtEnd")->isChecked(), c.atEnd) << c.format;
        auto *separators = control<QComboBox>(*form, "_cbDatumstrenner");
        EXPECT_EQ(separators->currentText(), QLatin1String(c.shownSeparator)) << c.format;
        // The list offers ".", "-" and "/". Another stored separator is added as a fourth entry,
        // so ";" gives 4 and the stored value can still be shown and kept.
        EXPECT_EQ(separators->count(), QByteArray(".-/").contains(c.separator) ? 3 : 4) << c.format;
        EXPECT_EQ(form->GedcomShortDateFormat(), QLatin1String(c.result)) << c.format;
        // No control was touched, yet OK writes the format built from the controls, so the widened
        // form replaces the short one in the file.
        form->OKClick();
        EXPECT_EQ(ReadIniString("GedcomDate", "GedcomShortDateFormat", ""), QByteArray(c.result)) << c.format;
    }

    // Standard: the system's pair; the example follows the controls.
    auto form = open(int(TOptionenPage::Gedcom));
    control<QPushButton>(*form, "StandardDate")->click();
    EXPECT_EQ(form->GedcomShortDateFormat(), SystemShortDateFormat());
    control<QComboBox>(*form, "_cbDatumstrenner")->setCurrentText(QStringLiteral("-"));
    // Item 2 is the order year, month, day. Together with the separator "-" chosen above, the
    // example must read as yyyy-MM-dd.
    control<QComboBox>(*form, "cbDatumsformat")->setCurrentIndex(2);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(control<QLineEdit>(*form, "Datumsbeispiel")->text(),
              today.toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(OptionenTest, PosterChangesMakeTheUsersOwnStyle)
{
    // The two styles are set in memory only, which is enough because the dialog is filled from
    // Settings(). They differ from the own style, so a switch to it can be seen.
    Settings().Ahnenposter.ATStil = 3;
    Settings().Stammposter.STStil = 2;
    auto form = open(int(TOptionenPage::AhnentafelPoster));
    auto *siblings = control<QCheckBox>(*form, "GwNachkommenAT");
    siblings->setChecked(!siblings->isChecked());
    siblings->setChecked(!siblings->isChecked()); // and back: still two changes
    EXPECT_EQ(form->AncestorPosterChanges(), 2);
    form->OKClick();
    // Two counted changes turn style 3 into the user's own. The descendants' poster was not
    // touched and keeps its style 2, so the posters are judged separately.
    EXPECT_EQ(Settings().Ahnenposter.ATStil, AncestorPosterStyle::OwnStyle);
    EXPECT_EQ(Settings().Stammposter.STStil, 2);

    // Filling does not count; "nur bis zur Generation" enables its spin edit.
    Settings().Ahnenposter.ATStil = 3;
    Settings().Ahnenposter.ATNichtAlleGen = false;
    // The same dialog is shown again after two counted changes. Filling the controls alters them,
    // but the count must start at 0 again, or a plain OK would turn a ready-made style into the
    // user's own.
    form->show();
    EXPECT_EQ(form->AncestorPosterChanges(), 0);
    auto *generations = control<QSpinBox>(*form, "MaxAnzGenAT");
    EXPECT_FALSE(generations->isEnabled());
    control<QCheckBox>(*form, "NichtAlleGenAT")->setChecked(true);
    EXPECT_TRUE(generations->isEnabled());
    // A box was changed in this showing, but the own style is set only by OK, so 3 remains.
    form->reject();
    EXPECT_EQ(Settings().Ahnenposter.ATStil, 3);
}

TEST_F(OptionenTest, MainWindowPartsFollowOk)
{
    QTimer timer;
    // The timer and the variables below play the part of the main window. The dialog reaches them
    // only through the links, which are functions and so can give the state at the time they are
    // called.
    timer.setInterval(Settings().Dateien.autoSaveIntervalMs());
    timer.start();
    bool internetVisible = true;
    int toggles = 0;
    QList<bool> recentFiles;
    OptionenFormLinks().autoSaveTimer = [&] { return &timer; };
    OptionenFormLinks().internetButtonVisible = [&] { return internetVisible; };
    // The command flips the button and cannot set it to a given state. The dialog must therefore
    // compare the wanted state with internetButtonVisible and run the command only when they
    // differ.
    OptionenFormLinks().toggleInternetButton = [&] {
        internetVisible = !internetVisible;
        ++toggles;
    };
    OptionenFormLinks().showRecentFiles = [&](bool shown) { recentFiles << shown; };

    auto form = open();
    EXPECT_TRUE(control<QCheckBox>(*form, "IsShowInternetSymbol")->isChecked());
    control<QSpinBox>(*form, "seAutoSpeichern")->setValue(10);
    item(*form, "AllgemeineOptionen", 0)->setCheckState(Qt::Unchecked);
    form->OKClick();
    // The spin box counts minutes and the timer milliseconds: 10 * 60 * 1000 = 600000.
    EXPECT_EQ(timer.interval(), 600000);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(toggles, 0); // the Internet button unchanged: its command is not run
    // Unchecking the first general option is passed on once, as false.
    EXPECT_EQ(recentFiles, QList<bool>{false});

    form->show();
    control<QCheckBox>(*form, "cbAutoSpeichern")->setChecked(false);
    EXPECT_FALSE(control<QSpinBox>(*form, "seAutoSpeichern")->isEnabled());
    control<QCheckBox>(*form, "IsShowInternetSymbol")->setChecked(false);
    // Automatic saving is off now, so OK has to stop the running timer. The wanted Internet button
    // state differs this time, so the command runs exactly once and the button disappears.
    form->OKClick();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(internetVisible);
}

TEST_F(OptionenTest, InternetSwitchesAndConsentRules)
{
    TScriptedMessageBoxes boxes;
    auto form = open(int(TOptionenPage::Internet));
    auto *never = control<QRadioButton>(*form, "IsNever");
    auto *ask = control<QRadioButton>(*form, "IsAsk");
    auto *atOpen = control<TCheckGroupBox>(*form, "IsSearchWhenOpen");
    // Searching at opening needs consent: the user's click asks for it...
    atOpen->SetChecked(true);
    EXPECT_TRUE(ask->isChecked());
    // ...and declining consent switches the search at opening off.
    never->setChecked(true);
    EXPECT_FALSE(atOpen->GetChecked());

    // Moves consent and e-mail away from the "off" state first, so the button below has something
    // to undo.
    control<QRadioButton>(*form, "IsAlways")->setChecked(true);
    control<QLineEdit>(*form, "IsMyHeritageEmail")->setText(QStringLiteral("a@example.org"));
    // One button resets several controls at once: consent goes to "never", the e-mail is emptied
    // and the person button goes to its first choice. It works on the controls only, and the
    // settings follow with OK.
    control<QPushButton>(*form, "IsInternetOff")->click();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(never->isChecked());
    EXPECT_TRUE(control<QLineEdit>(*form, "IsMyHeritageEmail")->text().isEmpty());
    EXPECT_EQ(control<TRadioGroup>(*form, "IsPersonButton")->GetItemIndex(), 0);
    EXPECT_TRUE(Settings() == m_before); // nothing before OK
    form->OKClick();
    EXPECT_EQ(Settings().InternetSearch.InternetSearchVariant, 0);
    EXPECT_EQ(Settings().InternetSearch.InternetPersonButton, 0);
    EXPECT_TRUE(Settings().InternetSearch.InternetSearchNotLiving);
}

TEST_F(OptionenTest, PictureSetsAndChartPictures)
{
    const QString sets = GetProgramFilePath(QStringLiteral("ProfilePics"));
    QImage picture(8, 12, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(sets));
    ASSERT_TRUE(picture.save(sets + QStringLiteral("/m.png")));
    ASSERT_TRUE(picture.save(sets + QStringLiteral("/w.png")));
    // Each section is one picture set. The first has a name for the language id 1031 besides its
    // general name, and the second has neither a name nor a male picture.
    ASSERT_TRUE(wzhtest::FolderSandbox::write(sets + "/a.ini",
                                              "[Medaillon]\nname=Medaillon\nname.1031=Rahmen\n"
                                              "male=m.png\nfemale=w.png\ntransparent=0\n"
                                              "[Ohne]\nfemale=w.png\n"));
    ASSERT_TRUE(wzhtest::FolderSandbox::write(sets + "/b.ini", "[Zweiter]\nname=Rahmen\nmale=m.png\n"));
    SetCurrentLangId(1031);

    auto form = open(int(TOptionenPage::Bilder));
    // With language id 1031 the first set is called "Rahmen" instead of "Medaillon", and the set
    // without a name takes that of its section. The list is sorted, and the equal names from the
    // two files stay as separate entries.
    EXPECT_EQ(form->PictureSetNames(),
              QStringList({QStringLiteral("Ohne"), QStringLiteral("Rahmen"), QStringLiteral("Rahmen")}));
    auto *choice = control<QComboBox>(*form, "_DefProfwahl");
    // No set is chosen at first. From here the arrow to the left goes to the last entry, index 2,
    // and the arrow to the right then wraps round to 0.
    EXPECT_EQ(choice->currentIndex(), -1);
    control<QPushButton>(*form, "_SSLinks")->click(); // none: to the last
    EXPECT_EQ(choice->currentIndex(), 2);
    control<QPushButton>(*form, "_SSRechts")->click(); // last: to the first
    EXPECT_EQ(choice->currentIndex(), 0);
    // "Ohne" has no male picture.
    EXPECT_TRUE(control<QLabel>(*form, "NoFileTextM")->isVisibleTo(form.get()));
    // isVisibleTo() asks whether the label would show if its form did, so the answer does not
    // depend on the window itself being on the screen.
    EXPECT_FALSE(control<QLabel>(*form, "NoFileTextW")->isVisibleTo(form.get()));
    form->OKClick();
    EXPECT_EQ(Settings().Tafel.MaleProfileFile, sets + u'/'); // a path that names no file
    EXPECT_EQ(Settings().Tafel.FemaleProfileFile, sets + QStringLiteral("/w.png"));

    // A background picture takes the placement of the INI file beside it and turns the
    // background colour off.
    const QString chartPics = m_sandbox.root() + QStringLiteral("/chartpics");
    ASSERT_TRUE(QDir().mkpath(chartPics));
    ASSERT_TRUE(picture.save(chartPics + QStringLiteral("/paper.png")));
    // The INI file has the same base name as the picture, paper.ini beside paper.png, and that is
    // how the placement is found.
    ASSERT_TRUE(wzhtest::FolderSandbox::write(chartPics + "/paper.ini",
                                              "[Tafel]\nBackgroundPictureProportional=1\n"
                                              "BackgroundPictureBehindChart=1\nBackgroundPictureCutOff=1\n"));
    form->show();
    form->ShowPage(int(TOptionenPage::Hintergrund));
    // Choosing the picture group turns the colour group off.
    control<TCheckGroupBox>(*form, "UseBackgroundPictureCB")->SetChecked(true);
    EXPECT_FALSE(control<TCheckGroupBox>(*form, "UseBackgroundColorCB")->GetChecked());
    // Answers the file dialog with this path, so the click returns without waiting for a user.
    TScriptedFileDialogs dialogs{chartPics + QStringLiteral("/paper.png")};
    control<QPushButton>(*form, "SelectBackgroundPicture")->click();
    // The edit shows the file name alone, while the full path is kept and stored by OK, as the
    // last check of this test confirms.
    EXPECT_EQ(control<QLineEdit>(*form, "BackgroundPictureNameEdit")->text(), QStringLiteral("paper.png"));
    form->OKClick();
    EXPECT_TRUE(Settings().Tafel.UseBackgroundPicture);
    EXPECT_FALSE(Settings().Tafel.UseBackgroundColor);
    // The test sets none of these three itself: they come from the INI file beside the picture.
    EXPECT_TRUE(Settings().Tafel.BackgroundPictureProportional);
    EXPECT_TRUE(Settings().Tafel.BackgroundPictureBehindChart);
    EXPECT_TRUE(Settings().Tafel.BackgroundPictureCutOff);
    EXPECT_EQ(Settings().Tafel.BackgroundPictureName, chartPics + QStringLiteral("/paper.png"));
}

TEST_F(OptionenTest, LanguageFilesNameTheDialogsControls)
{
    auto form = open();
    QSet<QByteArray> keysOf[2];
    int n = 0;
    for (const char *language : {"German", "English"}) {
        const TIniFile file(GetLangFilePath(QLatin1String(language)), IniReadMode::LanguageFile);
        for (const QByteArray &key : file.ReadSection("OptionenForm")) {
            keysOf[n].insert(key);
            if (key == "$CAPTION")
                continue;
            // The part before the first dot is the object name of a control, and a key without a
            // dot is the name as a whole. "$CAPTION" was skipped above because it stands for the
            // dialog's title and not for a control.
            const QByteArray name = key.left(key.indexOf('.') < 0 ? key.size() : key.indexOf('.'));
            EXPECT_NE(form->findChild<QObject *>(QString::fromUtf8(name)), nullptr)
                << language << " " << key.constData();
        }
        ++n;
    }
    // Both files must name the same texts, or a switch of language would leave some controls in
    // the language before.
    EXPECT_EQ(keysOf[0], keysOf[1]);
    // Two empty sections would also be equal, so this makes sure that keys were really read.
    EXPECT_GT(keysOf[0].size(), 300);

    // In English, with the program's name filled in; list choices survive the translation.
    control<QComboBox>(*form, "NameKennzeichen")->setCurrentIndex(2);
    TranslateFormWith(TLangFilePair(QStringLiteral("English")), form.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(form->TabTreeView()->topLevelItem(6)->text(0), QStringLiteral("File association"));
    EXPECT_EQ(control<TRadioGroup>(*form, "RGWzhDatei")->ItemText(2),
              QStringLiteral("always associate with Wurzelhain"));
    EXPECT_EQ(control<QComboBox>(*form, "NameKennzeichen")->currentIndex(), 2);
    EXPECT_EQ(control<QLabel>(*form, "DruckenTafelnTitle")->text(), QStringLiteral("Charts"));
    // The same dialog is translated back, so the German texts must replace the English ones. The
    // umlaut in the expected text also checks how the language file is decoded.
    TranslateFormWith(TLangFilePair(QStringLiteral("German")), form.get());
    EXPECT_EQ(item(*form, "AllgemeineOptionen", 27)->text(),
              QStringLiteral("Ausrichtung von Bildern in EXIF-Daten berücksichtigen"));
}

TEST_F(OptionenTest, PortableLayoutLocksTheFolders)
{
    // The portable folder must exist before the dialog is built, because the dialog is not shown
    // here and the locking is already expected after its constructor.
    wzhtest::FolderSandbox portable(QStringLiteral("wurzelhain-portable"));
    TOptionenForm form;
    for (const char *name : {"WzhPath", "SBPath", "TxtPath", "PicPath"})
        EXPECT_FALSE(control<QLineEdit>(form, name)->isEnabled()) << name;
    EXPECT_FALSE(control<QPushButton>(form, "SelectPicPath")->isEnabled());
    // isHidden() tells whether the label itself is set to be hidden. isVisible() would be of no
    // use, as it is false for every child of a dialog that was not shown.
    EXPECT_FALSE(control<QLabel>(form, "PortableWarning")->isHidden());
}
