// What the settings store needs to know of the system (folders, screen, locale)
// and of the windows above it (main window placement, list preview). The system
// values are looked up afresh unless a test sets its own.
#pragma once

#include <QChar>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "localisation/SettingsGeneral.h"

/// System facts that defaults and repairs of the settings depend on.
struct TSettingsEnvironment {
    QString programFolder;   ///< folder of the running program
    QString shippedFolder;   ///< folder of the files shipped with it; empty: programFolder
    QString documentsFolder; ///< the user's documents folder; may be empty
    QString picturesFolder;  ///< the user's pictures folder; may be empty
    bool portable = false;   ///< the program runs in the portable layout
    QChar decimalSeparator = QLatin1Char('.');
    QString menuFontName;               ///< the system's menu font
    QSize screenSize;                   ///< the primary screen
    QSize desktopSize;                  ///< all monitors together
    bool exifOrientationDefault = true; ///< default of Allgemein/ExifAdjustOrientation
};

/// The environment in force: the one a test set, else the system's.
TSettingsEnvironment CurrentSettingsEnvironment();

/// The system's environment (folders from the settings-file location, screen
/// from the primary screen when a GUI application runs, else 1024 x 768).
TSettingsEnvironment SystemSettingsEnvironment();

/// Puts an environment in force in place of the system's; nullopt restores it.
void SetSettingsEnvironment(std::optional<TSettingsEnvironment> environment);

/// Hooks through which the windows above the settings store hand over state that
/// lives in them. A hook left empty falls back as its comment says.
struct TSettingsLinks {
    /// The main window's current placement; nullopt (or no hook) leaves the
    /// Position keys in the file as they are.
    std::function<std::optional<TWindowPlacement>()> mainWindowPlacement;
    /// Whether the list print preview shows the margins; no hook: Druck.ShowMargins.
    std::function<bool()> listPreviewShowMargins;
    /// Clears the texts held per open file outside the settings (Tiny Tafel header
    /// texts, the submitter of the database); called by ResetPerFileTexts.
    std::function<void()> resetPerFileTexts;
};

/// The process-wide hooks; the main window fills them when it is created.
TSettingsLinks &SettingsLinks();
