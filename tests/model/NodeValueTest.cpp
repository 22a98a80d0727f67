// Appending to a node value across its storage forms: inside the node, Latin-1 and 16-bit
// blocks, and the change from one form to the next.
#include "model/NodeValue.h"

#include <gtest/gtest.h>

namespace
{

TEST(NodeValue, AppendingKeepsTheTextInEveryStorageForm)
{
    const QString longLatin1 = QStringLiteral("Schneidermeister in Sankt Gallen");
    const QString wide = QStringLiteral("\u0141\u00f3d\u017a");
    struct Case {
        QString start, first, second;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("\r\n"), QStringLiteral("text")},   // empty, stays inside
        {QStringLiteral("Weber"), QStringLiteral("\r\n"), QString()},  // inside, no second part
        {QStringLiteral("Weber"), QStringLiteral("\r\n"), longLatin1}, // inside to Latin-1 block
        {longLatin1, QStringLiteral("\r\n"), longLatin1},              // Latin-1 block grows
        {QStringLiteral("M\u00fcller"), QString(), wide},              // Latin-1 to 16-bit
        {wide, QStringLiteral("\r\n"), QStringLiteral("M\u00fcller")}, // 16-bit grows by Latin-1
        {longLatin1, wide, longLatin1},                                // Latin-1 block to 16-bit
        {QStringLiteral("abc"), QString(), QString()},                 // nothing appended
    };
    for (const Case &c : cases) {
        TNodeValue value;
        value.assign(c.start);
        value.append(c.first);
        value.append(c.second);
        const QString expected = c.start + c.first + c.second;
        EXPECT_EQ(value.toString(), expected) << qPrintable(expected);
        // The same form as the whole text assigned at once (equals compares the forms too).
        TNodeValue assigned;
        assigned.assign(expected);
        EXPECT_TRUE(value.equals(assigned)) << qPrintable(expected);
    }
}

} // namespace
