// The public sample files opened and saved again lose nothing the user typed: every DATE value
// comes back as it was read (month words may come back in capitals), every person's name parts
// read back the same, every written line follows the line grammar, and the own family file opens
// again with the same counts. The suite runs these tests in C.UTF-8 (the locale the test main
// pins), en_US.UTF-8 and de_DE.UTF-8: the system's date format must not matter.
#include "GedcomImportSupport.h"
#include "GedcomReadSupport.h"

#include "common/GedcomLineGrammar.h"
#include "common/TestSupport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QFile>
#include <QLocale>

#include <clocale>
#include <locale.h>

namespace
{

using gedimport::ImportTest;

QByteArray readAll(const QString &path)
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
QHash<QByteArray, QStringList> nameParts()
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
        CloseFamilyData();
        ASSERT_GE(ReadFamilyFile(file, false), 0) << file.toStdString() << shownBoxes();
    }

    QByteArray saveGedcom(const QString &target)
    {
        if (db.GetSubmitterText().isEmpty())
            db.SetSubmitter(QStringLiteral("Tester"));
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(ExportGedcomFile(target, true, FamilyNeedsUnicode(db)))
            << target.toStdString() << shownBoxes();
        return readAll(target);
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
        const QHash<QByteArray, QStringList> names = nameParts();
        const QString target = path(QStringLiteral("ged/family.ged"));
        const QByteArray written = saveGedcom(target);

        const QHash<QString, QStringList> before = dateValues(readAll(source));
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
        EXPECT_EQ(nameParts(), names);
    }
    EXPECT_EQ(changed, "");
    EXPECT_GT(compared, 40000); // the samples hold some 42,000 DATE values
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
        ASSERT_TRUE(SaveOwnFamilyFile(target, 0)) << shownBoxes();
        open(target);
        EXPECT_EQ(counts(), before);
    }
}

} // namespace
