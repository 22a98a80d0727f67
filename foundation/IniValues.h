// Single settings read and written outside the bulk load and saves: each call
// opens the product settings file, touches one value and (for a write) saves it.
#pragma once

#include <QByteArray>

/// Stores the integer and saves the settings file; errors are swallowed.
void WriteIniInteger(const QByteArray &section, const QByteArray &key, int value);
/// Stores the 8-bit text and saves the settings file; errors are swallowed.
void WriteIniString(const QByteArray &section, const QByteArray &key, const QByteArray &value);
/// The stored text, or the default when the key is missing; an empty text when
/// the settings file exists but cannot be read.
QByteArray ReadIniString(const QByteArray &section, const QByteArray &key, const QByteArray &def);
/// The stored integer (decimal, or hexadecimal after "0x"), or the default when
/// the key is missing or not a number; 0 when the settings file cannot be read.
int ReadIniInteger(const QByteArray &section, const QByteArray &key, int def);

/// The splash switch Allgemein/ShowSplash (default on), as last read.
bool ShowSplashFlag();
/// Reads Allgemein/ShowSplash, keeps it as the splash flag and returns it.
bool ReadShowSplash();
/// Stores Allgemein/ShowSplash; the splash flag itself does not change.
void WriteShowSplash(bool show);

/// Bits per pixel of the primary screen (24 when there is none).
int GetScreenColorDepth();
/// Vertical pixels per logical inch of the primary screen (96 when there is none).
int GetScreenDpiY();
