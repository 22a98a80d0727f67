/*
 * Holds one process-wide callback, empty until assigned through the returned reference.
 */
#include "mainwindow/PersonSummaryHook.h"

std::function<QString(TPerson *person)> &PersonSummaryTextHook()
{
    static std::function<QString(TPerson *)> hook;
    return hook;
}
