// Item models of the person editor's fact trees and life chronology: one
// top-level item per fact row, pointing at its fact node (owned by its record,
// never by the item). The rows themselves come from the person's data walks.
#pragma once

#include "model/FactRows.h"

#include <Qt>

class QStandardItem;
class QStandardItemModel;
class TPerson;

/// Item data roles of a fact row: the node (as quintptr) and the row flag.
constexpr int FactNodeRole = Qt::UserRole + 1;
constexpr int FactRowFlagRole = Qt::UserRole + 2;

/// The first cell of a row for the node, not yet in a model (filled cells enter without signals).
QStandardItem *NewFactRowItem(TMyData *node, quint8 flag = 0);
/// Appends a top-level row for the node and returns its item.
QStandardItem *AppendFactRow(QStandardItemModel *tree, TMyData *node, quint8 flag = 0);
void AppendFactRows(QStandardItemModel *tree, const TFactRowList &rows);
/// The node and the flag of a top-level row (null and 0 when out of range).
TMyData *FactRowNode(const QStandardItemModel *tree, int row);
quint8 FactRowFlag(const QStandardItemModel *tree, int row);

/// The rows of the person's life chronology.
TFactRowList LifeChronologyRows(const TPerson &person);
/// Appends the record's row and one row per event of the person, or of its
/// family with the index (nothing for an index out of range).
void AddEventsToTree(QStandardItemModel *tree, const TPerson &person);
void AddFamilyEventsToTree(QStandardItemModel *tree, const TPerson &person, int index);
