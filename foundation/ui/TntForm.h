// The base of the program's dialogs: a help topic number opened with F1 or a Help
// button, and a spare integer that callers use to mark how a dialog was opened.
#pragma once

#include <QDialog>

class QPushButton;

/// Every dialog derives from TTntForm, gives itself and its controls their object
/// names (the form translation finds them by name) and calls PrepareForm(this)
/// at the end of its constructor.
class QBoxLayout;

class TTntForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTntForm(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    /// The help topic of the dialog; 0 = no help.
    int GetHelpContext() const { return m_helpContext; }
    void SetHelpContext(int helpContext);

    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    /// The Help button for the dialog's button row, made on the first call (named
    /// "_HelpButton", text from the language key "HelpButton"). It is shown while
    /// the help context is above 0 and the program has help pages.
    QPushButton *HelpButton();
    /// Adds the usual closing row to the layout: the help button (with `withHelp`), space, OK
    /// (the default button, object name "OK", text `okText`) and "&Abbrechen" (object name
    /// "Abbruch", which rejects the dialog). The form connects OK itself.
    void AddOkCancelRow(QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel,
                        const QString &okText = QStringLiteral("&OK"), bool withHelp = true);

    /// Opens the dialog's help topic (F1 and the Help button); false when the
    /// dialog has no help context or the program has no help.
    bool ShowFormHelp();

protected:
    void changeEvent(QEvent *event) override;
    /// F1 opens the dialog's help topic.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void UpdateHelpButton();

    int m_helpContext = 0;
    int m_tag = 0;
    QPushButton *m_helpButton = nullptr;
};
