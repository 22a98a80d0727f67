// A list of six persons with umlauts, a Polish and a Cyrillic name, TeX and HTML
// specials and a two-line note, written in all seven formats and read back by the
// programs that read such files: LibreOffice and pdftotext for both RTF kinds,
// pdflatex for LaTeX under both headers, tidy for HTML. Each reader check skips
// itself when its program is missing.
#include "ListTestSupport.h"
#include "common/TestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "mainwindow/FileDialogRows.h"
#include "model/Person.h"
#include "platform/CodePages.h"
#include "reports/ListOutput.h"
#include "reports/ListWriter.h"
#include "reports/PersonEntry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

using listtest::ListTest;
using listtest::shown;

constexpr int F = ListTargetFile;

using listtest::readAll;
using listtest::run;

class ListFilesTest : public ListTest
{
protected:
    ListFilesTest()
    {
        load(listtest::kSixPersons);
        Settings().Schrift.Name = QStringLiteral("DejaVu Sans");
        Settings().Schrift.Groesse = QStringLiteral("10");
        Settings().Druck.PrintAllData3 = false;
        // Writing HTML asks for a title through this hook, and returning true accepts it. The
        // quotes, the umlaut and the ampersand are characters that the HTML test expects to find
        // escaped.
        SetHtmlTitleDialog([](QString &title) {
            title = QStringLiteral("Die \"Müller\" & Co");
            return true;
        });
    }
    // The hook is not part of the fixture and would outlive it, so it is taken back here, which
    // also happens after a failed test.
    ~ListFilesTest() override { SetHtmlTitleDialog(nullptr); }

    // The list the way a builder writes it: title, submitter, six entries with separators.
    QString writeList(int format, const QString &name, const TListOpenOptions &options = {},
                      const QString &title = QStringLiteral("Liste mit Łukasz & Ирина"))
    {
        const QString path = dir.filePath(name);
        // Format and title travel through the shared list state, not through arguments, so they
        // must be set before the list is opened.
        ListState().ListOutputFormat = format;
        ListState().ListTitle = title;
        // Both scripts must live until the list is closed. The first supplies the path; the second
        // would answer a message with Yes, but the count at the end demands that none came up.
        TScriptedFileDialogs dialogs{path};
        TScriptedMessageBoxes boxes{IDYES};
        TListOutput output;
        TListOpenOptions opts = options;
        // These two formats are also passed as the forced format. That is set on a copy, as the
        // caller's options are constant.
        if (format == ListFormatAmiPro || format == ListFormatBirthday)
            opts.forcedFormat = format;
        EXPECT_TRUE(OpenListOutput(output, F, opts));
        QIODevice *file = output.File();
        WriteListBold(ListState().ListTitle, F, file);
        EndListLine(2, F, file);
        int number = 0;
        for (TPerson *p : {person("@I1@"), person("@I2@"), person("@I3@"), person("@I4@"), person("@I5@"),
                           person("@I6@")}) {
            // The number is raised only when an entry is written, so it is 3 just before the
            // fourth person and the separator falls in the middle of the six.
            if (number == 3)
                WriteListSeparator(F, file);
            WritePersonEntry(++number, p, true, true, true, F, file);
        }
        // The list has to be closed before the name is returned, because the tests read the
        // finished file from disk.
        EXPECT_TRUE(CloseListOutput(output));
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        // The name comes from the dialog state and not from the path built above, so the tests
        // read the file under the name the dialog settled on.
        return FileDialogState().chosenFileName;
    }

    // The directory is removed with the fixture, along with the lists, logs and PDFs written into
    // it.
    QTemporaryDir dir;
};

TEST_F(ListFilesTest, TextIsUtf8WrappedWithCrLf)
{
    const QByteArray plain = readAll(writeList(ListFormatText, QStringLiteral("liste.txt")));
    EXPECT_FALSE(plain.startsWith("\xEF\xBB\xBF")) << "a signature only where the builder asks";
    const QString text = QString::fromUtf8(plain);
    EXPECT_TRUE(text.contains(QStringLiteral("Łukasz"))) << shown(plain);
    EXPECT_TRUE(text.contains(QStringLiteral("Петрова, Ирина")));
    // Equal counts mean that each line feed has a carriage return before it.
    EXPECT_EQ(plain.count("\r\n"), plain.count('\n'));
    // The length is taken after decoding, so a Cyrillic letter counts as one although it fills two
    // bytes in the file.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 75) << line.toStdString();
    // Where char is signed, the bytes of non-ASCII letters are negative; without the cast they
    // would fail the comparison with 32.
    for (const char c : plain)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\r' || c == '\n' || c == '\t') << int(c);

    TListOpenOptions withSignature;
    withSignature.utf8Signature = true;
    const QByteArray signed_ = readAll(writeList(ListFormatText, QStringLiteral("namen.txt"), withSignature));
    EXPECT_TRUE(signed_.startsWith("\xEF\xBB\xBF"));
}

TEST_F(ListFilesTest, BirthdayFileIsWindows1252AndAmiProHasItsHeader)
{
    const QByteArray birthday = readAll(writeList(ListFormatBirthday, QStringLiteral("geburtstage.txt")));
    // The byte FC is ü in Windows-1252. A hex escape in C++ swallows every hex digit after it;
    // these end in time only because l and r are none, so another name may need a split literal.
    EXPECT_TRUE(birthday.contains("M\xfcller, J\xfcrgen")) << shown(birthday);
    EXPECT_TRUE(birthday.contains("?ukasz")) << "what Windows-1252 lacks becomes ?";
    // Unlike in the text file, a tab is not accepted here.
    for (const char c : birthday)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\r' || c == '\n') << int(c);
    EXPECT_EQ(birthday.count("\r\n"), birthday.count('\n'));

    const QByteArray amiPro = readAll(writeList(ListFormatAmiPro, QStringLiteral("liste.sam")));
    EXPECT_TRUE(amiPro.startsWith("[ver]\r\n4\r\n[sty]\r\n")) << shown(amiPro.left(40));
    // The five question marks are the five letters of Ирина. They are written with backslashes
    // because two of them followed by < form a trigraph, which compilers that honour trigraphs
    // turn into a brace.
    EXPECT_TRUE(amiPro.contains("@Wurzelhain 2@<+!>Liste mit ?ukasz & \?\?\?\?\?<-!>\r\n\r\n"))
        << shown(amiPro);
    EXPECT_TRUE(amiPro.contains("M<\\|>ller")) << shown(amiPro);
    EXPECT_TRUE(amiPro.endsWith("\r\n>\r\n"));
}

TEST_F(ListFilesTest, HtmlPassesTidy)
{
    const QString path = writeList(ListFormatHtml, QStringLiteral("liste.htm"));
    const QByteArray html = readAll(path);
    EXPECT_TRUE(html.contains("content=\"Wurzelhain - Die &quot;M&uuml;ller&quot; &amp; Co\""));
    // Ł is code point 321 and is written as a number, while ü above has a named entity.
    EXPECT_TRUE(html.contains("&#321;ukasz"));
    // The cast is what gives this check its force: as a signed char, every byte would be below
    // 128.
    for (const char c : html)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 128) << "the HTML is 7-bit";
    if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
        return wzhtest::NoteUnchecked("tidy is not installed");
    QByteArray report;
    // tidy ends with 0 when it has nothing to say, 1 for warnings and 2 for errors, so warnings
    // are let through.
    const int code =
        run(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), path}, dir.path(), &report);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, 2) << report.toStdString();
}

TEST_F(ListFilesTest, LatexCompilesUnderBothHeaders)
{
    // Cyrillic, Greek (also polytonic) and Vietnamese names in the title, a Cyrillic one in the list.
    const QString title = QStringLiteral("Liste mit Łukasz & Ирина Щербакова & Ἑλένη Παπαδοπούλου & Nguyễn");
    // The two sources need different names, since pdflatex names its output after the source and
    // the second run would overwrite the first.
    const QString old = writeList(ListFormatLatex, QStringLiteral("liste.tex"), {}, title);
    TListOpenOptions latex2e;
    latex2e.latex2e = true;
    const QString modern = writeList(ListFormatLatex, QStringLiteral("liste2e.tex"), latex2e, title);
    const QByteArray source = readAll(old);
    EXPECT_TRUE(source.startsWith("\\documentstyle[11pt,german,t1enc]{article}\r\n"));
    EXPECT_TRUE(source.contains("M\\\"uller")) << shown(source);
    // No name becomes question marks: Cyrillic in the letters of the T2A encoding, Greek in Greek
    // text letters.
    EXPECT_TRUE(source.contains("{\\bf{\\wzhcyr\\CYRP\\cyre\\cyrt\\cyrr\\cyro\\cyrv\\cyra}}, "
                                "{\\wzhcyr\\CYRI\\cyrr\\cyri\\cyrn\\cyra}"))
        << shown(source);
    EXPECT_TRUE(source.contains("{\\wzhcyr\\CYRSHCH\\cyre\\cyrr\\cyrb\\cyra\\cyrk\\cyro\\cyrv\\cyra}"))
        << shown(source);
    // This is the start of Ἑλένη: the accented έ is written as a tonos command ahead of the plain
    // epsilon. The breathing on the capital is not part of the text looked for.
    EXPECT_TRUE(source.contains("\\textEpsilon\\textlambda\\acctonos\\textepsilon")) << shown(source);
    // The lines of an entry (its birth, its note's lines) end where the text breaks them.
    EXPECT_TRUE(source.contains("K\\\"oln 12 MAR 1901\\\\\r\nErste Zeile")) << shown(source);
    // ễ is built from two nested accents, a tilde set over an e that already has its circumflex.
    EXPECT_TRUE(source.contains("Nguy\\~{\\^{e}}n")) << shown(source);
    // This holds only as long as neither the title nor the loaded persons and notes contain a real
    // question mark.
    EXPECT_FALSE(source.contains('?')) << shown(source);
    EXPECT_TRUE(readAll(modern).startsWith("\\documentclass[11pt]{article}\r\n"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        return wzhtest::NoteUnchecked("pdflatex is not installed");
    // nonstopmode keeps pdflatex from waiting for input, and halt-on-error ends it at the first
    // error with a code other than 0. The reason then stands near the end of the log, so the last
    // 3000 bytes are shown.
    for (const QString &file : {old, modern}) {
        QByteArray log;
        EXPECT_EQ(run(QStringLiteral("pdflatex"),
                      {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), file},
                      dir.path(), &log),
                  0)
            << file.toStdString() << "\n"
            << log.right(3000).toStdString();
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return wzhtest::NoteUnchecked("pdftotext is not installed: the set names were not read back");
    // Only the PDF made under the newer header is read back; for the older one it is enough that
    // it compiles.
    const QString pdf = dir.filePath(QStringLiteral("liste2e.pdf")), txt = pdf + QStringLiteral(".txt");
    ASSERT_EQ(run(QStringLiteral("pdftotext"), {pdf, txt}, dir.path()), 0);
    // Of Παπαδοπούλου just the beginning is looked for, which lies ahead of its accented letter.
    const QString text = QString::fromUtf8(readAll(txt));
    // The fonts give back the Cyrillic and the Greek letters; accents built from parts come
    // back apart.
    for (const QString &name : {QStringLiteral("Петрова, Ирина"), QStringLiteral("Ирина Щербакова"),
                                QStringLiteral("Παπαδ"), QStringLiteral("1901\nErste Zeile")})
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " in " << text.toStdString();
}

TEST_F(ListFilesTest, BothRtfKindsBecomePdfsWithTheNames)
{
    const QString word = writeList(ListFormatWordRtf, QStringLiteral("word.doc"));
    const QString rtf = writeList(ListFormatRtf, QStringLiteral("liste.rtf"));
    EXPECT_TRUE(readAll(word).contains("\\page"));
    EXPECT_TRUE(readAll(rtf).contains("\\ulnone\\par"));
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return wzhtest::NoteUnchecked("LibreOffice (soffice) or pdftotext is not installed");
    QByteArray log;
    // One run converts both files. Each PDF takes the base name of its source, so word.doc becomes
    // word.pdf, and the two base names must differ.
    ASSERT_EQ(run(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                   QStringLiteral("--outdir"), dir.path(), word, rtf},
                  dir.path(), &log, 240000),
              0)
        << log.toStdString();
    for (const char *name : {"word.pdf", "liste.pdf"}) {
        const QString pdf = dir.filePath(QString::fromLatin1(name));
        const QString txt = pdf + QStringLiteral(".txt");
        ASSERT_EQ(run(QStringLiteral("pdftotext"), {pdf, txt}, dir.path()), 0) << name;
        const QString text = QString::fromUtf8(readAll(txt));
        EXPECT_TRUE(text.contains(QStringLiteral("Łukasz"))) << name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ирина"))) << name;
        // This text is not in the title, so it must come from the entries; it shows that an umlaut
        // and an ampersand survive in them as well.
        EXPECT_TRUE(text.contains(QStringLiteral("Bäcker & Konditor"))) << name;
    }
}

} // namespace
