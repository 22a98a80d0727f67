/*
 * Gives readable names for GEDCOM tag paths and the language's words for the date keywords. The
 * constructor fills two separate stores, the date words from the language's date context and the
 * tag names from an ini file, and the lookups only read them. LoadDateWords can run again after a
 * language switch, but the tag names change only when another object is installed. The program's
 * shared object sits in a function-local pointer, which the two free functions at the end read and
 * replace.
 */
#include "fileformats/GedcomTagNames.h"

#include "foundation/AppFolders.h"
#include "foundation/DateContext.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <memory>

// The header sizes m_dateWords with a literal 11, so a changed keyword count must stop the build
// here before the loops run past the array.
static_assert(DateKeywordCount == 11);

namespace
{
QString TagFileFor(int langId)
{
    return GetProgramFilePath(QStringLiteral("Gedcom_%1.ini").arg(langId));
}

std::unique_ptr<TGedcomTagNames> &Instance()
{
    static std::unique_ptr<TGedcomTagNames> instance;
    return instance;
}
} // namespace

TGedcomTagNames::TGedcomTagNames(int langId)
{
    LoadDateWords();
    QString file = TagFileFor(langId);
    // The fallback applies only when the exact file is missing; a file with gaps is not filled up
    // from the default language.
    if (!QFileInfo::exists(file) && langId != MakeDefaultLangId(langId))
        file = TagFileFor(MakeDefaultLangId(langId));
    if (!QFileInfo::exists(file))
        return;
    m_fileName = file;
    TIniFile ini(file, IniReadMode::LanguageFile);
    for (const TIniLine &line : ini.SectionLines("GEDCOM")) {
        if (line.kind != TIniLine::Kind::Value || line.key.isEmpty() || line.value.isEmpty())
            continue;
        // Upper-casing here and in the lookup makes paths case-insensitive; a repeated path keeps
        // the name inserted last.
        m_names.insert(line.key.trimmed().toUpper(), line.value.trimmed());
    }
}

void TGedcomTagNames::LoadDateWords()
{
    // The context holds every variant of every keyword of the current language. A keyword the
    // language has no text for shows as its key; only the open FROM (FROM2) stays empty there, so
    // that the conversions fall back to the FROM words.
    const TDateContext context = MakeLangDateContext(SystemShortDateFormat(), SystemDateSeparator());
    for (int i = 0; i < DateKeywordCount; ++i)
        m_dateWords[i] = context.keywordVariants[i];
}

QString TGedcomTagNames::GetTagDisplayName(const QByteArray &tagPath) const
{
    const QByteArray own = m_names.value(tagPath.toUpper());
    if (!own.isEmpty())
        return Utf8ToWide(own);
    // With INDI named "Person", an unnamed INDI.BIRT.DATE becomes "Person (DATE)": the middle tags
    // are dropped.
    const int firstDot = tagPath.indexOf('.');
    if (firstDot < 0)
        return QString::fromLatin1(tagPath);
    const QByteArray first = tagPath.left(firstDot);
    const QByteArray last = tagPath.mid(tagPath.lastIndexOf('.') + 1);
    const QByteArray firstName = m_names.value(first.toUpper());
    const QString head = firstName.isEmpty() ? QString::fromLatin1(first) : Utf8ToWide(firstName);
    return head + QStringLiteral(" (") + QString::fromLatin1(last) + QLatin1Char(')');
}

int TGedcomTagNames::KeywordIndex(const QByteArray &keywordKey) const
{
    for (int i = 0; i < DateKeywordCount; ++i) {
        if (keywordKey.compare(DateKeywordKeys[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TGedcomTagNames::GetDateWord(const QByteArray &keywordKey) const
{
    const QStringList words = GetDateWords(keywordKey);
    return words.isEmpty() ? QString() : words.first();
}

QStringList TGedcomTagNames::GetDateWords(const QByteArray &keywordKey) const
{
    const int index = KeywordIndex(keywordKey);
    return index < 0 ? QStringList() : m_dateWords[index];
}

TGedcomTagNames *GedcomTagNames()
{
    return Instance().get();
}

// Takes ownership, so pointers fetched earlier through GedcomTagNames() dangle after the call.
void SetGedcomTagNames(TGedcomTagNames *names)
{
    Instance().reset(names);
}
