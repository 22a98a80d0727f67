#include "editor/PersonPickList.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>

void TPersonListModel::Fill(TPerson *partnersOf)
{
    beginResetModel();
    m_rowsLanguage = LanguageGeneration();
    m_persons.clear();
    m_names.clear();
    m_rows.clear();
    m_firstRowOfName.clear();
    if (partnersOf) {
        for (int i = 0; i < partnersOf->GetFamilyCount(); ++i) {
            if (TPerson *partner = partnersOf->GetPartner(i))
                m_persons.push_back(partner);
        }
    } else {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            m_persons.push_back(p);
    }
    // Names show the birth name while the list is built.
    int &familyNameMode = Settings().Textbausteine.FamilyNameMode;
    const int keptMode = familyNameMode;
    familyNameMode = 0;
    const QString child = GetLangText("Child");
    const QString children = GetLangText("Children");
    m_names.reserve(qsizetype(m_persons.size()));
    m_rows.reserve(qsizetype(m_persons.size()));
    m_firstRowOfName.reserve(qsizetype(m_persons.size()));
    for (TPerson *person : m_persons) {
        const QString name = person->GetFullNameSurnameFirst();
        m_firstRowOfName.insert(name.toLower(), int(m_names.size())); // replaced below by the first
        m_names.append(name);
        // A row is measured and drawn: a name of megabytes shows as much as a row can hold.
        m_rows.append(CutLongLines(PersonListEntryText(person, name, child, children)));
    }
    // The first row of each name wins: walk backwards so earlier rows overwrite later ones.
    for (int row = int(m_names.size()) - 1; row >= 0; --row)
        m_firstRowOfName.insert(m_names[row].toLower(), row);
    familyNameMode = keptMode;
    endResetModel();
}

void TPersonListModel::Clear()
{
    beginResetModel();
    m_persons.clear();
    m_names.clear();
    m_rows.clear();
    m_firstRowOfName.clear();
    endResetModel();
}

TPerson *TPersonListModel::PersonAt(int row) const
{
    return row >= 0 && row < int(m_persons.size()) ? m_persons[size_t(row)] : nullptr;
}

int TPersonListModel::IndexOfName(const QString &text) const
{
    return m_firstRowOfName.value(text.toLower(), -1);
}

QString TPersonListModel::LongestRowText() const
{
    QString longest;
    for (const QString &row : m_rows) {
        if (row.size() > longest.size())
            longest = row;
    }
    return longest;
}

int TPersonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TPersonListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    return m_rows[index.row()];
}

// ---- edit and list together ----------------------------------------------------------------

TPersonPickList::TPersonPickList(TLookupEdit *edit, QListView *list, QObject *parent)
    : QObject(parent), m_edit(edit), m_list(list), m_model(new TPersonListModel(this))
{
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_edit->SetSorted(false);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (!m_settingText)
            LEPersonChange();
    });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { LBPersonenClick(index.row()); });
    m_edit->installEventFilter(this);
}

void TPersonPickList::Fill(TPerson *partnersOf)
{
    m_edit->SetStringList(nullptr);
    m_model->Fill(partnersOf);
    m_edit->SetStringList(m_model->NameListForCompletion());
}

bool TPersonPickList::NeedsFilling() const
{
    return IsEmpty() || m_model->RowsLanguage() != LanguageGeneration();
}

void TPersonPickList::Clear()
{
    m_edit->SetStringList(nullptr);
    m_model->Clear();
    m_settingText = true;
    m_edit->clear();
    m_settingText = false;
}

int TPersonPickList::SelectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

TPerson *TPersonPickList::SelectedPerson() const
{
    return m_model->PersonAt(SelectedRow());
}

TPerson *TPersonPickList::ChosenPersonOrSayWhy() const
{
    if (TPerson *person = SelectedPerson())
        return person;
    ShowAppMessageBox(GetLangText(m_edit->text().isEmpty() ? "NoPersonChoosen" : "PersonIsUnknown"), MB_OK);
    m_edit->setFocus();
    return nullptr;
}

void TPersonPickList::FillWaiting(TPerson *partnersOf)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Clear();
    Fill(partnersOf);
    QApplication::restoreOverrideCursor();
}

void TPersonPickList::SelectRow(int row, bool toTop)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index, toTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void TPersonPickList::LEPersonChange()
{
    const int row = m_model->IndexOfName(m_edit->text());
    SelectRow(row, true);
}

bool TPersonPickList::LEPersonKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const int row = SelectedRow();
    const int target = key == Qt::Key_Up ? row - 1 : row + 1;
    if (row >= 0 && target >= 0 && target < m_model->rowCount()) {
        SelectRow(target, false);
        m_settingText = true;
        m_edit->setText(m_model->NameList().at(target));
        m_settingText = false;
    }
    return true;
}

void TPersonPickList::LBPersonenClick(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The edit's change would select the first row of an equal name: the clicked row stays.
    m_settingText = true;
    m_edit->setText(m_model->NameList().at(row));
    m_settingText = false;
    SelectRow(row, false);
}

bool TPersonPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress)
        return LEPersonKeyDown(static_cast<QKeyEvent *>(event)->key());
    return false;
}
