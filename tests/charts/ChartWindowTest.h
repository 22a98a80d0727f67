// The real main window with the person editor and the chart commands installed, for tests
// that make charts through Erstellen > Tafel: the window is built by StartWindow (after a
// test's own installs) and everything is put back by TearDown.
#pragma once

#include "charts/ChartPreview.h"
#include "charts/Posters.h"
#include "charts/TafelDruckForm.h"
#include "common/ModalWindows.h"
#include "editor/PersSuche3Form.h"
#include "editor/EditorCommands.h"
#include "fileformats/GedcomImport.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFileState.h"
#include "mainwindow/ProgramFamily.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

/// The poster kinds of Erstellen > Tafel, each with the name its pictures are saved under.
struct TMenuPosterKind {
    int kind;
    const char *name;
};
inline constexpr TMenuPosterKind MenuPosterKinds[] = {{PosterKind::Ancestors, "ancestors"},
                                                      {PosterKind::Descendants, "descendants"},
                                                      {PosterKind::Hourglass, "hourglass"},
                                                      {PosterKind::Kinship, "kinship"}};

class ChartWindowTest : public ::testing::Test
{
protected:
    /// Installs the quiet program, the editor and the chart commands and shows the window.
    void StartWindow(int width, int height)
    {
        saved = Settings();
        InstallQuietProgram();
        InstallEditor();
        InstallChartCommands();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->resize(width, height);
        form->show();
        form->FormShow();
        form->TippTimer->stop();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        SetFamilyDataChanged(false);
        // The window stores the settings in the settings file when it closes and the next
        // window reads them: what a test changed must not reach the tests after it.
        Settings() = saved;
        form.reset();
        CloseFamilyData(CurrentFamily());
        ChartPreviewHooks() = {};
        ClearWindowCommands();
        ReleaseEditor();
        ReleaseQuietProgram();
        // The import windows stay behind the reader otherwise; later tests read without them.
        GedcomImportHooks() = {};
        Settings() = saved;
    }
    /// The enabled Erstellen > Tafel entry of a chart kind; null when there is none.
    QAction *chartMenuEntry(int kind) const
    {
        QMenu *charts = form->Item("Tafel1")->menu();
        if (!charts)
            return nullptr;
        for (QAction *a : charts->actions())
            if (ChartDialog().PageTag(a->data().toInt() - 1) == kind)
                return a->isEnabled() ? a : nullptr;
        return nullptr;
    }
    /// Erstellen > Tafel > the entry of a poster kind, through the dialog (set up by prepare)
    /// and, where the kind asks, the person choice (its preselected person).
    void makePoster(int kind, const std::function<void(TTafelDruckForm *)> &prepare = {})
    {
        QAction *entry = chartMenuEntry(kind);
        ASSERT_TRUE(entry) << "no enabled chart entry of kind " << kind;
        bool dialogSeen = false;
        wzhtest::WhenShown<TTafelDruckForm>([&](TTafelDruckForm *d) {
            dialogSeen = true;
            EXPECT_EQ(d->ActiveChartKind(), kind);
            if (prepare)
                prepare(d);
            if (kind != PosterKind::Kinship)
                wzhtest::WhenShown<TPersSuche3Form>([](TPersSuche3Form *c) { c->OKClick(); });
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        entry->trigger();
        EXPECT_TRUE(dialogSeen);
    }
    QAction *posterAction(const char *name) const
    {
        return MainChartPreview()->PosterToolBar->findChild<QAction *>(QString::fromLatin1(name));
    }
    /// "Speichern" > SVG-Datei with the save dialog's row of the SVG whose pictures lie in files
    /// beside it, saved as `path`.
    void saveSvgWithPictureFiles(const QString &path)
    {
        TScriptedFileDialogs dialogs;
        const QString description = GetLangText("SvgFilesFilter").section(u'|', 0, 0);
        SetFileDialogHandler([path, description](QFileDialog &dialog) {
            for (const QString &filter : dialog.nameFilters())
                if (filter.startsWith(description))
                    dialog.selectNameFilter(filter);
            return path;
        });
        QMenu *menu = posterAction("TBPPExport2")->menu();
        emit menu->aboutToShow();
        menu->findChild<QAction *>(QStringLiteral("SVGItem"))->trigger();
    }

    TSettings saved;
    std::unique_ptr<TMainForm> form;
};
