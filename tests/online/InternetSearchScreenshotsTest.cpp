// Pictures of the match search window, empty and with hits, in German and English, for a look
// at what the user sees. Runs only when WZH_SCREENSHOT_DIR names a folder (under Xvfb with
// QT_QPA_PLATFORM=xcb).
#include "OnlineTestSupport.h"

#include "common/Screenshots.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchForm.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

namespace
{

using wzhtest::SnapWindow;

// Takes two pictures per language of the same window, one before and one after a search. What a
// pass leaves in the window, the hit list and the persons must be cleared, or the next language
// would not start empty.
TEST_F(OnlineTest, InternetSearchScreenshots)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    Open(DeadPerson("@I1@", "Anna", "1 BIRT\n2 DATE 1850\n") + DeadPerson("@I2@", "Bernhard") +
         DeadPerson("@I3@", "Carola", "1 BIRT\n2 DATE 12 MAR 1901\n2 PLAC Bergheim\n"));
    CurrentFamily().MoveCurrentPerson(nullptr);
    // Anna gets 12 + 3 matches and Carola 1; Bernhard gets none, which makes the two rows waited
    // for below.
    service.Script(QStringLiteral("Anna"), service.Found(12, 3, R"([{"modifier":"same","name":"birth"}])"));
    service.Script(QStringLiteral("Carola"), service.Found(1, 0));
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        SetCurrentLangId(id);
        // The texts of the language are loaded before the window is translated and pictured.
        LoadLangConstants(lang);
        const TLangFilePair files(lang);
        InternetHitList().clear();
        InternetSearchForm().ClearHits();
        TInternetSearchForm &window = InternetSearchForm();
        TranslateFormWith(files, &window);
        SnapWindow(window, dir + QStringLiteral("/internet-empty-") + lang + QStringLiteral(".png"));
        window.Start->click();
        // Two rows alone could still show a running search, so Start must be enabled again too.
        WaitFor([&] { return window.HitDataTree->topLevelItemCount() == 2 && window.Start->isEnabled(); });
        window.HitDataTree->setCurrentItem(window.HitDataTree->topLevelItem(0));
        SnapWindow(window, dir + QStringLiteral("/internet-hits-") + lang + QStringLiteral(".png"));
        window.hide();
        // The stored search date would make these persons not due again today, and the second
        // language would find nothing to ask.
        for (TPerson *p : {Person("@I1@"), Person("@I2@"), Person("@I3@")})
            p->GetIndiNode()->DeleteAt("_INET");
    }
}

} // namespace
