// The lookup beside two pair lists answers like a walk over them while the lists grow at
// their ends, lose or change their first pair, or are emptied behind its back.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/NodeUtilities.h"
#include "model/PairListIndex.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// Gives the reference answer. A pair counts in either order, and the shorter list sets the end, so
// an entry without a partner is not read.
bool listedByWalk(const TPerson *a, const TPerson *b, const TPersonList &first, const TPersonList &second)
{
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        if ((first[i] == a && second[i] == b) || (first[i] == b && second[i] == a))
            return true;
    return false;
}

class PairListIndex : public wzhtest::PersonTestBase
{
};

TEST_F(PairListIndex, AnswersLikeAWalkOverTheLists)
{
    // Just six persons, so equal pairs turn up often and removing one must not hide another.
    std::vector<TPerson *> persons;
    for (int i = 0; i < 6; ++i) {
        persons.push_back(new TPerson(CurrentFamily().Database));
        AppendPersonToChain(CurrentFamily(), persons.back());
    }
    TPersonList first, second, other1, other2;
    // The fixed seed repeats the same steps on each run, so a step number from a failure can be
    // reached again.
    std::mt19937 random(7);
    const auto anyone = [&] { return persons[random() % persons.size()]; };
    {
        // While it lives, the index is found by the addresses of exactly these two lists; one
        // matching list is not enough.
        TPairListIndex index(first, second);
        EXPECT_EQ(TPairListIndex::For(&first, &second), &index);
        EXPECT_EQ(TPairListIndex::For(&first, &other2), nullptr);
        for (int step = 0; step < 400; ++step) {
            const unsigned action = random() % 10;
            if (action < 5) { // appended by code that knows nothing of the index
                first.append(anyone());
                second.append(anyone());
            } else if (action < 7 && !first.isEmpty()) {
                // First pairs are changed through the index, while appending and clearing bypass
                // it and have to be noticed at the next question.
                index.RemoveFirstPair();
            } else if (action < 9 && !first.isEmpty()) {
                index.SetFirstPair(anyone(), anyone());
            } else if (step % 50 == 9) {
                first.clear();
                second.clear();
            }
            // Asks for all 36 ordered pairs, including a person paired with itself.
            for (const TPerson *a : persons)
                for (const TPerson *b : persons)
                    ASSERT_EQ(IsPairInPairLists(a, b, &first, &second), listedByWalk(a, b, first, second))
                        << "step " << step;
        }
        // Other lists are still walked.
        other1.append(persons[0]);
        other2.append(persons[1]);
        EXPECT_TRUE(IsPairInPairLists(persons[1], persons[0], &other1, &other2));
    }
    // The index has ended with its block, so the same lists are walked again.
    EXPECT_EQ(TPairListIndex::For(&first, &second), nullptr);
    first = {persons[2]};
    second = {persons[3]};
    EXPECT_TRUE(IsPairInPairLists(persons[3], persons[2], &first, &second));
}

} // namespace
