// Helpers of dotted tag paths ("INDI.BIRT.DATE"): head, rest and last step.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstring>
#include <vector>

/// The part before the first "." ("BIRT.DATE" gives "BIRT"); the whole path without a dot.
QByteArray GetTagPathHead(QByteArrayView path);

/// The part after the first "." ("INDI.BIRT.DATE" gives "BIRT.DATE"); empty without a dot.
QByteArray GetTagPathRest(QByteArrayView path);

/// The part after the last "." ("INDI.BIRT.DATE" gives "DATE"); the whole path without a dot.
QByteArray GetTagPathLast(QByteArrayView path);

/// Splits a path at its first "." into step and rest, as views into the path.
inline void SplitTagPath(QByteArrayView path, QByteArrayView &step, QByteArrayView &rest)
{
    // memchr rather than indexOf, which runs a substring search for its one character.
    const void *found = path.isEmpty() ? nullptr : std::memchr(path.data(), '.', std::size_t(path.size()));
    if (!found) {
        step = path;
        rest = QByteArrayView();
    } else {
        const qsizetype dot = static_cast<const char *>(found) - path.data();
        step = path.first(dot);
        rest = path.sliced(dot + 1);
    }
}

/// True when the tag is the word. The word's length is known when compiling, so this is a length
/// test and a compare of a few bytes in place, without a library call: for tests run per line.
template <std::size_t N> inline bool IsTagWord(QByteArrayView tag, const char (&word)[N])
{
    return tag.size() == qsizetype(N - 1) && std::memcmp(tag.data(), word, N - 1) == 0;
}

/// The dotted tag path of the lines of a GEDCOM record as they come one after another: a line of
/// level n keeps the first n - 1 steps of the path before it and adds its name; a line that jumps
/// more than one level down goes one step below the line before it. Each line costs the length
/// of its name and of the steps it drops, however deep it lies.
class TLevelTagPath
{
public:
    /// The path of the next line of the level (0 and below start afresh) with the name.
    void Step(int level, QByteArrayView name);
    void Clear();
    const QByteArray &Path() const { return m_path; }
    /// How many bytes at the front of the path are still those of the path when
    /// TakeKeptBytes was called last (or the path was cleared); calling it starts
    /// that count again.
    qsizetype TakeKeptBytes();

private:
    QByteArray m_path;
    std::vector<qsizetype> m_dots; // positions of the dots in m_path
    qsizetype m_kept = 0;
};
