// A small tree of XML elements for the SVG export and its writer: elements with ordered
// attributes and children, text nodes, and a serialiser that writes one element per line,
// indented two blanks a level. Texts are UTF-8; attribute values and text are escaped on writing
// and characters XML forbids are dropped.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtAlgorithms>

#include <memory>
#include <stdexcept>

/// A broken use of the writer or canvas (no file name, text before any line, ...).
class ESvgError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TSVGAttribute {
    QByteArray name;
    QByteArray value;
};

class TSVGNode
{
public:
    explicit TSVGNode(QByteArray name = QByteArray()) : name(std::move(name)) {}
    virtual ~TSVGNode() { qDeleteAll(children); }

    QByteArray name;
    int level = -1;
    TSVGNode *parent = nullptr;
    QList<TSVGAttribute> attributes;
    QList<TSVGNode *> children; ///< owned

    TSVGAttribute *returnAttribute(const QByteArray &attributeName);
    TSVGAttribute *createAttribute(const QByteArray &attributeName);
    /// Replaces the value in place, or appends the attribute.
    void setAttribute(const QByteArray &attributeName, const QByteArray &value);
    QByteArray getAttribute(const QByteArray &attributeName) const;
    /// Takes the child over; its level becomes this node's + 1, which it returns.
    int appendChild(TSVGNode *child);
    virtual bool isText() const { return false; }
    virtual void writeNode(QList<QByteArray> &lines) const;

    TSVGNode(const TSVGNode &) = delete;
    TSVGNode &operator=(const TSVGNode &) = delete;
};

class TSVGTextNode : public TSVGNode
{
public:
    explicit TSVGTextNode(QByteArray text) : text(std::move(text)) {}
    QByteArray text;
    bool isText() const override { return true; }
    void writeNode(QList<QByteArray> &lines) const override;
};

class TSVGWriter
{
public:
    TSVGWriter();
    QString fileName;
    QByteArray encoding = "UTF-8";
    QList<QByteArray> lines;
    TSVGNode &root() { return *m_root; }

    TSVGNode *createElement(const QByteArray &name) const { return new TSVGNode(name); }
    TSVGNode *createTextNode(const QByteArray &text) const { return new TSVGTextNode(text); }
    /// The lines of the whole document (declaration, two empty lines, the elements).
    QByteArray documentBytes();
    /// Writes the document to the file, whole or not at all; false when that failed.
    bool writeDocument();

private:
    std::unique_ptr<TSVGNode> m_root;
};

/// The text for XML: "&", "<", ">", and the quotes escaped, characters XML forbids dropped.
QByteArray XmlEscapedUtf8(const QByteArray &utf8);
