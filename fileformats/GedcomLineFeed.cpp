#include "fileformats/GedcomLineFeed.h"

#include "fileformats/GedcomDateCache.h"
#include "foundation/SecondCore.h"
#include "model/TagPath.h"
#include "model/XrefSets.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{

std::atomic<bool> readAsideAllowed{true};

} // namespace

bool IsGedcomTrailer(const TGEDLine &line)
{
    return line.Level == 0 && line.Xref.isEmpty() && line.Tag.startsWith("TRLR");
}

bool ReadGedcomRecordLine(TGedcomLineReader &reader, TGedcomRecordLine &line)
{
    do {
        if (!reader.NextGedcomLine())
            return false;
        // A line without level number is no part of the tree.
    } while (reader.Line().Level < 0);
    line.Position = reader.Position();
    reader.TakeLine(line.Line);
    return true;
}

TGedcomLookup GedcomLookupOf(const TGEDLine &line)
{
    return GedcomLookupOf(line.Level, line.Xref, line.Tag, line.Value);
}

TGedcomLookup GedcomLookupOf(int level, QByteArrayView xref, QByteArrayView tag, QStringView value)
{
    TGedcomLookup lookup;
    if (IsTagWord(tag, "DATE") || IsTagWord(tag, "_DATE")) {
        if (TGedcomDateCache::PrefetchKey(value, lookup.Hash))
            lookup.What = TGedcomLookup::Date;
    } else if (level == 0 && IsTagWord(tag, "INDI") && !xref.isEmpty()) {
        lookup.What = TGedcomLookup::Person;
        lookup.Hash = XrefText::FoldedHash(xref);
    }
    return lookup;
}

bool GedcomLinesReadAside()
{
    return readAsideAllowed.load(std::memory_order_relaxed) && SecondCoreAtHand();
}

void AllowGedcomLinesReadAside(bool allow)
{
    readAsideAllowed.store(allow, std::memory_order_relaxed);
}

TGedcomLineBatch::Line TGedcomLineBatch::At(std::size_t i) const
{
    const Entry &e = m_entries[i];
    const char *bytes = m_text.Bytes.data() + e.BytesAt;
    Line line;
    line.LineNumber = e.LineNumber;
    line.Level = e.Level;
    line.Position = e.Position;
    line.Xref = QByteArrayView(bytes, e.XrefSize);
    line.Tag = QByteArrayView(bytes + e.XrefSize, e.TagSize);
    line.Value = QStringView(m_text.Chars.data() + e.CharsAt, e.ValueSize);
    line.Lookup = e.Lookup;
    return line;
}

void TGedcomLineBatch::CopyLine(std::size_t i, TGEDLine &line) const
{
    const Line from = At(i);
    line.LineNumber = from.LineNumber;
    line.Level = from.Level;
    CopyGedcomBytes(from.Xref, line.Xref);
    CopyGedcomBytes(from.Tag, line.Tag);
    line.Value.resize(from.Value.size());
    if (!from.Value.isEmpty())
        std::memcpy(line.Value.data(), from.Value.data(), std::size_t(from.Value.size()) * sizeof(char16_t));
}

void TGedcomLineBatch::Clear()
{
    m_entries.clear();
    m_text.Bytes.clear();
    m_text.Chars.clear();
}

void TGedcomLineBatch::Append(const TGEDLine &line, qint64 position)
{
    TGedcomFlatLine flat;
    flat.LineNumber = line.LineNumber;
    flat.Level = line.Level;
    flat.BytesAt = m_text.Bytes.size();
    flat.XrefSize = std::size_t(line.Xref.size());
    flat.TagSize = std::size_t(line.Tag.size());
    flat.CharsAt = m_text.Chars.size();
    flat.ValueSize = std::size_t(line.Value.size());
    m_text.Bytes.insert(m_text.Bytes.end(), line.Xref.cbegin(), line.Xref.cend());
    m_text.Bytes.insert(m_text.Bytes.end(), line.Tag.cbegin(), line.Tag.cend());
    const auto *chars = reinterpret_cast<const char16_t *>(line.Value.constData());
    m_text.Chars.insert(m_text.Chars.end(), chars, chars + line.Value.size());
    appendFlat(flat, position);
}

bool TGedcomLineBatch::AppendNext(TGedcomLineReader &reader)
{
    TGedcomFlatLine flat;
    for (;;) {
        switch (reader.NextGedcomLineFlat(m_text, flat)) {
        case TGedcomLineReader::TFlatResult::End:
            return false;
        case TGedcomLineReader::TFlatResult::Flat:
            appendFlat(flat, reader.Position());
            return true;
        case TGedcomLineReader::TFlatResult::Line:
            // A line without level number is no part of the tree.
            if (reader.Line().Level < 0)
                continue;
            Append(reader.Line(), reader.Position());
            return !IsGedcomTrailer(reader.Line());
        }
    }
}

void TGedcomLineBatch::appendFlat(const TGedcomFlatLine &flat, qint64 position)
{
    Entry e;
    e.LineNumber = flat.LineNumber;
    e.Level = flat.Level;
    e.Position = position;
    e.BytesAt = std::uint32_t(flat.BytesAt);
    e.XrefSize = std::uint32_t(flat.XrefSize);
    e.TagSize = std::uint32_t(flat.TagSize);
    e.CharsAt = std::uint32_t(flat.CharsAt);
    e.ValueSize = std::uint32_t(flat.ValueSize);
    const char *bytes = m_text.Bytes.data() + flat.BytesAt;
    e.Lookup = GedcomLookupOf(flat.Level, QByteArrayView(bytes, e.XrefSize),
                              QByteArrayView(bytes + e.XrefSize, e.TagSize),
                              QStringView(m_text.Chars.data() + flat.CharsAt, e.ValueSize));
    m_entries.push_back(e);
}

TGedcomLineFeed::TGedcomLineFeed(TGedcomLineReader &reader, int batchLines)
    : m_reader(reader), m_batchLines(std::size_t(std::max(batchLines, 1))), m_aside(SecondCoreAtHand())
{
    if (m_aside)
        m_task = std::make_unique<TSecondCoreTask>([this] { read(); });
}

TGedcomLineFeed::~TGedcomLineFeed()
{
    if (!m_task)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_readerGo.notify_one();
    }
    m_task.reset();
}

bool TGedcomLineFeed::fill(TGedcomLineBatch &batch)
{
    batch.Clear();
    while (!batch.Full(m_batchLines)) {
        if (!batch.AppendNext(m_reader))
            return false;
    }
    return true;
}

// The reading thread: fills the batches in turn. Once all are full it waits until some are
// free again, so that it is woken once for a few batches rather than for every one.
void TGedcomLineFeed::read()
{
    try {
        for (std::uint64_t next = 0;; ++next) {
            {
                std::unique_lock lock(m_mutex);
                if (next - m_returned >= BatchCount) {
                    m_readerWaits = true;
                    m_readerGo.wait(lock, [&] { return m_stop || next - m_returned <= BatchCount - FreeToWake; });
                    m_readerWaits = false;
                }
                if (m_stop)
                    return;
            }
            TGedcomLineBatch &batch = m_batches[next % BatchCount];
            const bool more = fill(batch);
            const std::lock_guard lock(m_mutex);
            if (batch.Size() > 0)
                m_filled = next + 1;
            m_finished = !more;
            if (m_importWaits)
                m_importGo.notify_one();
            if (!more)
                return;
        }
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        if (m_importWaits)
            m_importGo.notify_one();
        throw;
    }
}

const TGedcomLineBatch *TGedcomLineFeed::Next()
{
    if (!m_aside) {
        TGedcomLineBatch &batch = m_batches[0];
        batch.Clear();
        if (!m_finished)
            m_finished = !fill(batch);
        return batch.Size() > 0 ? &batch : nullptr;
    }
    std::unique_lock lock(m_mutex);
    m_returned = m_taken;
    if (m_readerWaits && m_filled - m_returned <= BatchCount - FreeToWake)
        m_readerGo.notify_one();
    if (m_filled == m_taken && !m_finished) {
        m_importWaits = true;
        m_importGo.wait(lock, [&] { return m_filled > m_taken || m_finished; });
        m_importWaits = false;
    }
    if (m_filled > m_taken)
        return &m_batches[m_taken++ % BatchCount];
    lock.unlock();
    m_task->Wait(); // its exception, if it failed
    return nullptr;
}
