// Pictures of the editor's relatives: the parents and partner pages, the relatives panel with
// its two menus, the person chooser and the children and parents dialogs, in German and
// English. Runs only when WZH_SCREENSHOT_DIR names a folder to write them to.
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/KinderForm.h"
#include "editor/PersonItems.h"
#include "editor/PersonenauswahlForm.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/MyData.h"
#include "model/PersonFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using editortest::EditorFamily;
using editortest::WhenShown;

namespace
{
void save(QWidget *widget, const QString &name)
{
    // The folder must exist, as saving a pixmap does not create one. The ".png" ending also
    // selects the image format.
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Built around Kurt so that each page has something to show: parents Hans and Anna with a sister
// Lisa, a second parent family with Otto as foster father and no mother, and a wife Maria with two
// children. The second FAMC is what gives the page of parent pairs more than one entry.
const char *const Family = R"(
0 @I1@ INDI
1 NAME
2 GIVN Kurt Wilhelm
2 SURN Berger
1 SEX M
1 BIRT
2 DATE 3 MAR 1880
1 FAMC @F1@
1 FAMC @F3@
1 FAMS @F2@
0 @I2@ INDI
1 NAME
2 GIVN Hans Georg
2 SURN Berger
1 SEX M
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Anna
2 SURN Kurz
1 SEX F
1 FAMS @F1@
0 @I4@ INDI
1 NAME
2 GIVN Lisa
2 SURN Berger
1 SEX F
1 FAMC @F1@
0 @I5@ INDI
1 NAME
2 GIVN Maria
2 SURN Stein
1 SEX F
1 FAMS @F2@
0 @I6@ INDI
1 NAME
2 GIVN Emil
2 SURN Berger
1 SEX M
1 FAMC @F2@
0 @I7@ INDI
1 NAME
2 GIVN Ida
2 SURN Berger
1 SEX F
1 FAMC @F2@
0 @I8@ INDI
1 NAME
2 GIVN Otto
2 SURN Roth
1 SEX M
1 FAMS @F3@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I5@
1 MARR
2 DATE 1905
1 CHIL @I6@
1 CHIL @I7@
0 @F3@ FAM
1 HUSB @I8@
1 CHIL @I1@
2 _FREL foster
)";
} // namespace

TEST_F(EditorFamily, ScreenshotsOfRelatives)
{
    // Tested before the family is loaded or a setting is changed, so a skipped run leaves nothing
    // behind.
    if (qEnvironmentVariableIsEmpty("WZH_SCREENSHOT_DIR"))
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    wzhtest::LoadPersons(db, Family);
    TPerson *kurt = db.FindPerson(QByteArrayView("@I1@"));
    Settings().Allgemein.InputMode = 2;
    for (const char *language : {"German", "English"}) {
        // Switched before the dialogs are filled and shown. The suffix keeps the two passes apart,
        // as in "relatives-chooser-German.png" and "relatives-chooser-English.png".
        SwitchLanguage(QString::fromLatin1(language));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language);
        // Set in each pass, so that both languages show the editor on the same person.
        CurrentFamily().CurrentPerson = kurt;
        // Armed ahead of exec(), which blocks until the handler closes the editor. That is also
        // why capturing the loop's variables by reference works.
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            // A fixed size keeps the pictures of both languages comparable.
            e->resize(1100, 700);
            e->PageControlMain->setCurrentWidget(e->TSEltern);
            save(e, QStringLiteral("relatives-parents") + suffix);
            e->ParentsSiblingsPageControl->setCurrentIndex(1);
            save(e, QStringLiteral("relatives-parentpairs") + suffix);
            e->PageControlMain->setCurrentWidget(e->TSPartner);
            save(e, QStringLiteral("relatives-partners") + suffix);
            QTest::mouseClick(e->BasicPersonsButton, Qt::LeftButton);
            // Grabbed while the menu is open and closed straight afterwards, because an open popup
            // would take the next click away from the other button.
            save(e->PopupMenuVerwandte, QStringLiteral("relatives-addmenu") + suffix);
            e->PopupMenuVerwandte->close();
            QTest::mouseClick(e->BasicPersonsDelButton, Qt::LeftButton);
            save(e->PopupMenuDelVerwandte, QStringLiteral("relatives-removemenu") + suffix);
            e->PopupMenuDelVerwandte->close();
            e->accept();
        });
        Editor().exec();

        TPersonenAuswahlForm &chooser = PersonenAuswahlForm();
        chooser.LabelPerson->setText(QStringLiteral("Berger, ..."));
        // The chooser is reached by reference and filled by hand here; without clearing, the rows
        // of the German pass would still be there in the English one.
        chooser.PersonenListe->clear();
        for (const char *x : {"@I2@", "@I4@", "@I6@"}) {
            TPerson *p = db.FindPerson(QByteArrayView(x));
            chooser.AddProposal(p->GetFullNameSurnameFirst(), p);
        }
        WhenShown<TPersonenAuswahlForm>([&](TPersonenAuswahlForm *d) {
            save(d, QStringLiteral("relatives-chooser") + suffix);
            // The dialogs from here on are rejected once pictured, so no choice is made and the
            // family stays as loaded.
            d->reject();
        });
        chooser.exec();

        TKinderForm &kinder = KinderForm();
        kinder.KinderListe->clear();
        // Three different flag pairs, to have differing kinds of rows in one picture. The rows
        // serve the picture alone, so null is passed after the text.
        kinder.AddChild(QStringLiteral("Berger, Emil"), nullptr, true, true);
        kinder.AddChild(QStringLiteral("Berger, Ida"), nullptr, false, true);
        kinder.AddChild(QStringLiteral("Berger, Kurt Wilhelm"), nullptr, true, false);
        kinder.LabelVater->setText(QStringLiteral("Berger, Kurt Wilhelm"));
        kinder.LabelMutter->setText(QStringLiteral("Stein, Maria"));
        kinder.CommonChildren = true;
        WhenShown<TKinderForm>([&](TKinderForm *d) {
            save(d, QStringLiteral("relatives-children") + suffix);
            d->reject();
        });
        kinder.exec();

        TElternForm &eltern = ElternForm();
        eltern.Clear();
        eltern.LabelKind->setText(QStringLiteral("Berger, Emil"));
        AddPersonEntry(eltern.CBVater, QStringLiteral("Kurt Wilhelm Berger"), kurt);
        // The entry for no father carries a null person. These texts are fixed, so they read the
        // same in both languages while the dialog's own labels change.
        AddPersonEntry(eltern.CBVater, QStringLiteral("[no father]"), nullptr);
        AddPersonEntry(eltern.CBMutter, QStringLiteral("Maria Stein"), nullptr);
        WhenShown<TElternForm>([&](TElternForm *d) {
            save(d, QStringLiteral("relatives-parentsdialog") + suffix);
            d->reject();
        });
        eltern.exec();
    }
    // The loop ends in English, and the language outlasts this test, so German is put back for the
    // tests that run after it.
    SwitchLanguage(QStringLiteral("German"));
}
