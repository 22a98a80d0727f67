/*
 * Looks up window texts in a language file, with a second file standing in for blank or absent
 * ones, and holds the pair of files that windows are translated from. The pair is handed out as a
 * shared_ptr copy taken under a mutex, so a caller still reading from the old pair keeps it alive
 * when another is set.
 */
#include "localisation/FormTexts.h"

#include "foundation/TextEncoding.h"
#include "localisation/LangTexts.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QMutex>

QString ReadComponentLangText(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                              QByteArrayView key, const QString &def)
{
    const QByteArray sectionName = section.toByteArray();
    const QByteArray keyName = key.toByteArray();
    QByteArray text = file ? file->ReadString(sectionName, keyName, QByteArray()) : QByteArray();
    // A key that stands in the file with a blank value counts as missing, so the fallback is asked
    // for it too.
    if (text.isEmpty() && fallbackFile)
        text = fallbackFile->ReadString(sectionName, keyName, QByteArray());
    if (text.isEmpty())
        return def;
    return UnescapeLangText(AnsiOrUtf8ToWide(text));
}

QStringList ReadComponentLangItems(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                                   const QByteArray &name, QByteArrayView suffix)
{
    // A list comes whole from one file: the chosen one when it has the list,
    // else the fallback, so that entries of two languages never mix.
    for (const TIniFile *source : {file, fallbackFile}) {
        if (!source)
            continue;
        QStringList items;
        // Numbers must run on from 0: with name.0, name.1 and name.3 present, the list ends after
        // two items.
        for (int n = 0;; ++n) {
            const QByteArray key = name + '.' + QByteArray::number(n) + suffix.toByteArray();
            const QString text = ReadComponentLangText(source, nullptr, section, key, QString());
            if (text.isEmpty())
                break;
            items.append(text);
        }
        if (!items.isEmpty())
            return items;
    }
    return {};
}

TLangFilePair::TLangFilePair(const QString &langName) : m_language(langName)
{
    const QString path = GetLangFilePath(langName);
    // Leaving here keeps both pointers null, so IsOpen is false and Text returns its default.
    if (langName.isEmpty() || !QFileInfo::exists(path))
        return;
    m_file = std::make_unique<TIniFile>(path, IniReadMode::LanguageFile);
    const QString fallbackPath = GetLangFilePath(FallbackLanguageOf(langName));
    if (QFileInfo::exists(fallbackPath))
        m_fallback = std::make_unique<TIniFile>(fallbackPath, IniReadMode::LanguageFile);
}

// Defined here because the header only forward-declares TIniFile, and unique_ptr needs the full
// type to delete it.
TLangFilePair::~TLangFilePair() = default;

namespace
{

struct FormFilesState {
    QMutex mutex;
    std::shared_ptr<const TLangFilePair> files;
};

FormFilesState &formFiles()
{
    static FormFilesState s;
    return s;
}

} // namespace

std::shared_ptr<const TLangFilePair> FormLanguageFiles()
{
    QMutexLocker locker(&formFiles().mutex);
    return formFiles().files;
}

void SetFormLanguageFiles(std::shared_ptr<const TLangFilePair> files)
{
    QMutexLocker locker(&formFiles().mutex);
    formFiles().files = std::move(files);
}

bool IsTranslatableFormClass(QByteArrayView className)
{
    static const char *const untranslated[] = {
        "THintWindow", "TMultiCaster", "QTipLabel",   "QMenu",        "QMessageBox",
        "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog"};
    for (const char *name : untranslated) {
        // The match is exact and case-sensitive: a name that merely begins with one of these
        // counts as translatable.
        if (className == QByteArrayView(name))
            return false;
    }
    return true;
}
