// The background match search: one person after another of the open family is sent to the
// outside matching service, nearest to the user's view first (the start person and the
// navigator's centre person with all their ancestors), then the whole person chain, and the
// answer is kept in the person's "_INET" sub-record. Persons with hits go into the hit list
// that the match search window shows.
//
// The walk runs on the user-interface thread and waits for the network asynchronously: request
// bodies are built and answers applied between two events, never while the data is being saved
// (the walk pauses), and persons travel as xrefs between a request and its answer, so a person
// deleted meanwhile is simply skipped. StopInternetSearch ends a pending request at once.
#pragma once

#include "online/Crypt.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class QTimer;
class TMyData;
class TPerson;

// ---- the "_INET" sub-record

/// The stored counts and search date of a person's first "_INET" node (-1 for a count that is
/// missing or not an integer).
struct TStoredMatch {
    bool HasNode = false;
    int RecordCount = -1;
    int SmartCount = -1;
    QString SearchDate;
};
TStoredMatch ReadStoredMatch(const TPerson *person);
/// The date a GEDCOM or display date text names; invalid when it names no calendar day.
QDate MatchRecordDate(const QString &text);
/// Whether the stored result of a person is due for renewal: no search date or one that cannot
/// be read; a search at least `days` days ago; or a change (CHAN.DATE) after the search.
bool IsMatchDue(const TPerson *person, const TStoredMatch &stored, int days);
/// Stores an answer of status 200 as the background search does: the counts the setting
/// "MyHeritageOption" asks for when the result changed, with the reasons and "_RDATE", and
/// always "_SDATE"; flags the data as changed. True when the result changed.
bool StoreMatchAnswer(TPerson *person, int recordCount, int smartCount, const QByteArray &reasons);

// ---- the hit list

/// One person with hits: its display text and its two counts as last found.
struct TInternetHit {
    TPerson *Person = nullptr;
    QString Text;
    int RecordCount = -1;
    int SmartCount = -1;
};
/// The process-wide hit list. Persons leave it when they are deleted; it empties when the
/// family is closed.
QList<TInternetHit> &InternetHitList();
/// Index of the person's entry, -1 when it has none.
int FindInternetHit(const TPerson *person);
/// Appends the person or replaces its counts.
void SetInternetHit(TPerson *person, int recordCount, int smartCount);
/// The display text of a person in the hit list and the window: surname first, " [life]".
QString InternetHitText(const TPerson *person);

// ---- the walk

/// The one match search walk (the program's "thread"). Made by StartInternetSearch.
class TInternetSearchThread : public QObject
{
    Q_OBJECT
public:
    explicit TInternetSearchThread(QObject *parent = nullptr);
    ~TInternetSearchThread() override;

    /// Starts the walk (Running set).
    void Start();
    /// Ends the walk at once: a pending request is aborted, nothing more is written.
    void Terminate();

    int PersonTotal = 0; ///< persons in the chain at the start: the progress maximum
    int Processed = 0;   ///< persons dealt with so far
    bool Running = false;
    bool Paused = false; ///< set from outside; the family being saved pauses the walk too
    /// The xrefs asked first, in asking order; filled at the start.
    QList<QByteArray> PriorityList;
    /// Milliseconds of the current back-off (tests read it).
    int BackOffMs = 0;
    /// The consent setting when the walk started: a walk started on lasting consent ends by
    /// itself once the consent is withdrawn.
    int ConsentAtStart() const { return m_consentAtStart; }

signals:
    /// The walk ended (chain done, no connection, stopped or consent withdrawn).
    void Finished();
    /// An answer with matches was stored for a person.
    void HitStored();

private:
    void scheduleStep();
    void step();
    bool chainDone() const;
    TPerson *choosePerson(bool &skipped) const;
    void moveOn(bool dealtWith);
    bool handleWithoutRequest(TPerson *person);
    void ask(TPerson *person);
    void onAnswer();
    void applyAnswer();
    void backOffThen(std::function<void()> next);
    void waitThen(int ms, std::function<void()> next);
    void onTick();
    void finish();
    bool mayGoOn() const;
    bool paused() const;

    QList<QByteArray> m_chain;
    QSet<QByteArray> m_priority;
    qsizetype m_listIndex = 0;
    qsizetype m_chainIndex = 0;
    QRandomGenerator m_random;
    QPointer<TMatchRequest> m_request;
    QByteArray m_askedXref;
    TMatchAnswer m_answer;
    QTimer *m_timer = nullptr; ///< 100 ms steps of the waits
    int m_waitLeft = 0;
    std::function<void()> m_afterWait;
    int m_consentAtStart = 0;
};

/// Whether the user allowed the background search and it has not been stopped.
extern bool InternetSearchActive;
/// The walk of the last start (null before the first start); the next start replaces it.
TInternetSearchThread *InternetSearchThread();

/// Starts the walk; the caller has set InternetSearchActive. Stops a running walk first, marks
/// the main window's internet button and shows its search animation.
void StartInternetSearch();
/// Ends a running walk at once and hides the search animation; InternetSearchActive stays.
void StopInternetSearch();
/// The end of every walk: the internet button and the animation back to rest, the window's
/// buttons, InternetSearchActive cleared.
void InternetSearchThreadTerminate();

/// Called when the walk ends (the match search window updates its buttons).
void SetInternetSearchEndListener(std::function<void()> listener);

/// Asks the service about one person at the user's request, stores the answer and opens the
/// result page when it has hits; the messages say what else came of it.
void ShowOnlineMatches(TPerson *person);

/// Opens a result link of the service in the browser, only when it is https (http only on this
/// computer) on the configured service host; "lang" is set to the user-interface language.
/// Opened through OpenAddressOrSay. False when the link was refused.
bool OpenMatchServiceLink(const QByteArray &link);
/// The privacy-policy page of the service for the client key and language; empty when the
/// service's web address is not configured.
QUrl MatchServicePrivacyUrl();
