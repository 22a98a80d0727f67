// A GEDCOM file opened through File > Open and saved through File > Save as > GEDCOM: the header
// lines the family owns come back as they were, and what the import changes of a name or counts
// in its report, the import report says in words that fit the count. The suite runs in the C
// locale and once more in the English and German ones.
#include "fileformats/ImportReport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"

#include "ProgramTestSupport.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

QByteArray gedcomSaveAsRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The header lines a family owns, with their sub-lines, continuation lines joined to the line
/// they continue: "LANG French", "PLAC", "PLAC.FORM Lieudit, ...".
QStringList ownedHeaderLines(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QStringList lines;
    QStringList path;
    bool inHead = false, owned = false;
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString line = raw;
        while (!line.isEmpty() && line.front().isSpace())
            line.remove(0, 1); // a continuation keeps its blanks at the end

        const qsizetype blank = line.indexOf(u' ');
        const int level = line.left(blank).toInt();
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        const QString tag = rest.section(u' ', 0, 0);
        const QString value = rest.section(u' ', 1);
        if (line.isEmpty())
            continue;
        if (level == 0) {
            if (inHead)
                break;
            inHead = tag == QLatin1String("HEAD");
            continue;
        }
        if (level == 1)
            owned = QStringList{"LANG", "PLAC", "NOTE", "COPR", "SUBN", "_SCHEMA"}.contains(tag);
        if (!inHead || !owned)
            continue;
        if (tag == QLatin1String("CONC") || tag == QLatin1String("CONT")) {
            lines.last() += (tag == QLatin1String("CONT") ? QStringLiteral("\n") : QString()) + value;
            continue;
        }
        path = path.mid(0, level - 1) << tag;
        lines << path.join(u'.') + u' ' + value;
    }
    return lines;
}

class GedcomSaveAs : public TQuietProgramTest
{
protected:
    void openThroughMenu(const QString &path, const char *item = "GEDCOMDatei1") // File, Open, GEDCOM file
    {
        SetFamilyDataChanged(false); // the family before is not asked to be saved
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{path};
        form->Item(item)->trigger();
        ASSERT_EQ(dialogs.Count(), 1) << boxes.Texts().join(u'|').toStdString();
        ASSERT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QFileInfo(path).fileName());
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    QByteArray saveThroughMenu(const QString &name)
    {
        const QString target = folder.filePath(name);
        TScriptedFileDialogs dialogs{target};
        TScriptedMessageBoxes boxes;           // the files name their submitter: nothing asks
        form->Item("GEDCOMDatei2")->trigger(); // File, Save as, GEDCOM file
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        return gedcomSaveAsRead(target);
    }
    QString fixture(const char *lines)
    {
        const QString path = folder.filePath(QStringLiteral("fixture.ged"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(
            QByteArray(
                "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n1 SUBM @U1@\n0 @U1@ SUBM\n1 NAME Tester\n") +
            lines + "0 TRLR\n");
        return path;
    }
};

// A cousin's French file keeps its language, its place form, its note and its copyright; the
// torture file its language and submission with the sub-lines of another program.
TEST_F(GedcomSaveAs, TheHeaderLinesOfTheFamilyComeBackLineForLine)
{
    const QString dir = wzhtest::gedcomDir();
    for (const char *sample : {"famous/bourbon-ancestris.ged", "edge/customtagstorture.ged"}) {
        SCOPED_TRACE(sample);
        const QString source = dir + u'/' + QString::fromLatin1(sample);
        if (dir.isEmpty() || !QFileInfo::exists(source))
            GTEST_SKIP() << "no shared sample " << sample;
        const QStringList before = ownedHeaderLines(gedcomSaveAsRead(source));
        ASSERT_TRUE(before.join(u'|').contains(QStringLiteral("LANG "))) << before.join(u'|').toStdString();
        for (const bool throughOwnFile : {false, true}) {
            SCOPED_TRACE(throughOwnFile ? "through the own file" : "GEDCOM to GEDCOM");
            openThroughMenu(source);
            const QString name =
                QFileInfo(source).completeBaseName() + (throughOwnFile ? QStringLiteral("-own") : QString());
            if (throughOwnFile) {
                const QString own = folder.filePath(name + QStringLiteral(".wzh"));
                {
                    TScriptedFileDialogs dialogs{own};
                    TScriptedMessageBoxes boxes;
                    form->Item("Wurzelbuch2")->trigger(); // File, Save as, own family file
                    ASSERT_TRUE(QFileInfo::exists(own)) << boxes.Texts().join(u'|').toStdString();
                }
                openThroughMenu(own, "Wurzelbuch1"); // File, Open, own family file
            }
            EXPECT_EQ(ownedHeaderLines(saveThroughMenu(name + QStringLiteral(".ged"))), before);
        }
    }
}

// A NAME line whose surname or given names differ from its name parts gives way to the parts,
// and the import report names the person; a line that agrees with its parts but for case,
// commas, blanks or a nickname in quotes is no news.
TEST_F(GedcomSaveAs, ANameLineThatGivesWayToItsPartsIsReported)
{
    const QString path = fixture(
        "0 @I1@ INDI\n1 NAME Elisabeth /Example-Name/\n2 SURN Example\n"
        "0 @I2@ INDI\n1 NAME Joseph Tag /Torture/\n2 GIVN Joseph\n2 SURN Torture\n"
        "0 @I3@ INDI\n1 NAME John /Smith/ Jr.\n2 GIVN John\n2 SURN Smith\n"
        "0 @I4@ INDI\n1 NAME Joseph Patrick /Kennedy/\n2 GIVN Joseph, Patrick\n2 SURN KENNEDY\n"
        "0 @I5@ INDI\n1 NAME William \"Bill\" /Ott/\n2 GIVN William\n2 NICK Bill\n2 SURN Ott\n"
        "0 @I6@ INDI\n1 NAME Partner One\n2 GIVN Partner\n2 SURN One\n"
        "0 @I7@ INDI\n1 NAME Dr. Hans /von Berg/\n2 NPFX Dr.\n2 GIVN Hans\n2 SPFX von\n2 SURN Berg\n");
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        LoadLangConstants(QString::fromLatin1(language));
        openThroughMenu(path);
        const QStringList expected{
            FormatLangTextStrStrStr("NameLineDiffersFromParts", QStringLiteral("Elisabeth /Example/"),
                                    QStringLiteral("@I1@"), QStringLiteral("Elisabeth /Example-Name/")),
            FormatLangTextStrStrStr("NameLineDiffersFromParts", QStringLiteral("Joseph /Torture/"),
                                    QStringLiteral("@I2@"), QStringLiteral("Joseph Tag /Torture/")),
            FormatLangTextStrStrStr("NameLineDiffersFromParts", QStringLiteral("John /Smith/"),
                                    QStringLiteral("@I3@"), QStringLiteral("John /Smith/ Jr."))};
        QStringList reported;
        for (const QString &line : ImportReport().ErsetztList)
            if (line.contains(QStringLiteral("@I")))
                reported << line;
        EXPECT_EQ(reported, expected);
        EXPECT_TRUE(reported.value(0).contains(QStringLiteral("Example-Name")))
            << "the text has its three parts";
    }
    const QByteArray written = saveThroughMenu(QStringLiteral("names.ged"));
    EXPECT_TRUE(written.contains("1 NAME Elisabeth /Example/\r\n")) << "the parts are what is kept";
}

// Every counted line of the import report reads right for one and for more, in both languages.
TEST_F(GedcomSaveAs, CountedReportLinesFitTheirCount)
{
    struct TCase {
        const char *lines;
        const char *german, *english;
    };
    const TCase cases[] = {
        {"0 @I1@ INDI\n1 NAME Anna /Alt/\n1 FAMS @F9@\n", "1 Verweis führt zu einem Datensatz",
         "1 link leads to a record"},
        {"0 @I1@ INDI\n1 NAME Anna /Alt/\n1 FAMS @F8@\n1 FAMS @F9@\n", "2 Verweise führen zu Datensätzen",
         "2 links lead to records"},
        {"0 _PLAC Bergheim\n0 @I1@ INDI\n1 NAME Anna /Alt/\n",
         "1 Ortsdatensatz (_PLAC) wurde in eine Ortsangabe",
         "1 place record (_PLAC) was turned into a location record"},
        {"0 _PLAC Bergheim\n0 _PLAC Altdorf\n0 @I1@ INDI\n1 NAME Anna /Alt/\n",
         "2 Ortsdatensätze (_PLAC) wurden in Ortsangaben",
         "2 place records (_PLAC) were turned into location records"},
    };
    for (const TCase &c : cases) {
        const QString path = fixture(c.lines);
        for (const auto &[language, expected] :
             {std::pair{"German", c.german}, std::pair{"English", c.english}}) {
            SCOPED_TRACE(std::string(language) + ": " + expected);
            LoadLangConstants(QString::fromLatin1(language));
            openThroughMenu(path);
            const QString report = ImportReport().ReportText();
            EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << report.toStdString();
        }
    }
}

} // namespace
