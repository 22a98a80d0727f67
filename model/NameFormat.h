// Options of the name texts (which surname, which identifier after the name)
// and the width target that fitted names are shortened for.
//
// The name builders read the program settings at every call. A caller that
// needs other options for a single call (names without identifier, the
// recovery save on its own thread) passes them as values, never by changing
// the program-wide settings.
#pragma once

#include <QString>

#include <functional>

class QFont;

/// Name options of section "Textbausteine".
struct TNameFormatOptions {
    int FamilyNameMode = 0;   ///< 0 birth surname, 1 married name, 2 married and birth name
    int NoAfterName = 0;      ///< identifier after the name: 0 none, 1 RIN, 2 REFN
    bool ShortenRINs = false; ///< a RIN shows only its part after the first ":"
    bool NumInOutputs = true; ///< output texts carry the identifier too
    QString BirthNameWord;    ///< "geb.": the word before the birth surname
    /// Name parts longer than this many characters are cut there and ended by "…" (U+2026);
    /// -1: never. Texts for views take what a line can show of a name of megabytes.
    qsizetype PartChars = -1;

    /// The current program settings.
    static TNameFormatOptions FromSettings();
    /// The same with the parts cut to what a view shows of a line (ShownLineChars).
    TNameFormatOptions ForView() const;
    /// The same without identifier.
    TNameFormatOptions WithoutId() const
    {
        TNameFormatOptions o = *this;
        o.NoAfterName = 0;
        return o;
    }
};

/// Width of a text in pixels in the target's font.
using TTextWidthFunction = std::function<int(const QString &text)>;

/// What a fitted name must fit into: a label's width and its font's measure.
struct TNameFitTarget {
    int Width = 0;
    TTextWidthFunction TextWidth;

    /// A target of the given width measuring in the font (needs a GUI application).
    static TNameFitTarget ForFont(const QFont &font, int width);
};
