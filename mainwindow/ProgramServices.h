// The program's services put together in one place: the readers and writers of every
// family-file kind, the dispatcher's links to the main window, the recovery copy, the
// steps after every load, the GEDCOM tag catalogues of the language and the model's services.
#pragma once

#include <QByteArray>

/// Installs everything once at program start (before the main window is shown): the family-file
/// readers (own format for "", ".wzh" and ".bak"; GEDCOM; CSV) and writers (own format, GEDCOM
/// and its character-set variants, Tiny Tafel, GedML, GEDCOM XML, CSV and its variants, backup),
/// the hooks of the open and save dispatchers, the recovery snapshot, the after-load steps, the
/// place index, the merge services, the media link services and dialogs, and the language step
/// that makes the tag catalogue and the localized tag names for every language chosen.
/// Tests that want the program's real formats call it too; it may run more than once.
void InstallProgramServices();

/// Frees what InstallProgramServices made (the tag catalogue writes its favourites back).
void ReleaseProgramServices();

/// (Re)creates the GEDCOM tag catalogue and the localized tag names for the current language.
void CreateGedcomTagCatalogues();

/// The whole open family as the bytes of an own family file, for the recovery copy; empty when
/// there is nothing to copy or it could not be made.
QByteArray TakeRecoverySnapshot();
