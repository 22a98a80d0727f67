// Load steps and save blocks of the general sections: "Textbausteine",
// "InternetSearch", "Ränder", "Schrift", "Dateien", "Suchen"/"Search", "Common",
// "Datenschutz", "SearchFiles" and "Position".
#include <QDir>
#include <QFileInfo>

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/SettingsKeys.h"
#include "localisation/SettingsSectionIo.h"
#include "localisation/SettingsStore.h"

// Reads the keys 1, 2, 3 and so on until one is missing or empty. The numbering must have no gap:
// with keys 1, 2 and 4, the fourth is not reached. A missing file gives an empty list.
QStringList ReadIgnoredPictureDescriptions(const QString &iniPath)
{
    QStringList masks;
    if (!QFileInfo::exists(iniPath))
        return masks;
    const TIniFile ini(iniPath);
    for (int n = 1;; ++n) {
        const QString mask = AnsiOrUtf8ToWide(ini.ReadString("IgnoreExifDescription", QByteArray::number(n)));
        if (mask.isEmpty())
            break;
        masks.append(mask);
    }
    return masks;
}

// Shares its key list, VisitTextBlockKeys, with WriteTextBlockSection, so a key added there is
// both loaded and saved.
void ReadTextBlockSection(const TIniFile &ini, TSettings &s)
{
    VisitTextBlockKeys(TSectionReader(ini, "Textbausteine"), s.Textbausteine);
}

void ReadInternetSearchSection(const TIniFile &ini, TSettings &s)
{
    VisitInternetSearchKeys(TSectionReader(ini, "InternetSearch"), s.InternetSearch);
}

void ReadMarginAndFontSections(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env)
{
    const QString defaultMargin = DefaultMarginText(env.decimalSeparator);
    TMarginSettings margins;
    // Set before the visit so that a key absent from the file keeps the default text.
    margins.links = margins.rechts = margins.oben = margins.unten = defaultMargin;
    VisitMarginKeys(TSectionReader(ini, SettingsNames::Raender), margins);
    // A margin that is no number, or a negative one, gets the default.
    for (QString *margin : {&margins.links, &margins.rechts, &margins.oben, &margins.unten}) {
        // The -1 is what unreadable text converts to, so one comparison catches both cases. With a
        // comma as separator, "abc" becomes "2,54", while "0" is a valid margin and stays as
        // typed.
        if (StrToFloatTolerant(WideToAnsiOrUtf8(*margin), -1, env.decimalSeparator.toLatin1()) < 0.0)
            *margin = defaultMargin;
    }
    s.Raender = margins;

    const TSectionReader font(ini, "Schrift");
    font("Name", s.Schrift.Name);
    // The size passes through an integer and is turned back into text. The local 10 is the default
    // here, so the previous content of Groesse plays no part.
    int size = 10;
    font(SettingsNames::SchriftGroesse.constData(), size);
    s.Schrift.Groesse = QString::number(size);
}

namespace
{

// A folder that can be used: an absolute path that exists or can be made. A
// relative or Windows path ("D:\Stammbaum") would land below the current folder.
bool folderUsable(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    // Changes the disk: a missing folder is created with its parents while the settings are being
    // loaded. The answer is false only when that fails.
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

} // namespace

// The order matters: the three data folders are settled first, because DerivePictureFolders looks
// below Familien for the chart pictures.
void ReadFileSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env)
{
    const QString fallback = DefaultDataFolder(env);
    const TSectionReader files(ini, "Dateien");

    const std::pair<const char *, QString TFileSettings::*> folders[] = {
        {"Familien", &TFileSettings::Familien},
        {"Suchbegriffe", &TFileSettings::Suchbegriffe},
        {"Ausgaben", &TFileSettings::Ausgaben},
    };
    for (const auto &[key, member] : folders) {
        // Starts from the fallback, so an absent key leads to the default data folder.
        QString folder = fallback;
        files(key, folder);
        if (!folderUsable(folder)) {
            folder = fallback;
            if (!QFileInfo(folder).isDir())
                QDir().mkpath(folder); // tried once more; the result is not looked at
        }
        s.Dateien.*member = folder;
    }

    DerivePictureFolders(s, env);

    // Unlike the three folders above, the media folder is neither checked nor created; a stored
    // path is kept even if it does not exist at the moment.
    s.Dateien.Bilder = DefaultMediaFolder(env);
    files("Bilder", s.Dateien.Bilder);

    files("BackupNum", s.Dateien.BackupNum);
    // Serves as the default for an absent Kopie key. With BackupNum 0, a stored Kopie still
    // decides.
    s.Dateien.Kopie = s.Dateien.BackupNum > 0;
    files("Kopie", s.Dateien.Kopie);
    // A positive count overrules the stored flag: BackupNum 5 with Kopie off loads as on.
    if (s.Dateien.BackupNum > 0)
        s.Dateien.Kopie = true;
    files("Info", s.Dateien.Info);
    files("UseWzhfileDir", s.Dateien.UseWzhfileDir);
    files("AutoSpeichern", s.Dateien.AutoSpeichern);
    files("AutoSpeichernMinuten", s.Dateien.AutoSpeichernMinuten);
}

void ReadSearchSections(const TIniFile &ini, TSettings &s)
{
    const TSectionReader legacy(ini, "Suchen");
    const TSectionReader search(ini, "Search");
    // The old section gives each option its default; "Search" wins where present.
    VisitSearchOptions(
        [&](const char *, const char *legacyKey, bool &option) {
            if (legacyKey)
                legacy(legacyKey, option);
        },
        s.Search);
    // Must run after the legacy pass, whose results are the defaults here. An option switched off
    // in "Suchen" stays off unless "Search" has its key. The writer fills only "Search", so after
    // a save the old section no longer decides.
    VisitSearchOptions([&](const char *key, const char *, bool &option) { search(key, option); }, s.Search);
    // Has no legacy counterpart and is read from "Search" alone.
    search("KzOptions", s.Search.KzOptions);
}

void ReadUpdateNoticeSection(const TIniFile &ini, TSettings &s)
{
    const TSectionReader common(ini, "Common");
    common("NV", s.Common.NV);
    common("NL", s.Common.NL);
}

void ReadPrivacyAndFileSearchSections(const TIniFile &ini, TSettings &s)
{
    // This key belongs to "Dateien" but is handled here and not in ReadFileSection;
    // WritePrivacyAndFileSearchSections is its matching writer.
    TSectionReader(ini, "Dateien")("GedcomSzenario", s.Dateien.GedcomSzenario);
    VisitPrivacyKeys(TSectionReader(ini, "Datenschutz"), s.Datenschutz);
    VisitSearchFilesKeys(TSectionReader(ini, "SearchFiles"), s.SearchFiles);
}

// Hands the raw values to WindowPlacementFromSettings, which replaces an empty Pos by a rectangle
// derived from the screen and limits the numbers to the current desktop.
void ReadPositionSection(const TIniFile &ini, TSettings &s, const TSettingsEnvironment &env)
{
    const int status = ini.ReadInteger("Position", "Status", TWindowPlacement::ShowMaximized);
    const QByteArray pos = ini.ReadString("Position", "Pos");
    s.Position = WindowPlacementFromSettings(status, pos, env.screenSize, env.desktopSize);
}

void WriteTextBlockSection(TIniFile &ini, const TSettings &s)
{
    VisitTextBlockKeys(TSectionWriter(ini, "Textbausteine"), s.Textbausteine);
}

void WritePageSections(TIniFile &ini, const TSettings &s)
{
    VisitMarginKeys(TSectionWriter(ini, SettingsNames::Raender), s.Raender);
    const TSectionWriter font(ini, "Schrift");
    font("Name", s.Schrift.Name);
    font(SettingsNames::SchriftGroesse.constData(), s.Schrift.Groesse);
}

void WriteInternetSearchSection(TIniFile &ini, const TSettings &s)
{
    VisitInternetSearchKeys(TSectionWriter(ini, "InternetSearch"), s.InternetSearch);
}

void WriteFileSection(TIniFile &ini, const TSettings &s, bool portable)
{
    const TSectionWriter files(ini, "Dateien");
    // In the portable layout the four folder keys are skipped, not removed, so entries already in
    // the file stay as they are.
    if (!portable) {
        files("Familien", s.Dateien.Familien);
        files("Suchbegriffe", s.Dateien.Suchbegriffe);
        files("Ausgaben", s.Dateien.Ausgaben);
        files("Bilder", s.Dateien.Bilder);
    }
    files("BackupNum", s.Dateien.BackupNum);
    files("Kopie", s.Dateien.Kopie);
    files("Info", s.Dateien.Info);
    files("UseWzhfileDir", s.Dateien.UseWzhfileDir);
    files("AutoSpeichern", s.Dateien.AutoSpeichern);
    files("AutoSpeichernMinuten", s.Dateien.AutoSpeichernMinuten);
}

void WriteSearchSection(TIniFile &ini, const TSettings &s)
{
    const TSectionWriter search(ini, "Search");
    // The legacy key name is ignored, so the options are saved under their "Search" names only.
    VisitSearchOptions([&](const char *key, const char *, bool option) { search(key, option); }, s.Search);
    search("KzOptions", s.Search.KzOptions);
}

void WriteUpdateNoticeSection(TIniFile &ini, const TSettings &s)
{
    const TSectionWriter common(ini, "Common");
    // Without an announced version both keys are removed, so no address is left behind without its
    // version. An NL set while NV is empty is therefore not saved.
    if (s.Common.NV.isEmpty()) {
        common.remove("NV");
        common.remove("NL");
    } else {
        common("NV", s.Common.NV);
        common("NL", s.Common.NL);
    }
}

void WritePrivacyAndFileSearchSections(TIniFile &ini, const TSettings &s)
{
    TSectionWriter(ini, "Dateien")("GedcomSzenario", s.Dateien.GedcomSzenario);
    VisitPrivacyKeys(TSectionWriter(ini, "Datenschutz"), s.Datenschutz);
    VisitSearchFilesKeys(TSectionWriter(ini, "SearchFiles"), s.SearchFiles);
}

// Takes the placement as an argument of its own and does not read s.Position.
void WritePositionSection(TIniFile &ini, const TWindowPlacement &placement)
{
    ini.WriteInteger("Position", "Status", placement.Status);
    // The order left, top, right, bottom and the blanks between them must match what
    // WindowPlacementFromSettings splits, as in "100 100 824 568".
    ini.WriteString("Position", "Pos",
                    QByteArray::number(placement.Left) + ' ' + QByteArray::number(placement.Top) + ' ' +
                        QByteArray::number(placement.Right) + ' ' + QByteArray::number(placement.Bottom));
}
