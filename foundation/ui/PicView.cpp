/*
 * Shows the pictures of persons, or one single file, in a window with buttons for stepping. Data
 * comes through the callbacks of PicViewServices, each tested before use, so one left unset only
 * leaves its part empty or at a default. showEvent picks the mode; the click handlers move
 * PictureIndex and ViewPerson, ShowPictureAt derives title, buttons and path from them, and
 * ShowFile loads the picture. A PictureIndex below 0 stands for the single file. With the person
 * list on, stepping past a person's pictures leads to the neighbouring row.
 */
#include "foundation/ui/PicView.h"

#include "foundation/WaitCursor.h"

#include "foundation/ColorUtils.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/WhisperSplitter.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

constexpr int kMenuPanelWidth = 280;
constexpr int kButtonSize = 32;

} // namespace

// One set of callbacks shared by all windows of this class; it is handed out by reference, so
// callers fill it in place.
TPicViewServices &PicViewServices()
{
    static TPicViewServices services;
    return services;
}

TPicViewForm::TPicViewForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PicViewForm"));
    setWindowTitle(QStringLiteral("Bilder"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(900, 650);

    // Left: the picture with the button row below it.
    LeftPanel = new QFrame(this);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    MainPanel = new QFrame(LeftPanel);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    PicturePanel = new QLabel(QStringLiteral("Bild nicht gefunden"), MainPanel);
    PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
    SetPanelLook(PicturePanel, Qt::white, PicturePanel->text());
    BigPicture = new TTntExtendedImage(PicturePanel);
    BigPicture->setObjectName(QStringLiteral("BigPicture"));
    BigPicture->SetStretch(true);
    BigPicture->SetProportional(true);
    BigPicture->SetCenter(true);
    BigPicture->setCursor(Qt::PointingHandCursor);
    // With Ignored the layout disregards the picture's own size, so a large picture cannot push
    // the window wider; ShowFile fits the picture to the widget instead.
    BigPicture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *pictureLayout = new QVBoxLayout(PicturePanel);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(BigPicture);
    auto *mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(4, 4, 4, 4);
    mainLayout->addWidget(PicturePanel);

    BottomPanel = new QFrame(LeftPanel);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    // 32 + 12 = 44, which leaves 6 pixels above and below the buttons once FormPaint has centred
    // them.
    BottomPanel->setFixedHeight(kButtonSize + 12);
    ButtonPanel = new QFrame(BottomPanel);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    SBtnZZZurueck = MakeButton("SBtnZZZurueck", int(TMediaGlyph::First), QStringLiteral("zum ersten Bild"));
    SBtnZurueck = MakeButton("SBtnZurueck", int(TMediaGlyph::Previous), QStringLiteral("ein Bild vor"));
    SBtnVor = MakeButton("SBtnVor", int(TMediaGlyph::Next), QStringLiteral("ein Bild weiter"));
    SBtnVVVor = MakeButton("SBtnVVVor", int(TMediaGlyph::Last), QStringLiteral("zum letzten Bild"));
    SBtnCancel = MakeButton("SBtnCancel", int(TMediaGlyph::Close), QStringLiteral("Schließen"));
    auto *buttons = new QHBoxLayout(ButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    for (TTntExtendedImage *button : {SBtnZZZurueck, SBtnZurueck, SBtnVor, SBtnVVVor}) {
        buttons->addWidget(button);
    }
    buttons->addSpacing(24);
    buttons->addWidget(SBtnCancel);
    // No layout places this panel inside BottomPanel, so it gets its size here and its position
    // from FormPaint.
    ButtonPanel->setFixedSize(ButtonPanel->sizeHint());

    auto *leftLayout = new QVBoxLayout(LeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(MainPanel, 1);
    leftLayout->addWidget(BottomPanel);

    // Right: the person list with the go-to button below it.
    MenuPanel = new QFrame(this);
    MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
    Panel2 = new QFrame(MenuPanel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    PersList = new QListWidget(Panel2);
    PersList->setObjectName(QStringLiteral("_PersList")); // persons are data, never translated
    auto *listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(PersList);
    Panel1 = new QFrame(MenuPanel);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    GoButton = new QPushButton(QStringLiteral("Gehe zu ..."), Panel1);
    GoButton->setObjectName(QStringLiteral("GoButton"));
    auto *goLayout = new QHBoxLayout(Panel1);
    goLayout->setContentsMargins(4, 4, 4, 4);
    goLayout->addWidget(GoButton);
    auto *menuLayout = new QVBoxLayout(MenuPanel);
    menuLayout->setContentsMargins(0, 4, 4, 4);
    menuLayout->addWidget(Panel2, 1);
    menuLayout->addWidget(Panel1);

    BasicSplitter = new TWhisperSplitter(Qt::Horizontal, this);
    BasicSplitter->setObjectName(QStringLiteral("BasicSplitter"));
    BasicSplitter->addWidget(LeftPanel);
    BasicSplitter->addWidget(MenuPanel);
    // Factors 1 and 0 give the extra room of a wider window to the picture, while the list keeps
    // its width.
    BasicSplitter->setStretchFactor(0, 1);
    BasicSplitter->setStretchFactor(1, 0);
    BasicSplitter->setChildrenCollapsible(false);
    BasicSplitter->setSizes({width() - kMenuPanelWidth, kMenuPanelWidth});
    // Handle 1 is the bar between the two widgets; the one at index 0 is always hidden by
    // QSplitter.
    Splitter = BasicSplitter->handle(1);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BasicSplitter);

    connect(SBtnZZZurueck, &TTntExtendedImage::OnClick, this, &TPicViewForm::SBtnZZZurueckClick);
    connect(SBtnZurueck, &TTntExtendedImage::OnClick, this, &TPicViewForm::SBtnZurueckClick);
    connect(SBtnVor, &TTntExtendedImage::OnClick, this, &TPicViewForm::SBtnVorClick);
    connect(SBtnVVVor, &TTntExtendedImage::OnClick, this, &TPicViewForm::SBtnVVVorClick);
    connect(SBtnCancel, &TTntExtendedImage::OnClick, this, &TPicViewForm::SBtnCancelClick);
    connect(GoButton, &QPushButton::clicked, this, &TPicViewForm::GoButtonClick);
    connect(PersList, &QListWidget::itemClicked, this, &TPicViewForm::PersListClick);
    connect(PersList, &QListWidget::itemDoubleClicked, this, &TPicViewForm::PersListDblClick);
    connect(BigPicture, &TTntExtendedImage::OnClick, this, &TPicViewForm::BigPictureClick);

    // Each resize starts the timer anew, so a dragged window edge causes one reload, 150 ms after
    // the last change, instead of one per step. The window may have been closed in the meantime,
    // hence the test for visibility.
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(150);
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && !m_shownFile.isEmpty())
            ShowFile(m_shownFile);
    });

    // Needs MenuPanel and the splitter handle, so it cannot move further up.
    SetPersonListMode(false);
    SetHelpContext(462);
    PrepareForm(this);
}

TTntExtendedImage *TPicViewForm::MakeButton(const char *name, int glyph, const QString &hint)
{
    auto *button = new TTntExtendedImage(ButtonPanel);
    button->setObjectName(QLatin1String(name));
    button->SetPicture(MediaButtonPicture(TMediaGlyph(glyph), true, kButtonSize));
    button->SetDisabledPicture(MediaButtonPicture(TMediaGlyph(glyph), false, kButtonSize));
    button->setToolTip(hint);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TPicViewForm::AddPerson(const QString &text, TPerson *person)
{
    auto *item = new QListWidgetItem(text, PersList);
    // The pointer is stored as an integer and turned back in PersonAt. The row does not own the
    // person, who must stay alive as long as the row is used.
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(person)));
}

void TPicViewForm::SetPersonListMode(bool on)
{
    MenuPanel->setVisible(on);
    Splitter->setVisible(on);
}

bool TPicViewForm::IsPersonListMode() const
{
    // isHidden tells whether the panel itself was switched off; isVisible would also be false for
    // as long as the window is not shown.
    return !MenuPanel->isHidden();
}

TPerson *TPicViewForm::PersonAt(int row) const
{
    // QListWidget gives null for a row outside the list, so row -1 (nothing selected) leads to a
    // null person.
    const QListWidgetItem *item = PersList->item(row);
    return item ? reinterpret_cast<TPerson *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Keeps the highlighted row and ViewPerson in step. Setting the row from code emits no
// itemClicked, so PersListClick does not run and the caller has to call ShowPictureAt itself.
void TPicViewForm::SelectRow(int row)
{
    PersList->setCurrentRow(row);
    ViewPerson = PersonAt(row);
}

int TPicViewForm::PictureCountOf(TPerson *person) const
{
    const auto &count = PicViewServices().countPictures;
    return person && count ? count(person) : 0;
}

void TPicViewForm::ShowPictureAt(int index)
{
    const TPicViewServices &services = PicViewServices();
    PictureIndex = index;
    QString file;
    // The single file has nothing to step through, so the button row goes, and with it the arrow
    // keys (see keyPressEvent).
    if (index < 0) {
        setWindowTitle(SingleFile);
        file = SingleFile;
        BottomPanel->hide();
    } else {
        BottomPanel->show();
        const bool list = IsPersonListMode();
        const int total = list ? PictureCountOf(ViewPerson)
                               : (services.editorPictureCount ? services.editorPictureCount() : 0);
        const int row = PersList->currentRow();
        const int rows = PersList->count();
        // A step is possible within the person's pictures or, with the list on, to another row. On
        // the last of three pictures (index 2) of the first of two persons, both directions are
        // open: 2 > 0, and row 0 < 1.
        const bool back = index > 0 || (list && row > 0);
        const bool forward = index < total - 1 || (list && row < rows - 1);
        SBtnZZZurueck->setEnabled(back);
        SBtnZurueck->setEnabled(back);
        SBtnVor->setEnabled(forward);
        SBtnVVVor->setEnabled(forward);
        // Turns the position among the pictures into an index among the person's media. With -1
        // the path stays empty, and ShowFile reports the picture as not found.
        const int media =
            ViewPerson && services.pictureMediaIndex ? services.pictureMediaIndex(ViewPerson, index) : -1;
        if (ViewPerson && media >= 0 && services.mediaFilePath)
            file = services.mediaFilePath(ViewPerson, media);
        if (list && ViewPerson) {
            const auto text = [&](const std::function<QString(TPerson *, int)> &f) {
                return f && media >= 0 ? f(ViewPerson, media) : QString();
            };
            const QString name =
                services.fullNameSurnameFirst ? services.fullNameSurnameFirst(ViewPerson) : QString();
            // The position is counted from 1 for the reader: index 0 of 3 pictures passes 1 and 3.
            setWindowTitle(name + QStringLiteral(" [") + FormatLangTextIntInt("XFromY", index + 1, total) +
                           QStringLiteral("] - ") + text(services.mediaTitle) + QStringLiteral(" [") +
                           text(services.mediaFileName) + u']');
        }
    }
    ShowFile(file);
}

void TPicViewForm::ShowFile(const QString &file)
{
    TWaitCursor wait;
    // A layout change may still be pending here; activating it gives BigPicture its real size
    // before the thumbnail is measured by it.
    if (layout())
        layout()->activate();
    // Stored ahead of the early returns below, so the reload timer and a click on the picture
    // refer to this file in every case.
    m_shownFile = file;
    // Cleared first, so the previous picture does not stay on the panel when the new file is
    // missing.
    BigPicture->SetPicture(QPixmap());
    const QColor background =
        PicViewServices().editorWindowColor ? PicViewServices().editorWindowColor() : QColor(Qt::white);
    // RenderFileIconPicture returns a null image for an empty size, so at least 1 x 1 is asked
    // for.
    const QSize size = BigPicture->size().expandedTo(QSize(1, 1));
    if (IsUrl(file) || IsMailtoLink(file)) {
        SetPanelLook(PicturePanel, Qt::white, QString());
        BigPicture->SetPicture(
            QPixmap::fromImage(RenderFileIconPicture(size, background, file, file, BigPicture->font())));
        return;
    }
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        SetPanelLook(PicturePanel, WinColorToQColor(clSilver), GetLangText("PicNotFound"));
        return;
    }
    SetPanelLook(PicturePanel, Qt::white, QString());
    QImage picture;
    LoadThumbnail(picture, file, size.width(), size.height());
    // A file that yields no thumbnail, such as a document, is shown by its icon and name instead.
    if (picture.isNull())
        picture = RenderFileIconPicture(size, background, file, ExtractNamePart(file), BigPicture->font());
    BigPicture->SetPicture(QPixmap::fromImage(picture));
}

void TPicViewForm::SBtnZZZurueckClick()
{
    // With the list on, "first" means the first picture of the first person, not of the one shown.
    if (IsPersonListMode())
        SelectRow(0);
    ShowPictureAt(0);
}

void TPicViewForm::SBtnZurueckClick()
{
    if (PictureIndex == 0 && IsPersonListMode()) {
        const int row = PersList->currentRow();
        if (row <= 0)
            return;
        SelectRow(row - 1);
        // Going back enters the previous person at the last picture: index 3 of 4. Someone without
        // pictures gives 0 instead of -1, which would mean the single file.
        ShowPictureAt(qMax(0, PictureCountOf(ViewPerson) - 1));
    } else if (PictureIndex > 0) {
        ShowPictureAt(PictureIndex - 1);
    }
}

void TPicViewForm::SBtnVorClick()
{
    if (PictureIndex < 0)
        return;
    // The comparison also lets a person without pictures be passed: with a count of 0, index 0 >=
    // -1 holds and the next row is taken.
    if (IsPersonListMode() && PictureIndex >= PictureCountOf(ViewPerson) - 1) {
        const int row = PersList->currentRow();
        if (row >= PersList->count() - 1)
            return;
        SelectRow(row + 1);
        ShowPictureAt(0);
    } else {
        // Without the list the upper end is not tested here. It is kept by the disabled state of
        // SBtnVor, which ShowPictureAt sets and keyPressEvent checks.
        ShowPictureAt(PictureIndex + 1);
    }
}

void TPicViewForm::SBtnVVVorClick()
{
    if (PictureIndex < 0)
        return;
    if (IsPersonListMode()) {
        // An empty list gives row -1 and a null ViewPerson; the count is then 0 and the index
        // below stays at 0.
        SelectRow(PersList->count() - 1);
        ShowPictureAt(qMax(0, PictureCountOf(ViewPerson) - 1));
    } else {
        const auto &count = PicViewServices().editorPictureCount;
        ShowPictureAt(qMax(0, (count ? count() : 0) - 1));
    }
}

void TPicViewForm::SBtnCancelClick()
{
    reject();
}

void TPicViewForm::GoButtonClick()
{
    const int row = PersList->currentRow();
    if (row < 0)
        return;
    // The choice is handed over before accept closes the window, so it is in place when the caller
    // carries on.
    if (PicViewServices().setCurrentPerson)
        PicViewServices().setCurrentPerson(PersonAt(row));
    accept();
}

void TPicViewForm::PersListClick()
{
    // The click has already moved the current row, so only ViewPerson has to follow.
    ViewPerson = PersonAt(PersList->currentRow());
    ShowPictureAt(0);
}

void TPicViewForm::PersListDblClick()
{
    GoButtonClick();
}

void TPicViewForm::BigPictureClick()
{
    const QString file = PictureIndex < 0 ? SingleFile : m_shownFile;
    if (file.isEmpty())
        return;
    // Looked up again at the click, because the file may have gone since it was shown; then the
    // click does nothing.
    if (IsUrl(file) || IsMailtoLink(file) || QFileInfo(file).isFile())
        OpenMediaWithDesktop(file);
}

// Centres the button row in BottomPanel. It has to run after each change of size, which is why
// showEvent and resizeEvent both call it.
void TPicViewForm::FormPaint()
{
    ButtonPanel->move((BottomPanel->width() - ButtonPanel->width()) / 2,
                      (BottomPanel->height() - ButtonPanel->height()) / 2);
}

void TPicViewForm::showEvent(QShowEvent *event)
{
    // Opens over the main window with the same geometry. Only the maximised and full-screen states
    // are taken over; a minimised state is masked out.
    if (QWidget *main = MainForm()) {
        setGeometry(main->geometry());
        setWindowState(main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    TTntForm::showEvent(event);
    Splitter->setVisible(IsPersonListMode());
    // A SingleFile set before opening wins over the person data. Otherwise PictureIndex keeps its
    // value, and the person is the first row of the list or, without the list, the one
    // currentPerson names.
    if (!SingleFile.isEmpty()) {
        PictureIndex = -1;
    } else {
        if (PictureIndex < 0)
            PictureIndex = 0; // the window showed a single file before
        if (IsPersonListMode())
            SelectRow(0);
        else
            ViewPerson = PicViewServices().currentPerson ? PicViewServices().currentPerson() : nullptr;
    }
    // Comes after the base class has handled the event and ViewPerson is settled, since title,
    // buttons and path depend on that person.
    ShowPictureAt(PictureIndex);
    FormPaint();
}

void TPicViewForm::resizeEvent(QResizeEvent *event)
{
    TTntForm::resizeEvent(event);
    FormPaint();
    // The picture is read again at the new size once the resizing has settled.
    if (isVisible() && !m_shownFile.isEmpty())
        m_reloadTimer->start();
}

void TPicViewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // The keys follow the same enabled states as the buttons. Left and Right are used up here
        // even when no step is possible, so the base class does not see them.
        if (SBtnZurueck->isEnabled() && BottomPanel->isVisible())
            SBtnZurueckClick();
        return;
    case Qt::Key_Right:
        if (SBtnVor->isEnabled() && BottomPanel->isVisible())
            SBtnVorClick();
        return;
    default:
        TTntForm::keyPressEvent(event); // Esc closes the window
    }
}

void TPicViewForm::done(int result)
{
    // accept and reject both end here, so a single file applies to one showing only and must be
    // set again for the next.
    SingleFile.clear();
    TTntForm::done(result);
}
