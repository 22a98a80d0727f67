// The family facts of the partner page: the fact panel for the family of one partner of the
// person being edited (marriage, divorce, witnesses, the family's notes and citations).
#pragma once

#include "editor/FactPanel.h"

class TFamilyFactsPanel : public TFactPanel
{
    Q_OBJECT
public:
    explicit TFamilyFactsPanel(QWidget *parent = nullptr) : TFactPanel(TFactOwner::Family, parent) {}
    /// Shows the facts of the person's family with the index (-1: none).
    void ShowFamily(TPerson *person, int familyIndex) { ShowFamilyFacts(person, familyIndex); }
    /// Stores the shown family fact; false keeps the user on it.
    bool StoreFamilyFact() { return StoreFact(); }
};
