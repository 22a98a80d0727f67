// The public sample files opened and saved again lose nothing the user typed: every DATE value
// comes back as it was read (month words may come back in capitals), every person's name parts
// read back the same, every written line follows the line grammar, and the own family file opens
// again with the same counts. Every line of every record comes back, through a GEDCOM save and
// through the own family file, but for the normalisations the README lists. The suite runs these
// tests in C.UTF-8 (the locale the test main pins), en_US.UTF-8 and de_DE.UTF-8: the system's date
// format must not matter.
#include "GedcomImportSupport.h"
#include "GedcomLineCompare.h"
#include "GedcomReadSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/GedcomLineGrammar.h"
#include "common/TestSupport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/ImportReport.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <clocale>
#include <locale.h>

namespace
{

using gedimport::ImportTest;

QByteArray roundTripRealFilesReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The DATE values of a file by record id and tag path ("@I1@ BIRT.DATE"), in file order; change
/// dates are left out (a save stamps them anew).
QHash<QString, QStringList> dateValues(const QByteArray &bytes)
{
    QHash<QString, QStringList> values;
    QByteArray record;
    for (const gedtest::Seen &line : gedtest::readBytes(bytes)) {
        if (line.Level == 0)
            record = line.Xref;
        else if (!record.isEmpty() && line.Tag == "DATE" && !line.Path.contains("CHAN"))
            values[QString::fromLatin1(record + ' ' + line.Path)] << line.Value;
    }
    return values;
}

/// "GIVN|SURN|NPFX|NSFX" of every NAME of every person, by person id.
QHash<QByteArray, QStringList> roundTripRealFilesNameParts()
{
    QHash<QByteArray, QStringList> parts;
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext()) {
        const TMyData *indi = p->GetIndiNode();
        for (int i = 0; i < indi->GetChildCount(); ++i) {
            const TMyData *name = indi->GetChild(i);
            if (!name || name->GetTag() != "NAME")
                continue;
            QStringList fields;
            for (const char *tag : {"GIVN", "SURN", "NPFX", "NSFX"})
                fields << name->GetValueAt(tag);
            parts[p->GetXref()] << fields.join(u'|');
        }
    }
    return parts;
}

struct TCounts {
    int persons = 0;
    int families = 0;
    int sources = 0;
    int notes = 0;
    bool operator==(const TCounts &) const = default;
};

std::ostream &operator<<(std::ostream &os, const TCounts &c)
{
    return os << c.persons << " persons, " << c.families << " families, " << c.sources << " sources, "
              << c.notes << " notes";
}

class RoundTripRealFiles : public ImportTest
{
protected:
    RoundTripRealFiles()
    {
        // The date format the system asks for, whatever it is: a blank separator (C locale) too.
        const QString system = QLocale::system().dateFormat(QLocale::ShortFormat);
        WriteIniString("GedcomDate", "GedcomDateSeparator", QString(DateSeparatorOf(system)).toUtf8());
        WriteIniString("GedcomDate", "GedcomShortDateFormat", system.toUtf8());
        answer = IDYES;
    }

    void SetUp() override
    {
        const QByteArray wanted = qgetenv("LC_ALL");
        if (locale_t probe = newlocale(LC_ALL_MASK, wanted.constData(), locale_t(0)))
            freelocale(probe);
        else
            GTEST_SKIP() << "the locale " << wanted.toStdString() << " is not installed (locale-gen)";
        if (wzhtest::gedcomFiles().isEmpty())
            GTEST_SKIP() << "no sample files";
    }

    void open(const QString &file)
    {
        CloseFamilyData(CurrentFamily());
        ASSERT_GE(ReadFamilyFile(CurrentFamily(), file, false), 0) << file.toStdString() << shownBoxes();
    }

    QByteArray saveGedcom(const QString &target)
    {
        if (db.GetSubmitterText().isEmpty())
            db.SetSubmitter(QStringLiteral("Tester"));
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, FamilyNeedsUnicode(CurrentFamily(), db)))
            << target.toStdString() << shownBoxes();
        return roundTripRealFilesReadAll(target);
    }

    /// The sample file opened from a folder of this test where links to every file beside it
    /// lie too, so that what is written beside it finds the same media files.
    void openBeside(const QString &source)
    {
        QDir folder(path(QStringLiteral("beside")));
        folder.removeRecursively();
        QDir().mkpath(folder.path());
        for (const QFileInfo &file : QFileInfo(source).dir().entryInfoList(QDir::Files))
            QFile::link(file.absoluteFilePath(), folder.filePath(file.fileName()));
        open(folder.filePath(QFileInfo(source).fileName()));
    }

    /// The lines of the sample file that the GEDCOM written beside it lacks, each after the
    /// file's name.
    void expectEveryLine(const QString &source, const QByteArray &written, QStringList &lost,
                         qsizetype &compared)
    {
        const gedtest::LostLines result = gedtest::CompareGedcomLines(roundTripRealFilesReadAll(source), written);
        compared += result.Compared;
        const QString name = QFileInfo(source).dir().dirName() + u'/' + QFileInfo(source).fileName();
        for (const QString &line : result.Lines)
            lost << name + u' ' + line;
    }

    /// Every sample file opened, saved (through the own file when asked) and compared line by
    /// line with the GEDCOM written.
    void expectEveryLineOfEverySample(bool throughOwnFile)
    {
        QStringList lost;
        qsizetype compared = 0;
        for (const QString &source : wzhtest::gedcomFiles()) {
            SCOPED_TRACE(source.toStdString());
            openBeside(source);
            if (throughOwnFile) {
                const QString own = path(QStringLiteral("beside/family-written.wzh"));
                ASSERT_TRUE(SaveOwnFamilyFile(CurrentFamily(), own, 0)) << shownBoxes();
                open(own);
            }
            const QByteArray written = saveGedcom(path(QStringLiteral("beside/family-written.ged")));
            expectEveryLine(source, written, lost, compared);
        }
        EXPECT_EQ(shown(lost), "");
        EXPECT_GT(compared, 450000); // the samples hold some 490,000 lines outside HEAD, SUBM and CHAN
    }

    static std::string shown(const QStringList &lost)
    {
        constexpr qsizetype shownAtMost = 300;
        QString text = lost.mid(0, shownAtMost).join(u'\n');
        if (lost.size() > shownAtMost)
            text += QStringLiteral("\n... %1 lines in all").arg(lost.size());
        return text.toStdString();
    }

    TCounts counts() const { return {db.GetPersonCount(), count("FAM"), count("SOUR"), count("NOTE")}; }
};

// Every DATE value of every record comes back as the file had it; every person's name parts read
// back the same; every written line keeps the line grammar.
TEST_F(RoundTripRealFiles, GedcomKeepsDatesAndNames)
{
    std::string changed;
    qsizetype compared = 0;
    for (const QString &source : wzhtest::gedcomFiles()) {
        SCOPED_TRACE(source.toStdString());
        open(source);
        const QHash<QByteArray, QStringList> names = roundTripRealFilesNameParts();
        const QString target = path(QStringLiteral("ged/family.ged"));
        const QByteArray written = saveGedcom(target);

        const QHash<QString, QStringList> before = dateValues(roundTripRealFilesReadAll(source));
        const QHash<QString, QStringList> after = dateValues(written);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QStringList again = after.value(it.key());
            compared += it.value().size();
            for (qsizetype i = 0; i < it.value().size(); ++i) {
                const QString was = it.value().at(i), is = again.value(i, QStringLiteral("<missing>"));
                if (!IsSameGedcomDateValue(is, was))
                    changed += QFileInfo(source).fileName().toStdString() + " " + it.key().toStdString() +
                               ": [" + was.toStdString() + "] -> [" + is.toStdString() + "]\n";
            }
        }

        const bool utf8 = written.startsWith("\xEF\xBB\xBF");
        QStringList lines = (utf8 ? QString::fromUtf8(written.mid(3)) : AnsiOrUtf8ToWide(written))
                                .split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        EXPECT_EQ(wzhtest::GedcomGrammarProblems(lines), "");

        open(target);
        EXPECT_EQ(roundTripRealFilesNameParts(), names);
    }
    EXPECT_EQ(changed, "");
    EXPECT_GT(compared, 40000); // the samples hold some 42,000 DATE values
}

// Of the sample files' names, the import report names those whose NAME line says other than its
// name parts, and only those: commas, case, a nickname in quotes and slashes inside the parts
// are no news.
TEST_F(RoundTripRealFiles, TheReportNamesTheNameLinesThatGiveWayToTheirParts)
{
    QStringList reported;
    for (const QString &source : wzhtest::gedcomFiles()) {
        SCOPED_TRACE(source.toStdString());
        open(source);
        for (const QString &line : ImportReport().ErsetztList)
            if (line.contains(QStringLiteral(" (@")))
                reported << QFileInfo(source).fileName() + u' ' + line;
    }
    const auto line = [](const char *file, const char *kept, const char *xref, const char *read) {
        return QString::fromLatin1(file) + u' ' +
               FormatLangTextStrStrStr("NameLineDiffersFromParts", QString::fromLatin1(kept),
                                       QString::fromLatin1(xref), QString::fromLatin1(read));
    };
    const char *const torture = "Prof. Joseph /Le Torture/ Jr.";
    const QStringList expected{
        line("calendar-dates.ged", "Shlomo Yitzchaki /ben Isaac/", "@I4@", "Rashi /ben Isaac/"),
        line("calendar-dates.ged", "Moshe ben Maimon /Maimonides/", "@I5@", "Moses /Maimonides/"),
        line("TGC551.ged", torture, "@PERSON1@", "Joseph Tag /Torture/"),
        line("TGC551LF.ged", torture, "@PERSON1@", "Joseph Tag /Torture/"),
        line("TGC55C.ged", torture, "@PERSON1@", "Joseph Tag /Torture/"),
        line("TGC55CLF.ged", torture, "@PERSON1@", "Joseph Tag /Torture/")};
    EXPECT_EQ(reported.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The own family file opens again whatever the family holds: persons or only families, sources
// and notes.
TEST_F(RoundTripRealFiles, OwnFileKeepsEveryFamily)
{
    for (const QString &source : wzhtest::gedcomFiles()) {
        SCOPED_TRACE(source.toStdString());
        open(source);
        const TCounts before = counts();
        const QString target = path(QStringLiteral("own/family.wzh"));
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(SaveOwnFamilyFile(CurrentFamily(), target, 0)) << shownBoxes();
        open(target);
        EXPECT_EQ(counts(), before);
    }
}

// Every line of every record comes back from the GEDCOM written after opening a sample file,
// but for the README's normalisations; pointers count by the type of record they point at.
TEST_F(RoundTripRealFiles, GedcomKeepsEveryLine)
{
    expectEveryLineOfEverySample(false);
}

// The same through the own family file: opened, saved as own file, opened again and saved as
// GEDCOM, the sample file keeps every line.
TEST_F(RoundTripRealFiles, OwnFileKeepsEveryLine)
{
    expectEveryLineOfEverySample(true);
}

// A media link read relative to the family file (the torture file's "2 FILE Document.tex", the
// file lying beside it) is written relative to the GEDCOM file written, also in another folder and
// also after a trip through the own family file: never as a path of this machine.
TEST_F(RoundTripRealFiles, RelativeMediaLinksStayRelative)
{
    const QString source = wzhtest::gedcomDir() + QStringLiteral("/torture55/TGC551.ged");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "no torture file";
    for (const bool throughOwnFile : {false, true}) {
        SCOPED_TRACE(throughOwnFile ? "through the own file" : "GEDCOM to GEDCOM");
        openBeside(source);
        if (throughOwnFile) {
            const QString own = path(QStringLiteral("beside/family-written.wzh"));
            ASSERT_TRUE(SaveOwnFamilyFile(CurrentFamily(), own, 0)) << shownBoxes();
            open(own);
        }
        const QString text = QString::fromUtf8(saveGedcom(path(QStringLiteral("elsewhere/family.ged"))));
        EXPECT_TRUE(text.contains(QStringLiteral("2 FILE ../beside/Document.tex\r\n")));
        EXPECT_FALSE(text.contains(QStringLiteral("FILE ") + dir.path())) << "an absolute path was written";
        const QString beside = QString::fromUtf8(saveGedcom(path(QStringLiteral("beside/family-written.ged"))));
        EXPECT_TRUE(beside.contains(QStringLiteral("2 FILE Document.tex\r\n")));
    }
}

// The losses of the sample files in one small file: every line of it comes back, the marriage
// known without details as GEDCOM writes it.
TEST_F(RoundTripRealFiles, SmallFileKeepsEveryLine)
{
    const QByteArray original = gedimport::gedcomText(R"(0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Blichilde Countess Of Maine //
        1 BIRT
        2 RIN MH:IF1
        1 BIRT
        2 DATE 794
        2 RIN MH:IF2
        1 DEAT
        1 RESI Age: 57; Occupation: Farmer; CannotRead: Yes
        1 _PPEXCLUDE
        1 FAMS @F1@
        0 @F1@ FAM
        1 HUSB @I2@
        1 WIFE @I1@
        1 MARR
        0 @I2@ INDI
        1 NAME Pippin
        1 FAMS @F1@
        0 @E1@ _EVENT_DEFN Residence
        1 _INC_NOTES
        0 TRLR
    )");
    ASSERT_EQ(importBytes(original), 1) << shownBoxes();
    const QByteArray written = saveGedcom(path(QStringLiteral("small/family.ged")));
    EXPECT_EQ(gedtest::CompareGedcomLines(original, written).Lines.join(u'\n').toStdString(), "");
    for (const char *line : {"1 MARR Y\r\n", "1 NAME Blichilde Countess Of Maine //\r\n", "1 NAME Pippin //\r\n",
                             "1 RESI Age: 57; Occupation: Farmer; CannotRead: Yes\r\n"})
        EXPECT_TRUE(written.contains(line)) << line;
}

// The program's own tags without a value say nothing and are left out (a call name cleared,
// a picture without a date); another program's empty tag and a marriage known to have happened
// stay.
TEST_F(RoundTripRealFiles, OwnTagsWithoutValueAreLeftOut)
{
    const QByteArray original = gedimport::gedcomText(R"(0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Anna /Berg/
        2 GIVN Anna
        2 SURN Berg
        2 _RUFNAME
        2 _MARNM
        1 OBJE
        2 FILE photo.jpg
        2 FORM jpg
        2 _DATE
        1 _PPEXCLUDE
        1 FAMS @F1@
        0 @F1@ FAM
        1 WIFE @I1@
        1 MARR
        0 TRLR
    )");
    ASSERT_EQ(importBytes(original), 1) << shownBoxes();
    const QByteArray written = saveGedcom(path(QStringLiteral("own/family.ged")));
    for (const char *line : {"2 _RUFNAME\r\n", "2 _MARNM\r\n", "2 _DATE\r\n"})
        EXPECT_FALSE(written.contains(line)) << line;
    for (const char *line : {"1 _PPEXCLUDE\r\n", "1 MARR Y\r\n", "2 FILE photo.jpg\r\n"})
        EXPECT_TRUE(written.contains(line)) << line;
}

} // namespace
