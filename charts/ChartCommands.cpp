// The chart command of the main window, the chart preview panel with its tool bar and
// options, and the hooks through which the main window reaches them.
#include "charts/ChartPreview.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "charts/ChartSaving.h"
#include "charts/ChartZoom.h"
#include "charts/EmptyChartOffers.h"
#include "charts/FormatForm.h"
#include "charts/PairCharts.h"
#include "charts/PosterCommands.h"
#include "charts/PosterPrinting.h"
#include "charts/Posters.h"
#include "charts/TafelDruckForm.h"
#include "editor/PersSuche3Form.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageSwitchSteps.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/AuswahlPersonForm.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListPreview.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"
#include "reports/SavePopupMenu.h"

namespace
{
// Set when AttachToMainForm builds the panel and reset by the panel's destroyed signal. Menu
// entries and hooks outlive the panel, so they look it up here at the moment of use and do nothing
// while it is null.
TChartPreview *g_preview = nullptr;

/// The common-ancestor and relationship charts start from two persons.
bool isPairKind(int kind)
{
    // 4 is the common-ancestor chart and 5 the relationship chart; lineOptions and
    // CreateChartForPreview branch on the same numbers.
    return kind == 4 || kind == 5;
}

/// The chart kinds that can be made so far.
bool kindBuilt(int kind)
{
    // This one test greys out menu entries, stops Erstellen2Click and guards
    // CreateChartForPreview. PageAncestors counts as built although the panel does not draw it:
    // Erstellen2Click sends it to ShowAncestorPages. A new kind must be added here and in the
    // branches of those methods.
    return kind == 6 || kind == 7 || kind == 9 || isPairKind(kind) || IsPosterKind(kind) ||
           kind == PosterKind::PageAncestors;
}

// Copies the dialog's widgets into a plain value. It is read again for each build, so a rebuilt
// chart follows the dialog's present state.
TChartLook lookOf(const TTafelDruckForm &d)
{
    TChartLook look;
    look.FrameFont = d.FrameFont->text();
    look.HeaderFont = d.HeaderFont->text();
    look.HeaderColor = d.HeaderColor;
    look.NurErsterVorname = d.NurErsterVorname->isChecked();
    look.OrtstexteKuerzen = d.OrtstexteKuerzen->isChecked();
    look.NurJahreszahlen = d.NurJahreszahlen->isChecked();
    look.AlternativKirchdatum = d.AlternativKirchdatum->isChecked();
    look.UnbekanntesDatum = d.UnbekanntesDatum->isChecked();
    look.TitelInklusive = d.TitelInklusive->isChecked();
    look.GeburtsnameZuerst = d.GeburtsnameZuerst->isChecked();
    return look;
}

// Each line chart kind has its own controls on the dialog, and the kind picks which set is read. A
// poster kind also passes through here and reads the set of kind 9, but the result is not handed
// to CreatePosterForPreview.
TLineChartOptions lineOptions(const TTafelDruckForm &d, int kind)
{
    TLineChartOptions o;
    o.FrameWidthMm = d.RahmenBreite->value();
    if (isPairKind(kind)) {
        o.StartPos = (kind == 4 ? d.StartPosGV : d.StartPosVerwandt)->currentIndex();
        // Kind 5 has no sibling box read here, so AllSiblings is false for it whatever the box of
        // kind 4 says.
        o.AllSiblings = kind == 4 && d.GVAlleGeschwistercb->isChecked();
        o.BothParents = (kind == 4 ? d.GVAlleElterncb : d.VAlleElterncb)->isChecked();
        return o;
    }
    // Kind 6 reads the VS controls, 7 the MS controls and everything else the AV controls; the two
    // check boxes below are chosen by the same rule.
    QComboBox *position = kind == 6 ? d.StartPosVS : kind == 7 ? d.StartPosMS : d.StartPosAV;
    o.StartPos = position->currentIndex();
    o.AllSiblings = (kind == 6   ? d.VSAlleGeschwistercb
                     : kind == 7 ? d.MSAlleGeschwistercb
                                 : d.AVAlleGeschwistercb)
                        ->isChecked();
    o.BothParents = (kind == 6   ? d.VSAlleElterncb
                     : kind == 7 ? d.MSAlleElterncb
                                 : d.AVAlleElterncb)
                        ->isChecked();
    o.FrameWidthMm = d.RahmenBreite->value();
    return o;
}

// Runs when the panel is attached and again after a language switch. The QMenu is created once and
// kept on the action, and the later runs fill that same menu.
void rebuildMenu(TMainForm &form)
{
    QAction *item = form.Item("Tafel1");
    if (!item)
        return;
    QMenu *menu = item->menu();
    if (!menu) {
        menu = new QMenu(&form);
        menu->setObjectName(QStringLiteral("_Tafel1Menu"));
        item->setMenu(menu);
    }
    ChartDialog().BuildChartMenu(menu);
    for (QAction *entry : menu->actions()) {
        // The tag is the dialog page counted from 1, because 0 means "no particular page" to
        // Erstellen2Click. Tag 3 thus asks for PageTag(2) here and later sets LastChartPageIndex
        // to 2.
        const int tag = entry->data().toInt();
        const bool built = kindBuilt(ChartDialog().PageTag(tag - 1));
        // Kinds that cannot be made stay visible but grey, and get no connection.
        entry->setEnabled(built);
        if (built)
            QObject::connect(entry, &QAction::triggered, &form, [tag] {
                if (g_preview)
                    g_preview->Erstellen2Click(tag);
            });
    }
}
} // namespace

// Null before a main window is attached and after its panel is gone, so callers must test the
// result.
TChartPreview *MainChartPreview()
{
    return g_preview;
}

// Builds the panel inside the central widget and the tool bar on the main window; both stay hidden
// until ShowChartPreview has a chart. The order matters: buttons are later found by object name,
// so they must exist before the connections at the end, and releaseViews, Refresh and
// syncOptionsMenu rely on those names too.
TChartPreview::TChartPreview(TMainForm &form) : QWidget(form.centralWidget()), m_form(form)
{
    setObjectName(QStringLiteral("PaintPreviewPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    View = new TChartPreviewView(this);
    layout->addWidget(View);
    form.centralWidget()->layout()->addWidget(this);
    hide();

    PosterToolBar = new QToolBar(&form);
    PosterToolBar->setObjectName(QStringLiteral("PosterToolBar"));
    PosterToolBar->setMovable(false);
    PosterToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *print = addButton("TBPPPrint2", "Drucken", "Drucken");
    QAction *setup = addButton("TBPrintOptionen2", "Einrichten", "Druckereinrichtung");
    QAction *format = addButton("TBPPFormat", "Format", "Ausgabeformat");
    QAction *options = addButton("TBPPOptionen", "Optionen", "Optionen");
    QAction *save = addButton("TBPPExport2", "Speichern", "Speichern");
    save->setMenu(SavePopupMenuOf(form));
    // Triggering the action by itself opens nothing, so the handler opens the menu of the button
    // that the tool bar made for it.
    connect(save, &QAction::triggered, this, [this, save] {
        if (auto *button = qobject_cast<QToolButton *>(PosterToolBar->widgetForAction(save)))
            button->showMenu();
    });
    connect(print, &QAction::triggered, this, [] { PrintChartPoster(); });
    connect(format, &QAction::triggered, this, &TChartPreview::PPFormatClick);
    connect(setup, &QAction::triggered, this, &TChartPreview::TBPrintOptionen2Click);
    PosterToolBar->addSeparator();
    // The four view buttons are checkable but form no action group; releaseViews keeps at most one
    // of them pressed, and none after a free zoom.
    for (auto [name, caption] :
         {std::pair{"TBPPView4", "Originalgröße"}, std::pair{"TBPPView5", "Ganze Seite"},
          std::pair{"TBPPView6", "Fensterbreite"}, std::pair{"TBPPView7", "Fensterhöhe"}})
        addButton(name, caption, caption)->setCheckable(true);
    PosterToolBar->addSeparator();
    // The zoom steps show arrows only, with their (translated) text as the tool tip, so the bar
    // fits a window of 1,100 pixels in the longer German captions too.
    const std::pair<QAction *, QStyle::StandardPixmap> steps[] = {
        {addButton("TBSmaller2", "Kleiner", ""), QStyle::SP_ArrowDown},
        {addButton("TBBigger2", "Größer", ""), QStyle::SP_ArrowUp}};
    for (const auto &[step, arrow] : steps) {
        step->setIcon(style()->standardIcon(arrow));
        if (auto *button = qobject_cast<QToolButton *>(PosterToolBar->widgetForAction(step)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    addButton("TBPercent2", "Prozent", "Prozent");
    ZoomList = new QComboBox(PosterToolBar);
    ZoomList->setObjectName(QStringLiteral("_TBZoomList2"));
    ZoomList->setEditable(true);
    // Without this, Enter on a typed zoom would add the text to the list.
    ZoomList->setInsertPolicy(QComboBox::NoInsert);
    for (const char *item : {"200%", "150%", "125%", "100%", "75%", "50%", "35%", "25%", "10%", "5%"})
        ZoomList->addItem(QString::fromLatin1(item));
    ZoomList->setMinimumWidth(90);
    PosterToolBar->addWidget(ZoomList);
    PosterToolBar->addSeparator();
    addButton("TBPPClose2", "Schließen", "Schließen");
    form.addToolBar(Qt::TopToolBarArea, PosterToolBar);
    PosterToolBar->hide();
    buildOptionsMenu();

    // Finds the button by the name given to addButton. A misspelt name yields a null sender, for
    // which Qt merely logs a warning, and the button stays dead.
    auto on = [this](const char *name, void (TChartPreview::*slot)()) {
        connect(PosterToolBar->findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this,
                slot);
    };
    on("TBPPView4", &TChartPreview::PPView4Click);
    on("TBPPView5", &TChartPreview::PPView5Click);
    on("TBPPView6", &TChartPreview::PPView6Click);
    on("TBPPView7", &TChartPreview::TBPPView7Click);
    on("TBSmaller2", &TChartPreview::TBSmaller2Click);
    on("TBBigger2", &TChartPreview::TBBigger2Click);
    on("TBPercent2", &TChartPreview::TBPercent2Click);
    on("TBPPClose2", &TChartPreview::PPCloseClick);
    connect(options, &QAction::triggered, this, [this] { PaintBoxPopupMenu->popup(QCursor::pos()); });
    // The activated signal comes from a choice by the user, not from the setEditText call in
    // Refresh, so the two do not call each other in a circle. "75%" loses its sign and becomes 75.
    connect(ZoomList, &QComboBox::activated, this, [this](int index) {
        releaseViews();
        if (index >= 0)
            View->Zoom = ZoomList->itemText(index).remove(u'%').toFloat();
        Refresh();
    });
    connect(ZoomList->lineEdit(), &QLineEdit::returnPressed, this, &TChartPreview::ZoomList2Enter);
    // Both shortcuts belong to the panel, so Qt lets them act only while it is visible; the rest
    // of the main window can use the keys otherwise.
    auto *bigger = new QShortcut(QKeySequence(QStringLiteral("Ctrl++")), this);
    connect(bigger, &QShortcut::activated, this, &TChartPreview::TBBigger2Click);
    auto *smaller = new QShortcut(QKeySequence(QStringLiteral("Ctrl+-")), this);
    connect(smaller, &QShortcut::activated, this, &TChartPreview::TBSmaller2Click);
}

QAction *TChartPreview::addButton(const char *name, const char *caption, const char *hint)
{
    QAction *action = PosterToolBar->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    // When hint and caption are equal the tool tip is left unset, and Qt derives it from the text,
    // also after the caption changes. An empty hint, as the zoom steps pass, ends the same way,
    // since QAction falls back on its text.
    if (qstrcmp(hint, caption) != 0)
        action->setToolTip(QString::fromUtf8(hint));
    return action;
}

void TChartPreview::buildOptionsMenu()
{
    // The main window's own: the preview lies inside the navigator's panel, which the language
    // switch leaves alone, and the captions stand in the main window's texts.
    PaintBoxPopupMenu = new QMenu(&m_form);
    PaintBoxPopupMenu->setObjectName(QStringLiteral("PaintBoxPopupMenu"));
    struct TToggle {
        const char *name;
        const char *caption;
        // A pointer to the member lets one handler serve all the switches.
        bool TChartSettings::*setting;
    };
    const TToggle toggles[] = {
        {"BackgroundPicture", "Hintergrundbild", &TChartSettings::UseBackgroundPicture},
        {"BackgroundColor", "Hintergrundfarbe", &TChartSettings::UseBackgroundColor},
        {"Headline", "Tafelüberschrift", &TChartSettings::TafelUeberschrift},
        {"PersonsPictures", "Personenbilder", &TChartSettings::RahmenMitBilder},
        {"StandardPictures", "Standardbilder", &TChartSettings::UseDefaultPic},
        {"ShowFooter", "Fußzeile", &TChartSettings::Footer}};
    for (const TToggle &t : toggles) {
        QAction *action = PaintBoxPopupMenu->addAction(QString::fromUtf8(t.caption));
        action->setObjectName(QString::fromLatin1(t.name));
        action->setCheckable(true);
        const QString name = QString::fromLatin1(t.name);
        auto setting = t.setting;
        connect(action, &QAction::triggered, this, [this, name, setting] {
            TChartSettings &s = Settings().Tafel;
            // The setting is flipped itself, not copied from the action's check mark;
            // syncOptionsMenu afterwards sets the marks from the settings, which are what counts.
            s.*setting = !(s.*setting);
            // Picture and colour exclude each other: with the colour on, choosing the picture
            // leaves picture on and colour off. Both may be off, so switching one off does not
            // bring the other back.
            if (name == u"BackgroundPicture" && s.UseBackgroundPicture)
                s.UseBackgroundColor = false;
            if (name == u"BackgroundColor" && s.UseBackgroundColor)
                s.UseBackgroundPicture = false;
            // The menu is shared with the page-based chart. While that one is showing, its pages
            // are rebuilt and the panel's own chart is left alone.
            if (TListPreview *pages = shownChartPages()) {
                pages->RebuildShownPages();
                return;
            }
            // The rebuild keeps the zoom and does not fit it again. A headline or pictures can
            // change the chart's size, so a pressed fit button would no longer be true.
            if (name == u"Headline" || name == u"PersonsPictures")
                releaseViews();
            CreateChartForPreview(false);
            Refresh();
        });
    }
    PaintBoxPopupMenu->addSeparator();
    QAction *more = PaintBoxPopupMenu->addAction(QStringLiteral("weitere Optionen..."));
    more->setObjectName(QStringLiteral("MoreOptions"));
    connect(more, &QAction::triggered, this, [this] {
        TOptionenForm options(&m_form);
        options.StartPageIndex = options.PageIndexOf(QStringLiteral("DruckenTafeln"));
        if (options.exec() != QDialog::Accepted)
            return;
        // Unlike the switches above, this path goes through ShowChartPreview, so the chart is also
        // fitted to the whole page again.
        if (TListPreview *pages = shownChartPages())
            pages->RebuildShownPages();
        else
            ShowChartPreview(false);
    });
}

// Null unless the list preview exists, is showing and holds chart pages. The options handlers use
// the result to decide whether the pages or the panel must be rebuilt.
TListPreview *TChartPreview::shownChartPages() const
{
    TListPreview *pages = ListPreviewOf(m_form);
    return pages && pages->IsShowing() && pages->ShowsChartPages() ? pages : nullptr;
}

void TChartPreview::ShowPageChartOptions()
{
    // Must come before the footer entry is hidden, because it makes that entry visible again.
    syncOptionsMenu();
    // The page-based chart has no footer of its own: its pages carry the page numbers.
    PaintBoxPopupMenu->findChild<QAction *>(QStringLiteral("ShowFooter"))->setVisible(false);
    PaintBoxPopupMenu->popup(QCursor::pos());
}

// Brings the marks in line with the settings. setChecked does not emit triggered, so no switch
// handler runs and no chart is rebuilt from here.
void TChartPreview::syncOptionsMenu()
{
    const TChartSettings &s = Settings().Tafel;
    auto item = [this](const char *name) {
        return PaintBoxPopupMenu->findChild<QAction *>(QString::fromLatin1(name));
    };
    item("BackgroundPicture")->setChecked(s.UseBackgroundPicture);
    // Without a stored picture name there is nothing to switch on; DropPicture stores one.
    item("BackgroundPicture")->setEnabled(!s.BackgroundPictureName.isEmpty());
    item("BackgroundColor")->setChecked(s.UseBackgroundColor);
    item("Headline")->setChecked(s.TafelUeberschrift);
    item("PersonsPictures")->setChecked(s.RahmenMitBilder);
    item("StandardPictures")->setChecked(s.UseDefaultPic);
    // The entry keeps its mark while person pictures are off; it just cannot be changed then.
    item("StandardPictures")->setEnabled(s.RahmenMitBilder);
    item("ShowFooter")->setChecked(s.Footer);
    // Undoes the hiding done by ShowPageChartOptions, which uses the same menu.
    item("ShowFooter")->setVisible(true);
}

bool TChartPreview::IsShowing() const
{
    // isHidden reports an explicit hide, so the preview still counts as showing while the main
    // window itself is not visible.
    return isVisible() || (PosterToolBar && !PosterToolBar->isHidden());
}

// Presses the given view button and releases the other three; without an argument all four are
// released. Every way to set the zoom ends here, so a pressed button means that the zoom came from
// it.
void TChartPreview::releaseViews(QAction *pressed)
{
    for (const char *name : {"TBPPView4", "TBPPView5", "TBPPView6", "TBPPView7"}) {
        QAction *view = PosterToolBar->findChild<QAction *>(QString::fromLatin1(name));
        view->setChecked(view == pressed);
    }
}

// Brings scroll ranges, zoom buttons, status bar, zoom box and options menu in line with the view.
// It does not rebuild the chart; callers whose change affects the drawing run
// CreateChartForPreview first.
void TChartPreview::Refresh()
{
    View->UpdateRanges();
    View->viewport()->update();
    PosterToolBar->findChild<QAction *>(QStringLiteral("TBSmaller2"))
        ->setEnabled(View->Zoom > ChartZoomSteps.front());
    PosterToolBar->findChild<QAction *>(QStringLiteral("TBBigger2"))
        ->setEnabled(View->Zoom != ChartZoomSteps.back());
    const QLocale locale;
    // Whole zooms show no decimals, others one, and those below 1 show two: 75 gives "75%", 33.33
    // gives "33.3%" and 0.5 gives "0.50%", with the decimal sign of the locale.
    const bool whole = std::floor(View->Zoom) == View->Zoom;
    const int decimals = whole ? 0 : View->Zoom < 1 ? 2 : 1;
    const QString zoom = locale.toString(double(View->Zoom), 'f', decimals) + u'%';
    if (QLabel *panel = m_form.StatusPanel(4))
        panel->setText(zoom);
    // The box follows every zoom, unless the user is typing a value into it.
    QLineEdit *typed = ZoomList->lineEdit();
    // The modified flag tells typing from text set by the program, so a focused but untouched box
    // is still updated.
    if (!typed->hasFocus() || !typed->isModified()) {
        ZoomList->setEditText(zoom);
        typed->setModified(false);
    }
    syncOptionsMenu();
}

void TChartPreview::TBSmaller2Click()
{
    View->Zoom = ZoomStepDown(View->Zoom);
    releaseViews();
    Refresh();
}

void TChartPreview::TBBigger2Click()
{
    View->Zoom = ZoomStepUp(View->Zoom);
    releaseViews();
    Refresh();
}

void TChartPreview::TBPercent2Click()
{
    TPercentageForm form(&m_form);
    // The fraction is cut off: at a zoom of 33.7 the form opens with 33, and accepting it
    // unchanged sets 33.
    form.Value->setValue(int(View->Zoom));
    QWidget *button =
        PosterToolBar->widgetForAction(PosterToolBar->findChild<QAction *>(QStringLiteral("TBPercent2")));
    // Places the form just under the button, in screen coordinates.
    if (button)
        form.move(button->mapToGlobal(QPoint(14, button->height() + 4)));
    if (form.exec() != QDialog::Accepted)
        return;
    View->Zoom = float(form.Value->value());
    releaseViews();
    Refresh();
}

void TChartPreview::PPView4Click()
{
    View->Zoom = 100;
    releaseViews(PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPView4")));
    Refresh();
}

void TChartPreview::PPView5Click()
{
    // Nothing to fit for a chart of size 0.
    if (View->WidthUnits() <= 0 || View->HeightUnits() <= 0)
        return;
    const int frame = 4 * View->frameWidth();
    // Width and height are fitted separately, each against the view less its frame, and
    // WholePageZoom makes one zoom of the two. The view must already have its size on screen,
    // which is why ShowChartPreview shows the panel first.
    const double w = FitZoom(View->width() - frame, View->WidthUnits(), View->ScreenDpi());
    const double h = FitZoom(View->height() - frame, View->HeightUnits(), View->ScreenDpi());
    View->Zoom = float(WholePageZoom(w, h));
    releaseViews(PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPView5")));
    Refresh();
}

void TChartPreview::PPView6Click()
{
    if (View->WidthUnits() <= 0)
        return;
    View->Zoom = ClampZoom(float(FitZoom(View->width() - 30, View->WidthUnits(), View->ScreenDpi())));
    releaseViews(PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPView6")));
    Refresh();
}

void TChartPreview::TBPPView7Click()
{
    if (View->HeightUnits() <= 0)
        return;
    // Keeps the height of a horizontal scroll bar free, as a chart fitted by height may be wider
    // than the window.
    const int bar = View->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    View->Zoom = ClampZoom(float(FitZoom(View->height() - bar, View->HeightUnits(), View->ScreenDpi())));
    releaseViews(PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPView7")));
    Refresh();
}

// Accepts whole numbers with or without a percent sign: "80%" and "80" both give 80, while "33.5"
// is refused and the zoom stays.
void TChartPreview::ZoomList2Enter()
{
    QString text = ZoomList->currentText().trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    const int value = text.toInt(&ok);
    // Cleared before Refresh, which otherwise would take the focused box for one still being typed
    // in and leave the text as it is.
    ZoomList->lineEdit()->setModified(false);
    if (!ok) {
        Refresh(); // not a number: the box shows the zoom that stays
        return;
    }
    View->Zoom = ClampZoom(float(value));
    releaseViews();
    Refresh();
}

void TChartPreview::TBPrintOptionen2Click()
{
    // A poster's pages follow the printer's paper and orientation: the chart is made again.
    try {
        if (RunPrinterSetup())
            ShowChartPreview(false);
    } catch (const std::exception &error) {
        ShowAppMessage(QString::fromLocal8Bit(error.what()));
    }
}

// Needs a printer first; without one the format dialog does not open.
void TChartPreview::PPFormatClick()
{
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    TFormatForm dialog(&m_form);
    if (dialog.exec() == QDialog::Accepted)
        ShowChartPreview(false);
}

// Draws the chart for the stored persons with the dialog's present options and hands it to the
// view. It neither fits the zoom nor refreshes, so callers do that. False means that view and
// status bar were not updated. Here, first is true for newly chosen persons and false for a
// rebuild.
bool TChartPreview::CreateChartForPreview(bool first)
{
    TTafelDruckForm &d = ChartDialog();
    const int kind = d.ActiveChartKind();
    // Persons are chosen beforehand and kept between builds, so a changed option needs no new
    // choice. Pair kinds need both of them, and PageAncestors is not drawn in this panel.
    if (!StartPerson || !kindBuilt(kind) || kind == PosterKind::PageAncestors ||
        (isPairKind(kind) && !SecondPerson))
        return false;
    TChartWindowLink link;
    link.HidePreview = [this] { View->viewport()->update(); };
    link.ChoosePerson = ChooseOnePerson;
    // The builder works on the dialog's state and metafile, so the result is still there when this
    // local object is gone.
    TChartBuilder builder(d.State, d.ChartMetafile, lookOf(d), link);
    // The ancestor goes into the builder and is taken back after the build, so a rebuild starts
    // with the earlier choice. After an exception the old value stays.
    builder.ChosenAncestor = ChosenAncestor;
    int made = 0;
    try {
        const TLineChartOptions options = lineOptions(d, kind);
        if (kind == 4)
            made = builder.CreateCommonAncestorChart(StartPerson, SecondPerson, options, first);
        else if (kind == 5)
            made = builder.CreateRelationshipChart(StartPerson, SecondPerson, options, first);
        else if (IsPosterKind(kind))
            made = CreatePosterForPreview(builder, d, kind, StartPerson, first);
        else
            made = kind == 9 ? builder.CreateOldestAncestorChart(StartPerson, options, first)
                             : builder.CreateMainLineChart(StartPerson, kind == 6, options, first);
    } catch (const std::exception &) {
        ShowAppMessageBox(GetLangText("UnknownProblemCreatingTafel"), MB_OK);
        return false;
    }
    ChosenAncestor = builder.ChosenAncestor;
    if (!made)
        return false;
    const TReferenceDevice &device = GetReferenceDevice();
    const QRect frame = d.State.StartFrameRect;
    // At least 1, so that an empty chart does not lead to a division by zero below.
    const double w = std::max(d.State.MetafileWidth, 1), h = std::max(d.State.MetafileHeight, 1);
    // The start frame is passed as fractions of the chart, which hold at any zoom: x 300 in a
    // chart 1200 wide gives 0.25. An empty frame gives an empty area.
    View->SetStartArea(frame.isEmpty()
                           ? QRectF()
                           : QRectF(frame.x() / w, frame.y() / h, frame.width() / w, frame.height() / h));
    // Turns device dots into chart units, with separate resolutions across and down: 1200 dots at
    // 600 dpi are 2 inches, so twice ChartUnitsPerInch.
    View->SetChart(&d.ChartMetafile, int(double(d.State.MetafileWidth) * ChartUnitsPerInch / device.dpiX),
                   int(double(d.State.MetafileHeight) * ChartUnitsPerInch / device.dpiY));
    // Panels 1 to 3 show pages, persons and size; panel 4 belongs to the zoom and is written by
    // Refresh.
    for (int i = 1; i <= 3; ++i)
        if (QLabel *panel = m_form.StatusPanel(i))
            panel->setText(i == 1   ? builder.Status.Pages
                           : i == 2 ? builder.Status.Persons
                                    : builder.Status.Size);
    return true;
}

// Builds the chart and only then swaps the main window's menus, tool bar and navigator for the
// preview, so a failed build leaves the window as it was. PPCloseClick reverses the swap. It also
// serves for rebuilding while the preview is already open.
void TChartPreview::ShowChartPreview(bool first)
{
    // Zeroed so that the check after the build sees the size of this chart and not that of the one
    // before.
    ChartDialog().State.MetafileWidth = ChartDialog().State.MetafileHeight = 0;
    if (!CreateChartForPreview(first))
        return;
    m_form.SetMainMenusEnabled(false);
    m_form.MainToolBar->hide();
    PosterToolBar->show();
    m_form.NavigatorPanel->hide();
    show();
    PPView5Click();
    const TChartState &s = ChartDialog().State;
    // The builder reported success but left no size. If the offered fallback is taken, the chart
    // is built again and checked the same way; otherwise the preview closes.
    if (s.MetafileWidth == 0 && s.MetafileHeight == 0) {
        ShowAppMessageBox(GetLangText("ProblemCreatingTafel"), MB_OK | MB_ICONEXCLAMATION);
        if (OfferEmptyChartFallback(ChartDialog())) {
            ShowChartPreview(false);
            return;
        }
        PPCloseClick();
        return;
    }
    // Comes after the fit, because the scroll ranges depend on the zoom.
    View->ScrollToStart();
    Refresh();
    // A picture dropped on the window becomes the chart's background.
    m_form.setAcceptDrops(true);
}

// Shows a pair chart for two persons already known, skipping both the dialog and the choice of
// persons. Unknown pages, missing persons and other kinds are ignored.
void TChartPreview::ShowPairChart(int kind, TPerson *first, TPerson *second)
{
    TTafelDruckForm &d = ChartDialog();
    int page = -1;
    for (int i = 0; i < d.PageControl1->count(); ++i)
        if (d.PageTag(i) == kind)
            page = i;
    if (page < 0 || !first || !second || !isPairKind(kind))
        return;
    // The dialog's own OK step takes its options without showing it.
    d.LastChartPageIndex = page;
    d.FormShow();
    // Preset to Rejected so that the test below can tell whether OKClick really accepted the
    // options; a result from an earlier run would mislead it.
    d.setResult(QDialog::Rejected);
    d.OKClick();
    d.TntFormClose();
    if (d.result() != QDialog::Accepted)
        return;
    // Stored only after the options were accepted, so a refusal leaves the persons of the chart on
    // screen untouched.
    StartPerson = first;
    SecondPerson = second;
    ShowChartPreview(true);
}

void TChartPreview::PPCloseClick()
{
    hide();
    PosterToolBar->hide();
    m_form.MainToolBar->show();
    m_form.SetMainMenusEnabled(true);
    // Drops the drawing and its frame places, then takes the chart away from the view. The persons
    // stay stored.
    ChartDialog().ChartMetafile = TMetafile();
    ChartDialog().State.FramePlaces.clear();
    View->SetChart(nullptr, 0, 0);
    // Includes the zoom in panel 4. UpdateStatusBar comes afterwards, since clearing later would
    // wipe what it writes.
    for (int i = 1; i <= 4; ++i)
        if (QLabel *panel = m_form.StatusPanel(i))
            panel->clear();
    m_form.UpdateStatusBar();
    m_form.NavigatorPanel->setVisible(true);
}

// Makes the dropped picture the background and redraws at the same zoom. Files that are not
// pictures are ignored.
void TChartPreview::DropPicture(const QString &file)
{
    if (!IsPictureFile(file))
        return;
    TChartSettings &s = Settings().Tafel;
    s.BackgroundPictureName = file;
    s.UseBackgroundPicture = true;
    s.UseBackgroundColor = false;
    const QFileInfo info(file);
    // Placement settings may lie beside the picture under the same name: "wood.dark.jpg" looks for
    // "wood.dark.ini", as completeBaseName drops just the last suffix. Without that file the fixed
    // values below apply, so nothing carries over from the previous picture.
    const QString ini = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".ini");
    if (QFileInfo(ini).isFile()) {
        ReadChartBackgroundPlacement(ini, s.BackgroundPictureProportional, s.BackgroundPictureBehindChart,
                                     s.BackgroundPictureCutOff);
    } else {
        s.BackgroundPictureProportional = true;
        s.BackgroundPictureBehindChart = false;
        s.BackgroundPictureCutOff = true;
    }
    CreateChartForPreview(false);
    Refresh();
}

// Leads from the command through the options dialog and the choice of persons to the chart. A tag
// above 0 opens the dialog at that page, counted from 1; the general command passes 0 and leaves
// the page as it was.
void TChartPreview::Erstellen2Click(int tag)
{
    m_form.CloseStartupWindows();
    if (!ProgramPrintersAvailable()) {
        ShowAppMessageBox(GetLangText("NoPrinterFound"), MB_OK);
        return;
    }
    TTafelDruckForm &d = ChartDialog();
    if (tag > 0)
        d.LastChartPageIndex = tag - 1;
    if (d.exec() != QDialog::Accepted || !FamilyHasPersons())
        return;
    // Read after the dialog has closed, because the user may have turned to another page than the
    // tag named.
    const int kind = d.ActiveChartKind();
    if (!kindBuilt(kind))
        return;
    if (isPairKind(kind)) {
        TPerson *first = nullptr, *second = nullptr;
        // The hook may be unset, so it is tested before the call. It fills both persons; a false
        // result ends the command with the stored ones unchanged.
        if (!ChartPairChoiceHook() ||
            !ChartPairChoiceHook()(GetLangText(kind == 4 ? "CommonAncestor" : "Relationship"),
                                   kind == 4 ? 461 : 462, first, second))
            return;
        StartPerson = first;
        SecondPerson = second;
        ShowChartPreview(true);
        return;
    }
    // Without a central person the kinship chart falls through to the ordinary choice below.
    if (kind == PosterKind::Kinship && CurrentFamily().CurrentPerson) {
        // The complete kinship starts from the navigator's central person.
        StartPerson = CurrentFamily().CurrentPerson;
        ShowChartPreview(true);
        return;
    }
    // The descendant poster starts from the oldest person, the hourglass from its middle person,
    // every other kind from the youngest.
    TPersSuche3Form &choice = PersSuche3Form();
    const char *caption = nullptr;
    int mode = 1;
    switch (kind) {
    case PosterKind::PageAncestors:
        caption = "CreateAhnentafelPage";
        break;
    case PosterKind::Ancestors:
        caption = "CreateAhnentafelPoster";
        break;
    case PosterKind::Descendants:
        caption = "CreateStammtafelPoster", mode = 2;
        break;
    case PosterKind::Hourglass:
        caption = "CreateSanduhrPoster", mode = 3;
        break;
    default:
        break;
    }
    choice.SetMode(mode);
    // Kinds without a text of their own take the name selected in the dialog's list, or an empty
    // title if nothing is selected.
    choice.setWindowTitle(caption                   ? GetLangText(caption)
                          : d.NaviList->currentItem() ? d.NaviList->currentItem()->text()
                                                      : QString());
    if (choice.exec() != QDialog::Accepted)
        return;
    // The choice can be accepted without a person, which must not reach StartPerson.
    if (!choice.ChosenPerson) {
        ShowPersonDoesNotExistMessage();
        return;
    }
    StartPerson = choice.ChosenPerson;
    // An ancestor chosen for the previous start person must not carry over to the new one.
    ChosenAncestor = nullptr;
    if (kind == PosterKind::PageAncestors) {
        ShowAncestorPages(m_form, d, lookOf(d), StartPerson);
        return;
    }
    ShowChartPreview(true);
}

// Registers the commands and hooks. It must run before a main window is attached, because the
// AttachToMainForm hook set here is what creates the panel.
void InstallChartCommands()
{
    // Asks the reference device at each call, so a later change of printer is seen.
    SetChartDeviceProvider([] {
        const TReferenceDevice &d = GetReferenceDevice();
        return TChartDevice{d.dpiX, d.dpiY, d.printableSize().width(), d.printableSize().height(),
                            ProgramPrintersAvailable()};
    });
    TWindowCommand chart;
    chart.run = [](TMainForm &, QAction *) {
        if (g_preview)
            g_preview->Erstellen2Click(0);
    };
    RegisterWindowCommand(QStringLiteral("TBTafelDrucken"), chart);
    RegisterWindowCommand(QStringLiteral("Tafel1"), chart);
    ChartPreviewHooks().AttachToMainForm = [](TMainForm &form) {
        g_preview = new TChartPreview(form);
        // The central widget owns the panel and deletes it; this keeps the pointer from dangling
        // afterwards.
        QObject::connect(g_preview, &QObject::destroyed, [] { g_preview = nullptr; });
        rebuildMenu(form);
        // The menu follows the language: it is built from the dialog's translated captions.
        static int step = -1;
        // The step is added once, however many windows are attached, since it goes through all
        // main windows itself.
        if (step < 0)
            step = AddLanguageSwitchStep({nullptr, [](const QString &) {
                                              for (QWidget *top : QApplication::topLevelWidgets())
                                                  if (auto *main = qobject_cast<TMainForm *>(top))
                                                      rebuildMenu(*main);
                                          }});
    };
    SaveMenuHooks().chartShowing = [](TMainForm &) { return g_preview && g_preview->IsShowing(); };
    SaveMenuHooks().saveChart = [](TMainForm &form, int format) {
        if (g_preview)
            SaveChartAs(form, *g_preview, format);
    };
    // False leaves the file to the main window. While the preview is showing the drop counts as
    // handled, even if DropPicture ignores the file.
    ChartPreviewHooks().DropOnPreview = [](TMainForm &, const QString &file) {
        if (!g_preview || !g_preview->IsShowing())
            return false;
        g_preview->DropPicture(file);
        return true;
    };
    ChartPreviewHooks().IsShowing = [](const TMainForm &) { return g_preview && g_preview->IsShowing(); };
    ChartPreviewHooks().Close = [](TMainForm &) {
        if (g_preview)
            g_preview->PPCloseClick();
    };
}
