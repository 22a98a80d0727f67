// The match search window, empty and with hits from the local stand-in of the match service.
#include "Screenshots.h"

#include "OnlineTestSupport.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchForm.h"

#include <QPushButton>
#include <QTreeWidget>

namespace
{

using OnlineScenes = OnlineTest;

// Each language goes through the same round: empty window, search, window with hits, and then the
// traces of the search removed, so that the next language starts from the same state.
TEST_F(OnlineScenes, MatchSearchEmptyAndWithHits)
{
    Open(DeadPerson("@I1@", "Anna", "1 BIRT\n2 DATE 1850\n") + DeadPerson("@I2@", "Bernhard") +
         DeadPerson("@I3@", "Carola", "1 BIRT\n2 DATE 12 MAR 1901\n2 PLAC Bergheim\n"));
    CurrentFamily().MoveCurrentPerson(nullptr);
    // Only Anna and Carola get a scripted answer with hits. Bernhard has none, which is why the
    // wait below expects two entries for three persons.
    service.Script(QStringLiteral("Anna"), service.Found(12, 3, R"([{"modifier":"same","name":"birth"}])"));
    service.Script(QStringLiteral("Carola"), service.Found(1, 0));
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        const TLangFilePair files(lang);
        // Without this the second language's "empty" picture would still hold the hits of the
        // first.
        InternetHitList().clear();
        InternetSearchForm().ClearHits();
        TInternetSearchForm &window = InternetSearchForm();
        TranslateFormWith(files, &window);
        shots::ExpectSnap(window, QStringLiteral("internet-empty-") + lang);
        window.Start->click();
        // Two entries alone could appear while the search still runs, so the wait also asks for
        // the start button to be enabled again.
        WaitFor([&] { return window.HitDataTree->topLevelItemCount() == 2 && window.Start->isEnabled(); });
        window.HitDataTree->setCurrentItem(window.HitDataTree->topLevelItem(0));
        shots::ExpectSnap(window, QStringLiteral("internet-hits-") + lang);
        window.hide();
        // Removes the search's node from all three persons, so the next round does not meet data
        // left by this one.
        for (TPerson *p : {Person("@I1@"), Person("@I2@"), Person("@I3@")})
            p->GetIndiNode()->DeleteAt("_INET");
    }
}

} // namespace
