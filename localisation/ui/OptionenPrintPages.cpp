// The print and chart pages of the options dialog: their controls, the page links, the font,
// colour and picture choices, the picture sets and the change counters of the poster pages.
#include "localisation/ui/OptionenForm.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/RadioGroup.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenBuild.h"
#include "localisation/ui/OptionenControls.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>

using namespace optbuild;

namespace
{

// The cast is unchecked, so it holds only for pages whose top layout is a QVBoxLayout. The
// builders call it on what NewPage returns; a page with another kind of layout would make it
// undefined behaviour, and one without a layout would give null.
QVBoxLayout *optionenPrintPagesPageLayout(QWidget *page)
{
    return static_cast<QVBoxLayout *>(page->layout());
}

// The same unchecked cast for the content widget of a scroll box. The builders and
// addMorePersonsGroup both append through it, so the content needs its vertical layout before the
// first group is added.
QVBoxLayout *contentLayout(QWidget *content)
{
    return static_cast<QVBoxLayout *>(content->layout());
}

/// A spin edit with its label before and its unit after, as one row of a grid.
QSpinBox *spinRow(QGridLayout *grid, int r, QWidget *parent, const char *labelName, const QString &text,
                  const char *name, int minimum, int maximum, const char *unitName, const QString &unit)
{
    // Each row fills columns 0 to 2 with label, spin edit and unit. Callers put rows of one grid
    // at different `r` and stretch column 0, so that the label gets the spare width and the edits
    // line up.
    auto *box = spin(parent, name, minimum, maximum);
    auto *l = label(parent, labelName, text);
    l->setWordWrap(true);
    grid->addWidget(l, r, 0);
    grid->addWidget(box, r, 1);
    grid->addWidget(label(parent, unitName, unit), r, 2);
    return box;
}

/// The group "weitere Personen" of a poster page: all ancestors and all descendants as far as
/// the chart can show them; `suffix` ends the object names ("AT", "ST").
void addMorePersonsGroup(QWidget *content, const char *suffix, QCheckBox *&ancestors, QCheckBox *&descendants)
{
    // The three names are kept in local arrays because constData() points into them; they have to
    // live until the controls have been created. With the suffix "AT" the group is called
    // "gbWeiterePersonenAT".
    const QByteArray groupName = QByteArray("gbWeiterePersonen") + suffix;
    const QByteArray ancestorsName = QByteArray("MehrVorfahren") + suffix;
    const QByteArray descendantsName = QByteArray("MehrNachkommen") + suffix;
    auto *more = group(content, groupName.constData(), QStringLiteral("weitere Personen"));
    auto *column = new QVBoxLayout(more);
    // Both check boxes go back through reference parameters into the form's own fields. Callers
    // can connect to these fields only after this function has run.
    ancestors = check(more, ancestorsName.constData(), QStringLiteral("alle Vorfahren (sofern darstellbar)"));
    descendants =
        check(more, descendantsName.constData(), QStringLiteral("alle Nachkommen (sofern darstellbar)"));
    column->addWidget(ancestors);
    column->addWidget(descendants);
    contentLayout(content)->addWidget(more);
}

// Reads a picture through the hook in OptionenFormLinks if one is set, otherwise with Qt's own
// reader. In the second case a file that cannot be decoded yields a null image, which
// ShowProfilePicture turns into the "not found" label.
QImage loadPicture(const QString &path)
{
    if (OptionenFormLinks().loadPicture)
        return OptionenFormLinks().loadPicture(path);
    QImageReader reader(path);
    // Has to be set before read(), so that the orientation stored in a photo's metadata is applied
    // and the picture is not shown lying on its side.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

// Builds the page of links to the other print pages. The links know no page names: each carries
// its distance from this page, and UnterkategorieClick adds that to the current index. The seven
// pages must therefore follow this one directly and in the order of the table.
void TOptionenForm::BuildDruckenPage()
{
    QWidget *page = NewPage(TOptionenPage::Drucken, "Drucken", QStringLiteral("Drucken"), 4674);
    QVBoxLayout *layout = optionenPrintPagesPageLayout(page);
    layout->addSpacing(8);
    layout->addWidget(label(page, "lDruckenAuswahl", QStringLiteral("Wählen Sie eine der Optionen aus:")));
    struct Link {
        const char *name;
        const char *text;
        int distance;
    };
    // `distance` counts pages from here, so "Bilder" with 5 opens the fifth page after this one.
    // Moving, inserting or removing a page in between means changing these numbers too.
    const Link links[7] = {
        {"LinkAllgemein", "Listen (Design)", 1},
        {"LinkListen", "Listen (Daten)", 2},
        {"LinkTafeln", "Tafeln", 3},
        {"LinkHintergrund", "Hintergrund", 4},
        {"LinkBilder", "Bilder", 5},
        {"LinkAhnentafelPoster", "Ahnentafel (Poster)", 6},
        {"LinkStammtafelPoster", "Stammtafel (Poster)", 7},
    };
    for (const Link &l : links) {
        auto *link = named(new TOptionsLinkLabel(QString::fromUtf8(l.text), page), l.name);
        // Distances 1 to 3 get a left margin of 16 and 4 to 7 one of 32, so the last four links
        // appear indented below "Tafeln".
        link->setContentsMargins(l.distance <= 2 || l.distance == 3 ? 16 : 32, 2, 0, 2);
        // Copied into a local so that the lambda can capture it by value. `l` refers to an array
        // that is gone when the link is clicked.
        const int distance = l.distance;
        connect(link, &TOptionsLinkLabel::clicked, this, [this, distance] { UnterkategorieClick(distance); });
        m_linkLabels.append(link);
        layout->addWidget(link);
    }
    layout->addStretch(1);
}

// Builds margins, preview options and font for the lists. The font fields serve as display and as
// storage at once: FontwhlenClick reads its starting font from them and writes the choice back
// into them.
void TOptionenForm::BuildListenDesignPage()
{
    QWidget *page =
        NewPage(TOptionenPage::ListenDesign, "DruckenAllgemein", QStringLiteral("Listen (Design)"), 4674);
    QVBoxLayout *layout = optionenPrintPagesPageLayout(page);

    auto *margins = group(page, "gbSeitenraender", QStringLiteral("Seitenränder"));
    auto *grid = new QGridLayout(margins);
    // `edit` points to the form's field, so the loop can create the control and store it in one
    // go. `c` is the first of three columns for label, edit and unit.
    struct Margin {
        QLineEdit **edit;
        const char *name;
        const char *label;
        const char *text;
        int r, c;
    };
    // The left pair uses columns 0 to 2 and the right pair 3 to 5. RRechts at row 0, column 3 thus
    // has its label in column 3, its edit in 4 and "cm" in 5.
    const Margin list[4] = {
        {&ROben, "ROben", "lOben", "oben:", 0, 0},
        {&RRechts, "RRechts", "lRechts", "rechts:", 0, 3},
        {&RUnten, "RUnten", "lUnten", "unten:", 1, 0},
        {&RLinks, "RLinks", "lLinks", "links:", 1, 3},
    };
    for (const Margin &m : list) {
        *m.edit = edit(margins, m.name);
        (*m.edit)->setMaximumWidth(80);
        grid->addWidget(label(margins, m.label, QString::fromUtf8(m.text)), m.r, m.c);
        grid->addWidget(*m.edit, m.r, m.c + 1);
        // The joined name, such as "lObenCm", is a temporary that lives until the end of this
        // statement, long enough for the call to label().
        grid->addWidget(label(margins, (QByteArray(m.label) + "Cm").constData(), QStringLiteral("cm")), m.r,
                        m.c + 2);
    }
    // The width of the unit column keeps the left and right pairs apart. Column 6 holds no control
    // and takes the spare width, so the edits do not drift away from their labels.
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(6, 1);
    layout->addWidget(margins);

    ShowMarginsCheckBox =
        check(page, "ShowMarginsCheckBox", QStringLiteral("Seitenränder in Druckvorschau von Listen zeigen"));
    cbPreviewLines = check(page, "cbPreviewLines", QStringLiteral("Linie in Kopf- und Fußzeile"));
    layout->addWidget(ShowMarginsCheckBox);
    layout->addWidget(cbPreviewLines);

    auto *font = group(page, "gbSchrift", QStringLiteral("Schrift"));
    auto *f = new QGridLayout(font);
    FontName = edit(font, "FontName");
    // Name and size cannot be typed; the user changes them through the font dialog, which keeps
    // the two fields a matching pair.
    FontName->setEnabled(false);
    FontSize = edit(font, "FontSize");
    FontSize->setEnabled(false);
    FontSize->setMaximumWidth(60);
    f->addWidget(label(font, "lFontName", QStringLiteral("Name:")), 0, 0);
    f->addWidget(FontName, 0, 1);
    f->addWidget(label(font, "lFontSize", QStringLiteral("Größe:")), 1, 0);
    f->addWidget(FontSize, 1, 1, Qt::AlignLeft);
    auto *choose = button(font, "Fontwhlen", QStringLiteral("&Font wählen..."));
    f->addWidget(choose, 0, 2);
    f->setColumnStretch(1, 1);
    connect(choose, &QPushButton::clicked, this, &TOptionenForm::FontwhlenClick);
    layout->addWidget(font);
    layout->addStretch(1);
}

// Builds the page for the contents of the lists. No control here is connected to
// DruckenOptionChanged, so changes on this page do not touch a change counter.
void TOptionenForm::BuildListenDatenPage()
{
    QWidget *page =
        NewPage(TOptionenPage::ListenDaten, "DruckenListen", QStringLiteral("Listen (Daten)"), 4674);
    QVBoxLayout *layout = optionenPrintPagesPageLayout(page);

    ReplaceNewlines = check(page, "ReplaceNewlines",
                            QStringLiteral("Zeilenumbrüche in Fließtext wandeln (Notizen, Quellen)"));
    layout->addWidget(ReplaceNewlines);

    auto *order = group(page, "gbOrtDatum", QStringLiteral("Reihenfolge Ort/Datum bei Ereignissen"));
    auto *o = new QVBoxLayout(order);
    // Qt makes radio buttons with the same parent exclude each other. Both must stay children of
    // `order`, or the two could be checked together.
    rbOrtDatum = radio(order, "rbOrtDatum", QStringLiteral("erst Ort, dann Datum"));
    rbDatumOrt = radio(order, "rbDatumOrt", QStringLiteral("erst Datum, dann Ort"));
    o->addWidget(rbOrtDatum);
    o->addWidget(rbDatumOrt);
    layout->addWidget(order);

    PrintAllDataCheckBox =
        checkGroup(page, "PrintAllDataCheckBox", QStringLiteral("komplett alle Personendaten ausgeben"));
    auto *all = new QVBoxLayout(PrintAllDataCheckBox);
    PrintPlacesDetailsCheckBox =
        check(PrintAllDataCheckBox, "PrintPlacesDetailsCheckBox", QStringLiteral("Ortsdetails ausblenden"));
    all->addWidget(PrintPlacesDetailsCheckBox);
    layout->addWidget(PrintAllDataCheckBox);

    NoPrintPrivacyCheckBox =
        check(page, "NoPrintPrivacyCheckBox", QStringLiteral("vertrauliche Daten/Personen ausblenden"));
    layout->addWidget(NoPrintPrivacyCheckBox);

    auto *groups = new QHBoxLayout;
    auto *including = group(page, "gbInklusive", QStringLiteral("inklusive"));
    auto *i = new QVBoxLayout(including);
    cbListNotes = check(including, "cbListNotes", QStringLiteral("Notizen"));
    cbListSources = check(including, "cbListSources", QStringLiteral("Quellen"));
    i->addWidget(cbListNotes);
    i->addWidget(cbListSources);
    groups->addWidget(including);
    auto *header = group(page, "gbKopfzeile", QStringLiteral("Kopfzeile"));
    auto *h = new QVBoxLayout(header);
    cbHeaderDate = check(header, "cbHeaderDate", QStringLiteral("Aktuelles Datum"));
    cbHeaderAuthor = check(header, "cbHeaderAuthor", QStringLiteral("Ersteller (nur Name)"));
    h->addWidget(cbHeaderDate);
    h->addWidget(cbHeaderAuthor);
    groups->addWidget(header);
    layout->addLayout(groups);

    cbListNoteSourceAtEnd = check(page, "cbListNoteSourceAtEnd",
                                  QStringLiteral("allgemeine Notizen/Quellen als letzte Personendaten"));
    layout->addWidget(cbListNoteSourceAtEnd);
    layout->addStretch(1);
}

// Builds the chart page inside a scroll box. Controls are created as children of `content` or of a
// group on it; DruckenOptionChanged relies on this parent chain when it looks for the scroll area
// to count on.
void TOptionenForm::BuildTafelnPage()
{
    QWidget *page = NewPage(TOptionenPage::Tafeln, "DruckenTafeln", QStringLiteral("Tafeln"), 4674);
    QWidget *content = OptionenScrollBox(page, "ScrollBox4", m_scrollBoxes);
    QVBoxLayout *layout = contentLayout(content);

    TafelUeberschriftCB = checkGroup(content, "TafelUeberschriftCB", QStringLiteral("Tafelüberschrift"));
    auto *t = new QGridLayout(TafelUeberschriftCB);
    RBStandard = radio(TafelUeberschriftCB, "RBStandard", QStringLiteral("Standard"));
    RBEigene = radio(TafelUeberschriftCB, "RBEigene", QStringLiteral("Eigene:"));
    TafelUeberschriftEdit = edit(TafelUeberschriftCB, "TafelUeberschriftEdit");
    // Set before textChanged is connected below, so the default title does not select "Eigene" by
    // itself.
    TafelUeberschriftEdit->setText(QStringLiteral("Meine Familie"));
    t->addWidget(RBStandard, 0, 0);
    t->addWidget(RBEigene, 1, 0);
    t->addWidget(TafelUeberschriftEdit, 1, 1, 1, 2);
    GroesseUeberschriftSpinEdit =
        spinRow(t, 2, TafelUeberschriftCB, "lGroesseUeberschrift",
                QStringLiteral("Größe der Überschrift (relativ zur Rahmenhöhe):"),
                "GroesseUeberschriftSpinEdit", 1, 999, "lGroesseUeberschriftPct", QStringLiteral("%"));
    t->setColumnStretch(0, 1);
    // Editing the title selects "Eigene", as the text would have no use under "Standard".
    // textChanged also fires when code sets the text, so m_filling keeps the loading of stored
    // values from overriding the stored radio choice.
    connect(TafelUeberschriftEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            RBEigene->setChecked(true);
    });
    layout->addWidget(TafelUeberschriftCB);

    auto *sizes = group(content, "gbAbmessungen", QStringLiteral("Abmessungen"));
    auto *s = new QGridLayout(sizes);
    LinienDicke = spinRow(s, 0, sizes, "lLinienDicke", QStringLiteral("Dicke der Verbindungslinien:"),
                          "LinienDicke", 1, 999, "lLinienDickeUnit", QStringLiteral("dPt."));
    AbstandZwischenRahmen =
        spinRow(s, 1, sizes, "lAbstandZwischenRahmen",
                QStringLiteral("Vertikaler Rahmenabstand (relativ zur Rahmenbreite):"),
                "AbstandZwischenRahmen", 25, 999, "lAbstandZwischenRahmenPct", QStringLiteral("%"));
    MindestRandAbstand =
        spinRow(s, 2, sizes, "lMindestRandAbstand", QStringLiteral("Mindestabstand zum Rand:"),
                "MindestRandAbstand", 0, 200, "lMindestRandAbstandUnit", QStringLiteral("mm"));
    TextVerkleinerAnteilSpinEdit =
        spinRow(s, 3, sizes, "lTextVerkleinerAnteil",
                QStringLiteral("Anteil der Personentexte, der verkleinert werden darf"),
                "TextVerkleinerAnteilSpinEdit", 0, 50, "lTextVerkleinerAnteilPct", QStringLiteral("%"));
    s->setColumnStretch(0, 1);
    layout->addWidget(sizes);

    auto *lineColor = group(content, "gbLinienfarbe", QStringLiteral("Linienfarbe"));
    auto *lc = new QGridLayout(lineColor);
    RBLineColorLikeHeader = radio(lineColor, "RBLineColorLikeHeader", QStringLiteral("wie Überschrift"));
    RBOwnLineColor = radio(lineColor, "RBOwnLineColor", QStringLiteral("eigene Farbe ..."));
    BtnLineColor = swatchButton(lineColor, "BtnLineColor");
    BtnLineColor->setToolTip(QStringLiteral("Linienfarbe"));
    lc->addWidget(RBLineColorLikeHeader, 0, 0, 1, 2);
    lc->addWidget(RBOwnLineColor, 1, 0);
    lc->addWidget(BtnLineColor, 1, 1, Qt::AlignLeft);
    lc->setColumnStretch(2, 1);
    // The lambda passes the field itself, not a copy of its value: ChooseChartColor takes a
    // reference and writes the new colour straight into m_lineColor.
    connect(BtnLineColor, &QToolButton::clicked, this, [this] { ChooseChartColor(m_lineColor); });
    layout->addWidget(lineColor);

    auto *course = group(content, "gbLinienfuehrung", QStringLiteral("Linienführung"));
    auto *co = new QGridLayout(course);
    RBChartLinesCompact =
        radio(course, "RBChartLinesCompact", QStringLiteral("kompakt (geringste Gesamtgröße)"));
    RBChartLinesUserDefined =
        radio(course, "RBChartLinesUserDefined", QStringLiteral("Maximaler Schrägegrad der Linien:"));
    ChartLinesUserDefinedValueEdit = spin(course, "ChartLinesUserDefinedValueEdit", 0, 9);
    co->addWidget(RBChartLinesCompact, 0, 0, 1, 2);
    co->addWidget(RBChartLinesUserDefined, 1, 0);
    co->addWidget(ChartLinesUserDefinedValueEdit, 1, 1, Qt::AlignLeft);
    co->setColumnStretch(2, 1);
    // A switch between the two buttons raises toggled on both, so the handler runs twice. It
    // derives its result from the current state alone, and the last run leaves the right one.
    connect(RBChartLinesCompact, &QRadioButton::toggled, this, &TOptionenForm::ChartLinesClick);
    connect(RBChartLinesUserDefined, &QRadioButton::toggled, this, &TOptionenForm::ChartLinesClick);
    layout->addWidget(course);

    NoChildrenMarkerCB = check(content, "NoChildrenMarkerCB",
                               QStringLiteral("als kinderlos markierte Partnerschaften kennzeichnen"));
    layout->addWidget(NoChildrenMarkerCB);

    FooterCB = checkGroup(content, "FooterCB", QStringLiteral("Fußzeile"));
    auto *fo = new QGridLayout(FooterCB);
    // `box` points to the form's field that receives the new check box. The position in the table
    // also decides the place in the grid, see the loop below.
    struct Footer {
        QCheckBox **box;
        const char *name;
        const char *text;
    };
    const Footer footers[7] = {
        {&CBFooterDate, "CBFooterDate", "Datum"},
        {&CBFooterTime, "CBFooterTime", "Uhrzeit"},
        {&CBFooterPersons, "CBFooterPersons", "Personenzahl"},
        {&CBFooterFile, "CBFooterFile", "Dateiname"},
        {&CBFooterProgram, "CBFooterProgram", "Programmversion"},
        {&CBFooterGenerations, "CBFooterGenerations", "Generationen"},
        {&CBFooterAuthor, "CBFooterAuthor", "Ersteller (nur Name)"},
    };
    // Four boxes go into each column, and every second grid column stays free. Index 3 lands in
    // row 3, column 0, index 4 in row 0, column 2, and index 6 in row 2, column 2.
    for (int i = 0; i < 7; ++i) {
        *footers[i].box = check(FooterCB, footers[i].name, QString::fromUtf8(footers[i].text));
        fo->addWidget(*footers[i].box, i % 4, (i / 4) * 2);
        // `b` copies the pointer because `footers` no longer exists when the box is toggled. The
        // change is counted on this page's scroll box, not on those of the two poster pages.
        connect(*footers[i].box, &QCheckBox::toggled, this,
                [this, b = *footers[i].box] { DruckenOptionChanged(b); });
    }
    auto *creator = button(FooterCB, "_ErstellerButton", QStringLiteral("..."));
    creator->setMaximumWidth(36);
    // Row 2, column 3 is the cell just right of CBFooterAuthor, the last entry of the table. If
    // entries are added or reordered, this position has to move along.
    fo->addWidget(creator, 2, 3, Qt::AlignLeft);
    fo->setColumnStretch(4, 1);
    // The hook is looked up at the click, so it may be set after the dialog has been built.
    // Without it the button does nothing.
    connect(creator, &QPushButton::clicked, this, [] {
        if (OptionenFormLinks().showOriginatorProperties)
            OptionenFormLinks().showOriginatorProperties();
    });
    layout->addWidget(FooterCB);
    layout->addStretch(1);
}

// Builds the background page. Colour and picture are alternatives: switching one on switches the
// other off through the two click handlers, while both may be off. The colours live in m_bgColor1
// and m_bgColor2; the buttons merely show them.
void TOptionenForm::BuildHintergrundPage()
{
    QWidget *page = NewPage(TOptionenPage::Hintergrund, "Hintergrund", QStringLiteral("Hintergrund"), 4674);
    QWidget *content = OptionenScrollBox(page, "ScrollBoxHg", m_scrollBoxes);
    QVBoxLayout *layout = contentLayout(content);

    UseBackgroundColorCB =
        checkGroup(content, "UseBackgroundColorCB", QStringLiteral("Hintergrundfarbe verwenden"));
    auto *c = new QVBoxLayout(UseBackgroundColorCB);
    BgColor1 = swatchButton(UseBackgroundColorCB, "BgColor1");
    BgColor1->setToolTip(QStringLiteral("Farbe oben"));
    row(c, {BgColor1});
    BackgroundColorGradientCB =
        checkGroup(UseBackgroundColorCB, "BackgroundColorGradientCB", QStringLiteral("Farbverlauf"));
    auto *g = new QHBoxLayout(BackgroundColorGradientCB);
    BgColor2 = swatchButton(BackgroundColorGradientCB, "BgColor2");
    BgColor2->setToolTip(QStringLiteral("Farbe unten"));
    ColorSwap = button(BackgroundColorGradientCB, "ColorSwap", QStringLiteral("Farben tauschen"));
    ColorPropose = button(BackgroundColorGradientCB, "ColorPropose", QStringLiteral("Farbe vorschlagen"));
    g->addWidget(BgColor2);
    g->addWidget(ColorSwap);
    g->addWidget(ColorPropose);
    g->addStretch(1);
    c->addWidget(BackgroundColorGradientCB);
    layout->addWidget(UseBackgroundColorCB);

    // The form is the parent and deletes the menu. Both entries compute the lower colour from the
    // upper one, with 64 for "Heller" and -64 for "Dunkler".
    ColorSuggestPopup = new QMenu(this);
    ColorSuggestPopup->setObjectName(QStringLiteral("ColorSuggestPopup"));
    QAction *brighter = ColorSuggestPopup->addAction(QStringLiteral("Heller"));
    brighter->setObjectName(QStringLiteral("Heller1"));
    QAction *darker = ColorSuggestPopup->addAction(QStringLiteral("Dunkler"));
    darker->setObjectName(QStringLiteral("Dunkler1"));
    connect(brighter, &QAction::triggered, this, [this] { ShiftBackgroundColor(64); });
    connect(darker, &QAction::triggered, this, [this] { ShiftBackgroundColor(-64); });
    connect(BgColor1, &QToolButton::clicked, this, [this] { ChooseChartColor(m_bgColor1); });
    connect(BgColor2, &QToolButton::clicked, this, [this] { ChooseChartColor(m_bgColor2); });
    connect(ColorSwap, &QPushButton::clicked, this, &TOptionenForm::ColorSwapClick);
    // popup() returns at once, and the choice arrives later through the triggered signals of the
    // two actions. The menu opens at the lower left corner of the button.
    connect(ColorPropose, &QPushButton::clicked, this, [this] {
        ColorSuggestPopup->popup(ColorPropose->mapToGlobal(ColorPropose->rect().bottomLeft()));
    });

    UseBackgroundPictureCB =
        checkGroup(content, "UseBackgroundPictureCB", QStringLiteral("Hintergrundbild verwenden"));
    auto *p = new QVBoxLayout(UseBackgroundPictureCB);
    BackgroundPictureNameEdit = edit(UseBackgroundPictureCB, "BackgroundPictureNameEdit");
    // The field shows just the name part, while m_backgroundPicture holds the full path. Typing is
    // blocked because it would change the shown name but not the path.
    BackgroundPictureNameEdit->setReadOnly(true);
    auto *select = button(UseBackgroundPictureCB, "SelectBackgroundPicture", QStringLiteral("..."));
    select->setMaximumWidth(36);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(BackgroundPictureNameEdit, 1);
    nameRow->addWidget(select);
    p->addLayout(nameRow);
    BackgroundPictureProportionalCB = checkGroup(UseBackgroundPictureCB, "BackgroundPictureProportionalCB",
                                                 QStringLiteral("Seitenverhältnis belassen"));
    auto *pr = new QVBoxLayout(BackgroundPictureProportionalCB);
    BackgroundPictureCutOffCB = check(BackgroundPictureProportionalCB, "BackgroundPictureCutOffCB",
                                      QStringLiteral("Bild bei Bedarf zuschneiden"));
    pr->addWidget(BackgroundPictureCutOffCB);
    p->addWidget(BackgroundPictureProportionalCB);
    auto *placement = group(UseBackgroundPictureCB, "gbDarstellungHintergrund",
                            QStringLiteral("Darstellung des Hintergrundbildes"));
    auto *pl = new QVBoxLayout(placement);
    RBBehindChart = radio(placement, "RBBehindChart", QStringLiteral("nur hinter Tafel"));
    RBCompleteCanvas = radio(placement, "RBCompleteCanvas", QStringLiteral("über die gesamte Zeichenfläche"));
    pl->addWidget(RBBehindChart);
    pl->addWidget(RBCompleteCanvas);
    p->addWidget(placement);
    layout->addWidget(UseBackgroundPictureCB);
    layout->addStretch(1);

    // The two handlers read both groups, so they are connected after both have been created.
    connect(UseBackgroundColorCB, &TCheckGroupBox::OnClick, this,
            &TOptionenForm::UseBackgroundColorCBCheckBoxClick);
    connect(UseBackgroundPictureCB, &TCheckGroupBox::OnClick, this,
            &TOptionenForm::UseBackgroundPictureCBCheckBoxClick);
    connect(select, &QPushButton::clicked, this, &TOptionenForm::SelectBackgroundPictureClick);
}

// Builds the page for persons' pictures, including the default pictures for persons without one.
// Those come either from a named set in DefProfwahl or from files picked one by one, and both ways
// end in m_malePicture and m_femalePicture.
void TOptionenForm::BuildBilderPage()
{
    QWidget *page = NewPage(TOptionenPage::Bilder, "TntTabSheet5", QStringLiteral("Bilder"), 4674);
    QWidget *content = OptionenScrollBox(page, "ScrollBox5", m_scrollBoxes);
    QVBoxLayout *layout = contentLayout(content);

    MitBildCGB = checkGroup(content, "MitBildCGB", QStringLiteral("Personenbilder drucken"));
    auto *m = new QVBoxLayout(MitBildCGB);
    TafelbilderCB = named(new QComboBox(MitBildCGB), "TafelbilderCB");
    // Filling an empty combo box moves its current index from -1 to 0. As the signal is connected
    // afterwards, this does not count as a change by the user.
    TafelbilderCB->addItems(
        {QStringLiteral("farbig"), QStringLiteral("Graustufen"), QStringLiteral("Sepia")});
    row(m, {label(MitBildCGB, "lTafelbilder", QStringLiteral("Bilddarstellung:")), TafelbilderCB});
    connect(TafelbilderCB, &QComboBox::currentIndexChanged, this,
            [this] { DruckenOptionChanged(TafelbilderCB); });
    BilderInnerhalbRahmenCB =
        check(MitBildCGB, "BilderInnerhalbRahmenCB", QStringLiteral("innerhalb der Rahmen"));
    BilderQuadratischCB = check(MitBildCGB, "BilderQuadratischCB", QStringLiteral("quadratisch"));
    BilderMitRandCB = check(MitBildCGB, "BilderMitRandCB", QStringLiteral("mit Rand"));
    row(m, {BilderInnerhalbRahmenCB, BilderQuadratischCB, BilderMitRandCB});

    UseDefaultPicsCGB = checkGroup(MitBildCGB, "UseDefaultPicsCGB",
                                   QStringLiteral("Standardbilder für Personen ohne Bilder"));
    auto *d = new QGridLayout(UseDefaultPicsCGB);
    DefProfwahl = named(new QComboBox(UseDefaultPicsCGB), "_DefProfwahl");
    DefProfwahl->setMinimumWidth(160);
    auto *previous = button(UseDefaultPicsCGB, "_SSLinks", QStringLiteral("<"));
    auto *next = button(UseDefaultPicsCGB, "_SSRechts", QStringLiteral(">"));
    previous->setMaximumWidth(30);
    next->setMaximumWidth(30);
    auto *sets = new QHBoxLayout;
    sets->addWidget(label(UseDefaultPicsCGB, "lStandardsets", QStringLiteral("Standardsets:")));
    sets->addWidget(previous);
    sets->addWidget(DefProfwahl, 1);
    sets->addWidget(next);
    d->addLayout(sets, 0, 0, 1, 2);

    // Builds one column with picture, "not found" label and button. It captures by reference,
    // which is fine while the builder runs; the click lambdas inside outlive it and so capture
    // just `this` and `male` by value.
    auto pictureColumn = [&](int column, TOptionsPictureBox *&box, const char *boxName, QLabel *&missing,
                             const char *missingName, const char *buttonName, const QString &buttonText,
                             bool male) {
        auto *cell = new QWidget(UseDefaultPicsCGB);
        auto *stack = new QGridLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        // Picture box and label have the same size and share one grid cell, so the layout does not
        // jump when ShowProfilePicture hides one and shows the other.
        box = named(new TOptionsPictureBox(cell), boxName);
        box->setFixedSize(96, 96);
        missing = label(cell, missingName, QStringLiteral("Datei nicht gefunden"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        missing->setFixedSize(96, 96);
        missing->setFrameStyle(QFrame::Box | QFrame::Plain);
        stack->addWidget(box, 0, 0);
        stack->addWidget(missing, 0, 0);
        auto *choose = button(UseDefaultPicsCGB, buttonName, buttonText);
        d->addWidget(cell, 1, column, Qt::AlignHCenter);
        d->addWidget(choose, 2, column, Qt::AlignHCenter);
        connect(choose, &QPushButton::clicked, this, [this, male] { SelectProfilePictureClick(male); });
        connect(box, &TOptionsPictureBox::clicked, this, [this, male] { SelectProfilePictureClick(male); });
    };
    pictureColumn(0, ImageM, "ImageM", NoFileTextM, "NoFileTextM", "SelectMalePic",
                  QStringLiteral("männlich..."), true);
    pictureColumn(1, ImageW, "ImageW", NoFileTextW, "NoFileTextW", "SelectFemalePic",
                  QStringLiteral("weiblich..."), false);
    DefPicBgTransparentCB =
        check(UseDefaultPicsCGB, "DefPicBgTransparentCB", QStringLiteral("Hintergrund transparent"));
    d->addWidget(DefPicBgTransparentCB, 3, 0, 1, 2);
    m->addWidget(UseDefaultPicsCGB);
    layout->addWidget(MitBildCGB);
    layout->addStretch(1);

    // The m_filling test keeps a selection made while the dialog is being filled from replacing
    // the pictures and the transparency that are being loaded.
    connect(DefProfwahl, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            DefProfwahlChange();
    });
    connect(previous, &QPushButton::clicked, this, [this] { StepPictureSet(-1); });
    connect(next, &QPushButton::clicked, this, [this] { StepPictureSet(1); });
}

// Builds the options of the ancestor poster. Its controls report to DruckenOptionChanged, directly
// or through a handler of their own, and the count is kept on AhnentafelBox, where
// AncestorPosterChanges reads it.
void TOptionenForm::BuildAhnentafelPosterPage()
{
    QWidget *page = NewPage(TOptionenPage::AhnentafelPoster, "DruckenAhnentafelPoster",
                            QStringLiteral("Ahnentafel (Poster)"), 4674);
    // The last argument hands out the scroll box itself. AncestorPosterChanges needs this pointer
    // and can be called only after this page has been built.
    QWidget *content = OptionenScrollBox(page, "AhnentafelBox", m_scrollBoxes, &AhnentafelBox);
    QVBoxLayout *layout = contentLayout(content);

    layout->addWidget(
        label(content, "lAhnentafelInfo", QStringLiteral("Welche Personen werden dargestellt?")));
    auto *ancestors = group(content, "gbVorfahrenAT", QStringLiteral("Vorfahren"));
    auto *a = new QVBoxLayout(ancestors);
    NichtAlleGenAT = check(ancestors, "NichtAlleGenAT", QStringLiteral("nur bis zur Generation"));
    MaxAnzGenAT = spin(ancestors, "MaxAnzGenAT", 2, 99);
    row(a, {NichtAlleGenAT, MaxAnzGenAT});
    layout->addWidget(ancestors);

    GeschwisterAT = checkGroup(content, "GeschwisterAT", QStringLiteral("Geschwister"));
    auto *g = new QVBoxLayout(GeschwisterAT);
    GwNichtAlleGenAT = check(GeschwisterAT, "GwNichtAlleGenAT", QStringLiteral("nur bis zur Generation"));
    GwMaxAnzGenAT = spin(GeschwisterAT, "GwMaxAnzGenAT", 1, 99);
    row(g, {GwNichtAlleGenAT, GwMaxAnzGenAT});
    GwNachkommenAT = check(GeschwisterAT, "GwNachkommenAT", QStringLiteral("Nachkommen der Geschwister"));
    g->addWidget(GwNachkommenAT);
    GwPartnerAT = check(GeschwisterAT, "GwPartnerAT", QStringLiteral("Partner der Geschwister"));
    row(g, {GwPartnerAT, label(GeschwisterAT, "lGwPartnerAT", QStringLiteral("(ab der 2. Generation)"))});
    layout->addWidget(GeschwisterAT);

    auto *partners = group(content, "gbPartnerAT", QStringLiteral("Partner"));
    auto *p = new QVBoxLayout(partners);
    PartnerAT =
        checkGroup(partners, "PartnerAT", QStringLiteral("Partner des Probanden und seiner Geschwister"));
    auto *pa = new QVBoxLayout(PartnerAT);
    ProbandPartnerVorfahrenAT =
        check(PartnerAT, "ProbandPartnerVorfahrenAT", QStringLiteral("Vorfahren der Partner des Probanden"));
    pa->addWidget(ProbandPartnerVorfahrenAT);
    p->addWidget(PartnerAT);
    PartnerPartnerAT = check(partners, "PartnerPartnerAT", QStringLiteral("auch Partner der Partner"));
    p->addWidget(PartnerPartnerAT);
    layout->addWidget(partners);

    StiefelternAT = checkGroup(content, "StiefelternAT", QStringLiteral("Stiefeltern"));
    auto *st = new QVBoxLayout(StiefelternAT);
    StiefgeschwisterAT =
        check(StiefelternAT, "StiefgeschwisterAT", QStringLiteral("Stief- und Halbgeschwister"));
    st->addWidget(StiefgeschwisterAT);
    layout->addWidget(StiefelternAT);

    // Sets MehrVorfahrenAT and MehrNachkommenAT, so it must come before the loop below that
    // connects them.
    addMorePersonsGroup(content, "AT", MehrVorfahrenAT, MehrNachkommenAT);
    layout->addStretch(1);

    // NichtAlleGenAT, GwNichtAlleGenAT and GeschwisterAT have handlers that also adjust a spin
    // edit and then count the change. They are left out of the loops below, where they would be
    // counted a second time.
    connect(NichtAlleGenAT, &QCheckBox::toggled, this, &TOptionenForm::NichtAlleGenATClick);
    connect(GwNichtAlleGenAT, &QCheckBox::toggled, this, &TOptionenForm::GwNichtAlleGenATClick);
    connect(GeschwisterAT, &TCheckGroupBox::OnClick, this, &TOptionenForm::GeschwisterATCheckBoxClick);
    for (QCheckBox *box : {GwNachkommenAT, GwPartnerAT, ProbandPartnerVorfahrenAT, PartnerPartnerAT,
                           StiefgeschwisterAT, MehrVorfahrenAT, MehrNachkommenAT})
        connect(box, &QCheckBox::toggled, this, [this, box] { DruckenOptionChanged(box); });
    for (TCheckGroupBox *box : {PartnerAT, StiefelternAT})
        connect(box, &TCheckGroupBox::OnClick, this, [this, box] { DruckenOptionChanged(box); });
    // Each new value counts, so going from 4 to 7 with the arrow adds three. The counter tells
    // that something changed, not how many options differ.
    for (QSpinBox *box : {MaxAnzGenAT, GwMaxAnzGenAT})
        connect(box, &QSpinBox::valueChanged, this, [this, box] { DruckenOptionChanged(box); });
}

// Builds the options of the descendant poster on the same pattern: StammtafelBox carries the
// counter, and a new option must be connected to DruckenOptionChanged or its changes go unnoticed
// by DescendantPosterChanges.
void TOptionenForm::BuildStammtafelPosterPage()
{
    QWidget *page = NewPage(TOptionenPage::StammtafelPoster, "DruckenStammtafelPoster",
                            QStringLiteral("Stammtafel (Poster)"), 4674);
    QWidget *content = OptionenScrollBox(page, "StammtafelBox", m_scrollBoxes, &StammtafelBox);
    QVBoxLayout *layout = contentLayout(content);

    layout->addWidget(label(content, "lStammtafelInfo", QStringLiteral("Welche Nachfahrenslinien folgen?")));
    NichtAlleGenST = check(content, "NichtAlleGenST", QStringLiteral("nur bis zur Generation"));
    MaxAnzGenST = spin(content, "MaxAnzGenST", 2, 99);
    row(layout, {NichtAlleGenST, MaxAnzGenST});
    ProbandenGeschwisterST =
        check(content, "ProbandenGeschwisterST", QStringLiteral("Geschwister des Probanden"));
    layout->addWidget(ProbandenGeschwisterST);
    // The radio group reports its choice as one change of item index, so it needs a single
    // connection instead of one for each button.
    ZuDruckendeNF = named(new TRadioGroup(QStringLiteral("Nachfahrenslinien"), content), "ZuDruckendeNF");
    ZuDruckendeNF->SetItems(
        {QStringLiteral("nur männliche"), QStringLiteral("Namensgleiche"), QStringLiteral("alle")});
    layout->addWidget(ZuDruckendeNF);

    PartnerST = checkGroup(content, "PartnerST", QStringLiteral("Partner"));
    auto *p = new QVBoxLayout(PartnerST);
    PartnerSTNFL = check(PartnerST, "PartnerSTNFL", QStringLiteral("nur bei zu folgender Nachfahrenslinien"));
    PartnerPartnerST = check(PartnerST, "PartnerPartnerST", QStringLiteral("auch Partner der Partner"));
    p->addWidget(PartnerSTNFL);
    p->addWidget(PartnerPartnerST);
    layout->addWidget(PartnerST);

    addMorePersonsGroup(content, "ST", MehrVorfahrenST, MehrNachkommenST);
    layout->addStretch(1);

    // NichtAlleGenST has its own handler because it also switches MaxAnzGenST. That handler counts
    // the change, so the box is missing from the loop below.
    connect(NichtAlleGenST, &QCheckBox::toggled, this, &TOptionenForm::NichtAlleGenSTClick);
    for (QCheckBox *box :
         {ProbandenGeschwisterST, PartnerSTNFL, PartnerPartnerST, MehrVorfahrenST, MehrNachkommenST})
        connect(box, &QCheckBox::toggled, this, [this, box] { DruckenOptionChanged(box); });
    connect(PartnerST, &TCheckGroupBox::OnClick, this, [this] { DruckenOptionChanged(PartnerST); });
    connect(MaxAnzGenST, &QSpinBox::valueChanged, this, [this] { DruckenOptionChanged(MaxAnzGenST); });
    connect(ZuDruckendeNF, &TRadioGroup::ItemIndexChanged, this,
            [this] { DruckenOptionChanged(ZuDruckendeNF); });
}

// ---- handlers

void TOptionenForm::UnterkategorieClick(int distance)
{
    ShowPage(CurrentPageIndex() + distance);
}

// Opens the font dialog with the font now shown and writes the choice back. Cancelling leaves both
// fields as they were.
void TOptionenForm::FontwhlenClick()
{
    QFont initial(FontName->text());
    bool ok = false;
    // An empty or non-numeric text leaves `ok` false, and 0 or a negative number fails the second
    // test. The dialog then starts with the default size of QFont instead of an invalid one.
    const int size = FontSize->text().trimmed().toInt(&ok);
    if (ok && size > 0)
        initial.setPointSize(size);
    if (const auto chosen = ChooseFont(this, initial)) {
        FontName->setText(chosen->family());
        FontSize->setText(QString::number(chosen->pointSize()));
    }
}

// The maximum slope has a meaning only for the user-defined course, so its spin edit is enabled
// just for that choice.
void TOptionenForm::ChartLinesClick()
{
    ChartLinesUserDefinedValueEdit->setEnabled(RBChartLinesUserDefined->isChecked());
}

// One method serves all three chart colours: the caller passes the field, and a confirmed choice
// is written straight into it. On cancel the field and the buttons stay unchanged.
void TOptionenForm::ChooseChartColor(TWinColor &color)
{
    if (const auto chosen = ChooseColor(this, WinColorToQColor(color))) {
        color = QColorToWinColor(*chosen);
        DrawChartColorButtons();
    }
}

// The swap is done in the two fields; the buttons have to be redrawn afterwards because they hold
// icons made from the old values.
void TOptionenForm::ColorSwapClick()
{
    std::swap(m_bgColor1, m_bgColor2);
    DrawChartColorButtons();
}

// Starts from the upper colour each time and replaces the lower one. Choosing "Heller" twice
// therefore gives the same result as choosing it once, and a lower colour picked by hand is lost.
void TOptionenForm::ShiftBackgroundColor(int delta)
{
    m_bgColor2 = ShiftColorBrightness(m_bgColor1, delta);
    DrawChartColorButtons();
}

// Copies the three colour fields to the icons of their buttons. Nothing links the two otherwise,
// so code that sets one of these fields must call this.
void TOptionenForm::DrawChartColorButtons()
{
    BgColor1->setIcon(ColorSwatch(m_bgColor1));
    BgColor2->setIcon(ColorSwatch(m_bgColor2));
    BtnLineColor->setIcon(ColorSwatch(m_lineColor));
}

// Unticks the picture when the colour is switched on. If that raises OnClick on the picture group,
// its handler finds the group unchecked and stops, so the two do not call each other in a circle.
// While the form is being filled, the stored values are left as they are.
void TOptionenForm::UseBackgroundColorCBCheckBoxClick()
{
    if (!m_filling && UseBackgroundColorCB->GetChecked() && UseBackgroundPictureCB->GetChecked())
        UseBackgroundPictureCB->SetChecked(false);
}

// The counterpart for the picture: switching it on unticks the colour, under the same conditions.
void TOptionenForm::UseBackgroundPictureCBCheckBoxClick()
{
    if (!m_filling && UseBackgroundPictureCB->GetChecked() && UseBackgroundColorCB->GetChecked())
        UseBackgroundColorCB->SetChecked(false);
}

// Asks for one existing picture file, starting in `folder`. The callers take an empty result as
// "nothing chosen" and then change nothing.
QString TOptionenForm::ChoosePictureFile(const QString &title, const QString &folder)
{
    QFileDialog dialog(this, title, folder);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = VclFilterToNameFilters(GetLangText("OptionsPictureFilter"));
    dialog.setNameFilters(filters);
    // Relies on the order of the filters in the language text: the wanted one is the last but one.
    // With five filters, index 3 is preselected; with fewer than two, the dialog keeps its own
    // default.
    if (filters.size() >= 2)
        dialog.selectNameFilter(filters[filters.size() - 2]); // "all picture files"
    return ExecFileDialog(dialog);
}

// Takes over a new background picture and switches its use on. A settings file next to the picture
// can bring its own placement, which then replaces what the page showed.
void TOptionenForm::SelectBackgroundPictureClick()
{
    const QString file =
        ChoosePictureFile(GetLangText("SelectBackgroundPicture"), Settings().ChartPicturesFolder);
    if (file.isEmpty())
        return;
    m_backgroundPicture = QFileInfo(file).absoluteFilePath();
    BackgroundPictureNameEdit->setText(ExtractNamePart(m_backgroundPicture));
    UseBackgroundPictureCB->SetChecked(true);
    // The current state of the page serves as the starting value for the three options, and after
    // the call below they are written back to the controls.
    bool proportional = BackgroundPictureProportionalCB->GetChecked();
    bool behindChart = RBBehindChart->isChecked();
    bool cutOff = BackgroundPictureCutOffCB->isChecked();
    const QFileInfo info(m_backgroundPicture);
    // The settings file has the picture's name with its last extension replaced: "wald.jpg" leads
    // to "wald.ini", and "wald.alt.jpg" to "wald.alt.ini", since completeBaseName() cuts only
    // after the last dot.
    ReadChartBackgroundPlacement(info.absolutePath() + u'/' + info.completeBaseName() +
                                     QStringLiteral(".ini"),
                                 proportional, behindChart, cutOff);
    BackgroundPictureProportionalCB->SetChecked(proportional);
    // Both buttons have to be set. Qt ignores an attempt to uncheck the checked button of an
    // exclusive pair, so for `false` the change comes from checking RBCompleteCanvas in the next
    // line.
    RBBehindChart->setChecked(behindChart);
    RBCompleteCanvas->setChecked(!behindChart);
    BackgroundPictureCutOffCB->setChecked(cutOff);
}

// Replaces one of the two default pictures with a file of the user's choice. The other one stays,
// even if it came from a set.
void TOptionenForm::SelectProfilePictureClick(bool male)
{
    const QString file = ChoosePictureFile(GetLangText(male ? "SelectProfileMale" : "SelectProfileFemale"),
                                           Settings().ProfilePicturesFolder);
    if (file.isEmpty())
        return;
    if (male) {
        m_malePicture = QFileInfo(file).absoluteFilePath();
        ShowMalePicture();
    } else {
        m_femalePicture = QFileInfo(file).absoluteFilePath();
        ShowFemalePicture();
    }
    // The pictures no longer match a named set, so the selection is cleared. Signals are blocked
    // because DefProfwahlChange, called with index -1, would hide both pictures, including the one
    // just chosen.
    const QSignalBlocker blocker(DefProfwahl);
    DefProfwahl->setCurrentIndex(-1);
}

// Shows either the picture or the "not found" label. An empty path, a missing file and a file that
// cannot be read all leave `picture` null and lead to the label.
void TOptionenForm::ShowProfilePicture(TOptionsPictureBox *box, QLabel *missing, const QString &path)
{
    QImage picture;
    if (!path.isEmpty() && QFileInfo(path).isFile())
        picture = loadPicture(path);
    const bool shown = !picture.isNull() && picture.width() >= 1 && picture.height() >= 1;
    // An empty image is passed on failure too, so that the hidden box does not keep the previous
    // person picture.
    box->SetPicture(shown ? picture : QImage());
    box->setVisible(shown);
    missing->setVisible(!shown);
}

void TOptionenForm::ShowMalePicture()
{
    ShowProfilePicture(ImageM, NoFileTextM, m_malePicture);
}

void TOptionenForm::ShowFemalePicture()
{
    ShowProfilePicture(ImageW, NoFileTextW, m_femalePicture);
}

// Returns the names in the order of the combo box. An index into this list also fits
// m_pictureSetFiles and m_pictureSetSections.
QStringList TOptionenForm::PictureSetNames() const
{
    QStringList names;
    for (int i = 0; i < DefProfwahl->count(); ++i)
        names << DefProfwahl->itemText(i);
    return names;
}

// Adds the sets from all ini files of a folder, one set per section. Existing entries are kept, so
// calls for several folders build one common sorted list, and sets of the same name stand side by
// side. An empty or missing folder adds nothing.
void TOptionenForm::LoadPictureSets(const QString &folder)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const int langId = CurrentLangId();
    // Keeps the primary language in the lower ten bits and adds the default sublanguage. For
    // Austrian German, 0x0C07 gives 0x07 and then 0x407, that is 1031.
    const int primaryId = (langId & 0x3FF) | 0x400;
    // The first item put into an empty combo box becomes the current one. Without the blocker this
    // would run DefProfwahlChange, which would replace the pictures before the matching entries
    // are in the two parallel lists.
    const QSignalBlocker blocker(DefProfwahl);
    for (const QString &fileName : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Unsorted)) {
        const QString path = dir.absoluteFilePath(fileName);
        const TIniFile ini(path);
        for (const QByteArray &section : ini.ReadSections()) {
            // The name is refined in steps, each read using the previous result as its default:
            // the section name, then "name", "name.1031" for the primary language and "name.3079"
            // for the exact one. A set without translations thus still gets a name.
            QString name = QString::fromUtf8(ini.ReadString(section, "name", section));
            if (primaryId != langId)
                name = QString::fromUtf8(
                    ini.ReadString(section, "name." + QByteArray::number(primaryId), name.toUtf8()));
            name = QString::fromUtf8(
                ini.ReadString(section, "name." + QByteArray::number(langId), name.toUtf8()));
            // Sorted list: the new entry goes before the first greater one, after equal ones.
            int position = 0;
            // With "Alt" and "Neu" in the list, "modern" passes "Alt", stops at "Neu" and gets
            // position 1; upper and lower case do not matter.
            while (position < DefProfwahl->count() &&
                   QString::compare(DefProfwahl->itemText(position), name, Qt::CaseInsensitive) <= 0)
                ++position;
            // Combo box and both lists are joined by position alone. The three inserts must use
            // the same index, or a name would open the file or section of another set.
            DefProfwahl->insertItem(position, name);
            m_pictureSetFiles.insert(position, path);
            m_pictureSetSections.insert(position, QString::fromUtf8(section));
        }
    }
}

// Loads the selected set: both picture paths and the transparency. It reads the ini file again at
// each call, so edits to the file show up when the set is selected anew.
void TOptionenForm::DefProfwahlChange()
{
    const int index = DefProfwahl->currentIndex();
    // No selection, or one without a file, shows both "not found" labels. The stored picture paths
    // are left as they were.
    if (index < 0 || index >= m_pictureSetFiles.size()) {
        ImageM->hide();
        ImageW->hide();
        NoFileTextM->show();
        NoFileTextW->show();
        return;
    }
    const TIniFile ini(m_pictureSetFiles[index]);
    const QByteArray section = m_pictureSetSections[index].toUtf8();
    // The picture names are combined with the folder of the ini file, so a set can be described
    // without regard to where that folder lies.
    const QString folder = QFileInfo(m_pictureSetFiles[index]).absolutePath();
    m_malePicture = CombinePath(folder, QString::fromUtf8(ini.ReadString(section, "male")));
    ShowMalePicture();
    m_femalePicture = CombinePath(folder, QString::fromUtf8(ini.ReadString(section, "female")));
    ShowFemalePicture();
    // The present state is the default, so a set without a "transparent" entry leaves the check
    // box alone.
    DefPicBgTransparentCB->setChecked(
        ini.ReadInteger(section, "transparent", DefPicBgTransparentCB->isChecked() ? 1 : 0) != 0);
}

// Moves to the next or previous set and wraps at both ends. With three sets, forward from 2 gives
// 0 and back from 0 gives 2. Without a selection (-1), forward starts at the first set and back at
// the last.
void TOptionenForm::StepPictureSet(int step)
{
    const int count = DefProfwahl->count();
    if (count == 0)
        return;
    const int current = DefProfwahl->currentIndex();
    int index;
    if (step > 0)
        index = current < 0 || current >= count - 1 ? 0 : current + 1;
    else
        index = current <= 0 ? count - 1 : current - 1;
    {
        // Signals are blocked so that the set is loaded once, by the direct call below. That call
        // is needed in any case: with a single set already selected the index does not change, no
        // signal would come, and yet the set should be loaded again.
        const QSignalBlocker blocker(DefProfwahl);
        DefProfwahl->setCurrentIndex(index);
    }
    DefProfwahlChange();
}

// The limit can be edited only while it applies. The enabling also happens while the form is being
// filled, whereas the count is then skipped inside DruckenOptionChanged.
void TOptionenForm::NichtAlleGenATClick()
{
    MaxAnzGenAT->setEnabled(NichtAlleGenAT->isChecked());
    DruckenOptionChanged(NichtAlleGenAT);
}

// The limit for siblings depends on two switches: its own check box and the group "Geschwister"
// around it. Both must be on for the spin edit to be enabled.
void TOptionenForm::GwNichtAlleGenATClick()
{
    GwMaxAnzGenAT->setEnabled(GwNichtAlleGenAT->isChecked() && GeschwisterAT->GetChecked());
    DruckenOptionChanged(GwNichtAlleGenAT);
}

// When the group is switched on, the spin edit has to follow its own check box again and must not
// simply become editable. When it is switched off, this handler leaves the spin edit alone and
// just counts the change.
void TOptionenForm::GeschwisterATCheckBoxClick()
{
    if (GeschwisterAT->GetChecked())
        GwMaxAnzGenAT->setEnabled(GwNichtAlleGenAT->isChecked());
    DruckenOptionChanged(GeschwisterAT);
}

void TOptionenForm::NichtAlleGenSTClick()
{
    MaxAnzGenST->setEnabled(NichtAlleGenST->isChecked());
    DruckenOptionChanged(NichtAlleGenST);
}

// Counts a change by the user on the scroll box that contains the sender. Values set while the
// form is being filled are not counted, so m_filling must be set during loading.
void TOptionenForm::DruckenOptionChanged(QObject *sender)
{
    if (m_filling)
        return;
    // Climbs from the control through its parents and stops at the first scroll area, so one
    // change counts once and for one page. A control outside a scroll area counts nowhere.
    for (QObject *o = sender; o; o = o->parent()) {
        if (auto *box = qobject_cast<QScrollArea *>(o)) {
            // The counter is a dynamic property of the scroll area. Before the first change it
            // does not exist, toInt() gives 0, and the property starts with 1.
            box->setProperty("Tag", box->property("Tag").toInt() + 1);
            return;
        }
    }
}

// Returns the running count for the ancestor poster. It is not reset here, so a caller that wants
// to know about new changes has to compare with an earlier value.
int TOptionenForm::AncestorPosterChanges() const
{
    return AhnentafelBox->property("Tag").toInt();
}

// The same count for the descendant poster. It needs StammtafelBox, which
// BuildStammtafelPosterPage sets.
int TOptionenForm::DescendantPosterChanges() const
{
    return StammtafelBox->property("Tag").toInt();
}
