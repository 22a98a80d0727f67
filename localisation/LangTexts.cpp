/*
 * Keeps the message texts of one language in a process-wide table, and serves them by key, plain
 * or filled with numbers and strings. The first lookup loads the table for the language named in
 * the settings; a load builds the new table without holding the lock and swaps it in at the end.
 * The current language name, its Windows id and the month names are separate state that a load
 * leaves alone, so a language switch has to set them too. Changes of texts, id or month names
 * raise a generation counter, by which readers notice that something they built is out of date.
 */
#include "localisation/LangTexts.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextFormat.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QReadWriteLock>

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{

constexpr const char *ConstantsSection = "$CONSTANTS";

// One message text of the current language.
struct LangEntry {
    QByteArray key;    // as written in the file
    QByteArray folded; // lower case, for ordering and lookup
    // FindLangKeyByText compares with this form, while lookups return the unescaped one.
    QString stored;    // decoded, escapes still in place
    QString text;      // escapes undone
};

// All fields are guarded by the lock. It is not recursive, so a function must let go of it before
// calling another that takes it, such as GetLangText or GetLangFilePath.
struct LangState {
    QReadWriteLock lock;
    std::vector<LangEntry> entries; // ordered by folded key
    // Maps a folded key to its position in entries, so the two must be replaced together under one
    // write lock.
    QHash<QByteArray, qsizetype> index;
    // Null means nothing is loaded; empty but not null means a load took place without a language
    // name. Lookups rely on the difference.
    QString loadedLanguage;
    QByteArray currentName;
    int currentId = 0;
    QStringList monthNames;
    QString fileFolder;
};

// A function-local static is built on first use, so lookups made during the start-up of other
// static objects find it ready.
LangState &state()
{
    static LangState s;
    return s;
}

// Counts the changes of what the texts and the language are (loaded texts, language id, month
// names): a reader that built something from them sees without a lock whether it is still current.
std::atomic<quint64> s_generation{1};

// Callers hold the write lock, so the number rises before another thread can read the changed
// state under the lock.
void noteLanguageChanged()
{
    s_generation.fetch_add(1, std::memory_order_acq_rel);
}

QByteArray foldKey(QByteArrayView key)
{
    return QByteArray(key.data(), key.size()).trimmed().toLower();
}

// ---- Windows language ids

struct LangIdInfo {
    // The low 10 bits are the primary language and the bits above them the region: 1031 is 0x407,
    // language 7, region 1, and Austria's 3079 is 0xC07, language 7 again.
    int id;
    const char *iso;
    QLocale::Language language;
    QLocale::Territory territory;
};

// Row order matters: searches by language alone take the first row that fits, so the main region
// of each language has to stand before its others, as Germany does before Austria.
const LangIdInfo LangIds[] = {
    {1031, "de", QLocale::German, QLocale::Germany},
    {3079, "de", QLocale::German, QLocale::Austria},
    {2055, "de", QLocale::German, QLocale::Switzerland},
    {1033, "en", QLocale::English, QLocale::UnitedStates},
    {2057, "en", QLocale::English, QLocale::UnitedKingdom},
    {3081, "en", QLocale::English, QLocale::Australia},
    {4105, "en", QLocale::English, QLocale::Canada},
    {1036, "fr", QLocale::French, QLocale::France},
    {2060, "fr", QLocale::French, QLocale::Belgium},
    {3084, "fr", QLocale::French, QLocale::Canada},
    {4108, "fr", QLocale::French, QLocale::Switzerland},
    {1043, "nl", QLocale::Dutch, QLocale::Netherlands},
    {2067, "nl", QLocale::Dutch, QLocale::Belgium},
    {1040, "it", QLocale::Italian, QLocale::Italy},
    {3082, "es", QLocale::Spanish, QLocale::Spain},
    {2058, "es", QLocale::Spanish, QLocale::Mexico},
    {2070, "pt", QLocale::Portuguese, QLocale::Portugal},
    {1046, "pt", QLocale::Portuguese, QLocale::Brazil},
    {1045, "pl", QLocale::Polish, QLocale::Poland},
    {1029, "cs", QLocale::Czech, QLocale::CzechRepublic},
    {1051, "sk", QLocale::Slovak, QLocale::Slovakia},
    {1060, "sl", QLocale::Slovenian, QLocale::Slovenia},
    {1050, "hr", QLocale::Croatian, QLocale::Croatia},
    {1038, "hu", QLocale::Hungarian, QLocale::Hungary},
    {1048, "ro", QLocale::Romanian, QLocale::Romania},
    {1026, "bg", QLocale::Bulgarian, QLocale::Bulgaria},
    {1049, "ru", QLocale::Russian, QLocale::Russia},
    {1058, "uk", QLocale::Ukrainian, QLocale::Ukraine},
    {1030, "da", QLocale::Danish, QLocale::Denmark},
    {1053, "sv", QLocale::Swedish, QLocale::Sweden},
    {1044, "nb", QLocale::NorwegianBokmal, QLocale::Norway},
    {1035, "fi", QLocale::Finnish, QLocale::Finland},
    {1039, "is", QLocale::Icelandic, QLocale::Iceland},
    {1061, "et", QLocale::Estonian, QLocale::Estonia},
    {1062, "lv", QLocale::Latvian, QLocale::Latvia},
    {1063, "lt", QLocale::Lithuanian, QLocale::Lithuania},
    {1032, "el", QLocale::Greek, QLocale::Greece},
    {1055, "tr", QLocale::Turkish, QLocale::Turkey},
    {1037, "he", QLocale::Hebrew, QLocale::Israel},
    {1025, "ar", QLocale::Arabic, QLocale::SaudiArabia},
    {1041, "ja", QLocale::Japanese, QLocale::Japan},
    {1042, "ko", QLocale::Korean, QLocale::SouthKorea},
    {2052, "zh", QLocale::Chinese, QLocale::China},
    {1027, "ca", QLocale::Catalan, QLocale::Spain},
};

// ---- settings of this unit

QString settingsLanguageName()
{
    const QByteArray stored = ReadIniString("Allgemein", "LangName", WideToAnsiOrUtf8(SystemLanguageName()));
    return AnsiOrUtf8ToWide(stored).trimmed();
}

// Text that is no number, or a number outside 1 to 65535, gives 1033 (English, United States); a
// missing entry gives the system's id.
int settingsLanguageId()
{
    const QByteArray stored = ReadIniString("Allgemein", "LangID", QByteArray::number(SystemLangId()));
    qint64 id = 0;
    return TIniFile::ParseInteger(stored, id) && id > 0 && id <= 0xFFFF ? int(id) : 1033;
}

// Tries the table under the read lock, and loads it and tries again only when nothing has been
// loaded yet. An entry with empty text counts as missing: the caller then gets the key itself or,
// with keyIfMissing false, a null string.
QString lookup(QByteArrayView key, bool keyIfMissing)
{
    LangState &s = state();
    const QByteArray folded = foldKey(key);
    {
        QReadLocker locker(&s.lock);
        // Loaded once, also when the language has no file: the settings are not read again
        // at each text.
        if (!s.entries.empty() || !s.loadedLanguage.isNull()) {
            const auto it = s.index.constFind(folded);
            if (it != s.index.constEnd() && !s.entries[*it].text.isEmpty())
                return s.entries[*it].text;
            return keyIfMissing ? QString::fromLatin1(key.data(), key.size()) : QString();
        }
    }
    // The read lock is released by now, which is essential, as loading takes the write lock and
    // would otherwise wait on this very thread. The null name stands for the language in the
    // settings.
    LoadLangConstants(QString());
    QReadLocker locker(&s.lock);
    const auto it = s.index.constFind(folded);
    if (it != s.index.constEnd() && !s.entries[*it].text.isEmpty())
        return s.entries[*it].text;
    return keyIfMissing ? QString::fromLatin1(key.data(), key.size()) : QString();
}

} // namespace

// ---- lookup

QString GetLangText(QByteArrayView key)
{
    return lookup(key, true);
}

QString LookupLangText(QByteArrayView key, bool keyIfMissing)
{
    return lookup(key, keyIfMissing);
}

// Reads one text straight from the language file, past the table, and as a side effect sets the
// current language name and id from the settings. The fallback language is not consulted: without
// a file or a text, the key is returned.
QString ReadLangTextFromFile(QByteArrayView key)
{
    const QString language = settingsLanguageName();
    SetCurrentLanguageName(WideToAnsiOrUtf8(language));
    SetCurrentLangId(settingsLanguageId());
    const QString keyText = QString::fromLatin1(key.data(), key.size());
    const QString path = GetLangFilePath(language);
    if (language.isEmpty() || !QFileInfo::exists(path))
        return keyText;
    const TIniFile file(path, IniReadMode::LanguageFile);
    const QByteArray keyBytes(key.data(), key.size());
    const QString text =
        UnescapeLangText(AnsiOrUtf8ToWide(file.ReadString(ConstantsSection, keyBytes, keyBytes)));
    return text.isEmpty() ? keyText : text;
}

// Works backwards from a text to its key and returns the part after the prefix: with prefix "Evt."
// and a matching entry "Evt.Birth" the result is "Birth". If several entries match, the first in
// key order wins; without a match the result is empty. It does not trigger loading.
QByteArray FindLangKeyByText(QByteArrayView keyPrefix, const QString &shownText)
{
    LangState &s = state();
    const QByteArray prefix = foldKey(keyPrefix);
    QReadLocker locker(&s.lock);
    // The entries are sorted by folded key, so all keys with this prefix stand side by side, and
    // the loop can stop at the first one without it.
    auto it = std::lower_bound(s.entries.begin(), s.entries.end(), prefix,
                               [](const LangEntry &e, const QByteArray &p) { return e.folded < p; });
    for (; it != s.entries.end() && it->folded.startsWith(prefix); ++it) {
        if (it->stored.compare(shownText, Qt::CaseInsensitive) == 0)
            return it->key.mid(prefix.size());
    }
    return QByteArray();
}

// ---- loading

void ReadIniSectionWithFallback(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                                QStringList &list)
{
    // Without a main file nothing is appended, even if there is a fallback.
    if (!file)
        return;
    const QByteArray sectionName(section.data(), section.size());
    // The main file decides which keys appear: the fallback only fills in blank values, and a key
    // that it alone has is left out.
    for (const TIniLine &line : file->SectionLines(sectionName)) {
        if (line.kind == TIniLine::Kind::Comment)
            continue;
        if (line.kind == TIniLine::Kind::Bare) {
            list.append(AnsiOrUtf8ToWide(line.key));
            continue;
        }
        QByteArray value = line.value;
        if (value.isEmpty() && fallbackFile)
            value = fallbackFile->ReadString(sectionName, line.key, QByteArray());
        list.append(AnsiOrUtf8ToWide(line.key + '=' + value));
    }
}

// Replaces the table with the texts of the given language, or of the settings' language when the
// name is empty. A missing file still counts as a load and leaves an empty table, so that later
// lookups don't try again.
void LoadLangConstants(const QString &langName)
{
    const QString language = langName.isEmpty() ? settingsLanguageName() : langName;
    LangState &s = state();
    {
        QReadLocker locker(&s.lock);
        // The same language is not read twice; to take in a changed file, call ClearLangConstants
        // first.
        if (!s.loadedLanguage.isNull() && language == s.loadedLanguage)
            return;
    }

    QStringList lines;
    // From here to the swap no lock is held, since GetLangFilePath takes it itself and other
    // threads can go on reading the old texts during the file access.
    const QString path = GetLangFilePath(language);
    if (!language.isEmpty() && QFileInfo::exists(path)) {
        const TIniFile file(path, IniReadMode::LanguageFile);
        // Numbers in the texts follow the language shown ("4.683 Personen" in German).
        bool idRead = false;
        const int fileLangId = file.ReadString("General", "LangID", QByteArray()).trimmed().toInt(&idRead);
        // A file without a readable id passes nullopt, so that the number format of the previous
        // language is not kept. When the language has no file, this call is not reached.
        SetTextNumberLocale(idRead ? std::optional<QLocale>(LangIdLocale(fileLangId)) : std::nullopt);
        const QString fallbackPath = GetLangFilePath(FallbackLanguageOf(language));
        if (QFileInfo::exists(fallbackPath)) {
            const TIniFile fallback(fallbackPath, IniReadMode::LanguageFile);
            ReadIniSectionWithFallback(&file, &fallback, ConstantsSection, lines);
        } else {
            ReadIniSectionWithFallback(&file, nullptr, ConstantsSection, lines);
        }
    }

    std::vector<LangEntry> entries;
    entries.reserve(lines.size());
    QHash<QByteArray, qsizetype> seen;
    for (const QString &line : lines) {
        // Only the first "=" separates, so "A=b=c" gives key "A" and text "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue; // a line without "=" names no key
        LangEntry entry;
        entry.key = line.left(eq).trimmed().toLatin1();
        entry.folded = entry.key.toLower();
        if (entry.key.isEmpty() || seen.contains(entry.folded))
            continue; // the first of equal keys counts
        // The value is unused; seen serves only as a set of keys.
        seen.insert(entry.folded, 0);
        entry.stored = line.mid(eq + 1);
        entry.text = UnescapeLangText(entry.stored);
        entries.push_back(std::move(entry));
    }
    // FindLangKeyByText needs this order for its binary search. The index can be filled only
    // afterwards, as sorting changes the positions.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LangEntry &a, const LangEntry &b) { return a.folded < b.folded; });
    QHash<QByteArray, qsizetype> index;
    index.reserve(qsizetype(entries.size()));
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
        index.insert(entries[size_t(i)].folded, i);

    QWriteLocker locker(&s.lock);
    s.entries = std::move(entries);
    s.index = std::move(index);
    // A null name is stored as an empty one, because null would mean "not loaded" and make every
    // lookup load again.
    s.loadedLanguage = language.isNull() ? QStringLiteral("") : language;
    noteLanguageChanged();
}

// Back to the unloaded state: the next lookup reads the settings and the files anew. The language
// name, id and month names stay as they are.
void ClearLangConstants()
{
    LangState &s = state();
    QWriteLocker locker(&s.lock);
    s.entries.clear();
    s.index.clear();
    s.loadedLanguage = QString();
    noteLanguageChanged();
}

QString LoadedConstantsLanguage()
{
    LangState &s = state();
    QReadLocker locker(&s.lock);
    return s.loadedLanguage;
}

// ---- language files

QString GetLangFilePath(const QString &langName)
{
    QString folder;
    {
        LangState &s = state();
        QReadLocker locker(&s.lock);
        folder = s.fileFolder;
    }
    const QString fileName = langName + QStringLiteral(".lng");
    // Without a folder set, the file is looked for by GetProgramFilePath: "German" becomes
    // "German.lng" there.
    return folder.isEmpty() ? GetProgramFilePath(fileName) : CombinePath(folder, fileName);
}

void SetLangFileFolder(const QString &folder)
{
    LangState &s = state();
    QWriteLocker locker(&s.lock);
    s.fileFolder = folder;
}

// English falls back to German and every other name, German included, to English, so a language is
// never its own fallback.
QString FallbackLanguageOf(const QString &langName)
{
    return langName.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0 ? QStringLiteral("German")
                                                                                : QStringLiteral("English");
}

QString EscapeLangText(const QString &text)
{
    QString result = text;
    // The backslash must go first; later it would double the backslashes that the other
    // replacements put in. "a=b" becomes "a\~b", which keeps the "=" from being taken for the
    // separator of key and value.
    result.replace(u'\\', QLatin1String("\\\\"));
    result.replace(u'\n', QLatin1String("\\n"));
    result.replace(u'\r', QLatin1String("\\r"));
    result.replace(u'=', QLatin1String("\\~"));
    return result;
}

QString UnescapeLangText(const QString &text)
{
    // Texts with neither a backslash nor a percent sign have nothing to replace and are returned
    // as they are.
    if (!text.contains(u'\\') && !text.contains(u'%'))
        return text;
    QString result = text;
    result.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    result.replace(QLatin1String("\\n"), QLatin1String("\n"));
    result.replace(QLatin1String("\\r"), QLatin1String("\r"));
    result.replace(QLatin1String("\\~"), QLatin1String("="));
    result.replace(QLatin1String("%programname%"), QLatin1String(kProductFolderName));
    return result;
}

// ---- the current language

QByteArray CurrentLanguageName()
{
    LangState &s = state();
    QReadLocker locker(&s.lock);
    return s.currentName;
}

void SetCurrentLanguageName(const QByteArray &name)
{
    LangState &s = state();
    QWriteLocker locker(&s.lock);
    s.currentName = name;
}

int CurrentLangId()
{
    LangState &s = state();
    QReadLocker locker(&s.lock);
    return s.currentId;
}

void SetCurrentLangId(int id)
{
    LangState &s = state();
    QWriteLocker locker(&s.lock);
    // Setting the same id again must not raise the generation: ReadLangTextFromFile sets it on
    // each call, and everything cached by generation would be rebuilt each time.
    if (s.currentId == id)
        return;
    s.currentId = id;
    noteLanguageChanged();
}

// Looks for the exact id first, then for the language alone: 5127 has no row, but 5127 & 0x3FF is
// 7, as for 1031, so the result is "de". An unknown language, or the initial id 0, gives an empty
// string.
QString LangIdToIsoCode(int langId)
{
    for (const LangIdInfo &info : LangIds)
        if (info.id == langId)
            return QLatin1String(info.iso);
    for (const LangIdInfo &info : LangIds) // same primary language, other region
        if ((info.id & 0x3FF) == (langId & 0x3FF))
            return QLatin1String(info.iso);
    return QString();
}

QString GetLangIsoCode()
{
    const QString code = LangIdToIsoCode(CurrentLangId());
    return code.isEmpty() ? QStringLiteral("en") : code;
}

// Yields Qt's English name of the language, such as "German", which GetLangFilePath can turn into
// a file name. The C locale names no real language and counts as English.
QString SystemLanguageName()
{
    const QLocale::Language language = QLocale::system().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return QStringLiteral("English");
    return QLocale::languageToString(language);
}

// Prefers the row with both language and territory; otherwise the first row of the language
// counts, so German in Liechtenstein gives 1031.
int SystemLangId()
{
    const QLocale system = QLocale::system();
    for (const LangIdInfo &info : LangIds)
        if (info.language == system.language() && info.territory == system.territory())
            return info.id;
    for (const LangIdInfo &info : LangIds)
        if (info.language == system.language())
            return info.id;
    return 1033;
}

QLocale LangIdLocale(int langId)
{
    for (const LangIdInfo &info : LangIds)
        if (info.id == langId)
            return QLocale(info.language, info.territory);
    for (const LangIdInfo &info : LangIds) // same primary language, other region
        if ((info.id & 0x3FF) == (langId & 0x3FF))
            return QLocale(info.language, info.territory);
    // For an unknown language this is the application's default locale.
    return QLocale();
}

// Empty until FillLanguageMonthNames has run, so callers must check for 12 names, as
// MakeLangDateContext does.
QStringList LanguageMonthNames()
{
    LangState &s = state();
    QReadLocker locker(&s.lock);
    return s.monthNames;
}

// Has to run again after a language change, since loading texts does not touch the stored month
// names.
void FillLanguageMonthNames()
{
    static const char *const keys[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
    QStringList names;
    // The names are gathered before the write lock is taken, because GetLangText locks the same
    // state and may even load the table.
    for (const char *key : keys)
        names.append(GetLangText(key));
    LangState &s = state();
    QWriteLocker locker(&s.lock);
    s.monthNames = names;
    noteLanguageChanged();
}

// Starts at 1, so a reader that keeps 0 as its last seen number is out of date at first. Compare
// for equality with the number kept when the cached value was built.
quint64 LanguageGeneration()
{
    return s_generation.load(std::memory_order_acquire);
}

// ---- formatting

namespace
{

// An empty key gives an empty string, whereas a key without a text is itself used as the format.
QString formatKey(QByteArrayView key, std::initializer_list<TFormatArg> args)
{
    if (key.isEmpty())
        return QString();
    return FormatText(GetLangText(key), args);
}

} // namespace

QString FormatLangTextInt(QByteArrayView key, int value)
{
    return formatKey(key, {value});
}

QString FormatLangTextOneOrMany(QByteArrayView oneKey, QByteArrayView manyKey, int count)
{
    // Only exactly 1 takes the singular text; 0 and negative numbers take the plural one.
    return FormatLangTextInt(count == 1 ? oneKey : manyKey, count);
}

QString FormatLangTextCount(QByteArrayView key, int count)
{
    // The number goes in as a Count argument rather than a plain integer, which is the one
    // difference from FormatLangTextInt.
    return formatKey(key, {TFormatArg::Count(count)});
}

QString FormatLangTextCountOneOrMany(QByteArrayView oneKey, QByteArrayView manyKey, int count)
{
    return FormatLangTextCount(count == 1 ? oneKey : manyKey, count);
}

QString FormatLangTextIntInt(QByteArrayView key, int first, int second)
{
    return formatKey(key, {first, second});
}

QString FormatLangTextCountCount(QByteArrayView key, int first, int second)
{
    return formatKey(key, {TFormatArg::Count(first), TFormatArg::Count(second)});
}

QString FormatLangTextIntIntInt(QByteArrayView key, int first, int second, int third)
{
    return formatKey(key, {first, second, third});
}

QString FormatLangTextIntIntStr(QByteArrayView key, int first, int second, const QString &text)
{
    return formatKey(key, {first, second, text});
}

QString FormatLangTextStr(QByteArrayView key, const QString &text)
{
    if (key.isEmpty())
        return QString();
    // An empty text bypasses FormatText: each "%s" is cut out and the rest stays as written, so
    // "Born in %s" becomes "Born in " with its trailing blank.
    if (text.isEmpty()) {
        QString result = GetLangText(key);
        result.remove(QLatin1String("%s"));
        return result;
    }
    return FormatText(GetLangText(key), {text});
}

QString FormatLangTextStrInt(QByteArrayView key, const QString &text, int value)
{
    // The string is handed over first and the number second; FormatLangTextIntStr passes them the
    // other way round.
    return formatKey(key, {text, value});
}

QString FormatLangTextIntStr(QByteArrayView key, int value, const QString &text)
{
    return formatKey(key, {value, text});
}

QString FormatLangTextStrIntInt(QByteArrayView key, const QString &text, int first, int second)
{
    return formatKey(key, {text, first, second});
}

QString FormatLangTextIntStrStr(QByteArrayView key, int value, const QString &first, const QString &second)
{
    return formatKey(key, {value, first, second});
}

QString FormatLangTextStrStr(QByteArrayView key, const QString &first, const QString &second)
{
    return formatKey(key, {first, second});
}

QString FormatLangTextStrStrStr(QByteArrayView key, const QString &first, const QString &second,
                                const QString &third)
{
    return formatKey(key, {first, second, third});
}

// Builds up to three parts, each on a new line: the message, the path and the reason. The path is
// left out when the message already contains it, in the same spelling and case, and empty parts
// add no line.
QString WithOpenFailureReason(const QString &message, const QString &path, const QString &reason)
{
    QString text = message;
    if (!path.isEmpty() && !message.contains(path))
        text += u'\n' + path;
    if (!reason.isEmpty())
        text += u'\n' + FormatLangTextStr("OpenFailureReason", reason);
    return text;
}
