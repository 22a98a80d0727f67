// Reading the own family file from bytes in memory: items, their numbers and
// texts, and a first pass that finds the sections without building anything.
#pragma once

#include "fileformats/WzhFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <vector>

/// One item: its code and data (the data points into the file's bytes).
struct TWzhItem {
    quint8 code = 0;
    QByteArrayView data;
};

class TWzhItemReader
{
public:
    explicit TWzhItemReader(QByteArrayView bytes) : m_bytes(bytes) {}

    qint64 Pos() const { return m_pos; }
    qint64 Size() const { return m_bytes.size(); }
    QByteArrayView Bytes() const { return m_bytes; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    void Seek(qint64 pos)
    {
        if (pos < m_pos)
            m_prefetched = pos;
        m_pos = pos;
    }
    /// Asks for the bytes up to some way past the position before they are read, each cache
    /// line once: a large file comes from memory no cache holds, a few bytes of it per item.
    void PrefetchAhead()
    {
        constexpr qint64 Ahead = 4096;
        constexpr qint64 Line = 64;
        const qint64 until = std::min(m_pos + Ahead, m_bytes.size());
        qint64 at = std::max(m_prefetched, m_pos);
        for (; at < until; at += Line)
            __builtin_prefetch(m_bytes.data() + at);
        m_prefetched = at;
    }

    bool ReadByte(quint8 &value)
    {
        if (m_pos >= m_bytes.size())
            return false;
        value = quint8(m_bytes[m_pos++]);
        return true;
    }
    bool ReadWord(quint16 &value)
    {
        if (m_pos + 2 > m_bytes.size())
            return false;
        value = quint16(quint8(m_bytes[m_pos]) | (quint8(m_bytes[m_pos + 1]) << 8));
        m_pos += 2;
        return true;
    }

    enum class Next { Item, SectionEnd, FileEnd };
    /// The next item of a section: SectionEnd at the byte 1, FileEnd when the
    /// bytes end before a whole item. (Inline: every byte of a file passes here.)
    Next NextItem(TWzhItem &item)
    {
        quint8 code = 0;
        if (!ReadByte(code))
            return Next::FileEnd;
        if (code == Wzh::SectionEnd)
            return Next::SectionEnd;
        quint16 length = 0;
        if (!ReadWord(length) || m_pos + length > m_bytes.size()) {
            m_pos = m_bytes.size();
            return Next::FileEnd;
        }
        item.code = code;
        item.data = m_bytes.sliced(m_pos, length);
        m_pos += length;
        return Next::Item;
    }
    /// Skips items up to and including the byte 1; false when the bytes end first.
    bool SkipSection();

private:
    QByteArrayView m_bytes;
    qint64 m_pos = 0;
    qint64 m_prefetched = 0; // PrefetchAhead has asked for the bytes before this
};

/// Number of an item: 16 bits for 2 data bytes, 32 bits (signed) for 4 or more,
/// the byte for 1, 0 without data.
qint64 ReadWzhCount(QByteArrayView data);

/// The zero-terminated text of an item (up to its first zero byte).
QByteArrayView WzhItemText(QByteArrayView data);
/// WzhItemText into text when every byte of it is ASCII (the text is then its own Latin-1
/// form); false otherwise, text then unset. One pass over the bytes.
bool WzhAsciiItemText(QByteArrayView data, QByteArrayView &text);

/// The text of a node's value item: its data without the final zero byte. A value may hold zero
/// bytes of its own (a NUL read from a GEDCOM file), which the other texts end at.
QByteArrayView WzhValueItemText(QByteArrayView data);
/// WzhValueItemText into text when every byte of it is ASCII; false otherwise, text then unset.
bool WzhAsciiValueItemText(QByteArrayView data, QByteArrayView &text);

/// Decoding of the stored texts of one file: the header texts as ANSI or UTF-8,
/// every other text with the file's code page when it is not the program's.
class TWzhTextDecoder
{
public:
    int FileCodePage = 1252;

    /// Header items 201, 203, 216, 217, 218.
    QString HeaderText(QByteArrayView data) const;
    /// Every other wide-text item (ReadWzhText).
    QString Text(QByteArrayView data) const;
    /// Text() into a string that keeps its buffer from one text to the next.
    void TextInto(QByteArrayView data, QString &out) const;
    /// A node's value item (WzhValueItemText), decoded as Text() and TextInto() decode.
    QString ValueText(QByteArrayView data) const;
    void ValueTextInto(QByteArrayView data, QString &out) const;
    /// A tag or xref text as the model's 8-bit form.
    QByteArray Bytes(QByteArrayView data) const;

private:
    QString decode(QByteArrayView text) const;
    void decodeInto(QByteArrayView text, QString &out) const;
};

/// The wide form of a tag or xref of the model, and back.
QString WzhBytesToWide(QByteArrayView bytes);
QByteArray WzhWideToBytes(const QString &text);

/// The text without trailing line feeds.
QString TrimTrailingLineFeeds(const QString &text);

/// The sections of a file found by a first pass over its items.
struct TWzhLayout {
    enum class Status { Ok, NotOwnFile, WinAhnen, FamilienChronik, AhnenCo };
    Status status = Status::NotOwnFile;
    quint16 version = 0;
    /// Kind and offset (of the byte after the section byte) of each section met.
    struct Section {
        quint8 kind;
        qint64 offset;
    };
    std::vector<Section> sections;
    int personSections = 0;
    /// A header, person or record section was met.
    bool holdsData = false;
    /// The file ended with the byte 99.
    bool complete = false;
};

/// Checks the signature and reads the version; the sections are left for later
/// (they start at FirstWzhSectionOffset).
TWzhLayout ReadWzhSignature(QByteArrayView bytes);
inline constexpr qint64 FirstWzhSectionOffset = 4;
/// Steps past the section byte at the reader's position into the section, which
/// the layout counts. False at the end byte 99 (the layout is then complete) or
/// when the bytes end.
bool EnterWzhSection(TWzhItemReader &reader, TWzhLayout &layout, TWzhLayout::Section &section);
/// Checks the signature and finds the sections. Files of versions below 106
/// hold two item blocks in a person section.
TWzhLayout ScanWzhLayout(QByteArrayView bytes);
