// Loading and saving the settings held in Settings(): the load at start, the bulk
// saves at the moments the program names, the do-not-ask-again answers written at
// once, and the small readers and resets around them.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

#include "localisation/Settings.h"
#include "localisation/SettingsEnvironment.h"

class TIniFile;

/// Reads every setting from the settings file (and the shipped "Settings.ini")
/// into Settings(): defaults for what is missing, repairs of values out of range,
/// the derived folders. Creates the three default folders of "Dateien" when
/// needed. Never fails; an unreadable file gives the defaults. The values are
/// read into a fresh set and put in force together at the end. It also presets
/// the open family file (Allgemein/LastFileName when OpenLastUsed is on) and the
/// folder presets of the file dialogs.
///
/// What lives in windows is applied by them afterwards from Settings(): the
/// recovery-save timer (Dateien.autoSaveIntervalMs(), Dateien.AutoSpeichern), the
/// new-version notice (Common.NV), the window placement (Position), the list
/// preview's margins (Druck.ShowMargins) and the printer's orientation
/// (Druck.Ausrichtung, only when a printer is installed).
void LoadSettings();

// The bulk saves. Each opens the settings file once, writes its own keys, keeps
// every other section and key of the file, and writes the file once. A failure
// (read-only file, full disk, unreadable file) leaves the file as it was, is
// reported once in a message box and returns false; the caller simply goes on,
// so the shut-down sequence runs every save whatever the one before did.

/// Text blocks, online matching, margins, font, folders, file handling, search,
/// most of "Allgemein", update notice, privacy and the file-search kinds.
bool SaveSettings();
/// Plausibility limits, show-again flags, navigator options, the person editor's
/// geometry (when changed this run), the open family file as Allgemein/LastFileName,
/// the language, Druck/HistSort and the main window's placement.
bool SavePlausiSettings();
/// Text blocks, margins and font, "Druck", "Sort", "Datenangleicher", "Tafel", "Ahnenposter", "Stammposter".
bool SavePrintSettings();
/// Allgemein/BigIcons and Allgemein/IconText.
bool SaveToolbarSettings();
/// The eleven hypertext-book keys of "Allgemein".
bool SaveHtmlSettings();

/// False when the settings file (for writing) is marked read-only or cannot be
/// opened for appending; the main window then switches off the recent-files
/// list's own saving before the shut-down saves.
bool SettingsFileWritable();

/// Writes what the shut-down saves write, in their order (SavePlausiSettings, SaveSettings,
/// SavePrintSettings, SaveToolbarSettings, SaveHtmlSettings), and then what `more` writes
/// (when given), in one write of the settings file: the file ends as after the saves one after
/// the other. True when it was written; a failure is reported once.
bool SaveAllSettings(const std::function<void(TIniFile &)> &more = {});

/// Hands Dateien/Ausgaben, Dateien/Familien and Dateien/UseWzhfileDir to the
/// folder presets of the file dialogs (GetOutputFolder, GetSaveFolder). The load
/// does it; a dialog that changes these settings calls it afterwards.
void ApplyFolderPresets();

/// Empties the texts kept per open file: margins and list font of Settings(), and
/// through SettingsLinks().resetPerFileTexts the texts outside the settings.
void ResetPerFileTexts();

/// Puts the nine event symbols and name words back to their defaults, the two
/// language-dependent ones from the current language (after a language switch).
void ResetTextBlockTexts();
/// The texts of the current language that settings take as their defaults (the blessing
/// symbol, the birth-name tag, the chart title), taken before a language switch.
struct TLanguageDefaults {
    QString Blessed;
    QString BirthNameTag;
    QString ChartTitle;
};
TLanguageDefaults CurrentLanguageDefaults();
/// After a language switch: settings that still hold the old language's default texts take
/// the new language's; what the user set stays.
void FollowLanguageInDefaults(const TLanguageDefaults &old);

/// The questions whose do-not-ask-again answer is written the moment it is given;
/// each is the key of the same name, in section Allgemein unless noted.
enum class TShowAgainFlag {
    CloseDialogWarning, ///< InternetSearch/CloseDialogWarning
    Info,               ///< Dateien/Info
    ShowCsvWarning,
    ChangePlaceQuestion,
    AskNewPersonChange,
    PlausiBeiEingabe,
    ShowGedcomReport,
    NewPersonInfo,
    EndOfSortInfo,
    RemovableDrivePicCopy,
    AskCopyToMediaDir,
    HTMLPrivacyPolicyMessage,
    ShowUserdefinedEventMessage,
    ShowClipboardText,
};

/// The flag's value in memory.
bool ShowAgain(TShowAgainFlag flag);
/// Sets the flag in memory and writes its one key to the settings file at once
/// (WriteIniInteger: a failed write is dropped; the next bulk save writes it again).
void StoreShowAgainAnswer(TShowAgainFlag flag, bool showAgain);
/// Section and key of a flag, for example "Dateien" and "Info".
QByteArray ShowAgainSection(TShowAgainFlag flag);
QByteArray ShowAgainKey(TShowAgainFlag flag);

/// Reads the placement of a chart background picture (section "Tafel" of the
/// picture's own INI file); each value is left as it is when its key is missing.
void ReadChartBackgroundPlacement(const QString &iniPath, bool &proportional, bool &behindChart,
                                  bool &cutOff);

/// The settings a fresh installation has in the given environment: the defaults
/// of every key, the language-dependent ones in the current language.
TSettings DefaultSettings(const TSettingsEnvironment &environment);

/// The default margin text: "2", the decimal separator, "54".
QString DefaultMarginText(QChar decimalSeparator);

/// The main window's placement from Position/Status and Position/Pos ("left top
/// right bottom"; empty: centred with 100 pixels to spare on each side), moved
/// onto the desktop, right and bottom at least 600 and 400 and at most the desktop's.
TWindowPlacement WindowPlacementFromSettings(int status, const QByteArray &pos, QSize screen, QSize desktop);
