/*
 * Asks which clean-ups to make and applies them to the persons of the current family. Showing the
 * dialog loads the stored choices into the boxes, and OK stores them back and accepts.
 * EqualizeData then reads the boxes, not the settings, so it has to be called on the same dialog
 * object after exec() was accepted. That object is built on first use and shared until it is
 * released, with the stored settings carrying the choices from one showing to the next.
 */
#include "tools/DatenangleicherForm.h"

#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace
{
std::unique_ptr<TDatenangleicherForm> g_form;
}

TDatenangleicherForm::TDatenangleicherForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("DatenangleicherForm"));
    setWindowTitle(QStringLiteral("Daten angleichen"));
    SetHelpContext(425);
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Allgemein"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *general = new QVBoxLayout(GroupBox1);
    auto check = [&](QCheckBox *&box, const char *name, const char *caption) {
        box = new QCheckBox(QString::fromUtf8(caption), GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        general->addWidget(box);
    };
    check(TrimFields, "TrimFields", "führende/folgende Leerzeichen entfernen");
    check(RepairDateFields, "RepairDateFields", "Datumsfelder auf Kurzformat vereinheitlichen");
    check(RemoveNameCommas, "RemoveNameCommas", "Kommata in allen Namensfeldern entfernen");
    TrimFields->setChecked(true);
    GebnameLassen = new TCheckGroupBox(QStringLiteral("Geburtsnamen"), GroupBox1);
    GebnameLassen->setObjectName(QStringLiteral("GebnameLassen"));
    auto *names = new QVBoxLayout(GebnameLassen);
    GebnameGross = new QRadioButton(QStringLiteral("nur Großschreibung (MUSTERMANN)"), GebnameLassen);
    GebnameGross->setObjectName(QStringLiteral("GebnameGross"));
    GebnameGrossKlein = new QRadioButton(QStringLiteral("Groß-/Kleinschreibung (Mustermann)"), GebnameLassen);
    GebnameGrossKlein->setObjectName(QStringLiteral("GebnameGrossKlein"));
    // One of the two is set from the start, so a user who ticks the group finds a case already
    // chosen.
    GebnameGrossKlein->setChecked(true);
    names->addWidget(GebnameGross);
    names->addWidget(GebnameGrossKlein);
    general->addWidget(GebnameLassen);
    GebnameLassen->SetChecked(false);
    layout->addWidget(GroupBox1);
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &TDatenangleicherForm::OKClick);
    // Fixed in size, but as large as the texts of the language shown need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareForm(this);
}

void TDatenangleicherForm::FormShow()
{
    const TDataCleanupSettings &stored = Settings().Datenangleicher;
    TrimFields->setChecked(stored.TrimFields);
    RepairDateFields->setChecked(stored.RepairDateFields);
    RemoveNameCommas->setChecked(stored.RemoveNameCommas);
    // Values other than 2 and 3 untick the group and leave the two radio buttons as they were, so
    // the last case chosen is there again when the group is ticked.
    if (stored.Geburtsnamen == 2)
        GebnameGrossKlein->setChecked(true);
    else if (stored.Geburtsnamen == 3)
        GebnameGross->setChecked(true);
    GebnameLassen->SetChecked(stored.Geburtsnamen == 2 || stored.Geburtsnamen == 3);
    OK->setFocus();
}

void TDatenangleicherForm::OKClick()
{
    TDataCleanupSettings &stored = Settings().Datenangleicher;
    stored.TrimFields = TrimFields->isChecked();
    stored.RepairDateFields = RepairDateFields->isChecked();
    stored.RemoveNameCommas = RemoveNameCommas->isChecked();
    // 1 when the group is unticked, 3 for capitals, 2 for capitalised words, as FormShow reads
    // them back; 0 is left for the case that neither button is set.
    stored.Geburtsnamen = !GebnameLassen->GetChecked()     ? 1
                          : GebnameGross->isChecked()      ? 3
                          : GebnameGrossKlein->isChecked() ? 2
                                                           : 0;
    SavePrintSettings();
    accept();
}

TDataCleanupOptions TDatenangleicherForm::Options() const
{
    TDataCleanupOptions options;
    options.TrimFields = TrimFields->isChecked();
    options.RepairDateFields = RepairDateFields->isChecked();
    options.RemoveNameCommas = RemoveNameCommas->isChecked();
    // With the group unticked the option keeps the default of its type.
    if (GebnameLassen->GetChecked())
        options.Surnames = GebnameGross->isChecked()        ? TSurnameCase::UpperCase
                           : GebnameGrossKlein->isChecked() ? TSurnameCase::CapitalisedWords
                                                            : TSurnameCase::Unchanged;
    return options;
}

// Walks the person chain once and returns the number of persons changed, not of fields: one with a
// trimmed name and a new date form counts once.
int TDatenangleicherForm::EqualizeData()
{
    const TDataCleanupOptions options = Options();
    int changed = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        TPerson *first = GetFirstPersonInChain(CurrentFamily());
        // Lives in the inner block so that the progress run ends before the wait cursor is taken
        // back.
        TProgressRun progress(GetLangText("EqualizeData"), NumberPersonsInChain(first));
        int index = 0;
        for (TPerson *person = first; person; person = person->GetNext()) {
            progress.Step(index++);
            if (CleanUpPerson(CurrentFamily(), person, options))
                ++changed;
        }
        // Trimming can change the place of a name in the order. Sorting waits for the end of the
        // loop, which steps with GetNext() through the very chain that the sort rearranges. An
        // empty family is not sorted.
        if (options.TrimFields && first)
            SortPersonChain(CurrentFamily(), true);
    }
    QApplication::restoreOverrideCursor();
    return changed;
}

void TDatenangleicherForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

TDatenangleicherForm &DatenangleicherForm()
{
    if (!g_form)
        g_form = std::make_unique<TDatenangleicherForm>();
    return *g_form;
}

// References from earlier calls of DatenangleicherForm() dangle after this; the next call builds a
// new dialog.
void ReleaseDatenangleicherForm()
{
    g_form.reset();
}
