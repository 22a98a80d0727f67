#include "localisation/ui/InternetSearchConsent.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"

bool AskInternetSearchConsent(bool force, bool single, bool all)
{
    int &variant = Settings().InternetSearch.InternetSearchVariant;
    if (variant != 1 && !(variant == 0 && force))
        return variant == 2;

    const char *situation = single ? "InternetSearchInfoOnce"
                            : all  ? "InternetSearchInfoAll"
                                   : "InternetSearchInfoBackground";
    const QString text = GetLangText(situation) + u'\n' + GetLangText("InternetSearchInfo") + u'\n' +
                         QStringLiteral("MyHeritage");
    const TMsgBoxAnswer answer = AskMsgBoxQuestion(variant != 2, text);
    if (answer.answered && !answer.showAgain)
        variant = answer.answer == IDYES ? 2 : 0;
    return answer.answer == IDYES;
}

bool AskInternetSearchQuickConsent()
{
    return AskInternetSearchConsent(false, false, false);
}
