// Plug-in tools: description files in a sandboxed folder give the Tools menu's items with
// their captions, requirements and enabled states; tool scripts save the family and hand the
// file to a program as one argument whatever its name holds, delete to the trash, refuse to
// touch the open family's file and stop at an unknown command.
#include "fileformats/FamilyFileDispatch.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PluginFiles.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/ToolScripts.h"
#include "mainwindow/ToolsMenu.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "platform/DesktopFileTypes.h"

#include "common/TestSupport.h"
#include "common/XdgSandbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

void pluginToolsTestWrite(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kFamily = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                           "0 @I1@ INDI\n1 NAME Anna /Meier/\n0 TRLR\n";

class PluginToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A blank in the plug-in folder's name must not split anything.
        folder = sandbox.filePath(QStringLiteral("my plugins"));
        QDir().mkpath(folder);
        keptData = qgetenv("XDG_DATA_HOME");
        QDir().mkpath(sandbox.filePath(QStringLiteral("data")));
        qputenv("XDG_DATA_HOME", sandbox.filePath(QStringLiteral("data")).toLocal8Bit());
        InstallQuietProgram();
        FileDispatchHooks().EditFileProperties = [] {
            if (TAllData *db = CurrentFamily().Database)
                db->SetSubmitter(QStringLiteral("Tester"));
            return true;
        };
    }
    void TearDown() override
    {
        form.reset();
        ReleasePluginTools();
        ReleaseQuietProgram();
        qputenv("XDG_DATA_HOME", keptData);
    }
    void plugin(const char *name, const QByteArray &lines)
    {
        pluginToolsTestWrite(QDir(folder).filePath(QString::fromLatin1(name)), "[plugin]\n" + lines);
    }
    void startProgram()
    {
        InstallPluginTools({folder});
        form = ShowQuietMainForm();
    }
    void openFamily()
    {
        familyFile = sandbox.filePath(QStringLiteral("family.ged"));
        pluginToolsTestWrite(familyFile, kFamily);
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(familyFile));
        form->UpdateMenuStates();
    }
    QAction *item(const QString &caption) const
    {
        for (QAction *action : form->Menu("Tools")->actions())
            if (action->text() == caption)
                return action->menu() ? action->menu()->actions().value(0) : action;
        return nullptr;
    }
    /// A python script in the plug-in folder that writes the arguments it got to args.json.
    void writeRecorder()
    {
        pluginToolsTestWrite(QDir(folder).filePath(QStringLiteral("record.py")),
              "import json, os, sys\n"
              "out = os.path.join(os.path.dirname(sys.argv[0]), 'args.json')\n"
              "open(out + '.part', 'w').write(json.dumps(sys.argv[1:]))\n"
              "os.replace(out + '.part', out)\n");
    }
    /// The arguments the recorder got, once it has written them (empty after ten seconds).
    QVariantList recordedArguments() const
    {
        const QString record = QDir(folder).filePath(QStringLiteral("args.json"));
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(record) && clock.elapsed() < 10000)
            QTest::qWait(20);
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array().toVariantList()
                                              : QVariantList();
    }
    /// Runs the plug-in's script and waits until it has ended.
    void run(const QString &caption)
    {
        QAction *start = item(caption);
        ASSERT_NE(start, nullptr) << caption.toStdString();
        start->trigger();
        QElapsedTimer clock;
        clock.start();
        while (RunningToolScript() && clock.elapsed() < 10000)
            QTest::qWait(10);
        ASSERT_EQ(RunningToolScript(), nullptr);
    }

    QTemporaryDir sandbox;
    QString folder;
    QString familyFile;
    QByteArray keptData;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST(PluginPlaceholders, ExpandInOnePassAndStopAtTheFirstUnknownName)
{
    qputenv("WZH_TEST_VALUE", "x%outfile%y");
    ToolOutputFile() = QStringLiteral("/out/a b.ged");
    const QString file = QStringLiteral("/p/tool.whp");
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"%whplugindir%/run", "/p/run"},
        {"%WHPLUGINFILENAMEONLY%.ini", "tool.ini"},
        {"%outfilename% in %outfiledir%", "a b.ged in /out"},
        // A value is never scanned again, even when it holds a placeholder itself.
        {"[%WZH_TEST_VALUE%] %outfile%", "[x%outfile%y] /out/a b.ged"},
        // The first name without a value leaves it and the rest as they are.
        {"%nosuchname% %outfile%", "%nosuchname% %outfile%"},
        {"50% of %outfile%", "50% of %outfile%"},
        {"no placeholder", "no placeholder"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandPlaceholders(QString::fromUtf8(c.text), file), QString::fromUtf8(c.expected))
            << c.text;
    // An environment variable of the name comes before the program's own names; the names
    // of the description file at hand come first of all.
    qputenv("outfile", "from the environment");
    qputenv("whpluginfilename", "from the environment too");
    EXPECT_EQ(PlaceholderValue(QStringLiteral("outfile"), QString()), QStringLiteral("from the environment"));
    EXPECT_EQ(PlaceholderValue(QStringLiteral("whpluginfilename"), file), QStringLiteral("tool.whp"));
    qunsetenv("outfile");
    qunsetenv("whpluginfilename");
    qunsetenv("WZH_TEST_VALUE");
    ToolOutputFile().clear();
}

TEST(PluginCommands, SplitAtCommasOutsideQuotes)
{
    EXPECT_EQ(ParseToolCommand(QStringLiteral("$copy(a.txt, \"b, c.txt\")")),
              QStringList({QStringLiteral("copy"), QStringLiteral("a.txt"), QStringLiteral("\"b"),
                           QStringLiteral("c.txt\"")}));
    EXPECT_EQ(ParseToolCommand(QStringLiteral("$saveas(\"x, \"\"y\"\".ged\",2)")),
              QStringList({QStringLiteral("saveas"), QStringLiteral("x, \"y\".ged"), QStringLiteral("2")}));
    EXPECT_EQ(ParseToolCommand(QStringLiteral("$messagebox()")),
              QStringList({QStringLiteral("messagebox"), QString()}));
    EXPECT_EQ(ParseToolCommand(QStringLiteral(" $del ")), QStringList({QStringLiteral("$del")}));
    EXPECT_EQ(ParseToolCommand(QStringLiteral("$ del(x)")).value(0), QStringLiteral(" del"));
}

TEST_F(PluginToolsTest, DescriptionFilesGiveTheToolsMenu)
{
    pluginToolsTestWrite(QDir(folder).filePath(QStringLiteral("present.txt")), "here");
    plugin("lang.whp", "text=Plain\ntext.1031=Deutsch\n1=/bin/true\n");
    plugin("lang2.whp", "text=Plain2\ntext.1033=English\n1=/bin/true\n");
    plugin("noname.whp", "1=%whplugindir%/mytool.sh\n");
    plugin("newer.whp", "text=Newer\nversion=99.0\n1=/bin/true\n");
    plugin("nolines.whp", "text=Empty\n2=/bin/true\n");
    plugin("missing.whp",
           "text=Missing\nMustExist.1=%whplugindir%/present.txt\nMustExist.2=%whplugindir%/gone.txt\n"
           "1=/bin/true\n");
    plugin("hidden.whp", "text=Hidden\nHideWhenFilesMissing=1\nMustExist.1=/no/such/file\n1=/bin/true\n");
    plugin("gap.whp", "text=Gap\nMustExist.2=/no/such/file\n1=/bin/true\n");
    plugin("family.whp", "text=Family\nFileMustBeOpened=1\n1=/bin/true\n");
    plugin("help.whp", "text=Helped\nhelp=%whplugindir%/help.html\nFileMustBeOpened=1\n1=/bin/true\n");
    startProgram();
    // The caption of the language shown, else the plain one.
    const bool german = CurrentLangId() == 1031;
    const QString first = german ? QStringLiteral("Deutsch") : QStringLiteral("Plain");
    const QString second = german ? QStringLiteral("Plain2") : QStringLiteral("English");
    EXPECT_EQ(Plugins().size(), 10); // every file is recorded, with item or without

    QStringList captions;
    for (QAction *action : form->Menu("Tools")->actions())
        if (action->objectName().startsWith(QLatin1String("_Plugin")) ||
            (action->menu() && action->menu()->objectName().startsWith(QLatin1String("_PluginMenu"))))
            captions.append(action->text());
    captions.sort();
    QStringList expected{first,
                         second,
                         QStringLiteral("Family"),
                         QStringLiteral("Gap"),
                         QStringLiteral("Helped"),
                         QStringLiteral("Missing"),
                         QStringLiteral("mytool")};
    expected.sort();
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(item(first)->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("Gap"))->isEnabled()); // requirement 1 empty: none is read
    EXPECT_FALSE(item(QStringLiteral("Missing"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("Family"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("Helped"))->isEnabled()); // its Start entry
    openFamily();
    EXPECT_TRUE(item(QStringLiteral("Family"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("Helped"))->isEnabled());
    form->ResetToNewFamily();
    form->UpdateMenuStates();
    EXPECT_FALSE(item(QStringLiteral("Family"))->isEnabled());
}

TEST_F(PluginToolsTest, AnExportReachesTheProgramAsOneArgument)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (scripts/setup.sh installs it)";
    writeRecorder();
    plugin("export.whp",
           "text=Export\n"
           "1=$makedir(%whplugindir%/out dir)\n"
           "2=$saveas(gedcom,\"%whplugindir%/out dir/it's 100% \"\"a;b\"\" $x.ged\")\n"
           "3=python3\n"
           "3.param=\"%whplugindir%/record.py\" %outfile% \"two words\" 'single' plain;$HOME\n");
    startProgram();
    openFamily();
    TScriptedMessageBoxes boxes;
    run(QStringLiteral("Export"));
    const QString expectedFile = QDir(folder).filePath(QStringLiteral("out dir/it's 100% \"a;b\" $x.ged"));
    EXPECT_TRUE(QFile::exists(expectedFile)) << boxes.Texts().join(u'\n').toStdString();
    // The export leaves the open family with its own file.
    EXPECT_EQ(OpenFamilyFileName(), familyFile);
    EXPECT_EQ(recordedArguments(),
              QVariantList({expectedFile, QStringLiteral("two words"), QStringLiteral("'single'"),
                            QStringLiteral("plain;$HOME")}));
}

TEST_F(PluginToolsTest, ADocumentLineHandsItsParametersToTheDesktopsProgramForIt)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed (scripts/setup.sh installs it)";
    writeRecorder();
    const QString document = QDir(folder).filePath(QStringLiteral("notes 1.txt"));
    pluginToolsTestWrite(document, "text\n");
    plugin("document.whp", "text=Document\n1=%whplugindir%/notes 1.txt\n1.param=--page \"3 and 4\"\n");
    startProgram();
    openFamily();
    // The desktop's associations of this test only (made after the family's settings were read).
    wzhtest::XdgSandbox xdg;
    // The system's MIME database names the document's type.
    qputenv("XDG_DATA_DIRS", (xdg.systemData() + QStringLiteral(":/usr/local/share:/usr/share")).toLocal8Bit());
    const QString type = QMimeDatabase().mimeTypeForFile(document).name();
    ASSERT_FALSE(type.isEmpty());
    pluginToolsTestWrite(xdg.userApplications() + QStringLiteral("/viewer.desktop"),
          ("[Desktop Entry]\nType=Application\nName=Viewer\nExec=python3 " +
           QuoteDesktopExecArgument(QDir(folder).filePath(QStringLiteral("record.py"))) +
           " --view %f %i\nMimeType=" + type + ";\n")
              .toUtf8());
    pluginToolsTestWrite(xdg.configHome() + QStringLiteral("/mimeapps.list"),
          ("[Default Applications]\n" + type + "=viewer.desktop;\n").toUtf8());
    ASSERT_EQ(DefaultDesktopIdForMimeType(type), QStringLiteral("viewer.desktop")) << type.toStdString();
    TScriptedMessageBoxes boxes;
    run(QStringLiteral("Document"));
    EXPECT_EQ(recordedArguments(),
              QVariantList({QStringLiteral("--view"), document, QStringLiteral("--page"), QStringLiteral("3 and 4")}));
}

TEST_F(PluginToolsTest, FileCommandsKeepOffTheOpenFamilyAndDeleteToTheTrash)
{
    pluginToolsTestWrite(QDir(folder).filePath(QStringLiteral("junk1.txt")), "1");
    pluginToolsTestWrite(QDir(folder).filePath(QStringLiteral("junk2.txt")), "2");
    plugin("clean.whp", "text=Clean\n1=$del(%whplugindir%/junk*.txt)\n2=$copy(%whplugindir%/junk1.txt, "
                        "%whplugindir%/never.txt)\n");
    startProgram();
    openFamily();
    plugin("family.whp", QByteArray("text=Touch\n1=$del(") + familyFile.toUtf8() + ")\n2=$copy(" +
                             QDir(folder).filePath(QStringLiteral("present.txt")).toUtf8() + ", " +
                             familyFile.toUtf8() + ")\n3=$saveas(gedcom, " + familyFile.toUtf8() + ")\n");
    form.reset();
    startProgram();
    openFamily();
    {
        // A user without a data folder yet: the trash is made there, never in the current folder.
        ASSERT_TRUE(QDir(sandbox.filePath(QStringLiteral("data"))).removeRecursively());
        const QString current = QDir::currentPath();
        QTemporaryDir elsewhere;
        QDir::setCurrent(elsewhere.path());
        TScriptedMessageBoxes boxes;
        run(QStringLiteral("Clean"));
        QDir::setCurrent(current);
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("junk1.txt"))));
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("junk2.txt"))));
        const QDir trash(sandbox.filePath(QStringLiteral("data/Trash/files")));
        EXPECT_TRUE(trash.exists(QStringLiteral("junk1.txt"))) << boxes.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(trash.exists(QStringLiteral("junk2.txt")));
        // The copy of a file that is gone now is reported.
        EXPECT_EQ(boxes.LastText(),
                  FormatLangTextStr("ToolCouldNotCopy", QDir::toNativeSeparators(QDir(folder).filePath(
                                                            QStringLiteral("junk1.txt")))));
    }
    const QByteArray before = [&] {
        QFile f(familyFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    pluginToolsTestWrite(QDir(folder).filePath(QStringLiteral("present.txt")), "other");
    TScriptedMessageBoxes boxes;
    run(QStringLiteral("Touch"));
    const QString refused = FormatLangTextStr("ToolRefusesFamilyFile", QDir::toNativeSeparators(familyFile));
    EXPECT_EQ(boxes.Texts(), QStringList({refused, refused, refused}));
    QFile f(familyFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PluginToolsTest, AnUnknownCommandEndsTheScript)
{
    plugin("bad.whp",
           "text=Bad\n1=$makedir(%whplugindir%/first)\n2=$frobnicate(x)\n3=$makedir(%whplugindir%/never)\n");
    plugin("busy.whp", "text=Busy\n1=sleep\n1.param=2\n2=$makedir(%whplugindir%/after)\n");
    startProgram();
    TScriptedMessageBoxes boxes{IDOK, IDOK, IDNO, IDYES};
    run(QStringLiteral("Bad"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("first"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("never"))));
    EXPECT_EQ(boxes.LastText(), FormatLangTextStrInt("ToolUnknownCommand", QStringLiteral("frobnicate"), 2));

    // While a script waits for its program, a second one is refused, and opening another
    // family asks to stop it: No keeps it waiting, Yes stops it before its next line.
    item(QStringLiteral("Busy"))->trigger();
    ASSERT_NE(RunningToolScript(), nullptr);
    EXPECT_TRUE(RunningToolScript()->Waiting());
    item(QStringLiteral("Bad"))->trigger();
    EXPECT_EQ(boxes.LastText(), GetLangText("ToolScriptStillRunning"));
    const QString other = sandbox.filePath(QStringLiteral("other.ged"));
    pluginToolsTestWrite(other, kFamily);
    EXPECT_FALSE(form->OpenFileByName(other));
    EXPECT_NE(RunningToolScript(), nullptr);
    EXPECT_TRUE(form->OpenFileByName(other));
    EXPECT_EQ(RunningToolScript(), nullptr);
    QTest::qWait(2500);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("after"))));
}

// "$saveas" words: "+pics" copies the family's media beside the export and links them from
// there; "csvfile" names the CSV identifier columns "REFN", "csvfile3" "#REFN".
TEST_F(PluginToolsTest, SaveWordsCopyPicturesAndChooseTheCsvColumnNames)
{
    const QString photo = sandbox.filePath(QStringLiteral("pictures/photo.jpg"));
    pluginToolsTestWrite(photo, "not really a JPEG");
    plugin("exports.whp", "text=Exports\n"
                          "1=$makedir(%whplugindir%/out)\n"
                          "2=$saveas(gedcom+PICS, %whplugindir%/out/export.ged)\n"
                          "3=$saveas(csvfile, %whplugindir%/out/old.csv)\n"
                          "4=$saveas(CSVfile3, %whplugindir%/out/new.csv)\n");
    startProgram();
    familyFile = sandbox.filePath(QStringLiteral("family.ged"));
    pluginToolsTestWrite(familyFile, "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                      "0 @I1@ INDI\n1 NAME Anna /Meier/\n1 OBJE\n2 FILE " +
                          photo.toUtf8() + "\n2 FORM jpg\n0 TRLR\n");
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(familyFile));
    }
    form->UpdateMenuStates();
    TScriptedMessageBoxes boxes;
    run(QStringLiteral("Exports"));
    EXPECT_EQ(OpenFamilyFileName(), familyFile);
    const QDir out(QDir(folder).filePath(QStringLiteral("out")));

    QFile gedcom(out.filePath(QStringLiteral("export.ged")));
    ASSERT_TRUE(gedcom.open(QIODevice::ReadOnly)) << boxes.Texts().join(QStringLiteral(" // ")).toStdString();
    const QString text = QString::fromUtf8(gedcom.readAll());
    const QRegularExpressionMatch file =
        QRegularExpression(QStringLiteral("\\n2 FILE ([^\\r\\n]+)")).match(text);
    ASSERT_TRUE(file.hasMatch()) << text.toStdString();
    const QString linked = QDir::cleanPath(out.absoluteFilePath(file.captured(1)));
    EXPECT_NE(linked, photo) << "the export links the copy";
    QFile copy(linked);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << linked.toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray("not really a JPEG"));

    for (const auto &[name, header] :
         {std::pair{"old.csv", "\"REFN\","}, std::pair{"new.csv", "\"#REFN\","}}) {
        QFile csv(out.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << name;
        const QByteArray first = csv.readLine();
        EXPECT_TRUE(first.startsWith(header)) << name << ": " << first.toStdString();
    }
}

namespace
{

// A save forced to ANSI of the character-set sample (Polish, Greek and Cyrillic letters, which
// Windows-1252 lacks): the program says how many letters would become "?" and offers UTF-8;
// Yes writes UTF-8 with every letter, No the ANSI file with its "?"s, Cancel nothing.
TEST_F(PluginToolsTest, AForcedAnsiSaveOffersUnicodeForTheLettersItWouldLose)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/charsets/utf8-nobom-lf.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no public GEDCOM samples";
    plugin("ansi.whp", "text=Ansi\n1=$saveas(gedcom-ansi, %whplugindir%/out.ged)\n");
    plugin("ansicsv.whp", "text=AnsiCsv\n1=$saveas(csvfile-ansi, %whplugindir%/out.csv)\n");
    startProgram();
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(sample));
    }
    form->UpdateMenuStates();
    const QString out = QDir(folder).filePath(QStringLiteral("out.ged"));
    const struct {
        int answer;
        bool written;
        bool utf8;
    } cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    QStringList questions;
    QByteArray files[2];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(out);
        TScriptedMessageBoxes boxes{c.answer};
        run(QStringLiteral("Ansi"));
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" // ")).toStdString();
        EXPECT_EQ(boxes.Shown().first().flags & 0xF, MB_YESNOCANCEL);
        questions << boxes.LastText();
        QFile file(out);
        ASSERT_EQ(file.open(QIODevice::ReadOnly), c.written);
        if (!c.written)
            continue;
        const QByteArray bytes = file.readAll();
        files[c.utf8 ? 0 : 1] = bytes;
        EXPECT_EQ(bytes.contains("1 CHAR UTF-8"), c.utf8);
        const QString text = c.utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        for (const QString &letter : {QStringLiteral("Ł"), QStringLiteral("Ω"), QStringLiteral("Ж")})
            EXPECT_EQ(text.contains(letter), c.utf8) << letter.toStdString();
    }
    // The count is that of the letters the ANSI file has as "?" and the UTF-8 file has not.
    const int lost = int(files[1].count('?') - files[0].count('?'));
    EXPECT_GT(lost, 300);
    EXPECT_EQ(questions, QStringList(3, FormatLangTextCount("AnsiLosesLetters", lost)));
    EXPECT_EQ(OpenFamilyFileName(), sample);

    // The CSV export asks the same of its own Unicode form (UTF-16), which keeps the letters.
    const QString csv = QDir(folder).filePath(QStringLiteral("out.csv"));
    TScriptedMessageBoxes boxes{IDYES};
    run(QStringLiteral("AnsiCsv"));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(boxes.LastText(), FormatLangTextCount("AnsiLosesLettersCsv", lost));
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("CSV"))) << boxes.LastText().toStdString();
    EXPECT_FALSE(boxes.LastText().contains(QStringLiteral("GEDCOM"))) << boxes.LastText().toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Ł")));
}

} // namespace
