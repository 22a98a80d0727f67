// The fact-type dialog and the dialog of a user-defined fact type.
#include "editor/FactSelectForm.h"

#include "foundation/TextFormat.h"

#include "editor/FormInstance.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/Person.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace
{
// The holder is a function-local static, built on the first call, so the free functions below
// share one and the same dialog instance.
TFormInstance<TFactSelectForm> &factSelectFormInstance()
{
    static TFormInstance<TFactSelectForm> form;
    return form;
}

// Cuts at the first dot only: "EVEN.Konfirmation" gives "Konfirmation", "EVEN.a.b" gives "a.b",
// and a tag without a dot such as "BIRT" gives an empty type.
QByteArray typeOf(const QByteArray &tag)
{
    const int dot = tag.indexOf('.');
    return dot < 0 ? QByteArray() : tag.mid(dot + 1);
}

// The language the catalogue reads definitions for.
int catalogueLangId()
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    // Without a catalogue there is no load language to match, so the current one stands in; new
    // definitions are otherwise written in the language the catalogue was read for.
    return info ? info->Sources().LangId : CurrentLangId();
}

// The dot belongs to the test: the bare tags "EVEN" and "FACT" are not user kinds, only those
// followed by a type name.
bool isUserKind(const QByteArray &tag)
{
    return tag.startsWith("EVEN.") || tag.startsWith("FACT.");
}

} // namespace

TFactSelectForm &FactSelectForm()
{
    return factSelectFormInstance().Get();
}

TFactSelectForm *FactSelectFormIfMade()
{
    return factSelectFormInstance().IfMade();
}

void ReleaseFactSelectForm()
{
    factSelectFormInstance().Release();
}

// ---- TNewFactForm ----------------------------------------------------------------------------

TNewFactForm::TNewFactForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("NewFactForm"));
    setWindowTitle(QStringLiteral("Ereignisdetails"));
    SetHelpContext(617);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    _Name = new QLineEdit(this);
    _Name->setObjectName(QStringLiteral("_Name"));
    auto *nameLabel = new QLabel(QStringLiteral("Name:"), this);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    form->addRow(nameLabel, _Name);
    _Description = new QPlainTextEdit(this);
    _Description->setObjectName(QStringLiteral("_Description"));
    // Tab moves on to the next control instead of entering a tab character into the description.
    _Description->setTabChangesFocus(true);
    auto *descLabel = new QLabel(QStringLiteral("Beschreibung:"), this);
    descLabel->setObjectName(QStringLiteral("DescriptionLabel"));
    form->addRow(descLabel, _Description);
    layout->addLayout(form);
    auto *group = new QGroupBox(QStringLiteral("Art"), this);
    group->setObjectName(QStringLiteral("TypeGroupBox"));
    auto *kinds = new QVBoxLayout(group);
    EventButton = new QRadioButton(QStringLiteral("Ereignis (mit Ort und Datum)"), group);
    EventButton->setObjectName(QStringLiteral("EventButton"));
    FactButton = new QRadioButton(QStringLiteral("Fakt (ohne Ort und Datum)"), group);
    FactButton->setObjectName(QStringLiteral("FactButton"));
    // One of the two kinds has to be set from the start, because SaveDefinition reads only
    // FactButton and takes everything else as an event.
    EventButton->setChecked(true);
    kinds->addWidget(EventButton);
    kinds->addWidget(FactButton);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonNein = new QPushButton(QStringLiteral("&Abbrechen"), this);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonNein);
    layout->addLayout(buttons);
    // OK goes through the checks of ButtonOKClick and not straight to accept(), so an accepted
    // dialog has both a name and a description.
    connect(ButtonOK, &QPushButton::clicked, this, &TNewFactForm::ButtonOKClick);
    connect(ButtonNein, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 320);
    PrepareForm(this);
}

void TNewFactForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    _Name->setFocus();
    // Puts the cursor behind a name filled in for editing without selecting it, so the first key
    // typed does not replace it.
    _Name->end(false);
}

// Closes the dialog only when both fields hold more than blanks. Otherwise it stays open with the
// focus on the first field that is missing, and the text typed so far is kept.
void TNewFactForm::ButtonOKClick()
{
    if (_Name->text().trimmed().isEmpty()) {
        ShowAppMessageBox(GetLangText("EnterFactName"), MB_ICONEXCLAMATION);
        _Name->setFocus();
        return;
    }
    if (_Description->toPlainText().trimmed().isEmpty()) {
        ShowAppMessageBox(GetLangText("EnterFactDesc"), MB_ICONEXCLAMATION);
        _Description->setFocus();
        return;
    }
    accept();
}

// The folder comes from the loaded catalogue, so the file lands where its person definitions are
// read from; the fixed user data folder serves only when there is no catalogue.
QByteArray TNewFactForm::SaveIndiDefinition()
{
    return SaveDefinition(GetGedcomTagInfo() ? GetGedcomTagInfo()->Sources().PersonFolder
                                             : GetUserDataFilePath(QStringLiteral("EVEN_INDI")));
}

// The family counterpart of SaveIndiDefinition. The two folders keep person and family types
// apart, so the caller has to pick the method that fits its mode.
QByteArray TNewFactForm::SaveFamDefinition()
{
    return SaveDefinition(GetGedcomTagInfo() ? GetGedcomTagInfo()->Sources().FamilyFolder
                                             : GetUserDataFilePath(QStringLiteral("EVEN_FAM")));
}

// DefinitionFile decides what happens. When it is empty, a new file is made in the folder and its
// path is kept there for the caller to load; when it is set, that file is rewritten and the folder
// is not used. An empty result means that nothing was written successfully.
QByteArray TNewFactForm::SaveDefinition(const QString &folder)
{
    const QString name = StoredEventTypeName(_Name->text());
    const bool fact = FactButton->isChecked();
    if (DefinitionFile.isEmpty()) {
        DefinitionFile =
            WriteEventDefinitionFile(folder, name, _Description->toPlainText(), fact, catalogueLangId());
        if (DefinitionFile.isEmpty())
            return QByteArray();
    } else if (!WriteEventDefinition(DefinitionFile, name, _Description->toPlainText(), fact,
                                     catalogueLangId())) {
        return QByteArray();
    }
    // The result is the tag the catalogue knows the type by: the name "Konfirmation" with the
    // event button set gives "EVEN.Konfirmation". isUserKind and typeOf rely on this form of a
    // four-letter tag, a dot and the name.
    return QByteArray(fact ? "FACT." : "EVEN.") + WideToAnsiOrUtf8(name);
}

// ---- TFactSelectForm ---------------------------------------------------------------------------

TFactSelectForm::TFactSelectForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("FactSelectForm"));
    setWindowTitle(QStringLiteral("Ereignis/Fakt hinzufügen"));
    SetHelpContext(616);
    auto *layout = new QVBoxLayout(this);
    FaktPageControl = new QTabWidget(this);
    FaktPageControl->setObjectName(QStringLiteral("FaktPageControl"));
    // Builds the list of either page with the same columns and connections, so SelectionChanged
    // and the double click serve both pages and find out through ActiveList which one is meant.
    auto makeList = [this](const char *name, QWidget *page) {
        auto *list = new QTreeWidget(page);
        list->setObjectName(QString::fromLatin1(name));
        list->setColumnCount(3);
        list->setHeaderLabels({QStringLiteral("Ereignis/Fakt"), QStringLiteral("#"), QStringLiteral("★")});
        list->headerItem()->setToolTip(1, QStringLiteral("wie oft verwendet"));
        list->headerItem()->setToolTip(2, QStringLiteral("Favorit"));
        list->setRootIsDecorated(false);
        list->setAlternatingRowColors(true);
        // The last column would otherwise take the spare width; it is meant for the name column,
        // while the count and the star keep their small fixed widths.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->setColumnWidth(1, 28);
        list->setColumnWidth(2, 18);
        connect(list, &QTreeWidget::currentItemChanged, this, &TFactSelectForm::SelectionChanged);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
            // A double click counts as OK only while OK itself is enabled, that is, while a row is
            // selected.
            if (ButtonOK->isEnabled())
                accept();
        });
        return list;
    };
    AlleTabSheet = new QWidget(FaktPageControl);
    AlleTabSheet->setObjectName(QStringLiteral("AlleTabSheet"));
    auto *all = new QVBoxLayout(AlleTabSheet);
    FactListTree = makeList("FactListTree", AlleTabSheet);
    all->addWidget(FactListTree);
    FaktPageControl->addTab(AlleTabSheet, QStringLiteral("Alle"));
    FavoritenTabSheet = new QWidget(FaktPageControl);
    FavoritenTabSheet->setObjectName(QStringLiteral("FavoritenTabSheet"));
    auto *fav = new QHBoxLayout(FavoritenTabSheet);
    FavoritListTree = makeList("FavoritListTree", FavoritenTabSheet);
    fav->addWidget(FavoritListTree, 1);
    auto *moves = new QVBoxLayout;
    FavFaktUp = new QToolButton(FavoritenTabSheet);
    FavFaktUp->setObjectName(QStringLiteral("FavFaktUp"));
    FavFaktUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    FavFaktUp->setToolTip(QStringLiteral("markiertes Ereignis/Fakt hoch"));
    FavFaktDown = new QToolButton(FavoritenTabSheet);
    FavFaktDown->setObjectName(QStringLiteral("FavFaktDown"));
    FavFaktDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    FavFaktDown->setToolTip(QStringLiteral("markiertes Ereignis/Fakt runter"));
    moves->addWidget(FavFaktUp);
    moves->addWidget(FavFaktDown);
    moves->addStretch(1);
    fav->addLayout(moves);
    FaktPageControl->addTab(FavoritenTabSheet, QStringLiteral("Favoriten"));
    layout->addWidget(FaktPageControl, 1);

    auto *hint = new QGroupBox(QStringLiteral("Beschreibung"), this);
    hint->setObjectName(QStringLiteral("HintGroupBox"));
    auto *hintLayout = new QVBoxLayout(hint);
    HintMemo = new QPlainTextEdit(hint);
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    HintMemo->setReadOnly(true);
    HintMemo->setMaximumHeight(80);
    hintLayout->addWidget(HintMemo);
    auto *hintRow = new QHBoxLayout;
    FavoritCheckBox = new QCheckBox(QStringLiteral("zu den Favoriten hinzufügen"), hint);
    FavoritCheckBox->setObjectName(QStringLiteral("FavoritCheckBox"));
    EditButton = new QPushButton(QStringLiteral("markiertes Ereignis/Fakt editieren"), hint);
    EditButton->setObjectName(QStringLiteral("EditButton"));
    hintRow->addWidget(FavoritCheckBox, 1);
    hintRow->addWidget(EditButton);
    hintLayout->addLayout(hintRow);
    layout->addWidget(hint);

    auto *buttons = new QHBoxLayout;
    EVENButton = new QPushButton(QStringLiteral("Eigenes Ereignis/Fakt erstellen..."), this);
    EVENButton->setObjectName(QStringLiteral("EVENButton"));
    DeleteButton = new QPushButton(QStringLiteral("markiertes Ereignis/Fakt löschen"), this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonNein = new QPushButton(QStringLiteral("&Abbrechen"), this);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    buttons->addWidget(EVENButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonNein);
    layout->addLayout(buttons);

    // A child of this dialog and deleted with it. The same form serves both creating and editing,
    // so each use has to set its fields and DefinitionFile first.
    NewFactForm = new TNewFactForm(this);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonNein, &QPushButton::clicked, this, &QDialog::reject);
    // Uses clicked and not a state signal: clicked comes from the user alone, so setting the tick
    // in SelectionChanged does not change the favourites.
    connect(FavoritCheckBox, &QCheckBox::clicked, this, &TFactSelectForm::FavoritCheckBoxClick);
    connect(FavFaktUp, &QToolButton::clicked, this, [this] { MoveFavourite(-1); });
    connect(FavFaktDown, &QToolButton::clicked, this, [this] { MoveFavourite(1); });
    connect(EVENButton, &QPushButton::clicked, this, &TFactSelectForm::EVENButtonClick);
    connect(EditButton, &QPushButton::clicked, this, &TFactSelectForm::EditButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TFactSelectForm::DeleteButtonClick);
    // Each page has its own current row, so a page change has to work out the selection anew. The
    // connection is made after the pages were added, because the first addTab already reports a
    // page change, at a time when these buttons do not exist yet.
    connect(FaktPageControl, &QTabWidget::currentChanged, this, [this] {
        EVENButton->setVisible(FaktPageControl->currentWidget() == AlleTabSheet);
        SelectionChanged();
    });
    resize(480, 560);
    PrepareForm(this);
}

// This and the three methods below pick the person or the family list of the shared catalogue by
// ForPerson. They return references into the catalogue, so changes made through them take effect
// there at once. The catalogue must exist, and ForPerson must be set before the first call.
TTagStringList &TFactSelectForm::Tags() const
{
    TGedcomTagInfo *info = GetGedcomTagInfo();
    return ForPerson ? info->IndiTags : info->FamTags;
}

TTagStringList &TFactSelectForm::Texts() const
{
    TGedcomTagInfo *info = GetGedcomTagInfo();
    return ForPerson ? info->IndiEventTexts : info->FamEventTexts;
}

TTagStringList &TFactSelectForm::Files() const
{
    TGedcomTagInfo *info = GetGedcomTagInfo();
    return ForPerson ? info->IndiEventFiles : info->FamEventFiles;
}

TTagStringList &TFactSelectForm::Favourites() const
{
    TGedcomTagInfo *info = GetGedcomTagInfo();
    return ForPerson ? info->IndiFavTags : info->FamFavTags;
}

// A type with a loaded definition shows the name from it, or the part after the dot if that name
// is empty. Other tags take their text from the language file. An empty result means there is no
// name to show, and Listable then leaves the tag out.
QString TFactSelectForm::DisplayName(const QByteArray &tag) const
{
    QString name, description;
    if (GetGedcomTagInfo()->GetEventTypeTexts(tag, ForPerson, name, description))
        return !name.isEmpty() ? name : AnsiOrUtf8ToWide(typeOf(tag));
    return LookupLangText(tag, false);
}

// Decides which tags get a row. Both fill methods and done() have to use this same test, because
// done() matches the rows of the favourites page to the stored favourites by it.
bool TFactSelectForm::Listable(const QByteArray &tag) const
{
    if (tag == "EVEN" || tag == "FACT" || tag == "ADDR" || tag == "SEX")
        return false;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    const bool event =
        ForPerson ? info->GetIndiTagFlag(tag, TagFlag::Event) : info->GetFamTagFlag(tag, TagFlag::Event);
    return event && !DisplayName(tag).isEmpty();
}

// Counts how often the person's record or the family already has this kind. Without an owner the
// count stays 0 and the cell blank; one use shows "X", three show "3".
QString TFactSelectForm::UseCount(const QByteArray &tag) const
{
    int count = 0;
    const TMyData *owner = ForPerson ? (FactPerson ? FactPerson->GetIndiNode() : nullptr) : FactFamily;
    if (owner) {
        // Facts of user kinds share the tag EVEN or FACT in the record and differ only in their
        // type, so "EVEN.Konfirmation" is counted as tag "EVEN" with type "Konfirmation".
        if (isUserKind(tag))
            count = CountChildrenWithTagAndType(owner, tag.left(4), AnsiOrUtf8ToWide(typeOf(tag)));
        else
            count = CountChildrenWithTag(owner, tag);
    }
    return count == 0 ? QString() : count == 1 ? QStringLiteral("X") : QString::number(count);
}

// Reads the tag that AddRow stored with the row. No item gives an empty tag, which the button
// handlers take as nothing selected.
QByteArray TFactSelectForm::RowTag(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, Qt::UserRole).toByteArray() : QByteArray();
}

QTreeWidget *TFactSelectForm::ActiveList() const
{
    return FaktPageControl->currentWidget() == FavoritenTabSheet ? FavoritListTree : FactListTree;
}

// Appends the row at the end of the list, so the order of the calls is the order shown.
void TFactSelectForm::AddRow(QTreeWidget *list, const QByteArray &tag)
{
    auto *item = new QTreeWidgetItem(list);
    item->setText(0, DisplayName(tag));
    item->setText(1, UseCount(tag));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setText(2, Favourites().IndexOf(tag) >= 0 ? QStringLiteral("★") : QString());
    // The tag travels with the row because the shown name cannot identify it: two kinds may have
    // the same name.
    item->setData(0, Qt::UserRole, tag);
}

// The mode and the owner are set before the lists are filled, since the catalogue lists are chosen
// by ForPerson and the use counts are read from the owner. Call this or SetupForFamily before
// showing the dialog.
void TFactSelectForm::SetupForPerson(TPerson *person)
{
    ForPerson = true;
    FactPerson = person;
    FactFamily = nullptr;
    FillFactList();
    FillFavoriteList();
}

void TFactSelectForm::SetupForFamily(TPerson *person, int familyIndex)
{
    ForPerson = false;
    FactPerson = person;
    // FactFamily stays null without a person; the lists are then filled all the same, only with
    // blank counts.
    FactFamily = person ? person->GetFamily(familyIndex) : nullptr;
    FillFactList();
    FillFavoriteList();
}

void TFactSelectForm::FillFactList()
{
    // The headings are set again with every fill, so they replace the fixed texts of the
    // constructor by those of the current language.
    for (QTreeWidget *list : {FactListTree, FavoritListTree}) {
        list->headerItem()->setText(0, GetLangText("FactTreeEvent"));
        list->headerItem()->setToolTip(1, GetLangText("FactTreeUseCount"));
        list->headerItem()->setToolTip(2, GetLangText("FactTreeFavourite"));
    }
    FactListTree->clear();
    // By the shown name in the order of the language, the tag telling equal names apart.
    std::vector<std::pair<QString, QByteArray>> sorted;
    const TTagStringList &tags = Tags();
    for (int i = 0; i < tags.Count(); ++i) {
        const QByteArray tag = tags.NameAt(i);
        // The sort key is the name with the tag in brackets, such as "Konfirmation
        // [EVEN.Konfirmation]"; the row itself shows only the name.
        if (Listable(tag))
            sorted.emplace_back(DisplayName(tag) + QStringLiteral(" [") + AnsiOrUtf8ToWide(tag) + u']', tag);
    }
    // When the user's language order finds two keys equal, the bytes of the tags decide, so the
    // order does not depend on the sort algorithm.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        const int order = CompareForUser(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (const auto &entry : sorted)
        AddRow(FactListTree, entry.second);
}

// Keeps the stored order of the favourites instead of sorting them. Tags that cannot be listed are
// skipped, so a row number here is not always the index in Favourites().
void TFactSelectForm::FillFavoriteList()
{
    FavoritListTree->clear();
    const TTagStringList &favourites = Favourites();
    for (int i = 0; i < favourites.Count(); ++i)
        if (Listable(favourites.At(i)))
            AddRow(FavoritListTree, favourites.At(i));
}

// Brings SelectedTag, the description, the tick and the buttons in line with the current row of
// the active page. It can be called at any time, also with no row selected, and the handlers that
// change a list by hand call it for that reason.
void TFactSelectForm::SelectionChanged()
{
    QTreeWidget *list = ActiveList();
    QTreeWidgetItem *item = list->currentItem();
    const bool onFavourites = list == FavoritListTree;
    SelectedTag = RowTag(item);
    // Only types with their own definition texts can be edited or deleted; built-in kinds hide
    // both buttons.
    const bool user = item && Texts().IndexOfName(SelectedTag) >= 0;
    if (!item) {
        HintMemo->clear();
    } else if (user) {
        QString name, description;
        GetGedcomTagInfo()->GetEventTypeTexts(SelectedTag, ForPerson, name, description);
        HintMemo->setPlainText(description);
    } else {
        // The description of a built-in kind is a language text under the tag with ".Hint" added,
        // for example "BIRT.Hint".
        HintMemo->setPlainText(LookupLangText(SelectedTag + ".Hint", false));
    }
    EditButton->setVisible(user);
    DeleteButton->setVisible(user);
    ButtonOK->setEnabled(item);
    // Holds back the signals of the check box while its state is set from the selection and not by
    // the user.
    QSignalBlocker block(FavoritCheckBox);
    FavoritCheckBox->setChecked(item && (onFavourites || Favourites().IndexOf(SelectedTag) >= 0));
    FavoritCheckBox->setEnabled(item);
    const int row = item ? list->indexOfTopLevelItem(item) : -1;
    // With three favourites, row 0 can only go down, row 2 only up, and row 1 both ways. On the
    // page of all kinds both arrows are off, since its order is given by the sort.
    FavFaktUp->setEnabled(onFavourites && row > 0);
    FavFaktDown->setEnabled(onFavourites && row >= 0 && row < list->topLevelItemCount() - 1);
}

void TFactSelectForm::FavoritCheckBoxClick(bool checked)
{
    const QByteArray tag = SelectedTag;
    if (tag.isEmpty())
        return;
    TTagStringList &favourites = Favourites();
    const int at = favourites.IndexOf(tag);
    // A favourite is added only from the page of all kinds, and only if it is not in the list yet.
    // A click on the favourites page can only remove, because every row there is ticked already.
    if (ActiveList() == FactListTree && checked) {
        if (at < 0)
            favourites.Add(tag);
    } else if (at >= 0) {
        favourites.Delete(at);
    }
    // The stars are changed in the existing rows instead of filling the list anew, so the selected
    // row on this page survives.
    for (int i = 0; i < FactListTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = FactListTree->topLevelItem(i);
        item->setText(2, favourites.IndexOf(RowTag(item)) >= 0 ? QStringLiteral("★") : QString());
    }
    FillFavoriteList();
    // The favourites page has just been filled again and has no current row. If it is the active
    // page, this call clears the description and disables OK.
    SelectionChanged();
}

// Moves only the row on the page; the stored favourites take over the new order in done().
void TFactSelectForm::MoveFavourite(int step)
{
    QTreeWidgetItem *item = FavoritListTree->currentItem();
    const int row = item ? FavoritListTree->indexOfTopLevelItem(item) : -1;
    const int other = row + step;
    if (row < 0 || other < 0 || other >= FavoritListTree->topLevelItemCount())
        return;
    // The row is taken out before it goes in again, so the target index counts without it. Moving
    // row 1 down: the old row 2 slips to 1, and inserting at 2 puts the moved row right behind it.
    FavoritListTree->takeTopLevelItem(row);
    FavoritListTree->insertTopLevelItem(other, item);
    // Taking the row out ends its being the current one; it is selected again so that repeated
    // clicks keep moving the same favourite.
    FavoritListTree->setCurrentItem(item);
    SelectionChanged();
}

// Searches only the page that is showing, so callers switch the page first. If the tag has no row
// there, selection and focus stay as they are.
void TFactSelectForm::SelectTag(const QByteArray &tag)
{
    QTreeWidget *list = ActiveList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (RowTag(list->topLevelItem(i)) == tag) {
            list->setCurrentItem(list->topLevelItem(i));
            list->setFocus();
            return;
        }
    }
}

// The dialog object is kept between uses, so each showing starts without a selection and with OK
// disabled. A row selected before the dialog is shown is lost here.
void TFactSelectForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    SelectedTag.clear();
    FactListTree->setCurrentItem(nullptr);
    FavoritListTree->setCurrentItem(nullptr);
    FactListTree->clearSelection();
    FavoritListTree->clearSelection();
    // Called directly because a list without a current row reports no change when its current item
    // is set to null.
    SelectionChanged();
    EVENButton->setVisible(FaktPageControl->currentWidget() == AlleTabSheet);
    ActiveList()->setFocus();
}

void TFactSelectForm::done(int result)
{
    // The favourites take the order of the favourites page, whatever the answer; a favourite the
    // page does not show (a user type of another language, whose definition is not loaded now)
    // stays where it was.
    TTagStringList &favourites = Favourites();
    QByteArrayList order;
    int shown = 0;
    const int rows = FavoritListTree->topLevelItemCount();
    // Walks the stored favourites and the page rows side by side. Stored A, X, B with X not
    // listable and the page showing B, A: the place of A takes B, X stays in the middle, the place
    // of B takes A, and the result is B, X, A.
    for (int i = 0; i < favourites.Count(); ++i) {
        if (!Listable(favourites.At(i)))
            order << favourites.At(i);
        else if (shown < rows)
            order << RowTag(FavoritListTree->topLevelItem(shown++));
    }
    // Rows for which the stored list had no listable place left go to the end, so no row of the
    // page gets lost.
    while (shown < rows)
        order << RowTag(FavoritListTree->topLevelItem(shown++));
    favourites.Clear();
    for (const QByteArray &tag : order)
        favourites.Add(tag);
    // Accepting and rejecting both end here, so after any other answer than OK the caller finds
    // SelectedTag empty and need not look at the result code.
    if (result != QDialog::Accepted)
        SelectedTag.clear();
    TTntForm::done(result);
}

// ---- user-defined types ---------------------------------------------------------------------

void TFactSelectForm::EVENButtonClick()
{
    // Creating a type is preceded by a question that the user can switch off. No is the default
    // button, so pressing Enter without reading creates nothing.
    if (ShowAgain(TShowAgainFlag::ShowUserdefinedEventMessage)) {
        TMsgBoxForm box(this);
        box.PrepareQuestionDefault(
            true, FormatLangTextInt("UserdefinedEventMessage", FactListTree->topLevelItemCount()), IDNO);
        const int answer = box.Execute();
        // The option is stored before the answer is looked at, so it also counts when the user
        // says No.
        StoreShowAgainAnswer(TShowAgainFlag::ShowUserdefinedEventMessage, box.IsOptionChecked());
        if (answer != IDYES)
            return;
    }
    NewFactForm->_Name->clear();
    NewFactForm->_Description->clear();
    // The path must be emptied: with one left from an earlier creation or edit, SaveDefinition
    // would overwrite that type's file instead of making a new one.
    NewFactForm->DefinitionFile.clear();
    if (NewFactForm->exec() != QDialog::Accepted)
        return;
    // The name is brought into the form SaveDefinition stores, so the comparison below uses the
    // name that would really be written.
    const QString name = StoredEventTypeName(NewFactForm->_Name->text());
    const TTagStringList &tags = Tags();
    for (int i = 0; i < tags.Count(); ++i) {
        const QByteArray tag = tags.NameAt(i);
        const QString text = LookupLangText(tag, false);
        // Upper and lower case do not count: "konfirmation" is refused if a tag already has the
        // text "Konfirmation". The existing kind is selected instead, and no file is written.
        if (!text.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0) {
            ShowAppMessageBox(FormatLangTextStr("FactAlreadyExists", name), MB_ICONEXCLAMATION);
            FaktPageControl->setCurrentWidget(AlleTabSheet);
            SelectTag(tag);
            return;
        }
    }
    const QByteArray kind = ForPerson ? NewFactForm->SaveIndiDefinition() : NewFactForm->SaveFamDefinition();
    if (kind.isEmpty())
        return;
    // The new type enters the catalogue by reading the file just written. This has to come before
    // FillFactList, which takes its rows from the catalogue, and SelectTag in turn needs the new
    // row.
    GetGedcomTagInfo()->LoadEventDefinition(NewFactForm->DefinitionFile, ForPerson);
    FillFactList();
    FaktPageControl->setCurrentWidget(AlleTabSheet);
    SelectTag(kind);
}

// Changes only the lists in memory and leaves the definition file and the favourites alone. The
// file path is lost with the entry, so a caller that needs it must read it first.
void TFactSelectForm::RemoveUserType(const QByteArray &tag)
{
    TGedcomTagInfo *info = GetGedcomTagInfo();
    TTagStringList &index = ForPerson ? info->IndiTagIndex : info->FamTagIndex;
    for (TTagStringList *list : {&Files(), &Tags(), &Texts(), &index}) {
        // The position is looked up in each list separately; a list without the tag is passed
        // over.
        const int i = list->IndexOfName(tag);
        if (i >= 0)
            list->Delete(i);
    }
}

// Edits the selected user type in its existing file. Because kind and name form the tag, a change
// of either gives the type a new tag, and the old entries have to go from the catalogue first.
void TFactSelectForm::EditButtonClick()
{
    const QByteArray tag = RowTag(ActiveList()->currentItem());
    if (tag.isEmpty())
        return;
    const bool wasFact = tag.startsWith("FACT");
    NewFactForm->EventButton->setChecked(!wasFact);
    NewFactForm->FactButton->setChecked(wasFact);
    // With the path set, SaveDefinition rewrites this file instead of creating another.
    NewFactForm->DefinitionFile = AnsiOrUtf8ToWide(Files().Value(tag));
    const QString oldName = AnsiOrUtf8ToWide(typeOf(tag));
    // The memo shows the description of the selected type, put there by SelectionChanged, and so
    // serves as the old value to compare with.
    const QString oldDescription = HintMemo->toPlainText();
    NewFactForm->_Name->setText(oldName);
    NewFactForm->_Description->setPlainText(oldDescription);
    if (NewFactForm->exec() != QDialog::Accepted)
        return;
    // If nothing was changed, neither the file nor the catalogue is touched.
    if (NewFactForm->_Name->text().trimmed() == oldName &&
        NewFactForm->_Description->toPlainText() == oldDescription &&
        NewFactForm->FactButton->isChecked() == wasFact)
        return;
    // The definition file is written anew and read back, so the catalogue of the running
    // program and that of the next start agree on name, kind and description.
    const QString file = NewFactForm->DefinitionFile;
    const QByteArray kind = NewFactForm->SaveDefinition(QString());
    if (kind.isEmpty())
        return;
    RemoveUserType(tag);
    GetGedcomTagInfo()->LoadEventDefinition(file, ForPerson);
    TTagStringList &favourites = Favourites();
    // A favourite gets the new tag at its old place, so it keeps its rank. This comes before
    // FillFavoriteList, which would otherwise still read the old tag.
    const int fav = favourites.IndexOf(tag);
    if (fav >= 0)
        favourites.Replace(fav, kind);
    FillFactList();
    FillFavoriteList();
    SelectTag(kind);
    // If reading the file back gave no entry under the new tag, SelectTag found no row, and the
    // old description must not remain on show.
    if (Tags().IndexOfName(kind) < 0)
        HintMemo->clear();
}

void TFactSelectForm::DeleteButtonClick()
{
    const QByteArray tag = RowTag(ActiveList()->currentItem());
    if (tag.isEmpty())
        return;
    if (ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The path has to be read before RemoveUserType, which deletes the entry that holds it.
    const QString file = AnsiOrUtf8ToWide(Files().Value(tag));
    RemoveUserType(tag);
    if (!file.isEmpty() && QFile::exists(file))
        QFile::remove(file);
    FillFactList();
    FillFavoriteList();
    // The refilled lists have no current row, so the controls are put by hand into the state of an
    // empty selection.
    HintMemo->clear();
    EditButton->hide();
    DeleteButton->hide();
    QSignalBlocker block(FavoritCheckBox);
    FavoritCheckBox->setChecked(false);
    FavoritCheckBox->setEnabled(false);
    ButtonOK->setEnabled(false);
}
