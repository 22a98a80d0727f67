// The "Personen" page of the record managers: the persons that use a place or cite a source,
// and the other records that cite it, one row each ("Name, Vorname [life dates]", the name and life summary as hint), sorted by
// the name without regard to case, rows alternating white and light blue.
#pragma once

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TMyData;
class TPerson;

/// The tree with one column "Personen", object name "PersonsTree".
QTreeWidget *MakeManagerPersonsTree(QWidget *parent);
/// Replaces the rows by one per person, sorted ascending by name.
void FillManagerPersonsTree(QTreeWidget *tree, const QList<TPerson *> &persons);
/// Adds one row per record ("Familie @F1@: names", "Ortsdatensatz @L1@: name", ...), sorted
/// after the persons; such rows name no person.
void AddManagerRecordRows(QTreeWidget *tree, const QList<TMyData *> &records);
/// The person of a row; null for none.
TPerson *ManagerPersonAt(const QTreeWidgetItem *item);
