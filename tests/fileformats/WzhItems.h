// A plain walk over the items of an own family file for tests that look at
// the bytes the writer produced.
#pragma once

#include <QByteArray>
#include <QList>

#include <ostream>

namespace wzhtest
{

struct Item {
    int code = 0;
    QByteArray data;
    bool operator==(const Item &other) const { return code == other.code && data == other.data; }
};

/// Readable items in test failures: code and data in C escapes.
void PrintTo(const Item &item, std::ostream *os);

struct Section {
    int kind = 0;
    QList<Item> items;
};

/// The sections after "qz" and the version, up to the byte 99 (one block per
/// section; files of version 106 and later), without the check section a save writes last.
QList<Section> parseSections(const QByteArray &bytes);

/// The person sections only (kind 3), in file order.
QList<Section> personSections(const QList<Section> &sections);

/// The first item with the code, or an item with code 0.
Item findItem(const Section &section, int code);

/// Little-endian number of an item's data.
qint64 number(const QByteArray &data);

} // namespace wzhtest
