/*
 * Holds the one shared link object, built on first call.
 */
#include "mainwindow/InternetSearchLink.h"

TInternetSearchLink &InternetSearchLink()
{
    static TInternetSearchLink link;
    return link;
}
