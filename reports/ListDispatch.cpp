#include "reports/ListDispatch.h"

#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/CheckGroupBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"
#include "reports/AddressRegisters.h"
#include "reports/AncestorList.h"
#include "reports/ChangeHistoryList.h"
#include "reports/DescendantList.h"
#include "reports/EventList.h"
#include "reports/FactRegisters.h"
#include "reports/FamilyFactsReport.h"
#include "reports/GenerationLists.h"
#include "reports/ListDruckForm.h"
#include "reports/ListWriterState.h"
#include "reports/PersonalSheets.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrinterSelectForm.h"
#include "reports/RegisterLists.h"
#include "reports/TaskList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

#include <array>
#include <utility>
#include <vector>

namespace
{

int g_target = ListTargetPreview;

/// What the user chose for the lists: the start person and the persons of the personal
/// sheets, kept for rebuilding the shown list (saving it as a file, set-up, options).
struct TListChoice {
    TPerson *person = nullptr;
    std::vector<TSheetEntry> sheets;
};

TListChoice &listChoice()
{
    static TListChoice choice;
    // Forgotten when its persons or the whole family go.
    static QObject *watcher = [] {
        auto *context = new QObject;
        TFamilyNotices &notices = CurrentFamily().Notices();
        QObject::connect(&notices, &TFamilyNotices::FamilyClosing, context, [] { choice = {}; });
        QObject::connect(&notices, &TFamilyNotices::PersonRemoving, context,
                         [](TPerson *gone, TPerson *replacement) {
                             if (gone == choice.person)
                                 choice.person = replacement;
                             std::erase_if(choice.sheets, [gone](const TSheetEntry &e) { return e.person == gone; });
                         });
        return context;
    }();
    Q_UNUSED(watcher);
    return choice;
}

TPerson *&startPerson()
{
    return listChoice().person;
}

TPersonGroupSelection &personGroupSelection()
{
    static TPersonGroupSelection selection;
    return selection;
}

TListPersonChoice &personChoice()
{
    static TListPersonChoice choice;
    return choice;
}

TPerson *showPersonChoice(const QString &caption, int mode, bool &cancelled)
{
    TPersSuche3Form &form = PersSuche3Form();
    form.SetMode(mode);
    form.setWindowTitle(caption);
    cancelled = form.exec() != QDialog::Accepted;
    return cancelled ? nullptr : form.ChosenPerson;
}

/// The start person for a list that needs one: asked the first time, reused when again.
bool choosePerson(bool again, const QString &caption, int mode)
{
    if (again || !CurrentFamily().PersonChainHead)
        return true;
    bool cancelled = false;
    TPerson *person = personChoice() ? personChoice()(caption, mode, cancelled)
                                     : showPersonChoice(caption, mode, cancelled);
    if (cancelled)
        return false;
    if (!person) {
        ShowPersonDoesNotExistMessage();
        return false;
    }
    startPerson() = person;
    return true;
}

bool printerReady()
{
    return g_target != ListTargetPreview || TPrinterSelectForm::EnsurePrinter();
}

/// Settings a list kind changes for its one call; the old values come back when the
/// builder returns or throws, so a failed list never leaves them changed.
class TOneCallSettings
{
public:
    TOneCallSettings() : m_saved(Settings().Druck) {}
    ~TOneCallSettings()
    {
        TPrintSettings &d = Settings().Druck;
        d.GenArt = m_saved.GenArt;
        d.GenLetzt = m_saved.GenLetzt;
        d.Geschwister = m_saved.Geschwister ? 1 : 0;
    }
    TOneCallSettings(const TOneCallSettings &) = delete;
    TOneCallSettings &operator=(const TOneCallSettings &) = delete;

private:
    TPrintSettings m_saved;
};

/// The number in the list dialog's "die letzten" field (0 when it has none).
int lastGenerationsOfDialog()
{
    if (TListDruckForm *form = ListDruckFormIfMade())
        return form->GenLast->value();
    return Settings().Druck.GenLetzt;
}

QString pageCaption(int kind)
{
    const QStringList captions = ListDruckForm().PageCaptions();
    return captions.value(kind);
}

bool ancestorLine(int kind, bool again)
{
    TPrintSettings &d = Settings().Druck;
    const QString caption = kind == 0 ? GetLangText("CreateAncestorList") : pageCaption(kind);
    if (!choosePerson(again, caption, 1) || !printerReady())
        return false;
    d.Linie = kind == 10 ? 1 : kind == 11 ? 2 : 0;
    TOneCallSettings restore;
    int type = d.ALSortierung + 1;
    if (kind == 9) {
        d.GenArt = 2;
        d.GenLetzt = lastGenerationsOfDialog();
        d.Geschwister = 0;
    } else if (kind == 10 || kind == 11) {
        d.GenArt = 0;
        d.Geschwister = (kind == 10 ? d.SLGeschwisterauch : d.MSGeschwisterauch) ? 1 : 0;
        type = AncestorListByNumbers;
    }
    return CreateAncestorList(startPerson(), g_target, type, d.PersDaten) > 0;
}

bool descendantList(bool again)
{
    const TPrintSettings &d = Settings().Druck;
    if (!choosePerson(again, GetLangText("CreatePedigreeList"), 2) || !printerReady())
        return false;
    return CreateFamilyList(startPerson(), g_target, d.Partner + 1, d.PersDaten, false) > 0;
}

bool familyList(bool)
{
    const TPrintSettings &d = Settings().Druck;
    if (!printerReady())
        return false;
    const TListDruckForm *form = ListDruckFormIfMade();
    const bool filter = form && form->FilterGroupBox->GetChecked();
    return CreateFamilyList(nullptr, g_target, (d.FLSortierung ? 1 : 0) + 4, d.PersDaten, filter) > 0;
}

/// The place list needs only some printer for the preview and says nothing without one.
bool placeList(int, bool)
{
    if (g_target == ListTargetPreview && !ProgramPrintersAvailable())
        return false;
    return CreatePlaceList(g_target);
}

bool taskList(int, bool)
{
    return printerReady() && CreateTaskList(g_target);
}

bool familyFacts(int, bool)
{
    const TPrintSettings &d = Settings().Druck;
    return printerReady() && CreateFamilyFacts(g_target, d.FamilyFactsDetails, d.FamilyFactsGraphic);
}

bool nameList(int, bool)
{
    return printerReady() && CreateNameList(g_target);
}

/// The registers of facts, addresses and sources, each with its order setting.
bool factRegister(int kind, bool)
{
    if (!printerReady())
        return false;
    const TPrintSettings &d = Settings().Druck;
    switch (kind) {
    case 13:
        return CreateChristeningList(g_target, d.TPSort);
    case 14:
        return CreateWitnessList(g_target, d.TZSort);
    case 15:
        return CreateDeathCauseList(g_target, d.TUSort);
    case 16:
        return CreateAddressList(g_target, d.AdrSort);
    case 17:
        return CreateSourceList(g_target, d.SrcSort);
    case 18:
        return CreateChangeHistoryList(g_target, d.HistSort);
    default:
        return CreateReligionList(g_target, d.RelSort);
    }
}

bool eventList(int, bool)
{
    return printerReady() && CreateEventList(g_target);
}

/// The persons for the sheets: the person selection fills the person group (every person
/// without a selection), then the check list shows them ticked; the ticked ones are kept.
bool chooseSheetPersons()
{
    TListChoice &choice = listChoice();
    if (const TPersonGroupSelection &select = personGroupSelection()) {
        if (!select(GetLangText("PersonalSheets")))
            return false;
        if (!CurrentFamily().PersonGroupHead) {
            ShowAppMessageBox(GetLangText("NoPersonFound"), MB_ICONINFORMATION);
            return false;
        }
    }
    TPersonenAuswahlForm2 &form = PersonenAuswahlForm2();
    form.Fill();
    QString count = form.Treffer->text();
    if (count.endsWith(u':'))
        count.chop(1);
    if (form.ShowWithCaptions(GetLangText("PersonalSheets"), form.Person->title(), count) != QDialog::Accepted)
        return false;
    choice.sheets.clear();
    for (TPerson *person : form.CheckedPersons())
        choice.sheets.push_back({person, true});
    return true;
}

/// The sheets of the persons chosen now, or with again of those chosen before.
bool personalSheets(int, bool again)
{
    if (!printerReady())
        return false;
    if (!CurrentFamily().PersonChainHead)
        return CreatePersonalSheets(g_target, Settings().Druck.PersDaten, {}); // says there is no family
    if (!again) {
        const bool chosen = chooseSheetPersons();
        ClearPersonGroup(CurrentFamily()); // whatever came of the choice
        if (!chosen)
            return false;
    }
    return CreatePersonalSheets(g_target, Settings().Druck.PersDaten, listChoice().sheets);
}

/// The two generation tables: completeness of ancestors and descendant statistics.
bool generationTable(int kind, bool again)
{
    const TPrintSettings &d = Settings().Druck;
    if (!choosePerson(again, pageCaption(kind), kind == 12 ? 1 : 2) || !printerReady())
        return false;
    if (kind == 12)
        return CreateAncestorCompletenessList(startPerson(), g_target, d.VAFarben, d.VAPersonenSumme,
                                              d.VADoppelte);
    return CreateDescendantStatisticsList(startPerson(), g_target, d.SNFarben, d.SNPersonendaten);
}

using TListBuilder = bool (*)(int kind, bool again);

/// List kind to builder; null where the list is not built yet.
const std::array<TListBuilder, ListPageCount> &builders()
{
    static const std::array<TListBuilder, ListPageCount> table = [] {
        std::array<TListBuilder, ListPageCount> t{};
        t[0] = ancestorLine;
        t[1] = [](int, bool again) { return descendantList(again); };
        t[2] = [](int, bool again) { return familyList(again); };
        t[3] = eventList;
        t[4] = personalSheets;
        t[5] = placeList;
        t[6] = nameList;
        t[7] = familyFacts;
        t[8] = taskList;
        t[9] = ancestorLine;
        t[10] = ancestorLine;
        t[11] = ancestorLine;
        t[12] = generationTable;
        t[13] = factRegister;
        t[14] = factRegister;
        t[15] = factRegister;
        t[16] = factRegister;
        t[17] = factRegister;
        t[18] = factRegister;
        t[19] = generationTable;
        t[20] = factRegister;
        return t;
    }();
    return table;
}

} // namespace

int ListOutputTarget()
{
    return g_target;
}

void SetListOutputTarget(int target)
{
    g_target = target;
}

bool ListKindIsBuilt(int kind)
{
    return kind >= 0 && kind < ListPageCount && builders()[std::size_t(kind)] != nullptr;
}

bool ListDispatch(int previewTag, bool again)
{
    if (previewTag == 1)
        return false; // the page-based ancestor chart is the chart dialog's
    const int kind = Settings().Druck.Liste;
    if (!ListKindIsBuilt(kind))
        return false;
    ListState().ListKind = kind;
    return builders()[std::size_t(kind)](kind, again);
}

TPerson *ListStartPerson()
{
    return startPerson();
}

void SetListStartPerson(TPerson *person)
{
    startPerson() = person;
}

TPersonGroupSelection SetPersonGroupSelection(TPersonGroupSelection selection)
{
    return std::exchange(personGroupSelection(), std::move(selection));
}

TListPersonChoice SetListPersonChoice(TListPersonChoice choice)
{
    TListPersonChoice previous = std::move(personChoice());
    personChoice() = std::move(choice);
    return previous;
}
