// The list of persons of the go-to and the person-choice dialogs: a model over the persons
// with their row texts made once per fill (so that a list of 100,000 persons scrolls and
// fills quickly), and the type-ahead edit above it that selects the row of a typed name.
//
// The model points at persons of the open family; its owner empties it (Clear) whenever a
// person leaves the file or the file is closed.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <vector>

class QListView;
class TLookupEdit;
class TPerson;

class TPersonListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    /// Every person of the chain in chain order (partner null), or the partners of the person's
    /// families in family order. Names show the birth name.
    void Fill(TPerson *partnersOf);
    void Clear();
    TPerson *PersonAt(int row) const;
    /// The full name, surname first, of the row (the type-ahead entry).
    const QStringList &NameList() const { return m_names; }
    QStringList *NameListForCompletion() { return &m_names; }
    /// The first row whose name equals the text without regard to case; -1 when none.
    int IndexOfName(const QString &text) const;
    /// The longest row text (by characters), used to widen the dialog.
    QString LongestRowText() const;
    /// The language texts the rows were made with (`LanguageGeneration`).
    quint64 RowsLanguage() const { return m_rowsLanguage; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    quint64 m_rowsLanguage = 0;
    std::vector<TPerson *> m_persons;
    QStringList m_names;
    QStringList m_rows;
    QHash<QString, int> m_firstRowOfName; // lower-cased name -> first row
};

/// Binds the type-ahead edit and the list view of a dialog: typing selects the row of an
/// equal name, the arrow keys in the edit walk the rows, a click puts the row's name into
/// the edit.
class TPersonPickList : public QObject
{
    Q_OBJECT
public:
    TPersonPickList(TLookupEdit *edit, QListView *list, QObject *parent);
    TPersonListModel &Model() { return *m_model; }
    /// Fills the list (see TPersonListModel::Fill) and gives the edit its completion list.
    void Fill(TPerson *partnersOf);
    void Clear();
    bool IsEmpty() const { return m_model->rowCount() == 0; }
    /// Empty, or its rows are in the words of another language than the one shown.
    bool NeedsFilling() const;
    /// The selected row's person; null when no row is selected.
    TPerson *SelectedPerson() const;
    /// The selected row's person for the dialog's OK. Without one it says why (nothing
    /// typed, or a name of nobody), puts the focus into the edit and gives null.
    TPerson *ChosenPersonOrSayWhy() const;
    /// Fills the list with the wait cursor showing (see Fill).
    void FillWaiting(TPerson *partnersOf);
    int SelectedRow() const;
    void SelectRow(int row, bool toTop);

    void LEPersonChange();
    /// Up and down arrows of the edit; true when the key was one of them (always consumed).
    bool LEPersonKeyDown(int key);
    void LBPersonenClick(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLookupEdit *m_edit;
    QListView *m_list;
    TPersonListModel *m_model;
    bool m_settingText = false;
};
