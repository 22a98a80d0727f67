// Load step and save block of the list and chart sections: "Druck", "Sort",
// "Tafel", "Ahnenposter", "Stammposter"; and the reader of a background
// picture's own placement file.
#include "foundation/AppFolders.h"
#include "localisation/SettingsKeys.h"
#include "localisation/SettingsSectionIo.h"
#include "localisation/SettingsStore.h"

// Needs ChartPicturesFolder and ProfilePicturesFolder to be set in s, which is why LoadSettings
// runs ReadFileSection first. Sections without keys keep the values s came with, apart from the
// picture names and the seeded or renumbered choices.
void ReadPrintAndChartSections(const TIniFile &ini, TSettings &s)
{
    VisitPrintKeys(TSectionReader(ini, "Druck"), s.Druck);
    VisitFamilySortKeys(TSectionReader(ini, "Sort"), s.Sort);
    VisitDataCleanupKeys(TSectionReader(ini, "Datenangleicher"), s.Datenangleicher);

    // The picture keys are read as stored and then found in their folders.
    TChartSettings chart = s.Tafel;
    // These defaults are bare names, like stored ones, so a missing key goes through the same
    // folder lookup below and ends up empty when the picture isn't there.
    chart.BackgroundPictureName = QStringLiteral("AntiquePaper.jpg");
    chart.MaleProfileFile = QStringLiteral("08-man-medaillon.emf");
    chart.FemaleProfileFile = QStringLiteral("08-woman-medaillon.emf");
    chart.UnknownProfileFile.clear();
    VisitChartKeys(TSectionReader(ini, "Tafel"), chart);
    chart.BackgroundPictureName = ResolvePicturePath(chart.BackgroundPictureName, s.ChartPicturesFolder);
    chart.MaleProfileFile = ResolvePicturePath(chart.MaleProfileFile, s.ProfilePicturesFolder);
    chart.FemaleProfileFile = ResolvePicturePath(chart.FemaleProfileFile, s.ProfilePicturesFolder);
    chart.UnknownProfileFile = ResolvePicturePath(chart.UnknownProfileFile, s.ProfilePicturesFolder);
    // Runs on the local copy, so s.Tafel receives only resolved and clamped values.
    ClampChartSettings(chart);
    s.Tafel = chart;

    VisitAncestorPosterKeys(TSectionReader(ini, "Ahnenposter"), s.Ahnenposter);
    ClampAncestorPosterSettings(s.Ahnenposter);
    VisitDescendantPosterKeys(TSectionReader(ini, "Stammposter"), s.Stammposter);
    ClampDescendantPosterSettings(s.Stammposter);

    // Applied to the default printer by the print layer, when there is one.
    TSectionReader(ini, "Druck")("Ausrichtung", s.Druck.Ausrichtung);
}

void WritePrintAndChartSections(TIniFile &ini, const TSettings &s, bool showMargins)
{
    TPrintSettings print = s.Druck;
    // Any choice other than 0 is written as 1, so 5 becomes 1; the copy keeps the settings in
    // memory as they were.
    print.ALSortierung = print.ALSortierung != 0 ? 1 : 0;
    print.FLSortierung = print.FLSortierung != 0 ? 1 : 0;
    // Comes from the caller because an open list preview may hold a newer choice than s.
    print.ShowMargins = showMargins;
    VisitPrintKeys(TSectionWriter(ini, "Druck"), std::as_const(print));
    VisitFamilySortKeys(TSectionWriter(ini, "Sort"), s.Sort);
    VisitDataCleanupKeys(TSectionWriter(ini, "Datenangleicher"), s.Datenangleicher);

    TChartSettings chart = s.Tafel;
    // Converted in the copy only, as the paths in memory must stay usable for opening the
    // pictures.
    for (QString *path : {&chart.BackgroundPictureName, &chart.MaleProfileFile, &chart.FemaleProfileFile,
                          &chart.UnknownProfileFile})
        *path = MakePortablePath(*path);
    VisitChartKeys(TSectionWriter(ini, "Tafel", /*upperHexColors=*/true), std::as_const(chart));

    VisitAncestorPosterKeys(TSectionWriter(ini, "Ahnenposter"), s.Ahnenposter);
    VisitDescendantPosterKeys(TSectionWriter(ini, "Stammposter"), s.Stammposter);
}

// A key that is missing leaves the caller's flag unchanged, so all three must be initialised
// before the call.
void ReadChartBackgroundPlacement(const QString &iniPath, bool &proportional, bool &behindChart, bool &cutOff)
{
    // Must outlive the reader, which keeps a reference to it.
    const TIniFile ini(iniPath);
    const TSectionReader chart(ini, "Tafel");
    chart("BackgroundPictureProportional", proportional);
    chart("BackgroundPictureBehindChart", behindChart);
    chart("BackgroundPictureCutOff", cutOff);
}
