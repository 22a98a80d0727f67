// Replays both GEDCOM fuzz corpora through the import fuzz target's entry:
// every input the fuzzers kept is opened and added as a whole file.
#include "common/TestSupport.h"
#include "fuzz/GedcomImportFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

TEST(GedcomImportFuzzCorpus, EveryInputKeepsThePromises)
{
    int inputs = 0;
    for (const char *folder : {"/fuzz/corpus/gedcom_read", "/fuzz/corpus/gedcom_import"}) {
        const QDir corpus(wzhtest::sourceDir() + QString::fromLatin1(folder));
        for (const QString &name : corpus.entryList(QDir::Files)) {
            QFile f(corpus.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray data = f.readAll();
            const char *broken = wzhfuzz::FuzzGedcomImport(reinterpret_cast<const uint8_t *>(data.constData()),
                                                           static_cast<size_t>(data.size()));
            EXPECT_EQ(broken, nullptr) << folder << '/' << name.toStdString() << ": " << (broken ? broken : "");
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

} // namespace
