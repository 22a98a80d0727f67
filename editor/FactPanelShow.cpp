// The fact panel's tree and the filling of its sub-pages from one fact.
#include "editor/FactPanel.h"
#include "editor/ShownState.h"

#include "editor/FactRowModel.h"
#include "editor/FactTexts.h"
#include "foundation/CommonHelpers.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/GodparentTexts.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/PrivacyMarks.h"
#include "model/ShownDates.h"
#include "model/ValueTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace
{
// Rows in bands of light blue and white, unless the desktop asks for high contrast, which
// keeps the tree's own colours.
void paintRowBand(QStandardItem *item, int row)
{
    // FillRow paints items that may already carry a band, so the two roles are cleared here.
    // Merely returning would leave the old colours in place after a switch to high contrast.
    if (IsHighContrast()) {
        item->setData(QVariant(), Qt::BackgroundRole);
        item->setData(QVariant(), Qt::ForegroundRole);
        return;
    }
    // The band follows the row number, so row 0 is blue, row 1 white and row 2 blue again. The
    // text colour is set with the background because a dark palette's light text could not be read
    // on these bands.
    item->setBackground(row % 2 == 0 ? QColor(228, 244, 255) : QColor(Qt::white));
    item->setForeground(QColor(Qt::black));
}

// The marriage's TYPE words that its two boxes show ("(standes)amtlich", "kirchlich/religiös").
bool isCivilType(const QString &type)
{
    return type.compare(u"CIVIL", Qt::CaseInsensitive) == 0;
}

// The whole word has to match, in upper or lower case. "religious" counts, but "Religious wedding"
// does not and is then shown as text by ShowMarriageMarkers.
bool isReligiousType(const QString &type)
{
    return type.compare(u"RELI", Qt::CaseInsensitive) == 0 ||
           type.compare(u"Religious", Qt::CaseInsensitive) == 0 ||
           type.compare(u"Religious marriage", Qt::CaseInsensitive) == 0;
}

// A page whose only field is a memo (the notes of the General row): the memo takes the focus
// with the cursor after its text.
bool focusFirstMemo(QWidget *page)
{
    // A null page gives an empty list and so false, which lets TypeIntoShownFact leave the key to
    // the tree.
    for (QPlainTextEdit *memo : page ? page->findChildren<QPlainTextEdit *>() : QList<QPlainTextEdit *>()) {
        if (!TakesTypedText(memo))
            continue;
        memo->moveCursor(QTextCursor::End);
        memo->setFocus();
        return true;
    }
    return false;
}

// The label may be null, the field may not.
void showPair(QWidget *label, QWidget *field, bool visible)
{
    if (label)
        label->setVisible(visible);
    field->setVisible(visible);
}

} // namespace

// The godparent list and the field for the associated person both take their names from here, so
// the two name settings act on both alike.
QString LinkedPersonName(const TPerson *person)
{
    const TGeneralSettings &s = Settings().Allgemein;
    return GetPersonDisplayName(person, s.VornamenZuerstImNavigator, s.RufnameOnly);
}

// ---- the tree --------------------------------------------------------------------------------

TMyData *TFactPanel::RowNode(int row) const
{
    return FactRowNode(Model, row);
}

int TFactPanel::RowCount() const
{
    return Model->rowCount();
}

// Rows are compared by node address, so two facts with the same tag and text stay apart. A node
// without a row gives -1, which callers test before they use the result.
int TFactPanel::RowOf(const TMyData *node) const
{
    for (int r = 0; r < Model->rowCount(); ++r)
        if (RowNode(r) == node)
            return r;
    return -1;
}

// Items are created on the first filling of a row and reused afterwards. Whatever depends on the
// fact must therefore be set in both directions, as with the italic font, which is also switched
// off again.
void TFactPanel::FillRow(int row, TMyData *node)
{
    for (int c = 0; c < FactColumnCount; ++c) {
        QStandardItem *item = Model->item(row, c);
        if (!item) {
            item = new QStandardItem;
            Model->setItem(row, c, item);
        }
        item->setText(FactCellText(node, c, m_person));
        if (c >= FactColAge)
            item->setTextAlignment(Qt::AlignCenter);
        QFont font = item->font();
        // An empty fact stands in italics, which sets it apart from facts that hold data. A null
        // node gets the upright font.
        font.setItalic(node && node->IsEmpty());
        item->setFont(font);
        paintRowBand(item, row);
    }
}

// The rows are not moved but built anew: the nodes are collected, sorted, and appended to an
// emptied model. Items and indexes held from before the call are no longer valid after it.
void TFactPanel::SortRows()
{
    QList<TMyData *> nodes;
    for (int r = 0; r < Model->rowCount(); ++r)
        nodes.append(RowNode(r));
    const int column = m_sortColumn;
    const bool ascending = m_ascending;
    TPerson *person = m_person;
    std::stable_sort(nodes.begin(), nodes.end(), [&](TMyData *a, TMyData *b) {
        const int order = CompareFactRows(a, b, column, person);
        // Descending order asks for order > 0 instead of negating the ascending test. Equal rows
        // then compare as false both ways, as std::stable_sort requires, and keep their present
        // sequence in either direction.
        return ascending ? order < 0 : order > 0;
    });
    // The old state is kept and put back instead of plain false, because RebuildTree calls this
    // with m_filling already set. While the flag is set, OnCurrentRowChanged ignores the row
    // changes that the rebuilding causes.
    const bool was = m_filling;
    m_filling = true;
    Model->removeRows(0, Model->rowCount());
    for (TMyData *node : nodes) {
        AppendFactRow(Model, node);
        FillRow(Model->rowCount() - 1, node);
    }
    Tree->header()->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Removing the rows took the selection with them, so the shown fact is looked up again at its
    // new place.
    const int row = RowOf(m_fact);
    if (row >= 0)
        Tree->setCurrentIndex(Model->index(row, 0));
    m_filling = was;
}

void TFactPanel::ApplyHeaderTexts()
{
    // The keys stand in the order of the columns and are read by column number. A new column needs
    // its key at the same position here.
    static const char *const keys[] = {"FactTreeEvent",   "FactTreeDate",      "FactTreePlace",
                                       "FactTreeAge",     "FactTreeAddresses", "FactTreeNotes",
                                       "FactTreeSources", "FactTreeMedia",     "FactTreePrivate"};
    for (int c = 0; c < FactColumnCount; ++c) {
        QStandardItem *item = Model->horizontalHeaderItem(c);
        const QString text = GetLangText(keys[c]);
        // The columns before FactColAge are wide enough for a caption. From there on the columns
        // are narrow, so their text goes into the tooltip.
        if (c < FactColAge)
            item->setText(text);
        else
            item->setToolTip(text);
    }
}

// The tree is filled from m_person, m_record and, for a family, m_familyIndex, so these must be
// set before the call. With no record in family mode the tree stays empty.
void TFactPanel::RebuildTree()
{
    ApplyHeaderTexts();
    const bool was = m_filling;
    m_filling = true;
    Model->removeRows(0, Model->rowCount());
    if (m_person && !ForFamily())
        AddEventsToTree(Model, *m_person);
    else if (m_person && m_record)
        AddFamilyEventsToTree(Model, *m_person, m_familyIndex);
    // Names, sex, addresses and associations have sub-pages of their own but are no events:
    // every fact the catalogue lists for the record gets its row too.
    for (int i = 0; m_record && i < m_record->GetChildCount(); ++i) {
        TMyData *child = m_record->GetChild(i);
        // RowOf keeps a fact that was already added above from getting a second row.
        if (child && FlagOf(child, TagFlag::Event) && RowOf(child) < 0)
            AppendFactRow(Model, child);
    }
    // The facts are appended in the order they are found. Sorting also fills their cells, because
    // AppendFactRow is followed by FillRow only in there.
    SortRows();
    m_filling = was;
    FitTreeColumns();
}

// A click on the sorted column turns the direction round, while a click on another column keeps
// the present direction.
void TFactPanel::HeaderClick(int column)
{
    if (column == m_sortColumn)
        m_ascending = !m_ascending;
    else
        m_sortColumn = column;
    SortRows();
    FitTreeColumns();
}

void TFactPanel::FitTreeColumns()
{
    // The narrow columns of marks share the smallest width; the sort column's mark gets room
    // for the sort indicator beside it.
    QHeaderView *header = Tree->header();
    // The smallest width is sought over all columns, the text columns included, and is then raised
    // to kMarkColumnWidth if it is below that.
    int smallest = header->sectionSize(0);
    for (int c = 1; c < FactColumnCount; ++c)
        smallest = qMin(smallest, header->sectionSize(c));
    smallest = qMax(smallest, kMarkColumnWidth);
    // The age column holds ages of three digits whole.
    const int age = std::max({smallest, static_cast<QAbstractItemView *>(Tree)->sizeHintForColumn(FactColAge),
                              Tree->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 12});
    // With a smallest width of 24 and an age width of 40, sorting by age gives the age column 60
    // and the other marks 24. Sorting by another mark column gives that one 44 and leaves the age
    // at 40.
    for (int c = FactColAge; c < FactColumnCount; ++c)
        Tree->setColumnWidth(c, (c == FactColAge ? age : smallest) + (c == m_sortColumn ? 20 : 0));
    // This must come last, since the text columns share the room that the widths just set leave
    // over.
    StretchTextColumns();
}

void TFactPanel::StretchTextColumns()
{
    QHeaderView *header = Tree->header();
    int room = Tree->viewport()->width();
    for (int c = FactColAge; c < FactColumnCount; ++c)
        if (!header->isSectionHidden(c))
            room -= header->sectionSize(c);
    int needs[FactColAge] = {};
    int needed = 0;
    for (int c = 0; c < FactColAge; ++c) {
        // The cast is needed because QTreeView redeclares sizeHintForColumn as protected, while it
        // is public in QAbstractItemView. The call still reaches the tree's own version.
        needs[c] = qMax(static_cast<QAbstractItemView *>(Tree)->sizeHintForColumn(c), header->sectionSizeHint(c)) + 8;
        needed += needs[c];
    }
    // A tree that has no width yet, or whose marks fill it, keeps its text columns as they are.
    // The second test also keeps the division below from dividing by zero.
    if (room <= 0 || needed <= 0)
        return;
    int widths[FactColAge] = {};
    // If the contents fit, the last text column takes the surplus. Needs of 150, 100 and 200 in a
    // room of 600 leave 150 over, so the widths become 150, 100 and 350.
    if (needed <= room) {
        for (int c = 0; c < FactColAge; ++c)
            widths[c] = needs[c];
        widths[FactColAge - 1] += room - needed;
    } else {
        // If they do not fit, the room is shared in proportion. Needs of 200, 100 and 300 in a
        // room of 300 give 100, 50 and 150, as long as none falls below kMarkColumnWidth. The
        // minimum can make the sum wider than the room. The 64-bit product avoids an overflow
        // before the division.
        for (int c = 0; c < FactColAge; ++c)
            widths[c] = qMax(kMarkColumnWidth, int(qint64(room) * needs[c] / needed));
    }
    for (int c = 0; c < FactColAge; ++c)
        Tree->setColumnWidth(c, widths[c]);
}

// A row out of range is ignored, so callers may pass the -1 of a failed search. Callers that show
// the fact themselves set m_filling around the call, which keeps OnCurrentRowChanged from acting
// as well.
void TFactPanel::SelectRow(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    Tree->setCurrentIndex(Model->index(row, 0));
    Tree->scrollTo(Model->index(row, 0));
}

// Leaving a row stores its fact before the next one is shown. If the store refuses, the selection
// returns to the old row and the panel keeps showing the old fact.
void TFactPanel::OnCurrentRowChanged(int row, int previous)
{
    if (m_filling)
        return;
    TMyData *next = RowNode(row);
    if (next == m_fact)
        return;
    // A fact noted in m_storedFact is not stored a second time. The note serves for one change of
    // row and is cleared here whether it matched or not.
    const bool stored = m_storedFact && m_storedFact == m_fact;
    m_storedFact = nullptr;
    if (m_fact && previous >= 0 && !stored && !StoreFact()) {
        const bool was = m_filling;
        m_filling = true;
        // The way back is itself a change of row. m_filling keeps it from running this method
        // again and trying a second store.
        const int back = RowOf(m_fact);
        if (back >= 0)
            Tree->setCurrentIndex(Model->index(back, 0));
        m_filling = was;
        return;
    }
    // The rows keep their places while the user goes through them: a fact filled and left
    // stays where it was, so the row under the mouse is still the one chosen. The list is
    // sorted anew when it is filled again or its header is clicked.
    m_fact = next;
    ShowFact(m_fact);
}

// The cells are written anew in their present rows without sorting, so order, selection and scroll
// position remain.
void TFactPanel::RefreshRows()
{
    for (int r = 0; r < Model->rowCount(); ++r)
        FillRow(r, RowNode(r));
}

void TFactPanel::OnTreeClick(int column)
{
    FocusFirstEditField(PageControl);
    // The pages stand in the order of the columns from FactColAddress to FactColPrivate, because
    // the column number less FactColAddress is the index. A change of the column order has to be
    // made here too.
    QWidget *pages[] = {AddressTab, NotesTab, SourcesTab, PicTab, PrivacyTab};
    if (column >= FactColAddress && column <= FactColPrivate) {
        QWidget *page = pages[column - FactColAddress];
        // A page may be missing or its tab hidden for the shown fact. The click then leaves the
        // current page in front.
        const int index = page ? PageControl->indexOf(page) : -1;
        if (index >= 0 && PageControl->isTabVisible(index))
            PageControl->setCurrentIndex(index);
    }
}

// Typing on a row of the tree goes on in the first field of the current page. The result says
// whether the key was used; on false the caller still has it for the list.
bool TFactPanel::TypeIntoShownFact(const QKeyEvent *key)
{
    // Return counts without modifiers, and the keypad flag is allowed because the Enter key of the
    // number pad carries it.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       !(key->modifiers() & ~Qt::KeypadModifier);
    if ((!enter && !IsTypingKey(key)) || !m_fact)
        return false; // arrows and the like move in the list
    if (!FocusFirstEditField(PageControl) && !focusFirstMemo(PageControl->currentWidget()))
        return false; // a page without a field leaves the keys to the list
    // Enter just moves the focus and is not passed on. A typed character is handed to the field
    // that now has the focus, otherwise the first letter would be lost. The test against Tree
    // keeps the key from being sent back to where it came from.
    QWidget *field = Tree->window()->focusWidget();
    if (!enter && field && field != Tree)
        DeliverKeyTo(field, key);
    return true;
}

// ---- what the panel edits -------------------------------------------------------------------

void TFactPanel::Clear()
{
    // Nothing is stored here, so input that is to be kept must be stored before the call. The
    // pointers are dropped first because ShowFact and the methods it calls read m_fact.
    m_person = nullptr;
    m_record = nullptr;
    m_fact = nullptr;
    m_citation = nullptr;
    const bool was = m_filling;
    m_filling = true;
    Model->removeRows(0, Model->rowCount());
    m_filling = was;
    ShowFact(nullptr);
}

// This must be called while the node still exists and hangs in its tree, since its parent is read.
// It drops the panel's pointers to the node and stores nothing.
void TFactPanel::NodeGoing(const TMyData *node)
{
    if (!m_record && !m_fact)
        return;
    // If the record goes, the shown fact goes with it, so the record counts as both. Other nodes
    // matter if they are the shown fact itself or a direct child of the record.
    const bool record = node == m_record;
    const bool fact = record || node == m_fact;
    if (!fact && node->GetParent() != m_record)
        return;
    if (record || node == m_storedFact)
        m_storedFact = nullptr;
    const bool was = m_filling;
    m_filling = true;
    // Counting down keeps the numbers of the rows still to be tested unchanged when one is
    // removed.
    for (int r = Model->rowCount(); r-- > 0;)
        if (record || RowNode(r) == node)
            Model->removeRow(r);
    m_filling = was;
    // If another fact's row went, the shown fact and what has been typed into its fields stay
    // untouched.
    if (!fact)
        return;
    // For a family the person outlives the record, so m_person is kept. The fact and citation
    // pointers are cleared before ShowFact fills the pages for no fact.
    if (record)
        m_record = nullptr;
    if (record && !ForFamily())
        m_person = nullptr; // the person's own record goes with the person
    m_fact = nullptr;
    m_citation = nullptr;
    ShowFact(nullptr);
}

// Only the childless box is brought up to date, because showing the whole fact anew would
// overwrite what has been typed and not yet stored. Changes in another family, or while the shown
// fact has no such page, are ignored.
void TFactPanel::FamilyChildrenChanged(const TMyData *family)
{
    if (!ForFamily() || !m_fact || !family || m_fact->GetRoot() != family ||
        !FlagOf(m_fact, TagFlag::MorePage))
        return;
    ShowChildlessBox(family);
}

void TFactPanel::ShowChildlessBox(const TMyData *family)
{
    // A family with children is never childless: the box is off and cannot be ticked.
    const bool children = family->GetFamilyChildCount() > 0;
    // A couple without children is shown as childless if the family has a _NONE node or an NCHI of
    // "0". With one child linked, the same data leaves the box off and disabled.
    NoChildrenCheckBox->setChecked(!children && (family->HasChild("_NONE") || family->GetValueAt("NCHI") == u"0"));
    NoChildrenCheckBox->setEnabled(!children);
}

void TFactPanel::ShowPersonFacts(TPerson *person)
{
    m_person = person;
    m_record = person ? person->GetIndiNode() : nullptr;
    // m_fact is cleared before the rebuild, so SortRows does not look for a fact of the person
    // shown before.
    m_fact = nullptr;
    RebuildTree();
    GodparentAt->setVisible(person && person->GetGodparentEventCount() > 0);
    WitnessAt->setVisible(person && person->GetWitnessEventCount() > 0);
    if (!person)
        return ShowFact(nullptr);
    // The tag asked for comes first and the first name second. If neither is found,
    // ShowInitialFact takes the first row.
    TMyData *fact = FactTagToSelect.isEmpty() ? nullptr : person->FindNode(FactTagToSelect, 0);
    if (!fact)
        fact = person->FindNode("NAME", 0);
    // The fact is passed twice so that it is shown even if the tree has no rows at all.
    ShowInitialFact(fact, fact);
}

void TFactPanel::ShowFamilyFacts(TPerson *person, int familyIndex)
{
    m_person = person;
    m_familyIndex = familyIndex;
    // The index is tested first, so a negative index or a null person gives no record, an empty
    // tree and empty pages.
    m_record = person && familyIndex >= 0 ? person->GetFamily(familyIndex) : nullptr;
    m_fact = nullptr;
    RebuildTree();
    if (!m_record)
        return ShowFact(nullptr);
    TMyData *fact = nullptr;
    // "FAM" means the family record itself, which is not among its own children and so could not
    // be found by a search for the tag.
    if (FactTagToSelect == "FAM")
        fact = m_record;
    else if (!FactTagToSelect.isEmpty())
        fact = m_record->FindNthChildWide(QString::fromLatin1(FactTagToSelect), 0);
    if (!fact)
        fact = m_record->FindChild("MARR");
    // Unlike for a person, a tree without rows leaves the family panel with no fact.
    ShowInitialFact(fact, nullptr);
}

void TFactPanel::ShowInitialFact(TMyData *fact, TMyData *withoutRows)
{
    // The row of the fact itself, else the first row of its tag, else the first row.
    if (!fact)
        fact = RowNode(0);
    int row = RowOf(fact);
    // The search for the tag runs only if the fact has no row of its own, and row < 0 ends it at
    // the first match. The wanted BIRT without a row thus gives the first BIRT listed.
    for (int r = 0; fact && r < RowCount() && row < 0; ++r)
        if (RowNode(r)->GetTag().compare(fact->GetTag(), Qt::CaseInsensitive) == 0)
            row = r;
    if (row < 0 && RowCount() > 0)
        row = 0;
    // A row below 0 here means that the tree is empty. m_fact is set before the row is selected
    // and before ShowFact, which relies on it.
    m_fact = row >= 0 ? RowNode(row) : withoutRows;
    const bool was = m_filling;
    m_filling = true;
    SelectRow(row);
    m_filling = was;
    ShowFact(m_fact);
}

void TFactPanel::SelectFact(TMyData *node)
{
    if (!node)
        return;
    int row = RowOf(node);
    // A node just created, for instance by ShowFactByTag, has no row yet. It is appended at the
    // end and not sorted in until the list is next sorted.
    if (row < 0) {
        AppendFactRow(Model, node);
        row = Model->rowCount() - 1;
        FillRow(row, node);
    }
    // If the store refuses, the old fact stays shown. Callers that go on working with the node
    // have to compare it with m_fact first, as ShowFactAt does.
    if (node != m_fact && m_fact && !StoreFact())
        return;
    m_fact = node;
    const bool was = m_filling;
    m_filling = true;
    // The row is looked up again, so the selection does not depend on the rows having kept their
    // places during the store.
    SelectRow(RowOf(node));
    m_filling = was;
    ShowFact(node);
    // ShowFact keeps the current page when the same fact is shown again. A fact selected on
    // purpose opens on its data page, or else on the name page.
    if (PageControl->isTabVisible(PageControl->indexOf(FactTab)))
        PageControl->setCurrentWidget(FactTab);
    else if (NameTab && PageControl->isTabVisible(PageControl->indexOf(NameTab)))
        PageControl->setCurrentWidget(NameTab);
    FocusFirstEditField(PageControl);
}

// An empty tag or "INDI" stands for the person's own record. For another tag that the person
// lacks, the node is created in the data, so the call can change the person.
void TFactPanel::ShowFactByTag(const QByteArray &tag)
{
    if (!m_person)
        return;
    TMyData *node = m_person->GetIndiNode();
    if (!tag.isEmpty() && tag != "INDI") {
        // Several occupations may exist and the primary one is wanted. qMax turns a negative index
        // into 0, the first occupation.
        const int n = tag == "OCCU" ? qMax(0, m_person->GetPrimaryOccupationIndex()) : 0;
        node = m_person->GetNthTagNode(tag, n);
        if (!node)
            node = m_person->AddNodeAtPath(tag);
    }
    SelectFact(node);
}

// First the fact is shown, then the sub-page that holds the target, and then the target's row if
// it is a note or a source. A target with another tag than those listed leaves the page that
// SelectFact chose.
void TFactPanel::ShowFactAt(TMyData *fact, TMyData *target)
{
    SelectFact(fact);
    if (!target || m_fact != fact)
        return;
    const QByteArray &tag = target->GetTag();
    QWidget *page =
        tag == "SOUR"   ? SourcesTab
        : tag == "NOTE" ? NotesTab
        : tag == "OBJE" ? PicTab
        : tag == "ADDR" ? AddressTab
        : (tag == "PHON" || tag == "EMAIL" || tag == "EMAL" || tag == "FAX" || tag == "WWW" || tag == "URL")
            ? ContactTab
        : (tag == "_GODP" || tag == "_WITN" || tag == "WITN") ? GodParentsTab
                                                              : nullptr;
    const int index = page ? PageControl->indexOf(page) : -1;
    if (index < 0 || !PageControl->isTabVisible(index))
        return;
    PageControl->setCurrentIndex(index);
    QListWidget *list = tag == "NOTE" ? FactNoteList : tag == "SOUR" ? FactSourceList : nullptr;
    for (int r = 0; list && r < list->count(); ++r) {
        // The items carry the address of their node as a number, so the very node is found even if
        // two notes have the same text.
        if (list->item(r)->data(Qt::UserRole).value<quintptr>() != quintptr(target))
            continue;
        list->setCurrentRow(r);
        // Setting the current row in code sends no click signal, so the click handler is called
        // directly to bring the row's contents into the fields.
        tag == "NOTE" ? FactNoteListClick() : FactSourceListClick();
        break;
    }
    // A citation with an empty title field opens on its text page, one with a title on the source
    // page.
    if (page == SourcesTab)
        FactSourcePageControl->setCurrentWidget(QuelleTitelEdit->text().isEmpty() ? SourcesTextTab
                                                                                  : SourcesSourceTab);
    FocusFirstEditField(PageControl);
}

// ---- showing one fact -------------------------------------------------------------------------

bool TFactPanel::FlagOf(const TMyData *node, TagFlag::Position position) const
{
    // A null node has no flags. The show methods rely on this: they may be called with null, and
    // use the node freely once one of its flags was found set.
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!node || !info)
        return false;
    // The catalogue keeps separate flags for persons and families, so the same tag can show
    // different pages in the two kinds of panel.
    return ForFamily() ? info->GetFamTagFlag(node->GetTag(), position)
                       : info->GetIndiTagFlag(node->GetTag(), position);
}

bool TFactPanel::Flag(TagFlag::Position position) const
{
    return FlagOf(m_fact, position);
}

// m_fact must already be n when this is called, because UpdateNoKnownData, Flag and the buttons at
// the end read the member and not the argument.
void TFactPanel::ShowFact(TMyData *n)
{
    const bool was = m_filling;
    m_filling = true;
    setUpdatesEnabled(false);
    // Hiding tabs can make the tab widget change its current page by itself, so the page in front
    // is noted before that.
    QWidget *active = PageControl->currentWidget();
    auto show = [this](QWidget *page, bool visible) {
        if (page)
            PageControl->setTabVisible(PageControl->indexOf(page), visible);
    };
    const std::pair<QWidget *, TagFlag::Position> pages[] = {
        {NameTab, TagFlag::NamePage},         {SexTab, TagFlag::SexPage},
        {AssoTab, TagFlag::PersonPage},       {FactTab, TagFlag::DataPage},
        {AddressTab, TagFlag::AddressPage},   {ContactTab, TagFlag::ContactPage},
        {GodParentsTab, TagFlag::Godparents}, {NotesTab, TagFlag::NotesPage},
        {SourcesTab, TagFlag::SourcesPage},   {PicTab, TagFlag::MediaPage},
        {PrivacyTab, TagFlag::PrivacyPage},   {MoreTab, TagFlag::MorePage}};
    for (const auto &[page, flag] : pages)
        show(page, FlagOf(n, flag));
    // An ADDR that is a fact of its own keeps its contact data beside it and not below it. The
    // flag is set before the address fields and UpdateNoKnownData, which both read it.
    m_personAddress = n && n->GetTag() == "ADDR" && n->GetParent() && FlagOf(n, TagFlag::AddressPage);
    if (!ForFamily())
        ShowNameFields(n);
    // The order matters. The address fields look at the place just filled, the type field may show
    // the value field again that was hidden here, and UpdateNoKnownData reads the date, the place
    // and the marriage boxes.
    ShowFactFields(n);
    ShowAddressFields(n);
    ShowGodparents(n);
    ShowNotes(n);
    ShowSources(n);
    ShowMedia(n);
    ShowTypeField(n);
    ShowMarriageMarkers(n);
    UpdateNoKnownData();
    // Both boxes are cleared first, so a fact without a privacy page does not keep the tick of the
    // fact before it.
    PrivacyCheckBox->setChecked(false);
    if (PrivacyPersonCheckBox)
        PrivacyPersonCheckBox->setChecked(false);
    if (FlagOf(n, TagFlag::PrivacyPage)) {
        // A node without a parent is the record itself. A person's record uses the person box and
        // a person's fact the other one, while a family panel uses PrivacyCheckBox for its record
        // as well.
        const bool record = !n->GetParent();
        PrivacyCheckBox->setChecked(IsMarkedPrivate(n));
        PrivacyCheckBox->setVisible(!record || ForFamily());
        if (PrivacyPersonCheckBox) {
            PrivacyPersonCheckBox->setChecked(IsMarkedPrivate(n));
            PrivacyPersonCheckBox->setVisible(record);
        }
    }
    // Another fact opens on its first sub-page (an event on its date and place); the same
    // fact shown anew keeps the sub-page the user is on.
    const int activeIndex = PageControl->indexOf(active);
    if (n != m_pageFact || activeIndex < 0 || !PageControl->isTabVisible(activeIndex))
        ShowFirstVisibleTab(PageControl);
    if (n)
        m_pageFact = n;
    // The record has no parent and cannot be deleted or replaced from here. Replacing also needs a
    // fact that holds something.
    FactDel->setEnabled(m_fact && m_fact->GetParent());
    FactReplace->setEnabled(m_fact && m_fact->GetParent() && !m_fact->IsEmpty());
    ApplyMoreOrLess();
    UpdateTabMarkers();
    // The lists and boxes show the data in their own words: only a change of them is stored.
    RememberShownControls(this);
    // Painting was held back from the start of the method, so the many changes of fields and tabs
    // appear in one step. Both switches must be undone on any way out that is added.
    setUpdatesEnabled(true);
    m_filling = was;
}

// One switch serves both the name page and the citation page, so opening the further fields on one
// opens them on the other too.
void TFactPanel::MoreNameClick()
{
    m_moreShown = true;
    ApplyMoreOrLess();
}

void TFactPanel::FitPagesHeight()
{
    // The tallest visible page sets the height for all, so the area does not jump when the user
    // changes between the tabs of one fact.
    int page = 0;
    for (int i = 0; i < PageControl->count(); ++i)
        if (PageControl->isTabVisible(i))
            page = qMax(page, PageControl->widget(i)->minimumSizeHint().height());
    const int frame = 2 * PageControl->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl);
    const int needed = page + PageControl->tabBar()->sizeHint().height() + frame + 2;
    if (needed != PageControl->minimumHeight())
        PageControl->setMinimumHeight(needed);
    auto *splitter = qobject_cast<QSplitter *>(PageControl->parentWidget());
    if (!splitter || splitter->count() < 2)
        return;
    QList<int> sizes = splitter->sizes();
    // The lower pane takes what it lacks from the upper one, and is not made smaller here. With
    // 300 and 200 and a need of 260 the panes become 240 and 260. With 40 and 200 only 40 can
    // move, which gives 0 and 240.
    if (sizes[1] < needed && sizes[0] > 0) {
        const int moved = qMin(needed - sizes[1], sizes[0]);
        sizes[0] -= moved;
        sizes[1] += moved;
        splitter->setSizes(sizes);
    }
}

void TFactPanel::LessNameClick()
{
    m_moreShown = false;
    ApplyMoreOrLess();
}

void TFactPanel::ApplyMoreOrLess()
{
    // The rarely used fields: the further name parts and the citation's web address.
    const bool more = m_moreShown;
    // A panel without a name page has no name form, but its citation fields still have to follow
    // the switch.
    if (m_nameForm) {
        for (QWidget *field : std::initializer_list<QWidget *>{EditNPFX, EditSPFX, EditNSFX})
            m_nameForm->setRowVisible(field, more);
        // While the further name fields are hidden, the plus button replaces the plain one if one
        // of them holds text, so the user can see that there is more to open.
        const bool filled =
            !EditNPFX->text().isEmpty() || !EditSPFX->text().isEmpty() || !EditNSFX->text().isEmpty();
        MoreName->setVisible(!more && !filled);
        MoreNamePlus->setVisible(!more && filled);
        LessName->setVisible(more);
    }
    m_sourceForm->setRowVisible(SourceWebLabel, more);
    const bool web = !QuelleInternetEdit->text().isEmpty();
    SourceWebLink->setVisible(more && web);
    MoreSourceInfos->setVisible(!more && !web);
    MoreSourceInfosPlus->setVisible(!more && web);
    LessSourceInfos->setVisible(more);
    // Showing or hiding rows changes the height the pages need, so it is measured after the rows
    // are set.
    FitPagesHeight();
}

void TFactPanel::ShowNameFields(TMyData *n)
{
    QLineEdit *edits[] = {EditGeburtsname, EditVornamen, EditMARNM, EditNICK,
                          EditRufname,     EditNPFX,     EditNSFX,  EditSPFX};
    if (!FlagOf(n, TagFlag::NamePage)) {
        for (QLineEdit *e : edits)
            SetFieldText(e, QString());
        cbPrimName->setChecked(false);
        return;
    }
    const bool several = m_person->GetTagCount("NAME") > 1;
    // The primary name is simply the first NAME of the person, which is why cbPrimNameClick makes
    // a name primary by swapping its position.
    cbPrimName->setChecked(m_person->FindNode("NAME", 0) == n);
    // With a single name the box is hidden but stays ticked. NameChange reads the tick and
    // UpdateSurnameLabel the hiding, so the two must not be merged.
    cbPrimName->setVisible(several);
    // The tick cannot be taken away from the primary name. Another name becomes primary by ticking
    // the box on that one.
    cbPrimName->setEnabled(!(several && cbPrimName->isChecked()));
    const bool lists = Settings().Allgemein.UseLookupLists;
    EditGeburtsname->SetStringList(lists ? LookupLists.Surnames : nullptr);
    EditMARNM->SetStringList(lists ? LookupLists.Surnames : nullptr);
    SetFieldText(EditGeburtsname, n->GetValueAt("SURN"));
    SetFieldText(EditVornamen, n->GetValueAt("GIVN"));
    SetFieldText(EditMARNM, n->GetMarriedName());
    SetFieldText(EditNICK, n->GetValueAt("NICK"));
    SetFieldText(EditRufname, n->GetCallName());
    SetFieldText(EditNPFX, n->GetValueAt("NPFX"));
    SetFieldText(EditNSFX, n->GetValueAt("NSFX"));
    SetFieldText(EditSPFX, n->GetValueAt("SPFX"));
    // The name's type: an empty first item, the twelve words, and a stored type outside
    // them as an item of its own.
    const QString type = n->GetValueAt("TYPE");
    NameTypeComboBox->clear();
    NameTypeComboBox->addItem(QString());
    // A name without a type keeps -1, so no item is current. The selected < 0 test below keeps the
    // first matching word.
    int selected = -1;
    for (const QByteArray &word : NameTypeWords()) {
        NameTypeComboBox->addItem(NameTypeDisplayText(word));
        if (selected < 0 && QString::fromLatin1(word).compare(type, Qt::CaseInsensitive) == 0)
            selected = NameTypeComboBox->count() - 1;
    }
    if (!type.isEmpty() && selected < 0) {
        NameTypeComboBox->addItem(type);
        selected = NameTypeComboBox->count() - 1;
    }
    NameTypeComboBox->setCurrentIndex(selected);
    // A single name without a type needs no type box. The visibility is set before
    // NameTypeComboBoxChange, which reads it. That call is made directly because the signal's
    // handler does nothing while m_filling is set.
    const bool typeShown = selected >= 0 || several;
    NameTypeComboBox->setVisible(typeShown);
    LabelNameType->setVisible(typeShown);
    NameTypeComboBoxChange();
}

void TFactPanel::ShowFactFields(TMyData *n)
{
    const bool lists = Settings().Allgemein.UseLookupLists;
    TAllData *db = CurrentFamily().Database;
    const TFactLookupLists &l = LookupLists;
    FaktValue->setVisible(FlagOf(n, TagFlag::Value));
    SetFieldText(FaktValue, FlagOf(n, TagFlag::Value) ? n->GetValue() : QString());
    // The list stays null for facts other than religion and occupation, so the suggestions of the
    // fact shown before are taken away.
    QStringList *valueList = nullptr;
    if (lists && FlagOf(n, TagFlag::Value) && n->GetTag() == "RELI")
        valueList = l.Religions;
    else if (lists && FlagOf(n, TagFlag::Value) && n->GetTag() == "OCCU")
        valueList = l.Occupations;
    FaktValue->SetStringList(valueList);
    const bool datePlace = FlagOf(n, TagFlag::DatePlace);
    showPair(DateLabel, FaktDate, datePlace);
    showPair(PlaceLabel, FaktPlace, datePlace);
    FaktPlace->SetStringList(lists ? l.Places : nullptr);
    SetFieldText(FaktDate, datePlace ? ShownDateAt(n, "DATE") : QString());
    SetFieldText(FaktPlace, datePlace ? n->GetPlaceText() : QString());
    if (cbPrimJob) {
        // Two ways of marking are accepted: a _PRIM with the value "Y", or the mere presence of a
        // _PRI.
        cbPrimJob->setChecked(n && (n->GetValueAt("_PRIM") == u"Y" || n->HasChild("_PRI")));
        cbPrimJob->setVisible(n && n->GetTag() == "OCCU" && m_person->GetTagCount("OCCU") > 1);
        cbPrimJob->setEnabled(!(cbPrimJob->isVisible() && cbPrimJob->isChecked()));
    }
    if (FlagOf(n, TagFlag::DataPage)) {
        const QByteArray &tag = n->GetTag();
        const QString caption =
            (tag == "EVEN" || tag == "FACT") ? GetFactCaption(n, false) : LookupLangText(tag, true);
        // The record itself has no caption as a fact and is headed with the text for "General".
        FaktLabel->setText(n->GetParent() ? caption + u':' : GetLangText("General") + u':');
    } else {
        FaktLabel->clear();
    }
    showPair(CauseLabel, FaktCause, FlagOf(n, TagFlag::Cause));
    SetFieldText(FaktCause, FlagOf(n, TagFlag::Cause) ? n->GetValueAt("CAUS") : QString());
    // For a marriage with boxes the religion belongs to the religious box. ShowMarriageMarkers
    // runs later and decides the visibility again from the stored TYPE.
    const bool reli = FlagOf(n, TagFlag::Religion) &&
                      (!ForFamily() || !FlagOf(n, TagFlag::MarriageBoxes) || ReliCheckBox->isChecked());
    showPair(ReliLabel, FaktReli, reli);
    FaktReli->SetStringList(lists ? l.Religions : nullptr);
    SetFieldText(FaktReli, FlagOf(n, TagFlag::Religion) ? n->GetValueAt("RELI") : QString());
    if (!ForFamily()) {
        // Sex and association
        if (FlagOf(n, TagFlag::SexPage))
            ShowSexButtons(n->GetValue());
        TPerson *linked = nullptr;
        // A value that leads to no person leaves the field empty, with a tooltip that asks the
        // user to choose one.
        if (FlagOf(n, TagFlag::PersonPage) && db)
            linked = db->FindPerson(n->GetValue().trimmed());
        FactAssoPersonEdit->setText(linked ? LinkedPersonName(linked) : QString());
        FactAssoPersonEdit->setToolTip(linked ? GetPersonInfoText(linked)
                                              : GetLangText("ChoosePersonByClick"));
        FactAssoPersonEdit->setEnabled(!CurrentFamily().PersonGroupHead);
        ShowAssoButtons(linked);
        SetFieldText(FactAssoRelaEdit, FlagOf(n, TagFlag::PersonPage) ? GetRelaDisplayText(n) : QString());
    }
}

void TFactPanel::ShowSexButtons(const QString &value)
{
    // An empty value is kept apart from an unknown sex: code 0 presses no button, 1 the male, 2
    // the female, and another code the unknown one.
    const int code = value.trimmed().isEmpty() ? 0 : GedcomSexToCode(value);
    QRadioButton *pressed = code == 0   ? nullptr
                            : code == 1 ? MaleButton
                            : code == 2 ? FemaleButton
                                        : UnknownButton;
    // An exclusive group does not let its pressed button be released, so the state with no button
    // pressed can be reached only while the group is not exclusive.
    MaleButton->group()->setExclusive(false);
    for (QRadioButton *b : {MaleButton, FemaleButton, UnknownButton})
        b->setChecked(b == pressed);
    MaleButton->group()->setExclusive(true);
}

void TFactPanel::ShowTypeField(TMyData *n)
{
    // A marriage shows a civil or religious TYPE by its boxes alone, never as a text.
    const QString type = n ? n->GetValueAt("TYPE") : QString();
    // A TYPE of "RELI" is told by the boxes and gets no text field. Another word, such as "Common
    // law", has no box and so would be lost to view without one.
    const bool byBoxes = ForFamily() && FlagOf(n, TagFlag::MarriageBoxes) &&
                         (type.isEmpty() || isCivilType(type) || isReligiousType(type));
    const bool applies = n && (Flag(TagFlag::Type) || n->HasChild("TYPE")) && !HasUserFactType(n) && !byBoxes;
    if (!applies) {
        showPair(TypeLabel, FaktType, false);
        SetFieldText(FaktType, QString());
        return;
    }
    // The doubled negation means that the cause and religion fields are both hidden. The type
    // field then has room of its own, except for an EVEN.
    if (!FaktCause->isHidden() == false && !FaktReli->isHidden() == false && n->GetTag() != "EVEN") {
        showPair(TypeLabel, FaktType, true);
        SetFieldText(FaktType, type);
        return;
    }
    showPair(TypeLabel, FaktType, false);
    SetFieldText(FaktType, QString());
    // From here on the value field is used for the type, but not if it already shows the fact's
    // own value.
    if (FaktValue->isHidden() == false)
        return;
    FaktValue->setVisible(true);
    // The else branch is reached only by an EVEN that has a value and neither cause nor religion.
    // Its value stays in the value field and the type gets its own field beside it.
    if (FaktCause->isHidden() == false || FaktReli->isHidden() == false || n->IsValueEmpty()) {
        SetFieldText(FaktValue, type);
    } else {
        SetFieldText(FaktValue, n->GetValue());
        if (!type.isEmpty()) {
            showPair(TypeLabel, FaktType, true);
            SetFieldText(FaktType, type);
        }
    }
}

void TFactPanel::UpdateNoKnownData()
{
    if (!NoKnownData || (m_filling && !m_fact))
        return;
    TMyData *n = m_fact;
    const QByteArray tag = n ? n->GetTag() : QByteArray();
    // The box suits facts that are described by date and place alone. A fact with a value field
    // already has somewhere to say something.
    const bool shown = n && !m_personAddress && tag != "EVEN" && tag != "RESI" &&
                       !FlagOf(n, TagFlag::Value) && FlagOf(n, TagFlag::DatePlace);
    NoKnownData->setVisible(shown);
    if (!shown)
        return;
    const bool empty = FaktDate->text().isEmpty() && FaktPlace->text().isEmpty();
    // A date or a place is itself known data, so the box can be used only while both are empty.
    NoKnownData->setEnabled(empty);
    // In the details dialog, emptying date and place of a stored fact keeps it as known
    // to have happened.
    const bool typed = DetailsRules && !m_filling;
    // While a fact is filled in, the tick comes from a stored "Y". If the user of the details
    // dialog deletes the date of a birth that is stored with one, the fact is not empty and the
    // box becomes ticked.
    bool checked = empty && (typed ? !n->IsEmpty() : n->ValueEqualsIgnoringCase(u"Y"));
    // A marriage marked as civil or religious counts as having taken place, even without date,
    // place or "Y".
    if (empty && !checked && CivilCheckBox)
        checked = CivilCheckBox->isChecked() || ReliCheckBox->isChecked();
    NoKnownData->setChecked(checked);
}

void TFactPanel::ShowAddressFields(TMyData *n)
{
    QLineEdit *fields[] = {AddrPlaceEdit, AddrZipEdit, AddrStateEdit, AddrCountryEdit};
    QLineEdit *contacts[] = {TelefonEdit, FaxEdit, EmailEdit, WebsiteEdit};
    if (!FlagOf(n, TagFlag::AddressPage)) {
        SetMemoText(StrassenMemo, QString());
        for (QLineEdit *e : fields)
            SetFieldText(e, QString());
    } else {
        // For an ADDR fact the owner is its parent, for an event the event itself. The parts
        // differ likewise: CITY is read directly from an ADDR, but as ADDR.CITY from an event.
        TMyData *owner = m_personAddress ? n->GetParent() : n;
        SetMemoText(StrassenMemo, owner->GetAddressText());
        const char *own[] = {"CITY", "POST", "STAE", "CTRY"};
        const char *below[] = {"ADDR.CITY", "ADDR.POST", "ADDR.STAE", "ADDR.CTRY"};
        for (int i = 0; i < 4; ++i)
            SetFieldText(fields[i], n->GetValueAt(m_personAddress ? own[i] : below[i]));
        AddrPlaceCopy->setEnabled(!FaktPlace->text().isEmpty());
    }
    if (!FlagOf(n, TagFlag::ContactPage)) {
        for (QLineEdit *e : contacts)
            SetFieldText(e, QString());
        return;
    }
    TMyData *owner = m_personAddress ? n->GetParent() : n;
    SetFieldText(TelefonEdit, owner->GetValueAt("PHON"));
    SetFieldText(FaxEdit, owner->GetValueAt("FAX"));
    // The spellings EMAL and URL are looked for only beside a person's own address, and are used
    // if they exist. Otherwise EMAIL and WWW are read.
    const bool emal = m_personAddress && owner->HasChild("EMAL");
    const bool url = m_personAddress && owner->HasChild("URL");
    SetFieldText(EmailEdit, owner->GetValueAt(emal ? "EMAL" : "EMAIL"));
    SetFieldText(WebsiteEdit, owner->GetValueAt(url ? "URL" : "WWW"));
}

void TFactPanel::ShowGodparents(TMyData *n)
{
    TaufpatenList->clear();
    if (!FlagOf(n, TagFlag::Godparents)) {
        SetMemoText(Taufpaten, QString());
        UpdateListButtons();
        return;
    }
    SetMemoText(Taufpaten, ForFamily() ? GetWitnessesText(n) : GetGodparentsText(n));
    const QString info = GetLangText(ForFamily() ? "WitnessesInfo" : "GodParentsInfo");
    TaufpatenInfoImage->setToolTip(info);
    TaufpatenInfoText->setToolTip(info);
    const int count = ForFamily() ? n->GetWitnessCount() : n->GetGodparentCount();
    for (int i = 0; i < count; ++i) {
        TPerson *p = ForFamily() ? n->GetWitness(i) : n->GetGodparent(i);
        // A link that leads to no person still gets a row, shown as "?", so the row numbers stay
        // equal to the positions in the data.
        auto *item = new QListWidgetItem(p ? LinkedPersonName(p) : QStringLiteral("?"), TaufpatenList);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(p)));
        if (p)
            item->setToolTip(GetPersonInfoText(p));
    }
    if (count > 0)
        TaufpatenList->setCurrentRow(0);
    // The inner page that holds something comes to the front, the persons before the text.
    GodParentsPageControl->setCurrentWidget(count > 0 ? PersonenPatenTab : TextPatenTab);
    UpdateListButtons();
}

void TFactPanel::UpdateSourceCopyButton()
{
    // There is something to copy if a citation is shown, or if text stands in the memo without
    // one.
    const bool copyable = m_fact && (m_citation || !FactSourceMemo->toPlainText().isEmpty());
    FactSourceCopy->setVisible(copyable);
    FactSourceCopy->setEnabled(copyable);
}

void TFactPanel::UpdateListButtons()
{
    // The current row is -1 when nothing is chosen, which switches off delete, up and down
    // together. In a list of three, row 0 can only move down and row 2 only up.
    const int row = TaufpatenList->currentRow();
    TaufpateDel->setEnabled(row >= 0);
    TaufpateUp->setEnabled(row > 0);
    TaufpateDown->setEnabled(row >= 0 && row < TaufpatenList->count() - 1);
    TaufpateAdd->setEnabled(m_fact != nullptr);
    UpdateGodparentTabs();
    const int notes = FactNoteList->count();
    // A single note is edited in the memo alone, so the list and its buttons appear from the
    // second note on.
    for (QWidget *w : std::initializer_list<QWidget *>{FactNoteList, FactNoteDel, FactNoteUp, FactNoteDown})
        w->setVisible(notes > 1);
    const int note = FactNoteList->currentRow();
    FactNoteUp->setEnabled(note > 0);
    FactNoteDown->setEnabled(note >= 0 && note < notes - 1);
    const int sources = FactSourceList->count();
    const int source = FactSourceList->currentRow();
    FactSourceDel->setEnabled(source >= 0);
    FactSourceUp->setEnabled(source > 0);
    FactSourceDown->setEnabled(source >= 0 && source < sources - 1);
    UpdateSourceCopyButton();
    const TFactSourceHooks &hooks = FactSourceHooks();
    FactSourceAdd2->setVisible(bool(hooks.ShowSource));
    FactSourceEdit->setVisible(bool(hooks.ShowSource) && !QuelleTitelEdit->text().isEmpty());
    UpdateTabMarkers();
}

void TFactPanel::ShowNotes(TMyData *n)
{
    FactNoteList->clear();
    // -1 says that the memo shows no note from the list. It is set before the early return, so it
    // also holds for a fact without a notes page.
    m_noteShown = -1;
    if (!FlagOf(n, TagFlag::NotesPage)) {
        SetMemoText(FactNoteMemo, QString());
        UpdateListButtons();
        return;
    }
    for (int i = 0; i < n->GetChildCount(); ++i) {
        TMyData *c = n->GetChild(i);
        if (c && c->GetTag() == "NOTE") {
            auto *item = new QListWidgetItem(TextOrEllipsis(c->GetNoteOrSourceText()), FactNoteList);
            // The item holds only the address of the note and does not own it. The list has to be
            // filled again when notes are removed.
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(c)));
        }
    }
    if (FactNoteList->count() > 0) {
        FactNoteList->setCurrentRow(0);
        m_noteShown = 0;
        // The list was filled in the order of the children, so the first NOTE child is the one in
        // row 0 and must exist here.
        SetMemoText(FactNoteMemo,
                    FactNoteList->item(0) ? n->FindChild("NOTE")->GetNoteOrSourceText() : QString());
    } else {
        SetMemoText(FactNoteMemo, QString());
    }
    UpdateListButtons();
}

void TFactPanel::ShowSources(TMyData *n)
{
    FactSourceList->clear();
    // Three states are told apart: -2 for a fact without a sources page, -1 for one without a
    // citation so far, and from 0 on the row of the citation shown.
    m_sourceShown = -2;
    m_citation = nullptr;
    if (!FlagOf(n, TagFlag::SourcesPage)) {
        ShowCitation(nullptr);
        UpdateListButtons();
        return;
    }
    for (int i = 0; i < n->GetChildCount(); ++i) {
        TMyData *c = n->GetChild(i);
        if (c && c->GetTag() == "SOUR") {
            auto *item = new QListWidgetItem(TextOrEllipsis(c->GetNoteOrSourceText()), FactSourceList);
            item->setData(Qt::UserRole, QVariant::fromValue(quintptr(c)));
        }
    }
    if (FactSourceList->count() > 0) {
        FactSourceList->setCurrentRow(0);
        m_sourceShown = 0;
        m_citation =
            reinterpret_cast<TMyData *>(FactSourceList->item(0)->data(Qt::UserRole).value<quintptr>());
        ShowCitation(m_citation);
    } else {
        m_sourceShown = -1; // the controls edit a citation that the store creates
        ShowCitation(nullptr);
    }
    UpdateListButtons();
}

void TFactPanel::ShowMarriageMarkers(TMyData *n)
{
    if (!ForFamily())
        return;
    const bool boxes = FlagOf(n, TagFlag::MarriageBoxes);
    if (boxes) {
        const QString type = n->GetValueAt("TYPE");
        const bool civil = isCivilType(type);
        const bool reli = isReligiousType(type);
        CivilCheckBox->setChecked(civil);
        ReliCheckBox->setChecked(reli);
        // A marriage without a type shows both boxes empty. A foreign type hides them, and its
        // word appears in the value field instead.
        const bool shown = type.isEmpty() || civil || reli;
        CivilCheckBox->setVisible(shown);
        ReliCheckBox->setVisible(shown);
        if (!shown) {
            FaktValue->setVisible(true);
            SetFieldText(FaktValue, type);
        }
        // This settles the religion field from the type just read, whatever ShowFactFields made of
        // the earlier state of the box.
        const bool reliField = reli && FlagOf(n, TagFlag::Religion);
        showPair(ReliLabel, FaktReli, reliField);
    } else {
        CivilCheckBox->setVisible(false);
        ReliCheckBox->setVisible(false);
    }
    // The boxes are reset before the return below, so a fact without this page keeps no tick or
    // lock from the one before.
    for (QCheckBox *b : {UnmarriedCheckBox, SameSexCheckBox, NoChildrenCheckBox}) {
        b->setChecked(false);
        b->setEnabled(true);
    }
    if (!FlagOf(n, TagFlag::MorePage))
        return;
    TMyData *family = n->GetRoot();
    // "unverheiratet" only where it destroys nothing: a couple not married, or married only
    // by a MARR "Y" without date, place, citations, notes or media.
    TMyData *marr = family->FindChild("MARR");
    const bool married = IsMarriedEx(family, true);
    const bool bareMarriage = marr && marr->ValueEqualsIgnoringCase(u"Y") && marr->LacksDateAndPlace() &&
                              !marr->HasChild("SOUR") && !marr->HasChild("NOTE") && !marr->HasChild("OBJE");
    // A MARR with nothing but "Y" leaves the box free to be ticked. Once it has a date, the couple
    // is married and the box is locked. An unmarried couple has it ticked and free.
    UnmarriedCheckBox->setChecked(!married);
    UnmarriedCheckBox->setEnabled(!married || bareMarriage);
    SameSexCheckBox->setChecked(family->GetValueAt("_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0);
    // This comes after the reset above, which had enabled the box even for a family with children.
    ShowChildlessBox(family);
}
