// What a written GEDCOM file's record ids say: each level-0 id names one record, and the
// header's SUBM link names a submitter record.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

namespace wzhtest
{

/// The faults of the written file's record ids: an id held by two records ("@S1@: SOUR SUBM"),
/// and a header SUBM link that names no SUBM record. Empty when there are none.
inline QStringList GedcomRecordIdFaults(const QByteArray &bytes)
{
    QMap<QByteArray, QList<QByteArray>> typesById;
    QByteArray submitterLink;
    bool inHeader = false;
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    for (const QByteArray &raw : text.split('\n')) {
        const QList<QByteArray> parts = raw.trimmed().split(' ');
        if (parts.size() >= 2 && parts[0] == "0")
            inHeader = parts[1] == "HEAD";
        if (parts.size() >= 3 && parts[0] == "0" && parts[1].startsWith('@'))
            typesById[parts[1].toUpper()] << parts[2];
        else if (inHeader && parts.size() >= 3 && parts[0] == "1" && parts[1] == "SUBM")
            submitterLink = parts[2].toUpper();
    }
    QStringList faults;
    for (auto it = typesById.cbegin(); it != typesById.cend(); ++it) {
        if (it.value().size() > 1)
            faults << QString::fromLatin1(it.key() + ": " + it.value().join(' '));
    }
    if (typesById.value(submitterLink) != QList<QByteArray>{"SUBM"})
        faults << QStringLiteral("the header's SUBM %1 names no submitter").arg(QString::fromLatin1(submitterLink));
    return faults;
}

} // namespace wzhtest
