// The public sample files: every one reads to its end, finds the records a
// plain byte count finds, and gives the right names in every character set.
#include "GedcomReadSupport.h"

#include "common/TestSupport.h"
#include "fileformats/GedcomLineReader.h"


#include <gtest/gtest.h>

#include <map>

namespace
{

using wzhtest::gedcomFiles;

std::vector<gedtest::Seen> readFile(const QString &path)
{
    TGedcomLineReader reader;
    EXPECT_TRUE(reader.Open(path)) << path.toStdString();
    reader.DetectEncoding();
    return gedtest::readAll(reader);
}


TEST(GedcomRealFiles, EveryFileReadsAndFindsItsRecords)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    for (const QString &path : files) {
        std::map<QByteArray, int> found;
        for (const gedtest::Seen &s : readFile(path)) {
            if (s.Level == 0 && !s.Xref.isEmpty() && (s.Tag == "INDI" || s.Tag == "FAM" || s.Tag == "SOUR"))
                ++found[s.Tag];
        }
        EXPECT_EQ(found, gedtest::CountRecordLines(path, false)) << path.toStdString();
    }
}

// Values of one tag, in file order.
QStringList valuesOf(const QString &file, const QByteArray &tag)
{
    QStringList out;
    for (const gedtest::Seen &s : readFile(wzhtest::gedcomDir() + '/' + file)) {
        if (s.Tag == tag)
            out << s.Value;
    }
    return out;
}

TEST(GedcomRealFiles, SameTreeInFiveEncodingsGivesTheSameNames)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    // ASCII, ANSEL, and UTF-16 of both orders without BOM, line for line.
    const QStringList reference = valuesOf(QStringLiteral("charsets/willis-ascii.ged"), "NAME");
    ASSERT_EQ(reference.size(), 819);
    for (const char *file : {"charsets/willis-ansel.ged", "charsets/willis-unicode-littleendian.ged",
                             "charsets/willis-unicode-bigendian.ged"})
        EXPECT_EQ(valuesOf(QString::fromLatin1(file), "NAME"), reference) << file;
    // The UTF-8 original (CR LF, records in another order) lacks only the
    // submitter name the converter added.
    QStringList original = valuesOf(QStringLiteral("charsets/willis.ged"), "NAME");
    original << QStringLiteral("UNSPECIFIED");
    original.sort();
    QStringList sorted = reference;
    sorted.sort();
    EXPECT_EQ(original, sorted);

    // The one non-ASCII letter of the tree, in a source footnote.
    for (const char *file :
         {"charsets/willis.ged", "charsets/willis-ansel.ged", "charsets/willis-unicode-littleendian.ged",
          "charsets/willis-unicode-bigendian.ged"}) {
        const QStringList footnotes = valuesOf(QString::fromLatin1(file), "_FOOT");
        ASSERT_FALSE(footnotes.isEmpty()) << file;
        EXPECT_TRUE(footnotes.join('\n').contains(QStringLiteral(u"Br\u00F8derbund Family Archive"))) << file;
    }
}

TEST(GedcomRealFiles, NamesWithDiacriticsInEachCharacterSet)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    struct Case {
        const char *File;
        const char *Tag;
        QString Expected;
    };
    const Case cases[] = {
        // ANSEL
        {"charsets/issue81.ged", "NAME", QStringLiteral(u"Dolor\u00E8s/./")},
        {"charsets/issue81.ged", "NAME", QStringLiteral(u"Therese/VACQU\u00C9/")},
        {"charsets/ANSEL.GED", "PLAC",
         QStringLiteral(u"thorn - lowercase (\u00FE), ligature ae - lowercase (\u00E6), "
                        u"ligature oe - lowercase (\u0153), tverdyi znak (\u02BA)")},
        // (diaeresis composes with A E I O U W Y only; the other letters keep the mark)
        {"charsets/ansel-lf.ged", "PLAC",
         QStringLiteral(u"\u00C4B\u0308C\u0308D\u0308\u00CBF\u0308G\u0308H\u0308\u00CF"
                        u"J\u0308K\u0308L\u0308M\u0308N\u0308\u00D6P\u0308Q\u0308R\u0308"
                        u"S\u0308T\u0308\u00DCV\u0308\u1E84X\u0308\u0178Z\u0308")},
        // ANSI (Windows-1252)
        {"charsets/Norse+Gods-ANSI-FTM.ged", "NAME", QStringLiteral(u"/Au\u00F0r/")},
        // OEM (code page 437/850)
        {"charsets/US+Presidents+Trees+I-IBMPC-BrothersKeeper.ged", "NOTE",
         QStringLiteral(u"Was elected in 1856 over John C. Fr\u00E9mont and Millard Fillmore by a popular")},
        // UTF-8 with and without BOM, CR only
        {"charsets/utf8_crlf_bom.ged", "NAME", QStringLiteral(u"Ellen /\u0141owenst\u0117in/")},
        {"charsets/utf8_cr_nobom.ged", "NAME", QStringLiteral(u"Daniel /\u0106uar\u00F3n/")},
        {"famous/bach-PAF.ged", "NAME", QStringLiteral(u"Maria Elisabetha /L\u00E4mmerhirt/")},
        {"gramps/sample.ged", "PLAC", QStringLiteral(u"L\u00F6derup, Malm\u00F6hus L\u00E4n, Sweden")},
        // UTF-16 with BOM, both orders
        {"gedcom555/555SAMPLE16LE.GED", "NAME", QStringLiteral(u"Robert Eugene /Williams/")},
        {"gedcom555/555SAMPLE16BE.GED", "NAME", QStringLiteral(u"Robert Eugene /Williams/")},
    };
    for (const Case &c : cases) {
        const QStringList values = valuesOf(QString::fromLatin1(c.File), c.Tag);
        EXPECT_TRUE(values.contains(c.Expected)) << c.File << ": " << c.Expected.toStdString();
    }
    // The two UTF-16 samples agree line for line with the UTF-8 one.
    const QStringList utf8 = valuesOf(QStringLiteral("gedcom555/555SAMPLE.GED"), "NAME");
    EXPECT_EQ(valuesOf(QStringLiteral("gedcom555/555SAMPLE16LE.GED"), "NAME"), utf8);
    EXPECT_EQ(valuesOf(QStringLiteral("gedcom555/555SAMPLE16BE.GED"), "NAME"), utf8);
}

TEST(GedcomRealFiles, EichmannTestAgreesBetweenLineEndsAndCharsets)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    // CRLF and LF copies of the ANSEL test, and UTF-16 with CR LF and with CR only.
    EXPECT_EQ(valuesOf(QStringLiteral("charsets/ANSEL.GED"), "PLAC"),
              valuesOf(QStringLiteral("charsets/ansel-lf.ged"), "PLAC"));
    const QStringList crlf = valuesOf(QStringLiteral("charsets/unicode-littleendian-crlf.ged"), "PLAC");
    EXPECT_EQ(valuesOf(QStringLiteral("charsets/unicode-littleendian-cronly.ged"), "PLAC"), crlf);
    EXPECT_EQ(valuesOf(QStringLiteral("charsets/utf8-nobom-lf.ged"), "PLAC"), crlf);
    EXPECT_TRUE(crlf.contains(QStringLiteral(u"\u00C4\u00CB\u1E26\u00CF\u00D6,\u00DC\u1E84\u1E8C\u0178\u00E4,"
                                             u"\u00EB\u1E27\u00EF\u00F6\u1E97,\u00FC\u1E85\u1E8D\u00FF")));
}

TEST(GedcomRealFiles, LongLinesAndCrOnlyFiles)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    qsizetype longest = 0;
    for (const gedtest::Seen &s : readFile(wzhtest::gedcomDir() + "/charsets/superlongline-ansel.ged"))
        longest = std::max(longest, s.Value.size());
    EXPECT_GT(longest, 250);
    // CR-only and CR LF copies of the torture test read the same.
    const auto cr = readFile(wzhtest::gedcomDir() + "/torture55/TGC55C.ged");
    const auto crlf = readFile(wzhtest::gedcomDir() + "/torture55/TGC55CLF.ged");
    ASSERT_EQ(cr.size(), crlf.size());
    for (size_t i = 0; i < cr.size(); ++i) {
        EXPECT_EQ(cr[i].Value, crlf[i].Value) << i;
        EXPECT_EQ(cr[i].Number, crlf[i].Number) << i;
    }
}

} // namespace
