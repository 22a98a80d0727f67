/*
 * Serialises a tree of nodes as indented XML text. documentBytes puts the declaration into the
 * shared list of lines and lets the root walk down the tree: an element appends a line of its own,
 * while a text node extends the last line, so a start tag has to be there before its text. The
 * root has no parent and therefore writes no tag, only its children. writeDocument saves the
 * resulting bytes under fileName.
 */
#include "charts/SvgWriter.h"

#include "platform/SaveFiles.h"

#include <QString>

namespace
{
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QByteArray XmlEscapedUtf8(const QByteArray &utf8)
{
    QString result;
    const QString text = QString::fromUtf8(utf8);
    result.reserve(text.size());
    // Going through code points keeps a character above FFFF in one piece; as UTF-16 it would be
    // two surrogates, and allowedInXml rejects both.
    for (char32_t c : text.toUcs4()) {
        if (!allowedInXml(c))
            continue;
        switch (c) {
        case '&':
            result += QStringLiteral("&amp;");
            break;
        case '<':
            result += QStringLiteral("&lt;");
            break;
        case '>':
            result += QStringLiteral("&gt;");
            break;
        case '"':
            result += QStringLiteral("&quot;");
            break;
        case '\'':
            result += QStringLiteral("&apos;");
            break;
        default:
            result += QString::fromUcs4(&c, 1);
        }
    }
    return result.toUtf8();
}

TSVGAttribute *TSVGNode::returnAttribute(const QByteArray &attributeName)
{
    for (TSVGAttribute &a : attributes)
        if (a.name == attributeName)
            return &a;
    return nullptr;
}

// Does not look for an existing attribute of that name; setAttribute does this first. The returned
// pointer is good only until the list changes again.
TSVGAttribute *TSVGNode::createAttribute(const QByteArray &attributeName)
{
    attributes.append({attributeName, QByteArray()});
    return &attributes.last();
}

void TSVGNode::setAttribute(const QByteArray &attributeName, const QByteArray &value)
{
    TSVGAttribute *a = returnAttribute(attributeName);
    if (!a)
        a = createAttribute(attributeName);
    a->value = value;
}

// An absent attribute and one with an empty value both give an empty result; returnAttribute tells
// them apart.
QByteArray TSVGNode::getAttribute(const QByteArray &attributeName) const
{
    for (const TSVGAttribute &a : attributes)
        if (a.name == attributeName)
            return a.value;
    return QByteArray();
}

// Only the child's own level is set, not that of nodes already below it, so build the tree from
// the top down. Under the root (level -1) a child gets 0, its child 1 and thus two blanks.
int TSVGNode::appendChild(TSVGNode *child)
{
    if (!child)
        throw ESvgError("Invalid Node Handle!");
    children.append(child);
    child->parent = this;
    child->level = level + 1;
    return child->level;
}

void TSVGNode::writeNode(QList<QByteArray> &lines) const
{
    const QByteArray indent(level > 0 ? 2 * level : 0, ' ');
    if (parent) {
        QByteArray tag = '<' + name;
        for (const TSVGAttribute &a : attributes)
            tag += ' ' + a.name + "=\"" + XmlEscapedUtf8(a.value) + '"';
        tag += children.isEmpty() ? QByteArray(" />") : QByteArray(">");
        lines.append(indent + tag);
    }
    if (children.isEmpty())
        return;
    for (const TSVGNode *child : children)
        child->writeNode(lines);
    if (!parent)
        return;
    // After a text the end tag stays on the same line, since a break there would become part of
    // the content.
    const QByteArray end = "</" + name + '>';
    if (children.last()->isText())
        lines.last() += end;
    else
        lines.append(indent + end);
}

void TSVGTextNode::writeNode(QList<QByteArray> &lines) const
{
    if (lines.isEmpty())
        throw ESvgError("Invalid Position of Text!");
    lines.last() += XmlEscapedUtf8(text);
}

TSVGWriter::TSVGWriter() : m_root(std::make_unique<TSVGNode>()) {}

QByteArray TSVGWriter::documentBytes()
{
    // Starting afresh lets the method be called repeatedly without doubling the document.
    lines.clear();
    lines.append("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n\r\n");
    m_root->writeNode(lines);
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

bool TSVGWriter::writeDocument()
{
    if (fileName.isEmpty())
        throw ESvgError("Invalid Filename!");
    return SaveWholeFile(fileName, documentBytes());
}
