// TPhonem: reduces a name to a phonetic code by an ordered list of substitution rules
// ("from=to", Windows-1252 text), so that spellings that sound alike compare equal
// ('Meier', 'Meyer' and 'Maier' all give 'MYR').
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

class QIODevice;

/// Raised by TPhonem::PhonemReplace for a rule with an empty pattern.
class EPhonemError : public std::runtime_error
{
public:
    explicit EPhonemError(const QByteArray &message) : std::runtime_error(message.toStdString()) {}
};

class TPhonem
{
public:
    /// The 63 built-in rules, in the order in which they are applied.
    TPhonem();

    /// The code of a text: empty when the text is empty after full trimming, else BuildPhonem.
    QByteArray Phonemize(const QByteArray &text) const;
    /// The code of a wide text; characters outside Windows-1252 are taken by their base letter
    /// ('ł' as 'l', 'ś' as 's') so that they still sound like their plain forms.
    QByteArray PhonemizeWide(const QString &text) const;
    /// Full-trims and upper-cases the text, collapses repeated characters, then applies every rule
    /// once, in order, over the whole code. Throws EPhonemError for a rule with an empty pattern.
    QByteArray BuildPhonem(const QByteArray &text) const;

    /// Replaces the occurrences of from in text by to, scanning once from the start. Throws
    /// EPhonemError when from is empty.
    static void PhonemReplace(QByteArray &text, const QByteArray &from, const QByteArray &to);
    /// Collapses every run of equal characters to one ('SCHMITT' gives 'SCHMIT').
    static void RemoveDuplicates(QByteArray &text);

    /// From the last line to the first: full-trims each line and deletes it when it is empty,
    /// begins with "#" or ";", or holds no "=".
    void CleanupList();
    /// Replaces the rules by the lines of the file or stream (CR LF, LF or CR ends a line), then
    /// CleanupList. False (rules unchanged) when the file cannot be opened.
    bool LoadFromFile(const QString &fileName);
    bool LoadFromStream(QIODevice &stream);

    /// The rule lines.
    QList<QByteArray> &Rules() { return m_rules; }
    const QList<QByteArray> &Rules() const { return m_rules; }

    /// The property Input: setting it stores the text and computes InputPhonem.
    void SetInput(const QByteArray &text);
    const QByteArray &Input() const { return m_input; }
    const QByteArray &InputPhonem() const { return m_inputPhonem; }

private:
    QList<QByteArray> m_rules;
    QByteArray m_input;
    QByteArray m_inputPhonem;
};
