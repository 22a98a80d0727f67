// The check-list choice: a list of ticked or unticked items, as designed the persons for
// which personal sheets are written (all persons, or the persons of the person group),
// and reused by the list dialog to choose birth names, places and event kinds. The list
// is a model over the items, so a list of all persons of a large file stays quick.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

#include <vector>

class QLabel;
class QGroupBox;
class QListView;
class QPushButton;
class TPerson;

/// The items of the check list: text, person (null when not a person) and tick.
class TCheckListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    struct TItem {
        QString text;
        TPerson *person = nullptr;
        bool checked = true;
    };

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void SetItems(std::vector<TItem> items);
    const std::vector<TItem> &Items() const { return m_items; }
    void SetAllChecked(bool checked);
    void SetChecked(int row, bool checked);
    /// Row of the first item with the text, -1 when none.
    int RowOf(const QString &text) const;
    int CountChecked() const { return m_checkedCount; }

signals:
    void CheckChanged();

private:
    std::vector<TItem> m_items;
    QHash<QString, int> m_rows;
    int m_checkedCount = 0;
};

class TPersonenAuswahlForm2 : public TTntForm
{
    Q_OBJECT
public:
    explicit TPersonenAuswahlForm2(QWidget *parent = nullptr);

    QLabel *Treffer = nullptr;
    QLabel *_PersonCount = nullptr;
    QGroupBox *Person = nullptr;
    QListView *LBPersonen = nullptr;
    QPushButton *MarkAlle = nullptr;
    QPushButton *MarkKeine = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    TCheckListModel &Model() { return *m_model; }
    /// Fills the list with the persons of the person group, or all persons when it is empty; all ticked.
    void Fill();
    /// Fills the list with plain texts (no persons), all ticked.
    void FillTexts(const QStringList &texts);
    void CheckAll();
    void UncheckAll();
    int CountChecked() const;
    /// The ticked texts joined by TAB; empty when every item is ticked.
    QString GetCheckedText() const;
    /// The same with the value a "text=value" list holds for each ticked text.
    QString GetCheckedValues(const QStringList &nameValues) const;
    /// Ticks the items named in the TAB-separated text (all when it is empty).
    void SetCheckedFromText(const QString &selection);
    /// The same for a text of language keys, compared by their language texts.
    void SetCheckedFromKeys(const QString &selection);
    /// Shows the dialog with the captions for this call and restores the designed ones.
    int ShowWithCaptions(const QString &caption, const QString &groupCaption, const QString &countCaption);
    /// The persons ticked, in list order.
    std::vector<TPerson *> CheckedPersons() const;

    void OKClick();
    void LBPersonenClickCheck();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setChecked(const QString &selection, bool keys);
    TCheckListModel *m_model = nullptr;
};

/// The program's check-list choice, made on first use.
TPersonenAuswahlForm2 &PersonenAuswahlForm2();
