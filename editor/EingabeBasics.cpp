// The quick-entry page of the person editor: names, birth, christening, religion,
// occupation, one marriage group per own family, death and burial as plain fields.
#include "editor/DateEntry.h"
#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/RelativeLinks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/DateSort.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDisplayTexts.h"
#include "model/PlaceIndex.h"
#include "model/ShownDates.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The single hook shared by the editor. It is created on first use and handed out by reference, so
// that SetEditorPlaceManager can assign it; an empty hook means that there is no place manager.
TPlaceManagerHook &placeManager()
{
    static TPlaceManagerHook hook;
    return hook;
}

// Fills a field from the record. setText() sends textChanged but not textEdited, so filling
// updates the place icons but does not run BasicNameChange. The cleared modified flag is what lets
// StoreBasics tell typed names from shown ones, and cursor position 0 shows a long text from its
// start.
void fillEdit(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setModified(false);
    edit->setCursorPosition(0);
}

// Copies a value list into the completion list when the value list has grown (or was emptied).
void refreshList(QStringList &list, size_t &count, const TValueList &values)
{
    // The size alone decides: with count 120 and 120 values nothing is copied, with 121 the list
    // is rebuilt whole in the order of the values. So count must always belong to the last copy
    // made into this list.
    if (count == values.size())
        return;
    list.clear();
    list.reserve(qsizetype(values.size()));
    for (const QString &value : values)
        list.append(value);
    count = values.size();
}
} // namespace

// Replaces the hook; an empty one takes the place manager away. Icons already on screen follow at
// the next UpdatePlaceIcons.
void SetEditorPlaceManager(TPlaceManagerHook hook)
{
    placeManager() = std::move(hook);
}

bool EditorPlaceManagerInstalled()
{
    return bool(placeManager());
}

QGroupBox *TEingabeForm::AddGroupBox(QVBoxLayout *layout, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    // The fixed height keeps a group at the size its rows need, so that spare height goes to the
    // stretch at the end of the page.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(box);
    return box;
}

namespace
{
// The style's icon, or the one given: the copies of a group share the designed group's
// pictures, which the style would otherwise load afresh for every button.
QIcon iconOr(const QIcon *given, const QWidget *widget, QStyle::StandardPixmap which)
{
    return given ? *given : widget->style()->standardIcon(which);
}

// One row of a group: label, edit, and the place-manager icon for place edits.
template <typename Edit>
Edit *addField(QGroupBox *box, int row, const QByteArray &labelName, const QString &label,
               const QByteArray &name, QToolButton **placeIcon = nullptr, const QIcon *iconSource = nullptr)
{
    // The first field of a group creates its grid and later fields find it again. Column 0 holds
    // the labels, column 1 the edits, column 2 the place icon and column 3 the Details button;
    // only the edits take spare width.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid) {
        grid = new QGridLayout(box);
        grid->setColumnMinimumWidth(0, 110);
        grid->setColumnStretch(1, 1);
        grid->setContentsMargins(8, 4, 8, 6);
        grid->setVerticalSpacing(4);
    }
    auto *caption = new QLabel(label, box);
    caption->setObjectName(QString::fromLatin1(labelName));
    auto *edit = new Edit(box);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumHeight(23);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (placeIcon) {
        auto *icon = new QToolButton(box);
        icon->setObjectName(QString::fromLatin1(name).replace(QLatin1String("Edit"), QLatin1String("Ov")));
        icon->setIcon(iconOr(iconSource, box, QStyle::SP_DirIcon));
        icon->setAutoRaise(true);
        icon->setToolTip(QStringLiteral("Ortsverwaltung"));
        // Without a focus policy a click leaves the focus in the edit, so a date being typed does
        // not get its editingFinished from the click. The store methods therefore check a focused
        // date themselves.
        icon->setFocusPolicy(Qt::NoFocus);
        // Hidden explicitly, so that showing the page does not bring it up; UpdatePlaceIcons
        // decides when it appears.
        icon->hide();
        grid->addWidget(icon, row, 2);
        *placeIcon = icon;
    }
    return edit;
}

// The date and place rows of an event's group: `key` names the labels and the place icon
// ("Basics<key>DateLabel", "OrtsOv<key>"), `stem` the edits ("<stem>DatumEdit", "<stem>OrtEdit");
// every name ends with `suffix`.
void addDatePlaceFields(QGroupBox *box, const QByteArray &key, const QByteArray &stem, QLineEdit *&date,
                        TLookupEdit *&place, QToolButton *&placeIcon, const QByteArray &suffix = {},
                        const QIcon *placeIconSource = nullptr)
{
    // Example: key "Birth" and stem "Geburt" give the label "BasicsBirthDateLabel" and the edit
    // "GeburtDatumEdit"; with the suffix "1" the marriage edit is called "MarriageDatumEdit1".
    date = addField<QLineEdit>(box, 0, "Basics" + key + "DateLabel" + suffix, QStringLiteral("Datum:"),
                               stem + "DatumEdit" + suffix);
    place = addField<TLookupEdit>(box, 1, "Basics" + key + "PlaceLabel" + suffix, QStringLiteral("Ort:"),
                                  stem + "OrtEdit" + suffix, &placeIcon, placeIconSource);
    // Replaces the name addField derived from the edit: "GeburtOrtOv" becomes "OrtsOvBirth".
    placeIcon->setObjectName(QString::fromLatin1("OrtsOv" + key + suffix));
}

// The group's "Details" button at the right of its first row.
QToolButton *addDetailsButton(QGroupBox *box, const QString &name, const QIcon *iconSource = nullptr)
{
    // The grid comes from addField, so the group needs at least one row before its Details button
    // is added.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    auto *button = new QToolButton(box);
    button->setObjectName(name);
    button->setIcon(iconOr(iconSource, box, QStyle::SP_FileDialogContentsView));
    button->setAutoRaise(true);
    button->setToolTip(QStringLiteral("Details"));
    button->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(button, 0, 3);
    return button;
}
} // namespace

// Creates the groups from top to bottom in the order of the calls, then connects their signals.
// The scroll area is returned without a parent, for the caller to take over. The further marriage
// groups are not built here but come from AddMarriageGroup.
QWidget *TEingabeForm::BuildBasicsPage()
{
    BasicScrollBox = new QScrollArea;
    BasicScrollBox->setObjectName(QStringLiteral("BasicScrollBox"));
    BasicScrollBox->setWidgetResizable(true);
    BasicScrollBox->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("BasicScrollContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(4);

    BasicsNameBox = AddGroupBox(layout, "BasicsNameBox", QStringLiteral("Name"));
    GeburtsnameEdit = addField<TLookupEdit>(BasicsNameBox, 0, "BasicsSurnameLabel",
                                            QStringLiteral("Geburtsname:"), "GeburtsnameEdit");
    VornamenEdit = addField<QLineEdit>(BasicsNameBox, 1, "BasicsGivenLabel", QStringLiteral("Vornamen:"),
                                       "VornamenEdit");
    BasicsBirthBox = AddGroupBox(layout, "BasicsBirthBox", QStringLiteral("Geburt"));
    addDatePlaceFields(BasicsBirthBox, "Birth", "Geburt", GeburtDatumEdit, GeburtOrtEdit, OrtsOvBirth);
    BasicsReligionBox = AddGroupBox(layout, "BasicsReligionBox", QStringLiteral("Religion"));
    ReligionEdit = addField<TLookupEdit>(BasicsReligionBox, 0, "BasicsReligionLabel",
                                         QStringLiteral("Religion:"), "ReligionEdit");
    BasicsChristeningBox = AddGroupBox(layout, "BasicsChristeningBox", QStringLiteral("Taufe"));
    addDatePlaceFields(BasicsChristeningBox, "Christening", "Tauf", TaufDatumEdit, TaufOrtEdit,
                       OrtsOvChristening);
    BasicsJobBox = AddGroupBox(layout, "BasicsJobBox", QStringLiteral("Beruf"));
    JobEdit = addField<TLookupEdit>(BasicsJobBox, 0, "BasicsJobLabel", QStringLiteral("Beruf:"), "JobEdit");
    BasicsMarriageBox = AddGroupBox(layout, "BasicsMarriageBox", QStringLiteral("Heirat"));
    // The designed group has to be entry 0, because BuildMarriageGroup takes the icons for later
    // groups from there, and the index of an entry is also the index of the person's family.
    MarriageGroups.push_back(BuildMarriageGroup(0, BasicsMarriageBox));
    // These members point to the same widgets as group 0 and do not own a second set.
    MarriageDatumEdit = MarriageGroups[0].DateEdit;
    MarriageOrtEdit = MarriageGroups[0].PlaceEdit;
    OrtsOvMarriage = MarriageGroups[0].PlaceIcon;
    BuildMarriagePlaceholder(layout);
    BasicsDeathBox = AddGroupBox(layout, "BasicsDeathBox", QStringLiteral("Tod"));
    addDatePlaceFields(BasicsDeathBox, "Death", "Tod", TodDatumEdit, TodOrtEdit, OrtsOvDeath);
    BasicsBurialBox = AddGroupBox(layout, "BasicsBurialBox", QStringLiteral("Bestattung"));
    addDatePlaceFields(BasicsBurialBox, "Burial", "Grab", GrabDatumEdit, GrabOrtEdit, OrtsOvBurial);
    layout->addStretch(1);
    // Handed over once the layout is filled; from here on the scroll area owns the content widget
    // and everything in it.
    BasicScrollBox->setWidget(content);
    // The marriage box is left out because BuildMarriageGroup gives it its own button, which needs
    // a family number rather than just a tag. The button names follow the boxes: "BasicsBirthBox"
    // gives "BasicsBirthMore".
    const std::pair<QGroupBox *, QByteArray> details[] = {
        {BasicsNameBox, "NAME"},       {BasicsBirthBox, "BIRT"}, {BasicsReligionBox, "RELI"},
        {BasicsChristeningBox, "CHR"}, {BasicsJobBox, "OCCU"},   {BasicsDeathBox, "DEAT"},
        {BasicsBurialBox, "BURI"}};
    for (const auto &[box, tag] : details) {
        QToolButton *more =
            addDetailsButton(box, box->objectName().replace(QStringLiteral("Box"), QStringLiteral("More")));
        // Box and tag are captured as copies, since the table they come from ends with this method
        // while the buttons live on.
        connect(more, &QToolButton::clicked, this,
                [this, box = box, tag = tag] { BasicsMoreClick(box, tag); });
    }

    for (TLookupEdit *edit :
         {GeburtsnameEdit, GeburtOrtEdit, ReligionEdit, TaufOrtEdit, JobEdit, TodOrtEdit, GrabOrtEdit})
        edit->SetSorted(false); // the value lists are sorted already
    // editingFinished comes with Enter or when the field loses the focus. The marriage dates are
    // connected in BuildMarriageGroup.
    for (QLineEdit *date : {GeburtDatumEdit, TaufDatumEdit, TodDatumEdit, GrabDatumEdit})
        connect(date, &QLineEdit::editingFinished, this, [this, date] { DatumExit(date); });
    // textEdited comes from typing and not from setText(), so filling the page leaves the header
    // name alone.
    for (QLineEdit *name : {static_cast<QLineEdit *>(GeburtsnameEdit), VornamenEdit})
        connect(name, &QLineEdit::textEdited, this, &TEingabeForm::BasicNameChange);
    const std::pair<TLookupEdit *, QToolButton *> places[] = {{GeburtOrtEdit, OrtsOvBirth},
                                                              {TaufOrtEdit, OrtsOvChristening},
                                                              {TodOrtEdit, OrtsOvDeath},
                                                              {GrabOrtEdit, OrtsOvBurial}};
    for (const auto &[edit, icon] : places) {
        // textChanged also reports texts set by the program, so the icons follow both typing and
        // the showing of another person.
        connect(edit, &QLineEdit::textChanged, this, &TEingabeForm::UpdatePlaceIcons);
        connect(icon, &QToolButton::clicked, this, [this, edit = edit] { OpenPlaceManager(edit->text()); });
    }
    return BasicScrollBox;
}

// Puts the rows and the button of one marriage into the given box and connects them. The result is
// not yet in MarriageGroups: the caller has to append it at the index given by number, since the
// Details button later looks it up there.
TMarriageGroup TEingabeForm::BuildMarriageGroup(int number, QGroupBox *box)
{
    TMarriageGroup group;
    group.Box = box;
    // Group 0 keeps the plain names such as "MarriageOrtEdit"; group 1 gets "MarriageOrtEdit1".
    const QByteArray suffix = number == 0 ? QByteArray() : QByteArray::number(number);
    // A copy takes the designed group's icons.
    const QIcon placeIcon = number == 0 ? QIcon() : MarriageGroups[0].PlaceIcon->icon();
    const QIcon moreIcon = number == 0 ? QIcon() : MarriageGroups[0].More->icon();
    addDatePlaceFields(box, "Marriage", "Marriage", group.DateEdit, group.PlaceEdit, group.PlaceIcon, suffix,
                       number == 0 ? nullptr : &placeIcon);
    group.More = addDetailsButton(box, QStringLiteral("BasicsMarriageMore") + QString::fromLatin1(suffix),
                                  number == 0 ? nullptr : &moreIcon);
    // The handler keeps the number and not the group, which is a local value here and is copied
    // into a vector that may move its entries. The handlers below keep widget pointers for the
    // same reason.
    connect(group.More, &QToolButton::clicked, this, [this, number] { BasicsMarriageMoreClick(number); });
    group.PlaceEdit->SetSorted(false);
    QLineEdit *date = group.DateEdit;
    connect(date, &QLineEdit::editingFinished, this, [this, date] { DatumExit(date); });
    connect(group.PlaceEdit, &QLineEdit::textChanged, this, &TEingabeForm::UpdatePlaceIcons);
    TLookupEdit *place = group.PlaceEdit;
    connect(group.PlaceIcon, &QToolButton::clicked, this, [this, place] { OpenPlaceManager(place->text()); });
    return group;
}

// Adds the group for a further family. The number must equal the current size of MarriageGroups,
// because the group is appended at the end and found again by that number.
void TEingabeForm::AddMarriageGroup(int number)
{
    auto *layout = qobject_cast<QVBoxLayout *>(BasicScrollBox->widget()->layout());
    auto *box = new QGroupBox(BasicsMarriageBox->title());
    // Data-holding copy: named with "_" so that the translation leaves its caption alone.
    box->setObjectName(QStringLiteral("_BasicsMarriageBox%1").arg(number));
    box->setSizePolicy(BasicsMarriageBox->sizePolicy());
    // Inserting in front of the placeholder keeps the copies in the order of their numbers and
    // above the death group.
    layout->insertWidget(layout->indexOf(MarriagePlaceholder), box);
    TMarriageGroup group = BuildMarriageGroup(number, box);
    // The labels must exist before they can be given the designed group's texts, so this follows
    // the building of the rows.
    CopyMarriageLabels(box);
    // isVisibleTo() tells whether the designed box itself is switched off, even while the page is
    // not on screen. isVisible() would be false then and would hide the copy for good.
    box->setVisible(BasicsMarriageBox->isVisibleTo(BasicsMarriageBox->parentWidget()));
    MarriageGroups.push_back(group);
}

void TEingabeForm::CopyMarriageLabels(QGroupBox *copy)
{
    // The labels of the copies take the designed group's (translated) texts.
    const QList<QLabel *> designed = BasicsMarriageBox->findChildren<QLabel *>();
    // The labels are paired by their order as children: date first, then place, as
    // addDatePlaceFields creates them in both boxes. A change of that order has to apply to
    // designed group and copies alike.
    const QList<QLabel *> copies = copy->findChildren<QLabel *>();
    for (int i = 0; i < designed.size() && i < copies.size(); ++i)
        copies[i]->setText(designed[i]->text());
}

// Renews labels and titles only, so that text typed into the edits but not yet stored stays. A
// group without a family keeps its title.
void TEingabeForm::RetextMarriageGroups()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    for (size_t i = 0; i < MarriageGroups.size(); ++i) {
        // Group 0 is the source of the label texts and needs no copy.
        if (i > 0)
            CopyMarriageLabels(MarriageGroups[i].Box);
        if (TMyData *family = person && int(i) < person->GetFamilyCount() ? person->GetFamily(int(i)) : nullptr)
            MarriageGroups[i].Box->setTitle(MarriageGroupCaption(int(i), family));
    }
}

// Brings the form's lists up to date and gives them to the edits, or takes them away when the
// setting is off. The fact panels hold pointers to the same lists, so these are refilled in place
// and never replaced by other objects.
void TEingabeForm::AttachCompletionLists()
{
    const bool on = Settings().Allgemein.UseLookupLists;
    if (on) {
        refreshList(m_surnames, m_surnameCount, CurrentFamily().SurnameList);
        // The same size test as in refreshList, written out because the place index holds pairs
        // and only the first part, the name, is wanted.
        if (m_placeCount != CurrentFamily().PlaceNameIndex.size()) {
            m_places.clear();
            for (const auto &entry : CurrentFamily().PlaceNameIndex)
                m_places.append(entry.first);
            m_placeCount = CurrentFamily().PlaceNameIndex.size();
        }
        refreshList(m_religions, m_religionCount, CurrentFamily().ReligionList);
        refreshList(m_occupations, m_occupationCount, CurrentFamily().OccupationList);
    }
    auto attach = [on](TLookupEdit *edit, QStringList *list) {
        QStringList *wanted = on ? list : nullptr;
        // Pointers are compared here, not contents: an edit that already has the wanted list is
        // left alone.
        if (edit->GetStringList() != wanted)
            edit->SetStringList(wanted);
    };
    attach(GeburtsnameEdit, &m_surnames);
    for (TLookupEdit *place : {GeburtOrtEdit, TaufOrtEdit, TodOrtEdit, GrabOrtEdit})
        attach(place, &m_places);
    for (const TMarriageGroup &group : MarriageGroups)
        attach(group.PlaceEdit, &m_places);
    attach(ReligionEdit, &m_religions);
    attach(JobEdit, &m_occupations);
}

// Works out the state of all icons again, whichever edit has changed. The marriage loop includes
// group 0, which is therefore missing from the table.
void TEingabeForm::UpdatePlaceIcons()
{
    // The icons stand for the place manager; without one they stay hidden.
    const bool manager = bool(placeManager());
    const std::pair<QLineEdit *, QToolButton *> places[] = {{GeburtOrtEdit, OrtsOvBirth},
                                                            {TaufOrtEdit, OrtsOvChristening},
                                                            {TodOrtEdit, OrtsOvDeath},
                                                            {GrabOrtEdit, OrtsOvBurial}};
    for (const auto &[edit, icon] : places)
        icon->setVisible(manager && !edit->text().isEmpty());
    for (const TMarriageGroup &group : MarriageGroups)
        group.PlaceIcon->setVisible(manager && !group.PlaceEdit->text().isEmpty());
}

// Fills the page from the current person; without one the fields stay as they are. The dates come
// in their shown form, and StoreBasics compares with the same functions, so what is filled in here
// must match what is compared there.
void TEingabeForm::ShowBasics()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    fillEdit(GeburtsnameEdit, person->GetSurname());
    fillEdit(VornamenEdit, person->GetGivenNames());
    fillEdit(GeburtDatumEdit, ShownBirthDate(person));
    fillEdit(GeburtOrtEdit, person->GetBirthPlace());
    fillEdit(TaufDatumEdit, ShownChristeningDate(person));
    fillEdit(TaufOrtEdit, person->GetChristeningPlace());
    fillEdit(TodDatumEdit, ShownDeathDate(person));
    fillEdit(TodOrtEdit, person->GetDeathPlace());
    fillEdit(GrabDatumEdit, ShownBurialDate(person));
    fillEdit(GrabOrtEdit, person->GetBurialPlace());
    fillEdit(ReligionEdit, person->GetReligion());
    fillEdit(JobEdit, person->GetOccupation());
    // The marriage groups come first, so that a group added for this person also gets its
    // completion list and its icon state below.
    ShowMarriageGroups();
    AttachCompletionLists();
    // Needed although textChanged leads there too: an unchanged text sends no signal, while the
    // hook may have been set since the last showing.
    UpdatePlaceIcons();
}

// Shows one marriage in an existing group. A null family empties both fields and leaves the bare
// marriage word as title.
void TEingabeForm::FillMarriageGroup(int number, TMyData *family)
{
    TMarriageGroup &group = MarriageGroups[size_t(number)];
    fillEdit(group.DateEdit, family ? ShownDateAt(family, "MARR.DATE") : QString());
    fillEdit(group.PlaceEdit, family ? family->GetEventPlaceText("MARR") : QString());
    group.Box->setTitle(family ? MarriageGroupCaption(number, family) : GetLangText("MARR"));
}

// Example: with the marriage word "Heirat" and a divorced partner shown as "Anna Berg" the title
// is "Heirat - Anna Berg (geschieden)". Needs a family and a current person.
QString TEingabeForm::MarriageGroupCaption(int number, TMyData *family) const
{
    const TGeneralSettings &s = Settings().Allgemein;
    QString caption = GetLangText("MARR") + QStringLiteral(" - ") +
                      GetPersonDisplayName(GetOtherPartner(family, CurrentFamily().CurrentPerson),
                                           s.VornamenZuerstImNavigator, s.RufnameOnly);
    // At most one remark is added: a missing marriage goes before a divorce, so a couple marked as
    // both gets just the first.
    if (IsMarriageMissing(family))
        caption += QStringLiteral(" (") + GetLangText("notmarried") + u')';
    else if (CurrentFamily().CurrentPerson->IsDivorcedInFamily(number))
        caption += QStringLiteral(" (") + Settings().Textbausteine.geschieden + u')';
    return caption;
}

// Writes the marriage fields back, one family after the other. StoreBasics calls it after checking
// that there is a current person, which is not checked again here.
void TEingabeForm::StoreMarriageGroups()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    // Asks whether the group is switched on within the page, not whether it is on screen, so
    // storing also works while another page is in front.
    if (!BasicsMarriageBox->isVisibleTo(BasicScrollBox->widget()))
        return;
    for (int i = 0; i < int(MarriageGroups.size()); ++i) {
        const TMarriageGroup &group = MarriageGroups[size_t(i)];
        // A link that names no family gets one for what was typed into its group.
        const bool typed = !group.DateEdit->text().isEmpty() || !group.PlaceEdit->text().isEmpty();
        // A new family is asked for only where the person already has a link: with two links,
        // groups 0 and 1 can get one, group 2 cannot. An empty group does not create a family.
        TMyData *family = person->GetFamilyEx(i, typed && i < person->GetFamilyCount());
        if (!family)
            continue;
        // Cleared before each family's fields are compared, so that a change made for an earlier
        // group is not carried over to the other partner of this one.
        person->ClearEditorChangedFlag();
        // The check can alter the text, so it has to run before the text is read.
        if (group.DateEdit->hasFocus())
            DatumExit(group.DateEdit);
        const QString date = group.DateEdit->text();
        // A family without marriage data and with untouched fields compares as equal, so no empty
        // entry is written for it.
        if (date != ShownDateAt(family, "MARR.DATE")) {
            person->SetChanged(true);
            family->SetValueAt("MARR.DATE", date);
        }
        const QString place = group.PlaceEdit->text();
        if (place != family->GetEventPlaceText("MARR")) {
            person->SetChanged(true);
            family->SetValueAt("MARR.PLAC", place);
        }
        StampOtherPartnerWhenChanged(family, person);
    }
}

// Writes the page back to the person, then refreshes what depends on names and dates. With the
// page's tab hidden nothing is taken from its fields. The marriages are stored in the same run,
// even if none of the person's own fields differ.
void TEingabeForm::StoreBasics()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !PageControlMain->isTabVisible(PageBasics))
        return;
    // The flags are set by typing and cleared by fillEdit. They decide about sorting and captions
    // only; whether a text is written depends on the comparison below.
    const bool namesChanged = GeburtsnameEdit->isModified() || VornamenEdit->isModified();
    bool datesChanged = false;
    // One row per field, so that all go through the same loop. Where shownDate is set it replaces
    // get in the comparison.
    struct Field {
        QLineEdit *edit;
        QString (TPerson::*get)() const;
        void (TPerson::*set)(const QString &);
        QString (*shownDate)(const TPerson *); // for a date: the text the field showed
    };
    const Field fields[] = {
        {GeburtsnameEdit, &TPerson::GetSurname, &TPerson::SetSurname, nullptr},
        {VornamenEdit, &TPerson::GetGivenNames, &TPerson::SetGivenNames, nullptr},
        {GeburtDatumEdit, &TPerson::GetBirthDate, &TPerson::SetBirthDate, ShownBirthDate},
        {GeburtOrtEdit, &TPerson::GetBirthPlace, &TPerson::SetBirthPlace, nullptr},
        {TaufDatumEdit, &TPerson::GetChristeningDate, &TPerson::SetChristeningDate, ShownChristeningDate},
        {TaufOrtEdit, &TPerson::GetChristeningPlace, &TPerson::SetChristeningPlace, nullptr},
        {TodDatumEdit, &TPerson::GetDeathDate, &TPerson::SetDeathDate, ShownDeathDate},
        {TodOrtEdit, &TPerson::GetDeathPlace, &TPerson::SetDeathPlace, nullptr},
        {GrabDatumEdit, &TPerson::GetBurialDate, &TPerson::SetBurialDate, ShownBurialDate},
        {GrabOrtEdit, &TPerson::GetBurialPlace, &TPerson::SetBurialPlace, nullptr},
        {ReligionEdit, &TPerson::GetReligion, &TPerson::SetReligion, nullptr},
        {JobEdit, &TPerson::GetOccupation, &TPerson::SetOccupation, nullptr},
    };
    for (const Field &field : fields) {
        if (field.shownDate) {
            if (field.edit->hasFocus())
                DatumExit(field.edit); // a date typed last is corrected as on leaving it
            datesChanged = datesChanged || field.edit->isModified();
        }
        // Only a differing text is written, so that showing and leaving a person changes nothing;
        // a date is compared with its shown form, so that a value kept as read stays so.
        const QString text = field.edit->text();
        if (text != (field.shownDate ? field.shownDate(person) : (person->*field.get)())) {
            person->SetChanged(true);
            (person->*field.set)(text);
        }
    }
    StoreMarriageGroups();
    // This has to follow the loop, because the person is sorted by the names just written. The new
    // position can mean other neighbours, hence the navigation buttons; clearing the flags keeps
    // the next store from sorting again.
    if (namesChanged) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ResortPersonInList(CurrentFamily(), person);
        UpdateNavigationButtons();
        QApplication::restoreOverrideCursor();
        GeburtsnameEdit->setModified(false);
        VornamenEdit->setModified(false);
    }
    if (namesChanged || datesChanged) {
        UpdateCaption(); // the name and the age beside it
        // The rendered texts kept for the navigator still show the old name or dates.
        NaviRenderCache().InvalidateNaviTexts(person);
    }
}

// Shows the name in the header while it is being typed; nothing is stored.
void TEingabeForm::BasicNameChange()
{
    if (!CurrentFamily().CurrentPerson || !isVisible() || !PageControlMain->isTabVisible(PageBasics))
        return;
    const QString given = VornamenEdit->text().trimmed();
    const QString surname = GeburtsnameEdit->text().trimmed();
    // The blank is added only between two non-empty parts: "Anna" and "Berg" give "Anna Berg",
    // while "Anna" alone stays without a trailing blank.
    _Fullname->setText(given.isEmpty() || surname.isEmpty() ? given + surname : given + u' ' + surname);
}

// The common path for checking a date: on leaving a field, before storing a focused one, and for
// the fact panels through their DateExit.
void TEingabeForm::DatumExit(QLineEdit *edit)
{
    CheckDateEntry(edit);
}

// The person is stored before the place manager opens and shown again afterwards, as places may
// have changed there. A refused store keeps the manager closed.
void TEingabeForm::OpenPlaceManager(const QString &place)
{
    if (!placeManager() || !StorePersonEx(true, false))
        return;
    TPerson *goTo = placeManager()(place);
    // Set only after the manager has returned, so that the user does not work in it with a wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowPerson();
    // StorePerson stands last, so it runs only when there really is another person to go to and no
    // person group is active; if it refuses, the current person stays.
    if (goTo && goTo != CurrentFamily().CurrentPerson && !CurrentFamily().PersonGroupHead && StorePerson()) {
        CurrentFamily().MoveCurrentPerson(goTo);
        ShowPerson();
    }
    QApplication::restoreOverrideCursor();
}

// ---- the details dialog ------------------------------------------------------------------------

void TEingabeForm::ShowIndiData(const QByteArray &tag)
{
    PageControlMain->setCurrentIndex(PageFacts);
    if (PageControlMain->currentIndex() != PageFacts)
        return; // leaving the page before was refused
    FactsPanel->ShowFactByTag(tag);
    QTabWidget *sub = FactsPanel->PageControl;
    // FactTab is preferred when both are visible, and NameTab is taken when FactTab is hidden.
    for (QWidget *page : {FactsPanel->FactTab, FactsPanel->NameTab}) {
        if (sub->isTabVisible(sub->indexOf(page))) {
            sub->setCurrentWidget(page);
            break;
        }
    }
}

// Opens the details of a group: on the facts page if the editor shows it, otherwise in the modal
// dialog. The fields are stored first, so that both work with what was just typed.
void TEingabeForm::BasicsMoreClick(QGroupBox *box, const QByteArray &tag)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    StoreBasics();
    QByteArray shown = tag;
    // Example: a person with only a BAPM event gets that one shown from the christening group.
    // With none of the four the tag stays CHR.
    if (tag == "CHR") {
        // The person's christening event is the first of these it has.
        for (const char *t : {"CHR", "BAPM", "CHRA", "BAPL"}) {
            if (person->GetNthTagNode(t, 0)) {
                shown = t;
                break;
            }
        }
    }
    if (PageControlMain->isTabVisible(PageFacts)) {
        ShowIndiData(shown);
        return;
    }
    TDetailsForm &details = DetailsForm();
    details.PersonPanel->LookupLists = FactsPanel->LookupLists;
    details.ShowPersonFact(box->title(), shown);
    details.exec();
    // The dialog may have changed the record, so the fields are read again. Filling them sends no
    // textEdited, which is why the header name is renewed by a direct call.
    ShowBasics();
    BasicNameChange();
    goToChosenPerson(details);
}

// The number g is both the index of the person's family and that of the group on the page.
void TEingabeForm::BasicsMarriageMoreClick(int g)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person)
        return;
    StoreBasics();
    // Asked for after StoreBasics, because storing can create the family for text typed into a
    // group whose link named none.
    TMyData *family = person->GetFamily(g);
    if (!family)
        return;
    if (PageControlMain->isTabVisible(PageFacts) && PageControlMain->isTabVisible(PagePartners)) {
        TMyData *marr = family->FindChild("MARR");
        // The row to follow needs a node, so a family without a marriage entry gets an empty one
        // here.
        FollowTimelineRow(person, marr ? marr : family->AddNodeAtPath("MARR"), false);
        return;
    }
    // Cleared after storing, so that the stamp below reflects what happens in the dialog.
    person->ClearEditorChangedFlag();
    TDetailsForm &details = DetailsForm();
    details.FamilyPanel->LookupLists = FactsPanel->LookupLists;
    details.ShowFamilyFact(MarriageGroups[size_t(g)].Box->title(), "MARR", g);
    details.exec();
    ShowBasics();
    // The family is fetched again by its index, since the dialog may have changed the record that
    // the earlier pointer named.
    StampOtherPartnerWhenChanged(person->GetFamily(g), person);
    goToChosenPerson(details);
}

// Follows the person chosen in the dialog, if there is one and it is not already current. While a
// person group is active the choice is ignored.
void TEingabeForm::goToChosenPerson(const TDetailsForm &details)
{
    TPerson *target = details.PersonToGoTo;
    if (target && target != CurrentFamily().CurrentPerson && !CurrentFamily().PersonGroupHead)
        GoToPerson(target);
}
