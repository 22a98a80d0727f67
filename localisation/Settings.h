// Every user option of the program as the process-wide settings held in memory.
// LoadSettings fills them once at start; dialogs and commands change them; the
// bulk saves of SettingsStore.h write them back.
#pragma once

#include <QString>
#include <QStringList>

#include "localisation/SettingsAllgemein.h"
#include "localisation/SettingsChart.h"
#include "localisation/SettingsGeneral.h"
#include "localisation/SettingsPrint.h"

/// All settings, one member per section of the settings file.
struct TSettings {
    TTextBlockSettings Textbausteine;
    TInternetSearchSettings InternetSearch;
    TMarginSettings Raender; ///< section "Ränder"
    TListFontSettings Schrift;
    TFileSettings Dateien;
    TSearchSettings Search;
    TUpdateNoticeSettings Common;
    TPrivacySettings Datenschutz;
    TSearchFilesSettings SearchFiles;
    TWindowPlacement Position;
    TGeneralSettings Allgemein;
    TPrintSettings Druck;
    TFamilySortSettings Sort;
    TDataCleanupSettings Datenangleicher;
    TChartSettings Tafel;
    TAncestorPosterSettings Ahnenposter;
    TDescendantPosterSettings Stammposter;

    // Derived during the load, not stored.
    QString ChartPicturesFolder;   ///< "TafelPics" beside the family files, else beside the program
    QString ProfilePicturesFolder; ///< "ProfilePics" beside the program

    /// Picture descriptions that count as no description (masks with "*" and "?"),
    /// from section IgnoreExifDescription of the shipped "Settings.ini".
    QStringList IgnoredPictureDescriptions;

    bool operator==(const TSettings &) const = default;
};

/// The process-wide settings. The user-interface thread changes them; background
/// threads only read single values.
TSettings &Settings();

// Set by the person editor when it changed its geometry during this run; only
// then does SavePlausiSettings write the matching Allgemein/InputForm* keys.
// Off at program start and never reset.
extern bool InputFormSizeChanged;
extern bool InputFormSplitterChanged;
extern bool InputFormPositionChanged;
