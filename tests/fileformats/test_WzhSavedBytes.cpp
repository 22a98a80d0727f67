// The exact bytes the own-file writer produces for imported sample files and
// generated families, pinned by their SHA-256: a faster writer must write the
// same file. Change stamps and unique ids (made from the clock and at random)
// are set to fixed values first.
//
// A digest changes only when the writer's output (or the import feeding it)
// changes on purpose; the failure message shows the new digest.
#include "GedcomImportSupport.h"
#include "WzhItems.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"

#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"

#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "platform/SanitizerBuild.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

/// Fixed change stamps and unique ids in one record's tree.
void fixStamps(TMyData *node, int &uid)
{
    if (node->GetTag() == "_UID") {
        node->SetValue(QStringLiteral("UID%1").arg(++uid));
    } else if (node->GetTag() == "CHAN") {
        node->SetValueAt("DATE", QStringLiteral("1 JAN 2000"));
        node->SetValueAt("DATE.TIME", QStringLiteral("12:00:00"));
        return;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        fixStamps(node->GetChild(i), uid);
}

void fixStamps(TAllData &db)
{
    int uid = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        fixStamps(p->GetIndiNode(), uid);
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        if (list->GetType() == "INDI")
            continue;
        for (int i = 0; i < list->Count(); ++i)
            if (TMyData *record = list->At(i))
                fixStamps(record, uid);
    }
}

/// The digest of the file without the check section before its end byte, which must hold the
/// CRC-32 of the bytes before it, and without the header item that promises it: what older
/// readers read stays as it was.
std::string digest(const QByteArray &bytes)
{
    const qsizetype body = std::max<qsizetype>(bytes.size() - Wzh::CheckTailBytes, 0);
    QByteArray section;
    AppendWzhCheckSection(section, WzhCrc32(0, bytes.first(body)), body);
    section += char(Wzh::SectionFileEnd);
    EXPECT_EQ(bytes.sliced(body), section);
    return QCryptographicHash::hash(wzhtest::WithoutCheckValue(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

class WzhSavedBytes : public gedimport::ImportTest
{
protected:
    /// Digest of the open family saved whole, and of every third person left unmarked.
    std::pair<std::string, std::string> saveDigests()
    {
        fixStamps(db);
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        QByteArray whole;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(start, nullptr),
                         whole);
        int i = 0;
        for (TPerson *p = start; p; p = p->GetNext())
            p->Mark = i++ % 3 != 1 ? 1 : 0;
        TWzhWriteOptions options = wzhtest::TestWriteOptions(start, nullptr);
        options.onlyMarked = true;
        options.chosenPerson = start;
        QByteArray marked;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options, marked);
        return {digest(whole), digest(marked)};
    }
};

TEST_F(WzhSavedBytes, SampleFilesSaveToTheSameBytes)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no GEDCOM samples";
    struct Case {
        const char *file;
        const char *whole;
        const char *marked;
    };
    const Case cases[] = {
        {"royal92/royal92.ged", "44d72ae8868f773f681169255fe7f670a58b186f45d03177bb8643af83b1b788",
         "74707ec89ab6d9b4ff57a2dc63261ce3287518622bb5cc28cbca5c766b3e584a"},
        {"torture55/TGC55C.ged", "990aaeba0d7d8757764c081a982b743673f0fbcb81547d0b50a9d440d08830b8",
         "ec6e9f45706c499215c509f599f525250220aaf70d4133a3240f0255ece10df0"},
        {"gedcom555/555SAMPLE16LE.GED", "868cfe57425ed1ceca13a3d0d89f9f28760ac04f57621c697a051870aeee81b7",
         "79f8e9754a8e1057c72956fd36a35d9b2a687b2f1a8891b67f50d08a8125f351"},
        {"gedcom555/REMARR.GED", "a7621f92c43240c28d08e3cc775a57c14cd4baf8e2788673ee556a807ecbd8e1",
         "171d4f450eb0d26d0cc1d7b517241e94d8482393e4799c360073fc68e544dc0b"},
        {"charsets/willis-unicode-littleendian.ged",
         "292ed248faa57fd97b4e0c1d19e47d606ef10e40910e42e6de81c682947804b5",
         "cf1ebb1aab4a7744a82738df63f3089b3328d03c3adaa152938975e9e28bda42"},
        {"charsets/Japanese+Imperial+Family-ANSEL-PAF22.ged",
         "c533b1c257f68ea5ee1064c0869410c323dc01ea808cdafa7d472f196156269a",
         "cc00e19c87e24f607339ef85b8f8dabeb8d879ef5f0d988d6dcb6f729eab4dbe"},
        {"edge/customtagstorture.ged", "d76dc93968bd6ceb58f6ccc1fb80ed144aa3fc1787e1e6e4c75f7994d817b61e",
         "c00ea47c22896a1ecc67b07f36d623446d9fcbea054fd1d6a7fd480bc7c1d203"},
        {"edge/Self Marriage.ged", "7861007fb9ea29fa39f7886773d15571a146a013237410428d769d453f88f01e",
         "e08f00e8d3a67119bbd44af0841f02550b63247a03d1b8cb30379e42c022c6e4"},
        {"gedcom7/maximal70.ged", "476e2388eed4fb58beda4fb8f535b1ebe51f6d99010eec4f5d9207dd8ea558e1",
         "fb3adf97e542117b9caab85bc57d738ed7be6843ea1e4ea2b111a2690f20e947"},
        {"famous/bourbon-ancestris.ged", "8063c933ae9dd190adc9795cad7cd6d5d13180bcd82ec0a4cbf571588601ace1",
         "4310441b315b47f2980c4aa424e8f1cbb88b251bbe2072f6689eab4d2c8591bb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QDir(wzhtest::gedcomDir()).filePath(QString::fromUtf8(c.file));
        ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1);
        const auto [whole, marked] = saveDigests();
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(marked, c.marked);
        CloseFamilyData(CurrentFamily());
    }
}

/// A father with two wives, a mother with a second husband, a child in two families, a
/// sibship of twelve, a self-marriage and a family without parents, as GEDCOM text; the
/// five families have the xrefs given.
QByteArray halfSiblingFamilies(const std::array<QByteArray, 5> &f)
{
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n"
                      "0 @I1@ INDI\n1 NAME Johann /Groß/\n1 SEX M\n1 FAMS " + f[0] + "\n1 FAMS " + f[1] + "\n"
                      "0 @I2@ INDI\n1 NAME Anna Maria /Weiß/\n1 SEX F\n1 FAMS " + f[0] + "\n1 FAMS " + f[2] + "\n"
                      "0 @I3@ INDI\n1 NAME Grete /Klein/\n1 SEX F\n1 FAMS " + f[1] + "\n"
                      "0 @I4@ INDI\n1 NAME Otto /Lang/\n1 SEX M\n1 FAMS " + f[2] + "\n"
                      "0 @I5@ INDI\n1 NAME Selbst /Ehe/\n1 FAMS " + f[4] + "\n1 FAMS " + f[4] + "\n";
    QByteArray children[5];
    for (int i = 0; i < 20; ++i) {
        const int family = i < 12 ? 0 : i < 15 ? 1 : i < 18 ? 2 : 3;
        const QByteArray n = QByteArray::number(10 + i);
        text += "0 @I" + n + "@ INDI\n1 NAME Kind" + n + " /Groß/\n1 SEX " + (i % 2 ? "F" : "M") +
                "\n1 FAMC " + f[family] + "\n";
        children[family] += "1 CHIL @I" + n + "@\n";
        if (i == 4) {
            text += "1 FAMC " + f[2] + "\n";
            children[2] += "1 CHIL @I" + n + "@\n";
        }
    }
    text += "0 " + f[0] + " FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1850\n2 PLAC Köln\n" + children[0] +
            "0 " + f[1] + " FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 1860\n" + children[1] +
            "0 " + f[2] + " FAM\n1 HUSB @I4@\n1 WIFE @I2@\n1 DIV Y\n" + children[2] + "0 " + f[3] +
            " FAM\n" + children[3] + "0 " + f[4] + " FAM\n1 HUSB @I5@\n1 WIFE @I5@\n1 MARR\n";
    text += "0 TRLR\n";
    return text;
}

TEST_F(WzhSavedBytes, FamiliesWithHalfSiblingsAndRemarriagesSaveToTheSameBytes)
{
    ASSERT_EQ(importBytes(halfSiblingFamilies({"@F1@", "@F2@", "@F3@", "@F4@", "@F5@"}),
                          TGedcomImportMode::Open, true),
              1);
    const auto [whole, marked] = saveDigests();
    EXPECT_EQ(whole, "31c41d943880f1b5a102df34b43950951e9f820305658287821af21711443778");
    EXPECT_EQ(marked, "be289b6f1a37152b9300494e0c268cc227fb607ff94d2928608c31d52e396ede");
}

/// Links the persons as the open family's chain, first to last.
/// Links the chain's persons in the order their nodes lie in memory.
void chainInMemoryOrder()
{
    std::vector<TPerson *> persons = ChainPersonsOf(CurrentFamily());
    std::sort(persons.begin(), persons.end(), [](const TPerson *a, const TPerson *b) {
        return std::less<const TMyData *>()(a->GetIndiNode(), b->GetIndiNode());
    });
    wzhtest::LinkChain(persons);
}

TEST_F(WzhSavedBytes, LinesThatNameTheirRecordInAnotherCaseSaveToTheSameBytes)
{
    // A child line and a mother's family line that find their record, though not by its
    // exact xref: the child then counts among its own siblings, through its father and
    // through its mother. The chain sorted by name, and in the order the persons lie.
    struct Case {
        bool inMemoryOrder;
        const char *whole;
        const char *marked;
    };
    const Case cases[] = {
        {false, "d4c449f8c46812b9845eb9bb7d5a1de9181967424214092c4fd3702e281ca591",
         "86797ac61045216d7ab38b64395bbd1e8247abd07a2c8b8dd8ec8945cb3da60b"},
        {true, "4ea5e0f34a8fcd38c946043b4a56ed2898a219d78c656d08985aac3a10750e61",
         "c07c7f8f7a3079b27807e68229f2c01a2b78c7b5dfb2015181af950d69482d20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inMemoryOrder);
        QByteArray text = halfSiblingFamilies({"@F1@", "@F2@", "@F3@", "@F4@", "@F5@"});
        text.replace("1 CHIL @I11@", "1 CHIL @i11@");
        text.replace("1 SEX F\n1 FAMS @F1@", "1 SEX F\n1 FAMS @f1@");
        ASSERT_EQ(importBytes(text, TGedcomImportMode::Open, true), 1);
        if (c.inMemoryOrder)
            chainInMemoryOrder();
        QByteArray bytes;
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        SerializeWzhFile(CurrentFamily(), start, wzhtest::TestWriteOptions(start, nullptr), bytes);
        int selfAsSibling = 0;
        for (const wzhtest::Section &section : wzhtest::personSections(wzhtest::parseSections(bytes))) {
            const bool kind11 = std::any_of(section.items.begin(), section.items.end(),
                                            [](const auto &item) { return item.data.startsWith("@I11@"); });
            for (const wzhtest::Item &item : section.items)
                if (kind11 && item.code == Wzh::SiblingName && item.data.startsWith("Kind11"))
                    ++selfAsSibling;
        }
        EXPECT_EQ(selfAsSibling, 2);
        // The order in memory is that of the block pools; the sanitizer build takes every block
        // from the heap instead, where it is another order with other bytes.
        if (!c.inMemoryOrder || !AddressSanitizerBuild) {
            const auto [whole, marked] = saveDigests();
            EXPECT_EQ(whole, c.whole);
            EXPECT_EQ(marked, c.marked);
        }
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
    }
}

TEST_F(WzhSavedBytes, RelationsAreTheSameHoweverTheFamiliesAreNamed)
{
    // Each person's relation items (names and references of parents, siblings, children and
    // partners, marriage dates and places); the xrefs of the families are not among them.
    const auto relations = [&](const std::array<QByteArray, 5> &families) {
        QList<QList<wzhtest::Item>> out;
        if (importBytes(halfSiblingFamilies(families), TGedcomImportMode::Open, true) != 1 ||
            !db.FindRecord("FAM", QByteArrayView(families[0])))
            return out;
        QByteArray bytes;
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        SerializeWzhFile(CurrentFamily(), start, wzhtest::TestWriteOptions(start, nullptr), bytes);
        for (const wzhtest::Section &section : wzhtest::personSections(wzhtest::parseSections(bytes))) {
            QList<wzhtest::Item> items;
            for (const wzhtest::Item &item : section.items)
                if ((item.code >= 106 && item.code <= 112) || (item.code >= 151 && item.code <= 155))
                    items.append(item);
            out.append(items);
        }
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        return out;
    };
    const auto numbered = relations({"@F1@", "@F2@", "@F3@", "@F4@", "@F5@"});
    ASSERT_EQ(numbered.size(), 25);
    // Families named by number and by other texts side by side, and none by number.
    EXPECT_EQ(relations({"@FAMA@", "@F2@", "@X3@", "@F4@", "@FAM5@"}), numbered);
    EXPECT_EQ(relations({"@F1@", "@XB@", "@F3@", "@XD@", "@F5@"}), numbered);
    EXPECT_EQ(relations({"@A@", "@B@", "@C@", "@D@", "@E@"}), numbered);
}

TEST_F(WzhSavedBytes, GeneratedFamiliesSaveToTheSameBytes)
{
    for (const wzhtest::FamilySpec spec : {wzhtest::FamilySpec{400, 70000}, wzhtest::FamilySpec{66000, 0}}) {
        SCOPED_TRACE(spec.persons);
        wzhtest::GenerateFamily(db, spec);
        const auto [whole, marked] = saveDigests();
        EXPECT_EQ(whole, spec.persons == 400
                             ? "a64a50f638a53e6bfbe90c5d04d18c7ce4e9f732066593dc191f163e90961a29"
                             : "df07f72d6596b2fd838c3ef771f612d9e1a94942e70af9a15fff4348177f3532");
        EXPECT_EQ(marked, spec.persons == 400
                              ? "7454984bfb30adfd57f734cec58837184b1d6613e1a8484cef772481e9fc98dc"
                              : "bf37961605a277d693a0a1c63162c5926b19f3efabdceb7084e0c925e1c2c427");
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
    }
}

/// Links the chain's persons the other way round.
/// Links the chain's last persons in front of its first, the last of them first.
void moveLastPersonsToTheFront(size_t count)
{
    std::vector<TPerson *> persons = ChainPersonsOf(CurrentFamily());
    for (size_t i = persons.size() - count; i < persons.size(); ++i) {
        RemovePersonFromChain(CurrentFamily(), persons[i]);
        persons[i]->SetPrev(nullptr);
        persons[i]->SetNext(GetFirstPersonInChain(CurrentFamily()));
        persons[i]->GetNext()->SetPrev(persons[i]);
        CurrentFamily().PersonChainHead = persons[i];
    }
}

TEST_F(WzhSavedBytes, ChainsInAnotherOrderThanThePersonsLieSaveToTheSameBytes)
{
    // The persons lie in memory in the order they were made; the chain is sorted by name,
    // turned round, or has persons made after the others among its first (many, or few
    // enough for the writer to follow the chain in one walk).
    struct Case {
        const char *name;
        void (*reorder)();
        const char *whole;
        const char *marked;
    };
    const Case cases[] = {
        {"sorted", [] { SortPersonChainNoProgress(CurrentFamily()); },
         "6dfa52161af84e824d51559abbcfa8c18c64d628bf16ed8661058fcb33658408",
         "e4e9796a68a4f7fce8e5705123b206e9083caf2afc7696bfefb66f48609a6d60"},
        {"reversed", wzhtest::ReverseChain,
         "2fd2037d094810ead0edb7343055e02b05730b86111c9dcaf8fcb0c48cd7be5f",
         "b3ce7b03bc86d35eabf1b55b130164ee6385a32251d5491c2621149602a9faf2"},
        {"added", [] { moveLastPersonsToTheFront(5000); },
         "dd81e296fa6aed6dd8ba8f302c2c05f8834ffc6520a47524a4c0d4eae964b66d",
         "0cb543d69f784cfcd79e94c80846fe13844d0b3cc19ea1c70ec2089ba2ab91fb"},
        // Few enough to be written in one walk, with relations made in the chain's order.
        {"a few added", [] { moveLastPersonsToTheFront(40); },
         "ff83b7ae5b19f8530ec128c1366998b25e147f3ebcb95f553d0a0715d2254fb7",
         "1cfdc16e398c29accbb97f887c5591a71b08fa4430998394a265facfb2cf3690"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wzhtest::GenerateFamily(db, wzhtest::FamilySpec{66000, 0});
        c.reorder();
        const auto [whole, marked] = saveDigests();
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(marked, c.marked);
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
    }
}

TEST_F(WzhSavedBytes, TheSaveCommandWritesTheSameBytesStraightIntoTheFile)
{
    // Several blocks of the file are written before the last is made.
    wzhtest::GenerateFamily(db, wzhtest::FamilySpec{66000, 0});
    fixStamps(db);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("family.wzh"));
    CurrentFamily().PersonChainHead = GetFirstPersonInChain(CurrentFamily());
    QByteArray expected;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, CurrentWzhWriteOptions(CurrentFamily(), db, path, false), expected);
    ASSERT_GT(expected.size(), 2 << 20);
    ASSERT_TRUE(SaveOwnFamilyFile(CurrentFamily(), path, 0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == expected);
    CloseFamilyData(CurrentFamily());
    CurrentFamily().PersonChainHead = nullptr;
}

TEST_F(WzhSavedBytes, RelationsKeptInSmallBlocksSaveToTheSameBytes)
{
    // The relations are made in the order the persons lie and copied out in the chain's
    // order, a few persons at a time: spans finish out of the file's order, cross blocks, and
    // land in blocks taken again. Among the persons one without any relation item and one
    // whose family has no other member; an empty family besides.
    QByteArray text = halfSiblingFamilies({"@F1@", "@F2@", "@F3@", "@F4@", "@F5@"});
    text.replace("0 TRLR\n", "0 @I40@ INDI\n1 NAME Niemand /Ohne/\n"
                             "0 @I41@ INDI\n1 NAME Allein /Leer/\n1 SEX M\n1 FAMS @F9@\n"
                             "0 @F9@ FAM\n1 HUSB @I41@\n0 @F8@ FAM\n0 TRLR\n");
    ASSERT_EQ(importBytes(text, TGedcomImportMode::Open, true), 1);
    fixStamps(db);
    const auto saveWith = [&](qint64 blockBytes, bool onlyMarked) {
        TPerson *start = GetFirstPersonInChain(CurrentFamily());
        int i = 0;
        for (TPerson *p = start; p; p = p->GetNext())
            p->Mark = !onlyMarked || i++ % 3 != 1 ? 1 : 0;
        TWzhWriteOptions options = wzhtest::TestWriteOptions(start, nullptr);
        options.onlyMarked = onlyMarked;
        options.chosenPerson = onlyMarked ? start : nullptr;
        options.relationBlockBytes = blockBytes;
        QByteArray bytes;
        SerializeWzhFile(CurrentFamily(), start, options, bytes);
        return bytes;
    };
    for (const bool reversed : {false, true}) {
        if (reversed)
            wzhtest::ReverseChain();
        // Else the writer would follow the chain in one walk, without the store.
        std::vector<TPerson *> chain = ChainPersonsOf(CurrentFamily());
        ASSERT_FALSE(std::is_sorted(chain.begin(), chain.end(), [](const TPerson *a, const TPerson *b) {
            return std::less<const TMyData *>()(a->GetIndiNode(), b->GetIndiNode());
        }));
        for (const bool onlyMarked : {false, true}) {
            // All relations in one block, as one range.
            const QByteArray whole = saveWith(TWzhWriteOptions().relationBlockBytes, onlyMarked);
            for (const qint64 blockBytes : {1, 7, 64, 1000}) {
                SCOPED_TRACE(testing::Message() << reversed << ' ' << onlyMarked << ' ' << blockBytes);
                EXPECT_TRUE(saveWith(blockBytes, onlyMarked) == whole);
            }
        }
    }
}

} // namespace
