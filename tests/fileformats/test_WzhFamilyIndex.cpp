// The writer's index of families by the number in their xref finds for every FAMS or
// FAMC line the record a lookup by text finds: any case, blanks, far numbers, other
// letters, missing and non-numbered xrefs.
#include "fileformats/WzhFamilyIndex.h"

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"

#include <gtest/gtest.h>

#include <memory>

TEST(WzhFamilyIndex, FindsWhatTheLookupByTextFinds)
{
    TProgramDatabase db;
    for (const char *xref : {"@F1@", "@f2@", "@FAM3@", "@F99999999@", "@X4@", "@F10@"})
        db.CreateRecord("FAM", xref);
    const TWzhFamilyIndex index(db);
    const char *const values[] = {"@F1@", "@f1@", "@F2@",  "@FAM3@", " @F1@ ", "@F99999999@",
                                  "@X4@", "@x4@", "@F4@",  "@F5@",   "@F01@",  "@F0@",
                                  "F1",   "",     "@F10@", "@F100@", "@Fä1@"};
    for (const char *value : values) {
        auto link = std::make_unique<TMyData>();
        link->SetTag("FAMS");
        link->SetValue(QString::fromUtf8(value));
        const TMyData *expected =
            link->IsValueEmpty() ? nullptr : db.FindRecord("FAM", QStringView(link->GetValue()));
        EXPECT_EQ(index.Lookup(link.get()).family, expected) << value;
        // A place is only given for a family found by its number, and one family has one place.
        const qsizetype slot = index.Lookup(link.get()).slot;
        if (slot >= 0) {
            EXPECT_NE(expected, nullptr) << value;
            EXPECT_LT(slot, index.SlotCount());
        }
    }
    auto upper = std::make_unique<TMyData>();
    upper->SetTag("FAMC");
    upper->SetValue(QStringLiteral("@F2@"));
    auto lower = std::make_unique<TMyData>();
    lower->SetTag("FAMC");
    lower->SetValue(QStringLiteral("@f2@"));
    EXPECT_EQ(index.Lookup(upper.get()).slot, index.Lookup(lower.get()).slot);
    EXPECT_GE(index.Lookup(upper.get()).slot, 0);
}
