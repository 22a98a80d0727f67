// Pictures of every page of the place manager in full and single-place mode and of the
// deletion question, in German and English, for a look at what the user sees. Runs only when
// WZH_SCREENSHOT_DIR names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "PlaceManagerSupport.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "tools/DelListForm.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QThread>

namespace
{

// Takes pictures of the place manager's pages and of the deletion question, once in German and
// once in English. The test writes a small picture and a family that refers to it, then for each
// language loads the texts, translates the window and goes through its pages in full and in
// single-place mode. The helper shows a window, lets it paint for ten rounds of 20 ms, at least
// 200 ms in all, and saves what it sees. A failed save is reported with its path, and the run goes
// on.
void Snap(QWidget &window, const QString &path)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

} // namespace

TEST_F(PlaceManagerTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    const QString picture = folder.path() + QStringLiteral("/kirche.png");
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    image.save(picture);
    const QByteArray media = "1 OBJE\n2 FILE " + picture.toUtf8() + "\n2 TITL Kirche\n";
    const QByteArray lines =
        "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1850\n2 PLAC Bergheim, Hessen\n"
        "0 @I2@ INDI\n1 NAME Bernd /Berg/\n1 BIRT\n2 PLAC Bergheim, Hessen\n1 DEAT\n2 PLAC Altdorf\n"
        "0 @L2@ _LOC\n1 NAME Wüstung\n"
        "0 @L1@ _LOC\n1 NAME Bergheim, Hessen\n1 NOTE Dorf am Fuß des Berges.\n1 SOUR Kirchenbuch Bergheim\n"
        "1 _POST 35000\n1 _GOV BERHEIJO40\n1 MAP\n2 LATI N50.5\n2 LONG E8.25\n" +
        media;
    // The media lines end in a line break, which trimmed() takes off the end of the text.
    Open(lines.trimmed().constData());
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        SetCurrentLangId(id);
        LoadLangConstants(lang);
        for (const bool single : {false, true}) {
            // Translated anew in each round, before the window is shown, so that the picture has
            // the texts of the current language.
            TranslateFormWith(TLangFilePair(lang), &OrtsverwaltungForm());
            TOrtsverwaltungForm &window = ShowWindow(single ? QStringLiteral("Bergheim, Hessen") : QString());
            // Single-place mode is given its place by ShowWindow; the full list needs a click to
            // fill the pages.
            if (!single)
                ClickPlace(QStringLiteral("Bergheim, Hessen"));
            // The name is built from mode, page index and language, for example
            // places-full-0-German.png.
            for (int page = 0; page < window.PageControlMain->count(); ++page) {
                window.PageControlMain->setCurrentIndex(page);
                Snap(window, dir + QStringLiteral("/places-%1-%2-%3.png")
                                       .arg(single ? QStringLiteral("single") : QStringLiteral("full"))
                                       .arg(page)
                                       .arg(lang));
            }
            // Hidden so that the next round shows the window afresh in its other mode.
            window.hide();
        }
        TDelListForm question;
        TranslateFormWith(TLangFilePair(lang), &question);
        question.setWindowTitle(GetLangText("RemoveUnusedPlacesTitle"));
        question._List->addItems({QStringLiteral("Wüstung"), QStringLiteral("Altort")});
        question.FormShow();
        Snap(question, dir + QStringLiteral("/dellist-") + lang + QStringLiteral(".png"));
    }
}
