// The one way files are chosen for opening, adding, saving and exporting: the
// filter rows of each kind of dialog, the row of the remembered format chosen
// first, and the path and format left for the readers, writers and exports.
#pragma once
#include <QList>
#include <QString>

class QWidget;

/// Kinds of file dialog.
enum TFileDialogKind : int {
    FileDialogOpenFamily = 0,
    FileDialogAddFamily = 1,
    FileDialogSaveFamily = 2,
    FileDialogLoadSearchWords = 3,
    FileDialogSaveSearchWords = 4,
    FileDialogChooseOutput = 5,
    FileDialogSaveList = 6,
    FileDialogSaveGraphics = 7,
    FileDialogSavePages = 8,
};

/// One row of a dialog's filter list: the language key of its text
/// ("description|pattern"), the format id it stands for, its extension with dot.
struct TFileFilterRow {
    const char *key;
    int formatId;
    const char *extension;
};

QList<TFileFilterRow> FileFilterRows(int kind);
/// The title key of a kind.
const char *FileDialogTitleKey(int kind);
/// True for the kinds shown as open dialogs.
bool IsOpenFileDialogKind(int kind);

/// The filter of a kind: the rows' texts ("description|pattern|..."; a row whose
/// text is missing or has no "|" reads "unknown filetype (*.ext)|*.ext"), the
/// 1-based index of the row of the remembered format (1 when none) and that
/// row's extension (empty when none matched).
struct TFileDialogFilter {
    QString filter;
    int filterIndex = 1;
    QString defaultExtension;
};
TFileDialogFilter BuildFileDialogFilter(int kind, int rememberedFormat);

/// The name a save dialog proposes: the file name without folder, its extension
/// replaced by `extension` (removed when that is empty); empty for no file.
QString ProposedSaveName(const QString &fileName, const QString &extension);
/// The path with its extension replaced by the row's (".ged"); a longer spelling of the row's
/// extension (".html" for ".htm", ".jpeg", ".tiff") is kept.
QString WithRowExtension(const QString &path, const QString &extension);

/// The chosen file and formats, shared by the file commands.
struct TFileDialogState {
    QString chosenFileName;
    int currentFileKind = 1;
    int openDialogFormat = 1;
    int saveDialogFormat = 1;
};
TFileDialogState &FileDialogState();

/// Shows the dialog of the kind (through ExecFileDialog); true when a file was
/// chosen, which FileDialogState() then holds with its format.
bool ShowFileDialog(QWidget *owner, int kind, const QString &initialFolder, const QString &fileName);
