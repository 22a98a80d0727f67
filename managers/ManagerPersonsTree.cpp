#include "managers/ManagerPersonsTree.h"

#include "foundation/TextUtils.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QPalette>
#include <QTreeWidget>

namespace
{

constexpr int PersonRole = Qt::UserRole;
constexpr int SortKeyRole = Qt::UserRole + 1;

/// Rows sort by the full name, surname first, without regard to case.
class TPersonItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        return QString::compare(data(0, SortKeyRole).toString(), other.data(0, SortKeyRole).toString(),
                                Qt::CaseInsensitive) < 0;
    }
};

} // namespace

QTreeWidget *MakeManagerPersonsTree(QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("PersonsTree"));
    tree->setColumnCount(1);
    tree->setHeaderLabels({QStringLiteral("Personen")});
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    QPalette palette = tree->palette();
    palette.setColor(QPalette::AlternateBase, QColor(228, 244, 255));
    tree->setPalette(palette);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    tree->setUniformRowHeights(true);
    return tree;
}

void FillManagerPersonsTree(QTreeWidget *tree, const QList<TPerson *> &persons)
{
    tree->setSortingEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(persons.size());
    for (TPerson *person : persons) {
        QString name = person->GetFullNameSurnameFirst();
        const QString sortKey = name;
        if (name.isEmpty())
            name = QStringLiteral("...");
        const QString summary = GetLifeSummaryTextEx(person, false, true);
        if (!summary.isEmpty())
            name += QStringLiteral(" [") + summary + u']';
        auto *row = new TPersonItem(QStringList{name});
        row->setData(0, PersonRole, QVariant::fromValue(static_cast<void *>(person)));
        row->setData(0, SortKeyRole, sortKey);
        row->setToolTip(0, JoinNonEmpty(person->GetNameText(false), GetLifeSummaryText(person, true),
                                        QStringLiteral("\n")));
        rows.append(row);
    }
    tree->addTopLevelItems(rows);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
}

TPerson *ManagerPersonAt(const QTreeWidgetItem *item)
{
    return item ? static_cast<TPerson *>(item->data(0, PersonRole).value<void *>()) : nullptr;
}
