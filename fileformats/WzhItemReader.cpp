#include "fileformats/WzhItemReader.h"

#include "fileformats/WzhFormat.h"

#include "foundation/TextEncoding.h"
#include "model/XrefSets.h"
#include "platform/CodePages.h"

#include <cstring>

namespace
{

// The lowest and the highest bit of each byte of a 64-bit word.
constexpr quint64 LowBits = 0x0101010101010101ull;
constexpr quint64 HighBits = 0x8080808080808080ull;

// The bytes from the start that are ASCII, eight at a time: up to the end, or with StopAtZero up
// to the first zero byte; -1 when a byte from 0x80 up comes first.
template <bool StopAtZero> qsizetype asciiRun(QByteArrayView data)
{
    const char *bytes = data.data();
    const qsizetype n = data.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        // A word without a byte from 0x80 up (nor, with StopAtZero, a zero byte) is passed whole.
        if ((StopAtZero ? ((word - LowBits) | word) : word) & HighBits)
            break;
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80)
            return -1;
        if (StopAtZero && c == 0)
            break;
    }
    return i;
}

bool startsWith(QByteArrayView bytes, qint64 offset, QByteArrayView pattern)
{
    return bytes.size() >= offset + pattern.size() && bytes.sliced(offset, pattern.size()) == pattern;
}

} // namespace

bool TWzhItemReader::SkipSection()
{
    TWzhItem item;
    for (;;) {
        switch (NextItem(item)) {
        case Next::Item:
            break;
        case Next::SectionEnd:
            return true;
        case Next::FileEnd:
            return false;
        }
    }
}

qint64 ReadWzhCount(QByteArrayView data)
{
    const auto b = [&](qsizetype i) { return quint32(quint8(data[i])); };
    switch (data.size()) {
    case 0:
        return 0;
    case 1:
        return b(0);
    case 2:
        return b(0) | (b(1) << 8);
    case 3:
        return b(0) | (b(1) << 8) | (b(2) << 16);
    default:
        return qint32(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
    }
}

QByteArrayView WzhItemText(QByteArrayView data)
{
    // Nearly every text is a few bytes long, where a plain scan is quicker than a library call.
    constexpr qsizetype ShortText = 48;
    const char *bytes = data.data();
    if (data.size() <= ShortText) {
        for (qsizetype i = 0; i < data.size(); ++i)
            if (bytes[i] == '\0')
                return data.first(i);
        return data;
    }
    const void *zero = std::memchr(bytes, 0, std::size_t(data.size()));
    return zero ? data.first(static_cast<const char *>(zero) - bytes) : data;
}

QByteArrayView WzhValueItemText(QByteArrayView data)
{
    return data.endsWith('\0') ? data.chopped(1) : data;
}

bool WzhAsciiValueItemText(QByteArrayView data, QByteArrayView &text)
{
    const QByteArrayView value = WzhValueItemText(data);
    if (asciiRun<false>(value) < 0)
        return false;
    text = value;
    return true;
}

bool WzhAsciiItemText(QByteArrayView data, QByteArrayView &text)
{
    const qsizetype n = asciiRun<true>(data);
    if (n < 0)
        return false;
    text = data.first(n);
    return true;
}

QString TWzhTextDecoder::HeaderText(QByteArrayView data) const
{
    const QByteArrayView text = WzhItemText(data);
    if (WzhIsAscii(text))
        return QString::fromLatin1(text);
    return AnsiOrUtf8ToWide(text);
}

QString TWzhTextDecoder::Text(QByteArrayView data) const
{
    return decode(WzhItemText(data));
}

void TWzhTextDecoder::TextInto(QByteArrayView data, QString &out) const
{
    decodeInto(WzhItemText(data), out);
}

QString TWzhTextDecoder::ValueText(QByteArrayView data) const
{
    return decode(WzhValueItemText(data));
}

void TWzhTextDecoder::ValueTextInto(QByteArrayView data, QString &out) const
{
    decodeInto(WzhValueItemText(data), out);
}

QString TWzhTextDecoder::decode(QByteArrayView text) const
{
    if (WzhIsAscii(text))
        return QString::fromLatin1(text);
    if (FileCodePage != kAnsiCodePage)
        return Utf8OrCodePageToWide(text, FileCodePage);
    return AnsiOrUtf8ToWide(text);
}

void TWzhTextDecoder::decodeInto(QByteArrayView text, QString &out) const
{
    if (!WzhIsAscii(text)) {
        out = decode(text);
        return;
    }
    out.resize(text.size());
    QChar *to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = QLatin1Char(text[i]);
}

QByteArray TWzhTextDecoder::Bytes(QByteArrayView data) const
{
    const QByteArrayView text = WzhItemText(data);
    if (WzhIsAscii(text))
        return text.toByteArray();
    return WzhWideToBytes(Text(data));
}

// Stored 8-bit texts (xrefs and tags) follow one rule throughout the program: Latin-1 where
// every letter fits it, UTF-8 otherwise.
QString WzhBytesToWide(QByteArrayView bytes)
{
    return WzhIsAscii(bytes) ? QString::fromLatin1(bytes) : XrefText::TextOf(bytes);
}

QByteArray WzhWideToBytes(const QString &text)
{
    return XrefText::StoredForm(text);
}

QString TrimTrailingLineFeeds(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char('\n'))
        --n;
    return text.first(n);
}

TWzhLayout ReadWzhSignature(QByteArrayView bytes)
{
    TWzhLayout layout;
    if (!startsWith(bytes, 0, QByteArrayView(Wzh::Magic, 2))) {
        if (startsWith(bytes, 0, "AHN"))
            layout.status = TWzhLayout::Status::WinAhnen;
        else if (startsWith(bytes, 0, QByteArrayView("\x01\x00\x00\x00", 4)))
            layout.status = TWzhLayout::Status::FamilienChronik;
        else if (startsWith(bytes, 4, "Standard Jet DB"))
            layout.status = TWzhLayout::Status::AhnenCo;
        return layout;
    }
    layout.status = TWzhLayout::Status::Ok;
    TWzhItemReader reader(bytes);
    reader.Seek(2);
    reader.ReadWord(layout.version);
    return layout;
}

bool EnterWzhSection(TWzhItemReader &reader, TWzhLayout &layout, TWzhLayout::Section &section)
{
    quint8 kind = 0;
    if (!reader.ReadByte(kind))
        return false;
    if (kind == Wzh::SectionFileEnd) {
        layout.complete = true;
        return false;
    }
    section = {kind, reader.Pos()};
    if (kind == Wzh::SectionPerson)
        ++layout.personSections;
    if (kind == Wzh::SectionPerson || kind == Wzh::SectionHeader || kind == Wzh::SectionRecord)
        layout.holdsData = true;
    return true;
}

TWzhLayout ScanWzhLayout(QByteArrayView bytes)
{
    TWzhLayout layout = ReadWzhSignature(bytes);
    if (layout.status != TWzhLayout::Status::Ok)
        return layout;
    TWzhItemReader reader(bytes);
    reader.Seek(FirstWzhSectionOffset);
    const bool twoBlocks = layout.version < Wzh::FirstNodeTreeVersion;
    TWzhLayout::Section section{};
    while (EnterWzhSection(reader, layout, section)) {
        layout.sections.push_back(section);
        if (twoBlocks && section.kind == Wzh::SectionPerson && !reader.SkipSection())
            break;
        if (!reader.SkipSection())
            break;
    }
    return layout;
}
