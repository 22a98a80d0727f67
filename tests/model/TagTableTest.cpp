// Tag numbers: the same text always gets the same number, on any thread, however many tags
// come between, and a text never interned stays unknown until it is.
#include "model/TagTable.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

#include <thread>
#include <vector>

TEST(TagTable, NumbersStayWithTheirTextsAcrossManyTagsAndThreads)
{
    // Short tags that share length and letters, longer ones, one beyond the short limit.
    QByteArrayList tags;
    for (int i = 0; i < 400; ++i)
        tags << "_Q" + QByteArray::number(i % 7) + QByteArray::number(i) + "X";
    tags << "_ABCDEFGHIJKLMN" << "_ABCDEFGHIJKLMNO" << "_ABCDEFGHIJKLMNOP" << "date" << "DATE";

    const QByteArray never = "_NEVERINTERNED_Q";
    EXPECT_EQ(LookupTag(never), UnknownTag);
    EXPECT_EQ(LookupTag(never), UnknownTag);

    std::vector<TagId> first;
    for (const QByteArray &tag : tags)
        first.push_back(InternTag(tag));
    const auto check = [&](std::vector<TagId> &seen) {
        for (int round = 0; round < 3; ++round)
            for (qsizetype i = tags.size(); i-- > 0;)
                seen.push_back(round % 2 ? InternTag(tags[i]) : LookupTag(tags[i]));
    };
    std::vector<TagId> here;
    std::vector<TagId> there;
    std::thread other([&] { check(there); });
    check(here);
    other.join();
    ASSERT_EQ(here, there);
    for (std::size_t k = 0; k < here.size(); ++k) {
        const qsizetype i = tags.size() - 1 - qsizetype(k % std::size_t(tags.size()));
        ASSERT_EQ(here[k], first[std::size_t(i)]) << tags[i].constData();
        ASSERT_EQ(TagText(here[k]), tags[i]);
    }
    EXPECT_NE(InternTag("date"), InternTag("DATE"));
    EXPECT_EQ(TagFoldId(InternTag("date")), InternTag("DATE"));

    const TagId made = InternTag(never);
    EXPECT_NE(made, UnknownTag);
    EXPECT_EQ(LookupTag(never), made);
}
