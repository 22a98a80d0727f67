// Files shipped with the program and the output helpers of windows and lists.
#include "model/ProgramFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaPaths.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFileState.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>

QByteArray ReadProgramIniString(const QString &fileName, const QByteArray &section, const QByteArray &key)
{
    const QString path = GetProgramFilePath(fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    const TIniFile ini(path);
    return ini.ReadString(section, key);
}

bool FileOrUrlExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (IsUrl(path))
        return IsFileUrl(path);
    // Windows paths from family files are read with backslashes as separators.
    return QFileInfo(LocalMediaPath(path)).isFile();
}

QString GetOutputDocumentName(const TOpenFamily &family, const TOutputDocumentState &state)
{
    if (state.ChartPreviewShown)
        return MakeFileTitle(state.ChartTitle);
    if (!state.ListTitle.isEmpty() && (state.ListKind == 0 || state.ListKind == 1))
        return MakeFileTitle(state.ListTitle);
    const QString file = ExtractFileTitle(family.CurrentFileName);
    const QString dash = QStringLiteral(" - ");
    const auto with = [&](QByteArrayView key) { return JoinNonEmpty(file, GetLangText(key), dash); };
    switch (state.ListKind) {
    case 0:
        return JoinWithBlank(file, GetLangText("AncestorList"));
    case 1:
        return JoinWithBlank(file, GetLangText("DescendantList"));
    case 2:
        return with("FamilyList");
    case 3: {
        QStringList days;
        const TPrintSettings &print = Settings().Druck;
        if (print.GlGeburtstage)
            days.append(GetLangText("Birthdays"));
        if (print.GlHochzeitstage)
            days.append(GetLangText("Weddingdays"));
        if (print.GlTodestage)
            days.append(GetLangText("Deathdays"));
        return JoinNonEmpty(file, days.join(u'+'), dash);
    }
    case 4:
        if (!state.SinglePersonName.isEmpty())
            return JoinNonEmpty(GetLangText("PersonalSheet"), state.SinglePersonName, dash);
        return with("PersonalSheets");
    case 5:
        return with("ListOfPlaces");
    case 6:
        return with("ListOfNames");
    case 7:
        return with("FamilyFacts");
    case 8:
        return with("Tasklist");
    case 13:
        return with("ChristList");
    case 14:
        return with("WitnessList");
    default:
        return JoinNonEmpty(file, state.ListTitle, dash);
    }
}

QString EnsureFolderExists(const QString &folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QRect GetFittedGraphicRect(const QRect &target, const QSize &picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return target;
    const int w = target.width(), h = target.height();
    const float scale = std::min(float(h) / float(picture.height()), float(w) / float(picture.width()));
    const int dx = int((w - picture.width() * scale) / 2 + 0.5f);
    const int dy = int((h - picture.height() * scale) / 2 + 0.5f);
    return target.adjusted(dx, dy, -dx, -dy);
}

QString ValidateFontName(const QString &name)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return name; // no fonts to look at without a user interface
    if (QFontDatabase::hasFamily(name))
        return name;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

int FindMonitorOfForm(const QRect &form, const QList<QRect> &monitors)
{
    const auto find = [&](const QPoint &point) {
        for (int i = 0; i < monitors.size(); ++i) {
            const QRect &r = monitors[i];
            // Edges included on all four sides.
            if (point.x() >= r.left() && point.x() <= r.left() + r.width() && point.y() >= r.top() &&
                point.y() <= r.top() + r.height())
                return i;
        }
        return -1;
    };
    const int centre = find(QPoint(form.left() + form.width() / 2, form.top() + form.height() / 2));
    return centre >= 0 ? centre : find(form.topLeft() + QPoint(20, 20));
}

int FindMonitorOfForm(const QRect &form)
{
    QList<QRect> monitors;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        for (const QScreen *screen : QGuiApplication::screens())
            monitors.append(screen->geometry());
    return FindMonitorOfForm(form, monitors);
}

QString GetInputModeText()
{
    switch (Settings().Allgemein.InputMode) {
    case 0:
        return GetLangText("IMreadonly");
    case 1:
        return GetLangText("IMsimple");
    case 2:
        return GetLangText("IMcomplete");
    default:
        return {};
    }
}
