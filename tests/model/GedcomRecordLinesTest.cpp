// GEDCOM lines of records: the line grammar, continuations, the GEDCOM forms of names, dates and
// media paths, and that the lines read back to the same tree without changing the data.
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/GedcomLineWriter.h"
#include "model/GedcomRecordWriter.h"
#include "model/MyData.h"
#include "model/RecordList.h"

#include "GedcomFixture.h"
#include "common/GedcomLineGrammar.h"
#include "common/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using wzhtest::AddRecords;
using wzhtest::DumpNode;

namespace
{

// Splits at CR LF only, so a lone LF in the output would stay inside a line and fail the
// comparison. The CR LF that ends the last line leaves one empty piece, which is dropped; empty
// input gives an empty list.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList gedcomLines(int level, const char *tag, const QString &value, bool utf8 = true)
{
    QByteArray out;
    AppendGedcomLine(out, level, tag, value, utf8);
    return linesOf(out);
}

std::string grammarProblems(const QStringList &lines)
{
    return wzhtest::GedcomGrammarProblems(lines);
}

// Reads lines back the way a GEDCOM reader does: CONC and CONT joined, "@@" made "@"; gives the
// records in the indented form of DumpNode.
QString reread(const QStringList &lines)
{
    // The second group keeps the blank after the xref, so the groups can be put together again
    // without asking whether there is one: "0 ", "@I1@ " and "INDI".
    static const QRegularExpression shape(
        QStringLiteral("^([0-9]+) (@[A-Za-z0-9_]+@ )?([A-Za-z_][A-Za-z0-9_]*)(?: (.*))?$"));
    QStringList out;
    for (const QString &line : lines) {
        const auto m = shape.match(line);
        QString value = m.captured(4);
        if (!QRegularExpression(QStringLiteral("^@[^@]+@$")).match(value).hasMatch())
            value.replace(QStringLiteral("@@"), QStringLiteral("@"));
        const QString tag = m.captured(3);
        // A continuation goes onto the output line before it, so the list must not begin with one.
        // CONT puts back the CR LF that the values hold as their line break, CONC adds nothing.
        if (tag == u"CONC" || tag == u"CONT") {
            out.last() += (tag == u"CONT" ? QStringLiteral("\r\n") : QString()) + value;
            continue;
        }
        QString text = m.captured(1) + u' ' + m.captured(2) + tag;
        // No blank after the tag of an empty value, because DumpNode writes none either and the
        // two texts are compared as they are.
        if (!value.isEmpty())
            text += u' ' + value;
        out.append(text);
    }
    return out.join(u'\n');
}

TGedcomRecordTarget plainTarget()
{
    TGedcomRecordTarget target;
    target.Utf8 = true;
    return target;
}

QByteArray writeRecord(const TMyData *record, const TGedcomRecordTarget &target = plainTarget())
{
    QBuffer buffer;
    // The inner block ends the writer before the buffer is read, so that nothing it still holds
    // back is missing from the result.
    buffer.open(QIODevice::WriteOnly);
    {
        TGedcomRecordWriter writer(&buffer, target);
        writer.WriteNode(record);
    }
    return buffer.data();
}

} // namespace

TEST(GedcomLineTest, ShapesOfSingleLines)
{
    struct Case {
        int level;
        const char *tag;
        QString value;
        QStringList expected;
    };
    // The first three at-sign cases differ on purpose: a pointer and the calendar escape of a date
    // keep single signs, the mail address gets them doubled. In the note CR LF, LF and each CR
    // count as one break, so the two CRs before "vier" give an empty CONT line, written without a
    // trailing blank.
    const QList<Case> cases = {
        {1, "BIRT", QString(), {QStringLiteral("1 BIRT")}},
        {2, "PLAC", QStringLiteral("Berlin"), {QStringLiteral("2 PLAC Berlin")}},
        {1, "FAMS", QStringLiteral("@F12@"), {QStringLiteral("1 FAMS @F12@")}},
        {1, "EMAIL", QStringLiteral("a@b.de"), {QStringLiteral("1 EMAIL a@@b.de")}},
        {2, "DATE", QStringLiteral("@#DJULIAN@ 1700"), {QStringLiteral("2 DATE @#DJULIAN@ 1700")}},
        {1,
         "NOTE",
         QStringLiteral("eins\r\nzwei\ndrei\r\rvier"),
         {QStringLiteral("1 NOTE eins"), QStringLiteral("2 CONT zwei"), QStringLiteral("2 CONT drei"),
          QStringLiteral("2 CONT"), QStringLiteral("2 CONT vier")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gedcomLines(c.level, c.tag, c.value), c.expected) << c.value.toStdString();
}

TEST(GedcomLineTest, LongValuesGoOnConcLinesThatJoinBack)
{
    // Words, doubled at signs and a character outside the BMP near the split points.
    QString text;
    // The output is longer than the text, as each at sign is doubled, and the emoji takes two
    // QChars, which a split must not part.
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("Wort%1 @ ü 😀 ").arg(i);
    text += QString(700, u'x'); // no blank at all: split hard
    const QStringList lines = gedcomLines(1, "NOTE", text);
    // About 2390 characters go in, so several splits must happen; without this check the loop
    // below could pass on a single line.
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(grammarProblems(lines), "");
    QString joined;
    for (int i = 0; i < lines.size(); ++i) {
        // The limit holds for the whole line with level and tag, counted in QChars.
        EXPECT_LE(lines[i].size(), GedcomMaxLineLength);
        if (i > 0) {
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("2 CONC "))) << lines[i].toStdString();
            // No continuation starts or ends with a blank that a reader might trim.
            EXPECT_FALSE(lines[i - 1].endsWith(u' ')) << lines[i - 1].toStdString();
            EXPECT_FALSE(lines[i].mid(7).startsWith(u' ')) << lines[i].toStdString();
        }
        joined += lines[i].mid(7); // after "1 NOTE " or "2 CONC "
    }
    // "Wort7 @@ ü" becomes "Wort7 @ ü" again, so the comparison is with the text as it was given
    // in.
    joined.replace(QStringLiteral("@@"), QStringLiteral("@"));
    EXPECT_EQ(joined, text);
}

TEST(GedcomLineTest, AnsiAndOverlongValues)
{
    QByteArray ansi;
    AppendGedcomLine(ansi, 2, "PLAC", QStringLiteral("Köln"), false);
    // In the 8-bit form ö is the one byte F6; UTF-8 would need two.
    EXPECT_EQ(ansi, QByteArray("2 PLAC K\xF6ln\r\n"));

    // 81000 characters that end in a blank, which must survive as well. The text has no at signs,
    // so the joined lines can be compared directly.
    QString huge;
    for (int i = 0; i < 9000; ++i)
        huge += QStringLiteral("abcdefgh ");
    QString joined;
    const QStringList lines = gedcomLines(1, "NOTE", huge);
    for (const QString &line : lines)
        joined += line.mid(7);
    // Nothing is cut: the CONC lines carry the whole value.
    EXPECT_EQ(joined, huge);
}

class GedcomRecordLinesTest : public ::testing::Test
{
protected:
    TProgramDatabase db;
};

TEST_F(GedcomRecordLinesTest, RecordsInTheirGedcomForms)
{
    // The text starts with a line break, which the fixture skips as an empty line. NAME has no
    // value of its own, PLAC and _UID are empty, and the change date is no date, each for one rule
    // of the expected lines.
    AddRecords(db, R"(
0 @N1@ NOTE Erste Zeile
1 CONT zweite Zeile
0 @I1@ INDI
1 NAME
2 GIVN Hans Peter
2 SURN Berg
1 BIRT
2 DATE 05.01.1900
2 PLAC
2 SOUR @S1@
3 PAGE S. 12
4 NAME bleibt
1 EVEN
2 TYPE Auswanderung
1 _UID
1 CHAN
2 DATE irgendwann
3 TIME 10:00:00
0 @S1@ SOUR
1 TITL Kirchenbuch
1 OBJE
2 FILE scan.gif
)");
    TMyData *note = db.FindRecord("NOTE", QByteArrayView("@N1@"));
    TMyData *person = db.FindRecord("INDI", QByteArrayView("@I1@"));
    ASSERT_TRUE(note && person);
    // The fixture keeps CONT as a node; join it into the value as the reader does.
    note->SetValue(QStringLiteral("Erste Zeile\r\nzweite Zeile"));
    // The CONT node would otherwise be written a second time, after the line that comes from the
    // joined value.
    note->DeleteChildAt(0);
    // Taken before the writer runs and compared at the end, to show that the GEDCOM forms exist in
    // the output alone.
    const QString before = DumpNode(person);

    const QStringList noteLines = linesOf(writeRecord(note));
    EXPECT_EQ(noteLines, (QStringList{QStringLiteral("0 @N1@ NOTE Erste Zeile"),
                                      QStringLiteral("1 CONT zweite Zeile")}));

    const QStringList lines = linesOf(writeRecord(person));
    EXPECT_EQ(grammarProblems(lines), "");
    // The NAME value is put together from GIVN and SURN, "05.01.1900" becomes "5 JAN 1900", and a
    // date that cannot be read goes into brackets as a phrase. The empty PLAC is left out while
    // the empty _UID stays. The NAME below PAGE is no person's name and keeps its text.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("0 @I1@ INDI"),
                         QStringLiteral("1 NAME Hans Peter /Berg/"),
                         QStringLiteral("2 GIVN Hans Peter"),
                         QStringLiteral("2 SURN Berg"),
                         QStringLiteral("1 BIRT"),
                         QStringLiteral("2 DATE 5 JAN 1900"),
                         QStringLiteral("2 SOUR @S1@"),
                         QStringLiteral("3 PAGE S. 12"),
                         QStringLiteral("4 NAME bleibt"),
                         QStringLiteral("1 EVEN"),
                         QStringLiteral("2 TYPE Auswanderung"),
                         QStringLiteral("1 _UID"),
                         QStringLiteral("1 CHAN"),
                         QStringLiteral("2 DATE (irgendwann)"),
                         QStringLiteral("3 TIME 10:00:00"),
                     }));
    // Writing changed nothing, also not the unreadable change date.
    EXPECT_EQ(DumpNode(person), before);

    // A FILE below a source's OBJE without a folder: FORM from the extension.
    const QStringList source = linesOf(writeRecord(db.FindRecord("SOUR", QByteArrayView("@S1@"))));
    EXPECT_TRUE(source.contains(QStringLiteral("2 FILE scan.gif")));
    // FORM stands at level 3, below the FILE line it describes, and is added although the data
    // holds none.
    EXPECT_TRUE(source.contains(QStringLiteral("3 FORM gif")));
}

TEST_F(GedcomRecordLinesTest, MediaPathsAreRewrittenInTheOutputOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("Fotos")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("Export")));
    QFile photo(base + QStringLiteral("Fotos/Bild.JPG"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("x");
    photo.close();
    // The copy beside the target file is what the moved media record is found by further down.
    ASSERT_TRUE(QFile::copy(photo.fileName(), base + QStringLiteral("Export/Bild.JPG")));

    // The marker %1 stands in the text three times and each is replaced by the same folder, so the
    // paths point into this run's temporary folder.
    const QByteArray gedcom = QStringLiteral(R"(
0 @I1@ INDI
1 OBJE
2 FILE %1Fotos/Bild.JPG
3 _ALTPATH /irgendwo/
3 TITL Taufe
1 OBJE
2 FILE https://example.org/bild
1 OBJE
2 FILE %1Fotos/ohne_endung
3 FORM bmp
1 SOUR @S1@
2 FILE %1Fotos/beleg.pdf
0 @O1@ OBJE
1 FILE /verschoben/Bild.JPG
)")
                                  .arg(base)
                                  .toUtf8();
    AddRecords(db, gedcom.constData());
    TMyData *person = db.FindRecord("INDI", QByteArrayView("@I1@"));
    TMyData *media = db.FindRecord("OBJE", QByteArrayView("@O1@"));
    // The two snapshots are compared after the last write, so they cover each target setting tried
    // in between.
    const QString personBefore = DumpNode(person);
    const QString mediaBefore = DumpNode(media);

    TGedcomRecordTarget target = plainTarget();
    // The family file and the target lie in different folders on purpose: seen from the family
    // file the photos are in Fotos/, seen from the target in ../Fotos/, and the expected lines
    // show the second. Neither file is created.
    target.FamilyFileName = base + QStringLiteral("familie.ged");
    target.TargetFileName = base + QStringLiteral("Export/ausgabe.ged");
    const QStringList lines = linesOf(writeRecord(person, target));
    EXPECT_EQ(grammarProblems(lines), "");
    // Bild.JPG gives FORM in small letters, and its old _ALTPATH is replaced by the folder as seen
    // from the target. The web address gets FORM html and no alternative path. A FORM in the data,
    // here bmp, is kept, and a FILE below a source citation gets none.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("0 @I1@ INDI"),
                         QStringLiteral("1 OBJE"),
                         QStringLiteral("2 FILE ") + base + QStringLiteral("Fotos/Bild.JPG"),
                         QStringLiteral("3 FORM jpg"),
                         QStringLiteral("3 _ALTPATH ../Fotos/"),
                         QStringLiteral("3 TITL Taufe"),
                         QStringLiteral("1 OBJE"),
                         QStringLiteral("2 FILE https://example.org/bild"),
                         QStringLiteral("3 FORM html"),
                         QStringLiteral("1 OBJE"),
                         QStringLiteral("2 FILE ") + base + QStringLiteral("Fotos/ohne_endung"),
                         QStringLiteral("3 FORM bmp"),
                         QStringLiteral("1 SOUR @S1@"),
                         QStringLiteral("2 FILE ") + base + QStringLiteral("Fotos/beleg.pdf"),
                     }));

    // Relative paths: the folder relative to the target, no alternative path.
    target.RelativeMediaPaths = true;
    // Counted from the record line: 0 INDI, 1 OBJE, 2 FILE, 3 FORM. With _ALTPATH gone TITL moves
    // up from 5 to 4, so the index also proves that the line is missing.
    const QStringList relative = linesOf(writeRecord(person, target));
    EXPECT_EQ(relative[2], QStringLiteral("2 FILE ../Fotos/Bild.JPG"));
    EXPECT_EQ(relative[3], QStringLiteral("3 FORM jpg"));
    EXPECT_EQ(relative[4], QStringLiteral("3 TITL Taufe"));

    // A media folder chosen for this save: the files are named there, with the folder relative
    // to the target as the alternative.
    target.RelativeMediaPaths = false;
    target.SaveMediaFolder = base + QStringLiteral("Export/Medien/");
    const QStringList saved = linesOf(writeRecord(person, target));
    // The file keeps its name and changes its folder, though Medien does not exist: the path is
    // written without a file being there.
    EXPECT_EQ(saved[2].toStdString(), ("2 FILE " + base + "Export/Medien/Bild.JPG").toStdString());
    EXPECT_EQ(saved[4], QStringLiteral("3 _ALTPATH ./Medien/"));
    // The same target serves the writes below, which would otherwise name the files in Medien too.
    target.SaveMediaFolder.clear();

    // A media record whose file moved: found from the target file (here in its folder) and
    // written where it lies.
    target.RelativeMediaPaths = false;
    // Nothing lies at /verschoben/Bild.JPG, so the search goes by the file name in the target's
    // folder and finds the copy in Export. In a media record FILE is the line right after the
    // record, hence index 1 and level 1.
    const QStringList record = linesOf(writeRecord(media, target));
    EXPECT_EQ(record[1].toStdString(),
              (QStringLiteral("1 FILE ") + base + QStringLiteral("Export/Bild.JPG")).toStdString());

    // A path without extension and without FORM child.
    media->FindChild("FILE")->SetValue(base + QStringLiteral("Fotos/ohne_endung"));
    // The name has no extension to take a format from, so the word "unknown" fills the line.
    EXPECT_TRUE(linesOf(writeRecord(media, target)).contains(QStringLiteral("2 FORM unknown")));
    // This change came from the test itself and is undone, because the record is compared with its
    // snapshot below.
    media->FindChild("FILE")->SetValue(QStringLiteral("/verschoben/Bild.JPG"));

    EXPECT_EQ(DumpNode(person), personBefore);
    EXPECT_EQ(DumpNode(media), mediaBefore);
}

TEST_F(GedcomRecordLinesTest, WholeDatabaseFollowsTheGrammarAndReadsBack)
{
    AddRecords(db, R"(
0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Anna /Maier/
1 SEX F
1 FAMS @F1@
1 NOTE Mail an anna@example.org, 100 % sicher
1 OCCU Schreinerin
2 DATE ABT 1900
0 @I2@ INDI
1 SEX M
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 PLAC Köln
0 @S1@ SOUR
1 TITL Ein sehr langer Titel
)");
    // A long text that needs CONC lines.
    QString longText;
    // 80 sentences of 19 or 20 characters, 1590 in all.
    for (int i = 0; i < 80; ++i)
        longText += QStringLiteral("Satz %1 mit Inhalt. ").arg(i);
    // The blank at the end is cut off first. The source has no TEXT child yet, so this also adds
    // one.
    db.FindRecord("SOUR", QByteArrayView("@S1@"))->SetValueAt("TEXT", longText.trimmed());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int written = 0;
    {
        TGedcomRecordWriter writer(&buffer, plainTarget());
        written = writer.WriteRecords(db);
    }
    // Two persons, one family and one source.
    EXPECT_EQ(written, 4); // HEAD is the export's own
    const QStringList lines = linesOf(buffer.data());
    EXPECT_EQ(grammarProblems(lines), "");

    QStringList expected;
    // The expected text follows the record types and lists in the order the database keeps them,
    // which is the order WriteRecords must use for the comparison to hold.
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (list->At(i)->GetTag() != "HEAD")
                expected.append(DumpNode(list->At(i)));
    }
    // The continuation lines are joined before comparing, so the long TEXT must come back as one
    // value.
    EXPECT_EQ(reread(lines).toStdString(), expected.join(u'\n').toStdString());
}

TEST(GedcomLineTest, LongContinuationLineIsCarriedOnAtTheContinuationsLevel)
{
    // Without a blank the 300 characters can only be split inside the run, into one CONT and one
    // CONC line.
    const QString longLine = QString(300, u'x');
    const QStringList lines = gedcomLines(1, "NOTE", QStringLiteral("first\n") + longLine);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("1 NOTE first"));
    // The note stands at level 1 and its continuation at 2. The line that carries the continuation
    // on must be at 2 as well, not one deeper.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 CONT x")));
    // A reader joins CONC to the line before it only when it stands at the same level.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2 CONC x")));
    EXPECT_EQ(lines[1].mid(7) + lines[2].mid(7), longLine);
}

// The export writes the records in output order (shorter xrefs first, equal lengths without
// regard to case) straight from the sorted lists: the same lines as after reordering the lists,
// which stay as they were. The file of an embedded media link goes in front of its other lines.
TEST_F(GedcomRecordLinesTest, OutputOrderWithoutReorderingTheLists)
{
    // The records stand out of order and with small and capital letters mixed, and FILE is the
    // last child of its OBJE, so that neither order can come right by chance.
    AddRecords(db, R"(
0 @I10@ INDI
1 NAME Zehn /A/
0 @i2@ INDI
1 NAME Zwei /B/
1 OBJE
2 TITL Bild
2 FORM jpg
2 FILE bild.jpg
0 @I100@ INDI
1 NAME Hundert /C/
0 @A5@ INDI
1 NAME Fuenf /D/
0 @I1@ INDI
1 NAME Eins /E/
0 @S10@ SOUR
1 TITL Zehn
0 @s9@ SOUR
1 TITL Neun
)");
    const auto write = [&](bool outputOrder) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TGedcomRecordWriter writer(&buffer, plainTarget());
        if (outputOrder)
            writer.WriteRecordsInOutputOrder(db);
        else
            writer.WriteRecords(db);
        // The writer is still alive when the buffer is read on the next line, so what it holds
        // back must be written out here.
        writer.Flush();
        return buffer.data();
    };
    // The direct output comes first, while the lists are still in their sorted state; after the
    // reordering it would prove nothing.
    const QByteArray direct = write(true);
    EXPECT_TRUE(db.GetRecordList("INDI")->IsSorted());
    db.SortRecordListsForOutput();
    const QByteArray reordered = write(false);
    // Puts the lists back into their sorted state before anything else uses the database.
    db.RestoreSortedRecordLists();
    EXPECT_EQ(direct.toStdString(), reordered.toStdString());

    QStringList records;
    const QStringList lines = linesOf(direct);
    for (const QString &line : lines)
        if (line.startsWith(u'0'))
            records << line;
    // Length decides first: the four characters of @A5@, @I1@ and @i2@ come before the five of
    // @I10@ and the six of @I100@. For the same reason @s9@ precedes @S10@, which a plain text
    // comparison would turn round.
    EXPECT_EQ(records, QStringList({"0 @A5@ INDI", "0 @I1@ INDI", "0 @i2@ INDI", "0 @I10@ INDI",
                                    "0 @I100@ INDI", "0 @s9@ SOUR", "0 @S10@ SOUR"}));
    const qsizetype file = lines.indexOf(QRegularExpression(QStringLiteral("^2 FILE .*bild\\.jpg$")));
    ASSERT_GE(file, 0);
    // The line right before FILE is its OBJE, so FILE is the first child in the output although it
    // is the last in the data.
    EXPECT_EQ(lines[file - 1], QStringLiteral("1 OBJE"));
    // A missing line gives -1, which is not greater than the position of FILE, so these checks
    // also prove that the lines exist.
    EXPECT_GT(lines.indexOf(QStringLiteral("2 TITL Bild")), file);
    EXPECT_GT(lines.indexOf(QStringLiteral("2 FORM jpg")), file);
}

// The shortcut for 8-bit values writes what the full line writer writes, or leaves the value to it.
TEST(GedcomLineTest, PlainValuesGiveTheLinesOfTheFullWriter)
{
    // Holds what the full writer treats in a special way: pointers, single and doubled at signs, a
    // date escape, line breaks, outer blanks, long values and a byte above 127.
    const QList<QByteArray> values = {"",
                                      "Bauer",
                                      "@I1@",
                                      "@F12@",
                                      "a@b",
                                      "@",
                                      "@@",
                                      "@@I1@@",
                                      "@I1@ und @I2@",
                                      "@#DJULIAN@ 1700",
                                      "x\ny",
                                      "x\r\n",
                                      " leading and trailing ",
                                      QByteArray(240, 'x'),
                                      QByteArray(260, 'y'),
                                      "K\xf6ln"};
    int plain = 0;
    for (const QByteArray &value : values) {
        for (const int level : {0, 1, 12}) {
            // The shortcut is not told the encoding, so a value it accepts must give the same
            // bytes in both. "K\xf6ln" cannot: ö is one byte in the 8-bit form and two in UTF-8,
            // so it has to be refused.
            for (const bool utf8 : {true, false}) {
                SCOPED_TRACE(value.toStdString() + " at level " + std::to_string(level));
                QByteArray fast;
                // A refused value is no failure; the caller then uses the full writer. The text
                // passed is Latin-1, one byte for each character.
                if (!AppendPlainGedcomLine(fast, level, "NOTE", QLatin1StringView(value)))
                    continue;
                QByteArray full;
                AppendGedcomLine(full, level, "NOTE", QString::fromLatin1(value), utf8);
                EXPECT_EQ(fast.toStdString(), full.toStdString());
                ++plain;
            }
        }
    }
    // 16 values at 3 levels in 2 encodings make 96 rounds. A shortcut that refused all of them
    // would pass the loop without one comparison, so a minimum is required.
    EXPECT_GT(plain, 30);
}
