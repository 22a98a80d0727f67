/*
 * Shows a start window whose buttons open a recent, new, sample or other family file, or call up
 * help and web pages. The constructor builds the widgets once and connects them, largely to the
 * main form's own handlers. FormShow refills the lists and decides which rows are visible at each
 * showing, so the click handlers work on what it last loaded. The check box travels the other way
 * too: it is loaded from the settings on showing and written back by both ways of closing,
 * closeEvent and done.
 */
#include "mainwindow/WillkommenForm.h"

#include "foundation/TextFormat.h"
#include "mainwindow/WindowCommands.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "foundation/ui/Splash.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The icon comes from the parent's style, so the parent must not be null. The object name is set
// apart from the caption, which is display text only.
QPushButton *flatButton(const QString &name, const QString &caption, QStyle::StandardPixmap icon,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px;"));
    return button;
}

QFrame *bevel(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// Without a parent the main form becomes the owner. The main form itself must not be null, because
// FormShow and the click handlers use it without a check.
TWillkommenForm::TWillkommenForm(TMainForm *mainForm, QWidget *parent)
    : TTntForm(parent ? parent : mainForm), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("WillkommenForm"));
    setWindowTitle(QStringLiteral("Willkommen"));
    SetHelpContext(487);
    setModal(false);

    auto *layout = new QHBoxLayout(this);
    _Image = new QLabel(this);
    _Image->setObjectName(QStringLiteral("_Image"));
    // A strip of the start picture with the tree in its middle (the trunk stands at
    // 130 of the picture's 480 pixels).
    const QPixmap start = TSplashForm::StartPicture(true).scaledToHeight(360, Qt::SmoothTransformation);
    // Centres a strip 160 pixels wide on the trunk. If the scaled picture is 640 wide, the trunk
    // is at 640 * 130 / 480 = 173 and the strip starts at 93. The clamp keeps the strip inside the
    // picture; the inner max keeps the upper bound from falling below 0 when the picture is
    // narrower than 160, since std::clamp needs ordered bounds.
    const int stripLeft = std::clamp(start.width() * 130 / 480 - 80, 0, std::max(0, start.width() - 160));
    _Image->setPixmap(start.copy(stripLeft, 0, 160, 360));
    _Image->setScaledContents(true);
    _Image->setFixedWidth(160);
    layout->addWidget(_Image);

    auto *right = new QVBoxLayout;
    _MainPanel = new QFrame(this);
    _MainPanel->setObjectName(QStringLiteral("MainPanel"));
    _MainPanel->setFrameShape(QFrame::Box);
    _MainPanel->setAutoFillBackground(true);
    auto *panel = new QVBoxLayout(_MainPanel);
    panel->setSpacing(2);

    auto *lastRow = new QHBoxLayout;
    WurzelbuchLast = flatButton(QStringLiteral("WurzelbuchLast"), QStringLiteral("letzte Datei öffnen"),
                                QStyle::SP_DialogOpenButton, _MainPanel);
    // Stays empty here; FormShow fills it, as it does the list of samples further down.
    WurzelbuchLastList = new QComboBox(_MainPanel);
    WurzelbuchLastList->setObjectName(QStringLiteral("_WurzelbuchLastList"));
    lastRow->addWidget(WurzelbuchLast, 1);
    lastRow->addWidget(WurzelbuchLastList, 1);
    panel->addLayout(lastRow);
    WurzelbuchNew = flatButton(QStringLiteral("WurzelbuchNew"), QStringLiteral("eine neue Familie anlegen"),
                               QStyle::SP_FileIcon, _MainPanel);
    panel->addWidget(WurzelbuchNew);
    WurzelbuchWzh = flatButton(QStringLiteral("WurzelbuchWzh"), QStringLiteral("Wurzelbuch öffnen"),
                               QStyle::SP_DirOpenIcon, _MainPanel);
    panel->addWidget(WurzelbuchWzh);
    WurzelbuchGed = flatButton(QStringLiteral("WurzelbuchGed"),
                               QStringLiteral("GEDCOM-Datei öffnen (z.B. aus anderem Programm)"),
                               QStyle::SP_FileDialogStart, _MainPanel);
    panel->addWidget(WurzelbuchGed);
    auto *sampleRow = new QHBoxLayout;
    AhnenSamples = flatButton(QStringLiteral("AhnenSamples"), QStringLiteral("Beispiel-Datei öffnen"),
                              QStyle::SP_FileDialogContentsView, _MainPanel);
    AhnenSamplesList = new QComboBox(_MainPanel);
    AhnenSamplesList->setObjectName(QStringLiteral("_AhnenSamplesList"));
    sampleRow->addWidget(AhnenSamples, 1);
    sampleRow->addWidget(AhnenSamplesList, 1);
    panel->addLayout(sampleRow);
    WurzelbuchSearch =
        flatButton(QStringLiteral("WurzelbuchSearch"), QStringLiteral("Wurzelbücher auf dem Rechner suchen"),
                   QStyle::SP_FileDialogDetailedView, _MainPanel);
    // The data-file finder is the File menu's "Suchen..." command.
    WurzelbuchSearch->setEnabled(FindWindowCommand(QStringLiteral("DateiSuchen")) != nullptr);
    panel->addWidget(WurzelbuchSearch);
    Bevel2 = bevel(QStringLiteral("Bevel2"), _MainPanel);
    panel->addWidget(Bevel2);
    HilfeTippsZurEingabe = flatButton(
        QStringLiteral("HilfeTippsZurEingabe"),
        QStringLiteral("Hilfethema \"Wie sollte man mit der Eingabe der Familiendaten beginnen?\""),
        QStyle::SP_MessageBoxQuestion, _MainPanel);
    panel->addWidget(HilfeTippsZurEingabe);
    Hilfe = flatButton(QStringLiteral("Hilfe"), QStringLiteral("Programmhilfe aufrufen"),
                       QStyle::SP_DialogHelpButton, _MainPanel);
    panel->addWidget(Hilfe);
    Bevel1 = bevel(QStringLiteral("Bevel1"), _MainPanel);
    panel->addWidget(Bevel1);
    WurzelhainWebseite =
        flatButton(QStringLiteral("WurzelhainWebseite"), QStringLiteral("Wurzelhain-Webseite aufrufen"),
                   QStyle::SP_DriveNetIcon, _MainPanel);
    panel->addWidget(WurzelhainWebseite);
    WurzelhainportalWebseite = flatButton(QStringLiteral("WurzelhainportalWebseite"),
                                          QStringLiteral("Wurzelhain-Support-Webseite aufrufen"),
                                          QStyle::SP_DriveNetIcon, _MainPanel);
    panel->addWidget(WurzelhainportalWebseite);
    panel->addStretch(1);
    right->addWidget(_MainPanel, 1);

    auto *bottom = new QHBoxLayout;
    ShowOnProgramStart = new QCheckBox(QStringLiteral("immer beim Programmstart anzeigen"), this);
    ShowOnProgramStart->setObjectName(QStringLiteral("ShowOnProgramStart"));
    bottom->addWidget(ShowOnProgramStart, 1);
    CloseButton = new QPushButton(QStringLiteral("&Schließen"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Enter presses this button unless another button that takes Enter has the focus.
    CloseButton->setDefault(true);
    bottom->addWidget(CloseButton);
    bottom->addWidget(HelpButton());
    right->addLayout(bottom);
    layout->addLayout(right, 1);
    resize(620, 400);

    // reject() ends in done(), which stores the check box; no close event is sent on this way.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(WurzelbuchLast, &QPushButton::clicked, this, &TWillkommenForm::WurzelbuchLastClick);
    // The window is closed before the main form starts a new family, so the check box is already
    // stored by then.
    connect(WurzelbuchNew, &QPushButton::clicked, this, [this] {
        close();
        m_mainForm->DateiNeuClick();
    });
    // This button and the GEDCOM one share a handler and differ only in the menu item they pass.
    // Neither closes this window itself.
    connect(WurzelbuchWzh, &QPushButton::clicked, this,
            [this] { m_mainForm->DateiffnenClick(m_mainForm->Item("Wurzelbuch1")); });
    connect(WurzelbuchGed, &QPushButton::clicked, this,
            [this] { m_mainForm->DateiffnenClick(m_mainForm->Item("GEDCOMDatei1")); });
    connect(WurzelbuchSearch, &QPushButton::clicked, this, [this] {
        close();
        // The command is looked up again at the click and may be null, so the window can close
        // without a search starting.
        if (QAction *finder = m_mainForm->Item("DateiSuchen"))
            finder->trigger();
    });
    connect(AhnenSamples, &QPushButton::clicked, this, &TWillkommenForm::AhnenSamplesClick);
    // These four buttons are connected straight to the main form, so the click does not pass
    // through this window and no code here closes it.
    connect(HilfeTippsZurEingabe, &QPushButton::clicked, m_mainForm, &TMainForm::TippszurEingabeClick);
    connect(Hilfe, &QPushButton::clicked, m_mainForm, &TMainForm::MenuItemInhaltClick);
    connect(WurzelhainWebseite, &QPushButton::clicked, m_mainForm, &TMainForm::WurzelhainHomepageClick);
    connect(WurzelhainportalWebseite, &QPushButton::clicked, m_mainForm,
            &TMainForm::WurzelhainSupportHomepageClick);
    PrepareForm(this);
}

// Portable mode takes the program's folder even when a family folder is set. Otherwise the set
// family folder counts, and the default user folder stands in when that setting is empty.
QString TWillkommenForm::SampleFolder()
{
    if (IsPortableMode())
        return GetProgramFilePath(QString());
    return Settings().Dateien.Familien.isEmpty() ? GetDefaultUserFolder() : Settings().Dateien.Familien;
}

QString TWillkommenForm::SampleMask()
{
    // The comparison uses the id returned by MakeDefaultLangId, not the current one directly. All
    // languages that do not map to 1031 get the Demo files.
    return MakeDefaultLangId(CurrentLangId()) == 1031 ? QStringLiteral("Beispiel*.wzh")
                                                      : QStringLiteral("Demo*.wzh");
}

// In high contrast the panel takes the window's button colour and the text colours are left alone.
// Otherwise the background is fixed to white, so the text must be fixed to black as well: the
// light text of a dark colour scheme would be unreadable on it. FormShow calls this each time, so
// a changed scheme is picked up at the next showing.
void TWillkommenForm::ApplyPanelColour()
{
    QPalette palette = _MainPanel->palette();
    palette.setColor(QPalette::Window,
                     IsHighContrast() ? QWidget::palette().color(QPalette::Button) : Qt::white);
    if (!IsHighContrast()) {
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
    }
    _MainPanel->setPalette(palette);
}

void TWillkommenForm::FormShow()
{
    ApplyPanelColour();
    // Recent files of the main window.
    m_recentPaths.clear();
    WurzelbuchLastList->clear();
    const TRecentFiles &recent = m_mainForm->RecentFiles();
    // Path and shown name are added in the same step, because WurzelbuchLastClick uses the list's
    // row as the index into m_recentPaths. Sorting or filtering one of them alone would open the
    // wrong file.
    for (int i = 0; i < recent.Entries().size(); ++i) {
        m_recentPaths.append(recent.FullPath(i));
        WurzelbuchLastList->addItem(recent.ShownName(i));
    }
    // The newest choice of row is not kept: each showing starts at the first entry, or at -1 when
    // there is none.
    WurzelbuchLastList->setCurrentIndex(m_recentPaths.isEmpty() ? -1 : 0);
    WurzelbuchLast->setVisible(!m_recentPaths.isEmpty());
    WurzelbuchLastList->setVisible(!m_recentPaths.isEmpty());

    // Sample files of the language.
    AhnenSamplesList->clear();
    QStringList samples;
    // The entries serve as file names later: AhnenSamplesClick joins the chosen text to a folder
    // again.
    ListFilesByMask(samples, CombinePath(SampleFolder(), SampleMask()));
    SortForUser(samples);
    AhnenSamplesList->addItems(samples);
    AhnenSamplesList->setCurrentIndex(samples.isEmpty() ? -1 : 0);
    AhnenSamplesList->setVisible(!samples.isEmpty());
    AhnenSamples->setVisible(!samples.isEmpty());

    ShowOnProgramStart->setChecked(Settings().Allgemein.ShowWelcomePage);
    const bool help = HasHelpFile();
    Hilfe->setVisible(help);
    HilfeTippsZurEingabe->setVisible(help);
    // Bevel2 stands above the help buttons and Bevel1 below them; with the buttons hidden, the two
    // lines would otherwise lie next to each other.
    Bevel2->setVisible(help);
}

// The lists are filled before the base class handles the event, and centring comes after it. The
// focus goes to the Close button last, so that no file button has it at the start.
void TWillkommenForm::showEvent(QShowEvent *event)
{
    FormShow();
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    CloseButton->setFocus();
}

// Changes only the settings object in memory; nothing is written to a file here.
void TWillkommenForm::StoreShowOnStart()
{
    Settings().Allgemein.ShowWelcomePage = ShowOnProgramStart->isChecked();
}

// Needed beside done(): QDialog turns a close event into reject() only while the window is
// visible. The two open handlers call hide() first, so their close() stores the check box here.
void TWillkommenForm::closeEvent(QCloseEvent *event)
{
    StoreShowOnStart();
    TTntForm::closeEvent(event);
}

// Covers Escape and the Close button, which reach done() without a close event. When a visible
// window is closed both overrides may run, which merely stores the same value twice.
void TWillkommenForm::done(int result)
{
    StoreShowOnStart();
    TTntForm::done(result);
}

void TWillkommenForm::WurzelbuchLastClick()
{
    const int index = WurzelbuchLastList->currentIndex();
    // An empty list has the index -1 and opens nothing, but the window still closes. The full path
    // comes from m_recentPaths, since the list holds only the shown names.
    if (index >= 0 && index < m_recentPaths.size()) {
        // Hiding takes the window off the screen before the file is opened; the close() at the end
        // still follows.
        hide();
        m_mainForm->OpenFileByName(m_recentPaths.at(index));
    }
    close();
}

void TWillkommenForm::AhnenSamplesClick()
{
    const QString name = AhnenSamplesList->currentText();
    // The current text is empty when no sample was found, and then only the close() is left to do.
    if (!name.isEmpty()) {
        hide();
        QString path = CombinePath(Settings().Dateien.Familien.isEmpty() ? GetDefaultUserFolder()
                                                                         : Settings().Dateien.Familien,
                                   name);
        // The family folder is tried first. Only in portable mode, and only if the file is not
        // there, does the program's folder take its place; otherwise the first path is passed on
        // even if no such file exists.
        if (!QFileInfo::exists(path) && IsPortableMode())
            path = GetProgramFilePath(name);
        m_mainForm->OpenFileByName(path);
    }
    close();
}
