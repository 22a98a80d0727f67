// GEDCOM lines as XML elements: GedML (elements named after the tags) and GEDCOM XML 6.0 (the
// element vocabulary of GEDCOM 6.0), with the file's prologue and epilogue.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

enum class TGedcomOutputFormat : int { Gedcom = 0, GedMl = 1, GedcomXml = 2 };

/// One of the 45 GEDCOM event and attribute tags GedML writes as EVEN elements (exact case).
bool IsGedcomEventTag(QByteArrayView tag);
/// The GEDCOM XML element name of a key ("PLAC" gives the pair "PlaceName Place": inner, outer);
/// empty for an unknown key.
QByteArray MapGedcomXmlName(QByteArrayView key);
/// The text with & < > " ' as entities, and characters XML cannot hold (controls other than TAB,
/// LF and CR) left out.
QByteArray EscapeXmlText(QByteArrayView text);

/// Writes GEDCOM-shaped lines (level, tag, value) of one export as XML elements, keeping the
/// stack of open elements. Every text is written in the file's encoding (UTF-8 or the ANSI code
/// page), escaped; at signs are never doubled. Lines end with CR LF.
class TGedcomXmlWriter
{
public:
    TGedcomXmlWriter(QIODevice *file, TGedcomOutputFormat format, bool utf8);

    /// The signature (UTF-8), XML declaration, document type and root element.
    void WriteFilePrologue();
    /// A record line passes the xref with its at signs as tag and the record tag as value.
    void WriteLine(int level, QByteArrayView tag, const QString &value);
    void WriteTagLine(int level, QByteArrayView tag) { WriteLine(level, tag, QString()); }
    /// GEDCOM XML's change stamp of a record, an empty Changed element with the date and the time
    /// as attributes; written only when the date is a whole date ("5 MAR 2024") and the time has
    /// hours and minutes ("14:05", "14:05:09"), the only forms the element takes.
    void WriteChanged(int level, const QString &date, const QString &time);
    /// Closes every open element and the root element.
    void WriteFileEpilogue();

    /// The document type file the format names ("gedml.dtd", "GEDCOM60.dtd").
    static QString DocumentTypeFileName(TGedcomOutputFormat format);

private:
    void line(const QByteArray &text);
    void closeFrom(int level);
    void closeElement(const QByteArray &name);
    QByteArray entry(int i) const { return i < m_stack.size() ? m_stack[i] : QByteArray(); }
    void writeGedMl(int level, const QByteArray &tag, QByteArray value);
    void writeGedcomXml(int level, const QByteArray &tag, QByteArray value);

    QIODevice *m_file;
    TGedcomOutputFormat m_format;
    bool m_utf8;
    QList<QByteArray> m_stack;
};
