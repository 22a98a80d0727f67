// Whether the bytes of an own family file are whole: the check value a save puts before the end
// byte, and what every file states of itself (the sections it may hold, items that end where
// their kind says, node items in their order, the header's person count against the person
// sections, person references within that count). A damaged file is refused as a truncated
// one is, rather than opened in part.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Wzh
{
/// The section a save writes last, before the end byte: older readers skip it as a section of
/// a kind they do not know. It holds one item CheckValue of CheckValueLength bytes: the CRC-32
/// of every byte before the section byte (4 bytes), then their number (8 bytes), little-endian.
inline constexpr quint8 SectionCheck = 5;
/// The header item (one byte, 1) by which a save says that its file ends with the check section,
/// so that a file that says so and has none is damaged; files of older saves have neither.
inline constexpr quint8 CheckValueWritten = 219;
inline constexpr quint8 CheckValue = 230;
inline constexpr int CheckValueLength = 12;
/// Section byte, item code, length, data, section end and file end.
inline constexpr int CheckTailBytes = 1 + 3 + CheckValueLength + 1 + 1;
} // namespace Wzh

/// Whether the file ends with a check section (whose value WzhBytesAreWhole compares).
bool WzhHasCheckValue(QByteArrayView bytes);

/// The CRC-32 of the bytes continued from crc (0 for a start), as zlib computes it.
quint32 WzhCrc32(quint32 crc, QByteArrayView bytes);

/// The bytes of the check section for the bytes before it (crc over them, their count).
void AppendWzhCheckSection(QByteArray &out, quint32 crc, qint64 covered);

/// Whether an own family file (its signature already found good) is whole as far as its bytes
/// can tell: true for a file a save wrote and nothing changed since. A file of a newer version
/// is only held to its check value, as its items may be others than this program knows.
bool WzhBytesAreWhole(QByteArrayView bytes);

/// The same test taken in steps as a read passes over the bytes, so that each byte is read
/// while it is at hand: Advance(position) covers the bytes before the position (the
/// sections that begin before it), Finish the rest and gives the answer.
class TWzhWholenessCheck
{
public:
    explicit TWzhWholenessCheck(QByteArrayView bytes);
    ~TWzhWholenessCheck();
    TWzhWholenessCheck(const TWzhWholenessCheck &) = delete;
    TWzhWholenessCheck &operator=(const TWzhWholenessCheck &) = delete;

    void Advance(qint64 position);
    bool Finish();

    /// A test of the bytes from a section's start on, for a reader ahead of this test's to take
    /// while it reads them (on another thread); this test then takes over what it covered with
    /// Join. Null when this test found the file damaged already or has not passed the header.
    std::unique_ptr<TWzhWholenessCheck> Part(qint64 from);
    /// Covers the bytes up to where the part began and takes over what the part covered after
    /// them: true; false when this test does not come to that place as a section's start (the
    /// bytes do not hold what they seemed to), and it then goes over the part's bytes itself.
    bool Join(const TWzhWholenessCheck &part);

    /// Told of every span of bytes a test reads, for the check value (crc) and for the walk
    /// over the sections; on the thread that reads. For tests; empty: nobody is told.
    using TReadObserver = std::function<void(bool crc, qint64 from, qint64 to)>;
    static void SetReadObserver(TReadObserver observer);

private:
    TWzhWholenessCheck(QByteArrayView bytes, qint64 checkAt);

    struct Walk;
    QByteArrayView m_bytes;
    qint64 m_checkAt;
    qint64 m_from = 0; // where the bytes the test covers begin (a part's start)
    quint32 m_crc = 0;
    qint64 m_crcAt = 0;
    std::unique_ptr<Walk> m_walk; // of a file of this program's versions
    bool m_walkWhole = true;
};
