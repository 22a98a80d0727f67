#include "fileformats/WzhIntegrity.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhItemReader.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

#include <zlib.h>

namespace
{

using TWzhNext = TWzhItemReader::Next;

qint64 wzhIntegrityNumber(QByteArrayView data, int at, int bytes)
{
    qint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[at + i]);
    return value;
}

/// Where the check section begins when the file ends with one, else -1.
qint64 wzhCheckSectionAt(QByteArrayView bytes)
{
    const qint64 at = bytes.size() - Wzh::CheckTailBytes;
    if (at < 0)
        return -1;
    const QByteArrayView tail = bytes.sliced(at);
    const bool shaped = quint8(tail[0]) == Wzh::SectionCheck && quint8(tail[1]) == Wzh::CheckValue &&
                        wzhIntegrityNumber(tail, 2, 2) == Wzh::CheckValueLength &&
                        quint8(tail[Wzh::CheckTailBytes - 2]) == Wzh::SectionEnd &&
                        quint8(tail[Wzh::CheckTailBytes - 1]) == Wzh::SectionFileEnd;
    return shaped ? at : -1;
}

/// Whether the check section at `at` holds the CRC given for the bytes before it, and their count.
bool wzhCheckValueMatches(QByteArrayView bytes, qint64 at, quint32 crc)
{
    const QByteArrayView value = bytes.sliced(at + 4, Wzh::CheckValueLength);
    return wzhIntegrityNumber(value, 4, 8) == at && quint32(wzhIntegrityNumber(value, 0, 4)) == crc;
}

/// A text item as the writer writes one: empty, or ending with its zero byte.
bool wzhEndsAsText(QByteArrayView data)
{
    return data.isEmpty() || data.back() == '\0';
}

/// A tag or xref: a text that holds no zero byte before its own (an empty tag has none at all).
bool wzhIsName(QByteArrayView data)
{
    return data.isEmpty() || (data.back() == '\0' && !data.chopped(1).contains('\0'));
}

bool wzhIsRelationCode(quint8 code)
{
    return (code >= Wzh::FatherName && code <= Wzh::ChildName) || code == Wzh::SexCode ||
           (code >= Wzh::FatherRef && code <= Wzh::ChildRef);
}

/// Codes whose items hold one text (fixed fields and the names of relatives).
bool wzhIsTextCode(quint8 code)
{
    return (code >= Wzh::Surname && code <= Wzh::BurialPlace) || (code >= Wzh::Note && code <= Wzh::UniqueId) ||
           (code >= Wzh::PictureFile && code <= Wzh::MediaLink) || code == Wzh::ChangeDate ||
           code == Wzh::ChangeTime;
}

/// The walk over the sections of a file of this program's versions.
class TWzhWholeness
{
public:
    TWzhWholeness(QByteArrayView bytes, quint16 version, qint64 checkAt)
        : m_reader(bytes), m_nodeFormat(version >= Wzh::FirstNodeTreeVersion), m_checkAt(checkAt)
    {
        m_reader.Seek(FirstWzhSectionOffset);
    }

    bool Run() { return RunUpTo(m_reader.Size()) && Result(); }

    /// Walks the sections that begin before the position; false once the walk failed.
    bool RunUpTo(qint64 position)
    {
        while (!m_done && m_reader.Pos() < position) {
            quint8 kind = 0;
            if (!m_reader.ReadByte(kind))
                return finish(false);
            if (kind == Wzh::SectionFileEnd)
                return finish(m_reader.AtEnd() && (m_count < 0 || m_count == m_personSections) &&
                              (!m_checkPromised || m_checkAt >= 0));
            if (m_first != (kind == Wzh::SectionHeader))
                return finish(false);
            m_first = false;
            if (!section(kind))
                return finish(false);
        }
        return !m_done || m_whole;
    }

    /// Whether the walk came to the end byte with the file whole.
    bool Result() const { return m_done && m_whole; }

    qint64 Pos() const { return m_reader.Pos(); }
    /// Whether the walk has passed the header and found nothing wrong so far.
    bool PastHeader() const { return !m_first && !m_done; }

    /// The walk from the section at `from` on, knowing what this one knows of the file (its
    /// person count), counting the person sections it meets by itself.
    TWzhWholeness From(qint64 from) const
    {
        TWzhWholeness part = *this;
        part.m_reader.Seek(from);
        part.m_personSections = 0;
        return part;
    }
    /// Goes on where the part stopped, with what it found.
    void Join(const TWzhWholeness &part)
    {
        m_reader.Seek(part.m_reader.Pos());
        m_personSections += part.m_personSections;
        m_done = part.m_done;
        m_whole = part.m_whole;
    }

private:
    bool finish(bool whole)
    {
        m_done = true;
        m_whole = whole;
        return whole;
    }

    bool section(quint8 kind)
    {
        switch (kind) {
        case Wzh::SectionHeader:
            return header();
        case Wzh::SectionPerson:
            ++m_personSections;
            if (!m_nodeFormat)
                return codesOnly() && codesOnly();
            return nodes(true);
        case Wzh::SectionRecord:
            return m_nodeFormat ? nodes(false) : codesOnly();
        default:
            // The check section, whose value was compared before.
            if (kind == Wzh::SectionCheck && m_reader.Pos() - 1 == m_checkAt) {
                m_reader.Seek(m_checkAt + Wzh::CheckTailBytes - 1);
                return true;
            }
            return unknownSection();
        }
    }

    /// A section of a kind no version of this program writes is skipped, unless it starts as a
    /// record does: then it is a record or person section whose first byte was damaged.
    bool unknownSection()
    {
        TWzhItemReader ahead = m_reader;
        TWzhItem item;
        if (ahead.NextItem(item) == TWzhNext::Item && item.code == Wzh::NodeLevel)
            return false;
        return codesOnly();
    }

    /// Items with codes of items, up to the section's end.
    bool codesOnly()
    {
        TWzhItem item;
        for (;;) {
            const TWzhNext next = m_reader.NextItem(item);
            if (next != TWzhNext::Item)
                return next == TWzhNext::SectionEnd;
            if (item.code < Wzh::Surname)
                return false;
        }
    }

    bool header()
    {
        TWzhItem item;
        for (;;) {
            const TWzhNext next = m_reader.NextItem(item);
            if (next != TWzhNext::Item)
                return next == TWzhNext::SectionEnd;
            if (!headerItem(item))
                return false;
        }
    }

    bool headerItem(const TWzhItem &item)
    {
        const qsizetype n = item.data.size();
        switch (item.code) {
        case Wzh::PersonCount:
            if (m_count >= 0 || (n != 2 && n != 4))
                return false;
            m_count = ReadWzhCount(item.data);
            m_wide = m_count > Wzh::MaxNarrowPersons;
            return m_count >= 0;
        case Wzh::CodePage:
        case Wzh::StartMode:
            return n == 2;
        case Wzh::StartPersonRef:
        case Wzh::ColourPersonRef:
            return n == 2 || n == 4;
        case Wzh::DateSeparator:
        case Wzh::WriteProtect:
            return n == 1;
        case Wzh::CheckValueWritten:
            m_checkPromised = true;
            return n == 1;
        case Wzh::Copyright:
        case Wzh::Creator:
        case Wzh::SubmitterText:
        case Wzh::ShortDateFormat:
        case Wzh::OrigIds:
        case Wzh::OrigNames:
        case Wzh::OrigVersions:
        case Wzh::HeaderNote:
        case Wzh::SubmitterPhone:
        case Wzh::SubmitterEmail:
        case Wzh::Continuation:
            return wzhEndsAsText(item.data);
        default:
            // Items of the other sections never stand here; codes no version uses are skipped.
            return !m_nodeFormat || item.code > Wzh::VerbatimValue;
        }
    }

    /// A person reference as the writer writes one: of the file's width, naming a person of it.
    bool isPersonRef(QByteArrayView data) const
    {
        if (data.size() != (m_wide ? 4 : 2))
            return false;
        const qint64 number = ReadWzhCount(data);
        return number >= 0 && (m_wide || number != Wzh::NoPersonNarrow) && (m_count < 0 || number < m_count);
    }

    /// The node items of a record, then in a person section its relations.
    bool nodes(bool person)
    {
        TWzhItem item;
        int level = -1;       // of the last node made, -1 before the record node
        int nextLevel = -1;   // of a level item waiting for its tag
        int expected[2] = {}; // codes of value items announced by 195 or 196, in turn
        int waiting = 0;
        bool relations = false;
        bool xrefDue = false;
        QByteArrayView rootTag;
        for (;;) {
            const TWzhNext next = m_reader.NextItem(item);
            if (next != TWzhNext::Item)
                return next == TWzhNext::SectionEnd && level >= 0 && nextLevel < 0 && waiting == 0 && !xrefDue;
            const quint8 code = item.code;
            const QByteArrayView d = item.data;
            if (code < Wzh::Surname)
                return false;
            if (waiting > 0) {
                if (code != expected[2 - waiting] || !wzhEndsAsText(d))
                    return false;
                --waiting;
                continue;
            }
            if (nextLevel >= 0 && code != Wzh::NodeTag)
                return false;
            if (xrefDue && code != Wzh::NodeXref)
                return false;
            // The record node comes first, the relations last.
            if ((level < 0 && code != Wzh::NodeLevel && code != Wzh::NodeTag) ||
                (relations && code >= Wzh::NodeLevel && code <= Wzh::VerbatimValue))
                return false;
            switch (code) {
            case Wzh::NodeLevel:
                if (d.size() != 1)
                    return false;
                nextLevel = quint8(d[0]);
                if (level < 0 ? nextLevel != 0 : (nextLevel < 1 || nextLevel > level + 1))
                    return false;
                break;
            case Wzh::NodeTag:
                if (nextLevel < 0 || !wzhIsName(d))
                    return false;
                // Only records with an xref are written in record sections.
                if (level < 0) {
                    xrefDue = !person;
                    rootTag = d;
                }
                level = std::exchange(nextLevel, -1);
                break;
            case Wzh::NodeXref:
                // The header record alone has the xref HEAD.
                if (level != 0 || !wzhIsName(d) || (d == QByteArrayView("HEAD", 5)) != (rootTag == QByteArrayView("HEAD", 5)))
                    return false;
                xrefDue = false;
                break;
            case Wzh::NodeValue:
            case Wzh::Continuation:
                if (!wzhEndsAsText(d))
                    return false;
                break;
            case Wzh::CodedValue:
                if (d.size() != 1)
                    return false;
                expected[1] = quint8(d[0]);
                waiting = 1;
                break;
            case Wzh::MediaValue:
                if (d.size() != 2)
                    return false;
                expected[0] = quint8(d[1]);
                expected[1] = quint8(d[0]);
                waiting = 2;
                break;
            case Wzh::VerbatimValue:
                if (!d.isEmpty())
                    return false;
                break;
            default:
                if (!otherItem(code, d, person, relations))
                    return false;
                break;
            }
        }
    }

    /// A fixed-field item: bare texts among the nodes, and after them a person's relations.
    bool otherItem(quint8 code, QByteArrayView d, bool person, bool &relations) const
    {
        if (wzhIsRelationCode(code)) {
            if (!person)
                return false;
            relations = true;
            if (code == Wzh::SexCode)
                return d.size() == 2;
            if (code >= Wzh::FatherRef)
                return isPersonRef(d);
            return wzhEndsAsText(d);
        }
        if (wzhIsTextCode(code))
            return wzhEndsAsText(d);
        return true; // a code no version knows: skipped
    }

    TWzhItemReader m_reader;
    bool m_nodeFormat;
    qint64 m_checkAt;
    bool m_first = true;
    bool m_done = false;
    bool m_whole = false;
    bool m_checkPromised = false; // the header says a check section ends the file
    qint64 m_count = -1; // item 204, -1 while none was met
    bool m_wide = false;
    qint64 m_personSections = 0;
};

} // namespace

quint32 WzhCrc32(quint32 crc, QByteArrayView bytes)
{
    return quint32(crc32_z(uLong(crc), reinterpret_cast<const Bytef *>(bytes.data()), size_t(bytes.size())));
}

namespace
{

quint32 wzhCrc32Combine(quint32 before, quint32 after, qint64 afterLength)
{
    return quint32(crc32_combine(uLong(before), uLong(after), z_off_t(afterLength)));
}

TWzhWholenessCheck::TReadObserver &wzhReadObserver()
{
    static TWzhWholenessCheck::TReadObserver observer;
    return observer;
}

void wzhObserveRead(bool crc, qint64 from, qint64 to)
{
    if (to > from && wzhReadObserver())
        wzhReadObserver()(crc, from, to);
}

} // namespace

void AppendWzhCheckSection(QByteArray &out, quint32 crc, qint64 covered)
{
    const auto number = [&out](quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    out += char(Wzh::SectionCheck);
    out += char(Wzh::CheckValue);
    number(Wzh::CheckValueLength, 2);
    number(crc, 4);
    number(quint64(covered), 8);
    out += char(Wzh::SectionEnd);
}

bool WzhHasCheckValue(QByteArrayView bytes)
{
    return wzhCheckSectionAt(bytes) >= 0;
}

bool WzhBytesAreWhole(QByteArrayView bytes)
{
    TWzhWholenessCheck check(bytes);
    return check.Finish();
}

struct TWzhWholenessCheck::Walk : TWzhWholeness {
    using TWzhWholeness::TWzhWholeness;
    explicit Walk(const TWzhWholeness &walk) : TWzhWholeness(walk) {}
};

TWzhWholenessCheck::TWzhWholenessCheck(QByteArrayView bytes)
    : TWzhWholenessCheck(bytes, wzhCheckSectionAt(bytes))
{
    const TWzhLayout signature = ReadWzhSignature(bytes);
    if (signature.version <= Wzh::FormatVersion)
        m_walk = std::make_unique<Walk>(bytes, signature.version, m_checkAt);
}

TWzhWholenessCheck::TWzhWholenessCheck(QByteArrayView bytes, qint64 checkAt)
    : m_bytes(bytes), m_checkAt(checkAt)
{
}

TWzhWholenessCheck::~TWzhWholenessCheck() = default;

void TWzhWholenessCheck::Advance(qint64 position)
{
    position = std::min(position, m_bytes.size());
    // The check value covers the bytes before the check section.
    const qint64 covered = m_checkAt >= 0 ? std::min(position, m_checkAt) : -1;
    if (covered > m_crcAt) {
        wzhObserveRead(true, m_crcAt, covered);
        m_crc = WzhCrc32(m_crc, m_bytes.sliced(m_crcAt, covered - m_crcAt));
        m_crcAt = covered;
    }
    if (m_walk && m_walkWhole) {
        const qint64 from = m_walk->Pos();
        m_walkWhole = m_walk->RunUpTo(position);
        wzhObserveRead(false, from, m_walk->Pos());
    }
}

bool TWzhWholenessCheck::Finish()
{
    Advance(m_bytes.size());
    if (m_checkAt >= 0 && !wzhCheckValueMatches(m_bytes, m_checkAt, m_crc))
        return false;
    return !m_walk || (m_walkWhole && m_walk->Result());
}

std::unique_ptr<TWzhWholenessCheck> TWzhWholenessCheck::Part(qint64 from)
{
    if (from < 0 || from > m_bytes.size() ||
        (m_walk && !(m_walkWhole && m_walk->PastHeader() && m_walk->Pos() <= from)))
        return nullptr;
    std::unique_ptr<TWzhWholenessCheck> part(new TWzhWholenessCheck(m_bytes, m_checkAt));
    part->m_from = part->m_crcAt = from;
    if (m_walk)
        part->m_walk = std::make_unique<Walk>(m_walk->From(from));
    return part;
}

bool TWzhWholenessCheck::Join(const TWzhWholenessCheck &part)
{
    const qint64 from = part.m_from;
    Advance(from);
    // The check value covers the bytes before the check section only.
    const bool crcPart = m_checkAt >= 0 && from < m_checkAt;
    const bool walkPart = m_walk && m_walkWhole;
    if ((crcPart && m_crcAt != from) ||
        (walkPart && (!part.m_walk || !m_walk->PastHeader() || m_walk->Pos() != from)))
        return false;
    if (crcPart && part.m_crcAt > from) {
        m_crc = wzhCrc32Combine(m_crc, part.m_crc, part.m_crcAt - from);
        m_crcAt = part.m_crcAt;
    }
    if (walkPart) {
        m_walk->Join(*part.m_walk);
        m_walkWhole = part.m_walkWhole;
    }
    return true;
}

void TWzhWholenessCheck::SetReadObserver(TReadObserver observer)
{
    wzhReadObserver() = std::move(observer);
}
