// Section "Allgemein" of the settings file held in memory: general options,
// navigator and hypertext-book colours, plausibility limits, remembered answers,
// do-not-ask-again flags and the person editor's geometry.
#pragma once

#include <QString>

#include "foundation/ColorUtils.h"

/// Default navigator colours; LoadSettings puts them back when a file holds the
/// colours of older versions or four equal colours.
namespace NavigatorDefaults
{
constexpr TWinColor Background = WinRGB(254, 245, 218); // 14349822
constexpr TWinColor Lines = WinRGB(94, 90, 95);         // 6249054
constexpr TWinColor Male = WinRGB(155, 180, 206);       // 13546651
constexpr TWinColor Female = WinRGB(248, 184, 165);     // 10860792
constexpr TWinColor Unknown = WinRGB(201, 201, 201);    // 13224393
} // namespace NavigatorDefaults

/// Section "Allgemein", members in the order LoadSettings reads the keys.
struct TGeneralSettings {
    bool LetzteWZH = true; ///< recent files in the File menu
    bool GrossKlein = false;
    bool UseLookupLists = true;
    bool RufnameOnly = true;
    bool NoSurname3 = false;
    bool InputShortenPlaces = true;
    int NavigatorGenerations = 6; ///< held within 5 to 7
    TWinColor NavigatorColor = NavigatorDefaults::Background;
    TWinColor NavigatorLineColor = NavigatorDefaults::Lines;
    TWinColor NavigatorMaleColor = NavigatorDefaults::Male;
    TWinColor NavigatorFemaleColor = NavigatorDefaults::Female;
    TWinColor NavigatorUnknownColor = NavigatorDefaults::Unknown;

    // Hypertext book (written by SaveHtmlSettings).
    TWinColor HTMLColor = WinRGB(255, 255, 255); ///< page background
    TWinColor HTMLColor1 = 0;                    ///< text
    TWinColor HTMLColor2 = WinRGB(0, 0, 238);    ///< links
    TWinColor HTMLColor3 = WinRGB(0, 0, 238);    ///< active links
    TWinColor HTMLColor4 = WinRGB(85, 26, 139);  ///< visited links
    TWinColor HTMLColor5 = WinRGB(204, 0, 0);    ///< links under the mouse
    int HTMLFont = 0;                            ///< 0 serif, 1 sans-serif, 2 monospace
    bool HTMLPics = true;
    bool HTMLOnlyFirstPic = false;
    bool HTMLDatenschutz = true;
    bool HTMLWithAuthorsAdress = true;

    bool ShowWelcomePage = true;
    bool AutoCheckUpdates = true;
    int LastUpdateCheck = -1; ///< day number of the last automatic check, -1 none
    QString LastKnownVersion;
    bool ShowCsvWarning = true;      ///< do-not-ask-again flag
    bool ChangePlaceQuestion = true; ///< do-not-ask-again flag
    bool AutoRepairDates = true;
    bool RufnameInVornamen = true;
    int WzhLink = 1; ///< register ".wzh": 0 never, 1 when unregistered, 2 always
    int GedLink = 1; ///< the same for ".ged"
    bool NaviShowMiniPics = true;
    int InputMode = 2; ///< person editor: 0 read only, 1 simple, 2 complete
    bool InputmodeQuestion = false;
    bool InselnGeschlosseneSuchgruppe = false;
    int GLFlag = 9;                 ///< the person selection's criterion bits (group delete)
    int GLSuchtiefe = 4;            ///< its search depth for relatives
    bool AskNewPersonChange = true; ///< do-not-ask-again flag
    bool NewPersonChange = false;   ///< the remembered answer
    bool CVRelativesData = true;
    bool CVGodparents = true;
    bool CVWitnesses = true;
    bool MergeToOneEvent = true;
    bool ShowDuplicatePersonsInChart = true;
    bool ExifAdjustOrientation = true; ///< default from the system
    bool OpenLastUsed = false;
    /// The family file to open at start: read only when OpenLastUsed is on (and
    /// then made the open family file's name), empty otherwise. Saved from the
    /// open family file's name.
    QString LastFileName;
    bool BigIcons = true;
    bool IconText = true; ///< default: on when the screen is wider than 800 pixels
    bool UnknownGEDCOMNote = false;
    bool UnknownGEDCOMSource = false;
    bool UnknownGEDCOMReplaceOnly = false;
    bool GedcomAskHandleUnknown = true;
    bool SuchlisteVorab = true;
    bool GeschlosseneSuchgruppe = false;
    bool NavigatorTextKurz = true;
    bool NavigatorBild = true;
    bool VornamenZuerstImNavigator = false;
    bool NurRufnamenImNavigator = false;
    bool EinsegnungIstKonfirmation = true;

    // Plausibility check.
    bool PlausiSuchtBilder = false;
    bool PlausiBeiEingabe = true; ///< also written at once
    bool PlausiDoppeltePersonen = true;
    bool PlausiUnbekanntesGeschlecht = false;
    bool PlausiKeineVerweise = false;
    bool PlausiUnterstriche = true;
    bool PlausiZukunftsdatum = true;
    bool PlausiGedcomDatum = false;
    bool PlausiRufnameInVornamen = false;
    int PlausiMinAlterGeburt = 10;
    int PlausiMaxAlterGeburtM = 85; ///< father; a legacy common limit seeds it
    int PlausiMaxAlterGeburtW = 55; ///< mother; a legacy common limit seeds it
    int PlausiMinAlterEhe = 15;
    int PlausiMaxDiffPartner = 90;
    int PlausiMaxDiffGeschwister = 40;
    int PlausiMaxAlter = 120;
    int CopyPersonOption = 1; ///< 0 to the person, 1 to a partnership where possible

    // Remembered answers and do-not-ask-again flags.
    bool ShowGedcomReport = true;
    bool PLauchVerweise = true;
    bool NewPersonInfo = true;
    bool InsertPersonInfo = true;
    bool EndOfSortInfo = true;
    bool RefreshNamedLinks = true;
    bool RemovableDrivePicCopy = true;
    bool AskCopyToMediaDir = true;
    bool CopyToMediaDir = true;
    bool HTMLPrivacyPolicyMessage = true;
    bool ShowUserdefinedEventMessage = true;
    bool ShowClipboardText = true;
    int MaxHistorie = 1; ///< 0 "10", 1 "100", 2 "500", 3 "1000", 4 all

    // Person editor geometry, written only when the editor changed it this run.
    int InputFormWidth = 1100;
    int InputFormHeight = 670;
    int InputFormSplitterPos = 200;
    int InputFormLeft = -1; ///< relative to the main window; -1 centred
    int InputFormTop = -1;

    bool operator==(const TGeneralSettings &) const = default;
};
