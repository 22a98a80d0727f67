// Small file services: picture files, file names made from free text, the
// parts of media links, relative media paths and file comparison.
#pragma once

#include <QString>

// ---- file kinds

/// True when the extension (lower-cased) is one of the picture extensions.
bool IsPictureFile(const QString &path);
/// True when the file exists and its content (else its extension) is a picture
/// format the program can load.
bool IsLoadablePictureFile(const QString &path);

// ---- names

/// Free text made usable as a file name: the characters ? * / \ " < > | :
/// become blanks, blanks never stand twice, outer blanks and control characters go.
QString SanitizeFileName(const QString &text);
/// Like `SanitizeFileName`, and dots become blanks too (default document names).
QString MakeFileTitle(const QString &text);
/// `SanitizeFileName` with every blank turned into "_" (page names of web output).
QString MakeWebFileName(const QString &text);
/// The file name without folder and without its last extension.
QString ExtractFileTitle(const QString &path);
/// The extension with its dot when everything after the dot is ASCII letters
/// and date digits ("0123456789?xX_"), else an empty text.
QString GetValidFileExt(const QString &fileName);
/// The path with its file name spelled as stored on disk: when the path does
/// not exist as written, a file of its folder whose name differs only in case.
/// Unchanged when there is none.
QString GetDiskFileName(const QString &path);

// ---- parts of media links (local paths or web addresses)

/// Everything up to and including the last "\" or "/"; empty for a mail link.
QString ExtractFolderPart(const QString &pathOrUrl);
/// Everything after the last "\" or "/"; a mail link unchanged.
QString ExtractNamePart(const QString &pathOrUrl);
/// `path` relative to the folder of `base` (a base that names a folder ends
/// with a separator), marked "./" (".\" for Windows paths) when relative.
/// A path on another drive, a web address or an absolute path that cannot be
/// made relative comes back unchanged.
QString MakeRelativeMediaPath(const QString &base, const QString &path);

// ---- comparison

/// True when both files exist and hold the same bytes.
bool AreFilesIdentical(const QString &first, const QString &second);
