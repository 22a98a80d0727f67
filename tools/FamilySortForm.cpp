/*
 * Edits three sorting flags in the in-memory settings through check boxes built in code; nothing
 * is sorted here. One window is created on first request and then reused, so the boxes are
 * reloaded from the settings when it is shown. Only the OK handler writes them back, which is why
 * ticks left behind by a cancelled visit do not reappear.
 */
#include "tools/FamilySortForm.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{
std::unique_ptr<TFamilySortForm> g_familySortFormForm;
}

TFamilySortForm::TFamilySortForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("FamilySortForm"));
    setWindowTitle(QStringLiteral("Familie sortieren"));
    SetHelpContext(425);
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("chronologisch sortieren"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *boxes = new QVBoxLayout(GroupBox1);
    // Takes the pointer by reference, so the call fills the class field that FormShow and OKClick
    // later read.
    auto check = [&](QCheckBox *&box, const char *name, const char *caption) {
        box = new QCheckBox(QString::fromUtf8(caption), GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        boxes->addWidget(box);
    };
    check(cbSortPartners, "cbSortPartners", "Partner");
    check(cbSortChildren, "cbSortChildren", "Kinder");
    check(cbSortEvents, "cbSortEvents", "Personenereignisse");
    layout->addWidget(GroupBox1);
    // Must come before the connect below, because OK is still null until the button row exists.
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &TFamilySortForm::OKClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareForm(this);
}

void TFamilySortForm::FormShow()
{
    const TFamilySortSettings &sort = Settings().Sort;
    cbSortPartners->setChecked(sort.SortAllPartners);
    cbSortChildren->setChecked(sort.SortAllChildren);
    cbSortEvents->setChecked(sort.SortAllEvents);
    OK->setFocus();
}

void TFamilySortForm::OKClick()
{
    TFamilySortSettings &sort = Settings().Sort;
    sort.SortAllPartners = cbSortPartners->isChecked();
    sort.SortAllChildren = cbSortChildren->isChecked();
    sort.SortAllEvents = cbSortEvents->isChecked();
    accept();
}

void TFamilySortForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

TFamilySortForm &FamilySortForm()
{
    if (!g_familySortFormForm)
        g_familySortFormForm = std::make_unique<TFamilySortForm>();
    return *g_familySortFormForm;
}

// Without this call the window would live until static destruction, when the QApplication that
// every widget needs may already be gone.
void ReleaseFamilySortForm()
{
    g_familySortFormForm.reset();
}
