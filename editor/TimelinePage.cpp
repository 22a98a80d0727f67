/*
 * Works out the texts, the click target and the order of the chronology rows and shows them in a
 * tree view through a TTimelineModel. ShowPerson and filterClicked both end in Refresh, which
 * collects the rows anew and passes them to showSorted; a header click sends the rows already in
 * the model through the same function. There the bare nodes and kinds are sorted first and the
 * cell texts made afterwards, so the model holds finished strings. The text and target functions
 * turn on which record an event hangs under, a person's (INDI) or a family's (FAM), and how the
 * edited person stands to it.
 */
#include "editor/TimelinePage.h"

#include "editor/FactRowModel.h"
#include "editor/FactTexts.h"
#include "mainwindow/ProgramFamily.h"
#include "foundation/DateSort.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/FactCaptions.h"
#include "model/LivingPrivacy.h"
#include "model/ShownDates.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{
// The order of given name and surname and the use of the call name alone follow the navigator's
// settings; no person gives an empty text.
QString displayName(const TPerson *person)
{
    const TGeneralSettings &s = Settings().Allgemein;
    return person ? GetPersonDisplayName(person, s.VornamenZuerstImNavigator, s.RufnameOnly) : QString();
}

// Accepts null, so callers may pass an event's parent without testing it first.
bool isFamily(const TMyData *record)
{
    return record && record->GetTag() == "FAM";
}

bool isChildOf(const TPerson *child, const TPerson *parent)
{
    return child && parent && (child->GetFather() == parent || child->GetMother() == parent);
}

/// The husband or the wife of the family when that one is a child of the edited person.
TPerson *childPartner(const TPerson *edited, const TMyData *family)
{
    // The husband is tried first, so he is the one returned should both partners be children of
    // the edited person. The edited person is skipped, which leaves null for an own marriage.
    for (TPerson *p : {family->GetHusband(), family->GetWife()})
        if (p && p != edited && isChildOf(p, edited))
            return p;
    return nullptr;
}

/// The husband, else the wife, of a marriage the edited person witnessed.
TPerson *witnessedCouple(const TPerson *edited, const TMyData *event)
{
    // An event outside a family record, or one the edited person did not witness, gives null, and
    // the callers then go on to their other rules.
    const TMyData *record = event->GetParent();
    if (!isFamily(record) || !edited->HasWitnessEvent(event))
        return nullptr;
    // Can still be null when the family has neither partner; callers treat that like a marriage
    // that was not witnessed.
    return record->GetHusband() ? record->GetHusband() : record->GetWife();
}

/// The person the event belongs to, other than the edited person.
TPerson *eventOwner(const TPerson *edited, const TMyData *event)
{
    // For an INDI record the owner is the record's person; for a FAM record it is a child of the
    // edited person first, then the edited person's spouse.
    const TMyData *record = event->GetParent();
    if (!record)
        return nullptr;
    if (record->GetTag() == "INDI") {
        TPerson *owner = record->GetOwnerPerson();
        // Null stands for an event of the edited person's own, which needs no name and no jump.
        return owner == edited ? nullptr : owner;
    }
    if (!isFamily(record))
        return nullptr;
    if (TPerson *child = childPartner(edited, record))
        return child;
    // In an own marriage the other partner is the owner, and null when that partner is not
    // recorded.
    if (record->IsPartner(edited))
        return record->GetHusband() == edited ? record->GetWife() : record->GetHusband();
    // A family the edited person is no partner in and no child of theirs married into, such as
    // that of the parents, has no single owner.
    return nullptr;
}

QString relationWord(const TPerson *edited, const TPerson *other)
{
    // The tests run from child to partner to parents and the first match wins; anyone else, a
    // brother or sister for example, gets the dots at the end.
    if (isChildOf(other, edited)) {
        const int sex = other->GetSex();
        return GetLangText(sex == SexMale ? "Son" : sex == SexFemale ? "Daughter" : "Child");
    }
    if (edited->IsPartnerOf(other))
        return GetLangText("Partner");
    if (edited->GetFather() == other)
        return GetLangText("Father");
    if (edited->GetMother() == other)
        return GetLangText("Mother");
    return QStringLiteral("...");
}
} // namespace

// Gives one of four forms: the plain caption for own events, "- " with the witness or godparent
// wording, or "> " with the relation and the caption in brackets. The variable other decides:
// while it is null the event counts as the edited person's own.
QString TimelineEventText(const TPerson *edited, const TMyData *event, quint8 kind)
{
    auto *e = const_cast<TMyData *>(event);
    const TMyData *record = e->GetParent();
    const TPerson *other = nullptr;
    if (record && record->GetTag() == "INDI") {
        if (record != edited->GetIndiNode())
            other = record->GetOwnerPerson();
    } else if (isFamily(record)) {
        // The row's kind alone is not enough, as it covers godparents and witnesses alike; the
        // person's own list of witnessed events settles which it is.
        if (kind == FactRowGodparentOrWitness && edited->HasWitnessEvent(e)) {
            QString text = QStringLiteral("- ") + GetLangText("_WTN.TYPE.WITNESS_OF_MARRIAGE");
            const QString type = GetTypeDisplayText(e);
            // The type is added only when it says more than the bare tag. For the tag MARR a type
            // text "Marr" is dropped, while "Church" is appended as "(Church)".
            if (!type.isEmpty() && type.compare(QString::fromLatin1(e->GetTag()), Qt::CaseInsensitive) != 0)
                text = JoinWithBlank(text, u'(' + type + u')');
            return text;
        }
        // Stays null for the edited person's own marriage, so that event shows its plain caption,
        // while the person column names the spouse.
        other = childPartner(edited, record);
    }
    if (!other)
        return GetFactCaption(e, false);
    // Reached only when the event belongs to somebody else, so an own baptism can never appear as
    // a godparent row.
    if (kind == FactRowGodparentOrWitness && edited->HasGodparentEvent(e))
        return QStringLiteral("- ") + GetLangText("_WTN.TYPE.GODPARENT");
    // Every relation word starts with a capital here, whatever case the language file gives it.
    QString word = relationWord(edited, other);
    // Writing to word[0] needs at least one character, and a language text may be empty.
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    // For a son's event this gives "> Son (caption)", with the event's caption in the brackets.
    return QStringLiteral("> ") + word + QStringLiteral(" (") + GetFactCaption(e, false) + u')';
}

QString TimelinePersonText(const TPerson *edited, const TMyData *event, quint8 kind, bool witnessAlways)
{
    // When no couple is found the function does not stop here but goes on to the owner, which also
    // covers godparent rows, since these share the same kind.
    if (kind == FactRowGodparentOrWitness || witnessAlways)
        if (const TPerson *couple = witnessedCouple(edited, event))
            return displayName(couple);
    const TMyData *record = event->GetParent();
    const TPerson *owner = eventOwner(edited, event);
    if (owner)
        return displayName(owner);
    // The dots mark a family event that belongs to others but to no one person; the edited
    // person's own events and an own marriage without a recorded spouse leave the cell empty.
    return isFamily(record) && !record->IsPartner(edited) ? QStringLiteral("...") : QString();
}

TPerson *TimelineTargetPerson(const TPerson *edited, const TMyData *event, int column)
{
    if (!edited || !event)
        return nullptr;
    // A witnessed marriage leads to the couple from any column, so this test comes before the
    // column is looked at.
    if (TPerson *couple = witnessedCouple(edited, event))
        return couple;
    const TMyData *record = event->GetParent();
    // Outside the person column a family event leads only to a married child. A click on the date
    // of an own marriage thus gives null and the edited person stays, while a click on the person
    // column goes on to the spouse.
    if (column != CVColPerson && isFamily(record))
        return childPartner(edited, record);
    return eventOwner(edited, event);
}

// Builds the table on the left and the narrow button panel on the right, then connects them. The
// widgets, the model and the menu have the page as their direct or indirect Qt parent and are
// deleted with it.
TTimelinePage::TTimelinePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CVPage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    CVDataTree = new QTreeView(this);
    CVDataTree->setObjectName(QStringLiteral("CVDataTree"));
    CVDataTree->setRootIsDecorated(false);
    CVDataTree->setAlternatingRowColors(true);
    // Lets the view take one row's height for the whole table instead of measuring tens of
    // thousands of rows.
    CVDataTree->setUniformRowHeights(true);
    CVDataTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CVDataTree->setMouseTracking(true);
    CVDataTree->viewport()->setCursor(Qt::PointingHandCursor);
    Model = new TTimelineModel(this);
    // The maker captures the page and is called later, from the model's data(), so it sees
    // whichever person is shown by then.
    Model->SetPersonToolTip([this](const TTimelineRow &row) { return personToolTip(row); });
    // Must come before the header calls below: the header has no sections to move or size until a
    // model is set.
    CVDataTree->setModel(Model);
    QHeaderView *header = CVDataTree->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Only the place on the screen changes. Column numbers in the model, in clicks and in the sort
    // stay those of the enum.
    header->moveSection(CVColAge, CVColPlace); // shown as 0, 1, 3, 2, 4
    // Indexed by the enum, not by the place on the screen, so 34 belongs to the age column;
    // showSorted sets that one again on each fill.
    const int widths[] = {150, 100, 200, 34, 160};
    for (int c = 0; c < CVColumnCount; ++c)
        CVDataTree->setColumnWidth(c, widths[c]);
    row->addWidget(CVDataTree, 1);

    CVNaviPanel = new QWidget(this);
    CVNaviPanel->setObjectName(QStringLiteral("CVNaviPanel"));
    auto *side = new QVBoxLayout(CVNaviPanel);
    side->setContentsMargins(2, 0, 2, 0);
    CVFilterButton = new QToolButton(CVNaviPanel);
    CVFilterButton->setObjectName(QStringLiteral("CVFilterButton"));
    CVFilterButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    CVFilterButton->setToolTip(QStringLiteral("Auswahl angezeigter Ereignisse"));
    UpdateCV = new QToolButton(CVNaviPanel);
    UpdateCV->setObjectName(QStringLiteral("UpdateCV"));
    UpdateCV->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    UpdateCV->setToolTip(QStringLiteral("aktualisieren"));
    side->addWidget(CVFilterButton);
    side->addStretch(1);
    side->addWidget(UpdateCV);
    row->addWidget(CVNaviPanel);

    CVFilter = new QMenu(this);
    CVFilter->setObjectName(QStringLiteral("CVFilter"));
    auto item = [this](QAction *&action, const char *name, const QString &caption) {
        action = CVFilter->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setChecked(true);
        // The signal is triggered, which Qt sends for a user's choice but not for setChecked.
        // ShowPerson can therefore set the ticks from the settings without starting filterClicked
        // and a second Refresh.
        connect(action, &QAction::triggered, this, &TTimelinePage::filterClicked);
    };
    item(CVFamEvents, "CVFamEvents", QStringLiteral("Familienereignisse"));
    item(CVPaten, "CVPaten", QStringLiteral("Patenschaften"));
    item(CVTrauzeugen, "CVTrauzeugen", QStringLiteral("Trauzeugenschaften"));

    connect(CVFilterButton, &QToolButton::clicked, this, [this] {
        CVFilter->popup(CVFilterButton->mapToGlobal(QPoint(0, CVFilterButton->height() + 3)));
    });
    connect(UpdateCV, &QToolButton::clicked, this, &TTimelinePage::Refresh);
    connect(header, &QHeaderView::sectionClicked, this, &TTimelinePage::HeaderClick);
    // Only a click follows a row: moving the keyboard focus through the table goes nowhere.
    connect(CVDataTree, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { RowClicked(index.row(), index.column()); });
    applyHeaderTexts();
}

void TTimelinePage::applyHeaderTexts()
{
    // Fallback headings, used where the language file gives an empty text. The age entry is only a
    // placeholder that keeps both arrays in step with the enum.
    const QString texts[] = {QStringLiteral("Ereignis"), QStringLiteral("Datum"),
                             QStringLiteral("Ort/Beschreibung"), QString(), QStringLiteral("Person")};
    const char *keys[] = {"FactTreeEvent", "FactTreeDate", "FactTreePlace", "FactTreeAge", "CVPerson"};
    for (int c = 0; c < CVColumnCount; ++c) {
        const QString text = GetLangText(keys[c]);
        // The age column is too narrow for a heading, so its text becomes the tooltip and the
        // heading stays blank.
        if (c == CVColAge)
            Model->SetHeader(c, QString(), text.isEmpty() ? QStringLiteral("Alter (in Jahren)") : text);
        else
            Model->SetHeader(c, text.isEmpty() ? texts[c] : text);
    }
}

void TTimelinePage::ShowPerson(TPerson *person)
{
    // The bare pointer is used again by later sorts, clicks and tooltips, so the person must stay
    // alive until another one, or null, is shown.
    m_person = person;
    const TGeneralSettings &s = Settings().Allgemein;
    // The switches are shared through the settings, so they are read afresh for each person shown.
    CVFamEvents->setChecked(s.CVRelativesData);
    CVPaten->setChecked(s.CVGodparents);
    CVTrauzeugen->setChecked(s.CVWitnesses);
    Refresh();
}

void TTimelinePage::Refresh()
{
    // Done on each refresh so that headings follow a change of language.
    applyHeaderTexts();
    showSorted(m_person ? LifeChronologyRows(*m_person) : TFactRowList());
    // Sent after the table is filled, even if the number is the same as before; a mere change of
    // sorting sends nothing.
    emit CountChanged(Model->rowCount());
}

void TTimelinePage::filterClicked()
{
    TGeneralSettings &s = Settings().Allgemein;
    // The settings have to be written before Refresh, because the row collection is given only the
    // person and no filter.
    s.CVRelativesData = CVFamEvents->isChecked();
    s.CVGodparents = CVPaten->isChecked();
    s.CVWitnesses = CVTrauzeugen->isChecked();
    Refresh();
}

int TTimelinePage::RowCount() const
{
    return Model->rowCount();
}

TMyData *TTimelinePage::RowNode(int row) const
{
    const TTimelineRow *shown = Model->Row(row);
    return shown ? shown->Node : nullptr;
}

quint8 TTimelinePage::RowFlag(int row) const
{
    const TTimelineRow *shown = Model->Row(row);
    return shown ? shown->Flag : 0;
}

QString TTimelinePage::CellText(int row, int column) const
{
    const TTimelineRow *shown = Model->Row(row);
    return shown && column >= 0 && column < CVColumnCount ? shown->Texts[column] : QString();
}

QString TTimelinePage::personToolTip(const TTimelineRow &row) const
{
    // The tooltip describes the person a click on the same cell would lead to, so both use the
    // same function with the person column.
    const TPerson *p = m_person && row.Node ? TimelineTargetPerson(m_person, row.Node, CVColPerson) : nullptr;
    return GetPersonHintText(p);
}

void TTimelinePage::HeaderClick(int column)
{
    // A new column keeps the current direction: with the date sorted descending, a click on the
    // event column sorts that descending too, and a second click turns it ascending.
    if (column == m_sortColumn)
        m_ascending = !m_ascending;
    else
        m_sortColumn = column;
    sortRows();
}

void TTimelinePage::sortRows()
{
    // Takes the rows from the model instead of collecting the chronology again. They arrive in the
    // order now shown, so rows equal in the new column keep their order from the previous sort.
    TFactRowList rows;
    for (int r = 0; r < Model->rowCount(); ++r)
        rows.append({RowNode(r), RowFlag(r)});
    showSorted(rows);
}

void TTimelinePage::showSorted(const TFactRowList &shown)
{
    using TRow = TFactRow;
    // With what the date column sorts by, made once per row (a partner of many families has many).
    struct TSorted {
        TRow row;
        bool dated;
        QString dateKey;
    };
    std::vector<TSorted> sorted;
    const int column = m_sortColumn;
    const TDateContext context = CurrentDateContext();
    sorted.reserve(shown.size());
    for (const TRow &row : shown) {
        // Dates are read and turned into sort keys only when the date column sorts; for other
        // columns the fields stay empty and unused.
        const QString date = column == CVColDate && row.Node ? row.Node->GetValueAt("DATE") : QString();
        sorted.push_back({row, !date.isEmpty(), date.isEmpty() ? QString() : DateSortString(context, date)});
    }
    const TPerson *person = m_person;
    // Today's date, the birth and the christening read once, not for every row and comparison.
    const TLivingStateWalk clock(CurrentFamily());
    const TFactAges ages(person);
    auto compare = [person, column, &ages](const TSorted &x, const TSorted &y) {
        const TRow &a = x.row, &b = y.row;
        if (!a.Node || !b.Node)
            return 0;
        if (column == CVColEvent)
            return GetFactCaption(a.Node, false).compare(GetFactCaption(b.Node, false), Qt::CaseInsensitive);
        if (column == CVColPerson)
            return TimelinePersonText(person, a.Node, a.Flag, true)
                .compare(TimelinePersonText(person, b.Node, b.Flag, true), Qt::CaseInsensitive);
        if (column == CVColAge)
            return ages.Compare(a.Node, b.Node);
        // With 1 for a dated row against an undated one, undated rows stand first when ascending
        // and last when descending.
        if (column == CVColDate) // undated facts first
            return x.dated != y.dated ? (x.dated ? 1 : -1) : x.dateKey.compare(y.dateKey, Qt::CaseInsensitive);
        // What is left is the place and description column, compared by the fact's value.
        return CompareFactRows(a.Node, b.Node, FactColValue, person);
    };
    const bool ascending = m_ascending;
    // Descending turns the test round rather than the finished list, so equal rows keep their
    // incoming order in both directions. The strict < and > matter: std::stable_sort needs a
    // comparison that is false for equal rows.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TSorted &a, const TSorted &b) {
        const int order = compare(a, b);
        return ascending ? order < 0 : order > 0;
    });
    std::vector<TTimelineRow> rows;
    rows.reserve(sorted.size());
    for (const TSorted &entry : sorted) {
        const TRow &row = entry.row;
        // The five texts must follow the order of TTimelineColumn (event, date, place, age,
        // person), as the model picks them by column number.
        rows.push_back({row.Node, row.Flag,
                        {TimelineEventText(person, row.Node, row.Flag), ShownDateAt(row.Node, "DATE"),
                         GetFactDisplayText(row.Node), ages.Text(row.Node),
                         TimelinePersonText(person, row.Node, row.Flag)}});
    }
    Model->SetRows(std::move(rows));
    // This only draws the arrow. The view's own sorting is not switched on, so the call starts no
    // further sort.
    CVDataTree->header()->setSortIndicator(m_sortColumn,
                                           m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The wider value leaves room for the sort arrow beside the short ages.
    CVDataTree->setColumnWidth(CVColAge, m_sortColumn == CVColAge ? 48 : 28);
}

void TTimelinePage::RowClicked(int row, int column)
{
    TMyData *event = RowNode(row);
    if (!event || !m_person)
        return;
    // The target may be null, which tells the editor to stay with the current person; the last
    // argument is true only for the person column.
    emit FollowRow(TimelineTargetPerson(m_person, event, column), event, column == CVColPerson);
}
