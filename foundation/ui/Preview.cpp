/*
 * Shows one picture, from a file or the clipboard, in a window that stays open beside its owner,
 * with a slider, buttons and the mouse wheel for the zoom. ShowPicture loads the picture and
 * resets the view; after that most zoom changes run through TrackBarChange. Slider position 0
 * means "fitted to the window", and other positions change the zoom relative to TrackBarTag, the
 * position applied last. Code that sets the zoom itself must therefore bring slider and
 * TrackBarTag into step, or the next slider move jumps. OwnerForm is kept from ShowPicture until
 * the window closes and serves the side-by-side layout.
 */
#include "foundation/ui/Preview.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/ImageScrollView.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

TPreviewForm::TPreviewForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setModal(false);
    resize(600, 500);

    ImageScrollBoxNew = new TImageScrollView(this);
    ImageScrollBoxNew->setObjectName(QStringLiteral("ImageScrollBoxNew"));

    ControlPanel = new QFrame(this);
    ControlPanel->setObjectName(QStringLiteral("ControlPanel"));
    ControlPanel->setFixedHeight(32);
    SideBySideButton = MakeButton("SideBySideButton", int(TMediaGlyph::SideBySide),
                                  QStringLiteral("Fenster Seite-an-Seite"));
    OpenButton = MakeButton("OpenButton", int(TMediaGlyph::Open), QStringLiteral("Bild extern öffnen"));
    ExpandButton =
        MakeButton("ExpandButton", int(TMediaGlyph::OriginalSize), QStringLiteral("Originalgröße"));
    CollapseButton =
        MakeButton("CollapseButton", int(TMediaGlyph::FitToWindow), QStringLiteral("an Fenster anpassen"));
    SmallerButton = MakeButton("SmallerButton", int(TMediaGlyph::Smaller), QStringLiteral("verkleinern"));
    BiggerButton = MakeButton("BiggerButton", int(TMediaGlyph::Bigger), QStringLiteral("vergrößern"));
    TrackBar = new QSlider(Qt::Horizontal, ControlPanel);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setRange(0, 100);
    TrackBar->setTickPosition(QSlider::NoTicks);
    TrackBar->setFocusPolicy(Qt::NoFocus); // the window keeps no focused control

    auto *buttons = new QHBoxLayout(ControlPanel);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(4);
    buttons->addWidget(SideBySideButton);
    buttons->addWidget(OpenButton);
    buttons->addWidget(ExpandButton); // expand and collapse share one place
    buttons->addWidget(CollapseButton);
    buttons->addStretch(1);
    buttons->addWidget(SmallerButton);
    buttons->addWidget(TrackBar, 2);
    buttons->addWidget(BiggerButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ImageScrollBoxNew, 1);
    layout->addWidget(ControlPanel);

    connect(TrackBar, &QSlider::valueChanged, this, &TPreviewForm::TrackBarChange);
    connect(SmallerButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::SmallerButtonClick);
    connect(BiggerButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::BiggerButtonClick);
    connect(ExpandButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::ExpandButtonClick);
    connect(CollapseButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::CollapseButtonClick);
    connect(SideBySideButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::SideBySideButtonClick);
    connect(OpenButton, &TTntExtendedImage::OnClick, this, &TPreviewForm::OpenButtonClick);
    connect(ImageScrollBoxNew, &TImageScrollView::ZoomedByWheel, this,
            &TPreviewForm::ImageScrollBoxNewMouseWheel);
    CollapseButton->hide();
    SetHelpContext(614);
    PrepareForm(this);
}

// The button becomes a child of ControlPanel, so the panel has to exist before the first call. It
// gets one picture for the enabled and one for the disabled state.
TTntExtendedImage *TPreviewForm::MakeButton(const char *name, int glyph, const QString &hint)
{
    auto *button = new TTntExtendedImage(ControlPanel);
    button->setObjectName(QLatin1String(name));
    button->SetPicture(MediaButtonPicture(TMediaGlyph(glyph), true));
    button->SetDisabledPicture(MediaButtonPicture(TMediaGlyph(glyph), false));
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// An empty path takes the picture from the clipboard. When a file can't be loaded, a message
// appears and the result is false; title, zoom and show() are then not reached, but OwnerForm and
// PictureFile already hold the new values.
bool TPreviewForm::ShowPicture(QWidget *owner, const QString &path, int ownerTop, int ownerLeft,
                               int ownerHeight, int ownerWidth)
{
    OwnerForm = owner;
    // A modal owner blocks every window but its own: above a modal owner the preview becomes a
    // window of the owner's, so that it stays above it and takes input.
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    // Null stands for a window without parent. It is also chosen when the owner lies in the
    // preview itself, which cannot become its own parent.
    if (ownerWindow == this || (ownerWindow && !ownerWindow->isModal()))
        ownerWindow = nullptr;
    if (parentWidget() != ownerWindow) {
        const QRect frame = geometry();
        const bool shown = isVisible();
        // setParent hides the window and replaces its flags, so the present flags are handed over
        // and show() at the end is needed to bring it back.
        setParent(ownerWindow, windowFlags());
        if (shown)
            setGeometry(frame);
    }
    if (!isVisible()) {
        // Only a hidden window is placed: 40 pixels smaller than the owner, at least 400 each way,
        // and centred over it. An owner 1000 wide at left 100 gives a width of 960 and a left edge
        // of 100 + 500 - 480 = 120.
        const int width = qMax(ownerWidth - 40, 400);
        const int height = qMax(ownerHeight - 40, 400);
        resize(width, height);
        move(qMax(0, ownerLeft + ownerWidth / 2 - width / 2),
             qMax(0, ownerTop + ownerHeight / 2 - height / 2));
    }
    PictureFile = path;
    OpenButton->setVisible(!path.isEmpty());
    ImageScrollBoxNew->Clear();

    if (path.isEmpty()) {
        ImageScrollBoxNew->PasteFromClipboard();
    } else if (!ImageScrollBoxNew->LoadFromFile(path, Settings().Allgemein.ExifAdjustOrientation)) {
        ShowAppMessageBox(GetLangText("ErrorWhileOpening"), MB_ICONERROR);
        return false;
    }
    setWindowTitle(JoinNonEmpty(GetLangText("Preview"), path, QStringLiteral(" - ")));

    if (ImageScrollBoxNew->IsLargerThanView())
        ImageScrollBoxNew->Fit();
    else
        ImageScrollBoxNew->SetZoom(100);
    {
        // With the signal blocked, TrackBarChange runs exactly once, through the call below,
        // whether or not the slider already stood at 0.
        const QSignalBlocker block(TrackBar);
        TrackBar->setValue(0);
    }
    TrackBarTag = 0;
    TrackBarChange();
    show();
    raise();
    return true;
}

// Each slider step is worth two percentage points of zoom. From TrackBarTag 10 and zoom 40, a move
// to 14 gives 40 + 4 * 2 = 48. Working with the difference keeps a zoom that the wheel or the
// expand button has set, and a call with an unchanged position other than 0 leaves the zoom as it
// is.
void TPreviewForm::TrackBarChange()
{
    const int position = TrackBar->value();
    if (position != 0) {
        ImageScrollBoxNew->SetZoom(ImageScrollBoxNew->Zoom() + (position - TrackBarTag) * 2);
        CollapseButton->show();
        ExpandButton->hide();
    } else {
        ImageScrollBoxNew->Fit();
        CollapseButton->hide();
        ExpandButton->setVisible(ImageScrollBoxNew->IsLargerThanView());
    }
    TrackBarTag = position;
}

void TPreviewForm::SmallerButtonClick()
{
    // Four steps change the zoom by 8 percentage points through TrackBarChange. Arriving at 0 fits
    // the picture instead, so a click at position 3 goes straight to the fitted view.
    if (TrackBar->value() > TrackBar->minimum())
        TrackBar->setValue(qMax(0, TrackBar->value() - 4));
}

void TPreviewForm::BiggerButtonClick()
{
    if (TrackBar->value() < TrackBar->maximum())
        TrackBar->setValue(qMin(TrackBar->maximum(), TrackBar->value() + 4));
}

void TPreviewForm::ExpandButtonClick()
{
    ImageScrollBoxNew->SetZoom(100);
    CollapseButton->show();
    ExpandButton->hide();
    if (!ImageScrollBoxNew->IsLargerThanView()) {
        TrackBarTag = 0;
        TrackBar->setValue(0);
        return;
    }
    const QImage &picture = ImageScrollBoxNew->Picture();
    const QSize view = ImageScrollBoxNew->ViewSize();
    const int fit =
        int(std::min(double(view.height()) / picture.height(), double(view.width()) / picture.width()) * 100 +
            0.5);
    // TrackBarTag is set before the slider, so that the slot called by setValue sees a difference
    // of 0 and the zoom stays at 100. With the old tag of 0, a jump to 80 would add 160 to it.
    TrackBarTag = 100 - fit / 2;
    TrackBar->setValue(TrackBarTag);
}

void TPreviewForm::CollapseButtonClick()
{
    const bool larger = ImageScrollBoxNew->IsLargerThanView();
    if (larger)
        ImageScrollBoxNew->Fit();
    else
        ImageScrollBoxNew->SetZoom(100);
    CollapseButton->hide();
    ExpandButton->setVisible(larger);
    // setValue signals only a real change. If the slider already stood at 0, TrackBarChange does
    // not run and the zoom chosen above remains.
    TrackBar->setValue(0);
    TrackBarTag = 0;
}

void TPreviewForm::ImageScrollBoxNewMouseWheel()
{
    // The track bar follows the zoom without applying it a second time.
    const int position = qBound(0, int(ImageScrollBoxNew->Zoom() / 2), 100);
    const QSignalBlocker block(TrackBar);
    TrackBar->setValue(position);
    TrackBarTag = position;
}

void TPreviewForm::SideBySideButtonClick()
{
    QWidget *owner = OwnerForm.data();
    if (!owner)
        return;
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const int w = work.width();
    QRect ownerFrame = owner->frameGeometry();
    // The owner gets at most half of the work area and keeps its centre while shrinking. On a
    // width of 1920, an owner of 1200 at left 300 becomes 960 wide at left 420, and the preview
    // takes the remaining 960.
    if (w / 2 < ownerFrame.width()) {
        ownerFrame.moveLeft(ownerFrame.left() + (ownerFrame.width() / 2 - w / 4));
        ownerFrame.setWidth(w / 2);
    }
    const int previewWidth = w - ownerFrame.width();
    // resize() takes the size without the window frame, while the widths here include it. With 8
    // pixels of frame on each side, 960 becomes resize(944).
    const QMargins ownerFrameMargins(owner->geometry().left() - owner->frameGeometry().left(),
                                     owner->geometry().top() - owner->frameGeometry().top(),
                                     owner->frameGeometry().right() - owner->geometry().right(),
                                     owner->frameGeometry().bottom() - owner->geometry().bottom());
    const QMargins margins(
        geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
        frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    int ownerLeft = ownerFrame.left();
    int previewLeft = frameGeometry().left();
    if (owner->isVisible()) {
        // The owner goes to the edge it is nearer to. At 100 from the left and 700 wide on 1920,
        // it has 1120 free on its right, so it moves to the left edge and the preview starts at
        // 700. Equal gaps send it to the right.
        if (ownerFrame.left() - work.left() < w - (ownerFrame.left() - work.left()) - ownerFrame.width()) {
            ownerLeft = work.left();
            previewLeft = work.left() + ownerFrame.width();
        } else {
            ownerLeft = work.left() + w - ownerFrame.width();
            previewLeft = work.left();
        }
    }
    owner->resize(ownerFrame.width() - ownerFrameMargins.left() - ownerFrameMargins.right(), owner->height());
    owner->move(ownerLeft, owner->frameGeometry().top());
    resize(previewWidth - margins.left() - margins.right(), work.height() - margins.top() - margins.bottom());
    move(previewLeft, work.top());
}

void TPreviewForm::OpenButtonClick()
{
    // Web addresses pass without a file check. A local path must still name an existing file at
    // the time of the click, otherwise nothing happens.
    if (IsUrl(PictureFile) || (!PictureFile.isEmpty() && QFileInfo(PictureFile).isFile()))
        OpenMediaWithDesktop(PictureFile);
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Relies on ShowPicture storing OwnerForm before it calls show().
    SideBySideButton->setVisible(OwnerForm && OwnerForm->isVisible());
    CollapseButtonClick();
    ImageScrollBoxNew->SetWheelInverted(true);
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    TTntForm::resizeEvent(event);
    // At position 0 this fits the picture to the new size; at other positions the difference is 0
    // and the zoom stays.
    TrackBarChange();
}

void TPreviewForm::closeEvent(QCloseEvent *event)
{
    OwnerForm = nullptr;
    TTntForm::closeEvent(event);
}

void TPreviewForm::done(int result)
{
    // accept() and reject() arrive here without a close event, so the owner is released in both
    // places.
    OwnerForm = nullptr;
    TTntForm::done(result);
}

TPreviewForm *PreviewForm()
{
    // The preview can become a child of a modal owner and is then deleted with it. QPointer turns
    // null in that case and the next call creates a new window, so callers should fetch the form
    // anew instead of keeping the pointer.
    static QPointer<TPreviewForm> form;
    if (!form)
        form = new TPreviewForm(nullptr);
    return form;
}
