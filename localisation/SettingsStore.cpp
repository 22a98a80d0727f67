#include "localisation/SettingsStore.h"

#include "foundation/WaitCursor.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <utility>

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsKeys.h"
#include "localisation/SettingsSectionIo.h"
#include "platform/IniFile.h"

bool InputFormSizeChanged = false;
bool InputFormSplitterChanged = false;
bool InputFormPositionChanged = false;

TSettings &Settings()
{
    static TSettings settings;
    return settings;
}

namespace
{

// The settings file whose failed save has been reported; a save that succeeds
// clears it, so one failing shut-down shows one box, not one per bulk save.
QString &reportedSaveFailure()
{
    static QString path;
    return path;
}

void reportSaveFailure(const QString &path)
{
    if (reportedSaveFailure() == path)
        return;
    reportedSaveFailure() = path;
    ShowAppMessageBox(FormatLangTextStr("SettingsNotSaved", QDir::toNativeSeparators(path)),
                      MB_OK | MB_ICONWARNING);
}

// A settings file its owner marked read-only is left alone, as the read-only
// attribute of other systems protects it even from administrators.
bool markedReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() &
                              (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// The settings file holds the matching service's credentials and secret: only its owner may
// read it. A new file is made that way before anything is written into it, an existing one
// loses its group and other bits (a file its owner made read-only stays read-only); the later
// writes keep these permissions.
void keepPrivate(const QString &path)
{
    if (path.isEmpty())
        return;
    constexpr QFileDevice::Permissions ownerBits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions othersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    if (!file.exists()) {
        if (!QFileInfo(path).absoluteDir().exists() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    // Only the owner's bits are kept: the "user" bits say what the running user may do, which
    // for an administrator is everything.
    const QFileDevice::Permissions now = file.permissions();
    if (now & othersBits)
        file.setPermissions(now & ownerBits);
}

// What one bulk save writes into the INI object on the settings file.
using TBulkWrite = std::function<void(TIniFile &)>;

// One bulk save: one INI object on the settings file, the keys of each write in turn, one write
// of the whole file. Every other key of the file is kept. Each write after the first sees the
// file as the one before would have left it on the disk (a value is read back without the
// blanks at its line's end), so several writes give the same file as as many saves.
bool runBulkSave(std::initializer_list<TBulkWrite> writes)
{
    const TWaitCursor wait;
    const QString path = GetSettingsFileName(true);
    keepPrivate(path);
    TIniFile ini(path);
    bool saved = !path.isEmpty() && !ini.loadFailed() && !markedReadOnly(path);
    if (saved) {
        bool first = true;
        for (const TBulkWrite &write : writes) {
            if (!write)
                continue;
            if (!std::exchange(first, false))
                ini.LoadFromBytes(ini.ToBytes());
            write(ini);
        }
        saved = ini.UpdateFile();
    }
    if (saved)
        reportedSaveFailure().clear();
    else
        reportSaveFailure(path);
    return saved;
}

TBulkWrite settingsWrite()
{
    return [portable = CurrentSettingsEnvironment().portable](TIniFile &ini) {
        const TSettings &s = Settings();
        WriteTextBlockSection(ini, s);
        WriteInternetSearchSection(ini, s);
        WritePageSections(ini, s);
        WriteFileSection(ini, s, portable);
        WriteSearchSection(ini, s);
        WriteGeneralKeysOfSaveSettings(ini, s);
        WriteUpdateNoticeSection(ini, s);
        WritePrivacyAndFileSearchSections(ini, s);
    };
}

TBulkWrite plausiWrite()
{
    const TSettingsLinks &links = SettingsLinks();
    std::optional<TWindowPlacement> placement =
        links.mainWindowPlacement ? links.mainWindowPlacement() : std::nullopt;
    return [placement = std::move(placement)](TIniFile &ini) {
        WritePlausiKeys(ini, Settings(), MakePortablePath(CurrentFamilyFileName()));
        if (placement)
            WritePositionSection(ini, *placement);
    };
}

TBulkWrite printWrite()
{
    const auto &previewHook = SettingsLinks().listPreviewShowMargins;
    const bool showMargins = previewHook ? previewHook() : Settings().Druck.ShowMargins;
    return [showMargins](TIniFile &ini) {
        const TSettings &s = Settings();
        WriteTextBlockSection(ini, s);
        WritePageSections(ini, s);
        WritePrintAndChartSections(ini, s, showMargins);
    };
}

void toolbarWrite(TIniFile &ini)
{
    WriteToolbarKeys(ini, Settings());
}

void htmlWrite(TIniFile &ini)
{
    WriteHtmlKeys(ini, Settings());
}

} // namespace

void LoadSettings()
{
    const TWaitCursor wait;
    const TSettingsEnvironment env = CurrentSettingsEnvironment();
    TSettings s = DefaultSettings(env);
    s.IgnoredPictureDescriptions =
        ReadIgnoredPictureDescriptions(GetProgramFilePath(QStringLiteral("Settings.ini")));

    // An unreadable file reads like a missing one: every value gets its default.
    const TIniFile ini(GetSettingsFileName(false));
    ReadTextBlockSection(ini, s);
    ReadInternetSearchSection(ini, s);
    ReadMarginAndFontSections(ini, s, env);
    ReadFileSection(ini, s, env);
    ReadPrintAndChartSections(ini, s);
    ReadSearchSections(ini, s);
    ReadGeneralSection(ini, s, env);
    ReadUpdateNoticeSection(ini, s);
    ReadPrivacyAndFileSearchSections(ini, s);
    ReadPositionSection(ini, s, env);

    Settings() = std::move(s);
    reportedSaveFailure().clear();
    if (Settings().Allgemein.OpenLastUsed)
        SetCurrentFamilyFileName(Settings().Allgemein.LastFileName);
    ApplyFolderPresets();
    // The text replacement of the foundation follows the search option.
    SetWideReplaceMatchCase(Settings().Search.UpperLowerCase);
}

bool SaveSettings()
{
    return runBulkSave({settingsWrite()});
}

bool SavePlausiSettings()
{
    return runBulkSave({plausiWrite()});
}

bool SavePrintSettings()
{
    return runBulkSave({printWrite()});
}

bool SaveToolbarSettings()
{
    return runBulkSave({toolbarWrite});
}

bool SaveHtmlSettings()
{
    return runBulkSave({htmlWrite});
}

bool SettingsFileWritable()
{
    const QString path = GetSettingsFileName(true);
    if (markedReadOnly(path))
        return false;
    QFile file(path);
    const bool existed = file.exists();
    const bool opened = file.open(QIODevice::Append);
    file.close();
    if (opened && !existed)
        file.remove(); // only looked whether it could be made
    return opened;
}

bool SaveAllSettings(const std::function<void(TIniFile &)> &more)
{
    return runBulkSave({plausiWrite(), settingsWrite(), printWrite(), toolbarWrite, htmlWrite, more});
}

void ApplyFolderPresets()
{
    const TFileSettings &files = Settings().Dateien;
    SetFolderPresets({files.Ausgaben, files.Familien, files.UseWzhfileDir});
}

void ResetPerFileTexts()
{
    if (SettingsLinks().resetPerFileTexts)
        SettingsLinks().resetPerFileTexts();
    TSettings &s = Settings();
    s.Raender = TMarginSettings();
    s.Schrift.Name.clear();
    s.Schrift.Groesse.clear();
}

void ResetTextBlockTexts()
{
    TTextBlockSettings &t = Settings().Textbausteine;
    const TTextBlockSettings defaults;
    t.geboren = defaults.geboren;
    t.getauft = defaults.getauft;
    t.eingesegnet = GetLangText("blessed");
    t.geheiratet = defaults.geheiratet;
    t.unverheiratet = defaults.unverheiratet;
    t.geschieden = defaults.geschieden;
    t.gestorben = defaults.gestorben;
    t.begraben = defaults.begraben;
    t.Geburtsname = GetLangText("BirthNameTag");
}

TLanguageDefaults CurrentLanguageDefaults()
{
    return {GetLangText("blessed"), GetLangText("BirthNameTag"), GetLangText("MyFamily")};
}

void FollowLanguageInDefaults(const TLanguageDefaults &old)
{
    const TLanguageDefaults now = CurrentLanguageDefaults();
    const auto follow = [](QString &value, const QString &before, const QString &after) {
        if (value == before)
            value = after;
    };
    TSettings &s = Settings();
    follow(s.Textbausteine.eingesegnet, old.Blessed, now.Blessed);
    follow(s.Textbausteine.Geburtsname, old.BirthNameTag, now.BirthNameTag);
    follow(s.Tafel.TafelUeberschriftText, old.ChartTitle, now.ChartTitle);
}

namespace
{

bool &showAgainMember(TSettings &s, TShowAgainFlag flag)
{
    switch (flag) {
    case TShowAgainFlag::CloseDialogWarning:
        return s.InternetSearch.CloseDialogWarning;
    case TShowAgainFlag::Info:
        return s.Dateien.Info;
    case TShowAgainFlag::ShowCsvWarning:
        return s.Allgemein.ShowCsvWarning;
    case TShowAgainFlag::ChangePlaceQuestion:
        return s.Allgemein.ChangePlaceQuestion;
    case TShowAgainFlag::AskNewPersonChange:
        return s.Allgemein.AskNewPersonChange;
    case TShowAgainFlag::PlausiBeiEingabe:
        return s.Allgemein.PlausiBeiEingabe;
    case TShowAgainFlag::ShowGedcomReport:
        return s.Allgemein.ShowGedcomReport;
    case TShowAgainFlag::NewPersonInfo:
        return s.Allgemein.NewPersonInfo;
    case TShowAgainFlag::EndOfSortInfo:
        return s.Allgemein.EndOfSortInfo;
    case TShowAgainFlag::RemovableDrivePicCopy:
        return s.Allgemein.RemovableDrivePicCopy;
    case TShowAgainFlag::AskCopyToMediaDir:
        return s.Allgemein.AskCopyToMediaDir;
    case TShowAgainFlag::HTMLPrivacyPolicyMessage:
        return s.Allgemein.HTMLPrivacyPolicyMessage;
    case TShowAgainFlag::ShowUserdefinedEventMessage:
        return s.Allgemein.ShowUserdefinedEventMessage;
    case TShowAgainFlag::ShowClipboardText:
        return s.Allgemein.ShowClipboardText;
    }
    return s.Allgemein.ShowClipboardText;
}

} // namespace

QByteArray ShowAgainSection(TShowAgainFlag flag)
{
    switch (flag) {
    case TShowAgainFlag::CloseDialogWarning:
        return QByteArrayLiteral("InternetSearch");
    case TShowAgainFlag::Info:
        return QByteArrayLiteral("Dateien");
    default:
        return QByteArrayLiteral("Allgemein");
    }
}

QByteArray ShowAgainKey(TShowAgainFlag flag)
{
    switch (flag) {
    case TShowAgainFlag::CloseDialogWarning:
        return QByteArrayLiteral("CloseDialogWarning");
    case TShowAgainFlag::Info:
        return QByteArrayLiteral("Info");
    case TShowAgainFlag::ShowCsvWarning:
        return QByteArrayLiteral("ShowCsvWarning");
    case TShowAgainFlag::ChangePlaceQuestion:
        return QByteArrayLiteral("ChangePlaceQuestion");
    case TShowAgainFlag::AskNewPersonChange:
        return QByteArrayLiteral("AskNewPersonChange");
    case TShowAgainFlag::PlausiBeiEingabe:
        return QByteArrayLiteral("PlausiBeiEingabe");
    case TShowAgainFlag::ShowGedcomReport:
        return QByteArrayLiteral("ShowGedcomReport");
    case TShowAgainFlag::NewPersonInfo:
        return QByteArrayLiteral("NewPersonInfo");
    case TShowAgainFlag::EndOfSortInfo:
        return QByteArrayLiteral("EndOfSortInfo");
    case TShowAgainFlag::RemovableDrivePicCopy:
        return QByteArrayLiteral("RemovableDrivePicCopy");
    case TShowAgainFlag::AskCopyToMediaDir:
        return QByteArrayLiteral("AskCopyToMediaDir");
    case TShowAgainFlag::HTMLPrivacyPolicyMessage:
        return QByteArrayLiteral("HTMLPrivacyPolicyMessage");
    case TShowAgainFlag::ShowUserdefinedEventMessage:
        return QByteArrayLiteral("ShowUserdefinedEventMessage");
    case TShowAgainFlag::ShowClipboardText:
        return QByteArrayLiteral("ShowClipboardText");
    }
    return QByteArray();
}

bool ShowAgain(TShowAgainFlag flag)
{
    return showAgainMember(Settings(), flag);
}

void StoreShowAgainAnswer(TShowAgainFlag flag, bool showAgain)
{
    showAgainMember(Settings(), flag) = showAgain;
    WriteIniInteger(ShowAgainSection(flag), ShowAgainKey(flag), showAgain ? 1 : 0);
}
