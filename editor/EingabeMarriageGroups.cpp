// The marriage groups of the quick-entry page as they come into view: one group for each family
// of the person, built for the first families at once and for the others as the page is
// scrolled to them or the focus comes near them.
#include "editor/EingabeForm.h"

#include "mainwindow/ProgramFamily.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"

#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Groups built when a person is shown; the rest follow the view in steps of this many at least.
constexpr int FirstMarriageGroups = 24;
constexpr int MarriageGroupStep = 16;
} // namespace

void TEingabeForm::BuildMarriagePlaceholder(QVBoxLayout *layout)
{
    MarriagePlaceholder = new QWidget(layout->parentWidget());
    MarriagePlaceholder->setObjectName(QStringLiteral("_MarriagePlaceholder"));
    MarriagePlaceholder->hide();
    layout->addWidget(MarriagePlaceholder);
    connect(BasicScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ShowMarriageGroupsInView(); });
    m_marriageFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The focus in one of the last groups built: the next ones are built for it to go on to.
        const int built = m_marriageGroupsShown;
        if (!now || built >= m_marriageFamilies)
            return;
        for (int i = std::max(0, built - 2); i < built; ++i)
            if (MarriageGroups[size_t(i)].Box->isAncestorOf(now)) {
                ShowMarriageGroupsUpTo(built + MarriageGroupStep);
                return;
            }
    });
}

void TEingabeForm::ShowMarriageGroups()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    m_marriageFamilies = person->GetFamilyCount();
    m_marriageGroupsShown = 0;
    BasicsMarriageBox->setVisible(m_marriageFamilies > 0);
    // Surplus run-time groups go with their controls; the designed group stays.
    const int first = std::min(m_marriageFamilies, FirstMarriageGroups);
    while (int(MarriageGroups.size()) > qMax(first, 1)) {
        delete MarriageGroups.back().Box;
        MarriageGroups.pop_back();
    }
    ShowMarriageGroupsUpTo(first);
    UpdateMarriagePlaceholder();
}

void TEingabeForm::ShowMarriageGroupsUpTo(int count)
{
    TPerson *person = CurrentFamily().CurrentPerson;
    count = std::min(count, m_marriageFamilies);
    if (!person || count <= m_marriageGroupsShown)
        return;
    const bool more = m_marriageGroupsShown > 0;
    for (int i = m_marriageGroupsShown; i < count; ++i) {
        if (i >= int(MarriageGroups.size()))
            AddMarriageGroup(i);
        MarriageGroups[size_t(i)].Box->setVisible(true);
        // A link that names no family shows an empty group; what is typed there makes the family.
        FillMarriageGroup(i, person->GetFamily(i));
    }
    m_marriageGroupsShown = count;
    UpdateMarriagePlaceholder();
    // Groups added to a page already shown take its completion lists and place icons.
    if (more) {
        AttachCompletionLists();
        UpdatePlaceIcons();
    }
}

void TEingabeForm::UpdateMarriagePlaceholder()
{
    const int rest = m_marriageFamilies - m_marriageGroupsShown;
    if (rest <= 0) {
        MarriagePlaceholder->hide();
        return;
    }
    const int spacing = std::max(0, BasicScrollBox->widget()->layout()->spacing());
    MarriagePlaceholder->setFixedHeight(rest * (BasicsMarriageBox->sizeHint().height() + spacing));
    MarriagePlaceholder->show();
}

void TEingabeForm::ShowMarriageGroupsInView()
{
    if (m_marriageGroupsShown >= m_marriageFamilies || !MarriagePlaceholder->isVisible())
        return;
    BasicScrollBox->widget()->layout()->activate();
    // What the view shows and one view further down is filled with groups.
    const int view = BasicScrollBox->viewport()->height();
    const int reach = BasicScrollBox->verticalScrollBar()->value() + 2 * view - MarriagePlaceholder->y();
    if (reach <= 0)
        return;
    const int spacing = std::max(0, BasicScrollBox->widget()->layout()->spacing());
    const int groupHeight = std::max(1, BasicsMarriageBox->sizeHint().height() + spacing);
    ShowMarriageGroupsUpTo(m_marriageGroupsShown + std::max(MarriageGroupStep, reach / groupHeight + 1));
}
