// The address book's edit area: showing and storing one residence, its notes, adding and
// deleting residences, going to the person, and the mail and web links.
#include "foundation/WebLinks.h"
#include "managers/Adressen.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/NoteMemo.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>

namespace
{

// Moves one residence between its node and the edit controls. ShowAddress fills the pages that the
// flags of the tag allow, and StoreAddress writes back what was edited. m_changed gathers changes
// until markOwnersChanged passes them on to the owners and the file and clears it, while m_filling
// keeps the change handlers quiet when code fills the controls. Notes are edited one at a time,
// with m_noteEditing as the index of the one in the memo. OK, adding and going to the person call
// StoreAddress first, because closing or showing another residence would lose the fields.
bool tagFlag(const TMyData *node, TagFlag::Position position)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return info && info->GetIndiTagFlag(node->GetTag(), position);
}

// Text put in by code counts as shown, not as edited, so the mark is off afterwards and setField
// leaves the entry alone.
void setLine(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setModified(false);
}

/// The place index as a list for the place field's completion.
QStringList *placeList()
{
    static QStringList places;
    // The largest value of the type is no real index size, so the first call fills the list even
    // from an empty index.
    static std::size_t count = std::size_t(-1);
    if (count != CurrentFamily().PlaceNameIndex.size()) {
        places.clear();
        for (const auto &entry : CurrentFamily().PlaceNameIndex)
            places.append(entry.first);
        count = CurrentFamily().PlaceNameIndex.size();
    }
    // The caller gets a pointer and may hold it after this call, hence the static list.
    return &places;
}

} // namespace

// ---- showing

void TAdressenForm::ShowAddress(TMyData *node)
{
    // Taken before any tab is hidden, because hiding the current tab makes the tab widget move to
    // another one.
    QWidget *active = AddressPageControl->currentWidget();
    AddressPageControl->setUpdatesEnabled(false);
    // Changes are counted afresh for this address, so those of the last one must have passed
    // markOwnersChanged before.
    m_changed = false;
    m_filling = true;
    // The flags below all include this one, so a null node is never read and ends in empty fields
    // and hidden pages.
    const bool known = node != nullptr;
    const bool dates = known && tagFlag(node, TagFlag::DatePlace);
    const bool factPage = known && tagFlag(node, TagFlag::DataPage);
    const bool addressPage = known && tagFlag(node, TagFlag::AddressPage);
    const bool contact = known && tagFlag(node, TagFlag::ContactPage);
    const bool notes = known && tagFlag(node, TagFlag::NotesPage);

    for (QWidget *field : {static_cast<QWidget *>(_FaktDate), static_cast<QWidget *>(_FaktPlace),
                           static_cast<QWidget *>(FaktDateLabel), static_cast<QWidget *>(FaktPlaceLabel)})
        field->setVisible(dates);
    setLine(_FaktDate, dates ? node->GetValueAt("DATE") : QString());
    setLine(_FaktPlace, dates ? node->GetValueAt("PLAC") : QString());
    m_derivedPlace = false;
    // A residence with the value "Bonn" and no PLAC shows Bonn as its place. The value "Y" is a
    // mark and no town.
    if (dates && _FaktPlace->text().isEmpty() && !node->GetValue().isEmpty() &&
        node->GetValue() != QLatin1String("Y")) {
        // A town kept as the residence's own value becomes its place when the address is
        // stored for an edit; showing it changes nothing.
        _FaktPlace->setText(node->GetValue());
        // setText leaves the modified mark off, so this flag is what later tells StoreAddress to
        // write the town.
        m_derivedPlace = true;
    }
    _FaktPlace->SetStringList(dates && Settings().Allgemein.UseLookupLists ? placeList() : nullptr);
    _FaktLabel->setText(factPage ? GetFactCaption(node, false) + u':' : QString());
    // The visibility of a tab is more than display: StoreAddress asks it which pages it may write.
    AddressPageControl->setTabVisible(AddressPageControl->indexOf(FactTabSheet), factPage);

    SetMemoShown(StrassenMemo, addressPage ? node->GetAddressText() : QString());
    AddressPageControl->setTabVisible(AddressPageControl->indexOf(AddressTabSheet), addressPage);
    OtherAddressPanel->setVisible(contact);
    // The single address parts need both flags, as they stand on the address page but their panel
    // is shown by the contact flag.
    const bool city = addressPage && contact;
    setLine(_AddrPlaceEdit, city ? node->GetValueAt("ADDR.CITY") : QString());
    setLine(_AddrZipEdit, city ? node->GetValueAt("ADDR.POST") : QString());
    setLine(_AddrStateEdit, city ? node->GetValueAt("ADDR.STAE") : QString());
    setLine(_AddrCountryEdit, city ? node->GetValueAt("ADDR.CTRY") : QString());
    AddressPageControl->setTabVisible(AddressPageControl->indexOf(ContactTabSheet), contact);
    setLine(_TelefonEdit, contact ? node->GetValueAt("PHON") : QString());
    setLine(_FaxEdit, contact ? node->GetValueAt("FAX") : QString());
    setLine(_EmailEdit, contact ? node->GetValueAt("EMAIL") : QString());
    setLine(_WebsiteEdit, contact ? node->GetValueAt("WWW") : QString());

    AddressPageControl->setTabVisible(AddressPageControl->indexOf(NotesTabSheet), notes);
    // Returns with m_filling off, so fields whose change handler depends on it have to be filled
    // above this call.
    fillNoteList(notes ? node : nullptr);

    // The tick is stored as the value "Y". A tag that carries a value of its own has no room for
    // it, so the box is not offered there.
    const bool noKnownShows = dates && node->GetTag() != "EVEN" && !tagFlag(node, TagFlag::Value);
    NoKnownData->setVisible(noKnownShows);
    const bool empty = _FaktDate->text().isEmpty() && _FaktPlace->text().isEmpty();
    // A date or place contradicts "unknown", so the box is locked as soon as one of them is
    // filled.
    NoKnownData->setEnabled(noKnownShows && empty);
    // Ticked for the value "Y", and also without it when the node holds something else but neither
    // date nor place.
    NoKnownData->setChecked(
        noKnownShows && empty &&
        (node->GetValue().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 || !node->IsEmpty()));
    // The tick can be derived, as above, without the user touching it. StoreAddress compares with
    // this state to tell a real click from that.
    m_noKnownDataShown = NoKnownData->isChecked();

    auto icon = [this](QWidget *page, bool on, QStyle::StandardPixmap pixmap) {
        AddressPageControl->setTabIcon(AddressPageControl->indexOf(page),
                                       on ? style()->standardIcon(pixmap) : QIcon());
    };
    icon(FactTabSheet, !empty, QStyle::SP_FileDialogInfoView);
    icon(AddressTabSheet,
         !StrassenMemo->toPlainText().isEmpty() || !_AddrPlaceEdit->text().isEmpty() ||
             !_AddrZipEdit->text().isEmpty() || !_AddrStateEdit->text().isEmpty() ||
             !_AddrCountryEdit->text().isEmpty(),
         QStyle::SP_DirHomeIcon);
    icon(ContactTabSheet,
         !_TelefonEdit->text().isEmpty() || !_FaxEdit->text().isEmpty() || !_EmailEdit->text().isEmpty() ||
             !_WebsiteEdit->text().isEmpty(),
         QStyle::SP_DirHomeIcon);
    icon(NotesTabSheet, !FactNoteMemo->toPlainText().isEmpty(), QStyle::SP_FileDialogDetailedView);

    const int activeIndex = AddressPageControl->indexOf(active);
    // The page in use stays if this address has it too; otherwise the first visible page is
    // opened.
    if (activeIndex < 0 || !AddressPageControl->isTabVisible(activeIndex)) {
        for (int i = 0; i < AddressPageControl->count(); ++i)
            if (AddressPageControl->isTabVisible(i)) {
                AddressPageControl->setCurrentIndex(i);
                break;
            }
    }
    AddressPageControl->setVisible(known);
    AddressDel->setVisible(known);
    GotoPerson->setVisible(known);
    m_filling = false;
    AddressPageControl->setUpdatesEnabled(true);
    // While the window is still closed, showEvent sets the focus later.
    if (isVisible())
        FocusFirstEditField(AddressPageControl->currentWidget());
}

// Keeps the box in step with typing: text in either field unticks and locks it, and emptying both
// releases it again.
void TAdressenForm::FaktChange()
{
    if (m_filling || !isVisible() || !NoKnownData->isVisible() || !CurrentAddress)
        return;
    if (!_FaktDate->text().isEmpty() || !_FaktPlace->text().isEmpty()) {
        NoKnownData->setEnabled(false);
        NoKnownData->setChecked(false);
    } else {
        NoKnownData->setEnabled(true);
        // After clearing both fields the box is ticked only if the node already carries "Y", so
        // clearing alone does not declare the data unknown.
        NoKnownData->setChecked(CurrentAddress->GetValue().compare(QLatin1String("Y"), Qt::CaseInsensitive) ==
                                0);
    }
}

// ---- notes

void TAdressenForm::fillNoteList(TMyData *node)
{
    m_filling = true;
    FactNoteList->clear();
    // No note is in the memo for now, so nothing can be stored under an index of the previous
    // address.
    m_noteEditing = -1;
    // If the address has no NOTE, the memo stays empty for typing, and StoreAddress makes the
    // first NOTE from it.
    SetMemoShown(FactNoteMemo, node ? node->GetValueAt("NOTE") : QString());
    // Only NOTE children are counted, so row n of the list is the nth NOTE of the node. The
    // handlers below use the row as that index.
    for (int n = 0; node && node->FindNthChild("NOTE", n); ++n)
        FactNoteList->addItem(node->FindNthChild("NOTE", n)->GetNoteOrSourceText().section(u'\n', 0, 0));
    m_filling = false;
    if (FactNoteList->count() > 0) {
        m_filling = true;
        // The row is set silently and the note loaded by hand, since the handler would first store
        // and would also pull the focus into the memo.
        FactNoteList->setCurrentRow(0);
        m_filling = false;
        loadNote(0);
    }
    updateNoteButtons();
}

void TAdressenForm::loadNote(int index)
{
    // Reads from CurrentAddress and not from the node given to ShowAddress, so CurrentAddress must
    // be set before showing.
    const TMyData *note = CurrentAddress ? CurrentAddress->FindNthChild("NOTE", index) : nullptr;
    SetMemoShown(FactNoteMemo, note ? note->GetNoteOrSourceText() : QString());
    // With no such note the index becomes -1, and storeNoteBeingEdited then writes nothing.
    m_noteEditing = note ? index : -1;
}

// Writes to the note at m_noteEditing instead of the selected row: when FactNoteListClick calls
// this, the list has already moved on while the memo still holds the old note.
void TAdressenForm::storeNoteBeingEdited()
{
    TMyData *note =
        CurrentAddress && m_noteEditing >= 0 ? CurrentAddress->FindNthChild("NOTE", m_noteEditing) : nullptr;
    if (!note || !MemoChanged(FactNoteMemo))
        return;
    const QString text = MemoNoteText(FactNoteMemo);
    // Text typed and then restored is no change, so the file is not marked for it.
    if (text != note->GetNoteOrSourceText()) {
        note->SetNoteOrSourceText(text);
        m_changed = true;
    }
    // The list shows the first line only: "Bought 1900\nsold 1910" appears as "Bought 1900".
    if (QListWidgetItem *item = FactNoteList->item(m_noteEditing))
        item->setText(text.section(u'\n', 0, 0));
    FactNoteMemo->document()->setModified(false);
}

void TAdressenForm::FactNoteListClick()
{
    // Must come before loadNote, which replaces the memo's text.
    storeNoteBeingEdited();
    if (m_changed)
        markOwnersChanged(CurrentAddress, false);
    loadNote(FactNoteList->currentRow());
    if (FactNoteMemo->isVisible())
        FactNoteMemo->setFocus();
    updateNoteButtons();
}

void TAdressenForm::updateNoteButtons()
{
    const int count = FactNoteList->count();
    const int row = FactNoteList->currentRow();
    // With a single note there is nothing to choose or move. Of three notes with the first
    // selected, only the down arrow and delete are enabled.
    const bool several = count >= 2;
    FactNoteList->setVisible(several);
    FactNoteUp->setVisible(several);
    FactNoteDown->setVisible(several);
    FactNoteDel->setVisible(several);
    FactNoteUp->setEnabled(several && row > 0);
    FactNoteDown->setEnabled(several && row >= 0 && row < count - 1);
    FactNoteDel->setEnabled(row >= 0);
}

void TAdressenForm::FactNoteAddClick()
{
    if (!CurrentAddress)
        return;
    // Text typed for an address without notes becomes its first NOTE here, before the list is
    // rebuilt from the node.
    StoreAddress(CurrentAddress);
    // If there is still no NOTE, an empty one is made for the memo already on screen, so the new
    // one is the second and the list appears.
    if (!CurrentAddress->FindChild("NOTE"))
        CurrentAddress->AddChild("NOTE");
    CurrentAddress->AddChild("NOTE");
    fillNoteList(CurrentAddress);
    // This move is not muted: its signal runs FactNoteListClick, which loads the new note into the
    // memo.
    FactNoteList->setCurrentRow(FactNoteList->count() - 1);
}

void TAdressenForm::FactNoteDelClick()
{
    const int row = FactNoteList->currentRow();
    if (!CurrentAddress || row < 0 || !CurrentAddress->FindNthChild("NOTE", row))
        return;
    // The memo is not stored first, because it shows the very note that is deleted.
    CurrentAddress->DeleteNthChildWithTag("NOTE", row);
    m_changed = true;
    markOwnersChanged(CurrentAddress, false);
    fillNoteList(CurrentAddress);
}

// A step of -1 moves the note up and 1 moves it down. If there is no neighbour in that direction
// nothing happens.
void TAdressenForm::FactNoteMove(int step)
{
    const int row = FactNoteList->currentRow();
    TMyData *note = CurrentAddress ? CurrentAddress->FindNthChild("NOTE", row) : nullptr;
    TMyData *other = note ? CurrentAddress->FindNthChild("NOTE", row + step) : nullptr;
    if (!other)
        return;
    // Has to run before the swap, as m_noteEditing is a position and would mean the other note
    // afterwards.
    storeNoteBeingEdited();
    note->SwapPosition(other);
    m_changed = true;
    markOwnersChanged(CurrentAddress, false);
    fillNoteList(CurrentAddress);
    // fillNoteList selects the first note, so the moved one is selected again. With notes A, B, C,
    // moving B up gives B, A, C and row 0.
    FactNoteList->setCurrentRow(row + step);
}

// ---- storing

bool TAdressenForm::setField(TMyData *node, QByteArrayView path, QLineEdit *edit)
{
    // Untouched fields are skipped, so showing an address and leaving it rewrites nothing.
    if (!edit->isModified())
        return false;
    const bool changed = node->SetValueAt(path, edit->text());
    m_changed = m_changed || changed;
    return changed;
}

// Does nothing unless m_changed is set, so a caller that changed the node directly has to set it
// first. The stamp also renews the owners' change date.
void TAdressenForm::markOwnersChanged(TMyData *node, bool stamp)
{
    if (!node || !m_changed)
        return;
    QList<TPerson *> owners;
    if (const TMyData *family = AddressFamily(node)) {
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        family->GetPartners(husband, wife);
        // Either partner can be missing, which the loop below skips.
        owners = {husband, wife};
    } else {
        owners = {node->GetOwnerPerson()};
    }
    for (TPerson *owner : owners) {
        if (!owner)
            continue;
        owner->SetChanged(true);
        if (stamp)
            owner->StampChangeDate();
    }
    SetDataChanged(CurrentFamily(), true);
    // Cleared so that the same change is not reported again by the next store.
    m_changed = false;
}

void TAdressenForm::StoreAddress(TMyData *node)
{
    if (!node)
        return;
    // An address closed or left without an edit stays as it was.
    if (!m_changed && !fieldsEdited() && NoKnownData->isChecked() == m_noKnownDataShown)
        return;
    // An edit to any field is enough to move the town from the value to PLAC; the mark makes the
    // place step below write it.
    if (m_derivedPlace)
        _FaktPlace->setModified(true);
    m_derivedPlace = false;
    // Asks for the tab and not for the page widget, which is invisible whenever another page is in
    // front although its fields may be edited.
    const bool factPage = AddressPageControl->isTabVisible(AddressPageControl->indexOf(FactTabSheet));
    const bool addressPage = AddressPageControl->isTabVisible(AddressPageControl->indexOf(AddressTabSheet));
    const bool contactPage = AddressPageControl->isTabVisible(AddressPageControl->indexOf(ContactTabSheet));
    const bool notesPage = AddressPageControl->isTabVisible(AddressPageControl->indexOf(NotesTabSheet));
    if (factPage) {
        setField(node, "DATE", _FaktDate);
        if (!_FaktPlace->isHidden()) {
            // An empty place takes over the town of the address page: with "Bonn" typed there and
            // no place given, PLAC becomes Bonn too.
            if (_FaktPlace->text().isEmpty() && addressPage && !_AddrPlaceEdit->text().isEmpty()) {
                _FaktPlace->setText(_AddrPlaceEdit->text());
                _FaktPlace->setModified(true);
            }
            if (_FaktPlace->isModified() && node->GetValueAt("PLAC") != _FaktPlace->text()) {
                // The town kept as the residence's own value now stands in its place.
                if (!node->GetValue().isEmpty() && node->GetValue() != QLatin1String("Y"))
                    node->SetValue(QString());
                setField(node, "PLAC", _FaktPlace);
                m_changed = true;
            }
        }
        if (!NoKnownData->isHidden()) {
            const QString wanted = NoKnownData->isChecked() ? QStringLiteral("Y") : QString();
            const bool isY = node->GetValue() == QLatin1String("Y");
            // Only "Y" or an empty value is switched. Ticking turns an empty value into "Y" and
            // unticking empties it, while any other text stays.
            if (NoKnownData->isChecked() != isY && (isY || node->GetValue().isEmpty())) {
                node->SetValue(wanted);
                m_changed = true;
            }
        }
    }
    if (addressPage) {
        if (StrassenMemo->document()->isModified() && StrassenMemo->toPlainText() != node->GetAddressText()) {
            node->SetAddressText(StrassenMemo->toPlainText());
            m_changed = true;
        }
        if (!OtherAddressPanel->isHidden()) {
            setField(node, "ADDR.CITY", _AddrPlaceEdit);
            setField(node, "ADDR.POST", _AddrZipEdit);
            setField(node, "ADDR.STAE", _AddrStateEdit);
            setField(node, "ADDR.CTRY", _AddrCountryEdit);
        }
    }
    if (contactPage) {
        setField(node, "PHON", _TelefonEdit);
        setField(node, "FAX", _FaxEdit);
        setField(node, "EMAIL", _EmailEdit);
        setField(node, "WWW", _WebsiteEdit);
    }
    if (notesPage) {
        // An existing note is stored by its index. Without one, typed text makes the first NOTE,
        // and an empty memo makes none.
        if (node->FindChild("NOTE")) {
            storeNoteBeingEdited();
        } else if (MemoChanged(FactNoteMemo) && !MemoNoteText(FactNoteMemo).isEmpty()) {
            node->SetValueAt("NOTE", MemoNoteText(FactNoteMemo));
            m_changed = true;
        }
    }
    // Fields and node agree now, so the marks go and a second store finds no edited field.
    clearModified();
    markOwnersChanged(node, true);
    if (QTreeWidgetItem *item = rowOf(node))
        refreshRow(item);
}

// The check box is not covered here; StoreAddress compares it with m_noKnownDataShown itself.
bool TAdressenForm::fieldsEdited() const
{
    for (const QLineEdit *edit : std::initializer_list<const QLineEdit *>{
             _FaktDate, _FaktPlace, _AddrPlaceEdit, _AddrZipEdit, _AddrStateEdit, _AddrCountryEdit, _TelefonEdit,
             _FaxEdit, _EmailEdit, _WebsiteEdit})
        if (edit->isModified())
            return true;
    return MemoChanged(StrassenMemo) || MemoChanged(FactNoteMemo);
}

void TAdressenForm::clearModified()
{
    // These are the same fields as in fieldsEdited. A new field belongs in both lists and needs
    // its setField call in StoreAddress.
    for (QLineEdit *edit :
         {static_cast<QLineEdit *>(_FaktDate), static_cast<QLineEdit *>(_FaktPlace), _AddrPlaceEdit,
          _AddrZipEdit, _AddrStateEdit, _AddrCountryEdit, _TelefonEdit, _FaxEdit, _EmailEdit, _WebsiteEdit})
        edit->setModified(false);
    StrassenMemo->document()->setModified(false);
    FactNoteMemo->document()->setModified(false);
}

// ---- commands

void TAdressenForm::OKClick()
{
    // Storing comes before accept, because done removes added addresses that are still empty and
    // would take one whose data was only typed.
    StoreAddress(CurrentAddress);
    accept();
}

void TAdressenForm::UebernahmeClick()
{
    StoreAddress(CurrentAddress);
    AddressDataTree->viewport()->update();
}

void TAdressenForm::AbbruchClick()
{
    // Drops only the typing since the last store; rows left earlier were already written by
    // rowChanged.
    reject();
}

void TAdressenForm::AddressAddClick()
{
    StoreAddress(CurrentAddress);
    TPerson *person = ChoosePerson ? ChoosePerson(GetLangText("ChoosePerson"), nullptr) : nullptr;
    if (!person)
        return;
    TMyData *family = nullptr;
    // Only someone with a family is asked whose address it is: Yes means the couple, No the person
    // alone, and Cancel adds nothing.
    if (person->GetFamilyCount() > 0) {
        const int answer =
            ShowAppMessageBox(GetLangText("PartnerOrIndividualAddress"), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL || (answer != IDYES && answer != IDNO))
            return;
        if (answer == IDYES) {
            if (person->GetFamilyCount() == 1) {
                family = person->GetFamily(0);
            } else {
                TPerson *partner = ChoosePerson(GetLangText("ChoosePartner"), person);
                // No partner chosen, or one without a common family, leaves the index at -1 and
                // ends the command without a new address.
                const int index = partner ? person->GetFamilyIndexOfPartner(partner) : -1;
                family = index >= 0 ? person->GetFamily(index) : nullptr;
            }
            if (!family)
                return;
        }
    }
    TMyData *node = family ? family->AddChild("RESI") : person->GetIndiNode()->AddChild("RESI");
    // Remembered so that done can take the address out again if it is left empty.
    m_added.append(node);
    QTreeWidgetItem *item = addRow(node);
    m_filling = true;
    AddressDataTree->setCurrentItem(item);
    m_filling = false;
    // ShowAddress keeps the page in use, so the address page is brought to the front beforehand.
    AddressPageControl->setCurrentWidget(AddressTabSheet);
    CurrentAddress = node;
    ShowAddress(node);
    AddressPageControl->setCurrentWidget(AddressTabSheet);
    updateCount();
}

void TAdressenForm::AddressDelClick()
{
    if (CurrentAddress) {
        const QString question = FormatLangTextStr(
            "DeleteThisAddress", StrassenMemo->toPlainText().replace(u'\n', QLatin1String(", ")));
        // The second button, No, is the default, so pressing Enter does not delete.
        if (ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            QTreeWidgetItem *item = rowOf(CurrentAddress);
            // The neighbour is found while the row still exists: the one below, or for the last
            // row the one above.
            QTreeWidgetItem *next = item ? AddressDataTree->itemBelow(item) : nullptr;
            if (!next && item)
                next = AddressDataTree->itemAbove(item);
            TMyData *doomed = CurrentAddress;
            // done reads the nodes in this list, so a deleted one must not stay in it.
            m_added.removeAll(doomed);
            // Set by hand because markOwnersChanged would return otherwise. It must run while the
            // node still exists, as the owners are found through it.
            m_changed = true;
            markOwnersChanged(doomed, true);
            // Deleting the current row moves the selection, and rowChanged would then store into
            // the address that is being deleted.
            m_filling = true;
            delete item;
            AddressDataTree->setCurrentItem(next);
            m_filling = false;
            if (TMyData *parent = doomed->GetParent())
                parent->DeleteChildAt(parent->IndexOfChild(doomed));
            // The role must match NodeRole in Adressen.cpp, which is local to that file. With no
            // row left this becomes null and ShowAddress hides the pages.
            CurrentAddress =
                next ? static_cast<TMyData *>(next->data(0, Qt::UserRole).value<void *>()) : nullptr;
            ShowAddress(CurrentAddress);
            updateCount();
        }
    }
    FocusFirstEditField(AddressPageControl->currentWidget());
}

void TAdressenForm::done(int result)
{
    // Empties the member first, so no pointer to a removed node is left for a later closing.
    const QList<TMyData *> added = std::exchange(m_added, {});
    for (TMyData *node : added) {
        // An address with a child or a value is kept, as is the one being opened by
        // GotoPersonClick, which sets SelectedPerson before closing.
        if (node->GetChildCount() > 0 || !node->GetValue().isEmpty() || (SelectedPerson && node == CurrentAddress))
            continue;
        if (node == CurrentAddress)
            CurrentAddress = nullptr;
        // Removing a row can move the selection, and rowChanged would store and show addresses
        // while the window closes.
        m_filling = true;
        delete rowOf(node);
        m_filling = false;
        if (TMyData *parent = node->GetParent())
            parent->DeleteChildAt(parent->IndexOfChild(node));
    }
    TTntForm::done(result);
}

void TAdressenForm::GotoPersonClick()
{
    if (!CurrentAddress)
        return;
    StoreAddress(CurrentAddress);
    if (const TMyData *family = AddressFamily(CurrentAddress)) {
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        family->GetPartners(husband, wife);
        // For a couple the husband is opened, or the wife if there is none.
        SelectedPerson = husband ? husband : wife;
    } else {
        SelectedPerson = CurrentAddress->GetOwnerPerson();
    }
    // SelectedPerson has to be set before this, since done looks at it to spare an address that is
    // still empty.
    reject();
}

// ---- links

void TAdressenForm::MailLinkClick()
{
    // Reads the field as it stands, so an entry can be tried before it is stored. Text that yields
    // no usable link opens nothing.
    const QUrl url = SafeMailUrl(_EmailEdit->text());
    if (url.isValid() && !url.isEmpty())
        OpenMediaWithDesktop(url.toString(QUrl::FullyEncoded));
}

void TAdressenForm::WebLinkClick()
{
    // Works like the mail link. The full encoding passes spaces and umlauts on as percent codes.
    const QUrl url = SafeWebUrl(_WebsiteEdit->text());
    if (url.isValid() && !url.isEmpty())
        OpenMediaWithDesktop(url.toString(QUrl::FullyEncoded));
}
