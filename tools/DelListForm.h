// The question before entries are deleted: a sorted list of what would go, the number of
// entries, and "Ja" / "Nein" (the default, also Escape). The place manager asks it before
// places used nowhere are removed.
#pragma once

#include "foundation/ui/TntForm.h"

class QLabel;
class QListWidget;
class QPushButton;

class TDelListForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TDelListForm(QWidget *parent = nullptr);

    QLabel *HeaderLabel = nullptr;
    QLabel *_Entries = nullptr;
    /// Sorted; the caller empties and fills it (an item's data may carry the caller's object).
    QListWidget *_List = nullptr;
    QPushButton *ButtonYes = nullptr;
    QPushButton *ButtonNo = nullptr;

    /// Shows the dialog modally: 6 (Yes), 7 (No, also Escape) or 2 when closed otherwise.
    int Execute();
    /// Sets the count line from the list.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
