// Test main for window tests: a QApplication on the offscreen platform and private user
// folders, whose settings files each test starts from as the first test found them.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

#include "common/TestSupport.h"

namespace
{

/// The main window stores the settings in the settings file when it closes and the next
/// window reads them: without this, what one test changed would reach the tests after it.
/// Puts the settings files back as they were before the first test.
class TSettingsFolderKeeper : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (!m_taken)
            m_kept = read();
        m_taken = true;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const QHash<QString, QByteArray> now = read();
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!m_kept.contains(it.key()))
                QFile::remove(it.key());
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (now.contains(it.key()) && now.value(it.key()) == it.value())
                continue;
            QFile file(it.key());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(it.value());
        }
    }

private:
    static QHash<QString, QByteArray> read()
    {
        QHash<QString, QByteArray> files;
        // The settings files only: recovery files and their locks belong to the running program.
        QDirIterator it(qEnvironmentVariable("XDG_CONFIG_HOME"), {QStringLiteral("*.ini")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(file.fileName(), file.readAll());
        }
        return files;
    }

    QHash<QString, QByteArray> m_kept;
    bool m_taken = false;
};

} // namespace

int main(int argc, char **argv)
{
    wzhtest::isolateUserFolders();
    wzhtest::pinLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Layouts that depend on font sizes stay the same on every screen.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TSettingsFolderKeeper);
    return RUN_ALL_TESTS();
}
