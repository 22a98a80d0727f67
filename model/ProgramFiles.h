// Files shipped with the program and the output helpers of windows and lists:
// values of the shipped INI files, the data file path, portable paths, folders,
// picture rectangles and the default name of an output document.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

/// The value of the key in the section of an INI file shipped with the program
/// (GetProgramFilePath); empty when the file, the section or the key is missing.
QByteArray ReadProgramIniString(const QString &fileName, const QByteArray &section, const QByteArray &key);
