// Defaults of the settings that depend on the system or the language, and the
// main window placement rule.
#include <QFileInfo>

#include <limits>

#include "foundation/AppFolders.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsSectionIo.h"
#include "localisation/SettingsStore.h"

namespace
{

// Cuts one trailing "/." or "\." so that names joined to the folder start from its plain form:
// "/opt/app/." gives "/opt/app". A folder without that ending comes back unchanged.
QString programFolderOf(const TSettingsEnvironment &env)
{
    QString folder = env.programFolder;
    if (folder.size() > 1 && (folder.endsWith(QLatin1String("\\.")) || folder.endsWith(QLatin1String("/."))))
        folder.chop(2);
    return folder;
}

// Words of a text separated by blanks and tabs.
QList<QByteArray> blankSeparatedWords(const QByteArray &text)
{
    QList<QByteArray> words;
    QByteArray word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            // A run of blanks yields no empty word, so the positions stay reliable: "10  20" gives
            // "10" at 0 and "20" at 1.
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    // The last word has no blank after it to close it, so it is added here.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The C library's text-to-integer conversion: leading blanks, a sign, digits up
// to the first other character; 0 when there are none. Held within 32 bits.
int leadingInteger(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The increment consumes the sign whether it is plus or minus. Only one sign is taken, so
    // "+-5" has no digits left to read and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops long digit runs before the 64-bit value can overflow. The value is then already
        // beyond 32 bits, so the bounds below settle the result: "99999999999" stops at 9999999999
        // and returns 2147483647.
        if (value > qint64(1) << 32)
            break;
    }
    value = negative ? -value : value;
    return int(
        qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

QString DefaultMarginText(QChar decimalSeparator)
{
    return QStringLiteral("2") + decimalSeparator + QStringLiteral("54");
}

QString DefaultDataFolder(const TSettingsEnvironment &env)
{
    if (env.portable || env.documentsFolder.isEmpty())
        return programFolderOf(env);
    return CombinePath(env.documentsFolder, QStringLiteral("Wurzelhain"));
}

// Tries the pictures folder, then the documents folder, then the program folder. Unlike
// DefaultDataFolder, it appends no subfolder to the documents folder.
QString DefaultMediaFolder(const TSettingsEnvironment &env)
{
    if (env.portable)
        return programFolderOf(env);
    if (!env.picturesFolder.isEmpty())
        return env.picturesFolder;
    if (!env.documentsFolder.isEmpty())
        return env.documentsFolder;
    return programFolderOf(env);
}

// Builds a usable placement from stored values. An empty position text selects a rectangle derived
// from the screen, and both kinds then pass through the same limits. A status other than
// ShowNormal becomes ShowMaximized.
TWindowPlacement WindowPlacementFromSettings(int status, const QByteArray &pos, QSize screen, QSize desktop)
{
    TWindowPlacement p;
    p.Status = status == TWindowPlacement::ShowNormal ? TWindowPlacement::ShowNormal
                                                      : TWindowPlacement::ShowMaximized;
    if (!pos.isEmpty()) {
        const QList<QByteArray> words = blankSeparatedWords(pos);
        // Missing words count as 0, so a short text such as "10 20" still works: right and bottom
        // start at 0 and are raised to the minimums below.
        const auto word = [&](int n) { return n < words.size() ? leadingInteger(words[n]) : 0; };
        p.Left = word(0);
        p.Top = word(1);
        p.Right = word(2);
        p.Bottom = word(3);
    } else {
        // A 1024 x 768 screen gives right 824, bottom 568, left 100 and top 100. Left and top are
        // computed from right and bottom, so these must be set first.
        p.Right = screen.width() - 200;
        p.Bottom = screen.height() - 200;
        p.Left = (screen.width() - p.Right) / 2;
        p.Top = (screen.height() - p.Bottom) / 2;
    }
    p.Left = std::max(p.Left, 0);
    p.Top = std::max(p.Top, 0);
    // Taken back by whole desktop widths (heights) while it lies beyond the desktop.
    if (desktop.width() > 0 && p.Left > desktop.width())
        p.Left = (p.Left - 1) % desktop.width() + 1;
    // Shifting by one around the remainder keeps the result within 1 to the desktop height: with
    // 1080, a top of 1500 becomes 420 and 2160 becomes 1080. The test for a positive height also
    // prevents a division by zero.
    if (desktop.height() > 0 && p.Top > desktop.height())
        p.Top = (p.Top - 1) % desktop.height() + 1;
    // The desktop limit is applied last and wins over the minimum: a right edge of 300 becomes 600
    // on a wide desktop, but 500 on one 500 wide. std::clamp would not do here, as its lower bound
    // must not exceed the upper one.
    p.Right = std::min(std::max(p.Right, 600), desktop.width());
    p.Bottom = std::min(std::max(p.Bottom, 400), desktop.height());
    return p;
}

QString ResolvePicturePath(const QString &stored, const QString &folder)
{
    // Anything with a separator counts as a path and is returned without a look at the disk, so
    // the file it names may be absent. The backslash is tested too, which covers Windows paths on
    // other systems.
    if (stored.contains(QLatin1Char('/')) || stored.contains(QLatin1Char('\\')))
        return stored;
    const QString path = CombinePath(folder, stored);
    return QFileInfo(path).isFile() ? path : QString();
}

// Needs s.Dateien.Familien to be set already, and must run again when that folder changes. Only
// the chart pictures can come from the family folder; the profile pictures are taken from the
// program's files in either case.
void DerivePictureFolders(TSettings &s, const TSettingsEnvironment &env)
{
    // The shipped chart and profile pictures lie among the program's data files.
    const QString programFolder = env.shippedFolder.isEmpty() ? programFolderOf(env) : env.shippedFolder;
    const QString familyChartPics = CombinePath(s.Dateien.Familien, QStringLiteral("TafelPics"));
    s.ChartPicturesFolder = QFileInfo(familyChartPics).isDir()
                                ? familyChartPics
                                : CombinePath(programFolder, QStringLiteral("TafelPics"));
    s.ProfilePicturesFolder = CombinePath(programFolder, QStringLiteral("ProfilePics"));
}

TSettings DefaultSettings(const TSettingsEnvironment &env)
{
    TSettings s;
    s.Textbausteine.eingesegnet = GetLangText("blessed");
    s.Textbausteine.Geburtsname = GetLangText("BirthNameTag");

    const QString margin = DefaultMarginText(env.decimalSeparator);
    s.Raender = {margin, margin, margin, margin};
    s.Schrift.Name = env.menuFontName;

    // The data folder comes first because DerivePictureFolders reads Familien, and the picture
    // names further down are looked up in the folders it sets.
    s.Dateien.Familien = s.Dateien.Suchbegriffe = s.Dateien.Ausgaben = DefaultDataFolder(env);
    s.Dateien.Bilder = DefaultMediaFolder(env);
    s.Dateien.Kopie = s.Dateien.BackupNum > 0;

    DerivePictureFolders(s, env);

    // The empty position text selects the rectangle computed from the screen size.
    s.Position = WindowPlacementFromSettings(TWindowPlacement::ShowMaximized, QByteArray(), env.screenSize,
                                             env.desktopSize);

    s.Allgemein.ExifAdjustOrientation = env.exifOrientationDefault;
    s.Allgemein.IconText = env.screenSize.width() > 800;

    s.Tafel.TafelUeberschriftText = ReadLangTextFromFile("MyFamily");
    // Ends up empty when the picture is not in the chart pictures folder, as do the two profile
    // pictures below in theirs.
    s.Tafel.BackgroundPictureName =
        ResolvePicturePath(QStringLiteral("AntiquePaper.jpg"), s.ChartPicturesFolder);
    s.Tafel.MaleProfileFile =
        ResolvePicturePath(QStringLiteral("08-man-medaillon.emf"), s.ProfilePicturesFolder);
    s.Tafel.FemaleProfileFile =
        ResolvePicturePath(QStringLiteral("08-woman-medaillon.emf"), s.ProfilePicturesFolder);
    // Brings the derived count in line with the default options: with no limit set it is -1,
    // meaning all generations.
    s.Ahnenposter.updateSiblingDescendantGenerations();
    return s;
}
