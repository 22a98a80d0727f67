// The texts of the merge windows in both languages, and (with WZH_SCREENSHOT_DIR set, under
// Xvfb) pictures of the pair window, the report's three tabs and the two-person choice.
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/IniFile.h"
#include "tools/GVAuswahlForm.h"
#include "tools/VerschmelzerForm.h"
#include "tools/VerschmelzlisteForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace
{

TEST(MergeWindowTexts, LanguageFilesNameTheControlsOfEachWindow)
{
    TVerschmelzlisteForm pairs;
    TVerschmelzerForm report;
    TGVAuswahlForm choice;
    for (QWidget *form :
         {static_cast<QWidget *>(&pairs), static_cast<QWidget *>(&report), static_cast<QWidget *>(&choice)}) {
        QSet<QByteArray> keysOf[2];
        int n = 0;
        for (const char *language : {"German", "English"}) {
            const TIniFile file(GetLangFilePath(QLatin1String(language)), IniReadMode::LanguageFile);
            for (const QByteArray &key : file.ReadSection(form->objectName().toUtf8())) {
                keysOf[n].insert(key);
                if (key != "$CAPTION") {
                    EXPECT_NE(form->findChild<QObject *>(QString::fromUtf8(key)), nullptr)
                        << language << " " << key.constData();
                }
            }
            ++n;
        }
        EXPECT_EQ(keysOf[0], keysOf[1]) << form->objectName().toStdString();
        EXPECT_TRUE(keysOf[0].contains("OK")) << form->objectName().toStdString();
    }
    TranslateFormWith(TLangFilePair(QStringLiteral("English")), &report);
    EXPECT_EQ(report.PageControl1->tabText(2), QStringLiteral("still to check"));
    EXPECT_EQ(report.Pruefen->text(), QStringLiteral("Check..."));
}

class MergeScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("WZH_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "WZH_SCREENSHOT_DIR not set";
        CloseFamilyData();
        SetAllData(&db);
        const char *const names[][3] = {{"Johann Friedrich", "Müller", "12.3.1850"},
                                        {"Johann Friedrich", "Müller", "1850"},
                                        {"Anna Maria", "Schneider", "2.2.1855"},
                                        {"Anna Maria", "Schneider", "2.2.1855"},
                                        {"Karl", "Weber", ""}};
        for (const auto &n : names) {
            auto *p = new TPerson();
            p->SetGivenNames(QString::fromUtf8(n[0]));
            p->SetSurname(QString::fromUtf8(n[1]));
            p->SetSex(SexMale);
            p->SetBirthDate(QString::fromUtf8(n[2]));
            p->SetOccupation(QStringLiteral("Bauer"));
            AppendPersonToChain(p);
        }
    }
    void TearDown() override
    {
        if (folder.isEmpty())
            return;
        SwitchLanguage(QStringLiteral("German"));
        CloseFamilyData();
        SetAllData(nullptr);
    }
    void save(QWidget *window, const QString &name)
    {
        TranslateFormWith(TLangFilePair(language), window);
        window->show();
        QApplication::processEvents();
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    TAllData db;
    QString folder;
    QString language;
};

TEST_F(MergeScreenshots, PairWindowReportAndTwoPersonChoice)
{
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QLatin1String(language));
        this->language = QLatin1String(language);
        const QString suffix = QLatin1String(language);
        TVerschmelzlisteForm pairs;
        FindDuplicatePairs(pairs.Pairs);
        pairs.ShowPairs();
        save(&pairs, QStringLiteral("pairs-") + suffix);

        TVerschmelzerForm report;
        TDuplicateMergeReport lists = CollectDuplicateMergeReport();
        lists.Merged = {QStringLiteral("Müller, Johann Friedrich [1]")};
        lists.StillToCheck = {QStringLiteral("Müller, Johann Friedrich"),
                              QStringLiteral(" - Geburt: 12.3.1850 ; 1850")};
        lists.StillToCheckPersons = 1;
        lists.BackupFile = QStringLiteral("/home/anna/Familie/mueller.001.bak");
        report.Fill(lists);
        for (int tab = 0; tab < 3; ++tab) {
            report.show();
            report.PageControl1->setCurrentIndex(tab);
            save(&report, QStringLiteral("report-%1-").arg(tab) + suffix);
        }

        // The "..." buttons show when the program's person choice is there.
        ChoosePersonHook() = [](const QString &, const QString &) -> TPerson * { return nullptr; };
        TGVAuswahlForm choice;
        choice.setWindowTitle(GetLangText("SelectSamePersons"));
        save(&choice, QStringLiteral("choice-") + suffix);
        ChoosePersonHook() = nullptr;
    }
}

} // namespace
