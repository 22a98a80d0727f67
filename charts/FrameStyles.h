// Frame styles: sets of frame pictures (men, women, unknown sex) with the inner margins their
// texts keep free, described by the sections of INI files ("Rahmen.ini" beside the program
// and every "*.ini" of the style folders). Reading and resolving them needs no window.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TIniFile;

/// One style of the list: display name, full path of its file and its section.
struct TFrameStyleEntry {
    QString Name;
    QString File;
    QByteArray Section;
};

/// What a chosen style gives the charts.
struct TFrameStyle {
    QString MaleFile; ///< full paths, empty when the style names none
    QString FemaleFile;
    QString UnknownFile;
    int BorderLeft = 0;
    int BorderRight = 0;
    int BorderTop = 0;
    int BorderBottom = 0;
    float PictureOverlap = -1.0f; ///< "picoverlap" / 100; negative: none
};

/// The display name of a section for the user-interface language langId: "name", then
/// "name.<default sublanguage id>", then "name.<langId>", each defaulting to the one before.
QString FrameStyleDisplayName(const TIniFile &ini, const QByteArray &section, int langId);
/// Every style of the main file (when it exists) and of the "*.ini" files of the folders,
/// sorted by display name without regard to case.
QList<TFrameStyleEntry> CollectFrameStyles(const QString &mainFile, const QStringList &folders, int langId);
/// The pictures and margins of a style (the English keys win over the German ones).
TFrameStyle LoadFrameStyle(const TFrameStyleEntry &entry);
/// The files and folders the program takes its styles from.
QString MainFrameStyleFile();
QStringList FrameStyleFolders();
