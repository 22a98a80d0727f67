// A byte string of up to 16 bytes packed into two big-endian words: compared as numbers (the
// length last), such keys order as memcmp does with the shorter of two equal beginnings first,
// which is QByteArray's order. Sorting them is several times quicker than sorting the strings.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

struct TPackedSortKey {
    static constexpr qsizetype MaxBytes = 16;

    quint64 High = 0;
    quint64 Low = 0;
    quint32 Length = 0;

    /// The key of the bytes; size must not exceed MaxBytes.
    static TPackedSortKey Of(const char *data, qsizetype size)
    {
        unsigned char bytes[MaxBytes] = {};
        std::memcpy(bytes, data, std::size_t(size));
        TPackedSortKey key;
        for (int i = 0; i < 8; ++i) {
            key.High = key.High << 8 | bytes[i];
            key.Low = key.Low << 8 | bytes[i + 8];
        }
        key.Length = quint32(size);
        return key;
    }

    friend bool operator<(const TPackedSortKey &a, const TPackedSortKey &b)
    {
        if (a.High != b.High)
            return a.High < b.High;
        if (a.Low != b.Low)
            return a.Low < b.Low;
        return a.Length < b.Length;
    }
    friend bool operator==(const TPackedSortKey &a, const TPackedSortKey &b)
    {
        return a.High == b.High && a.Low == b.Low && a.Length == b.Length;
    }
};

/// Packed keys of the texts at positions from..to, each with its position, in ascending order;
/// equal keys keep their positions' order, so the order is the one a stable sort gives. Empty,
/// when a text is longer than a key holds. bytesAt(i) gives the text at position i.
template <class BytesAt>
std::optional<std::vector<std::pair<TPackedSortKey, quint32>>> SortedPackedKeys(std::size_t from, std::size_t to,
                                                                                BytesAt bytesAt)
{
    std::vector<std::pair<TPackedSortKey, quint32>> keys;
    keys.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        const QByteArrayView text = bytesAt(i);
        if (text.size() > TPackedSortKey::MaxBytes)
            return std::nullopt;
        keys.emplace_back(TPackedSortKey::Of(text.data(), text.size()), quint32(i));
    }
    if (!std::is_sorted(keys.begin(), keys.end()))
        std::sort(keys.begin(), keys.end());
    return keys;
}
