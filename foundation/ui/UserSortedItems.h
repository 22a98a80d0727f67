// List rows whose text sorts as the user reads it: by the collation of the language shown,
// for lists that sort themselves.
#pragma once

#include "foundation/TextFormat.h"

#include <QListWidgetItem>

class TUserSortedListItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem &other) const override { return LessForUser(text(), other.text()); }
};
