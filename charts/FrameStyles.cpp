// Frame styles from INI files.
#include "charts/FrameStyles.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "foundation/AppFolders.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextFormat.h"
#include "platform/IniFile.h"

namespace
{
// Finds and reads frame styles in two stages. CollectFrameStyles builds a sorted list of entries
// that hold just a display name, a file path and a section name; LoadFrameStyle later opens the
// file of one entry again and reads its pictures and margins. Bytes from the files that are to be
// shown or used as file names are decoded as UTF-8 first and, if that yields a replacement
// character, as Latin-1 in whole.
QString text(const QByteArray &bytes)
{
    QString decoded = QString::fromUtf8(bytes);
    return decoded.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : decoded;
}

void addStyles(QList<TFrameStyleEntry> &styles, const QString &file, int langId)
{
    const TIniFile ini(file);
    // Kept absolute because LoadFrameStyle reopens the file later and looks for the pictures in
    // its folder.
    const QString path = QFileInfo(file).absoluteFilePath();
    for (const QByteArray &section : ini.ReadSections())
        styles.append({FrameStyleDisplayName(ini, section, langId), path, section});
}

// An empty name stays empty; joined to the folder it would look like a picture path.
QString pictureBeside(const QString &styleFile, const QString &name)
{
    return name.isEmpty() ? QString() : CombinePath(QFileInfo(styleFile).absolutePath(), name);
}
} // namespace

QString FrameStyleDisplayName(const TIniFile &ini, const QByteArray &section, int langId)
{
    // The section's own name is the last resort, so a style without any name key still gets an
    // entry text.
    QByteArray name = ini.ReadString(section, "name", section);
    const int defaultId = MakeDefaultLangId(langId);
    if (defaultId != langId)
        name = ini.ReadString(section, "name." + QByteArray::number(defaultId), name);
    name = ini.ReadString(section, "name." + QByteArray::number(langId), name);
    return text(name);
}

QList<TFrameStyleEntry> CollectFrameStyles(const QString &mainFile, const QStringList &folders, int langId)
{
    QList<TFrameStyleEntry> styles;
    if (!mainFile.isEmpty() && QFileInfo(mainFile).isFile())
        addStyles(styles, mainFile, langId);
    for (const QString &folder : folders) {
        // An empty path makes QDir stand for the working directory, hence the separate test for an
        // empty folder name.
        const QDir dir(folder);
        if (folder.isEmpty() || !dir.exists())
            continue;
        for (const QString &name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
            addStyles(styles, dir.filePath(name), langId);
    }
    // Stable, so styles of equal name keep the order of reading: main file, then the folders as
    // given, then file names.
    std::stable_sort(styles.begin(), styles.end(), [](const TFrameStyleEntry &a, const TFrameStyleEntry &b) {
        return LessForUser(a.Name, b.Name);
    });
    return styles;
}

TFrameStyle LoadFrameStyle(const TFrameStyleEntry &entry)
{
    const TIniFile ini(entry.File);
    const QByteArray &s = entry.Section;
    TFrameStyle style;
    const QString male = text(ini.ReadString(s, "male", ini.ReadString(s, "Mann")));
    const QString female = text(ini.ReadString(s, "female", ini.ReadString(s, "Frau")));
    QString unknown = text(ini.ReadString(s, "unknown"));
    // If "male" is missing too, all that is left is an empty path.
    if (unknown.isEmpty())
        unknown = male;
    style.MaleFile = pictureBeside(entry.File, male);
    style.FemaleFile = pictureBeside(entry.File, female);
    style.UnknownFile = pictureBeside(entry.File, unknown);
    auto border = [&](const char *german, const char *english) {
        return ini.ReadInteger(s, english, ini.ReadInteger(s, german, 0));
    };
    style.BorderLeft = border("RandLinks", "border.left");
    style.BorderRight = border("RandRechts", "border.right");
    style.BorderTop = border("RandOben", "border.top");
    style.BorderBottom = border("RandUnten", "border.bottom");
    // A percentage: 25 becomes 0.25, and a missing key becomes -1.0, which means no overlap.
    style.PictureOverlap = float(ini.ReadInteger(s, "picoverlap", -100)) * 0.01f;
    return style;
}

QString MainFrameStyleFile()
{
    return GetProgramFilePath(QStringLiteral("Rahmen.ini"));
}

QStringList FrameStyleFolders()
{
    return {GetProgramFilePath(QStringLiteral("Rahmen")), GetProgramFilePath(QStringLiteral("Frames")),
            GetUserDataFilePath(QStringLiteral("Frames"))};
}
