// The "Personen" page of the record managers: the persons that use a place or cite a source,
// one row each ("Name, Vorname [life dates]", the name and life summary as hint), sorted by
// the name without regard to case, rows alternating white and light blue.
#pragma once

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TPerson;

/// The tree with one column "Personen", object name "PersonsTree".
QTreeWidget *MakeManagerPersonsTree(QWidget *parent);
/// Replaces the rows by one per person, sorted ascending by name.
void FillManagerPersonsTree(QTreeWidget *tree, const QList<TPerson *> &persons);
/// The person of a row; null for none.
TPerson *ManagerPersonAt(const QTreeWidgetItem *item);
