// Which buttons of the main tool bar are shown: one character per button, read
// through the four generations of the stored key (each older value fills the
// default of the newer one, so buttons added later start in their place).
#pragma once
#include <QByteArray>
#include <functional>

/// Reads a stored key of section "Allgemein" with a default.
using TIniTextReader = std::function<QByteArray(const QByteArray &key, const QByteArray &def)>;

/// The visibility text for `buttonCount` buttons: "1" shown, anything else hidden.
QByteArray BuildToolbarButtonVisibility(int buttonCount, const TIniTextReader &read);
/// The same from the settings file.
QByteArray ReadToolbarButtonVisibility(int buttonCount);
