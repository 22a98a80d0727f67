// The person editor at its default size while a user enters facts with mouse and keys: the
// General row, a birth chosen after it (its date in front), the date and place typed, the next
// row clicked (the rows stay, the birth shows its date), a row chosen by the arrow key and typed
// into, a note typed and emptied again; the parents page of a person without parents; a
// religious marriage on the partner page.
#include "Screenshots.h"

#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/MyData.h"
#include "model/PersonFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace
{
using FactEntryScenes = editortest::CatalogueFamily;

// The row is looked up by node at the moment of the call, so the click lands rightly even if rows
// were added or moved since the last step. Press and release are sent apart, with events processed
// after each, so whatever the press sets off has already happened when the release arrives. The
// release reuses the point computed before the press; a table that reordered itself in between
// would get it on a different row.
void clickRow(TFactPanel *panel, const TMyData *node, int column = 0)
{
    const QPoint point = panel->Tree->visualRect(panel->Model->index(panel->RowOf(node), column)).center();
    QTest::mousePress(panel->Tree->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
    QTest::mouseRelease(panel->Tree->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

// The focus widget is asked for again before each character, so text follows the focus if an
// earlier key moves it.
void typeKeys(const QString &text)
{
    for (const QChar c : text)
        editortest::TypeText(QApplication::focusWidget(), QString(c));
}

// Some widget must hold the focus, which is why the test makes the editor the active window before
// the first key.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
} // namespace

// One walk per language, in which each step starts from the state the previous one left. Focus is
// set by hand only where a step begins in the list or on another page; elsewhere the keys go
// wherever the click or Tab has put it, so a wrong focus shows up in the pictures.
TEST_F(FactEntryScenes, TheFactPageAfterEachStepOfEntry)
{
    // BIRT, CHR and RELI are empty so that the steps can fill them. Anna has no family as a child,
    // which leaves her parents page empty, and the marriage's TYPE RELI is what the check box on
    // the partner page is tested against.
    const QString gedcom = QStringLiteral(
        "0 @I1@ INDI\n1 NAME Anna /Alt/\n2 GIVN Anna\n2 SURN Alt\n1 SEX F\n"
        "1 BIRT\n1 CHR\n1 RELI\n1 DEAT\n2 DATE 1950\n2 PLAC Bonn\n1 NOTE Eine Notiz\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Paul /Berg/\n2 GIVN Paul\n2 SURN Berg\n1 SEX M\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1912\n2 TYPE RELI");
    const QString before = LoadedConstantsLanguage();
    int round = 0;
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        const QString suffix = u'-' + language;
        // A fresh family for each language: the persons' ids carry the round's number.
        const QString n = QString::number(++round);
        // Only the digit before a closing @ is replaced, so dates and levels stay untouched. In
        // round 2, @I1@ becomes @I21@, @I2@ becomes @I22@ and @F1@ becomes @F21@; the first
        // replacement leaves no "2@" behind for the second to catch.
        QString records = gedcom;
        records.replace(QStringLiteral("1@"), n + QStringLiteral("1@"))
            .replace(QStringLiteral("2@"), n + QStringLiteral("2@"));
        wzhtest::LoadPersons(db, records.toUtf8().constData());
        const QByteArray xref = "@I" + n.toLatin1() + "1@";
        TPerson *p = db.FindPerson(QByteArrayView(xref));
        ASSERT_NE(p, nullptr);
        TMyData *indi = p->GetIndiNode();
        TFactPanel *panel = Open(p);
        TEingabeForm &e = Editor();
        // The size comes from freshly constructed settings and not from the current ones, so the
        // pictures don't depend on a stored window size.
        const TGeneralSettings defaults;
        e.resize(defaults.InputFormWidth, defaults.InputFormHeight);
        // QApplication::focusWidget() is null without an active window, and the key helpers would
        // then have no target.
        QApplication::setActiveWindow(&e);
        QApplication::processEvents();
        clickRow(panel, indi);
        shots::ExpectPicture(e, QStringLiteral("entry-1-general") + suffix);
        clickRow(panel, indi->FindChild("BIRT"));
        shots::ExpectPicture(e, QStringLiteral("entry-2-birth") + suffix);
        typeKeys(QStringLiteral("1892"));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("Köln"));
        shots::ExpectPicture(e, QStringLiteral("entry-3-typed") + suffix);
        clickRow(panel, indi->FindChild("CHR"));
        // The birth has just gained a date and a place; the click must still end on the
        // christening and not on a row that slid under the mouse.
        EXPECT_EQ(panel->CurrentFact(), indi->FindChild("CHR"));
        shots::ExpectPicture(e, QStringLiteral("entry-4-rows-stay") + suffix);
        // The arrow key must reach the list and not an entry field, so the list gets the focus
        // first. Down then starts from the christening's row, and the text goes to whatever has
        // the focus after it.
        panel->Tree->setFocus(Qt::BacktabFocusReason);
        pressKey(Qt::Key_Down);
        typeKeys(QStringLiteral("ev."));
        shots::ExpectPicture(e, QStringLiteral("entry-5-keys-in-list") + suffix);
        clickRow(panel, indi->FindChild("CHR"), FactColNotes);
        typeKeys(QStringLiteral("Haustaufe"));
        // Leaving for another row ends the note's entry before the picture is taken.
        clickRow(panel, indi->FindChild("BIRT"));
        shots::ExpectPicture(e, QStringLiteral("entry-6-note-typed") + suffix);
        clickRow(panel, indi->FindChild("CHR"), FactColNotes);
        // Select all and Backspace remove the note typed for the previous picture, so this step
        // depends on that one.
        pressKey(Qt::Key_A, Qt::ControlModifier);
        pressKey(Qt::Key_Backspace);
        clickRow(panel, indi->FindChild("BIRT"));
        shots::ExpectPicture(e, QStringLiteral("entry-7-note-emptied") + suffix);
        e.PageControlMain->setCurrentIndex(PageParents);
        e.findChild<QLineEdit *>(QStringLiteral("_Vater"))->setFocus(Qt::TabFocusReason);
        typeKeys(QStringLiteral("Karl"));
        shots::ExpectPicture(e, QStringLiteral("entry-8-parents") + suffix);
        e.PageControlMain->setCurrentIndex(PagePartners);
        TFamilyFactsPanel *family = e.PartnerFactsPanel;
        EXPECT_TRUE(family->ReliCheckBox->isChecked());
        shots::ExpectPicture(e, QStringLiteral("entry-9-religious-marriage") + suffix);
        e.hide();
    }
    // An empty name means that no language was loaded before the test; German is then chosen.
    SwitchLanguage(before.isEmpty() ? QStringLiteral("German") : before);
}
