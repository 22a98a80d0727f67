// The family facts overview.
#include "reports/FamilyFactsReport.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "model/FactCaptions.h"
#include "model/ShownDates.h"
#include "model/FactStatistics.h"
#include "model/FamilyFactsCounts.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace
{

// The tab stop in TFactsWriter is the widest of these labels and the DetailLabels. A key that
// writeReport uses must therefore stand in one of the two arrays, or its label goes unmeasured and
// may run into the column of values.
const char *const MainLabels[] = {"Persons", "LivingPersons", "Partnerships", "Generations", "Islands",
                                  "Events",  "Places",        "Surnames",     "Sources",     "Addresses"};
const char *const DetailLabels[] = {"WithPhoto",   "WithNote",  "WithSource",
                                    "WithAddress", "WithCoord", "WithFile"};

QString mainLabel(const char *key)
{
    return GetLangText(key) + QStringLiteral(": ");
}

// The four leading blanks belong to the label, so the indent is counted when the tab stop is
// measured.
QString detailLabel(const char *key)
{
    return QStringLiteral("    ") + GetLangText(key) + QStringLiteral(": ");
}

/// "file / date / time": the stamp of every preview page and the last line of a file.
QString stampText()
{
    // One reading of the clock serves both date and time, so a run around midnight cannot pair the
    // old day with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QString file = ExtractNamePart(OpenFamilyFileName());
    const QString when = ShownDayText(now.date()) + QStringLiteral(" / ") + ShownTimeText(now.time(), true);
    return file.isEmpty() ? when : file + QStringLiteral(" / ") + when;
}

/// Largest first, nine of more than ten, then the ellipsis.
QString largestFirst(const QList<int> &ascending, const QString &separator)
{
    QStringList parts;
    const QLocale locale;
    // Ten values are still shown in full, eleven give nine and the ellipsis. The list is read from
    // its end and so has to arrive in ascending order: 2, 5, 9 comes out as 9, 5, 2. An empty list
    // gives an empty text.
    const qsizetype shown = ascending.size() > 10 ? 9 : ascending.size();
    for (qsizetype i = 0; i < shown; ++i)
        parts << locale.toString(ascending[ascending.size() - 1 - i]);
    if (shown < ascending.size())
        parts << QStringLiteral("...");
    return parts.join(separator);
}

class TFactsWriter
{
public:
    TFactsWriter(int target, QIODevice *file, int details)
        : m_target(target), m_file(file), m_details(details)
    {
        // The labels are measured in the font the printer has at this moment, so the writer is
        // built after the output has been opened. Without a preview printer the tab stop stays 0
        // and is not used.
        if (TListPagePrinter *printer = this->printer()) {
            for (const char *key : MainLabels)
                m_tab = std::max(m_tab, printer->TextWidth(mainLabel(key)));
            for (const char *key : DetailLabels)
                m_tab = std::max(m_tab, printer->TextWidth(detailLabel(key)));
        }
    }

    // In the preview the label starts at the left edge and the value at the tab stop, which lines
    // the values up in one column. For other targets the value simply follows the label. An `ends`
    // of 2 leaves an empty line below.
    void line(const QString &label, const QString &value, int ends = 1)
    {
        if (TListPagePrinter *printer = this->printer())
            printer->SetCurrentX(0);
        WriteListText(label, m_target, m_file);
        if (TListPagePrinter *printer = this->printer())
            printer->SetCurrentX(m_tab);
        WriteListText(value, m_target, m_file);
        FlushListLine(ends, m_target, m_file, true);
    }
    /// A main line with its count; with the percentage of the base at details level 2.
    void count(const char *key, int value, int base = 0, bool detail = false)
    {
        QString text = QLocale().toString(value);
        // 25 of 200 adds " / 12.5 %", with the decimal sign of the locale. A base of 0 adds
        // nothing, which also keeps the division away from zero; the main lines pass no base and
        // so show a bare count.
        if (m_details >= 2 && base > 0)
            text += QStringLiteral(" / ") + QLocale().toString(100.0 * value / base, 'f', 1) +
                    QStringLiteral(" %");
        line(detail ? detailLabel(key) : mainLabel(key), text);
    }
    void detail(const char *key, int value, int base) { count(key, value, base, true); }
    void blank() { FlushListLine(1, m_target, m_file, true); }
    /// A line of a top-five list, at the tab stop in the preview.
    void entry(const QString &text) { line(QString(), text); }

private:
    TListPagePrinter *printer() const
    {
        return m_target == ListTargetPreview ? GetListPagePrinter() : nullptr;
    }
    int m_target;
    QIODevice *m_file;
    int m_details;
    int m_tab = 0;
};

void writeOldestFacts(TFactsWriter &w, const QList<TMyData *> &facts)
{
    if (facts.isEmpty())
        return;
    // Without numbers in outputs no identifier follows the owners' names.
    TTextBlockSettings &blocks = Settings().Textbausteine;
    // NoAfterName is a shared setting, changed just for the captions written below. It has to be
    // put back before the function ends, so no return may come between here and the last line.
    const int afterName = blocks.NoAfterName;
    if (!blocks.NumInOutputs)
        blocks.NoAfterName = 0;
    w.blank();
    for (TMyData *fact : facts)
        w.entry(BuildFactCaption(fact, false, true) + u' ' + GetRecordOwnerName(fact) + QStringLiteral(": ") +
                ShownDateAt(fact, "DATE"));
    blocks.NoAfterName = afterName;
}

void writeTop(TFactsWriter &w, const QList<QPair<QString, int>> &top)
{
    // Leaving before the blank line keeps an empty list from opening a gap in the report.
    if (top.isEmpty())
        return;
    w.blank();
    for (const auto &[text, count] : top)
        w.entry(text + QStringLiteral(" (") + QString::number(count) + u')');
}

void writeReport(TFactsWriter &w, const TFamilyFactsCounts &c, int details)
{
    w.count("Persons", c.persons);
    if (details >= 1) {
        w.detail("WithPhoto", c.personsWithPhoto, c.persons);
        w.detail("WithNote", c.personsWithNote, c.persons);
        w.detail("WithSource", c.personsWithSource, c.persons);
        w.blank();
        w.count("LivingPersons", c.livingPersons);
        // The details of the living are measured against the living, not against all persons: 10
        // with an address among 40 living give 25 %, even in a file of 400.
        w.detail("WithPhoto", c.livingWithPhoto, c.livingPersons);
        w.detail("WithAddress", c.livingWithAddress, c.livingPersons);
    }
    w.blank();
    w.line(mainLabel("Partnerships"), QLocale().toString(c.partnerships), 2);
    w.line(mainLabel("Generations"), largestFirst(c.generationSpans, QStringLiteral(" / ")), 2);
    // A single island says nothing about separate groups, so the line starts at two. It reads like
    // "3 (120/14/2)", the sizes largest first.
    if (c.islands > 1)
        w.line(mainLabel("Islands"),
               QLocale().toString(c.islands) + QStringLiteral(" (") +
                   largestFirst(c.islandSizes, QStringLiteral("/")) + u')',
               2);
    w.count("Events", c.events);
    if (details >= 1) {
        w.detail("WithPhoto", c.eventsWithMedia, c.events);
        w.detail("WithNote", c.eventsWithNote, c.events);
        w.detail("WithSource", c.eventsWithSource, c.events);
    }
    writeOldestFacts(w, c.oldestFacts);
    w.blank();
    w.count("Places", c.places);
    if (details >= 1) {
        w.detail("WithPhoto", c.placesWithPhoto, c.places);
        w.detail("WithCoord", c.placesWithCoordinates, c.places);
    }
    writeTop(w, c.topPlaces);
    w.blank();
    w.count("Surnames", c.surnames);
    writeTop(w, c.topSurnames);
    w.blank();
    if (details >= 1) {
        w.count("Sources", c.sources);
        w.detail("WithFile", c.sourcesWithFile, c.sources);
        w.blank();
        w.count("Addresses", c.addresses);
    }
}

} // namespace

bool CreateFamilyFacts(int target, int details, bool)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TListWriterState &state = ListState();
    state.ListTitle = JoinWithBlank(GetLangText("FamilyFacts"), GetListHeaderSuffix());
    state.HtmlTitle = state.ListTitle;
    TListOpenOptions options;
    options.documentName = state.ListTitle;
    // Built once, so the footer of the preview or the last line of a file shows the moment the
    // report was started.
    const QString stamp = stampText();
    options.previewFooter = stamp;
    TListOutput output;
    if (!OpenListOutput(output, target, options))
        return false;
    // The flag lives in the shared writer state. It is set after the output has opened and cleared
    // after it has closed, so neither a failed opening nor the next list inherits it.
    state.ListFlatEntries = true;
    WriteListTitleLine(target, output.File());
    TFactsWriter writer(target, output.File(), details);
    writeReport(writer, CollectFamilyFactsCounts(CurrentFamily()), details);
    // The preview already carries the stamp as its page footer; other targets get it here as
    // closing text.
    if (target != ListTargetPreview) {
        FlushListLine(2, target, output.File(), true);
        WriteListText(stamp, target, output.File());
        FlushListLine(1, target, output.File(), true);
    }
    const bool written = CloseListOutput(output);
    state.ListFlatEntries = false;
    return written;
}
