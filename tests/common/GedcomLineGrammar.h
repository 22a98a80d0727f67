// Test helper: checks written GEDCOM lines against the 5.5.1 line grammar.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace wzhtest
{

/// Problems of the lines, one a line, empty when none: each line is "level [@xref@] tag [value]"
/// with a level of at most two digits and a tag of letters, digits and "_" (not beginning with a
/// digit); levels go down at most one step at a time (the first line sets the start); no line is
/// longer than 255 characters; a level-0 line other than HEAD, TRLR and an extension record
/// ("_" tag) has an xref; an "@" in a
/// value stands doubled, in an escape "@#...@" or in a value that is a pointer.
inline std::string GedcomGrammarProblems(const QStringList &lines)
{
    static const QRegularExpression shape(
        QStringLiteral("^(0|[1-9][0-9]?) (@[^@ ][^@]*@ )?([A-Za-z_][A-Za-z0-9_]*)(?: (.*))?$"));
    static const QRegularExpression pointer(QStringLiteral("^@[^@#][^@]*@$"));
    static const QRegularExpression escape(QStringLiteral("@#[^@]*@"));
    std::string problems;
    int previous = lines.isEmpty() ? -1 : lines.first().section(u' ', 0, 0).toInt() - 1;
    for (const QString &line : lines) {
        const auto m = shape.match(line);
        if (!m.hasMatch()) {
            problems += "shape: " + line.left(80).toStdString() + "\n";
            continue;
        }
        const int level = m.captured(1).toInt();
        if (level > previous + 1)
            problems += "level jump: " + line.left(80).toStdString() + "\n";
        if (level == 0 && m.captured(2).isEmpty() && m.captured(3) != u"HEAD" && m.captured(3) != u"TRLR" &&
            !m.captured(3).startsWith(u'_'))
            problems += "record without xref: " + line.left(80).toStdString() + "\n";
        if (line.size() > 255)
            problems += "too long: " + line.left(80).toStdString() + "\n";
        QString value = m.captured(4);
        if (!pointer.match(value).hasMatch()) {
            value.remove(escape);
            value.remove(QStringLiteral("@@"));
            if (value.contains(u'@'))
                problems += "lonely @: " + line.left(80).toStdString() + "\n";
        }
        previous = level;
    }
    return problems;
}

} // namespace wzhtest
