// Puts the texts of a language file into a window: caption, control texts, tool
// tips, list entries, column titles, tab captions, menu entries, group boxes and
// file-dialog filters, found by the controls' object names.
//
// How Qt controls take their texts (section = the window's object name; "main" =
// the key of the control's name alone):
//   QAction, QMenu, QAbstractButton, QLabel, QGroupBox (its Caption property when
//   it has one, else its title), QDockWidget: main text;
//   a page of a QTabWidget: its tab caption from main;
//   TRadioGroup: title from main, entries from name.n ("put or added");
//   QListWidget: entries from name.n ("put or added");
//   QComboBox: entries from name.n ("replaced", the chosen entry kept);
//   QTreeWidget without a visible header (a tree): node n in tree order from name.n
//   ("set or added"); with a visible header, and QTableWidget (a list view): the
//   caption of each existing column n from name.n;
//   other QTreeView / QTableView (a virtual tree): header column n from
//   name.n.Text and its tool tip from name.n.Hint (through the model's setHeaderData);
//   QPlainTextEdit / QTextEdit: plain text from main;
//   TTntTips: Caption, Headline, Startinfo, Next, Close from name.Caption ...,
//   its tips from name.n ("replaced");
//   QFileDialog: title from main, name filters from name.Filter ("text|*.ext|...").
//   Every named widget that is not a window, and every action, takes its tool tip
//   from name.Hint.
// Controls whose name is empty (or one of Qt's own "qt_..." names) are not
// translated, but the controls inside them are; a control whose name begins with "_" holds data: neither it nor anything
// inside it is touched. Other windows inside a window are windows of their own.
//
// Defaults: a text missing in the language file and in its fallback file shows
// the German design text, recorded the first time the window is translated, so
// switching back to German always restores the design; only a text that the
// program itself put into a control after the last translation stays as it is.
// A list without any entry in either file gets its design entries back, and a
// list's entries come whole from one file.
#pragma once

#include <QString>

class QObject;
class QWidget;
class TIniFile;
class TLangFilePair;

/// Translates the controls inside `component` (the window itself at the top),
/// reading from the window's section of `file`, else of `fallbackFile`.
void TranslateComponents(const TIniFile *file, const TIniFile *fallbackFile, QWidget *form,
                         QObject *component);

/// The window's caption ("$CAPTION", only when the design caption is not empty)
/// and all its controls, from the given files.
void TranslateFormWith(const TLangFilePair &files, QWidget *form);

/// Translates a window into the language the windows are shown in now; nothing
/// before the language has been set up (the window keeps its design texts).
/// PrepareForm calls it for every window built after start-up.
void TranslateForm(QWidget *form);
