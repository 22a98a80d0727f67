// The public sample files written back as GEDCOM record lines: every line follows the 5.5.1
// line grammar, and reading the lines again gives the same records, tags and values, in the
// same order but for the file of an embedded media link, which goes first.
#include "GedcomReadSupport.h"

#include "common/GedcomLineGrammar.h"
#include "common/TestSupport.h"
#include "model/AllData.h"
#include "model/GedcomRecordWriter.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/RecordList.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Builds the records of the delivered lines (CONC and CONT joined into the values); HEAD and
// TRLR are left out, as the export writes them itself, and so is a repeated xref's record. A
// standard record without xref gets a new one, as the import gives it.
void buildRecords(TAllData &db, const std::vector<gedtest::Seen> &lines)
{
    std::vector<TMyData *> stack;
    bool skipping = false;
    for (const gedtest::Seen &line : lines) {
        if (line.Level < 0)
            continue;
        if (line.Level == 0) {
            stack.clear();
            skipping = line.Tag == "HEAD" || line.Tag == "TRLR" ||
                       (!line.Xref.isEmpty() && db.FindRecord(line.Tag, QByteArrayView(line.Xref)));
            if (skipping)
                continue;
            const QByteArray xref = line.Xref.isEmpty() && !line.Tag.startsWith('_')
                                        ? db.MakeNewXref(line.Tag, false)
                                        : line.Xref;
            TMyData *record = db.CreateRecord(line.Tag, xref);
            record->SetValue(line.Value);
            stack.push_back(record);
            continue;
        }
        if (skipping || stack.empty())
            continue;
        const std::size_t parentAt = std::min<std::size_t>(std::size_t(line.Level - 1), stack.size() - 1);
        TMyData *parent = stack[parentAt];
        if (line.Tag == "CONC" || line.Tag == "CONT") {
            parent->SetValue(parent->GetValue() + (line.Tag == "CONT" ? QStringLiteral("\r\n") : QString()) +
                             line.Value);
            continue;
        }
        stack.resize(parentAt + 1);
        stack.push_back(parent->AddChild(line.Tag, line.Value));
    }
}

// Values the writer turns into their GEDCOM form (dates, a person's name, media paths) are
// compared by presence only; lines the writer adds or drops by rule (FORM and _ALTPATH of a
// FILE, empty leaves) are left out.
bool dropped(const TMyData *node)
{
    const QByteArray &tag = node->GetTag();
    if (tag == "_ALTPATH")
        return true;
    if (tag == "FORM" && node->GetParent() && node->GetParent()->GetTag() == "FILE")
        return true;
    if (!node->IsValueEmpty())
        return false;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (node->GetChild(i) && !dropped(node->GetChild(i)))
            return false;
    return node->GetParent() != nullptr;
}

void signature(const TMyData *node, int level, QStringList &out)
{
    if (dropped(node))
        return;
    const QByteArray &tag = node->GetTag();
    const bool converted = tag == "DATE" || tag == "_DATE" || tag == "FILE" ||
                           (tag == "NAME" && level == 1 && node->GetParent()->GetTag() == "INDI");
    // A record's own text follows its tag after a blank, so its leading blanks cannot survive.
    QString value = converted    ? QStringLiteral("<%1>").arg(node->IsValueEmpty())
                    : level == 0 ? node->GetValue().trimmed()
                                 : node->GetValue();
    // A record of a type that holds no text has its text written as its first note.
    QString movedText;
    if (level == 0 && RecordLineHoldsNoText(tag))
        std::swap(movedText, value);
    out << QString::number(level) + u' ' + QString::fromLatin1(node->GetXref()) + u' ' +
               QString::fromLatin1(tag) + u' ' + value;
    if (!movedText.isEmpty())
        out << QStringLiteral("1  NOTE ") + movedText;
    // The file of a media link held in place (not a pointer) is written in front of its other
    // lines; the rest keep their stored order.
    const int front = level > 0 && tag.compare("OBJE", Qt::CaseInsensitive) == 0 && !node->ValueIsXref()
                          ? node->IndexOfChildTag("FILE")
                          : -1;
    if (front > 0)
        signature(node->GetChild(front), level + 1, out);
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (node->GetChild(i) && (i != front || front <= 0))
            signature(node->GetChild(i), level + 1, out);
}

QStringList signatureOf(const TAllData &db)
{
    QStringList out;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i)
            signature(list->At(i), 0, out);
    }
    return out;
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(RecordLinesRealFiles, EveryFileIsWrittenInTheGrammarAndReadsBackTheSame)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";

    TAllData *previous = CurrentFamily().Database;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        TGedcomLineReader reader;
        ASSERT_TRUE(reader.Open(path));
        reader.DetectEncoding();
        const std::vector<gedtest::Seen> lines = gedtest::readAll(reader);
        // GEDCOM levels end at 99; a file that goes deeper cannot be written in the grammar.
        if (std::any_of(lines.begin(), lines.end(), [](const gedtest::Seen &l) { return l.Level > 99; }))
            continue;
        TProgramDatabase original;
        AttachDatabase(CurrentFamily(), &original);
        buildRecords(original, lines);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TGedcomRecordTarget target;
            target.Utf8 = true;
            TGedcomRecordWriter writer(&buffer, target);
            writer.WriteRecords(original);
        }
        EXPECT_EQ(wzhtest::GedcomGrammarProblems(splitLines(buffer.data())).substr(0, 2000), "");

        TProgramDatabase again;
        AttachDatabase(CurrentFamily(), &again);
        buildRecords(again, gedtest::readBytes("0 HEAD\r\n1 CHAR UTF-8\r\n" + buffer.data()));
        const QStringList read = signatureOf(again);
        const QStringList expected = signatureOf(original);
        qsizetype first = 0;
        while (first < read.size() && first < expected.size() && read[first] == expected[first])
            ++first;
        EXPECT_EQ(read.mid(first, 2), expected.mid(first, 2)) << "from entry " << first;
        EXPECT_EQ(read.size(), expected.size());
        AttachDatabase(CurrentFamily(), &original);
        original.FreeUpMemory();
        AttachDatabase(CurrentFamily(), &again);
        again.FreeUpMemory();
    }
    AttachDatabase(CurrentFamily(), previous);
}
