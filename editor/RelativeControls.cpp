/*
 * Builds the lists, buttons and status boxes of the relatives pages and implements an edit that is
 * clicked rather than typed in. The Make functions return widgets owned by the given parent, ready
 * for the caller to connect. A status box carries a second value beside its current index, written
 * by SetStatus and read by StatusMemory, so that a user's change can be told from the value it was
 * filled with.
 */
#include "editor/RelativeControls.h"

#include "foundation/ui/ExtendedListBox.h"
#include "foundation/ui/TypingFocus.h"
#include "localisation/LangTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

TTntExtendedListBox *MakeRelativesList(QWidget *parent, const QString &name)
{
    auto *list = new TTntExtendedListBox(parent);
    list->setObjectName(name);
    list->SetButtonText(QStringLiteral("→"));
    list->SetButtonWidth(32);
    list->SetOnButtonGetHintText(
        [](TTntExtendedListBox *, int, const QVariant &) { return GetLangText("RelativeGoToHint"); });
    list->SetOnListGetHintText([](TTntExtendedListBox *sender, int index, const QVariant &) {
        const QListWidgetItem *item = sender->item(index);
        return item ? item->toolTip() : QString();
    });
    // A click on the row's button is sent on as a double click, so a single handler for
    // itemDoubleClicked serves both ways of going to the person.
    QObject::connect(list, &QListWidget::itemClicked, list, [list](QListWidgetItem *item) {
        if (list->IsOnButton() && list->GetButtonOrientation() != boNone)
            emit list->itemDoubleClicked(item);
    });
    return list;
}

TClickEdit::TClickEdit(QWidget *parent, std::function<void()> onClick)
    : QLineEdit(parent), m_onClick(std::move(onClick))
{
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    SetAnswersTyping(this);
}

void TClickEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && m_onClick)
        m_onClick();
}

void TClickEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The Enter key of the number pad carries KeypadModifier, which is masked out here; with
    // Shift, Ctrl or Alt the key isn't plain and goes on to the checks below.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (isEnabled() && m_onClick)
            m_onClick();
        // The key ends here even when no handler ran; QLineEdit would pass Return on to the
        // parent, where a dialog presses its default button.
        return;
    }
    if (IsTypingKey(event)) {
        QApplication::beep();
        const QString hint = toolTip().isEmpty() ? placeholderText() : toolTip();
        // The point (0, height()) is the lower left corner, so the hint opens just below the edit.
        QToolTip::showText(mapToGlobal(QPoint(0, height())), hint, this);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TClickEdit::enterEvent(QEnterEvent *event)
{
    // Starts from the current font and changes the underline alone, so a bold or resized font
    // survives; leaveEvent does the same in reverse.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QLineEdit::enterEvent(event);
}

void TClickEdit::leaveEvent(QEvent *event)
{
    QFont plain = font();
    plain.setUnderline(false);
    setFont(plain);
    QLineEdit::leaveEvent(event);
}

QToolButton *MakeListButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    // A click on the button leaves the keyboard focus where it was, for instance in the list
    // beside it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QHBoxLayout *ListWithButtons(QWidget *list, const QList<QToolButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addWidget(list, 1);
    auto *column = new QVBoxLayout;
    for (QToolButton *b : buttons)
        column->addWidget(b);
    // The stretch takes up the spare height and so keeps the buttons together at the top.
    column->addStretch(1);
    row->addLayout(column);
    return row;
}

QComboBox *MakeStatusList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems({QStringLiteral("leiblich"), QStringLiteral("adoptiert"), QStringLiteral("Stiefkind"),
                    QStringLiteral("Pflegekind"), QStringLiteral("verwandt"), QStringLiteral("Vormund"),
                    QStringLiteral("gesiegelt"), QStringLiteral("unbekannt")});
    list->setMaxVisibleItems(20);
    list->setCurrentIndex(-1);
    list->setProperty("memory", -1);
    return list;
}

// After SetStatus(list, true, 1) and a user's choice of row 3, currentIndex() is 3 and this still
// gives 1. A box that never had the property would give 0, the same as the first status, so use it
// only on boxes from MakeStatusList.
int StatusMemory(const QComboBox *list)
{
    return list->property("memory").toInt();
}

// A disabled box shows nothing and remembers -1, whatever index is passed.
void SetStatus(QComboBox *list, bool enabled, int index)
{
    list->setEnabled(enabled);
    list->setCurrentIndex(enabled ? index : -1);
    list->setProperty("memory", enabled ? index : -1);
}
