// Reads a GEDCOM file line by line in any of its character sets and splits
// each line into level, cross-reference id, tag and decoded value.
#pragma once

#include "fileformats/GedcomTextDecoder.h"
#include "model/TagPath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QFile;
class QIODevice;

/// One logical GEDCOM line.
struct TGEDLine {
    /// Physical line (counted from 1, skipped lines included) the line began on.
    int LineNumber = 0;
    /// Level number; -1 for a line that has no level number (it is split like
    /// the others but is no part of the tree) and at the end of the file.
    int Level = -1;
    /// Cross-reference id written before the tag ("@I1@" of "0 @I1@ INDI"),
    /// else empty.
    QByteArray Xref;
    /// The tag in upper case; on a record line the record type ("INDI").
    QByteArray Tag;
    /// The value as wide text. On a record line "0 @N1@ NOTE text" it is the
    /// note's text.
    QString Value;
};

/// A line the reader dropped because it is malformed; the import lists these.
struct TGedcomIgnoredLine {
    int LineNumber = 0;
    /// The line as read, leading blanks removed.
    QString Text;
};

/// Leaves the elements a vector grows by unset, for text about to be written over.
template <class T> struct TUnsetAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = TUnsetAllocator<U>;
    };
    template <class U> void construct(U *at) noexcept { ::new (static_cast<void *>(at)) U; }
    template <class U, class... Args> void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }
};

/// Lines laid out one after another in two flat arrays, which keep their memory: each line's
/// cross-reference id and tag in `Bytes`, its value in `Chars`.
struct TGedcomFlatText {
    std::vector<char, TUnsetAllocator<char>> Bytes;
    std::vector<char16_t, TUnsetAllocator<char16_t>> Chars;
};

/// Where a line went in a `TGedcomFlatText`: its pieces, from the given offsets on.
struct TGedcomFlatLine {
    int LineNumber = 0;
    int Level = 0;
    std::size_t BytesAt = 0; ///< the id and tag one after another
    std::size_t XrefSize = 0;
    std::size_t TagSize = 0;
    std::size_t CharsAt = 0;
    std::size_t ValueSize = 0;
};

/// What the first bytes of a file say about its character set.
struct TGedcomStart {
    TGedcomEncoding Encoding = TGedcomEncoding::Unknown;
    /// A byte-order signature or the UTF-16 pattern settled the encoding.
    bool EncodingKnown = false;
    /// Length of the byte-order signature that reading skips.
    int SignatureBytes = 0;
};

/// Looks at the first bytes of a file (a few are enough): FF FE and FE FF give
/// UTF-16 LE / BE, EF BB BF UTF-8, a digit and a blank OEM (not "known"), and a
/// line start in UTF-16 without signature (zero bytes beside a digit or blank)
/// UTF-16 of the order the zero bytes show. Anything else is unknown.
TGedcomStart DetectGedcomStart(QByteArrayView firstBytes);

/// The encoding a HEAD.CHAR value names (compared as prefixes without regard
/// to case, the later row winning): ASCII, DOS, MSDOS, MS-DOS, IBMPC, IBM DOS
/// give OEM; ANSI, WINDOWS, IBM WINDOWS ANSI; ANSEL; UTF-8, UTF8 and UNICODE
/// UTF-8 (a UTF-16 file stays UTF-16, see `TGedcomLineReader::SetEncoding`);
/// MACINTOSH, MAC Macintosh. False for any other value.
bool GedcomEncodingFromCharset(QByteArrayView value, TGedcomEncoding &encoding);

/// Makes `to` a copy of the bytes in the buffer it already has, where it has room enough (the
/// lines of a file pass through the same few buffers).
void CopyGedcomBytes(QByteArrayView from, QByteArray &to);

/// Tag paths ("BIRT.DATE"). The first n components with the dot after the
/// n-th; the whole path and "." when it has fewer; empty for n <= 0.
QByteArray GetTagPathPrefix(QByteArrayView path, int n);

/// Reads one GEDCOM file. Every reading (an import, a header sniff on the file
/// finder's thread) has its own reader; readers share nothing but read-only
/// code page tables, so any number may run at once on different threads.
///
/// Lines are pulled one at a time with `NextGedcomLine` and looked at through
/// `Line`, whose buffers are reused from line to line. Physical lines end with
/// CR, LF, CR LF or LF CR and may be of any length. Leading blanks and control
/// characters are removed; empty lines and lines beginning with ";" are skipped
/// (but counted). Tags are delivered in upper case; "@@" in values becomes "@";
/// pointers lose surrounding blanks. CONC and CONT lines are delivered as they
/// are (their path ends in CONC or CONT, and the data model appends them),
/// except for the two repairs of `NextGedcomLine`.
class TGedcomLineReader
{
public:
    TGedcomLineReader();
    ~TGedcomLineReader();
    TGedcomLineReader(const TGedcomLineReader &) = delete;
    TGedcomLineReader &operator=(const TGedcomLineReader &) = delete;

    /// Opens a file for reading; false when it cannot be opened, and OpenError says why.
    bool Open(const QString &fileName);
    const QString &OpenError() const { return m_openError; }
    /// Reads from an open device, which the caller keeps alive until `Close`.
    void Open(QIODevice *device);
    /// Reads from bytes in memory (shared, not copied).
    void OpenData(const QByteArray &data);
    /// Closes the file and forgets all state.
    void Close();
    bool IsOpen() const { return m_device != nullptr || m_memoryMode; }

    /// Looks at the first bytes, skips a byte-order signature and sets the
    /// encoding they show (see `DetectGedcomStart`). Call right after opening.
    TGedcomStart DetectEncoding();

    /// The encoding of the lines read from now on (lines already queued keep
    /// theirs). A file read 16 bits at a time stays so, and an 8-bit file stays
    /// 8-bit, once its first line was read: a header that names another
    /// character set cannot change how the bytes are laid out.
    void SetEncoding(TGedcomEncoding encoding);
    TGedcomEncoding Encoding() const { return m_encoding; }
    /// The Windows code page of an ANSI file (CHAR ANSI with VERS); 1252 at start.
    void SetCodePage(int codePage) { m_decoder.SetCodePage(codePage); }
    int CodePage() const { return m_decoder.CodePage(); }
    /// The DOS code page of an OEM file; 850 at start.
    void SetOemCodePage(int codePage) { m_decoder.SetOemCodePage(codePage); }

    /// Moves to the next line; false at the end of the file (`Line` then has
    /// level -1 and is empty). In this order: after `RedeliverLine` the same
    /// line again; else the first queued line; else a line read from the file.
    /// Two repairs join lines that a writer broke apart:
    /// - a level-0 line that holds only a cross-reference id (or its first part)
    ///   takes the following CONC lines' text until its type is complete:
    ///   "0 @I12" + "1 CONC 3@ INDI" gives "0 @I123@ INDI";
    /// - a pointer value without its closing "@" takes the following CONC
    ///   lines until it ends with "@": "1 FAMC @F1" + "2 CONC 2@" gives "@F12@".
    /// The CONC lines so used are not delivered; the first other line is.
    bool NextGedcomLine();

    /// How `NextGedcomLineFlat` delivered a line.
    enum class TFlatResult { End, Line, Flat };
    /// `NextGedcomLine`, but a plain line of level 1 or deeper goes straight into `text` (its
    /// pieces as `flat` says) rather than into `Line`, which is undefined afterwards. Any other
    /// line (a record's first line, one without level number, one a repair joins) is `Line`.
    TFlatResult NextGedcomLineFlat(TGedcomFlatText &text, TGedcomFlatLine &flat);

    /// The current line.
    const TGEDLine &Line() const { return m_line; }
    /// Moves the current line into `line`, and takes `line`'s buffers for the lines to come
    /// (cheaper than a copy for a caller that keeps lines). `Line` is undefined afterwards.
    void TakeLine(TGEDLine &line) { std::swap(line, m_line); }
    /// Dotted tag path of the current line relative to its record: a level-1
    /// line gives its tag ("BIRT"), a level-2 line "BIRT.DATE". A line that
    /// jumps more than one level down goes one step below the line before it.
    const QByteArray &TagPath() const { return m_path.Path(); }

    /// Makes the next `NextGedcomLine` deliver the current line once more.
    void RedeliverLine() { m_redeliver = m_hasLine; }
    /// Appends a line to the look-ahead queue; queued lines come before the file.
    void QueueLine(const TGEDLine &line) { m_queue.push_back(line); }
    /// Looks ahead without consuming: the line `ahead` places after the current
    /// one (0: the next), read into the queue when needed; nullptr past the
    /// end of the file. The pointer stays valid until that line is delivered.
    const TGEDLine *PeekLine(int ahead = 0);

    /// Physical lines read from the file so far.
    int LineCounter() const { return m_lineCounter; }
    /// Bytes of the file consumed so far and its size (for progress bars).
    qint64 Position() const;
    qint64 Size() const;

    /// Lines dropped as malformed since opening: a line whose tag does not
    /// begin with a letter, "_" or "@", and a line without level number whose
    /// first word does not either.
    const QList<TGedcomIgnoredLine> &IgnoredLines() const { return m_ignored; }
    QList<TGedcomIgnoredLine> TakeIgnoredLines();

    /// How many bytes a file read asks for at a time (1 MiB). Tests make it
    /// tiny to put line ends and characters across the seams.
    void SetReadSize(qsizetype bytes) { m_readSize = std::max<qsizetype>(bytes, 1); }

private:
    bool fillBuffer();
    bool readPhysical(QByteArrayView &line, int &lineNumber);
    bool readPhysical8(QByteArrayView &line);
    bool readPhysical16(QByteArrayView &line);
    bool nextPhysicalIsConc();
    /// A line split into its words, before they are stored; the views last until the next read.
    struct LineParts {
        int LineNumber = 0;
        int Level = -1;
        QByteArrayView Xref;
        QByteArrayView Tag;
        QByteArrayView Value;
    };
    bool readLine(TGEDLine &out);
    bool readParts(LineParts &parts);
    bool splitLine(QByteArrayView text, int lineNumber, LineParts &out);
    void storeParts(const LineParts &parts, TGEDLine &out);
    void storeWord(QByteArrayView word, bool upper, QByteArray &target, bool asXref = false);
    void appendWord(QByteArrayView word, bool upper, decltype(TGedcomFlatText::Bytes) &to,
                    bool asXref = false);
    bool valueNeedsAnselCarry(QByteArrayView value) const;
    void storeValue(QByteArrayView value, QString &out);
    void appendValue(QByteArrayView value, decltype(TGedcomFlatText::Chars) &to);
    void takeBackFlat(const TGedcomFlatLine &flat, TGedcomFlatText &text);
    TFlatResult deliverLine();
    bool readSourceLine(TGEDLine &out);
    bool readJoinedLine(TGEDLine &out);
    void joinBrokenXref(TGEDLine &line);
    void joinBrokenPointer(TGEDLine &line);
    void updatePath(const TGEDLine &line);
    void updatePath(int level, QByteArrayView name);
    void setEnd();

    // Source
    std::unique_ptr<QFile> m_ownedFile;
    QString m_openError;
    QIODevice *m_device = nullptr;
    QByteArray m_memory; // OpenData
    bool m_memoryMode = false;
    QByteArray m_buffer; // file bytes read and not yet consumed
    const char *m_data = nullptr;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_scanned = 0; // bytes after m_pos known to hold no line end
    qint64 m_discarded = 0;  // bytes dropped from the front of m_buffer
    qsizetype m_readSize = qsizetype(1) << 20;
    bool m_eof = false;
    bool m_started = false; // the first physical line was read

    // Decoding
    TGedcomEncoding m_encoding = TGedcomEncoding::Unknown;
    TGedcomTextDecoder m_decoder;
    QByteArray m_line16;          // a UTF-16 line as UTF-8
    QByteArray m_scratch;         // a value after "@@" replacement
    QByteArray m_heldLine;        // the physical line kept while peeking at the next
    QByteArray m_pendingPhysical; // a physical line read ahead
    int m_pendingNumber = 0;
    bool m_hasPending = false;
    QByteArray m_carryMarks; // ANSEL marks that belong to the next CONC line
    QByteArray m_word;       // a word of a flat line that is no ASCII
    QString m_wide;          // a flat line's value the decoder cannot write in place

    // Lines
    int m_lineCounter = 0;
    TGEDLine m_line;
    TGEDLine m_aux;
    TGEDLine m_overflow; // a line read by a repair and not used by it
    bool m_hasOverflow = false;
    std::deque<TGEDLine> m_queue;
    TLevelTagPath m_path;
    bool m_hasLine = false;
    bool m_redeliver = false;
    QList<TGedcomIgnoredLine> m_ignored;
};
