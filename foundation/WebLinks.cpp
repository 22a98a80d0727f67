// Safe web and mail links.
#include "foundation/WebLinks.h"

#include <QRegularExpression>

QUrl SafeWebUrl(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (t.isEmpty() || t.contains(blank))
        return QUrl();
    // A scheme of its own ("javascript:", "file://") is kept and refused below; a bare host
    // name, also with a port ("example.org:8080"), is read as an https address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const QUrl url(scheme.match(t).hasMatch() ? t : QStringLiteral("https://") + t, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (s != u"http" && s != u"https"))
        return QUrl();
    return url;
}

QUrl SafeMailUrl(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (t.isEmpty() || t.contains(blank) || !t.contains(u'@'))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(t, QUrl::DecodedMode);
    return url;
}
