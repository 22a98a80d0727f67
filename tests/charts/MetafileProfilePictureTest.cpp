// The options dialog of the real main window shows default profile pictures that are
// metafiles (EMF and WMF) in their boxes.
#include "charts/MyPicture.h"
#include "MedallionPicture.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "platform/EmfPaintDevice.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{


bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(MetafileProfilePicture, OptionsShowEmfAndWmfProfilePictures)
{
    QTemporaryDir dir;
    const QString emf = dir.filePath(QStringLiteral("man.emf")),
                  wmf = dir.filePath(QStringLiteral("woman.wmf"));
    ASSERT_TRUE(Write(emf, MedallionPicture(QColor(200, 220, 255)).toEmf()));
    ASSERT_TRUE(Write(wmf, MedallionPicture(QColor(255, 215, 225)).toWmf()));
    // Whatever happens below, the main window's links, the settings and the language go back,
    // so that no later test of this process meets them.
    struct TRestore {
        TSettings settings = Settings();
        QString language = LoadedConstantsLanguage();
        ~TRestore()
        {
            ResetFamilyFileFormats();
            ResetFamilyDataLinks();
            SetOpenFamilyFileName(QString());
            Settings() = settings;
            SwitchLanguage(language.isEmpty() ? QStringLiteral("German") : language);
        }
    } restore;
    // No welcome page and no last family reopened at start-up (an earlier test may have read a
    // file that is gone now); a message box would be answered and counted, never left open.
    Settings().Allgemein.ShowWelcomePage = false;
    Settings().Allgemein.OpenLastUsed = false;
    TScriptedMessageBoxes boxes;
    InstallChartPictureLoader();
    QStringList titles;
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        TMainForm mainForm;
        // The main window's start-up step, queued when it is first shown, switches to the
        // language of the settings file, retranslating every open window; the user's switch
        // comes after it.
        SetMainFormShown(false);
        mainForm.show();
        for (int i = 0; i < 200 && !MainFormShown(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(MainFormShown());
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        // The main window has read the settings; the chosen pictures are metafiles.
        Settings().Tafel.MaleProfileFile = emf;
        Settings().Tafel.FemaleProfileFile = wmf;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TOptionenForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            seen = true;
            form->ShowPage(int(TOptionenPage::Bilder));
            titles << form->windowTitle();
            for (const char *shown : {"ImageM", "ImageW"}) {
                auto *box = form->findChild<QWidget *>(QLatin1String(shown));
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->isVisibleTo(form)) << shown;
            }
            for (const char *hidden : {"NoFileTextM", "NoFileTextW"}) {
                auto *text = form->findChild<QLabel *>(QLatin1String(hidden));
                ASSERT_NE(text, nullptr);
                EXPECT_FALSE(text->isVisibleTo(form)) << hidden;
            }
            form->reject();
        });
        auto *action = mainForm.findChild<QAction *>(QStringLiteral("Optionen1"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(seen) << "the options dialog was not shown";
    }
    ASSERT_EQ(titles.size(), 2);
    EXPECT_NE(titles[0], titles[1]) << "the dialog shows the texts of the language switched to";
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
}
