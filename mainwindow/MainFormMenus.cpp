// The main window's menu tree, tool bar and status bar, with their design texts.
#include "mainwindow/MainForm.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace
{
// One row of the menu tree: an item, a separator ("-"), or a sub-menu whose
// items follow up to the row with `end` set.
struct MenuRow {
    // Becomes the object name of the action or sub-menu. Other code finds entries by it, for
    // example Menu("Datei") and Item("DateiBeenden") for the recent files, so a renamed row must
    // be renamed there too.
    const char *name;
    const char *caption;
    // Null leaves the entry without a key. BuildMenus reads it only for rows that become plain
    // actions, so a shortcut on a sub-menu or separator row has no effect.
    const char *shortcut = nullptr;
    // Stored as the action's data. DateiffnenClick and DateiSpeichernunterClick read the file kind
    // from their sender this way.
    int tag = 0;
    // Item, Check and Hidden all build an ordinary action and differ only in being checkable or
    // visible. Hidden rows are still created, so looking them up by name works.
    enum Kind { Item, Separator, SubMenu, HiddenSubMenu, End, Check, Hidden } kind = Item;
};

// The shared separator row has an empty name and so stays unnamed; a separator that must be found
// later, such as FileSeparator, needs a row of its own.
constexpr MenuRow S{"", "", nullptr, 0, MenuRow::Separator};
constexpr MenuRow E{"", "", nullptr, 0, MenuRow::End};

// The order of the rows is the nesting: each SubMenu or HiddenSubMenu row opens a level that the
// next unmatched E closes. After "Datei" and "Dateiffnen" two levels are open, the E behind
// "Backupdatei1" closes the inner one, and "DateiHinzufgen" lands in "Datei" again. A missing or
// surplus E shifts everything that follows. Ctrl+M stands on two rows, which works because one of
// them is hidden and a hidden action's shortcut is inactive; showing both would make the key
// ambiguous.
const MenuRow kMenuTree[] = {
    {"Datei", "&Datei", nullptr, 0, MenuRow::SubMenu},
    {"DateiNeu", "&Neu", "Ctrl+N"},
    {"Dateiffnen", "Ö&ffnen", nullptr, 0, MenuRow::SubMenu},
    {"Wurzelbuch1", "Wurzelbuch", "Ctrl+O", 1},
    {"GEDCOMDatei1", "GEDCOM-Datei", nullptr, 2},
    {"XML2", "XML", nullptr, 9, MenuRow::Hidden},
    {"CSVDatei2", "CSV-Datei", nullptr, 10},
    {"Backupdatei1", "Sicherungsdatei", nullptr, 99},
    E,
    {"DateiHinzufgen", "&Hinzufügen..."},
    {"DateiSpeichern", "&Speichern", "Ctrl+S"},
    {"DateiSpeichernunter", "Speichern &unter", nullptr, 0, MenuRow::SubMenu},
    {"Wurzelbuch2", "Wurzelbuch", nullptr, 1},
    {"GEDCOMDatei2", "GEDCOM-Datei", nullptr, 2},
    {"GEDCOMDateimitOptionen1", "GEDCOM-Datei mit Optionen", nullptr, 11, MenuRow::Hidden},
    {"HTMLSeite1", "HTML-Seite", nullptr, 4},
    {"HTMLWebsite1", "HTML-Website", nullptr, 6},
    {"TinyTafel1", "Tiny Tafel", nullptr, 5},
    {"WindowsHilfe1", "Windows-Hilfe", nullptr, 3, MenuRow::Hidden},
    {"XML1", "XML", nullptr, 0, MenuRow::SubMenu},
    {"Gedcom601", "Gedcom XML 6.0", nullptr, 9},
    {"GedMLDatei1", "GedML", nullptr, 8},
    E,
    {"CSVDatei1", "CSV-Datei", nullptr, 10},
    E,
    {"DateiSuchen", "Suchen..."},
    S,
    {"GedcomImportReport", "Import Bericht..."},
    {"Eigenschaften", "Ei&genschaften..."},
    {"SendenperMail", "Senden per &E-Mail..."},
    S,
    {"Druckereinrichten1", "&Drucker einrichten..."},
    {"FileSeparator", "", nullptr, 0, MenuRow::Separator},
    {"DateiBeenden", "&Beenden"},
    E,
    {"Bearbeiten", "&Bearbeiten", nullptr, 0, MenuRow::SubMenu},
    {"BearbeitenPersoneingeben", "&Neue Person...", "Ctrl+P"},
    {"BearbeitenGehezu", "&Gehe zu...", "Ctrl+G"},
    S,
    {"BearbeitenGruppelschen", "G&ruppe löschen..."},
    S,
    {"BearbeitenFehlendeVerbindungen", "&Plausibilitätsprüfung...", "Shift+F5"},
    {"zumnchstenFehler1", "Zum nächsten &Fehler", "F5"},
    S,
    {"Datenangleichen", "Daten angleichen...", "F7"},
    {"BearbeitenFamiliesortieren", "Familie &sortieren", "Ctrl+Shift+S"},
    {"Verschmelzen", "Personen &zusammenführen..."},
    S,
    {"Ortsverwaltung", "Ortsverwaltung..."},
    {"Quellenverwaltung", "Quellenverwaltung..."},
    {"Aufgabenverwaltung", "Aufgabenverwaltung..."},
    {"Adressverwaltung", "Adressverwaltung..."},
    E,
    {"Ansicht", "&Ansicht", nullptr, 0, MenuRow::SubMenu},
    {"Symbolleiste1", "&Symbolleiste", nullptr, 0, MenuRow::SubMenu},
    {"BigIconsItem2", "Große Symbole", nullptr, 0, MenuRow::Check},
    {"IconTextItem2", "Symboltexte", nullptr, 0, MenuRow::Check},
    {"AnpassenItem2", "Anpassen..."},
    E,
    {"zurStartpersongehen1", "zur Startperson gehen", "Alt+Home"},
    {"GotoColorCodingPerson2", "zur Farbmarkierungsperson gehen", "Ctrl+Home"},
    S,
    {"Vornamenzuerstanzeigen1", "Vornamen zuerst anzeigen", nullptr, 0, MenuRow::Check},
    {"nurRufnamenanzeigen1", "nur Rufnamen anzeigen", nullptr, 0, MenuRow::Check},
    {"Bildausblenden1", "Bild ausblenden", nullptr, 0, MenuRow::Check},
    {"PersonentextinKurzform1", "Personentext in Kurzform", nullptr, 0, MenuRow::Check},
    {"Personentextkopieren", "Personentext kopieren", "Ctrl+C"},
    S,
    {"Navigatordrucken1", "Navigator drucken..."},
    {"NavigatorfarbeFestlegen1", "Navigatorfarbe festlegen..."},
    {"ShowMiniPics2", "kleine Bilder anzeigen", nullptr, 0, MenuRow::Check},
    {"SetNewColorCoding2", "Farbmarkierung neu setzen"},
    {"RemoveAllColorCoding2", "alle Farbmarkierungen entfernen"},
    S,
    {"Personenblattdrucken1", "Personenblatt drucken..."},
    {"inputmode", "Eingabemodus festlegen...", "Ctrl+I"},
    E,
    {"Liste", "&Erstellen", nullptr, 0, MenuRow::SubMenu},
    {"Erstellen1", "&Liste", nullptr, 0, MenuRow::SubMenu},
    E,
    {"Tafel1", "&Tafel"},
    E,
    {"Suchen", "&Suchen", nullptr, 0, MenuRow::SubMenu},
    {"SuchenSuchennach", "&Suchen...", "Ctrl+F"},
    {"SuchenSuchenwiederholen", "&Weitersuchen", "F3"},
    {"SuchenErsetzen", "Ersetzen...", "Ctrl+R"},
    {"SuchenKennzeichen", "Kennzeichen...", "Ctrl+X"},
    S,
    {"Internetsuche", "Internetsuche..."},
    E,
    {"Extras", "E&xtras", nullptr, 0, MenuRow::SubMenu},
    {"AnzeigenGemeinsamerVorfahr", "&Gemeinsamer Vorfahr...", nullptr, 5},
    {"AlleBilderzeigen", "Alle Bilder zeigen...", "Ctrl+M", 0, MenuRow::Hidden},
    {"AlleProfilbilderzeigen", "Alle Profilbilder zeigen...", "Ctrl+M"},
    {"Statistik", "S&tatistik", nullptr, 0, MenuRow::SubMenu},
    {"Geschlecht1", "&Geschlechter", nullptr, 1},
    {"Geburtsnamen1", "Geburts&namen", nullptr, 2},
    {"Vornamen1", "&Vornamen", nullptr, 3},
    {"Orte1", "&Orte", nullptr, 4},
    {"Berufe1", "&Berufe", nullptr, 5},
    {"Konfessionen1", "Religionen", nullptr, 6},
    {"Lebend1", "&Lebende und Verstorbene", nullptr, 7},
    {"Todesursachen1", "&Todesursachen", nullptr, 15},
    {"AnzahlKinder1", "Anzahl &Kinder", nullptr, 8},
    {"AlterLebende1", "Alter der Lebenden", nullptr, 9},
    {"AlterVerstorbene1", "Alter der Verstorbenen", nullptr, 10},
    {"AlterbeiHeiratweiblich1", "Alter bei Heirat (weiblich)", nullptr, 11},
    {"AlterbeiHeiratmnnlich1", "Alter bei Heirat (männlich)", nullptr, 12},
    {"AlterbeierstemKindweiblich1", "Alter beim ersten Kind (weiblich)", nullptr, 13},
    {"AlterbeierstemKindmnnlich1", "Alter beim ersten Kind (männlich)", nullptr, 14},
    E,
    {"Kalender1", "&Kalender..."},
    {"InselnZeigen", "Inseln zeigen..."},
    {"Aenderungshistorie", "Änderungshistorie...", "Ctrl+H"},
    {"Zeichentabelle", "&Zeichentabelle...", nullptr, 0, MenuRow::Hidden},
    S,
    {"Bildersuchen1", "Bilder suchen..."},
    {"AutoAufgaben", "Automatische Aufgabenerstellung..."},
    S,
    {"Optionen1", "&Optionen..."},
    E,
    {"Tools", "&Tools", nullptr, 0, MenuRow::SubMenu},
    {"FamiliezumPalm1", "Familie zum Palm", nullptr, 0, MenuRow::HiddenSubMenu},
    {"PalmSync", "Familie übertragen..."},
    {"WasistPlucker1", "Was ist Plucker?"},
    E,
    {"Navigator1", "Navigator", nullptr, 0, MenuRow::Hidden},
    {"HTML1", "HTML", nullptr, 0, MenuRow::Hidden},
    E,
    {"Sprache", "S&prache", nullptr, 0, MenuRow::SubMenu},
    E,
    {"Hilfe", "&?", nullptr, 0, MenuRow::SubMenu},
    {"MenuItemInhalt", "&Inhalt", "F1"},
    {"TippszurEingabe", "Tipps zur Eingabe..."},
    {"Willkommen1", "&Willkommen..."},
    S,
    {"WurzelhainHomepage", "Wurzelhain Webseite"},
    {"WurzelhainSupportHomepage", "Wurzelhain-Support Webseite"},
    {"OnlineManuals", "Online-Handbücher"},
    S,
    {"SearchUpdate", "Nach &Updates suchen..."},
    {"MenuItem1berWurzelhain", "Inf&o...", nullptr, 901},
    E,
};

// The main tool bar: name, caption, hint, standard icon (or none).
struct ToolRow {
    // Becomes the action's object name, by which the tool bar's own menu finds TBInternet.
    const char *name;
    const char *caption;
    const char *hint;
    int icon; // QStyle::StandardPixmap, -1 none
    // Puts a separator behind this button, which is how the groups on the bar are formed.
    bool separatorAfter = false;
};

// Buttons appear in the order of these rows, after the update notice that BuildToolBar puts in
// front.
const ToolRow kToolBar[] = {
    {"TBDateiOeffnen", "Öffnen", "Datei öffnen", QStyle::SP_DialogOpenButton},
    {"TBDateiSpeichern", "Speichern", "Datei speichern", QStyle::SP_DialogSaveButton, true},
    {"TBStartperson", "Startperson", "zur Startperson gehen", QStyle::SP_DirHomeIcon},
    {"TBPersonEingeben", "Neu", "Neue Person", QStyle::SP_FileIcon},
    {"TBGeheZu", "Gehe zu", "Gehe zu", QStyle::SP_ArrowForward},
    {"TBPlausi", "Prüfung", "Plausibilitätsprüfung", QStyle::SP_DialogApplyButton},
    {"TBAngleichen", "Angleichen", "Daten angleichen", QStyle::SP_BrowserReload},
    {"TBSortieren", "Sortieren", "Familie sortieren", QStyle::SP_ArrowDown},
    {"TBOrtsverwaltung", "Orte", "Ortsverwaltung", QStyle::SP_DirLinkIcon},
    {"TBQuellenverwaltung", "Quellen", "Quellenverwaltung", QStyle::SP_FileDialogContentsView},
    {"TBAufgabenverwaltung", "Aufgaben", "Aufgabenverwaltung", QStyle::SP_FileDialogDetailedView},
    {"TBAdressverwaltung", "Adressen", "Adressverwaltung", QStyle::SP_DirIcon, true},
    {"TBListeDrucken", "Liste", "Liste erstellen", QStyle::SP_FileDialogListView},
    {"TBTafelDrucken", "Tafel", "Tafel erstellen", QStyle::SP_DesktopIcon, true},
    {"TBSuchenNach", "Suchen", "Suchen nach", QStyle::SP_FileDialogStart},
    {"TBKennzeichen", "Kennzeichen", "nach Kennzeichen suchen", QStyle::SP_FileDialogInfoView},
    {"TBInternet", "Internet", "Personensuche im Internet", QStyle::SP_DriveNetIcon},
    {"TBHilfe", "Hilfe", "Hilfe", QStyle::SP_DialogHelpButton},
    {"ToolButton2", "Beenden", "Beenden des Programmes", QStyle::SP_DialogCloseButton, true},
};
// A tool-bar icon. Some of the style's icons exist only in a small size: they stand
// centred on a canvas of the tool bar's sizes, so that every button's picture and
// text line up with the others.
QIcon ToolBarIcon(const QStyle *style, QStyle::StandardPixmap which)
{
    const QIcon icon = style->standardIcon(which);
    // Stays 0 when the icon reports no fixed sizes.
    int largest = 0;
    for (const QSize &size : icon.availableSizes())
        largest = std::max(largest, size.width());
    // Icons without fixed sizes and those that already reach the largest canvas need no padding
    // and are returned unchanged.
    if (largest == 0 || largest >= 32)
        return icon;
    QIcon padded;
    // With a largest size of 16, the 16 canvas is filled completely, the 24 canvas gets a margin
    // of (24 - 16) / 2 = 4 on each side and the 32 canvas one of 8. The picture is never enlarged,
    // only surrounded by empty space.
    for (const int side : {16, 24, 32}) {
        QPixmap canvas(side, side);
        // A new pixmap has undefined content, so the margin must be cleared before anything is
        // drawn.
        canvas.fill(Qt::transparent);
        const QPixmap picture = icon.pixmap(std::min(side, largest));
        QPainter painter(&canvas);
        // On a high-resolution screen the pixmap may hold more pixels than it covers in painter
        // coordinates. Centring needs the size in painter coordinates, not the raw pixel count.
        const QSize drawn = picture.deviceIndependentSize().toSize();
        painter.drawPixmap((side - drawn.width()) / 2, (side - drawn.height()) / 2, picture);
        // Painting has to be finished before the canvas is handed to the icon, since a pixmap
        // should not be copied while a painter is active on it.
        painter.end();
        padded.addPixmap(canvas);
    }
    return padded;
}
} // namespace

// Builds the whole menu bar in one pass over kMenuTree, keeping the open sub-menus on a stack
// whose last entry receives the next row. The captions are the built-in German ones. Actions
// belong to the window, while a nested menu belongs to the menu around it.
void TMainForm::BuildMenus()
{
    QList<QMenu *> stack;
    for (const MenuRow &row : kMenuTree) {
        // Null only between top-level menus. Separator and action rows use it unchecked, so they
        // must stand inside a sub-menu.
        QMenu *menu = stack.isEmpty() ? nullptr : stack.last();
        switch (row.kind) {
        case MenuRow::End:
            // Relies on an open level: an E without its sub-menu row would take from an empty
            // list.
            stack.removeLast();
            break;
        case MenuRow::SubMenu:
        case MenuRow::HiddenSubMenu: {
            auto *sub = new QMenu(QString::fromUtf8(row.caption), menu ? static_cast<QWidget *>(menu) : this);
            sub->setObjectName(QString::fromLatin1(row.name));
            // The menu itself carries the plain row name, so its action gets a prefixed one, as in
            // "_menu_Datei". That keeps a search for an action by row name from hitting the menu's
            // entry.
            sub->menuAction()->setObjectName(QStringLiteral("_menu_") + QString::fromLatin1(row.name));
            // A sub-menu is hidden through the action that represents it in its parent; its own
            // rows are built all the same.
            sub->menuAction()->setVisible(row.kind != MenuRow::HiddenSubMenu);
            if (menu)
                menu->addMenu(sub);
            else
                menuBar()->addMenu(sub);
            // From here on rows go into this menu, until its E row takes it off again.
            stack.append(sub);
            break;
        }
        case MenuRow::Separator: {
            QAction *separator = menu->addSeparator();
            if (*row.name)
                separator->setObjectName(QString::fromLatin1(row.name));
            break;
        }
        default: {
            // The window is the parent, not the menu, so the action can be found as a child of the
            // window.
            auto *action = new QAction(QString::fromUtf8(row.caption), this);
            action->setObjectName(QString::fromLatin1(row.name));
            if (row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // Set for every action, so a row without a tag answers 0, which OpenFileOfKind turns
            // into the program's own file kind.
            action->setData(row.tag);
            action->setCheckable(row.kind == MenuRow::Check);
            action->setVisible(row.kind != MenuRow::Hidden);
            menu->addAction(action);
            break;
        }
        }
    }
    // Alt+Home and the other shortcuts work while the menu bar is closed.
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
}

// Fills the bar from kToolBar and gives it a context menu whose check marks are copied from other
// actions. That menu looks up entries made by BuildMenus, so both must have run before the user
// can open it.
void TMainForm::BuildToolBar()
{
    MainToolBar = new QToolBar(this);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setWindowTitle(QStringLiteral("Symbolleiste"));
    MainToolBar->setMovable(false);
    MainToolBar->setProperty("Tag", 1);
    // Added before the table's buttons so that it stands first on the bar; it starts hidden.
    auto *notice = new QAction(QStringLiteral("Update"), this);
    notice->setObjectName(QStringLiteral("NewVersionButton"));
    notice->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    notice->setVisible(false);
    MainToolBar->addAction(notice);
    for (const ToolRow &row : kToolBar) {
        auto *action = new QAction(QString::fromUtf8(row.caption), this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setToolTip(QString::fromUtf8(row.hint));
        // A negative icon number leaves the button with its caption only.
        if (row.icon >= 0)
            action->setIcon(ToolBarIcon(style(), static_cast<QStyle::StandardPixmap>(row.icon)));
        MainToolBar->addAction(action);
        if (row.separatorAfter)
            MainToolBar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, MainToolBar);

    // The tool bar's own menu.
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("ToolBarPopup"));
    // The names match those of the Ansicht menu without the trailing 2, so both sets of actions
    // can exist side by side and be told apart by name.
    const struct {
        const char *name;
        const char *caption;
        bool checkable;
    } items[] = {{"BigIconsItem", "Große Symbole", true},
                 {"IconTextItem", "Symboltexte", true},
                 {"ShowInternetSymbol", "Internet-Symbol zeigen", true},
                 {"AnpassenItem", "Anpassen...", false}};
    for (const auto &row : items) {
        auto *action = new QAction(QString::fromUtf8(row.caption), popup);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setCheckable(row.checkable);
        popup->addAction(action);
    }
    // Makes the bar emit customContextMenuRequested instead of handling the right click itself;
    // without it the connection below would never fire.
    MainToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The marks are refreshed at each opening rather than kept in step: the Ansicht menu's entries
    // hold the state for big icons and captions, the visibility of TBInternet that for the
    // internet symbol. setChecked does not emit triggered, so copying a state does not count as a
    // click. The Item results are used without a null check, so these names must exist.
    connect(MainToolBar, &QToolBar::customContextMenuRequested, this, [this, popup](const QPoint &at) {
        popup->findChild<QAction *>(QStringLiteral("BigIconsItem"))
            ->setChecked(Item("BigIconsItem2")->isChecked());
        popup->findChild<QAction *>(QStringLiteral("IconTextItem"))
            ->setChecked(Item("IconTextItem2")->isChecked());
        popup->findChild<QAction *>(QStringLiteral("ShowInternetSymbol"))
            ->setChecked(Item("TBInternet")->isVisible());
        // The position arrives in the bar's own coordinates, while popup expects global ones.
        popup->popup(MainToolBar->mapToGlobal(at));
    });
    // Turns off the main window's standard context menu for showing and hiding tool bars.
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Creates five panels that StatusPanel later finds by number, with the progress bar inside the
// fourth.
void TMainForm::BuildStatusBar()
{
    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Minimum widths in pixels, one per panel; the loop's count of 5 must match the number of
    // entries.
    const int widths[] = {120, 180, 240, 200, 50};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        // StatusPanel builds the same name from its index, so the two patterns must change
        // together.
        panel->setObjectName(QStringLiteral("_StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        if (i == 3) {
            ProgressBar = new QProgressBar(panel);
            ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
            ProgressBar->setToolTip(QStringLiteral("Speichern von Wiederherstellungsinfos"));
            ProgressBar->setTextVisible(false);
            // Placed by hand, since the panel has no layout: with a width of 200 the bar starts at
            // 2 and is 196 wide, leaving 2 pixels free on each side. It does not follow a later
            // resize of the panel.
            ProgressBar->setGeometry(2, 2, widths[i] - 4, 14);
            ProgressBar->hide();
        }
        // Only the last panel has a stretch factor, so it takes up the spare width when the window
        // grows.
        bar->addWidget(panel, i == 4 ? 1 : 0);
    }
}

// Searches by object name on each call and returns null for an index outside 0 to 4, or before
// BuildStatusBar has run.
QLabel *TMainForm::StatusPanel(int index) const
{
    return findChild<QLabel *>(QStringLiteral("_StatusPanel%1").arg(index));
}
