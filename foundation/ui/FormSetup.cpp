/*
 * Gives a finished window the desktop's menu font and then hands it to the installed translator.
 * PrepareForm is the entry point: it sets the window's own font, carries the family down the tree
 * of child widgets and calls the translator last, so that the translator meets the final fonts.
 */
#include "foundation/ui/FormSetup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

namespace
{

TFormTranslator &translator()
{
    static TFormTranslator t;
    return t;
}

bool takesFontName(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QGroupBox *>(w) || qobject_cast<const QToolBar *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w);
}

void setFamily(QWidget *w, const QString &fontName)
{
    // Setting a font, even an equal one, makes it the control's own; skipping it lets the control
    // go on inheriting from its parent.
    if (w->font().family() == fontName)
        return;
    QFont font = w->font();
    font.setFamily(fontName);
    w->setFont(font);
}

void applyToChildren(QObject *parent, const QString &fontName)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Child windows such as dialogs are left out with everything inside them.
        if (!w || w->isWindow())
            continue;
        if (!w->objectName().isEmpty() && takesFontName(w)) {
            setFamily(w, fontName);
            // A header without an object name would fail the test above, so it follows its view.
            if (qobject_cast<QAbstractItemView *>(w)) {
                for (QHeaderView *header :
                     w->findChildren<QHeaderView *>(QString(), Qt::FindDirectChildrenOnly))
                    setFamily(header, fontName);
            }
        }
        // Runs for unnamed containers too, so named controls inside them are still reached.
        applyToChildren(w, fontName);
    }
}

} // namespace

void SetSystemFont(QFont &font)
{
    const QFont menuFont = QApplication::font("QMenu");
    font.setFamily(menuFont.family());
    // A QFont is sized either in points or in pixels and reports -1 for the other, so the unit in
    // use is copied.
    if (menuFont.pointSizeF() > 0)
        font.setPointSizeF(menuFont.pointSizeF());
    else if (menuFont.pixelSize() > 0)
        font.setPixelSize(menuFont.pixelSize());
    font.setWeight(menuFont.weight());
    font.setItalic(menuFont.italic());
}

void ApplyFontNameToControls(QWidget *form, const QString &fontName)
{
    if (!form || fontName.isEmpty())
        return;
    setFamily(form, fontName);
    applyToChildren(form, fontName);
}

void ApplySystemFont(QWidget *form)
{
    if (!form)
        return;
    // Starting from the form's font keeps attributes that SetSystemFont does not touch, such as
    // underline.
    QFont font = form->font();
    SetSystemFont(font);
    form->setFont(font);
    ApplyFontNameToControls(form, font.family());
}

TFormTranslator SetFormTranslator(TFormTranslator newTranslator)
{
    TFormTranslator previous = std::move(translator());
    translator() = std::move(newTranslator);
    return previous;
}

void PrepareForm(QWidget *form)
{
    if (!form)
        return;
    ApplySystemFont(form);
    if (translator())
        translator()(form);
}
