// The last step of group delete: the persons of the selection, each with a tick, the criterion
// in words, the number ticked, and "Ja" / "Nein". Each line carries its person and the list is
// never sorted, so an unticked line keeps exactly that person.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TPerson;

class TGruppenLoeschFrage : public TTntForm
{
    Q_OBJECT
public:
    explicit TGruppenLoeschFrage(QWidget *parent = nullptr);

    QLabel *Zeile1 = nullptr;
    QLabel *_Zeile2 = nullptr;
    QListWidget *LBPersonen = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *_CheckedPersons = nullptr;
    QPushButton *MarkAlle = nullptr;
    QPushButton *MarkKeine = nullptr;
    QPushButton *ButtonJa = nullptr;
    QPushButton *ButtonNein = nullptr;

    /// Fills the texts and the list from the criterion bits, the reference person and the
    /// person group.
    void Fill(int criterion, TPerson *reference);
    /// Shows the dialog modally: IDYES or IDNO.
    int Execute();
    /// The persons of the ticked lines, in list order.
    QList<TPerson *> ConfirmedPersons() const;
    int CheckedCount() const { return m_checked; }

    void LBPersonenClickCheck(QListWidgetItem *item);
    void MarkAlleClick();
    void MarkKeineClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setAll(bool checked);
    void showCount();

    int m_checked = 0;
};

TGruppenLoeschFrage &GruppenLoeschFrage();
void ReleaseGruppenLoeschFrage();
