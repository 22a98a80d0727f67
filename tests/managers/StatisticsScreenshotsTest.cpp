// Pictures of the statistics window on its three pages, in German and English. Runs only when
// WZH_SCREENSHOT_DIR names a folder (under Xvfb with QT_QPA_PLATFORM=xcb).
#include "PlaceManagerSupport.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "managers/StatistikCommands.h"
#include "model/OpenFamily.h"

#include <QDir>
#include <QTabWidget>
#include <QThread>

// Builds a family whose surname counts fall from 13 to 1, then fills the one statistics window in
// two languages with two statistics and saves a grab of each tab page. With three pages that makes
// 2 x 2 x 3 = 12 pictures. The language is switched before the titles are fetched, because the
// window is reused and has to take its texts in the new language. The test checks only that the
// pictures could be written, not what they show.
TEST_F(PlaceManagerTest, StatisticsScreenshots)
{
    const QString dir = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set WZH_SCREENSHOT_DIR to take the screenshots";
    QDir().mkpath(dir);
    QByteArray lines;
    const char *surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber",   "Meyer", "Wagner",
                              "Becker", "Schulz",  "Hoffmann",  "Koch",    "Richter", "Иванов"};
    int n = 0;
    // Surname s gets 13 - s persons, so 13 + 12 + ... + 1 = 91 in total. n runs on through both
    // loops, which keeps the xrefs unique; n % 3 is 0 for 31 of them (0, 3, ... 90), the women,
    // and the other 60 are men.
    for (int s = 0; s < 13; ++s)
        for (int k = 0; k < 13 - s; ++k, ++n)
            lines += QStringLiteral("0 @I%1@ INDI\n1 NAME Hans /%2/\n1 SEX %3\n")
                         .arg(n)
                         .arg(QString::fromUtf8(surnames[s]))
                         .arg(QChar(n % 3 ? u'M' : u'F'))
                         .toUtf8();
    Open(lines.trimmed().constData());
    TStatistikForm &window = StatistikForm();
    for (const auto &[language, id] : {std::pair{"German", 1031}, std::pair{"English", 1033}}) {
        const QString lang = QString::fromLatin1(language);
        SetCurrentLangId(id);
        LoadLangConstants(lang);
        TranslateFormWith(TLangFilePair(lang), &window);
        for (int tag : {StatSurname, StatSex}) {
            TStatisticList list;
            const int total =
                CountStatisticOverChain(tag, list, CurrentFamily().PersonChainHead, false, false);
            const TStatisticTitles titles = StatisticTitles(tag);
            window.SetTag(tag);
            window.Fill(GetLangText(titles.Title), GetLangText(titles.Header), total, list,
                        titles.EntriesMode);
            window.show();
            for (int page = 0; page < window.PageControl1->count(); ++page) {
                window.PageControl1->setCurrentIndex(page);
                // Ten rounds of 20 ms give the page at least 200 ms to lay out and paint before it
                // is grabbed.
                for (int i = 0; i < 10; ++i) {
                    QApplication::processEvents();
                    QThread::msleep(20);
                }
                const QString path =
                    dir + QStringLiteral("/statistics-%1-%2-%3.png").arg(tag).arg(page).arg(lang);
                EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
            }
            window.hide();
        }
    }
    ReleaseStatistics();
}
