/*
 * Keeps a list of radio buttons whose place in the list equals their id in an exclusive button
 * group, so an entry's index and the group's checked id are the same number. Entries are appended
 * and removed only at the end, which keeps the two in step. A switch of choice comes back through
 * the group's signals and is passed on as ItemIndexChanged, with Click added for a click. Changes
 * to entries or columns end in Relayout, which places the buttons again.
 */
#include "foundation/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget *parent) : TRadioGroup(QString(), parent) {}

TRadioGroup::TRadioGroup(const QString &caption, QWidget *parent) : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    // A switch toggles two buttons, one off and one on. Only the one going on is reported, so
    // listeners hear a single change.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit ItemIndexChanged(id);
    });
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { emit Click(); });
}

QStringList TRadioGroup::GetItems() const
{
    QStringList items;
    for (const QRadioButton *button : m_buttons)
        items.append(button->text());
    return items;
}

void TRadioGroup::SetItems(const QStringList &items)
{
    const int chosen = GetItemIndex();
    while (m_buttons.size() > items.size()) {
        QRadioButton *button = m_buttons.takeLast();
        m_group->removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i < m_buttons.size())
            m_buttons[i]->setText(items[i]);
        else
            AddItem(items[i]);
    }
    if (chosen >= items.size())
        SetItemIndex(-1);
    Relayout();
}

QString TRadioGroup::ItemText(int index) const
{
    const QRadioButton *button = m_buttons.value(index);
    return button ? button->text() : QString();
}

void TRadioGroup::SetItemText(int index, const QString &text)
{
    if (QRadioButton *button = m_buttons.value(index))
        button->setText(text);
}

void TRadioGroup::AddItem(const QString &text)
{
    auto *button = new QRadioButton(text, this);
    m_group->addButton(button, int(m_buttons.size()));
    m_buttons.append(button);
    Relayout();
}

int TRadioGroup::GetItemIndex() const
{
    return m_group->checkedId();
}

// An index outside the list finds no button and clears the choice, just as -1 does.
void TRadioGroup::SetItemIndex(int index)
{
    if (index == GetItemIndex())
        return;
    if (QRadioButton *button = m_buttons.value(index)) {
        button->setChecked(true);
        return;
    }
    // No entry chosen: an exclusive group keeps one button checked, so lift that for a moment.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        // The toggle handler ignores buttons going off, so the change to -1 is announced here.
        emit ItemIndexChanged(-1);
    }
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    Relayout();
}

void TRadioGroup::Relayout()
{
    for (QRadioButton *button : m_buttons)
        m_layout->removeWidget(button);
    const int count = int(m_buttons.size());
    // Rounds up and fills column by column: 7 entries in 3 columns give 3 rows, and index 5 lands
    // in row 2, column 1.
    const int rows = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(m_buttons[i], rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
}
