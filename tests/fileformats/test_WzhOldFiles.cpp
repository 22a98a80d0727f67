// Files of format versions below 106: fixed person fields and references
// become node trees and families.
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QSet>

#include <functional>

using namespace wzhtest;

namespace
{

using Fields = std::function<void(WzhBytes &)>;

/// An old file of version 105: per person a block of fixed items, then node items.
QByteArray oldFile(const QList<Fields> &persons, const Fields &nodesOfFirst = nullptr)
{
    // The version number given here is below 106, which sends the file down the reader's path for
    // fixed items.
    WzhBytes f(105);
    // Item 204 announces the person count. It is taken from the list itself, so it agrees with the
    // sections written by the loop.
    f.header().u16(204, quint16(persons.size())).end();
    for (qsizetype i = 0; i < persons.size(); ++i) {
        f.person();
        persons[i](f);
        // Two end marks close each person: this one ends the block of fixed items, the one after
        // the optional node items ends the person. A person without node items has both in a row.
        f.end();
        // Calling an empty std::function would throw, so the default nullptr has to be tested
        // here. Node items go to the person at position 0 only.
        if (i == 0 && nodesOfFirst)
            nodesOfFirst(f);
        f.end();
    }
    f.fileEnd();
    return f.bytes();
}

// Gives a writer that puts down surname (101) and sex (125), then whatever `more` adds to the same
// block. In these tests 1 is a man and 2 a woman.
Fields oldPerson(const char *surname, int sex, const Fields &more = nullptr)
{
    // The capture copies the pointer, not the text, so the surname's characters must live until
    // oldFile() has run this writer.
    return [=](WzhBytes &f) {
        f.text(101, surname).u16(125, quint16(sex));
        if (more)
            more(f);
    };
}

// `ref` is the partner's position in the file counted from 0, not an id: marriage(1, ...) on the
// first person names the second one.
Fields marriage(int ref, const char *date, const char *place)
{
    return
        [=](WzhBytes &f) { f.text(109, date).text(110, place).text(111, "Partner").u16(154, quint16(ref)); };
}

Fields both(const Fields &a, const Fields &b)
{
    // Runs a and then b on one writer, so that a person gets two marriages in the order given.
    // Neither is tested for being empty, so both must be callable.
    return [=](WzhBytes &f) {
        a(f);
        b(f);
    };
}

class WzhOldFiles : public WzhTest
{
protected:
    // Follows the chain from its head and returns the first match, so surnames must be unique
    // within a test. Returns nullptr when nobody matches; xref() dereferences its argument and so
    // needs a person that exists.
    TPerson *bySurname(const QString &surname) const
    {
        for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
            if (p->GetSurname() == surname)
                return p;
        return nullptr;
    }
    QList<TMyData *> families() const
    {
        QList<TMyData *> out;
        // A family without any FAM records may have no such list; the result is then empty, and
        // indexing it with [0] needs a size check or a known record.
        if (const TRecordList *list = db.GetRecordList("FAM"))
            for (int i = 0; i < list->Count(); ++i)
                out.append(list->At(i));
        return out;
    }
    static QString xref(const TPerson *p) { return QString::fromLatin1(p->GetXref()); }
};

TEST_F(WzhOldFiles, PartnersListingEachOtherShareOneFamilyPerMarriage)
{
    struct Case {
        const char *name;
        QList<Fields> persons;
        int families;
        int familiesEach; // families in which each partner stands
    };
    // Marriages are paired by partner, date and place together. In the last case 1900 meets 1900
    // and 1910 meets 1910, which makes two families with both partners in each.
    const Case cases[] = {
        {"same date and place",
         {oldPerson("A", 1, marriage(1, "1900", "Ort")), oldPerson("B", 2, marriage(0, "1900", "Ort"))},
         1,
         1},
        // Each partner's marriage stays alone: two families of one partner each.
        {"places differ",
         {oldPerson("A", 1, marriage(1, "1900", "Ort")), oldPerson("B", 2, marriage(0, "1900", "Dorf"))},
         2,
         1},
        {"married twice",
         {oldPerson("A", 1, both(marriage(1, "1900", ""), marriage(1, "1910", ""))),
          oldPerson("B", 2, both(marriage(0, "1900", ""), marriage(0, "1910", "")))},
         2,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(reload(oldFile(c.persons)), 2);
        TPerson *a = bySurname(QStringLiteral("A"));
        TPerson *b = bySurname(QStringLiteral("B"));
        const QList<TMyData *> fams = families();
        ASSERT_EQ(fams.size(), c.families);
        for (TMyData *f : fams) {
            const QString husband = f->GetValueAt("HUSB");
            const QString wife = f->GetValueAt("WIFE");
            // An empty partner is let through for the case with differing places. The family
            // counts below close that gap: with one family in all and a count of 1 for both A and
            // B, the two must share it.
            EXPECT_TRUE(husband == xref(a) || husband.isEmpty());
            EXPECT_TRUE(wife == xref(b) || wife.isEmpty());
            EXPECT_TRUE(f->HasChild("MARR"));
        }
        EXPECT_EQ(a->GetFamilyCount(), c.familiesEach);
        EXPECT_EQ(b->GetFamilyCount(), c.familiesEach);
    }
    // The first case: the marriage date and place of the family.
    reload(oldFile(cases[0].persons));
    EXPECT_EQ(families()[0]->GetValueAt("MARR.DATE"), QStringLiteral("1900"));
    EXPECT_EQ(families()[0]->GetValueAt("MARR.PLAC"), QStringLiteral("Ort"));
    // Two dates, two families, each with its own.
    reload(oldFile(cases[2].persons));
    QStringList dates{families()[0]->GetValueAt("MARR.DATE"), families()[1]->GetValueAt("MARR.DATE")};
    // Sorted because the test asks which dates are there, not which family comes first.
    dates.sort();
    EXPECT_EQ(dates, (QStringList{QStringLiteral("1900"), QStringLiteral("1910")}));
    // Without date and place the marriage is just "Y".
    reload(oldFile({oldPerson("A", 1, marriage(1, "", "")), oldPerson("B", 2, marriage(0, "", ""))}));
    EXPECT_EQ(families()[0]->GetValueAt("MARR"), QStringLiteral("Y"));
}

TEST_F(WzhOldFiles, PartnerRolesFollowSexAndWhoCameFirst)
{
    // A woman read first creates the family; her husband joins as HUSB. Of two
    // men the second finds HUSB taken and goes under WIFE.
    reload(oldFile({oldPerson("W", 2, marriage(1, "", "")), oldPerson("H", 1, marriage(0, "", "")),
                    oldPerson("M1", 1, marriage(3, "", "")), oldPerson("M2", 1, marriage(2, "", ""))}));
    const QList<TMyData *> fams = families();
    ASSERT_EQ(fams.size(), 2);
    for (TMyData *f : fams) {
        const QString husband = f->GetValueAt("HUSB");
        // The families are told apart by their husband, so the test does not depend on their
        // order. References 1 and 0 join W with H, 3 and 2 join M1 with M2.
        if (husband == xref(bySurname(QStringLiteral("H"))))
            EXPECT_EQ(f->GetValueAt("WIFE"), xref(bySurname(QStringLiteral("W"))));
        else {
            EXPECT_EQ(husband, xref(bySurname(QStringLiteral("M1"))));
            EXPECT_EQ(f->GetValueAt("WIFE"), xref(bySurname(QStringLiteral("M2"))));
        }
    }
}

TEST_F(WzhOldFiles, ParentsSiblingsAndTheOrderOfChildren)
{
    // References are positions in the list below: H 0, A 1, B 2, C 3, P 4, Q 5, F 6, M 7, K 8.
    // Item 151 names the father, 152 the mother, 153 a sibling and 155 a child.
    const auto father = [](int ref) { return [=](WzhBytes &f) { f.u16(151, quint16(ref)); }; };
    const auto children = [](WzhBytes &f) { f.u16(155, 3).u16(155, 1).u16(155, 2); };
    // H lists his children C, A, B; they are read A, B, C and each names H as father.
    // P and Q are siblings without parents; F and M are parents that are no couple.
    reload(oldFile({oldPerson("H", 1, children), oldPerson("A", 1, father(0)), oldPerson("B", 2, father(0)),
                    oldPerson("C", 1, father(0)), oldPerson("P", 1, [](WzhBytes &f) { f.u16(153, 5); }),
                    oldPerson("Q", 2, [](WzhBytes &f) { f.u16(153, 4); }), oldPerson("F", 1),
                    oldPerson("M", 2), oldPerson("K", 1, [](WzhBytes &f) { f.u16(151, 6).u16(152, 7); })}));
    TPerson *h = bySurname(QStringLiteral("H"));
    TMyData *fam = h->GetFamily(0);
    ASSERT_NE(fam, nullptr);
    QStringList order;
    for (int i = 0; i < fam->GetFamilyChildCount(); ++i)
        order.append(fam->GetFamilyChild(i)->GetSurname());
    // Reading order alone would give A, B, C; the father's items 3, 1, 2 must win.
    EXPECT_EQ(order, (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(fam->GetValueAt("_STAT"), QStringLiteral("NOT MARRIED"));
    // Each child is linked twice, by H's list and by its own father item, yet counts once.
    EXPECT_EQ(h->GetChildCount(), 3);

    TPerson *p = bySurname(QStringLiteral("P"));
    TPerson *q = bySurname(QStringLiteral("Q"));
    ASSERT_NE(p->GetFirstParentFamily(), nullptr);
    // Compares pointers: both siblings must stand in the very same family record, not in two
    // alike. P names Q and Q names P, which still leaves one FAMC on P.
    EXPECT_EQ(p->GetFirstParentFamily(), q->GetFirstParentFamily());
    EXPECT_EQ(p->GetFirstParentFamily()->GetFamilyChildCount(), 2);
    EXPECT_EQ(p->GetTagCount("FAMC"), 1);

    TPerson *k = bySurname(QStringLiteral("K"));
    EXPECT_EQ(k->GetFather(), bySurname(QStringLiteral("F")));
    EXPECT_EQ(k->GetMother(), bySurname(QStringLiteral("M")));
    // F and M carry no marriage item, so the family made for K's sake is marked as one of an
    // unmarried pair.
    EXPECT_EQ(k->GetFirstParentFamily()->GetValueAt("_MARR"), QStringLiteral("N"));
}

// A family of more children than a family's lines are searched for: the father's list orders
// them, the children he does not list come first in the order they were read, each child stands
// once; the siblings a person names share one family, in the order named.
TEST_F(WzhOldFiles, WideFamiliesKeepTheirOrderAndEachChildOnce)
{
    // 45 and 17 share no factor, so (k * 17) % 45 meets every value from 0 to 44 once. Other
    // numbers here must keep that, or some children would be listed twice and others not at all.
    constexpr int listed = 45;
    constexpr int unlisted = 5;
    QList<Fields> persons{oldPerson("H", 1, [](WzhBytes &f) {
        for (int k = 0; k < listed; ++k)
            f.u16(155, quint16(1 + (k * 17) % listed)); // 1, 18, 35, 7, ...: every child once
    })};
    QList<QByteArray> names;
    // H is at position 0, so child Kk stands at position k and its name at names[k - 1]. K46 to
    // K50 name H as father but are missing from his list.
    for (int k = 1; k <= listed + unlisted; ++k) {
        names.append("K" + QByteArray::number(k));
        // The pointer stays good while `names` grows: the list may move its QByteArray objects,
        // but not the characters they hold.
        persons.append(
            oldPerson(names.back().constData(), k % 2 ? 1 : 2, [](WzhBytes &f) { f.u16(151, 0); }));
    }
    ASSERT_EQ(reload(oldFile(persons)), 1 + listed + unlisted);
    TPerson *h = bySurname(QStringLiteral("H"));
    ASSERT_EQ(h->GetFamilyCount(), 1);
    TMyData *fam = h->GetFamily(0);
    QStringList expected;
    for (int k = listed + 1; k <= listed + unlisted; ++k)
        expected.append(QString::fromLatin1(names[k - 1]));
    // Same formula as in H's items without the 1 added, since `names` counts from 0: k = 1 gives
    // reference 18 and names[17], which is K18.
    for (int k = 0; k < listed; ++k)
        expected.append(QString::fromLatin1(names[(k * 17) % listed]));
    QStringList order;
    // A missing child shows up as text in the comparison instead of being dereferenced.
    for (const TPerson *child : fam->GetFamilyChildren())
        order.append(child ? child->GetSurname() : QStringLiteral("<nobody>"));
    EXPECT_EQ(order, expected);
    EXPECT_EQ(h->GetChildCount(), listed + unlisted);
    EXPECT_EQ(fam->GetValueAt("_STAT"), QStringLiteral("NOT MARRIED"));
    EXPECT_EQ(families().size(), 1);
    for (const QByteArray &name : names)
        EXPECT_EQ(bySurname(QString::fromLatin1(name))->GetTagCount("FAMC"), 1) << name.constData();

    // P names K45 down to K1 and then K45 again, while none of them refers back. The expected
    // family has 46 children: P first, then the others as named, with K45 only at its first place.
    QList<Fields> siblings{oldPerson("P", 1, [](WzhBytes &f) {
        for (int k = listed; k >= 1; --k)
            f.u16(153, quint16(k));
        f.u16(153, quint16(listed)); // named twice
    })};
    for (int k = 1; k <= listed; ++k)
        siblings.append(oldPerson(names[k - 1].constData(), 2));
    ASSERT_EQ(reload(oldFile(siblings)), 1 + listed);
    ASSERT_EQ(families().size(), 1);
    QStringList named{QStringLiteral("P")};
    for (int k = listed; k >= 1; --k)
        named.append(QString::fromLatin1(names[k - 1]));
    order.clear();
    for (const TPerson *child : families()[0]->GetFamilyChildren())
        order.append(child ? child->GetSurname() : QStringLiteral("<nobody>"));
    EXPECT_EQ(order, named);
    EXPECT_EQ(bySurname(QStringLiteral("P"))->GetTagCount("FAMC"), 1);
    EXPECT_EQ(bySurname(QStringLiteral("K1"))->GetTagCount("FAMC"), 1);
}

TEST_F(WzhOldFiles, ParentsWhoAreACoupleKeepTheirMarriage)
{
    reload(oldFile({oldPerson("F", 1, marriage(1, "1890", "")), oldPerson("M", 2, marriage(0, "1890", "")),
                    oldPerson("K", 2, [](WzhBytes &f) { f.u16(151, 0).u16(152, 1); })}));
    // K's references to F and M must find the couple's family rather than make a second one.
    ASSERT_EQ(families().size(), 1);
    TMyData *fam = families()[0];
    EXPECT_EQ(fam->GetValueAt("MARR.DATE"), QStringLiteral("1890"));
    // The mark for unmarried parents seen in the tests above must not appear beside a real
    // marriage.
    EXPECT_FALSE(fam->HasChild("_STAT"));
    EXPECT_EQ(fam->GetValueAt("CHIL"), xref(bySurname(QStringLiteral("K"))));
}

TEST_F(WzhOldFiles, FieldsPicturesAndNodeItems)
{
    const Fields fields = [](WzhBytes &f) {
        // The surname comes in two items of the same number, which are joined: "M\xFC" and "ller"
        // give "Müller". Underscores mark the call name: they vanish from the given names, and
        // "Peter" goes to _RUFNAME.
        f.text(101, "M\xFC").text(101, "ller").text(102, "Hans _Peter_").u16(125, 0);
        f.text(103, "1.2.1850").text(104, "Dorf").text(113, "3.4.1920").text(131, "Notiz");
        f.text(133, "ABCDEF").text(181, "5.6.2001").text(182, "12:00:00");
        // Each item 161 begins a new picture, and 163, 164 and 162 belong to the one begun last.
        // The web address further down is therefore a second picture, with no folder or title.
        f.text(161, "bild.jpg")
            .text(163, "C:\\Fotos\\")
            .text(164, "D:\\Sicherung\\bild.jpg")
            .text(162, "Titel");
        f.text(161, "http://example.org/a.png");
        f.text(106, "Vatername").text(140, "unbekannt");
    };
    // These node items follow the fixed block and must end up in the same person's tree, beside
    // the nodes made from the fixed fields. INDI has no xref here, yet the person must have one
    // after the read.
    const Fields nodes = [](WzhBytes &f) { f.node(0, "INDI").node(1, "OCCU", "Bauer"); };
    ASSERT_EQ(reload(oldFile({fields}, nodes)), 1);
    TPerson *p = CurrentFamily().PersonChainHead;
    EXPECT_EQ(p->GetSurname(), QString::fromUtf8("Müller"));
    EXPECT_EQ(p->GetGivenNames(), QStringLiteral("Hans Peter"));
    EXPECT_EQ(p->GetValueAt("NAME._RUFNAME"), QStringLiteral("Peter"));
    EXPECT_EQ(p->GetSex(), SexOther);
    EXPECT_EQ(p->GetBirthDate(), QStringLiteral("1.2.1850"));
    EXPECT_EQ(p->GetBirthPlace(), QStringLiteral("Dorf"));
    EXPECT_EQ(p->GetDeathDate(), QStringLiteral("3.4.1920"));
    EXPECT_EQ(p->GetNote(), QStringLiteral("Notiz"));
    EXPECT_EQ(p->GetValueAt("_UID"), QStringLiteral("ABCDEF"));
    EXPECT_EQ(p->GetValueAt("CHAN.DATE.TIME"), QStringLiteral("12:00:00"));
    EXPECT_EQ(p->GetValueAt("OCCU"), QStringLiteral("Bauer"));
    EXPECT_FALSE(p->GetXref().isEmpty());

    TMyData *first = p->GetNthTagNode("OBJE", 0);
    ASSERT_NE(first, nullptr);
    // Folder and name are put together for FILE, while the alternative path loses its file name
    // and keeps only "D:\Sicherung\".
    EXPECT_EQ(first->GetValueAt("FILE"), QStringLiteral("C:\\Fotos\\bild.jpg"));
    EXPECT_EQ(first->GetValueAt("FILE.FORM"), QStringLiteral("jpg"));
    EXPECT_EQ(first->GetValueAt("FILE._ALTPATH"), QStringLiteral("D:\\Sicherung\\"));
    EXPECT_EQ(first->GetValueAt("TITL"), QStringLiteral("Titel"));
    TMyData *web = p->GetNthTagNode("OBJE", 1);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetValueAt("FILE"), QStringLiteral("http://example.org/a.png"));
    // For a web address the form is "URL", not the ending "png".
    EXPECT_EQ(web->GetValueAt("FILE.FORM"), QStringLiteral("URL"));
}

} // namespace

// An old file added to an open family makes its persons and families under ids the open family
// does not use: each couple keeps its own family, and every id names one record.
TEST_F(WzhOldFiles, AnOldFileAddedGetsIdsOfItsOwn)
{
    // Both files use the same positions 0 and 1, so ids made from the position alone would clash
    // when the second file is added.
    const auto couple = [](const char *husband, const char *wife) {
        return oldFile({oldPerson(husband, 1, marriage(1, "1900", "Ort")), oldPerson(wife, 2, marriage(0, "1900", "Ort"))});
    };
    ASSERT_EQ(reload(couple("Alt", "Altfrau")), 2);
    // The result counts the persons added, not the four then in the family.
    ASSERT_EQ(add(couple("Neu", "Neufrau")), 2);
    QSet<QByteArray> ids;
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        ids.insert(p->GetXref());
    // The set drops duplicates, so 4 entries mean that no two persons share an id.
    EXPECT_EQ(ids.size(), 4);
    ASSERT_EQ(families().size(), 2);
    for (TMyData *family : families()) {
        SCOPED_TRACE(family->GetXref().toStdString());
        // Looking up the id must lead back to this very record; with a shared id one of the two
        // families would find the other.
        EXPECT_EQ(db.FindRecord("FAM", QByteArrayView(family->GetXref())), family);
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        family->GetPartners(husband, wife);
        ASSERT_TRUE(husband && wife);
        // The names are chosen so that a mixed couple shows: "Alt" fits only "Altfrau" and "Neu"
        // only "Neufrau".
        EXPECT_EQ(wife->GetSurname(), husband->GetSurname() + QStringLiteral("frau"));
        EXPECT_EQ(db.FindPerson(QByteArrayView(husband->GetXref())), husband);
        EXPECT_EQ(db.FindPerson(QByteArrayView(wife->GetXref())), wife);
    }
}
