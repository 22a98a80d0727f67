// The markers on the fact panel's tabs: each sub-page, and each tab of the shown citation,
// shows whether it holds data, as filled in for the shown fact and as the user types.
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"

#include "foundation/ui/LookupEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

namespace
{
// Puts an icon on the tabs whose controls hold data and clears it on the others. UpdateTabMarkers
// works out all tabs at once and reads the controls rather than the fact's nodes, so typing counts
// before it is stored. ConnectTabMarkers makes it run on changes, except while m_filling is set;
// code that fills the panel under that flag must call UpdateTabMarkers itself at the end.
bool anyText(std::initializer_list<const QLineEdit *> edits)
{
    // Null edits are skipped, so callers may list controls the panel was built without. A single
    // space already counts as text.
    for (const QLineEdit *e : edits)
        if (e && !e->text().isEmpty())
            return true;
    return false;
}

bool hasText(const QPlainTextEdit *memo)
{
    return memo && !memo->toPlainText().isEmpty();
}
} // namespace

void SetTabFilled(QTabWidget *control, QWidget *tab, bool filled)
{
    // A missing tab, or one that is not in this control, gives -1 and is left alone.
    const int index = tab ? control->indexOf(tab) : -1;
    if (index >= 0)
        control->setTabIcon(index, filled ? control->style()->standardIcon(QStyle::SP_FileIcon) : QIcon());
}

void TFactPanel::UpdateTabMarkers()
{
    // Most controls below are used without a null test, so nothing may be read before they exist.
    if (!PrivacyCheckBox)
        return; // still being built
    if (NameTab)
        SetTabFilled(PageControl, NameTab,
                     anyText({EditGeburtsname, EditVornamen, EditMARNM, EditNICK, EditRufname, EditNPFX,
                              EditNSFX, EditSPFX}));
    // The buttons are read only when their tab exists.
    if (SexTab)
        SetTabFilled(PageControl, SexTab,
                     MaleButton->isChecked() || FemaleButton->isChecked() || UnknownButton->isChecked());
    if (AssoTab)
        SetTabFilled(PageControl, AssoTab, anyText({FactAssoPersonEdit}));
    SetTabFilled(PageControl, FactTab, anyText({FaktDate, FaktPlace, FaktValue, FaktType}));
    SetTabFilled(PageControl, AddressTab,
                 hasText(StrassenMemo) ||
                     anyText({AddrPlaceEdit, AddrZipEdit, AddrStateEdit, AddrCountryEdit}));
    SetTabFilled(PageControl, ContactTab, anyText({TelefonEdit, FaxEdit, EmailEdit, WebsiteEdit}));
    // Both tests count: a single note is shown in the memo without a list entry, while an empty
    // note just added has an entry but no text.
    SetTabFilled(PageControl, NotesTab, hasText(FactNoteMemo) || FactNoteList->count() > 0);
    SetTabFilled(PageControl, PicTab, FactMedia->Count() > 0);
    SetTabFilled(PageControl, PrivacyTab,
                 PrivacyCheckBox->isChecked() ||
                     (PrivacyPersonCheckBox && PrivacyPersonCheckBox->isChecked()));
    // The citation's tabs, and the sources tab when the fact has any citation or one is typed.
    const bool text = hasText(FactSourceMemo);
    // ShowCitation fills this title for linked citations alone, so the text and source markers
    // tell the two kinds apart.
    const bool source = anyText({QuelleTitelEdit});
    const bool quote = hasText(FactSourceCitationMemo);
    const bool note = hasText(FactSourceNoteMemo);
    const bool media = FactSourceMedia->Count() > 0;
    // Entry 0 stands for no quality given.
    const bool quality = FactSourceQualityComboBox->currentIndex() > 0;
    SetTabFilled(FactSourcePageControl, SourcesTextTab, text);
    SetTabFilled(FactSourcePageControl, SourcesSourceTab, source);
    SetTabFilled(FactSourcePageControl, SourcesCitationTab, quote);
    SetTabFilled(FactSourcePageControl, SourcesNoteTab, note);
    SetTabFilled(FactSourcePageControl, SourcesPicsTab, media);
    SetTabFilled(FactSourcePageControl, SourcesQualityTab, quality);
    // The list covers citations other than the one shown; the flags cover one being typed that has
    // no entry yet.
    SetTabFilled(PageControl, SourcesTab,
                 FactSourceList->count() > 0 || text || source || quote || note || media || quality);
}

void TFactPanel::ConnectTabMarkers()
{
    // Filling the panel changes many fields in a row; without the flag, all markers would be
    // worked out again for each of them.
    auto follow = [this] {
        if (!m_filling)
            UpdateTabMarkers();
    };
    QLineEdit *edits[] = {
        EditGeburtsname, EditVornamen,  EditMARNM,          EditNICK,       EditRufname,     EditNPFX,
        EditNSFX,        EditSPFX,      FactAssoPersonEdit, FaktDate,       FaktPlace,       FaktValue,
        FaktType,        AddrPlaceEdit, AddrZipEdit,        AddrStateEdit,  AddrCountryEdit, TelefonEdit,
        FaxEdit,         EmailEdit,     WebsiteEdit,        QuelleTitelEdit};
    for (QLineEdit *e : edits)
        if (e)
            connect(e, &QLineEdit::textChanged, this, follow);
    // The memos, the quality box and the media pages are connected without a null test, so they
    // must be built before this is called.
    for (QPlainTextEdit *m :
         {StrassenMemo, FactNoteMemo, FactSourceMemo, FactSourceCitationMemo, FactSourceNoteMemo})
        connect(m, &QPlainTextEdit::textChanged, this, follow);
    for (QCheckBox *b : {PrivacyCheckBox, PrivacyPersonCheckBox})
        if (b)
            connect(b, &QCheckBox::toggled, this, follow);
    for (QRadioButton *b : {MaleButton, FemaleButton, UnknownButton})
        if (b)
            connect(b, &QRadioButton::toggled, this, follow);
    connect(FactSourceQualityComboBox, &QComboBox::currentIndexChanged, this, follow);
    for (TMediaPage *media : {FactMedia, FactSourceMedia})
        connect(media, &TMediaPage::CountChanged, this, follow);
}
