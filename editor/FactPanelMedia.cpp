// The media of the shown fact and of its shown citation (family mode: of the family record or
// the family fact): two media lists on the fact's "Medien" page and the citation's "Medien" tab.
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "foundation/CommonHelpers.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "mainwindow/InputForm.h"
#include "model/MyData.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds two media lists, one for the fact and one for its shown citation, and lets the second
// create what it needs. When media is added there, EnsureCitation supplies the node to hang it on,
// making a citation if none is shown, and AskSourceName asks for a name if that citation has no
// text yet. The tab control of the citation must exist before the pages are built.
void TFactPanel::BuildMediaPages()
{
    QWidget *page = AddPage(PicTab, "PicTabSheet", QStringLiteral("Medien"));
    auto *column = new QVBoxLayout(page);
    FactMedia = new TMediaPage(page, ForFamily() ? QStringLiteral("Spouse") : QStringLiteral("Fact"));
    FactMedia->SetCategoryBoxVisible(true);
    FactMedia->SetCopyVisible(true);
    connect(FactMedia, &TMediaPage::CopyClicked, this, &TFactPanel::FactPicCopyClick);
    column->addWidget(FactMedia);

    SourcesPicsTab = new QWidget(FactSourcePageControl);
    SourcesPicsTab->setObjectName(ControlName("FactSourcesPicsTabSheet"));
    FactSourcePageControl->addTab(SourcesPicsTab, QStringLiteral("Medien"));
    auto *sourceColumn = new QVBoxLayout(SourcesPicsTab);
    FactSourceMedia = new TMediaPage(SourcesPicsTab, ForFamily() ? QStringLiteral("SpouseSource")
                                                                 : QStringLiteral("FactSource"));
    FactSourceMedia->SetCategoryBoxVisible(true);
    sourceColumn->addWidget(FactSourceMedia);
    // Asked for at the time of use, because the shown citation changes and may not exist yet.
    FactSourceMedia->EnsureRecord = [this] { return EnsureCitation(); };
    FactSourceMedia->LinkAdded = [this](TMyData *citation, int n, const QString &) {
        return AskSourceName(citation, n);
    };
    for (TMediaPage *media : {FactMedia, FactSourceMedia}) {
        media->MarkChanged = [this] { MarkChanged(true); };
    }
}

void TFactPanel::ShowMedia(TMyData *n)
{
    const bool shown = FlagOf(n, TagFlag::MediaPage);
    FactMedia->ShowRecord(shown ? n : nullptr);
    // Only the family record's own media carry a date in the list.
    FactMedia->SetDateVisible(ForFamily() && shown && !n->GetParent());
}

TMyData *TFactPanel::EnsureCitation()
{
    if (!m_fact)
        return nullptr;
    if (TMyData *shown = m_citation)
        return shown;
    // Typed text must become a citation first; adding one at once would leave the media and the
    // text apart.
    StoreCitation();
    if (m_citation)
        return m_citation; // the store made the citation from typed text
    m_citation = m_fact->AddNodeAtPath("SOUR");
    auto *item = new QListWidgetItem(TextOrEllipsis(m_citation->GetNoteOrSourceText()), FactSourceList);
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(m_citation)));
    // Ties the controls to the new entry, so the next StoreCitation writes to it instead of
    // creating another. ShowCitation is not called, and the fields stay as they are.
    m_sourceShown = FactSourceList->count() - 1;
    FactSourceList->setCurrentRow(m_sourceShown);
    UpdateListButtons();
    return m_citation;
}

bool TFactPanel::AskSourceName(TMyData *citation, int n)
{
    // ShowCitation hides the text tab for a linked citation, which has its title from the record
    // and needs no name.
    const bool textShown =
        FactSourcePageControl->isTabVisible(FactSourcePageControl->indexOf(SourcesTextTab));
    if (!FactSourceMemo->toPlainText().isEmpty() || !textShown)
        return true;
    TInputForm input(window());
    input.setWindowTitle(GetLangText("SourceName"));
    input._Text->setText(citation->GetMediaTitleAt(n));
    input.KeepText = true;
    if (input.exec() != QDialog::Accepted)
        return false;
    FactSourceMemo->setPlainText(input._Text->text());
    // setPlainText clears the modified flag, so it is set by hand to make the name count as typed.
    FactSourceMemo->document()->setModified(true);
    return true;
}
