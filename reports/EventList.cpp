// The event list and the birthday-reminder file.
#include "reports/EventList.h"

#include "foundation/MessageBox.h"
#include "foundation/PlaceTexts.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ShownDates.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListDruckForm.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PagePrinter.h" // TLineSpacing

#include <algorithm>

namespace
{

bool passesGroup(bool living, int group)
{
    return group == 0 || (group == 1) == living;
}

/// A family passes group 1 when every partner lives, group 2 when none does.
bool familyPassesGroup(const TMyData *family, int group)
{
    if (group == 0)
        return true;
    for (const TPerson *partner : {family->GetHusband(), family->GetWife()})
        if (partner && partner->IsLiving() != (group == 1))
            return false;
    return true;
}

QString headerText()
{
    const TPrintSettings &d = Settings().Druck;
    QString text;
    if (ListRuntimeChoices().EventAllEvents) {
        text = GetLangText("EventList");
    } else {
        const QString slash = QStringLiteral(" / ");
        if (d.GlGeburtstage)
            text = JoinNonEmpty(text, GetLangText("Birthdays"), slash);
        if (d.GlHochzeitstage)
            text = JoinNonEmpty(text, GetLangText("Weddingdays"), slash);
        if (d.GlTodestage)
            text = JoinNonEmpty(text, GetLangText("Deathdays"), slash);
    }
    return JoinWithBlank(text, GetListHeaderSuffix());
}

/// "NoAfterName" counts as 0 while the list is written unless numbers go into outputs.
class TNumbersAfterNames
{
public:
    TNumbersAfterNames() : m_saved(Settings().Textbausteine.NoAfterName)
    {
        if (!Settings().Textbausteine.NumInOutputs)
            Settings().Textbausteine.NoAfterName = 0;
    }
    ~TNumbersAfterNames() { Settings().Textbausteine.NoAfterName = m_saved; }
    TNumbersAfterNames(const TNumbersAfterNames &) = delete;
    TNumbersAfterNames &operator=(const TNumbersAfterNames &) = delete;

private:
    int m_saved;
};

/// Writes the entries of the sorted list.
class TEventWriter
{
public:
    explicit TEventWriter(const TListOutput &out)
        : m_target(out.Target()), m_file(out.File()),
          m_printer(m_target == ListTargetPreview ? GetListPagePrinter() : nullptr)
    {
    }

    void byYears(const TFactDateList &list)
    {
        QString year;
        bool groupWritten = false;
        for (const auto &[key, fact] : list) {
            if (ListPreviewIsFull(m_target))
                return;
            if (key.mid(2, 4) != year) {
                year = key.mid(2, 4);
                if (m_printer && groupWritten) {
                    m_printer->SetLineSpacing(lsHalfSpace);
                    EndListLine(1, m_target, m_file);
                    m_printer->SetLineSpacing(lsSingleAndAnEights);
                }
                groupLine(year);
                groupWritten = true;
            }
            const QString details = AppendEventDetailsShort(owner(fact), QString(), place(fact),
                                                            ShownDateAt(fact, "DATE"), placeBeforeDate());
            WriteListText(BuildFactCaption(fact, false, true) + QStringLiteral(": ") + details, m_target,
                          m_file);
            FlushListLine(1, m_target, m_file, true);
        }
    }

    void byMonths(const TFactDateList &list)
    {
        const bool all = ListRuntimeChoices().EventAllEvents;
        int month = 0;
        for (const auto &[key, fact] : list) {
            if (ListPreviewIsFull(m_target))
                return;
            const int entryMonth = monthOfCode(key[0]);
            if (entryMonth != month) {
                if (month > 0)
                    EndListLine(1, m_target, m_file);
                groupLine(GetLangText(monthKey(entryMonth)));
                month = entryMonth;
            }
            QString caption = BuildFactCaption(fact, !all, true);
            if (all)
                caption += u':';
            const QString details =
                AppendEventDetailsShort(QString(), caption, place(fact), key.mid(3, 4), placeBeforeDate());
            WriteListText(key.mid(1, 2) + QStringLiteral(". ") + owner(fact) + QStringLiteral(" [") +
                              details + u']',
                          m_target, m_file);
            EndListLine(1, m_target, m_file);
        }
    }

private:
    void groupLine(const QString &text)
    {
        StartListEntry(m_target);
        WriteListBold(text, m_target, m_file);
        IndentPreviewEntry(m_target);
        EndListLine(1, m_target, m_file);
        ListState().ListContinuation = true;
    }

    static bool placeBeforeDate() { return Settings().Druck.PlaceBeforeDate; }

    static QString owner(const TMyData *fact)
    {
        return GetRecordOwnerNameEx(fact, Settings().Druck.GLKurznamen);
    }

    static QString place(const TMyData *fact)
    {
        const TListRuntimeChoices &run = ListRuntimeChoices();
        if (!run.EventPlaces)
            return QString();
        const QString text = fact->GetValueAt("PLAC");
        return run.EventShortPlaces ? GetShortPlaceName(text) : text;
    }

    static int monthOfCode(QChar code)
    {
        return code.isDigit() ? code.digitValue() : code.toUpper().unicode() - u'A' + 10;
    }

    static const char *monthKey(int month)
    {
        static const char *const keys[] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
        return keys[std::clamp(month, 1, 12) - 1];
    }

    int m_target;
    QIODevice *m_file;
    TListPagePrinter *m_printer;
};

} // namespace

TFactDateList CollectEventListFacts()
{
    const TPrintSettings &d = Settings().Druck;
    const TListRuntimeChoices &run = ListRuntimeChoices();
    TFactDateList list;
    const TDateContext dates = CurrentFamily().Dates.Context();
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        if (!passesGroup(p->IsLiving(), run.EventPersons))
            continue;
        TMyData *record = p->GetIndiNode();
        if (run.EventAllEvents) {
            AppendFactDates(dates, record, &list, {});
            continue;
        }
        if (d.GlGeburtstage)
            AppendFactDates(dates, record, &list, "BIRT");
        if (d.GlTodestage)
            AppendFactDates(dates, record, &list, "DEAT");
    }
    const TAllData *data = CurrentFamily().Database;
    if (const TRecordList *families = data ? data->GetRecordList("FAM") : nullptr) {
        for (int i = 0; i < families->Count(); ++i) {
            TMyData *family = families->At(i);
            if (!family || !familyPassesGroup(family, run.EventPersons))
                continue;
            if (run.EventAllEvents)
                AppendFactDates(dates, family, &list, {});
            else if (d.GlHochzeitstage)
                AppendFactDates(dates, family, &list, "MARR");
        }
    }
    // One stable sort in place of an insertion per fact: the same order, in n log n.
    SortFactDates(list);
    return list;
}

void ArrangeEventsByMonths(TFactDateList &list)
{
    // Key: calendar, era, year (4), month code, day (2), qualifier. Only plain dates of
    // the Gregorian ("/") and Julian ("A") calendars with a month 1 to 12 and a day make
    // an anniversary; other calendars' months would stand under the wrong month name.
    const auto unfit = [](const QPair<QString, TMyData *> &entry) {
        const QString &key = entry.first;
        if (key.size() < 10 || (key[0] != u'/' && key[0] != u'A'))
            return true;
        const QChar month = key[6];
        return month == u'0' || month == u'D' || key.mid(7, 2) == QStringLiteral("00") || key[9] != u'3';
    };
    list.removeIf(unfit);
    for (auto &entry : list)
        entry.first = entry.first.mid(6, 3) + entry.first.mid(2, 4);
    // Equal days stay in date order, which the list already has.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

bool CreateEventList(int target, int forcedFormat)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TListWriterState &state = ListState();
    state.ListTitle = headerText();
    state.HtmlTitle = state.ListTitle;
    TFactDateList list = CollectEventListFacts();
    if (ListRuntimeChoices().EventByMonths)
        ArrangeEventsByMonths(list);

    TListOutput output;
    TListOpenOptions options;
    options.documentName = state.ListTitle;
    options.forcedFormat = forcedFormat;
    options.utf8Signature = true; // text files are written in UTF-8 and say so
    if (TListPagePrinter *printer = target == ListTargetPreview ? GetListPagePrinter() : nullptr)
        options.previewIndent = printer->TextWidth(QStringLiteral("    "));
    if (!OpenListOutput(output, target, options))
        return false;
    WriteListTitleLine(target, output.File());
    {
        TNumbersAfterNames numbers;
        TEventWriter writer(output);
        if (ListRuntimeChoices().EventByMonths)
            writer.byMonths(list);
        else
            writer.byYears(list);
    }
    const bool full = ListPreviewIsFull(target);
    const bool written = CloseListOutput(output);
    if (full)
        ShowAppMessageBox(FormatLangTextCount("TooManyPrintPages", ListPreviewPageLimit), MB_ICONEXCLAMATION);
    return written;
}
