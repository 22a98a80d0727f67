// The two-person choice: a first and a second person typed into two name fields with
// completion or picked in the person choice; used by the common-ancestor command, the
// relationship and common-ancestor charts and the merge-pair window.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class TLookupEdit;
class TPerson;

class TGVAuswahlForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TGVAuswahlForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    TLookupEdit *LEPerson1 = nullptr;
    QPushButton *SelectAhnPath = nullptr;
    QLabel *Label2 = nullptr;
    TLookupEdit *LEPerson2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The persons chosen in this showing (null until chosen); after OK both are set.
    TPerson *FirstPerson = nullptr;
    TPerson *SecondPerson = nullptr;

    /// Shows the dialog modally with the caption and help topic; with preselect the fields
    /// open with the remembered pair or the navigator's persons. The person choice of the
    /// "..." buttons is titled choiceCaption (empty: the dialog's caption, which names the
    /// command that asks). QDialog::Accepted after OK.
    int Execute(const QString &caption, int helpContext, bool preselect, const QString &choiceCaption = QString());

    void FormShow();
    void FormClose();
    void SelectAhnPathClick();
    void Button1Click();
    void LEPerson1Enter();
    void LEPerson2Change();
    void OKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Index of the first name-list entry with the text (case ignored), or -1.
    int findName(const QString &text) const;
    /// Writes the person's entry into the field; false when the person has none.
    bool showPerson(TLookupEdit *edit, TPerson *person);
    TPerson *choose(const QString &groupCaptionKey);

    bool m_preselect = true;
    QString m_choiceCaption;
    QStringList m_names;
    QList<TPerson *> m_persons;
    QHash<QString, int> m_firstIndex;
    QHash<const TPerson *, int> m_indexOfPerson;
    QStringList m_list1;
    QStringList m_list2;
};

/// The dialog, made on first use and kept.
TGVAuswahlForm &GVAuswahlForm();

/// The person choice behind the "..." buttons: (caption, group caption) -> the chosen person
/// or null. Empty: the buttons are hidden. The person editor's choice is installed here.
std::function<TPerson *(const QString &caption, const QString &groupCaption)> &ChoosePersonHook();
