// The head of every page of the hypertext book: document type, generator comment, meta
// data, inline style or linked style sheet, the body tag, and either the start page's
// big title or the link back to the start page.
#pragma once

#include <QByteArray>
#include <QString>

/// What the page head needs of the book being written.
struct TBookPageHeadContext {
    int Kind = 4;       ///< book kind 4, 6 or 7
    QString StyleSheet; ///< chosen style-sheet file name; empty: inline style
    QString StartFile;  ///< path of the book's start file (its name is the back link)
};

/// The page head as bytes (lines end with CR LF). It ends inside an open "<center>"
/// element; a person page (isStartPage false) carries the back link to the start file.
QByteArray BuildHtmlBookPageHeader(const TBookPageHeadContext &book, const QString &title, bool isStartPage);
