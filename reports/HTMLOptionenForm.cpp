// The HTML options and style-sheet choice dialogs.
#include "reports/HTMLOptionenForm.h"

#include "foundation/AppFolders.h"
#include "foundation/ColorUtils.h"
#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/OptionenBuild.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/MainForm.h"
#include "reports/ListOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Builds the HTML options dialog and the style-sheet choice, and offers both as functions that the
// list output can call. When the options dialog is shown, it copies the saved settings into its
// widgets and into WorkColors; the buttons change only that working copy, and OKClick writes it
// back, so cancelling leaves the settings alone. The index 0 to 5 from savedColors runs through
// WorkColors, the buttons and the sample, so their orders must stay the same. Both dialogs are
// made once and reused, and therefore refill their contents on each use. InstallHtmlListDialogs
// has to run before lists can reach them.
std::array<TWinColor *, 6> savedColors()
{
    TGeneralSettings &s = Settings().Allgemein;
    return {&s.HTMLColor, &s.HTMLColor1, &s.HTMLColor2, &s.HTMLColor3, &s.HTMLColor4, &s.HTMLColor5};
}

/// The 40 x 14 swatch of a colour button: a black frame around the colour.
QPixmap swatch(const QColor &colour)
{
    QPixmap pixmap(40, 14);
    // The outermost pixel on every side stays transparent: black fills 38 x 12 from (1, 1), the
    // colour 36 x 10 from (2, 2), which leaves a frame one pixel wide.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, 38, 12), Qt::black);
    painter.fillRect(QRect(2, 2, 36, 10), colour);
    return pixmap;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text, QLayout *layout)
{
    // The parent owns the box; the layout may be a nested row, as for Datenschutz, which shares
    // its line with a button.
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

THTMLOptionenForm::THTMLOptionenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("HTMLOptionenForm"));
    setWindowTitle(QStringLiteral("HTML Optionen"));
    SetHelpContext(607);
    auto *layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Überschrift"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *titleLayout = new QVBoxLayout(GroupBox1);
    HTMLTitel = new QLineEdit(GroupBox1);
    HTMLTitel->setObjectName(QStringLiteral("HTMLTitel"));
    titleLayout->addWidget(HTMLTitel);
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Seitenfarben"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(GroupBox2);
    // Same order as savedColors and captions; entry i also names the label, so HTMLCol2 gets
    // HTMLCol2Label.
    const char *const names[] = {"HTMLCol", "HTMLCol1", "HTMLCol2", "HTMLCol3", "HTMLCol4", "HTMLCol5"};
    const QString captions[] = {QStringLiteral("&Hintergrund (wenn kein Bild back.jpg gefunden wird)"),
                                QStringLiteral("Normal&text"),
                                QStringLiteral("&Verknüpfungstext"),
                                QStringLiteral("Text &aktiver Verknüpfungen"),
                                QStringLiteral("Text &benutzter Verknüpfungen"),
                                QStringLiteral("&Mauszeiger über Verknüpfung")};
    for (int i = 0; i < 6; ++i) {
        auto *button = new QToolButton(GroupBox2);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setIconSize(QSize(40, 14));
        auto *label = new QLabel(captions[i], GroupBox2);
        label->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Label"));
        // The label holds the mnemonic (&) but cannot be pressed itself; as its buddy, the button
        // receives the shortcut.
        label->setBuddy(button);
        grid->addWidget(button, i, 0);
        grid->addWidget(label, i, 1);
        // The index is captured by value, because i is gone by the time a button is clicked.
        connect(button, &QToolButton::clicked, this, [this, i] { HTMLColClick(i); });
        HTMLColButtons[std::size_t(i)] = button;
    }
    auto *fontLabel = new QLabel(QStringLiteral("Schriftart:"), GroupBox2);
    fontLabel->setObjectName(QStringLiteral("FontLabel"));
    _HTMLFontCB = new QComboBox(GroupBox2);
    _HTMLFontCB->setObjectName(QStringLiteral("_HTMLFontCB"));
    _HTMLFontCB->addItems({QStringLiteral("Roman"), QStringLiteral("Sans Serif"), QStringLiteral("Courier")});
    grid->addWidget(fontLabel, 6, 0);
    grid->addWidget(_HTMLFontCB, 6, 1);
    // Connected only after the items are in: adding the first one changes the current index, and
    // the handler would then run over SampleTexts while its pointers are still null.
    connect(_HTMLFontCB, &QComboBox::currentIndexChanged, this, &THTMLOptionenForm::HTMLFontCBChange);

    SamplePanel = new QWidget(GroupBox2);
    SamplePanel->setObjectName(QStringLiteral("SamplePanel"));
    // Without this the panel would not paint its Window colour, and the background chosen in
    // ShowColors would stay invisible.
    SamplePanel->setAutoFillBackground(true);
    auto *sample = new QVBoxLayout(SamplePanel);
    const QString samples[] = {QStringLiteral("Normaltext"), QStringLiteral("Verknüpfungstext"),
                               QStringLiteral("Ausgewählte Verknüpfung"),
                               QStringLiteral("Benutzte Verknüpfung"),
                               QStringLiteral("Maus über Verknüpfung")};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(samples[i], SamplePanel);
        label->setObjectName(QStringLiteral("SampleText%1").arg(i + 1));
        QFont font = label->font();
        // The first sample is normal text; the other four stand for links and are underlined.
        font.setUnderline(i > 0);
        label->setFont(font);
        sample->addWidget(label);
        SampleTexts[std::size_t(i)] = label;
    }
    // Spans the six colour rows and the font row in a third column.
    grid->addWidget(SamplePanel, 0, 2, 7, 1);
    layout->addWidget(GroupBox2);

    GroupBox3 = new QGroupBox(QStringLiteral("Optionen"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *options = new QVBoxLayout(GroupBox3);
    Bildausgabe =
        check(GroupBox3, "Bildausgabe", QStringLiteral("Bilder auf Personenseiten ausgeben"), options);
    nurerstesBild =
        check(GroupBox3, "nurerstesBild", QStringLiteral("nur die jeweiligen Profilbilder"), options);
    auto *privacyRow = new QHBoxLayout;
    options->addLayout(privacyRow);
    Datenschutz = check(GroupBox3, "Datenschutz", QStringLiteral("Datenschutz"), privacyRow);
    DatenschutzOptionen = new QPushButton(QStringLiteral("..."), GroupBox3);
    DatenschutzOptionen->setObjectName(QStringLiteral("DatenschutzOptionen"));
    privacyRow->addWidget(DatenschutzOptionen);
    privacyRow->addStretch(1);
    WithAuthorsAdress =
        check(GroupBox3, "WithAuthorsAdress", QStringLiteral("Adresse des Erstellers ausgeben"), options);
    layout->addWidget(GroupBox3);
    // Reacts to clicked, which setChecked does not emit, so code that sets the box must call
    // BildausgabeClick itself, as FormShow does.
    connect(Bildausgabe, &QCheckBox::clicked, this, &THTMLOptionenForm::BildausgabeClick);
    connect(DatenschutzOptionen, &QPushButton::clicked, this, &THTMLOptionenForm::DatenschutzOptionenClick);

    // Fills OK and Abbruch, which are null until then, so the connection to OK has to follow.
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &THTMLOptionenForm::OKClick);
    // Starts in the form used for lists; a caller that writes the book has to switch its options
    // on. As the dialog is shared, the last choice stays in force until the next call.
    ShowBookOptions(false, false);
    PrepareForm(this);
}

// Hiding Datenschutz also has an effect in OKClick, which asks its privacy question only while
// that box is shown.
void THTMLOptionenForm::ShowBookOptions(bool pictures, bool privacy)
{
    Bildausgabe->setVisible(pictures);
    nurerstesBild->setVisible(pictures);
    for (QWidget *w : {static_cast<QWidget *>(Datenschutz), static_cast<QWidget *>(WithAuthorsAdress),
                       static_cast<QWidget *>(DatenschutzOptionen)})
        w->setVisible(privacy);
    // The frame goes as well when both parts are off, as it would otherwise stand there empty.
    GroupBox3->setVisible(pictures || privacy);
}

void THTMLOptionenForm::showEvent(QShowEvent *event)
{
    // The settings are read again at each showing, so changes left over from a cancelled round do
    // not reappear.
    TTntForm::showEvent(event);
    FormShow();
}

void THTMLOptionenForm::FormShow()
{
    // The pointers are read here and written in OKClick; in between only the copy in WorkColors
    // changes.
    const std::array<TWinColor *, 6> saved = savedColors();
    for (std::size_t i = 0; i < saved.size(); ++i)
        WorkColors[i] = *saved[i];
    ShowColors();
    const TGeneralSettings &s = Settings().Allgemein;
    Bildausgabe->setChecked(s.HTMLPics);
    nurerstesBild->setChecked(s.HTMLOnlyFirstPic);
    // Brings nurerstesBild into line with the state just set, since setChecked triggers no click.
    BildausgabeClick();
    Datenschutz->setChecked(s.HTMLDatenschutz);
    WithAuthorsAdress->setChecked(s.HTMLWithAuthorsAdress);
    // A stored font outside 0 to 2 is pulled to the nearest entry, so 7 selects Courier.
    _HTMLFontCB->setCurrentIndex(std::clamp(s.HTMLFont, 0, 2));
    // Called directly because setCurrentIndex emits nothing when the index is already the current
    // one.
    HTMLFontCBChange();
}

void THTMLOptionenForm::ShowColors()
{
    for (std::size_t i = 0; i < 6; ++i) {
        const QColor colour = WinColorToQColor(WorkColors[i]);
        HTMLColButtons[i]->setIcon(swatch(colour));
        // Colour 0 is the background and colours the panel; colours 1 to 5 belong to the texts, so
        // colour 3 goes to SampleTexts[2].
        if (i == 0) {
            QPalette palette = SamplePanel->palette();
            palette.setColor(QPalette::Window, colour);
            SamplePanel->setPalette(palette);
        } else {
            QPalette palette = SampleTexts[i - 1]->palette();
            palette.setColor(QPalette::WindowText, colour);
            SampleTexts[i - 1]->setPalette(palette);
        }
    }
}

void THTMLOptionenForm::HTMLColClick(int index)
{
    const std::size_t i = std::size_t(std::clamp(index, 0, 5));
    // A cancelled colour dialog returns no value and leaves the working colour as it was.
    if (const std::optional<QColor> chosen = ChooseColor(this, WinColorToQColor(WorkColors[i]))) {
        WorkColors[i] = QColorToWinColor(*chosen);
        ShowColors();
    }
}

void THTMLOptionenForm::HTMLFontCBChange()
{
    static const QFont::StyleHint hints[] = {QFont::Serif, QFont::SansSerif, QFont::Monospace};
    static const char *const families[] = {"Times New Roman", "MS Sans Serif", "Courier New"};
    // With nothing selected the index is -1, which becomes 0 and shows the first family.
    const int index = std::clamp(_HTMLFontCB->currentIndex(), 0, 2);
    for (QLabel *label : SampleTexts) {
        QFont font = label->font();
        font.setFamily(QString::fromLatin1(families[index]));
        // The hint lets Qt pick a font of similar style where the named family is not installed.
        font.setStyleHint(hints[index]);
        label->setFont(font);
    }
}

void THTMLOptionenForm::BildausgabeClick()
{
    // The choice of profile pictures only matters when pictures are written at all. Its tick is
    // kept while it is disabled and is still saved by OKClick.
    nurerstesBild->setEnabled(Bildausgabe->isChecked());
}

void THTMLOptionenForm::DatenschutzOptionenClick()
{
    TOptionenForm options(this);
    // Opens the general options directly at their privacy page; the call returns when that dialog
    // is closed.
    options.StartPageIndex = int(TOptionenPage::Datenschutz);
    options.exec();
}

void THTMLOptionenForm::OKClick()
{
    TGeneralSettings &s = Settings().Allgemein;
    // Asks only if the privacy box is offered, is not ticked and the message is still switched on.
    // For lists the box is hidden, so the question never comes up. isVisibleTo tests the box
    // relative to this dialog, whether or not the dialog itself is on screen.
    if (Datenschutz->isVisibleTo(this) && !Datenschutz->isChecked() && s.HTMLPrivacyPolicyMessage) {
        TMsgBoxForm box(this);
        box.PrepareQuestionDefault(true, GetLangText("HTMLPrivacyPolicyMessage"), 2);
        const int answer = box.Execute();
        // Stored before the answer is examined, so the box's option is kept even when the user
        // declines.
        StoreShowAgainAnswer(TShowAgainFlag::HTMLPrivacyPolicyMessage, box.IsOptionChecked());
        if (answer != IDYES)
            return; // the dialog stays open
    }
    // From here on nothing can stop the acceptance; all fields are set before SaveHtmlSettings is
    // called.
    s.HTMLPics = Bildausgabe->isChecked();
    s.HTMLOnlyFirstPic = nurerstesBild->isChecked();
    s.HTMLDatenschutz = Datenschutz->isChecked();
    s.HTMLWithAuthorsAdress = WithAuthorsAdress->isChecked();
    // A combo box without a selection gives -1, which is stored as 0.
    s.HTMLFont = std::max(0, _HTMLFontCB->currentIndex());
    const std::array<TWinColor *, 6> saved = savedColors();
    for (std::size_t i = 0; i < saved.size(); ++i)
        *saved[i] = WorkColors[i];
    SaveHtmlSettings();
    accept();
}

THTMLOptionenForm &HTMLOptionenForm()
{
    // The main window owns the dialog. If it is destroyed with its parent, the QPointer turns null
    // and the next call builds a new one instead of using a dangling pointer.
    static QPointer<THTMLOptionenForm> form;
    if (!form)
        form = new THTMLOptionenForm(MainWindow());
    return *form;
}

bool EditHtmlTitle(QString &title)
{
    THTMLOptionenForm &form = HTMLOptionenForm();
    form.HTMLTitel->setText(title);
    // On cancel the caller's title is left untouched; on OK the remaining options have already
    // been saved by OKClick.
    if (form.exec() != QDialog::Accepted)
        return false;
    title = form.HTMLTitel->text();
    return true;
}

TCSSSelectForm::TCSSSelectForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("CSSSelectForm"));
    setWindowTitle(QStringLiteral("CSS Auswahl"));
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("CSS-Datei"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *box = new QVBoxLayout(GroupBox1);
    auto *label1 = new QLabel(
        QStringLiteral("In dem Zielverzeichnis befindet sich (mindestens) eine CSS-Datei."), GroupBox1);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("Welche CSS-Datei soll verwendet werden?"), GroupBox1);
    label2->setObjectName(QStringLiteral("Label2"));
    cbCSSFile = new QComboBox(GroupBox1);
    cbCSSFile->setObjectName(QStringLiteral("cbCSSFile"));
    box->addWidget(label1);
    box->addWidget(label2);
    box->addWidget(cbCSSFile);
    layout->addWidget(GroupBox1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    row->addWidget(OK);
    layout->addLayout(row);
    // The only button; the form keeps no result of its own, and the caller reads the selection
    // from cbCSSFile.
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    PrepareForm(this);
}

TCSSSelectForm &CSSSelectForm()
{
    // Kept like the options dialog: owned by the main window and built again if that has deleted
    // it.
    static QPointer<TCSSSelectForm> form;
    if (!form)
        form = new TCSSSelectForm(MainWindow());
    return *form;
}

QString SelectStyleSheet(const QString &outputFolder)
{
    TCSSSelectForm &form = CSSSelectForm();
    // The form is reused, so entries from the previous folder must go first.
    form.cbCSSFile->clear();
    // Entry 0 means no style sheet; the angle brackets set it apart from the file names that
    // follow.
    form.cbCSSFile->addItem(u'<' + GetLangText("NoCssFile") + u'>');
    QStringList files;
    ListFilesByMask(files, CombinePath(outputFolder, QStringLiteral("*.css")));
    form.cbCSSFile->addItems(files);
    // A count of 1 is the "none" entry alone: no file was found, so nothing is asked. With two
    // files the count is 3 and they have the indices 1 and 2.
    if (form.cbCSSFile->count() < 2)
        return QString();
    // Preselects the first file found, so confirming at once uses a style sheet.
    form.cbCSSFile->setCurrentIndex(1);
    form.exec(); // closing the window by other means counts as OK
    // Entry 0, or no selection at all (-1), yields the empty string for no style sheet.
    return form.cbCSSFile->currentIndex() <= 0 ? QString() : form.cbCSSFile->currentText();
}

void InstallHtmlListDialogs()
{
    // Hands over plain functions; the dialogs themselves are not built until one of these is first
    // called.
    SetHtmlTitleDialog(EditHtmlTitle);
    SetStyleSheetDialog(SelectStyleSheet);
}
