// The lines of a GEDCOM file's records as the import stores them, read on a second thread in
// batches of some thousand lines while the import stores the batch before.
#pragma once

#include "fileformats/GedcomLineReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TSecondCoreTask;

/// A line of the records: the line and the reader's position after it. The import keeps the
/// tag path itself (copying the path with every line would cost a deep record's depth per line).
struct TGedcomRecordLine {
    TGEDLine Line;
    qint64 Position = 0;
};

/// The trailer, which ends the records: nothing after it is read.
bool IsGedcomTrailer(const TGEDLine &line);

/// Reads the next line that has a level number into `line`, whose buffers the reader keeps for
/// the lines to come; false at the end of the file.
bool ReadGedcomRecordLine(TGedcomLineReader &reader, TGedcomRecordLine &line);

/// What storing a line looks up first, worked out from the line alone (on any thread): the
/// cache slot of a date (TGedcomDateCache::PrefetchKey), the list slot of a person's id
/// (XrefText::FoldedHash).
struct TGedcomLookup {
    enum Kind : std::uint8_t { None, Date, Person };
    Kind What = None;
    std::uint32_t Hash = 0;
};
TGedcomLookup GedcomLookupOf(const TGEDLine &line);
TGedcomLookup GedcomLookupOf(int level, QByteArrayView xref, QByteArrayView tag, QStringView value);

/// Whether an import reads its records' lines on a second thread: where a second core is at
/// hand, unless a test asked for one thread.
bool GedcomLinesReadAside();
/// For tests: false makes imports read their lines on their own thread, as on one core.
void AllowGedcomLinesReadAside(bool allow);

/// Lines of the records laid out one after another in a few flat arrays, which keep their
/// memory from batch to batch: the thread that fills a batch and the one that reads it share
/// no strings, and the lines pass between the cores as a stream.
class alignas(128) TGedcomLineBatch
{
public:
    /// A line of the batch; the views stay valid while the batch is held.
    struct Line {
        int LineNumber = 0;
        int Level = 0;
        qint64 Position = 0; ///< the reader's position after the line
        QByteArrayView Xref;
        QByteArrayView Tag;
        QStringView Value;
        TGedcomLookup Lookup;
    };

    std::size_t Size() const { return m_entries.size(); }
    /// Holds that many lines, or so much text that a line more should go to the next batch.
    bool Full(std::size_t lines) const
    {
        constexpr std::size_t TextBytes = std::size_t(1) << 20;
        return m_entries.size() >= lines || m_text.Bytes.size() + 2 * m_text.Chars.size() >= TextBytes;
    }
    Line At(std::size_t i) const;
    const TGedcomLookup &LookupAt(std::size_t i) const { return m_entries[i].Lookup; }
    /// Asks for the memory of line i, some lines before it is read.
    void Prefetch(std::size_t i) const
    {
        constexpr std::size_t EntriesAhead = 16;
        if (i + EntriesAhead < m_entries.size())
            __builtin_prefetch(&m_entries[i + EntriesAhead]);
        const Entry &e = m_entries[i];
        __builtin_prefetch(m_text.Bytes.data() + e.BytesAt);
        __builtin_prefetch(m_text.Chars.data() + e.CharsAt);
    }
    /// Copies line i into buffers of the caller's, reusing their memory.
    void CopyLine(std::size_t i, TGEDLine &line) const;

    void Clear();
    void Append(const TGEDLine &line, qint64 position);
    /// Reads the reader's next line of the records (skipping those without level number) into
    /// the batch; false at the end of the file or after the trailer.
    bool AppendNext(TGedcomLineReader &reader);

private:
    void appendFlat(const TGedcomFlatLine &flat, qint64 position);

    struct Entry {
        int LineNumber;
        int Level;
        qint64 Position;
        std::uint32_t BytesAt; ///< the xref and tag, one after another
        std::uint32_t XrefSize;
        std::uint32_t TagSize;
        std::uint32_t CharsAt;
        std::uint32_t ValueSize;
        TGedcomLookup Lookup;
    };
    std::vector<Entry> m_entries;
    TGedcomFlatText m_text;
    // A batch's own cache lines: one thread fills a batch while the other reads the one before.
};

/// Reads the records' lines up to the end of the file or the trailer on a second thread (on one
/// core a batch at a time as it is asked for). The reader is the feed's until the feed is gone.
class TGedcomLineFeed
{
public:
    static constexpr int DefaultBatchLines = 4096;

    explicit TGedcomLineFeed(TGedcomLineReader &reader, int batchLines = DefaultBatchLines);
    /// Stops the reading (the lines read ahead are dropped) and waits for the thread.
    ~TGedcomLineFeed();
    TGedcomLineFeed(const TGedcomLineFeed &) = delete;
    TGedcomLineFeed &operator=(const TGedcomLineFeed &) = delete;

    /// The next batch of lines, null after the last; it stays valid until the next call, which
    /// hands it back. An exception of the reading comes out here.
    const TGedcomLineBatch *Next();

private:
    // Lines enough for some milliseconds of storing, so that the import need not wait while the
    // second core is busy with other work for a while.
    static constexpr std::uint64_t BatchCount = 16;
    static constexpr std::uint64_t FreeToWake = 8; ///< free batches that wake the reading
    void read();
    /// Fills the batch; false when the file or the trailer ended it.
    bool fill(TGedcomLineBatch &batch);

    TGedcomLineReader &m_reader;
    const std::size_t m_batchLines;
    TGedcomLineBatch m_batches[BatchCount];
    alignas(128) std::mutex m_mutex;
    std::condition_variable m_readerGo;
    std::condition_variable m_importGo;
    std::uint64_t m_filled = 0;   ///< batches the reading thread filled
    std::uint64_t m_taken = 0;    ///< batches handed out
    std::uint64_t m_returned = 0; ///< batches handed back
    bool m_finished = false;      ///< no batch is coming after those filled
    bool m_stop = false;
    bool m_readerWaits = false;
    bool m_importWaits = false;
    bool m_aside = false; ///< read on a second thread
    std::unique_ptr<TSecondCoreTask> m_task; // last: waited for before the rest goes
};
