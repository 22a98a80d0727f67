// What the writer puts into a file: field-coded values, the fixed-field
// extras, header items, the only-marked mode, and saving that never loses
// the file that was there.
#include "WzhItems.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhItemWriter.h"

#include "foundation/MessageBox.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>

using namespace wzhtest;

namespace
{

QByteArray z(const char *text)
{
    return QByteArray(text) + '\0';
}

/// The items after the node item with the tag (192), up to the next node.
QList<Item> valueItems(const Section &section, const char *tag, int occurrence = 0)
{
    QList<Item> out;
    bool inside = false;
    for (const Item &item : section.items) {
        if (item.code == 191 && inside)
            break;
        if (inside)
            out.append(item);
        if (item.code == 192 && item.data == z(tag) && occurrence-- == 0)
            inside = true;
    }
    return out;
}

QList<int> codes(const QList<Item> &items)
{
    QList<int> c;
    for (const Item &item : items)
        c.append(item.code);
    return c;
}

TPerson *newPerson(const char *xref)
{
    auto *p = new TPerson(QByteArray(xref), CurrentFamily().Database);
    if (TPerson *last = GetLastPersonInChain(CurrentFamily().PersonChainHead)) {
        last->SetNext(p);
        p->SetPrev(last);
    } else {
        CurrentFamily().PersonChainHead = p;
    }
    return p;
}

class WzhWriter : public WzhTest
{
};

// Every child of a family names its siblings for readers of the fixed fields: all of them in a
// family of common size, the first 64 it meets in a larger one, so that a family of thousands of
// children is saved in room linear in them. With parents and without, the children listed are
// the family's first, which those readers need to put the children into one family.
TEST_F(WzhWriter, SiblingsOfAFamilyOfManyChildrenStayLinear)
{
    for (const bool withParents : {true, false}) {
        SCOPED_TRACE(withParents ? "with parents" : "without parents");
        constexpr int Children = 3000;
        // Written as an own file and read: the persons' chain as an open makes it.
        WzhBytes f;
        f.header().u16(204, Children + 2).end();
        WzhBytes family;
        family.other().record("FAM", "@F1@");
        for (int i = 0; i < Children + 2; ++i) {
            const QByteArray x = "@I" + QByteArray::number(i + 1) + '@';
            const bool parent = i < 2;
            f.person().record("INDI", x).node(1, "NAME", "K /Viele/");
            if (parent && withParents) {
                f.node(1, "FAMS", "@F1@");
                family.node(1, i == 0 ? "HUSB" : "WIFE", x.constData());
            } else if (!parent) {
                f.node(1, "FAMC", "@F1@");
                family.node(1, "CHIL", x.constData());
            }
            f.end();
        }
        ASSERT_EQ(reload(f.bytes() + family.end().fileEnd().bytes().sliced(4)), Children + 2);
        const QByteArray bytes = save();
        // Each child section: its nodes, the first 64 other children, the parents.
        EXPECT_LT(bytes.size(), qint64(Children) * 2000);
        const QList<Section> sections = personSections(parseSections(bytes));
        ASSERT_EQ(sections.size(), Children + 2);
        for (int c : {2, 3, Children + 1}) {
            QList<qint64> siblings;
            for (const Item &item : sections[c].items)
                if (item.code == 153)
                    siblings << number(item.data);
            ASSERT_EQ(siblings.size(), 64) << c;
            // File numbers of the first children, the child itself left out.
            EXPECT_EQ(siblings.first(), c == 2 ? 3 : 2);
            EXPECT_EQ(siblings.last(), c <= 65 ? 66 : 65);
        }
        ASSERT_EQ(reload(bytes), Children + 2);
        EXPECT_EQ(person("@I3@")->GetFirstParentFamily(), record("FAM", "@F1@"));
    }
}

TEST_F(WzhWriter, FieldCodedValuesAndTheirFixedFieldForms)
{
    TPerson *a = newPerson("@I1@");
    a->SetValueAt("NAME.SPFX", QStringLiteral("von"));
    a->SetValueAt("NAME.SURN", QStringLiteral("Berg"));
    a->SetValueAt("NAME.GIVN", QStringLiteral("Hans Peter"));
    a->SetValueAt("NAME._RUFNAME", QStringLiteral("Peter"));
    a->AddValueAt("NOTE", QStringLiteral("@N1@"));
    a->AddValueAt("SOUR", QStringLiteral("@S9@")); // no such record
    a->AddValueAt("SOUR", QStringLiteral("@S1@"));
    a->AddValueAt("_EMPTY", QString());
    TMyData *obje = a->AddValueAt("OBJE", QString());
    obje->AddChild("TITL", QStringLiteral("Bild"));
    obje->AddChild("FILE", QStringLiteral("C:\\Fotos\\a.jpg"))
        ->AddChild("_ALTPATH", QStringLiteral(".\\Fotos\\"));
    a->AddValueAt("OBJE", QStringLiteral("@M1@"));
    TPerson *b = newPerson("@I2@");
    b->SetValueAt("NAME.SURN", QStringLiteral("Berg"));
    // Links met again: each shows what its record shows, and a link to no record stays coded.
    b->AddValueAt("SOUR", QStringLiteral("@S1@"));
    b->AddValueAt("SOUR", QStringLiteral("@S9@"));
    b->AddValueAt("NOTE", QStringLiteral("@N1@"));
    db.CreateRecord("NOTE", "@N1@")->SetValue(QStringLiteral("Der Text"));
    db.CreateRecord("SOUR", "@S1@")->AddChild("TITL", QStringLiteral("Kirchenbuch"));
    TMyData *media = db.CreateRecord("OBJE", "@M1@");
    media->AddChild("FILE", QStringLiteral("/bilder/b.png"))->AddChild("TITL", QStringLiteral("Titel"));

    const QList<Section> persons = personSections(parseSections(save()));
    ASSERT_EQ(persons.size(), 2);
    const Section &sa = persons[0];
    // SURN differs from the composed surname: its value, then the composed form alone.
    EXPECT_EQ(valueItems(sa, "SURN"), (QList<Item>{{194, z("Berg")}, {101, z("(von) Berg")}}));
    EXPECT_EQ(valueItems(sa, "GIVN"), (QList<Item>{{194, z("Hans Peter")}, {102, z("Hans _Peter_")}}));
    EXPECT_EQ(valueItems(persons[1], "SURN"), (QList<Item>{{195, "\x65"}, {101, z("Berg")}}));
    EXPECT_EQ(valueItems(sa, "NOTE"), (QList<Item>{{194, z("@N1@")}, {131, z("Der Text")}}));
    EXPECT_EQ(valueItems(sa, "SOUR"), (QList<Item>{{195, "\x84"}, {132, z("@S9@")}}));
    const QList<Item> citedSource{{194, z("@S1@")}, {132, z("Kirchenbuch")}};
    EXPECT_EQ(valueItems(sa, "SOUR", 1), citedSource);
    EXPECT_EQ(valueItems(persons[1], "SOUR"), citedSource);
    EXPECT_EQ(valueItems(persons[1], "SOUR", 1), (QList<Item>{{195, "\x84"}, {132, z("@S9@")}}));
    EXPECT_EQ(valueItems(persons[1], "NOTE"), (QList<Item>{{194, z("@N1@")}, {131, z("Der Text")}}));
    EXPECT_EQ(valueItems(sa, "_EMPTY"), (QList<Item>{{194, QByteArray()}}));
    // A picture without record: no value, its file first, in the two-item form.
    EXPECT_TRUE(valueItems(sa, "OBJE").isEmpty());
    const QList<Item> file = valueItems(sa, "FILE");
    EXPECT_EQ(file, (QList<Item>{{196, "\xA3\xA1"}, {161, z("a.jpg")}, {163, z("C:\\Fotos\\")}}));
    EXPECT_EQ(valueItems(sa, "_ALTPATH"), (QList<Item>{{195, "\xA4"}, {164, z(".\\Fotos\\")}}));
    int filePos = -1, titlePos = -1;
    for (int i = 0; i < sa.items.size(); ++i) {
        if (sa.items[i].data == z("FILE") && filePos < 0)
            filePos = i;
        if (sa.items[i].data == z("TITL") && titlePos < 0)
            titlePos = i;
    }
    EXPECT_LT(filePos, titlePos);
    // The model keeps its order.
    EXPECT_EQ(obje->GetChildTagAnsi(0), QByteArray("TITL"));
    // A picture record: its xref, then the picture in fixed fields.
    EXPECT_EQ(valueItems(sa, "OBJE", 1),
              (QList<Item>{{194, z("@M1@")}, {161, z("b.png")}, {163, z("/bilder/")}, {162, z("Titel")}}));
}

TEST_F(WzhWriter, EachLinkAndNamePartShowsItsOwnRecordAndName)
{
    // Links of one number under other letters, met in either order, and name parts that
    // are not the first of their kind or sit beside a nick name.
    TPerson *a = newPerson("@I1@");
    a->SetValueAt("NAME.SURN", QStringLiteral("Berg"));
    a->SetValueAt("NAME.GIVN", QStringLiteral("Anna"));
    a->SetValueAt("NAME.NICK", QStringLiteral("Anni"));
    a->AddValueAt("NOTE", QStringLiteral("@X1@"));
    a->AddValueAt("NOTE", QStringLiteral("@N1@"));
    a->AddValueAt("NOTE", QStringLiteral("@N2@")); // no such record
    a->AddValueAt("SOUR", QStringLiteral("@S1@"));
    TPerson *b = newPerson("@I2@");
    TMyData *name = b->AddValueAt("NAME", QString());
    name->AddChild("GIVN", QStringLiteral("Paul"));
    name->AddChild("GIVN", QStringLiteral("Peter"));
    name->AddChild("SURN", QStringLiteral("Stein"));
    b->AddValueAt("NOTE", QStringLiteral("@N1@"));
    b->AddValueAt("NOTE", QStringLiteral("@X1@"));
    b->AddValueAt("SOUR", QStringLiteral("@S1@"));
    db.CreateRecord("NOTE", "@N1@")->SetValue(QStringLiteral("Eins"));
    db.CreateRecord("NOTE", "@X1@")->SetValue(QStringLiteral("Anderes"));
    db.CreateRecord("SOUR", "@S1@")->AddChild("TITL", QStringLiteral("Kirchenbuch"));

    const QList<Section> persons = personSections(parseSections(save()));
    ASSERT_EQ(persons.size(), 2);
    const QList<Item> first{{194, z("@N1@")}, {131, z("Eins")}};
    const QList<Item> other{{194, z("@X1@")}, {131, z("Anderes")}};
    const QList<Item> source{{194, z("@S1@")}, {132, z("Kirchenbuch")}};
    EXPECT_EQ(valueItems(persons[0], "NOTE"), other);
    EXPECT_EQ(valueItems(persons[0], "NOTE", 1), first);
    EXPECT_EQ(valueItems(persons[0], "NOTE", 2), (QList<Item>{{195, "\x83"}, {131, z("@N2@")}}));
    EXPECT_EQ(valueItems(persons[0], "SOUR"), source);
    EXPECT_EQ(valueItems(persons[1], "NOTE"), first);
    EXPECT_EQ(valueItems(persons[1], "NOTE", 1), other);
    EXPECT_EQ(valueItems(persons[1], "SOUR"), source);
    EXPECT_EQ(valueItems(persons[0], "SURN"), (QList<Item>{{195, "\x65"}, {101, z("Berg")}}));
    EXPECT_EQ(valueItems(persons[0], "GIVN"), (QList<Item>{{194, z("Anna")}, {102, z("Anna 'Anni'")}}));
    EXPECT_EQ(valueItems(persons[1], "GIVN"), (QList<Item>{{195, "\x66"}, {102, z("Paul")}}));
    EXPECT_EQ(valueItems(persons[1], "GIVN", 1), (QList<Item>{{194, z("Peter")}, {102, z("Paul")}}));
}

TEST_F(WzhWriter, TextsBesideAValueNeverContinueIt)
{
    // A long note record beside a person's note link, and a long name beside a
    // father reference: a continuation item there would join the link or the
    // person's last value.
    GenerateFamily(db, {3, 0});
    db.CreateRecord("NOTE", "@N2@")->SetValue(QString(40000, u'n'));
    person("@I3@")->AddValueAt("NOTE", QStringLiteral("@N2@"));
    person("@I1@")->SetValueAt("NAME.NSFX", QString(40000, u's'));
    const QByteArray bytes = save();
    ASSERT_EQ(reload(bytes), 3);
    EXPECT_EQ(person("@I3@")->GetNthTagValue("NOTE", 0), QStringLiteral("@N2@"));
    EXPECT_EQ(record("NOTE", "@N2@")->GetValue().size(), 40000);
    EXPECT_TRUE(save() == bytes);
}

TEST_F(WzhWriter, AlternativeFoldersOutsideMediaLinksAreKept)
{
    // Only the alternative folder of a media link is written from the media
    // lookup; any other _ALTPATH is data like every other node.
    GenerateFamily(db, {2, 0});
    TMyData *odd = db.CreateRecord("_PIC", "@P1@");
    odd->AddChild("FILE", QStringLiteral("a.jpg"))->AddChild("_ALTPATH", QStringLiteral("./alt/"));
    person("@I1@")->AddValueAt("_ALTPATH", QStringLiteral("./person/"));
    const QByteArray bytes = save();
    ASSERT_EQ(reload(bytes), 2);
    EXPECT_EQ(record("_PIC", "@P1@")->GetValueAt("FILE._ALTPATH"), QStringLiteral("./alt/"));
    EXPECT_EQ(person("@I1@")->GetValueAt("_ALTPATH"), QStringLiteral("./person/"));
    EXPECT_TRUE(save() == bytes);
}

TEST_F(WzhWriter, HeaderItemsAndRelations)
{
    GenerateFamily(db, {6, 0});
    db.SetHeaderNote(QString());
    db.SetSubmitter(QString());
    TPerson *child = person("@I3@");
    const QList<Section> sections = parseSections(save(TestWriteOptions(child, nullptr)));
    QList<int> header = codes(sections[0].items);
    EXPECT_EQ(header, (QList<int>{210, 202, 201, 203, 217, 218, 204, 206, 207, 208, 209, 219}));
    EXPECT_EQ(findItem(sections[0], 202).data, z("Wurzelhain 3.60"));
    EXPECT_EQ(findItem(sections[0], 203).data, QByteArray()); // written although empty
    EXPECT_EQ(number(findItem(sections[0], 206).data), 2);
    EXPECT_EQ(number(findItem(sections[0], 207).data), 2);
    EXPECT_EQ(findItem(sections[0], 208).data, QByteArray("."));

    // The child: sex, father, mother, its two siblings; then the end of the section.
    const Section c = personSections(sections)[2];
    QList<int> fixed;
    for (int i = c.items.size() - 1; i >= 0 && c.items[i].code < 191; --i)
        fixed.prepend(c.items[i].code);
    EXPECT_EQ(fixed, (QList<int>{125, 106, 151, 107, 152, 108, 153, 108, 153}));
    EXPECT_EQ(findItem(c, 106).data, z("Peter von M\xFCller")); // call name and surname prefix
    EXPECT_EQ(findItem(c, 107).data, z("Anna Schmidt"));
    EXPECT_EQ(number(findItem(c, 153).data), 3);
    // The father: his marriage with date, empty place, partner; and his three children.
    const Section f = personSections(sections)[0];
    EXPECT_EQ(findItem(f, 109).data, z("1720"));
    EXPECT_EQ(findItem(f, 110).data, z("Kirche 0"));
    EXPECT_EQ(number(findItem(f, 154).data), 1);
    int children = 0;
    for (const Item &item : f.items)
        children += item.code == 155;
    EXPECT_EQ(children, 3);
}

// A relative's name reaches the relations whole at every length, on both sides of the length
// that takes a byte of its own and up to the longest an item holds, whether the relations follow
// the persons' nodes in one walk or are made in the order the persons lie in memory.
TEST_F(WzhWriter, RelativesNamesOfEveryLengthComeWhole)
{
    for (const bool reversed : {false, true}) {
        for (const int length : {1, 253, 254, 255, 256, 70000}) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(reversed ? "reversed" : "as made").arg(length).toStdString());
            GenerateFamily(db, {6, 0});
            if (reversed)
                ReverseChain();
            TPerson *child = person("@I3@");
            TPerson *parents[2] = {child->GetFather(), child->GetMother()};
            QByteArray names[2];
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(parents[i]);
                parents[i]->SetValueAt("NAME.SURN", QString(length + i, QLatin1Char(char('a' + i))));
                names[i] = WzhStoredText(parents[i]->GetDisplayName()).left(Wzh::MaxItemLength - 1);
                ASSERT_GE(names[i].size(), std::min(length + i, Wzh::MaxItemLength - 1));
            }
            const QList<Section> sections = personSections(parseSections(save()));
            const auto own = std::find_if(sections.begin(), sections.end(), [](const Section &section) {
                return findItem(section, 193).data == z("@I3@");
            });
            ASSERT_NE(own, sections.end());
            EXPECT_EQ(findItem(*own, 106).data, names[0] + '\0');
            EXPECT_EQ(findItem(*own, 107).data, names[1] + '\0');
            CloseFamilyData(CurrentFamily());
            CurrentFamily().PersonChainHead = nullptr;
        }
    }
}

TEST_F(WzhWriter, OnlyMarkedPersonsAndTheRecordsTheyNeed)
{
    // A family listed before any person: its record type comes first.
    db.CreateRecord("FAM", "@F0@");
    GenerateFamily(db, {6, 0});
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        p->Mark = 0;
    TPerson *mother = person("@I2@");
    TPerson *child = person("@I3@");
    TPerson *grandchild = person("@I5@"); // husband of the next couple, partner unmarked
    mother->Mark = child->Mark = grandchild->Mark = 1;
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        p->WorkNumber = 77;

    TWzhWriteOptions options = TestWriteOptions();
    options.onlyMarked = true;
    options.chosenPerson = child;
    const QByteArray bytes = save(options);
    const QList<Section> sections = parseSections(bytes);
    EXPECT_EQ(number(findItem(sections[0], 204).data), 3);
    EXPECT_EQ(number(findItem(sections[0], 206).data), 2);
    EXPECT_EQ(number(findItem(sections[0], 207).data), 1);
    EXPECT_EQ(findItem(sections[0], 215).code, 0);
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        EXPECT_EQ(p->WorkNumber, 77);

    ASSERT_EQ(reload(bytes), 3);
    child = person("@I3@");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetMother(), person("@I2@"));
    EXPECT_EQ(child->GetFather(), nullptr);
    EXPECT_EQ(child->GetValueAt("FAMC"), QStringLiteral("@F1@"));
    // The grandchild's own family has one marked member: left out with its FAMS line.
    EXPECT_FALSE(person("@I5@")->GetIndiNode()->HasChild("FAMS"));
    EXPECT_EQ(record("FAM", "@F2@"), nullptr);
    ASSERT_NE(record("FAM", "@F1@"), nullptr);
    EXPECT_FALSE(record("FAM", "@F1@")->HasChild("HUSB"));
    // The family comes after every person although its type was listed first.
    const QList<Section> again = parseSections(bytes);
    EXPECT_EQ(again.last().kind, 4);
}

TEST_F(WzhWriter, WritingLeavesTheModelAsItWas)
{
    GenerateFamily(db, {30, 0});
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        p->WorkNumber = -5;
    db.BasePath = "/old/base.wzh";
    const QByteArray first = save();
    const QByteArray second = save();
    EXPECT_TRUE(first == second);
    // The chain is written from its first person whichever of its persons the writer is given.
    TPerson *head = CurrentFamily().PersonChainHead;
    for (TPerson *given : {GetLastPersonInChain(head), head->GetNext()->GetNext()}) {
        QByteArray bytes;
        SerializeWzhFile(CurrentFamily(), given, TestWriteOptions(), bytes);
        EXPECT_TRUE(bytes == first);
    }
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        EXPECT_EQ(p->WorkNumber, -5);
    EXPECT_EQ(db.BasePath, QByteArray("/old/base.wzh"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // Person 29 has a picture whose title comes before its file in the model.
    EXPECT_EQ(person("@I30@")->GetIndiNode()->FindChild("OBJE")->GetChildTagAnsi(0), QByteArray("TITL"));
}

TEST_F(WzhWriter, ProgressRisesThroughTheWalksOverThePersons)
{
    // In the order the persons were made one walk writes them, sorted by name two.
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted);
        GenerateFamily(db, {3000, 0});
        if (sorted)
            SortPersonChainNoProgress(CurrentFamily());
        std::vector<std::pair<qint64, qint64>> reports;
        FamilyFileHooks().Progress = [&](qint64 done, qint64 total) { reports.emplace_back(done, total); };
        save();
        FamilyFileHooks().Progress = nullptr;
        ASSERT_FALSE(reports.empty());
        const qint64 total = reports.front().second;
        // Reported while the relations are made, and again while the persons' entries are written.
        EXPECT_EQ(reports.front().first, 1024);
        EXPECT_GE(reports.size(), 5u);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].second, total);
            EXPECT_LE(reports[i].first, total);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
    }
}

class WzhSave : public WzhTest
{
protected:
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Saves as own file with files allowed to grow to `limit` bytes only.
    bool saveWithFileSizeLimit(const QString &file, rlim_t limit)
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool written = SaveFamilyToWzhFile(CurrentFamily(), file, true, false);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        return written;
    }

    TScriptedMessageBoxes boxes;
};

TEST_F(WzhSave, SavingMakesThePathTheFamilysFile)
{
    GenerateFamily(db, {12, 0});
    CurrentFamily().CurrentPerson = person("@I4@");
    CurrentFamily().DataChanged = true;
    const QString file = path(QStringLiteral("familie.wzh"));
    ASSERT_TRUE(SaveFamilyToWzhFile(CurrentFamily(), file, true, false));
    EXPECT_EQ(DataFileName(CurrentFamily()), file);
    EXPECT_EQ(CurrentFamily().FamilyFilePath, file);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 1);
    EXPECT_EQ(boxes.Count(), 0);

    // The file holds what serialising in memory gives.
    const QByteArray bytes = contents(file);
    EXPECT_TRUE(bytes == save(CurrentWzhWriteOptions(CurrentFamily(), db, file, false)));
    EXPECT_EQ(number(findItem(parseSections(bytes)[0], 207).data), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("familie.wzh")});
}

// The blocks of a large file are written on a second core while the next one fills: the file
// holds what serialising in memory gives, and a write that fails in the first or a later block
// fails the save.
TEST_F(WzhSave, AFileOfManyBlocksHoldsItsBytesAndAFailureInAnyBlockFailsTheSave)
{
    GenerateFamily(db, {8000, 0});
    const QString file = path(QStringLiteral("familie.wzh"));
    ASSERT_TRUE(SaveFamilyToWzhFile(CurrentFamily(), file, true, false));
    const QByteArray good = contents(file);
    ASSERT_GT(good.size(), 4 << 20);
    EXPECT_TRUE(good == save(CurrentWzhWriteOptions(CurrentFamily(), db, file, false)));

    for (const rlim_t limit : {rlim_t(64) << 10, rlim_t(good.size() / 2)}) {
        SCOPED_TRACE(limit);
        boxes.Clear();
        EXPECT_FALSE(saveWithFileSizeLimit(file, limit));
        EXPECT_TRUE(contents(file) == good);
        EXPECT_EQ(boxes.Count(), 1);
    }
}

TEST_F(WzhSave, AFailedSaveKeepsTheFileThatWasThere)
{
    GenerateFamily(db, {2000, 0});
    const QString file = path(QStringLiteral("familie.wzh"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the last good copy");
    }
    SetDataFileName(CurrentFamily(), path(QStringLiteral("vorher.wzh")));

    // Files may grow to 64 KB only: the new file cannot be written completely.
    EXPECT_FALSE(saveWithFileSizeLimit(file, 64 * 1024));
    EXPECT_EQ(contents(file), QByteArray("the last good copy"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("familie.wzh")});
    EXPECT_EQ(DataFileName(CurrentFamily()), path(QStringLiteral("vorher.wzh")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(file));

    // A folder that does not exist: nothing can be created.
    boxes.Clear();
    EXPECT_EQ(WriteWzhFile(CurrentFamily(), path(QStringLiteral("fehlt/familie.wzh")), false), -3);
    EXPECT_FALSE(SaveFamilyToWzhFile(CurrentFamily(), path(QStringLiteral("fehlt/familie.wzh")), false, false));
    EXPECT_EQ(boxes.Count(), 1);
}

} // namespace
