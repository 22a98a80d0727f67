// The words of one language in texts shown in the other: a word counts as German when the
// German language file has it and the English file does not (and the reverse), so that names
// and words both languages share ("Name", "Person") never count.
#pragma once

#include "common/TestSupport.h"
#include "localisation/LangTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace wzhtest
{

/// The words of a text in lower case: runs of letters, at least three long.
inline QStringList TextWords(const QString &text)
{
    static const QRegularExpression letters(QStringLiteral("\\p{L}{3,}"));
    QStringList words;
    for (auto it = letters.globalMatch(QString(text).remove(u'&')); it.hasNext();)
        words << it.next().captured().toLower();
    return words;
}

/// The words of every value of a text file (a language file: the part after "=" of each line
/// that is no comment; any other file: every line).
inline QSet<QString> FileWords(const QString &path, bool languageFile)
{
    QSet<QString> words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return words;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString line = raw.trimmed();
        if (languageFile) {
            const qsizetype equals = line.indexOf(u'=');
            if (line.startsWith(u';') || line.startsWith(u'[') || equals < 0)
                continue;
            line = UnescapeLangText(line.mid(equals + 1));
        }
        for (const QString &word : TextWords(line))
            words.insert(word);
    }
    return words;
}

/// Tells the words of the other language in the texts of one.
class TForeignWords
{
public:
    /// `language` is the one shown, "German" or "English"; words of `data` (the family shown)
    /// are the user's and never count.
    void SetLanguage(const QString &language, const QSet<QString> &data = {})
    {
        const QString folder = sourceDir() + QStringLiteral("/data/");
        const bool english = language == QStringLiteral("English");
        m_foreign = FileWords(folder + (english ? QStringLiteral("German") : QStringLiteral("English")) +
                                  QStringLiteral(".lng"),
                              true);
        m_foreign.subtract(FileWords(folder + language + QStringLiteral(".lng"), true));
        m_foreign.subtract(data);
    }
    bool Active() const { return !m_foreign.isEmpty(); }

    /// The words of `text` that belong to the other language only.
    QStringList In(const QString &text) const
    {
        QStringList found;
        for (const QString &word : TextWords(text))
            if (m_foreign.contains(word) && !found.contains(word))
                found << word;
        return found;
    }

    /// One line per text with words of the other language: where, the text and those words.
    QStringList Check(const QString &where, const QStringList &texts) const
    {
        QStringList problems;
        for (const QString &text : texts)
            if (const QStringList words = In(text); !words.isEmpty())
                problems << where + QStringLiteral(": \"") + text + QStringLiteral("\" (") +
                                words.join(u' ') + u')';
        return problems;
    }

private:
    QSet<QString> m_foreign;
};

} // namespace wzhtest
