// Sections "Druck" (lists and printing) and "Sort" (family sort) of the settings
// file held in memory.
#pragma once

/// Pages of the list dialog, whose index Druck/Liste keeps.
enum class TListPage {
    Ahnenliste = 0,
    Stammliste,
    Familienliste,
    Ereignisliste,
    Personenblaetter,
    Ortsliste,
    Namensliste,
    Familienfakten,
    Aufgabenliste,
    Spitzenahnen,
    Stammlinie,
    Mutterstamm,
    Ahnenwertung,
    Taufpaten,
    Trauzeugen,
    Todesursachen,
    Adressen,
    Quellen,
    Aenderungshistorie,
    ZusammenfassungNachfahren,
    Religionen,
};
constexpr int ListPageCount = 21;

/// Bits of Druck/PersDaten.
namespace PersDatenBits
{
constexpr int Notes = 1;
constexpr int Sources = 2;
constexpr int Creator = 8;
} // namespace PersDatenBits

/// Bits of Druck/TLStatus.
namespace TaskStatusBits
{
constexpr int Open = 1;
constexpr int InProgress = 2;
constexpr int Done = 4;
} // namespace TaskStatusBits

/// Section "Druck", members in the order LoadSettings reads the keys.
struct TPrintSettings {
    int Liste = 0;        ///< list dialog page last used (TListPage); out of range: first page
    int Linie = 0;        ///< ancestor list: 0 all, 1 paternal line, 2 maternal line
    int ALSortierung = 0; ///< 0 by number, other: by lines (written as 1)
    int GenArt = 0;       ///< 0 all, 1 up to GenMax, 2 the last GenLetzt generations
    int GenMax = 2;
    int GenLetzt = 2;
    int Geschwister = 0;  ///< siblings also as probands (0 or 1)
    int Partner = 0;      ///< descendant list spouses: 0 appendix, 1 in the text, 2 left out
    int FLSortierung = 0; ///< family list: 0 alphabetical, other: chronological (written as 1)
    int PersDaten = 15;   ///< PersDatenBits
    bool GLnurLebende = true;
    int GLmaxAlter = 120; ///< a negative stored value reads as 0
    bool GLKurznamen = true;
    int ALStartNoMode = 0; ///< 1: the ancestor list starts at ALStartNo
    int ALStartNo = 1;
    bool OLNurOrte = false; ///< older form; seeds OLOption
    bool OLFamName = true;  ///< older form; seeds OLOption
    bool OLPersonen = false;
    bool OLOrtsDetails = true;
    int OLOption = 1; ///< place list: 0 places, 1 family names, 2 person names, 3 events
    bool NLYears = true;
    bool NLPlaces = true;
    bool PbPrintPics = true;
    bool PbDate = false;
    bool PbAuthor = false;
    bool ReplaceNewlines = false;
    bool PrintAllData3 = true;
    bool PrintPlacesDetails = false;
    bool NoPrintPrivacy = false;
    bool PlaceBeforeDate = true;
    bool ListNoteSourceAtEnd = true;
    bool ShowMargins = false; ///< the list print preview draws the page margins
    bool PreviewLines = true;
    bool GlGeburtstage = true;
    bool GlHochzeitstage = false;
    bool GlTodestage = false;
    int FamilyFactsDetails = 0;
    bool FamilyFactsGraphic = false;
    bool SLGeschwisterauch = false;
    bool MSGeschwisterauch = false;
    bool VAPersonenSumme = false;
    bool VAFarben = false;
    int VADoppelte = 1; ///< duplicates: 0 never, 1 when any, 2 always
    bool VAGenerationen = false;
    int VAMaxAnzGen = 12;
    bool SNFarben = true;
    bool SNPersonendaten = true;
    bool ListPageCount = true;
    int ListStartPage = 1;
    int TLStatus = 7; ///< TaskStatusBits
    int TLSort = 0;
    int TPSort = 0;
    int TZSort = 0;
    int TUSort = 0;
    int RelSort = 0;
    int AdrSort = 0;
    bool AdrLastAddresses = false;
    bool AdrLivingPersons = false;
    int SrcSort = 1;
    /// Paper orientation of the default printer (0 portrait, 1 landscape); the
    /// print layer applies it when a printer exists. Written by the page setup.
    int Ausrichtung = 0;
    int HistSort = 0; ///< change history: 0 by time, 1 by persons (SavePlausiSettings)

    /// The list dialog's page to open: Liste, or the first page when out of range.
    int listPageToOpen() const { return Liste >= 0 && Liste < ::ListPageCount ? Liste : 0; }

    bool operator==(const TPrintSettings &) const = default;
};

/// Section "Sort": options of the family sort.
struct TFamilySortSettings {
    bool SortAllChildren = true;
    bool SortAllPartners = true;
    bool SortAllEvents = false;

    bool operator==(const TFamilySortSettings &) const = default;
};

/// Section "Datenangleicher": the choices of the data clean-up.
struct TDataCleanupSettings {
    bool TrimFields = true;
    bool RepairDateFields = false;
    bool RemoveNameCommas = false;
    int Geburtsnamen = 1; ///< 1 unchanged, 2 capitalised words, 3 upper case (0 reads as unchanged)

    bool operator==(const TDataCleanupSettings &) const = default;
};
