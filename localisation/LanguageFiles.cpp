#include "localisation/LanguageFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangTexts.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

QString LanguageFileFolder()
{
    return QFileInfo(GetLangFilePath(QStringLiteral("German"))).absolutePath();
}

QList<TLanguageFileEntry> ListLanguageFiles(const QString &folder)
{
    QList<TLanguageFileEntry> entries;
    QStringList usedCaptions; // as the files name them, before any " [title]"
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable);
    for (const QString &name : names) {
        const TIniFile file(dir.filePath(name), IniReadMode::LanguageFile);
        TLanguageFileEntry entry;
        entry.fileTitle = ExtractFileTitle(name);
        // A caption of nothing but a byte-order mark is no caption: the mark goes before the test.
        const QString caption =
            Utf8ToWide(file.ReadString("General", "LangName", QByteArray())).remove(QChar(0xFEFF)).trimmed();
        entry.caption = caption.isEmpty() ? entry.fileTitle : caption;
        entry.langId = QString::fromLatin1(file.ReadString("General", "LangID", QByteArray()).trimmed());
        const bool repeated = usedCaptions.contains(entry.caption, Qt::CaseInsensitive);
        usedCaptions.append(entry.caption);
        if (repeated)
            entry.caption += QStringLiteral(" [") + entry.fileTitle + u']';
        entries.append(entry);
    }
    return entries;
}

int LanguageEntryId(const TLanguageFileEntry &entry)
{
    bool ok = false;
    const int id = entry.langId.trimmed().toInt(&ok);
    return ok ? id : 1033;
}

TLanguageChoice ChooseLanguageEntry(const QList<TLanguageFileEntry> &entries, const QString &languageName,
                                    int systemLangId)
{
    TLanguageChoice choice;
    if (entries.isEmpty())
        return choice;
    for (int i = 0; i < entries.size(); ++i) {
        if (!languageName.isEmpty() && entries[i].fileTitle.compare(languageName, Qt::CaseInsensitive) == 0) {
            choice.index = i;
            choice.byName = true;
            return choice;
        }
    }
    const QString systemId = QString::number(systemLangId);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].langId == systemId) {
            choice.index = i;
            return choice;
        }
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].langId == QLatin1String("1033")) {
            choice.index = i;
            return choice;
        }
    }
    choice.index = 0;
    return choice;
}

QString ChooseHelpFile(int langId, const std::function<bool(const QString &path)> &exists)
{
    QStringList candidates{QStringLiteral("Wurzelhain_") + QString::number(langId)};
    const int defaultId = MakeDefaultLangId(langId);
    if (defaultId != langId)
        candidates.append(QStringLiteral("Wurzelhain_") + QString::number(defaultId));
    candidates.append(QStringLiteral("Wurzelhain"));
    for (const QString &name : candidates) {
        const QString path = GetProgramFilePath(QStringLiteral("help/") + name);
        if (exists && exists(path))
            return path;
    }
    return QString();
}
