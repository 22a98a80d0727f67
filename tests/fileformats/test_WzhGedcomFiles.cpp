// Every public GEDCOM sample, imported and saved as an own family file, reads
// back with its persons and saves again to the same bytes.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"

#include "common/TestSupport.h"

#include "model/OpenFileState.h"
#include "model/PersonChain.h"

namespace
{

using wzhtest::gedcomFiles;

class WzhGedcomFiles : public gedimport::ImportTest
{
};

TEST_F(WzhGedcomFiles, EveryImportedFileSavesLoadsAndSavesTheSame)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no GEDCOM samples";
    int compared = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (importFile(file, TGedcomImportMode::Open, true) != 1)
            continue;
        const int persons = CountPersonsInChain(CurrentFamily().PersonChainHead);
        if (persons == 0)
            continue;
        TPerson *start = GetFirstPersonInChain(CurrentFamily().PersonChainHead);
        QByteArray first;
        SerializeWzhFile(db, CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(start, nullptr),
                         first);

        CloseFamilyData();
        TWzhReadResult read;
        ASSERT_EQ(ReadWzhBytes(first, false, QString(), &read), persons);
        CurrentFamily().PersonChainHead = read.firstPerson;
        EXPECT_EQ(read.startPerson, read.firstPerson);
        QByteArray second;
        SerializeWzhFile(db, CurrentFamily().PersonChainHead,
                         wzhtest::TestWriteOptions(read.startPerson, nullptr), second);
        EXPECT_TRUE(second == first) << "sizes " << first.size() << " and " << second.size();
        ++compared;
        CloseFamilyData();
    }
    EXPECT_GT(compared, 10);
}

} // namespace
