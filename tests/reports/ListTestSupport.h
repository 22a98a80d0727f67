// Test helpers of the list writer: a page printer that records what the preview is
// told, a family built from indented GEDCOM text, and a list written into memory.
#pragma once

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriterState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class QIODevice;
class TPerson;
struct TSettings;

namespace listtest
{

/// Records every call as a short line: "W:text", "NL", "B+", "B-", "U+", "U-", "X=n",
/// "PAGE", "SPACING=n", ... Positions follow the text: each written character is 10 pixels.
class RecordingPagePrinter : public TListPagePrinter
{
public:
    QStringList log;
    int x = 0;
    int y = 0;
    int indent = 0;
    bool bold = false;
    bool underline = false;
    bool borders = false;
    int pages = 1;
    int spacing = 1;

    void BeginDoc() override;
    void EndDoc() override { log << QStringLiteral("ENDDOC"); }
    void SetPageOffset(int offset) override { log << QStringLiteral("OFFSET=%1").arg(offset); }
    void NewPage() override;
    int GetPageCount() const override { return pages; }
    void SetFont(const QString &family, int size) override;
    void SetMargins(double l, double r, double t, double b) override;
    double GetPrintableWidth() const override { return 6.5; }
    void SetHeader(const QString &format, const QString &text) override;
    void SetFooter(const QString &format, const QString &text) override;
    void SetTopBottomBorders(bool on) override { borders = on; }
    bool HasTopBottomBorders() const override { return borders; }
    void WideWrite(const QString &text) override;
    void NewLine() override;
    void SetBold(bool on) override;
    void SetUnderline(bool on) override;
    bool IsBold() const override { return bold; }
    bool IsUnderline() const override { return underline; }
    int TextWidth(const QString &text) const override { return int(text.size()) * 10; }
    int CurrentX() const override { return x; }
    int CurrentY() const override { return y; }
    void SetCurrentX(int value) override;
    int GetIndent() const override { return indent; }
    void SetIndent(int pixels) override;
    void SetLineSpacing(int value) override
    {
        spacing = value;
        log << QStringLiteral("SPACING=%1").arg(value);
    }
    int GetLineSpacing() const override { return spacing; }
    /// Rows of 20 pixels at spacing 1: the font is 20 pixels high.
    int FontHeight() const override { return 20; }
    void FillRect(const QRect &rect, const QColor &colour) override;
    void DrawLine(QPoint from, QPoint to) override;
    /// The log joined with "|".
    QString joined() const { return log.join(u'|'); }
};

/// A fresh writer state, the settings kept and put back, and a family of its own.
class ListTest : public ::testing::Test
{
protected:
    ListTest();
    ~ListTest() override;

    /// Builds every level-0 record of the indented GEDCOM text; INDI records become
    /// persons of the chain in text order.
    void load(const char *gedcom);
    TPerson *person(const char *xref) const;
    /// Writes with the format into memory: `body` gets the file to write to.
    QByteArray writeFile(int format, const std::function<void(QIODevice *)> &body);

    TProgramDatabase db;
    RecordingPagePrinter printer;

private:
    TSettings *m_savedSettings;
};

/// A list test whose builders write text files: no person data flags, no date or
/// author in the title.
class BuilderTest : public ListTest
{
protected:
    BuilderTest();

    /// Runs the builder with the text file target (the file dialog answered with a file
    /// of the temporary folder, message boxes with OK); the file's lines, trimmed,
    /// without the empty ones. The builder must return 1 (true).
    QStringList writeText(const std::function<int(int target)> &build);

    QTemporaryDir dir;
    int files = 0;
    QStringList messages;
};

/// Installs the program's tag catalogue (English texts), its user-defined types kept in
/// the folder; FreeGedcomTagInfo takes it away again.
void UseTagCatalogue(const QTemporaryDir &folders);

/// The file's bytes; empty when it cannot be read.
QByteArray readAll(const QString &path);
/// Runs a program in the folder; its exit code, -1 when it did not finish in time.
int run(const QString &program, const QStringList &arguments, const QString &folder,
        QByteArray *output = nullptr, int timeoutMs = 120000);

/// The bytes with CR LF shown as "\n" and other control bytes as "<n>", for readable failures.
std::string shown(const QByteArray &bytes);

/// The six persons of the output tests: umlauts, a Polish and a Cyrillic name, the
/// characters & % _ ~ \ # " in values, a two-line note, two marriages, a divorce.
extern const char *const kSixPersons;

} // namespace listtest
