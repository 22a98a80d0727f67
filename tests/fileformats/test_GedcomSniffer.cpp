#include "GedcomReadSupport.h"

#include "common/TestSupport.h"
#include "fileformats/GedcomSniffer.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace
{

class GedcomSniffer : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(GedcomSniffer, CountsPersonsOrRefuses)
{
    const QString threePersons =
        QStringLiteral("0 HEAD\n1 CHAR UNICODE\n0 @I1@ INDI\n0 @I2@ indi\n0 @F1@ FAM\n"
                       "0 @I3@ INDI\n0 TRLR\n0 @I4@ INDI\n");
    struct Case {
        const char *What;
        QByteArray Bytes;
        int Want;
    };
    const Case cases[] = {
        {"UTF-16 with BOM", gedtest::encode(threePersons, gedtest::Charset::Utf16LEBom), 3},
        {"UTF-16 big-endian without BOM", gedtest::encode(threePersons, gedtest::Charset::Utf16BE), 3},
        {"blank line before HEAD", "\r\n0 HEAD\r\n0 @I1@ INDI\r\n0 TRLR\r\n", 1},
        {"no TRLR", "\n0 HEAD\n1 CHAR ANSEL\n2 VERS x\n0 @I1@ INDI\n1 NAME x\n", 1},
        {"no persons", "0 HEAD\n0 TRLR\n", 0},
        {"first line a level-0 line other than HEAD", "\n0 @I1@ INDI\n0 TRLR\n", -1},
        {"first line without level number", "\nHello\n0 HEAD\n", -1},
        {"binary", QByteArray("PK\3\4\0\0\0", 7), -1},
        {"empty", "", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CountGedcomFilePersons(write(QStringLiteral("f.ged"), c.Bytes)), c.Want) << c.What;
    EXPECT_EQ(CountGedcomFilePersons(m_dir.filePath(QStringLiteral("missing.ged"))), -1);
}

// Sniffs of the sample files on many threads at once, next to a reading on
// this thread, give what they give one after another: readers share nothing.
TEST_F(GedcomSniffer, RunsOnManyThreadsBesideAReading)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no sample files";
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::vector<int> alone;
    for (const QString &f : files)
        alone.push_back(CountGedcomFilePersons(f));
    EXPECT_EQ(alone[static_cast<size_t>(files.indexOf(dir + "/large/Queen.ged"))], 4683);
    EXPECT_EQ(alone[static_cast<size_t>(files.indexOf(dir + "/charsets/willis-unicode-bigendian.ged"))], 761);

    std::vector<int> together(files.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (qsizetype i = t; i < files.size(); i += 4)
                together[static_cast<size_t>(i)] = CountGedcomFilePersons(files[i]);
        });
    }
    TGedcomLineReader reader;
    ASSERT_TRUE(reader.Open(dir + "/large/Queen.ged"));
    reader.DetectEncoding();
    const auto lines = gedtest::readAll(reader);
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(together, alone);
    EXPECT_GT(lines.size(), 100000u);
}

} // namespace
