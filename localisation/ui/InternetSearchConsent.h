// The user's consent before persons of the open file are sent to the outside
// matching service: asked unless given or refused for good; a permanent answer
// changes InternetSearch/InternetSearchVariant in memory (written with the
// general settings).
#pragma once

/// True when the internet search may run. With InternetSearchVariant 2 (consent
/// given) true and with 0 false, both without asking, unless `force` (the user
/// starts a search himself) asks at 0; with 1 it always asks. The question names
/// one person (`single`), all persons (`all`) or the background search; a Yes or
/// No given with "show always" cleared is kept (2 after Yes, 0 after No).
bool AskInternetSearchConsent(bool force, bool single, bool all);
/// The question after a family file has been opened, before the background search.
bool AskInternetSearchQuickConsent();
