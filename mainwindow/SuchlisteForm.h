// The hit list of the search: the persons found, sorted by name with their life summary;
// "Gehe zu..." leads to the chosen person, "Alles Ersetzen" replaces in the data of every hit.
#pragma once

#include "foundation/ui/TntForm.h"

class QGroupBox;
class QListWidget;
class QPushButton;

class TSuchlisteForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TSuchlisteForm(QWidget *parent = nullptr);

    QGroupBox *Person = nullptr;
    /// Each entry holds its person-group node.
    QListWidget *LBPersonen = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *AllesErsetzen = nullptr;

    void OKClick();
    void AllesErsetzenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

/// The one hit list of the program, made on first use (freed with the search dialog).
TSuchlisteForm &SuchlisteForm();
