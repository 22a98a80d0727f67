// The whole-file repair of family links: every HUSB, WIFE and CHIL entry of a family and
// every FAMS and FAMC entry of a person brought into step with the other side, xrefs of an
// added file (an "X" after the at sign) matched to their records, doubled entries, children
// and families joined, partner roles and sexes settled, and every change logged as a German
// line. Knows no windows: the progress and the gender question come through hooks.
//
// Ownership: the run changes the records of the database it is given; it owns nothing but
// its log lines, which go to the caller's list.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class TAllData;
class TMyData;
class TPerson;

/// The xref with its "X" mark of an added file taken away, or put in when it has none:
/// "@XI12@" gives "@I12@", "@I12@" gives "@XI12@".
QByteArray XrefVariant(const QByteArray &xref);
QString XrefVariant(const QString &xref);

/// Two partners whose sexes do not fit their family, as the gender question shows them;
/// the answer is written back into the same fields.
struct TGenderQuestion {
    QString Name1;
    int Sex1 = 0; ///< sex code of the first partner (0 none, 1 male, 2 female, 3 other)
    QString Name2;
    int Sex2 = 0;
    bool SameSex = false;
};

/// What the repair needs of the windows. Every entry may stay empty: no progress is shown,
/// and a missing gender question counts as cancelled.
struct TFamilyRepairHooks {
    std::function<void(const QString &caption)> ShowProgress;
    std::function<void(int total)> SetTotal;
    std::function<void(int position, int phase, int phases)> SetProgress;
    std::function<void()> CloseProgress;
    /// Asks about the index-th of total conflicts; true for OK.
    std::function<bool(TGenderQuestion &question, int index, int total)> AskGenders;
};

class TFamilyLinkRepair
{
public:
    TFamilyLinkRepair(TAllData &db, QStringList &log, TFamilyRepairHooks hooks = {});

    /// The whole run over the open file (its persons are those of the person chain).
    /// Returns the number of repairs plus the cases left for the user (Unresolved); marks
    /// the data changed when it repaired anything.
    int Run();
    /// Cases the run found but could not mend: each has a log line naming its persons.
    int Unresolved() const { return m_unresolved; }

    // ---- the steps of one record
    /// Brings the family's HUSB, WIFE or CHIL entry into step with the person it names
    /// (backTag "FAMS" or "FAMC"); a deleted entry leaves `entry` null. True when changed.
    bool RepairFamilyEntry(TMyData *family, TMyData *&entry, const QByteArray &backTag);
    /// Gives a CHIL entry the X variant of its value when that person is the family's child.
    bool RepairChildEntryVariant(TMyData *family, TMyData *entry);
    /// The family's partners get the FAMS entries they lack; returns how many were added.
    int AddMissingPartnerLinks(TMyData *family);
    /// Brings the person's FAMS or FAMC entry into step with the family it names (partner
    /// tags "HUSB" and "WIFE", or "CHIL" and none). Families it has to create are kept in
    /// CreatedFamilies. True when changed.
    bool RepairPersonFamilyLink(TPerson *person, TMyData *entry, const QByteArray &tag1,
                                const QByteArray &tag2);
    /// One pass of the partner roles, sexes and child links over all persons; the number of
    /// counted repairs.
    int RepairPartnersAndChildLinks();

    /// Families made for links to a missing family, with the log line still to be written.
    QList<std::pair<QString, TMyData *>> CreatedFamilies;

private:
    void Log(const QString &line) { m_log.append(line); }
    /// Logs a case the run leaves for the user and counts it.
    void LeaveForUser(const QString &line);
    void RemoveFamily(TMyData *family);
    /// Notes, for each family, the persons that name it by FAMC or FAMS; made before the
    /// family walks, and again after the walks that change those links.
    void CollectFamilyNamers();
    /// True when the family has at most one entry and no person outside its entries names
    /// it: such a person's missing entry is restored by the person step instead, so a
    /// family that still holds a real child or partner is never deleted. A family kept for
    /// that reason is logged with the person naming it.
    bool IsEmptyFamily(TMyData *family);
    void Phase(const QString &caption, int total, int phase);
    void Step(int total, int index, int phase);
    int EmptySubmitters();
    int RepairFamilies();
    int RepairFamily(TMyData *family);
    int RepairPersons();
    int RepairPerson(TPerson *person);
    int DropCreatedFamilies();
    int RepairChildVariants();
    int JoinDuplicateFamilies();
    int JoinDuplicateFamiliesOf(TPerson *person, bool parents);
    int RepairChildrenAndRoles();
    int RepairChildEntries(TMyData *family, bool &removed);
    int RepairPartnerRoles(TMyData *family);
    int RemoveMissingPartners();
    /// Unused place records go and the others give their events their link and coordinates;
    /// the number of changes, each logged.
    int CleanUpPlaces();
    bool JoinHalfFamilies(TPerson *child, TMyData *family);
    TMyData *FindBackEntry(TMyData *family, const QByteArray &tag1, const QByteArray &tag2,
                           const QString &xref) const;
    QHash<QString, QStringList> m_familyNamers; ///< folded family xref -> xrefs of persons naming it
    int m_unresolved = 0;

    // the partner, sex and child-link pass
    void ExchangeMixedUpParents();
    int CountSexConflicts() const;
    int RepairPartnerEntries(TPerson *person, int &dialogs, int conflicts, bool &cancelled);
    int SettleSexes(TPerson *person, int i, int &dialogs, int conflicts, bool &cancelled);
    int RepairChildLinks(TPerson *person);
    int RepairMarriedParent(TPerson *person);
    /// Ends the partnership of p and x in p's family i and keeps the family with everyone else
    /// in it; gives the link it removed as the log names it, empty when there was none.
    QString UnlinkPartner(TPerson *p, int i, TPerson *x);

    TAllData &m_db;
    QStringList &m_log;
    TFamilyRepairHooks m_hooks;
};
