/*
 * Turns a stream of GEDCOM lines (level, tag, value) into XML written straight to the device, in
 * GedML or GEDCOM XML. The prologue comes first, then the lines in document order, then the
 * epilogue, which closes what is still open. WriteLine encodes and escapes the value, closes the
 * elements at the new line's level and deeper, and hands over to the writer of the chosen format.
 * That writer emits markup and pushes the elements that stay open onto m_stack, so later lines can
 * look up their parents with entry(). The stack also decides where line breaks go, since a break
 * inside a text element would become part of its text.
 */
#include "fileformats/GedcomXmlWriter.h"

#include "fileformats/GedcomExport.h"
#include "model/GedcomLineWriter.h"
#include "platform/CodePages.h"

#include <QIODevice>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace
{

// Keep the array size equal to the number of tags: unfilled places would be null pointers, which
// compare equal to an empty tag in IsGedcomEventTag.
constexpr std::array<const char *, 45> kEventTags = {
    "BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM", "BLES", "CHRA", "CONF",
    "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN", "CAST",
    "DSCR", "EDUC", "IDNO", "NATI", "NCHI", "NMR",  "OCCU", "PROP", "RELI", "RESI", "SSN",  "TITL",
    "ANUL", "DIV",  "DIVF", "ENGA", "MARR", "MARB", "MARC", "MARL", "MARS"};

// The key's prefix selects the use: a plain tag gives the element for a line, "@" the element of a
// record or link target, "T-" its Type and "VT-" its VitalType attribute. Two names in a value are
// a pair, inner element first: "PlaceName Place" is a PlaceName inside a Place. An empty value
// makes the line writer skip the tag, as with BIRT, whose data goes into an EventRec of its own.
constexpr std::pair<const char *, const char *> kXmlNames[] = {
    {"HEAD", "HeaderRec"},
    {"VERS", "Version"},
    {"NAME", "Name"},
    {"INDI.NAME", "IndivName"},
    {"INDI.TITL", "NamePart"},
    {"INDI._MARNM", "NamePart"},
    {"INDI.NICK", "IndivName"},
    {"HEAD.SOUR", "Product FileCreation"},
    {"SUBM", "Submitter"},
    {"SEX", "Gender"},
    {"NOTE", "Note"},
    {"@INDI", "IndividualRec"},
    {"@FAM", "FamilyRec"},
    {"@SUBM", "ContactRec"},
    {"@OBJE", "SourceRec"},
    {"TITL", "Title"},
    {"FILE", "URI"},
    {"HUSB", "HusbFath"},
    {"WIFE", "WifeMoth"},
    {"CHIL", "Child"},
    {"OBJE", "Citation Enrichment"},
    {"DATE", "Date"},
    {"PLAC", "PlaceName Place"},
    {"BIRT", ""},
    {"@BIRT", "EventRec"},
    {"T-BIRT", "birth"},
    {"VT-BIRT", "birth"},
    {"CHR", ""},
    {"@CHR", "EventRec"},
    {"T-CHR", "christening"},
    {"VT-CHR", "birth"},
    {"CONF", ""},
    {"@CONF", "EventRec"},
    {"T-CONF", "confirmation"},
    {"BLES", ""},
    {"@BLES", "EventRec"},
    {"T-BLES", "blessing"},
    {"DEAT", ""},
    {"@DEAT", "EventRec"},
    {"T-DEAT", "death"},
    {"VT-DEAT", "death"},
    {"BURI", ""},
    {"@BURI", "EventRec"},
    {"T-BURI", "burial"},
    {"VT-BURI", "death"},
    {"MARR", "BasedOn"},
    {"@MARR", "EventRec"},
    {"T-MARR", "marriage"},
    {"VT-MARR", "marriage"},
    {"ASSO", "Participant"},
    {"@ASSO", "IndividualRec"},
    {"FAM", "Participant"},
    {"ENGA", ""},
    {"@ENGA", "EventRec"},
    {"T-ENGA", "engagement"},
    {"MARB", ""},
    {"@MARB", "EventRec"},
    {"T-MARB", "marriage banns"},
    {"MARC", ""},
    {"@MARC", "EventRec"},
    {"T-MARC", "marriage contract"},
    {"MARL", ""},
    {"@MARL", "EventRec"},
    {"T-MARL", "marriage license"},
    {"MARS", ""},
    {"@MARS", "EventRec"},
    {"T-MARS", "marriage settlement"},
    {"DIV", ""},
    {"@DIV", "EventRec"},
    {"T-DIV", "divorce"},
    {"VT-DIV", "divorce"},
    {"DIVF", ""},
    {"@DIVF", "EventRec"},
    {"T-DIVF", "divorce filed"},
    {"ANUL", ""},
    {"@ANUL", "EventRec"},
    {"T-ANUL", "annulment"},
    {"CENS", ""},
    {"@CENS", "EventRec"},
    {"T-CENS", "census"},
    {"RESI", ""},
    {"@RESI", "EventRec"},
    {"T-RESI", "residence"},
    {"EVEN", ""},
    {"@EVEN", "EventRec"},
    {"T-EVEN", "event"},
    {"PLAC.ADDR", "PlacePart"},
    {"T-ADDR", "church"},
    {"T-_GODP", "godparents"},
    {"_GODP", "Participant"},
    {"@_GODP", "GroupRec"},
    {"SOUR", "Citation Evidence"},
    {"@SOUR", "SourceRec"},
    {"ADDR", "AddrLine MailAddress"},
};

// Both ends are tested because a value may merely begin with an at sign: "@I1@" is a pointer,
// "@#DJULIAN@ 5 MAR 1700" is text, and "@@" has no identifier between the signs.
bool IsPointer(const QByteArray &value)
{
    return value.size() > 2 && value.startsWith('@') && value.endsWith('@');
}

// The part before the blank, or the whole name when it is no pair: "AddrLine MailAddress" gives
// AddrLine.
QByteArray Inner(const QByteArray &name)
{
    const qsizetype blank = name.indexOf(' ');
    return blank < 0 ? name : name.left(blank);
}

// Empty for a single element, which callers use as the test for a pair.
QByteArray Outer(const QByteArray &name)
{
    const qsizetype blank = name.indexOf(' ');
    return blank < 0 ? QByteArray() : name.mid(blank + 1);
}

// "<outer><inner>" of a pair, "<name>" of a single element.
QByteArray Open(const QByteArray &name)
{
    const QByteArray outer = Outer(name);
    return (outer.isEmpty() ? QByteArray() : '<' + outer + '>') + '<' + Inner(name) + '>';
}

} // namespace

bool IsGedcomEventTag(QByteArrayView tag)
{
    for (const char *event : kEventTags) {
        if (tag == QByteArrayView(event))
            return true;
    }
    return false;
}

// An unknown key and a key listed with an empty name give the same empty result, so callers cannot
// tell them apart and leave out both. The first match wins.
QByteArray MapGedcomXmlName(QByteArrayView key)
{
    if (key.isEmpty())
        return QByteArray();
    for (const auto &[name, element] : kXmlNames) {
        if (key == QByteArrayView(name))
            return QByteArray(element);
    }
    return QByteArray();
}

// Works on bytes that are already encoded. In UTF-8 the bytes of a multi-byte character are all
// 0x80 or above, so none is mistaken for a markup character.
QByteArray EscapeXmlText(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // Other control characters are dropped because XML 1.0 does not allow them, even
            // escaped. Without the cast, bytes from 0x80 up would be negative where char is
            // signed, and accented letters would be lost.
            if (uchar(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

TGedcomXmlWriter::TGedcomXmlWriter(QIODevice *file, TGedcomOutputFormat format, bool utf8)
    : m_file(file), m_format(format), m_utf8(utf8)
{
}

QString TGedcomXmlWriter::DocumentTypeFileName(TGedcomOutputFormat format)
{
    return format == TGedcomOutputFormat::GedcomXml ? QStringLiteral("GEDCOM60.dtd")
                                                    : QStringLiteral("gedml.dtd");
}

// Looks at the whole stack, not just its top: an element nested in a text element is still inside
// that text.
bool TGedcomXmlWriter::insideText() const
{
    for (const TOpenElement &open : m_stack) {
        if (open.text)
            return true;
    }
    return false;
}

// The line break is written before the next markup instead of after this one, so that text or a
// closing can still follow on the same line. The count lets closeElement see whether anything was
// written since an element was opened.
void TGedcomXmlWriter::line(const QByteArray &markup)
{
    if (m_lineOpen && !insideText())
        m_file->write("\r\n", 2);
    m_file->write(markup);
    m_lineOpen = true;
    ++m_written;
}

void TGedcomXmlWriter::WriteFilePrologue()
{
    // The byte order mark has to be the first thing in the file, ahead of the XML declaration.
    if (m_utf8)
        m_file->write("\xEF\xBB\xBF", 3);
    line(m_utf8 ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
                : "<?xml version=\"1.0\" encoding=\"windows-" + QByteArray::number(kAnsiCodePage) + "\"?>");
    if (m_format == TGedcomOutputFormat::GedcomXml) {
        line("<!DOCTYPE GEDCOM SYSTEM \"GEDCOM60.dtd\">");
        line("<GEDCOM>");
    } else {
        line("<!DOCTYPE GED SYSTEM \"gedml.dtd\">");
        line("<GED>");
    }
    // The root element is left off the stack, so that index 0 belongs to the level 0 record. The
    // epilogue therefore closes the root itself.
    m_stack.clear();
}

void TGedcomXmlWriter::WriteFileEpilogue()
{
    // Records still open must be closed before the root element ends.
    closeFrom(0);
    line(m_format == TGedcomOutputFormat::GedcomXml ? "</GEDCOM>" : "</GED>");
    m_file->write("\r\n", 2);
    m_lineOpen = false;
}

void TGedcomXmlWriter::closeElement(const TOpenElement &open)
{
    // A pair closes its inner, then its outer element on one line; an element that got nothing
    // is closed right after its opening, so that it stays empty.
    const QByteArray outer = Outer(open.name);
    const QByteArray closing = "</" + Inner(open.name) + '>' + (outer.isEmpty() ? QByteArray() : "</" + outer + '>');
    if (open.written == m_written)
        text(closing);
    else
        line(closing);
}

void TGedcomXmlWriter::closeFrom(int level)
{
    // Closed while still on the stack, so that the closing of a text element follows its text.
    while (m_stack.size() > std::max(level, 0)) {
        closeElement(m_stack.last());
        m_stack.removeLast();
    }
}

void TGedcomXmlWriter::WriteLine(int level, QByteArrayView tagView, const QString &value)
{
    const QByteArray tag = tagView.toByteArray();
    const QByteArray encoded = m_utf8 ? value.toUtf8() : WideToAnsi(value);
    // Must come before the format writers run: it leaves at most `level` elements open, so that
    // entry(level - 1) is the parent. A level 1 line after a level 2 line closes both old elements
    // and keeps the record.
    closeFrom(level);
    // Escaping comes first, so the markup the format writers add stays intact. It leaves slashes
    // and at signs alone, so names and pointers can still be recognised afterwards.
    if (m_format == TGedcomOutputFormat::GedcomXml)
        writeGedcomXml(level, tag, EscapeXmlText(encoded));
    else
        writeGedMl(level, tag, EscapeXmlText(encoded));
}

void TGedcomXmlWriter::WriteChanged(int level, const QString &date, const QString &time)
{
    static const QRegularExpression wholeDate(
        QStringLiteral("^[0-9]?[0-9] (JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) [0-9]{4}$"));
    static const QRegularExpression clockTime(QStringLiteral("^[0-9][0-9]:[0-9][0-9](:[0-9][0-9](\\.[0-9]*)?)?$"));
    const QString day = date.trimmed().toUpper();
    const QString clock = time.trimmed();
    // Leaves out the element unless both parts are complete: "5 mar 2020" with "14:30" passes
    // after upper-casing, "ABT 2020" does not. The check comes before closeFrom, so a rejected
    // call leaves the stack unchanged. The accepted characters are plain ASCII without markup and
    // need no escaping.
    if (m_format != TGedcomOutputFormat::GedcomXml || !wholeDate.match(day).hasMatch() ||
        !clockTime.match(clock).hasMatch())
        return;
    closeFrom(level);
    line("<Changed Date=\"" + day.toLatin1() + "\" Time=\"" + clock.toLatin1() + "\"/>");
}

// The order of the branches matters, as a line may fit several. Elements that can take children or
// continuation text are pushed, and self-closing ones are not.
void TGedcomXmlWriter::writeGedMl(int level, const QByteArray &tag, QByteArray value)
{
    const bool pointer = IsPointer(value);
    // Comes before the pointer test, so a pointer in such a tag stays text. "_MARNM" becomes a
    // VENDOR element with TAG "MARNM".
    if (tag.startsWith('_')) {
        line("<VENDOR TAG=\"" + tag.mid(1) + "\">" + value);
        // The record test matters for TITL, which is also in the event list: in a media record it
        // has to stay a title.
        pushText("VENDOR");
    } else if (level == 1 && IsGedcomEventTag(tag) && entry(0) != "OBJECT") {
        line((tag == "EVEN" ? QByteArray("<EVEN>") : "<EVEN EV=\"" + tag + "\">") + value);
        // With a value, children must follow on the same line to keep the text unchanged. Without
        // one, they may get lines of their own.
        if (value.isEmpty())
            push("EVEN");
        else
            pushText("EVEN");
    } else if (value.isEmpty()) {
        if (tag.isEmpty())
            return;
        line('<' + tag + '>');
        push(tag);
    } else if (tag == "CONT") {
        // Nothing is pushed, so the text element one level up stays open and takes the value after
        // the empty element.
        line("<BR/>" + value);
    } else if (tag == "CONC") {
        line("<CC/>" + value);
    } else if (level == 0 && tag.startsWith('@')) {
        // At level 0 the identifier stands in the tag and the record type in the value: "@I1@"
        // with "INDI" opens INDI with ID "I1".
        QByteArray name = value == "SUBM"   ? QByteArray("SUBMITTER")
                          : value == "OBJE" ? QByteArray("OBJECT")
                                            : value;
        line('<' + name + " ID=\"" + tag.mid(1, tag.size() - 2) + "\">");
        push(name);
    } else if (pointer) {
        line('<' + tag + " REF=\"" + value.mid(1, value.size() - 2) + "\"/>");
    } else {
        QByteArray name = tag;
        if (level == 1 && name == "SOUR" && entry(0) == "HEAD")
            name = "SOURCE";
        if (level == 2 && name == "NAME" && entry(0) == "HEAD")
            return;
        // The surname between two slashes; a single slash stays text, so the element stays whole.
        if (level == 1 && name == "NAME" && entry(0) == "INDI" && value.count('/') >= 2) {
            // For "Jan /Smith/ jr" the slashes are at 4 and 10, so "Jan ", "Smith" and " jr" are
            // cut out and the middle one is put into S.
            const qsizetype first = value.indexOf('/');
            const qsizetype last = value.lastIndexOf('/');
            value = value.left(first) + "<S>" + value.mid(first + 1, last - first - 1) + "</S>" +
                    value.mid(last + 1);
        }
        line('<' + name + '>' + value);
        pushText(name);
    }
}

// Special cases come first, and what is left goes through the name table. The parent tests compare
// entry() with the exact names pushed here, pairs included, so a changed name must be changed in
// both places.
void TGedcomXmlWriter::writeGedcomXml(int level, const QByteArray &tag, QByteArray value)
{
    if (tag == "HEAD") {
        line("<HeaderRec>");
        push("HeaderRec");
    } else if (tag == "SOUR" && entry(0) == MapGedcomXmlName("HEAD")) {
        line("<FileCreation Date=\"" + GetTodayGedcomDate() + "\" Time=\"" + GetNowGedcomTime().toLatin1() +
             "\">");
        // Pushed as a pair though its two elements are opened by separate calls, so that one
        // closing ends Product and then FileCreation.
        push(MapGedcomXmlName("HEAD.SOUR"));
        line("<Product>");
        if (!value.isEmpty())
            line("<ProductId>" + value + "</ProductId>");
    } else if (level == 2 && tag == "VERS" && entry(1) == MapGedcomXmlName("HEAD.SOUR")) {
        if (value.isEmpty()) {
            line("<Version/>");
        } else {
            line("<Version>" + value);
            pushText("Version");
        }
    } else if (tag == "NAME") {
        QByteArray name = "Name";
        if (level == 1 && entry(0) == "IndividualRec") {
            name = "IndivName";
            // Marked up only with a surname between two slashes, so that every part is closed.
            if (value.count('/') >= 2) {
                qsizetype first = value.indexOf('/');
                value.remove(first, 1);
                // The index test protects a name that starts with its surname, where first is 0
                // and there is no character before it.
                if (first > 0 && value[first - 1] == ' ')
                    value.remove(--first, 1);
                value.insert(first, "</NamePart><NamePart Type=\"surname\">");
                value = "<NamePart Type=\"given name\">" + value;
                // "Jan /Smith/" has become given name "Jan" and surname "Smith/" here, and the
                // last slash turns into the closing of the surname. With a single slash in the
                // name, this search would hit the slash of the closing inserted above, hence the
                // count of two.
                const qsizetype last = value.lastIndexOf('/');
                value.replace(last, 1, "</NamePart>");
            }
        }
        if (value.isEmpty()) {
            line('<' + name + "/>");
        } else {
            line('<' + name + '>' + value);
            pushText(name);
        }
    } else if (tag == "TITL" && level == 2 && entry(1) == "IndivName") {
        line("<NamePart Type=\"title\">" + value);
        pushText("NamePart");
    } else if (tag == "_MARNM") {
        line("<NamePart Type=\"married\">" + value);
        pushText("NamePart");
    } else if (tag == "NICK") {
        line("<IndivName Type=\"nickname\">" + value);
        pushText("IndivName");
    } else if (tag == "ADDR" && entry(0) == "EventRec") {
        if (!value.isEmpty()) {
            line("<PlacePart Type=\"church\">" + value);
            pushText("PlacePart");
        }
    } else if (tag == "OCCU" || tag == "RELI") {
        // Written complete at once and not pushed, as nothing is left to close.
        line(QByteArray("<PersInfo Type =\"") + (tag == "OCCU" ? "occupation" : "religion") + "\">");
        line("<Information>" + value + "</Information>");
        line("</PersInfo>");
    } else if (tag == "CONT") {
        // A further address line is an element of its own; a further note line goes on after a
        // line break, a continued one right after the text before it.
        if (entry(1) == MapGedcomXmlName("ADDR"))
            text("</AddrLine>\r\n<AddrLine>" + value);
        else if (entry(1) == "Note")
            text("\r\n" + value);
    } else if (tag == "CONC") {
        if (entry(1) == "Note")
            text(value);
    } else if (level == 0 && tag.startsWith('@')) {
        const QByteArray type = MapGedcomXmlName("T-" + value);
        const QByteArray vital = MapGedcomXmlName("VT-" + value);
        const QByteArray element = MapGedcomXmlName("@" + value);
        if (element.isEmpty())
            return;
        // Hides the method text() within this branch. A "@E1@" line with "CHR" gives an EventRec
        // with Id "E1", Type "christening" and VitalType "birth", while "INDI" has no type and
        // gets just the Id.
        QByteArray text = '<' + element + " Id=\"" + tag.mid(1, tag.size() - 2) + '"';
        if (!type.isEmpty())
            text += " Type=\"" + type + '"';
        if (!type.isEmpty() && !vital.isEmpty())
            text += " VitalType=\"" + vital + '"';
        line(text + '>');
        // The element name is pushed, not the record type, so all event records look alike to
        // later tests such as the one for ADDR.
        push(element);
    } else if (IsPointer(value) && level >= 2 && entry(level - 1) == MapGedcomXmlName("MARR")) {
        // A further event the family is based on: one more link in the same element.
        line("<Link Target=\"EventRec\" Ref=\"" + value.mid(1, value.size() - 2) + "\"/>");
    } else if (IsPointer(value)) {
        const QByteArray element = MapGedcomXmlName(tag);
        if (element.isEmpty())
            return;
        // Tags without a record entry point to persons: HUSB with "@I1@" opens HusbFath with a
        // link to IndividualRec "I1", while SOUR finds SourceRec.
        QByteArray target = MapGedcomXmlName("@" + tag);
        if (target.isEmpty())
            target = "IndividualRec";
        line(Open(element));
        // Pushed before the link is written, so that the link counts as content and the closing
        // goes on a line of its own.
        push(element);
        line("<Link Target=\"" + target + "\" Ref=\"" + value.mid(1, value.size() - 2) + "\"/>");
    } else {
        const QByteArray element = MapGedcomXmlName(tag);
        if (element.isEmpty())
            return;
        // A single element without a value is finished here and not pushed.
        if (value.isEmpty() && Outer(element).isEmpty()) {
            line('<' + element + "/>");
            return;
        }
        // A pair is opened even when empty, so that continuation lines and the closing fit.
        line(Open(element) + value);
        pushText(element);
    }
}
