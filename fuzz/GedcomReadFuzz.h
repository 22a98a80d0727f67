// What the GEDCOM reading fuzz target does with one input; shared by the
// libFuzzer build (fuzz_gedcom_read.cpp) and the test that replays the corpus.
#pragma once

#include "fileformats/GedcomCharsets.h"
#include "fileformats/GedcomLineReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace wzhfuzz
{

struct ReadLine {
    int Number;
    int Level;
    QByteArray Xref;
    QByteArray Tag;
    QString Value;
    QByteArray Path;
    bool operator==(const ReadLine &o) const
    {
        return std::tie(Number, Level, Xref, Tag, Value, Path) ==
               std::tie(o.Number, o.Level, o.Xref, o.Tag, o.Value, o.Path);
    }
};

// Reads everything, following CHAR lines as the import does unless `peek` is
// set; with `peek`, looks two lines ahead before every step (lines read ahead
// keep the encoding they were read with, so the character set stays put).
inline const char *readEverything(TGedcomLineReader &reader, bool peek, std::vector<ReadLine> &out)
{
    reader.DetectEncoding();
    int lastNumber = 0;
    while (true) {
        const TGEDLine *ahead = peek ? reader.PeekLine(1) : nullptr;
        const QString aheadValue = ahead ? ahead->Value : QString();
        if (!reader.NextGedcomLine())
            break;
        const TGEDLine &l = reader.Line();
        if (l.Level < -1)
            return "level below -1";
        if (l.LineNumber < lastNumber || l.LineNumber > reader.LineCounter())
            return "line numbers out of order";
        lastNumber = l.LineNumber;
        if (l.Tag.contains(' ') || l.Tag.contains('\t'))
            return "blank inside a tag";
        if (l.Value.contains(u'\n') || l.Value.contains(u'\r'))
            return "line end inside a value";
        if (l.Level >= 0 && !reader.TagPath().endsWith(l.Tag.isEmpty() ? l.Xref : l.Tag))
            return "path does not end with the tag";
        out.push_back({l.LineNumber, l.Level, l.Xref, l.Tag, l.Value, reader.TagPath()});
        if (peek && ahead) {
            const TGEDLine *next = reader.PeekLine(0);
            if (!next || next->Value != aheadValue)
                return "peeked line changed";
        }
        if (peek)
            continue;
        TGedcomEncoding encoding;
        if (l.Level == 1 && l.Tag == "CHAR" && GedcomEncodingFromCharset(l.Value.toLatin1(), encoding))
            reader.SetEncoding(encoding);
        if (l.Level == 2 && l.Tag == "VERS" && reader.Encoding() == TGedcomEncoding::Ansi)
            reader.SetCodePage(l.Value.toInt());
    }
    if (reader.Line().Level != -1 || !reader.Line().Value.isEmpty())
        return "end of file is no empty line";
    return nullptr;
}

/// Reads the input as a GEDCOM file from memory, through a device in small
/// pieces, and with look-ahead, and runs the character set conversions on it.
/// Returns the first broken promise (all readings agree, no value holds a
/// line end ...), nullptr when all hold.
inline const char *FuzzGedcomRead(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype untilNul = static_cast<qsizetype>(strnlen(bytes.constData(), bytes.size()));
    if (AnselToWide(bytes).size() > untilNul)
        return "ANSEL decoding made more characters than bytes";
    if (MacToAnsi(bytes).size() != untilNul)
        return "Macintosh conversion changed the length";
    if (WideToOem(QString::fromUtf8(bytes)).size() > QString::fromUtf8(bytes).size())
        return "OEM conversion made more bytes than characters";

    std::vector<ReadLine> fromMemory;
    TGedcomLineReader memoryReader;
    memoryReader.OpenData(bytes);
    if (const char *broken = readEverything(memoryReader, false, fromMemory))
        return broken;

    std::vector<ReadLine> fromDevice;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TGedcomLineReader deviceReader;
    deviceReader.Open(&buffer);
    deviceReader.SetReadSize(size > 0 ? 1 + data[0] % 7 : 1);
    if (const char *broken = readEverything(deviceReader, false, fromDevice))
        return broken;
    if (fromDevice != fromMemory)
        return "reading in small pieces gave other lines";

    std::vector<ReadLine> withPeek;
    TGedcomLineReader peekReader;
    peekReader.OpenData(bytes);
    if (const char *broken = readEverything(peekReader, true, withPeek))
        return broken;
    // The same without looking ahead, from a device read one byte at a time.
    std::vector<ReadLine> plain;
    QBuffer plainBuffer;
    plainBuffer.setData(bytes);
    plainBuffer.open(QIODevice::ReadOnly);
    TGedcomLineReader plainReader;
    plainReader.Open(&plainBuffer);
    plainReader.SetReadSize(1);
    plainReader.DetectEncoding();
    while (plainReader.NextGedcomLine()) {
        const TGEDLine &l = plainReader.Line();
        plain.push_back({l.LineNumber, l.Level, l.Xref, l.Tag, l.Value, plainReader.TagPath()});
    }
    if (withPeek != plain)
        return "looking ahead gave other lines";
    return nullptr;
}

} // namespace wzhfuzz
