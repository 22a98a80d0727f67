// Names as other programs write them, read through the GEDCOM import: every form ends in the
// name parts, with the call name in _RUFNAME and an empty NAME value.
#include "GedcomImportSupport.h"

#include "model/MyData.h"
#include "model/Person.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QHash>

namespace
{

using gedimport::ImportTest;

// The first NAME of the person, one line a node below it ("TAG value"), in order.
QString nameParts(const TPerson *person)
{
    const TMyData *name = person ? person->GetIndiNode()->FindChild("NAME") : nullptr;
    if (!name)
        return QStringLiteral("-");
    QStringList lines;
    if (!name->GetValue().isEmpty())
        lines << QStringLiteral("value ") + name->GetValue();
    for (int i = 0; i < name->GetChildCount(); ++i) {
        const TMyData *c = name->GetChild(i);
        lines << QString::fromLatin1(c->GetTag()) + u' ' + c->GetValue();
    }
    return lines.join(QStringLiteral(" | "));
}

class ImportNameForms : public ImportTest
{
};

TEST_F(ImportNameForms, EveryFormEndsInTheNameParts)
{
    struct Case {
        const char *lines; // below "0 @I1@ INDI"
        const char *expected;
    } const cases[] = {
        // call-name marks inside the given names of the NAME value
        {"1 NAME Hans \"Peter\" /Berg/", "GIVN Hans Peter | SURN Berg | _RUFNAME Peter"},
        {"1 NAME Karl \xC2\xB0Hans\xC2\xB0 Otto /Berg/", "GIVN Karl Hans Otto | SURN Berg | _RUFNAME Hans"},
        {"1 NAME Karl \xC2\xB0 Hans \xC2\xB0 Otto /Berg/", "GIVN Karl Hans Otto | SURN Berg | _RUFNAME Hans"},
        {"1 NAME Karl >Hans< /Berg/", "GIVN Karl Hans | SURN Berg | _RUFNAME Hans"},
        {"1 NAME *Hans Otto /Berg/", "GIVN Hans Otto | SURN Berg | _RUFNAME Hans"},
        {"1 NAME Otto *Hans /Berg/", "GIVN Otto Hans | SURN Berg | _RUFNAME Hans"},
        {"1 NAME Karl Hans 'Hans' /Berg/", "GIVN Karl Hans | SURN Berg | _RUFNAME Hans"},
        {"1 NAME Annemarie 'Anne' /Berg/", "GIVN Annemarie | SURN Berg | _RUFNAME Anne"},
        {"1 NAME Karl _Hans_ /Berg/", "GIVN Karl Hans | SURN Berg | _RUFNAME Hans"},
        // an underscore joining two words inside one word marks no call name
        {"1 NAME Louis_IV of_Hesse //", "GIVN Louis IV of Hesse"},
        {"1 NAME Dagmar \"Marie\" of_Denmark//", "GIVN Dagmar Marie of Denmark | _RUFNAME Marie"},
        {"1 NAME Alexandra of_Denmark \"Alix\"//", "GIVN Alexandra of Denmark Alix | _RUFNAME Alix"},
        {"1 NAME Mary Adelaide \"Fat_Mary\"//", "GIVN Mary Adelaide Fat Mary | _RUFNAME Fat Mary"},
        // call-name marks in a GIVN part
        {"1 NAME\n2 GIVN Karl \"Hans\"\n2 SURN Berg", "GIVN Karl Hans | SURN Berg | _RUFNAME Hans"},
        // call names under the tags of other programs, the first of them in this order wins
        {"1 NAME Hans Peter /Berg/\n2 _SHON Peter", "GIVN Hans Peter | SURN Berg | _RUFNAME Peter"},
        {"1 NAME Hans Peter /Berg/\n2 _CURN Peter", "GIVN Hans Peter | SURN Berg | _RUFNAME Peter"},
        {"1 NAME Hans Peter /Berg/\n2 _OTHER Peter", "GIVN Hans Peter | SURN Berg | _RUFNAME Peter"},
        {"1 NAME Hans Peter /Berg/\n2 _GERN Hans\n2 _RUF Peter",
         "_GERN Hans | GIVN Hans Peter | SURN Berg | _RUFNAME Peter"},
        // a GIVN of TYPE Ruf
        {"1 NAME Hans Peter /Berg/\n2 GIVN Peter\n3 TYPE Ruf",
         "GIVN Hans Peter | _RUFNAME Peter | SURN Berg"},
        // the call name as an event
        {"1 NAME Hans Peter /Berg/\n1 EVEN Peter\n2 TYPE Rufname",
         "_RUFNAME Peter | GIVN Hans Peter | SURN Berg"},
        // surname prefix and name suffix
        {"1 NAME Hans /van der Berg/\n2 SPFX van der", "SPFX van der | GIVN Hans | SURN Berg"},
        {"1 NAME Hans /Berg/ jun.", "GIVN Hans | SURN Berg | NSFX jun."},
        {"1 NAME Hans /Berg/ jun.\n2 GIVN Hans\n2 SURN Berg\n2 NSFX jun.",
         "GIVN Hans | SURN Berg | NSFX jun."},
        // names held only in the NAME value
        {"1 NAME /Berg/ Hans", "GIVN Hans | SURN Berg"},
        {"1 NAME Hans /Berg", "GIVN Hans | SURN Berg"},
        {"1 NAME Hans Peter", "GIVN Hans Peter"},
        {"1 NAME /Berg/", "SURN Berg"},
        // surname only in the value, given names only in their part
        {"1 NAME Hans /Berg/\n2 GIVN Hans", "GIVN Hans | SURN Berg"},
    };
    for (const Case &c : cases) {
        const QByteArray text =
            QByteArray("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n") + c.lines + "\n0 TRLR\n";
        ASSERT_EQ(importBytes(text, TGedcomImportMode::Open, true), 1) << c.lines;
        EXPECT_EQ(nameParts(person("@I1@")), QString::fromUtf8(c.expected)) << c.lines;
    }
}

// royal92 sets call names off in double quotes only, and joins the words of a name with
// underscores ("Louis_IV of_Hesse"): exactly the names with a quoted part get a call name, and it
// is that part.
TEST_F(ImportNameForms, UnderscoresJoiningWordsMarkNoCallNameInRoyal92)
{
    const QString file = wzhtest::Royal92();
    if (file.isEmpty())
        GTEST_SKIP() << "royal92 sample missing";
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QHash<QString, QString> quoted; // xref -> the quoted part of its first NAME line, "" for none
    QString xref;
    for (const QByteArray &raw : original.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(u'0'))
            xref = line.endsWith(QLatin1String(" INDI")) ? line.section(u' ', 1, 1) : QString();
        else if (!xref.isEmpty() && line.startsWith(QLatin1String("1 NAME ")) && !quoted.contains(xref))
            quoted.insert(xref, line.count(u'"') == 2 ? line.section(u'"', 1, 1).replace(u'_', u' ') : QString());
    }
    ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1) << shownBoxes();
    int callNames = 0;
    for (auto it = quoted.cbegin(); it != quoted.cend(); ++it) {
        const TPerson *p = person(it.key().toLatin1().constData());
        ASSERT_NE(p, nullptr) << it.key().toStdString();
        const QString callName = p->GetValueAt("NAME._RUFNAME");
        EXPECT_EQ(callName, it.value()) << it.key().toStdString() << " " << nameParts(p).toStdString();
        callNames += !callName.isEmpty();
    }
    EXPECT_EQ(callNames, 9);
}

} // namespace
