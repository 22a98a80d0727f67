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
/// page), escaped; at signs are never doubled. Elements that hold only elements stand on lines of
/// their own (ended with CR LF); an element that holds text is written whole on its line, its
/// closing right after the text, so that its text carries no line break the value did not have.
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
    struct TOpenElement {
        QByteArray name;
        bool text = false;  ///< opened with a text: nothing may come between its parts
        qint64 written = 0; ///< the pieces written before it was pushed
    };
    /// Writes a piece of markup: on a line of its own, unless an open element holds text.
    void line(const QByteArray &text);
    /// Writes text into the element just opened, as it stands.
    void text(const QByteArray &text)
    {
        m_file->write(text);
        ++m_written;
    }
    /// Pushes the element whose opening was written last.
    void push(const QByteArray &name) { m_stack.push_back({name, false, m_written}); }
    void pushText(const QByteArray &name) { m_stack.push_back({name, true, m_written}); }
    void closeFrom(int level);
    void closeElement(const TOpenElement &open);
    QByteArray entry(int i) const { return i < m_stack.size() ? m_stack[i].name : QByteArray(); }
    bool insideText() const;
    void writeGedMl(int level, const QByteArray &tag, QByteArray value);
    void writeGedcomXml(int level, const QByteArray &tag, QByteArray value);

    QIODevice *m_file;
    TGedcomOutputFormat m_format;
    bool m_utf8;
    QList<TOpenElement> m_stack;
    bool m_lineOpen = false; ///< markup written since the last line end
    qint64 m_written = 0;    ///< pieces of markup and text written
};
