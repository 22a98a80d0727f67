// Expected texts kept in a file of blocks beside the tests: each block a line
// "### <case>" followed by its text. A mismatch writes the texts the test made to a
// file in the temporary folder, to compare or to take over as the new expectation.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace wzhtest
{

using TGoldenBlocks = std::vector<std::pair<QString, QString>>;

/// The blocks of a golden file by case name, in file order.
inline TGoldenBlocks ReadGoldenBlocks(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    TGoldenBlocks blocks;
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("### ")))
            blocks.emplace_back(line.mid(4), QString());
        else if (!blocks.empty())
            blocks.back().second += line + u'\n';
    }
    for (auto &block : blocks)
        block.second.chop(1);
    return blocks;
}

/// Compares the texts made with the golden file case by case; on any difference the
/// made texts go to actualName in the temporary folder.
inline void ExpectGoldenBlocks(const QString &path, const TGoldenBlocks &actual, const QString &actualName)
{
    const TGoldenBlocks expected = ReadGoldenBlocks(path);
    std::map<QString, QString> expectedByName(expected.begin(), expected.end());
    ASSERT_EQ(expectedByName.size(), expected.size()) << "case names are unique";
    QString all;
    bool differs = false;
    for (const auto &[name, text] : actual) {
        all += QStringLiteral("### ") + name + u'\n' + text + u'\n';
        const auto it = expectedByName.find(name);
        if (it == expectedByName.end()) {
            ADD_FAILURE() << "no golden text for " << name.toStdString();
            differs = true;
            continue;
        }
        EXPECT_EQ(text.toStdString(), it->second.toStdString()) << name.toStdString();
        differs = differs || text != it->second;
        expectedByName.erase(it);
    }
    for (const auto &[name, text] : expectedByName) {
        ADD_FAILURE() << "golden text without case: " << name.toStdString();
        differs = true;
    }
    if (differs) {
        QFile out(QDir::temp().filePath(actualName));
        if (out.open(QIODevice::WriteOnly))
            out.write(all.toUtf8());
        ADD_FAILURE() << "texts written to " << out.fileName().toStdString();
    }
}

} // namespace wzhtest
