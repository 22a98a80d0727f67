// Pictures of the person editor's pages and dialogs in German and English, for looking at
// what the user sees. Runs only when WZH_SCREENSHOT_DIR names a folder to write them to.
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersSuche2Form.h"
#include "editor/PersSuche3Form.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/MyData.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>

using editortest::EditorFamily;
using editortest::WhenShown;

namespace
{
// Builds one man with three marriages and writes pictures of the editor pages and person dialogs
// as PNG files, once per language. Each form runs modally: WhenShown gets a callback first, then
// exec() blocks until that callback has grabbed the picture and closed the form. The helper names
// each file after the page plus a language suffix, so the German and English pictures lie side by
// side in the same folder. The language loaded at the start is put back at the end.
void save(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
} // namespace

TEST_F(EditorFamily, ScreenshotsOfPagesAndDialogs)
{
    if (qEnvironmentVariableIsEmpty("WZH_SCREENSHOT_DIR"))
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    TPerson *hans = Person("Hans Georg", "Berger");
    hans->SetBirthDate(QStringLiteral("12.03.1850"));
    hans->SetBirthPlace(QStringLiteral("Köln"));
    hans->SetOccupation(QStringLiteral("Tuchmacher"));
    hans->SetDeathDate(QStringLiteral("1921"));
    hans->SetNote(QStringLiteral("Zog 1875 nach Bonn."));
    hans->SetSource(QStringLiteral("Kirchenbuch St. Kolumba, Taufen 1850"));
    const char *wives[] = {"Anna Kurz", "Berta Stein", "Clara Roth"};
    for (int i = 0; i < 3; ++i) {
        // Each entry needs exactly one space: the part before it becomes the given name and the
        // part after it the surname.
        const QStringList name = QString::fromLatin1(wives[i]).split(u' ');
        TPerson *wife = Person(name[0].toUtf8().constData(), name[1].toUtf8().constData(), SexFemale);
        TMyData *family = Marry(hans, wife);
        // Spaces the marriages ten years apart, so the three groups show 1875, 1885 and 1895.
        family->AddValueAt("MARR.DATE", QStringLiteral("%1").arg(1875 + 10 * i));
        family->AddValueAt("MARR.PLAC", QStringLiteral("Bonn"));
    }
    Person("Karl", "Albers");
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QString::fromLatin1(language));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language);
        TEingabeForm &e = Editor();
        CurrentFamily().CurrentPerson = hans;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSBasics);
            save(form, QStringLiteral("editor-quickentry") + suffix);
            form->PageControlMain->setCurrentWidget(form->TSAnmerkungen);
            save(form, QStringLiteral("editor-notes") + suffix);
            form->PageControlMain->setCurrentWidget(form->TSQuellen);
            save(form, QStringLiteral("editor-sources") + suffix);
            // Closing the form from inside the callback is what lets the exec() below return;
            // without it the run would hang here.
            form->accept();
        });
        e.exec();
        WhenShown<TPersSuche1Form>([&](TPersSuche1Form *d) {
            save(d, QStringLiteral("newperson") + suffix);
            d->reject();
        });
        PersSuche1Form().exec();
        // The list is filled before the dialog opens, so the picture shows persons to choose from.
        PersSuche2Form().FillList();
        WhenShown<TPersSuche2Form>([&](TPersSuche2Form *d) {
            save(d, QStringLiteral("goto") + suffix);
            d->reject();
        });
        PersSuche2Form().exec();
        // Sets the man as current person again before the choice dialog is put into its mode and
        // shown.
        CurrentFamily().CurrentPerson = hans;
        PersSuche3Form().SetMode(1);
        WhenShown<TPersSuche3Form>([&](TPersSuche3Form *d) {
            save(d, QStringLiteral("choice") + suffix);
            d->reject();
        });
        PersSuche3Form().exec();
    }
    // An empty name means no language was loaded before, so there is nothing to switch back to.
    if (!before.isEmpty())
        SwitchLanguage(before);
}
