// Keeps what the user types in the fields: icon buttons beside the fields stay out of the Tab
// order, and a printable key that reaches a button goes on to the next text field.
#pragma once

#include <initializer_list>

class QKeyEvent;
class QWidget;

/// Takes the icon-only tool buttons below root out of the Tab order; they stay clickable and
/// keep their shortcuts.
void KeepIconButtonsOutOfTabOrder(QWidget *root);
/// Tab leaves every text memo below root for the next stop, as it leaves a line edit; a memo
/// takes no tab characters, and keys typed where Tab went from it are not handed back into it.
void LetTabLeaveMemos(QWidget *root);
/// Tab goes through the widgets in the order listed.
void SetTabOrderChain(std::initializer_list<QWidget *> widgets);
/// True for a field the user types text into (a line edit, a text memo, an editable combo box,
/// a spin box), enabled, shown and not read-only.
bool TakesTypedText(const QWidget *widget);
/// True for a widget that uses letters of its own: lists and trees, plain combo boxes search with
/// them.
bool SearchesByKeys(const QWidget *widget);
/// True for a key that types a character: printable, without Ctrl, Alt or Meta (shortcuts and
/// mnemonics).
bool IsTypingKey(const QKeyEvent *event);
/// Gives the field the focus (an editable combo box: its line edit) and delivers a copy of the
/// key there, as if it had been typed into it.
void DeliverKeyTo(QWidget *field, const QKeyEvent *event);
/// Marks a field that shows a choice made elsewhere and answers keys itself (a read-only name
/// field whose Return starts the choice): typing there is not passed on to the next field.
void SetAnswersTyping(QWidget *field);
/// A printable key on the window's focus widget that takes no text and does not search (a
/// button, a tab bar, a read-only field): the focus moves on to the next text field of the window
/// in the Tab order and the key is delivered there (not to a memo Tab has just left for the
/// widget); with no such field the key is refused with a beep. True when the key was handled so, which the caller then swallows; false for any other
/// key or widget.
bool PassTypingOnToNextField(QWidget *focus, const QKeyEvent *event);
