/*
 * Builds and fills the one-column tree of persons and other records. Each row is a TPersonItem
 * that carries its sort key in data roles beside the shown text, so the tree orders by the key and
 * not by what it displays. FillManagerPersonsTree starts the list afresh, and AddManagerRecordRows
 * only appends, so it has to run second. ManagerPersonAt turns a picked row back into its person
 * through the pointer stored in PersonRole.
 */
#include "managers/ManagerPersonsTree.h"

#include "fileformats/GedcomTagNames.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QPalette>
#include <QTreeWidget>

namespace
{

constexpr int PersonRole = Qt::UserRole;
constexpr int SortKeyRole = Qt::UserRole + 1;
constexpr int RecordRole = Qt::UserRole + 2;

/// Rows sort by the full name, surname first, without regard to case; records after persons.
class TPersonItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Person rows never set RecordRole, so it reads as false there. A person compared with a
        // record gives !false, so the person is less and comes first. Sorted descending, the
        // records come first.
        const bool record = data(0, RecordRole).toBool();
        if (record != other.data(0, RecordRole).toBool())
            return !record;
        return LessForUser(data(0, SortKeyRole).toString(), other.data(0, SortKeyRole).toString());
    }
};

/// What a record row says after its kind and xref: the names of a family's persons, or the
/// record's name or title, or the first line of its text.
QString RecordSummary(TMyData *record)
{
    // A family whose entries lead to no person gives an empty text, and AddManagerRecordRows then
    // leaves out the colon.
    const QByteArray &type = record->GetTag();
    if (type == "FAM") {
        QStringList names;
        for (int i = 0; i < record->GetChildCount(); ++i) {
            TMyData *entry = record->GetChild(i);
            const QByteArray &tag = entry->GetTag();
            if (tag == "HUSB" || tag == "WIFE" || tag == "CHIL")
                if (TPerson *person = entry->GetLinkedPerson())
                    names.append(person->GetFullNameSurnameFirst());
        }
        return names.join(QStringLiteral("; "));
    }
    // The first tag with a value wins, so a record with both NAME and TITL shows its NAME.
    for (const char *tag : {"NAME", "TITL", "FILE"})
        if (const QString value = record->GetValueAt(tag); !value.isEmpty())
            return value;
    return record->GetNoteOrSourceText().section(u'\n', 0, 0).left(80);
}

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
    // Sorting is off while rows go in, so the tree is sorted once at the end and not for each row.
    tree->setSortingEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(persons.size());
    for (TPerson *person : persons) {
        const QString sortKey = person->GetFullNameSurnameFirst();
        auto *row = new TPersonItem(QStringList{GetPersonNameWithLifeSummary(person)});
        // The row keeps a bare pointer and does not own the person; refill the tree before its
        // persons are deleted.
        row->setData(0, PersonRole, QVariant::fromValue(static_cast<void *>(person)));
        row->setData(0, SortKeyRole, sortKey);
        row->setToolTip(0, JoinNonEmpty(person->GetNameText(false), GetLifeSummaryText(person, true),
                                        QStringLiteral("\n")));
        rows.append(row);
    }
    tree->addTopLevelItems(rows);
    tree->setSortingEnabled(true);
    // A click on the header may have turned the order round; each fill returns to ascending.
    tree->sortByColumn(0, Qt::AscendingOrder);
}

void AddManagerRecordRows(QTreeWidget *tree, const QList<TMyData *> &records)
{
    tree->setSortingEnabled(false);
    const TGedcomTagNames *names = GedcomTagNames();
    for (TMyData *record : records) {
        const QByteArray &type = record->GetTag();
        QString text = (names ? names->GetTagDisplayName(type) : QString::fromLatin1(type)) + u' ' +
                       QString::fromLatin1(record->GetXref());
        if (const QString summary = RecordSummary(record); !summary.isEmpty())
            text += QStringLiteral(": ") + summary;
        auto *row = new TPersonItem(QStringList{text});
        row->setData(0, RecordRole, true);
        // The key starts with the kind of record, so records of one kind stand together.
        row->setData(0, SortKeyRole, text);
        row->setToolTip(0, text);
        tree->addTopLevelItem(row);
    }
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
}

TPerson *ManagerPersonAt(const QTreeWidgetItem *item)
{
    // A record row has no PersonRole, so its empty value also comes out as null.
    return item ? static_cast<TPerson *>(item->data(0, PersonRole).value<void *>()) : nullptr;
}
