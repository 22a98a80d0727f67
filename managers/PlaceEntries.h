// Upkeep of the place-name index for the place manager: an entry renamed with its list of
// users, the entries of some names brought in line with what some persons' events now say,
// and which places a file uses anywhere (every PLAC and CITY value of every record, families
// without partners included, and every "_LOC" link).
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TOrteBackList;

/// Gives the index entry of oldName the key newName; its list of users and its record link
/// stay. False when oldName has no entry or newName names another entry.
bool RekeyPlaceEntry(const QString &oldName, const QString &newName);

/// The entries of the names (case ignored) lose the persons, which are then listed again under
/// each PLAC or CITY value of theirs (and of their families) that matches one of the names. An
/// entry left without users, record and any other use goes.
void RefreshPlaceEntries(const QStringList &names, const QList<QByteArray> &personXrefs);

/// The place values and location links of the whole file, collected in one walk.
class TPlaceUsage
{
public:
    static TPlaceUsage Collect();
    /// The entry has users, or a record of the file names the place or links its record.
    bool IsUsed(const QString &name, const TOrteBackList &entry) const;

private:
    QSet<QString> m_names; ///< case-folded PLAC and CITY values
    QSet<QString> m_links; ///< case-folded "_LOC" values
};
