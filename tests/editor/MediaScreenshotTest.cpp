// Pictures of the person editor's media page, the details dialog in marriage mode and the tasks
// page in German and English. Runs only when WZH_SCREENSHOT_DIR names a folder to write them to.
#include "EditorTestSupport.h"
#include "common/TestSupport.h"

#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/MediaPage.h"
#include "editor/PersonMediaPage.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

using editortest::EditorFamily;
using editortest::WhenShown;

namespace
{
// Renders the widget as it looks at the moment of the call and writes it as a PNG. The target
// folder must already exist, because saving a pixmap does not create directories.
void save(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
} // namespace

TEST_F(EditorFamily, ScreenshotsOfMediaDetailsAndTasks)
{
    // An unset and an empty variable both skip the test, before any catalogue, person or form is
    // set up.
    if (qEnvironmentVariableIsEmpty("WZH_SCREENSHOT_DIR"))
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    // The folder and the pictures in it are deleted when this object goes out of scope, so it has
    // to outlive both editor runs below.
    QTemporaryDir folder;
    TGedcomTagInfoSources sources; // the sub-pages of a fact come from the tag catalogue
    sources.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
    sources.PersonFolder = folder.filePath(QStringLiteral("EVEN_INDI"));
    sources.FamilyFolder = folder.filePath(QStringLiteral("EVEN_FAM"));
    sources.LangId = 1031;
    // The catalogue is installed globally and stays in place until FreeGedcomTagInfo at the end of
    // the test.
    SetGedcomTagInfo(new TGedcomTagInfo(sources));
    TPerson *hans = Person("Hans Georg", "Berger");
    hans->SetBirthDate(QStringLiteral("12.03.1850"));
    const QColor colours[] = {QColor(0x8a, 0x6d, 0x4b), QColor(0x4b, 0x6d, 0x8a), QColor(0x6d, 0x8a, 0x4b)};
    const char *titles[] = {"Porträt 1890", "Hochzeit", "Taufschein"};
    // The index picks colour and title together, so both arrays need an entry for each pass: i = 1
    // writes bild1.jpg in the second colour and titles it "Hochzeit".
    for (int i = 0; i < 3; ++i) {
        const QString path = folder.filePath(QStringLiteral("bild%1.jpg").arg(i));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(colours[i]);
        image.save(path);
        TMyData *link = hans->GetIndiNode()->AddValueAt("OBJE", QString());
        link->AddValueAt("FILE", path);
        link->AddValueAt("TITL", QString::fromUtf8(titles[i]));
    }
    TPerson *anna = Person("Anna", "Kurz", SexFemale);
    TMyData *family = Marry(hans, anna);
    family->AddValueAt("MARR.DATE", QStringLiteral("1875"));
    TMyData *task = hans->GetIndiNode()->AddValueAt("_TODO", QString());
    task->AddValueAt("PRTY", QStringLiteral("1"));
    task->AddValueAt("STAT", QStringLiteral("open"));
    task->AddValueAt("DESC", QStringLiteral("Taufbuch Köln prüfen"));
    task->AddValueAt("NOTE", QStringLiteral("Geburt / Quellen:\r\nKirchenbuch St. Kolumba"));
    // The language name also ends up in the file name, as in editor-media-German.png, so the
    // second pass does not overwrite the first one's three pictures.
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QString::fromLatin1(language));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language);
        Settings().Allgemein.InputMode = 1;
        TEingabeForm &e = Editor();
        CurrentFamily().CurrentPerson = hans;
        // Registered before ShowPersonAt, since the callback has to be waiting when the form
        // appears. Its final reject closes the form again.
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->resize(980, 640);
            form->PageControlMain->setCurrentWidget(form->TSBilder);
            form->PersonMedia->Media->SelectEntry(1);
            save(form, QStringLiteral("editor-media") + suffix);
            // The same pattern one level deeper: the handler for the details dialog must be in
            // place before BasicsMarriageMoreClick opens it, and the dialog is rejected before the
            // editor form.
            WhenShown<TDetailsForm>([&](TDetailsForm *d) {
                save(d, QStringLiteral("details-marriage") + suffix);
                d->reject();
            });
            form->BasicsMarriageMoreClick(0);
            form->reject();
        });
        e.ShowPersonAt(hans, nullptr);
        Settings().Allgemein.InputMode = 2;
        WhenShown<TEingabeForm>([&](TEingabeForm *form) {
            form->PageControlMain->setCurrentWidget(form->TSTasks);
            save(form, QStringLiteral("editor-tasks") + suffix);
            form->reject();
        });
        e.ShowPersonAt(hans, nullptr);
    }
    // The loop ends in English, so German is set again before the test finishes.
    SwitchLanguage(QStringLiteral("German"));
    FreeGedcomTagInfo();
}
