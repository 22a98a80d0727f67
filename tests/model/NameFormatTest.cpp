/*
 * Checks how the parts of a NAME node are read and changed, and how they are joined into one line
 * of text. Each case builds a small record from GEDCOM text and works on its first NAME, because
 * some results also depend on the record around it, such as its REFN, RIN, _HEIRATNAME or a second
 * NAME. The large table passes its format options with each call. The last test uses the shorter
 * calls that read the global settings instead, so it has to put those back when it is done.
 */
#include "model/NameFormat.h"
#include "model/MyData.h"

#include "GedcomFixture.h"

#include "localisation/Settings.h"

#include <memory>

namespace
{

/// A detached INDI record; the tests work on its first NAME.
class NameNode
{
public:
    explicit NameNode(const char *gedcom) : m_record(wzhtest::BuildNode(gedcom)) {}
    TMyData *record() const { return m_record.get(); }
    // The pointer belongs to the record and is valid only as long as this NameNode. It is null if
    // the record has no NAME.
    TMyData *name() const { return m_record->FindChild("NAME"); }

private:
    std::unique_ptr<TMyData> m_record;
};

// Every expected text of the format table passes through here, so these four signs cannot stand
// for themselves in it.
QString marked(const char *text)
{
    // "{" and "}" stand for the surname marks, "<" and ">" for the call-name marks.
    QString s = QString::fromUtf8(text);
    s.replace(u'{', QChar(1)).replace(u'}', QChar(2)).replace(u'<', QChar(5)).replace(u'>', QChar(6));
    return s;
}

// As the cases below show, family name mode 0 gives the birth name, 1 the married name if there is
// one, and 2 the married name followed by the birth name. For noAfterName, 0 adds nothing, 1 the
// RIN and 2 the REFN.
TNameFormatOptions options(int familyNameMode, int noAfterName = 0, bool shortenRins = false,
                           bool numInOutputs = true)
{
    TNameFormatOptions o;
    o.FamilyNameMode = familyNameMode;
    o.NoAfterName = noAfterName;
    o.ShortenRINs = shortenRins;
    o.NumInOutputs = numInOutputs;
    o.BirthNameWord = QStringLiteral("geb.");
    return o;
}

// ---- parts of a NAME ---------------------------------------------------------------------

TEST(NameParts, CallNameReadsRufnameThenGernAndWritesOnlyRufname)
{
    NameNode n("0 @I1@ INDI\n1 NAME\n2 _RUFNAME\n2 _GERN Hans");
    EXPECT_EQ(n.name()->GetCallName(), QString()); // an empty _RUFNAME wins

    NameNode g("0 @I1@ INDI\n1 NAME\n2 _GERN Hans");
    EXPECT_EQ(g.name()->GetCallName(), QStringLiteral("Hans"));
    g.name()->SetCallName(QStringLiteral("Hans")); // the same text: nothing changes
    // The setter compares with what the getter returns, whichever tag that came from, so setting
    // the same name does not convert an older tag.
    EXPECT_TRUE(g.name()->HasChild("_GERN"));
    EXPECT_FALSE(g.name()->HasChild("_RUFNAME"));
    g.name()->SetCallName(QStringLiteral("Peter"));
    EXPECT_EQ(g.name()->GetValueAt("_RUFNAME"), QStringLiteral("Peter"));
    // A real change is written to _RUFNAME and the older tag goes, so only one call name is left.
    EXPECT_FALSE(g.name()->HasChild("_GERN"));

    NameNode rufname("0 @I1@ INDI\n1 NAME\n2 _RUFNAME Hans");
    rufname.name()->SetCallName(QString()); // cleared: no empty line is left
    EXPECT_EQ(rufname.name()->GetChildCount(), 0);

    NameNode cleared("0 @I1@ INDI\n1 NAME\n2 _GERN Hans");
    // Clearing has to remove _GERN too; otherwise the getter would fall back to it and the old
    // name would return.
    cleared.name()->SetCallName(QString());
    EXPECT_EQ(cleared.name()->GetCallName(), QString());
    EXPECT_EQ(cleared.name()->GetChildCount(), 0);
}

TEST(NameParts, MarriedNameFallsBackToOlderTagsAndAMarriedName)
{
    // _MARNM goes before _MARN, and _HEIRATNAME is looked up on the record, not below the NAME. If
    // the text has a slash, only the part after it counts, up to the next slash if there is one:
    // "A/B/C" gives "B" and "/Berg" gives "Berg". The second NAME of type MARRIED is used only by
    // GetMarriedNameEx(true), with its prefix: "van Dijk".
    const struct {
        const char *gedcom;
        const char *married;
        const char *marriedEx;
    } cases[] = {
        {"0 @I1@ INDI\n1 NAME\n2 _MARNM Berg\n2 _MARN Alt", "Berg", "Berg"},
        {"0 @I1@ INDI\n1 NAME\n2 _MARN Anna /Berg/", "Berg", "Berg"},
        {"0 @I1@ INDI\n1 _HEIRATNAME /Berg\n1 NAME", "Berg", "Berg"},
        {"0 @I1@ INDI\n1 NAME\n2 _MARNM A/B/C", "B", "B"},
        {"0 @I1@ INDI\n1 NAME\n2 SURN Stein\n1 NAME\n2 TYPE MARRIED\n2 SPFX van\n2 SURN Dijk", "",
         "van Dijk"},
        {"0 @I1@ INDI\n1 NAME\n2 SURN Stein", "", ""},
    };
    for (const auto &c : cases) {
        NameNode n(c.gedcom);
        EXPECT_EQ(n.name()->GetMarriedName(), QString::fromUtf8(c.married)) << c.gedcom;
        EXPECT_EQ(n.name()->GetMarriedNameEx(true), QString::fromUtf8(c.marriedEx)) << c.gedcom;
    }

    NameNode n("0 @I1@ INDI\n1 _HEIRATNAME Berg\n1 NAME\n2 _MARN Berg");
    n.name()->SetMarriedName(QStringLiteral("Berg")); // unchanged
    EXPECT_TRUE(n.record()->HasChild("_HEIRATNAME"));
    // A changed name is gathered in _MARNM, and both older tags are removed, including the one on
    // the record outside this node.
    n.name()->SetMarriedName(QStringLiteral("Schulz"));
    EXPECT_EQ(n.name()->GetValueAt("_MARNM"), QStringLiteral("Schulz"));
    EXPECT_FALSE(n.name()->HasChild("_MARN"));
    EXPECT_FALSE(n.record()->HasChild("_HEIRATNAME"));
}

TEST(NameParts, FieldsOfTheOwnFileFormat)
{
    // A call name found among the given names is marked in place, "Anna _Maria_"; one that is not,
    // like Mia, follows in quotes. A nickname equal to a given name is treated like a call name.
    // Prefixes and suffixes go in brackets, even when the name they belong to is missing.
    const struct {
        const char *parts;
        const char *given;
        const char *surname;
    } cases[] = {
        {"2 GIVN Anna Maria\n2 _RUFNAME Mia\n2 NICK Mimi", "Anna Maria 'Mia' 'Mimi'", ""},
        {"2 GIVN Anna Maria\n2 _RUFNAME Maria\n2 NICK Mimi\n2 NPFX Dr.", "(Dr.) Anna _Maria_ 'Mimi'", ""},
        {"2 GIVN Anna Maria\n2 NICK Maria", "Anna _Maria_", ""},
        {"2 NPFX Dr.", "(Dr.)", ""},
        {"2 SPFX von\n2 SURN Berg\n2 NSFX jun.", "", "(von) Berg (jun.)"},
        {"2 SURN", "", ""},
        {"2 NSFX jun.", "", "(jun.)"},
    };
    for (const auto &c : cases) {
        const QByteArray gedcom = QByteArray("0 @I1@ INDI\n1 NAME\n") + c.parts;
        NameNode n(gedcom.constData());
        EXPECT_EQ(n.name()->GetGivenNamesForNativeFile(), QString::fromUtf8(c.given)) << c.parts;
        EXPECT_EQ(n.name()->GetSurnameForNativeFile(), QString::fromUtf8(c.surname)) << c.parts;
    }
    // The node has a GIVN, but its tag is not exactly NAME, so the result is empty.
    NameNode notAName("0 @I1@ INDI\n1 NAMEX\n2 GIVN Anna");
    EXPECT_EQ(notAName.record()->FindChild("NAMEX")->GetGivenNamesForNativeFile(), QString());
}

// ---- the name as one line -------------------------------------------------------------------

TEST(NameFormat, GivenNamesFirstSurnameFirstAndGedcomForm)
{
    enum Form { Display, DisplayCall, Marked, SurnameFirst, SurnameFirstMarked, Gedcom };
    // In mode 2 a married name that differs only in case, "berg" for "Berg", counts as the same
    // and gets no "geb." part. The GEDCOM form ignores both mode and number and always uses the
    // birth name; a slash inside a part becomes a backslash there, since slashes enclose the
    // surname. NumInOutputs set to false drops the number from the marked forms only.
    const struct {
        const char *parts;
        TNameFormatOptions o;
        Form form;
        const char *expected;
    } cases[] = {
        // The example of a person with REFN 17 and the call name Peter.
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", options(0, 2), DisplayCall,
         "Hans _Peter_ Berg [17]"},
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", options(0, 2), Display, "Hans Peter Berg [17]"},
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", options(0, 2), SurnameFirst,
         "Berg, Hans Peter [17]"},
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter", options(0, 2), Gedcom, "Hans Peter /Berg/"},
        // GEDCOM form
        {"2 GIVN Hans", options(0), Gedcom, "Hans //"},
        {"2 _RUFNAME Hans", options(0), Gedcom, ""},
        {"2 GIVN Hans\n2 NSFX Jr.", options(0), Gedcom, "Hans // Jr."},
        {"2 SURN Berg", options(0), Gedcom, "/Berg/"},
        {"2 GIVN Hans/Peter\n2 SPFX von\n2 SURN A/B\n2 NSFX x/y", options(0), Gedcom,
         "Hans\\Peter /von A\\B/ x\\y"},
        {"2 NPFX Dr.\n2 GIVN Hans\n2 NICK Hansi\n2 SURN Berg\n2 _MARNM Kurz", options(2, 2), Gedcom,
         "Dr. Hans /Berg/"},
        // Which surname
        {"2 GIVN Hans\n2 SURN Berg\n2 _MARNM Schulz", options(2), Display, "Hans Schulz geb. Berg"},
        {"2 GIVN Hans\n2 SURN Berg\n2 _MARNM berg", options(2), Display, "Hans berg"},
        {"2 GIVN Hans\n2 SURN Berg", options(2), Display, "Hans Berg"},
        {"2 GIVN Hans\n2 SURN Berg", options(1), Display, "Hans Berg"},
        {"2 GIVN Hans\n2 SURN Berg\n2 _MARNM Schulz", options(1), Display, "Hans Schulz"},
        {"2 GIVN Hans\n2 SURN Berg\n2 _MARNM Schulz", options(0), Display, "Hans Berg"},
        {"2 GIVN Hans\n2 SURN Berg\n2 _MARNM Schulz", options(2), SurnameFirst, "Schulz geb. Berg, Hans"},
        // Call and nick names
        {"2 GIVN Hans\n2 SURN Berg\n2 _RUFNAME Hansi", options(0), DisplayCall, "Hans 'Hansi' Berg"},
        {"2 GIVN Hans\n2 SURN Berg\n2 _RUFNAME Hansi", options(0), Display, "Hans Berg"},
        {"2 GIVN Hans _Peter_\n2 SURN Berg", options(0), Display, "Hans Peter Berg"},
        {"2 NPFX Dr.\n2 GIVN Hans\n2 NICK Hansi\n2 SURN Berg", options(0), Display, "Dr. Hans 'Hansi' Berg"},
        {"2 NPFX Dr.\n2 GIVN Hans\n2 NICK Hansi\n2 SURN Berg", options(0), SurnameFirst,
         "Dr. Berg, Hans 'Hansi'"},
        // Surname first without surname, or with a suffix only
        {"2 GIVN Hans", options(0), SurnameFirst, "Hans"},
        {"2 SURN Berg\n2 NSFX Jr.", options(0), SurnameFirst, "Berg, Jr."},
        // Identifiers
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, true), Display, "Hans Berg [I5]"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, false), Display, "Hans Berg [XY:I5]"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, true, false), Display, "Hans Berg [I5]"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, true, false), Marked, "Hans {Berg}"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, true, true), Marked, "Hans {Berg} [I5]"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 1, true, false), SurnameFirstMarked, "{Berg}, Hans"},
        {"2 GIVN Hans\n2 SURN Berg", options(0, 3), Display, "Hans Berg"},
        // Marks for lists and charts
        {"2 GIVN Hans", options(0), Marked, "Hans {}"},
        {"2 GIVN Hans", options(0), SurnameFirstMarked, "Hans"},
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter\n2 _MARNM Schulz", options(2), Marked,
         "Hans <Peter> {Schulz} {geb. Berg}"},
        {"2 GIVN Hans Peter\n2 SURN Berg\n2 _RUFNAME Peter\n2 _MARNM Schulz", options(2), SurnameFirstMarked,
         "{Schulz} {geb. Berg}, Hans <Peter>"},
    };
    for (const auto &c : cases) {
        // The shared record lines supply the identifiers. Of the two REFN lines the first is used,
        // hence [17]. The RIN "XY:I5" appears whole or, when shortened, as the part after the
        // colon, "I5".
        const QByteArray gedcom =
            QByteArray("0 @I1@ INDI\n1 RIN XY:I5\n1 REFN 17\n1 REFN 18\n1 NAME\n") + c.parts;
        NameNode n(gedcom.constData());
        const TMyData *name = n.name();
        QString got;
        // The three flags of FormatName choose, in this order, the GEDCOM form, underscores around
        // the call name, and the control-character marks. The surname-first call has only the flag
        // for the marks.
        switch (c.form) {
        case Display:
            got = name->FormatName(false, false, false, c.o);
            break;
        case DisplayCall:
            got = name->FormatName(false, true, false, c.o);
            break;
        case Marked:
            got = name->FormatName(false, false, true, c.o);
            break;
        case SurnameFirst:
            got = name->FormatNameSurnameFirst(false, c.o);
            break;
        case SurnameFirstMarked:
            got = name->FormatNameSurnameFirst(true, c.o);
            break;
        case Gedcom:
            got = name->FormatName(true, false, false, c.o);
            break;
        }
        EXPECT_EQ(got, marked(c.expected)) << c.parts << " / form " << c.form;
    }
}

TEST(NameFormat, ShortCutsReadTheProgramSettings)
{
    // The settings are global, so a full copy is kept and written back in the last line. The
    // checks in between are EXPECT, which continue after a failure; an ASSERT would leave the test
    // early and pass the changed settings on to later tests.
    const TSettings saved = Settings();
    // A reference into the live settings: each assignment through it takes effect with the next
    // call.
    TTextBlockSettings &t = Settings().Textbausteine;
    t.FamilyNameMode = 2;
    t.NoAfterName = 2;
    t.Geburtsname = QStringLiteral("née");
    NameNode n("0 @I1@ INDI\n1 REFN 7\n1 NAME\n2 GIVN Anna\n2 SURN Smith\n2 _MARNM Jones");
    EXPECT_EQ(n.name()->GetDisplayName(false), QStringLiteral("Anna Jones née Smith [7]"));
    // The GEDCOM form shows neither the married name nor the number, although both are switched on
    // here.
    EXPECT_EQ(n.name()->FormatNameGedcom(), QStringLiteral("Anna /Smith/"));
    EXPECT_EQ(n.name()->FormatNameSurnameFirst(false), QStringLiteral("Jones née Smith, Anna [7]"));
    t.NoAfterName = 0;
    EXPECT_EQ(n.name()->GetDisplayName(false), QStringLiteral("Anna Jones née Smith"));
    // Not a NAME node, and a NAME without record (no identifier).
    EXPECT_EQ(n.record()->GetDisplayName(false), QString());
    // The NAME is itself the root, so no record above it could supply a REFN, and the brackets are
    // left out altogether rather than shown empty.
    std::unique_ptr<TMyData> lone(wzhtest::BuildNode("0 NAME\n1 GIVN Anna\n1 SURN Smith"));
    t.NoAfterName = 2;
    EXPECT_EQ(lone->GetDisplayName(false), QStringLiteral("Anna Smith"));
    Settings() = saved;
}

} // namespace
