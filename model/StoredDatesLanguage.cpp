/*
 * Walks every node of every record and rewrites the DATE values from one language's wording to
 * another's. The registered step connects this walk to the language switch: it fetches the
 * database when the switch happens and passes on both date contexts.
 */
#include "model/StoredDatesLanguage.h"

#include "localisation/StoredDatesSwitch.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/RecordList.h"
#include "model/TagTable.h"
#include "model/VerbatimValues.h"
#include "model/WalkStack.h"

int ConvertStoredDates(TAllData &data, const TDateContext &from, const TDateContext &to)
{
    int changed = 0;
    // One stack serves all records; it is empty again before the next record is pushed.
    TWalkStack<TMyData *> stack;
    for (int t = 0; t < data.GetRecordTypeCount(); ++t) {
        const TRecordList *list = data.GetRecordListAt(t);
        if (!list)
            continue;
        for (int r = 0; r < list->Count(); ++r) {
            if (TMyData *record = list->At(r))
                stack.push(record);
            while (!stack.empty()) {
                TMyData *node = stack.top();
                stack.pop();
                // A date kept as it was read is GEDCOM text, the same in every language.
                if (TagsEqualIgnoringCase(node->GetTagId(), KnownTag::DATE) && !node->IsValueEmpty() &&
                    !IsVerbatimValue(node)) {
                    const QString value = node->GetValue();
                    const QString converted = ConvertDisplayDate(from, to, value);
                    // Only a real difference is stored and counted, so a text the conversion
                    // returns unchanged leaves its node untouched.
                    if (converted != value) {
                        node->SetValue(converted);
                        ++changed;
                    }
                }
                // Pushed in reverse so that the children are taken off the stack in their stored
                // order.
                for (int c = node->GetChildCount() - 1; c >= 0; --c) {
                    if (TMyData *child = node->GetChild(c))
                        stack.push(child);
                }
            }
        }
    }
    return changed;
}

int AddStoredDatesLanguageStep(std::function<TAllData *()> database)
{
    // The function is captured, not its result, so a database opened after registration is still
    // found. An empty function or a null database counts as 0 changes.
    return AddStoredDatesSwitchStep([database](const TDateContext &from, const TDateContext &to) {
        TAllData *data = database ? database() : nullptr;
        return data ? ConvertStoredDates(*data, from, to) : 0;
    });
}
