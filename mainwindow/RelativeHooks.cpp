/*
 * Holds the one set of relative hooks shared by its callers, made on the first call.
 */
#include "mainwindow/RelativeHooks.h"

TRelativeHooks &RelativeHooks()
{
    static TRelativeHooks hooks;
    return hooks;
}
