/*
 * Picks one setting to give up, asks about it, and changes it only after Yes. The question and its
 * change are chosen together and the change is held back in a function object, so No leaves the
 * options untouched.
 */
#include "charts/EmptyChartOffers.h"

#include <functional>

#include <QComboBox>

#include "charts/TafelDruckForm.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

bool OfferEmptyChartFallback(TTafelDruckForm &dialog)
{
    TChartSettings &t = Settings().Tafel;
    const char *question = nullptr;
    std::function<void()> apply;
    const int standard = dialog.Kastenwahl->findText(QStringLiteral("Standard"));
    // The order sets how offers follow each other: with both picture options on, a first Yes
    // clears only UseDefaultPic, and a further call then offers to clear RahmenMitBilder.
    if (t.RahmenMitBilder && t.UseDefaultPic) {
        question = "TurnOffDefaultPics";
        apply = [&t] { t.UseDefaultPic = false; };
    } else if (t.RahmenMitBilder) {
        question = "TurnOffPictures";
        apply = [&t] { t.RahmenMitBilder = false; };
    } else if (t.UseBackgroundPicture) {
        question = "TurnOffBackground";
        apply = [&t] { t.UseBackgroundPicture = false; };
    } else if (standard >= 0 && dialog.Kastenwahl->currentIndex() != standard) {
        question = "SetStandardFrame";
        apply = [&dialog, standard] {
            dialog.Kastenwahl->setCurrentIndex(standard);
            dialog.KastenwahlChange();
        };
    }
    if (!question || ShowAppMessageBox(GetLangText(question), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    apply();
    return true;
}
