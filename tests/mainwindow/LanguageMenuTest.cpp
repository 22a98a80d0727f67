// The main window's language menu as the program builds it at its first showing, from a
// folder of language files that holds one of the bad input.
#include "common/BadInputFiles.h"
#include "common/TestSupport.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A file whose LangName is a byte-order mark alone shows under its title, as one without a
// LangName does; the shipped languages keep their names.
TEST(LanguageMenu, ACaptionOfAByteOrderMarkAloneGivesTheFileTitle)
{
    const QString bad = wzhtest::badInputFile("language_caption_bom.lng");
    if (bad.isEmpty() || wzhtest::sourceDir().isEmpty())
        GTEST_SKIP() << "the bad input or the shipped language files are not there";
    QTemporaryDir folder;
    for (const char *language : {"German", "English"}) {
        const QString name = QString::fromLatin1(language) + QStringLiteral(".lng");
        ASSERT_TRUE(QFile::copy(wzhtest::sourceDir() + QStringLiteral("/data/") + name, folder.filePath(name)));
    }
    ASSERT_TRUE(QFile::copy(bad, folder.filePath(QStringLiteral("language_caption_bom.lng"))));
    SetLangFileFolder(folder.path());
    InstallQuietProgram();
    QStringList captions;
    {
        std::unique_ptr<TMainForm> form = ShowQuietMainForm();
        for (QAction *item : form->Menu("Sprache")->actions())
            captions << item->text().remove(u'&');
    }
    ReleaseQuietProgram();
    SetLangFileFolder(QString());
    captions.sort();
    EXPECT_EQ(captions.join(u'|').toStdString(), "Deutsch|English|language_caption_bom");
}
