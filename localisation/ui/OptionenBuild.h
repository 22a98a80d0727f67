// Building blocks of the options dialog's pages: named controls with their German design
// texts, laid out in rows.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/CheckGroupBox.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

#include <optional>

class QScrollArea;

#include "foundation/ColorUtils.h"

/// The colour and font choices through the installed choosers (else the dialogs).
std::optional<QColor> ChooseColor(QWidget *owner, const QColor &initial);
std::optional<QFont> ChooseFont(QWidget *owner, const QFont &initial);
/// Lets only the digits 0 to 9 be typed into the edit (pasting is not filtered).
void MakeNumberEdit(QLineEdit *edit);
/// A scroll box filling the rest of an options page (recorded in `boxes`, returned in `out`
/// when given); returns the widget that takes the page's controls.
QWidget *OptionenScrollBox(QWidget *page, const char *name, QList<QScrollArea *> &boxes,
                           QScrollArea **out = nullptr);
/// The 40 x 14 swatch of a colour: a black frame around the colour on a transparent ground.
QPixmap ColorSwatch(TWinColor color);

namespace optbuild
{

template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

inline QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    return named(new QCheckBox(text, parent), name);
}

inline QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    return named(new QRadioButton(text, parent), name);
}

inline QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return named(new QPushButton(text, parent), name);
}

inline QLineEdit *edit(QWidget *parent, const char *name)
{
    return named(new QLineEdit(parent), name);
}

inline QSpinBox *spin(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setMinimumWidth(64);
    return box;
}

inline QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    return named(new QGroupBox(title, parent), name);
}

inline TCheckGroupBox *checkGroup(QWidget *parent, const char *name, const QString &caption)
{
    return named(new TCheckGroupBox(caption, parent), name);
}

/// A button that shows a colour swatch.
inline QToolButton *swatchButton(QWidget *parent, const char *name)
{
    auto *b = named(new QToolButton(parent), name);
    b->setIconSize(QSize(40, 14));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}

/// A horizontal row of widgets (nullptr: stretch) added to a box layout.
inline QHBoxLayout *row(QBoxLayout *into, std::initializer_list<QWidget *> widgets, bool stretchAtEnd = true)
{
    auto *r = new QHBoxLayout;
    for (QWidget *w : widgets) {
        if (w)
            r->addWidget(w);
        else
            r->addStretch(1);
    }
    if (stretchAtEnd)
        r->addStretch(1);
    into->addLayout(r);
    return r;
}

} // namespace optbuild
