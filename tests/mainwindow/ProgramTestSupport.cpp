/*
 * Brackets a main-window test with process-wide state: links, formats and file name are reset
 * before the services go in and again after they come out, with the form living in between.
 */
#include "ProgramTestSupport.h"

#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/RecentFiles.h"

#include <QString>
#include <QTimer>

void InstallQuietProgram()
{
    ResetFamilyDataLinks();
    ResetFamilyFileFormats();
    SetOpenFamilyFileName(QString());
    // ReleaseQuietProgram does not put these three settings back.
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, false);
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    Settings().Allgemein.ShowWelcomePage = false;
    InstallProgramServices();
}

// Destroy the form first, as the fixtures' TearDown does.
void ReleaseQuietProgram()
{
    TRecentFiles().Save();
    ReleaseProgramServices();
    ResetFamilyFileFormats();
    ResetFamilyDataLinks();
    SetOpenFamilyFileName(QString());
}

std::unique_ptr<TMainForm> ShowQuietMainForm()
{
    auto form = std::make_unique<TMainForm>();
    // The program's name comes first; a file to open would follow it.
    form->SetStartArguments({QStringLiteral("wurzelhain")});
    form->FormShow();
    form->TippTimer->stop();
    return form;
}
