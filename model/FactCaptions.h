// Captions of facts: the life-data symbols of the vital events ("*", "+" ...) and
// the fact names of running texts, the long captions of editors and lists with
// type, religion and value, the display text of a TYPE and the key of a fact's kind.
#pragma once

#include <QString>

class TMyData;

/// The life-data symbols of section "Textbausteine".
enum class TLifeSymbol { Born, Christened, Confirmed, Married, Unmarried, Divorced, Died, Buried };
/// The symbol's setting; the confirmation symbol defaults to the language text "blessed".
QString LifeDataSymbol(TLifeSymbol symbol);

/// Caption of the next marriage of a running text. Callers set it just before a
/// family is written (numbered marriages "oo II.", or the unmarried symbol), through
/// TMarriageCaptionScope; the next marriage caption takes it and sets it back to the
/// married symbol. Empty at start; an empty caption stands for the married symbol.
/// Each thread has its own.
void SetNextMarriageCaption(const QString &caption);
/// The caption for the marriage being written; the next one gets the married symbol.
QString TakeNextMarriageCaption();
/// The caption as it stands (empty when none was set).
QString PeekNextMarriageCaption();

/// Sets the next marriage caption for the rendering of one family and puts the caption that
/// stood before back when it ends, so a caption the family's text did not take (no MARR, an
/// unmarried couple) never reaches the marriage of another family written later.
class TMarriageCaptionScope
{
public:
    explicit TMarriageCaptionScope(const QString &caption) : m_before(PeekNextMarriageCaption())
    {
        SetNextMarriageCaption(caption);
    }
    ~TMarriageCaptionScope() { SetNextMarriageCaption(m_before); }
    TMarriageCaptionScope(const TMarriageCaptionScope &) = delete;
    TMarriageCaptionScope &operator=(const TMarriageCaptionScope &) = delete;

private:
    QString m_before;
};

/// The caption of a fact. With useSymbols the short form of running texts: the
/// life-data symbol of BIRT, CHR, CONF, DEAT, BURI, DIV, the marriage caption of a
/// MARR (the unmarried symbol for a couple that does not count as married, whose
/// MARR then gets the output mark with everything below it), otherwise the fact's
/// name followed by ":". Without, the long form: the name with its type or religion
/// in parentheses and, with withValue, the value in parentheses.
QString BuildFactCaption(TMyData *fact, bool useSymbols, bool withValue);
inline QString GetFactCaption(TMyData *fact, bool useSymbols)
{
    return BuildFactCaption(fact, useSymbols, false);
}
/// The short form used by the record renderer.
inline QString GetFactCaptionText(TMyData *fact)
{
    return GetFactCaption(fact, true);
}

/// Display text of the node's TYPE (the node itself when it is a TYPE, else its first
/// TYPE child): "GEDCOM.<parent tag>.TYPE.<value>" (a religious marriage's value read
/// as RELI), else the stored value.
QString GetTypeDisplayText(const TMyData *node);

/// The kind of a fact for the editors' catalogue lookups: "EVEN.<type>" or
/// "FACT.<type>", otherwise the tag.
QString GetFactKindKey(const TMyData *fact);
