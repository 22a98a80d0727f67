// The page printer the list writer writes the preview through.
#include "reports/ListPagePrinter.h"

namespace
{
TListPagePrinter *pagePrinter = nullptr;
}

TListPagePrinter *GetListPagePrinter()
{
    return pagePrinter;
}

void SetListPagePrinter(TListPagePrinter *printer)
{
    pagePrinter = printer;
}
