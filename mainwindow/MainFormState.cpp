// The main window's caption, status bar and menu states, derived from the open data.
#include "mainwindow/MainForm.h"

#include "fileformats/ImportReport.h"
#include "foundation/AppFolders.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ToolsMenuHooks.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "platform/ReferenceDevice.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>

// Caption states, in the order they are tested. With no person the title stands alone, whatever
// the other arguments hold. A recovered family without a file name shows its recovery text, an
// unnamed one the "NewFamily" text, and a named one the bare file name without its folder. With
// the title "T", the file "/data/smith.abc" and unsaved changes the result is "T - [smith.abc*]".
QString TMainForm::BuildCaption(const QString &title, int personCount, const QString &fileName, bool changed,
                                const QString &recovered)
{
    if (personCount <= 0)
        return title;
    const QString mark = changed ? QStringLiteral("*") : QString();
    // Tested before the plain unnamed case below, which would otherwise catch recovered data too.
    // A file name wins over a recovery text.
    if (fileName.isEmpty() && !recovered.isEmpty())
        return title + QStringLiteral(" - [") + FormatLangTextStr("RecoveredFamily", recovered) + mark + u']';
    // A new family gets no asterisk here, even when changed is true.
    if (fileName.isEmpty())
        return title + QStringLiteral(" - [") + GetLangText("NewFamily") + QStringLiteral("]");
    return title + QStringLiteral(" - [") + QFileInfo(fileName).fileName() + mark + QStringLiteral("]");
}

void TMainForm::UpdateCaption()
{
    // The recovery note is valid only while the data has persons and no file name. Once either
    // condition ends it is dropped for good, so a family started later in the same window doesn't
    // inherit it.
    if (!OpenFamilyFileName().isEmpty() || !FamilyHasPersons())
        m_recoveredFrom.clear();
    setWindowTitle(BuildCaption(GetProgramTitle(), FamilyPersonCount(), OpenFamilyFileName(), FamilyDataChanged(),
                                m_recoveredFrom));
}

void TMainForm::UpdateStatusBar()
{
    const int count = FamilyPersonCount();
    // Exactly one person has a text of its own. Zero takes the counted form, as do two and more.
    const QString text = count == 1 ? GetLangText("1Person") : FormatLangTextCount("xPersonen", count);
    if (QLabel *panel = StatusPanel(0))
        panel->setText(text);
}

void TMainForm::UpdateCaptionAndStatusBar()
{
    UpdateCaption();
    UpdateStatusBar();
}

bool TMainForm::printersAvailable()
{
    // m_printersAvailable has three states: negative for not asked yet, 0 for none, 1 for at least
    // one. The question is put once and the answer kept, because UpdateMenuStates calls this on
    // every refresh.
    if (m_printersAvailable < 0)
        m_printersAvailable = ProgramPrintersAvailable() ? 1 : 0;
    return m_printersAvailable == 1;
}

void TMainForm::refreshPrinterItem()
{
    // Forgets the kept answer, so the printersAvailable() call below asks again. Without this the
    // item would keep its earlier state after a printer was added or removed.
    m_printersAvailable = -1;
    if (QAction *action = Item("Druckereinrichten1"))
        action->setEnabled(printersAvailable() && action->property("wzhBuilt").toBool());
}

// Recomputes the states from the open family and the settings each time, so callers just change
// the data and then call this. Later steps override earlier ones for the same item, which makes
// the order of the blocks matter.
void TMainForm::UpdateMenuStates()
{
    const bool p = FamilyHasPersons();
    // A command whose work is not built yet stays disabled whatever the data.
    auto set = [this](const char *name, bool enabled) {
        // A name the form doesn't have is skipped. The wzhBuilt property is set where a handler is
        // connected, as the constructor of TNaviCommands does.
        if (QAction *action = Item(name))
            action->setEnabled(enabled && action->property("wzhBuilt").toBool());
    };
    auto setMenu = [this](const char *name, bool enabled) {
        // Menus carry no wzhBuilt test and follow the given flag alone.
        if (QMenu *menu = Menu(name))
            menu->setEnabled(enabled);
    };
    // Commands that need at least one person and nothing more. "Erstellen1" is looked up here as
    // an action and further down as a menu as well.
    for (const char *name : {"DateiHinzufgen",
                             "DateiSpeichern",
                             "SendenperMail",
                             "Eigenschaften",
                             "TBDateiSpeichern",
                             "BearbeitenGehezu",
                             "BearbeitenFehlendeVerbindungen",
                             "zumnchstenFehler1",
                             "Verschmelzen",
                             "TBGeheZu",
                             "TBPlausi",
                             "Erstellen1",
                             "Tafel1",
                             "TBListeDrucken",
                             "TBTafelDrucken",
                             "SuchenSuchennach",
                             "SuchenSuchenwiederholen",
                             "SuchenErsetzen",
                             "TBSuchenNach",
                             "TBKennzeichen",
                             "AlleBilderzeigen",
                             "AlleProfilbilderzeigen",
                             "Bildersuchen1",
                             "Navigator1",
                             "PalmSync",
                             "PersonentextinKurzform1",
                             "Personentextkopieren",
                             "Navigatordrucken1",
                             "NavigatorfarbeFestlegen1",
                             "ShowMiniPics2",
                             "SetNewColorCoding2",
                             "nurRufnamenanzeigen1",
                             "Vornamenzuerstanzeigen1",
                             "Bildausblenden1"})
        set(name, p);
    setMenu("DateiSpeichernunter", p);
    setMenu("Statistik", p);
    setMenu("Erstellen1", p);
    // Colour coding and the start person follow the navigator.
    set("RemoveAllColorCoding2", p && CurrentFamily().ColourCodingPerson);
    set("GotoColorCodingPerson2", p && CurrentFamily().ColourCodingPerson);
    set("zurStartpersongehen1", p && CurrentFamily().StartPersonMode == 2 && CurrentFamily().StartPerson);
    set("TBStartperson", p && CurrentFamily().StartPersonMode == 2 && CurrentFamily().StartPerson);
    set("Druckereinrichten1", printersAvailable());
    // The import report has something to show after a GEDCOM import and for a CSV file. A GEDCOM
    // file that does not name its source program has a report all the same.
    set("GedcomImportReport", !CurrentFamily().ImportSourceId.isEmpty() || !ImportReport().IsEmpty() ||
                                  OpenFamilyFileName().endsWith(QLatin1String(".csv"), Qt::CaseInsensitive));

    // Registered commands follow their own rule (by default: the family has persons).
    ForEachWindowCommand([this, p](const QString &name, const TWindowCommand &command) {
        // Runs after the fixed list, so for an item named in both places the registered rule has
        // the last word.
        if (QAction *action = Item(name.toLatin1().constData()))
            action->setEnabled(action->property("wzhBuilt").toBool() &&
                               (command.isEnabled ? command.isEnabled(*this) : p));
    });

    const TGeneralSettings &general = Settings().Allgemein;
    // These lookups have no null test, so the form must own items with exactly these names before
    // this method runs.
    Item("nurRufnamenanzeigen1")->setChecked(general.NurRufnamenImNavigator);
    Item("Vornamenzuerstanzeigen1")->setChecked(general.VornamenZuerstImNavigator);
    // Inverted, because the item hides the picture while the setting says that it is shown.
    Item("Bildausblenden1")->setChecked(!general.NavigatorBild);
    Item("PersonentextinKurzform1")->setChecked(general.NavigatorTextKurz);
    Item("ShowMiniPics2")->setChecked(general.NaviShowMiniPics);
    Item("BigIconsItem2")->setChecked(general.BigIcons);
    Item("IconTextItem2")->setChecked(general.IconText);

    // The hook is optional; while none is installed the tools menu is left alone.
    if (ToolsMenuHooks().Update)
        ToolsMenuHooks().Update(p);

    UpdateStatusBar();
    if (Settings().Dateien.AutoSpeichern && p) {
        // Starting a running QTimer would begin its interval anew. As this method runs after many
        // commands, steady work could then postpone the automatic save again and again.
        if (!AutoSaveTimer->isActive())
            AutoSaveTimer->start();
    } else {
        // Reached when the option is off or the family is empty; stopping an idle timer does
        // nothing.
        AutoSaveTimer->stop();
    }
}
