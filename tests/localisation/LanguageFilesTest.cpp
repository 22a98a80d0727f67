// The language files on offer: captions and ids from the files, the entry the
// menu checks, the help of a language, and window texts with their fallback.
#include "localisation/LanguageFiles.h"

#include "foundation/AppFolders.h"
#include "localisation/FormTexts.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

namespace
{

TEST(LanguageFiles, CaptionsAndIds)
{
    QTemporaryDir dir;
    using wzhtest::FolderSandbox;
    FolderSandbox::write(dir.filePath("Bairisch.lng"), "[General]\nLangName=Deutsch\nLangID=1031\n");
    FolderSandbox::write(dir.filePath("German.lng"), "[General]\nLangName=deutsch\nLangID=1031\n");
    FolderSandbox::write(dir.filePath("Swedish.lng"), "[General]\nLangName=Svenska (Sverige)\n");
    FolderSandbox::write(dir.filePath("Ukrainian.lng"),
                         "[General]\nLangName=\xD0\xA3\xD0\xBA\xD1\x80\nLangID=x\n");
    FolderSandbox::write(dir.filePath("Untitled.lng"), "[$CONSTANTS]\n");
    FolderSandbox::write(dir.filePath("notes.txt"), "[General]\nLangName=No\n");

    const QList<TLanguageFileEntry> entries = ListLanguageFiles(dir.path());
    QStringList captions, ids;
    for (const TLanguageFileEntry &e : entries) {
        captions.append(e.caption);
        ids.append(e.langId);
    }
    EXPECT_EQ(captions, QStringList({"Deutsch", "deutsch [German]", "Svenska (Sverige)",
                                     QString::fromUtf8("Укр"), "Untitled"}));
    EXPECT_EQ(ids, QStringList({"1031", "1031", "", "x", ""}));
    EXPECT_EQ(LanguageEntryId(entries[3]), 1033) << "not a number";
    EXPECT_EQ(LanguageEntryId(entries[0]), 1031);
}

TEST(LanguageFiles, EntryTheMenuChecks)
{
    const QList<TLanguageFileEntry> entries{
        {"Dutch", "Nederlands", "1043"}, {"English", "English", "1033"}, {"German", "Deutsch", "1031"}};
    struct Case {
        const char *what;
        QList<TLanguageFileEntry> entries;
        const char *name;
        int systemId;
        int index;
        bool byName;
    } const cases[] = {
        {"by name, case ignored", entries, "german", 1033, 2, true},
        {"no file: the system's language", entries, "Klingon", 1043, 0, false},
        {"no file, system language missing too: English", entries, "Klingon", 1036, 1, false},
        {"no English either: the first", {entries[0], entries[2]}, "Klingon", 1036, 0, false},
        {"no files at all", {}, "German", 1031, -1, false},
    };
    for (const Case &c : cases) {
        const TLanguageChoice choice = ChooseLanguageEntry(c.entries, QString::fromUtf8(c.name), c.systemId);
        EXPECT_EQ(choice.index, c.index) << c.what;
        EXPECT_EQ(choice.byName, c.byName) << c.what;
    }
}

TEST(LanguageFiles, HelpOfALanguage)
{
    const auto only = [](QStringList present) {
        return [present](const QString &path) {
            for (const QString &name : present)
                if (path.endsWith("/help/" + name))
                    return true;
            return false;
        };
    };
    EXPECT_TRUE(ChooseHelpFile(1031, only({"Wurzelhain_1031", "Wurzelhain"})).endsWith("/Wurzelhain_1031"));
    EXPECT_TRUE(ChooseHelpFile(2055, only({"Wurzelhain_1031", "Wurzelhain"})).endsWith("/Wurzelhain_1031"))
        << "Swiss German takes German";
    EXPECT_TRUE(ChooseHelpFile(1036, only({"Wurzelhain_1031", "Wurzelhain"})).endsWith("/Wurzelhain"));
    EXPECT_EQ(ChooseHelpFile(1036, only({})), "");
}

TEST(LanguageFiles, WindowTextsWithFallback)
{
    TIniFile english(IniReadMode::LanguageFile), german(IniReadMode::LanguageFile);
    english.LoadFromBytes("[Form]\nA=Ok\\nthen\nEmpty=\nList.0=one\n");
    german.LoadFromBytes("[Form]\nEmpty=Leer \\~ nichts\nOnly=Gr\xF6\xDF"
                         "e\nList.0=eins\nList.1=zwei\n"
                         "Other.0=x\n");
    EXPECT_EQ(ReadComponentLangText(&english, &german, "Form", "A", "d"), "Ok\nthen");
    EXPECT_EQ(ReadComponentLangText(&english, &german, "Form", "empty", "d"), "Leer = nichts")
        << "an empty text falls back";
    EXPECT_EQ(ReadComponentLangText(&english, &german, "Form", "Only", "d"), QString::fromUtf8("Größe"))
        << "ANSI decoded";
    EXPECT_EQ(ReadComponentLangText(&english, nullptr, "Form", "Only", "d"), "d");
    EXPECT_EQ(ReadComponentLangItems(&english, &german, "Form", "List"), QStringList({"one"}))
        << "a list never mixes the two files";
    EXPECT_EQ(ReadComponentLangItems(&english, &german, "Form", "Other"), QStringList({"x"}));
    EXPECT_EQ(ReadComponentLangItems(&english, &german, "Form", "None"), QStringList());
}

} // namespace

// A task's state and priority read the same in every window and list: the task page, the
// task manager's list and filter, the new task dialog, the task list and the fact values.
TEST(LanguageFiles, TaskStatesAndPrioritiesHaveOneNameEach)
{
    if (wzhtest::sourceDir().isEmpty())
        GTEST_SKIP() << "the language files are not there";
    struct Place {
        const char *section;
        const char *keys[3];
    };
    const Place states[] = {
        {"$CONSTANTS", {"Status.open", "Status.inprogress", "Status.done"}},
        {"$CONSTANTS", {"GEDCOM.STAT.OPEN", "GEDCOM.STAT.PENDING", "GEDCOM.STAT.COMPLETED"}},
        {"EingabeForm", {"TaskStatusComboBox.0", "TaskStatusComboBox.1", "TaskStatusComboBox.2"}},
        {"TasksForm", {"TaskStatusComboBox.0", "TaskStatusComboBox.1", "TaskStatusComboBox.2"}},
        {"TasksForm", {"TasksOpen", "TasksPending", "TasksDone"}},
        {"ListDruckForm", {"TLOffen", "TLInArbeit", "TLErledigt"}},
        {"$CONSTANTS", {"Prio.high", "Prio.middle", "Prio.low"}},
        {"EingabeForm", {"TaskPrioComboBox.0", "TaskPrioComboBox.1", "TaskPrioComboBox.2"}},
        {"NewTaskForm", {"TaskPrioComboBox.0", "TaskPrioComboBox.1", "TaskPrioComboBox.2"}},
        {"TasksForm", {"TaskPrioComboBox.0", "TaskPrioComboBox.1", "TaskPrioComboBox.2"}}};
    constexpr int kFirstPriority = 6;
    for (const char *language : {"German", "English"}) {
        const TIniFile file(wzhtest::sourceDir() + QStringLiteral("/data/") + QString::fromLatin1(language) +
                            QStringLiteral(".lng"));
        for (int p = 1; p < int(std::size(states)); ++p) {
            const Place &first = states[p < kFirstPriority ? 0 : kFirstPriority];
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(file.ReadString(states[p].section, states[p].keys[k]),
                          file.ReadString(first.section, first.keys[k]))
                    << language << " [" << states[p].section << "] " << states[p].keys[k];
        }
    }
}
