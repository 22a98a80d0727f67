// The offers after an empty chart: the first that fits the options is asked, Yes applies it and
// asks for another try, No or no fitting offer gives up.
#include "charts/EmptyChartOffers.h"
#include "charts/TafelDruckForm.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

// Each case sets the four options, scripts one answer and checks the question asked, the result
// and the changed option. The offers are tried in the order default pictures, pictures,
// background, frame style. The third case shows that the default picture offer needs pictures
// switched on as well: with them off, the background is asked about first.
TEST(EmptyChartOffers, TheFirstFittingOfferIsAskedAndAppliedAfterYes)
{
    const TSettings saved = Settings();
    LoadLangConstants(QStringLiteral("English"));
    TTafelDruckForm dialog;
    dialog.show(); // fills the frame styles
    ASSERT_EQ(dialog.Kastenwahl->currentText(), QStringLiteral("Standard"));
    // A second entry gives the cases a style other than the standard one at index 0.
    dialog.Kastenwahl->addItem(QStringLiteral("Other"));
    const struct {
        bool pictures, defaults, background, otherStyle;
        int answer;
        const char *question; ///< null: nothing is asked
        bool again;
        // The setting that must be off after Yes; null where the frame style changes instead or
        // nothing is applied.
        bool TChartSettings::*turnedOff;
    } cases[] = {
        {true, true, true, true, IDYES, "TurnOffDefaultPics", true, &TChartSettings::UseDefaultPic},
        {true, false, true, true, IDYES, "TurnOffPictures", true, &TChartSettings::RahmenMitBilder},
        {false, true, true, true, IDYES, "TurnOffBackground", true, &TChartSettings::UseBackgroundPicture},
        {false, false, false, true, IDYES, "SetStandardFrame", true, nullptr},
        {false, false, false, false, IDYES, nullptr, false, nullptr},
        {true, true, false, false, IDNO, "TurnOffDefaultPics", false, nullptr},
    };
    for (const auto &c : cases) {
        TChartSettings &t = Settings().Tafel;
        // All options are set anew, because a Yes in the case before has changed one of them.
        t.RahmenMitBilder = c.pictures;
        t.UseDefaultPic = c.defaults;
        t.UseBackgroundPicture = c.background;
        dialog.Kastenwahl->setCurrentIndex(c.otherStyle ? 1 : 0);
        TScriptedMessageBoxes boxes{c.answer};
        const bool again = OfferEmptyChartFallback(dialog);
        const QString asked = c.question ? GetLangText(c.question) : QString();
        EXPECT_EQ(boxes.LastText(), asked) << (c.question ? c.question : "none");
        EXPECT_EQ(again, c.again) << (c.question ? c.question : "none");
        if (!again)
            continue;
        // The offer was applied.
        if (QByteArrayView(c.question) == "SetStandardFrame")
            EXPECT_EQ(dialog.Kastenwahl->currentIndex(), 0);
        else
            EXPECT_FALSE(t.*c.turnedOff) << c.question;
    }
    dialog.reject();
    ClearLangConstants();
    // Restored last, so that changes made while the dialog closes are undone too.
    Settings() = saved;
}
