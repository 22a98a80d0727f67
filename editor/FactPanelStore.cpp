// Writing the fact panel's sub-pages back into the fact it shows.
#include "editor/FactPanel.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/FactTexts.h"
#include "editor/MediaPage.h"
#include "editor/RelativeLinks.h"
#include "editor/ShownState.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/GodparentTexts.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PrivacyMarks.h"
#include "model/ValueTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace
{
// A field takes part while it is shown on its sub-page (the sub-page itself need not be the
// active one).
bool shown(const QWidget *field, const QWidget *)
{
    // isHidden() is true only when the widget itself was hidden, so a field on an inactive tab
    // still counts here, where isVisible() would drop it. A null field counts as not shown.
    return field && !field->isHidden();
}

// Qt sets isModified() when the user edits and clears it on setText(), so a field filled by code
// counts as untouched unless the flag is set again by hand.
bool modified(const QLineEdit *edit, const QWidget *panel)
{
    return shown(edit, panel) && edit->isModified();
}

bool memoModified(const QPlainTextEdit *memo, const QWidget *panel)
{
    return shown(memo, panel) && memo->document()->isModified();
}
} // namespace

// Callers hand the result of a write or delete straight in, so a step that altered nothing arrives
// here as false.
void TFactPanel::MarkChanged(bool changed)
{
    if (m_person)
        m_person->SetChanged(changed);
}

bool TFactPanel::Write(TMyData *node, QByteArrayView path, const QString &text)
{
    const bool changed = node->SetValueAt(path, text);
    MarkChanged(changed);
    return changed;
}

// The page and tab are brought up and the field focused before the message opens, so the user is
// back at the right field once it closes. The result is false in every case, which lets a check
// return this call directly.
bool TFactPanel::RefuseOn(QWidget *page, QWidget *field, const QString &text)
{
    emit PageNeeded();
    PageControl->setCurrentWidget(page);
    field->setFocus();
    ShowAppMessageBox(text, MB_ICONINFORMATION);
    return false;
}

// Only FACT, IDNO and EVEN have required fields, and a node that is still empty passes. The node
// is judged as it stands, because the store calls this before it writes anything.
bool TFactPanel::CheckRequiredFields()
{
    const QByteArray &tag = m_fact->GetTag();
    if (m_fact->IsEmpty() || (tag != "FACT" && tag != "IDNO" && tag != "EVEN"))
        return true;
    if (shown(FaktType, this) && FaktType->text().isEmpty())
        return RefuseOn(FactTab, FaktType, FormatLangTextStr("FieldMustBeFilled", GetLangText("TYPE")));
    // With DetailsRules an empty value is refused for all three tags. Without it, EVEN may lack a
    // value, and the others are refused only if IsEmptyEx(false) finds data in them. An EVEN with
    // a type but no value therefore passes when DetailsRules is off.
    if (shown(FaktValue, this) && FaktValue->text().isEmpty() &&
        (DetailsRules || (!m_fact->IsEmptyEx(false) && tag != "EVEN")))
        return RefuseOn(FactTab, FaktValue, FormatLangTextStr("FieldMustBeFilled", GetLangText(tag)));
    return true;
}

// A fact of a person goes straight to StoreFactFields. A family fact takes the same way, framed by
// work that needs the state from before the store.
bool TFactPanel::StoreFact()
{
    if (!ForFamily() || !m_fact || !m_person)
        return StoreFactFields();
    // A family fact belongs to both partners: what the store changed is stamped on the other
    // one too, and the family's texts and marks follow the marriage.
    TMyData *fact = m_fact;
    // Family and date are read first: the store overwrites the date, and afterwards the fact may
    // no longer exist to lead to its family.
    TMyData *family = fact->GetRoot();
    const QString date = fact->GetValueAt("DATE");
    // Cleared ahead of the field store, since the stamp on the other partner at the end is meant
    // for what this store changed.
    m_person->ClearEditorChangedFlag();
    if (!StoreFactFields())
        return false;
    // Only the pointers are compared. The fact must not be read before this test has shown that it
    // is still the current one.
    if (m_fact != fact)
        return true; // the fact went while it was stored
    if (fact->GetTag() == "MARR" && fact->GetValueAt("DATE") != date) {
        NaviRenderCache().InvalidateNaviTexts(m_person);
        NaviRenderCache().InvalidateNaviFamilyTexts(m_person);
        if (TPerson *partner = GetOtherPartner(family, m_person))
            NaviRenderCache().InvalidateNaviFamilyTexts(partner);
    }
    // This has to follow the field store, which may itself have written both marks. Ticking the
    // unmarried box also empties the value of MARR, so a marriage that held only "Y" is empty by
    // now and keeps the marks just set.
    if (fact->GetTag() == "MARR" && !fact->IsEmpty()) {
        // A marriage with data is a marriage: the marks of a couple not married go.
        MarkChanged(family->DeleteAt("_STAT"));
        MarkChanged(family->DeleteAt("_MARR"));
    }
    StampOtherPartnerWhenChanged(family, m_person);
    return true;
}

// False means that the user has to go on editing, true that the caller may move on, also when
// there was no fact to store. A refusal by a later step does not take back what earlier steps
// wrote.
bool TFactPanel::StoreFactFields()
{
    if (!m_fact || !m_person)
        return true;
    // A fact the user left as it was shown is kept as read, also where it lacks what a fact
    // entered here must have.
    const bool touched = AnyChangedSinceShown(this);
    if (touched && !CheckRequiredFields())
        return false;
    // Kept to notice further down whether m_fact was replaced while the association was handled.
    TMyData *f = m_fact;
    bool dateChanged = false;
    if (DetailsRules && modified(FaktValue, this) && f->GetTag() == "EVEN" && !shown(FaktType, this)) {
        // The value field shows the event's type: the typed text is the type.
        const bool hadType = f->HasChild("TYPE");
        // hadType has to be read before this line, which creates the TYPE child. An event without
        // a type then gives up its own value: "Move" retyped as "Moved house" leaves an empty
        // value and TYPE "Moved house". An event that already had a type keeps its value.
        MarkChanged(f->SetValueAt("TYPE", FaktValue->text()));
        if (!hadType) {
            f->SetValue(QString());
            MarkChanged(true);
        }
    } else if (modified(FaktValue, this) && !(ForFamily() && FlagOf(f, TagFlag::MarriageBoxes))) {
        if (f->GetTag() == "REFN")
            NaviRenderCache().InvalidateNaviTexts(m_person);
        // The comparison must precede SetValue, or it would always find both texts equal. The
        // value field of a family fact with marriage boxes is not handled here;
        // StoreMarriageMarkers writes it to TYPE.
        MarkChanged(f->GetValue() != FaktValue->text());
        f->SetValue(FaktValue->text());
    }
    if (modified(FaktDate, this)) {
        // A field that still has the focus gets its exit handling now, before the text is read, so
        // that any change the handler makes to the text is what gets stored.
        if (FaktDate->hasFocus() && DateExit)
            DateExit(FaktDate);
        dateChanged = Write(f, "DATE", FaktDate->text());
    }
    if (shown(FaktPlace, this) && FaktPlace->text().isEmpty() && shown(AddrPlaceEdit, this) &&
        !AddrPlaceEdit->text().isEmpty()) {
        // An empty place takes over the city of the address. setText() clears the modified flag,
        // so it is set again; otherwise the next step would not see the place as changed.
        FaktPlace->setText(AddrPlaceEdit->text());
        FaktPlace->setModified(true);
    }
    // A touched RESI that has a value of its own writes its place even when the place field was
    // not edited.
    if (shown(FaktPlace, this) &&
        (FaktPlace->isModified() || (touched && f->GetTag() == "RESI" && !f->IsValueEmpty()))) {
        // The calls stand to the left of "||" so that they run even if dateChanged is already
        // true. The other way round, a changed date would keep the place from being stored.
        if (FaktPlace->text().isEmpty())
            dateChanged = f->DeleteAt("PLAC") || dateChanged;
        else
            dateChanged = f->SetValueAt("PLAC", FaktPlace->text()) || dateChanged;
        MarkChanged(dateChanged);
    }
    if (modified(FaktReli, this))
        Write(f, "RELI", FaktReli->text());
    if (modified(FaktType, this))
        Write(f, "TYPE", FaktType->text());
    if (modified(FaktCause, this))
        Write(f, "CAUS", FaktCause->text());
    // Runs after the value field and writes the same value, so a changed box has the last word. It
    // also sets dateChanged, which from the place onwards means that the cached texts are out of
    // date, not just that the date changed.
    if (shown(NoKnownData, this) && NoKnownData->isEnabled() && ChangedSinceShown(NoKnownData)) {
        const QString value = NoKnownData->isChecked() ? QStringLiteral("Y") : QString();
        if (f->GetTag() != "EVEN" && f->GetValue() != value) {
            f->SetValue(value);
            dateChanged = true;
            MarkChanged(true);
        }
    }
    // Only a new tick acts. Removing the tick writes nothing here.
    if (cbPrimJob && shown(cbPrimJob, this) && cbPrimJob->isChecked() && ChangedSinceShown(cbPrimJob) &&
        f->GetValueAt("_PRIM") != u"Y") {
        // The primary occupation: every occupation loses its mark, of either kind ("_PRIM"
        // or the older "_PRI"), then this one gets "_PRIM".
        for (int i = 0; i < m_person->GetTagCount("OCCU"); ++i)
            if (TMyData *other = m_person->GetNthTagNode("OCCU", i)) {
                MarkChanged(other->DeleteAt("_PRIM"));
                MarkChanged(other->DeleteAt("_PRI"));
            }
        Write(f, "_PRIM", QStringLiteral("Y"));
    }
    if (!ForFamily() && touched && !StoreAssociation())
        return false;
    if (m_fact != f)
        return true; // the association was deleted instead: nothing of it is left to store
    bool sexChanged = false;
    if (!ForFamily())
        StoreSex(sexChanged);
    bool nameChanged = false;
    if (!ForFamily() && PageControl->isTabVisible(PageControl->indexOf(NameTab))) {
        if (!StoreNames())
            return false;
        // Set whenever the name page took part, even if no name was edited, so the cached texts
        // are dropped and FactStored is emitted in that case too.
        nameChanged = true;
    }
    const bool privacyShown = PageControl->isTabVisible(PageControl->indexOf(PrivacyTab));
    // At most one of the two boxes writes the mark; if both were changed, the first one decides.
    if (privacyShown && shown(PrivacyCheckBox, this) && ChangedSinceShown(PrivacyCheckBox))
        MarkChanged(SetMarkedPrivate(f, PrivacyCheckBox->isChecked()));
    else if (privacyShown && shown(PrivacyPersonCheckBox, this) && ChangedSinceShown(PrivacyPersonCheckBox))
        MarkChanged(SetMarkedPrivate(f, PrivacyPersonCheckBox->isChecked()));
    StoreAddressAndContact();
    if (memoModified(Taufpaten, this)) {
        const QString text = Taufpaten->toPlainText();
        if (ForFamily()) {
            MarkChanged(GetWitnessesText(f) != text);
            SetWitnessesText(f, text);
        } else {
            MarkChanged(GetGodparentsText(f) != text);
            SetGodparentsText(f, text);
        }
        // The flag is not reset by reading the text. Left set, it would make the next store write
        // the same text again.
        Taufpaten->document()->setModified(false);
    }
    // Asked only after StoreSex has written the new sex, because the question's handling reads it
    // back from the person.
    if (sexChanged)
        AskRelativesAfterSexChange();
    StoreNotes();
    if (PageControl->isTabVisible(PageControl->indexOf(SourcesTab)))
        StoreCitation();
    if (PageControl->isTabVisible(PageControl->indexOf(PicTab)))
        FactMedia->StoreTitle();
    StoreMarriageMarkers();
    if (nameChanged || dateChanged) {
        NaviRenderCache().InvalidateNaviTexts(m_person);
        emit FactStored();
    }
    // A node without a parent is the record itself, so the record's tag is selected, FAM or INDI.
    FactTagToSelect = f->GetParent() ? f->GetTag() : QByteArray(ForFamily() ? "FAM" : "INDI");
    // The list shows what was stored at once, in the rows where they stand.
    RefreshRows();
    FitTreeColumns(); // a date or age typed may need more room than the column had
    return true;
}

// False keeps the user on the page. True can also mean that the association was deleted, which
// StoreFactFields recognises by m_fact no longer being the fact it started with.
bool TFactPanel::StoreAssociation()
{
    if (!PageControl->isTabVisible(PageControl->indexOf(AssoTab)))
        return true;
    if (!m_fact->IsEmpty() && FactAssoRelaEdit->text().isEmpty()) {
        emit PageNeeded();
        PageControl->setCurrentWidget(AssoTab);
        FactAssoRelaEdit->setFocus();
        // MB_DEFBUTTON2 makes No the default, so confirming without reading does not delete the
        // association.
        const int answer =
            ShowAppMessageBox(FormatLangTextStr("FieldMustBeFilledDelCancel", GetLangText("RELA")),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer != IDYES)
            return false;
        FactDelClick(false);
        return true;
    }
    // A relation without a person is refused and the typed relation cleared. An association that
    // is still empty then passes the next attempt, since both fields are blank.
    if (!FactAssoRelaEdit->text().isEmpty() && FactAssoPersonEdit->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("NoPersonEntered"), MB_ICONINFORMATION);
        FactAssoRelaEdit->clear();
        return false;
    }
    if (FactAssoRelaEdit->isModified())
        MarkChanged(SetRelaFromDisplayText(m_fact, FactAssoRelaEdit->text()));
    return true;
}

// sexChanged is left alone on the early returns, so the caller has to start it at false.
void TFactPanel::StoreSex(bool &sexChanged)
{
    if (!PageControl->isTabVisible(PageControl->indexOf(SexTab)))
        return;
    // Zero stands for no button checked, in which case the stored sex remains.
    const int code = MaleButton->isChecked()      ? 1
                     : FemaleButton->isChecked()  ? 2
                     : UnknownButton->isChecked() ? 3
                                                  : 0;
    // The person's own sex (the details dialog shows it beside a name).
    if (code == 0 || code == GedcomSexToCode(m_person->GetValueAt("SEX")))
        return;
    MarkChanged(m_person->SetValueAt("SEX", SexCodeToGedcom(code)));
    NaviRenderCache().InvalidateNaviPicture(m_person);
    // A change to unknown does not count, as no sex for a partner could be derived from it.
    sexChanged = code != 3;
}

void TFactPanel::AskRelativesAfterSexChange()
{
    if (m_person->GetChildCount() <= 0 && m_person->GetFamilyCount() <= 0)
        return;
    // The families in one walk over the person's lines (one a FAMS line, null where it names none).
    const QList<TMyData *> families = m_person->GetFamilies();
    if (ShowAppMessageBox(GetLangText("ChangeGenderAtRelatives"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // The partners keep their sex: a couple now of one sex may be marked as such.
        for (TMyData *family : families)
            if (const TPerson *partner = family ? GetOtherPartner(family, m_person) : nullptr)
                MarkChanged(AskSameSexPartnership(family, m_person, partner));
        return;
    }
    // Only a change to male or female leads here, so not male means female.
    const bool male = m_person->GetSex() == SexMale;
    for (TMyData *family : families) {
        TPerson *partner = family ? GetOtherPartner(family, m_person) : nullptr;
        const bool sameSex =
            family && family->GetValueAt("_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
        // A person now female needs a male partner in an ordinary family, but a female one in a
        // family marked same-sex.
        const TSexCode wanted = sameSex ? m_person->GetSex() : (male ? SexFemale : SexMale);
        if (partner && partner->GetSex() != wanted) {
            partner->SetSex(wanted);
            // MarkChanged reaches only m_person, so the partner's change is stamped directly.
            partner->StampChangeDate();
            NaviRenderCache().InvalidateNaviPicture(partner);
        }
        if (!family || sameSex)
            continue;
        const QString self = QString::fromLatin1(m_person->GetXref());
        const QString other = partner ? QString::fromLatin1(partner->GetXref()) : QString();
        // The roles in the family record follow the new sex. If I1 was HUSB and I2 WIFE, and I1
        // becomes female, the record ends with WIFE I1 and HUSB I2. Without a partner the other
        // line is deleted, since it may still name this person in the old role.
        const QByteArray selfTag = male ? "HUSB" : "WIFE";
        const QByteArray otherTag = male ? "WIFE" : "HUSB";
        MarkChanged(family->SetValueAt(selfTag, self));
        if (other.isEmpty())
            MarkChanged(family->DeleteAt(otherTag));
        else
            MarkChanged(family->SetValueAt(otherTag, other));
    }
}

// The only refusal comes before the first write, so a name that is sent back has not been changed
// in the fact.
bool TFactPanel::StoreNames()
{
    TMyData *f = m_fact;
    if (Settings().Allgemein.RufnameInVornamen && !EditRufname->text().isEmpty()) {
        if (EditVornamen->text().isEmpty()) {
            EditVornamen->setText(EditRufname->text());
            EditVornamen->setModified(true);
        }
        // A plain, case-sensitive substring test: "Anna" is accepted within "Annabelle Maria",
        // while "anna" against "Anna Maria" brings up the question.
        if (!EditVornamen->text().contains(EditRufname->text())) {
            const QString question =
                JoinNonEmpty(FormatLangTextStrStr("RufnameMustPartOfGivenNames", EditRufname->text(),
                                                  EditVornamen->text()),
                             GetLangText("AcceptAnyway"), QStringLiteral("\n\n"));
            if (ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                emit PageNeeded();
                PageControl->setCurrentWidget(NameTab);
                EditRufname->setFocus();
                EditRufname->end(false);
                return false;
            }
        }
    }
    QLineEdit *all[] = {EditGeburtsname, EditVornamen, EditMARNM, EditNICK,
                        EditNPFX,        EditNSFX,     EditSPFX,  EditRufname};
    // Collected before the writes and over all eight fields, including the call name and married
    // name, which go through setters of their own instead of a path.
    bool nameChanged = false;
    for (QLineEdit *e : all)
        nameChanged = nameChanged || e->isModified();
    const std::pair<QLineEdit *, const char *> paths[] = {{EditGeburtsname, "SURN"}, {EditVornamen, "GIVN"},
                                                          {EditNICK, "NICK"},        {EditNPFX, "NPFX"},
                                                          {EditNSFX, "NSFX"},        {EditSPFX, "SPFX"}};
    for (const auto &[edit, path] : paths)
        if (edit->isModified())
            Write(f, path, edit->text());
    if (EditRufname->isModified()) {
        MarkChanged(f->GetCallName() != EditRufname->text());
        f->SetCallName(EditRufname->text());
    }
    if (EditMARNM->isModified()) {
        MarkChanged(f->GetMarriedName() != EditMARNM->text());
        f->SetMarriedName(EditMARNM->text());
    }
    if (shown(NameTypeComboBox, this) && ChangedSinceShown(NameTypeComboBox)) {
        const QString text = NameTypeComboBox->currentText();
        // A display text that is recognised is stored as its GEDCOM word; an empty result means
        // free text, which is stored as typed.
        const QByteArray word = NameTypeFromDisplayText(text);
        Write(f, "TYPE", word.isEmpty() ? text : QString::fromLatin1(word));
    }
    if (cbPrimName->isChecked() && m_person->FindNode("NAME", 0) != f) {
        // This name becomes the first: it changes places with the name listed first.
        if (TMyData *first = m_person->FindNode("NAME", 0))
            MarkChanged(f->SwapPosition(first));
        nameChanged = true;
    }
    if (nameChanged) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Sorting comes after all writes so that it works with the new name. The modified flags
        // are cleared only then, as the steps above depend on them.
        ResortPersonInList(CurrentFamily(), m_person);
        QApplication::restoreOverrideCursor();
        for (QLineEdit *e : all)
            e->setModified(false);
        emit NameStored();
    }
    return true;
}

void TFactPanel::StoreAddressAndContact()
{
    TMyData *f = m_fact;
    // For a person's address the fact is the address line itself and its parent holds street text
    // and contacts. Otherwise the fact holds them and the address is a child. The city thus goes
    // to "CITY" in the first case and to "ADDR.CITY" in the second.
    TMyData *owner = m_personAddress ? f->GetParent() : f;
    if (PageControl->isTabVisible(PageControl->indexOf(AddressTab))) {
        if (memoModified(StrassenMemo, this)) {
            // toPlainText() separates lines with a bare line feed. They become CR LF before the
            // comparison, so the text compared is the text stored.
            const QString text = StrassenMemo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
            MarkChanged(owner->GetAddressText() != text);
            owner->SetAddressText(text);
        }
        const std::pair<QLineEdit *, const char *> own[] = {{AddrPlaceEdit, "CITY"},
                                                            {AddrZipEdit, "POST"},
                                                            {AddrStateEdit, "STAE"},
                                                            {AddrCountryEdit, "CTRY"}};
        for (const auto &[edit, tag] : own)
            if (edit->isModified())
                Write(f, m_personAddress ? QByteArray(tag) : QByteArray("ADDR.") + tag, edit->text());
    }
    if (!PageControl->isTabVisible(PageControl->indexOf(ContactTab)))
        return;
    const std::pair<QLineEdit *, const char *> contacts[] = {{TelefonEdit, "PHON"},
                                                             {FaxEdit, "FAX"},
                                                             {EmailEdit, "EMAIL"},
                                                             {WebsiteEdit, m_personAddress ? "URL" : "WWW"}};
    for (const auto &[edit, tag] : contacts)
        if (edit->isModified())
            Write(owner, tag, edit->text());
    // A changed e-mail also removes an EMAL line, which would otherwise remain beside the new
    // EMAIL.
    if (m_personAddress && EmailEdit->isModified())
        owner->DeleteAt("EMAL");
}

// Runs after the plain fields, so a TYPE written here replaces one stored from the type field. The
// first part concerns the marriage itself, the part behind MoreTab the whole family record.
void TFactPanel::StoreMarriageMarkers()
{
    if (!ForFamily())
        return;
    TMyData *f = m_fact;
    const bool boxesShown = shown(CivilCheckBox, this) || shown(ReliCheckBox, this);
    // The boxes show the stored type in their own words ("civil", "Civil"): only a tick the
    // user changed writes it.
    if (boxesShown && (ChangedSinceShown(CivilCheckBox) || ChangedSinceShown(ReliCheckBox))) {
        // Civil wins if both boxes are ticked, and with neither ticked the type is removed.
        if (CivilCheckBox->isChecked())
            Write(f, "TYPE", QStringLiteral("CIVIL"));
        else if (ReliCheckBox->isChecked())
            Write(f, "TYPE", QStringLiteral("RELI"));
        else
            MarkChanged(f->DeleteAt("TYPE"));
        if (!shown(FaktReli, this))
            MarkChanged(f->DeleteAt("RELI"));
    } else if (!boxesShown && shown(FaktValue, this) && FlagOf(f, TagFlag::MarriageBoxes) &&
               FaktValue->isModified()) {
        Write(f, "TYPE", FaktValue->text());
    }
    if (!PageControl->isTabVisible(PageControl->indexOf(MoreTab)))
        return;
    TMyData *family = f->GetRoot();
    TMyData *marr = family->FindChild("MARR");
    // Compared with what the box showed: a couple without marriage data shows as unmarried, and
    // storing it unchanged writes no marker.
    const bool notMarried = !IsMarriedEx(family, true);
    if (UnmarriedCheckBox->isEnabled() && UnmarriedCheckBox->isChecked() != notMarried) {
        if (UnmarriedCheckBox->isChecked()) {
            // Enabled only while the marriage holds nothing but its "Y": nothing is lost.
            Write(family, "_STAT", QStringLiteral("NOT MARRIED"));
            Write(family, "_MARR", QStringLiteral("N"));
            if (marr)
                marr->SetValue(QString());
        } else {
            // Removing the tick makes the couple married, which needs a MARR line. It is created
            // if absent and gets "Y" only while empty, so a marriage with data keeps its value.
            MarkChanged(family->DeleteAt("_STAT"));
            MarkChanged(family->DeleteAt("_MARR"));
            if (!marr)
                marr = family->AddNodeAtPath("MARR");
            if (marr->IsEmpty())
                marr->SetValue(QStringLiteral("Y"));
        }
        // The direct changes to MARR above are not reported by any result, so the change is marked
        // outright.
        MarkChanged(true);
    }
    const bool sameSex = family->GetValueAt("_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
    if (SameSexCheckBox->isChecked() != sameSex) {
        if (SameSexCheckBox->isChecked())
            Write(family, "_TYPE", QStringLiteral("same-sex"));
        else
            MarkChanged(family->DeleteAt("_TYPE"));
    }
    // Either sign is enough to count as childless. Ticking writes both, but only if the family has
    // no children; removing the tick clears both.
    const bool childless = family->HasChild("_NONE") || family->GetValueAt("NCHI") == u"0";
    if (NoChildrenCheckBox->isEnabled() && NoChildrenCheckBox->isChecked() != childless) {
        if (NoChildrenCheckBox->isChecked() && family->GetFamilyChildCount() < 1) {
            Write(family, "_NONE", QStringLiteral("Y"));
            Write(family, "NCHI", QStringLiteral("0"));
        } else if (!NoChildrenCheckBox->isChecked()) {
            MarkChanged(family->DeleteAt("_NONE"));
            MarkChanged(family->DeleteValueAt("NCHI", QStringLiteral("0")));
        }
    }
}
