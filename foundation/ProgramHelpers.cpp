/*
 * Builds the program's title, tests texts against file masks, probes a file for appending and
 * rewrites "description|patterns" filters for Qt dialogs. The functions share no state of their
 * own: GetProgramTitle passes the version and the layout to MakeProgramTitle, and MatchesAnyMask
 * has maskPattern turn each non-empty mask into an anchored regular expression until one matches.
 */
#include "foundation/ProgramHelpers.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"

#include <QFile>
#include <QRegularExpression>

QString ProgramVersion()
{
    return QString::fromLatin1(kProgramVersionText);
}

QString MakeProgramTitle(const QString &version, bool portable)
{
    QString title = QStringLiteral("Wurzelhain ") + version;
    if (portable)
        title += QStringLiteral(" Portable");
    return title;
}

QString GetProgramTitle()
{
    return MakeProgramTitle(ProgramVersion(), IsPortableMode());
}

namespace
{

// A file mask as an anchored pattern: "*" any run, "?" one character, "[set]"
// with "!" or "^" for negation; everything else literal.
QString maskPattern(const QString &mask)
{
    QString pattern = QStringLiteral("\\A");
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'*') {
            pattern += QStringLiteral(".*");
        } else if (c == u'?') {
            // The search for "]" starts two places on, so a set has at least one character: "[]a]"
            // is the set of "]" and "a". A "[" that is never closed falls through to the literal
            // branch.
            pattern += u'.';
        } else if (c == u'[' && mask.indexOf(u']', i + 2) > i) {
            const qsizetype end = mask.indexOf(u']', i + 2);
            QString set = mask.mid(i + 1, end - i - 1);
            pattern += u'[';
            if (set.startsWith(u'!') || set.startsWith(u'^')) {
                pattern += u'^';
                set.remove(0, 1);
            }
            // These characters would change the meaning of the class, so they are escaped. A "-"
            // stays raw, which keeps ranges such as "[0-9]" working.
            for (const QChar s : set)
                pattern +=
                    (s == u'\\' || s == u']' || s == u'[' || s == u'^') ? QString(u'\\') + s : QString(s);
            pattern += u']';
            i = end;
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    // "\z" matches only at the very end, where "$" would also accept a line break after the match.
    return pattern + QStringLiteral("\\z");
}

} // namespace

bool MatchesAnyMask(const QStringList &masks, const QString &text)
{
    for (const QString &mask : masks) {
        if (mask.isEmpty())
            continue;
        const QRegularExpression re(maskPattern(mask), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
        if (re.match(text).hasMatch())
            return true;
    }
    return false;
}

bool CanOpenForAppend(const QString &path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    // Append mode does not truncate, so the contents of an existing file survive the probe.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    file.close();
    return true;
}

QStringList VclFilterToNameFilters(const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return {};
    if (!filter.contains(u'|'))
        return {filter.trimmed()};
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Walks the pairs: "Text|*.txt;*.csv|All" gives "Text (*.txt *.csv)" and, as the last
    // description has no patterns, "All (*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        QStringList list;
        for (const QString &pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
            if (!pattern.trimmed().isEmpty())
                list.append(pattern.trimmed());
        }
        if (list.isEmpty())
            list.append(QStringLiteral("*"));
        if (description.endsWith(u')')) {
            const qsizetype open = description.lastIndexOf(u'(');
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        if (description.isEmpty())
            description = list.join(u' ');
        result.append(description + QStringLiteral(" (") + list.join(u' ') + u')');
    }
    return result;
}
