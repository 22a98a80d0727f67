/*
 * Builds the list dialog in code, with one tab page per list kind; the index of a page is also the
 * kind number kept in Druck.Liste and used by the dispatcher's builder table. Each time the form
 * is shown, the controls are filled from the settings and from ListRuntimeChoices. OK writes them
 * back, saves the print settings and accepts, but the dialog makes no list itself. One instance is
 * shared by all callers, and its page captions also supply the main window's list menu and the
 * dispatcher's captions.
 */
#include "reports/ListDruckForm.h"

#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/TextListHelpers.h"
#include "reports/ALOptionenForm.h"
#include "reports/ListDispatch.h"
#include "reports/ListFilterChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Adds the group at the end of the page's layout, so the order of the calls is the order on
// screen. The page must already have a layout, which addPage gives it. The position in items is
// the index that loadControls and storeControls exchange with the settings, so reordering the
// texts changes the meaning of saved values.
TRadioGroup *radio(QWidget *page, const char *name, const QString &caption, const QStringList &items)
{
    auto *group = new TRadioGroup(caption, page);
    group->setObjectName(QString::fromLatin1(name));
    group->SetItems(items);
    page->layout()->addWidget(group);
    return group;
}

// Without a layout argument the box goes into the layout of its parent, which must then exist;
// this is how boxes land inside a group made by group or checkGroup.
QCheckBox *listDruckFormCheck(QWidget *parent, const char *name, const QString &caption, QLayout *layout = nullptr)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    (layout ? layout : parent->layout())->addWidget(box);
    return box;
}

QGroupBox *group(QWidget *page, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    // Gives the group its own layout at once, because boxes created with this group as parent are
    // added to parent->layout().
    new QVBoxLayout(box);
    page->layout()->addWidget(box);
    return box;
}

TCheckGroupBox *checkGroup(QWidget *page, const char *name, const QString &caption)
{
    auto *group = new TCheckGroupBox(caption, page);
    group->setObjectName(QString::fromLatin1(name));
    // Needed for the same reason as in group; buildPages and buildPages2 also cast this layout to
    // QVBoxLayout to add rows to it.
    new QVBoxLayout(group);
    page->layout()->addWidget(group);
    return group;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QLayout *layout)
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default in Qt, so Enter could press one of these while it
    // has the focus; switched off, they react to a click or the space bar.
    push->setAutoDefault(false);
    layout->addWidget(push);
    return push;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, QLayout *layout)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    layout->addWidget(box);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QLayout *layout)
{
    auto *text = new QLabel(caption, parent);
    text->setObjectName(QString::fromLatin1(name));
    layout->addWidget(text);
    return text;
}

QHBoxLayout *row(QWidget *page)
{
    auto *line = new QHBoxLayout;
    // The cast is unchecked and holds because addPage installs a QVBoxLayout. addLayout makes the
    // page's layout the owner of the new row.
    static_cast<QBoxLayout *>(page->layout())->addLayout(line);
    return line;
}

QPointer<TListDruckForm> &formInstance()
{
    // A QPointer turns null by itself when the form is deleted, for instance together with its
    // parent window, so ListDruckForm can notice this and create a new one instead of handing out
    // a dangling reference.
    static QPointer<TListDruckForm> form;
    return form;
}

} // namespace

// The choices live as long as the program and are not part of Settings().Druck. They keep event
// and task search choices from one showing of the dialog to the next.
TListRuntimeChoices &ListRuntimeChoices()
{
    static TListRuntimeChoices choices;
    return choices;
}

// The order matters: both page builders must run before the connections, because these use buttons
// such as ALOptionen, TLSearchOptions and ChooseSurnames that the builders create. The boxes for
// person data and page numbers stand outside the pages, since they are shared by several kinds.
TListDruckForm::TListDruckForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("ListDruckForm"));
    setWindowTitle(QStringLiteral("Drucken einer Liste"));
    SetHelpContext(441);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    NaviList = new QListWidget(this);
    NaviList->setObjectName(QStringLiteral("_NaviList"));
    NaviList->setMinimumWidth(200);
    NaviList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    top->addWidget(NaviList);
    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab bar is hidden because NaviList does the choosing; the tab widget just stacks the
    // pages and numbers them.
    PageControl1->tabBar()->hide();
    PageControl1->setDocumentMode(true);
    right->addWidget(PageControl1, 1);
    // Pages 0 to 7 come from the first call and 8 to 20 from the second. Swapping the calls or
    // inserting a page in between would shift the kind numbers away from the dispatcher's table.
    buildPages();
    buildPages2();

    Inklusive = new QGroupBox(QStringLiteral("inklusive"), this);
    Inklusive->setObjectName(QStringLiteral("Inklusive"));
    auto *inklusive = new QHBoxLayout(Inklusive);
    Zusaetze = listDruckFormCheck(Inklusive, "Zusaetze", QStringLiteral("Notizen"), inklusive);
    Quellen = listDruckFormCheck(Inklusive, "Quellen", QStringLiteral("Quellen"), inklusive);
    Ueberschrift = listDruckFormCheck(Inklusive, "Ueberschrift", QStringLiteral("Ersteller"), inklusive);
    ErstellerButton = button(Inklusive, "_ErstellerButton", QStringLiteral("..."), inklusive);
    // Makes the button just wide enough for its three dots plus 24 pixels for the frame and
    // margins.
    ErstellerButton->setFixedWidth(ErstellerButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) +
                                   24);
    inklusive->addStretch(1);
    right->addWidget(Inklusive);

    cgbPageCount = new TCheckGroupBox(QStringLiteral("Seitenzahlen"), this);
    cgbPageCount->setObjectName(QStringLiteral("cgbPageCount"));
    auto *pages = new QHBoxLayout(cgbPageCount);
    label(cgbPageCount, "StartPageLabel", QStringLiteral("Erste Seite:"), pages);
    seStartPage = new QSpinBox(cgbPageCount);
    seStartPage->setObjectName(QStringLiteral("seStartPage"));
    // A stored start page outside this range is pulled to the nearest end by setValue, so a saved
    // 0 appears as 1.
    seStartPage->setRange(1, 9999);
    pages->addWidget(seStartPage);
    pages->addStretch(1);
    right->addWidget(cgbPageCount);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Optionen2 = button(this, "Optionen2", QStringLiteral("&Optionen..."), buttons);
    AddOkCancelRow(buttons, OK, Abbrechen);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));

    // currentRowChanged covers the mouse and the keyboard, but it also fires when code moves the
    // row. Code that does so blocks the signals of NaviList first.
    connect(NaviList, &QListWidget::currentRowChanged, this, &TListDruckForm::NaviListClick);
    connect(OK, &QPushButton::clicked, this, &TListDruckForm::OKClick);
    connect(Optionen2, &QPushButton::clicked, this, &TListDruckForm::Optionen2Click);
    connect(ALOptionen, &QPushButton::clicked, this, &TListDruckForm::OptionenClick);
    connect(TLSearchOptions, &QPushButton::clicked, this, &TListDruckForm::TLSearchOptionsClick);
    connect(ChooseSurnames, &QPushButton::clicked, this, &TListDruckForm::ChooseSurnamesClick);
    connect(ChoosePlaces, &QPushButton::clicked, this, &TListDruckForm::ChoosePlacesClick);
    connect(ChooseEvents, &QPushButton::clicked, this, &TListDruckForm::ChooseEventsClick);
    connect(ErstellerButton, &QPushButton::clicked, this, &TListDruckForm::ErstellerButtonClick);
    // Ticking or clearing the filter shows or hides the three info marks at once.
    connect(FilterGroupBox, &TCheckGroupBox::OnClick, this, &TListDruckForm::updateFilterHints);
    resize(720, 520);
    PrepareForm(this);
}

// Appends a page whose index is the number of pages added before it, so the order of the addPage
// calls fixes the list kinds. The description is item 0 of the page's vertical layout and the
// page's own controls follow from item 1 on.
QWidget *TListDruckForm::addPage(const char *name, const QString &caption, const QString &info)
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    auto *description = new QLabel(info, page);
    // The label is named after its page: TabQuellen gives TabQuellenInfo.
    description->setObjectName(QString::fromLatin1(name) + QStringLiteral("Info"));
    description->setWordWrap(true);
    layout->addWidget(description);
    // Remembered so that RecolourInfoTexts can set the colour again each time the dialog is shown.
    m_infoTexts.append(description);
    PageControl1->addTab(page, caption);
    return page;
}

// Creates the pages of kinds 0 to 7, from the ancestor list to the family facts, and fills the
// control members that loadControls and storeControls use later.
void TListDruckForm::buildPages()
{
    const QStringList byName{QStringLiteral("alphabetisch"), QStringLiteral("Häufigkeit")};
    QWidget *page =
        addPage("TabAhnenliste", QStringLiteral("Ahnenliste"),
                QStringLiteral("Erstellung einer Liste aller Vorfahren einer ausgewählten Person."));
    ALSortierung = radio(page, "ALSortierung", QStringLiteral("Sortierung"),
                         {QStringLiteral("nach Kennziffern"), QStringLiteral("nach Stämmen")});
    // Passing the button a row of its own keeps it from being stretched across the page.
    ALOptionen = button(page, "ALOptionen", QStringLiteral("&Optionen..."), row(page));
    // Item 2 is the row just added, after the description (0) and the sort group (1). Another
    // control placed before the row would move it to a different index, and layout() gives null
    // for an item that is a widget.
    static_cast<QHBoxLayout *>(ALOptionen->parentWidget()->layout()->itemAt(2)->layout())->addStretch(1);

    page = addPage("TabStammliste", QStringLiteral("Stammliste"),
                   QStringLiteral("Erstellung einer Liste aller Nachfahren einer ausgewählten Person."));
    // The item index is stored in Partner, and the dispatcher passes Partner + 1 as the list type.
    // The third item, index 2, therefore arrives as type 3, just below the types 4 and 5 of the
    // family list.
    Angeheiratete =
        radio(page, "Angeheiratete", QStringLiteral("Angeheiratete"),
              {QStringLiteral("als Anhang"), QStringLiteral("im Text"), QStringLiteral("weglassen")});
    QHBoxLayout *line = row(page);
    label(page, "ZuDruckendeNFLabel", QStringLiteral("Zu druckende Nachfahren:"), line);
    // This choice goes straight to the ini value Druck/ZuDruckendeNF as an index, without a field
    // in the print settings.
    ZuDruckendeNF = combo(
        page, "ZuDruckendeNF",
        {QStringLiteral("nur von männlichen"), QStringLiteral("gleichen Namens"), QStringLiteral("alle")},
        line);
    line->addStretch(1);

    page = addPage("TabFamilienliste", QStringLiteral("Familienliste"),
                   QStringLiteral("Erstellung einer Liste aller Personen, geordnet nach Familienstämmen."));
    // Index 0 or 1 is added to 4 by the dispatcher, so alphabetical order is list type 4 and
    // chronological order type 5.
    Stammreihenfolge = radio(page, "Stammreihenfolge", QStringLiteral("Stammreihenfolge"),
                             {QStringLiteral("alphabetisch"), QStringLiteral("chronologisch")});
    FilterGroupBox = checkGroup(page, "FilterGroupBox", QStringLiteral("Filter"));
    // Starts unticked and is neither loaded nor stored with the other controls. The tick therefore
    // lasts as long as the form, and the dispatcher reads it from the form directly when it makes
    // the family list.
    FilterGroupBox->SetChecked(false);
    // Makes one filter row and returns its button, while the info label comes back through the
    // reference parameter. The (i) label carries the summary of the chosen entries as its tooltip,
    // set by updateFilterHints.
    auto addFilter = [this](const char *name, const char *infoName, const QString &caption, QLabel *&info) {
        auto *filterRow = new QHBoxLayout;
        static_cast<QVBoxLayout *>(FilterGroupBox->layout())->addLayout(filterRow);
        QPushButton *push = button(FilterGroupBox, name, caption, filterRow);
        info = label(FilterGroupBox, infoName, QStringLiteral("(i)"), filterRow);
        // Replaces the name label() has just given: SurnamesInfo becomes _SurnamesInfo.
        info->setObjectName(QString::fromLatin1(infoName).prepend(u'_'));
        filterRow->addStretch(1);
        return push;
    };
    ChooseSurnames =
        addFilter("ChooseSurnames", "SurnamesInfo", QStringLiteral("Geburtsnamen wählen..."), SurnamesInfo);
    ChoosePlaces = addFilter("ChoosePlaces", "PlacesInfo", QStringLiteral("Orte wählen..."), PlacesInfo);
    ChooseEvents =
        addFilter("ChooseEvents", "EventsInfo", QStringLiteral("Ereignisse wählen..."), EventsInfo);

    page = addPage("TabEreignisliste", QStringLiteral("Ereignisliste"),
                   QStringLiteral("Erstellung einer Liste von Geburtstagen, Hochzeitstagen und Todestagen."));
    GLKurznamen = listDruckFormCheck(page, "GLKurznamen", QStringLiteral("nur Rufnamen"));
    // The index is kept in ListRuntimeChoices as EventPersons, with 0 for all persons.
    GLPersonen = radio(
        page, "GLPersonen", QStringLiteral("Personen"),
        {QStringLiteral("alle Personen"), QStringLiteral("nur Lebende"), QStringLiteral("nur Verstorbene")});
    GLOrte = checkGroup(page, "GLOrte", QStringLiteral("Orte"));
    GLOrteKuerzen = listDruckFormCheck(GLOrte, "GLOrteKuerzen", QStringLiteral("Ortstexte kürzen"));
    // The three boxes inside limit the list when this group is ticked. Unticked means all events,
    // which is why the stored EventAllEvents is the opposite of this tick.
    GLAusgewaehlt = checkGroup(page, "GLAusgewaehlt", QStringLiteral("nur ausgewählte Ereignisse"));
    GlGeburtstage = listDruckFormCheck(GLAusgewaehlt, "GlGeburtstage", QStringLiteral("Geburtstage"));
    GlHochzeitstage = listDruckFormCheck(GLAusgewaehlt, "GlHochzeitstage", QStringLiteral("Hochzeitstage"));
    GlTodestage = listDruckFormCheck(GLAusgewaehlt, "GlTodestage", QStringLiteral("Todestage"));
    // The first item, index 0, stands for EventByMonths true.
    GLSortierung = radio(page, "GLSortierung", QStringLiteral("Sortierung"),
                         {QStringLiteral("nach Monaten"), QStringLiteral("nach Jahren")});

    page = addPage("TabPersonenblaetter", QStringLiteral("Personenblätter"),
                   QStringLiteral("Erstellung von Personenblättern mit allen Daten ausgewählter Personen."));
    PbPrintPics = listDruckFormCheck(page, "PbPrintPics", QStringLiteral("Profilbilder"));
    QGroupBox *header = group(page, "Kopfzeile", QStringLiteral("Kopfzeile"));
    // These two boxes are also passed to and from the options dialog, see Optionen2Click.
    PbDate = listDruckFormCheck(header, "PbDate", QStringLiteral("Aktuelles Datum"));
    PbAuthor = listDruckFormCheck(header, "PbAuthor", QStringLiteral("Ersteller (nur Name)"));

    page = addPage(
        "TabOrtsliste", QStringLiteral("Ortsliste"),
        QStringLiteral("Erstellung einer Liste aller Orte mit den Familien, Personen oder Ereignissen."));
    OLOrtsDetails = listDruckFormCheck(page, "OLOrtsDetails", QStringLiteral("inklusive Ortsdetails aus Ortsverwaltung"));
    // The four items match OLOption values 0 to 3. loadControls lets two older flags of the
    // settings decide before this value.
    OLOption = radio(page, "OLOption", QStringLiteral("Inhalt"),
                     {QStringLiteral("nur Orte"), QStringLiteral("Familiennamen"),
                      QStringLiteral("Personennamen"), QStringLiteral("Ereignisse")});

    page = addPage("TabNamensliste", QStringLiteral("Namensliste"),
                   QStringLiteral("Erstellung einer Liste aller Familiennamen."));
    NLYears = listDruckFormCheck(page, "NLYears", QStringLiteral("mit Jahreszahlen"));
    NLPlaces = listDruckFormCheck(page, "NLPlaces", QStringLiteral("frühester/spätester Ort"));

    page = addPage("TabFamilienfakten", QStringLiteral("Familienfakten"),
                   QStringLiteral("Erstellung einer Übersicht über die Fakten der Familie."));
    // Saved as index 0 to 2 and handed to CreateFamilyFacts unchanged, so each item adds to the
    // one before it.
    FamilyFactsDetails = radio(page, "FamilyFactsDetails", QStringLiteral("Umfang"),
                               {QStringLiteral("nur Fakten"), QStringLiteral("Fakten und Details"),
                                QStringLiteral("Fakten, Details und Vollständigkeit")});
    FamilyFactsGraphic = listDruckFormCheck(page, "FamilyFactsGraphic", QStringLiteral("grafisch"));
    // Hidden but still loaded and stored, so a saved FamilyFactsGraphic value passes through the
    // dialog unchanged and still reaches the builder.
    FamilyFactsGraphic->hide();
    Q_UNUSED(byName);
}

// Creates the pages of kinds 8 to 20, continuing the numbering from buildPages, and finally adds
// the stretch to the pages of both methods.
void TListDruckForm::buildPages2()
{
    const QStringList byName{QStringLiteral("alphabetisch"), QStringLiteral("Häufigkeit")};
    QWidget *page = addPage("TabAufgabenliste", QStringLiteral("Aufgabenliste"),
                            QStringLiteral("Erstellung einer Liste der Forschungsaufgaben."));
    // The tick counts just when there is a search text as well; storeControls drops it for an
    // empty field.
    TLVolltext = checkGroup(page, "TLVolltext", QStringLiteral("Volltextsuche"));
    auto *search = new QHBoxLayout;
    static_cast<QVBoxLayout *>(TLVolltext->layout())->addLayout(search);
    TLSearchText = new QLineEdit(TLVolltext);
    TLSearchText->setObjectName(QStringLiteral("TLSearchText"));
    search->addWidget(TLSearchText, 1);
    TLSearchOptions = button(TLVolltext, "TLSearchOptions", QStringLiteral("..."), search);
    // Added to the group's own layout further down, so that it stands below the search row. Index
    // 0 means within the person.
    TLSearchWhere = new TRadioGroup(QString(), TLVolltext);
    TLSearchWhere->setObjectName(QStringLiteral("TLSearchWhere"));
    TLSearchWhere->SetItems(
        {QStringLiteral("innerhalb der Person"), QStringLiteral("innerhalb der Aufgabe")});
    TLVolltext->layout()->addWidget(TLSearchWhere);
    QGroupBox *status = group(page, "TLStatus", QStringLiteral("Status"));
    // The three boxes are independent and become the bits of TLStatus, so several states can be
    // chosen together.
    TLOffen = listDruckFormCheck(status, "TLOffen", QStringLiteral("offen"));
    TLInArbeit = listDruckFormCheck(status, "TLInArbeit", QStringLiteral("in Arbeit"));
    TLErledigt = listDruckFormCheck(status, "TLErledigt", QStringLiteral("erledigt"));
    QHBoxLayout *line = row(page);
    label(page, "TLSortLabel", QStringLiteral("Sortierung:"), line);
    TLSort = combo(page, "TLSort",
                   {QStringLiteral("Status"), QStringLiteral("Priorität"), QStringLiteral("Person")}, line);
    line->addStretch(1);

    page = addPage("TabSpitzenahnen", QStringLiteral("Spitzenahnen"),
                   QStringLiteral("Erstellung einer Liste der ältesten Vorfahren jedes Stammes."));
    line = row(page);
    label(page, "GenLastLabel", QStringLiteral("die letzten"), line);
    GenLast = new QSpinBox(page);
    GenLast->setObjectName(QStringLiteral("GenLast"));
    // The builder for kind 9 reads this field directly through the dispatcher and otherwise falls
    // back to GenLetzt. A saved value outside 1 to 9 is pulled into the range when it is loaded.
    GenLast->setRange(1, 9);
    line->addWidget(GenLast);
    label(page, "GenLastUnit", QStringLiteral("Generationen"), line);
    line->addStretch(1);

    page = addPage("TabStammlinie", QStringLiteral("Stammlinie"),
                   QStringLiteral("Erstellung einer Liste der Vorfahren in väterlicher Linie."));
    // Kinds 10 and 11 have a box each, stored separately; the dispatcher copies the one of the
    // current kind into Geschwister for that single call.
    SLGeschwisterauch = listDruckFormCheck(page, "SLGeschwisterauch", QStringLiteral("Geschwister auch als Probanden"));
    page = addPage("TabMutterstamm", QStringLiteral("Mutterstamm"),
                   QStringLiteral("Erstellung einer Liste der Vorfahren in mütterlicher Linie."));
    MSGeschwisterauch = listDruckFormCheck(page, "MSGeschwisterauch", QStringLiteral("Geschwister auch als Probanden"));

    page = addPage("TabAhnenwertung", QStringLiteral("Ahnenwertung"),
                   QStringLiteral("Erstellung einer Übersicht, wie vollständig die Vorfahren bekannt sind."));
    // The second item is stored as true and passed to the completeness table as the choice to add
    // the generations up.
    VAPersonenSumme = radio(page, "VAPersonenSumme", QStringLiteral("Zählung"),
                            {QStringLiteral("jede Generation separat"), QStringLiteral("summiert")});
    VAGenerationen = checkGroup(page, "VAGenerationen", QStringLiteral("Begrenzung der Generationen"));
    auto *maximum = new QHBoxLayout;
    static_cast<QVBoxLayout *>(VAGenerationen->layout())->addLayout(maximum);
    label(VAGenerationen, "VAMaxLabel", QStringLiteral("Maximal:"), maximum);
    VAMaxAnzGen = new QSpinBox(VAGenerationen);
    VAMaxAnzGen->setObjectName(QStringLiteral("VAMaxAnzGen"));
    // The maximum is stored apart from the tick of the group, so clearing the tick does not lose
    // the number.
    VAMaxAnzGen->setRange(1, 99);
    maximum->addWidget(VAMaxAnzGen);
    maximum->addStretch(1);
    VAFarben = listDruckFormCheck(page, "VAFarben", QStringLiteral("farbig"));
    VADoppelte = radio(page, "VADoppelte", QStringLiteral("Anzahl Doppelte zeigen"),
                       {QStringLiteral("nie"), QStringLiteral("wenn vorhanden"), QStringLiteral("immer")});

    page = addPage("TabTaufpaten", QStringLiteral("Taufpaten"),
                   QStringLiteral("Erstellung einer Liste der Taufpaten."));
    // The sort orders of kinds 13 to 18 and 20 go to their builders as the plain item index, so a
    // new entry belongs at the end and also needs a wider clamp in loadControls. This list has
    // three items, hence the clamp 0 to 2.
    TPSort = radio(page, "TPSort", QStringLiteral("Sortierung"),
                   {QStringLiteral("chronologisch (Taufen)"), QStringLiteral("alphabetisch (Täuflinge)"),
                    QStringLiteral("alphabetisch (Taufpaten)")});
    page = addPage("TabTrauzeugen", QStringLiteral("Trauzeugen"),
                   QStringLiteral("Erstellung einer Liste der Trauzeugen."));
    // Four items, so loadControls clamps this index to 0 to 3, as it does for the death causes
    // below.
    TZSort = radio(page, "TZSort", QStringLiteral("Sortierung"),
                   {QStringLiteral("chronologisch (Trauungen)"), QStringLiteral("alphabetisch (Bräutigam)"),
                    QStringLiteral("alphabetisch (Braut)"), QStringLiteral("alphabetisch (Trauzeugen)")});
    page = addPage("TabTodesursachen", QStringLiteral("Todesursachen"),
                   QStringLiteral("Erstellung einer Liste der Todesursachen."));
    TUSort =
        radio(page, "TUSort", QStringLiteral("Sortierung"),
              {QStringLiteral("chronologisch (Tod)"), QStringLiteral("alphabetisch (Person)"),
               QStringLiteral("alphabetisch (Todesursache)"), QStringLiteral("Häufigkeit (Todesursache)")});
    page =
        addPage("TabAdressen", QStringLiteral("Adressen"), QStringLiteral("Erstellung einer Adressliste."));
    // Just two items, so loadControls turns each stored value other than 0 into the second one.
    // SrcSort, HistSort and RelSort are treated alike.
    AdrSort = radio(page, "AdrSort", QStringLiteral("Sortierung"),
                    {QStringLiteral("Personen"), QStringLiteral("Adressen")});
    AdrLastAddresses = listDruckFormCheck(page, "AdrLastAddresses", QStringLiteral("nur die letzte Adresse pro Person"));
    AdrLivingPersons = listDruckFormCheck(page, "AdrLivingPersons", QStringLiteral("nur lebende Personen"));
    page = addPage("TabQuellen", QStringLiteral("Quellen"),
                   QStringLiteral("Erstellung einer Liste der Quellen."));
    SrcSort = radio(page, "SrcSort", QStringLiteral("Sortierung"),
                    {QStringLiteral("Personen"), QStringLiteral("Quellen")});
    page = addPage("TabAenderungshistorie", QStringLiteral("Änderungshistorie"),
                   QStringLiteral("Erstellung einer Liste der zuletzt geänderten Personen."));
    line = row(page);
    label(page, "MaxHistorieLabel", QStringLiteral("Maximale Anzahl an Personen:"), line);
    // The index is stored, not the number shown: 500 is saved as 2 and the last entry, without a
    // limit, as 4. The value belongs to the general settings and not to the print settings.
    MaxHistorie = combo(page, "MaxHistorie",
                        {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("500"),
                         QStringLiteral("1000"), QStringLiteral("alle")},
                        line);
    line->addStretch(1);
    HistSort = radio(page, "HistSort", QStringLiteral("Sortierung"),
                     {QStringLiteral("Änderungszeitpunkt"), QStringLiteral("Personen")});
    page = addPage("TabZusammenfassungNachfahren", QStringLiteral("Zusammenfassung Nachfahren"),
                   QStringLiteral("Erstellung einer Übersicht über die Nachfahren je Generation."));
    SNPersonendaten = listDruckFormCheck(page, "SNPersonendaten", QStringLiteral("Personendaten"));
    SNFarben = listDruckFormCheck(page, "SNFarben", QStringLiteral("farbig"));
    page = addPage("TabReligionen", QStringLiteral("Religionen"),
                   QStringLiteral("Erstellung einer Liste der Religionen."));
    // Uses the two texts from the start of this method: index 0 is alphabetical, index 1 by
    // frequency.
    RelSort = radio(page, "RelSort", QStringLiteral("Sortierung"), byName);

    // Runs after the last page exists, so that each page gets its stretch as the final layout item
    // and its controls stay at the top. A page added after this loop would spread its controls
    // over the full height.
    for (int i = 0; i < PageControl1->count(); ++i)
        static_cast<QVBoxLayout *>(PageControl1->widget(i)->layout())->addStretch(1);
}

int TListDruckForm::ActiveKind() const
{
    // The page index is the list kind; Qt gives -1 when there are no pages.
    return PageControl1->currentIndex();
}

void TListDruckForm::SetActiveKind(int kind)
{
    // A kind outside the pages opens page 0, so an unusable number in the settings cannot leave
    // the dialog without a page. With 21 pages, kind 20 is kept while 21 and -1 become 0.
    PageControl1->setCurrentIndex(kind >= 0 && kind < PageControl1->count() ? kind : 0);
    // Called by hand because the tab widget's own change signal is not connected, and because the
    // shared boxes must be set even when the index stays the same.
    PageControl1Change();
}

// The position in the result is the list kind, on which the dispatcher, the navigation list and
// the menu rely.
QStringList TListDruckForm::PageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < PageControl1->count(); ++i)
        captions.append(PageControl1->tabText(i));
    return captions;
}

// Each showing loads the controls again, so entries left over from a cancelled round give way to
// the stored values. The tick of the filter group is an exception, as loadControls leaves it
// alone.
void TListDruckForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

// The navigation list must be filled before SetActiveKind, which selects a row in it, and the
// filter marks are refreshed here because the family's filter lists may have changed since the
// last showing.
void TListDruckForm::FormShow()
{
    RecolourInfoTexts();
    CenterOnMainForm(this);
    {
        // Clearing and filling can move the current row, and the signal would run NaviListClick
        // and switch pages in the middle of it. The inner block ends the blocking before the page
        // is chosen.
        const QSignalBlocker blocker(NaviList);
        NaviList->clear();
        const QStringList captions = PageCaptions();
        for (int kind = 0; kind < captions.size(); ++kind) {
            // Giving the list as parent inserts the item at its end, so row and kind stay equal.
            auto *item = new QListWidgetItem(captions[kind], NaviList);
            // A list whose builder is not there yet can be looked at, not made.
            if (!ListKindIsBuilt(kind))
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    SetActiveKind(Settings().Druck.listPageToOpen());
    loadControls();
    updateFilterHints();
    PageControl1Change();
    // Puts the focus on OK so that the dialog can be confirmed from the keyboard straight away.
    OK->setFocus();
}

// Copies the settings and the runtime choices into the controls. An index taken from the settings
// is clamped or reduced to 0 or 1 first, so a damaged value still selects an existing item:
// Partner 7 selects item 2. storeControls is the counterpart, and a new control needs a line in
// both.
void TListDruckForm::loadControls()
{
    const TPrintSettings &d = Settings().Druck;
    const TListRuntimeChoices &run = ListRuntimeChoices();
    ALSortierung->SetItemIndex(d.ALSortierung ? 1 : 0);
    Angeheiratete->SetItemIndex(std::clamp(d.Partner, 0, 2));
    // The default 2 is the last entry, all descendants, when the ini has no value yet.
    ZuDruckendeNF->setCurrentIndex(std::clamp(int(ReadIniInteger("Druck", "ZuDruckendeNF", 2)), 0, 2));
    Stammreihenfolge->SetItemIndex(d.FLSortierung ? 1 : 0);
    GLKurznamen->setChecked(d.GLKurznamen);
    GLPersonen->SetItemIndex(run.EventPersons);
    GLOrte->SetChecked(run.EventPlaces);
    GLOrteKuerzen->setChecked(run.EventShortPlaces);
    // Inverted on purpose: ticked means a selection of events, while the stored flag means all of
    // them.
    GLAusgewaehlt->SetChecked(!run.EventAllEvents);
    GlGeburtstage->setChecked(d.GlGeburtstage);
    GlHochzeitstage->setChecked(d.GlHochzeitstage);
    GlTodestage->setChecked(d.GlTodestage);
    GLSortierung->SetItemIndex(run.EventByMonths ? 0 : 1);
    PbPrintPics->setChecked(d.PbPrintPics);
    PbDate->setChecked(d.PbDate);
    PbAuthor->setChecked(d.PbAuthor);
    OLOrtsDetails->setChecked(d.OLOrtsDetails);
    // The two flags come first and OLOption is used when neither is set. With OLNurOrte true and
    // OLOption 3, item 0 is selected.
    OLOption->SetItemIndex(d.OLNurOrte ? 0 : d.OLFamName ? 1 : std::clamp(d.OLOption, 0, 3));
    NLYears->setChecked(d.NLYears);
    NLPlaces->setChecked(d.NLPlaces);
    FamilyFactsDetails->SetItemIndex(std::clamp(d.FamilyFactsDetails, 0, 2));
    FamilyFactsGraphic->setChecked(d.FamilyFactsGraphic);
    TLVolltext->SetChecked(run.TaskFullText);
    TLSearchText->setText(run.TaskSearchText);
    TLSearchWhere->SetItemIndex(run.TaskWithinPerson ? 0 : 1);
    // Each box shows one bit of TLStatus; storeControls puts the bits together again.
    TLOffen->setChecked(d.TLStatus & TaskStatusBits::Open);
    TLInArbeit->setChecked(d.TLStatus & TaskStatusBits::InProgress);
    TLErledigt->setChecked(d.TLStatus & TaskStatusBits::Done);
    TLSort->setCurrentIndex(std::clamp(d.TLSort, 0, 2));
    GenLast->setValue(d.GenLetzt);
    SLGeschwisterauch->setChecked(d.SLGeschwisterauch);
    MSGeschwisterauch->setChecked(d.MSGeschwisterauch);
    VAPersonenSumme->SetItemIndex(d.VAPersonenSumme ? 1 : 0);
    VAGenerationen->SetChecked(d.VAGenerationen);
    VAMaxAnzGen->setValue(d.VAMaxAnzGen);
    VAFarben->setChecked(d.VAFarben);
    VADoppelte->SetItemIndex(std::clamp(d.VADoppelte, 0, 2));
    TPSort->SetItemIndex(std::clamp(d.TPSort, 0, 2));
    TZSort->SetItemIndex(std::clamp(d.TZSort, 0, 3));
    TUSort->SetItemIndex(std::clamp(d.TUSort, 0, 3));
    AdrSort->SetItemIndex(d.AdrSort ? 1 : 0);
    AdrLastAddresses->setChecked(d.AdrLastAddresses);
    AdrLivingPersons->setChecked(d.AdrLivingPersons);
    SrcSort->SetItemIndex(d.SrcSort ? 1 : 0);
    MaxHistorie->setCurrentIndex(std::clamp(Settings().Allgemein.MaxHistorie, 0, 4));
    HistSort->SetItemIndex(d.HistSort ? 1 : 0);
    SNPersonendaten->setChecked(d.SNPersonendaten);
    SNFarben->setChecked(d.SNFarben);
    RelSort->SetItemIndex(d.RelSort ? 1 : 0);
    // The three boxes show single bits of PersDaten. Further bits have no control here and do not
    // survive storeControls.
    Zusaetze->setChecked(d.PersDaten & PersDatenBits::Notes);
    Quellen->setChecked(d.PersDaten & PersDatenBits::Sources);
    Ueberschrift->setChecked(d.PersDaten & PersDatenBits::Creator);
    cgbPageCount->SetChecked(d.ListPageCount);
    seStartPage->setValue(d.ListStartPage);
}

// Writes the controls back to the settings and the runtime choices, for the pages of all kinds and
// not just the visible one. A group or combo box without a selection reports -1, which std::max
// turns into 0, the first item.
void TListDruckForm::storeControls()
{
    TPrintSettings &d = Settings().Druck;
    TListRuntimeChoices &run = ListRuntimeChoices();
    // Makes the visible page the kind that ListDispatch builds.
    d.Liste = ActiveKind();
    d.ALSortierung = ALSortierung->GetItemIndex() == 1 ? 1 : 0;
    d.Partner = std::max(0, Angeheiratete->GetItemIndex());
    WriteIniInteger("Druck", "ZuDruckendeNF", ZuDruckendeNF->currentIndex());
    d.FLSortierung = Stammreihenfolge->GetItemIndex() == 1 ? 1 : 0;
    d.GLKurznamen = GLKurznamen->isChecked();
    run.EventPersons = std::max(0, GLPersonen->GetItemIndex());
    run.EventPlaces = GLOrte->GetChecked();
    run.EventShortPlaces = GLOrteKuerzen->isChecked();
    // The counterpart of the inverted tick in loadControls.
    run.EventAllEvents = !GLAusgewaehlt->GetChecked();
    d.GlGeburtstage = GlGeburtstage->isChecked();
    d.GlHochzeitstage = GlHochzeitstage->isChecked();
    d.GlTodestage = GlTodestage->isChecked();
    run.EventByMonths = GLSortierung->GetItemIndex() != 1;
    d.PbPrintPics = PbPrintPics->isChecked();
    d.PbDate = PbDate->isChecked();
    d.PbAuthor = PbAuthor->isChecked();
    d.OLOrtsDetails = OLOrtsDetails->isChecked();
    d.OLOption = std::max(0, OLOption->GetItemIndex());
    // The flags outrank OLOption in loadControls. If OLNurOrte stayed true, the next showing would
    // select item 0 whatever was chosen here.
    d.OLNurOrte = d.OLFamName = d.OLPersonen = false;
    d.NLYears = NLYears->isChecked();
    d.NLPlaces = NLPlaces->isChecked();
    d.FamilyFactsDetails = std::max(0, FamilyFactsDetails->GetItemIndex());
    d.FamilyFactsGraphic = FamilyFactsGraphic->isChecked();
    run.TaskSearchText = TLSearchText->text();
    // Needs the search text stored in the line before. A ticked group with an empty field is saved
    // as no full-text search, and so appears unticked next time.
    run.TaskFullText = TLVolltext->GetChecked() && !run.TaskSearchText.isEmpty();
    run.TaskWithinPerson = TLSearchWhere->GetItemIndex() == 0;
    // Unticked boxes add 0, so the value holds exactly the ticked states; with none ticked it is
    // 0.
    d.TLStatus = (TLOffen->isChecked() ? TaskStatusBits::Open : 0) |
                 (TLInArbeit->isChecked() ? TaskStatusBits::InProgress : 0) |
                 (TLErledigt->isChecked() ? TaskStatusBits::Done : 0);
    d.TLSort = std::max(0, TLSort->currentIndex());
    d.GenLetzt = LeadingInt(GenLast->text().toLatin1());
    d.SLGeschwisterauch = SLGeschwisterauch->isChecked();
    d.MSGeschwisterauch = MSGeschwisterauch->isChecked();
    d.VAPersonenSumme = VAPersonenSumme->GetItemIndex() == 1;
    d.VAGenerationen = VAGenerationen->GetChecked();
    d.VAMaxAnzGen = VAMaxAnzGen->value();
    d.VAFarben = VAFarben->isChecked();
    d.VADoppelte = std::max(0, VADoppelte->GetItemIndex());
    d.TPSort = std::max(0, TPSort->GetItemIndex());
    d.TZSort = std::max(0, TZSort->GetItemIndex());
    d.TUSort = std::max(0, TUSort->GetItemIndex());
    d.AdrSort = std::max(0, AdrSort->GetItemIndex());
    d.AdrLastAddresses = AdrLastAddresses->isChecked();
    d.AdrLivingPersons = AdrLivingPersons->isChecked();
    d.SrcSort = std::max(0, SrcSort->GetItemIndex());
    Settings().Allgemein.MaxHistorie = std::max(0, MaxHistorie->currentIndex());
    d.HistSort = std::max(0, HistSort->GetItemIndex());
    d.SNPersonendaten = SNPersonendaten->isChecked();
    d.SNFarben = SNFarben->isChecked();
    d.RelSort = std::max(0, RelSort->GetItemIndex());
    // Only the three boxes make up the person data; every other bit goes.
    d.PersDaten = (Zusaetze->isChecked() ? PersDatenBits::Notes : 0) |
                  (Quellen->isChecked() ? PersDatenBits::Sources : 0) |
                  (Ueberschrift->isChecked() ? PersDatenBits::Creator : 0);
    d.ListPageCount = cgbPageCount->GetChecked();
    d.ListStartPage = seStartPage->value();
}

// An unbuilt kind is refused here too, although PageControl1Change already disables OK for it. The
// settings are stored and saved before accept(), so the caller of exec() finds them complete when
// it returns.
void TListDruckForm::OKClick()
{
    if (!ListKindIsBuilt(ActiveKind()))
        return;
    // The event list with its group ticked but no kind of event chosen would have nothing to show.
    // The message comes before anything is stored, and the dialog stays open for a correction.
    if (ActiveKind() == int(TListPage::Ereignisliste) && GLAusgewaehlt->GetChecked() &&
        !GlGeburtstage->isChecked() && !GlHochzeitstage->isChecked() && !GlTodestage->isChecked()) {
        ShowAppMessageBox(GetLangText("NoEventSelected"), MB_ICONWARNING);
        return;
    }
    storeControls();
    SavePrintSettings();
    accept();
}

// Five boxes here have their counterpart in the settings that the options dialog works with. Their
// present state is written first, so ticks not yet confirmed with OK are not lost, and is read
// back after the dialog was accepted.
void TListDruckForm::Optionen2Click()
{
    // A reference into the settings, so the reads after exec() see what has been stored there
    // meanwhile.
    TPrintSettings &d = Settings().Druck;
    d.PersDaten = (Zusaetze->isChecked() ? PersDatenBits::Notes : 0) |
                  (Quellen->isChecked() ? PersDatenBits::Sources : 0) |
                  (Ueberschrift->isChecked() ? PersDatenBits::Creator : 0);
    d.PbDate = PbDate->isChecked();
    d.PbAuthor = PbAuthor->isChecked();
    TOptionenForm options(this);
    // Has to be set before exec(), which shows the dialog on this page.
    options.StartPageIndex = options.PageIndexOf(QStringLiteral("DruckenListen"));
    // After a cancel the boxes stay as they are and still agree with the values written above.
    if (options.exec() != QDialog::Accepted)
        return;
    Zusaetze->setChecked(d.PersDaten & PersDatenBits::Notes);
    Quellen->setChecked(d.PersDaten & PersDatenBits::Sources);
    Ueberschrift->setChecked(d.PersDaten & PersDatenBits::Creator);
    PbDate->setChecked(d.PbDate);
    PbAuthor->setChecked(d.PbAuthor);
}

void TListDruckForm::OptionenClick()
{
    ALOptionenForm().exec();
}

// The result is not looked at, since no control of this form depends on the search options.
void TListDruckForm::TLSearchOptionsClick()
{
    TOptionenForm options(this);
    options.StartPageIndex = options.PageIndexOf(QStringLiteral("Suche"));
    options.exec();
}

void TListDruckForm::ErstellerButtonClick()
{
    TEigenschaftenForm properties(this);
    // If the page is not found, the dialog still opens, on the page it would start with anyway.
    if (auto *page = properties.findChild<QWidget *>(QStringLiteral("TabSheet1")))
        properties.PageControl->setCurrentWidget(page);
    properties.exec();
}

// Adapts the parts outside the pages to the current kind and brings the navigation list into step.
// SetActiveKind calls it after each change of page.
void TListDruckForm::PageControl1Change()
{
    const int kind = ActiveKind();
    // These are the kinds for which the dispatcher passes PersDaten to the builder. A new kind
    // that uses the person data must be added here, or its boxes stay hidden.
    static const int withPersonData[] = {0, 1, 2, 4, 9, 10, 11};
    Inklusive->setVisible(std::find(std::begin(withPersonData), std::end(withPersonData), kind) !=
                          std::end(withPersonData));
    const bool sheets = kind == int(TListPage::Personenblaetter);
    // The sheets have their own creator box, PbAuthor, on their page. This one is just hidden: its
    // tick remains, and storeControls still writes its bit.
    Ueberschrift->setVisible(!sheets);
    ErstellerButton->setVisible(!sheets);
    OK->setEnabled(ListKindIsBuilt(kind));
    // Without the blocker, moving the row would lead back here through NaviListClick and
    // SetActiveKind.
    const QSignalBlocker blocker(NaviList);
    NaviList->setCurrentRow(kind);
}

void TListDruckForm::NaviListClick()
{
    // Row -1 means no selection, as after clearing the list, and leaves the page as it is.
    if (NaviList->currentRow() >= 0)
        SetActiveKind(NaviList->currentRow());
}

// Shows an info mark when the filter is ticked and its list in the open family has entries. With
// the filter on, two surnames chosen and no places, the surname mark is visible and the place mark
// is not.
void TListDruckForm::updateFilterHints()
{
    const TOpenFamily &family = CurrentFamily();
    const bool on = FilterGroupBox->GetChecked();
    auto hint = [on](QLabel *info, const QString &summary, bool active) {
        // The tooltip is renewed even for a hidden mark, so it is right as soon as the mark
        // appears.
        info->setToolTip(summary);
        info->setVisible(on && active);
    };
    hint(SurnamesInfo, GetSelectionSummaryTextPlain(family.ListFilterSurnames),
         !family.ListFilterSurnames.isEmpty());
    hint(PlacesInfo, GetSelectionSummaryTextPlain(family.ListFilterPlaces),
         !family.ListFilterPlaces.isEmpty());
    // Events use the translated summary, unlike surnames and places, which are shown as entered.
    hint(EventsInfo, GetSelectionSummaryTextTranslated(family.ListFilterEvents),
         !family.ListFilterEvents.isEmpty());
}

// The marks are refreshed after the choice because changing the family's filter lists sends no
// signal to this form; the two methods below do the same for places and events.
void TListDruckForm::ChooseSurnamesClick()
{
    ChooseListFilter(TListFilterKind::Surnames, this);
    updateFilterHints();
}

void TListDruckForm::ChoosePlacesClick()
{
    ChooseListFilter(TListFilterKind::Places, this);
    updateFilterHints();
}

void TListDruckForm::ChooseEventsClick()
{
    ChooseListFilter(TListFilterKind::Events, this);
    updateFilterHints();
}

// Fills the menu with one entry per page. It runs again when the language changes, so the earlier
// entries are removed first and repeated calls do not add up.
void TListDruckForm::BuildListMenu(QMenu *menu)
{
    if (!menu)
        return;
    // A copy of the list, because deleting an action takes it out of the menu while the loop is
    // still running. Entries of any origin go, so the menu must not hold others that are to stay.
    const QList<QAction *> old = menu->actions();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        delete *it;
    const QStringList captions = PageCaptions();
    for (int kind = 0; kind < captions.size(); ++kind) {
        QAction *action = menu->addAction(captions[kind] + QStringLiteral("..."));
        action->setObjectName(QStringLiteral("_ListMenu%1").arg(kind));
        // The data is the kind plus one: kind 0 carries 1 and kind 20 carries 21. An action
        // without data gives 0 as a number and so cannot be mistaken for kind 0; code reading the
        // value has to subtract 1.
        action->setData(kind + 1);
        action->setEnabled(ListKindIsBuilt(kind));
    }
}

// High contrast takes the window text colour of the palette, because a fixed dark blue could
// vanish on a dark background. Called from FormShow, it follows a change of the system setting at
// the next showing.
void TListDruckForm::RecolourInfoTexts()
{
    const QColor colour = IsHighContrast() ? palette().color(QPalette::WindowText) : QColor(0, 0, 128);
    for (QLabel *info : m_infoTexts) {
        // The palette is copied, changed in one role and set again, which leaves the label's other
        // colours alone.
        QPalette p = info->palette();
        p.setColor(QPalette::WindowText, colour);
        info->setPalette(p);
    }
}

// Creates the form on first use, as a child of the main window, and again if the earlier one has
// been deleted. Callers should fetch it anew each time instead of keeping the reference beyond the
// window's life.
TListDruckForm &ListDruckForm()
{
    if (!formInstance())
        formInstance() = new TListDruckForm(MainWindow());
    return *formInstance();
}

// Returns null when the form does not exist, so the dispatcher can look at its controls without
// creating a dialog just for that.
TListDruckForm *ListDruckFormIfMade()
{
    return formInstance();
}
