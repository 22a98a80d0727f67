#include "model/GedcomRecordWriter.h"

#include "foundation/AppFolders.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/MediaFolders.h"
#include "model/AllData.h"
#include "model/GedcomLineWriter.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/ShownDates.h"
#include "model/RecordList.h"
#include "model/TagTable.h"
#include "model/VerbatimValues.h"
#include "model/XrefSets.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace
{

constexpr qsizetype FlushSize = 1 << 16;

bool isAbsoluteFolder(const QString &folder)
{
    return (folder.size() >= 3 && folder[1] == u':') || folder.startsWith(u'/') || folder.startsWith(u'\\');
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(LocalMediaPath(path));
}

QString lowerExtension(const QString &value)
{
    const QString name = ExtractNamePart(value);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// The child to write first: the file of a media link held in place (an OBJE below a record
// without a pointer) goes in front of its other lines, as the own family file keeps it, so that
// both files give the same GEDCOM; -1 when the stored order stands.
int fileFirst(const TMyData *node)
{
    if (!node->GetParent() || TagFoldId(node->GetTagId()) != KnownTag::OBJE || node->ValueIsXref())
        return -1;
    const int file = node->IndexOfChildTag("FILE");
    return file > 0 ? file : -1;
}

// The program's own tags that hold a value the user gives (call name, married name, godparents,
// a picture's date, its other path and its category): without the value the line is left out.
bool isOwnValueTag(TagId id)
{
    static const TagId tags[] = {InternTag("_RUFNAME"), InternTag("_MARNM"), InternTag("_DATE"),
                                 KnownTag::_GODP,       KnownTag::_ALTPATH, InternTag("_CTYP")};
    return std::find(std::begin(tags), std::end(tags), id) != std::end(tags);
}

TagId ShortTitleTag()
{
    static const TagId abbr = InternTag("ABBR");
    return abbr;
}

} // namespace

bool RecordLineHoldsNoText(QByteArrayView type)
{
    for (const char *plain : {"INDI", "FAM", "SOUR", "REPO", "OBJE", "SUBM", "SUBN"}) {
        if (type == QByteArrayView(plain))
            return true;
    }
    return false;
}

TGedcomRecordTarget CurrentGedcomRecordTarget(const TOpenFamily &family, bool utf8)
{
    TGedcomRecordTarget target;
    target.Utf8 = utf8;
    target.TargetFileName = family.OperationFileName;
    target.FamilyFileName = family.FileName();
    target.SaveMediaFolder = QString::fromUtf8(family.ExportMediaFolder);
    const TAllData *db = family.Database;
    target.RelativeMediaPaths = db && db->RelativeMediaPaths;
    target.Dates = family.Dates.Context();
    return target;
}

TGedcomRecordWriter::TGedcomRecordWriter(QIODevice *file, TGedcomRecordTarget target)
    : m_file(file), m_writeBack(file), m_target(std::move(target)), m_targetFolder(ExtractFolderPart(m_target.TargetFileName)),
      m_dates(m_target.Dates)
{
    m_buffer.reserve(FlushSize + 4096);
}

TGedcomRecordWriter::~TGedcomRecordWriter()
{
    Flush();
}

void TGedcomRecordWriter::Flush()
{
    if (m_file && !m_buffer.isEmpty() && m_file->write(m_buffer) == m_buffer.size())
        m_writeBack.Written(m_buffer.size());
    m_buffer.clear();
}

void TGedcomRecordWriter::line(int level, QByteArrayView tag, const QString &value)
{
    AppendGedcomLine(m_buffer, level, tag, value, m_target.Utf8);
    if (m_buffer.size() >= FlushSize)
        Flush();
}

void TGedcomRecordWriter::valueLine(int level, QByteArrayView tag, const TMyData *node)
{
    // Most values are short ASCII text kept in 8 bits: written without a wide copy.
    const TNodeValue &value = node->RawValue();
    if (value.isLatin1() && AppendPlainGedcomLine(m_buffer, level, tag, value.latin1())) {
        if (m_buffer.size() >= FlushSize)
            Flush();
        return;
    }
    line(level, tag, node->GetValue());
}

void TGedcomRecordWriter::WriteNode(const TMyData *root)
{
    if (!root)
        return;
    int rootLevel = 0;
    for (const TMyData *p = root->GetParent(); p; p = p->GetParent())
        ++rootLevel;

    // A media record's file as seen from the target file, written in place of the stored path.
    if (!root->GetParent() && root->GetTag() == "OBJE" && !m_target.TargetFileName.isEmpty()) {
        const TMyData *fileNode = root->FindChild("FILE");
        const QString path = fileNode ? fileNode->GetValue() : QString();
        if (!path.isEmpty() && !IsUrl(path)) {
            const QString found = FindMediaFile(ExtractNamePart(path), ExtractFolderPart(path),
                                                fileNode->GetValueAt("_ALTPATH"), m_target.TargetFileName);
            if (!found.isEmpty() && found != path)
                m_fileOverrides.insert(fileNode, found);
        }
    }

    // Depth first with an explicit stack: deep data never exhausts the call stack.
    struct Step {
        const TMyData *node;
        int next;
        int level;
        int front; // child written first, -1 for none
        bool frontDone;
    };
    std::vector<Step> stack;
    const auto enter = [&](const TMyData *node, int level) {
        if (node->HasTag(KnownTag::_ALTPATH) && level > 0)
            return; // written by the FILE line's own rules, or not at all
        // GEDCOM has no deeper levels than 99, and a reader refuses a line below: deeper data
        // is written at level 99, its values kept, and counted for the one who saves.
        if (level > GedcomMaxLevel)
            ++m_linesMovedUp;
        writeOne(node, std::min(level, GedcomMaxLevel));
        if (node->GetChildCount() > 0) {
            const int front = fileFirst(node);
            stack.push_back({node, 0, level, front, front < 0});
        } else {
            closeNode(node, level);
        }
    };
    enter(root, rootLevel);
    while (!stack.empty()) {
        Step &top = stack.back();
        int index;
        if (!top.frontDone) {
            index = top.front;
            top.frontDone = true;
        } else {
            if (top.next == top.front)
                ++top.next;
            if (top.next >= top.node->GetChildCount()) {
                closeNode(top.node, top.level);
                stack.pop_back();
                continue;
            }
            index = top.next++;
        }
        const TMyData *child = top.node->GetChild(index);
        const int level = top.level + 1;
        if (child)
            enter(child, level); // may move the stack: top is not used after this
    }
    if (!root->GetParent())
        m_fileOverrides.clear();
}

// A record's xref in the file's character set; one of ASCII (the rule) is written as kept.
QByteArray TGedcomRecordWriter::recordXref(const QByteArray &xref) const
{
    for (const char c : xref) {
        if (uchar(c) >= 0x80) {
            const QString text = XrefText::TextOf(xref);
            return m_target.Utf8 ? text.toUtf8() : WideToAnsi(text);
        }
    }
    return xref;
}

void TGedcomRecordWriter::writeOne(const TMyData *node, int level)
{
    const QByteArray &tag = node->GetTag();
    const TMyData *parent = node->GetParent();
    if (!parent) {
        const QByteArray xref = recordXref(node->GetXref());
        if (xref.isEmpty()) {
            valueLine(0, tag, node);
        } else if (node->IsValueEmpty()) {
            if (!AppendPlainGedcomLine(m_buffer, 0, xref, QLatin1StringView(tag)))
                line(0, xref, QString::fromLatin1(tag));
        } else if (RecordLineHoldsNoText(tag)) {
            // A text that came to such a record (a continuation line of a damaged file) goes out
            // as the record's note: a reader would refuse the record with it.
            line(0, xref, QString::fromLatin1(tag));
            line(1, "NOTE", node->GetValue());
        } else {
            line(0, xref, JoinWithBlank(QString::fromLatin1(tag), node->GetValue()));
        }
        return;
    }
    const TagId id = node->GetTagId();
    if (id == KnownTag::NAME && !parent->GetParent() && parent->HasTag(KnownTag::INDI)) {
        // A name kept only in the value (no name parts) goes out as stored.
        const QString name = node->FormatNameGedcom();
        line(level, tag, name.isEmpty() ? node->GetValue() : name);
        return;
    }
    if (m_repairedDate && parent == m_repairedDate && node == parent->FindChild("TIME")) {
        line(level, tag, m_target.RepairedChangeTime);
        return;
    }
    if (level == 2 && isRepairedChangeDate(node)) {
        m_repairedDate = node;
        line(level, tag, m_target.RepairedChangeDate);
        return;
    }
    static const TagId OwnDateTag = InternTag("_DATE");
    if ((id == KnownTag::DATE || id == OwnDateTag) && !(node->IsValueEmpty() && node->GetChildCount() == 0)) {
        // A date kept as it was read goes out so; an unreadable date (also a change date) goes
        // out as a date phrase of what was found.
        if (IsVerbatimValue(node))
            valueLine(level, tag, node);
        else
            line(level, tag, m_dates.ToGedcom(node->GetValue()));
        return;
    }
    if (id == KnownTag::_UID) {
        valueLine(level, tag, node);
        return;
    }
    if (id == KnownTag::FILE) {
        WriteFileNode(node, level);
        return;
    }
    if (node->IsValueEmpty()) {
        // An empty line of another program's tag is a flag ("1 _PPEXCLUDE"): it is written too.
        // The program's own tags hold values, and one without a value says nothing.
        if (node->GetChildCount() > 0 || (tag.startsWith('_') && !isOwnValueTag(id)))
            line(level, tag, QString());
        return;
    }
    valueLine(level, tag, node);
    if (level == 1 && id == ShortTitleTag() && isSourceWithoutTitle(parent, node))
        valueLine(level, "TITL", node); // other programs show a source by its title
}

// A source record whose short title is its only title: no TITL line of it would be written.
bool TGedcomRecordWriter::isSourceWithoutTitle(const TMyData *record, const TMyData *abbr)
{
    if (record->GetParent() || !record->HasTag(KnownTag::SOUR) ||
        record->FindChildById(ShortTitleTag()) != abbr)
        return false;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        const TMyData *child = record->GetChild(i);
        if (child && child->HasTag(KnownTag::TITL) && (!child->IsValueEmpty() || child->GetChildCount() > 0))
            return false;
    }
    return true;
}

void TGedcomRecordWriter::closeNode(const TMyData *node, int level)
{
    if (node != m_repairedDate)
        return;
    m_repairedDate = nullptr;
    if (!node->FindChild("TIME") && level + 1 <= GedcomMaxLevel)
        line(level + 1, "TIME", m_target.RepairedChangeTime);
}

bool TGedcomRecordWriter::isRepairedChangeDate(const TMyData *node)
{
    if (m_target.RepairedChangeDate.isEmpty() || node->IsValueEmpty() ||
        !TagsEqualIgnoringCase(node->GetTagId(), KnownTag::DATE))
        return false;
    const TMyData *chan = node->GetParent();
    const TMyData *record = chan->GetParent();
    if (!record || record->GetParent() || !TagsEqualIgnoringCase(chan->GetTagId(), KnownTag::CHAN) ||
        record->FindChildById(KnownTag::CHAN) != chan ||
        chan->FindChildById(KnownTag::DATE) != node)
        return false;
    // Change dates repeat a lot (every record of one import has the same): the converter reads
    // each text once.
    return m_dates.ToGedcom(node->GetValue()).startsWith(u'(');
}

void TGedcomRecordWriter::WriteFileNode(const TMyData *fileNode, int level)
{
    if (!fileNode)
        return;
    const QString value = m_fileOverrides.value(fileNode, fileNode->GetValue());
    writeFileLine(fileNode, value, level);
}

void TGedcomRecordWriter::writeFileLine(const TMyData *fileNode, const QString &value, int level)
{
    const TMyData *parent = fileNode->GetParent();
    if (value.isEmpty() && fileNode->GetChildCount() == 0)
        return; // an empty leaf, like any other
    if (!parent || parent->GetTag() != "OBJE" || value.isEmpty()) {
        line(level, "FILE", value);
        return;
    }
    const bool hasForm = fileNode->FindChild("FORM") != nullptr;
    if (IsUrl(value)) {
        line(level, "FILE", value);
        if (!hasForm)
            line(level + 1, "FORM", QStringLiteral("html"));
        return;
    }

    QString name = ExtractNamePart(value);
    const QString folder = ExtractFolderPart(value);
    QString alt = fileNode->GetValueAt("_ALTPATH");
    bool relative = m_target.RelativeMediaPaths && !m_target.TargetFileName.isEmpty();
    QString outFolder;
    if (m_target.SaveMediaFolder.isEmpty()) {
        const QString found = FindMediaFile(name, folder, alt, m_target.FamilyFileName);
        outFolder = ExtractFolderPart(found);
        if (outFolder.isEmpty()) {
            outFolder = folder;
        } else {
            alt.clear();
            name = ExtractNamePart(found); // as spelled on disk, when found without regard to case
        }
        // A link read relative to the family file goes out relative to the file written: the
        // user's folder layout stays out of the file.
        if (!found.isEmpty() && IsRelativeMediaLink(value) && !m_target.TargetFileName.isEmpty())
            relative = true;
        if (relative) {
            outFolder = MakeRelativeMediaPath(m_targetFolder, outFolder);
            alt.clear();
        }
    } else {
        outFolder = m_target.SaveMediaFolder;
        alt = isAbsoluteFolder(outFolder) && !m_targetFolder.isEmpty()
                  ? MakeRelativeMediaPath(m_targetFolder, outFolder)
                  : QString();
    }

    line(level, "FILE", CombinePath(outFolder, name));
    if (!hasForm) {
        const QString ext = lowerExtension(value);
        line(level + 1, "FORM", ext.isEmpty() ? QStringLiteral("unknown") : ext);
    }

    QString rel;
    if (m_target.SaveMediaFolder.isEmpty() && !relative && !m_targetFolder.isEmpty()) {
        if (alt.isEmpty()) {
            if (!FindMediaFile(name, folder, outFolder, m_target.FamilyFileName).isEmpty())
                rel = MakeRelativeMediaPath(m_targetFolder, outFolder);
        } else {
            const QString candidate =
                CombinePath(CombinePath(ExtractFolderPart(m_target.FamilyFileName), alt), name);
            if (fileExists(candidate)) {
                outFolder = ExtractFolderPart(QFileInfo(LocalMediaPath(candidate)).absoluteFilePath());
                rel = MakeRelativeMediaPath(m_targetFolder, outFolder);
            }
        }
    }
    if (!rel.isEmpty() && rel != outFolder)
        line(level + 1, "_ALTPATH", rel);
    else if (!alt.isEmpty())
        line(level + 1, "_ALTPATH", alt);
}

int TGedcomRecordWriter::WriteRecords(const TAllData &db)
{
    return writeRecords(db, false);
}

int TGedcomRecordWriter::WriteRecordsInOutputOrder(const TAllData &db)
{
    return writeRecords(db, true);
}

int TGedcomRecordWriter::writeRecords(const TAllData &db, bool outputOrder)
{
    int written = 0;
    const auto step = ModelServices().ProgressStep;
    std::vector<int> order;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        if (!list)
            continue;
        const int count = list->Count();
        order.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            order[std::size_t(i)] = i;
        if (outputOrder && list->IsSorted()) {
            // The sorted order compares without regard to case; the output order puts shorter
            // xrefs first and compares equal lengths the same way, so grouping the sorted list
            // by length, keeping its order within a group, gives the output order.
            std::vector<int> starts;
            for (int i = 0; i < count; ++i) {
                const std::size_t length = std::size_t(list->XrefAt(i).size());
                if (starts.size() < length + 2)
                    starts.resize(length + 2, 0);
                ++starts[length + 1];
            }
            for (std::size_t k = 1; k < starts.size(); ++k)
                starts[k] += starts[k - 1];
            for (int i = 0; i < count; ++i)
                order[std::size_t(starts[std::size_t(list->XrefAt(i).size())]++)] = i;
        } else if (outputOrder) {
            std::stable_sort(order.begin(), order.end(), [list](int a, int b) {
                return XrefText::CompareXrefsForOutput(list->XrefAt(a), list->XrefAt(b)) < 0;
            });
        }
        for (const int i : order) {
            const TMyData *record = list->At(i);
            if (!record || record->GetTag() == "HEAD" || record->GetTag() == "TRLR")
                continue;
            WriteNode(record);
            ++written;
            if (step)
                step();
        }
    }
    Flush();
    return written;
}

// ---- the members of the data classes

namespace
{

// The target for records of the database, as its family writes them; records of no family are
// written with the dates of no family and no file names.
TGedcomRecordTarget targetOf(const TAllData *db, bool utf8)
{
    if (const TOpenFamily *family = db ? db->Family() : nullptr)
        return CurrentGedcomRecordTarget(*family, utf8);
    TGedcomRecordTarget target;
    target.Utf8 = utf8;
    target.RelativeMediaPaths = db && db->RelativeMediaPaths;
    target.Dates = NodeDates(nullptr).Context();
    return target;
}

} // namespace

void TMyData::WriteGedcomNode(QIODevice *file, bool utf8) const
{
    TGedcomRecordWriter writer(file, targetOf(GetDatabase(), utf8));
    writer.WriteNode(this);
}

void TMyData::WriteGedcomFileNode(QIODevice *file, bool utf8) const
{
    TGedcomRecordWriter writer(file, targetOf(GetDatabase(), utf8));
    int level = 0;
    for (const TMyData *p = GetParent(); p; p = p->GetParent())
        ++level;
    writer.WriteFileNode(this, level);
}

int TAllData::WriteGedcomRecords(QIODevice *file, bool utf8) const
{
    TGedcomRecordWriter writer(file, targetOf(this, utf8));
    return writer.WriteRecords(*this);
}

void TPerson::WriteGedcomRecord(QIODevice *file, bool utf8) const
{
    if (GetIndiNode())
        GetIndiNode()->WriteGedcomNode(file, utf8);
}
