/*
 * Lets a test answer in advance the dialogs that open while a relative is added, and reduces the
 * resulting family data to text. Arm installs a handler for each dialog the script expects; a
 * handler first records what the dialog offers in TSeen and then gives the scripted answer. After
 * the operation ExpectShown compares the recorded flags with the script, and Families or
 * RecordsText turns the database into a string to compare. SavedAndReadBack produces the same
 * texts for a copy that went through a file, kept apart from the open family.
 */
#include "RelativeScript.h"

#include "EditorTestSupport.h"

#include "editor/ElternForm.h"
#include "editor/KinderForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersonenauswahlForm.h"
#include "fileformats/FileFormats.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/SettingsStore.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QBuffer>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using editortest::WhenShown;

namespace relativetest
{
using editortest::Indi;

const char *DatedMarriage()
{
    // Static, so that the pointer from c_str() stays valid after the return; the text is built
    // once, on the first call. MARR has no value of its own, just a DATE line below it, so
    // Families() shows a bare "MARR" for it.
    static const std::string text = Indi("@I1@", "Hans", "Alt", "M", {"FAMS @F1@"}) +
                                    Indi("@I2@", "Eva", "Dorn", "F", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1 MAY 1950
)";
    return text.c_str();
}

const char *ChildlessCouple()
{
    // Families() gives "HUSB Hans WIFE Anna MARR Y NCHI 0 _NONE Y" for this text.
    static const std::string text = Indi("@I1@", "Anna", "Berg", "F", {"FAMS @F1@"}) +
                                    Indi("@I2@", "Hans", "Alt", "M", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR Y
1 NCHI 0
1 _NONE Y
)";
    return text.c_str();
}

void Arm(const TScript &script, TSeen &seen)
{
    // The handlers copy the script but hold `seen` by reference: they run when a dialog opens,
    // after this function has returned, so the script may be a temporary and `seen` may not.
    if (script.name != NotShown)
        WhenShown<TPersSuche1Form>([script, &seen](TPersSuche1Form *d) {
            // Read before anything is typed; afterwards the fields would hold the script's own
            // names.
            seen.prefillSurname = d->EditNachnamen->text();
            seen.prefillGiven = d->EditVornamen->text();
            seen.sexPreset = d->GeschlechtCB->currentIndex();
            if (script.name == Cancel) {
                d->reject();
                return;
            }
            if (script.surname)
                d->EditNachnamen->setText(*script.surname);
            if (script.given)
                d->EditVornamen->setText(*script.given);
            d->GeschlechtCB->setCurrentIndex(script.sexItem);
            d->OK->click();
        });
    if (script.chooser != NotShown) {
        WhenShown<TPersonenAuswahlForm>([script, &seen](TPersonenAuswahlForm *d) {
            seen.chooser = true;
            for (int i = 0; i < d->PersonenListe->count(); ++i)
                seen.proposals.append(d->PersonenListe->item(i)->text());
            if (script.chooser == Cancel)
                d->ButtonNein->click();
            else if (script.chooser == NewPerson)
                d->NeuePerson->click();
            else {
                // A value other than Cancel and NewPerson is taken as a row number, and that row
                // must exist, as item() returns null outside the list. The check mark makes the
                // choice, not the selected row.
                d->PersonenListe->item(script.chooser)->setCheckState(Qt::Checked);
                d->ButtonOK->click();
            }
        });
    }
    if (script.kinder != NotShown) {
        WhenShown<TKinderForm>([script, &seen](TKinderForm *d) {
            seen.kinder = true;
            // Noted before the unticking below, so the texts describe the dialog as it opened. A
            // row that cannot be changed is marked, as in "Berger, Ida (fixed)".
            for (int i = 0; i < d->Count(); ++i)
                seen.kinderRows.append(d->KinderListe->item(i)->text() +
                                       (d->IsEnabled(i) ? QString() : QStringLiteral(" (fixed)")));
            for (int row : script.untick)
                d->KinderListe->item(row)->setCheckState(Qt::Unchecked);
            if (script.kinder == Cancel)
                d->ButtonNein->click();
            else
                d->ButtonOK->click();
        });
    }
    if (script.eltern != NotShown) {
        WhenShown<TElternForm>([script, &seen](TElternForm *d) {
            seen.eltern = true;
            for (int i = 0; i < d->CBVater->count(); ++i)
                seen.fatherRows.append(d->CBVater->itemText(i));
            for (int i = 0; i < d->CBMutter->count(); ++i)
                seen.motherRows.append(d->CBMutter->itemText(i));
            // The dialog's own choice, taken before the scripted rows replace it.
            seen.fatherPreselected = d->CBVater->currentText();
            seen.motherPreselected = d->CBMutter->currentText();
            if (script.fatherRow >= 0)
                d->CBVater->setCurrentIndex(script.fatherRow);
            if (script.motherRow >= 0)
                d->CBMutter->setCurrentIndex(script.motherRow);
            if (script.eltern == Cancel)
                d->ButtonNein->click();
            else
                d->ButtonOK->click();
        });
    }
}

void ExpectShown(const TScript &script, const TSeen &seen)
{
    // The flags are set inside the handlers, so an armed dialog that never opened fails here with
    // false against true. The new-person dialog has no flag and is not compared.
    EXPECT_EQ(seen.chooser, script.chooser != NotShown) << "person chooser";
    EXPECT_EQ(seen.kinder, script.kinder != NotShown) << "children dialog";
    EXPECT_EQ(seen.eltern, script.eltern != NotShown) << "parents dialog";
}

namespace
{
// A link to a person without a record yields the xref itself, so that it stays visible in the
// text, for example as "@I2@".
QString given(const TAllData &db, const QString &xref)
{
    TPerson *p = db.FindPerson(QByteArrayView(xref.toLatin1()));
    return p ? p->GetGivenNames() : xref;
}
} // namespace

QString Families(const TAllData &db)
{
    QStringList families;
    const TRecordList *list = db.GetRecordList("FAM");
    for (int i = 0; list && i < list->Count(); ++i) {
        const TMyData *family = list->At(i);
        QStringList parts;
        // Children are gathered apart and put last, wherever their CHIL lines stand. The other
        // lines keep the order of the record, so "WIFE Anna HUSB Otto" and "HUSB Otto WIFE Anna"
        // are different results.
        QStringList children;
        for (int c = 0; c < family->GetChildCount(); ++c) {
            const TMyData *line = family->GetChild(c);
            const QByteArray tag = line->GetTag();
            if (tag == "HUSB" || tag == "WIFE")
                parts.append(QString::fromLatin1(tag) + u' ' + given(db, line->GetValue()));
            else if (tag == "CHIL")
                children.append(given(db, line->GetValue()));
            else if (tag == "MARR" || tag == "_STAT" || tag == "_MARR" || tag == "_TYPE" || tag == "NCHI" ||
                     tag == "_NONE")
                parts.append(QString::fromLatin1(tag) +
                             (line->GetValue().isEmpty() ? QString() : u' ' + line->GetValue()));
        }
        if (!children.isEmpty())
            parts.append(QStringLiteral("CHIL ") + children.join(u'+'));
        families.append(parts.join(u' '));
    }
    // Sorting makes the text independent of the order of the FAM records.
    families.sort();
    return families.join(QStringLiteral(" | "));
}

QByteArray RecordsText(const TAllData &db)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    db.WriteGedcomRecords(&buffer, true);
    return buffer.data();
}

TReadBack SavedAndReadBack()
{
    TReadBack result;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.wzh"));
    if (!WriteFamilyFile(CurrentFamily(), path, FileKindOwn)) {
        ADD_FAILURE() << "the family could not be saved";
        return result;
    }
    // Remembered because the flag is switched off for the read and put back below. The early
    // return above comes before the change and so has nothing to restore.
    const bool showInfo = ShowAgain(TShowAgainFlag::Info);
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    TOpenFamily copy;
    std::unique_ptr<TAllData> data;
    {
        // The read below is given just `copy`, yet its records are looked up in this database, so
        // the database has to be built for `copy` first.
        data = std::make_unique<TAllData>(copy);
    }
    if (ReadFamilyFile(copy, path, false) < 0)
        ADD_FAILURE() << "the saved family could not be read";
    else
        result = {Families(*data), {}, RecordsText(*data)};
    const TRecordList *persons = data ? data->GetRecordList("INDI") : nullptr;
    for (int i = 0; persons && i < persons->Count(); ++i)
        if (persons->At(i)->HasChild("CHAN"))
            result.stamped.append(QString::fromLatin1(persons->XrefAt(i)));
    StoreShowAgainAnswer(TShowAgainFlag::Info, showInfo);
    // The result holds its own strings by now, so the copy can go. It is closed while its database
    // still exists, and the database is freed after that.
    CloseFamilyData(copy);
    data.reset();
    return result;
}
} // namespace relativetest
