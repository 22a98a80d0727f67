// Desktop entries, MIME packages and the default-application lists of the XDG folders.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/DesktopFileTypes.h"

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"
#include "common/XdgSandbox.h"

namespace
{

using wzhtest::FolderSandbox;

void writeEntry(const QString &folder, const QString &id, const QByteArray &extra)
{
    ASSERT_TRUE(
        FolderSandbox::write(folder + u'/' + id, "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() +
                                                     "\nExec=" + id.toUtf8() + " %f\n" + extra));
}

} // namespace

TEST(DesktopFileTypes, ExecArgumentIsQuotedAndEscapedForBothLevels)
{
    // The first level quotes for the Exec parser, the second escapes the key file.
    struct Case {
        const char *path;
        const char *written;
    } cases[] = {
        {"/opt/wurzelhain/bin/wurzelhain", R"("/opt/wurzelhain/bin/wurzelhain")"},
        {"/home/a b/Wurzel hain", R"("/home/a b/Wurzel hain")"},
        {"/x/\"q\"/p", R"("/x/\\"q\\"/p")"},
        {"/x/$HOME/`id`", R"("/x/\\$HOME/\\`id\\`")"},
        {"/x/back\\slash", R"("/x/back\\\\slash")"},
        {"/x/100%/p", R"("/x/100%%/p")"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuoteDesktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.written))
            << c.path;
        // Reading the value back undoes only the key-file level.
        const QString value = UnescapeDesktopValue(QuoteDesktopExecArgument(QString::fromUtf8(c.path)));
        EXPECT_TRUE(value.startsWith(u'"') && value.endsWith(u'"')) << c.path;
    }
}

TEST(DesktopFileTypes, EntryTextNamesTypesAndQuotedProgram)
{
    TDesktopEntry entry;
    entry.name = QStringLiteral("Wurzelhain");
    entry.programPath = QStringLiteral("/home/a b/wurzelhain");
    entry.fieldCode = QStringLiteral("%f");
    entry.mimeTypes = {QStringLiteral("application/x-wurzelhain"), QStringLiteral("application/x-gedcom")};
    const QByteArray text = DesktopEntryText(entry);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/home/a b/wurzelhain\" %f\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nMimeType=application/x-wurzelhain;application/x-gedcom;\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Icon="));
}

TEST(DesktopFileTypes, MimePackageEscapesItsTexts)
{
    const QByteArray xml =
        MimePackageText(QStringLiteral("application/x-gedcom"), QStringLiteral("GEDCOM <&> file"),
                        {QStringLiteral("*.ged")}, QStringLiteral("text/plain"));
    EXPECT_TRUE(xml.contains("<mime-type type=\"application/x-gedcom\">"));
    EXPECT_TRUE(xml.contains("<comment>GEDCOM &lt;&amp;&gt; file</comment>"));
    EXPECT_TRUE(xml.contains("<sub-class-of type=\"text/plain\"/>"));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.ged\"/>"));
}

TEST(DesktopFileTypes, DefaultFollowsListPrecedenceAndSkipsMissingEntries)
{
    wzhtest::XdgSandbox xdg;
    writeEntry(xdg.userApplications(), QStringLiteral("mine.desktop"), "MimeType=application/x-test;\n");
    writeEntry(xdg.systemApplications(), QStringLiteral("theirs.desktop"), "MimeType=application/x-test;\n");
    const QString type = QStringLiteral("application/x-test");

    // Only the system's list names a default.
    ASSERT_TRUE(FolderSandbox::write(xdg.systemApplications() + "/mimeapps.list",
                                     "[Default Applications]\napplication/x-test=theirs.desktop;\n"));
    EXPECT_EQ(DefaultDesktopIdForMimeType(type), QStringLiteral("theirs.desktop"));

    // The user's configuration wins; an entry that is not installed is passed over.
    ASSERT_TRUE(
        FolderSandbox::write(xdg.configHome() + "/mimeapps.list",
                             "[Default Applications]\napplication/x-test=gone.desktop;mine.desktop;\n"));
    EXPECT_EQ(DefaultDesktopIdForMimeType(type), QStringLiteral("mine.desktop"));

    // A desktop-specific list comes before the general one.
    qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    ASSERT_TRUE(FolderSandbox::write(xdg.configHome() + "/test-mimeapps.list",
                                     "[Default Applications]\napplication/x-test=theirs.desktop\n"));
    EXPECT_EQ(DefaultDesktopIdForMimeType(type), QStringLiteral("theirs.desktop"));
    qunsetenv("XDG_CURRENT_DESKTOP");

    EXPECT_EQ(DefaultDesktopIdForMimeType(QStringLiteral("application/x-other")), QString());
}

TEST(DesktopFileTypes, AssociatedProgramsComeFromListsAndEntries)
{
    wzhtest::XdgSandbox xdg;
    const QString type = QStringLiteral("application/x-test");
    EXPECT_TRUE(DesktopIdsForMimeType(type).isEmpty());

    writeEntry(xdg.systemApplications(), QStringLiteral("viewer.desktop"),
               "MimeType=text/plain;application/x-test;\n");
    writeEntry(xdg.systemApplications(), QStringLiteral("hidden.desktop"),
               "MimeType=application/x-test;\nHidden=true\n");
    writeEntry(xdg.systemApplications(), QStringLiteral("removed.desktop"), "MimeType=application/x-test;\n");
    writeEntry(xdg.systemApplications(), QStringLiteral("added.desktop"), "");
    writeEntry(xdg.systemApplications() + "/vendor", QStringLiteral("tool.desktop"),
               "MimeType=application/x-test;\n");
    ASSERT_TRUE(FolderSandbox::write(xdg.configHome() + "/mimeapps.list",
                                     "[Added Associations]\napplication/x-test=added.desktop;\n"
                                     "[Removed Associations]\napplication/x-test=removed.desktop;\n"));

    QStringList ids = DesktopIdsForMimeType(type);
    EXPECT_EQ(ids.value(0), QStringLiteral("added.desktop"));
    ids.sort();
    EXPECT_EQ(ids, QStringList({QStringLiteral("added.desktop"), QStringLiteral("vendor-tool.desktop"),
                                QStringLiteral("viewer.desktop")}));
    EXPECT_EQ(FindDesktopFile(QStringLiteral("vendor-tool.desktop")),
              xdg.systemApplications() + QStringLiteral("/vendor/tool.desktop"));
}

TEST(DesktopFileTypes, DefaultIsWrittenIntoTheUsersListWithoutDesktopTools)
{
    wzhtest::XdgSandbox xdg;
    xdg.hideTools();
    writeEntry(xdg.userApplications(), QStringLiteral("mine.desktop"), "");
    const QString list = xdg.configHome() + "/mimeapps.list";
    ASSERT_TRUE(FolderSandbox::write(list, "# kept\n[Added Associations]\ntext/plain=mine.desktop;\n\n"
                                           "[Default Applications]\napplication/x-test=old.desktop;\n"
                                           "image/png=viewer.desktop;\n\n[Removed Associations]\n"));

    ASSERT_TRUE(
        SetDefaultDesktopIdForMimeType(QStringLiteral("application/x-test"), QStringLiteral("mine.desktop")));
    ASSERT_TRUE(
        SetDefaultDesktopIdForMimeType(QStringLiteral("application/x-new"), QStringLiteral("mine.desktop")));
    EXPECT_EQ(FolderSandbox::read(list),
              QByteArray("# kept\n[Added Associations]\ntext/plain=mine.desktop;\n\n"
                         "[Default Applications]\napplication/x-test=mine.desktop;\n"
                         "image/png=viewer.desktop;\napplication/x-new=mine.desktop;\n\n"
                         "[Removed Associations]\n"));
    EXPECT_EQ(DefaultDesktopIdForMimeType(QStringLiteral("application/x-new")),
              QStringLiteral("mine.desktop"));

    // A missing list is created with its group.
    QFile::remove(list);
    ASSERT_TRUE(
        SetDefaultDesktopIdForMimeType(QStringLiteral("application/x-test"), QStringLiteral("mine.desktop")));
    EXPECT_EQ(FolderSandbox::read(list),
              QByteArray("[Default Applications]\napplication/x-test=mine.desktop;\n"));
}

TEST(DesktopFileTypes, FilesAreWrittenOnlyWhenTheyChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/file.txt"));
    bool changed = false;
    ASSERT_TRUE(WriteFileIfDifferent(path, "one", &changed));
    EXPECT_TRUE(changed);
    ASSERT_TRUE(WriteFileIfDifferent(path, "one", &changed));
    EXPECT_FALSE(changed);
    ASSERT_TRUE(WriteFileIfDifferent(path, "two", &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(FolderSandbox::read(path), QByteArray("two"));
}
