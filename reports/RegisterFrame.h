// The frame the register lists share: entries ordered by a text key, the opening and
// closing of the output, group headings and the two-label column of the preview.
#pragma once

#include "foundation/TextFormat.h"
#include "reports/ListOutput.h"

#include <QByteArray>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

class QIODevice;
class TMyData;
class TPerson;

/// One entry of a register: its sort key and what it lists.
struct TRegisterEntry {
    QString key;
    TMyData *node = nullptr;
    TPerson *person = nullptr;
    /// The size of its group after a frequency order.
    int runSize = 0;
};

/// Orders the items by their key text, compared in the user's locale without regard to
/// case (each key's collation key made once); items with equal keys keep their order.
template <typename Container, typename KeyOf> void SortByCollation(Container &items, KeyOf keyOf)
{
    QCollator collator(TextNumberLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i)
        keys.emplace_back(collator.sortKey(QString(keyOf(items[i])).toCaseFolded()), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    Container sorted;
    sorted.reserve(items.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

/// SortByCollation of the entries by their keys.
void SortRegister(std::vector<TRegisterEntry> &entries);
/// Larger groups first: every entry gets the key "%06d" of 999999 minus the size of its
/// group (the entries with the same group text) followed by rest(entry), and that size
/// as runSize; then the entries are sorted again. Groups are counted over the whole
/// list, so spellings the sort puts between each other do not split a group's count.
template <typename GroupOf, typename RestOf>
void ApplyFrequencyOrder(std::vector<TRegisterEntry> &entries, GroupOf groupOf, RestOf restOf)
{
    QHash<QString, int> sizes;
    for (const TRegisterEntry &entry : entries)
        ++sizes[groupOf(entry)];
    for (TRegisterEntry &entry : entries) {
        entry.runSize = sizes.value(groupOf(entry));
        entry.key = QStringLiteral("%1").arg(999999 - entry.runSize, 6, 10, QChar(u'0')) + restOf(entry);
    }
    SortRegister(entries);
}

/// "Surname, given names [life summary]" of a register.
QString RegisterPersonText(const TPerson *person);
/// DATE and PLAC of an event, each "..." when missing.
QString RegisterDateAndPlace(const TMyData *event);

/// One register being written.
class TRegisterOutput
{
public:
    explicit TRegisterOutput(int target) : m_target(target) {}

    /// False with the "NoFamilyAvailable" message when the file has no person.
    static bool HasPersons();
    /// The empty message of the register when there is nothing to list; true when there is.
    static bool HasEntries(const std::vector<TRegisterEntry> &entries, QByteArrayView emptyKey);
    /// Opens the output under the title of the key and writes the title line of a file;
    /// false when cancelled.
    bool Open(QByteArrayView titleKey, bool titleInEveryFormat = false);
    /// Closes the output; false when a file could not be written.
    bool Close();

    int Target() const { return m_target; }
    QIODevice *File() const { return m_output.File(); }
    bool Preview() const;

    /// The state before a group heading.
    void HeadingState();
    /// A group heading in bold, then `lines` line ends.
    void BoldHeading(const QString &text, int lines = 2);
    /// The preview's write position and indent at x (nothing for a file).
    void MoveTo(int x);
    /// The text's width on the preview; 0 for a file.
    int TextWidth(const QString &text) const;
    /// The text and the end of its line (first cell aligned).
    void Line(const QString &text);
    /// Ends the entry.
    void EndEntry();

    /// The preview's label column for the two labels (language keys) shown per entry.
    void SetLabels(QByteArrayView first, QByteArrayView second);
    /// The label (language key) and ": ", then the value as a line at the value column;
    /// an empty value leaves the line open for the value lines that follow.
    void Label(QByteArrayView key, const QString &value = QString());
    /// A further value line at the value column.
    void ValueLine(const QString &value);

private:
    void atValueColumn();
    int m_target;
    TListOutput m_output;
    int m_labelX = 0;
    int m_valueX = 0;
};
