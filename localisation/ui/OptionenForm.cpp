// The options dialog: the form, its tree and page control, and the handlers that act while it
// is open. The pages are built in OptionenPages.cpp and OptionenPrintPages.cpp, filled and
// copied back in OptionenFill.cpp.
#include "localisation/ui/OptionenForm.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/FileTypeRegistration.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/OptionenBuild.h"
#include "localisation/ui/OptionenControls.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace optbuild;

namespace
{

// Holds the replaceable colour chooser in a function-local static, built on first use. It returns
// a reference so that SetColorChooser can exchange the very object that ChooseColor tests. While
// it is empty, ChooseColor falls back to the Qt dialog.
TColorChooser &colorChooser()
{
    static TColorChooser chooser;
    return chooser;
}

TFontChooser &fontChooser()
{
    static TFontChooser chooser;
    return chooser;
}

/// Sky blue of the title panels (aqua on screens with few colours).
const QColor kTitleColor(166, 202, 240);

} // namespace

// One object for the whole process, handed out by reference, so a link set by one caller is seen
// by every later one.
TOptionenFormLinks &OptionenFormLinks()
{
    static TOptionenFormLinks links;
    return links;
}

// Installs a replacement for the colour dialog and hands back the one that was in force. A caller
// can keep the result and pass it in again to restore the earlier state; an empty chooser brings
// the Qt dialog back.
TColorChooser SetColorChooser(TColorChooser chooser)
{
    TColorChooser previous = std::move(colorChooser());
    colorChooser() = std::move(chooser);
    return previous;
}

TFontChooser SetFontChooser(TFontChooser chooser)
{
    TFontChooser previous = std::move(fontChooser());
    fontChooser() = std::move(chooser);
    return previous;
}

// An installed chooser takes precedence and its answer is passed on unchanged. Otherwise the Qt
// dialog runs, where cancelling yields an invalid colour; that becomes nullopt, so callers have
// one test for "nothing chosen".
std::optional<QColor> ChooseColor(QWidget *owner, const QColor &initial)
{
    if (colorChooser())
        return colorChooser()(owner, initial);
    const QColor chosen = QColorDialog::getColor(initial, owner);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QFont> ChooseFont(QWidget *owner, const QFont &initial)
{
    if (fontChooser())
        return fontChooser()(owner, initial);
    // QFontDialog returns a usable font even on cancel, namely the initial one, so only this flag
    // tells a cancelled dialog from an accepted one.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, owner);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

/// Drops typed characters other than 0 to 9 (Backspace and shortcuts pass); pasting is not
/// filtered here, the checks of OK see what was pasted.
class TNumberKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            const bool shortcut =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Returning true swallows the key press. Backspace has a text too, but a control
            // character is not printable and so passes; arrow keys have an empty text and pass as
            // well. With Ctrl, Alt or Meta held, nothing is dropped, which keeps Ctrl+V and the
            // like working.
            if (!shortcut && !text.isEmpty() && text[0].isPrint() && !text[0].isDigit())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void MakeNumberEdit(QLineEdit *edit)
{
    // One filter serves all number fields, since it keeps no state of its own. It is created at
    // the first call with the application object as parent, so the application must exist before
    // any field is set up.
    static TNumberKeyFilter *filter = new TNumberKeyFilter(QCoreApplication::instance());
    edit->installEventFilter(filter);
    edit->setMaximumWidth(80);
}

QPixmap ColorSwatch(TWinColor color)
{
    // 40 x 14, silver (transparent), black frame (1,1)-(38,12), the colour inside (2,2)-(37,11).
    QImage image(40, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // QRect built from two points includes both corners: the black area covers 37 x 11 pixels and
    // the colour laid over it 35 x 9, which leaves a frame one pixel wide. Order matters, as the
    // second fill would otherwise vanish under the first.
    p.fillRect(QRect(QPoint(1, 1), QPoint(37, 11)), Qt::black);
    p.fillRect(QRect(QPoint(2, 2), QPoint(36, 10)), WinColorToQColor(color));
    // The painter has to let go of the image before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

// ---- the form

TOptionenForm::TOptionenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("OptionenForm"));
    setWindowTitle(QStringLiteral("Optionen"));
    setMinimumSize(620, 420);
    // The order is fixed: FormCreate works on the tree, the path fields and the scroll boxes,
    // which exist only after BuildForm has run.
    BuildForm();
    FormCreate();
    PrepareForm(this);
}

TOptionenForm::~TOptionenForm() = default;

// Makes an empty page with its title panel and appends it to the stack, which takes ownership of
// the widget. The caller adds its controls to the returned widget's layout. The help context
// travels as a property on the page, where PageControlChange reads it back.
QWidget *TOptionenForm::NewPage(TOptionenPage page, const char *name, const QString &title, int helpContext)
{
    auto *widget = new QWidget;
    widget->setObjectName(QLatin1String(name));
    widget->setProperty("HelpContext", helpContext);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);

    // The page's title panel.
    auto *titlePanel = label(widget, (QByteArray(name) + "Title").constData(), title);
    titlePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titlePanel->setAutoFillBackground(true);
    QPalette p = titlePanel->palette();
    p.setColor(QPalette::Window, GetScreenColorDepth() < 8 ? QColor(Qt::cyan) : kTitleColor);
    p.setColor(QPalette::WindowText, Qt::black);
    titlePanel->setPalette(p);
    QFont f = titlePanel->font();
    f.setBold(true);
    f.setPixelSize(19);
    titlePanel->setFont(f);
    titlePanel->setContentsMargins(6, 3, 6, 3);
    titlePanel->setProperty("TitlePanel", true);
    layout->addWidget(titlePanel);

    const int index = m_pages->addWidget(widget);
    // A page's place in the stack must equal its enum value, because PageControlChange compares
    // the two and ShowPage uses the same number for the tree node. Pages must therefore be built
    // in enum order; the check exists in debug builds only.
    Q_ASSERT(index == int(page));
    m_pageIndex.insert(QLatin1String(name), index);
    return widget;
}

void TOptionenForm::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    m_tree = named(new QTreeWidget(this), "TabTreeView");
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setMinimumWidth(170);
    m_tree->setMaximumWidth(230);
    body->addWidget(m_tree);

    // The pages are switched by the tree and by code only.
    m_pages = named(new QStackedWidget(this), "PageControl1");
    body->addWidget(m_pages, 1);

    struct Node {
        const char *text;
        int parent; // page index of the parent node, -1 for a top-level node
    };
    // The position in this table is the page index, so the rows must stay in the order of the
    // Build calls below. A parent must stand before its children, as m_nodes is filled while the
    // loop runs. Example: "Hintergrund" is row 7 with parent 6, so it hangs under "Tafeln", which
    // itself hangs under row 3, "Drucken". Inserting a row shifts the parent numbers after it.
    const Node nodes[OptionenPageCount] = {
        {"Allgemein", -1},
        {"Verzeichnisse", -1},
        {"Suche", -1},
        {"Drucken", -1},
        {"Listen (Design)", 3},
        {"Listen (Daten)", 3},
        {"Tafeln", 3},
        {"Hintergrund", 6},
        {"Bilder", 6},
        {"Ahnentafel (Poster)", 6},
        {"Stammtafel (Poster)", 6},
        {"GEDCOM-Import", -1},
        {"Datenschutz", -1},
        {"Dateiverknüpfung", -1},
        {"Plausibilitätsprüfung", -1},
        {"Textbausteine", -1},
        {"Internet", -1},
        {"Namensdarstellung", -1},
    };
    for (const Node &n : nodes) {
        auto *item = new QTreeWidgetItem(QStringList{QString::fromUtf8(n.text)});
        if (n.parent < 0)
            m_tree->addTopLevelItem(item);
        else
            m_nodes[n.parent]->addChild(item);
        m_nodes.append(item);
    }

    BuildAllgemeinPage();
    BuildVerzeichnissePage();
    BuildSuchePage();
    BuildDruckenPage();
    BuildListenDesignPage();
    BuildListenDatenPage();
    BuildTafelnPage();
    BuildHintergrundPage();
    BuildBilderPage();
    BuildAhnentafelPosterPage();
    BuildStammtafelPosterPage();
    BuildGedcomPage();
    BuildDatenschutzPage();
    BuildDateiverknuepfungPage();
    BuildPlausiPage();
    BuildTextbausteinePage();
    BuildInternetPage();
    BuildNamensdarstellungPage();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(HelpButton(), QDialogButtonBox::HelpRole);
    auto *ok = button(this, "OK", QStringLiteral("&OK"));
    ok->setDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    auto *cancel = button(this, "Abbruch", QStringLiteral("&Abbrechen"));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // Cuts whatever connections lead from the button box itself to the form. OK then reaches the
    // form through OKClick and Cancel through reject, by the two connections made next.
    disconnect(buttons, nullptr, this, nullptr);
    connect(ok, &QPushButton::clicked, this, &TOptionenForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected only now, after all pages are in place: adding the first page already changes the
    // current index, and PageControlChange needs controls from two different pages.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { TabTreeViewClick(); });
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] { PageControlChange(); });
}

void TOptionenForm::FormCreate()
{
    m_tree->expandAll();
    // The stack already stands on page 0, so ShowPage finds no change of index and calls
    // PageControlChange directly; the help context is thus set for the first page too.
    ShowPage(0);
    StartPageIndex = 0;

    // In portable mode the four folder fields and their select buttons are locked and the warning
    // takes their place as explanation.
    const bool portable = IsPortableMode();
    for (QWidget *w : std::initializer_list<QWidget *>{WzhPath, SBPath, TxtPath, PicPath, SelectWzhPath,
                                                       SelectSBPath, SelectTxtPath, SelectPicPath})
        w->setEnabled(!portable);
    PortableWarning->setVisible(portable);

    for (QScrollArea *box : m_scrollBoxes)
        box->verticalScrollBar()->setValue(0);

    // Size: room for the widest pages, within the screen.
    QSize size = sizeHint().expandedTo(QSize(760, 560));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        if (area.width() > 640)
            size.rwidth() += 30;
        if (area.height() > 800)
            size.setHeight(std::max(size.height(), 600));
        // The screen limit comes after the enlargements, and the minimum size has the last word in
        // the resize below. Example with a size hint below 760 x 560: an available area of 1920 x
        // 1040 gives 790 x 600; an area of 800 x 600 gives 790 x 560 first, then 780 x 560 after
        // the limit.
        size = size.boundedTo(area.size() - QSize(20, 40));
    }
    resize(size.expandedTo(minimumSize()));
}

// An unknown name gives -1, which ShowPage ignores, so the result can be passed on without a
// check.
int TOptionenForm::PageIndexOf(const QString &pageName) const
{
    return m_pageIndex.value(pageName, -1);
}

int TOptionenForm::CurrentPageIndex() const
{
    return m_pages->currentIndex();
}

// Brings tree and page stack to the same index; an index out of range changes nothing.
// PageControlChange runs once in either case: through the stack's signal when the page changes, or
// by the direct call when it is already showing.
void TOptionenForm::ShowPage(int index)
{
    if (index < 0 || index >= m_pages->count())
        return;
    {
        // Without the block, selecting the node would fire currentItemChanged, and
        // TabTreeViewClick would call ShowPage again from inside this call.
        const QSignalBlocker blockTree(m_tree);
        m_tree->setCurrentItem(m_nodes[index]);
    }
    if (m_pages->currentIndex() != index)
        m_pages->setCurrentIndex(index); // runs PageControlChange
    else
        PageControlChange();
}

void TOptionenForm::TabTreeViewClick()
{
    // With no current item the search finds nothing and gives -1, and the page stays as it is.
    const int index = m_nodes.indexOf(m_tree->currentItem());
    if (index >= 0)
        ShowPage(index);
}

void TOptionenForm::PageControlChange()
{
    QWidget *page = m_pages->currentWidget();
    SetHelpContext(page ? page->property("HelpContext").toInt() : 0);
    // The maximum age of living persons is shown twice; the page shown takes the other's text.
    const int index = m_pages->currentIndex();
    if (index == int(TOptionenPage::Datenschutz))
        EditDSmaxAlter->setText(EditPlausiMaxAlter->text());
    else if (index == int(TOptionenPage::Plausi))
        EditPlausiMaxAlter->setText(EditDSmaxAlter->text());
}

void TOptionenForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not run FormShow again; a show requested by the program does.
    if (!event->spontaneous())
        FormShow();
    TTntForm::showEvent(event);
}

void TOptionenForm::changeEvent(QEvent *event)
{
    // Switching the system to or from high contrast while the dialog is open arrives as one of
    // these events, so the link labels follow at once.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        ApplyContrastColors();
    TTntForm::changeEvent(event);
}

void TOptionenForm::ApplyContrastColors()
{
    const bool highContrast = IsHighContrast();
    for (TOptionsLinkLabel *link : m_linkLabels)
        link->SetHighContrast(highContrast);
}

// ---- handlers of the general pages

void TOptionenForm::SelectNavColorClick(int index)
{
    // The index counts as in StandardNavColsClick: 0 background, 1 lines, 2 male, 3 female, 4
    // unknown. A cancelled dialog leaves colour and swatch untouched.
    if (const auto chosen = ChooseColor(this, WinColorToQColor(m_navColors[index]))) {
        m_navColors[index] = QColorToWinColor(*chosen);
        DrawNavigatorSwatches();
    }
}

void TOptionenForm::StandardNavColsClick()
{
    m_navColors[0] = NavigatorDefaults::Background;
    m_navColors[1] = NavigatorDefaults::Lines;
    m_navColors[2] = NavigatorDefaults::Male;
    m_navColors[3] = NavigatorDefaults::Female;
    m_navColors[4] = NavigatorDefaults::Unknown;
    DrawNavigatorSwatches();
}

void TOptionenForm::DrawNavigatorSwatches()
{
    for (int i = 0; i < 5; ++i)
        m_navColorButtons[i]->setIcon(ColorSwatch(m_navColors[i]));
}

void TOptionenForm::SelectFolderClick(QLineEdit *edit, QLabel *description)
{
    // An empty result means no folder was picked; the path in the field is then kept instead of
    // being cleared.
    const QString folder = BrowseForFolder(this, description->text(), edit->text());
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TOptionenForm::cbAutoSpeichernClick()
{
    seAutoSpeichern->setEnabled(cbAutoSpeichern->isChecked());
    lAutoSpeichern->setEnabled(cbAutoSpeichern->isChecked());
}

void TOptionenForm::MarkAlleClick()
{
    // The search for children goes through all levels below the panel, so boxes inside nested
    // containers are switched as well. A check box added to the panel later is included without a
    // change here.
    for (QCheckBox *box : SuchbereichPanel->findChildren<QCheckBox *>())
        box->setChecked(true);
}

void TOptionenForm::MarkKeineClick()
{
    for (QCheckBox *box : SuchbereichPanel->findChildren<QCheckBox *>())
        box->setChecked(false);
}

void TOptionenForm::LinkWzhClick()
{
    RegisterWzhFileType(TFileTypeRequest::UserAsked);
}

void TOptionenForm::LinkGedClick()
{
    RegisterGedcomFileType(TFileTypeRequest::UserAsked);
}

void TOptionenForm::bTBSStandardClick()
{
    TBSGeboren->setText(QStringLiteral("*"));
    TBSGetauft->setText(QStringLiteral("~"));
    TBSEingesegnet->setText(GetLangText("blessed"));
    TBSGeheiratet->setText(QStringLiteral("oo"));
    TBSUnverheiratet->setText(QStringLiteral("o-o"));
    TBSGeschieden->setText(QStringLiteral("o|o"));
    TBSGestorben->setText(QStringLiteral("+"));
    TBSBegraben->setText(QStringLiteral("[]"));
    TBSGeburtsname->setText(GetLangText("BirthNameTag"));
}

void TOptionenForm::DatatransmissionToInternetClick()
{
    ShowHelpTopicOrSay(4541);
}

// Together with IsSearchWhenOpenClick this keeps "never" and "search when open" from being set at
// once; the option clicked last wins. While m_filling is set, both handlers stand back, so loaded
// values do not alter each other.
void TOptionenForm::IsNeverClick()
{
    if (m_filling)
        return;
    if (IsNever->isChecked())
        IsSearchWhenOpen->SetChecked(false);
}

void TOptionenForm::IsSearchWhenOpenClick()
{
    if (m_filling)
        return;
    // Switching the search on while "never" is chosen moves the choice to IsAsk. When IsNeverClick
    // has just cleared the box, GetChecked is false, so the two handlers cannot chase each other.
    if (IsSearchWhenOpen->GetChecked() && IsNever->isChecked())
        IsAsk->setChecked(true);
}

void TOptionenForm::IsInternetOffClick()
{
    IsNever->setChecked(true);
    IsNotLivingPersons->setChecked(true);
    IsPersonButton->SetItemIndex(0);
    IsShowInternetSymbol->setChecked(false);
    IsMyHeritageEmail->clear();
    IsSearchWhenOpen->SetChecked(false);
    ShowAppMessageBox(GetLangText("AllOptionsDeactivated"), MB_OK | MB_ICONINFORMATION);
}

void TOptionenForm::NameKennzeichenChange()
{
    cbShortenRINs->setEnabled(NameKennzeichen->currentIndex() == 1);
}

// ---- the GEDCOM-import date format

void TOptionenForm::LoadGedcomDateFormat()
{
    const QString separator = QString::fromUtf8(
        ReadIniString("GedcomDate", "GedcomDateSeparator", QString(SystemDateSeparator()).toUtf8()));
    // Only the first character counts as separator. An empty entry falls back to the system's,
    // which also keeps the access to separator[0] valid.
    m_gedcomSeparator = separator.isEmpty() ? SystemDateSeparator() : separator[0];
    m_gedcomFormat = QString::fromUtf8(
        ReadIniString("GedcomDate", "GedcomShortDateFormat", SystemShortDateFormat().toUtf8()));
    ShowGedcomDateFormat();
}

void TOptionenForm::ShowGedcomDateFormat()
{
    // The controls are set together; FormatChange runs once at the end.
    const QSignalBlocker blockSeparators(cbDatumstrenner);
    const QSignalBlocker blockFormats(cbDatumsformat);
    const QSignalBlocker blockAtEnd(cbDateSeparatorAtEnd);
    // A separator that the list does not offer is appended to it, so a stored value can always be
    // shown and selected.
    int separatorIndex = cbDatumstrenner->findText(QString(m_gedcomSeparator));
    if (separatorIndex < 0) {
        cbDatumstrenner->addItem(QString(m_gedcomSeparator));
        separatorIndex = cbDatumstrenner->count() - 1;
    }
    cbDatumstrenner->setCurrentIndex(separatorIndex);

    // The order of the parts is recognised by the first and last letter once the separators are
    // gone. "dd.MM.yyyy" becomes "ddMMyyyy", d to y, item 0; "yyyy-MM-dd" becomes "yyyyMMdd", y to
    // d, item 2. Any other pattern leaves the list without a selection.
    QString bare = m_gedcomFormat;
    bare.remove(m_gedcomSeparator);
    int item = -1;
    if (!bare.isEmpty()) {
        const QChar first = bare.front();
        const QChar last = bare.back();
        if (first == u'd' && last == u'y')
            item = 0;
        else if (first == u'M' && last == u'y')
            item = 1;
        else if (first == u'y' && last == u'd')
            item = 2;
        else if (first == u'y' && last == u'M')
            item = 3;
    }
    cbDatumsformat->setCurrentIndex(item);
    // Must be read before FormatChange, which builds m_gedcomFormat anew from the controls. That
    // call also brings the format to full width: a loaded "d.M.yyyy" is item 0 and ends up as
    // "dd.MM.yyyy".
    cbDateSeparatorAtEnd->setChecked(!m_gedcomFormat.isEmpty() && m_gedcomFormat.back() == m_gedcomSeparator);
    FormatChange();
}

// Derives separator and format from the three controls and refreshes the example. An empty
// separator text keeps the previous character, so s always holds exactly one. Item 2 with "-"
// gives "yyyy-MM-dd", and with the end box checked "yyyy-MM-dd-".
void TOptionenForm::FormatChange()
{
    const QString separatorText = cbDatumstrenner->currentText();
    const QString s = separatorText.isEmpty() ? QString(m_gedcomSeparator) : separatorText.left(1);
    m_gedcomSeparator = s[0];
    switch (cbDatumsformat->currentIndex()) {
    case 0:
        m_gedcomFormat = QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy");
        break;
    case 1:
        m_gedcomFormat = QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy");
        break;
    case 2:
        m_gedcomFormat = QStringLiteral("yyyy") + s + QStringLiteral("MM") + s + QStringLiteral("dd");
        break;
    case 3:
        m_gedcomFormat = QStringLiteral("yyyy") + s + QStringLiteral("dd") + s + QStringLiteral("MM");
        break;
    default:
        // Reached when no order is selected: the system's format is taken, with its separator
        // exchanged for the chosen one.
        m_gedcomFormat = SystemShortDateFormat();
        m_gedcomFormat.replace(SystemDateSeparator(), s[0]);
        break;
    }
    if (cbDateSeparatorAtEnd->isChecked())
        m_gedcomFormat += s;
    ShowDateExample();
}

void TOptionenForm::StandardDateClick()
{
    m_gedcomSeparator = SystemDateSeparator();
    m_gedcomFormat = SystemShortDateFormat();
    ShowGedcomDateFormat();
}

void TOptionenForm::ShowDateExample()
{
    const QDate today = QDate::currentDate();
    QString example = m_gedcomFormat;
    // Year, day and month are padded with zeros to the width of their placeholders, so 5 March
    // 2024 in "dd.MM.yyyy" shows as 05.03.2024. The inserted digits contain no letters, so a later
    // replacement cannot hit an earlier one.
    example.replace(QLatin1String("yyyy"), QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')));
    example.replace(QLatin1String("dd"), QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
    example.replace(QLatin1String("MM"), QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    Datumsbeispiel->setText(example);
}

void TOptionenForm::SaveGedcomDateFormat()
{
    // Written only when it differs from what the import reads now, so an unchanged dialog
    // leaves the settings file alone.
    const QByteArray separator = QString(m_gedcomSeparator).toUtf8();
    // The defaults are the same as in LoadGedcomDateFormat. A missing entry therefore compares as
    // the system's value, and it is created only when the chosen value differs from that.
    if (ReadIniString("GedcomDate", "GedcomDateSeparator", QString(SystemDateSeparator()).toUtf8()) !=
        separator)
        WriteIniString("GedcomDate", "GedcomDateSeparator", separator);
    const QByteArray format = m_gedcomFormat.toUtf8();
    if (ReadIniString("GedcomDate", "GedcomShortDateFormat", SystemShortDateFormat().toUtf8()) != format)
        WriteIniString("GedcomDate", "GedcomShortDateFormat", format);
}
