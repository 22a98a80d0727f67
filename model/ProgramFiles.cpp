// Files shipped with the program and the output helpers of windows and lists.
#include "model/ProgramFiles.h"

#include "foundation/AppFolders.h"
#include "platform/IniFile.h"

#include <QFileInfo>

QByteArray ReadProgramIniString(const QString &fileName, const QByteArray &section, const QByteArray &key)
{
    const QString path = GetProgramFilePath(fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const TIniFile ini(path);
    return ini.ReadString(section, key);
}
