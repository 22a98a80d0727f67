// The person chain: sorting by name and birth with a fixed order of equals,
// sorted insertion, marks and numbering, and the person group.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonSortNames.h"
#include "model/XrefSets.h"

#include "localisation/LangDateContext.h"

#include <algorithm>
#include <vector>

using namespace wzhtest;

namespace
{

// Checks that the linked chain of persons keeps one well-defined order however it is built or
// changed. The tests append persons in a chosen order, then sort, insert, re-sort or remove, and
// compare the resulting xrefs or pointers with the expected ones. The family's PersonChainHead may
// stand on any person of the chain, so walks begin at GetFirstPersonInChain. Beside the links a
// family keeps a list of its persons in chain order, and several tests check that this list
// follows each change. A changed name or birth moves nobody by itself; ResortPersonInList has to
// be called afterwards.
class PersonChain : public PersonTestBase
{
protected:
    // Adds a registered person at the end of the chain.
    TPerson *add(const char *xref, const char *surname, const char *given, const char *birth = "",
                 const char *christening = "")
    {
        // The person goes to the end whatever the name, so a test decides the starting order and
        // the chain is sorted only if the calls come in sorted order.
        auto *person = new TPerson(QByteArray(xref), CurrentFamily().Database);
        person->SetSurname(QString::fromUtf8(surname));
        person->SetGivenNames(QString::fromUtf8(given));
        person->SetBirthDate(QString::fromUtf8(birth));
        person->SetChristeningDate(QString::fromUtf8(christening));
        AppendPersonToChain(CurrentFamily(), person);
        return person;
    }
    // Gives the xrefs from first to last, joined by blanks, so that one string comparison covers
    // the whole order and a failure prints it readably.
    std::string order()
    {
        QStringList xrefs;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            xrefs.append(QString::fromLatin1(p->GetXref()));
        return xrefs.join(u' ').toStdString();
    }
    // Walks the chain both ways and checks that the links agree.
    bool chainIsSound()
    {
        TPerson *first = GetFirstPersonInChain(CurrentFamily());
        if (first && first->GetPrev())
            return false;
        int forward = 0;
        for (TPerson *p = first; p; p = p->GetNext()) {
            // Each forward link must be answered by the backward link of the next person.
            // Comparing the two counts afterwards also catches a last person from whom the way
            // back is shorter.
            if (p->GetNext() && p->GetNext()->GetPrev() != p)
                return false;
            ++forward;
        }
        int backward = 0;
        for (TPerson *p = GetLastPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetPrev())
            ++backward;
        return forward == backward;
    }
};

TEST_F(PersonChain, SortsByNameIgnoringCaseThenByBirthOrChristening)
{
    add("@I1@", "Müller", "Hans", "1900");
    add("@I2@", "müller", "hans", "1890");
    add("@I3@", "Meier", "Anna", "", "1850");
    add("@I4@", "Meier", "Anna");
    add("@I5@", "", "");
    add("@I6@", "Abel", "");
    add("@I7@", "", "Zoe");
    // The nameless person comes first, and an empty surname lets the given name decide, which puts
    // Zoe after Müller. Among equals a person without any date precedes a dated one, and the
    // christening of 1850 serves as a birth.
    SortPersonChain(CurrentFamily(), false);
    EXPECT_EQ(order(), "@I5@ @I6@ @I4@ @I3@ @I2@ @I1@ @I7@");
    // After a sort the head stands on the last person, so code that needs the first one must not
    // take the head for it.
    EXPECT_EQ(CurrentFamily().PersonChainHead, GetLastPersonInChain(CurrentFamily().PersonChainHead));
    EXPECT_TRUE(chainIsSound());
}

TEST_F(PersonChain, EqualPersonsSortTheSameWhateverTheirChainOrder)
{
    add("@I10@", "Meier", "Anna", "1.2.1850");
    add("@I2@", "Meier", "Anna", "1.2.1850");
    add("@I3@", "MEIER", "anna", "1.2.1850");
    add("@X00000000000000009@", "Meier", "Anna", "1.2.1850");
    add("@X00000000000000008@", "Meier", "Anna", "1.2.1850");
    SortPersonChainNoProgress(CurrentFamily());
    const std::string first = order();
    // Name and birth are equal throughout, so the xref decides, and by its number: @I2@ comes
    // before @I10@, although a plain text comparison would turn them round.
    EXPECT_EQ(first, "@I2@ @I3@ @I10@ @X00000000000000008@ @X00000000000000009@");
    // Reverse the chain by hand and sort again: the same order comes out.
    QList<TPerson *> persons;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        persons.prepend(p);
    // Clearing the head starts an empty chain. The persons were collected beforehand because
    // appending them again rewrites the links the loop above followed.
    CurrentFamily().PersonChainHead = nullptr;
    for (TPerson *p : persons)
        AppendPersonToChain(CurrentFamily(), p);
    SortPersonChainNoProgress(CurrentFamily());
    EXPECT_EQ(order(), first);
}

TEST_F(PersonChain, SortWithProgressRemembersTheOldPositions)
{
    TPerson *b = add("@I1@", "B", "");
    TPerson *a = add("@I2@", "A", "");
    QList<int> phases;
    // The callback runs once for each person in each of two phases, which gives the four entries
    // checked below.
    SetChainProgress([&](int, int total, int phase, int phaseCount) {
        EXPECT_EQ(total, 2);
        EXPECT_EQ(phaseCount, 2);
        phases.append(phase);
    });
    b->Mark = 77;
    SortPersonChain(CurrentFamily(), false);
    EXPECT_EQ(b->Mark, 77) << "without progress the marks stay";
    EXPECT_TRUE(phases.isEmpty());
    SortPersonChain(CurrentFamily(), true);
    // The callback holds a reference to the local list of phases, so it must be removed before the
    // test ends.
    SetChainProgress(nullptr);
    EXPECT_EQ(phases, QList<int>({1, 1, 2, 2}));
    // The marks hold the places just before this sort. The earlier sort had already put A in
    // front, so A gets 0 and B gets 1, not the order in which they were added.
    EXPECT_EQ(a->Mark, 0);
    EXPECT_EQ(b->Mark, 1);
}

TEST_F(PersonChain, InsertGoesBeforeTheFirstPersonNotSortingBefore)
{
    auto *only = new TPerson(QByteArray("@I1@"), CurrentFamily().Database);
    only->SetSurname(QStringLiteral("Kurz"));
    // Cleared first, so that the check below proves the insertion itself reports the change.
    CurrentFamily().DataChanged = false;
    InsertPersonIntoChainSorted(CurrentFamily(), only);
    EXPECT_EQ(CurrentFamily().PersonChainHead, only);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    add("@I2@", "Lang", "Eva");
    add("@I3@", "Zander", "");
    auto *twin = new TPerson(QByteArray("@I4@"), CurrentFamily().Database);
    twin->SetSurname(QStringLiteral("Lang"));
    twin->SetGivenNames(QStringLiteral("Eva"));
    // The twin equals @I2@ in name and birth. The insertion stops at the first person that does
    // not sort before the new one, so the twin lands in front of @I2@.
    InsertPersonIntoChainSorted(CurrentFamily(), twin);
    EXPECT_EQ(order(), "@I1@ @I4@ @I2@ @I3@");
    auto *last = new TPerson(QByteArray("@I5@"), CurrentFamily().Database);
    last->SetSurname(QStringLiteral("Zz"));
    InsertPersonIntoChainSorted(CurrentFamily(), last);
    EXPECT_EQ(order(), "@I1@ @I4@ @I2@ @I3@ @I5@");
    auto *first = new TPerson(QByteArray("@I6@"), CurrentFamily().Database);
    InsertPersonIntoChainSorted(CurrentFamily(), first);
    EXPECT_EQ(order(), "@I6@ @I1@ @I4@ @I2@ @I3@ @I5@");
    EXPECT_TRUE(chainIsSound());

    // This takes out the very person the head stands on, so the head has to move to one of those
    // left for the remaining five to be counted.
    RemovePersonFromChain(CurrentFamily(), CurrentFamily().PersonChainHead);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 5);
    EXPECT_TRUE(chainIsSound());
}

// The insertion of new persons, the re-sort after a change of name or birth and the full sort
// order alike, by the collation of the user's locale: names with umlauts and other letter
// cases among the plain ones, namesakes by birth. The chain's kept order stays the chain's.
TEST_F(PersonChain, InsertionResortAndSortAgreeOnTheCollation)
{
    // The default locale holds for the whole process, so it is kept here and put back at the end.
    // The checks in between do not stop the test, so the last line is reached after a failed one
    // as well.
    const QLocale userLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *names[][3] = {{"Weiß", "Wilhelm", ""},   {"Adler", "Anna", "1900"}, {"öztürk", "Ayşe", ""},
                              {"Zuse", "Konrad", ""},    {"Ott", "Olga", ""},       {"Äbel", "Emil", ""},
                              {"adler", "Anna", "1850"}, {"Peters", "Paul", ""},    {"Müller", "Hans", ""},
                              {"Mueller", "Hans", ""},   {"", "Maria", ""},         {"Ubel", "Udo", ""}};
    std::vector<TPerson *> persons;
    int i = 0;
    for (const auto &name : names) {
        // Numbers start at 1 while the vector starts at 0: persons[5] is @I6@, the Äbel of the
        // table.
        auto *person = new TPerson(QByteArray("@I") + QByteArray::number(++i) + '@', CurrentFamily().Database);
        person->SetSurname(QString::fromUtf8(name[0]));
        person->SetGivenNames(QString::fromUtf8(name[1]));
        person->SetBirthDate(QString::fromUtf8(name[2]));
        InsertPersonIntoChainSorted(CurrentFamily(), person);
        persons.push_back(person);
    }
    const auto walked = [] {
        std::vector<TPerson *> chain;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            chain.push_back(p);
        return chain;
    };
    // Compares three views of the order: the links walked one by one, the list kept for the chain
    // and the result of a full sort. The text passed in names the step in a failure message.
    const auto sortedAlike = [this, &walked](const char *after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(chainIsSound());
        EXPECT_EQ(ChainPersonsOf(CurrentFamily()), walked());
        EXPECT_EQ(SortedPersonChain(CurrentFamily()), walked());
    };
    sortedAlike("inserted");
    EXPECT_EQ(walked()[0], persons[5]) << "an umlaut sorts with its letter";
    EXPECT_EQ(walked()[1], persons[6]) << "the earlier of two namesakes first";

    // The first member is an index into persons. Person 2 changes only the case of a letter,
    // person 0 moves from Weiß near the end to Ärger near the front, and the others cross parts of
    // the chain as well.
    const struct {
        std::size_t person;
        const char *surname;
    } renamed[] = {{2, "Öztürk"}, {0, "Ärger"}, {3, "Über"}, {4, "Zz"}, {8, "Ölmann"}};
    for (const auto &change : renamed) {
        persons[change.person]->SetSurname(QString::fromUtf8(change.surname));
        ResortPersonInList(CurrentFamily(), persons[change.person]);
        sortedAlike(change.surname);
    }
    // Only the birth changes here: Anna Adler of 1900 becomes 1800 and has to pass her namesake of
    // 1850.
    persons[1]->SetBirthDate(QStringLiteral("1800"));
    ResortPersonInList(CurrentFamily(), persons[1]);
    sortedAlike("an earlier birth");
    // The person leaves the chain before being destroyed, so that neither the links nor the kept
    // list lead to freed memory. persons[5] must not be used after this.
    RemovePersonFromChain(CurrentFamily(), persons[5]);
    delete persons[5];
    auto *late = new TPerson(QByteArray("@I99@"), CurrentFamily().Database);
    late->SetSurname(QStringLiteral("Oz"));
    InsertPersonIntoChainSorted(CurrentFamily(), late);
    sortedAlike("one taken out, one more in");
    QLocale::setDefault(userLocale);
}

TEST_F(PersonChain, MarksAndNumbers)
{
    EXPECT_EQ(CountPersonsInChain(nullptr), 0);
    EXPECT_EQ(FindPersonByNumber(nullptr, 0), nullptr);
    SetAllPersonMarks(CurrentFamily(), 5); // an empty chain: nothing happens
    TPerson *a = add("@I1@", "A", "");
    TPerson *b = add("@I2@", "B", "");
    TPerson *c = add("@I3@", "C", "");
    // The head is put on the middle person to show that numbering still begins at the first one: A
    // gets 0, B gets 1 and C gets 2.
    CurrentFamily().PersonChainHead = b;
    EXPECT_EQ(NumberPersonsInChain(CurrentFamily()), 3);
    EXPECT_EQ(FindPersonByNumber(CurrentFamily(), 2), c);

    SetAllPersonMarks(CurrentFamily(), -1);
    EXPECT_EQ(CurrentFamily().PersonChainHead, a);
    // 4294967295 is 2^32 - 1, which becomes -1 when cut to 32 signed bits. Finding nobody for -1
    // proves that the whole 64-bit mark is compared. A is set to 0 because its mark is still -1
    // from the call above.
    b->Mark = 4294967295LL;
    c->Mark = 4294967295LL;
    a->Mark = 0;
    EXPECT_EQ(FindPersonByNumber(CurrentFamily(), -1), nullptr);
    c->Mark = -1;
    EXPECT_EQ(FindPersonByNumber(CurrentFamily(), -1), c);

    CurrentFamily().PersonChainHead = c;
    a->WorkNumber = 3;
    b->Group = 9;
    ResetPersonWorkFields(CurrentFamily());
    EXPECT_EQ(CurrentFamily().PersonChainHead, a);
    // One field is spoiled on each of three persons; left alone, they would add up to 3 + 9 - 1 =
    // 11.
    EXPECT_EQ(a->WorkNumber + b->Group + c->Mark, 0);
    ClearAllPersonMarks(CurrentFamily());
    EXPECT_EQ(b->Mark, 0);
}

TEST_F(PersonChain, GroupHoldsEachPersonOnce)
{
    TPerson *a = add("@I1@", "A", "");
    TPerson *b = add("@I2@", "B", "");
    CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, a, false);
    CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, b, false);
    // With false, a person already in the group gets the existing entry back and the count stays
    // at 2. With true the same person is entered once more.
    TPersonGroupNode *again = AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, a, false);
    EXPECT_EQ(again->Person, a);
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 2);
    CurrentFamily().PersonGroupHead = AddPersonToPersonGroup(CurrentFamily().PersonGroupHead, a, true);
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 3);
    ClearPersonGroup(CurrentFamily());
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 0);
}

// Names and dates of the kinds the sort meets: particles, umlauts and sharp s, blanks and
// no-break spaces at the ends, empty parts, text beyond Latin-1, dates too long to keep.
const char *const kSurnames[] = {"Müller", "MÜLLER",  "van der Berg", "Van Der Berg",  " de la  Cruz ", "",
                                 "Straße", "STRASSE", "Ωmega",        "\t Abel\u00a0", "Zoë",           "µ"};
const char *const kGivens[] = {"Hans", "hans", "", "Anna Maria", "Łukasz", " Eva\u00a0"};
// The tests pick from these tables with fixed remainders, 12 for surnames and 6 for given names
// and dates, so a change in length has to be carried over to those index expressions.
const char *const kDates[] = {"", "1850", "12.3.1850", "ABT 1850", "BET 12.3.1850 AND 1.4.1860", "1.1.1700"};

TEST_F(PersonChain, SortKeysAreTheFoldedNameAndTheBirthKeyOfTheTexts)
{
    QString everyLatin1;
    for (int c = 1; c < 256; ++c)
        everyLatin1 += QChar(char16_t(c));
    TPerson *all = add("@I0@", "", "");
    all->SetSurname(everyLatin1);
    // Upper case takes some letters out of Latin-1, such as ÿ, which becomes U+0178, so this name
    // also covers folding back from beyond that range.
    all->SetGivenNames(everyLatin1.toUpper());
    std::vector<TPerson *> persons{all};
    int n = 1;
    for (const char *surname : kSurnames)
        for (const char *given : kGivens) {
            // Both dates are chosen before n is raised in the call below. For n = 8 the birth is
            // kDates[2] and the christening kDates[1], so the dates pair up differently from
            // person to person.
            const char *birth = kDates[n % 6];
            const char *christening = kDates[(n / 6) % 6];
            persons.push_back(add(QByteArray("@I" + QByteArray::number(n++) + "@").constData(), surname,
                                  given, birth, christening));
        }
    const TDateContext context = CurrentDateContext();
    TBirthKeyCache births(context);
    TSortNameTable names;
    QVarLengthArray<char16_t, 64> buffer;
    QString spare;
    for (int round = 0; round < 2; ++round) // the second round finds every text known
        for (TPerson *p : persons) {
            const QString expected = GetPersonSortName(p).toCaseFolded();
            const QStringView folded = FoldedPersonSortName(p, buffer, spare);
            ASSERT_EQ(folded.toString(), expected) << p->GetXref().constData();
            // The table starts empty, so IndexOf has to enter a name it does not know yet. Names
            // that fold alike, such as Müller and MÜLLER, need an index whose entry is the same
            // folded text.
            const int index = names.IndexOf(folded);
            EXPECT_EQ(names.Names().at(std::size_t(index)), expected);
            EXPECT_EQ(births.KeyOf(p), GetPersonBirthSortKey(p, context)) << p->GetXref().constData();
        }
}

TEST_F(PersonChain, ManyPersonsSortByNameBirthXrefThenChainOrder)
{
    // More persons and names than one batch of the sort and one size of its name table.
    std::vector<TPerson *> persons;
    for (int i = 0; i < 1500; ++i) {
        // The xrefs repeat on purpose: i = 1, 701 and 1401 all give @I1@, so even the xref cannot
        // be relied on to tell two persons apart.
        const QByteArray xref = i % 5 == 0 ? "@X" + QByteArray::number(100000000000000 + i % 40) + "@"
                                           : "@I" + QByteArray::number(i % 700) + "@";
        const QByteArray surname =
            QByteArray(kSurnames[i % 12]) + (i % 3 == 0 ? QByteArray::number(i % 400) : "");
        persons.push_back(add(xref.constData(), surname.constData(), kGivens[(i / 7) % 6],
                              kDates[(i / 3) % 6], kDates[(i / 11) % 6]));
    }
    std::vector<TPerson *> expected = persons;
    // The expected order comes from a plain stable sort with the public comparisons. Persons equal
    // in name, birth and xref keep the order of the vector, which is the order of the chain.
    std::stable_sort(expected.begin(), expected.end(), [](const TPerson *a, const TPerson *b) {
        const int r =
            ComparePersonsByNameAndBirth(CurrentFamily(), GetPersonSortName(a), a, GetPersonSortName(b), b);
        if (r != 0)
            return r < 0;
        return XrefText::CompareXrefsForOutput(a->GetXref(), b->GetXref()) < 0;
    });
    std::vector<TPerson *> byName = persons;
    // The same without the xref, since SortedPersonChain leaves equals where the chain has them.
    // It is checked before SortPersonChain rearranges the chain.
    std::stable_sort(byName.begin(), byName.end(), [](const TPerson *a, const TPerson *b) {
        return ComparePersonsByNameAndBirth(CurrentFamily(), GetPersonSortName(a), a, GetPersonSortName(b),
                                            b) < 0;
    });
    EXPECT_EQ(SortedPersonChain(CurrentFamily()), byName) << "the chain order decides between equals";

    // No place in the chain is -1, so a mark the sort failed to set would show up below.
    for (TPerson *p : persons)
        p->Mark = -1;
    SortPersonChain(CurrentFamily(), true);
    EXPECT_EQ(ChainPersonsOf(CurrentFamily()), expected);
    EXPECT_EQ(CurrentFamily().PersonChainHead, expected.back());
    EXPECT_TRUE(chainIsSound());
    for (std::size_t i = 0; i < persons.size(); ++i)
        ASSERT_EQ(persons[i]->Mark, std::int64_t(i)) << "the mark keeps the place before the sort";
}

TEST_F(PersonChain, BirthKeyFollowsTheDateContext)
{
    TPerson *a = add("@I1@", "A", "", "12.03.1952");
    TDateContext context = CurrentDateContext();
    // The format is fixed so that 12.03. is read as 12 March, independent of the settings of the
    // machine.
    context.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    context.dateSeparator = u'.';
    // The key is 812032 + 96 + 12 = 812140. As 416 is 13 * 32, the highest month and day, 12 * 32
    // + 31 = 415, stay below the next year.
    EXPECT_EQ(GetPersonBirthSortKey(a, context), 1952 * 416 + 3 * 32 + 12);
    TPerson *b = add("@I2@", "B", "", "", "1850");
    EXPECT_EQ(GetPersonBirthSortKey(b, context), 1850 * 416);
    EXPECT_EQ(GetPersonBirthSortKey(add("@I3@", "C", ""), context), 0);
    // The names are equal apart from case, and with one person missing the births are left out.
    // Otherwise the date of the other person would decide and the result would not be 0.
    EXPECT_EQ(
        ComparePersonsByNameAndBirth(CurrentFamily(), QStringLiteral("x"), nullptr, QStringLiteral("X"), a),
        0);
}

} // namespace

TEST_F(PersonChain, ThePersonsOfTheChainFollowEveryChangeOfIt)
{
    // Walked link by link; the first person as GetFirstPersonInChain finds it from the last.
    const auto walked = [] {
        // Goes back by the links alone, to have an answer independent of the function that is
        // checked against it further down.
        TPerson *first = CurrentFamily().PersonChainHead;
        while (first && first->GetPrev())
            first = first->GetPrev();
        std::vector<TPerson *> persons;
        for (TPerson *p = first; p; p = p->GetNext())
            persons.push_back(p);
        EXPECT_EQ(GetFirstPersonInChain(persons.empty() ? nullptr : persons.back()),
                  persons.empty() ? nullptr : persons.front());
        return persons;
    };
    const auto asked = [] { return ChainPersonsOf(CurrentFamily()); };
    add("@I1@", "Cramer", "");
    TPerson *b = add("@I2@", "Adler", "");
    add("@I3@", "Brandt", "");
    SortPersonChain(CurrentFamily(), false);
    ASSERT_EQ(asked(), walked());
    EXPECT_EQ(ChainPersonsOf(GetFirstPersonInChain(b)), walked()) << "asked from the other end";
    EXPECT_EQ(asked(), walked()) << "asked again";

    // Adler was first and has to go to the end as Zeller, so a list kept from before the move
    // would be wrong at every place.
    b->SetSurname(QStringLiteral("Zeller"));
    ResortPersonInList(CurrentFamily(), b);
    EXPECT_EQ(asked(), walked()) << "a person moved";
    // Dorn is appended behind Zeller, out of sorted order: the list has to follow the links, not
    // the names.
    TPerson *d = add("@I4@", "Dorn", "");
    EXPECT_EQ(asked(), walked()) << "a person added";
    // The list was asked for while it held this person, so it must let go of the pointer before
    // the object is destroyed.
    RemovePersonFromChain(CurrentFamily(), d);
    delete d;
    EXPECT_EQ(asked(), walked()) << "a person taken out and destroyed";
    TPerson *middle = GetFirstPersonInChain(b)->GetNext();
    EXPECT_EQ(ChainPersonsOf(middle), walked()) << "asked from inside";
    EXPECT_TRUE(ChainPersonsOf(nullptr).empty());
}

TEST_F(PersonChain, EachFamilyKeepsTheOrderOfItsOwnChain)
{
    // Two families with a chain each, worked on in turn on one thread.
    TOpenFamily first;
    TOpenFamily second;
    const auto chainOf = [](TOpenFamily &family, std::initializer_list<const char *> surnames) {
        std::vector<TPerson *> persons;
        for (const char *surname : surnames) {
            // The persons are made on the current family's database. Which chain they belong to is
            // settled only by the family passed to AppendPersonToChain.
            auto *person = new TPerson(CurrentFamily().Database);
            person->SetSurname(QString::fromUtf8(surname));
            AppendPersonToChain(family, person);
            persons.push_back(person);
        }
        return persons;
    };
    const std::vector<TPerson *> f = chainOf(first, {"Cramer", "Adler", "Brandt"});
    const std::vector<TPerson *> s = chainOf(second, {"Zeller", "Weber"});
    SortPersonChain(first, false);
    SortPersonChain(second, false);
    const std::vector<TPerson *> firstSorted{f[1], f[2], f[0]};
    const std::vector<TPerson *> secondSorted{s[1], s[0]};
    EXPECT_EQ(first.KeptChainOrder.Persons, firstSorted) << "sorting the other family kept this one's";
    EXPECT_EQ(second.KeptChainOrder.Persons, secondSorted);
    EXPECT_EQ(GetFirstPersonInChain(first), f[1]);
    EXPECT_EQ(ChainPersonsOf(second), secondSorted);
    // The pair is the place, counted from 1, and the length of the chain: Cramer is third of
    // three.
    EXPECT_EQ(ChainPlaceOf(first, f[0]), std::make_pair(3, 3));
    EXPECT_EQ(ChainPlaceOf(second, s[0]), std::make_pair(2, 2));
    EXPECT_EQ(ChainPlaceOf(first, f[2]), std::make_pair(2, 3));
    // A person asked of the wrong family is found in its own chain all the same.
    EXPECT_EQ(ChainPlaceOf(first, s[1]), std::make_pair(1, 2));
    // Asked once more after the person of the other chain, to show that the lookup in between did
    // not disturb the first family's order.
    EXPECT_EQ(ChainPlaceOf(first, f[1]), std::make_pair(1, 3));

    // The order goes with the chain when the contents move, and not past a reset.
    first.SwapContents(second);
    EXPECT_EQ(first.KeptChainOrder.Persons, secondSorted);
    EXPECT_EQ(GetFirstPersonInChain(second), f[1]);
    first.Reset();
    EXPECT_TRUE(first.KeptChainOrder.Persons.empty());
    EXPECT_EQ(GetFirstPersonInChain(first), nullptr);
    // Reset emptied the chain without destroying its persons, so the test deletes both sets itself
    // after the last check.
    for (TPerson *person : f)
        delete person;
    for (TPerson *person : s)
        delete person;
}
