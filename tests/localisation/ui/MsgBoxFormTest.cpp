// The message dialog with its "show always" box: answers of every button set to
// Enter, Escape, the close box and clicks; layout of short and padded messages;
// the help button; the question helper's close box; texts from the shipped files.
#include "localisation/ui/MsgBoxForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "common/QtPrinters.h"

namespace
{

// Tests of one message dialog that MsgBoxForm() hands out again and again, so whatever a test
// leaves in it is met by the next showing. A test prepares the dialog, installs the user's part
// with Answer() and calls Execute() or one of the helper functions. The installed handler then
// shows the dialog, lets the callable press keys or click, and returns the result, so nothing
// blocks. Other tests skip the handler and measure the dialog after show() or FormShow().
class MsgBox : public ::testing::Test
{
protected:
    // The handler, the help opener and the help file outlive a test, and the lambdas hold
    // references to locals of the test body that are gone by now. The dialog is hidden as well
    // because a test may end with it still shown.
    void TearDown() override
    {
        SetMsgBoxFormHandler({});
        SetHelpOpener({});
        SetApplicationHelpFile(QString());
        MsgBoxForm().hide();
    }

    /// Shows the dialog (without blocking), does the user's part and returns the answer.
    static void Answer(std::function<void(TMsgBoxForm &)> user)
    {
        // The callable is copied into the handler because Execute() runs it after Answer() has
        // returned. What the callable itself captured by reference must still exist at that time.
        SetMsgBoxFormHandler([user](TMsgBoxForm &form) {
            form.show();
            user(form);
            return form.result();
        });
    }

    // Gives names in the fixed order Yes, OK, No, Cancel, whatever the places on screen. It must
    // run while the dialog is shown, since isVisible() is false for a button in a hidden window.
    static QStringList VisibleButtons(TMsgBoxForm &form)
    {
        QStringList names;
        for (QPushButton *b : {form.MsgBoxYes, form.MsgBoxOK, form.MsgBoxNo, form.MsgBoxCancel})
            if (b->isVisible())
                names.append(b->objectName());
        return names;
    }
};

// Selects the Prepare call for a row of the table. The last two kinds share one preparation and
// differ only in the default button set afterwards.
enum class Kind { Question, QuestionYesDefault, Info, OkCancel, OkCancelCancelDefault };

struct Case {
    const char *what;
    Kind kind;
    std::function<void(TMsgBoxForm &)> user;
    int answer;
};

// The key goes to the dialog itself and not to a button, so the dialog has to work out which
// button it stands for.
void press(TMsgBoxForm &f, Qt::Key key)
{
    QTest::keyClick(&f, key);
}

TEST_F(MsgBox, AnswersOfEveryButtonSet)
{
    const auto enter = [](TMsgBoxForm &f) { press(f, Qt::Key_Return); };
    const auto escape = [](TMsgBoxForm &f) { press(f, Qt::Key_Escape); };
    const auto closeBox = [](TMsgBoxForm &f) { f.close(); };
    // Escape and the close box are different answers: for a question Escape gives IDNO but closing
    // gives IDCANCEL, and for an info Escape gives IDOK but closing again IDCANCEL.
    const Case cases[] = {
        {"question, Enter", Kind::Question, enter, IDNO},
        {"question, Escape", Kind::Question, escape, IDNO},
        {"question, Yes clicked", Kind::Question, [](TMsgBoxForm &f) { f.MsgBoxYes->click(); }, IDYES},
        {"question, close box", Kind::Question, closeBox, IDCANCEL},
        {"Yes default, Enter", Kind::QuestionYesDefault, enter, IDYES},
        {"Yes default, Escape", Kind::QuestionYesDefault, escape, IDNO},
        {"info, Enter", Kind::Info, enter, IDOK},
        {"info, Escape", Kind::Info, escape, IDOK},
        {"info, close box", Kind::Info, closeBox, IDCANCEL},
        {"OK/Cancel, Enter", Kind::OkCancel, enter, IDOK},
        {"OK/Cancel, Escape", Kind::OkCancel, escape, IDCANCEL},
        {"OK/Cancel, close box", Kind::OkCancel, closeBox, IDCANCEL},
        {"Cancel default, Enter", Kind::OkCancelCancelDefault, enter, IDCANCEL},
    };
    TMsgBoxForm &form = MsgBoxForm();
    // The rows run one after the other on the same dialog, so a default button or button set left
    // over from one row would spoil the next.
    for (const Case &c : cases) {
        switch (c.kind) {
        case Kind::Question:
            form.PrepareQuestion(true, QStringLiteral("Frage?"));
            break;
        case Kind::QuestionYesDefault:
            // The 1 makes Yes the default: Enter then answers IDYES, where the plain question
            // answers IDNO. Escape stays IDNO in both.
            form.PrepareQuestionDefault(true, QStringLiteral("Frage?"), 1);
            break;
        case Kind::Info:
            form.PrepareInfo(true, QStringLiteral("Hinweis."));
            break;
        case Kind::OkCancel:
        case Kind::OkCancelCancelDefault:
            form.PrepareButtons(true, 2, QStringLiteral("Weiter?"), true);
            if (c.kind == Kind::OkCancelCancelDefault)
                form.SetDefaultButton(2);
            break;
        }
        // Filled inside the handler because the dialog is hidden again once Execute() returns.
        QStringList shown;
        Answer([&](TMsgBoxForm &f) {
            shown = VisibleButtons(f);
            c.user(f);
        });
        EXPECT_EQ(form.Execute(), c.answer) << c.what;
        EXPECT_FALSE(form.isVisible()) << c.what;
        const QStringList expected = c.kind == Kind::Info ? QStringList{"MsgBoxOK"}
                                     : (c.kind == Kind::Question || c.kind == Kind::QuestionYesDefault)
                                         ? QStringList{"MsgBoxYes", "MsgBoxNo"}
                                         : QStringList{"MsgBoxOK", "MsgBoxCancel"};
        EXPECT_EQ(shown, expected) << c.what;
        // The row with Cancel as default sets 2 here, so 0 afterwards shows that the value was
        // cleared and not merely untouched.
        EXPECT_EQ(form.GetDefaultButton(), 0) << c.what << ": closing resets the default";
        EXPECT_FALSE(form.GetOkCancel()) << c.what;
    }
}

TEST_F(MsgBox, ButtonsTakeTheRightHandPlaces)
{
    TMsgBoxForm &form = MsgBoxForm();
    form.PrepareInfo(true, QStringLiteral("Hinweis."));
    form.show();
    // Right edges are compared, so buttons of different widths can still share a place. The value
    // is taken after show(), when the buttons have been placed.
    const int rightPlace = form.MsgBoxOK->geometry().right();
    form.hide();
    form.PrepareQuestion(true, QStringLiteral("Frage?"));
    form.show();
    EXPECT_EQ(form.MsgBoxNo->geometry().right(), rightPlace) << "info's OK stands where No stands";
    EXPECT_LT(form.MsgBoxYes->geometry().right(), form.MsgBoxNo->geometry().left());
    form.hide();
    form.PrepareButtons(true, 2, QStringLiteral("Weiter?"), true);
    form.show();
    EXPECT_EQ(form.MsgBoxCancel->geometry().right(), rightPlace);
    EXPECT_LT(form.MsgBoxOK->geometry().right(), form.MsgBoxCancel->geometry().left());
}

TEST_F(MsgBox, ShortAndPaddedMessages)
{
    TMsgBoxForm &form = MsgBoxForm();
    form.PrepareInfo(false, QStringLiteral("Zeile eins\nZeile zwei"));
    // Calling FormShow() directly runs the layout step without putting a window on the screen.
    form.FormShow();
    const int twoLines = form.height();

    // Trimming leaves "Kurz.", and "\n " is then added as a second line, which brings the height
    // to that of "Zeile eins\nZeile zwei".
    form.PrepareInfo(false, QStringLiteral("  \n Kurz. \n\n"));
    form.FormShow();
    EXPECT_EQ(form.MessageText(), "Kurz.\n ") << "trimmed, with an empty second line";
    EXPECT_EQ(form.height(), twoLines) << "as tall as a two-line message";
    form.FormShow();
    EXPECT_EQ(form.MessageText(), "Kurz.\n ") << "showing again adds nothing";
    EXPECT_FALSE(form.IsOptionChecked());
}

TEST_F(MsgBox, HelpButtonOnlyWithAHelpContext)
{
    QTemporaryDir help;
    SetApplicationHelpFile(help.path());
    QList<QUrl> opened;
    SetHelpOpener([&opened](const QUrl &page) {
        opened.append(page);
        return true;
    });
    TMsgBoxForm &form = MsgBoxForm();
    bool helpShown = false;
    // F1 has to come before the click on OK, which ends the dialog. The handler stays installed
    // for the second Execute(), so F1 is pressed there too.
    Answer([&helpShown](TMsgBoxForm &f) {
        helpShown = f.HelpButton()->isVisible();
        press(f, Qt::Key_F1);
        f.MsgBoxOK->click();
    });
    form.PrepareInfo(true, QStringLiteral("Hinweis."));
    form.SetHelpContext(4159);
    form.Execute();
    EXPECT_TRUE(helpShown);
    ASSERT_EQ(opened.size(), 1) << "F1 opens the topic";
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/index.html")) << "no page of its own: the index";

    // Preparing again must drop the context 4159. The flag is still true from the first showing,
    // so false proves that it was read anew, and the count staying at 1 proves that F1 opened
    // nothing.
    form.PrepareInfo(true, QStringLiteral("Hinweis."));
    form.Execute();
    EXPECT_FALSE(helpShown) << "the next showing without a help context";
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MsgBox, QuestionHelperTakesTheCloseBoxForNo)
{
    Answer([](TMsgBoxForm &f) {
        f.MsgOption->setChecked(false);
        f.close();
    });
    // Execute() alone would give IDCANCEL here. The helper turns that into IDNO and keeps the
    // difference in the answered flag.
    TMsgBoxAnswer closed = AskMsgBoxQuestion(true, QStringLiteral("Kopieren?"));
    EXPECT_EQ(closed.answer, IDNO);
    EXPECT_FALSE(closed.answered) << "no answer: callers store no show-again flag";

    Answer([](TMsgBoxForm &f) {
        f.MsgOption->setChecked(false);
        f.MsgBoxYes->click();
    });
    const TMsgBoxAnswer yes = AskMsgBoxQuestion(true, QStringLiteral("Kopieren?"));
    EXPECT_EQ(yes.answer, IDYES);
    EXPECT_TRUE(yes.answered);
    EXPECT_FALSE(yes.showAgain);

    // Closing an info counts as IDOK, since there is nothing to decline, while OK/Cancel keeps
    // IDCANCEL.
    Answer([](TMsgBoxForm &f) { f.close(); });
    EXPECT_EQ(ShowMsgBoxInfo(true, QStringLiteral("Hinweis.")).answer, IDOK);
    EXPECT_EQ(AskMsgBoxOkCancel(true, QStringLiteral("Weiter?")).answer, IDCANCEL);
}

TEST_F(MsgBox, TextsFromTheShippedLanguageFiles)
{
    TMsgBoxForm &form = MsgBoxForm();
    // The dialog is not built anew between the languages, so its texts must change in place.
    for (const auto &[language, id, option, yes, help] :
         {std::tuple{"English", 1033, "Show this message again", "&Yes", "&Help"},
          std::tuple{"German", 1031, "immer anzeigen", "&Ja", "&Hilfe"}}) {
        SetCurrentLangId(id);
        ASSERT_TRUE(SwitchLanguage(QLatin1String(language))) << language;
        EXPECT_EQ(form.MsgOption->text(), option);
        EXPECT_EQ(form.MsgBoxYes->text(), yes);
        EXPECT_EQ(form.windowTitle(), "Info");
        EXPECT_EQ(form.HelpButton()->text(), help) << "told of the switch";
    }
    // A language switch replaces captions but must not touch the message, even one that begins
    // like a control's name.
    form.PrepareInfo(true, QStringLiteral("_MsgText ist Inhalt"));
    SwitchLanguage(QStringLiteral("English"));
    EXPECT_EQ(form.MessageText(), "_MsgText ist Inhalt");
    SetFormLanguageFiles(nullptr);
    ClearLangConstants();
}

} // namespace
