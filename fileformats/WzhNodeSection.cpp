#include "fileformats/WzhNodeSection.h"

#include "fileformats/WzhMediaPaths.h"
#include "fileformats/WzhReadContext.h"
#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/RecordList.h"
#include "model/UniqueIds.h"
#include "model/VerbatimValues.h"
#include "model/XrefSets.h"

#include <utility>

void AddWzhRinIfMissing(TMyData *indi, const QByteArray &xref)
{
    if (indi->FindChild("RIN"))
        return;
    auto *rin = new TMyData;
    rin->SetTag("RIN");
    rin->SetValue(QStringLiteral("WH:") + StripXrefAts(WzhBytesToWide(xref)));
    indi->InsertChild(0, rin);
}

TWzhNodeSectionReader::TWzhNodeSectionReader(TWzhReadContext &ctx, TMyData *record, const TRecordList *listedIn)
    : m_ctx(ctx), m_record(record), m_current(record), m_listedIn(listedIn)
{
}

bool TWzhNodeSectionReader::Read(QByteArray &xrefOut)
{
    const bool complete = readItems(xrefOut);
    // A person's record number made from its xref stands first, unless the
    // section brought one of its own.
    if (m_rinFromXref && m_record->GetTag() == "INDI")
        AddWzhRinIfMissing(m_record, xrefOut);
    // The list took room for several lines ahead: it gives back what they did not fill.
    m_record->FitChildList();
    return complete;
}

bool TWzhNodeSectionReader::readItems(QByteArray &xrefOut)
{
    // The reader works on a copy of its own, whose position the compiler may keep in a
    // register (the context's may change with any byte written), and hands it back at the end.
    struct THandBack {
        TWzhItemReader &to;
        TWzhItemReader reader;
        ~THandBack() { to = reader; }
    } own{m_ctx.reader, m_ctx.reader};
    TWzhItemReader &reader = own.reader;
    TWzhItem item;
    for (;;) {
        const auto next = reader.NextItem(item);
        if (next != TWzhItemReader::Next::Item) {
            flush();
            return next == TWzhItemReader::Next::SectionEnd;
        }
        switch (item.code) {
        case Wzh::NodeLevel:
            flush();
            m_level = item.data.isEmpty() ? 0 : quint8(item.data[0]);
            while (m_current->GetParent() && m_level < m_current->GetLevel())
                m_current = m_current->GetParent();
            break;
        case Wzh::NodeTag:
            flush();
            newNode(WzhTagNumber(item.data, m_ctx.decoder));
            break;
        case Wzh::NodeXref:
            flush();
            setXref(m_ctx.decoder.Bytes(item.data), xrefOut);
            break;
        case Wzh::NodeValue:
            takeValue(item.data);
            break;
        case Wzh::CodedValue: {
            const quint8 fieldCode = item.data.isEmpty() ? 0 : quint8(item.data[0]);
            const auto after = reader.NextItem(item);
            if (after != TWzhItemReader::Next::Item) {
                flush();
                return after == TWzhItemReader::Next::SectionEnd;
            }
            if (item.code == fieldCode)
                takeValue(item.data);
            break;
        }
        case Wzh::MediaValue: {
            const quint8 secondCode = item.data.size() > 0 ? quint8(item.data[0]) : 0;
            const quint8 firstCode = item.data.size() > 1 ? quint8(item.data[1]) : 0;
            for (int part = 0; part < 2; ++part) {
                const auto after = reader.NextItem(item);
                if (after != TWzhItemReader::Next::Item) {
                    flush();
                    return after == TWzhItemReader::Next::SectionEnd;
                }
                if (part == 0 && item.code == firstCode) {
                    setValue(m_ctx.Text(item.data));
                } else if (part == 1 && item.code == secondCode) {
                    const QString text = m_ctx.Text(item.data);
                    const QString name = pendingValue();
                    setValue(firstCode == Wzh::PictureFile ? JoinMediaFolderAndName(text, name)
                                                           : name + text);
                }
            }
            break;
        }
        case Wzh::Continuation:
            appendValue(m_ctx.decoder.ValueText(item.data));
            break;
        case Wzh::VerbatimValue:
            if (m_pendingNode == m_current)
                m_pendingVerbatim = true;
            break;
        default:
            // A sibling is named also when the parents' family is not in the file (a file of
            // marked persons whose parents are not marked): it says nothing of a family read.
            if (item.code == Wzh::FatherRef || item.code == Wzh::MotherRef)
                m_relations |= ParentRefs;
            else if (item.code == Wzh::PartnerRef || item.code == Wzh::ChildRef)
                m_relations |= OwnFamilyRefs;
            break;
        }
    }
}

void TWzhNodeSectionReader::newNode(TagId tag)
{
    if (m_level == 1 && !m_uidSeen && TagFoldId(tag) == KnownTag::_UID) {
        m_uidSeen = true;
        m_record->DeleteAt("_UID");
    }
    const int currentLevel = m_current->GetLevel();
    TMyData *node = nullptr;
    if (m_level <= currentLevel) {
        if (TMyData *parent = m_current->GetParent()) {
            node = parent->AddChildById(tag);
        } else {
            m_current->SetTagId(tag);
            node = m_current;
        }
    } else {
        if (TagFoldId(tag) == KnownTag::RIN)
            node = m_current->FindChildById(KnownTag::RIN);
        if (!node)
            node = m_current->AddChildById(tag);
    }
    m_current = node;
}

void TWzhNodeSectionReader::setXref(const QByteArray &bytes, QByteArray &xrefOut)
{
    const QByteArray xref = bytes.trimmed();
    // An xref only ever names the record, wherever the item stands.
    xrefOut = xref;
    // The record is listed once its section is read: its hash slot is fetched meanwhile.
    if (m_listedIn)
        m_listedIn->PrefetchSlot(xref);
    if (!m_record->FindChild("RIN"))
        m_rinFromXref = true;
}

QString TWzhNodeSectionReader::pendingValue() const
{
    if (m_pendingNode != m_current)
        return m_current->GetValue();
    return m_pendingIsLatin1 ? QString::fromLatin1(m_pendingLatin1) : m_pending;
}

void TWzhNodeSectionReader::takeValue(QByteArrayView data)
{
    if (m_pendingNode && m_pendingNode != m_current)
        flush();
    m_pendingNode = m_current;
    m_pendingIsLatin1 = !m_ctx.merge && WzhAsciiValueItemText(data, m_pendingLatin1);
    if (!m_pendingIsLatin1)
        m_ctx.decoder.ValueTextInto(data, m_pending);
}

void TWzhNodeSectionReader::setValue(const QString &value)
{
    if (m_pendingNode && m_pendingNode != m_current)
        flush();
    m_pendingNode = m_current;
    m_pendingIsLatin1 = false;
    m_pending = value;
}

void TWzhNodeSectionReader::appendValue(const QString &text)
{
    if (m_pendingNode != m_current)
        setValue(m_current->GetValue());
    else if (m_pendingIsLatin1)
        setValue(QString::fromLatin1(m_pendingLatin1));
    m_pending += text;
}

void TWzhNodeSectionReader::flush()
{
    if (!m_pendingNode)
        return;
    if (m_pendingIsLatin1)
        m_pendingNode->SetLatin1Value(m_pendingLatin1);
    else
        m_pendingNode->SetValue(m_ctx.merge ? PadXref(m_pending, m_ctx.xrefPrefix) : m_pending);
    if (std::exchange(m_pendingVerbatim, false))
        MarkVerbatimValue(m_pendingNode);
    m_pendingNode = nullptr;
    m_pendingIsLatin1 = false;
    m_pending.resize(0); // keeps the buffer for the next value
}
