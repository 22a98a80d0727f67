/*
 * Turns GEDCOM bytes into lists of decoded lines, and test text into bytes of a chosen character
 * set, so that reading can be checked against known input. Bytes go through the line reader, which
 * first detects an encoding and may then be switched by the header's CHAR line. The encoders go
 * the other way, in part by inverting the program's own decoding functions. A separate count of
 * top-level records works on the raw file with regular expressions, independent of the line
 * reader. Failed expectations inside these helpers are reported to the running test but do not
 * stop it.
 */
#include "GedcomReadSupport.h"

#include "fileformats/GedcomCharsets.h"
#include "fileformats/GedcomCodePageAccess.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QHash>

#include <gtest/gtest.h>

namespace gedtest
{

std::ostream &operator<<(std::ostream &os, const Seen &s)
{
    return os << '#' << s.Number << ' ' << s.Level << " [" << s.Xref.constData() << "] " << s.Tag.constData()
              << " '" << s.Value.toStdString() << "' " << s.Path.constData();
}

std::vector<Seen> readAll(TGedcomLineReader &reader, bool followCharset)
{
    std::vector<Seen> out;
    while (reader.NextGedcomLine()) {
        const TGEDLine &l = reader.Line();
        // The line is stored before any switch of encoding, so the CHAR line keeps the values
        // decoded under the detected one. `encoding` has no initial value and is used only when
        // the charset name was recognised.
        out.push_back({l.LineNumber, l.Level, l.Xref, l.Tag, l.Value, reader.TagPath()});
        TGedcomEncoding encoding;
        if (followCharset && l.Level == 1 && l.Tag == "CHAR" &&
            GedcomEncodingFromCharset(l.Value.toLatin1(), encoding))
            reader.SetEncoding(encoding);
    }
    // After the last line the reader must be left at level -1, which callers can take as the end
    // mark.
    EXPECT_EQ(reader.Line().Level, -1);
    return out;
}

// A positive `readSize` reads through a device in pieces of that size, so that lines and
// characters can fall across a piece's edge; zero or less hands over the data whole. The buffer is
// local, which suffices because readAll finishes before the return.
std::vector<Seen> readBytes(const QByteArray &data, qsizetype readSize, bool followCharset)
{
    TGedcomLineReader reader;
    QBuffer buffer;
    if (readSize > 0) {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.Open(&buffer);
        reader.SetReadSize(readSize);
    } else {
        reader.OpenData(data);
    }
    reader.DetectEncoding();
    return readAll(reader, followCharset);
}

const char *charsetName(Charset c)
{
    switch (c) {
    case Charset::Utf8:
    case Charset::Utf8Bom:
        return "UTF-8";
    case Charset::Utf16LE:
    case Charset::Utf16LEBom:
    case Charset::Utf16BE:
    case Charset::Utf16BEBom:
        return "UNICODE";
    case Charset::Ansi:
        return "ANSI";
    case Charset::Oem:
        return "IBMPC";
    case Charset::Ansel:
        return "ANSEL";
    case Charset::Mac:
        return "MACINTOSH";
    }
    return "";
}

namespace
{

// Writes UTF-16 code units as they stand, so a surrogate pair stays two units. U+00E9 becomes E9
// 00 in little endian and 00 E9 in big endian; the mark U+FEFF takes the same path and so shows
// the byte order.
QByteArray encodeUtf16(const QString &text, bool littleEndian, bool bom)
{
    QByteArray out;
    auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    };
    if (bom)
        put(0xFEFF);
    for (QChar c : text)
        put(c.unicode());
    return out;
}

// The reverse tables are built once, from the decoder's own functions. Where two bytes decode to
// the same special character, the lower byte is kept.
QByteArray encodeAnsel(const QString &text)
{
    static const auto maps = [] {
        struct Maps {
            QHash<char16_t, char> Special;
            QHash<char16_t, char> Mark;
        } m;
        for (int b = 0xA1; b <= 0xCF; ++b) {
            const QString s = AnselToWide(QByteArray(1, static_cast<char>(b)));
            if (s.size() == 1 && s.at(0).unicode() != b && !m.Special.contains(s.at(0).unicode()))
                m.Special.insert(s.at(0).unicode(), static_cast<char>(b));
        }
        for (int b = 0xE0; b <= 0xFE; ++b) {
            if (const char16_t mark = AnselMarkToUnicode(static_cast<unsigned char>(b)))
                m.Mark.insert(mark, static_cast<char>(b));
        }
        return m;
    }();
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
        } else if (maps.Special.contains(c.unicode())) {
            out.append(maps.Special.value(c.unicode()));
        } else {
            // Decomposition puts the base letter first and its marks after it, while ANSEL wants
            // the marks before the letter: é splits into e and U+0301, and is written as the
            // mark's byte followed by 'e'.
            const QString d = QString(c).normalized(QString::NormalizationForm_D);
            EXPECT_GE(d.size(), 2) << "no ANSEL form for U+" << std::hex << int(c.unicode());
            for (qsizetype k = 1; k < d.size(); ++k) {
                EXPECT_TRUE(maps.Mark.contains(d.at(k).unicode()));
                out.append(maps.Mark.value(d.at(k).unicode()));
            }
            out.append(static_cast<char>(d.at(0).unicode()));
        }
    }
    return out;
}

QByteArray encodeTable(const QString &text, Charset c)
{
    QByteArray out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        int b = -1;
        if (u < 0x80) {
            b = u;
        } else if (c == Charset::Ansi) {
            b = gedcomcp::UnicodeToWindows1252(u);
        } else if (c == Charset::Oem) {
            b = gedcomcp::UnicodeToCodePage(u, 850);
        } else {
            // Only the decoding direction is at hand for Mac, so the upper half is searched for
            // the byte that decodes to `u`; the lowest match wins.
            for (int m = 0x80; m <= 0xFF && b < 0; ++m) {
                if (MacToWideChar(static_cast<unsigned char>(m)) == u)
                    b = m;
            }
        }
        // A character without a byte fails the test here, yet a byte is still appended, 0xFF when
        // b is -1.
        EXPECT_GE(b, 0) << "no byte for U+" << std::hex << int(u);
        out.append(static_cast<char>(b));
    }
    return out;
}

} // namespace

QByteArray encode(const QString &text, Charset c)
{
    switch (c) {
    case Charset::Utf8:
        return text.toUtf8();
    case Charset::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Charset::Utf16LE:
        return encodeUtf16(text, true, false);
    case Charset::Utf16LEBom:
        return encodeUtf16(text, true, true);
    case Charset::Utf16BE:
        return encodeUtf16(text, false, false);
    case Charset::Utf16BEBom:
        return encodeUtf16(text, false, true);
    case Charset::Ansel:
        return encodeAnsel(text);
    case Charset::Ansi:
    case Charset::Oem:
    case Charset::Mac:
        return encodeTable(text, c);
    }
    return {};
}

std::map<QByteArray, int> CountRecordLines(const QString &path, bool withoutXref)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray data = f.readAll();
    // Without a byte order mark, a zero in one of the first two bytes tells the order: a leading
    // "0" is 30 00 in little endian and 00 30 in big endian.
    const bool be = data.startsWith("\xFE\xFF") || (data.size() > 1 && data[0] == 0 && data[1] != 0);
    const bool le = data.startsWith("\xFF\xFE") || (data.size() > 1 && data[0] != 0 && data[1] == 0);
    if (be || le) {
        QString text;
        // An odd last byte is dropped. A byte order mark stays in the text and keeps the first
        // line from matching, which costs nothing where that line is the header.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            const auto a = static_cast<unsigned char>(data[i]);
            const auto b = static_cast<unsigned char>(data[i + 1]);
            text.append(QChar(char16_t(le ? a | (b << 8) : (a << 8) | b)));
        }
        data = text.toUtf8();
    }
    // "0 @I1@ INDI" matches both patterns, "0 INDI" only the second. A line with text after the
    // tag matches neither.
    static const QRegularExpression withId(QStringLiteral("^\\s*0[ \\t]+@[^@]+@[ \\t]+(INDI|FAM|SOUR)[ \\t]*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression any(
        QStringLiteral("^\\s*0[ \\t]+(?:@[^@]+@[ \\t]+)?(INDI|FAM|SOUR)[ \\t]*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression &re = withoutXref ? any : withId;
    std::map<QByteArray, int> counts;
    // CRLF is replaced first, otherwise each would become two line ends. Latin-1 accepts every
    // byte, and the patterns need only ASCII.
    for (const QByteArray &line : data.replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        const auto m = re.match(QString::fromLatin1(line));
        if (m.hasMatch())
            ++counts[m.captured(1).toUpper().toLatin1()];
    }
    return counts;
}

} // namespace gedtest
