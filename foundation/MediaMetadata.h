// The title and the date that a media file tells about itself: EXIF and IPTC texts of JPEG and
// TIFF pictures, tags of audio files, else the file's own name and time. The conventions (the
// descriptions to ignore, the short-date form) are handed in.
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/AudioTags.h"
#include "foundation/DateContext.h"

/// True for a ".jpg"/".jpeg" file that passes IsJpegFile and a ".tif"/".tiff" file that passes
/// IsTiffFile (extensions compared without regard to case): the pictures whose metadata is read.
bool IsMetadataPictureFile(const QString &path);

/// The title of a media file (empty when it has none or the file is missing):
/// - pictures: ImageDescription (dropped when it repeats the camera model), else XPTitle, else
///   the IPTC caption or object name, else the JPEG comment; each dropped when it matches one of
///   the masks `ignoredDescriptions` (MatchesAnyMask);
/// - audio files: "artist - title [album, year]";
/// - otherwise, or when that gave nothing: the file's name when it is longer than 8 characters
///   or only ASCII letters, with "_" (else "-") as blanks when it has no blank.
QString GetMediaFileTitleWith(const QString &path, const QStringList &ignoredDescriptions);

/// The text form of audio tags: artist, " - " and title; then " [album, year]" (a year of 0 or
/// "0000" left out).
QString AudioTagsTitle(const TAudioTags &tags);

/// The title made from a file name (see GetMediaFileTitleWith); empty for camera names such as
/// "IMG_1234".
QString TitleFromFileName(const QString &path);

/// The date of a media file in the display form of `context` (empty when it has none):
/// - pictures: EXIF DateTimeOriginal (else the IPTC creation date); a text that is no real
///   date ("0000:00:00") stays as written up to its first blank;
/// - audio files: the year tag; a full date ("2001-05-06") in display form, a plain year as it is;
/// - with `useFileDate`, when that gave nothing: the date of the file's last change.
QString GetMediaFileDateWith(const QString &path, bool useFileDate, const TDateContext &context);
