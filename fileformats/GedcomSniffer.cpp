#include "fileformats/GedcomSniffer.h"

#include "fileformats/GedcomLineReader.h"

#include <QFile>

namespace
{

bool tagIs(const QByteArray &tag, const char *name)
{
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

// A file of unknown character set must begin (after blanks and empty lines)
// with a level number; looking at the bytes first keeps a big binary file
// from being read as one long line.
bool beginsWithLevelNumber(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray chunk = file.read(4096);
        if (chunk.isEmpty())
            return false;
        for (char c : chunk) {
            if (static_cast<unsigned char>(c) > 32)
                return c >= '0' && c <= '9';
        }
    }
}

} // namespace

int CountGedcomFilePersons(const QString &fileName)
{
    TGedcomLineReader reader;
    if (!reader.Open(fileName))
        return -1;
    const TGedcomStart start = reader.DetectEncoding();
    const TGEDLine &line = reader.Line();

    if (start.Encoding == TGedcomEncoding::Unknown) {
        if (!beginsWithLevelNumber(fileName) || !reader.NextGedcomLine())
            return -1;
        const bool head = line.Level == 0 && line.Tag.left(4).compare("HEAD", Qt::CaseInsensitive) == 0;
        if (!head && line.Level <= 0)
            return -1;
        reader.SetEncoding(TGedcomEncoding::Oem);
    } else if (!reader.NextGedcomLine()) {
        return 0;
    }

    // Header: only the character set matters here.
    bool more = true;
    if (line.Level == 0)
        more = reader.NextGedcomLine();
    while (more && line.Level != 0) {
        if (line.Level == 1 && tagIs(line.Tag, "CHAR")) {
            TGedcomEncoding encoding;
            if (GedcomEncodingFromCharset(line.Value.toLatin1(), encoding))
                reader.SetEncoding(encoding);
        }
        more = reader.NextGedcomLine();
    }

    int persons = 0;
    for (; more; more = reader.NextGedcomLine()) {
        if (line.Level != 0)
            continue;
        if (tagIs(line.Tag, "TRLR") && line.Xref.isEmpty())
            break;
        if (!line.Xref.isEmpty() && tagIs(line.Tag, "INDI"))
            ++persons;
    }
    return persons;
}
