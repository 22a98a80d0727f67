// Load step and save blocks of section "Allgemein".
#include "localisation/LangTexts.h"
#include "localisation/SettingsIo.h"
#include "localisation/SettingsSectionIo.h"

namespace
{

const QByteArray General = QByteArrayLiteral("Allgemein");

// The navigator colours of older versions, and four equal colours, are replaced
// by today's defaults. Older files name the button-face colour in either of the
// two system-colour forms (0x8000000F, 0xFF00000F).
void repairNavigatorColours(TGeneralSettings &g)
{
    const bool olderDefaults =
        g.NavigatorColor == WinRGB(255, 255, 225) && g.NavigatorLineColor == WinRGB(128, 128, 128) &&
        g.NavigatorMaleColor == WinRGB(192, 192, 255) && g.NavigatorFemaleColor == WinRGB(255, 192, 192) &&
        (g.NavigatorUnknownColor == clBtnFace || g.NavigatorUnknownColor == 0xFF00000Fu);
    const bool allEqual = g.NavigatorColor == g.NavigatorLineColor &&
                          g.NavigatorColor == g.NavigatorMaleColor &&
                          g.NavigatorColor == g.NavigatorFemaleColor;
    if (olderDefaults || allEqual) {
        g.NavigatorColor = NavigatorDefaults::Background;
        g.NavigatorLineColor = NavigatorDefaults::Lines;
        g.NavigatorMaleColor = NavigatorDefaults::Male;
        g.NavigatorFemaleColor = NavigatorDefaults::Female;
        g.NavigatorUnknownColor = NavigatorDefaults::Unknown;
    }
}

template <class IO, class T> void visitNavigatorColours(const IO &io, T &g)
{
    io("NavigatorColor", g.NavigatorColor);
    io("NavigatorLineColor", g.NavigatorLineColor);
    io("NavigatorMaleColor", g.NavigatorMaleColor);
    io("NavigatorFemaleColor", g.NavigatorFemaleColor);
    io("NavigatorUnknownColor", g.NavigatorUnknownColor);
}

template <class IO, class T> void visitHtmlKeys(const IO &io, T &g)
{
    io("HTMLColor", g.HTMLColor);
    io("HTMLColor1", g.HTMLColor1);
    io("HTMLColor2", g.HTMLColor2);
    io("HTMLColor3", g.HTMLColor3);
    io("HTMLColor4", g.HTMLColor4);
    io("HTMLColor5", g.HTMLColor5);
    io("HTMLFont", g.HTMLFont);
    io("HTMLPics", g.HTMLPics);
    io("HTMLOnlyFirstPic", g.HTMLOnlyFirstPic);
    io("HTMLDatenschutz", g.HTMLDatenschutz);
    io("HTMLWithAuthorsAdress", g.HTMLWithAuthorsAdress);
}

// The plausibility switches and limits, remembered answers and the history
// choice, in the order SavePlausiSettings writes them (the load reads the legacy
// common age limit in between).
template <class IO, class T> void visitPlausiSwitches(const IO &io, T &g)
{
    io("PlausiSuchtBilder", g.PlausiSuchtBilder);
    io("PlausiBeiEingabe", g.PlausiBeiEingabe);
    io("PlausiDoppeltePersonen", g.PlausiDoppeltePersonen);
    io("PlausiUnbekanntesGeschlecht", g.PlausiUnbekanntesGeschlecht);
    io("PlausiKeineVerweise", g.PlausiKeineVerweise);
    io("PlausiUnterstriche", g.PlausiUnterstriche);
    io("PlausiZukunftsdatum", g.PlausiZukunftsdatum);
    io("PlausiGedcomDatum", g.PlausiGedcomDatum);
    io("PlausiRufnameInVornamen", g.PlausiRufnameInVornamen);
}

template <class IO, class T> void visitPlausiLimitsAndAnswers(const IO &io, T &g)
{
    io("PlausiMinAlterEhe", g.PlausiMinAlterEhe);
    io("PlausiMaxDiffPartner", g.PlausiMaxDiffPartner);
    io("PlausiMaxDiffGeschwister", g.PlausiMaxDiffGeschwister);
    io("PlausiMaxAlter", g.PlausiMaxAlter);
    io("CopyPersonOption", g.CopyPersonOption);
    io("ShowGedcomReport", g.ShowGedcomReport);
    io("PLauchVerweise", g.PLauchVerweise);
    io("NewPersonInfo", g.NewPersonInfo);
    io("InsertPersonInfo", g.InsertPersonInfo);
    io("EndOfSortInfo", g.EndOfSortInfo);
    io("RefreshNamedLinks", g.RefreshNamedLinks);
    io("RemovableDrivePicCopy", g.RemovableDrivePicCopy);
    io("AskCopyToMediaDir", g.AskCopyToMediaDir);
    io("CopyToMediaDir", g.CopyToMediaDir);
    io("HTMLPrivacyPolicyMessage", g.HTMLPrivacyPolicyMessage);
    io("ShowUserdefinedEventMessage", g.ShowUserdefinedEventMessage);
    io("ShowClipboardText", g.ShowClipboardText);
    io("MaxHistorie", g.MaxHistorie);
}

} // namespace

void ReadGeneralSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env)
{
    const TSectionReader r(ini, General);
    TGeneralSettings &g = s.Allgemein;
    r("LetzteWZH", g.LetzteWZH);
    r("GrossKlein", g.GrossKlein);
    r("UseLookupLists", g.UseLookupLists);
    r("RufnameOnly", g.RufnameOnly);
    r("NoSurname3", g.NoSurname3);
    r("InputShortenPlaces", g.InputShortenPlaces);
    r("NavigatorGenerations", g.NavigatorGenerations);
    g.NavigatorGenerations = qBound(5, g.NavigatorGenerations, 7);
    visitNavigatorColours(r, g);
    repairNavigatorColours(g);
    visitHtmlKeys(r, g);
    r("ShowWelcomePage", g.ShowWelcomePage);
    r("AutoCheckUpdates", g.AutoCheckUpdates);
    r("LastUpdateCheck", g.LastUpdateCheck);
    r("LastKnownVersion", g.LastKnownVersion);
    r("ShowCsvWarning", g.ShowCsvWarning);
    r("ChangePlaceQuestion", g.ChangePlaceQuestion);
    r("AutoRepairDates", g.AutoRepairDates);
    r("RufnameInVornamen", g.RufnameInVornamen);
    r("WzhLink", g.WzhLink);
    r("GedLink", g.GedLink);
    r("NaviShowMiniPics", g.NaviShowMiniPics);
    r("InputMode", g.InputMode);
    r("InputmodeQuestion", g.InputmodeQuestion);
    r("InselnGeschlosseneSuchgruppe", g.InselnGeschlosseneSuchgruppe);
    r("GLFlag", g.GLFlag);
    r("GLSuchtiefe", g.GLSuchtiefe);
    r("AskNewPersonChange", g.AskNewPersonChange);
    r("NewPersonChange", g.NewPersonChange);
    r("CVRelativesData", g.CVRelativesData);
    r("CVGodparents", g.CVGodparents);
    r("CVWitnesses", g.CVWitnesses);
    r("MergeToOneEvent", g.MergeToOneEvent);
    r("ShowDuplicatePersonsInChart", g.ShowDuplicatePersonsInChart);
    g.ExifAdjustOrientation = env.exifOrientationDefault;
    r("ExifAdjustOrientation", g.ExifAdjustOrientation);
    r("OpenLastUsed", g.OpenLastUsed);
    g.LastFileName.clear();
    if (g.OpenLastUsed)
        r("LastFileName", g.LastFileName);
    r("BigIcons", g.BigIcons);
    g.IconText = env.screenSize.width() > 800;
    r("IconText", g.IconText);
    r("UnknownGEDCOMNote", g.UnknownGEDCOMNote);
    r("UnknownGEDCOMSource", g.UnknownGEDCOMSource);
    r("UnknownGEDCOMReplaceOnly", g.UnknownGEDCOMReplaceOnly);
    r("GedcomAskHandleUnknown", g.GedcomAskHandleUnknown);
    r("SuchlisteVorab", g.SuchlisteVorab);
    r("GeschlosseneSuchgruppe", g.GeschlosseneSuchgruppe);
    r("NavigatorTextKurz", g.NavigatorTextKurz);
    r("NavigatorBild", g.NavigatorBild);
    r("VornamenZuerstImNavigator", g.VornamenZuerstImNavigator);
    r("NurRufnamenImNavigator", g.NurRufnamenImNavigator);
    r("EinsegnungIstKonfirmation", g.EinsegnungIstKonfirmation);
    visitPlausiSwitches(r, g);
    r("PlausiMinAlterGeburt", g.PlausiMinAlterGeburt);
    // One common limit of older versions seeds both parents' limits.
    g.PlausiMaxAlterGeburtM = ini.ReadInteger(General, "PlausiMaxAlterGeburt", 85);
    r("PlausiMaxAlterGeburtM", g.PlausiMaxAlterGeburtM);
    g.PlausiMaxAlterGeburtW = ini.ReadInteger(General, "PlausiMaxAlterGeburt", 55);
    r("PlausiMaxAlterGeburtW", g.PlausiMaxAlterGeburtW);
    visitPlausiLimitsAndAnswers(r, g);
    TSectionReader(ini, "Druck")("HistSort", s.Druck.HistSort);
    r("InputFormWidth", g.InputFormWidth);
    r("InputFormHeight", g.InputFormHeight);
    r("InputFormSplitterPos", g.InputFormSplitterPos);
    r("InputFormLeft", g.InputFormLeft);
    r("InputFormTop", g.InputFormTop);
}

void WriteGeneralKeysOfSaveSettings(TIniFile &ini, const TSettings &s)
{
    const TSectionWriter w(ini, General);
    const TGeneralSettings &g = s.Allgemein;
    w("LetzteWZH", g.LetzteWZH);
    w("GrossKlein", g.GrossKlein);
    w("UseLookupLists", g.UseLookupLists);
    w("RufnameOnly", g.RufnameOnly);
    w("NoSurname3", g.NoSurname3);
    w("InputShortenPlaces", g.InputShortenPlaces);
    w("NavigatorGenerations", g.NavigatorGenerations);
    w("ShowWelcomePage", g.ShowWelcomePage);
    w("AutoCheckUpdates", g.AutoCheckUpdates);
    w("LastUpdateCheck", g.LastUpdateCheck);
    w("LastKnownVersion", g.LastKnownVersion);
    w("ShowCsvWarning", g.ShowCsvWarning);
    w("ChangePlaceQuestion", g.ChangePlaceQuestion);
    w("AutoRepairDates", g.AutoRepairDates);
    w("RufnameInVornamen", g.RufnameInVornamen);
    w("WzhLink", g.WzhLink);
    w("GedLink", g.GedLink);
    w("InputMode", g.InputMode);
    w("InputmodeQuestion", g.InputmodeQuestion);
    w("InselnGeschlosseneSuchgruppe", g.InselnGeschlosseneSuchgruppe);
    w("AskNewPersonChange", g.AskNewPersonChange);
    w("NewPersonChange", g.NewPersonChange);
    w("CVRelativesData", g.CVRelativesData);
    w("CVGodparents", g.CVGodparents);
    w("CVWitnesses", g.CVWitnesses);
    w("MergeToOneEvent", g.MergeToOneEvent);
    w("ShowDuplicatePersonsInChart", g.ShowDuplicatePersonsInChart);
    w("ExifAdjustOrientation", g.ExifAdjustOrientation);
    w("OpenLastUsed", g.OpenLastUsed);
    w("BigIcons", g.BigIcons);
    w("IconText", g.IconText);
    w("UnknownGEDCOMNote", g.UnknownGEDCOMNote);
    w("UnknownGEDCOMSource", g.UnknownGEDCOMSource);
    w("UnknownGEDCOMReplaceOnly", g.UnknownGEDCOMReplaceOnly);
    w("GedcomAskHandleUnknown", g.GedcomAskHandleUnknown);
    w("SuchlisteVorab", g.SuchlisteVorab);
    w("GeschlosseneSuchgruppe", g.GeschlosseneSuchgruppe);
    visitNavigatorColours(w, g);
}

void WritePlausiKeys(TIniFile &ini, const TSettings &s, const QString &lastFileName)
{
    const TSectionWriter w(ini, General);
    const TGeneralSettings &g = s.Allgemein;
    visitPlausiSwitches(w, g);
    w("PlausiMinAlterGeburt", g.PlausiMinAlterGeburt);
    w("PlausiMaxAlterGeburtM", g.PlausiMaxAlterGeburtM);
    w("PlausiMaxAlterGeburtW", g.PlausiMaxAlterGeburtW);
    visitPlausiLimitsAndAnswers(w, g);
    TSectionWriter(ini, "Druck")("HistSort", s.Druck.HistSort);

    if (InputFormSizeChanged) {
        w("InputFormWidth", g.InputFormWidth);
        w("InputFormHeight", g.InputFormHeight);
    }
    if (InputFormSplitterChanged)
        w("InputFormSplitterPos", g.InputFormSplitterPos);
    if (InputFormPositionChanged) {
        w("InputFormLeft", g.InputFormLeft);
        w("InputFormTop", g.InputFormTop);
    }

    w("NavigatorTextKurz", g.NavigatorTextKurz);
    w("NavigatorBild", g.NavigatorBild);
    w("VornamenZuerstImNavigator", g.VornamenZuerstImNavigator);
    w("NurRufnamenImNavigator", g.NurRufnamenImNavigator);
    w("EinsegnungIstKonfirmation", g.EinsegnungIstKonfirmation);
    w("SuchlisteVorab", g.SuchlisteVorab);
    w("GeschlosseneSuchgruppe", g.GeschlosseneSuchgruppe);
    w("NaviShowMiniPics", g.NaviShowMiniPics);
    w("NavigatorGenerations", g.NavigatorGenerations);
    w("InselnGeschlosseneSuchgruppe", g.InselnGeschlosseneSuchgruppe);
    w("GLFlag", g.GLFlag);
    w("GLSuchtiefe", g.GLSuchtiefe);
    w("AskNewPersonChange", g.AskNewPersonChange);
    w("NewPersonChange", g.NewPersonChange);
    w("CVRelativesData", g.CVRelativesData);
    w("MergeToOneEvent", g.MergeToOneEvent);
    w("ShowDuplicatePersonsInChart", g.ShowDuplicatePersonsInChart);
    w("ExifAdjustOrientation", g.ExifAdjustOrientation);

    w("LastFileName", lastFileName);

    w("ShowWelcomePage", g.ShowWelcomePage);
    w("AutoCheckUpdates", g.AutoCheckUpdates);
    w("LastUpdateCheck", g.LastUpdateCheck);
    w("LastKnownVersion", g.LastKnownVersion);
    visitNavigatorColours(w, g);

    // An empty name (no language chosen yet in this run) would make the next
    // start look for a language file without a name; the file's choice stays.
    const QByteArray language = CurrentLanguageName();
    if (!language.isEmpty()) {
        w("LangName", language);
        w("LangID", CurrentLangId());
    }
}

void WriteToolbarKeys(TIniFile &ini, const TSettings &s)
{
    const TSectionWriter w(ini, General);
    w("BigIcons", s.Allgemein.BigIcons);
    w("IconText", s.Allgemein.IconText);
}

void WriteHtmlKeys(TIniFile &ini, const TSettings &s)
{
    visitHtmlKeys(TSectionWriter(ini, General), s.Allgemein);
}
