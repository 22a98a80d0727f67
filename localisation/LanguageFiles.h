// The language files that the program offers: their menu captions and language
// ids, the choice of the entry to check, and the help of a language.
#pragma once

#include <QList>
#include <QString>

#include <functional>

/// One language file as the language menu shows it.
struct TLanguageFileEntry {
    QString fileTitle; ///< file name without folder and extension ("German")
    QString caption;   ///< "General"/"LangName" (UTF-8), else the file title; " [title]" added when repeated
    QString langId;    ///< "General"/"LangID" as written, empty when missing
};

/// The folder the language files are read from.
QString LanguageFileFolder();

/// Every "*.lng" file of the folder, in the order of the folder listing, with
/// its caption and id. A caption that an earlier file already uses (case
/// ignored) becomes caption + " [" + file title + "]".
QList<TLanguageFileEntry> ListLanguageFiles(const QString &folder);

/// The language id of an entry: its number, 1033 when it is not a number.
int LanguageEntryId(const TLanguageFileEntry &entry);

/// Which entry the language menu checks.
struct TLanguageChoice {
    int index = -1;      ///< the entry to check; -1 when there are no files
    bool byName = false; ///< found by the current language name (name and id stay as they are)
};
/// The entry whose file title equals the language name (case ignored); else the
/// first whose id is the system's default id; else the first whose id is 1033;
/// else the first entry. -1 for an empty list.
TLanguageChoice ChooseLanguageEntry(const QList<TLanguageFileEntry> &entries, const QString &languageName,
                                    int systemLangId);

/// The help of a language among the shipped files, first found wins:
/// "Wurzelhain_<id>", "Wurzelhain_<default id of the same primary language>",
/// "Wurzelhain" (folders of HTML pages); empty when none exists. `exists` is
/// asked for each candidate's full path.
QString ChooseHelpFile(int langId, const std::function<bool(const QString &path)> &exists);
