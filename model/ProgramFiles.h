// Files shipped with the program and the output helpers of windows and lists:
// values of the shipped INI files, the data file path, portable paths, folders,
// picture rectangles and the default name of an output document.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class TOpenFamily;

/// The value of the key in the section of an INI file shipped with the program
/// (GetProgramFilePath); empty when the file, the section or the key is missing.
QByteArray ReadProgramIniString(const QString &fileName, const QByteArray &section, const QByteArray &key);

/// True when the file exists, or when the text is a web address of a single
/// file (which is not fetched).
bool FileOrUrlExists(const QString &path);

/// What the default name of the current output depends on beyond the open file.
struct TOutputDocumentState {
    bool ChartPreviewShown = false; ///< the main window shows the chart preview
    QString ChartTitle;
    int ListKind = 0; ///< page of the list dialog: 0 ancestor list ... 14 witness list
    QString ListTitle; ///< title of the list made last; empty when none
    /// Display name of the single person the person selection holds; empty when
    /// it holds none or several.
    QString SinglePersonName;
};
/// The default title and file name of the current output: the chart's title, the
/// ancestor or descendant list's title, else the title of the family's file joined
/// with the kind of list.
QString GetOutputDocumentName(const TOpenFamily &family, const TOutputDocumentState &state);

/// The folder path, after creating it and its parents when missing.
QString EnsureFolderExists(const QString &folder);
/// The rectangle of a picture of the given size scaled into the rectangle,
/// proportions kept and centred. An empty picture gives the rectangle.
QRect GetFittedGraphicRect(const QRect &target, const QSize &picture);
/// The font name when such a font is installed, else the name of the menu font.
QString ValidateFontName(const QString &name);
/// Index of the screen that shows the form's centre (else the point 20 pixels
/// inside its top-left corner), edges included; -1 when none does.
int FindMonitorOfForm(const QRect &formGeometry);
/// The same over the given monitor rectangles, in index order.
int FindMonitorOfForm(const QRect &formGeometry, const QList<QRect> &monitors);
/// The language text of the person editor's input mode (Allgemein/InputMode).
QString GetInputModeText();
