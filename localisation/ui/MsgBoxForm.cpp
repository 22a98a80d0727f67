/*
 * Runs one reusable message dialog through a fixed cycle of prepare, execute and read. The Prepare
 * methods store the text, the check box state and the kind of buttons; Execute then shows the
 * dialog modally or hands it to an installed handler, with FormShow laying it out before and
 * FormClose resetting it after. The functions at the end wrap this cycle, return a TMsgBoxAnswer
 * and, for messages with a settings flag, store a cleared check box. Closing resets the default
 * button, the OK/Cancel kind and the help context, so these must be set again before each Execute.
 */
#include "localisation/ui/MsgBoxForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

TMsgBoxFormHandler &handler()
{
    // An empty function here means that Execute shows the real dialog.
    static TMsgBoxFormHandler h;
    return h;
}

// The design is 416 pixels wide for an 8-point system font; wider fonts widen it.
int dialogWidth(const QFont &font)
{
    const int average = QFontMetrics(font).averageCharWidth();
    // An average character width of 6 gives 416 pixels and 7 gives 485; 5 would give 346 and is
    // held at 416.
    return std::max(416, 416 * average / 6);
}

} // namespace

TMsgBoxForm::TMsgBoxForm(QWidget *parent) : TTntForm(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("MsgBoxForm"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    layout->addLayout(top);

    IconPanel = new QWidget(this);
    IconPanel->setObjectName(QStringLiteral("IconPanel"));
    IconPanel->setFixedWidth(52);
    auto *iconLayout = new QVBoxLayout(IconPanel);
    iconLayout->setContentsMargins(10, 10, 10, 10);
    IconPaintBox = new QLabel(IconPanel);
    IconPaintBox->setObjectName(QStringLiteral("IconPaintBox"));
    IconPaintBox->setFixedSize(32, 32);
    iconLayout->addWidget(IconPaintBox, 0, Qt::AlignTop);
    iconLayout->addStretch();
    top->addWidget(IconPanel);

    TextPanel = new QWidget(this);
    TextPanel->setObjectName(QStringLiteral("TextPanel"));
    auto *textLayout = new QVBoxLayout(TextPanel);
    textLayout->setContentsMargins(12, 12, 12, 12);
    _MsgText = new QLabel(QStringLiteral("Meldung"), TextPanel);
    _MsgText->setObjectName(QStringLiteral("_MsgText"));
    _MsgText->setWordWrap(true);
    // Keeps a message containing something like <b> from being read as rich text.
    _MsgText->setTextFormat(Qt::PlainText);
    _MsgText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _MsgText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLayout->addWidget(_MsgText);
    textLayout->addStretch();
    top->addWidget(TextPanel, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *optionLayout = new QVBoxLayout(Panel2);
    optionLayout->setContentsMargins(11, 0, 11, 6);
    optionLayout->setSpacing(6);
    Bevel1 = new QFrame(Panel2);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    optionLayout->addWidget(Bevel1);
    MsgOption = new QCheckBox(QStringLiteral("immer anzeigen"), Panel2);
    MsgOption->setObjectName(QStringLiteral("MsgOption"));
    optionLayout->addWidget(MsgOption);
    layout->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(11, 4, 11, 10);
    buttons->addWidget(HelpButton());
    buttons->addStretch();
    // The buttons line up in the order of these calls, so each pair shown later has the agreeing
    // button on the left. A click passes the button's ID to done(), which makes it the result of
    // exec().
    const auto makeButton = [this, buttons](const char *name, const QString &text, int answer) {
        auto *button = new QPushButton(text, Panel3);
        button->setObjectName(QLatin1String(name));
        button->setMinimumWidth(81);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return button;
    };
    MsgBoxYes = makeButton("MsgBoxYes", QStringLiteral("&Ja"), IDYES);
    MsgBoxOK = makeButton("MsgBoxOK", QStringLiteral("&OK"), IDOK);
    MsgBoxNo = makeButton("MsgBoxNo", QStringLiteral("&Nein"), IDNO);
    MsgBoxCancel = makeButton("MsgBoxCancel", QStringLiteral("&Abbrechen"), IDCANCEL);
    layout->addWidget(Panel3);

    PrepareForm(this);
}

// Only buttonSet 2 gives two buttons, and okCancel matters only then; any other number shows OK
// alone.
void TMsgBoxForm::PrepareButtons(bool showAlwaysChecked, int buttonSet, const QString &text, bool okCancel)
{
    m_okCancel = okCancel;
    MsgOption->setChecked(showAlwaysChecked);
    m_buttonSet = buttonSet;
    _MsgText->setText(text);
    m_defaultButton = 0;
}

void TMsgBoxForm::Prepare(bool showAlwaysChecked, int buttonSet, const QString &text)
{
    PrepareButtons(showAlwaysChecked, buttonSet, text, false);
}

void TMsgBoxForm::PrepareInfo(bool showAlwaysChecked, const QString &text)
{
    Prepare(showAlwaysChecked, 1, text);
}

void TMsgBoxForm::PrepareQuestion(bool showAlwaysChecked, const QString &text)
{
    Prepare(showAlwaysChecked, 2, text);
}

void TMsgBoxForm::PrepareQuestionDefault(bool showAlwaysChecked, const QString &text, int defaultButton)
{
    Prepare(showAlwaysChecked, 2, text);
    // Has to follow Prepare, which sets the default back to 0.
    m_defaultButton = defaultButton;
}

bool TMsgBoxForm::IsOptionChecked() const
{
    return MsgOption->isChecked();
}

void TMsgBoxForm::SetOptionChecked(bool checked)
{
    MsgOption->setChecked(checked);
}

QString TMsgBoxForm::MessageText() const
{
    return _MsgText->text();
}

void TMsgBoxForm::FormShow()
{
    const int width = dialogWidth(font());
    // Takes off the icon panel and the text panel's 12-pixel margins on both sides: 416 - 52 - 24
    // = 340.
    const int labelWidth = width - IconPanel->width() - 24;

    // The message trimmed, and never less than two lines high.
    QString text = _MsgText->text().trimmed();
    const QFontMetrics metrics(_MsgText->font());
    const int height =
        metrics.boundingRect(QRect(0, 0, std::max(1, labelWidth), 100000), Qt::TextWordWrap, text).height();
    // A one-line message gets a blank second line. Trimming the text first keeps these lines from
    // piling up when the dialog is shown again.
    if (height < 2 * metrics.lineSpacing())
        text += QStringLiteral("\n ");
    _MsgText->setText(text);

    // The form is reused, so the buttons and the default of the previous message are cleared
    // first.
    for (QPushButton *button : {MsgBoxYes, MsgBoxNo, MsgBoxOK, MsgBoxCancel}) {
        button->hide();
        button->setDefault(false);
    }
    QPushButton *focus = nullptr;
    if (m_buttonSet != 2) {
        MsgBoxOK->show();
        focus = MsgBoxOK;
        m_escapeButton = MsgBoxOK;
    } else if (m_okCancel) {
        MsgBoxOK->show();
        MsgBoxCancel->show();
        m_escapeButton = MsgBoxCancel;
        focus = m_defaultButton == 2 ? MsgBoxCancel : MsgBoxOK;
    } else {
        MsgBoxYes->show();
        MsgBoxNo->show();
        m_escapeButton = MsgBoxNo;
        // Both 0 and 2 end at No; only an explicit 1 makes Yes the default.
        focus = m_defaultButton == 1 ? MsgBoxYes : MsgBoxNo;
    }
    for (QPushButton *button : {MsgBoxYes, MsgBoxNo, MsgBoxOK, MsgBoxCancel})
        button->setAutoDefault(button == focus);
    focus->setDefault(true);
    focus->setFocus();

    const bool question = m_buttonSet == 2 && !m_okCancel;
    const QIcon icon =
        style()->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation);
    IconPaintBox->setPixmap(icon.pixmap(32, 32));

    setFixedWidth(width);
    // The layout must take in the new text and the buttons just shown or hidden before its height
    // is read. The wrapped label makes that height depend on the width.
    layout()->activate();
    const int total =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setFixedHeight(total);
    move(GetCenteredLeft(width), GetCenteredTop(total));
}

int TMsgBoxForm::Execute()
{
    // The form may have been made before there was a main window, or under another one. Passing
    // the flags on keeps it a dialog, since setParent() without them would turn it into a child
    // widget.
    QWidget *owner = MainForm();
    if (owner && owner != parentWidget() && owner != this)
        setParent(owner, windowFlags());
    m_closedWithCloseBox = false;
    // No show or close event comes on this path, so the layout and the reset are called by hand
    // around the handler.
    if (handler()) {
        FormShow();
        const int answer = handler()(*this);
        FormClose();
        return answer;
    }
    return exec();
}

void TMsgBoxForm::reject()
{
    // The Cancel button calls done() directly and does not come through here, which is how a
    // chosen Cancel and a closed window are told apart.
    m_closedWithCloseBox = true;
    done(IDCANCEL);
}

void TMsgBoxForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button makes Escape a real answer. The base class would reject the dialog
        // instead, and the answer would count as not given.
        if (m_escapeButton && m_escapeButton->isVisible())
            m_escapeButton->click();
        else
            reject();
        return;
    }
    // As in the plain message boxes: a button's letter alone answers with that button.
    if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        for (QPushButton *button : {MsgBoxYes, MsgBoxNo, MsgBoxOK, MsgBoxCancel})
            if (button->isVisible() && button->isEnabled() && !button->shortcut().isEmpty() &&
                button->shortcut()[0].key() == event->key()) {
                // The text "&Ja" gives the shortcut Alt+J, whose key part is J, so J alone answers
                // Yes, with or without Shift.
                button->click();
                return;
            }
    TTntForm::keyPressEvent(event);
}

void TMsgBoxForm::showEvent(QShowEvent *event)
{
    FormShow();
    TTntForm::showEvent(event);
}

void TMsgBoxForm::done(int result)
{
    FormClose();
    TTntForm::done(result);
}

// Leaves the check box and the close box mark alone, because run() reads both after the dialog has
// closed.
void TMsgBoxForm::FormClose()
{
    MsgBoxYes->setDefault(false);
    MsgBoxNo->setDefault(true);
    m_defaultButton = 0;
    SetHelpContext(0);
    m_okCancel = false;
}

TMsgBoxForm &MsgBoxForm()
{
    // The main window deletes the form as its child; the pointer then turns null and the next call
    // makes a new form.
    static QPointer<TMsgBoxForm> form;
    if (!form)
        form = new TMsgBoxForm(MainForm());
    return *form;
}

TMsgBoxFormHandler SetMsgBoxFormHandler(TMsgBoxFormHandler newHandler)
{
    TMsgBoxFormHandler previous = std::move(handler());
    handler() = std::move(newHandler);
    return previous;
}

namespace
{

TMsgBoxAnswer run(TMsgBoxForm &form, int helpContext)
{
    form.SetHelpContext(helpContext);
    TMsgBoxAnswer result;
    result.answer = form.Execute();
    result.showAgain = form.IsOptionChecked();
    result.answered = !form.ClosedWithCloseBox();
    return result;
}

} // namespace

TMsgBoxAnswer AskMsgBoxQuestion(bool showAlwaysChecked, const QString &text, bool yesDefault, int helpContext)
{
    TMsgBoxForm &form = MsgBoxForm();
    form.PrepareQuestionDefault(showAlwaysChecked, text, yesDefault ? 1 : 2);
    TMsgBoxAnswer result = run(form, helpContext);
    // Whatever is not Yes becomes No, but it counts as answered only if No was really given. A
    // handler that returns IDCANCEL therefore yields IDNO with answered false, just as the close
    // box does.
    if (result.answer != IDYES) {
        result.answered = result.answered && result.answer == IDNO;
        result.answer = IDNO;
    }
    return result;
}

TMsgBoxAnswer ShowMsgBoxInfo(bool showAlwaysChecked, const QString &text, int helpContext)
{
    TMsgBoxForm &form = MsgBoxForm();
    form.PrepareInfo(showAlwaysChecked, text);
    TMsgBoxAnswer result = run(form, helpContext);
    // The close box reads as OK too; only answered still shows the difference.
    result.answer = IDOK;
    return result;
}

TMsgBoxAnswer AskMsgBoxOkCancel(bool showAlwaysChecked, const QString &text, bool cancelDefault,
                                int helpContext)
{
    TMsgBoxForm &form = MsgBoxForm();
    form.PrepareButtons(showAlwaysChecked, 2, text, true);
    // Set after PrepareButtons for the same reason as in PrepareQuestionDefault; 0 leaves OK as
    // the default.
    form.SetDefaultButton(cancelDefault ? 2 : 0);
    TMsgBoxAnswer result = run(form, helpContext);
    if (result.answer != IDOK)
        result.answer = IDCANCEL;
    return result;
}

void ShowInfoUnlessSwitchedOff(TShowAgainFlag flag, const QString &text, int helpContext)
{
    if (!ShowAgain(flag))
        return;
    const TMsgBoxAnswer answer = ShowMsgBoxInfo(true, text, helpContext);
    // Only a cleared box needs storing, as the flag was on when the notice came up.
    if (answer.answered && !answer.showAgain)
        StoreShowAgainAnswer(flag, false);
}

int AskUnlessSwitchedOff(TShowAgainFlag flag, const QString &text, int answerWhenOff, bool yesDefault,
                         int helpContext)
{
    if (!ShowAgain(flag))
        return answerWhenOff;
    const TMsgBoxAnswer answer = AskMsgBoxQuestion(true, text, yesDefault, helpContext);
    // Yes and No both store a cleared box; the close box returns IDNO and leaves the flag on.
    if (answer.answered && !answer.showAgain)
        StoreShowAgainAnswer(flag, false);
    return answer.answer;
}
