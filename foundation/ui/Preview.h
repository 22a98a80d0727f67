// The picture preview window: one picture large with zoom (a track bar, smaller and bigger
// buttons, original size and fit to window, the mouse wheel), opening the file with the
// desktop's program and standing side by side with the window that opened it. Modeless; one
// window for the whole program, reused by every caller.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QPointer>
#include <QString>

class QFrame;
class QSlider;
class TImageScrollView;
class TTntExtendedImage;

class TPreviewForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget *parent = nullptr);

    /// Loads the file (the clipboard picture for an empty path) and shows the window. A window
    /// that was not open yet is sized owner - 40 (at least 400) each way and centred on the
    /// owner; an open one keeps its place. False (after the message "ErrorWhileOpening") when
    /// the file cannot be read; a window that was closed then stays closed.
    bool ShowPicture(QWidget *owner, const QString &path, int ownerTop, int ownerLeft, int ownerHeight,
                     int ownerWidth);

    /// The window that opened the preview; null after closing.
    QPointer<QWidget> OwnerForm;
    /// The file shown; empty for the clipboard picture.
    QString PictureFile;

    // Components (object names as the language file knows them).
    TImageScrollView *ImageScrollBoxNew = nullptr;
    QFrame *ControlPanel = nullptr;
    TTntExtendedImage *SideBySideButton = nullptr;
    TTntExtendedImage *OpenButton = nullptr;
    TTntExtendedImage *ExpandButton = nullptr;
    TTntExtendedImage *CollapseButton = nullptr;
    TTntExtendedImage *SmallerButton = nullptr;
    QSlider *TrackBar = nullptr;
    TTntExtendedImage *BiggerButton = nullptr;

    /// The position the track bar had when the zoom was last applied (its tag).
    int TrackBarTag = 0;

public slots:
    void TrackBarChange();
    void SmallerButtonClick();
    void BiggerButtonClick();
    void ExpandButtonClick();
    void CollapseButtonClick();
    void SideBySideButtonClick();
    void OpenButtonClick();
    void ImageScrollBoxNewMouseWheel();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    TTntExtendedImage *MakeButton(const char *name, int glyph, const QString &hint);
};

/// The program's preview window, made on first use.
TPreviewForm *PreviewForm();
