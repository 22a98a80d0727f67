/*
 * Records what the list writer sends to a page printer, builds a family from GEDCOM text and
 * captures list output in memory or in a temporary file. The fixture registers its own database
 * and printer in program-wide state when it is constructed and withdraws them when it is
 * destroyed. In between, a test loads persons, runs writer code through writeFile or writeText and
 * compares bytes, lines or the printer's log. Both helpers pass the output format through the
 * shared ListState(), so it stays set after they return.
 */
#include "ListTestSupport.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace listtest
{

// Only the position starts over; the log, the page count and the style flags carry on from an
// earlier document.
void RecordingPagePrinter::BeginDoc()
{
    log << QStringLiteral("BEGINDOC");
    x = indent;
    y = 0;
}

void RecordingPagePrinter::NewPage()
{
    log << QStringLiteral("PAGE");
    ++pages;
    x = indent;
    y = 0;
}

void RecordingPagePrinter::SetFont(const QString &family, int size)
{
    log << QStringLiteral("FONT=%1,%2").arg(family).arg(size);
}

// Three fixed decimals keep the entry independent of how a double prints: 0.5 is logged as 0.500.
void RecordingPagePrinter::SetMargins(double l, double r, double t, double b)
{
    log << QStringLiteral("MARGINS=%1,%2,%3,%4")
               .arg(l, 0, 'f', 3)
               .arg(r, 0, 'f', 3)
               .arg(t, 0, 'f', 3)
               .arg(b, 0, 'f', 3);
}

void RecordingPagePrinter::SetHeader(const QString &format, const QString &text)
{
    // The two-argument arg replaces both places in one pass, so a "%2" inside the format is not
    // taken for a placeholder.
    log << QStringLiteral("HEADER=%1,%2").arg(format, text);
}

void RecordingPagePrinter::SetFooter(const QString &format, const QString &text)
{
    log << QStringLiteral("FOOTER=%1,%2").arg(format, text);
}

void RecordingPagePrinter::WideWrite(const QString &text)
{
    log << QStringLiteral("W:") + text;
    // "abc" written at x = 0 leaves x at 30. A character beyond the first plane counts as two,
    // because size() counts UTF-16 units.
    x += TextWidth(text);
}

void RecordingPagePrinter::NewLine()
{
    log << QStringLiteral("NL");
    x = indent;
    // A row is 20 pixels high whatever line spacing was set.
    y += 20;
}

void RecordingPagePrinter::SetBold(bool on)
{
    bold = on;
    log << (on ? QStringLiteral("B+") : QStringLiteral("B-"));
}

void RecordingPagePrinter::SetUnderline(bool on)
{
    underline = on;
    log << (on ? QStringLiteral("U+") : QStringLiteral("U-"));
}

void RecordingPagePrinter::SetCurrentX(int value)
{
    x = value;
    log << QStringLiteral("X=%1").arg(value);
}

void RecordingPagePrinter::SetIndent(int pixels)
{
    indent = pixels;
    log << QStringLiteral("INDENT=%1").arg(pixels);
}

void RecordingPagePrinter::FillRect(const QRect &rect, const QColor &colour)
{
    log << QStringLiteral("FILL=%1,%2,%3,%4,%5")
               .arg(rect.x())
               .arg(rect.y())
               .arg(rect.width())
               .arg(rect.height())
               .arg(colour.name(QColor::HexRgb).toUpper());
}

void RecordingPagePrinter::DrawLine(QPoint from, QPoint to)
{
    log << QStringLiteral("LINE=%1,%2,%3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
}

// The settings are copied in the initialiser, before the test or a derived constructor can change
// them.
ListTest::ListTest() : m_savedSettings(new TSettings(Settings()))
{
    ResetListState();
    AttachDatabase(CurrentFamily(), &db);
    CurrentFamily().PersonChainHead = nullptr;
    SetListPagePrinter(&printer);
}

// The body runs while db and printer still exist, so the global pointers to them are withdrawn
// before the members go. CloseFamilyData is called with the database still attached.
ListTest::~ListTest()
{
    SetListPagePrinter(nullptr);
    CloseFamilyData(CurrentFamily());
    CurrentFamily().PersonChainHead = nullptr;
    AttachDatabase(CurrentFamily(), nullptr);
    Settings() = *m_savedSettings;
    delete m_savedSettings;
    ResetListState();
}

// Keeps the open nodes in a stack whose index is their level, so the last entry is the parent of
// the next line. The text has to begin with a level 0 line, as stack.last() needs an entry.
void ListTest::load(const char *gedcom)
{
    static const QRegularExpression lineRe(QStringLiteral("^(\\d+)\\s+(?:(@[^@]+@)\\s+)?(\\S+)(?: (.*))?$"));
    QList<TMyData *> stack;
    TPerson *current = nullptr;
    for (const QString &raw : QString::fromUtf8(gedcom).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = lineRe.match(line);
        // A failed ASSERT leaves only this function; the calling test goes on with the records
        // built so far.
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int level = m.captured(1).toInt();
        const QByteArray xref = m.captured(2).toLatin1();
        const QByteArray tag = m.captured(3).toLatin1();
        // A backslash followed by n in the text stands for a line break within the value.
        const QString value = m.captured(4).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (level == 0) {
            stack.clear();
            if (tag == "INDI") {
                current = new TPerson(xref, CurrentFamily().Database);
                AppendPersonToChain(CurrentFamily(), current);
                stack.append(current->GetIndiNode());
            } else {
                auto *record = new TMyData;
                record->SetTag(tag);
                record->SetXref(xref);
                record->SetValue(value);
                db.AddRecord(tag, xref, record);
                stack.append(record);
            }
            continue;
        }
        // A line of level n keeps n ancestors. After BIRT and its DATE the stack holds three
        // nodes; a following level 1 line cuts it to the person's node.
        while (stack.size() > level)
            stack.removeLast();
        // current still points to the last person while a family is read, so the comparison with
        // the stack keeps a family's _UID from going to that person.
        if (level == 1 && tag == "_UID" && current && stack.last() == current->GetIndiNode()) {
            current->SetValueAt("_UID", value); // a new person has an id of its own
            stack.append(current->GetIndiNode()->FindChild("_UID"));
            continue;
        }
        TMyData *node = stack.last()->AddChild(tag, value);
        stack.append(node);
        static const QRegularExpression nameRe(QStringLiteral("^([^/]*)/([^/]*)/"));
        if (tag == "NAME") { // the parts the import would make
            const QRegularExpressionMatch parts = nameRe.match(value);
            // "Anna /Alt/" gives GIVN "Anna" and SURN "Alt"; a name without two slashes gets
            // neither.
            if (parts.hasMatch()) {
                node->AddChild("GIVN", parts.captured(1).trimmed());
                node->AddChild("SURN", parts.captured(2).trimmed());
            }
        }
    }
}

// The xref includes its @ signs, as load captures them: "@I1@".
TPerson *ListTest::person(const char *xref) const
{
    return db.FindPerson(QByteArrayView(xref));
}

QByteArray ListTest::writeFile(int format, const std::function<void(QIODevice *)> &body)
{
    ListState().ListOutputFormat = format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    body(&buffer);
    return buffer.data();
}

void UseTagCatalogue(const QTemporaryDir &folders)
{
    TGedcomTagInfoSources sources;
    sources.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
    sources.PersonFolder = folders.filePath(QStringLiteral("EVEN_INDI"));
    sources.FamilyFolder = folders.filePath(QStringLiteral("EVEN_FAM"));
    sources.LangId = 1033;
    SetGedcomTagInfo(new TGedcomTagInfo(sources));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int run(const QString &program, const QStringList &arguments, const QString &folder, QByteArray *output,
        int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot be started also ends here, and output is then left untouched.
    if (!process.waitForFinished(timeoutMs))
        return -1;
    if (output)
        *output = process.readAll();
    // A crash has no usable exit code and is reported as -1 too.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::string shown(const QByteArray &bytes)
{
    std::string out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that bytes from 128 up do not turn negative and fall under the control
        // bytes.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Only the pair is shortened; a lone CR appears as <13> and a lone LF as <10>, which makes
        // wrong line ends visible.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (c < 32) {
            out += '<' + std::to_string(c) + '>';
        } else {
            out += char(c);
        }
    }
    return out;
}

const char *const kSixPersons = R"(
0 @I1@ INDI
1 NAME Jürgen /Müller/
1 SEX M
1 _UID 0A1B2C3D
1 BIRT
2 DATE 12 MAR 1901
2 PLAC Köln
1 OCCU Bäcker & Konditor
1 NOTE Erste Zeile mit 100 % _ ~ \ # "Zitat"\nzweite Zeile
1 FAMS @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME Łukasz /Kowalski/
1 SEX M
1 BIRT
2 DATE 1930
2 PLAC Łódź
0 @I3@ INDI
1 NAME Ирина /Петрова/
1 SEX F
1 FAMS @F1@
1 DEAT
2 DATE 1970
0 @I4@ INDI
1 NAME Anna /Schäfer/
1 SEX F
1 FAMS @F2@
0 @I5@ INDI
1 NAME Karl /Müller/
1 SEX M
1 FAMC @F1@
1 RELI röm.-kath.
0 @I6@ INDI
1 NAME Eva /Müller/
1 SEX F
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 CHIL @I5@
1 MARR
2 DATE 1925
2 PLAC Berlin
1 DIV
2 DATE 1935
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I4@
1 CHIL @I6@
1 MARR
2 DATE 1940
)";

// The base constructor has already saved the settings, so these changes are undone with the rest.
BuilderTest::BuilderTest()
{
    Settings().Druck.PrintAllData3 = false;
    Settings().Druck.PersDaten = 0;
    Settings().Druck.PbDate = false;
    Settings().Druck.PbAuthor = false;
}

QStringList BuilderTest::writeText(const std::function<int(int target)> &build)
{
    // A new number for each call keeps a second list of the same test from meeting the first one's
    // file.
    const QString path = dir.filePath(QStringLiteral("list%1.txt").arg(++files));
    ListState().ListOutputFormat = ListFormatText;
    TScriptedFileDialogs dialogs{path};
    TScriptedMessageBoxes boxes{IDOK, IDOK};
    // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns a
    // list.
    EXPECT_EQ(build(ListTargetFile), 1);
    messages = boxes.Texts();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3); // a UTF-8 signature is no text
    for (const QString &line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    return lines;
}

} // namespace listtest
