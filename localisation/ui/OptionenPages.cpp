// The general pages of the options dialog: their controls with the German design texts and
// the connections of their handlers.
#include "localisation/ui/OptionenForm.h"

#include "foundation/ui/RadioGroup.h"
#include "localisation/ui/OptionenBuild.h"
#include "localisation/ui/OptionenControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

using namespace optbuild;

namespace
{

// Builds a list whose rows are unchecked check boxes, one per text. A row's number is simply the
// text's position in the braces, so inserting or moving a text renumbers the rows behind it, and
// code that addresses rows by number has to change with it.
QListWidget *checkList(QWidget *parent, const char *name, std::initializer_list<const char *> items)
{
    auto *list = named(new QListWidget(parent), name);
    for (const char *text : items) {
        // Passing the list as parent appends the item at the end and gives the list ownership, so
        // no separate addItem or delete is needed.
        auto *item = new QListWidgetItem(QString::fromUtf8(text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone draws nothing: QListWidget shows a check box only once an item has a
        // check state, so even the unchecked state must be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// Returns the layout already installed on the page, so the builders can append groups to it. The
// cast is unchecked: it relies on NewPage installing a QVBoxLayout, and a page with another kind
// of layout, or with none, must not come through here.
QVBoxLayout *pageLayout(QWidget *page)
{
    return static_cast<QVBoxLayout *>(page->layout());
}

} // namespace

// Puts a frameless scroll area on the page and returns the widget inside it, which is where the
// caller adds its controls. That widget carries a QVBoxLayout, and callers such as
// BuildInternetPage cast to it. The area is also appended to boxes, and handed back through out
// unless out is null. The page must already have a QVBoxLayout.
QWidget *OptionenScrollBox(QWidget *page, const char *name, QList<QScrollArea *> &boxes, QScrollArea **out)
{
    auto *area = named(new QScrollArea(page), name);
    // Lets the area resize its content to the viewport, so that groups use the full width and
    // scroll bars appear only when the content's minimum size no longer fits.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setLayout(new QVBoxLayout);
    // The layout is installed before this call because QScrollArea needs it by then; a layout
    // added afterwards can leave the content invisible. The area takes ownership of the content,
    // which is why it was created without a parent.
    area->setWidget(content);
    // Stretch 1 gives the area the height that is left over on the page.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(area, 1);
    boxes.append(area);
    if (out)
        *out = area;
    return content;
}

// Builds the navigator colour grid and, below it, the long list of general options. The swatch
// buttons go into m_navColorButtons under the same index that their click handler receives, so one
// handler serves all five colours.
void TOptionenForm::BuildAllgemeinPage()
{
    QWidget *page = NewPage(TOptionenPage::Allgemein, "Allgemein", QStringLiteral("Allgemein"), 4671);
    QVBoxLayout *layout = pageLayout(page);

    auto *colors = group(page, "gbNavigatorfarben", QStringLiteral("Navigatorfarben"));
    auto *grid = new QGridLayout(colors);
    struct Row {
        const char *label;
        const char *text;
        const char *button;
    };
    // The order fixes the colour index: 0 background, 1 lines, 2 male, 3 female, 4 unknown. It is
    // the index into m_navColorButtons and the argument of SelectNavColorClick, so reordering the
    // rows changes which colour a button stands for.
    const Row rows[5] = {
        {"lNavCol", "Navigatorhintergrund:", "_SelectNavCol"},
        {"lNavLineCol", "Navigatorlinien:", "_SelectNavLineCol"},
        {"lNavMaleCol", "Männlich:", "_SelectNavMaleCol"},
        {"lNavFemaleCol", "Weiblich:", "_SelectNavFemaleCol"},
        {"lNavUnknownCol", "Unbekannt:", "_SelectNavUnknownCol"},
    };
    for (int i = 0; i < 5; ++i) {
        // Two columns of label and swatch button.
        const int r = i % 3, c = (i / 3) * 2;
        // Labels land in columns 0 and 2, buttons one column to the right. For i = 1 that is row
        // 1, columns 0 and 1; for i = 4 it is r = 4 % 3 = 1 and c = (4 / 3) * 2 = 2, so row 1,
        // columns 2 and 3.
        grid->addWidget(label(colors, rows[i].label, QString::fromUtf8(rows[i].text)), r, c);
        m_navColorButtons[i] = swatchButton(colors, rows[i].button);
        grid->addWidget(m_navColorButtons[i], r, c + 1, Qt::AlignLeft);
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked. The form is the context object, so the connection ends with it.
        connect(m_navColorButtons[i], &QToolButton::clicked, this, [this, i] { SelectNavColorClick(i); });
    }
    StandardNavCols = button(colors, "StandardNavCols", QStringLiteral("Standard"));
    // Five colours leave the last place of the three-row grid free, row 2 in the right-hand half;
    // the reset button takes its button column. A sixth colour would land in the same cells.
    grid->addWidget(StandardNavCols, 2, 3, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    connect(StandardNavCols, &QPushButton::clicked, this, &TOptionenForm::StandardNavColsClick);
    layout->addWidget(colors);

    // The texts become rows 0 to 27 in this order; the version window option, for example, is row
    // 2. Append a new option at the end if the existing row numbers are to stay valid.
    AllgemeineOptionen = checkList(page, "AllgemeineOptionen",
                                   {"die letzten 5 benutzten Dateien im Datei-Menü anzeigen",
                                    "Groß-/Kleinschreibung in Personen-Suchfeldern",
                                    "Versionsfenster beim Programmstart zeigen",
                                    "Automatisches Vervollständigen von Eingabefeldern",
                                    "beim Programmstart zuletzt benutzte Datei laden",
                                    "große Symbole in der Symbolleiste",
                                    "Symboltexte in der Symbolleiste",
                                    "nur Rufnamen bei Geschwister/Ehen/Kinder",
                                    "keine Geburtsnamen bei Geschwister/Kinder",
                                    "Bilder im Navigator ausblenden",
                                    "nur Rufnamen im Navigator",
                                    "Einsegnung als Konfirmation/Kommunion behandeln",
                                    "Import Bericht automatisch nach dem Laden zeigen",
                                    "Warnung, wenn \"Neue Person\" zur bestehenden Familie",
                                    "Meldung beim Beenden der Funktion \"Familie sortieren\"",
                                    "Nachfrage, beim Hinzufügen von Bildern bzgl. Wechseldatenträger",
                                    "Nachfrage, wenn neue Person im Eingabedialog angelegt wird",
                                    "Nachfrage, wenn HTML-Export ohne Datenschutz",
                                    "Warnung, wenn nicht alle Daten als CSV-Datei gespeichert werden können",
                                    "Nachfrage, wenn in der Ortsverwaltung ein Ortsname geändert wurde",
                                    "Automatische Datumskorrektur während der Eingabe",
                                    "Rufname muss einer der Vornamen sein",
                                    "Nachfrage, ob Dateien in Media-Ordner kopiert werden sollen",
                                    "Nachfrage, bevor eigenes Ereignis/Fakt erstellt wird",
                                    "Info, wenn Personentext in Zwischenablage kopiert wurde",
                                    "Nachfrage, ob neu angelegter Verwandter direkt aufgerufen werden soll",
                                    "Info, wenn doppelte Personen in Tafel sind",
                                    "Ausrichtung von Bildern in EXIF-Daten berücksichtigen"});
    // The list takes all spare height, so this page needs no closing stretch as the shorter pages
    // do.
    layout->addWidget(AllgemeineOptionen, 1);
}

// Builds the four folder rows through one local helper that also fills the member pointers, then
// the group with the backup and recovery-save options.
void TOptionenForm::BuildVerzeichnissePage()
{
    QWidget *page =
        NewPage(TOptionenPage::Verzeichnisse, "Verzeichnisse", QStringLiteral("Verzeichnisse"), 4672);
    QVBoxLayout *layout = pageLayout(page);

    auto *folders = group(page, "gbVerzeichnisse", QStringLiteral("Verzeichnisse"));
    auto *grid = new QGridLayout(folders);
    // The last three parameters are references to the form's pointer members: the helper creates
    // the controls and stores them there. Pass members only, never local variables, because the
    // click handler below goes on using two of these references after the helper has returned.
    auto addRow = [&](int r, const char *labelName, const char *text, const char *editName,
                      const char *buttonName, QLabel *&description, QLineEdit *&edit, QPushButton *&choose) {
        description = label(folders, labelName, QString::fromUtf8(text));
        // The qualified name is needed because the parameter called edit hides the helper function
        // of the same name inside this lambda.
        edit = optbuild::edit(folders, editName);
        choose = button(folders, buttonName, QStringLiteral("..."));
        choose->setMaximumWidth(36);
        grid->addWidget(description, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(choose, r, 2);
        // Capturing a reference parameter by reference binds to the object it refers to, here the
        // member pointer, not to the parameter itself. The handler therefore reads WzhPath, SBPath
        // and so on at the time of the click, and each button works on its own field and
        // description.
        connect(choose, &QPushButton::clicked, this,
                [this, &edit, &description] { SelectFolderClick(edit, description); });
    };
    addRow(0, "WzhPathDescription", "Familiendateien:", "WzhPath", "SelectWzhPath", WzhPathDescription,
           WzhPath, SelectWzhPath);
    addRow(1, "SBPathDescription", "Suchbegriffdateien:", "SBPath", "SelectSBPath", SBPathDescription, SBPath,
           SelectSBPath);
    addRow(2, "TxtPathDescription", "Ausgabedateien:", "TxtPath", "SelectTxtPath", TxtPathDescription,
           TxtPath, SelectTxtPath);
    addRow(3, "PicPathDescription", "Bilddateien:", "PicPath", "SelectPicPath", PicPathDescription, PicPath,
           SelectPicPath);
    PortableWarning =
        label(folders, "PortableWarning",
              QStringLiteral("Dateipfade lassen sich in der Portablen Version nicht anpassen."));
    PortableWarning->setWordWrap(true);
    // An explicitly hidden widget stays hidden when its page is shown, so the notice appears only
    // after a call that makes it visible. Its grid row 4 lies under the four folder rows 0 to 3
    // and spans their three columns.
    PortableWarning->hide();
    grid->addWidget(PortableWarning, 4, 0, 1, 3);
    layout->addWidget(folders);

    auto *options = group(page, "gbDateiOptionen", QStringLiteral("Optionen"));
    auto *box = new QVBoxLayout(options);
    SichKopie = spin(options, "SichKopie", 0, 999);
    row(box,
        {label(options, "lSichKopie", QStringLiteral("Anzahl der Sicherungsdateien, die aufgehoben werden:")),
         SichKopie});
    InfoText = check(options, "InfoText", QStringLiteral("Infotext nach dem Laden einer Familie"));
    box->addWidget(InfoText);
    cbAutoSpeichern =
        check(options, "cbAutoSpeichern", QStringLiteral("Speichern von Wiederherstellungsinfos alle"));
    seAutoSpeichern = spin(options, "seAutoSpeichern", 1, 999);
    // A starting value of 15 minutes, in place until the box is filled with something else.
    seAutoSpeichern->setValue(15);
    lAutoSpeichern = label(options, "lAutoSpeichern", QStringLiteral("Minuten"));
    row(box, {cbAutoSpeichern, seAutoSpeichern, lAutoSpeichern});
    cbUseWzhfileDir = check(options, "cbUseWzhfileDir",
                            QStringLiteral("Verzeichnis der aktuellen Wurzelbuch für Ausgaben verwenden"));
    box->addWidget(cbUseWzhfileDir);
    // The toggled signal also fires when code changes the check state, not just on a user's click,
    // so the handler runs during filling too whenever the state really changes. It is connected
    // after the spin box and its label exist.
    connect(cbAutoSpeichern, &QCheckBox::toggled, this, &TOptionenForm::cbAutoSpeichernClick);
    layout->addWidget(options);
    layout->addStretch(1);
}

// Builds the search page: a checkable group holding the ten field boxes with two buttons to mark
// them, then the choice between matching every term or at least one, and two further match
// options.
void TOptionenForm::BuildSuchePage()
{
    QWidget *page = NewPage(TOptionenPage::Suche, "Suche", QStringLiteral("Suche"), 4673);
    QVBoxLayout *layout = pageLayout(page);

    Suchbereich = checkGroup(page, "Suchbereich", QStringLiteral("nur bestimmte Felder"));
    auto *area = new QVBoxLayout(Suchbereich);
    auto *markAll = button(Suchbereich, "MarkAlle", QStringLiteral("alle markieren"));
    auto *markNone = button(Suchbereich, "MarkKeine", QStringLiteral("keine markieren"));
    row(area, {markAll, markNone});
    // The field boxes sit on a panel of their own, apart from the two marking buttons, so they can
    // be handled as one unit.
    SuchbereichPanel = named(new QWidget(Suchbereich), "SuchbereichPanel");
    auto *fields = new QGridLayout(SuchbereichPanel);
    // The surrounding group's layout already has margins; without this the boxes would be indented
    // a second time.
    fields->setContentsMargins(0, 0, 0, 0);
    struct Field {
        QCheckBox **box;
        const char *name;
        const char *text;
    };
    // Each entry holds the address of a member pointer, so the loop can create the box and store
    // it in the right member in one step. Two captions differ from their member names:
    // VorGeburtsnamen is shown as name fields and Zustze as notes.
    const Field list[10] = {
        {&VorGeburtsnamen, "VorGeburtsnamen", "Namensfelder"},
        {&Beruf, "Beruf", "Beruf"},
        {&Datumsfelder, "Datumsfelder", "Datumsfelder"},
        {&Ortsfelder, "Ortsfelder", "Ortsfelder"},
        {&Quellen, "Quellen", "Quellen"},
        {&Zustze, "Zustze", "Notizen"},
        {&Eltern, "Eltern", "Eltern"},
        {&Geschwister, "Geschwister", "Geschwister"},
        {&Partner, "Partner", "Partner"},
        {&Kinder, "Kinder", "Kinder"},
    };
    for (int i = 0; i < 10; ++i) {
        *list[i].box = check(SuchbereichPanel, list[i].name, QString::fromUtf8(list[i].text));
        // Fills two columns of five from top to bottom: i = 7, Geschwister, goes to row 7 % 5 = 2
        // and column 7 / 5 = 1.
        fields->addWidget(*list[i].box, i % 5, i / 5);
    }
    area->addWidget(SuchbereichPanel);
    connect(markAll, &QPushButton::clicked, this, &TOptionenForm::MarkAlleClick);
    connect(markNone, &QPushButton::clicked, this, &TOptionenForm::MarkKeineClick);
    layout->addWidget(Suchbereich);

    auto *matches = group(page, "bereinstimmungen", QStringLiteral("Übereinstimmungen"));
    auto *m = new QVBoxLayout(matches);
    // Both radio buttons have the same parent, which is what makes Qt treat them as alternatives.
    // Neither is checked here, so a choice exists only once the page is filled.
    alleSuchbegriffe = radio(matches, "alleSuchbegriffe", QStringLiteral("alle Suchbegriffe"));
    mindestenseinSuchbegriff =
        radio(matches, "mindestenseinSuchbegriff", QStringLiteral("mindestens ein Suchbegriff"));
    m->addWidget(alleSuchbegriffe);
    m->addWidget(mindestenseinSuchbegriff);
    layout->addWidget(matches);

    nurganzeWrter = check(page, "nurganzeWrter", QStringLiteral("nur ganze Wörter"));
    GroKleinschreibung = check(page, "GroKleinschreibung", QStringLiteral("Groß-/Kleinschreibung"));
    layout->addWidget(nurganzeWrter);
    layout->addWidget(GroKleinschreibung);
    layout->addStretch(1);
}

// Builds the date format editor for the GEDCOM import inside a tab control with a single tab. The
// two combo boxes and the check box all lead to FormatChange, while the sample field on top only
// displays.
void TOptionenForm::BuildGedcomPage()
{
    QWidget *page = NewPage(TOptionenPage::Gedcom, "Gedcom", QStringLiteral("GEDCOM-Import"), 4675);
    auto *tabs = named(new QTabWidget(page), "GedcomImportPageControl");
    // Created without a parent because addTab hands the sheet over to the tab control.
    auto *sheet = named(new QWidget, "TabSheetDF");
    tabs->addTab(sheet, QStringLiteral("Datumsformat"));
    auto *sheetLayout = new QVBoxLayout(sheet);

    auto *format = group(sheet, "gbDatumsformat", QStringLiteral("Datumsformat der Eingabefelder"));
    auto *grid = new QGridLayout(format);
    Datumsbeispiel = edit(format, "Datumsbeispiel");
    Datumsbeispiel->setReadOnly(true);
    // Read-only alone would still let the field take the focus; without focus the Tab key skips it
    // and it behaves as a pure display.
    Datumsbeispiel->setFocusPolicy(Qt::NoFocus);
    Datumsbeispiel->setMaximumWidth(160);
    grid->addWidget(label(format, "lBeispiel", QStringLiteral("Beispiel:")), 0, 0);
    grid->addWidget(Datumsbeispiel, 0, 1);
    cbDatumsformat = named(new QComboBox(format), "cbDatumsformat");
    // The position in the list identifies the format: 0 day first, 1 month first, 2
    // year-month-day, 3 year-day-month. The dots are just part of the caption, since the separator
    // is chosen in the box below.
    cbDatumsformat->addItems({QStringLiteral("TT.MM.JJJJ"), QStringLiteral("MM.TT.JJJJ"),
                              QStringLiteral("JJJJ.MM.TT"), QStringLiteral("JJJJ.TT.MM")});
    grid->addWidget(label(format, "lFormat", QStringLiteral("Format:")), 1, 0);
    grid->addWidget(cbDatumsformat, 1, 1);
    cbDatumstrenner = named(new QComboBox(format), "_cbDatumstrenner");
    cbDatumstrenner->addItems({QStringLiteral("."), QStringLiteral("/"), QStringLiteral("-")});
    grid->addWidget(label(format, "lDatumstrenner", QStringLiteral("Datumstrennzeichen:")), 2, 0);
    grid->addWidget(cbDatumstrenner, 2, 1);
    cbDateSeparatorAtEnd =
        check(format, "cbDateSeparatorAtEnd", QStringLiteral("Datumstrennzeichen am Ende"));
    grid->addWidget(cbDateSeparatorAtEnd, 3, 0, 1, 2);
    auto *standard = button(format, "StandardDate", QStringLiteral("Standard"));
    grid->addWidget(standard, 4, 0, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    sheetLayout->addWidget(format);
    sheetLayout->addStretch(1);

    // Connected after addItems on purpose to keep: adding the first item to an empty combo box
    // moves its index from -1 to 0 and emits this signal, which would run FormatChange before the
    // page is complete. The signal also fires when code sets the index, so m_filling has to hold
    // the handler back while the dialog is being filled.
    connect(cbDatumsformat, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            FormatChange();
    });
    connect(cbDatumstrenner, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            FormatChange();
    });
    // No m_filling test is needed here, because clicked is emitted for user actions and not when
    // setChecked changes the box.
    connect(cbDateSeparatorAtEnd, &QCheckBox::clicked, this, &TOptionenForm::FormatChange);
    connect(standard, &QPushButton::clicked, this, &TOptionenForm::StandardDateClick);
    pageLayout(page)->addWidget(tabs, 1);
}

// Builds the privacy page in three groups: what is shown of living persons, the age limit that
// applies when a death date is missing, and the rules for the dead. Radio buttons exclude each
// other per parent, so the choice for the living and the one for the dead are independent.
void TOptionenForm::BuildDatenschutzPage()
{
    QWidget *page = NewPage(TOptionenPage::Datenschutz, "Datenschutz", QStringLiteral("Datenschutz"), 4676);
    QVBoxLayout *layout = pageLayout(page);

    GBDSLebende = checkGroup(page, "GBDSLebende", QStringLiteral("Lebende anzeigen"));
    auto *living = new QGridLayout(GBDSLebende);
    // These four buttons are one choice of detail, while the three check boxes in the right-hand
    // column are separate additions that can be combined with any of them.
    RBDSLnurName = radio(GBDSLebende, "RBDSLnurName", QStringLiteral("nur Name"));
    RBDSLBeruf = radio(GBDSLebende, "RBDSLBeruf", QStringLiteral("Name, Beruf, Religion"));
    RBDSLohneDatum = radio(GBDSLebende, "RBDSLohneDatum", QStringLiteral("alles ohne Datumsfelder"));
    RBDSLalleFelder = radio(GBDSLebende, "RBDSLalleFelder", QStringLiteral("alle Felder"));
    CBDSLAnmerkungen = check(GBDSLebende, "CBDSLAnmerkungen", QStringLiteral("Notizen"));
    CBDSLQuellen = check(GBDSLebende, "CBDSLQuellen", QStringLiteral("Quellen"));
    CBDSLBilder = check(GBDSLebende, "CBDSLBilder", QStringLiteral("Bilder"));
    living->addWidget(RBDSLnurName, 0, 0);
    living->addWidget(RBDSLBeruf, 1, 0);
    living->addWidget(RBDSLohneDatum, 2, 0);
    living->addWidget(RBDSLalleFelder, 3, 0);
    living->addWidget(CBDSLAnmerkungen, 0, 1);
    living->addWidget(CBDSLQuellen, 1, 1);
    living->addWidget(CBDSLBilder, 2, 1);
    living->setColumnStretch(1, 1);
    layout->addWidget(GBDSLebende);

    // This object name differs from the group above only in the case of its first letters. Qt
    // compares object names case-sensitively, so a lookup must spell it exactly.
    auto *livingAge = group(page, "gbDSLebende", QStringLiteral("Lebende"));
    auto *ageBox = new QVBoxLayout(livingAge);
    ageBox->addWidget(label(livingAge, "lDSmaxAlterInfo", QStringLiteral("gilt bei fehlendem Sterbedatum:")));
    EditDSmaxAlter = edit(livingAge, "EditDSmaxAlter");
    MakeNumberEdit(EditDSmaxAlter);
    row(ageBox, {label(livingAge, "lDSmaxAlter", QStringLiteral("max. Alter:")), EditDSmaxAlter,
                 label(livingAge, "lDSmaxAlterJahre", QStringLiteral("Jahre"))});
    layout->addWidget(livingAge);

    auto *dead = group(page, "gbDSVerstorbene", QStringLiteral("Verstorbene"));
    auto *deadBox = new QVBoxLayout(dead);
    EditDSVJahretot = edit(dead, "EditDSVJahretot");
    MakeNumberEdit(EditDSVJahretot);
    row(deadBox, {label(dead, "lDSVmindestens", QStringLiteral("mindestens")), EditDSVJahretot,
                  label(dead, "lDSVJahretot", QStringLiteral("Jahre tot"))});
    // The two radio buttons are siblings in the group for the dead and form a pair, although a
    // label stands between them in the layout.
    RBDSValleFelder = radio(dead, "RBDSValleFelder", QStringLiteral("alle Felder"));
    deadBox->addWidget(RBDSValleFelder);
    deadBox->addWidget(label(dead, "lDSVsonst", QStringLiteral("... sonst behandeln wie lebend")));
    RBDSVwieLebende = radio(dead, "RBDSVwieLebende", QStringLiteral("wie bei Lebenden"));
    deadBox->addWidget(RBDSVwieLebende);
    layout->addWidget(dead);
    layout->addStretch(1);
}

// Builds two equal blocks, one per file type, each with a three-way choice and a button for
// linking at once. The page's component name is TabSheet2, unlike its title, and that is the name
// a lookup by page name needs.
void TOptionenForm::BuildDateiverknuepfungPage()
{
    QWidget *page =
        NewPage(TOptionenPage::Dateiverknuepfung, "TabSheet2", QStringLiteral("Dateiverknüpfung"), 4677);
    QVBoxLayout *layout = pageLayout(page);
    // Both groups share this list, so a position means the same in each: 0 do not link, 1 link if
    // the type is still unlinked, 2 link in every case.
    const QStringList items{QStringLiteral("nicht mit Wurzelhain verknüpfen"),
                            QStringLiteral("falls unverknüpft mit Wurzelhain verknüpfen"),
                            QStringLiteral("immer mit Wurzelhain verknüpfen")};
    // Creates one block and stores both controls through the reference parameters. The buttons are
    // connected after the calls because each file type has its own handler.
    auto addGroup = [&](const char *name, const QString &title, const char *buttonName,
                        TRadioGroup *&groupBox, QPushButton *&link) {
        groupBox = named(new TRadioGroup(title, page), name);
        groupBox->SetItems(items);
        link = button(page, buttonName, QStringLiteral("Jetzt verknüpfen"));
        auto *frame = new QHBoxLayout;
        frame->addWidget(groupBox, 1);
        // Keeps the button at its natural height, level with the bottom of the taller radio group
        // beside it.
        frame->addWidget(link, 0, Qt::AlignBottom);
        layout->addLayout(frame);
    };
    addGroup("RGWzhDatei", QStringLiteral("Wurzelbuch (*.wzh)"), "LinkWzh", RGWzhDatei, LinkWzh);
    addGroup("RGGedDatei", QStringLiteral("GEDCOM-Datei (*.ged)"), "LinkGed", RGGedDatei, LinkGed);
    connect(LinkWzh, &QPushButton::clicked, this, &TOptionenForm::LinkWzhClick);
    connect(LinkGed, &QPushButton::clicked, this, &TOptionenForm::LinkGedClick);
    layout->addStretch(1);
}

// Builds the check list of plausibility tests and, below it, a scrolling grid of seven age limits
// in years. Each limit gets a label, a number field and a unit label whose names are derived from
// the field's name.
void TOptionenForm::BuildPlausiPage()
{
    QWidget *page = NewPage(TOptionenPage::Plausi, "Plausi", QStringLiteral("Plausibilitätsprüfung"), 4678);
    QVBoxLayout *layout = pageLayout(page);

    auto *general = group(page, "gbPlausiAllgemein", QStringLiteral("Allgemein"));
    auto *g = new QVBoxLayout(general);
    // Rows 0 to 8 in this order; as with the general options, the row number is all that tells one
    // test from another.
    PlausiOptionen = checkList(general, "PlausiOptionen",
                               {"bereits während der Eingabe prüfen", "auf doppelte Personen prüfen",
                                "auf vorhandene Bilder/Dateien prüfen", "auf unbekanntes Geschlecht prüfen",
                                "Personen ohne Verweise melden", "Unterstriche im Vornamen prüfen",
                                "prüfen, ob Datumsfelder in Zukunft liegen",
                                "prüfen, ob Datumsfelder GEDCOM-konform konvertierbar sind",
                                "prüfen, ob Rufname Teil der Vornamen ist"});
    g->addWidget(PlausiOptionen);
    // Caps the group so that on a tall dialog the extra height goes to the age limits; below the
    // cap the stretch factors 1 and 2 share out the spare height.
    general->setMaximumHeight(220);
    layout->addWidget(general, 1);

    auto *limits = group(page, "gbAltersgrenzen", QStringLiteral("Altersgrenzen"));
    auto *limitsLayout = new QVBoxLayout(limits);
    // Set up by hand instead of through OptionenScrollBox, since that helper puts its area
    // directly on the page and gives the content a vertical layout, whereas here the area belongs
    // inside a group and the content needs a grid.
    auto *area = named(new QScrollArea(limits), "PlausiScrollBox");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    struct Row {
        QLineEdit **edit;
        const char *name;
        const char *text;
    };
    const Row rows[7] = {
        {&EditPlausiMinAlterGeburt, "EditPlausiMinAlterGeburt", "Mindesalter bei Geburt eines Kindes:"},
        {&EditPlausiMaxAlterGeburtM, "EditPlausiMaxAlterGeburtM",
         "Höchstalter des Vaters bei Geburt eines Kindes:"},
        {&EditPlausiMaxAlterGeburtW, "EditPlausiMaxAlterGeburtW",
         "Höchstalter der Mutter bei Geburt eines Kindes:"},
        {&EditPlausiMinAlterEhe, "EditPlausiMinAlterEhe", "Mindestalter bei Eheschließung:"},
        {&EditPlausiMaxDiffPartner, "EditPlausiMaxDiffPartner",
         "Maximale Altersdifferenz zwischen Ehepartnern:"},
        {&EditPlausiMaxDiffGeschwister, "EditPlausiMaxDiffGeschwister",
         "Maximale Altersdifferenz zwischen Geschwistern:"},
        {&EditPlausiMaxAlter, "EditPlausiMaxAlter", "maximales Alter einer Person:"},
    };
    for (int i = 0; i < 7; ++i) {
        // Cuts the first four characters: EditPlausiMaxAlter becomes PlausiMaxAlter, which yields
        // the label names lPlausiMaxAlter and lPlausiMaxAlterJahre. A new row's name must begin
        // with the same four-letter prefix, or its labels get mangled names.
        const QByteArray base = QByteArray(rows[i].name).mid(4); // without "Edit"
        // The joined name is a temporary that lives until the end of this statement, so its
        // pointer may be used during the call but not kept.
        grid->addWidget(label(content, ("l" + base).constData(), QString::fromUtf8(rows[i].text)), i, 0);
        *rows[i].edit = edit(content, rows[i].name);
        MakeNumberEdit(*rows[i].edit);
        grid->addWidget(*rows[i].edit, i, 1);
        grid->addWidget(label(content, ("l" + base + "Jahre").constData(), QStringLiteral("Jahre")), i, 2);
    }
    grid->setColumnStretch(3, 1);
    // Row 7 is the first one after the seven limits, 0 to 6. Giving the empty row all the spare
    // height keeps the limits together at the top; with another limit this number must grow too.
    grid->setRowStretch(7, 1);
    area->setWidget(content);
    // An area created by hand has to be registered here, which OptionenScrollBox does by itself
    // for its own areas.
    m_scrollBoxes.append(area);
    limitsLayout->addWidget(area);
    layout->addWidget(limits, 2);
}

// Builds nine short text fields from a table, with a button below them that calls the handler for
// the standard texts. The fields start empty here.
void TOptionenForm::BuildTextbausteinePage()
{
    QWidget *page = NewPage(TOptionenPage::Textbausteine, "Tbs", QStringLiteral("Textbausteine"), 4679);
    QVBoxLayout *layout = pageLayout(page);
    auto *blocks = group(page, "gbTextbausteine", QStringLiteral("Textbausteine"));
    auto *grid = new QGridLayout(blocks);
    struct Row {
        QLineEdit **edit;
        const char *name;
        const char *label;
        const char *text;
    };
    // Label names are written out, not derived as on the plausibility page, because two field
    // names begin with an underscore that their labels lack: _TBSUnverheiratet goes with
    // lTBSUnverheiratet.
    const Row rows[9] = {
        {&TBSGeboren, "TBSGeboren", "lTBSGeboren", "geboren:"},
        {&TBSGetauft, "TBSGetauft", "lTBSGetauft", "getauft:"},
        {&TBSEingesegnet, "TBSEingesegnet", "lTBSEingesegnet", "eingesegnet:"},
        {&TBSGeheiratet, "TBSGeheiratet", "lTBSGeheiratet", "geheiratet:"},
        {&TBSUnverheiratet, "_TBSUnverheiratet", "lTBSUnverheiratet", "unverheiratet:"},
        {&TBSGeschieden, "TBSGeschieden", "lTBSGeschieden", "geschieden:"},
        {&TBSGestorben, "TBSGestorben", "lTBSGestorben", "gestorben:"},
        {&TBSBegraben, "TBSBegraben", "lTBSBegraben", "begraben:"},
        {&TBSGeburtsname, "_TBSGeburtsname", "lTBSGeburtsname", "Kürzel für Geburtsname:"},
    };
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(label(blocks, rows[i].label, QString::fromUtf8(rows[i].text)), i, 0);
        *rows[i].edit = edit(blocks, rows[i].name);
        (*rows[i].edit)->setMaximumWidth(140);
        grid->addWidget(*rows[i].edit, i, 1);
    }
    auto *standard = button(blocks, "bTBSStandard", QStringLiteral("Standard"));
    // The nine fields occupy rows 0 to 8, so the button stands in row 9 and has to move down when
    // a field is added.
    grid->addWidget(standard, 9, 0, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    connect(standard, &QPushButton::clicked, this, &TOptionenForm::bTBSStandardClick);
    layout->addWidget(blocks);
    layout->addStretch(1);
}

// Builds the tallest group of settings inside a scroll box: when searches may run, the automatic
// search after opening a file, the display of hits, the MyHeritage options, the toolbar symbol and
// program updates. The controls are children of the scrolled content or its groups, not of the
// page itself.
void TOptionenForm::BuildInternetPage()
{
    QWidget *page = NewPage(TOptionenPage::Internet, "Internet", QStringLiteral("Internet"), 4680);
    QWidget *content = OptionenScrollBox(page, "InternetScrollBox", m_scrollBoxes);
    // This cast holds because OptionenScrollBox gives the content a QVBoxLayout; the two must be
    // changed together.
    auto *layout = static_cast<QVBoxLayout *>(content->layout());

    auto *transmission =
        named(new TOptionsLinkLabel(QStringLiteral("Welche Daten werden bei einer Internetsuche übertragen?"),
                                    content),
              "DatatransmissionToInternet");
    m_linkLabels.append(transmission);
    connect(transmission, &TOptionsLinkLabel::clicked, this, &TOptionenForm::DatatransmissionToInternetClick);
    layout->addWidget(transmission);

    auto *start = group(content, "IsStartGroup", QStringLiteral("Internetsuche"));
    auto *s = new QVBoxLayout(start);
    // Never, ask and always exclude each other as siblings. The box for living persons has the
    // same parent but is a check box, so it stays independent of them.
    IsNever = radio(start, "IsNever", QStringLiteral("nie (keine Daten ins Internet senden)"));
    IsAsk = radio(start, "IsAsk", QStringLiteral("nachfragen (z.B. beim Öffnen einer neuen Datei)"));
    IsAlways = radio(start, "IsAlways", QStringLiteral("immer (Datenversand ins Internet erlaubt)"));
    IsNotLivingPersons = check(start, "IsNotLivingPersons", QStringLiteral("nicht bei lebenden Personen"));
    // The list type is spelled out because the braces mix radio buttons with a check box, and the
    // compiler could not deduce a common pointer type from them.
    for (QWidget *w : std::initializer_list<QWidget *>{IsNever, IsAsk, IsAlways, IsNotLivingPersons})
        s->addWidget(w);
    // One connection is enough for the three buttons: IsNever toggles when it is chosen and again
    // when one of the others replaces it. Switching between ask and always does not reach the
    // handler.
    connect(IsNever, &QRadioButton::toggled, this, &TOptionenForm::IsNeverClick);
    layout->addWidget(start);

    IsSearchWhenOpen =
        checkGroup(content, "IsSearchWhenOpen",
                   QStringLiteral("Automatische Internetsuche direkt nach dem Öffnen einer Datei"));
    auto *w = new QVBoxLayout(IsSearchWhenOpen);
    EditIsPersonCount = edit(IsSearchWhenOpen, "EditIsPersonCount");
    MakeNumberEdit(EditIsPersonCount);
    row(w, {label(IsSearchWhenOpen, "lIsPersonCount", QStringLiteral("ab einer Dateigröße von")),
            EditIsPersonCount, label(IsSearchWhenOpen, "lIsPersonCountUnit", QStringLiteral("Personen"))});
    EditIsDayInterval = edit(IsSearchWhenOpen, "EditIsDayInterval");
    MakeNumberEdit(EditIsDayInterval);
    row(w, {label(IsSearchWhenOpen, "lIsDayInterval",
                  QStringLiteral("Nach wievielen Tagen Suchergebnisse aktualisieren:")),
            EditIsDayInterval, label(IsSearchWhenOpen, "lIsDayIntervalUnit", QStringLiteral("Tage"))});
    connect(IsSearchWhenOpen, &TCheckGroupBox::OnClick, this, &TOptionenForm::IsSearchWhenOpenClick);
    layout->addWidget(IsSearchWhenOpen);

    IsPersonButton =
        named(new TRadioGroup(QStringLiteral("Anzeige Treffer im Eingabedialog"), content), "IsPersonButton");
    // Positions are 0 never, 1 only when hits were found, 2 in every case.
    IsPersonButton->SetItems(
        {QStringLiteral("nie"), QStringLiteral("nur bei gefundenen Treffern"), QStringLiteral("immer")});
    layout->addWidget(IsPersonButton);

    auto *heritage = group(content, "IsMyHeritageGroupBox", QStringLiteral("MyHeritage Suche"));
    auto *h = new QGridLayout(heritage);
    IsMyHeritageEmail = edit(heritage, "IsMyHeritageEmail");
    h->addWidget(label(heritage, "lIsMyHeritageEmail", QStringLiteral("E-Mail (falls vorhanden):")), 0, 0);
    // The field spans columns 1 to 3, the same three columns that hold the radio buttons in row 2,
    // so the explanatory label and the buttons line up beneath it.
    h->addWidget(IsMyHeritageEmail, 0, 1, 1, 3);
    h->addWidget(
        label(heritage, "lIsMyHeritageInfo", QStringLiteral("zur Vermeidung von Treffern in eigenen Daten")),
        1, 1, 1, 3);
    IsMyHeritageRM = radio(heritage, "_IsMyHeritageRM", QStringLiteral("Record Matches"));
    IsMyHeritageSM = radio(heritage, "_IsMyHeritageSM", QStringLiteral("Smart Matches"));
    IsMyHeritageAll = radio(heritage, "IsMyHeritageAll", QStringLiteral("beides"));
    h->addWidget(IsMyHeritageRM, 2, 1);
    h->addWidget(IsMyHeritageSM, 2, 2);
    h->addWidget(IsMyHeritageAll, 2, 3);
    h->setColumnStretch(4, 1);
    layout->addWidget(heritage);

    auto *symbols = group(content, "IsSymbolbarGroupBox", QStringLiteral("Symbolleiste"));
    auto *sy = new QVBoxLayout(symbols);
    IsShowInternetSymbol = check(symbols, "IsShowInternetSymbol", QStringLiteral("Internet-Symbol zeigen"));
    sy->addWidget(IsShowInternetSymbol);
    layout->addWidget(symbols);

    auto *off = button(content, "IsInternetOff", QStringLiteral("Internetsuche komplett deaktivieren"));
    connect(off, &QPushButton::clicked, this, &TOptionenForm::IsInternetOffClick);
    row(layout, {off});

    auto *updates = group(content, "gbProgrammupdates", QStringLiteral("Programmupdates"));
    auto *u = new QVBoxLayout(updates);
    AutoUpdateOption = check(updates, "AutoUpdateOption",
                             QStringLiteral("eigenständig nach Programmupdates im Internet suchen"));
    u->addWidget(AutoUpdateOption);
    layout->addWidget(updates);
    layout->addStretch(1);
}

// Builds the choice of surname display and the settings for the mark shown after a name. The
// surname buttons share one group and so exclude each other; the three check boxes below the combo
// box can be set freely.
void TOptionenForm::BuildNamensdarstellungPage()
{
    QWidget *page = NewPage(TOptionenPage::Namensdarstellung, "Namensdarstellung",
                            QStringLiteral("Namensdarstellung"), 4681);
    QVBoxLayout *layout = pageLayout(page);

    auto *names = group(page, "gbNachnamen", QStringLiteral("Nachnamen"));
    auto *n = new QVBoxLayout(names);
    rbFNBIRTH = radio(names, "rbFNBIRTH", QStringLiteral("nur Geburtsname"));
    rbFNMARR = radio(names, "rbFNMARR", QStringLiteral("nur Ehename"));
    rbFNMARRBIRTH = radio(names, "rbFNMARRBIRTH", QStringLiteral("Ehename und Geburtsname"));
    n->addWidget(rbFNBIRTH);
    n->addWidget(rbFNMARR);
    n->addWidget(rbFNMARRBIRTH);
    layout->addWidget(names);

    auto *marks = group(page, "gbKennzeichen", QStringLiteral("Kennzeichen nach dem Namen"));
    auto *k = new QVBoxLayout(marks);
    NameKennzeichen = named(new QComboBox(marks), "NameKennzeichen");
    // The position identifies the mark: 0 none, 1 the internal RIN, 2 the user-defined REFN.
    NameKennzeichen->addItems({QStringLiteral("kein Kennzeichen"),
                               QStringLiteral("Internes Personenkennzeichen (RIN)"),
                               QStringLiteral("Benutzerdefinierte ID (REFN)")});
    row(k, {NameKennzeichen});
    cbNumInOutputs = check(marks, "cbNumInOutputs", QStringLiteral("Kennzeichen auch in Ausgaben verwenden"));
    cbNumInNavigator =
        check(marks, "cbNumInNavigator", QStringLiteral("Kennzeichen auch im Navigator anzeigen"));
    cbShortenRINs = check(marks, "cbShortenRINs", QStringLiteral("RINs kürzen"));
    k->addWidget(cbNumInOutputs);
    k->addWidget(cbNumInNavigator);
    k->addWidget(cbShortenRINs);
    // Connected last, so that filling the list, which moves the index from -1 to 0, does not call
    // the handler before the three check boxes exist. Unlike the date format boxes there is no
    // m_filling test at the connection, so the handler also runs when code changes the index.
    connect(NameKennzeichen, &QComboBox::currentIndexChanged, this, &TOptionenForm::NameKennzeichenChange);
    layout->addWidget(marks);
    layout->addStretch(1);
}
