/*
 * Loads the catalogue of GEDCOM tags from an ini file, extends it with user-defined types from
 * definition files, and answers lookups on the result. Flags are found in two steps: an index list
 * maps a tag or base.type key to a row number, and a separate list holds the flag strings in those
 * rows. User types are loaded after the catalogue, because each takes over the flags of its base
 * tag. Creating a type writes its file first and then loads it through the same path as the files
 * found at start. One instance is held for the process; construction reads the favourites from the
 * settings and destruction writes them back.
 */
#include "model/GedcomTagInfo.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/BackReferences.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace
{

constexpr char kFavSection[] = "FavTags";
constexpr char kIndiFavKey[] = "IndiFavTags";
constexpr char kFamFavKey[] = "FamFavTags";
constexpr char kIndiFavDefault[] = "NAME,BIRT,CHR,RELI,OCCU,DEAT,BURI";
constexpr char kFamFavDefault[] = "MARR";

/// Longest file title made from a type name (keeps the UTF-8 file name well
/// below the usual limit of 255 bytes).
constexpr int kMaxFileTitleLength = 80;

/// Fills tags, index and flag rows from one section of the catalogue file.
void readFlagSection(const TIniFile &ini, const QByteArray &section, TTagStringList &tags,
                     TTagStringList &index, TTagStringList &flags)
{
    for (const QByteArray &line : ini.ReadSectionValues(section))
        tags.Add(line);
    // The index keeps i as its object because tags is sorted later while flags stays in reading
    // order, so positions in the two lists stop matching. The rows count from 0, so the three
    // lists have to be empty on entry.
    for (int i = 0; i < tags.Count(); ++i) {
        const QByteArray tag = tags.NameAt(i).trimmed();
        index.Add(tag, i);
        flags.Add(tags.Value(tag));
    }
    index.Sort();
}

/// The language variant of a key: the most specific one present wins.
QByteArray readLocalised(const TIniFile &ini, const QByteArray &section, const QByteArray &key, int langId)
{
    // Each value read serves as the default of the next read, so a missing variant falls back to
    // the more general one. With langId 3079 and a primary id of 1031, the keys "Name",
    // "Name.1031" and "Name.3079" are tried in that order. An id of 0 or below reads the plain key
    // alone.
    QByteArray value = ini.ReadString(section, key);
    if (langId <= 0)
        return value;
    const int primary = MakeDefaultLangId(langId);
    if (primary != langId)
        value = ini.ReadString(section, key + '.' + QByteArray::number(primary), value);
    return ini.ReadString(section, key + '.' + QByteArray::number(langId), value);
}

/// A TAB of a name or description as "\t": in the texts a TAB parts the name from the description.
QByteArray escapeTabs(QByteArray text)
{
    // The separator added on loading has to be the first real TAB of a stored text, or
    // GetEventTypeTexts would split it at the wrong place.
    return text.contains('\t') ? text.replace("\t", "\\t") : text;
}

/// The escapes of language texts undone in one pass ("\\", "\n", "\r", "\~"), and "\t" of a TAB.
QString unescapeDescription(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the end of the text, or before a character that is not an escape, falls
        // through and is kept as it stands.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'\\' || next == u'n' || next == u'r' || next == u'~' || next == u't') {
                // The last branch is reached by "~" alone, so "\~" gives "=".
                out += next == u'\\' ? u'\\'
                       : next == u'n' ? u'\n'
                       : next == u'r' ? u'\r'
                       : next == u't' ? u'\t'
                                       : u'=';
                // Skips the escaped character, so that it cannot start an escape of its own: two
                // backslashes followed by "n" give one backslash and the letter "n", not a line
                // break.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Returns a reference to the owning pointer, so callers can replace or reset the instance. It is
// set up at the first call; a catalogue still held when the program ends is destroyed with it, and
// its favourites are written then.
std::unique_ptr<TGedcomTagInfo> &catalogue()
{
    static std::unique_ptr<TGedcomTagInfo> info;
    return info;
}

} // namespace

TGedcomTagInfoSources TGedcomTagInfoSources::Default()
{
    TGedcomTagInfoSources s;
    s.CatalogueFile = GetProgramFilePath(QStringLiteral("GedcomTags.ini"));
    s.PersonFolder = GetUserDataFilePath(QStringLiteral("EVEN_INDI"));
    s.FamilyFolder = GetUserDataFilePath(QStringLiteral("EVEN_FAM"));
    // The language is taken once, here. Since definition files are filtered by it while loading, a
    // catalogue has to be built again to serve another language.
    s.LangId = CurrentLangId();
    return s;
}

TGedcomTagInfo::TGedcomTagInfo() : TGedcomTagInfo(TGedcomTagInfoSources::Default()) {}

TGedcomTagInfo::TGedcomTagInfo(const TGedcomTagInfoSources &sources) : m_sources(sources)
{
    IndiFavTags.SetCommaText(ReadIniString(kFavSection, kIndiFavKey, kIndiFavDefault));
    FamFavTags.SetCommaText(ReadIniString(kFavSection, kFamFavKey, kFamFavDefault));

    {
        const TIniFile ini(m_sources.CatalogueFile, IniReadMode::LanguageFile);
        readFlagSection(ini, "GEDCOM-INDI", IndiTags, IndiTagIndex, IndiTagFlags);
        readFlagSection(ini, "GEDCOM-FAM", FamTags, FamTagIndex, FamTagFlags);
        for (const QByteArray &line : ini.ReadSectionValues("GEDCOM"))
            GeneralTags.Add(line);
        for (const QByteArray &line : ini.ReadSectionValues("ALIASES"))
            Aliases.Add(line);
    }

    // The folders have to come after the catalogue file: LoadEventDefinition copies the flag
    // string of the base tag, which must be in IndiTags or FamTags by then.
    loadFolder(m_sources.PersonFolder, true);
    loadFolder(m_sources.FamilyFolder, false);

    // The user types were appended behind the sorted part, so the lists are sorted once more.
    // IndiTagFlags and FamTagFlags must never be sorted, as the indexes refer to their rows by
    // number.
    IndiTags.Sort();
    FamTags.Sort();
    GeneralTags.Sort();
    Aliases.Sort();
    IndiTagIndex.Sort();
    FamTagIndex.Sort();
    // Build the name indexes now, so that later queries only read.
    for (const TTagStringList *list : {&GeneralTags, &Aliases, &IndiTags, &FamTags, &IndiTagIndex,
                                       &FamTagIndex, &IndiEventTexts, &FamEventTexts})
        list->IndexOfName(QByteArrayView());

    // Registered back-links must follow the facts that go away.
    InstallBackReferenceServices();
}

TGedcomTagInfo::~TGedcomTagInfo()
{
    // Uses the same section and keys as the constructor, so that the next catalogue starts with
    // these favourites.
    WriteIniString(kFavSection, kIndiFavKey, IndiFavTags.CommaText());
    WriteIniString(kFavSection, kFamFavKey, FamFavTags.CommaText());
}

void TGedcomTagInfo::loadFolder(const QString &folder, bool isPerson)
{
    if (folder.isEmpty())
        return;
    QStringList names;
    ListFilesByMask(names, folder + QStringLiteral("/*.ini"));
    // Order matters when two files define the same key, since the index keeps the row of the first
    // one loaded.
    names.sort(); // the same order on every file system
    for (const QString &name : std::as_const(names))
        LoadEventDefinition(QDir(folder).filePath(name), isPerson);
}

// ---- queries ------------------------------------------------------------------------

bool TGedcomTagInfo::tagFlag(const TTagStringList &index, const TTagStringList &flags, QByteArrayView tag,
                             int position) const
{
    // Goes from tag to index entry, from there to the row, and from the row to the character. With
    // the flags "1101", position 2 gives true, position 3 gives false because of the "0", and
    // position 5 gives false because it lies past the end.
    const int entry = index.IndexOfName(tag);
    if (entry < 0 || position < 1)
        return false;
    const int row = index.ObjectAt(entry);
    if (row < 0)
        return false;
    const QByteArray &string = flags.At(row);
    if (position > string.size())
        return false;
    const char c = string[position - 1];
    return c >= '1' && c <= '9'; // any other character reads as 0
}

bool TGedcomTagInfo::GetIndiTagFlag(QByteArrayView tag, int position) const
{
    return tagFlag(IndiTagIndex, IndiTagFlags, tag, position);
}

bool TGedcomTagInfo::GetFamTagFlag(QByteArrayView tag, int position) const
{
    return tagFlag(FamTagIndex, FamTagFlags, tag, position);
}

bool TGedcomTagInfo::sameKind(const TTagStringList &tags, QByteArrayView tag1, QByteArrayView tag2)
{
    const QByteArray a = tags.Value(tag1);
    const QByteArray b = tags.Value(tag2);
    // Strings shorter than 8 characters match nothing, so such a tag is not even of the same kind
    // as itself. The characters are compared as they stand: "1" and "2" differ here although
    // tagFlag reads both as set.
    if (a.size() < 8 || b.size() < 8)
        return false;
    return a.first(8) == b.first(8);
}

bool TGedcomTagInfo::IsSameIndiTagKind(QByteArrayView tag1, QByteArrayView tag2) const
{
    return sameKind(IndiTags, tag1, tag2);
}

bool TGedcomTagInfo::IsSameFamTagKind(QByteArrayView tag1, QByteArrayView tag2) const
{
    return sameKind(FamTags, tag1, tag2);
}

int TGedcomTagInfo::GetTagClass(QByteArrayView tag) const
{
    // A value such as "x3" gives class 3. A value of one character, or one whose second character
    // is no digit, gives 1, while a stored "0" is returned as class 0.
    const QByteArray value = GeneralTags.Value(tag);
    if (value.size() < 2)
        return 1;
    const char c = value[1];
    return (c >= '0' && c <= '9') ? c - '0' : 1;
}

QByteArray TGedcomTagInfo::GetAlias(QByteArrayView tag) const
{
    return Aliases.Value(tag);
}

// ---- user-defined types ---------------------------------------------------------------

void TGedcomTagInfo::LoadEventDefinition(const QString &path, bool isPerson)
{
    if (!QFileInfo(path).isFile())
        return;
    const TIniFile ini(path);
    const QList<QByteArray> sections = ini.ReadSections();
    if (sections.isEmpty())
        return;
    // Only the first section counts, and its name is the base tag of the type.
    const QByteArray base = sections.first();
    // A file without LangID applies to every language. Otherwise the id must equal the catalogue's
    // exactly; there is no fallback to the primary language as there is for the texts.
    const int langId = ini.ReadInteger(base, "LangID", -1);
    if (langId != -1 && langId != m_sources.LangId)
        return;
    const QByteArray type = ini.ReadString(base, "Type").trimmed();
    if (type.isEmpty())
        return;
    // For a section "EVEN" with the type "Hobby" the key is "EVEN.Hobby". CreateEventDefinition
    // builds its return value the same way, so both have to change together.
    const QByteArray key = base + '.' + type;

    TTagStringList &tags = isPerson ? IndiTags : FamTags;
    TTagStringList &index = isPerson ? IndiTagIndex : FamTagIndex;
    TTagStringList &flagRows = isPerson ? IndiTagFlags : FamTagFlags;
    TTagStringList &files = isPerson ? IndiEventFiles : FamEventFiles;
    TTagStringList &texts = isPerson ? IndiEventTexts : FamEventTexts;

    // The type may hold "=" itself: its key is added as the name of each entry, never split off
    // at the first "=".
    const QByteArray flags = tags.Value(base);
    // The type gets its own copy of the base tag's flags, so flag queries work on the key without
    // going back to the base tag.
    tags.AddNameValue(key, flags);
    // Taken before the Add, so it is the number of the row added next.
    const int row = flagRows.Count();
    flagRows.Add(flags);
    if (!index.ContainsName(key)) // a second file of the same type keeps the first row
        index.AddNameValue(key, {}, row);
    files.AddNameValue(key, WideToAnsiOrUtf8(path));

    // A TAB parts the name from the description in the texts: one inside either stays escaped.
    const QByteArray description = escapeTabs(readLocalised(ini, base, "Description", m_sources.LangId));
    const QByteArray name = escapeTabs(readLocalised(ini, base, "Name", m_sources.LangId));
    // Without a name no TAB is stored, which is how GetEventTypeTexts tells a bare description
    // from a name with an empty description.
    texts.AddNameValue(key, name.isEmpty() ? description : name + '\t' + description);
}

bool TGedcomTagInfo::GetEventTypeTexts(QByteArrayView key, bool isPerson, QString &name,
                                       QString &description) const
{
    // Cleared before the lookup, so both are empty when false is returned.
    name.clear();
    description.clear();
    const TTagStringList &texts = isPerson ? IndiEventTexts : FamEventTexts;
    const int i = texts.IndexOfName(key);
    if (i < 0)
        return false;
    const QString text = AnsiOrUtf8ToWide(texts.ValueAt(i));
    // The split has to come before the unescaping, which can bring back TABs inside the name or
    // the description.
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0) {
        name = unescapeDescription(text.left(tab));
        description = unescapeDescription(text.mid(tab + 1));
    } else {
        description = unescapeDescription(text);
    }
    return true;
}

QByteArray TGedcomTagInfo::CreateEventDefinition(bool isPerson, const QString &name,
                                                 const QString &description, bool withoutDateAndPlace)
{
    const QString folder = isPerson ? m_sources.PersonFolder : m_sources.FamilyFolder;
    const QString path =
        WriteEventDefinitionFile(folder, name, description, withoutDateAndPlace, m_sources.LangId);
    if (path.isEmpty())
        return {};
    // The file was written with the catalogue's own LangId, so the language check on loading lets
    // it through.
    LoadEventDefinition(path, isPerson);
    return QByteArray(withoutDateAndPlace ? "FACT" : "EVEN") + '.' +
           WideToAnsiOrUtf8(StoredEventTypeName(name));
}

QString StoredEventTypeName(const QString &name)
{
    return name.trimmed().normalized(QString::NormalizationForm_C);
}

QString WriteEventDefinitionFile(const QString &folder, const QString &name, const QString &description,
                                 bool withoutDateAndPlace, int langId)
{
    const QString type = StoredEventTypeName(name);
    // The folder is created only after the name and the folder path have proved not empty, so a
    // rejected call leaves no folder behind.
    if (type.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // 80 UTF-16 units take at most 240 bytes in UTF-8, and " (2).ini" brings that to 248. The
    // second trim removes a space that the cut may have left at the end.
    QString title = MakeFileTitle(type).left(kMaxFileTitleLength).trimmed();
    if (title.isEmpty()) // a name made only of characters that file names cannot hold
        title = withoutDateAndPlace ? QStringLiteral("FACT") : QStringLiteral("EVEN");
    const QDir dir(folder);
    QString path = dir.filePath(title + QStringLiteral(".ini"));
    // The number affects the file name alone. Loading takes the type from the "Type" key, so two
    // types whose names lead to the same title stay apart.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(title + QStringLiteral(" (%1).ini").arg(n));
    return WriteEventDefinition(path, type, description, withoutDateAndPlace, langId) ? path : QString();
}

bool WriteEventDefinition(const QString &path, const QString &name, const QString &description,
                          bool withoutDateAndPlace, int langId)
{
    // Built anew in memory: the file holds the one section of the type's base tag.
    TIniFile ini;
    ini.SetFileName(path);
    const QByteArray section = withoutDateAndPlace ? "FACT" : "EVEN";
    ini.WriteInteger(section, "LangID", langId);
    // Normalised here as well, because this function can be called directly. A name that is
    // already in stored form does not change.
    ini.WriteString(section, "Type", WideToAnsiOrUtf8(StoredEventTypeName(name)));
    // TABs are escaped after EscapeLangText, so that the backslash added for them is not put
    // through it again. No "Name" key is written, so for a type stored here GetEventTypeTexts
    // returns the description and an empty name.
    ini.WriteString(section, "Description", escapeTabs(WideToAnsiOrUtf8(EscapeLangText(description))));
    return ini.UpdateFile();
}

// ---- the catalogue of the process -------------------------------------------------------

TGedcomTagInfo *GetGedcomTagInfo()
{
    return catalogue().get();
}

TGedcomTagInfo *CreateGedcomTagInfo()
{
    // The old catalogue has to go first: its destructor writes the favourites that the new
    // constructor reads. Assigning the new one directly would build it from the older settings.
    catalogue().reset();
    catalogue() = std::make_unique<TGedcomTagInfo>();
    return catalogue().get();
}

void SetGedcomTagInfo(TGedcomTagInfo *info)
{
    // The catalogue must have been allocated with new and must not be the one already held, which
    // would be deleted here and still be pointed to. The one replaced writes its favourites as it
    // goes.
    catalogue().reset(info);
}

void FreeGedcomTagInfo()
{
    catalogue().reset();
}
