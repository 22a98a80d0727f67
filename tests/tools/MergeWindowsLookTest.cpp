// The texts of the merge windows in both languages: every control the language files name is
// there, and both files name the same ones.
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

// Looks up each key of a window's section as the object name of one of its children, at any depth,
// so a renamed control or a stray key fails here. The section is found by the window's own object
// name.
TEST(MergeWindowTexts, LanguageFilesNameTheControlsOfEachWindow)
{
    TVerschmelzlisteForm pairs;
    TVerschmelzerForm report;
    TGVAuswahlForm choice;
    for (QWidget *form :
         {static_cast<QWidget *>(&pairs), static_cast<QWidget *>(&report), static_cast<QWidget *>(&choice)}) {
        // Index 0 holds the German keys and 1 the English ones, in the order of the loop below.
        QSet<QByteArray> keysOf[2];
        int n = 0;
        for (const char *language : {"German", "English"}) {
            const TIniFile file(GetLangFilePath(QLatin1String(language)), IniReadMode::LanguageFile);
            for (const QByteArray &key : file.ReadSection(form->objectName().toUtf8())) {
                keysOf[n].insert(key);
                // This key names no child object, so it is left out of the lookup but still
                // compared between the languages.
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
    // Applies the English file to a real window and samples two texts, the third tab (index 2) and
    // a button.
    TranslateFormWith(TLangFilePair(QStringLiteral("English")), &report);
    EXPECT_EQ(report.PageControl1->tabText(2), QStringLiteral("still to check"));
    EXPECT_EQ(report.Pruefen->text(), QStringLiteral("Check..."));
}

} // namespace
