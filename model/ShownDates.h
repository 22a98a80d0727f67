// The text the windows show for a stored DATE value: a value kept as it was read from a GEDCOM
// file ("ABT    1802") is shown in the display form of the current language ("etwa 1802"), while
// the node keeps it unchanged for the writers.
#pragma once

#include <QByteArrayView>
#include <QString>

class TFamilyDates;
class TMyData;

/// The dates of the family whose database lists the node's record; for a node of no family's
/// database the system's short-date format.
const TFamilyDates &NodeDates(const TMyData *node);

/// The shown text of a DATE node: its value, or for a value kept as it was read its display form
/// in the date context of the node's family. Empty for no node.
QString ShownDate(const TMyData *dateNode);

/// ShownDate of the node at the tag path below `owner` ("BIRT.DATE"); empty when there is none.
QString ShownDateAt(const TMyData *owner, QByteArrayView path);

class TPerson;

/// ShownDate of the DATE directly below the event (none: empty).
QString ShownEventDate(const TMyData *event);

/// The shown dates of the person's birth, christening (as the person's christening node),
/// death and burial.
QString ShownBirthDate(const TPerson *person);
QString ShownChristeningDate(const TPerson *person);
QString ShownDeathDate(const TPerson *person);
QString ShownBurialDate(const TPerson *person);
