// Person pointers carried by the rows of the editor's small choice lists (check lists and
// drop-down lists): stored in the row's user role, null for a row without person.
#pragma once

#include <QComboBox>
#include <QListWidgetItem>
#include <QVariant>

class TPerson;

inline QVariant PersonVariant(TPerson *person)
{
    return QVariant::fromValue(static_cast<void *>(person));
}

inline TPerson *PersonOfVariant(const QVariant &value)
{
    return static_cast<TPerson *>(value.value<void *>());
}

inline TPerson *PersonOfItem(const QListWidgetItem *item)
{
    return item ? PersonOfVariant(item->data(Qt::UserRole)) : nullptr;
}

/// Adds a row with the text and the person to a drop-down list.
inline void AddPersonEntry(QComboBox *box, const QString &text, TPerson *person)
{
    box->addItem(text, PersonVariant(person));
}

/// The person of the selected row of a drop-down list; null for none or a row without person.
inline TPerson *SelectedPersonOf(const QComboBox *box)
{
    return box->currentIndex() < 0 ? nullptr : PersonOfVariant(box->currentData());
}

/// The first row of the drop-down list that holds the person (null: a row without person); -1.
inline int FindPersonEntry(const QComboBox *box, const TPerson *person)
{
    for (int i = 0; i < box->count(); ++i)
        if (PersonOfVariant(box->itemData(i)) == person)
            return i;
    return -1;
}
