// The plausibility check of one person: every test of links, sexes, doubled entries,
// dates, ages and record contents, in one fixed order, each implausible finding handed
// to the caller with the editor page and node that show it. Knows no windows; the
// result window and the whole-file run (PlausiRun.h) take the findings.
#pragma once

#include "foundation/DateContext.h"

#include <QString>

#include <cstddef>
#include <functional>

class TMyData;
class TPerson;
class TSameNameRuns;

/// Pages of the person editor a finding opens.
namespace PlausiPage
{
constexpr int Main = 1;     ///< main data page, the finding's node selected
constexpr int Parents = 2;  ///< parents and siblings
constexpr int Partners = 3; ///< partners and children
constexpr int Usual = 4;    ///< the editor's usual page
constexpr int Media = 8;    ///< media page
} // namespace PlausiPage

/// One reported problem of one person. Person and node belong to the data model.
struct TPlausiFinding {
    TPerson *Person = nullptr;
    int PageCode = PlausiPage::Main;
    TMyData *Node = nullptr; ///< the node the editor selects, null when none
    QString Text;            ///< lines separated by LF
};

/// What the tests need besides the person: the limits and switches of section
/// "Allgemein", today, the date reading and the Shift key. Made once per run.
struct TPlausiEnvironment {
    bool ConfirmationIsConfirmation = true; ///< EinsegnungIstKonfirmation
    bool FutureDates = true;
    bool GedcomDates = false;
    int MinAgeAtBirth = 10;
    int MaxAgeAtBirthMale = 85;
    int MaxAgeAtBirthFemale = 55;
    int MinAgeAtMarriage = 15;
    int MaxPartnerDifference = 90;
    int MaxSiblingDifference = 40;
    int MaxAge = 120;
    bool Underscores = true;
    bool CallNameInGivenNames = false;
    bool UnknownSex = false;
    bool DuplicatePersons = true;
    bool WithoutRelations = false;
    bool MissingMedia = false;
    int TodayDay = 0, TodayMonth = 0, TodayYear = 0;
    TDateContext Dates;
    /// True while a Shift key is held (adds the partner link-back test); empty: never.
    std::function<bool()> ShiftHeld;
    /// Set for a run over the whole sorted chain: the duplicate-person test takes the
    /// persons to compare from it instead of walking the person's run of its name.
    const TSameNameRuns *SameNameRuns = nullptr;

    /// The current settings, today's date and the current language's date reading.
    static TPlausiEnvironment FromSettings();
};

/// Receives each finding in test order.
using TPlausiFindingFunc = std::function<void(const TPlausiFinding &finding)>;

/// Runs every test on the person. whileEntering leaves out the impossible-link and
/// parents' sex tests and the tests of relations and media files; stopAtFirst ends the
/// call after the first finding. Returns the number of findings handed on (0 without
/// person).
int CollectPersonFindings(TPerson *person, bool whileEntering, bool stopAtFirst,
                          const TPlausiEnvironment &environment, const TPlausiFindingFunc &found);

/// Persons of the chain checked as one block by CollectChainFindings.
constexpr std::size_t ChainFindingsBlock = std::size_t(1) << 17;

/// Runs every test on each person of the chain (any person of it given; null: none) and hands
/// on the findings as CollectPersonFindings would, person after person from the first of the
/// chain. The persons of each block of the chain are checked in the order they lie in memory,
/// where their relatives mostly lie near them, and their findings kept until the block is
/// checked. step gets the number of persons checked so far. Returns the number of findings.
int CollectChainFindings(TPerson *anyPerson, const TPlausiEnvironment &environment,
                         const TPlausiFindingFunc &found, const std::function<void(int checked)> &step = {},
                         std::size_t block = ChainFindingsBlock);
