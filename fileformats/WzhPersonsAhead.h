// The later person sections of a large own family file read on a second core while the
// open reads the earlier ones: the persons come back unlisted, in file order, for the open
// to chain and list as if it had read them itself.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <memory>
#include <vector>

class TOpenFamily;
class TPerson;
class TSecondCoreTask;
class TWzhPassedPages;
class TWzhWholenessCheck;
struct TWzhReadContext;

class TWzhPersonsAhead
{
public:
    /// When a read splits its persons: after this many persons are read, of a file that
    /// announces at least minimumPersons, the later part of the rest goes to the second core,
    /// and so again after each part while at least this many persons are left.
    struct TTuning {
        int startAfter = 4096;
        qint64 minimumPersons = 50000;
        /// Share of the persons left that the second core starts at the end of. It reads until
        /// the open arrives at its first section, which goes on from where it stopped.
        double share = 0.5;
        /// Where the search for that section starts instead of the guess (tests), -1: guessed.
        qint64 searchFrom = -1;
    };
    static TTuning &Tuning();

    /// Whether a read of this context may split: an open (no addition) of a file of the node
    /// format announcing enough persons, on a machine with a second core.
    static bool Worth(const TWzhReadContext &ctx);
    /// Offset (after its section byte) of the first person section the writer began at or
    /// after `from`, -1 when none. The bytes before it may hold the same bytes by chance: the
    /// reader takes the persons read from there only when its own read arrives there.
    static qint64 FindPersonSection(QByteArrayView bytes, qint64 from);

    /// Starts reading the person sections from the one at `start` (as FindPersonSection gives)
    /// up to the next section of another kind or the end of the bytes. pages: of a mapped file,
    /// else null; the pages from `start` on are handed back as the reading passes them.
    /// check: the test of wholeness of the bytes from `start` on (TWzhWholenessCheck::Part) or
    /// null; it goes over each page before the page is handed back.
    TWzhPersonsAhead(const TWzhReadContext &ctx, qint64 start, const TWzhPassedPages *pages,
                     std::unique_ptr<TWzhWholenessCheck> check = nullptr);
    /// Stops the reading after the person it reads now; the persons not taken are freed.
    ~TWzhPersonsAhead();
    TWzhPersonsAhead(const TWzhPersonsAhead &) = delete;
    TWzhPersonsAhead &operator=(const TWzhPersonsAhead &) = delete;

    qint64 Start() const { return m_start; }

    struct TRead {
        TPerson *person = nullptr; ///< owned here until the taker clears it
        QByteArray xref;
        int relations = 0; ///< TWzhNodeSectionReader::Relations of its section
    };
    /// Stops the reading after the person it reads now and gives its persons in file order (the
    /// last one's section may be cut short by the end of the bytes); an exception of the reading
    /// comes out here. The taker clears each person it takes over. continueAt: where the reading
    /// stopped, at the section byte after them, or the end of the bytes.
    std::vector<TRead> &Stop(qint64 &continueAt);
    /// The test of wholeness given, after Stop up to where the reading stopped; null without.
    const TWzhWholenessCheck *Check() const { return m_check.get(); }

private:
    void read(TWzhReadContext &own, const uchar *mappedBase);

    qint64 m_start;
    TOpenFamily *m_family = nullptr; ///< the family read into
    qint64 m_continueAt = -1;
    std::atomic<bool> m_stop{false};
    std::vector<TRead> m_read;
    std::unique_ptr<TWzhWholenessCheck> m_check;
    std::unique_ptr<TSecondCoreTask> m_task; // last: it reads into the members above
};
