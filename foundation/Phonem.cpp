// Phonetic name codes by ordered substitution rules.
#include "foundation/Phonem.h"

#include "foundation/TextUtils.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace
{

// The built-in rules; the accented letters are Windows-1252 bytes.
const char *const kDefaultRules[] = {
    "-=",     "SAINT=ST.", "DT=T",   "CK=C",   "ARG=AG", "AI=Y",   "SCH=SH", "OU=AU",  "KHA=CA",
    "KHI=CI", "ECH=RC",    "ECK=RC", "EK=RC",  "EC=RC",  "CHR=CR", "PH=F",   "TH=T",   "\xC4=E",
    "\xC0=A", "\xC1=A",    "\xC2=A", "\xC9=E", "\xC8=E", "\xCA=E", "\xD3=E", "\xD2=E", "\xD4=E",
    "K=C",    "G=C",       "Q=C",    "\xDC=Y", "I=Y",    "J=Y",    "\xDF=S", "F=V",    "W=V",
    "P=B",    "T=D",       "N=M",    "Z=S",    "TS=C",   "SC=C",   "SZ=S",   "TZ=C",   "PH=V",
    "PF=V",   "QU=C",      "UE=Y",   "EU=OY",  "AE=E",   "KS=X",   "EM=M",   "ER=R",   "RH=R",
    "\xD6=O", "IJ=Y",      "JI=Y",   "EI=Y",   "EY=Y",   "AY=Y",   "OE=O",   "AH=A",   "SS=S",
};

QList<QByteArray> readLines(QIODevice &device)
{
    const QByteArray all = device.readAll();
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (all[i] == '\r' || all[i] == '\n') {
            lines.append(all.mid(start, i - start));
            if (all[i] == '\r' && i + 1 < n && all[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(all.mid(start));
    return lines;
}

} // namespace

TPhonem::TPhonem()
{
    for (const char *rule : kDefaultRules)
        m_rules.append(QByteArray(rule));
}

QByteArray TPhonem::Phonemize(const QByteArray &text) const
{
    if (AnsiTrimFull(text).isEmpty())
        return {};
    return BuildPhonem(text);
}

QByteArray TPhonem::PhonemizeWide(const QString &text) const
{
    QByteArray ansi;
    ansi.reserve(text.size());
    for (QChar c : text) {
        int b = WideCharToAnsiByte(c.unicode());
        if (b < 0) {
            if (c == QChar(0x0141))
                b = 'L';
            else if (c == QChar(0x0142))
                b = 'l';
            else {
                const QString base = QString(c).normalized(QString::NormalizationForm_D);
                b = (!base.isEmpty() && base[0].unicode() < 128) ? base[0].unicode() : '?';
            }
        }
        ansi += static_cast<char>(b);
    }
    return Phonemize(ansi);
}

QByteArray TPhonem::BuildPhonem(const QByteArray &text) const
{
    QByteArray code = AnsiUpperCase(AnsiTrimFull(text));
    RemoveDuplicates(code);
    for (const QByteArray &line : m_rules) {
        if (!line.contains('='))
            continue;
        if (line.startsWith("==")) {
            PhonemReplace(code, QByteArray("="), line.mid(2));
        } else {
            const qsizetype eq = line.indexOf('=');
            PhonemReplace(code, line.left(eq), line.mid(eq + 1));
        }
    }
    return code;
}

namespace
{

// A code longer than this is cut: rules whose replacements are longer than their patterns would
// otherwise grow the code by a factor with every rule (a damaged rules file took half a minute).
constexpr qsizetype kMaxPhonemLength = 4096;

} // namespace

void TPhonem::PhonemReplace(QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    if (from.isEmpty())
        throw EPhonemError("An empty string cannot be matched:\r\n" + from + "=" + to);
    // The text is read once and the result built beside it: replacing in place would move the
    // rest of the text for every match.
    QByteArray result;
    qsizetype copied = 0; // the text before this is in the result
    qsizetype j = 0;      // position in the pattern
    qsizetype start = 0;  // where the current partial match began
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == from[j]) {
            if (j == 0)
                start = i;
            if (++j == from.size()) {
                // Go on right after the match: every later occurrence is found, and a
                // replacement that contains its pattern ("S=SS") cannot feed itself forever.
                result += QByteArrayView(text).sliced(copied, start - copied);
                result += to;
                copied = i + 1;
                j = 0;
            }
        } else {
            j = 0; // the breaking character is not tested again as a start
        }
    }
    if (copied == 0)
        return;
    result += QByteArrayView(text).sliced(copied);
    result.truncate(kMaxPhonemLength);
    text = result;
}

void TPhonem::RemoveDuplicates(QByteArray &text)
{
    if (text.size() < 2)
        return;
    qsizetype w = 1;
    for (qsizetype r = 1; r < text.size(); ++r)
        if (text[r] != text[w - 1])
            text[w++] = text[r];
    text.truncate(w);
}

void TPhonem::CleanupList()
{
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
        QByteArray &line = m_rules[i];
        line = AnsiTrimFull(line);
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';') || !line.contains('='))
            m_rules.removeAt(i);
    }
}

bool TPhonem::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(file);
}

bool TPhonem::LoadFromStream(QIODevice &stream)
{
    m_rules = readLines(stream);
    CleanupList();
    return true;
}

void TPhonem::SetInput(const QByteArray &text)
{
    m_input = text;
    m_inputPhonem = Phonemize(text);
}
