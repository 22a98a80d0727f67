#include "mainwindow/FamilyFileIo.h"

#include "fileformats/FamilyFileState.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include <QFileInfo>
#include <map>

namespace
{
std::map<QString, TFamilyFileReader> &readers()
{
    static std::map<QString, TFamilyFileReader> list;
    return list;
}

std::map<int, TFamilyFileWriter> &writers()
{
    static std::map<int, TFamilyFileWriter> list;
    return list;
}

// The model's own state of the open family.
TFamilyDataLinks defaultLinks()
{
    TFamilyDataLinks links;
    links.personCount = [] {
        TAllData *data = GetAllData();
        return data ? data->GetPersonCount() : 0;
    };
    links.dataChanged = [] { return DataChanged; };
    links.setDataChanged = [](bool changed) {
        if (changed)
            SetDataChanged(true);
        else
            DataChanged = false;
    };
    links.deletedPersonCount = [] { return int(DeletedPersonCount); };
    links.setDeletedPersonCount = [](int count) { DeletedPersonCount = count; };
    links.closeData = [] { CloseFamilyData(); };
    links.backgroundSaveRunning = [] { return false; };
    links.changedSinceRecoverySave = [] { return ChangedSinceRecoverySave; };
    links.setChangedSinceRecoverySave = [](bool changed) { ChangedSinceRecoverySave = changed; };
    return links;
}

const TFamilyFileReader *readerFor(const QString &extension)
{
    const auto it = readers().find(extension);
    return it != readers().end() && it->second ? &it->second : nullptr;
}
} // namespace

TFamilyDataLinks &FamilyDataLinks()
{
    static TFamilyDataLinks links = defaultLinks();
    return links;
}

TFamilyFileSettings &FamilyFileSettings()
{
    static TFamilyFileSettings settings;
    return settings;
}

void ResetFamilyDataLinks()
{
    FamilyDataLinks() = defaultLinks();
}

QString OpenFamilyFileName()
{
    return CurrentFamilyFileName();
}

void SetOpenFamilyFileName(const QString &path)
{
    SetDataFileName(path);
    FamilyFilePath = path;
}

int FamilyPersonCount()
{
    return FamilyDataLinks().personCount ? FamilyDataLinks().personCount() : 0;
}

bool FamilyHasPersons()
{
    return FamilyPersonCount() > 0;
}

bool FamilyDataChanged()
{
    return FamilyDataLinks().dataChanged && FamilyDataLinks().dataChanged();
}

void SetFamilyDataChanged(bool changed)
{
    if (FamilyDataLinks().setDataChanged)
        FamilyDataLinks().setDataChanged(changed);
}

int FamilyDeletedPersonCount()
{
    return FamilyDataLinks().deletedPersonCount ? FamilyDataLinks().deletedPersonCount() : 0;
}

void SetFamilyDeletedPersonCount(int count)
{
    if (FamilyDataLinks().setDeletedPersonCount)
        FamilyDataLinks().setDeletedPersonCount(count);
}

void SetFamilyFileReader(const QString &extension, TFamilyFileReader reader)
{
    if (reader)
        readers()[extension.toLower()] = std::move(reader);
    else
        readers().erase(extension.toLower());
}

void SetFamilyFileWriter(int kind, TFamilyFileWriter writer)
{
    if (writer)
        writers()[kind] = std::move(writer);
    else
        writers().erase(kind);
}

bool HasFamilyFileWriter(int kind)
{
    const auto it = writers().find(kind);
    return it != writers().end() && it->second;
}

void ClearFamilyFileFormats()
{
    readers().clear();
    writers().clear();
}

namespace
{
int readWithReaders(const QString &path, bool add);
}

int ReadFamilyFile(const QString &path, bool add)
{
    const int result = readWithReaders(path, add);
    if (result >= 0 && FamilyDataLinks().afterLoad)
        FamilyDataLinks().afterLoad(add);
    return result;
}

namespace
{
int readWithReaders(const QString &path, bool add)
{
    const QString extension = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String(".bak")) {
        bool anyReader = false;
        for (const QString &candidate : {QString(), QStringLiteral(".ged"), QStringLiteral(".csv")}) {
            if (const TFamilyFileReader *reader = readerFor(candidate)) {
                anyReader = true;
                const int result = (*reader)(path, add);
                if (result >= 0)
                    return result;
            }
        }
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
        return anyReader ? -4 : -10;
    }
    const TFamilyFileReader *reader = readerFor(extension);
    if (!reader && extension != QLatin1String(".ged") && extension != QLatin1String(".csv"))
        reader = readerFor(QString());
    if (!reader) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
        return -10;
    }
    return (*reader)(path, add);
}
} // namespace

bool WriteFamilyFile(const QString &path, int kind)
{
    const auto it = writers().find(kind);
    if (it == writers().end() || !it->second) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
        return false;
    }
    return it->second(path, kind);
}

int FamilyFileKindOfPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ged"))
        return FamilyFileKind::Gedcom;
    if (suffix == QLatin1String("csv"))
        return FamilyFileKind::Csv;
    return FamilyFileKind::Own;
}

QString FamilyFileExtensionOfKind(int kind)
{
    switch (kind) {
    case FamilyFileKind::Own:
        return QStringLiteral("wzh");
    case FamilyFileKind::Gedcom:
    case FamilyFileKind::GedcomWithOptions:
        return QStringLiteral("ged");
    case FamilyFileKind::WinHelpBook:
        return QStringLiteral("hpj");
    case FamilyFileKind::HtmlPage:
        return QStringLiteral("htm");
    case FamilyFileKind::HtmlSite:
        return QStringLiteral("htm");
    case FamilyFileKind::TinyTafel:
        return QStringLiteral("tt");
    case FamilyFileKind::GedMl:
        return QStringLiteral("xml");
    case FamilyFileKind::GedcomXml:
        return QStringLiteral("xml");
    case FamilyFileKind::Csv:
        return QStringLiteral("csv");
    case FamilyFileKind::Backup:
        return QStringLiteral("bak");
    default:
        return QString();
    }
}
