/*
 * Takes a picture from the clipboard to a JPEG file in the family file's media folder, asking the
 * user on the way. The order is confirmation, preview, title, family file, free file name,
 * writing. What gets written is the picture held by the preview window, so that window must stay
 * open until the end. The clipboard is emptied after a refusal or a successful save, and kept
 * after a cancelled title or an error, so the user can try again. The services object lets other
 * code replace the title dialog and supply a person's name.
 */
#include "foundation/ui/ClipboardPicture.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/ImageScrollView.h"
#include "foundation/ui/Preview.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaLinks.h"
#include "platform/SaveFiles.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QInputDialog>
#include <QMimeData>
#include <QSaveFile>

namespace
{

// The caption serves as window title and as label. On Cancel, Qt returns an empty string, so text
// loses its starting value.
bool askTitleDefault(QWidget *parent, const QString &caption, QString &text)
{
    bool ok = false;
    text = QInputDialog::getText(parent, caption, caption, QLineEdit::Normal, text, &ok);
    return ok;
}

// Closes the preview window when the function is left, whatever way.
class TPreviewCloser
{
public:
    ~TPreviewCloser() { PreviewForm()->close(); }
};

// QSaveFile writes to a temporary file and puts it in place only on commit. If encoding fails, the
// commit is skipped and nothing appears under the path.
bool writeJpeg(const QImage &picture, const QString &path)
{
    if (picture.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    return writer.write(picture) && CommitSaveFile(file);
}

} // namespace

// One instance for the whole program; functions left unset are tested for before each call, as
// calling an empty std::function throws.
TClipboardPictureServices &ClipboardPictureServices()
{
    static TClipboardPictureServices services;
    return services;
}

QString SaveClipboardPictureToMediaFolder(QWidget *callingForm, QString *typedTitle)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    if (!data || !data->hasImage())
        return QString();
    if (ShowAppMessageBox(GetLangText("PictureInClipboardFound"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        clipboard->clear();
        return QString();
    }

    TPreviewCloser closeAtTheEnd;
    TPreviewForm *preview = PreviewForm();
    if (callingForm) {
        const QRect frame = callingForm->frameGeometry();
        preview->ShowPicture(callingForm, QString(), frame.top(), frame.left(), frame.height(),
                             frame.width());
    } else {
        preview->ShowPicture(nullptr, QString(), 0, 0, 600, 800);
    }

    const TClipboardPictureServices &services = ClipboardPictureServices();
    QString title;
    const bool ok = services.askTitle ? services.askTitle(callingForm, GetLangText("PictureTitle"), title)
                                      : askTitleDefault(callingForm, GetLangText("PictureTitle"), title);
    if (!ok)
        return QStringLiteral(".");
    // The caller gets the title as typed, before the person's name is put in front and characters
    // are replaced for the file name.
    if (typedTitle)
        *typedTitle = title;

    const QString person = services.editorPersonName ? services.editorPersonName() : QString();
    if (!person.isEmpty())
        title = person + QStringLiteral(" - ") + title;
    const QString name = SanitizeFileName(title);

    // Saving the family file may give it a path, so the path is read again below. If the user
    // declines or no save function is set, it stays empty and the error branch ends the work.
    if (GetDataFileFullPath().isEmpty()) {
        ShowAppMessageBox(GetLangText("SaveToCreateMediaDir"), MB_ICONINFORMATION);
        if (MediaLinkServices().saveFamilyFile)
            MediaLinkServices().saveFamilyFile();
    }
    // Without a family file there is no media folder, and without a name no file: nothing is
    // written (never into the process's current folder).
    const QString folder =
        GetDataFileFullPath().isEmpty() ? QString() : GetMediaFolder(GetDataFileFullPath());
    if (name.isEmpty() || folder.isEmpty()) {
        ShowAppMessageBox(GetLangText("ErrorOnCopy"), MB_ICONERROR);
        return QStringLiteral(".");
    }

    QString path = CombinePath(folder, name + QStringLiteral(".jpg"));
    // Counting starts at 2: if Wedding.jpg exists, Wedding(2).jpg is tried, then Wedding(3).jpg,
    // until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = CombinePath(folder, name + u'(' + QString::number(n) + QStringLiteral(").jpg"));

    if (!writeJpeg(preview->ImageScrollBoxNew->Picture(), path)) {
        ShowAppMessageBox(GetLangText("ErrorWhileSaving"), MB_ICONWARNING);
        return QStringLiteral(".");
    }
    clipboard->clear();
    return path;
}
