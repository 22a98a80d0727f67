// The consent to the internet search and the questions the user may switch off:
// when they ask, what a permanent answer stores, and the close box as no answer.
#include "localisation/ui/InternetSearchConsent.h"
#include "localisation/ui/MsgBoxForm.h"

#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

namespace
{

// Runs the questions without a person: a handler takes the place of the dialog loop, notes the
// text and the first state of the box, sets the box, presses a button and returns the form's
// result. A test sets the stored state, picks the reply with answer(), calls the function and
// compares its return value, the setting and the questions noted. Settings, texts and handler are
// program-wide, so the fixture sets them up and clears them around each test.
enum class Reply { Yes, No, Close };

class Consent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings() = TSettings();
        LoadLangConstants(QStringLiteral("English"));
        SetMsgBoxFormHandler([this](TMsgBoxForm &form) {
            asked.append(form.MessageText());
            // Read before the next line overwrites it, or the test would see its own tick instead
            // of the one offered to the user.
            checkedWhenShown = form.IsOptionChecked();
            form.MsgOption->setChecked(keepShowing);
            form.show();
            if (reply == Reply::Close)
                form.close();
            else
                (reply == Reply::Yes ? form.MsgBoxYes : form.MsgBoxNo)->click();
            return form.result();
        });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SetMsgBoxFormHandler({});
        ClearLangConstants();
        Settings() = TSettings();
    }
    void answer(Reply r, bool showAgain)
    {
        reply = r;
        keepShowing = showAgain;
    }

    wzhtest::FolderSandbox sandbox;
    QStringList asked;
    bool checkedWhenShown = false;
    Reply reply = Reply::No;
    bool keepShowing = true;
};

TEST_F(Consent, GivenOrRefusedForGoodAsksNothing)
{
    // A reference to the live setting: writes prepare a case, and later reads see what the
    // function stored.
    int &variant = Settings().InternetSearch.InternetSearchVariant;
    variant = 0;
    EXPECT_FALSE(AskInternetSearchQuickConsent());
    variant = 2;
    EXPECT_TRUE(AskInternetSearchQuickConsent());
    EXPECT_TRUE(AskInternetSearchConsent(true, true, false));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Consent, AskEveryTimeUntilYesForGood)
{
    int &variant = Settings().InternetSearch.InternetSearchVariant;
    variant = 1;
    answer(Reply::Yes, true);
    EXPECT_TRUE(AskInternetSearchQuickConsent());
    EXPECT_TRUE(checkedWhenShown);
    EXPECT_EQ(variant, 1) << "box left checked: nothing kept";
    EXPECT_TRUE(asked.last().startsWith(GetLangText("InternetSearchInfoBackground") + '\n'));
    EXPECT_TRUE(asked.last().endsWith("\nMyHeritage"));

    // Yes with the box cleared moves the variant from 1 to 2, so the third call returns true
    // without a new entry in asked.
    answer(Reply::Yes, false);
    EXPECT_TRUE(AskInternetSearchConsent(false, true, false));
    EXPECT_TRUE(asked.last().startsWith(GetLangText("InternetSearchInfoOnce")));
    EXPECT_EQ(variant, 2);
    EXPECT_TRUE(AskInternetSearchConsent(true, false, true));
    EXPECT_EQ(asked.size(), 2) << "consent given for good";
}

TEST_F(Consent, UserStartedSearchAsksAtNoConsent)
{
    int &variant = Settings().InternetSearch.InternetSearchVariant;
    // The quick question refuses silently at 0, but this call still asks.
    variant = 0;
    answer(Reply::No, false);
    EXPECT_FALSE(AskInternetSearchConsent(true, false, true));
    EXPECT_TRUE(asked.last().startsWith(GetLangText("InternetSearchInfoAll")));
    EXPECT_EQ(variant, 0);

    variant = 1;
    answer(Reply::Close, false);
    EXPECT_FALSE(AskInternetSearchConsent(true, false, false)) << "a closed box is no consent";
    EXPECT_EQ(variant, 1) << "and no answer for good";
}

TEST_F(Consent, QuestionsSwitchedOffAreStoredAtOnce)
{
    const TShowAgainFlag flag = TShowAgainFlag::AskCopyToMediaDir;
    StoreShowAgainAnswer(flag, true);
    const QByteArray section = ShowAgainSection(flag), key = ShowAgainKey(flag);

    answer(Reply::Close, false);
    // The caller's answer is IDYES, so IDNO can only come from the close box.
    EXPECT_EQ(AskUnlessSwitchedOff(flag, "Copy?", IDYES), IDNO) << "the close box counts as No";
    EXPECT_TRUE(ShowAgain(flag)) << "and stores nothing";

    answer(Reply::Yes, false);
    EXPECT_EQ(AskUnlessSwitchedOff(flag, "Copy?", IDNO), IDYES);
    EXPECT_FALSE(ShowAgain(flag));
    // The default is 1, so a key that was never written would fail here.
    EXPECT_EQ(ReadIniInteger(section, key, 1), 0) << "written to the settings file at once";
    EXPECT_EQ(AskUnlessSwitchedOff(flag, "Copy?", IDYES), IDYES) << "switched off: the caller's answer";
    EXPECT_EQ(asked.size(), 2);

    const TShowAgainFlag info = TShowAgainFlag::NewPersonInfo;
    StoreShowAgainAnswer(info, true);
    answer(Reply::Close, false);
    ShowInfoUnlessSwitchedOff(info, "Note");
    EXPECT_TRUE(ShowAgain(info)) << "a notice closed with the close box keeps showing";
    // A notice is left with OK, which the fixture's handler never clicks.
    SetMsgBoxFormHandler([](TMsgBoxForm &form) {
        form.MsgOption->setChecked(false);
        form.show();
        form.MsgBoxOK->click();
        return form.result();
    });
    ShowInfoUnlessSwitchedOff(info, "Note");
    EXPECT_FALSE(ShowAgain(info));
}

} // namespace
