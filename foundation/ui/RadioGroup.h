// A framed group of radio buttons made from a list of texts: the caption is the
// frame's title, the chosen entry is an index. The buttons are the group's own
// (they carry no names), so the form translation treats the texts as its items.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ GetItems WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ GetItemIndex WRITE SetItemIndex NOTIFY ItemIndexChanged)
    Q_PROPERTY(int Columns READ GetColumns WRITE SetColumns)
public:
    explicit TRadioGroup(QWidget *parent = nullptr);
    explicit TRadioGroup(const QString &caption, QWidget *parent = nullptr);

    QStringList GetItems() const;
    /// Replaces the entries; the chosen index stays when it is still valid, else none.
    void SetItems(const QStringList &items);
    int Count() const { return int(m_buttons.size()); }
    QString ItemText(int index) const;
    /// Changes the text of an existing entry.
    void SetItemText(int index, const QString &text);
    void AddItem(const QString &text);

    /// The chosen entry, -1 when none.
    int GetItemIndex() const;
    void SetItemIndex(int index);

    int GetColumns() const { return m_columns; }
    /// Entries are laid out top to bottom in this many columns (at least 1).
    void SetColumns(int columns);

    QRadioButton *Button(int index) const { return m_buttons.value(index); }

signals:
    /// The chosen entry changed, by the user or by the program.
    void ItemIndexChanged(int index);
    /// The user chose an entry.
    void Click();

private:
    void Relayout();

    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
    QGridLayout *m_layout = nullptr;
    int m_columns = 1;
};
