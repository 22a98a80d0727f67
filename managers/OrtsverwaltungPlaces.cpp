// The place manager's places: showing one, storing it (rename in the events, joining two
// places of one name, the record's fields), adding and deleting places, and removing the
// places that the file uses nowhere.
#include "managers/Ortsverwaltung.h"
#include "managers/DeletedEntriesText.h"

#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/UserSortedItems.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/ProgramFamily.h"
#include "managers/PlaceEntries.h"
#include "model/AllData.h"
#include "model/Coordinates.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordMerge.h"
#include "tools/DelListForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace
{

/// The key under which the index holds the name (its first spelling), or empty.
QString indexKey(const QString &name)
{
    // The lookup follows the index's own comparison, so the key handed back can be spelled
    // differently from the name asked for. Callers use this to get from typed text to the listed
    // spelling.
    const auto entry = CurrentFamily().PlaceNameIndex.find(name);
    return entry == CurrentFamily().PlaceNameIndex.end() ? QString() : entry->first;
}

// Null when no file is open, when the xref is empty or when no such record exists. The delete
// commands rely on this: they delete the result directly, and deleting null does nothing.
TMyData *locationRecord(const QByteArray &xref)
{
    TAllData *db = CurrentFamily().Database;
    return db && !xref.isEmpty() ? db->FindRecord("_LOC", QByteArrayView(xref)) : nullptr;
}

/// Renames a place in the values of the persons and their families while the index stands
/// still; the caller brings the index in line afterwards.
void renameInPersons(const QList<QByteArray> &xrefs, const QString &oldName, const QString &newName)
{
    TAllData *db = CurrentFamily().Database;
    if (!db)
        return;
    for (qsizetype i = xrefs.size() - 1; i >= 0; --i) {
        // The xrefs come from the index entry, so a person who can no longer be found, or who has
        // no INDI node, is passed over instead of ending the rename.
        TPerson *person = db->FindPerson(QByteArrayView(xrefs.at(i)));
        if (!person || !person->GetIndiNode())
            continue;
        for (const char *tag : {"PLAC", "CITY"})
            person->GetIndiNode()->ReplaceTagValue(tag, oldName, newName);
        // Events such as a marriage hang on the family record and not on the person, so each
        // family of the person gets the same replacement.
        for (int f = 0; f < person->GetFamilyCount(); ++f) {
            if (TMyData *family = person->GetFamily(f)) {
                for (const char *tag : {"PLAC", "CITY"})
                    family->ReplaceTagValue(tag, oldName, newName);
            }
        }
        person->SetChanged(true); // the windows that show the person hear of the new name
    }
}

/// Runs the rename with the index's own upkeep switched off.
void renameQuietly(const QList<QByteArray> &xrefs, const QString &oldName, const QString &newName)
{
    // A reference, so that the assignments below change the switch of the current family itself.
    bool &suspended = CurrentFamily().PlaceIndexSuspended;
    // The earlier value is put back instead of a plain false. A rename inside a longer suspended
    // stretch therefore does not switch the upkeep on again too early.
    const bool before = suspended;
    suspended = true;
    renameInPersons(xrefs, oldName, newName);
    suspended = before;
}

} // namespace

// StorePlace and storeRecordFields decide by these flags what was typed, so they must be reset
// after the fields are filled and after they are stored. Otherwise the next store would write
// values nobody entered.
void TOrtsverwaltungForm::clearModifiedFlags()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setModified(false);
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->document()->setModified(false);
    // The hemisphere combo boxes are not covered by the loops above; a change in them is
    // remembered in this flag instead.
    FHemisphereChanged = false;
    SetTag(0);
}

// ---- showing --------------------------------------------------------------------------------

void TOrtsverwaltungForm::clearPlaceFields()
{
    // Brings the page to an empty state before a record is shown. showRecordFields sets only what
    // the record holds, so a coordinate skipped here would stay on screen from the previous place.
    SetMemoShown(MemoAnmerk, QString());
    SetMemoShown(MemoQuell, QString());
    // Undoes the lock that showRecordFields puts on the source memo for a linked source. Without
    // it the memo would stay locked for the following places.
    MemoQuell->setReadOnly(false);
    QuellLinkLabel->hide();
    MediaPage->Clear();
    for (QLineEdit *edit : {PLZEdit, _GOVEdit, BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad,
                            LaengeMinute, LaengeSekunde, BreiteDezimalEdit, LaengeDezimalEdit})
        edit->clear();
    NordSuedComboBox->setCurrentIndex(0);
    OstWestComboBox->setCurrentIndex(0);
    PersonsTree->clear();
}

// Leaves the place on screen, storing it if necessary, and then shows the requested one; an empty
// name gives a blank page for a new place. m_state steers this: 0 means a place from the index is
// shown, -1 a name without an entry so far, and -2 that the screen holds nothing to be stored.
void TOrtsverwaltungForm::ShowPlace(const QString &requested)
{
    QString name = requested;
    if (m_state >= -1 && !OrtsnameEdit->text().isEmpty()) {
        // The store may change the target. If "Bonn" is requested while the shown "Bonn" is being
        // renamed to "Beuel", renameShownPlace puts "Beuel" here; if the rename is declined, the
        // old name is put here and the page stays with that place.
        FPendingPlaceName = name;
        m_inShowPlace = true; // the store must not show a place itself
        const bool stored = StorePlace();
        m_inShowPlace = false;
        if (!stored)
            return;
        name = FPendingPlaceName;
    } else if (m_state == -1 && FPlaceRecord) {
        // With no name on screen nothing was stored, so no index entry took over this record and
        // it is freed here. In the other cases the pointer is merely dropped below, because the
        // record belongs to the database.
        delete FPlaceRecord;
    }
    FPlaceRecord = nullptr;
    // The temporary entry goes as soon as another name is shown, but stays when the same name is
    // shown again, whatever its letter case.
    if (QString::compare(name, m_transientName, Qt::CaseInsensitive) != 0)
        dropTransientEntry();
    if (!name.isEmpty() && !FindPlaceEntry(CurrentFamily(), name)) {
        // A name no event uses yet (from the person editor) is listed while it is shown.
        AddPersonPlace(CurrentFamily(), name, nullptr);
        // Remembers the entry as temporary. StorePlace and EnsurePlaceRecord clear this name once
        // the place is to stay; otherwise dropTransientEntry removes the entry again.
        m_transientName = indexKey(name);
        reloadListItems();
    }
    const TOrteBackList *entry = name.isEmpty() ? nullptr : FindPlaceEntry(CurrentFamily(), name);
    // Found by name and not by row: after the block above, the entry is missing mainly for an
    // empty name, which leaves the page in the state for a new place.
    m_state = entry ? 0 : -1;
    m_entryName = entry ? indexKey(name) : QString();
    selectListName(m_entryName);
    OrtsnameEdit->setText(entry ? m_entryName : name);

    m_showing = true;
    clearPlaceFields();
    fillPersonsTree(entry);
    FPlaceRecord = entry ? locationRecord(entry->LocationXref) : nullptr;
    if (FPlaceRecord)
        showRecordFields(FPlaceRecord);
    MediaPage->ShowRecord(FPlaceRecord);
    // Runs after the record is shown. showRecordFields empties the decimal fields for the older
    // coordinate forms, and they are then worked out here from degrees, minutes and seconds.
    for (const bool latitude : {true, false}) {
        if ((latitude ? BreiteDezimalEdit : LaengeDezimalEdit)->text().isEmpty())
            fillDecimalFromDms(latitude);
    }
    m_showing = false;
    CoordLatiChange(nullptr);
    GOVDetailsWeblink->setEnabled(!_GOVEdit->text().isEmpty());
    updateTabIcons();
    activePageChanged();

    // Comes after the filling, so that what the program wrote does not count as typed by the user.
    clearModifiedFlags();
    if (name.isEmpty())
        OrtsnameEdit->setFocus();
    OKImage->setEnabled(false);
}

// Copies the values of a _LOC record into the page. Links are resolved to their text, and
// coordinates are taken from the first form that is present: MAP.LATI and MAP.LONG, then a typed
// MAP value, then _MAIDENHEAD.
void TOrtsverwaltungForm::showRecordFields(TMyData *record)
{
    TAllData *db = CurrentFamily().Database;
    QString note = record->GetValueAt("NOTE");
    if (IsXref(note)) {
        const TMyData *linked = db ? db->FindRecord("NOTE", QStringView(note)) : nullptr;
        // A link that leads nowhere shows an empty note and not the bare xref.
        note = linked ? linked->GetNoteOrSourceText() : QString();
    }
    SetMemoShown(MemoAnmerk, note);
    QString source = record->GetValueAt("SOUR");
    if (IsXref(source)) {
        // A linked source shows its title; the link stays and is edited in the source manager.
        const TMyData *linked = db ? db->FindRecord("SOUR", QStringView(source)) : nullptr;
        source = linked ? linked->GetValueAt("TITL") : QString();
        // Read-only also matters for storing: storeRecordFields and keepTypedFieldsOver skip a
        // read-only source memo, so the title shown here cannot overwrite the link.
        MemoQuell->setReadOnly(true);
        QuellLinkLabel->setText(GetLangText("LinkedSourceReadOnly"));
        QuellLinkLabel->show();
    }
    SetMemoShown(MemoQuell, source);
    // POST wins over _POST when a record holds both. storeRecordFields writes _POST and for that
    // reason removes POST, or the old value would be shown again here.
    PLZEdit->setText(record->HasChild("POST") ? record->GetValueAt("POST") : record->GetValueAt("_POST"));
    _GOVEdit->setText(record->GetValueAt("_GOV"));

    const QString lati = record->GetValueAt("MAP.LATI");
    const QString longi = record->GetValueAt("MAP.LONG");
    if (!lati.isEmpty())
        showCoordinate(ToGedcomLatitude(lati.toLatin1()), true);
    if (!longi.isEmpty())
        showCoordinate(ToGedcomLongitude(longi.toLatin1()), false);
    // One of the two values is enough to end the search, so a record with only MAP.LATI is not
    // completed from an older form.
    if (!lati.isEmpty() || !longi.isEmpty())
        return;
    // Older forms: a MAP value of a known type, or a Maidenhead locator.
    const QByteArray map = record->GetValueAt("MAP").trimmed().toLatin1();
    const QByteArray locator = record->GetValueAt("_MAIDENHEAD").trimmed().toLatin1();
    QByteArray lat;
    QByteArray lon;
    if (!map.isEmpty()) {
        const QString type = record->GetValueAt("MAP.TYPE").trimmed();
        if (type.compare(QLatin1String("MAIDENHEAD"), Qt::CaseInsensitive) == 0) {
            lat = MaidenheadToLatitude(map);
            lon = MaidenheadToLongitude(map);
        } else if (type.compare(QLatin1String("DEGREE"), Qt::CaseInsensitive) == 0) {
            // Expects latitude and longitude as two words; simplified() reduces runs of blanks so
            // that the split gives no empty words between them. value() returns an empty array
            // when the second word is missing, where at() would fail.
            const QList<QByteArray> words = map.simplified().split(' ');
            lat = ToGedcomLatitude(words.value(0).trimmed());
            lon = ToGedcomLongitude(words.value(1).trimmed());
        }
    } else if (!locator.isEmpty()) {
        lat = MaidenheadToLatitude(locator);
        lon = MaidenheadToLongitude(locator);
    }
    if (!lat.isEmpty())
        showCoordinate(lat, true);
    if (!lon.isEmpty())
        showCoordinate(lon, false);
    // The decimal fields follow the degrees of the older forms (ShowPlace fills them).
    if (!lat.isEmpty())
        BreiteDezimalEdit->clear();
    if (!lon.isEmpty())
        LaengeDezimalEdit->clear();
}

// ---- storing --------------------------------------------------------------------------------

bool TOrtsverwaltungForm::StorePlace()
{
    // Stores the shown place in a fixed order: check the input, give a new place its entry, settle
    // a rename, write the fields, join, then pass the result to the events. False means refused,
    // and callers must then stay with the shown place; true also covers having nothing to store.
    if (OrtsnameEdit->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("PlaceShouldntBeEmpty"), MB_ICONINFORMATION);
        OrtsnameEdit->setFocus();
        return false;
    }
    // Latitude may reach 90 and longitude 180 degrees. The check comes before the test for unsaved
    // changes, so a value out of range refuses the store in either case.
    if (!checkCoordinateRange(BreiteDezimalEdit, 90, "LATI") ||
        !checkCoordinateRange(LaengeDezimalEdit, 180, "LONG"))
        return false;
    // State -2 is set by the commands that have already dealt with the screen content, so it is
    // not written even if fields look changed.
    if (!HasUnsavedChanges() || m_state < -1) {
        updateCountLabel();
        return true;
    }
    TAllData *db = CurrentFamily().Database;
    if (!db)
        return true;
    const QString typed = OrtsnameEdit->text();
    bool joinedExisting = false;
    if (m_state == -1) {
        if (const QString key = indexKey(typed); !key.isEmpty()) {
            // The index knows the name already: what was typed goes into that place.
            const TOrteBackList *existing = FindPlaceEntry(CurrentFamily(), key);
            if (!keepTypedFieldsOver(existing ? locationRecord(existing->LocationXref) : nullptr, key))
                return false;
            // The record held for the new place is not needed any more, since the fields are
            // written to the record of the known place further down.
            if (FPlaceRecord)
                delete FPlaceRecord;
            FPlaceRecord = nullptr;
            // setText also resets the modified flag of the edit. If "bonn" was typed and the index
            // has "Bonn", the rename test below therefore fails although the two texts differ.
            OrtsnameEdit->setText(key); // the known spelling stays: no rename
            m_state = 0;
            m_entryName = key;
            selectListName(key);
            joinedExisting = true;
        } else if (FPlaceRecord) {
            QByteArray xref = FPlaceRecord->GetXref();
            // Tests whether the database knows exactly this record under its xref. If not, it gets
            // a fresh xref and is added first, because the index entry refers to the record by
            // xref alone.
            if (xref.isEmpty() || db->FindRecord("_LOC", QByteArrayView(xref)) != FPlaceRecord) {
                xref = db->CreateRecordWithNewXref("_LOC");
                db->AddRecord("_LOC", xref, FPlaceRecord);
            }
            AddLocationPlace(CurrentFamily(), typed, xref);
        } else {
            // No person uses the place yet, hence the null. Its record is made further down, when
            // the entry turns out to have no xref.
            AddPersonPlace(CurrentFamily(), typed, nullptr);
        }
        if (!joinedExisting) {
            reloadListItems();
            // The typed name has just become the entry's name. Left modified, it would be taken
            // for a rename.
            OrtsnameEdit->setModified(false);
            m_state = 0;
            m_entryName = indexKey(typed);
            selectListName(m_entryName);
            SetDataChanged(CurrentFamily(), true);
        }
    }
    if (QString::compare(m_entryName, m_transientName, Qt::CaseInsensitive) == 0)
        m_transientName.clear(); // stored: the place stays
    // Rename, and the place it is joined with. Asked before anything is written: a declined
    // rename with nothing else typed leaves the place as it was, without a record made for it.
    const QString oldName = m_entryName;
    // Stays empty unless the rename ends in a join. The join itself has to wait until the typed
    // fields are in the record of the shown place.
    QString joinTarget;
    bool renamed = false;
    if (OrtsnameEdit->isModified() && typed != oldName) {
        bool joined = false;
        renamed = renameShownPlace(oldName, typed, joined);
        if (!renamed) {
            // Puts the old name back and, through setText, clears its modified flag, so that
            // storeRecordFields does not write the declined name into the record.
            OrtsnameEdit->setText(oldName);
            // Makes a surrounding ShowPlace return to this place instead of going on to the
            // requested one.
            FPendingPlaceName = oldName;
            if (!HasUnsavedChanges() && !m_applyPending) {
                finishStore();
                return true;
            }
        } else if (joined) {
            // The spelling from the index, not the typed one, since the other place keeps its
            // name. Until joinShownPlace has run, m_entryName still names the old entry.
            joinTarget = indexKey(typed);
        }
    }
    // Looked up only now, because a plain rename has moved the entry to a new key and has set
    // m_entryName accordingly.
    TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), m_entryName);
    if (!entry)
        return true;
    bool newRecord = false;
    QByteArray xref = entry->LocationXref;
    if (xref.isEmpty()) {
        xref = db->CreateRecordWithNewXref("_LOC");
        entry->LocationXref = xref;
        newRecord = true;
    }
    FPlaceRecord = locationRecord(xref);
    if (!FPlaceRecord)
        FPlaceRecord = db->CreateRecord("_LOC", xref);
    // The record is named after the stored place (the new name after a plain rename).
    if (newRecord && FPlaceRecord)
        FPlaceRecord->SetValueAt("NAME", m_entryName);

    TMyData *apply = nullptr;
    if (FPlaceRecord) {
        // Must come before the join: joinShownPlace merges this record into the other one and may
        // delete it, so values written later would miss the merge.
        storeRecordFields(FPlaceRecord);
        apply = FPlaceRecord;
    }
    if (!joinTarget.isEmpty())
        apply = joinShownPlace(oldName, joinTarget);
    // The events are updated for a new record, for changed coordinates (storeRecordFields sets
    // m_applyPending) and for a join. A changed note or postcode alone does not get this far.
    if ((newRecord || m_applyPending || !joinTarget.isEmpty()) && apply) {
        ApplyPlaceToEvents(CurrentFamily(), m_entryName, apply);
        SetDataChanged(CurrentFamily(), true);
    }
    m_applyPending = false;
    // The list shows the names, so it is rebuilt before finishStore selects the new one.
    if (renamed)
        reloadListItems();
    finishStore();
    // Fields for which the user kept the known value still show the typed text, hence the reload.
    // Within ShowPlace it is left out, as that call goes on to fill the page itself and would
    // otherwise be entered a second time.
    if (joinedExisting && !m_inShowPlace)
        ShowPlace(m_entryName); // the place with everything it holds now
    return true;
}

// Shared ending for a full store and for a declined rename with nothing else to write.
void TOrtsverwaltungForm::finishStore()
{
    selectListName(m_entryName);
    OKImage->setEnabled(false);
    clearModifiedFlags();
    updateCountLabel();
}

// Settles what happens when a new place is typed under a name that exists already. It writes no
// data; it only clears the modified flag of each field that should keep its known value, and
// storeRecordFields then skips that field. False means the user cancelled the store.
bool TOrtsverwaltungForm::keepTypedFieldsOver(TMyData *existing, const QString &name)
{
    if (!existing)
        return true;
    TAllData *db = CurrentFamily().Database;
    // Resolves links in the same way as showRecordFields, so that the comparison is between texts
    // and not between a text and an xref.
    auto shownText = [db, existing](const char *tag, const char *linkType) {
        QString text = existing->GetValueAt(tag);
        if (IsXref(text)) {
            const TMyData *linked = db ? db->FindRecord(linkType, QStringView(text)) : nullptr;
            text = linked ? (QByteArrayView(linkType) == "SOUR" ? linked->GetValueAt("TITL")
                                                                : linked->GetNoteOrSourceText())
                          : QString();
        }
        return text;
    };
    struct Field {
        bool typed;
        QString typedText;
        QString existingText;
        QWidget *control;
        std::function<void()> keepExisting;
    };
    // A scratch record. storeCoordinates writes the typed position into it in the stored form,
    // which makes it comparable with that of the known place.
    TMyData typedCoordinates;
    bool coordinates = FHemisphereChanged;
    for (const QLineEdit *edit : {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute,
                                  LaengeSekunde, BreiteDezimalEdit, LaengeDezimalEdit})
        coordinates = coordinates || edit->isModified();
    if (coordinates)
        storeCoordinates(&typedCoordinates);
    // Gives one text per position, for example "N50.7 E7.1" from the two MAP values. If both are
    // missing, the raw MAP or _MAIDENHEAD text stands in, so that a position in an older form also
    // counts as present and is not replaced without a question.
    auto coordinateText = [](const TMyData *record) {
        const QString pair = record->GetValueAt("MAP.LATI") + u' ' + record->GetValueAt("MAP.LONG");
        return pair.trimmed().isEmpty() && (record->HasChild("MAP") || record->HasChild("_MAIDENHEAD"))
                   ? record->GetValueAt("MAP") + record->GetValueAt("_MAIDENHEAD")
                   : pair.trimmed();
    };
    // The conflicts below point into this list, so it must stay unchanged until the answer has
    // been handled.
    const QList<Field> fields = {
        {MemoChanged(MemoAnmerk), MemoNoteText(MemoAnmerk), shownText("NOTE", "NOTE"), MemoAnmerk,
         [this] { MemoAnmerk->document()->setModified(false); }},
        {MemoChanged(MemoQuell) && !MemoQuell->isReadOnly(), MemoNoteText(MemoQuell),
         shownText("SOUR", "SOUR"), MemoQuell, [this] { MemoQuell->document()->setModified(false); }},
        {PLZEdit->isModified(), PLZEdit->text(),
         existing->HasChild("POST") ? existing->GetValueAt("POST") : existing->GetValueAt("_POST"), PLZEdit,
         [this] { PLZEdit->setModified(false); }},
        {_GOVEdit->isModified(), _GOVEdit->text(), existing->GetValueAt("_GOV"), _GOVEdit,
         [this] { _GOVEdit->setModified(false); }},
        {coordinates, coordinateText(&typedCoordinates), coordinateText(existing), TSKoordinaten,
         [this] {
             for (QLineEdit *edit : {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute,
                                     LaengeSekunde, BreiteDezimalEdit, LaengeDezimalEdit})
                 edit->setModified(false);
             FHemisphereChanged = false;
         }},
    };
    QStringList differing;
    QList<const Field *> conflicts;
    for (const Field &field : fields) {
        if (field.typed && field.typedText.isEmpty()) {
            field.keepExisting(); // a field left empty never empties the known place
        } else if (field.typed && !field.existingText.isEmpty() && field.typedText != field.existingText) {
            // Only a real difference is asked about. With postcode "53111" typed, an empty or
            // equal known value passes silently, while a known "53113" is a conflict.
            differing.append(fieldCaption(field.control));
            conflicts.append(&field);
        }
    }
    if (conflicts.isEmpty())
        return true;
    // The second button, No, is the default, so simply confirming the question keeps the known
    // values.
    const int answer =
        ShowAppMessageBox(FormatLangTextStrStr("PlaceFieldsDiffer", name, differing.join(QStringLiteral(", "))),
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDCANCEL)
        return false;
    // Clears only the conflicting fields. Values typed into fields that were empty in the known
    // place are still stored.
    if (answer != IDYES)
        for (const Field *field : conflicts)
            field->keepExisting();
    return true;
}

// Finds the name the user sees for a control by climbing its parents until a group box or a page
// of the tab control is met. The ampersand that marks the shortcut letter is taken out of a tab
// text, so "&Notes" becomes "Notes". Empty if neither is found.
QString TOrtsverwaltungForm::fieldCaption(QWidget *control) const
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *box = qobject_cast<QGroupBox *>(w))
            return box->title();
        if (const int tab = PageControlMain->indexOf(w); tab >= 0)
            return PageControlMain->tabText(tab).remove(u'&');
    }
    return QString();
}

// Asks the questions and carries out a plain rename completely. For a join it only reports the
// consent through joined and changes no place; StorePlace then calls joinShownPlace. False means
// declined.
bool TOrtsverwaltungForm::renameShownPlace(const QString &oldName, const QString &newName, bool &joined)
{
    TGeneralSettings &general = Settings().Allgemein;
    if (general.ChangePlaceQuestion) {
        const TMsgBoxAnswer answer = AskMsgBoxQuestion(true, GetLangText("ChangePlaceQuestion"));
        // The choice about showing the question again is saved before the answer is looked at, so
        // it also holds after a No. Once the question is switched off, renames go ahead without
        // it.
        StoreShowAgainAnswer(TShowAgainFlag::ChangePlaceQuestion, answer.showAgain);
        general.ChangePlaceQuestion = answer.showAgain;
        if (answer.answer != IDYES)
            return false;
    }
    // For "bonn" changed to "Bonn" the lookup below could find the place's own entry and take it
    // for a second place, so a change of case alone is excluded from joining.
    const bool caseOnly = QString::compare(oldName, newName, Qt::CaseInsensitive) == 0;
    joined = !caseOnly && FindPlaceEntry(CurrentFamily(), newName);
    if (joined && ShowAppMessageBox(GetLangText("JoinDuplicatePlaces"),
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), oldName);
    // Collected under the old name while the entry is still to be found there; after the rekeying
    // a lookup of the old name would no longer serve.
    const QList<QByteArray> persons = entry ? entry->Xrefs() : QList<QByteArray>();
    if (joined)
        return true; // the join moves the persons once the fields are stored
    // A plain rename (also of letter case alone) keeps the entry with its users and record.
    RekeyPlaceEntry(oldName, newName);
    // The entry already has its new key, so the index upkeep is held off while the values change.
    // RefreshPlaceEntries then brings both names in line for these persons.
    renameQuietly(persons, oldName, newName);
    RefreshPlaceEntries({oldName, newName}, persons);
    m_entryName = indexKey(newName);
    if (FPendingPlaceName == oldName)
        FPendingPlaceName = newName;
    SetDataChanged(CurrentFamily(), true);
    return true;
}

// Moves the shown place into another existing one: the records become one, the old entry goes and
// the persons get the other name. Returns the record that remains, which the caller applies to the
// events. oldName must not be a reference to m_entryName, which is reassigned before oldName is
// compared with the pending name.
TMyData *TOrtsverwaltungForm::joinShownPlace(const QString &oldName, const QString &targetName)
{
    TAllData *db = CurrentFamily().Database;
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    const auto going = index.find(oldName);
    const auto staying = index.find(targetName);
    // Without two separate entries there is nothing to join. Going on with the same entry twice
    // would erase the one that is meant to stay.
    if (!db || going == index.end() || staying == index.end() || going == staying)
        return FPlaceRecord;
    // Taken before the entry is erased, because the rename and the refresh below still need these
    // persons.
    const QList<QByteArray> persons = going->second ? going->second->Xrefs() : QList<QByteArray>();
    TMyData *survivor = locationRecord(staying->second->LocationXref);
    if (!survivor) {
        // The other place has no record: this one's lives on under the joined name.
        survivor = FPlaceRecord;
        staying->second->LocationXref = survivor ? survivor->GetXref() : QByteArray();
    } else if (FPlaceRecord && FPlaceRecord != survivor) {
        // The xref is copied as text because it is needed after the merge to redirect the links.
        // Those have to be redirected before the record is deleted, or they would point to
        // nothing.
        const QString goingXref = QString::fromLatin1(FPlaceRecord->GetXref());
        MergeData(CurrentFamily(), survivor, FPlaceRecord);
        // Links to the merged record now name the one that received it.
        db->ReplaceTagValueEverywhere("_LOC", goingXref, QString::fromLatin1(survivor->GetXref()));
        delete FPlaceRecord;
    }
    if (survivor)
        survivor->SetValueAt("NAME", staying->first);
    // The former record may just have been deleted, so the member must point to the remaining one
    // before anything else uses it.
    FPlaceRecord = survivor;
    index.erase(going);
    renameQuietly(persons, oldName, targetName);
    RefreshPlaceEntries({oldName, targetName}, persons);
    m_entryName = indexKey(targetName);
    if (FPendingPlaceName == oldName)
        FPendingPlaceName = m_entryName;
    SetDataChanged(CurrentFamily(), true);
    return survivor;
}

// Writes only what was changed on the page, judged by the modified flags, so untouched values keep
// the form they have in the file. Resetting the flags is left to the caller.
void TOrtsverwaltungForm::storeRecordFields(TMyData *record)
{
    // This also updates the NAME of a record that existed before a plain rename. After a join the
    // name is set once more, to the spelling of the place that stays.
    if (OrtsnameEdit->isModified() && !m_entryName.isEmpty()) {
        record->SetValueAt("NAME", OrtsnameEdit->text());
        SetDataChanged(CurrentFamily(), true);
    }
    if (MemoChanged(MemoAnmerk)) {
        // A linked note is edited in its own record; the link stays.
        TMyData *note = record->FindChild("NOTE");
        if (note && note->ValueIsXref())
            note->SetNoteOrSourceText(MemoNoteText(MemoAnmerk));
        else
            record->SetValueAt("NOTE", MemoNoteText(MemoAnmerk));
        SetDataChanged(CurrentFamily(), true);
    }
    if (MemoChanged(MemoQuell) && !MemoQuell->isReadOnly()) {
        record->SetValueAt("SOUR", MemoNoteText(MemoQuell));
        SetDataChanged(CurrentFamily(), true);
    }
    if (PLZEdit->isModified()) {
        // POST has to go because showRecordFields prefers it; the new value in _POST would
        // otherwise stay hidden behind it.
        if (record->HasChild("POST"))
            record->DeleteNthChildWithTag("POST", 0);
        record->SetValueAt("_POST", PLZEdit->text());
        SetDataChanged(CurrentFamily(), true);
    }
    if (_GOVEdit->isModified()) {
        record->SetValueAt("_GOV", _GOVEdit->text());
        SetDataChanged(CurrentFamily(), true);
    }
    bool coordinates = FHemisphereChanged;
    for (const QLineEdit *edit : {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute,
                                  LaengeSekunde, BreiteDezimalEdit, LaengeDezimalEdit})
        coordinates = coordinates || edit->isModified();
    if (coordinates) {
        storeCoordinates(record);
        // Tells StorePlace to pass the new position on to the events that use this place.
        m_applyPending = true;
        SetDataChanged(CurrentFamily(), true);
    }
    MediaPage->StoreTitle();
}

// ---- adding and deleting --------------------------------------------------------------------

TMyData *TOrtsverwaltungForm::EnsurePlaceRecord()
{
    // A new place is stored first: media need an index entry to hang the record on.
    if (m_state < 0 && (OrtsnameEdit->text().isEmpty() || !StorePlace()))
        return nullptr;
    // From here on the entry must exist, as the xref of the record is kept in it. Null is returned
    // if the entry is missing or no file is open.
    TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), m_entryName);
    TAllData *db = CurrentFamily().Database;
    if (!entry || !db)
        return nullptr;
    bool made = false;
    if (entry->LocationXref.isEmpty()) {
        entry->LocationXref = db->CreateRecordWithNewXref("_LOC");
        made = true;
    }
    FPlaceRecord = locationRecord(entry->LocationXref);
    if (!FPlaceRecord)
        FPlaceRecord = db->CreateRecord("_LOC", entry->LocationXref);
    // A record that was there before is returned unchanged. Only a new one gets its name and is
    // applied to the events, and with a record the entry is no longer temporary.
    if (made && FPlaceRecord) {
        FPlaceRecord->SetValueAt("NAME", OrtsnameEdit->text());
        ApplyPlaceToEvents(CurrentFamily(), m_entryName, FPlaceRecord);
        m_transientName.clear();
        SetDataChanged(CurrentFamily(), true);
    }
    return FPlaceRecord;
}

// Stores the shown place and opens a blank page for a new one.
void TOrtsverwaltungForm::PlaceAddClick()
{
    if (OrtsnameEdit->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("PlaceShouldntBeEmpty"), MB_ICONINFORMATION);
        OrtsnameEdit->setFocus();
        return;
    }
    // A refused store of the shown place stops the command.
    if (!StorePlace())
        return;
    // The place was stored just above; state -2 keeps ShowPlace from storing it a second time.
    m_state = -2;
    ShowPlace(QString());
    m_state = -1;
    updateCountLabel();
}

void TOrtsverwaltungForm::dropTransientEntry()
{
    if (m_transientName.isEmpty())
        return;
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    const auto entry = index.find(m_transientName);
    // Forgotten in either case: an entry that has gained a user or a record is an ordinary place
    // and stays in the index.
    m_transientName.clear();
    if (entry != index.end() && entry->second && entry->second->Count() == 0 &&
        entry->second->LocationXref.isEmpty()) {
        index.erase(entry);
        reloadListItems();
    }
}

void TOrtsverwaltungForm::leaveRemovedPlace()
{
    // The fields on screen belong to a place that is gone: nothing of them is stored.
    m_state = -2;
    // Only dropped, not deleted: the delete commands have already removed the record through its
    // xref. Together with state -2 this keeps ShowPlace from touching it again.
    FPlaceRecord = nullptr;
    OrtsnameEdit->clear();
    clearModifiedFlags();
}

void TOrtsverwaltungForm::PlaceDelClick()
{
    const int row = OrteListBox->currentRow();
    if (row < 0)
        return;
    const QString name = OrteListBox->item(row)->text();
    if (ShowAppMessageBox(FormatLangTextStr("RemovePlace", name),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    const auto entry = index.find(name);
    if (entry == index.end())
        return;
    // The use is collected afresh from the data before deleting. If the place is still used, the
    // page with the persons comes to the front and nothing is removed.
    if (entry->second && TPlaceUsage::Collect().IsUsed(name, *entry->second)) {
        PageControlMain->setCurrentWidget(TSPersonen);
        ShowAppMessageBox(GetLangText("PlaceStillInUse"), MB_ICONEXCLAMATION);
        return;
    }
    SetDataChanged(CurrentFamily(), true);
    // Copied out first, since erasing the entry destroys the only place here that holds the xref.
    const QByteArray xref = entry->second ? entry->second->LocationXref : QByteArray();
    index.erase(entry);
    delete locationRecord(xref);
    leaveRemovedPlace();
    RefreshPlaceList();
    const int count = OrteListBox->count();
    if (count == 0) {
        ShowPlace(QString());
    } else {
        m_state = -2;
        // Shows the neighbour of the removed place. With five places, removing row 1 shows the one
        // that moved up to row 1; removing the last, row 4, leaves four places and gives min(4,
        // 3), so row 3.
        ShowPlace(OrteListBox->item(std::min(row, count - 1))->text());
    }
    updateDeleteButtons();
    updateCountLabel();
}

// Finds the places without use, shows them for confirmation and deletes them together with their
// records. The names are gathered first and erased in a second pass, because erasing during the
// walk over the index would invalidate its iterator.
void TOrtsverwaltungForm::PlaceUnusedDelClick()
{
    TDelListForm dialog(this);
    dialog.setWindowTitle(GetLangText("RemoveUnusedPlacesTitle"));
    dialog._List->clear();
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    QStringList candidates;
    {
        TProgressForm &progress = ProgressForm();
        progress.setWindowTitle(GetLangText("ExamineData"));
        progress.SetTotal(int(index.size()));
        progress.show();
        // Collected once for the whole walk, not once per place as for a single deletion.
        const TPlaceUsage usage = TPlaceUsage::Collect();
        int i = 0;
        for (const auto &[name, entry] : index) {
            progress.SetProgress(i++);
            if (entry && !usage.IsUsed(name, *entry))
                candidates.append(name);
        }
        progress.close();
    }
    if (candidates.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoDelEntries"), MB_ICONINFORMATION);
        return;
    }
    for (const QString &candidate : candidates)
        dialog._List->addItem(new TUserSortedListItem(candidate));
    if (dialog.Execute() != IDYES)
        return;
    // Remembers the shown place by name, so that it can be looked up again after the deletion.
    // Empty while a new place is being entered.
    const QString kept = m_state >= 0 ? m_entryName : QString();
    TProgressForm &progress = ProgressForm();
    progress.setWindowTitle(GetLangText("Deleting"));
    progress.SetTotal(int(candidates.size()));
    progress.show();
    int deleted = 0;
    for (qsizetype n = candidates.size() - 1; n >= 0; --n) {
        // The loop runs backwards while the bar runs forwards: with three candidates n is 2, 1, 0
        // and the progress 0, 1, 2.
        progress.SetProgress(int(candidates.size() - n - 1));
        // Looked up again by name, since the dialog was open in between; a name that is no longer
        // there is skipped and not counted.
        const auto entry = index.find(candidates.at(n));
        if (entry == index.end())
            continue;
        const QByteArray xref = entry->second ? entry->second->LocationXref : QByteArray();
        index.erase(entry);
        delete locationRecord(xref);
        ++deleted;
    }
    if (deleted > 0)
        SetDataChanged(CurrentFamily(), true);
    progress.close();
    // Decides between two endings: if the shown place was deleted, its screen content is discarded
    // and the first remaining place is shown; otherwise the page returns to the same place.
    const bool shownGone = kept.isEmpty() || !FindPlaceEntry(CurrentFamily(), kept);
    if (shownGone)
        leaveRemovedPlace();
    RefreshPlaceList();
    updateCountLabel();
    ShowAppMessageBox(DeletedEntriesText(deleted), MB_ICONINFORMATION);
    if (OrteListBox->count() == 0) {
        ShowPlace(QString());
    } else {
        if (!shownGone)
            m_state = 0; // the shown place stays; its edits are stored when it is left
        ShowPlace(shownGone ? OrteListBox->item(0)->text() : kept);
    }
    updateDeleteButtons();
    updateCountLabel();
}

// Changes the name in the persons' and families' values only; the index key and the _LOC record
// stay as they are. Unlike renameQuietly it does not touch PlaceIndexSuspended, so the caller
// decides whether the index follows. An unknown old name does nothing.
void TOrtsverwaltungForm::RenamePlaceInEvents(const QString &oldName, const QString &newName)
{
    const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), oldName);
    if (!entry)
        return;
    renameInPersons(entry->Xrefs(), oldName, newName);
}
