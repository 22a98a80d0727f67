// The program's message dialog for notices and questions that the user may switch
// off: the message, a check box "show always" under it, and OK, Yes/No or
// OK/Cancel. The caller prepares it, shows it, reads the answer and the check box,
// and stores the check box in its own setting; the dialog itself stores nothing.
#pragma once

#include "foundation/ui/TntForm.h"
#include "localisation/SettingsStore.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class TMsgBoxForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TMsgBoxForm(QWidget *parent = nullptr);

    // ---- preparation (each sets DefaultButton to 0)

    void PrepareButtons(bool showAlwaysChecked, int buttonSet, const QString &text, bool okCancel);
    void Prepare(bool showAlwaysChecked, int buttonSet, const QString &text);
    /// OK only, information icon.
    void PrepareInfo(bool showAlwaysChecked, const QString &text);
    /// Yes and No, No the default, question icon.
    void PrepareQuestion(bool showAlwaysChecked, const QString &text);
    /// Yes and No with the given default: 1 Yes, 2 No.
    void PrepareQuestionDefault(bool showAlwaysChecked, const QString &text, int defaultButton);

    /// Shows the dialog modally (through the installed handler, see
    /// SetMsgBoxFormHandler) and returns the answer: IDOK, IDCANCEL (also for
    /// the close box, whatever the buttons), IDYES or IDNO. Closing resets the
    /// default button, the OK/Cancel kind and the help context.
    int Execute();

    /// True when the last showing ended with the close box (answer IDCANCEL).
    bool ClosedWithCloseBox() const { return m_closedWithCloseBox; }

    /// Whether "show always" was left checked.
    bool IsOptionChecked() const;
    void SetOptionChecked(bool checked);

    /// 1 = OK only, 2 = two buttons.
    int GetButtonSet() const { return m_buttonSet; }
    /// 0 = the natural default (No, or OK), 1 = Yes, 2 = Cancel (OK/Cancel only) or No.
    int GetDefaultButton() const { return m_defaultButton; }
    void SetDefaultButton(int defaultButton) { m_defaultButton = defaultButton; }
    bool GetOkCancel() const { return m_okCancel; }
    QString MessageText() const;

    /// Lays the dialog out for the prepared message and buttons (done when it is
    /// shown): text trimmed and at least two lines high, the buttons of the set
    /// with their default and Escape buttons, the icon, the size, the place.
    void FormShow();
    /// The Escape answer of the prepared button set.
    QPushButton *EscapeButton() const { return m_escapeButton; }

    QWidget *IconPanel = nullptr;
    QLabel *IconPaintBox = nullptr;
    QWidget *TextPanel = nullptr;
    QLabel *_MsgText = nullptr;
    QWidget *Panel2 = nullptr;
    QFrame *Bevel1 = nullptr;
    QCheckBox *MsgOption = nullptr;
    QWidget *Panel3 = nullptr;
    QPushButton *MsgBoxYes = nullptr;
    QPushButton *MsgBoxNo = nullptr;
    QPushButton *MsgBoxOK = nullptr;
    QPushButton *MsgBoxCancel = nullptr;

public slots:
    /// The close box and anything else that rejects the dialog: Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormClose();

    int m_buttonSet = 1;
    int m_defaultButton = 0;
    bool m_okCancel = false;
    bool m_closedWithCloseBox = false;
    QPushButton *m_escapeButton = nullptr;
};

/// The one message dialog of the program, made on first use.
TMsgBoxForm &MsgBoxForm();

/// Shows the prepared dialog and returns its answer; tests install one that sets
/// the check box and answers without a dialog on screen. Returns the one before;
/// an empty handler restores the modal dialog.
using TMsgBoxFormHandler = std::function<int(TMsgBoxForm &form)>;
TMsgBoxFormHandler SetMsgBoxFormHandler(TMsgBoxFormHandler handler);

/// The answer to a question with a "show always" box.
struct TMsgBoxAnswer {
    int answer = 0;        ///< IDOK, IDCANCEL, IDYES or IDNO
    bool showAgain = true; ///< the check box as the dialog closed
    bool answered = false; ///< false when the dialog was closed with its close box
};

/// A Yes/No question (No the default unless `yesDefault`). The close box counts
/// as No: the answer is then IDNO and `answered` false, so a caller that goes on
/// for every answer but No does not take a closed box for consent.
TMsgBoxAnswer AskMsgBoxQuestion(bool showAlwaysChecked, const QString &text, bool yesDefault = false,
                                int helpContext = 0);
/// A notice with OK; IDOK also when closed with the close box.
TMsgBoxAnswer ShowMsgBoxInfo(bool showAlwaysChecked, const QString &text, int helpContext = 0);
/// OK and Cancel (OK the default unless `cancelDefault`); IDOK or IDCANCEL.
TMsgBoxAnswer AskMsgBoxOkCancel(bool showAlwaysChecked, const QString &text, bool cancelDefault = false,
                                int helpContext = 0);

// ---- messages the user may switch off, each with its flag of the settings

/// Shows the notice unless its flag is off, with "show always" checked, and
/// stores the box at once when the user closed the notice with OK.
void ShowInfoUnlessSwitchedOff(TShowAgainFlag flag, const QString &text, int helpContext = 0);
/// Asks the Yes/No question while its flag is on and stores the box at once
/// when the user answered with a button; returns IDYES or IDNO (the close box:
/// IDNO, nothing stored). While the flag is off it returns `answerWhenOff`
/// without asking.
int AskUnlessSwitchedOff(TShowAgainFlag flag, const QString &text, int answerWhenOff, bool yesDefault = false,
                         int helpContext = 0);
