// The HTML options dialog, the style-sheet choice and the print dialog offscreen: the
// privacy question, the picture options, colours kept only on OK, the ".css" files of the
// target folder, the page range, copies and collation.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/OptionenBuild.h"
#include "localisation/ui/OptionenForm.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/PrintDialogForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace
{

// Fixture around an options form held by reference and not created here, so changes outlive a test
// unless undone; the destructor removes the two hooks, switches both book options off and hides
// the form.
class HtmlOptionsTest : public listtest::ListTest
{
protected:
    HtmlOptionsTest() : form(HTMLOptionenForm())
    {
        Settings().Allgemein.HTMLPrivacyPolicyMessage = true;
        Settings().Allgemein.HTMLDatenschutz = false;
    }
    ~HtmlOptionsTest() override
    {
        // The hooks installed by tests capture their local variables by reference, so they must
        // not stay installed once the test body has ended.
        SetMsgBoxFormHandler(nullptr);
        SetColorChooser(nullptr);
        form.ShowBookOptions(false, false);
        form.hide();
    }
    /// Shows the form and presses OK; true when the dialog closed with OK.
    bool pressOk()
    {
        // Clearing the result first keeps an Accepted from an earlier press from counting. When
        // the privacy question is answered with No, the form stays visible and the function
        // returns false.
        form.setResult(0);
        form.show();
        form.OK->click();
        return !form.isVisible() && form.result() == QDialog::Accepted;
    }
    THTMLOptionenForm &form;
    int questions = 0;
};

} // namespace

TEST_F(HtmlOptionsTest, PrivacyQuestionAskedOnlyForTheBookWithPrivacyOff)
{
    bool keepAsking = true;
    int answer = IDNO;
    // Takes the place of the real box. The captures are references, so the changes to answer and
    // keepAsking further down reach the handler without installing it again.
    SetMsgBoxFormHandler([&](TMsgBoxForm &box) {
        ++questions;
        box.SetOptionChecked(keepAsking);
        return answer;
    });
    // Lists hide the privacy box: no question.
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(questions, 0);

    form.ShowBookOptions(false, true);
    EXPECT_FALSE(pressOk()) << "No keeps the dialog open";
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(Settings().Allgemein.HTMLPrivacyPolicyMessage);

    // Yes with the tick removed closes the dialog and clears the message setting, so the count
    // goes from 1 to 2 here and stays at 2 on the next OK.
    answer = IDYES;
    keepAsking = false;
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(Settings().Allgemein.HTMLPrivacyPolicyMessage);
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(questions, 2) << "not asked again";
}

TEST_F(HtmlOptionsTest, OnlyFirstPictureFollowsPictures)
{
    // Set before the form is shown, so it opens with pictures off: the first click switches them
    // on, the second off again.
    Settings().Allgemein.HTMLPics = false;
    form.ShowBookOptions(true, false);
    form.show();
    EXPECT_TRUE(form.nurerstesBild->isVisible());
    EXPECT_FALSE(form.nurerstesBild->isEnabled());
    form.Bildausgabe->click();
    EXPECT_TRUE(form.nurerstesBild->isEnabled());
    form.Bildausgabe->click();
    EXPECT_FALSE(form.nurerstesBild->isEnabled());
}

TEST_F(HtmlOptionsTest, ColoursAndFontAreKeptOnlyOnOk)
{
    const TWinColor saved = Settings().Allgemein.HTMLColor1;
    SetColorChooser([](QWidget *, const QColor &) { return std::optional<QColor>(QColor(255, 0, 0)); });
    form.show();
    form.HTMLColButtons[1]->click();
    // The colour value keeps red in its lowest byte, so QColor(255, 0, 0) becomes 0xFF and not
    // 0xFF0000.
    EXPECT_EQ(form.WorkColors[1], 0xFFu);
    form.Abbruch->click();
    // Showing the form again refills WorkColors from the settings, which Cancel left untouched;
    // index 1 belongs to HTMLColor1.
    form.show();
    EXPECT_EQ(form.WorkColors[1], saved) << "Cancel drops the new colour";

    form.HTMLColButtons[1]->click();
    form._HTMLFontCB->setCurrentIndex(2);
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(Settings().Allgemein.HTMLColor1, 0xFFu);
    EXPECT_EQ(Settings().Allgemein.HTMLFont, 2);
}

TEST_F(HtmlOptionsTest, TitleIsEditedThroughTheDialog)
{
    QString title = QStringLiteral("Personal sheet");
    // EditHtmlTitle returns only when its dialog closes, so the answer is queued beforehand and
    // runs inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        form.HTMLTitel->setText(QStringLiteral("Meine Familie"));
        form.OK->click();
    });
    EXPECT_TRUE(EditHtmlTitle(title));
    EXPECT_EQ(title, QStringLiteral("Meine Familie"));
    QTimer::singleShot(0, [&] { form.Abbruch->click(); });
    EXPECT_FALSE(EditHtmlTitle(title));
}

TEST(StyleSheetChoice, OffersTheCssFilesOfTheFolder)
{
    QTemporaryDir dir;
    TCSSSelectForm &form = CSSSelectForm();
    int shown = 0;
    // Queues the answer for the next dialog. index and close are copied because the timer fires
    // after this lambda has returned; index -1 leaves the preselection alone.
    const auto answer = [&](int index, bool close) {
        QTimer::singleShot(0, [&, index, close] {
            ++shown;
            if (index >= 0)
                form.cbCSSFile->setCurrentIndex(index);
            // The cast makes both branches void, since close() returns a bool and click() nothing.
            close ? (void)form.close() : form.OK->click();
        });
    };
    EXPECT_EQ(SelectStyleSheet(dir.path()), QString());
    EXPECT_EQ(shown, 0) << "no file, no dialog";

    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough because only the name matters.
    QFile(dir.filePath(QStringLiteral("a.css"))).open(QIODevice::WriteOnly);
    answer(0, false);
    EXPECT_EQ(SelectStyleSheet(dir.path()), QString()) << "the first entry is none";
    answer(-1, true);
    EXPECT_EQ(SelectStyleSheet(dir.path()), QStringLiteral("a.css")) << "closing keeps the preselected file";
    EXPECT_EQ(shown, 2);

    QFile(dir.filePath(QStringLiteral("b.css"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("c.txt"))).open(QIODevice::WriteOnly);
    QStringList offered;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < form.cbCSSFile->count(); ++i)
            offered << form.cbCSSFile->itemText(i);
        form.cbCSSFile->setCurrentIndex(form.cbCSSFile->findText(QStringLiteral("b.css")));
        form.OK->click();
    });
    EXPECT_EQ(SelectStyleSheet(dir.path()), QStringLiteral("b.css"));
    // After sorting, the entry for no file comes first, as '<' sorts before the letters; with
    // a.css and b.css that makes three, and c.txt is not offered.
    offered.sort();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].startsWith(u'<'));
    EXPECT_EQ(offered.mid(1), (QStringList{QStringLiteral("a.css"), QStringLiteral("b.css")}));
}

TEST(PrintDialog, RangeCopiesAndCollation)
{
    TPrintDialogForm &form = PrintDialogForm();
    form.Prepare(12, true);
    // The number of copies survives Prepare, as the end of this test shows, so it is set
    // explicitly and not assumed to be 1.
    form.PrintCopies->setValue(1);
    form.show();
    EXPECT_TRUE(form.PrintAll->isChecked());
    EXPECT_EQ(form.PrintFrom->value(), 1);
    EXPECT_EQ(form.PrintTo->value(), 12);
    EXPECT_EQ(form.PrintFrom->maximum(), 12);
    EXPECT_EQ(form.PrintTo->maximum(), 12);
    EXPECT_FALSE(form.PrinterName->text().isEmpty());
    EXPECT_FALSE(form.PrinterName->isEnabled());

    // One copy: collation off but still ticked; two copies switch it on.
    EXPECT_FALSE(form.PrintCollate->isEnabled());
    EXPECT_TRUE(form.PrintCollate->isChecked());
    form.PrintCopies->setValue(2);
    EXPECT_TRUE(form.PrintCollate->isEnabled());

    // Entering a range field chooses the range; a range ending before it starts prints nothing.
    form.activateWindow();
    form.PrintFrom->setFocus();
    QApplication::processEvents();
    form.PrintPagesChecked(); // what the focus gives when the window system does not focus offscreen
    EXPECT_TRUE(form.PrintPages->isChecked());
    // From 5 to 3 holds no page and disables OK; from 5 to 5 is one page and enables it again.
    form.PrintFrom->setValue(5);
    form.PrintTo->setValue(3);
    EXPECT_FALSE(form.OK->isEnabled());
    form.PrintTo->setValue(5);
    EXPECT_TRUE(form.OK->isEnabled());
    form.hide();

    // Opened again: the copies stay, the range is "all".
    form.Prepare(12, true);
    form.show();
    EXPECT_EQ(form.PrintCopies->value(), 2);
    EXPECT_TRUE(form.PrintAll->isChecked());
    EXPECT_TRUE(form.OK->isEnabled());
    form.hide();
}
