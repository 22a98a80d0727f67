#include "fileformats/WzhPersonsAhead.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"
#include "fileformats/WzhNodeSection.h"
#include "fileformats/WzhPassedPages.h"
#include "fileformats/WzhReadContext.h"
#include "foundation/SecondCore.h"
#include "model/OpenFamily.h"
#include "model/Person.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{

// The end of a section, a person section's byte and the start of its record as the writer
// writes it: the level item with 0, then the tag item with "INDI" and its zero byte.
constexpr char PersonSectionStart[] = {
    char(Wzh::SectionEnd), char(Wzh::SectionPerson), char(Wzh::NodeLevel), 1, 0, 0,
    char(Wzh::NodeTag),    5, 0, 'I', 'N', 'D', 'I', 0};

} // namespace

TWzhPersonsAhead::TTuning &TWzhPersonsAhead::Tuning()
{
    static TTuning tuning;
    return tuning;
}

bool TWzhPersonsAhead::Worth(const TWzhReadContext &ctx)
{
    return !ctx.merge && !ctx.OldFormat() && ctx.personCount >= Tuning().minimumPersons && SecondCoreAtHand();
}

qint64 TWzhPersonsAhead::FindPersonSection(QByteArrayView bytes, qint64 from)
{
    if (from < 0 || from >= bytes.size())
        return -1;
    const QByteArrayView pattern(PersonSectionStart, sizeof(PersonSectionStart));
    const qsizetype at = bytes.indexOf(pattern, from);
    return at < 0 ? -1 : at + 2;
}

TWzhPersonsAhead::TWzhPersonsAhead(const TWzhReadContext &ctx, qint64 start, const TWzhPassedPages *pages,
                                   std::unique_ptr<TWzhWholenessCheck> check)
    : m_start(start), m_check(std::move(check))
{
    auto own = std::make_shared<TWzhReadContext>();
    own->reader = ctx.reader;
    own->reader.Seek(start);
    own->decoder = ctx.decoder;
    own->version = ctx.version;
    own->personCount = ctx.personCount;
    const uchar *base = pages ? pages->Base() : nullptr;
    own->family = ctx.family;
    m_family = ctx.family;
    m_task = std::make_unique<TSecondCoreTask>([this, own, base] {
        read(*own, base);
    });
}

TWzhPersonsAhead::~TWzhPersonsAhead()
{
    m_stop.store(true, std::memory_order_relaxed);
    try {
        m_task->Wait();
    } catch (...) {
        // the persons read so far are freed below all the same
    }
    // Nobody else knows them: they leave without unlisting anything.
    const TWholeFileFreeing freeing(*m_family);
    for (TRead &read : m_read)
        delete read.person;
}

std::vector<TWzhPersonsAhead::TRead> &TWzhPersonsAhead::Stop(qint64 &continueAt)
{
    m_stop.store(true, std::memory_order_relaxed);
    m_task->Wait();
    continueAt = m_continueAt;
    return m_read;
}

void TWzhPersonsAhead::read(TWzhReadContext &own, const uchar *mappedBase)
{
    TWzhItemReader &reader = own.reader;
    std::optional<TWzhPassedPages> pages;
    if (mappedBase)
        pages.emplace(mappedBase, reader.Size(), m_start);
    if (pages && m_check)
        pages->SetPassHook([check = m_check.get()](qint64 at) { check->Advance(at); });
    // About as many persons as the main read has before it.
    m_read.reserve(std::size_t(std::max<qint64>(own.personCount, 0) / 2 + 1));
    for (;;) {
        if (pages)
            pages->Before(reader.Pos());
        reader.PrefetchAhead();
        TRead &read = m_read.emplace_back();
        read.person = new TPerson(TPerson::TDetached{});
        TWzhNodeSectionReader section(own, read.person->GetIndiNode());
        section.Read(read.xref);
        read.relations = section.Relations();
        const qint64 at = reader.Pos();
        quint8 kind = 0;
        if (m_stop.load(std::memory_order_relaxed) || !reader.ReadByte(kind) || kind != Wzh::SectionPerson) {
            m_continueAt = at;
            // The bytes read since the last pages were handed back, while they are at hand.
            if (m_check)
                m_check->Advance(at);
            return;
        }
    }
}
