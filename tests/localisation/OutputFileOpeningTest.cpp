// Offering to open a written file: asked only when a program can open it (also a program of
// a type the file's type is a kind of), opened only on Yes, an error box when opening fails.
#include "localisation/OutputFileOpening.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <gtest/gtest.h>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"
#include "common/XdgSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using wzhtest::FolderSandbox;

TEST(OutputFileOpening, AsksOpensAndReportsFailure)
{
    bool associated = true;
    bool opens = true;
    QStringList opened;
    SetOutputFileOpening({[&](const QString &) { return associated; },
                          [&](const QString &path) {
                              opened.append(path);
                              return opens;
                          }});
    const QString ask = GetLangText("OpenOutputFileNow");
    const QString error = GetLangText("ErrorWhileOpening");

    {
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile(QString());
        associated = false;
        AskAndOpenOutputFile("/tmp/x.unknown");
        EXPECT_EQ(boxes.Count(), 0);
        associated = true;
    }
    {
        TScriptedMessageBoxes boxes{IDNO};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(boxes.Texts(), QStringList{ask});
        EXPECT_EQ(boxes.Shown().first().flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(opened.isEmpty());
    }
    {
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(opened, QStringList{"/tmp/list.html"});
        EXPECT_EQ(boxes.Count(), 1);
    }
    {
        opens = false;
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(boxes.Texts(), (QStringList{ask, error}));
        EXPECT_EQ(boxes.Shown().last().flags, MB_ICONERROR);
    }
    SetOutputFileOpening({});
}

// A type without a program of its own is offered when a type it is a kind of has one: a CSV
// file is plain text, which the desktop opens with its text editor.
TEST(OutputFileOpening, ATypeOpensWithTheProgramOfItsParentType)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed";
    if (!QFileInfo::exists(QStringLiteral("/usr/share/mime/packages")))
        GTEST_SKIP() << "the system has no MIME database";
    wzhtest::XdgSandbox xdg;
    // The system's MIME database still tells the types and their parents; its programs do not count.
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/mime"), xdg.systemData() + QStringLiteral("/mime")));
    QStringList opened;
    SetOutputFileOpening({{}, [&](const QString &path) {
                              opened.append(path);
                              return true;
                          }});
    const QString csv = xdg.dataHome() + QStringLiteral("/Statistik.csv");
    {
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile(csv);
        EXPECT_EQ(boxes.Count(), 0) << "no program opens text yet";
    }
    ASSERT_TRUE(FolderSandbox::write(xdg.userApplications() + QStringLiteral("/editor.desktop"),
                                     "[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n"
                                     "MimeType=text/plain;\n"));
    ASSERT_TRUE(FolderSandbox::write(xdg.configHome() + QStringLiteral("/mimeapps.list"),
                                     "[Default Applications]\ntext/plain=editor.desktop;\n"));
    TScriptedMessageBoxes boxes{IDYES};
    AskAndOpenOutputFile(csv);
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OpenOutputFileNow")});
    EXPECT_EQ(opened, QStringList{csv});
    SetOutputFileOpening({});
}
