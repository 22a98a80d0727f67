// The reading half of a GEDCOM import: finding the header, interpreting it,
// and storing every line into the database as it is read.
#include "fileformats/GedcomImportRun.h"

#include "fileformats/FamilyFileState.h"
#include "model/OpenFamily.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "model/TagPath.h"
#include "model/UniqueIds.h"
#include "model/VerbatimValues.h"
#include "model/XrefSets.h"

#include <QScopeGuard>

#include <cstring>
#include <optional>

namespace
{

constexpr int kHeadSearchLines = 99;
constexpr qint64 kLinesPerProgressStep = 4096;
constexpr qsizetype kOriginTextLimit = 200;

bool endsWithNoCase(const QByteArray &text, const QByteArray &end)
{
    return text.size() >= end.size() &&
           QByteArrayView(text).last(end.size()).compare(end, Qt::CaseInsensitive) == 0;
}

void capOriginText(QByteArray &text)
{
    if (text.size() > kOriginTextLimit)
        text = "... " + text.right(kOriginTextLimit - 6);
}

void appendOrigin(QByteArray &text, const QByteArray &value, bool unlessAtEnd)
{
    if (text.isEmpty())
        text = value;
    else if (!unlessAtEnd || !endsWithNoCase(text, value))
        text += " + " + value;
}

/// A GEDCOM version this program reads: a number (digits, at most one point
/// and digits) not above 5.6. "5.5.1" reads as 5.5.
bool isReadableVersion(const QByteArray &version)
{
    const QByteArray v = version.trimmed();
    qsizetype i = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i;
    if (i == 0)
        return false;
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
    }
    bool ok = false;
    const double number = v.first(i).toDouble(&ok);
    return ok && number <= 5.6 + 1e-9;
}

QByteArray bytesOf(const QString &value)
{
    return WideToAnsiOrUtf8(value);
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------

bool TGedcomImportRun::nextLine()
{
    while (m_reader.NextGedcomLine()) {
        const TGEDLine &line = m_reader.Line();
        // A line without level number is no part of the tree.
        if (line.Level < 0)
            continue;
        storeLine(line);
        if (++m_linesSinceProgress >= kLinesPerProgressStep) {
            m_linesSinceProgress = 0;
            progress(m_reader.Position(), m_reader.Size());
        }
        return true;
    }
    m_atEnd = true;
    return false;
}

bool TGedcomImportRun::nextRecordLine()
{
    if (m_feed)
        return nextFedLine();
    if (m_aheadNext == m_aheadCount && !readLinesAhead()) {
        m_atEnd = true;
        return false;
    }
    const TGedcomRecordLine &ahead = m_linesAhead[std::size_t(m_aheadNext++)];
    m_recordLine = &ahead.Line;
    storeLine(ahead.Line);
    if (++m_linesSinceProgress >= kLinesPerProgressStep) {
        m_linesSinceProgress = 0;
        progress(ahead.Position, m_fileSize);
    }
    return true;
}

// The next lines up to the trailer, which ends the reading (what follows it is not read).
bool TGedcomImportRun::readLinesAhead()
{
    m_aheadCount = m_aheadNext = 0;
    if (m_linesAhead.empty())
        m_linesAhead.resize(LinesAhead);
    while (!m_aheadEnd && m_aheadCount < LinesAhead) {
        TGedcomRecordLine &ahead = m_linesAhead[std::size_t(m_aheadCount)];
        if (!ReadGedcomRecordLine(m_reader, ahead)) {
            m_aheadEnd = true;
            break;
        }
        ++m_aheadCount;
        prefetchFor(ahead.Line);
        m_aheadEnd = IsGedcomTrailer(ahead.Line);
    }
    return m_aheadCount > 0;
}

bool TGedcomImportRun::nextFedLine()
{
    if (m_batchNext == m_batchSize) {
        m_batch = m_feed->Next();
        m_batchNext = m_batchPrefetched = 0;
        m_batchSize = m_batch ? m_batch->Size() : 0;
        if (!m_batch) {
            m_atEnd = true;
            return false;
        }
    }
    const std::size_t prefetchEnd = std::min(m_batchSize, m_batchNext + LinesAhead);
    for (; m_batchPrefetched < prefetchEnd; ++m_batchPrefetched) {
        m_batch->Prefetch(m_batchPrefetched);
        prefetchFor(m_batch->LookupAt(m_batchPrefetched));
    }
    m_batch->CopyLine(m_batchNext, m_fedLine.Line);
    m_recordLine = &m_fedLine.Line;
    storeLine(m_fedLine.Line);
    if (++m_linesSinceProgress >= kLinesPerProgressStep) {
        m_linesSinceProgress = 0;
        progress(m_batch->At(m_batchNext).Position, m_fileSize);
    }
    ++m_batchNext;
    return true;
}

void TGedcomImportRun::prefetchFor(const TGEDLine &line)
{
    prefetchFor(GedcomLookupOf(line));
}

void TGedcomImportRun::prefetchFor(const TGedcomLookup &lookup)
{
    if (lookup.What == TGedcomLookup::Date) {
        m_dateCache.PrefetchByKey(lookup.Hash);
    } else if (lookup.What == TGedcomLookup::Person) {
        if (!m_persons)
            m_persons = m_data->GetRecordList("INDI");
        if (m_persons)
            m_persons->PrefetchSlotOfHash(lookup.Hash);
    }
}

bool TGedcomImportRun::skipToHead()
{
    const TGEDLine *last = nullptr;
    int headAt = -1;
    for (int k = 0; k < kHeadSearchLines; ++k) {
        const TGEDLine *line = m_reader.PeekLine(k);
        if (!line)
            break;
        last = line;
        if (line->Level == 0 && line->Xref.isEmpty() && line->Tag.startsWith("HEAD")) {
            headAt = k;
            break;
        }
    }
    if (headAt < 0)
        return last && last->Level > 0;
    // Whatever stands before the header (a mail header, a title) is no GEDCOM.
    for (int k = 0; k < headAt; ++k)
        m_reader.NextGedcomLine();
    return true;
}

// ---- the store step -------------------------------------------------------------------------

void TGedcomImportRun::storeLine(const TGEDLine &line)
{
    // The path as the reader gives it, kept here: a copy per line would cost the depth.
    m_path.Step(line.Level, line.Tag.isEmpty() ? QByteArrayView(line.Xref) : QByteArrayView(line.Tag));
    const TGEDLine *stored = &line;
    // Ids are looked up without the blanks and control characters around
    // them, so they are listed and padded without them too.
    const QByteArrayView xref = XrefText::Trimmed(line.Xref);
    if (m_merge || xref.size() != line.Xref.size()) {
        m_padded = line;
        m_padded.Xref = xref.toByteArray();
        if (m_merge) {
            m_padded.Xref = PadXref(m_padded.Xref, m_xrefPrefix);
            m_padded.Value = PadXref(line.Value, m_xrefPrefix);
        }
        stored = &m_padded;
    }
    if (stored->Level == 0)
        storeLevel0(*stored);
    else
        storeSubLine(*stored);
}

void TGedcomImportRun::storeLevel0(const TGEDLine &line)
{
    finishRecord();
    m_cursor.Forget();
    m_person = nullptr;
    m_record = nullptr;
    m_lastValueNode = nullptr;
    m_uidSeen = false;
    m_inHeader = false;
    if (!line.Xref.isEmpty()) {
        storeRecordLine(line);
        return;
    }
    if (line.Tag.startsWith('@')) {
        storeRecordWithoutId(line);
        return;
    }
    const QByteArray &tag = line.Tag;
    if (tag == "HEAD" && line.Value.isEmpty()) {
        delete m_header;
        m_header = new TMyData;
        m_header->SetTag("HEAD");
        m_header->SetKind(ValueKind::HeaderBeingRead);
        m_inHeader = true;
    } else if (tag == "_PLAC") {
        // A place record of another program becomes a location record.
        auto *record = new TMyData;
        record->SetTag("_LOC");
        record->AddValueAt("NAME", line.Value);
        m_unlisted.push_back(
            {QByteArrayLiteral("_LOC"), QByteArray(), line.LineNumber, nullptr, record, false});
        m_places.push_back({line.Value, record});
        m_record = record;
    } else if (tag == "TRLR") {
        // nothing
    } else if (tag == "INDI") {
        // A person record without id (GEDCOM 7 allows them) gets one.
        m_person = startPerson(QByteArray(), line.LineNumber);
    } else if (IsXrefText(QStringView(line.Value))) {
        m_record = createRecord(tag, bytesOf(line.Value), line.LineNumber);
    } else {
        // Any other record without id gets one as well, and keeps what follows its type.
        m_record = createRecord(tag, QByteArray(), line.LineNumber);
        if (!line.Value.isEmpty())
            m_record->SetValue(line.Value);
    }
}

void TGedcomImportRun::storeRecordWithoutId(const TGEDLine &line)
{
    // "0 @@ INDI": a word in the place of the id that names none, then the record's type. The
    // record is one without id of that type, and what follows the type stays its value.
    const QString rest = line.Value.trimmed();
    const qsizetype blank = rest.indexOf(u' ');
    TGEDLine typed;
    typed.LineNumber = line.LineNumber;
    typed.Level = 0;
    typed.Tag = rest.left(blank).toUpper().toLatin1();
    typed.Value = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
    const char first = typed.Tag.isEmpty() ? 0 : typed.Tag[0];
    if ((first >= 'A' && first <= 'Z') || first == '_') {
        storeLevel0(typed);
        return;
    }
    // No type either: the lines belong to nothing.
    m_report.IgnoriertList << FormatLangTextInt("UncorrectLineFound", line.LineNumber)
                           << QString::fromUtf8(line.Tag) + u' ' + line.Value << QString();
}

void TGedcomImportRun::storeRecordLine(const TGEDLine &line)
{
    const QByteArray &type = line.Tag;
    if (type.isEmpty()) {
        // An id without record type: its lines belong to nothing.
        m_report.IgnoriertList << FormatLangTextInt("UncorrectLineFound", line.LineNumber)
                               << QString::fromUtf8(line.Xref) << QString();
        return;
    }
    if (type == "INDI") {
        m_person = startPerson(line.Xref, line.LineNumber);
        return;
    }
    m_record = createRecord(type, line.Xref, line.LineNumber);
    // "0 @N1@ NOTE text": the note's text; other types keep what follows them too.
    if (!line.Value.isEmpty())
        m_record->SetValue(line.Value);
}

TPerson *TGedcomImportRun::startPerson(const QByteArray &xref, int lineNumber)
{
    // Listed here rather than by the person itself: a change stamp is given
    // after reading, to the persons whose record brought none. Its _UID line
    // gets an id when the record ends without one.
    auto *person = new TPerson(nullptr, false);
    if (!xref.isEmpty() && m_data->AddPerson(xref, person->GetIndiNode()))
        person->SetXref(xref);
    else
        m_unlisted.push_back({QByteArrayLiteral("INDI"), xref, lineNumber, person, nullptr, true});
    if (m_lastPerson) {
        m_lastPerson->SetNext(person);
        person->SetPrev(m_lastPerson);
    } else {
        m_firstPerson = person;
    }
    m_lastPerson = person;
    ++m_personCount;
    return person;
}

TMyData *TGedcomImportRun::createRecord(const QByteArray &type, const QByteArray &xref, int lineNumber)
{
    const bool family = type == "FAM" || type == "FAMS" || type == "FAMC";
    TMyData *record = nullptr;
    if (!xref.isEmpty() && !m_data->FindRecord(type, QByteArrayView(xref))) {
        record = m_data->CreateRecord(type, xref);
    } else {
        record = new TMyData;
        record->SetTag(family ? QByteArrayView("FAM") : QByteArrayView(type));
        m_unlisted.push_back({type, xref, lineNumber, nullptr, record, true});
    }
    if (family)
        m_families.push_back(record);
    return record;
}

void TGedcomImportRun::finishPerson()
{
    if (m_person && !m_uidSeen)
        m_person->FillUidIfEmpty();
    m_uidSeen = true;
}

void TGedcomImportRun::finishRecord()
{
    finishPerson();
    // A person or family record takes room for several lines ahead: once its lines are read it
    // gives back what they did not fill, and the next record takes that block.
    if (TMyData *record = m_person ? m_person->GetIndiNode() : m_record)
        record->FitChildList();
}

bool TGedcomImportRun::continuesNothing(const TGEDLine &line) const
{
    if (line.Level != 1 || (!IsTagWord(line.Tag, "CONC") && !IsTagWord(line.Tag, "CONT")))
        return false;
    // A person's record line never holds text, nor does that of another record without any.
    return m_person || (m_record && !m_record->HasTag(KnownTag::NOTE) && m_record->IsValueEmpty());
}

void TGedcomImportRun::joinStrayContinuation(const TGEDLine &line)
{
    // The text goes on the nearest line above that holds one; without any it becomes a note.
    m_cursor.Forget();
    TMyData *target = m_lastValueNode;
    if (target)
        target->AddValueAt(line.Tag, line.Value);
    else if (m_person)
        m_lastValueNode = m_person->AddValueAt("NOTE", line.Value);
    else
        m_lastValueNode = m_record->AddValueAt("NOTE", line.Value);
    m_report.ErsetztList << FormatLangTextInt("StrayContinuationJoined", line.LineNumber);
}

void TGedcomImportRun::storeSubLine(const TGEDLine &line)
{
    if (continuesNothing(line)) {
        joinStrayContinuation(line);
        return;
    }
    TMyData *const stored = storeSubValue(line);
    if (stored && !stored->IsValueEmpty())
        m_lastValueNode = stored;
}

TMyData *TGedcomImportRun::addAtPath(TMyData *owner, const QString &value)
{
    return m_cursor.Add(owner, m_path.Path(), m_path.TakeKeptBytes(), value);
}

TMyData *TGedcomImportRun::storeDate(TMyData *owner, const QString &gedcomDate)
{
    const TGedcomDateCache::Entry date = storedDate(gedcomDate);
    // The node copies the text: it is read in place rather than copied twice.
    TMyData *node = addAtPath(
        owner, QString::fromRawData(reinterpret_cast<const QChar *>(date.stored.utf16()), date.stored.size()));
    // A date whose display form would not give it back is written back as it came.
    if (node && date.verbatim)
        MarkVerbatimValue(node);
    return node;
}

TMyData *TGedcomImportRun::storeSubValue(const TGEDLine &line)
{
    const QByteArray &path = m_path.Path();
    // Every line passes the tests below.
    const QByteArrayView tag(line.Tag);
    const QString *value = &line.Value;
    QString changed;
    if (IsTagWord(tag, "FILE")) {
        changed = line.Value;
        if (changed.contains(u'/') && changed.contains(u'\\')) {
            if (IsUrl(changed))
                changed.replace(u'\\', u'/');
            else
                changed.replace(u'/', u'\\');
        }
        if (IsFileUrl(changed))
            ++m_internetFiles;
        value = &changed;
    }
    const bool isDate = IsTagWord(tag, "DATE") || IsTagWord(tag, "_DATE");
    if (m_person) {
        TMyData *const indi = m_person->GetIndiNode();
        if (isDate)
            return storeDate(indi, *value);
        if (IsTagWord(tag, "_GODP"))
            m_godparentLines = true;
        if (IsTagWord(tag, "EMAIL") && value->contains(QLatin1String("@@"))) {
            changed = *value;
            return addAtPath(indi, changed.replace(QLatin1String("@@"), QLatin1String("@")));
        }
        if (IsTagWord(tag, "_UID") && line.Level == 1) {
            // The first _UID replaces the one every new person gets; later ones are kept as well.
            const bool seen = std::exchange(m_uidSeen, true);
            if (seen)
                return addAtPath(indi, *value);
            m_cursor.Forget();
            m_person->SetValueAt(path, *value);
            return nullptr;
        }
        if (IsTagWord(tag, "RIN") && line.Level == 1) {
            // The person's own RIN replaces the one the program gives; a RIN of an event is
            // the event's.
            m_cursor.Forget();
            m_person->SetValueAt(path, *value);
            return nullptr;
        }
        if (IsTagWord(tag, "CHAN") && line.Level == 1) {
            m_cursor.Forget();
            indi->DeleteAt("CHAN");
            m_lastValueNode = nullptr; // it may have been below the stamp just deleted
        }
        return addAtPath(indi, *value);
    }
    if (m_record) {
        if (isDate)
            return storeDate(m_record, *value);
        return addAtPath(m_record, *value);
    }
    if (m_inHeader && m_header)
        addAtPath(m_header, IsTagWord(tag, "DATE") ? displayDate(*value) : *value);
    return nullptr;
}

QString TGedcomImportRun::displayDate(const QString &gedcomDate)
{
    return storedDate(gedcomDate).stored.toString();
}

TGedcomDateCache::Entry TGedcomImportRun::storedDate(const QString &gedcomDate)
{
    if (gedcomDate.isEmpty())
        return {};
    TGedcomDateCache::Entry entry;
    if (m_dateCache.Find(gedcomDate, entry))
        return entry;
    if (m_dateCache.Size() >= DateCacheSize)
        m_dateCache.Clear();
    bool verbatim = false;
    const QString stored = GedcomDateToStored(m_dates, gedcomDate, verbatim);
    return m_dateCache.Insert(gedcomDate, stored, verbatim);
}

// ---- the header -----------------------------------------------------------------------------

void TGedcomImportRun::readHeader()
{
    if (!nextLine())
        return;
    const TGEDLine &first = m_reader.Line();
    if (first.Level != 0 || !first.Xref.isEmpty() || first.Tag != "HEAD")
        return; // no header: the records begin with this line
    while (nextLine()) {
        const TGEDLine &line = m_reader.Line();
        if (line.Level == 0)
            break;
        headerLine(line);
    }
    finishHeaderItem();
}

void TGedcomImportRun::headerLine(const TGEDLine &line)
{
    const QByteArray &tag = line.Tag;
    if (line.Level == 1) {
        finishHeaderItem();
        m_headerItem = tag;
        if (tag == "SOUR") {
            m_family.ImportSourceId = bytesOf(line.Value);
            m_sourceVersion.clear();
        } else if (tag == "_ORGSOUR") {
            if (m_family.OrigSourceIds.isEmpty() && m_merge && m_live->GetPersonCount() > 0) {
                m_family.OrigSourceIds = "WZH";
                m_family.OrigSourceNames = "Wurzelhain";
                m_family.OrigSourceVersions = kProgramVersionText;
            }
            appendOrigin(m_family.OrigSourceIds, bytesOf(line.Value), true);
        } else if (tag == "DATE") {
            m_creationDate = displayDate(line.Value);
            m_report.AllgemeinList << GetLangText("CreationDate") + QStringLiteral(": ") + m_creationDate;
        } else if (tag == "FILE") {
            m_originalFileName = line.Value;
            m_report.AllgemeinList << GetLangText("OriginalFileName") + QStringLiteral(": ") + line.Value;
        } else if (tag == "CHAR") {
            m_family.ImportCharacterSet = bytesOf(line.Value);
            TGedcomEncoding encoding;
            if (GedcomEncodingFromCharset(m_family.ImportCharacterSet, encoding)) {
                m_reader.SetEncoding(encoding);
                m_encodingKnown = true;
            }
        } else if (tag == "_NAVM") {
            bool ok = false;
            const int mode = line.Value.trimmed().toInt(&ok);
            m_headerPersons.push_back({'N', ok ? mode : 0, QByteArray()});
        } else if (tag == "_HOME" || tag == "_HME") {
            m_headerPersons.push_back({'H', 2, bytesOf(line.Value).trimmed()});
        } else if (tag == "_COLI") {
            m_headerPersons.push_back({'C', 0, bytesOf(line.Value).trimmed()});
        }
        return;
    }
    if (line.Level != 2)
        return;
    if (m_headerItem == "SOUR") {
        if (tag == "VERS")
            m_sourceVersion = bytesOf(line.Value);
        else if (tag == "NAME")
            m_family.ImportSourceName = bytesOf(line.Value);
    } else if (m_headerItem == "_ORGSOUR") {
        if (tag == "VERS")
            appendOrigin(m_family.OrigSourceVersions, bytesOf(line.Value), false);
        else if (tag == "NAME")
            appendOrigin(m_family.OrigSourceNames, bytesOf(line.Value), true);
    } else if (m_headerItem == "CHAR") {
        if (tag == "VERS") {
            m_family.ImportCharacterSet += " / " + bytesOf(line.Value);
            if (m_reader.Encoding() == TGedcomEncoding::Oem &&
                line.Value.startsWith(QLatin1String("MAC"), Qt::CaseInsensitive)) {
                m_reader.SetEncoding(TGedcomEncoding::Macintosh);
                m_encodingKnown = true;
            } else if (m_reader.Encoding() == TGedcomEncoding::Ansi) {
                bool ok = false;
                const int codePage = line.Value.trimmed().toInt(&ok);
                if (ok)
                    m_reader.SetCodePage(codePage);
            }
        }
    } else if (m_headerItem == "_NAVM") {
        if (tag == "_NAVI" && !m_headerPersons.empty())
            m_headerPersons.back().Xref = bytesOf(line.Value).trimmed();
    } else if (m_headerItem == "GEDC") {
        if (tag == "VERS" && m_gedcomVersion.isEmpty())
            m_gedcomVersion = bytesOf(line.Value).trimmed();
    }
}

void TGedcomImportRun::finishHeaderItem()
{
    if (m_headerItem == "SOUR") {
        if (m_family.ImportSourceName.isEmpty())
            m_family.ImportSourceName = m_family.ImportSourceId;
        if (!m_sourceVersion.isEmpty())
            m_family.ImportSourceText = m_family.ImportSourceName +
                                               (m_family.ImportSourceName.isEmpty() ? "" : " ") +
                                               m_sourceVersion;
        const QByteArray shown = m_family.ImportSourceText.isEmpty()
                                     ? m_family.ImportSourceName
                                     : m_family.ImportSourceText;
        m_report.AllgemeinList << GetLangText("SourceProgram") + QStringLiteral(": ") +
                                      AnsiOrUtf8ToWide(shown);
    } else if (m_headerItem == "_ORGSOUR") {
        capOriginText(m_family.OrigSourceIds);
        capOriginText(m_family.OrigSourceNames);
        capOriginText(m_family.OrigSourceVersions);
    }
    m_headerItem.clear();
}

bool TGedcomImportRun::checkAfterHeader()
{
    progress(m_reader.Position(), m_reader.Size());
    if (m_encodingKnown) {
        m_report.AllgemeinList << GetLangText("CharacterCoding") + QStringLiteral(": ") +
                                      AnsiOrUtf8ToWide(m_family.ImportCharacterSet);
    } else {
        m_report.SonstigesList << GetLangText("NoCharacterCodingFound");
        // Without a declaration the text is taken as UTF-8 where its bytes
        // are UTF-8 and as ANSI where they are not (every line on its own).
        m_reader.SetEncoding(TGedcomEncoding::Utf8);
    }

    if (m_gedcomVersion.isEmpty() || !isReadableVersion(m_gedcomVersion)) {
        const QString problem =
            m_gedcomVersion.isEmpty()
                ? GetLangText("GedcomFileWithoutVersion")
                : FormatLangTextStr("GedcomFileNewerVersion", AnsiOrUtf8ToWide(m_gedcomVersion));
        if (!askYesNo(problem + QStringLiteral("\n\n") + GetLangText("OpenAnyway"),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2))
            return false;
        m_report.SonstigesList << problem;
    }
    m_report.AllgemeinList << QStringLiteral("GEDCOM ") + GetLangText("Version") + QStringLiteral(": ") +
                                  AnsiOrUtf8ToWide(m_gedcomVersion);
    return true;
}

void TGedcomImportRun::extendOriginChain()
{
    if (m_family.ImportSourceId == "WZH" && m_family.OrigSourceIds.isEmpty())
        return;
    if (m_family.OrigSourceIds.isEmpty() && m_merge && m_live->GetPersonCount() > 0) {
        m_family.OrigSourceIds = "WZH";
        m_family.OrigSourceNames = "Wurzelhain";
        m_family.OrigSourceVersions = kProgramVersionText;
    }
    if (m_family.ImportSourceId == "WZH" ||
        (!m_family.ImportSourceId.isEmpty() &&
         endsWithNoCase(m_family.OrigSourceIds, m_family.ImportSourceId)))
        return;
    auto orQuestionMark = [](const QByteArray &text) { return text.isEmpty() ? QByteArray("?") : text; };
    appendOrigin(m_family.OrigSourceIds, orQuestionMark(m_family.ImportSourceId), false);
    appendOrigin(m_family.OrigSourceNames, orQuestionMark(m_family.ImportSourceName), false);
    appendOrigin(m_family.OrigSourceVersions, orQuestionMark(m_sourceVersion), false);
    capOriginText(m_family.OrigSourceIds);
    capOriginText(m_family.OrigSourceNames);
    capOriginText(m_family.OrigSourceVersions);
}

// ---- the records ----------------------------------------------------------------------------

void TGedcomImportRun::readRecords()
{
    if (m_atEnd)
        return;
    if (IsGedcomTrailer(m_reader.Line())) {
        m_premature = false;
        return;
    }
    m_fileSize = m_reader.Size();
    // From here the reader is the feed's, on the second core, until the feed is gone.
    std::optional<TGedcomLineFeed> feed;
    if (GedcomLinesReadAside())
        m_feed = &feed.emplace(m_reader);
    const auto forgetFeed = qScopeGuard([this] {
        m_feed = nullptr;
        m_batch = nullptr;
        m_batchSize = m_batchNext = 0;
    });
    while (nextRecordLine()) {
        if (IsGedcomTrailer(*m_recordLine)) {
            m_premature = false;
            return;
        }
    }
    finishRecord(); // a file cut off in its last record
}

QByteArray TGedcomImportRun::newXref(const QByteArray &type)
{
    if (!m_merge)
        return m_data->GetFreeXref(type);
    // Free in the open family and among the ids read (which are padded, but a
    // padded id may still look like one this program makes).
    for (;;) {
        const QByteArray xref = m_live->MakeNewXrefExcluding(type, false, &m_madeXrefs);
        m_madeXrefs.Insert(xref);
        if (!m_data->HoldsXref(xref)) // by a record of any type
            return xref;
    }
}

void TGedcomImportRun::listUnlistedRecords()
{
    for (Unlisted &u : m_unlisted) {
        const QByteArray xref = newXref(u.Type);
        if (u.Person) {
            u.Person->SetXref(xref);
            m_data->AddPerson(xref, u.Person->GetIndiNode());
        } else {
            u.Record->SetXref(xref);
            m_data->AddRecord(u.Type, xref, u.Record);
        }
        if (u.Report) {
            m_report.ErsetztList
                << (u.Xref.isEmpty()
                        ? FormatLangTextStrStrStr("RecordWithoutId", QString::fromLatin1(u.Type),
                                                  QString::number(u.LineNumber), QString::fromLatin1(xref))
                        : FormatLangTextStrStrStr("DuplicateRecordId", QString::fromUtf8(u.Xref),
                                                  QString::number(u.LineNumber), QString::fromLatin1(xref)));
        }
    }
    m_unlisted.clear();
    // A person keeps the change date its file gave it, or none: reading is no change.
}

void TGedcomImportRun::resolveHeaderPersons()
{
    // Adding a file keeps the open family's start and colour persons.
    if (m_merge)
        return;
    for (const HeaderPerson &h : m_headerPersons) {
        TPerson *person = h.Xref.isEmpty() ? nullptr : m_data->FindPerson(QByteArrayView(h.Xref));
        switch (h.Kind) {
        case 'N':
            m_family.StartPersonMode = h.Mode;
            if (person)
                m_family.StartPerson = person;
            if (!m_family.StartPerson)
                m_family.StartPersonMode = 0;
            break;
        case 'H':
            if (!m_family.StartPerson) {
                m_family.StartPerson = person;
                m_family.StartPersonMode = person ? 2 : 0;
            }
            break;
        case 'C':
            if (!m_family.ColourCodingPerson)
                m_family.ColourCodingPerson = person;
            break;
        }
    }
}
