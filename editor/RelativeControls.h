// Small controls of the editor's relatives pages: a read-only edit that answers a click, the
// flat image buttons beside the lists, and the status lists of parent pairs.
#pragma once

#include "foundation/ui/ExtendedListBox.h"

#include <QLineEdit>
#include <QToolButton>

#include <functional>

class QComboBox;
class QHBoxLayout;

/// A read-only edit showing a relative's name, chosen, not typed: a click, Return or Space runs
/// the handler; a typed letter is answered with the field's hint (or its placeholder, which says
/// how to choose) and a beep. The name is underlined while the mouse is over it.
class TClickEdit : public QLineEdit
{
public:
    TClickEdit(QWidget *parent, std::function<void()> onClick);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> m_onClick;
};

/// A list of relatives or associates: tall rows in alternating colours, on each row a button
/// that goes to the row's person as a double click on the row does, and the row's tooltip as
/// its hint.
TTntExtendedListBox *MakeRelativesList(QWidget *parent, const QString &name);

/// A small flat button with a text glyph ("+", "−", "▲", "▼").
QToolButton *MakeListButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint);
/// A row of the list (stretched) and, beside it, its buttons from the top down.
QHBoxLayout *ListWithButtons(QWidget *list, const QList<QToolButton *> &buttons);
/// A drop-down list of the eight parent statuses (no free text).
QComboBox *MakeStatusList(QWidget *parent, const char *name);
/// The status the list showed when it was filled (its memory of the stored value).
int StatusMemory(const QComboBox *list);
void SetStatus(QComboBox *list, bool enabled, int index);
