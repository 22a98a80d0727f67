// The process-wide state of the list writer.
#include "reports/ListWriterState.h"

TListWriterState &ListState()
{
    static TListWriterState state;
    return state;
}

void ResetListState()
{
    ListState() = TListWriterState();
}
