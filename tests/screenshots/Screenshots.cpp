/*
 * Prepares the whole test run for picture taking and turns a window into a PNG file. The global
 * environment installs the form translator and the style before the first scene runs. A scene then
 * goes through Languages(), fills a window and hands it to ExpectSnap, which shows it and leaves
 * the grab and the save to ExpectPicture.
 */
#include "Screenshots.h"

#include "foundation/ui/AppStyle.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/ui/FormTranslation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{
// As in the program, every window built after a language switch comes up in that language,
// and the windows have the program's look.
class TranslatedForms : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetFormTranslator(TranslateForm);
        InstallAppStyle();
    }
};
const ::testing::Environment *const translatedForms = ::testing::AddGlobalTestEnvironment(new TranslatedForms);
} // namespace

namespace shots
{

QString Folder()
{
    const QString folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

QStringList Languages()
{
    const QString one = qEnvironmentVariable("WZH_SCREENSHOT_LANGUAGE");
    return one.isEmpty() ? QStringList{QStringLiteral("German"), QStringLiteral("English")}
                         : QStringList{one};
}

int LangId(const QString &language)
{
    // A name other than "English" falls back to 1031.
    return language == QLatin1String("English") ? 1033 : 1031;
}

void ExpectPicture(QWidget &window, const QString &name)
{
    QElapsedTimer clock;
    clock.start();
    // Spins for the full 60 ms even when no event is waiting, so that layout and paint events
    // posted late still run before the grab.
    while (clock.elapsed() < 60)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const QString path = QDir(Folder()).filePath(name + QStringLiteral(".png"));
    const QImage picture = window.grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

void ExpectSnap(QWidget &window, const QString &name)
{
    window.show();
    ExpectPicture(window, name);
}

} // namespace shots
