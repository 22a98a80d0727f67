// The person editor's media page and the profile picture of its top panel.
#include "editor/CopyDataForm.h"
#include "editor/EingabeForm.h"
#include "editor/EntryCopy.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "editor/PersonMediaPage.h"
#include "localisation/MediaInfo.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

// Builds the media page and wires it to the form; it must run before ShowPersonMedia,
// StorePersonMedia and PicCopyClick, which use PersonMedia unchecked. The callbacks look up the
// current person when they run, so they stay right after the editor has moved on to someone else.
QWidget *TEingabeForm::BuildMediaPage()
{
    PersonMedia = new TPersonMediaPage(this);
    TMediaPage *media = PersonMedia->Media;
    media->MarkChanged = [] {
        if (TPerson *person = CurrentFamily().CurrentPerson)
            person->SetChanged(true);
    };
    connect(media, &TMediaPage::CountChanged, this, [this](int count) { SetPageImage(TSBilder, count > 0); });
    media->SetCopyVisible(true);
    connect(media, &TMediaPage::CopyClicked, this, &TEingabeForm::PicCopyClick);
    connect(PersonMedia, &TPersonMediaPage::PrimaryPictureMayChange, this, [this] {
        // The navigator's cached picture is dropped for the current person before the top panel
        // looks up the primary entry again.
        if (TPerson *person = CurrentFamily().CurrentPerson)
            NaviRenderCache().InvalidateNaviPicture(person);
        ShowPrimaryPicture();
    });
    return PersonMedia;
}

void TEingabeForm::ShowPersonMedia()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    ProfileImage->setCursor(Qt::PointingHandCursor);
    PersonMedia->ShowPerson(person);
    SetPageImage(TSBilder, PersonMedia->Media->Count() > 0);
}

void TEingabeForm::StorePersonMedia()
{
    // The page may still hold another person than the current one; then nothing is stored, and the
    // same goes for a hidden media tab.
    if (PageControlMain->isTabVisible(PageMedia) && PersonMedia->Person() == CurrentFamily().CurrentPerson)
        PersonMedia->Store();
}

// Shows the primary picture, or the placeholder for the person's sex. The early return compares
// the index alone: if two persons both have index 0, the second one's picture appears only with
// force.
void TEingabeForm::ShowPrimaryPicture(bool force)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    const int index = person ? person->GetPrimaryPictureIndex() : -1;
    if (!force && index == m_profileIndex)
        return; // it shows that entry already
    // Noted before the loading, so a file that fails to load counts as shown too and is not tried
    // again until the index changes or force is set.
    m_profileIndex = index;
    QImage picture;
    const QSize size = ProfileImage->size();
    const QString path = index >= 0 ? person->GetMediaFilePath(index) : QString();
    if (!path.isEmpty() && LoadThumbnailCropped(picture, path, size.width(), size.height(), true))
        ProfileImage->setPixmap(QPixmap::fromImage(picture));
    else
        ProfileImage->setPixmap(ProfilePlaceholder(person ? person->GetSex() : 0, size));
}

void TEingabeForm::ProfileImageClick()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!person || !PageControlMain->isTabVisible(PageMedia))
        return;
    PageControlMain->setCurrentIndex(PageMedia);
    // The entry is selected only if the tab switch really took place.
    if (PageControlMain->currentIndex() == PageMedia)
        PersonMedia->Media->SelectEntry(person->GetPrimaryPictureIndex());
}

void TEingabeForm::PicCopyClick()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    TMediaPage *media = PersonMedia->Media;
    TMyData *entry =
        person && media->Record() ? media->Record()->GetMediaEntry(media->CurrentIndex()) : nullptr;
    if (!entry)
        return;
    TCopyDataForm dialog(this);
    dialog.AddFact = [this] { return AddFactForCopy(); };
    if (dialog.ShowMediaTargets(person, nullptr) != QDialog::Accepted)
        return;
    // The title still being typed is stored first, so that the record made from the entry below
    // can carry it.
    media->StoreTitle();
    QString date;
    // The returned entry replaces the pointer; the copying and the removal below must work with
    // this one.
    entry = MakeMediaEntryRecord(entry, &date);
    person->SetChanged(true);
    if (CopyEntryToTargets(dialog, entry, false, date))
        media->RemoveEntry(entry);
    // Read before ShowPerson reloads the list. The clamp keeps the selection in range: with 2
    // entries left, 2 becomes 1, and an empty list gives -1.
    const int shown = media->CurrentIndex();
    PersonMedia->ShowPerson(person);
    media->SelectEntry(qMin(shown, media->Count() - 1));
    if (FactsPanel->Person() == person)
        FactsPanel->RebuildTree();
    // Forced, because after a removal another entry can stand at the same index.
    ShowPrimaryPicture(true);
}
