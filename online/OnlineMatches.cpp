// The lookup of one person on demand and the service's pages opened in the browser.
#include "online/InternetSearch.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/GedcomExport.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/InternetSearchConsent.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PrivacyMarks.h"

#include <QUrlQuery>

namespace
{

/// A link lies on the service when its host is the host of the service's web address or of
/// its endpoint.
bool onServiceHost(const QUrl &link)
{
    const TMatchServiceSettings &s = MatchServiceSettings();
    for (const QString &configured : {s.WebAddress, s.Endpoint}) {
        const QUrl address = MatchServiceUrl(configured);
        if (!address.isEmpty() && address.host().compare(link.host(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QUrl withLanguage(QUrl url)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("lang"));
    query.addQueryItem(QStringLiteral("lang"), GetLangIsoCode());
    url.setQuery(query);
    return url;
}

/// Stores the answer of the single lookup: both counts as answered whatever the search
/// option says, "_RDATE" when they changed, always "_SDATE"; the reasons stay as they were.
void storeSingleAnswer(TPerson *person, int recordCount, int smartCount)
{
    const TStoredMatch stored = ReadStoredMatch(person);
    TMyData *node = person->FindNode("_INET", 0);
    if (!node)
        node = person->AddNodeAtPath("_INET");
    if (!node)
        return;
    const QString today = QString::fromLatin1(GetTodayGedcomDate());
    if (recordCount != stored.RecordCount || smartCount != stored.SmartCount) {
        node->SetValueAt("_MHRM", QString::number(recordCount));
        node->SetValueAt("_MHSM", QString::number(smartCount));
        node->SetValueAt("_RDATE", today);
    }
    node->SetValueAt("_SDATE", today);
    SetDataChanged(CurrentFamily(), true);
}

} // namespace

bool OpenMatchServiceLink(const QByteArray &link)
{
    // Only a page of the service itself: the answer cannot send the user anywhere else.
    const QUrl url = MatchServiceUrl(QString::fromUtf8(link));
    if (url.isEmpty() || !onServiceHost(url))
        return false;
    OpenAddressOrSay(withLanguage(url));
    return true;
}

QUrl MatchServicePrivacyUrl()
{
    QUrl url = MatchServiceUrl(MatchServiceSettings().WebAddress);
    if (url.isEmpty())
        return url;
    url.setPath(QStringLiteral("/FP/Company/matches-for-partners-privacy-policy.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("partner"), Settings().InternetSearch.MyHeritageClientKey);
    url.setQuery(query);
    return withLanguage(url);
}

void ShowOnlineMatches(TPerson *person)
{
    if (!person)
        return;
    const TMatchServiceConfig config = MatchServiceConfigFromSettings();
    if (const QString missing = MissingMatchServiceText(config); !missing.isEmpty()) {
        ShowAppMessageBox(missing, MB_ICONEXCLAMATION);
        return;
    }
    if (!InternetSearchActive && !AskInternetSearchConsent(true, true, true))
        return;
    if (IsMarkedPrivate(person->GetIndiNode()) ||
        (Settings().InternetSearch.InternetSearchNotLiving && person->IsLiving())) {
        ShowAppMessage(GetLangText("MatchPersonNotSent"));
        return;
    }
    QByteArray link;
    QByteArray reasons;
    int recordCount = -1;
    int smartCount = -1;
    int status = -1;
    {
        const TWaitCursor wait;
        status = GetMyHeritageJsonData(config, person->BuildMatchRequestJson(CurrentFamily().Dates.Context()),
                                       link, recordCount, smartCount, reasons);
    }
    if (status == 200) {
        storeSingleAnswer(person, recordCount, smartCount);
        if (recordCount > 0 || smartCount > 0) {
            if (!OpenMatchServiceLink(link))
                ShowAppMessage(GetLangText("MatchLinkRefused"));
            return;
        }
        ShowAppMessage(GetLangText("NoInternetMatchFound"));
    } else if (status == -1) {
        ShowAppMessage(GetLangText("NoInternetConnection"));
    } else {
        ShowAppMessage(GetLangText("InternetServiceBusy"));
    }
}
