// The children choice dialog: the caller lists children with their ticks (some of them
// fixed) and the names of the parent or the couple; the user ticks the ones that belong.
#pragma once
#include "foundation/ui/TntForm.h"

class QLabel;
class QListWidget;
class QPushButton;
class TPerson;

class TKinderForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TKinderForm(QWidget *parent = nullptr);

    QListWidget *KinderListe = nullptr;
    QWidget *GemeinsameKinder = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelVater = nullptr;
    QLabel *LabelMutter = nullptr;
    QWidget *Kinder = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *LabelName = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;

    /// True shows the panel of a couple's common children, false that of one parent's.
    bool CommonChildren = false;

    /// Appends a row; a disabled row keeps its tick.
    void AddChild(const QString &text, TPerson *child, bool ticked, bool enabled);
    /// Inserts a row at the top.
    void InsertChild(const QString &text, TPerson *child, bool ticked, bool enabled);
    int Count() const;
    TPerson *ChildAt(int i) const;
    bool IsTicked(int i) const;
    bool IsEnabled(int i) const;
    int IndexOf(const TPerson *child) const;

protected:
    void showEvent(QShowEvent *event) override;
};

TKinderForm &KinderForm();
TKinderForm *KinderFormIfMade();
void ReleaseKinderForm();
