// What every window does when it has been built: take the system font, then get
// the texts of the language the program shows. The language part is installed
// by the form translation, which lives above this folder.
#pragma once

#include <functional>

class QFont;
class QString;
class QWidget;

/// Gives the font the desktop's menu font (family, size and style).
void SetSystemFont(QFont &font);
/// Sets the font family on the window and on every named control inside it
/// (names beginning with "_" included); sizes and styles stay as designed.
void ApplyFontNameToControls(QWidget *form, const QString &fontName);
/// The system font for a window: SetSystemFont on its font, then
/// ApplyFontNameToControls with that font's family.
void ApplySystemFont(QWidget *form);

/// Puts a freshly built window into the language shown now.
using TFormTranslator = std::function<void(QWidget *form)>;
/// Installs the translator that PrepareForm calls; returns the one before.
TFormTranslator SetFormTranslator(TFormTranslator translator);

/// Called at the end of every window's constructor, when all its controls exist:
/// ApplySystemFont, then the installed translator (none before the language has
/// been set up at start-up: the window keeps its German design texts until then).
void PrepareForm(QWidget *form);
