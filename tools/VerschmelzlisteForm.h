// The merge-pair window: one check-list line per proposed pair of duplicate persons,
// buttons to check all or none and to add a pair by hand, and the option to merge
// unequal events into one; "&Start" merges the checked pairs.
#pragma once

#include "foundation/ui/TntForm.h"
#include "model/DuplicateMerge.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TVerschmelzlisteForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TVerschmelzlisteForm(QWidget *parent = nullptr);

    QGroupBox *Person = nullptr;
    QListWidget *VerschmelzPersonen = nullptr;
    QPushButton *MarkAlle = nullptr;
    QPushButton *MarkKeine = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Hinzufuegen = nullptr;
    QCheckBox *cbMergeToOneEvent = nullptr;
    /// The two persons of the chosen line side by side: the one kept and the one merged into it.
    QLabel *_KeptDetails = nullptr;
    QLabel *_MergedDetails = nullptr;

    /// The pairs; line i of VerschmelzPersonen shows pair i while the window is up.
    TDuplicatePairs Pairs;

    /// Empties the list and the pairs (not the distinct lists).
    void ClearPairs();
    bool IsPairListed(const TPerson *a, const TPerson *b) const { return Pairs.IsPairListed(a, b); }
    /// Shows one line per pair with its tick and fits the scroll width.
    void ShowPairs();
    /// The ticks of the lines back into the pairs.
    void TakeChecks();
    /// "Zusammenführen [n Paare]", n the number of lines.
    void UpdateCaption();

    void FormShow();
    void OKClick();
    void HinzufuegenClick();
    void MarkAlleClick();
    void MarkKeineClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void appendLine(const QString &text, bool checked);
    void showDetails(int row);
    void checkAll(bool checked);
};

/// The window, made on first use and kept for the program's life.
TVerschmelzlisteForm &VerschmelzlisteForm();
