// A quick hash of short byte strings (tags, dates) for the program's own open-addressing
// tables: FNV-1a with a final mix, so that the low bits pick a slot well.
#pragma once

#include <QtGlobal>

inline quint32 HashBytes(const char *p, qsizetype n)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}
