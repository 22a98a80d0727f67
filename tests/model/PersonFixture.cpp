/*
 * Builds a test database from GEDCOM text and checks the result: the text is cut into records,
 * INDI records become persons in the chain of the open family, and the rest go into the record
 * lists. The lookups and the link check then read that same database. PersonTestBase ties this to
 * the program-wide CurrentFamily(), which it resets before a test and closes afterwards, so
 * persons loaded in one test do not reach the next.
 */
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "GedcomFixture.h"
#include "common/TestSupport.h"
#include "localisation/LangTexts.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QHash>
#include <QSet>

namespace wzhtest
{

// Works in two passes: the lines are first gathered into one string per level-0 record, then each
// string is parsed by BuildNode and handed on by its tag.
void LoadPersons(TAllData &db, const char *gedcom)
{
    QStringList records;
    for (const QString &raw : QString::fromUtf8(gedcom).split(QLatin1Char('\n'))) {
        // Trimming lets the text be indented and also removes a carriage return at the line end.
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // The isEmpty test makes the very first line open a record whatever its level, so
        // records.last() below always has an element.
        if (line.startsWith(QLatin1String("0 ")) || records.isEmpty())
            records.append(line);
        else
            records.last() += QLatin1Char('\n') + line;
    }
    for (const QString &text : records) {
        const QByteArray utf8 = text.toUtf8();
        TMyData *tree = BuildNode(utf8.constData());
        if (tree->GetTag() == "INDI") {
            auto *person = new TPerson(tree->GetXref(), &db);
            // Each TakeChildAt(0) removes the first child, which keeps the order of the lines and
            // ends the loop; the lines land behind those the person's constructor has made.
            while (tree->GetChildCount() > 0)
                person->GetIndiNode()->AppendChild(tree->TakeChildAt(0));
            delete tree;
            if (TOpenFamily *family = db.Family())
                AppendPersonToChain(*family, person);
        } else {
            // The whole tree is handed to the database here, so unlike the INDI branch nothing is
            // deleted.
            db.AddRecord(tree->GetTag(), tree->GetXref(), tree);
        }
    }
}

TPerson *P(TAllData &db, const char *xref)
{
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // after a failed lookup the caller goes on with null.
    TPerson *person = db.FindPerson(QByteArrayView(xref));
    EXPECT_NE(person, nullptr) << xref;
    return person;
}

QString Name(const TPerson *person)
{
    if (!person)
        return QStringLiteral("-");
    // Trimming drops the joining blank when one part is missing. A person without both parts gives
    // an empty text, not "-".
    return (person->GetGivenNames() + QLatin1Char(' ') + person->GetSurname()).trimmed();
}

QString Names(const QList<TPerson *> &persons)
{
    QStringList names;
    for (const TPerson *p : persons)
        names.append(Name(p));
    return names.join(QLatin1String(", "));
}

// Checks each direction in a pass of its own, persons to families and then families to persons. An
// empty list means that the links agree.
QStringList CheckLinks(const TAllData &db)
{
    QStringList problems;
    const TRecordList *indis = db.GetRecordList("INDI");
    const TRecordList *fams = db.GetRecordList("FAM");
    // Looks at direct children only and keeps repeated values, which the duplicate check needs.
    auto valuesOf = [](const TMyData *node, const char *tag) {
        QStringList values;
        for (int i = 0; i < node->GetChildCount(); ++i)
            if (node->GetChild(i)->GetTag() == tag)
                values.append(node->GetChild(i)->GetValue());
        return values;
    };
    // A set drops repeats, so two FAMS lines with @F1@ give size 1 against 2 and are reported.
    auto duplicates = [&](const QString &where, const QStringList &values) {
        if (QSet<QString>(values.begin(), values.end()).size() != values.size())
            problems.append(where + QLatin1String(" names a record twice: ") + values.join(u' '));
    };
    for (int i = 0; indis && i < indis->Count(); ++i) {
        const TMyData *indi = indis->At(i);
        const QString xref = QString::fromLatin1(indi->GetXref());
        const QStringList famsLines = valuesOf(indi, "FAMS");
        const QStringList famcLines = valuesOf(indi, "FAMC");
        duplicates(xref + QLatin1String(" FAMS"), famsLines);
        duplicates(xref + QLatin1String(" FAMC"), famcLines);
        for (const QString &f : famsLines) {
            const TMyData *family = db.FindRecord("FAM", QStringView(f));
            if (!family)
                problems.append(xref + QLatin1String(" FAMS ") + f + QLatin1String(" names no family"));
            else if (!valuesOf(family, "HUSB").contains(xref) && !valuesOf(family, "WIFE").contains(xref))
                problems.append(xref + QLatin1String(" FAMS ") + f + QLatin1String(" lacks HUSB/WIFE"));
        }
        for (const QString &f : famcLines) {
            const TMyData *family = db.FindRecord("FAM", QStringView(f));
            if (!family)
                problems.append(xref + QLatin1String(" FAMC ") + f + QLatin1String(" names no family"));
            else if (!valuesOf(family, "CHIL").contains(xref))
                problems.append(xref + QLatin1String(" FAMC ") + f + QLatin1String(" lacks CHIL"));
        }
    }
    for (int i = 0; fams && i < fams->Count(); ++i) {
        const TMyData *family = fams->At(i);
        const QString xref = QString::fromLatin1(family->GetXref());
        duplicates(xref + QLatin1String(" CHIL"), valuesOf(family, "CHIL"));
        for (const char *role : {"HUSB", "WIFE", "CHIL"}) {
            // The line expected in the person's record: FAMC for a child, FAMS for either partner.
            const char *back = qstrcmp(role, "CHIL") == 0 ? "FAMC" : "FAMS";
            for (const QString &x : valuesOf(family, role)) {
                const TMyData *indi = db.FindPersonNode(QStringView(x));
                if (!indi)
                    problems.append(xref + u' ' + QLatin1String(role) + u' ' + x +
                                    QLatin1String(" names nobody"));
                else if (!valuesOf(indi, back).contains(xref))
                    problems.append(xref + u' ' + QLatin1String(role) + u' ' + x + QLatin1String(" lacks ") +
                                    QLatin1String(back));
            }
        }
    }
    return problems;
}

std::string LinkProblems(const TAllData &db)
{
    return CheckLinks(db).join(QLatin1Char('\n')).toStdString();
}

void PersonTestBase::UseGermanTexts()
{
    // Only the first call records the language; a second one would otherwise store German as the
    // language to go back to.
    if (!m_languageBefore)
        m_languageBefore = LoadedConstantsLanguage();
    SetLangFileFolder(sourceDir() + QStringLiteral("/data"));
    LoadLangConstants(QStringLiteral("German"));
}

PersonTestBase::PersonTestBase()
{
    CurrentFamily().PersonChainHead = nullptr;
    CurrentFamily().DataChanged = false;
    CurrentFamily().ChangedSinceRecoverySave = false;
}

// The body runs before the member db is destroyed, so the family is closed while its database
// still exists. An empty optional means the texts were not switched, an empty string that none
// were loaded before.
PersonTestBase::~PersonTestBase()
{
    CloseFamilyData(CurrentFamily());
    if (m_languageBefore && m_languageBefore->isEmpty())
        ClearLangConstants();
    else if (m_languageBefore)
        LoadLangConstants(*m_languageBefore);
}

int PersonTestBase::familyCount() const
{
    const TRecordList *fams = db.GetRecordList("FAM");
    return fams ? fams->Count() : 0;
}

} // namespace wzhtest
