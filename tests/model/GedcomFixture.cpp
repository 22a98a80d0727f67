/*
 * Turns indented GEDCOM text into trees of TMyData nodes and such trees back into text. parse cuts
 * the text into lines of level, xref, tag and value; AddRecords and BuildNode then hang them below
 * each other through addBelow. The stack they share with it is the path from the root to the node
 * added last, so its size is the level at which a child of that node would stand. AddRecords lets
 * the database create its records, while BuildNode hands its caller a root made with new.
 */
#include "GedcomFixture.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/UniqueIds.h"

#include <QList>
#include <QStringList>

namespace
{

struct Line {
    int level = 0;
    QByteArray xref;
    QByteArray tag;
    QString value;
};

QList<Line> parse(const char *gedcom)
{
    QList<Line> lines;
    for (const QString &raw : QString::fromUtf8(gedcom).split(QLatin1Char('\n'))) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            continue;
        Line l;
        const qsizetype sp = text.indexOf(QLatin1Char(' '));
        // A line without a blank has sp = -1; left(-1) then gives the whole text and the rest
        // stays empty.
        l.level = text.left(sp).toInt();
        QString rest = sp < 0 ? QString() : text.mid(sp + 1);
        // An at sign right after the level starts an xref: "0 @I1@ INDI" has one, while in "1 FAMS
        // @F1@" the tag comes first and @F1@ becomes the value.
        if (rest.startsWith(QLatin1Char('@'))) {
            const qsizetype end = rest.indexOf(QLatin1Char(' '));
            l.xref = rest.left(end).toLatin1();
            rest = end < 0 ? QString() : rest.mid(end + 1);
        }
        const qsizetype tagEnd = rest.indexOf(QLatin1Char(' '));
        l.tag = rest.left(tagEnd).toLatin1();
        l.value = tagEnd < 0 ? QString() : rest.mid(tagEnd + 1);
        lines.append(l);
    }
    return lines;
}

void addBelow(QList<TMyData *> &stack, const Line &l)
{
    // Cuts the path back to the parent: with INDI, BIRT and DATE on the stack, a line of level 1
    // leaves INDI, one of level 2 leaves INDI and BIRT.
    while (stack.size() > l.level)
        stack.removeLast();
    if (stack.isEmpty())
        return; // a line too deep for its place
    TMyData *child = stack.last()->AddChild(l.tag, l.value);
    stack.append(child);
}

} // namespace

namespace wzhtest
{

TMyData *AddRecords(TAllData &db, const char *gedcom, bool padXrefs)
{
    TMyData *first = nullptr;
    QList<TMyData *> stack;
    for (Line l : parse(gedcom)) {
        if (padXrefs) {
            l.xref = PadXref(l.xref, db.XrefPrefixLength);
            l.value = PadXref(l.value, db.XrefPrefixLength);
        }
        if (l.level == 0) {
            stack.clear();
            TMyData *record = db.CreateRecord(l.tag, l.xref);
            // A record without a value is left as created.
            if (!l.value.isEmpty())
                record->SetValue(l.value);
            stack.append(record);
            if (!first)
                first = record;
            continue;
        }
        addBelow(stack, l);
    }
    return first;
}

TMyData *BuildNode(const char *gedcom)
{
    TMyData *root = nullptr;
    QList<TMyData *> stack;
    for (const Line &l : parse(gedcom)) {
        // The first line becomes the root whatever its level says; text without lines gives null.
        if (!root) {
            root = new TMyData;
            root->SetTag(l.tag);
            root->SetXref(l.xref);
            root->SetValue(l.value);
            stack.append(root);
            continue;
        }
        addBelow(stack, l);
    }
    return root;
}

QString DumpNode(const TMyData *node)
{
    QStringList out;
    struct Frame {
        const TMyData *node;
        int level;
        QByteArray listedTag;
    };
    QList<Frame> stack{{node, 0, node->GetTag()}};
    while (!stack.isEmpty()) {
        // The last frame is taken first, so the walk goes down into a child before its next
        // sibling.
        const Frame f = stack.takeLast();
        QString line = QString::number(f.level) + QLatin1Char(' ');
        if (!f.node->GetXref().isEmpty())
            line += QString::fromLatin1(f.node->GetXref()) + QLatin1Char(' ');
        line += QString::fromLatin1(f.listedTag);
        if (!f.node->IsValueEmpty())
            line += QLatin1Char(' ') + f.node->GetValue();
        out.append(line);
        // Pushed from last to first, so the first child is on top and the lines come out in
        // document order. The tag is the one the parent lists for the child, which need not be the
        // child's own.
        for (int i = f.node->GetChildCount() - 1; i >= 0; --i)
            stack.append({f.node->GetChild(i), f.level + 1, f.node->GetChildTagAnsi(i)});
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace wzhtest
