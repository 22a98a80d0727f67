// The plausibility commands of the main window's Edit menu and toolbar, registered by the
// names of their actions.
#include "mainwindow/WindowCommands.h"
#include "tools/PlausiRun.h"

void InstallPlausiCommands()
{
    const TWindowCommand check{[](TMainForm &, QAction *) { BearbeitenFehlendeVerbindungenClick(); }, {}};
    RegisterWindowCommand(QStringLiteral("BearbeitenFehlendeVerbindungen"), check);
    RegisterWindowCommand(QStringLiteral("TBPlausi"), check);
    RegisterWindowCommand(QStringLiteral("zumnchstenFehler1"),
                          {[](TMainForm &, QAction *) { zumnchstenFehler1Click(); }, {}});
}
