// The window tests' dialog guard: the dialogs a test names are answered as it says, and any
// other dialog fails the test with its title and text, and is closed so that nothing waits.
#include "common/ModalWindows.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

/// A modal dialog with a title and one line of text.
class TQuestion : public QDialog
{
public:
    TQuestion(const QString &title, const QString &text)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(text, this));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

TEST(DialogGuard, AnswersTheNamedDialogsAsTheTestSays)
{
    int first = -1, second = -1;
    {
        wzhtest::TDialogGuard dialogs;
        dialogs.ExpectTitled<QDialog>(QStringLiteral("Keep"), [](QDialog *d) { d->reject(); });
        dialogs.ExpectTitled<QDialog>(
            QStringLiteral("Replace"), [](QDialog *d) { d->accept(); }, 2);
        first = TQuestion(QStringLiteral("Keep the file?"), QStringLiteral("a")).exec();
        second = TQuestion(QStringLiteral("Replace the file?"), QStringLiteral("b")).exec();
        TQuestion(QStringLiteral("Replace the file?"), QStringLiteral("c")).exec();
        EXPECT_EQ(dialogs.Answered<QDialog>(), 1);
    }
    EXPECT_EQ(first, QDialog::Rejected);
    EXPECT_EQ(second, QDialog::Accepted);
}

TEST(DialogGuard, AnAnswerMayOpenTheNextDialog)
{
    QString inner;
    wzhtest::TDialogGuard dialogs;
    dialogs.ExpectTitled<QDialog>(QStringLiteral("Outer"), [](QDialog *d) {
        TQuestion(QStringLiteral("Inner"), QStringLiteral("asked from the outer one")).exec();
        d->accept();
    });
    dialogs.ExpectTitled<QDialog>(QStringLiteral("Inner"), [&](QDialog *d) {
        inner = d->windowTitle();
        d->accept();
    });
    EXPECT_EQ(TQuestion(QStringLiteral("Outer"), QString()).exec(), QDialog::Accepted);
    EXPECT_EQ(inner, QStringLiteral("Inner"));
}

// The failures the guard reports are caught here, so that this test sees them.
void unexpectedDialog()
{
    wzhtest::TDialogGuard dialogs;
    dialogs.Expect<QMessageBox>([](QMessageBox *box) { box->accept(); }, wzhtest::TDialogGuard::Any);
    TQuestion(QStringLiteral("Delete 3 persons?"), QStringLiteral("They cannot be restored.")).exec();
}
void dialogThatNeverCame()
{
    wzhtest::TDialogGuard dialogs;
    dialogs.Expect<QMessageBox>([](QMessageBox *box) { box->accept(); });
}
void answerThatLeavesTheDialogOpen()
{
    wzhtest::TDialogGuard dialogs;
    dialogs.Expect<QDialog>([](QDialog *) {});
    TQuestion(QStringLiteral("Stay"), QString()).exec();
}

TEST(DialogGuard, FailsOnAnUnexpectedDialogWithItsTitleAndTextAndClosesIt)
{
    // Closed: the dialog's exec returned, or this test would not go on.
    EXPECT_NONFATAL_FAILURE(unexpectedDialog(), "unexpected dialog: QDialog \"Delete 3 persons?\": "
                                                "They cannot be restored.");
    EXPECT_NONFATAL_FAILURE(dialogThatNeverCame(), "the dialog QMessageBox came 0 times");
    EXPECT_NONFATAL_FAILURE(answerThatLeavesTheDialogOpen(), "stayed open after its answer");
}

} // namespace
