/*
 * Lets the user tick items in a list and hands the choice back as persons or as TAB-separated
 * text. The model owns the items, a text-to-row index and a running count of ticks; every change
 * of ticks goes through it, and its CheckChanged signal refreshes the count shown in the dialog. A
 * caller fills the list first, which ticks everything, may then restore an earlier selection,
 * shows the dialog and finally reads the result. In the text form an empty selection stands for
 * all items, both when written and when read. One shared dialog is made on demand and reused.
 */
#include "reports/PersonenAuswahlForm2.h"

#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/TextListHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

int TCheckListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, as Qt expects of list models.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TCheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const TItem &item = m_items[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return item.text;
    if (role == Qt::CheckStateRole)
        return item.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TCheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only ticks can be edited. SetChecked sends the signals, so none are sent here, and a click
    // that changes nothing still counts as handled.
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TCheckListModel::flags(const QModelIndex &index) const
{
    // Without this flag the view would draw the boxes but not let the user toggle them.
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

void TCheckListModel::SetItems(std::vector<TItem> items)
{
    // Items, index and count are replaced together between begin and end of the reset, so the view
    // never sees rows that no longer exist.
    beginResetModel();
    m_items = std::move(items);
    m_rows.clear();
    m_rows.reserve(qsizetype(m_items.size()));
    m_checkedCount = 0;
    // Runs backwards because inserting into the hash replaces an earlier entry: with "A", "B", "A"
    // the row for "A" is first 2, then 0.
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        m_rows.insert(m_items[std::size_t(row)].text, row); // the first item of a text wins
        m_checkedCount += m_items[std::size_t(row)].checked ? 1 : 0;
    }
    endResetModel();
    // Sent after the reset is complete, as the receiver reads the new count at once.
    emit CheckChanged();
}

void TCheckListModel::SetAllChecked(bool checked)
{
    for (TItem &item : m_items)
        item.checked = checked;
    m_checkedCount = checked ? int(m_items.size()) : 0;
    // An empty list has no last row to name in dataChanged; the count is still announced.
    if (!m_items.empty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {Qt::CheckStateRole});
    emit CheckChanged();
}

void TCheckListModel::SetChecked(int row, bool checked)
{
    // Rows out of range are ignored, which lets setChecked pass on the -1 of an unknown text. An
    // unchanged tick also returns here, otherwise ticking an item twice would count it twice.
    if (row < 0 || row >= int(m_items.size()) || m_items[std::size_t(row)].checked == checked)
        return;
    m_items[std::size_t(row)].checked = checked;
    m_checkedCount += checked ? 1 : -1;
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
    emit CheckChanged();
}

int TCheckListModel::RowOf(const QString &text) const
{
    return m_rows.value(text, -1);
}

TPersonenAuswahlForm2::TPersonenAuswahlForm2(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PersonenAuswahlForm2"));
    setWindowTitle(QStringLiteral("Personenauswahl"));
    SetHelpContext(603);
    resize(480, 520);
    auto *layout = new QVBoxLayout(this);
    auto *count = new QHBoxLayout;
    Treffer = new QLabel(QStringLiteral("Personen:"), this);
    Treffer->setObjectName(QStringLiteral("Treffer"));
    _PersonCount = new QLabel(this);
    _PersonCount->setObjectName(QStringLiteral("_PersonCount"));
    count->addWidget(Treffer);
    count->addWidget(_PersonCount);
    count->addStretch(1);
    layout->addLayout(count);
    Person = new QGroupBox(QStringLiteral("Personen (Geburtsname, Vornamen)"), this);
    Person->setObjectName(QStringLiteral("Person"));
    auto *group = new QVBoxLayout(Person);
    LBPersonen = new QListView(Person);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    LBPersonen->setUniformItemSizes(true);
    m_model = new TCheckListModel(this);
    LBPersonen->setModel(m_model);
    group->addWidget(LBPersonen, 1);
    auto *marks = new QHBoxLayout;
    MarkAlle = new QPushButton(QStringLiteral("alle markieren"), Person);
    MarkAlle->setObjectName(QStringLiteral("MarkAlle"));
    MarkKeine = new QPushButton(QStringLiteral("keine markieren"), Person);
    MarkKeine->setObjectName(QStringLiteral("MarkKeine"));
    for (QPushButton *b : {MarkAlle, MarkKeine}) {
        // Keeps these buttons from becoming the dialog's default button when they have the focus,
        // so Enter does not change all ticks.
        b->setAutoDefault(false);
        marks->addWidget(b);
    }
    marks->addStretch(1);
    group->addLayout(marks);
    layout->addWidget(Person, 1);
    AddOkCancelRow(layout, OK, Abbruch);
    connect(MarkAlle, &QPushButton::clicked, this, &TPersonenAuswahlForm2::CheckAll);
    connect(MarkKeine, &QPushButton::clicked, this, &TPersonenAuswahlForm2::UncheckAll);
    connect(OK, &QPushButton::clicked, this, &TPersonenAuswahlForm2::OKClick);
    // One connection covers clicks in the list, both buttons and refills, since they all end in
    // the model's signal.
    connect(m_model, &TCheckListModel::CheckChanged, this, &TPersonenAuswahlForm2::LBPersonenClickCheck);
    PrepareForm(this);
}

void TPersonenAuswahlForm2::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    LBPersonenClickCheck();
    CenterOnMainForm(this);
    OK->setFocus();
}

void TPersonenAuswahlForm2::Fill()
{
    TWaitCursor wait;
    std::vector<TCheckListModel::TItem> items;
    auto add = [&items](TPerson *person) {
        // The person pointer is only borrowed; the list must be refilled before use once persons
        // have been deleted.
        items.push_back({GetPersonNameWithLifeSummary(person), person, true});
    };
    const TOpenFamily &family = CurrentFamily();
    if (TPersonGroupNode *first = family.PersonGroupHead) {
        // The stored node need not be the first of the group, so the walk goes back to the start
        // before collecting; otherwise the persons before it would be left out.
        while (first->Prev)
            first = first->Prev;
        // A node without a person ends the walk as well.
        for (TPersonGroupNode *node = first; node && node->Person; node = node->Next)
            add(node->Person);
    } else {
        for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
            add(p);
    }
    m_model->SetItems(std::move(items));
}

void TPersonenAuswahlForm2::FillTexts(const QStringList &texts)
{
    std::vector<TCheckListModel::TItem> items;
    items.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        items.push_back({text, nullptr, true});
    m_model->SetItems(std::move(items));
}

void TPersonenAuswahlForm2::CheckAll()
{
    m_model->SetAllChecked(true);
}

void TPersonenAuswahlForm2::UncheckAll()
{
    m_model->SetAllChecked(false);
}

int TPersonenAuswahlForm2::CountChecked() const
{
    return m_model->CountChecked();
}

void TPersonenAuswahlForm2::LBPersonenClickCheck()
{
    _PersonCount->setText(QString::number(CountChecked()));
}

void TPersonenAuswahlForm2::OKClick()
{
    // The dialog stays open when nothing is ticked, so an accepted choice has at least one item.
    if (CountChecked() == 0) {
        ShowAppMessage(GetLangText("MinOneMustChoosen"));
        return;
    }
    accept();
}

QString TPersonenAuswahlForm2::GetCheckedText() const
{
    // All ticked gives the empty text that setChecked reads as all. With A, B and C in the list, A
    // and C ticked give "A", TAB, "C".
    if (CountChecked() == int(m_model->Items().size()))
        return QString();
    QStringList parts;
    for (const TCheckListModel::TItem &item : m_model->Items())
        if (item.checked && !item.text.isEmpty())
            parts.append(item.text);
    return parts.join(u'\t');
}

QString TPersonenAuswahlForm2::GetCheckedValues(const QStringList &nameValues) const
{
    if (CountChecked() == int(m_model->Items().size()))
        return QString();
    QHash<QString, QString> values;
    for (const QString &pair : nameValues) {
        // Splits at the first equals sign, so "Ort=a=b" gives the value "a=b" for "Ort". Pairs
        // without a name are skipped, and the first pair of a name wins.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0 && !values.contains(pair.left(eq)))
            values.insert(pair.left(eq), pair.mid(eq + 1));
    }
    QStringList parts;
    // A ticked text without a value adds nothing to the result.
    for (const TCheckListModel::TItem &item : m_model->Items())
        if (const QString value = values.value(item.text); item.checked && !value.isEmpty())
            parts.append(value);
    return parts.join(u'\t');
}

void TPersonenAuswahlForm2::setChecked(const QString &selection, bool keys)
{
    if (selection.isEmpty()) {
        CheckAll();
        return;
    }
    // Starts from nothing ticked, so the result depends only on the selection and not on earlier
    // ticks.
    UncheckAll();
    // Keys are translated before the lookup because the index holds shown texts. Names no longer
    // in the list are passed over, and of several equal texts only the first row is ticked.
    for (const QString &part : selection.split(u'\t'))
        m_model->SetChecked(m_model->RowOf(keys ? GetLangText(part.toUtf8()) : part), true);
}

void TPersonenAuswahlForm2::SetCheckedFromText(const QString &selection)
{
    setChecked(selection, false);
}

void TPersonenAuswahlForm2::SetCheckedFromKeys(const QString &selection)
{
    setChecked(selection, true);
}

int TPersonenAuswahlForm2::ShowWithCaptions(const QString &caption, const QString &groupCaption,
                                            const QString &countCaption)
{
    // The dialog is shared, so the current captions are saved before and put back after exec,
    // which returns only when the dialog is closed.
    const QString oldCaption = windowTitle();
    const QString oldGroup = Person->title();
    const QString oldCount = Treffer->text();
    setWindowTitle(caption);
    Person->setTitle(groupCaption);
    Treffer->setText(countCaption + u':');
    const int result = exec();
    setWindowTitle(oldCaption);
    Person->setTitle(oldGroup);
    Treffer->setText(oldCount);
    return result;
}

std::vector<TPerson *> TPersonenAuswahlForm2::CheckedPersons() const
{
    std::vector<TPerson *> persons;
    // Items made by FillTexts carry no person and are left out.
    for (const TCheckListModel::TItem &item : m_model->Items())
        if (item.checked && item.person)
            persons.push_back(item.person);
    return persons;
}

TPersonenAuswahlForm2 &PersonenAuswahlForm2()
{
    // The pointer turns null if the form is deleted, for example along with its parent window; the
    // next call then builds a new one.
    static QPointer<TPersonenAuswahlForm2> form;
    if (!form) {
        form = new TPersonenAuswahlForm2(MainWindow());
        // A filter by items replaces a choice of single persons.
        SetPersonSelectionClearer([] {
            // May be called at any later time, so it checks that the form still exists.
            if (form)
                form->UncheckAll();
        });
    }
    return *form;
}
