// The counts of the family facts overview: persons, living persons, partnerships,
// islands of connected persons with their generation spans, events, places, surnames,
// sources and addresses, each with the share that has pictures, notes, sources,
// addresses, coordinates or files, and the most frequent surnames and places and the
// oldest dated facts. Collecting reads the data and changes only the persons' work fields.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TMyData;
class TOpenFamily;

struct TFamilyFactsCounts {
    int persons = 0;
    int personsWithPhoto = 0;
    int personsWithNote = 0;
    int personsWithSource = 0;
    int livingPersons = 0;
    int livingWithPhoto = 0;
    /// Living persons with a residence, plus each living partner of a family with one.
    int livingWithAddress = 0;
    int addresses = 0;
    int partnerships = 0;
    int events = 0;
    int eventsWithMedia = 0;
    int eventsWithNote = 0;
    int eventsWithSource = 0;
    int islands = 0;
    /// Per island the generations it spans and its persons, each list ascending.
    QList<int> generationSpans;
    QList<int> islandSizes;
    int places = 0;
    int placesWithPhoto = 0;
    int placesWithCoordinates = 0;
    int surnames = 0;
    int sources = 0;
    int sourcesWithFile = 0;
    /// At most five each, largest first; equal counts in the order they were met.
    QList<QPair<QString, int>> topSurnames;
    QList<QPair<QString, int>> topPlaces;
    /// At most five facts with the earliest dates, earliest first.
    QList<TMyData *> oldestFacts;
};

/// Collects the counts over the family (which holds at least one person).
TFamilyFactsCounts CollectFamilyFactsCounts(TOpenFamily &family);
