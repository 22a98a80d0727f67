// Choosing the user-interface language: the language menu built from the
// language files found, the start-up step, and the switch at run time, which
// retranslates every window, loads the message texts, picks the help of the
// language and runs the registered switch steps (LanguageSwitchSteps.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

/// The start-up step, run once when the main window is first shown: reads the
/// language name and id from the settings (Allgemein/LangName, Allgemein/LangID),
/// builds the language menu, switches to that language, makes windows built
/// later come up translated, and fills the month names of the start language.
void InitLanguage(QMenu *languageMenu, std::function<void(int index)> onClick = {});

/// Fills the menu with one checkable entry per language file (captions from the
/// files' "General" section) and checks the current language's entry, choosing
/// and setting another language when the current one has no file. A click on an
/// entry calls `onClick` with its index, or LanguageClick when none is given.
void BuildLanguageMenu(QMenu *languageMenu, std::function<void(int index)> onClick = {});

/// The file titles of the menu's languages and, parallel to them, their
/// "LangID" texts; the menu entry of an index (null when out of range).
QStringList LanguageMenuFiles();
QStringList LanguageMenuIds();
QAction *LanguageMenuItem(int index);

/// A click on a language entry: nothing when that language is the current one;
/// otherwise checks the entry, makes it the current language (name and id) and
/// switches to it. True when it switched.
bool LanguageClick(int index);

/// Translates the whole user interface into the language; false, and nothing
/// changed, when its language file does not exist. Runs the "before" parts of
/// the switch steps, translates every window, loads the message texts, names
/// the shortcut keys, chooses the help of the language, tells the windows
/// (QEvent::LanguageChange) and runs the "after" parts of the steps.
bool SwitchLanguage(const QString &langName);

/// The windows a switch translates: every top-level window with a name and
/// controls of its own whose class holds texts (IsTranslatableFormClass).
QList<QWidget *> TranslatableForms();
