// The persons of the open family's person group as xrefs, first node first ("-" for a node
// whose person was cleared), for tests that check what a command put into the group.
#pragma once

#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QStringList>

namespace wzhtest
{

inline QStringList PersonGroupXrefs()
{
    QStringList xrefs;
    TPersonGroupNode *node = CurrentFamily().PersonGroupHead;
    while (node && node->Prev)
        node = node->Prev;
    for (; node; node = node->Next)
        xrefs << (node->Person ? QString::fromLatin1(node->Person->GetXref()) : QStringLiteral("-"));
    return xrefs;
}

} // namespace wzhtest
