// Item models of the fact trees and the life chronology.
#include "editor/FactRowModel.h"

#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QStandardItemModel>

QStandardItem *NewFactRowItem(TMyData *node, quint8 flag)
{
    auto *item = new QStandardItem;
    item->setEditable(false);
    // The row holds only the address of the node and does not own it, so it must not be used once
    // the node is deleted. It is stored as quintptr, the type FactRowNode asks for when it turns
    // the number back into a pointer.
    item->setData(QVariant::fromValue(quintptr(node)), FactNodeRole);
    item->setData(int(flag), FactRowFlagRole);
    return item;
}

// The model owns the item once it is appended; the returned pointer is for further setup. Without
// a model nothing is created.
QStandardItem *AppendFactRow(QStandardItemModel *tree, TMyData *node, quint8 flag)
{
    if (!tree)
        return nullptr;
    QStandardItem *item = NewFactRowItem(node, flag);
    tree->appendRow(item);
    return item;
}

void AppendFactRows(QStandardItemModel *tree, const TFactRowList &rows)
{
    for (const TFactRow &row : rows)
        AppendFactRow(tree, row.Node, row.Flag);
}

namespace
{

const QStandardItem *topItem(const QStandardItemModel *tree, int row)
{
    // Any row outside the model gives null, -1 for no selection included, so callers need not
    // check the range.
    return tree && row >= 0 && row < tree->rowCount() ? tree->item(row) : nullptr;
}

} // namespace

TMyData *FactRowNode(const QStandardItemModel *tree, int row)
{
    const QStandardItem *item = topItem(tree, row);
    return item ? reinterpret_cast<TMyData *>(item->data(FactNodeRole).value<quintptr>()) : nullptr;
}

// A missing row gives 0, which cannot be told from a stored flag of 0.
quint8 FactRowFlag(const QStandardItemModel *tree, int row)
{
    const QStandardItem *item = topItem(tree, row);
    return item ? quint8(item->data(FactRowFlagRole).toInt()) : 0;
}

TFactRowList LifeChronologyRows(const TPerson &person)
{
    TFactRowList rows;
    person.CollectLifeChronology(CurrentFamily().Dates.Context(), rows);
    return rows;
}

// Rows are added after those already present; nothing is cleared first.
void AddEventsToTree(QStandardItemModel *tree, const TPerson &person)
{
    TFactRowList rows;
    person.CollectEventRows(rows);
    AppendFactRows(tree, rows);
}

void AddFamilyEventsToTree(QStandardItemModel *tree, const TPerson &person, int index)
{
    TFactRowList rows;
    person.CollectFamilyEventRows(rows, index);
    AppendFactRows(tree, rows);
}
