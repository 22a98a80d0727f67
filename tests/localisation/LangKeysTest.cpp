// Every language key the program's sources look up, and every key it builds from a table
// of words, has a text in both shipped language files.
#include "foundation/AppFolders.h"
#include "localisation/BuiltLangKeys.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "common/TestSupport.h"

namespace
{

QString sourceRoot()
{
    const QString fromEnvironment = wzhtest::sourceDir();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Run straight from build/bin: build/data links to the source's data folder.
    const QString data = QFileInfo(GetProgramFilePath(QStringLiteral("German.lng"))).canonicalPath();
    return data.isEmpty() ? QString() : QFileInfo(data).absolutePath();
}

QString withoutComments(const QString &code)
{
    static const QRegularExpression comments(
        QStringLiteral(R"re(//[^\n]*|/\*.*?\*/|("(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'))re"),
        QRegularExpression::DotMatchesEverythingOption);
    QString result;
    qsizetype last = 0;
    auto it = comments.globalMatch(code);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(code).mid(last, match.capturedStart() - last);
        result += match.captured(1); // string and character literals stay, comments go
        last = match.capturedEnd();
    }
    result += QStringView(code).mid(last);
    return result;
}

// Calls that take a language key as a string literal in their first argument:
// the lookups, the formatting family, and helpers whose name says they take a
// key (…LangKey…, …MsgKey…, …MessageKey…, …ByKey).
QSet<QString> keysUsedIn(const QString &root)
{
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(GetLangText|LookupLangText|ReadLangTextFromFile|FormatLangText\w*|\w*(?:LangKey|MsgKey|MessageKey)\w*|\w+ByKey)\s*\(\s*"([^"\\]+)")re"));
    QSet<QString> keys;
    for (const QString folder :
         {QStringLiteral("app"), QStringLiteral("platform"), QStringLiteral("foundation"),
          QStringLiteral("localisation"), QStringLiteral("model"), QStringLiteral("fileformats"),
          QStringLiteral("mainwindow"), QStringLiteral("editor"), QStringLiteral("reports"),
          QStringLiteral("charts"), QStringLiteral("tools"), QStringLiteral("managers"),
          QStringLiteral("online")}) {
        QDirIterator files(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = withoutComments(QString::fromUtf8(file.readAll()));
            auto it = call.globalMatch(code);
            while (it.hasNext()) {
                const auto match = it.next();
                if (match.captured(1) != QLatin1String("FindLangKeyByText"))
                    keys.insert(match.captured(2));
            }
        }
    }
    return keys;
}

} // namespace

TEST(LangKeys, EveryKeyInTheSourcesHasTextsInBothLanguageFiles)
{
    const QString root = sourceRoot();
    if (root.isEmpty())
        GTEST_SKIP() << "source folder unknown";
    QSet<QString> keys = keysUsedIn(root);
    ASSERT_TRUE(keys.contains(QStringLiteral("OpenOutputFileNow"))) << "the scan finds nothing";
    // Keys the program puts together from a table of words.
    for (const QByteArray &key : BuiltLangKeys())
        keys.insert(QString::fromLatin1(key));

    for (const char *language : {"German.lng", "English.lng"}) {
        const TIniFile file(root + QStringLiteral("/data/") + QLatin1String(language),
                            IniReadMode::LanguageFile);
        ASSERT_TRUE(file.SectionExists("$CONSTANTS")) << language;
        QStringList missing;
        for (const QString &key : keys) {
            if (file.ReadString("$CONSTANTS", key.toLatin1()).isEmpty())
                missing.append(key);
        }
        missing.sort();
        EXPECT_TRUE(missing.isEmpty())
            << language << " lacks: " << missing.join(QStringLiteral(", ")).toStdString();
    }
}
