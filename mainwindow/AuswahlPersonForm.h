// The choice of one person out of a few candidates a caller collected ("Mehrere Personen
// gefunden"): a sorted list whose tick moves like a radio button, OK and Cancel. The chart
// engine uses it when a chart has several candidates for its top person.
#pragma once

#include "foundation/ui/TntForm.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class TPerson;

class TAuswahlPersonForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TAuswahlPersonForm(QWidget *parent = nullptr);

    /// One checkable entry per candidate, sorted by text; the entry's data is the person.
    QListWidget *PersonenListe = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The person of the last OK; kept until the next OK.
    TPerson *ChosenPerson = nullptr;

    /// Adds the person's entry; nothing for no person or one already listed.
    void AddPerson(TPerson *person);
    /// True when exactly two persons are listed and the first is a partner of the second.
    bool IsCouple() const;
    /// The person of the entry at the row of the sorted list.
    TPerson *PersonAt(int row) const;
    /// The entry text: surname-first name and, when known, " [life dates]".
    static QString EntryText(const TPerson *person);

    void FormShow();
    void PersonenListeClick(QListWidgetItem *item);
    void OKClick();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void changeEvent(QEvent *event) override;

private:
    void applyListColour();
    int m_choice = -1;
};

/// The dialog, made on first use and kept.
TAuswahlPersonForm &AuswahlPersonForm();
/// Lets the user pick one of the candidates (shown only for two or more); null when cancelled
/// or for no candidates.
TPerson *ChooseOnePerson(const QList<TPerson *> &candidates);
