// The data text of every person of the public sample files, with link marks:
// every partner and linked person named in the text is collected, every mark is
// closed, and a second text of the same person is the same.
#include "GedcomImportSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDataText.h"

namespace
{

// Imports each sample file and walks its chain of persons, building every person's data text with
// link marks and checking the marks against the persons collected. The texts need the language
// constants, so the fixture loads the English ones and its destructor clears them again.
class PersonTextsRealFiles : public gedimport::ImportTest
{
protected:
    PersonTextsRealFiles()
    {
        SetCurrentLangId(1033);
        LoadLangConstants(QStringLiteral("English"));
    }
    ~PersonTextsRealFiles() override { ClearLangConstants(); }
};

TEST_F(PersonTextsRealFiles, LinkedNamesAreCollectedAndMarksClosed)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    struct Options {
        bool forOutput, withNotes, withSources, marriageLines;
        int mask;
    };
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
        int failures = 0;
        // The count starts anew for each file and is tested once per person, so a broken file
        // stops after five or six reports instead of flooding the log.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p && failures < 5; p = p->GetNext()) {
            // The two extremes: all four switches on with mask 31, and all off with mask 1.
            for (const Options o :
                 {Options{true, true, true, true, 31}, Options{false, false, false, false, 1}}) {
                QList<TPerson *> persons;
                const QString text =
                    GetPersonDataTextMasked(p->GetIndiNode(), &persons, o.forOutput, o.withNotes,
                                            o.withSources, o.marriageLines, true, o.mask);
                const qsizetype named = text.count(QChar(0x10));
                // Null entries in the list have no marks in the text: three entries, one of them
                // null, need two 0x10 and two 0x11. The second call passes no list, so the text
                // must not depend on whether persons are collected.
                const bool ok =
                    named == text.count(QChar(0x11)) && named == persons.size() - persons.count(nullptr) &&
                    text.count(QChar(7)) == text.count(QChar(8)) &&
                    text.count(QChar(1)) == text.count(QChar(2)) &&
                    text == GetPersonDataTextMasked(p->GetIndiNode(), nullptr, o.forOutput, o.withNotes,
                                                    o.withSources, o.marriageLines, true, o.mask);
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << p->GetXref().toStdString() << " mask " << o.mask << ": "
                                  << persons.size() << " collected\n"
                                  << text.toStdString();
                }
            }
        }
    }
}

} // namespace
