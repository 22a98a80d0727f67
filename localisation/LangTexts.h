// Language files and the lookup of user texts by key: the message texts of the
// current language with their fallback, the file's escapes, and the formatting
// of texts with numbers and names.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringList>

class TIniFile;

// ---- lookup

/// The text of the key in the current language, or the key itself when the
/// language has none. Loads the language named in the settings on first use.
QString GetLangText(QByteArrayView key);
/// The same lookup; with `keyIfMissing` false a missing text gives an empty text.
QString LookupLangText(QByteArrayView key, bool keyIfMissing);
/// The text of one "$CONSTANTS" key read straight from the file of the language
/// named in the settings (no fallback); the key when there is none. Sets the
/// current language name and id from the settings.
QString ReadLangTextFromFile(QByteArrayView key);
/// Reverse lookup: the rest of the first key that begins with `keyPrefix` and
/// whose stored text equals `shownText` (case ignored); empty when none.
QByteArray FindLangKeyByText(QByteArrayView keyPrefix, const QString &shownText);

// ---- loading

/// (Re)fills the message texts for a language ("German"); an empty name means
/// the language named in the settings. Nothing is reloaded for the language
/// already loaded.
void LoadLangConstants(const QString &langName);
/// Forgets the loaded texts and the name they belong to (the next lookup loads again).
void ClearLangConstants();
/// The language whose texts are loaded; empty before the first load.
QString LoadedConstantsLanguage();
/// Adds the decoded "key=value" lines of a section of `file` to `list`, taking
/// the values that are empty there from the same key of `fallbackFile`.
/// Nothing happens without a file.
void ReadIniSectionWithFallback(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                                QStringList &list);

// ---- language files

/// Path of the language file of a language: the language name + ".lng" in the
/// folder of shipped files (or the folder set by `SetLangFileFolder`).
QString GetLangFilePath(const QString &langName);
/// Makes language files come from `folder` (tests, translators); empty: the
/// folder of shipped files.
void SetLangFileFolder(const QString &folder);
/// "English" for every language but English, whose fallback is "German".
QString FallbackLanguageOf(const QString &langName);

/// Escapes of language texts: "\\" a backslash, "\n" LF, "\r" CR, "\~" "=",
/// and (reading only) "%programname%" the product name.
QString EscapeLangText(const QString &text);
QString UnescapeLangText(const QString &text);

// ---- the current language

/// The current user-interface language: the title of its language file ("German").
QByteArray CurrentLanguageName();
void SetCurrentLanguageName(const QByteArray &name);
/// The Windows language id of the current language (1031 German, 1033 English).
int CurrentLangId();
void SetCurrentLangId(int id);
/// The two-letter ISO 639 code of `CurrentLangId` ("de"); "en" when unknown.
QString GetLangIsoCode();
/// The ISO 639 code of a Windows language id; empty when unknown.
QString LangIdToIsoCode(int langId);

/// The English name of the system's language ("German"; "English" when the
/// system names none) and its Windows language id: the defaults of
/// Allgemein/LangName and Allgemein/LangID.
QString SystemLanguageName();
int SystemLangId();
/// The locale of a language id (region included when the table knows it); the system's otherwise.
QLocale LangIdLocale(int langId);

/// The month names January to December in the start language (12 texts).
QStringList LanguageMonthNames();
/// Fills `LanguageMonthNames` from the keys "January" ... "December" of the
/// current language (once, at start-up).
void FillLanguageMonthNames();
/// A number that changes whenever the loaded texts, the language id or the month names change;
/// read without a lock, it tells a cache built from them whether it is still current.
quint64 LanguageGeneration();

// ---- formatting: the key's text with its specifiers filled (an empty key gives an empty text)

QString FormatLangTextInt(QByteArrayView key, int value);
/// The text of oneKey for a count of 1, else of manyKey, with the count filled in.
QString FormatLangTextOneOrMany(QByteArrayView oneKey, QByteArrayView manyKey, int count);
/// Numbers with the locale's digit grouping, also where the text says "%d".
QString FormatLangTextCount(QByteArrayView key, int count);
/// As FormatLangTextCount with the text of `oneKey` for a count of 1 and of `manyKey` for any other.
QString FormatLangTextCountOneOrMany(QByteArrayView oneKey, QByteArrayView manyKey, int count);
QString FormatLangTextIntInt(QByteArrayView key, int first, int second);
QString FormatLangTextCountCount(QByteArrayView key, int first, int second);
QString FormatLangTextIntIntInt(QByteArrayView key, int first, int second, int third);
QString FormatLangTextIntIntStr(QByteArrayView key, int first, int second, const QString &text);
/// With an empty text the result is the language text with every "%s" removed.
QString FormatLangTextStr(QByteArrayView key, const QString &text);
QString FormatLangTextStrInt(QByteArrayView key, const QString &text, int value);
QString FormatLangTextIntStr(QByteArrayView key, int value, const QString &text);
QString FormatLangTextStrIntInt(QByteArrayView key, const QString &text, int first, int second);
QString FormatLangTextIntStrStr(QByteArrayView key, int value, const QString &first, const QString &second);
QString FormatLangTextStrStr(QByteArrayView key, const QString &first, const QString &second);
QString FormatLangTextStrStrStr(QByteArrayView key, const QString &first, const QString &second,
                                const QString &third);
/// A message about a file that could not be opened, with the file's name (unless the message
/// names it already) and the reason the system gave, each on a line of its own.
QString WithOpenFailureReason(const QString &message, const QString &path, const QString &reason);
