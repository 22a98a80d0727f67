// The chart dialog: its controls, the page and style handlers and the chart menu.
#include "charts/TafelDruckForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/ChartOptions.h"
#include "charts/MyPicture.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/OptionenBuild.h"

namespace
{
// One chart page: the object name of its widget, the tab caption, the chart kind, and the object
// name and text of its description label. BuildPages picks the controls of a page by its name and
// ApplySystemColors finds the description by its label, so a renamed entry needs the matching
// change there.
struct TPageRow {
    const char *name;
    const char *caption;
    // The chart kind, which is not the page index: "Stammtafel" is page 1 with kind 2, and the
    // page-based "Ahnentafel" is page 3 with kind 0.
    int tag;
    const char *label;
    const char *description;
};

// Pages in page order; the list of chart kinds shows them in this order.
constexpr TPageRow kPages[] = {
    {"TabSheet2", "Ahnentafel", 1, "Label8", "Darstellung der Vorfahren einer Person als Poster."},
    {"TabSheet3", "Stammtafel", 2, "Label10", "Darstellung der Nachkommen einer Person als Poster."},
    {"TabSheet4", "Sanduhr", 3, "Label15", "Vorfahren und Nachkommen einer Person auf einem Poster."},
    {"TabSheet1", "Ahnentafel (seitenbasiert)", 0, "Label2",
     "Darstellung der Vorfahren einer Person auf nummerierten Seiten."},
    {"GemVorfahrTab", "Gemeinsamer Vorfahr", 4, "TntLabel4",
     "Darstellung des gemeinsamen Vorfahren zweier Personen."},
    {"VerwandtTab", "Verwandtschaftslinie", 5, "TntLabel1",
     "Darstellung der Verwandtschaft zweier Personen."},
    {"VaterstammTab", "Stammlinie", 6, "TntLabel5", "Darstellung der männlichen Ahnenlinie."},
    {"MutterstammTab", "Mutterstamm", 7, "TntLabel8", "Darstellung der weiblichen Ahnenlinie."},
    {"VerwandtschaftTab", "Komplette Verwandtschaft", 8, "TntLabel12",
     "Alle Verwandten der Person in der Mitte des Navigators."},
    {"AeltesterTab", "Ältester Vorfahr", 9, "TntLabel15", "Darstellung der Linie zum ältesten Vorfahren."},
};

// Hands the same pointer back, so a control can be created, named and stored in one expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *tafelDruckFormLabel(QWidget *parent, const char *name, const char *text)
{
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

QComboBox *combo(QWidget *parent, const char *name, std::initializer_list<const char *> items)
{
    auto *box = named(new QComboBox(parent), name);
    for (const char *item : items)
        box->addItem(QString::fromUtf8(item));
    return box;
}

// Index 0 is "oben" and 1 is "unten". The order has to be the same on the pages, because
// BuildPages copies the bare index between two of these boxes.
QComboBox *startPosition(QWidget *parent, const char *name)
{
    return combo(parent, name, {"oben", "unten"});
}

QCheckBox *check(QWidget *parent, const char *name, const char *text)
{
    return named(new QCheckBox(QString::fromUtf8(text), parent), name);
}

QSpinBox *tafelDruckFormSpin(QWidget *parent, const char *name, int min, int max)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(min, max);
    return box;
}

/// A row "caption: control" of a chart page.
void row(QVBoxLayout *layout, QWidget *page, const char *labelName, const char *caption, QWidget *control)
{
    auto *line = new QHBoxLayout;
    line->addWidget(tafelDruckFormLabel(page, labelName, caption));
    line->addWidget(control, 1);
    layout->addLayout(line);
}

// Variants are passed on between boxes by index in SyncPair, so changing the order here changes
// which variant an index means. BuildPages puts this list into ATStilCB only; its partner
// SUATStilCB starts empty.
const QStringList &ancestorVariants()
{
    static const QStringList items{QStringLiteral("klassisch"),
                                   QStringLiteral("klassisch mit Vorfahren der Partner des Probanden"),
                                   QStringLiteral("klassisch mit Geschwister des Probanden"),
                                   QStringLiteral("Schultafel [3 Generationen]"),
                                   QStringLiteral("Schultafel [4 Generationen]"),
                                   QStringLiteral("mit allen Geschwistern"),
                                   QStringLiteral("große Verwandtschaftstafel"),
                                   QStringLiteral("größere Verwandtschaftstafel"),
                                   QStringLiteral("komplette Verwandtschaftstafel")};
    return items;
}

const QStringList &descendantVariants()
{
    static const QStringList items{QStringLiteral("klassisch"),
                                   QStringLiteral("einfache Nachfahren"),
                                   QStringLiteral("Nachfahren mit Partner"),
                                   QStringLiteral("große Verwandtschaftstafel"),
                                   QStringLiteral("größere Verwandtschaftstafel"),
                                   QStringLiteral("komplette Verwandtschaftstafel")};
    return items;
}

// Design order of the data items (the language file lists them in it).
constexpr const char *kDataItems[chartitems::Count] = {
    "Vornamen",           "Geburtsname", "Beruf",        "Religion",       "Geburtsdatum",
    "Geburtsort",         "Sterbedatum", "Sterbeort",    "Hochzeitsdatum", "Hochzeitsort",
    "Kurzname einzeilig", "Lebensdaten", "Farbkodierung"};

// The single dialog that ChartDialog creates on demand. The destructor resets it, so it does not
// dangle when a parent window deletes the dialog.
TTafelDruckForm *g_dialog = nullptr;
} // namespace

// Builds the controls first, then connects them, and only then loads the options, because the
// handlers and LoadOptions work on members that the build steps fill in.
TTafelDruckForm::TTafelDruckForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("TafelDruckForm"));
    setWindowTitle(QStringLiteral("Erstellen einer Tafel"));
    SetHelpContext(442);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);
    NaviList = named(new QListWidget(this), "NaviList");
    NaviList->setMinimumWidth(190);
    NaviList->setMaximumWidth(230);
    top->addWidget(NaviList);
    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // The tabs stay hidden because NaviList chooses the page. Their captions are still used:
    // BuildChartMenu takes the menu texts from them.
    PageControl1->tabBar()->hide();
    right->addWidget(PageControl1);
    BuildPages();

    PosterGroupBox = named(new QGroupBox(QStringLiteral("Poster"), this), "PosterGroupBox");
    auto *posterRow = new QHBoxLayout(PosterGroupBox);
    posterRow->addWidget(tafelDruckFormLabel(PosterGroupBox, "Label1", "Breite der Personenrahmen (in mm):"));
    RahmenBreite = tafelDruckFormSpin(PosterGroupBox, "RahmenBreite", 2, 99);
    RahmenBreite->setValue(40);
    posterRow->addWidget(RahmenBreite);
    posterRow->addStretch(1);
    right->addWidget(PosterGroupBox);

    PageControl2 = named(new QTabWidget(this), "PageControl2");
    // Hidden as well: SwitchButton flips between the two pages and shows the caption of the one
    // not visible.
    PageControl2->tabBar()->hide();
    // Both pages are created without a parent; addTab makes them children of the tab widget, which
    // then owns them.
    TabSheetDarstellung = named(new QWidget, "TabSheetDarstellung");
    TabSheetDaten = named(new QWidget, "TabSheetDaten");
    PageControl2->addTab(TabSheetDarstellung, QStringLiteral("Darstellung"));
    PageControl2->addTab(TabSheetDaten, QStringLiteral("Datenauswahl"));
    BuildLook(TabSheetDarstellung);
    BuildData(TabSheetDaten);
    right->addWidget(PageControl2, 1);

    auto *buttons = new QHBoxLayout;
    SwitchButton = named(new QPushButton(this), "_SwitchButton");
    Optionen2 = named(new QPushButton(QStringLiteral("&Optionen..."), this), "Optionen2");
    buttons->addWidget(SwitchButton);
    buttons->addWidget(Optionen2);
    outer->addLayout(buttons);
    // OK and Abbruch are used from the next line on, so this call has to stay ahead of them and of
    // their connections.
    AddOkCancelRow(buttons, OK, Abbruch);
    OK->setAutoDefault(false);

    // The list and the pages follow each other. NaviListClick ignores a row that is already the
    // current page, and PageControl1Change blocks the list's signals, so a change does not bounce
    // back.
    connect(NaviList, &QListWidget::currentRowChanged, this, [this] { NaviListClick(); });
    // Connected only after the build: adding the first tab in BuildPages already changes the
    // current page, and PageControl1Change needs PosterGroupBox, which is created after
    // BuildPages.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(SwitchButton, &QPushButton::clicked, this, &TTafelDruckForm::SwitchButtonClick);
    connect(Optionen2, &QPushButton::clicked, this, &TTafelDruckForm::Optionen2Click);
    connect(OK, &QPushButton::clicked, this, &TTafelDruckForm::OKClick);
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);

    PageControl2->setCurrentIndex(0);
    SwitchButton->setText(PageControl2->tabText(1));
    LoadOptions();
    PrepareForm(this);
}

// Only the registered dialog clears the global; destroying another instance leaves it alone.
TTafelDruckForm::~TTafelDruckForm()
{
    if (g_dialog == this)
        g_dialog = nullptr;
}

// Creates one page per row of kPages and then the controls that belong to its name, storing them
// in the members while they are laid out. The connections come after the loop because some of them
// join boxes on different pages, which have to exist by then.
void TTafelDruckForm::BuildPages()
{
    for (const TPageRow &p : kPages) {
        auto *page = named(new QWidget, p.name);
        // PageTag reads this property back, so the chart kind travels with the page and not with
        // its position.
        page->setProperty("Tag", p.tag);
        auto *layout = new QVBoxLayout(page);
        QLabel *description = tafelDruckFormLabel(page, p.label, p.description);
        description->setWordWrap(true);
        layout->addWidget(description);
        const QString n = QString::fromLatin1(p.name);
        const char *pos = "Position Ausgangsperson:";
        if (n == u"TabSheet2") {
            row(layout, page, "LStartPosAT", pos, StartPosAT = startPosition(page, "StartPosAT"));
            // The box is made empty and filled on the next line, since combo takes C strings while
            // the variants come as a QStringList.
            row(layout, page, "LATStil", "Variante:", ATStilCB = combo(page, "ATStilCB", {}));
            ATStilCB->addItems(ancestorVariants());
        } else if (n == u"TabSheet3") {
            row(layout, page, "LStartPosST", pos, StartPosST = startPosition(page, "StartPosST"));
            row(layout, page, "LSTStil", "Variante:", STStilCB = combo(page, "STStilCB", {}));
            STStilCB->addItems(descendantVariants());
        } else if (n == u"TabSheet4") {
            row(layout, page, "LStartPosSU",
                "jüngste Generation:", StartPosSU = startPosition(page, "StartPosSU"));
            // This box and the next get no entries here, unlike the variant boxes of the two pages
            // before.
            row(layout, page, "LSUATStil", "Vorfahren:", SUATStilCB = combo(page, "SUATStilCB", {}));
            row(layout, page, "LSUSTStil", "Nachkommen:", SUSTStilCB = combo(page, "SUSTStilCB", {}));
        } else if (n == u"TabSheet1") {
            row(layout, page, "LAnzGen", "Generationen je Seite:", AnzGen = tafelDruckFormSpin(page, "AnzGen", 2, 32));
            auto *line = new QHBoxLayout;
            line->addWidget(NichtAlleGen = check(page, "NichtAlleGen", "nur bis zur Generation"));
            line->addWidget(MaxAnzGen = tafelDruckFormSpin(page, "MaxAnzGen", 2, 99));
            line->addStretch(1);
            layout->addLayout(line);
            // toggled also fires when code changes the tick, so MaxAnzGen follows a change made by
            // loading options as well as one made by the user.
            connect(NichtAlleGen, &QCheckBox::toggled, this, &TTafelDruckForm::NichtAlleGenClick);
        } else if (n == u"GemVorfahrTab") {
            row(layout, page, "LStartPosGV",
                "Position gemeinsamer Vorfahr:", StartPosGV = startPosition(page, "StartPosGV"));
            layout->addWidget(GVAlleGeschwistercb = check(page, "GVAlleGeschwistercb", "alle Geschwister"));
            layout->addWidget(GVAlleElterncb = check(page, "GVAlleElterncb", "alle Eltern"));
        } else if (n == u"VerwandtTab") {
            row(layout, page, "LStartPosVerwandt",
                "älteste Generation:", StartPosVerwandt = startPosition(page, "StartPosVerwandt"));
            layout->addWidget(VAlleElterncb = check(page, "VAlleElterncb", "alle Eltern"));
        } else if (n == u"VaterstammTab" || n == u"MutterstammTab" || n == u"AeltesterTab") {
            // Three pages share one layout and differ only in this prefix, from which the object
            // names are put together: "VS" gives "StartPosVS", "LStartPosVS",
            // "VSAlleGeschwistercb" and "VSAlleElterncb". The conditional expressions below choose
            // the member that receives the control, with "AV" as the last case.
            const QByteArray k = n == u"VaterstammTab" ? "VS" : n == u"MutterstammTab" ? "MS" : "AV";
            // The joined name is a temporary that lives until the end of the statement. This is
            // long enough, because named copies it into a QString.
            QComboBox *position = startPosition(page, ("StartPos" + k).constData());
            row(layout, page, ("LStartPos" + k).constData(), pos, position);
            QCheckBox *siblings = check(page, (k + "AlleGeschwistercb").constData(), "alle Geschwister");
            QCheckBox *parents = check(page, (k + "AlleElterncb").constData(), "alle Eltern");
            layout->addWidget(siblings);
            layout->addWidget(parents);
            (k == "VS" ? StartPosVS : k == "MS" ? StartPosMS : StartPosAV) = position;
            (k == "VS"   ? VSAlleGeschwistercb
             : k == "MS" ? MSAlleGeschwistercb
                         : AVAlleGeschwistercb) = siblings;
            (k == "VS" ? VSAlleElterncb : k == "MS" ? MSAlleElterncb : AVAlleElterncb) = parents;
        } else if (n == u"VerwandtschaftTab") {
            row(layout, page, "LStartPosVWT",
                "jüngste Generation:", StartPosVWT = startPosition(page, "StartPosVWT"));
            row(layout, page, "LVarianteVWT", "Variante:",
                VarianteVWT =
                    combo(page, "VarianteVWT", {"auf Basis einer Ahnentafel", "auf Basis einer Stammtafel"}));
        }
        layout->addStretch(1);
        // The tab index equals the position in kPages; the menu and the page selection count on
        // this index.
        PageControl1->addTab(page, QString::fromUtf8(p.caption));
    }
    // activated reports only a choice by the user, not setCurrentIndex. The handlers can therefore
    // set the partner box without being called back by it.
    connect(ATStilCB, &QComboBox::activated, this, &TTafelDruckForm::ATStilCBChange);
    connect(STStilCB, &QComboBox::activated, this, &TTafelDruckForm::STStilCBChange);
    connect(VarianteVWT, &QComboBox::activated, this, &TTafelDruckForm::STStilCBChange);
    connect(SUATStilCB, &QComboBox::activated, this, &TTafelDruckForm::SUATStilCBChange);
    connect(SUSTStilCB, &QComboBox::activated, this, &TTafelDruckForm::SUSTStilCBChange);
    // Both boxes state where the youngest generation goes and list the same two entries, so the
    // index is copied as it is: "unten" (1) in one selects "unten" in the other.
    connect(StartPosSU, &QComboBox::activated, this, [this](int i) { StartPosVWT->setCurrentIndex(i); });
    connect(StartPosVWT, &QComboBox::activated, this, [this](int i) { StartPosSU->setCurrentIndex(i); });
}

// Builds the look page: the frame style box with its step buttons and two previews, and below it a
// row each for the heading and frame text fonts. It only creates and connects; the styles arrive
// through FillStyleList and the previews through KastenwahlChange.
void TTafelDruckForm::BuildLook(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *frames = named(new QGroupBox(QStringLiteral("Personenrahmen"), page), "GroupBox1");
    auto *framesLayout = new QVBoxLayout(frames);
    auto *choice = new QHBoxLayout;
    PRLinks = named(new QToolButton(frames), "_PRLinks");
    PRLinks->setText(QStringLiteral("<"));
    Kastenwahl = named(new QComboBox(frames), "_Kastenwahl");
    PRRechts = named(new QToolButton(frames), "_PRRechts");
    PRRechts->setText(QStringLiteral(">"));
    choice->addWidget(PRLinks);
    choice->addWidget(Kastenwahl, 1);
    choice->addWidget(PRRechts);
    framesLayout->addLayout(choice);
    auto *previews = new QHBoxLayout;
    // The tuples hold the addresses of the member pointers, so one loop body creates both previews
    // and stores them in the right members.
    for (auto [image, noFile, imageName, noFileName] :
         {std::tuple{&ImageM, &NoFileTextM, "ImageM", "NoFileTextM"},
          std::tuple{&ImageW, &NoFileTextW, "ImageW", "NoFileTextW"}}) {
        *image = named(new QLabel(frames), imageName);
        (*image)->setFixedSize(150, 80);
        *noFile = tafelDruckFormLabel(frames, noFileName, "Datei nicht gefunden");
        (*noFile)->setFixedSize(150, 80);
        (*noFile)->setAlignment(Qt::AlignCenter);
        (*noFile)->hide();
        // The picture and its "not found" label have the same fixed size and stand next to each
        // other. ShowPreview shows at most one of them, and as a hidden widget takes no room in
        // the layout, the one swaps for the other in place.
        previews->addWidget(*image);
        previews->addWidget(*noFile);
    }
    previews->addStretch(1);
    framesLayout->addLayout(previews);
    layout->addWidget(frames);
    connect(Kastenwahl, &QComboBox::activated, this, &TTafelDruckForm::KastenwahlChange);
    connect(PRLinks, &QToolButton::clicked, this, &TTafelDruckForm::PRLinksClick);
    connect(PRRechts, &QToolButton::clicked, this, &TTafelDruckForm::PRRechtsClick);

    auto *fonts = named(new QGroupBox(QStringLiteral("Schriften"), page), "GroupBox2");
    auto *grid = new QVBoxLayout(fonts);
    // The edit and button parameters are references to member pointers; the lambda creates the
    // controls and assigns them through these, so one call fills three members.
    auto fontRow = [&](const char *labelName, const char *caption, QLineEdit *&edit, const char *editName,
                       QToolButton *&font, const char *fontName, QToolButton *&colour,
                       const char *colourName) {
        auto *line = new QHBoxLayout;
        QLabel *text = tafelDruckFormLabel(fonts, labelName, caption);
        text->setMinimumWidth(110);
        line->addWidget(text);
        edit = named(new QLineEdit(fonts), editName);
        // The field is filled from the font dialog and not by typing. Its text is also the stored
        // family name, which the font handlers read back as the starting font.
        edit->setReadOnly(true);
        line->addWidget(edit, 1);
        font = named(new QToolButton(fonts), fontName);
        font->setText(QStringLiteral("..."));
        line->addWidget(font);
        colour = named(new QToolButton(fonts), colourName);
        colour->setIconSize(QSize(40, 14));
        line->addWidget(colour);
        grid->addLayout(line);
    };
    fontRow("LHeaderFont", "Überschrift:", HeaderFont, "HeaderFont", SelectHF, "_SelectHF", SelectHC,
            "_SelectHC");
    fontRow("LFrameFont", "Rahmentexte:", FrameFont, "FrameFont", SelectFF, "_SelectFF", SelectFC,
            "_SelectFC");
    layout->addWidget(fonts);
    layout->addStretch(1);
    connect(SelectHF, &QToolButton::clicked, this, &TTafelDruckForm::SelectHFClick);
    connect(SelectFF, &QToolButton::clicked, this, &TTafelDruckForm::SelectFFClick);
    connect(SelectHC, &QToolButton::clicked, this, &TTafelDruckForm::SelectHCClick);
    connect(SelectFC, &QToolButton::clicked, this, &TTafelDruckForm::SelectFCClick);
}

// Fills the list in design order with unticked items and puts the options beside it.
void TTafelDruckForm::BuildData(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    TafelDatenListe = named(new QListWidget(page), "TafelDatenListe");
    // The same index picks the caption and the field code, so kDataItems and
    // chartitems::DesignCodes must keep the same order; shifting one alone would attach codes to
    // the wrong captions.
    for (int i = 0; i < chartitems::Count; ++i) {
        auto *item = new QListWidgetItem(QString::fromUtf8(kDataItems[i]), TafelDatenListe);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state has to be set even though it is unticked: Qt draws no check box for a list
        // item without one.
        item->setCheckState(Qt::Unchecked);
        // The code stays with the item when rows move; orderDataItems sorts by it and
        // CheckedDataCodes reports it.
        item->setData(Qt::UserRole, chartitems::DesignCodes[i]);
    }
    layout->addWidget(TafelDatenListe, 1);
    auto *boxes = new QVBoxLayout;
    OrtstexteKuerzen = check(page, "OrtstexteKuerzen", "Ortstexte kürzen");
    NurErsterVorname = check(page, "NurErsterVorname", "nur Rufnamen");
    NurJahreszahlen = check(page, "NurJahreszahlen", "nur Jahreszahlen");
    MitBild = check(page, "MitBild", "mit Bild");
    AlternativKirchdatum = check(page, "AlternativKirchdatum", "Taufe/Beerdigung als Ersatz");
    UnbekanntesDatum = check(page, "UnbekanntesDatum", "\"...\" für unbekannte Daten");
    TitelInklusive = check(page, "TitelInklusive", "Titel/Präfix");
    GeburtsnameZuerst = check(page, "GeburtsnameZuerst", "Geburtsname zuerst");
    for (QCheckBox *box : {OrtstexteKuerzen, NurErsterVorname, NurJahreszahlen, MitBild, AlternativKirchdatum,
                           UnbekanntesDatum, TitelInklusive, GeburtsnameZuerst})
        boxes->addWidget(box);
    boxes->addStretch(1);
    layout->addLayout(boxes);
}

// Gives the chart kind of a page, or -1 for an index without a page. A kind of 0 is valid, so test
// for negative values and not for zero.
int TTafelDruckForm::PageTag(int index) const
{
    QWidget *page = PageControl1->widget(index);
    return page ? page->property("Tag").toInt() : -1;
}

int TTafelDruckForm::ActiveChartKind() const
{
    return PageControl1->currentIndex() < 0 ? -1 : PageTag(PageControl1->currentIndex());
}

// setCurrentIndex signals only a real change. The direct call brings the list and the poster group
// up to date even if the page was already current; after a real change it merely repeats the same
// settings.
void TTafelDruckForm::SetActivePage(int index)
{
    PageControl1->setCurrentIndex(index);
    PageControl1Change();
}

void TTafelDruckForm::NaviListClick()
{
    // Row -1 means that nothing is selected, for example while the list is being cleared; the page
    // then stays as it is.
    if (NaviList->currentRow() >= 0 && NaviList->currentRow() != PageControl1->currentIndex())
        SetActivePage(NaviList->currentRow());
}

// Selects the matching row in NaviList and hides the poster settings on the page-based chart, the
// one page where the frame width in millimetres is not offered.
void TTafelDruckForm::PageControl1Change()
{
    const QSignalBlocker blocker(NaviList);
    NaviList->setCurrentRow(PageControl1->currentIndex());
    PosterGroupBox->setVisible(PageControl1->currentWidget() &&
                               PageControl1->currentWidget()->objectName() != u"TabSheet1");
}

void TTafelDruckForm::SwitchButtonClick()
{
    // Must come before the switch: the button takes the caption of the page being left, which is
    // the one it leads back to.
    SwitchButton->setText(PageControl2->tabText(PageControl2->currentIndex()));
    // With exactly two pages, 1 minus the index turns 0 into 1 and 1 into 0. A third page would
    // need another way of stepping.
    PageControl2->setCurrentIndex(1 - PageControl2->currentIndex());
}

void TTafelDruckForm::NichtAlleGenClick()
{
    MaxAnzGen->setEnabled(NichtAlleGen->isChecked());
}

void TTafelDruckForm::SetColorButtonGlyph(QToolButton *button, TWinColor colour)
{
    button->setIcon(QIcon(ColorSwatch(colour)));
}

void TTafelDruckForm::SelectHCClick()
{
    // A cancelled dialog yields no value and leaves the colour and the button alone. The heading
    // colour is a member of the form, whereas the frame text colour is kept in State.
    if (const auto chosen = ChooseColor(this, WinColorToQColor(HeaderColor))) {
        HeaderColor = QColorToWinColor(*chosen);
        SetColorButtonGlyph(SelectHC, HeaderColor);
    }
}

void TTafelDruckForm::SelectFCClick()
{
    if (const auto chosen = ChooseColor(this, WinColorToQColor(State.FrameFontColor))) {
        State.FrameFontColor = QColorToWinColor(*chosen);
        SetColorButtonGlyph(SelectFC, State.FrameFontColor);
    }
}

void TTafelDruckForm::SelectHFClick()
{
    // The size only gives the dialog something to start with. Of the chosen font just the family
    // is kept; its size and style are dropped.
    QFont initial(HeaderFont->text(), 20);
    if (const auto chosen = ChooseFont(this, initial))
        HeaderFont->setText(chosen->family());
}

void TTafelDruckForm::SelectFFClick()
{
    QFont initial(FrameFont->text(), 20);
    if (const auto chosen = ChooseFont(this, initial))
        FrameFont->setText(chosen->family());
}

// Keeps two boxes for the same variants on the same entry. Picking a normal variant also removes
// the user-defined entry from both; picking the user-defined one leaves it in place.
void TTafelDruckForm::SyncPair(QComboBox *from, QComboBox *to)
{
    // Copied before anything is removed, while the index still counts the user-defined entry. A
    // removal afterwards shifts the selection of both boxes alike.
    to->setCurrentIndex(from->currentIndex());
    const QString own = GetLangText("UserDefined");
    if (from->currentText() == own)
        return;
    for (QComboBox *box : {from, to}) {
        const int at = box->findText(own);
        if (at >= 0)
            box->removeItem(at);
    }
}

// The four handlers differ only in direction: the box the user changed comes first and the other
// one follows it.
void TTafelDruckForm::ATStilCBChange()
{
    SyncPair(ATStilCB, SUATStilCB);
}

void TTafelDruckForm::STStilCBChange()
{
    SyncPair(STStilCB, SUSTStilCB);
}

void TTafelDruckForm::SUATStilCBChange()
{
    SyncPair(SUATStilCB, ATStilCB);
}

void TTafelDruckForm::SUSTStilCBChange()
{
    SyncPair(SUSTStilCB, STStilCB);
}

// Stepping by code does not raise activated, so KastenwahlChange is called by hand to load the
// style. An index of 0 or -1 does nothing.
void TTafelDruckForm::PRLinksClick()
{
    if (Kastenwahl->currentIndex() > 0) {
        Kastenwahl->setCurrentIndex(Kastenwahl->currentIndex() - 1);
        KastenwahlChange();
    }
}

void TTafelDruckForm::PRRechtsClick()
{
    // The lower test matters when nothing is selected: with one style, -1 would pass the upper
    // test and select it. With three styles stepping ends at index 2, as 2 is not below 2.
    if (Kastenwahl->currentIndex() >= 0 && Kastenwahl->currentIndex() < Kastenwahl->count() - 1) {
        Kastenwahl->setCurrentIndex(Kastenwahl->currentIndex() + 1);
        KastenwahlChange();
    }
}

// Refills the box and looks for the saved style, then for "Standard", then takes the first; with
// no styles the selection is -1. It only selects: State and the previews stay unchanged until
// KastenwahlChange runs.
void TTafelDruckForm::FillStyleList()
{
    Styles = CollectFrameStyles(MainFrameStyleFile(), FrameStyleFolders(), CurrentLangId());
    const QSignalBlocker blocker(Kastenwahl);
    Kastenwahl->clear();
    // Rows go in without sorting or skipping, because KastenwahlChange uses the row as the index
    // into Styles.
    for (const TFrameStyleEntry &style : Styles)
        Kastenwahl->addItem(style.Name);
    int at = Kastenwahl->findText(QString::fromUtf8(State.FrameStyleName));
    if (at < 0)
        at = Kastenwahl->findText(QStringLiteral("Standard"));
    if (at < 0 && Kastenwahl->count() > 0)
        at = 0;
    Kastenwahl->setCurrentIndex(at);
}

// Loads the selected style into State, where its name, picture files, borders and overlap replace
// the previous ones, and refreshes both previews and the step buttons.
void TTafelDruckForm::KastenwahlChange()
{
    const int index = Kastenwahl->currentIndex();
    // Without a usable style both previews say that the file was not found and stepping is off;
    // State keeps the values of the last style loaded.
    if (index < 0 || index >= Styles.size()) {
        ImageM->hide();
        ImageW->hide();
        NoFileTextM->show();
        NoFileTextW->show();
        PRLinks->setEnabled(false);
        PRRechts->setEnabled(false);
        return;
    }
    PRLinks->setEnabled(index > 0);
    PRRechts->setEnabled(index < Kastenwahl->count() - 1);
    const TFrameStyle style = LoadFrameStyle(Styles[index]);
    State.FrameStyleName = Styles[index].Name.toUtf8();
    State.FrameFileMale = style.MaleFile;
    State.FrameFileFemale = style.FemaleFile;
    State.FrameFileUnknown = style.UnknownFile;
    State.BorderLeft = style.BorderLeft;
    State.BorderRight = style.BorderRight;
    // The top and bottom borders are held twice in State, and picking a style sets both copies to
    // the same value. The left and right borders have one field each.
    State.BorderTop = State.FileBorderTop = style.BorderTop;
    State.BorderBottom = State.FileBorderBottom = style.BorderBottom;
    State.PictureOverlap = style.PictureOverlap;
    ShowPreview(ImageM, NoFileTextM, style.MaleFile);
    ShowPreview(ImageW, NoFileTextW, style.FemaleFile);
}

// Has three outcomes: an empty file name leaves both labels hidden, a picture that cannot be
// loaded shows the "not found" label, and a good one is drawn scaled and centred.
void TTafelDruckForm::ShowPreview(QLabel *image, QLabel *noFile, const QString &file)
{
    noFile->hide();
    image->show();
    if (file.isEmpty()) {
        image->hide();
        return;
    }
    TMyPicture picture;
    try {
        picture.LoadFromFile(file);
    } catch (const EInvalidGraphic &) {
        // A failed load is turned into an empty picture, so the test below handles both cases in
        // one place.
        picture.Empty = 1;
    }
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    // The size test also protects the scale computed below from a division by zero.
    if (picture.Empty || w <= 0 || h <= 0) {
        image->hide();
        noFile->show();
        return;
    }
    const QSize box = image->size();
    // The smaller ratio makes the whole picture fit without distortion. A picture of 300 by 100 in
    // the box of 150 by 80 gives min(0.5, 0.8) = 0.5, so it is drawn 150 by 50 with left 0 and top
    // (80 - 50) * 0.5 = 15.
    const double s = std::min(double(box.width()) / w, double(box.height()) / h);
    const int left = int((box.width() - w * s) * 0.5);
    const int top = int((box.height() - h * s) * 0.5);
    QPixmap canvas(box);
    // A new pixmap has undefined content, and the picture seldom covers the whole box, so the
    // margins need a colour.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, QRectF(left, top, int(w * s), int(h * s)));
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    image->setPixmap(canvas);
}

void TTafelDruckForm::orderDataItems(const std::array<int, chartitems::Count> &codes)
{
    // Every item carries its field code, so it takes its place by that code with its tick.
    QList<QListWidgetItem *> items;
    // takeItem removes an item without deleting it, so its caption, tick and code survive; until
    // it is added again, this method is responsible for it.
    while (TafelDatenListe->count() > 0)
        items.append(TafelDatenListe->takeItem(0));
    // The codes must name each item once. An item whose code is missing would not return to the
    // list.
    for (int code : codes)
        for (QListWidgetItem *item : items)
            if (item->data(Qt::UserRole).toInt() == code)
                TafelDatenListe->addItem(item);
}

// The flag makes repeated calls harmless and tells TntFormClose whether there is anything to put
// back.
void TTafelDruckForm::ShowDataItemsInDisplayOrder()
{
    if (m_inDisplayOrder)
        return;
    orderDataItems(chartitems::DisplayCodes);
    m_inDisplayOrder = true;
}

// Restores the order in which the captions are defined, which is also the order of the language
// file. Does nothing if the items were not rearranged.
void TTafelDruckForm::TntFormClose()
{
    if (!m_inDisplayOrder)
        return;
    orderDataItems(chartitems::DesignCodes);
    m_inDisplayOrder = false;
}

// Accepting and rejecting a dialog both end here, so the design order is restored whichever button
// closes it.
void TTafelDruckForm::done(int result)
{
    TntFormClose();
    TTntForm::done(result);
}

// The codes come in the current row order: display order while ShowDataItemsInDisplayOrder is in
// effect, design order once the dialog has closed.
QList<int> TTafelDruckForm::CheckedDataCodes() const
{
    QList<int> codes;
    for (int i = 0; i < TafelDatenListe->count(); ++i)
        if (TafelDatenListe->item(i)->checkState() == Qt::Checked)
            codes.append(TafelDatenListe->item(i)->data(Qt::UserRole).toInt());
    return codes;
}

// In high contrast the list background and the description texts take their colours from the
// palette; otherwise they are white and navy. Descriptions are found by the label names in kPages,
// and one that is not found is skipped.
void TTafelDruckForm::ApplySystemColors()
{
    const bool contrast = IsHighContrast();
    QPalette list = TafelDatenListe->palette();
    list.setColor(QPalette::Base, contrast ? palette().color(QPalette::Button) : QColor(Qt::white));
    TafelDatenListe->setPalette(list);
    for (const TPageRow &p : kPages)
        if (auto *description = findChild<QLabel *>(QString::fromLatin1(p.label))) {
            QPalette pal = description->palette();
            pal.setColor(QPalette::WindowText,
                         contrast ? palette().color(QPalette::WindowText) : QColor(0, 0, 128));
            description->setPalette(pal);
        }
}

// FormShow fills in the state before the base class handles the event; centring comes last.
void TTafelDruckForm::showEvent(QShowEvent *event)
{
    // The switch names the other page in the language shown now.
    SwitchButton->setText(PageControl2->tabText(1 - PageControl2->currentIndex()));
    FormShow();
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
}

// Can be called again at any time, for instance after the tab captions were translated, because
// the menu is emptied first and the texts are read from the tabs.
void TTafelDruckForm::BuildChartMenu(QMenu *menu)
{
    menu->clear();
    for (int i = 0; i < PageControl1->count(); ++i) {
        if (PageTag(i) < 0)
            continue;
        QAction *action = menu->addAction(PageControl1->tabText(i) + QStringLiteral("..."));
        action->setObjectName(QStringLiteral("_ChartKind%1").arg(PageTag(i)));
        // The data is the page index plus one, so it differs from the 0 of an action without data;
        // take one off before passing it to SetActivePage. The object name carries the kind
        // instead: the page-based chart at index 3 gets "_ChartKind0" and data 4.
        action->setData(i + 1);
    }
}

// Creates the dialog on first use. The main window is looked up by class name and becomes the
// parent, which then also deletes the dialog; without one the dialog has no parent.
TTafelDruckForm &ChartDialog()
{
    if (!g_dialog) {
        QWidget *owner = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("TMainForm"))
                owner = top;
        g_dialog = new TTafelDruckForm(owner);
    }
    return *g_dialog;
}

// References obtained from ChartDialog are invalid after this; the next call there builds a new
// dialog. Without a dialog nothing happens, as deleting a null pointer is allowed.
void ReleaseChartDialog()
{
    delete g_dialog;
    g_dialog = nullptr;
}
