/*
 * Connects the media rules' question with a show-again flag to the shared Yes/No message dialog.
 */
#include "localisation/ui/MediaLinkDialogs.h"

#include "foundation/MessageBox.h"
#include "localisation/MediaLinks.h"
#include "localisation/ui/MsgBoxForm.h"

void InstallMediaLinkDialogs()
{
    MediaLinkServices().askWithShowAgain = [](const QString &text, int flags, bool &showAgain) {
        const bool yesDefault = (flags & MB_DEFMASK) == MB_DEFBUTTON1;
        const TMsgBoxAnswer answer = AskMsgBoxQuestion(showAgain, text, yesDefault);
        // The close box leaves the caller's flag as it was.
        if (answer.answered)
            showAgain = answer.showAgain;
        return answer.answer;
    };
}
