// Small picture-file utilities: signature tests, pixel sizes read from the file headers alone,
// the comment of a JPEG file, a file's creation time as text and deleting into the trash.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

// ---- signatures (false for an empty path or a missing file)

/// FF D8 followed by FF E0 (JFIF) or FF E1 (EXIF); a JPEG whose first segment is anything
/// else does not pass.
bool IsJpegFile(const QString &path);
/// 89 50 4E 47 0D 0A 1A 0A.
bool IsPngFile(const QString &path);
/// "II*\0" or "MM\0*".
bool IsTiffFile(const QString &path);

// ---- pixel sizes from the headers (nothing is decoded)

/// Width and height of the first start-of-frame segment (C0, C1 or C2); 0 and 0 when there is
/// none before the walk ends.
void GetJPGSize(const QString &path, std::uint16_t &width, std::uint16_t &height);
/// The low 16 bits of the IHDR width and height. Both are left unchanged when the file does not
/// start with the PNG signature.
void GetPNGSize(const QString &path, std::uint16_t &width, std::uint16_t &height);
/// ImageWidth and ImageLength of the first IFD in the file's byte order (SHORT or LONG), each
/// kept as its low 16 bits; 0 and 0 for a file without a TIFF header.
void GetTIFSize(const QString &path, std::uint16_t &width, std::uint16_t &height);
/// Width and height of the first image of a GIF file; 0 and 0 when there is none.
void GetGIFSize(const QString &path, std::uint16_t &width, std::uint16_t &height);

// ---- other file services

/// The text of the first comment segment (FF FE) before the picture data of a JPEG file, up to
/// a NUL byte that ends it; empty when there is none or the file is no JPEG.
QByteArray ReadJpegComment(const QString &path);

/// The file's creation time (coordinated universal time, as the file system stores it) as
/// year, month, day, hour and minute, all but the year with two digits, joined by the separator
/// (QChar(0) for none: "202305061407"). Where the file system keeps no creation time, the time
/// of the last change of the file's status stands in. Empty for a missing file.
QString GetFileCreationTimeText(const QString &path, QChar separator);

/// Moves the file into the desktop's trash; true when it was moved.
bool DeleteFileWithUndo(const QString &path);
