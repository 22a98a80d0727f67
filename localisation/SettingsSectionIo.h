// The load steps and save blocks of the settings sections, used by LoadSettings
// and the bulk saves (SettingsStore.cpp).
#pragma once

#include <QStringList>

#include "localisation/Settings.h"
#include "localisation/SettingsEnvironment.h"
#include "platform/IniFile.h"

/// Default of the folders for family files, search terms and output:
/// {documents}/Wurzelhain, the program folder in the portable layout.
QString DefaultDataFolder(const TSettingsEnvironment &env);
/// Default of Dateien/Bilder: the pictures folder, else documents, else the program
/// folder; the program folder in the portable layout.
QString DefaultMediaFolder(const TSettingsEnvironment &env);

/// The chart pictures folder ("TafelPics" beside the family files when it exists,
/// else beside the program) and the profile pictures folder ("ProfilePics").
void DerivePictureFolders(TSettings &s, const TSettingsEnvironment &env);

// ---- text blocks, online matching, margins, folders, search, privacy, placement

/// Section "IgnoreExifDescription" of the shipped "Settings.ini": "1", "2", ... up
/// to the first empty or missing entry.
QStringList ReadIgnoredPictureDescriptions(const QString &iniPath);
void ReadTextBlockSection(const TIniFile &ini, TSettings &s);
void ReadInternetSearchSection(const TIniFile &ini, TSettings &s);
void ReadMarginAndFontSections(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env);
/// Folders (created when missing), derived picture folders, backups and recovery save.
void ReadFileSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env);
/// The legacy section "Suchen", then "Search" with the legacy values as defaults.
void ReadSearchSections(const TIniFile &ini, TSettings &s);
void ReadUpdateNoticeSection(const TIniFile &ini, TSettings &s);
/// Dateien/GedcomSzenario, "Datenschutz" and "SearchFiles".
void ReadPrivacyAndFileSearchSections(const TIniFile &ini, TSettings &s);
void ReadPositionSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env);

// "Textbausteine", "Ränder" and "Schrift" are written by SaveSettings and SavePrintSettings.
void WriteTextBlockSection(TIniFile &ini, const TSettings &s);
void WritePageSections(TIniFile &ini, const TSettings &s);
void WriteInternetSearchSection(TIniFile &ini, const TSettings &s);
/// The four folders (not in the portable layout), backups and recovery save.
void WriteFileSection(TIniFile &ini, const TSettings &s, bool portable);
void WriteSearchSection(TIniFile &ini, const TSettings &s);
/// "Common": both keys, or both removed when no new version is announced.
void WriteUpdateNoticeSection(TIniFile &ini, const TSettings &s);
void WritePrivacyAndFileSearchSections(TIniFile &ini, const TSettings &s);
void WritePositionSection(TIniFile &ini, const TWindowPlacement &placement);

// ---- "Allgemein"

void ReadGeneralSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env);
/// The keys of "Allgemein" that SaveSettings writes, the navigator colours last.
void WriteGeneralKeysOfSaveSettings(TIniFile &ini, const TSettings &s);
/// Everything SavePlausiSettings writes except the window placement.
void WritePlausiKeys(TIniFile &ini, const TSettings &s, const QString &lastFileName);
void WriteToolbarKeys(TIniFile &ini, const TSettings &s);
void WriteHtmlKeys(TIniFile &ini, const TSettings &s);

// ---- lists and charts

/// "Druck", "Sort", "Tafel", "Ahnenposter", "Stammposter", then Druck/Ausrichtung.
/// (Druck/HistSort is read among the keys of "Allgemein".)
void ReadPrintAndChartSections(const TIniFile &ini, TSettings &s);
/// What SavePrintSettings writes after the text blocks, margins and font.
/// The picture paths go through MakePortablePath.
void WritePrintAndChartSections(TIniFile &ini, const TSettings &s, bool showMargins);

/// A chart or profile picture path as held in memory: a stored name without folder
/// is taken from the given folder and becomes empty when no such file is there.
QString ResolvePicturePath(const QString &stored, const QString &folder);
