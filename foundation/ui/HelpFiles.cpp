/*
 * Turns help context numbers into pages of the installed help and opens them, or offers a web
 * address when no help is set. The help path, the opener and the web address source are
 * program-wide and replaceable; without an opener the desktop's own services open the page.
 * ShowHelpTopic fails silently, while ShowHelpTopicOrSay reports to the user through message
 * boxes.
 */
#include "foundation/ui/HelpFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace
{

QString &helpFile()
{
    static QString path;
    return path;
}

THelpOpener &opener()
{
    static THelpOpener o;
    return o;
}

THelpWebAddress &webAddress()
{
    static THelpWebAddress address;
    return address;
}

} // namespace

QString ApplicationHelpFile()
{
    return helpFile();
}

void SetApplicationHelpFile(const QString &path)
{
    helpFile() = path;
}

bool HasHelpFile()
{
    return !helpFile().isEmpty();
}

QUrl HelpTopicUrl(int helpContext)
{
    const QString help = helpFile();
    if (help.isEmpty())
        return QUrl();
    const QFileInfo info(help);
    // Anything but an existing folder is taken as a single help file, and the context number is
    // ignored.
    if (!info.isDir())
        return QUrl::fromLocalFile(help);
    const QDir folder(help);
    const QString topic = folder.filePath(QString::number(helpContext) + QStringLiteral(".html"));
    // In a folder, context 42 opens 42.html if it exists; otherwise index.html is returned without
    // checking that it exists.
    if (helpContext > 0 && QFileInfo::exists(topic))
        return QUrl::fromLocalFile(topic);
    return QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html")));
}

bool ShowHelpTopic(int helpContext)
{
    if (helpContext <= 0)
        return false;
    const QUrl page = HelpTopicUrl(helpContext);
    if (!page.isValid())
        return false;
    return opener() ? opener()(page) : QDesktopServices::openUrl(page);
}

bool OpenAddressOrSay(const QUrl &address)
{
    const bool opened = opener() ? opener()(address) : QDesktopServices::openUrl(address);
    if (!opened)
        ShowAppMessageBox(
            FormatLangTextStr("CouldNotOpenAddress", address.isLocalFile()
                                                         ? QDir::toNativeSeparators(address.toLocalFile())
                                                         : address.toDisplayString()),
            MB_OK | MB_ICONWARNING);
    return opened;
}

bool ShowHelpTopicOrSay(int helpContext)
{
    // Zero and negative numbers mean no topic, so nothing is shown, not even a message.
    if (helpContext <= 0)
        return false;
    const QUrl page = HelpTopicUrl(helpContext);
    if (!page.isValid()) {
        const QString folder = QDir::toNativeSeparators(GetProgramFilePath(QStringLiteral("help")));
        // The address is asked for only now, so the function can answer with the current one.
        const QUrl web = webAddress() ? webAddress()() : QUrl();
        if (!web.isValid() || web.isEmpty()) {
            ShowAppMessageBox(FormatLangTextStr("NoHelpInstalled", folder), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        // Any answer but Yes, closing the box included, counts as not shown.
        if (ShowAppMessageBox(FormatLangTextStrStr("NoHelpInstalledOfferWeb", folder, web.toDisplayString()),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        return OpenAddressOrSay(web);
    }
    return OpenAddressOrSay(page);
}

THelpWebAddress SetHelpWebAddress(THelpWebAddress address)
{
    // The old function is moved out before the new one takes its place, so the caller can restore
    // it later.
    THelpWebAddress previous = std::move(webAddress());
    webAddress() = std::move(address);
    return previous;
}

THelpOpener SetHelpOpener(THelpOpener newOpener)
{
    THelpOpener previous = std::move(opener());
    opener() = std::move(newOpener);
    return previous;
}
