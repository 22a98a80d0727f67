// A person's children and siblings read from family records already looked up, for checks
// that look each family up once and then ask for its members several times.
#pragma once

#include <QList>

class TMyData;
class TPerson;

/// Appends the persons the family's CHIL lines link to, in line order.
void CollectFamilyChildren(const TMyData *family, QList<TPerson *> &list);

/// As TPerson::CollectSiblings, with the person's first parent family given (null: none).
void CollectSiblingsThrough(const TPerson *person, const TMyData *parentFamily, QList<TPerson *> &list);
