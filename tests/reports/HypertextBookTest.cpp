// The hypertext book: one page, the web site with its person pages and the plainer site, checked
// by the outside readers (tidy, xmllint, linkchecker, chromium), the privacy rule, page names,
// picture copies and failures; the exact markup of the edge cases; the WinHelp project.
#include "ListTestSupport.h"
#include "common/TestSupport.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "reports/BookPageHead.h"
#include "reports/HypertextBook.h"
#include "reports/ListTextEncoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace
{

using listtest::ListTest;
using listtest::readAll;
using listtest::run;

// Searches the program path, so that a machine without one of the outside readers leaves out its
// checks and does not fail them.
bool hasProgram(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Writes a small JPEG of one colour, making its folder if needed, and returns the bytes as they
// are on disk. Tests compare copies with these bytes; two colours give two contents, so mixed-up
// pictures are noticed.
QByteArray picture(const QString &path, QRgb colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return readAll(path);
}

// Lists the files of a folder and its subfolders with their paths, sorted because the iterator
// promises no order.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Everyone may read the folder: linkchecker run as root reads as the user nobody.
void openToAll(const QString &folder)
{
    // The capital X gives the search right to folders without making ordinary files executable.
    run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rX"), folder}, folder);
}

// Fixture for writing a book into a temporary folder. A test loads persons, through loadFixture or
// its own text, calls write and then looks at result, messages and the files. Each write replaces
// result and messages, so they describe the latest run.
class BookTest : public ListTest
{
protected:
    BookTest()
    {
        // The privacy setting of the book itself. Tests that want living persons in the output
        // switch it off; here a person such as the fixture's man, born 1975 with no death, is
        // withheld.
        Settings().Allgemein.HTMLDatenschutz = true;
        Settings().Allgemein.HTMLPics = true;
        Settings().Allgemein.HTMLOnlyFirstPic = false;
        Settings().Allgemein.HTMLWithAuthorsAdress = true;
        Settings().Datenschutz.DSLebende = false;
        Settings().Druck.PrintAllData3 = true;
        Settings().Textbausteine.NumInOutputs = false;
    }

    // The fixture: a living man and his dead wife, their son without _UID, two persons sharing
    // one _UID, quotes, ampersands and angle brackets in a name and a media title, two
    // "photo.jpg" from different folders, a surname with Ö and a submitter line with $DATUM.
    void loadFixture()
    {
        // Made before the family is loaded, because the text below names both files by their full
        // path.
        photoA = picture(dir.filePath(QStringLiteral("a/photo.jpg")), qRgb(200, 0, 0));
        photoB = picture(dir.filePath(QStringLiteral("b/photo.jpg")), qRgb(0, 0, 200));
        const QByteArray text =
            "0 @SUB1@ SUBM\n1 NAME Hans Forscher\n"
            "0 @I1@ INDI\n1 NAME Konradin /Lebzeit/\n1 SEX M\n1 BIRT\n2 DATE 1975\n"
            "1 FAMS @F1@\n1 _UID LIVING-1\n"
            "0 @I2@ INDI\n1 NAME Berta \"Bee\" & <Co> /Alt/\n1 SEX F\n1 BIRT\n2 DATE 1850\n"
            "1 DEAT\n2 DATE 1900\n1 FAMS @F1@\n1 _UID WIFE_1\n"
            "1 OBJE\n2 FILE " +
            dir.filePath(QStringLiteral("a/photo.jpg")).toUtf8() +
            "\n2 TITL Bild \"eins\" & <zwei>\n"
            "1 OBJE\n2 FILE " +
            dir.filePath(QStringLiteral("b/photo.jpg")).toUtf8() +
            "\n2 TITL Zweites\n"
            "0 @I3@ INDI\n1 NAME Otto /Öhler/\n1 BIRT\n2 DATE 1880\n1 DEAT\n2 DATE 1950\n"
            "1 FAMC @F1@\n"
            "0 @I4@ INDI\n1 NAME Anna /Berg/\n1 DEAT\n2 DATE 1850\n1 _UID SAME\n"
            "0 @I5@ INDI\n1 NAME Bernd /berg/\n1 DEAT\n2 DATE 1851\n1 _UID SAME\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1899\n";
        load(text.constData());
        // Loading leaves a _UID on a person whose text has none, as the test of the relatives
        // relies on, so it is emptied here to get the page name made from the record id.
        person("@I3@")->SetValueAt("_UID", QString());
        // Three lines for three cases: plain text, a placeholder that has to be replaced by the
        // date, and a mail address that has to become a link.
        db.SetSubmitter(QStringLiteral("Hans Forscher\nStand: $DATUM\nhans@example.org"));
    }

    // Writes one book of the given kind and returns the path of its start file. Success is not
    // returned but left in result, 1 for written and 0 for failed, with the texts of any message
    // boxes in messages.
    QString write(int kind, const QString &name = QStringLiteral("Family.html"),
                  const QString &title = QStringLiteral("Meine Familie"))
    {
        const QString path = dir.filePath(name);
        // Catches the message boxes of this run, so that a failure shows up in messages and no
        // window waits for a click.
        TScriptedMessageBoxes boxes;
        result = WriteHypertextBook(kind, path, title, QString());
        messages = boxes.Texts();
        return path;
    }

    // Reads the file as Latin-1, which turns each byte into one character, so markup can be
    // compared byte for byte.
    QString text(const QString &path) const { return QString::fromLatin1(readAll(path)); }

    QTemporaryDir dir;
    QByteArray photoA;
    QByteArray photoB;
    // Neither of the two outcomes, so a check made before any write cannot pass by chance.
    int result = -1;
    QStringList messages;
};

TEST_F(BookTest, EveryKindPassesTheReadersWithholdsTheLivingAndCopiesEachPicture)
{
    loadFixture();
    for (const int kind : {BookKindPage, BookKindSite, BookKindPlainSite}) {
        SCOPED_TRACE(kind);
        // A folder for each kind, so the files counted below come from this round only.
        const QString name = QStringLiteral("k%1/Family.html").arg(kind);
        QDir().mkpath(dir.filePath(QStringLiteral("k%1").arg(kind)));
        const QString start = write(kind, name, QStringLiteral("Familie \"Alt\" & Co"));
        ASSERT_EQ(result, 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        const QString folder = QFileInfo(start).path();
        const QStringList files = filesUnder(folder);
        QStringList pages;
        // The start file ends in .html, the person pages in .htm. The sites reach five with the
        // start page and the persons I2 to I5; the living I1 gets no page.
        for (const QString &file : files)
            if (file.endsWith(QLatin1String(".htm")) || file.endsWith(QLatin1String(".html")))
                pages << file;
        // The start page and, for the sites, a page per shown person in the folder "Family".
        EXPECT_EQ(pages.size(), kind == BookKindPage ? 1 : 5) << pages.join(u' ').toStdString();
        // Gathered over all pages, because a single page need not contain a quotation mark; the
        // title given above has two.
        bool quoted = false;
        for (const QString &page : pages) {
            SCOPED_TRACE(page.toStdString());
            const QString html = text(page);
            EXPECT_FALSE(html.contains(QLatin1String("Konradin"))) << "the living man's given name";
            EXPECT_FALSE(html.contains(QLatin1String("LIVING-1")));
            EXPECT_FALSE(html.contains(QLatin1String("$DATUM")));
            quoted = quoted || html.contains(QLatin1String("&quot;"));
            // The name contains "<Co>", which would be read as a tag if the angle brackets were
            // not escaped.
            EXPECT_FALSE(html.contains(QLatin1String("<Co>")));
            if (hasProgram("tidy")) {
                // run gives the exit code; tidy uses 1 for warnings only, which is accepted, and 2
                // for errors.
                EXPECT_LT(
                    run(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), page}, folder),
                    2);
            }
            if (hasProgram("xmllint")) {
                QByteArray output;
                // --noout parses without printing the document. Here the exit code must be 0, and
                // the output is kept for the failure text.
                EXPECT_EQ(run(QStringLiteral("xmllint"),
                              {QStringLiteral("--html"), QStringLiteral("--noout"), page}, folder, &output),
                          0)
                    << output.toStdString();
            }
        }
        EXPECT_TRUE(quoted);
        // The one-page book has no page folder, so the page names and picture copies are checked
        // for the two sites only.
        if (kind != BookKindPage) {
            const QDir pageFolder(dir.filePath(QStringLiteral("k%1/Family").arg(kind)));
            // The two forms of page name: an underscore before a _UID of one's own, a hyphen
            // before a record id. That keeps the _UID WIFE_1 and the record I3 in separate sets of
            // names.
            EXPECT_TRUE(pageFolder.exists(QStringLiteral("wh_WIFE_1.htm")));
            // No _UID, or one shared: a name from the record id.
            for (const char *page : {"wh-I3.htm", "wh-I4.htm", "wh-I5.htm"})
                EXPECT_TRUE(pageFolder.exists(QString::fromLatin1(page))) << page;
            // Both sources are called photo.jpg: the first copy keeps the name, the second becomes
            // photo-2.jpg. Comparing the bytes shows that neither overwrote the other.
            EXPECT_EQ(readAll(pageFolder.filePath(QStringLiteral("photo.jpg"))), photoA);
            EXPECT_EQ(readAll(pageFolder.filePath(QStringLiteral("photo-2.jpg"))), photoB);
            const QString wife = text(pageFolder.filePath(QStringLiteral("wh_WIFE_1.htm")));
            EXPECT_TRUE(wife.contains(QLatin1String("title=\"Bild &quot;eins&quot; &amp; &lt;zwei&gt;\"")));
            // The withheld husband reads "..." without a link; the son is linked.
            EXPECT_TRUE(wife.contains(QLatin1String("<a href=\"wh-I3.htm\">")));
        }
        if (hasProgram("linkchecker")) {
            // Done once the book is written, so that its files are included, and from the
            // temporary folder downwards, since Qt creates that folder for its owner only.
            openToAll(dir.path());
            QByteArray output;
            // Follows the links from the start page and must end with 0, so each page linked has
            // to exist. The ignored pattern is tied to the end of the address and covers just the
            // picture back.jpg.
            EXPECT_EQ(run(QStringLiteral("linkchecker"),
                          {QStringLiteral("--no-status"), QStringLiteral("--ignore-url=back\\.jpg$"), start},
                          folder, &output),
                      0)
                << output.toStdString();
        }
    }
    // The checks made without these tools have already run for all three kinds; this only records
    // that the rest was left out.
    if (!hasProgram("linkchecker") || !hasProgram("tidy") || !hasProgram("xmllint"))
        return wzhtest::NoteUnchecked("linkchecker, tidy or xmllint missing: the pages were not read by them");
}

TEST_F(BookTest, TheSiteRemovesOnlyThePagesItsOwnRunBeforeWroteAndLeavesTheFamilyUnchanged)
{
    loadFixture();
    // Known values for the path and the changed flag, compared after both runs: writing a book
    // must neither rename the family nor mark it as changed.
    CurrentFamily().FamilyFilePath = QStringLiteral("/x/family.wzh");
    CurrentFamily().DataChanged = false;
    // Pages of another book and the user's own files in the page folder.
    QDir().mkpath(dir.filePath(QStringLiteral("Family")));
    // Two of the names look just like pages of a book and one does not. None is in a page list, so
    // the names alone must not lead to their removal.
    for (const char *old : {"wh_OTHER.htm", "wh-I99.htm", "keep.htm"}) {
        QFile file(dir.filePath(QStringLiteral("Family/") + QString::fromLatin1(old)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QDir folder(dir.filePath(QStringLiteral("Family")));
    // The first run shows the living man; the second withholds him, so his page is stale.
    Settings().Allgemein.HTMLDatenschutz = false;
    // Writes the page of the living man and puts its name in the page list, which is what allows
    // the second run to delete it.
    write(BookKindSite);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(folder.exists(QStringLiteral("wh_LIVING-1.htm")));
    // The list lies beside the start file and holds one name to a line; searching with both line
    // ends makes sure that the whole line is the name.
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("Family.html.pages"))).contains("\nwh_LIVING-1.htm\n"));
    Settings().Allgemein.HTMLDatenschutz = true;
    write(BookKindSite);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_FALSE(folder.exists(QStringLiteral("wh_LIVING-1.htm"))) << "the page the run before wrote";
    EXPECT_TRUE(folder.exists(QStringLiteral("wh_WIFE_1.htm")));
    for (const char *kept : {"wh_OTHER.htm", "wh-I99.htm", "keep.htm"})
        EXPECT_TRUE(folder.exists(QString::fromLatin1(kept))) << kept << " was not written by this book";
    // The second run must also replace the list. A name left in it would be treated as a page of
    // this book by the run after.
    EXPECT_FALSE(readAll(dir.filePath(QStringLiteral("Family.html.pages"))).contains("LIVING-1"));
    EXPECT_EQ(CurrentFamily().FamilyFilePath, QStringLiteral("/x/family.wzh"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // The index links into the folder named after the start file's base name.
    const QString start = text(dir.filePath(QStringLiteral("Family.html")));
    EXPECT_TRUE(start.contains(QLatin1String("<a href=\"Family/wh_WIFE_1.htm\">")));
    EXPECT_TRUE(
        start.contains(QLatin1String("<a href=\"mailto:hans@example.org\">hans@example.org</a><br />")))
        << listtest::shown(start.left(1500).toLatin1());
    // The expected date comes from the same hook and the same conversion, so the check holds on
    // every day and for each date format.
    EXPECT_TRUE(start.contains(QStringLiteral("Stand: ") +
                               QString::fromLatin1(ConvertTextToHtml(ModelHooks().todayText(CurrentFamily().Dates)))));
}

// A site of thousands of pages, its list longer than one write, over the list of a run before:
// exactly the listed pages this run did not write go (listed in any order, twice, with spaces
// or CR LF), no listed name reaches outside the page folder, and the new list names every page
// written once, in name order.
TEST_F(BookTest, ASecondRunOverALongPageListRemovesExactlyTheStalePages)
{
    // Person I1 gets U4000 and I4000 gets U1, so the order of the records is the reverse of the
    // numbers and cannot pass for name order. All died in 1800, so nobody is withheld.
    QByteArray family;
    for (int i = 1; i <= 4000; ++i)
        family += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i) +
                  " /Name/\n1 DEAT\n2 DATE 1800\n1 _UID U" + QByteArray::number(4001 - i) + "\n";
    load(family.constData());
    const QDir folder(dir.filePath(QStringLiteral("Family")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // Creates an empty file; the file closes when the lambda returns, and false means that it
    // could not be opened.
    const auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    QByteArray before = "# the run before\n";
    QStringList stale;
    // Gives 600 stale pages, U4600 down to U4001, listed in falling order. The odd numbers end in
    // two spaces and CR LF, the even ones in a plain line feed, so the names must be trimmed
    // before they are used.
    for (int i = 4600; i > 4000; --i) {
        const QString name = QStringLiteral("wh_U%1.htm").arg(i);
        stale << name;
        ASSERT_TRUE(touch(folder.filePath(name)));
        before += name.toUtf8() + (i % 2 ? "  \r\n" : "\n");
    }
    // In turn: a name already listed above, a page this run writes again and so must keep, and two
    // entries that lead out of the page folder, the second beginning like a page name.
    before += "wh_U4500.htm\nwh_U17.htm\n../outside.htm\nwh_../outside.htm\n";
    // Never listed, so both must survive although one is named like a page.
    for (const QString &foreign : {QStringLiteral("wh_FOREIGN.htm"), QStringLiteral("keep.htm")})
        ASSERT_TRUE(touch(folder.filePath(foreign)));
    // The target of the two entries that climb out of the folder; it has to exist, or its removal
    // could not be noticed.
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("outside.htm"))));
    {
        QFile list(dir.filePath(QStringLiteral("Family.html.pages")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(before);
    }
    write(BookKindSite);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    for (const QString &name : stale)
        EXPECT_FALSE(folder.exists(name)) << name.toStdString();
    for (const QString &kept : {QStringLiteral("wh_FOREIGN.htm"), QStringLiteral("keep.htm"),
                                QStringLiteral("wh_U17.htm"), QStringLiteral("wh_U4000.htm")})
        EXPECT_TRUE(folder.exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outside.htm"))));
    // The 4000 pages of this run and the two unlisted files; any other number means a stale page
    // left behind or a page missing.
    EXPECT_EQ(folder.entryList({QStringLiteral("*.htm")}, QDir::Files).size(), 4002);
    QStringList written;
    for (int i = 1; i <= 4000; ++i)
        written << QStringLiteral("wh_U%1.htm").arg(i);
    // Sorted as text and not by number: wh_U1.htm, wh_U10.htm, wh_U100.htm, with wh_U2.htm only
    // much later.
    written.sort();
    QList<QByteArray> listed = readAll(dir.filePath(QStringLiteral("Family.html.pages"))).split('\n');
    // One heading line, 4000 names and the empty piece that split leaves after the last line feed.
    ASSERT_EQ(listed.size(), 4002);
    EXPECT_TRUE(listed.takeFirst().startsWith("# Wurzelhain: the pages of Family.html in Family"));
    EXPECT_TRUE(listed.takeLast().isEmpty());
    // Joined and split again only to get the same list type as the file's lines; equality covers
    // the names, their order and that none appears twice.
    EXPECT_EQ(listed, written.join(u'\n').toUtf8().split('\n'));
}

TEST_F(BookTest, APictureInThePageFolderIsUsedAsItIsAndAMissingOneLeavesNoLine)
{
    // This picture lies in the page folder before the book is written, so source and target of a
    // copy would be the same file.
    const QByteArray own = picture(dir.filePath(QStringLiteral("Family/own.jpg")), qRgb(0, 150, 0));
    // The second picture names a file that does not exist. It must not fail the run or leave a
    // trace on the page.
    const QByteArray text = "0 @I1@ INDI\n1 NAME Eva /Alt/\n1 DEAT\n2 DATE 1800\n1 OBJE\n2 FILE " +
                            dir.filePath(QStringLiteral("Family/own.jpg")).toUtf8() +
                            "\n1 OBJE\n2 FILE /nowhere/gone.jpg\n1 _UID EVA\n";
    load(text.constData());
    write(BookKindSite);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Family/own.jpg"))), own);
    const QString page = QString::fromLatin1(readAll(dir.filePath(QStringLiteral("Family/wh_EVA.htm"))));
    // The bare name is enough because the page lies in the same folder as the picture.
    EXPECT_TRUE(page.contains(QLatin1String("<img src=\"own.jpg\"")));
    EXPECT_FALSE(page.contains(QLatin1String("gone")));
}

TEST_F(BookTest, AFolderThatCannotBeMadeFailsAndKeepsTheOldStartFile)
{
    loadFixture();
    const QString start = dir.filePath(QStringLiteral("Family.html"));
    {
        // Both files are closed at the end of the block, so the old content is on disk before the
        // book is written.
        QFile old(start);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        QFile blocker(dir.filePath(QStringLiteral("Family")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    }
    write(BookKindSite);
    // The failure is reported as 0 with a single message that names the folder, so the user can
    // see what stands in the way.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(dir.filePath(QStringLiteral("Family"))));
    // Holds only if the page folder is made before the start file is opened for writing; the other
    // order would lose the old page on a failure.
    EXPECT_EQ(readAll(start), QByteArray("old"));
}

TEST_F(BookTest, TheOnePageIndexLinksOnlyItsLettersAndAnEmptySectionIsThreeLines)
{
    // Data tables and the submitter are off to leave the bare frame of the page. Privacy is off as
    // well, because Eva has no death and would otherwise be withheld.
    Settings().Druck.PrintAllData3 = false;
    Settings().Allgemein.HTMLWithAuthorsAdress = false;
    Settings().Allgemein.HTMLDatenschutz = false;
    load("0 @I1@ INDI\n1 NAME Eva /Alt/\n"
         "0 @I2@ INDI\n1 NAME Bo /Berg/\n1 DEAT\n2 DATE 1800\n");
    // The book is written while the argument is evaluated, so result is already set when the next
    // line checks it.
    const QString html = text(write(BookKindPage, QStringLiteral("one.htm")));
    ASSERT_EQ(result, 1);
    // With only Alt and Berg in the family, A and B are links; the other letters and the question
    // mark stay plain text, as they have no section to lead to.
    EXPECT_TRUE(
        html.contains(QLatin1String("<center>\r\n? <a href=\"#A\"><b>A</b></a> <a href=\"#B\"><b>B</b></a> "
                                    "C D E F G H I J K L M N O P Q R S T U V W X Y Z \r\n</center>\r\n")))
        << listtest::shown(html.toLatin1());
    // Eva without any data: the line with the anchors, the heading and the closing rule follow
    // each other directly, with no empty table between them.
    EXPECT_TRUE(html.contains(QLatin1String("<a name=\"A\"> </a><a name=\"1\"> </a>\r\n<h2>Alt, Eva</h2>\r\n"
                                            "<br /><hr />\r\n")))
        << listtest::shown(html.toLatin1());
    EXPECT_FALSE(html.contains(QLatin1String("<table")));
}

TEST_F(BookTest, RelativesRowsGroupsAndMarriageNumbers)
{
    Settings().Druck.PrintAllData3 = false;
    Settings().Allgemein.HTMLDatenschutz = false;
    // Hugo has a brother, Max, through F0, which names no parents, and three families: F1 with Ida
    // without a marriage, F2 with Jana married in 1900, F3 with Kai married in Rom. Two children
    // belong to F1.
    load("0 @I1@ INDI\n1 NAME Hugo /Müller/\n2 SPFX von\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n1 FAMC @F0@\n"
         "0 @I2@ INDI\n1 NAME Ida /berg/\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Jana /Berg/\n1 FAMS @F2@\n"
         "0 @I4@ INDI\n1 NAME Kai /Klein/\n1 FAMS @F3@\n1 FAMC @F1@\n"
         "0 @I5@ INDI\n1 NAME Lea /Klein/\n1 FAMC @F1@\n"
         "0 @I6@ INDI\n1 NAME Max /Müller/\n1 FAMC @F0@\n"
         "0 @F0@ FAM\n1 CHIL @I1@\n1 CHIL @I6@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n1 CHIL @I5@\n"
         "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 1900\n"
         "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 MARR\n2 PLAC Rom\n");
    write(BookKindSite);
    ASSERT_EQ(result, 1);
    // The text gives Hugo no _UID, so the page name is built from the one he has after loading.
    const QString hugo = text(dir.filePath(QStringLiteral("Family/") +
                                           person("@I1@")->GetValueAt("_UID").prepend(QStringLiteral("wh_")) +
                                           QStringLiteral(".htm")));
    // One sibling without parents: the table opens with its label row, no spacer before it.
    EXPECT_TRUE(hugo.contains(QStringLiteral("<table border=\"0\">\r\n<tr><td><b>") +
                              QString::fromLatin1(ConvertTextToHtml(GetLangText("BroSis")))))
        << listtest::shown(hugo.toLatin1());
    // Later groups are set off by a spacer row before their label row; the next check covers rows
    // that continue a group and leave the label cell blank.
    EXPECT_TRUE(hugo.contains(QLatin1String("</td></tr>\r\n<tr><td><br /></td></tr>\r\n<tr><td><b>")));
    EXPECT_TRUE(hugo.contains(QLatin1String("<tr><td><br /></td><td><a href=")));
    // The unmarried family carries its sign, the two marriages I. and II.
    EXPECT_TRUE(hugo.contains(QLatin1String("o-o <a href=")));
    // Only families with a marriage are counted: F1 comes first but takes no number, so F2 is I.
    // and F3 is II. F2 shows its date; F3 has none and shows its place.
    EXPECT_TRUE(hugo.contains(QLatin1String("oo I. 1900 <a href=")));
    EXPECT_TRUE(hugo.contains(QLatin1String("oo II. Rom <a href=")));
    // In the index a surname group begins with a larger initial, and the prefix follows the name:
    // "von Müller" stands under M as "Müller, von".
    const QString start = text(dir.filePath(QStringLiteral("Family.html")));
    EXPECT_TRUE(start.contains(
        QLatin1String("<b><font size=\"5\">M</font><font size=\"4\">&uuml;ller, von</font></b>")));
    // Berg and berg are two groups; the second repeats no anchor.
    EXPECT_TRUE(start.contains(QLatin1String("</blockquote>\r\n<br /><b><font size=\"5\">b</font>")) ||
                start.contains(QLatin1String("</blockquote>\r\n<br /><b><font size=\"5\">B</font>")))
        << listtest::shown(start.toLatin1());
    // The spelling of either group may come second in the check above; what counts is that the
    // letter B has one target, since a repeated anchor name would be ambiguous.
    EXPECT_EQ(start.count(QLatin1String("<a name=\"B\">")), 1);
}

TEST_F(BookTest, ThePlainSiteHasNoBlockquotesOrRulesOnItsPages)
{
    // Father and daughter, both dead, so both get a page in spite of the privacy setting, and each
    // page has a relative to link to.
    load("0 @I1@ INDI\n1 NAME Eva /Alt/\n1 DEAT\n2 DATE 1800\n1 FAMC @F1@\n"
         "0 @I2@ INDI\n1 NAME Udo /Alt/\n1 DEAT\n2 DATE 1790\n1 FAMS @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n");
    write(BookKindPlainSite);
    ASSERT_EQ(result, 1);
    const QStringList pages =
        QDir(dir.filePath(QStringLiteral("Family"))).entryList({QStringLiteral("*.htm")});
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        const QString html = text(dir.filePath(QStringLiteral("Family/") + page));
        EXPECT_FALSE(html.contains(QLatin1String("<blockquote>")));
        EXPECT_FALSE(html.contains(QLatin1String("<hr />")));
        // The plain pages indent with four fixed blanks in front of the link, where the other site
        // nests blockquotes.
        EXPECT_TRUE(html.contains(QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"wh_")));
        EXPECT_TRUE(html.contains(QLatin1String("WURZELHAIN.<br />")));
    }
    const QString start = text(dir.filePath(QStringLiteral("Family.html")));
    // The restriction applies to the person pages; the start page keeps its one blockquote.
    EXPECT_EQ(start.count(QLatin1String("<blockquote>")), 1);
    EXPECT_TRUE(start.contains(QLatin1String("<h2><b>Meine Familie</b></h2>")));
}

TEST_F(BookTest, APersonPageHeadHasTheDefaultColoursAndTheBackLink)
{
    // The head is built directly from a context, with no family and no files; only the kind and
    // the start file are set, the remaining fields keep their defaults.
    TBookPageHeadContext head;
    head.Kind = BookKindSite;
    head.StartFile = QStringLiteral("/x/My Family.htm");
    const QString page = QString::fromLatin1(BuildHtmlBookPageHeader(head, QStringLiteral("A \"B\""), false));
    EXPECT_TRUE(page.contains(
        QLatin1String("<body text=\"#000000\" link=\"#0000ee\" alink=\"#0000ee\" vlink=\"#551a8b\" "
                      "bgcolor=\"#ffffff\">")));
    EXPECT_TRUE(page.contains(QLatin1String("  a:hover { color:#cc0000; }")));
    EXPECT_TRUE(page.contains(QLatin1String("content=\"Wurzelhain - A &quot;B&quot;\"")));
    // The person page lies one folder below the start file, so the link goes up by "../" and uses
    // only the file name, not /x/; the blank in "My Family.htm" is written as %20.
    EXPECT_TRUE(page.contains(
        QLatin1String("<blockquote><blockquote><div align=\"right\"><a href=\"../My%20Family.htm\">")));
    // The last argument chooses the head of the start page. It ends inside an open center element,
    // so what is written after it has to close that element.
    const QString start = QString::fromLatin1(BuildHtmlBookPageHeader(head, QString(), true));
    EXPECT_TRUE(start.contains(QLatin1String("<title>Wurzelhain</title>")));
    EXPECT_TRUE(start.endsWith(QLatin1String("<center>\r\n")));
}

TEST_F(BookTest, TheWinHelpProjectNamesItsTopicsAndTheTopicsConvert)
{
    // RTF counts font sizes in half points, so 12 points appear below as fs24; the larger sizes
    // fs36 and fs60 are 18 and 30 points.
    Settings().Schrift.Groesse = QStringLiteral("12");
    loadFixture();
    // The project title shows the file name without its folder, here family.wzh.
    CurrentFamily().FamilyFilePath = QStringLiteral("/x/family.wzh");
    const QString project = write(BookKindWinHelp, QStringLiteral("help.hpj"));
    ASSERT_EQ(result, 1);
    // Compared byte for byte, including the CR LF line ends. The topic file in the last section
    // takes the base name of the project, so help.hpj names help.rtf.
    EXPECT_EQ(readAll(project), QByteArray("[OPTIONS]\r\nTITLE=Wurzelhain - family.wzh\r\nCOMPRESS=HIGH\r\n"
                                           "WARNING=1\r\n\r\n\r\n[CONFIG]\r\nBrowseButtons()\r\n\r\n"
                                           "CreateButton(\"IDH_FIND\",\"&Suche\",\"Find()\")\r\n\r\n\r\n"
                                           "[FILES]\r\nhelp.rtf\r\n"));
    const QByteArray rtf = readAll(dir.filePath(QStringLiteral("help.rtf")));
    EXPECT_TRUE(rtf.contains("\\s1\\f0\\fs24\\cf1") && rtf.contains("\\fs36") && rtf.contains("\\fs60"));
    // In WinHelp source a footnote marked # gives a topic its name; a jump is double-underlined
    // text followed by the name of its target in hidden text, as the next check expects.
    EXPECT_TRUE(rtf.contains("#{\\footnote # page00002}"));
    EXPECT_TRUE(rtf.contains("{\\uldb ") && rtf.contains("}{\\v page0000"));
    // The pictures are converted from JPEG to bitmaps and follow the rule of the sites for equal
    // names: photo, then photo-2.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("photo.bmp"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("photo-2.bmp"))));
    EXPECT_TRUE(rtf.contains("\\{bmc photo.bmp\\}  \\{bmc photo-2.bmp\\}  \\par"));
    if (!hasProgram("soffice") || !hasProgram("pdftotext"))
        return wzhtest::NoteUnchecked("LibreOffice or pdftotext missing: the topic file was not converted");
    // A real reader has to accept the topic file. The conversion runs in the temporary folder, so
    // help.pdf is found there in the next step.
    ASSERT_EQ(run(QStringLiteral("soffice"),
                  {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                   QStringLiteral("help.rtf")},
                  dir.path()),
              0);
    QByteArray pdf;
    // The dash sends the text to standard output, from where run collects it.
    run(QStringLiteral("pdftotext"), {QStringLiteral("help.pdf"), QStringLiteral("-")}, dir.path(), &pdf);
    const QString shown = QString::fromUtf8(pdf);
    // Konradin is expected too: unlike the HTML kinds, the help file names the living man although
    // the privacy setting of the HTML book is on.
    for (const char *name : {"Konradin", "Berta", "Öhler", "Anna", "Bernd"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(name))) << name;
}

} // namespace
