// Scripted answers for the dialogs of adding a relative (new-person dialog, person chooser,
// children and parents dialogs) and a compact text of every family of a file, so that a test
// states the outcome of an add or remove operation in one line.
#pragma once

#include "model/AllData.h"

#include <QList>
#include <QString>

#include <optional>

namespace relativetest
{
inline constexpr int NotShown = -100;
inline constexpr int Accept = -1;
inline constexpr int Cancel = -2;
inline constexpr int NewPerson = -3;

struct TScript {
    // new-person dialog: names typed over the prefill (unset keeps it), sex item 0 male,
    // 1 female, 2 unknown; Cancel cancels; NotShown for operations that ask for nobody.
    std::optional<QString> surname, given;
    int sexItem = 0;
    int name = Accept;
    // person chooser: NotShown, NewPerson, Cancel, or the proposal row to pick
    int chooser = NotShown;
    // children dialog: NotShown, Accept or Cancel, with rows to untick
    int kinder = NotShown;
    QList<int> untick;
    // parents dialog: NotShown, Accept or Cancel; rows of the father and mother lists (-1 keeps
    // the preselection)
    int eltern = NotShown;
    int fatherRow = -1, motherRow = -1;
};

/// What the dialogs showed while the script ran.
struct TSeen {
    QString prefillSurname, prefillGiven;
    int sexPreset = -1;
    bool chooser = false, kinder = false, eltern = false;
    QStringList proposals, kinderRows, fatherRows, motherRows;
    QString fatherPreselected, motherPreselected;
};

/// Hans (@I1@) and Eva (@I2@), married on a date and nothing else.
const char *DatedMarriage();
/// Anna (@I1@) and Hans (@I2@), married and marked as a couple without children.
const char *ChildlessCouple();

/// Arms the dialogs for the next operation; `seen` must outlive it.
void Arm(const TScript &script, TSeen &seen);
/// Checks that the dialogs the script expected were shown, and no others.
void ExpectShown(const TScript &script, const TSeen &seen);

/// Every family as "HUSB a WIFE b CHIL c+d" plus its MARR, _STAT, _MARR and _TYPE values,
/// families sorted and joined by " | "; persons by their given names.
QString Families(const TAllData &db);
/// The whole file's records as GEDCOM text.
QByteArray RecordsText(const TAllData &db);

/// What the open family holds once saved as the program's own file and read back into a
/// family of its own: Families() of it, the xrefs of the persons with a change date, and its
/// records as GEDCOM text (empty after a test failure when it could not be written or read).
struct TReadBack {
    QString families;
    QStringList stamped;
    QByteArray records;
};
TReadBack SavedAndReadBack();
} // namespace relativetest
