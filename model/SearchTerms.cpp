#include "model/SearchTerms.h"

#include "foundation/MessageBox.h"
#include "foundation/Phonem.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "platform/CodePages.h"
#include "platform/SaveFiles.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace
{

/// The form in which text and terms are compared.
QString comparable(const QString &text, const TSearchSettings &options)
{
    QString t = options.UpperLowerCase ? text : text.toLower();
    if (options.Phonetic) {
        // Names and places repeat across a family: each distinct value is coded once.
        static const TPhonem phonem;
        thread_local QHash<QString, QString> codes;
        const auto known = codes.constFind(t);
        if (known != codes.constEnd())
            return *known;
        if (codes.size() >= 500000)
            codes.clear();
        const QString code = QString::fromLatin1(phonem.PhonemizeWide(t));
        codes.insert(t, code);
        return code;
    }
    return t;
}

/// The comparable form of a term. The same few terms are tested against every
/// value of every person, so their forms are kept between calls.
QString comparableTerm(const QString &term, const TSearchSettings &options)
{
    struct Key {
        QString term;
        bool matchCase, phonetic;
        bool operator==(const Key &) const = default;
    };
    thread_local QList<std::pair<Key, QString>> cache;
    const Key key{term, options.UpperLowerCase, options.Phonetic};
    for (const auto &[k, form] : std::as_const(cache)) {
        if (k == key)
            return form;
    }
    if (cache.size() >= 64)
        cache.clear();
    cache.append({key, comparable(term, options)});
    return cache.last().second;
}

/// The code point that ends right before position i (a surrogate pair read whole).
char32_t codePointBefore(const QString &text, qsizetype i)
{
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

char32_t codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

bool letterBefore(const QString &text, qsizetype at)
{
    return at > 0 && QChar::isLetter(codePointBefore(text, at));
}

bool letterAt(const QString &text, qsizetype at)
{
    return at < text.size() && QChar::isLetter(codePointAt(text, at));
}

bool termCounts(const QString &text, const QString &term, const TSearchSettings &options)
{
    if (text.isEmpty() || term.isEmpty())
        return false;
    const qsizetype at = text.indexOf(term);
    if (at < 0)
        return false;
    if (options.CompleteField)
        return text == term;
    if (options.CompleteWords) {
        // Only the first occurrence is looked at.
        if (letterAt(text, at + term.size()))
            return false;
        return text == term || !letterBefore(text, at);
    }
    return true;
}

bool allFound(const QList<TSearchTerm> &terms)
{
    for (const TSearchTerm &t : terms) {
        if (!t.Found)
            return false;
    }
    return true;
}

// The text of a list by its signature. The decoder reads exactly the encoding the signature
// names (it neither skips a further signature nor turns to the other byte order on one), and a
// byte-order mark is no part of any word: one left by joined lists, or a second signature, is
// dropped wherever it stands, so that the list written reads back with the same terms.
QString decodeWordList(const QByteArray &bytes)
{
    auto decode = [&](QStringDecoder::Encoding encoding, qsizetype skip) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(skip)));
    };
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = decode(QStringDecoder::Utf16LE, 2);
    else if (bytes.startsWith("\xFE\xFF"))
        text = decode(QStringDecoder::Utf16BE, 2);
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decode(QStringDecoder::Utf8, 3);
    else
        text = AnsiToWideCodePage(bytes, kAnsiCodePage);
    return text.remove(QChar(QChar::ByteOrderMark));
}

} // namespace

bool MatchSearchTerms(const QString &text, QList<TSearchTerm> &terms, const TSearchSettings &options)
{
    if (text.isEmpty())
        return false;
    const QString subject = comparable(text, options);
    for (TSearchTerm &term : terms) {
        if (!termCounts(subject, comparableTerm(term.Text, options), options))
            continue;
        if (options.MinOneTerm)
            return true;
        term.Found = true;
        if (allFound(terms))
            return true;
    }
    return false;
}

bool MatchSearchWords(TAllData *db, const QString &text, bool /*allFields*/)
{
    return db && MatchSearchTerms(text, db->SearchTerms, Settings().Search);
}

bool AllSearchTermsFound(const TOpenFamily &family)
{
    const TAllData *db = family.Database;
    return !db || allFound(db->SearchTerms);
}

void ClearSearchTerms(TOpenFamily &family)
{
    if (TAllData *db = family.Database)
        db->SearchTerms.clear();
}

bool ReadSearchWordList(const QString &path, QStringList &terms)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = decodeWordList(file.readAll());
    terms.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != u'\r' && text.at(i) != u'\n')
            continue;
        if (i > start)
            terms.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return true;
}

bool WriteSearchWordList(const QString &path, const QStringList &terms)
{
    QString text(QChar(0xFEFF));
    for (const QString &term : terms)
        text += term + QStringLiteral("\r\n");
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : std::as_const(text)) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return SaveWholeFile(path, bytes);
}

bool LoadSearchWordListFile(TOpenFamily &family, const QString &path)
{
    TAllData *db = family.Database;
    QStringList lines;
    if (!db || !QFile::exists(path) || !ReadSearchWordList(path, lines)) {
        family.OperationFileName = path;
        ShowCouldNotFindFileMessage(family);
        return false;
    }
    db->SearchTerms.clear();
    for (const QString &line : std::as_const(lines))
        db->SearchTerms.append({line, false});
    if (Settings().Dateien.Info)
        ShowAppMessage(FormatLangTextInt("xSearchWordsLoaded", int(db->SearchTerms.size())));
    return true;
}

bool SaveSearchWordListFile(const TOpenFamily &family, const QString &path)
{
    const TAllData *db = family.Database;
    if (!db || db->SearchTerms.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoMatchFound"), MB_ICONEXCLAMATION);
        return false;
    }
    QStringList terms;
    for (const TSearchTerm &t : db->SearchTerms)
        terms.append(t.Text);
    if (!WriteSearchWordList(path, terms))
        return false;
    LastSearchWordListFile() = path;
    return true;
}

QString &LastSearchWordListFile()
{
    static QString file;
    return file;
}
