// Pictures of the picture size dialog, the page format dialog and the "Speichern" menu of the
// chart and list previews in German and English, for a look at what the user sees. Runs only
// when WZH_SCREENSHOT_DIR names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "charts/BildgroesseForm.h"
#include "charts/FormatForm.h"
#include "localisation/FormTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "reports/SavePopupMenu.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Shown, then translated once more into the language of the picture: a window made right after
// an in-process language switch may take the texts of the language before when it first shows.
void Snap(QWidget &window, const QString &path, const QString &language)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    TranslateFormWith(TLangFilePair(language),
                      window.isWindow() && !qobject_cast<QMenu *>(&window) ? &window : window.parentWidget());
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

TEST(ChartOutputScreenshots, DialogsAndSaveMenu)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    InstallQuietProgram();
    {
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.show();
        form.FormShow();
        form.TippTimer->stop();
        QMenu *menu = SavePopupMenuOf(form);
        for (const char *language : {"German", "English"}) {
            const QString lang = QString::fromLatin1(language);
            SwitchLanguage(lang);
            TBildgroesseForm size;
            size.PixelWidth = 5164;
            size.PixelHeight = 4131;
            size.WidthMm = 847;
            size.HeightMm = 678;
            Snap(size, dir + QStringLiteral("/picturesize-") + lang + QStringLiteral(".png"), lang);
            TFormatForm format;
            Snap(format, dir + QStringLiteral("/format-pages-") + lang + QStringLiteral(".png"), lang);
            format.TntPageControl1->setCurrentWidget(format.TntTabSheetGroesse);
            Snap(format, dir + QStringLiteral("/format-size-") + lang + QStringLiteral(".png"), lang);
            for (const bool chart : {true, false}) {
                TSaveMenuContext context;
                context.chartPreview = chart;
                context.listKind = 0;
                ShowSaveMenuEntries(menu, context);
                menu->adjustSize();
                Snap(*menu, dir + QStringLiteral("/savemenu-%1-%2.png").arg(chart ? "chart" : "list", lang),
                     lang);
                menu->hide();
            }
        }
        SwitchLanguage(QStringLiteral("German"));
    }
    ReleaseQuietProgram();
}
} // namespace
