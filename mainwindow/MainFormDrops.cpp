// Files dropped on the main window, and the switch of menus and drops while a
// preview shows.
#include "mainwindow/MainForm.h"

#include "foundation/MessageBox.h"
#include "mainwindow/ChartPreviewHook.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

// Carries a file dropped on the main window through to opening it. SetMainMenusEnabled switches
// the listed menus and the window's drop flag together, and both event handlers check that flag,
// so drops are refused while the menus are off. An accepted drop goes to HandleDroppedFiles, which
// offers the file to the preview hook first.
void TMainForm::SetMainMenusEnabled(bool enabled)
{
    for (const char *name :
         {"Datei", "Bearbeiten", "Ansicht", "Liste", "Suchen", "Extras", "Sprache", "Hilfe", "Tools"}) {
        if (QMenu *menu = Menu(name))
            menu->menuAction()->setEnabled(enabled);
    }
    setAcceptDrops(enabled);
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (acceptDrops() && data && data->hasUrls() && !data->urls().isEmpty() &&
        data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    if (!acceptDrops() || !event->mimeData() || !event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    HandleDroppedFiles(event->mimeData()->urls());
}

void TMainForm::HandleDroppedFiles(const QList<QUrl> &urls)
{
    // Only the first file of a drop counts.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    CloseStartupWindows();
    TDropOwnerWindowScope owner(this);
    // A true result means the hook took the file; with no hook set, or on false, the file is
    // opened as a family.
    if (ChartPreviewHooks().DropOnPreview &&
        ChartPreviewHooks().DropOnPreview(*this, urls.first().toLocalFile()))
        return;
    OpenFileByName(urls.first().toLocalFile());
}
