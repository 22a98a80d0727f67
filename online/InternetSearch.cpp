// The match search walk, the "_INET" sub-record it keeps and the hit list it fills.
#include "online/InternetSearch.h"

#include "fileformats/GedcomExport.h"
#include "foundation/DateTriples.h"
#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/PrivacyMarks.h"

#include <QTimer>

#include <algorithm>

bool InternetSearchActive = false;

namespace
{

constexpr int kStepMs = 100;
constexpr int kMaxBackOffMs = 30000;
/// Persons handled without a request in one turn of the event loop.
constexpr int kPersonsPerTurn = 500;

int countOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

TPerson *personOf(const QByteArray &xref)
{
    TAllData *db = CurrentFamily().Database;
    return db ? db->FindPerson(QByteArrayView(xref)) : nullptr;
}

/// Persons never sent: those marked private, and while the search leaves the living out, the living.
bool neverSent(const TPerson *person)
{
    return IsMarkedPrivate(person->GetIndiNode()) ||
           (Settings().InternetSearch.InternetSearchNotLiving && person->IsLiving());
}

void noteHit(TPerson *person, int recordCount, int smartCount)
{
    if (recordCount > 0 || smartCount > 0)
        SetInternetHit(person, recordCount, smartCount);
}

} // namespace

// ---- the "_INET" sub-record

TStoredMatch ReadStoredMatch(const TPerson *person)
{
    TStoredMatch stored;
    const TMyData *node = person ? person->FindNode("_INET", 0) : nullptr;
    if (!node)
        return stored;
    stored.HasNode = true;
    stored.RecordCount = countOf(node->GetValueAt("_MHRM"));
    stored.SmartCount = countOf(node->GetValueAt("_MHSM"));
    stored.SearchDate = node->GetValueAt("_SDATE");
    return stored;
}

QDate MatchRecordDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const TDateContext context = CurrentDateContext();
    int day = 0;
    int month = 0;
    int year = 0;
    DecodeDateText(context, GedcomDateToDisplay(context, text), day, month, year);
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

bool IsMatchDue(const TPerson *person, const TStoredMatch &stored, int days)
{
    const QDate searched = MatchRecordDate(stored.SearchDate);
    if (!searched.isValid())
        return true;
    if (std::abs(searched.daysTo(QDate::currentDate())) >= days)
        return true;
    // Changed after the last search: asked again at once. A change on the day of the search
    // or before it waits for the interval like every other result.
    const QDate changed = MatchRecordDate(person->GetValueAt("CHAN.DATE"));
    return changed.isValid() && changed > searched;
}

bool StoreMatchAnswer(TPerson *person, int recordCount, int smartCount, const QByteArray &reasons)
{
    TMyData *node = person->FindNode("_INET", 0);
    if (!node)
        node = person->AddNodeAtPath("_INET");
    if (!node)
        return false;
    const int option = Settings().InternetSearch.MyHeritageOption;
    const int storedRecords = countOf(node->GetValueAt("_MHRM"));
    const int storedSmart = countOf(node->GetValueAt("_MHSM"));
    const bool changed =
        (recordCount != storedRecords && option != 1) || (smartCount != storedSmart && option != 0);
    const QString today = QString::fromLatin1(GetTodayGedcomDate());
    if (changed) {
        if (option != 1)
            node->SetValueAt("_MHRM", QString::number(recordCount));
        if (option != 0)
            node->SetValueAt("_MHSM", QString::number(smartCount));
        if (reasons.isEmpty())
            node->DeleteAt("_MHAV");
        else
            node->SetValueAt("_MHAV", QString::fromUtf8(reasons));
        node->SetValueAt("_RDATE", today);
    }
    node->SetValueAt("_SDATE", today);
    SetDataChanged(CurrentFamily(), true);
    return changed;
}

// ---- the hit list

QList<TInternetHit> &InternetHitList()
{
    static QList<TInternetHit> hits;
    return hits;
}

int FindInternetHit(const TPerson *person)
{
    const QList<TInternetHit> &hits = InternetHitList();
    for (qsizetype i = 0; i < hits.size(); ++i)
        if (hits[i].Person == person)
            return int(i);
    return -1;
}

QString InternetHitText(const TPerson *person)
{
    QString text = person->GetFullNameSurnameFirst();
    const QString life = GetLifeSummaryTextWithWords(person, false, true, QString(), QString());
    if (!life.isEmpty())
        text += QStringLiteral(" [") + life + u']';
    return text;
}

void SetInternetHit(TPerson *person, int recordCount, int smartCount)
{
    const int index = FindInternetHit(person);
    if (index >= 0) {
        InternetHitList()[index].RecordCount = recordCount;
        InternetHitList()[index].SmartCount = smartCount;
        return;
    }
    InternetHitList().append(TInternetHit{person, InternetHitText(person), recordCount, smartCount});
}

// ---- the walk

TInternetSearchThread::TInternetSearchThread(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &TInternetSearchThread::onTick);
}

TInternetSearchThread::~TInternetSearchThread()
{
    if (m_request)
        m_request->Abort();
}

void TInternetSearchThread::Start()
{
    // Only xrefs are kept: a person deleted during the walk is no longer found and is passed over.
    const TOpenFamily &family = CurrentFamily();
    m_chain.clear();
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        m_chain.append(p->GetXref());
    PersonTotal = int(m_chain.size());
    Processed = 0;
    BackOffMs = 0;
    m_random.seed(quint32(PersonTotal));
    m_consentAtStart = Settings().InternetSearch.InternetSearchVariant;

    // The start person and the navigator's centre person with their ancestors come first; each
    // insertion goes to the front, so the centre person's block is asked before the start person's.
    QList<TPerson *> first;
    if (family.StartPerson)
        family.StartPerson->InsertWithAncestors(first);
    if (TPerson *centre = family.CurrentPerson)
        centre->InsertWithAncestors(first);
    PriorityList.clear();
    for (const TPerson *p : std::as_const(first))
        PriorityList.append(p->GetXref());
    m_priority = QSet<QByteArray>(PriorityList.cbegin(), PriorityList.cend());
    m_listIndex = 0;
    m_chainIndex = 0;
    Running = true;
    scheduleStep();
}

void TInternetSearchThread::Terminate()
{
    if (Running)
        finish();
}

bool TInternetSearchThread::paused() const
{
    return Paused || CurrentFamily().SavingInProgress.load();
}

bool TInternetSearchThread::mayGoOn() const
{
    // Consent withdrawn in the options since the start ends the walk before the next request.
    const bool withdrawn = m_consentAtStart != 0 && Settings().InternetSearch.InternetSearchVariant == 0;
    return Running && InternetSearchActive && !withdrawn;
}

void TInternetSearchThread::scheduleStep()
{
    QTimer::singleShot(0, this, &TInternetSearchThread::step);
}

bool TInternetSearchThread::chainDone() const
{
    return m_listIndex >= PriorityList.size() && m_chainIndex >= m_chain.size();
}

TPerson *TInternetSearchThread::choosePerson(bool &skipped) const
{
    skipped = false;
    if (m_listIndex < PriorityList.size())
        return personOf(PriorityList[m_listIndex]);
    const QByteArray &xref = m_chain[m_chainIndex];
    skipped = m_priority.contains(xref);
    return skipped ? nullptr : personOf(xref);
}

void TInternetSearchThread::moveOn(bool dealtWith)
{
    if (dealtWith)
        ++Processed;
    if (m_listIndex < PriorityList.size())
        ++m_listIndex;
    else
        ++m_chainIndex;
}

void TInternetSearchThread::step()
{
    for (int handled = 0; handled < kPersonsPerTurn; ++handled) {
        if (!Running || m_request || m_timer->isActive())
            return;
        if (!mayGoOn() || chainDone()) {
            finish();
            return;
        }
        if (paused()) {
            waitThen(kStepMs, [this] { step(); });
            return;
        }
        bool skipped = false;
        TPerson *person = choosePerson(skipped);
        if (!person) {
            moveOn(false); // in the priority list already, or deleted since the start
            continue;
        }
        if (handleWithoutRequest(person)) {
            moveOn(true);
            continue;
        }
        ask(person);
        return;
    }
    scheduleStep();
}

bool TInternetSearchThread::handleWithoutRequest(TPerson *person)
{
    const TStoredMatch stored = ReadStoredMatch(person);
    const bool known = stored.RecordCount >= 0 && stored.SmartCount >= 0;
    if (neverSent(person) ||
        (known && !IsMatchDue(person, stored, Settings().InternetSearch.InternetSearchDays))) {
        noteHit(person, stored.RecordCount, stored.SmartCount);
        return true;
    }
    return false;
}

void TInternetSearchThread::ask(TPerson *person)
{
    m_askedXref = person->GetXref();
    m_request = new TMatchRequest(MatchServiceConfigFromSettings(),
                                  person->BuildMatchRequestJson(CurrentFamily().Dates.Context()), this);
    connect(m_request, &TMatchRequest::finished, this, &TInternetSearchThread::onAnswer);
    m_request->Start();
}

void TInternetSearchThread::onAnswer()
{
    if (!m_request)
        return;
    m_answer = m_request->Answer();
    m_request->deleteLater();
    m_request = nullptr;
    if (Running)
        applyAnswer();
}

void TInternetSearchThread::applyAnswer()
{
    // Nothing is written while the family is being saved.
    if (paused()) {
        waitThen(kStepMs, [this] { applyAnswer(); });
        return;
    }
    const TMatchAnswer answer = m_answer;
    TPerson *person = personOf(m_askedXref);
    const int records = std::max(0, answer.RecordCount);
    const int smart = std::max(0, answer.SmartCount);
    switch (answer.Status) {
    case 200:
        BackOffMs = std::max(0, BackOffMs - 10);
        if (person) {
            StoreMatchAnswer(person, records, smart, answer.Reasons);
            noteHit(person, records, smart);
            if (records > 0 || smart > 0)
                emit HitStored();
        }
        backOffThen([this] {
            moveOn(true);
            step();
        });
        return;
    case -1:
    case 401:
    case 403:
        // No connection, a server fault, or a service that refuses this installation.
        finish();
        return;
    case 429:
        waitThen(MatchServiceTimeouts().BusyWaitMs, [this] { backOffThen([this] { step(); }); });
        return;
    default:
        break;
    }
    if (answer.Status >= 400 && answer.Status < 500) {
        // The service will not answer for this person: the next one, and this one again in a later walk.
        backOffThen([this] {
            moveOn(false);
            step();
        });
        return;
    }
    BackOffMs = std::min(kMaxBackOffMs, BackOffMs + int(m_random.bounded(512)));
    backOffThen([this] { step(); });
}

void TInternetSearchThread::backOffThen(std::function<void()> next)
{
    if (BackOffMs > 0 && !paused())
        waitThen(BackOffMs, std::move(next));
    else
        next();
}

void TInternetSearchThread::waitThen(int ms, std::function<void()> next)
{
    // A started step always completes: the wait is the time taken up to whole steps.
    m_waitLeft = ms;
    m_afterWait = std::move(next);
    m_timer->start();
}

void TInternetSearchThread::onTick()
{
    if (!mayGoOn()) {
        finish();
        return;
    }
    m_waitLeft -= kStepMs;
    if (m_waitLeft > 0)
        return;
    m_timer->stop();
    const std::function<void()> next = std::move(m_afterWait);
    m_afterWait = nullptr;
    if (next)
        next();
}

void TInternetSearchThread::finish()
{
    if (!Running)
        return;
    Running = false;
    m_timer->stop();
    m_afterWait = nullptr;
    if (m_request) {
        TMatchRequest *request = m_request;
        m_request = nullptr;
        request->disconnect(this);
        request->Abort();
        request->deleteLater();
    }
    PriorityList.clear();
    emit Finished();
}
