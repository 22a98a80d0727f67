#include "fileformats/GedcomExport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/FileFormats.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/GedcomLineWriter.h"
#include "model/GedcomRecordWriter.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "platform/CodePages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>

#include <cstring>
#include <utility>
#include <vector>

namespace
{

constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool valueNeedsUnicode(const TNodeValue &value)
{
    if (value.isLatin1()) {
        // Plain ASCII, nearly every value, is checked eight bytes at a time.
        const QLatin1StringView text = value.latin1();
        const char *data = text.data();
        const qsizetype n = text.size();
        qsizetype i = 0;
        bool high = false;
        for (; i + 8 <= n && !high; i += 8) {
            quint64 word;
            std::memcpy(&word, data + i, sizeof word);
            high = (word & 0x8080808080808080ULL) != 0;
        }
        for (; i < n && !high; ++i)
            high = static_cast<unsigned char>(data[i]) >= 0x80;
        return high && TextNeedsUnicode(value.toString());
    }
    return TextNeedsUnicode(value.toString());
}

// Letters of the text that the ANSI code page lacks (a character beyond the BMP counts once, as
// the 8-bit writer puts one "?" for it). Counted in composed form, as the writer encodes it: a
// letter given as base letter and combining mark that the code page holds is no loss.
int lettersMissingInAnsi(QStringView given)
{
    const QString text = given.toString().normalized(QString::NormalizationForm_C);
    int missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            ++missing;
        } else if (WideCharToAnsiByte(c.unicode()) < 0) {
            ++missing;
        }
    }
    return missing;
}

// Walks the values of the record and its sub-lines until `visit` says stop. The stack is the
// caller's, so that a walk over a million records does not allocate for each.
template <typename Visit>
bool walkSubtreeValues(const TMyData *root, std::vector<const TMyData *> &stack, Visit visit)
{
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const TMyData *node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        if (valueNeedsUnicode(node->RawValue()) && visit(node->RawValue()))
            return true;
        for (int i = node->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(node->GetChild(i));
    }
    return false;
}

QString storedText(const QByteArray &bytes)
{
    return AnsiOrUtf8ToWide(bytes);
}

// A change date that cannot be read back goes out as today, with the time of now: today's date
// in its display form when that reads back, else in its GEDCOM form, which always does.
void repairChangeDatesInOutput(TGedcomRecordTarget &target, TDisplayDateConverter &dates)
{
    const QString today = QString::fromLatin1(GetTodayGedcomDate());
    const QString shown = GedcomDateToDisplay(dates.Context(), today);
    const QString value = dates.ToGedcom(shown) == today ? shown : today;
    target.RepairedChangeDate = dates.ToGedcom(value);
    target.RepairedChangeTime = GetNowGedcomTime();
}

// The header lines that belong to the family rather than to the program that wrote the file:
// its note and copyright, the language of its texts, the form of its places, its submission
// record and the labels another program gave its own fact tags. They are written as read, with
// their sub-lines, in their order.
void appendFamilyHeaderLines(QByteArray &out, const TAllData &db, bool utf8)
{
    const TMyData *head = db.FindRecord("HEAD", QByteArrayView("HEAD"));
    if (!head)
        return;
    QBuffer buffer(&out);
    buffer.open(QIODevice::Append);
    TGedcomRecordTarget target;
    target.Utf8 = utf8;
    TGedcomRecordWriter writer(&buffer, target);
    for (int i = 0; i < head->GetChildCount(); ++i) {
        const TMyData *line = head->GetChild(i);
        if (!line)
            continue;
        const QByteArray &tag = line->GetTag();
        const bool kept = tag == "NOTE" || tag == "COPR" || tag == "LANG" || tag == "PLAC" ||
                          tag == "_SCHEMA" || (tag == "SUBN" && db.FindRecord("SUBN", line->GetValue()));
        if (kept)
            writer.WriteNode(line);
    }
    writer.Flush();
}

} // namespace

QByteArray GetTodayGedcomDate()
{
    const QDate today = QDate::currentDate();
    return QByteArray::number(today.day()).rightJustified(2, '0') + ' ' + kMonths[today.month() - 1] + ' ' +
           QByteArray::number(today.year());
}

bool FileHasWriteError(const QIODevice *file)
{
    if (!file)
        return true;
    const auto *fileDevice = qobject_cast<const QFileDevice *>(file);
    return fileDevice && fileDevice->error() != QFileDevice::NoError;
}

namespace
{

// Walks every text a GEDCOM file of the family holds that the ANSI code page may not hold: the
// origin chains and the values of every record; `visit` gets each and says whether to stop.
template <typename Visit>
bool walkUnicodeTexts(const TOpenFamily &family, const TAllData &db, Visit visit)
{
    for (const QByteArray *chain :
         {&family.OrigSourceIds, &family.OrigSourceNames, &family.OrigSourceVersions}) {
        const QString text = storedText(*chain);
        if (TextNeedsUnicode(text) && visit(text))
            return true;
    }
    std::vector<const TMyData *> stack;
    const auto visitValue = [&](const TNodeValue &value) { return visit(value.toString()); };
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        if (!list)
            continue;
        for (int i = 0; i < list->Count(); ++i) {
            if (walkSubtreeValues(list->At(i), stack, visitValue))
                return true;
        }
    }
    return false;
}

} // namespace

bool FamilyNeedsUnicode(const TOpenFamily &family, const TAllData &db)
{
    return walkUnicodeTexts(family, db, [](const QString &) { return true; });
}

int CountLettersMissingInAnsi(const TOpenFamily &family, const TAllData &db)
{
    int missing = 0;
    walkUnicodeTexts(family, db, [&](const QString &text) {
        missing += lettersMissingInAnsi(text);
        return false;
    });
    return missing;
}

TGedcomExportOptions GedcomExportOptionsOf(const TOpenFamily &family, const QString &targetPath, bool utf8)
{
    TGedcomExportOptions options;
    options.utf8 = utf8;
    options.targetPath = targetPath;
    options.startPersonMode = family.StartPersonMode == 0 ? 1 : family.StartPersonMode;
    options.startPerson = family.StartPerson ? family.StartPerson : family.CurrentPerson;
    options.colourPerson = family.ColourCodingPerson;
    options.origIds = family.OrigSourceIds;
    options.origNames = family.OrigSourceNames;
    options.origVersions = family.OrigSourceVersions;
    return options;
}

TGedcomExportOptions CurrentGedcomExportOptions(TOpenFamily &family, const QString &targetPath, bool utf8)
{
    SettleStartPerson(family, true);
    return GedcomExportOptionsOf(family, targetPath, utf8);
}

QByteArray GedcomHeaderLines(const TAllData &db, const TGedcomExportOptions &options)
{
    QByteArray out;
    const bool utf8 = options.utf8;
    const auto line = [&](int level, const char *tag, const QString &value) {
        AppendGedcomLine(out, level, tag, value, utf8);
    };
    line(0, "HEAD", QString());
    if (utf8) {
        line(1, "CHAR", QStringLiteral("UTF-8"));
    } else {
        line(1, "CHAR", QStringLiteral("ANSI"));
        line(2, "VERS", QString::number(kAnsiCodePage));
    }
    line(1, "SOUR", QStringLiteral("WZH"));
    line(2, "VERS", QStringLiteral("3.60"));
    line(2, "NAME", QStringLiteral("Wurzelhain"));
    const QString maker = QCoreApplication::organizationName();
    line(2, "CORP", maker.isEmpty() ? QStringLiteral("Wurzelhain") : maker);
    line(1, "DATE", QString::fromLatin1(options.date.isEmpty() ? GetTodayGedcomDate() : options.date));
    line(2, "TIME", options.time.isEmpty() ? GetNowGedcomTime() : options.time);
    line(1, "SUBM", db.GetSubmitterXref());
    line(1, "FILE", QFileInfo(options.targetPath).fileName());
    line(1, "GEDC", QString());
    line(2, "VERS", QStringLiteral("5.5.1"));
    line(2, "FORM", QStringLiteral("LINEAGE-LINKED"));
    if (!options.origIds.isEmpty() && options.origIds.compare("WZH", Qt::CaseInsensitive) != 0) {
        line(1, "_ORGSOUR", storedText(options.origIds));
        line(2, "NAME", storedText(options.origNames));
        line(2, "VERS", storedText(options.origVersions));
    }
    appendFamilyHeaderLines(out, db, utf8);
    // A family without persons has no one to start with: the navigation tags are left out.
    if (options.startPerson) {
        const QString xref = QString::fromLatin1(options.startPerson->GetXref());
        line(1, "_NAVM", QString::number(options.startPersonMode == 2 ? 2 : 1));
        line(2, "_NAVI", xref);
        line(1, "_HOME", xref);
    }
    if (options.colourPerson)
        line(1, "_COLI", QString::fromLatin1(options.colourPerson->GetXref()));
    return out;
}

bool WriteGedcomFile(const TOpenFamily &family, QIODevice &file, const TGedcomExportOptions &options,
                     int *linesMovedUp)
{
    const TAllData *data = family.Database;
    if (!data)
        return false;
    const TAllData &db = *data;
    // Dates are stored in the family's own format (the file's, else the system's).
    const TDateContext dates = family.Dates.Context();
    TDisplayDateConverter converter(dates);
    if (options.utf8)
        file.write("\xEF\xBB\xBF");
    file.write(GedcomHeaderLines(db, options));
    TGedcomRecordTarget target = CurrentGedcomRecordTarget(family, options.utf8);
    target.TargetFileName = options.targetPath;
    target.Dates = dates;
    repairChangeDatesInOutput(target, converter);
    {
        // Written in output order without reordering the lists; the records stay as they are.
        TGedcomRecordWriter writer(&file, target);
        writer.WriteRecordsInOutputOrder(db);
        writer.Flush();
        if (linesMovedUp)
            *linesMovedUp = writer.LinesMovedUp();
    }
    file.write("0 TRLR\r\n");
    return !FileHasWriteError(&file);
}

bool ExportGedcomFile(const TOpenFamily &family, const QString &target, bool utf8, int backupCount)
{
    const TAllData *db = family.Database;
    if (!db || target.isEmpty()) {
        ShowCouldNotOpenFileMessage(target);
        return false;
    }
    const TGedcomExportOptions options = GedcomExportOptionsOf(family, target, utf8);
    QString error;
    bool opened = false;
    int linesMovedUp = 0;
    const bool written = WriteFileSafely(
        target,
        [&](QIODevice &file) {
            opened = true;
            return WriteGedcomFile(family, file, options, &linesMovedUp);
        },
        backupCount, &error);
    if (!written) {
        if (!opened)
            ShowCouldNotOpenFileMessage(target);
        else
            ShowSavingProblemMessage(target);
        return false;
    }
    if (linesMovedUp > 0)
        ShowMessageBoxWide(
            FormatLangTextCountOneOrMany("GedcomLineMovedUp", "GedcomLinesMovedUp", linesMovedUp), QString(),
            MB_OK | MB_ICONINFORMATION);
    return true;
}

bool ExportGedcomFile(TOpenFamily &family, const QString &target, bool askName, bool utf8, int backupCount)
{
    family.OperationFileName = target;
    family.PersonChainHead = FindChainStart(family.PersonChainHead);
    SettleStartPerson(family, true);
    if (!ExportGedcomFile(std::as_const(family), target, utf8, backupCount))
        return false;
    NoteFamilyWritten(family, target, TFileFormat(FileKindGedcom), askName);
    return true;
}
