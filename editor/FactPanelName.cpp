// The name page of the fact panel: the name type decides which fields a name shows and how
// its surname is labelled, the primary-name box makes the shown name the first one, and the
// editor's header follows the primary name (or a user-defined id) while it is typed.
#include "editor/FactPanel.h"

#include "editor/FactTexts.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

void TFactPanel::cbPrimNameClick()
{
    if (cbPrimName->isChecked() && m_fact && m_person && m_fact->GetParent() == m_person->GetIndiNode()) {
        TMyData *first = m_person->FindNode("NAME", 0);
        if (first && first != m_fact && m_fact->SwapPosition(first)) {
            m_person->SetChanged(true);
            NameChange();
            EditGeburtsname->setModified(true); // the store files the person anew by this name
        }
    }
    cbPrimName->setEnabled(!cbPrimName->isChecked());
}

void TFactPanel::NameTypeComboBoxChange()
{
    if (!m_person || ForFamily())
        return;
    // A name of a type (birth, married, aka ...) has no married name, nickname or call name.
    const bool further = NameTypeComboBox->isHidden() || NameTypeComboBox->currentText().isEmpty();
    m_nameFormLeft->setRowVisible(EditMARNM, further);
    m_nameFormLeft->setRowVisible(EditRufname, further);
    m_nameForm->setRowVisible(EditNICK, further);
    UpdateSurnameLabel();
}

void TFactPanel::UpdateSurnameLabel()
{
    const QByteArray word = NameTypeComboBox->isHidden()
                                ? QByteArray()
                                : NameTypeFromDisplayText(NameTypeComboBox->currentText());
    const bool birth =
        word.compare("birth", Qt::CaseInsensitive) == 0 || (word.isEmpty() && cbPrimName->isHidden());
    LabelGN->setVisible(birth);
    LabelFN->setVisible(!birth);
}

void TFactPanel::NameChange()
{
    if (m_filling || !m_person || ForFamily() || !isVisible() || PageControl->currentWidget() != NameTab ||
        !cbPrimName->isChecked())
        return;
    const TTypedName typed{EditNPFX->text(),        EditVornamen->text(), EditNICK->text(), EditSPFX->text(),
                           EditGeburtsname->text(), EditNSFX->text(),     EditMARNM->text()};
    emit HeaderNameTyped(TypedFullName(typed, m_person));
}

void TFactPanel::FaktValueChange()
{
    if (m_filling || !m_person || ForFamily() || !m_fact || m_fact->GetTag() != "REFN" ||
        Settings().Textbausteine.NoAfterName != 2)
        return;
    emit HeaderNameTyped(NameWithTypedId(m_person, FaktValue->text()));
}

void TFactPanel::ConnectNamePage()
{
    connect(cbPrimName, &QCheckBox::clicked, this, &TFactPanel::cbPrimNameClick);
    connect(NameTypeComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            NameTypeComboBoxChange();
    });
    for (QLineEdit *edit : {static_cast<QLineEdit *>(EditGeburtsname), EditVornamen, EditNPFX, EditSPFX,
                            EditRufname, EditNICK, EditNSFX, static_cast<QLineEdit *>(EditMARNM)})
        connect(edit, &QLineEdit::textEdited, this, &TFactPanel::NameChange);
    connect(FaktValue, &QLineEdit::textEdited, this, &TFactPanel::FaktValueChange);
}
