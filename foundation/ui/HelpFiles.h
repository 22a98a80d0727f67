// The program's help: the help pages of the language shown (a folder of HTML
// pages, one per topic number) and opening a topic in the browser.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

/// The help of the language shown: a folder of HTML pages; empty when there is none.
QString ApplicationHelpFile();
/// Set by the language switch; an empty path means no help.
void SetApplicationHelpFile(const QString &path);
bool HasHelpFile();

/// The page of a topic: "<help>/<topic>.html" when it exists, else "<help>/index.html";
/// an invalid URL when there is no help.
QUrl HelpTopicUrl(int helpContext);
/// Opens the page of a topic in the browser; false when there is no help or
/// opening failed. Topic numbers of 0 or less open nothing.
bool ShowHelpTopic(int helpContext);

/// Opens an address in the browser (through the opener below); when that fails the user is
/// told which address could not be opened. False then.
bool OpenAddressOrSay(const QUrl &address);
/// Opens the page of a topic; without help pages, or when the browser cannot open the page,
/// the user is told why. False then. Without help pages the program's web address (when one is
/// set) is offered in their place and opened when the user wants it.
bool ShowHelpTopicOrSay(int helpContext);

/// The program's web address offered where no help pages are installed; an empty function or
/// an invalid address offers none. Returns the one before.
using THelpWebAddress = std::function<QUrl()>;
THelpWebAddress SetHelpWebAddress(THelpWebAddress address);

/// How a help page or web address is opened; tests replace it. Returns the one before; an empty
/// opener restores the browser.
using THelpOpener = std::function<bool(const QUrl &page)>;
THelpOpener SetHelpOpener(THelpOpener opener);
