// Turns the bytes of one GEDCOM value into wide text, following the character
// set of the file being read.
#pragma once

#include "platform/CodePages.h"

#include <QByteArrayView>
#include <QString>

/// The character set of a GEDCOM file being read.
enum class TGedcomEncoding {
    Unknown,   ///< before detection: bytes taken as the system ANSI code page
    Ansi,      ///< Windows code page (1252 unless the header names another)
    Oem,       ///< DOS code page (850 unless set otherwise; also "ASCII")
    Utf16LE,   ///< UTF-16 little-endian
    Utf16BE,   ///< UTF-16 big-endian
    Utf8,      ///< UTF-8; a value that is no valid UTF-8 is read as ANSI
    Ansel,     ///< ANSEL (ANSI Z39.47)
    Macintosh, ///< Macintosh Roman (Icelandic letters at A0 and DC-E0)
};

/// True for the encodings whose files are read 16 bits at a time.
constexpr bool IsUtf16Encoding(TGedcomEncoding e)
{
    return e == TGedcomEncoding::Utf16LE || e == TGedcomEncoding::Utf16BE;
}

/// The system ANSI code page of the program (a constant, never the locale).
constexpr int kSystemAnsiCodePage = kAnsiCodePage;

/// The OEM code page used unless the caller chooses another.
constexpr int kDefaultOemCodePage = kOemCodePage;

/// Decodes 8-bit text as UTF-8, strictly: overlong forms, surrogates, code
/// points above U+10FFFF and cut sequences make it fail. On success `out`
/// holds the text; on failure `out` is unspecified and the result is false.
bool DecodeUtf8Strict(QByteArrayView bytes, QString &out);

/// Decodes values in one encoding. Holds the tables it needs, so one object per
/// reading; decoding reuses the capacity of the caller's string.
class TGedcomTextDecoder
{
public:
    TGedcomTextDecoder();
    TGedcomTextDecoder(const TGedcomTextDecoder &) = delete;
    TGedcomTextDecoder &operator=(const TGedcomTextDecoder &) = delete;

    /// Selects the encoding. UTF-16 values reach `Decode` already as UTF-8
    /// (the line reader converts whole lines), so both UTF-16 kinds decode as UTF-8.
    void SetEncoding(TGedcomEncoding encoding);
    TGedcomEncoding Encoding() const { return m_encoding; }

    /// The Windows code page of ANSI files. Unknown numbers read as 1252;
    /// 65001 reads as UTF-8.
    void SetCodePage(int codePage);
    int CodePage() const { return m_codePage; }

    /// The DOS code page of OEM files (850 or 437, or any other known one).
    void SetOemCodePage(int codePage);
    int OemCodePage() const { return m_oemCodePage; }

    /// Replaces the contents of `out` with the decoded bytes.
    void Decode(QByteArrayView bytes, QString &out);
    /// Decodes into `dst`, which has room for `bytes.size()` units, as `Decode` would: the units
    /// written, or -1 where the text may come out longer (ANSEL, Macintosh, East Asian code
    /// pages), which `Decode` then takes.
    qsizetype DecodeInto(QByteArrayView bytes, char16_t *dst) const;

private:
    void updateTables();

    TGedcomEncoding m_encoding = TGedcomEncoding::Unknown;
    int m_codePage = kSystemAnsiCodePage;
    int m_oemCodePage = kDefaultOemCodePage;
    const char16_t *m_ansiTable = nullptr;   // the file's ANSI code page
    const char16_t *m_systemTable = nullptr; // Windows-1252
    const char16_t *m_oemTable = nullptr;
    bool m_multiByte = false; // an ANSI code page of East Asia
};
