// Helpers shared by the units of the person class and the family links; not for
// use outside the model.
#pragma once

#include "model/TagTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TMyData;
class TPerson;

/// Installs the person's part of the node and database services (idempotent).
void RegisterPersonServices();

/// The n-th direct child whose own tag has the number (exact); null when missing.
TMyData *NthChildWithOwnTag(const TMyData *node, TagId tag, int n);
int CountChildrenWithOwnTag(const TMyData *node, QByteArrayView tag);
int CountChildrenWithOwnTagId(const TMyData *node, TagId tag);

/// True when the node itself has exactly the tag and the value; else, for a FAMS
/// line, when its family record holds such a node; else when a node below does.
bool NodeContainsTagWithValue(const TMyData *node, QByteArrayView tag, const QString &value);

/// The xref under which links name the person: its own, else its database entry.
QByteArray PersonLinkXref(const TPerson *person);
/// The family record named by a FAMS or FAMC line; null when missing.
TMyData *FamilyOfLink(const TMyData *link);

/// The link below the event that names the person as godparent (or witness); the
/// last such link, null when none.
TMyData *FindGodparentLink(const TMyData *event, const TPerson *person);
TMyData *FindWitnessLink(const TMyData *event, const TPerson *person);
