#include "tools/GemVorfahrForm.h"

#include "foundation/ColorUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace
{

std::unique_ptr<TGemVorfahrForm> g_gemVorfahrFormForm;

QColor settingColour(TWinColor TGeneralSettings::*member)
{
    return WinColorToQColor(Settings().Allgemein.*member);
}

} // namespace

TGVPanel::TGVPanel(QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(220, 30);
    setAutoFillBackground(true);
    setMargin(4);
}

void TGVPanel::setColour(const QColor &colour)
{
    QPalette coloured = palette();
    coloured.setColor(QPalette::Window, colour);
    coloured.setColor(QPalette::WindowText, Qt::black);
    setPalette(coloured);
}

void TGVPanel::ShowPerson(const TPerson *person)
{
    if (!person) {
        ShowText(QString());
        return;
    }
    const TGeneralSettings &general = Settings().Allgemein;
    const bool givenFirst = general.VornamenZuerstImNavigator;
    setText(givenFirst ? person->GetNameText(general.NurRufnamenImNavigator)
                       : person->GetNameTextSurnameFirst(general.NurRufnamenImNavigator));
    QString hint = givenFirst ? person->GetDisplayName() : person->GetFullNameSurnameFirst();
    const QString summary = GetLifeSummaryTextWithAge(person);
    if (!summary.isEmpty())
        hint += u'\n' + summary;
    setToolTip(hint);
    const int sex = person->GetSex();
    setColour(settingColour(sex == 1   ? &TGeneralSettings::NavigatorMaleColor
                            : sex == 2 ? &TGeneralSettings::NavigatorFemaleColor
                                       : &TGeneralSettings::NavigatorUnknownColor));
    setCursor(Qt::PointingHandCursor);
}

void TGVPanel::ShowText(const QString &text)
{
    setText(text);
    setToolTip(QString());
    setColour(settingColour(&TGeneralSettings::NavigatorUnknownColor));
    unsetCursor();
}

QString TGVPanel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

QSize TGVPanel::minimumSizeHint() const
{
    return QSize(220, QLabel::minimumSizeHint().height());
}

void TGVPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

void TGVPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TGemVorfahrForm::TGemVorfahrForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("GemVorfahrForm"));
    setWindowTitle(QStringLiteral("Gemeinsamer Vorfahr"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    _GVPerson = new TGVPanel(this);
    _GVPerson->setObjectName(QStringLiteral("_GVPerson"));
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(_GVPerson);
    top->addStretch(1);
    layout->addLayout(top);
    connect(_GVPerson, &TGVPanel::clicked, this, [this] {
        m_clicked = m_ancestor;
        accept();
    });
    auto *grid = new QGridLayout;
    for (int slot = 0; slot < 2 * PanelsPerLine; ++slot) {
        auto *panel = new TGVPanel(this);
        const bool left = slot < PanelsPerLine;
        panel->setObjectName(
            QStringLiteral("_GV%1%2").arg(left ? u'L' : u'R').arg(PanelsPerLine - slot % PanelsPerLine));
        grid->addWidget(panel, slot % PanelsPerLine, left ? 0 : 1);
        connect(panel, &TGVPanel::clicked, this, [this, slot] { panelClicked(slot); });
        Panels[slot] = panel;
    }
    layout->addLayout(grid);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    Tafel = new QPushButton(QStringLiteral("Tafel..."), this);
    Tafel->setObjectName(QStringLiteral("Tafel"));
    // Shown by the common-ancestor command when charts can be made.
    Tafel->hide();
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    row->addWidget(Tafel);
    row->addWidget(OK);
    layout->addLayout(row);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Tafel, &QPushButton::clicked, this, [this] { done(ChartResult); });
    SetHelpContext(461);
    PrepareForm(this);
}

void TGemVorfahrForm::SetPersons(TPerson *first, TPerson *second, TPerson *ancestor, std::int32_t left,
                                 std::int32_t right)
{
    m_first = first;
    m_second = second;
    m_ancestor = ancestor;
    m_left = left;
    m_right = right;
}

void TGemVorfahrForm::fillLine(int firstSlot, std::int32_t generation, TPerson *end)
{
    // Left: from the ancestor's value down to 1; right: from its negative value up to -1.
    const int step = generation > 0 ? -1 : 1;
    TPerson *current = m_ancestor;
    int j = 0;
    int skipped = 0;
    while (j < PanelsPerLine && (generation > 0 ? generation > 1 : generation < -1)) {
        generation += step;
        TPerson *next = nullptr;
        for (int c = current->GetChildCount() - 1; c >= 0 && !next; --c) {
            TPerson *child = current->GetChild(c);
            if (child && child->Mark == generation)
                next = child;
        }
        if (!next) {
            // The line cannot be followed down: dots, then the end person at the bottom.
            for (; j < PanelsPerLine - 1; ++j)
                Panels[firstSlot + j]->ShowText(QStringLiteral("..."));
            Slots[firstSlot + PanelsPerLine - 1] = end;
            Panels[firstSlot + PanelsPerLine - 1]->ShowPerson(end);
            return;
        }
        current = next;
        if (j == 3 && std::abs(generation) > 5) {
            ++skipped;
            continue;
        }
        if (skipped == 0) {
            Slots[firstSlot + j] = current;
            Panels[firstSlot + j]->ShowPerson(current);
        } else {
            Panels[firstSlot + j]->ShowText(QStringLiteral("... (") +
                                            FormatLangTextCount("XGenerationen", skipped + 1) + u')');
            skipped = 0;
        }
        ++j;
    }
    for (; j < PanelsPerLine; ++j)
        Panels[firstSlot + j]->ShowText(QString());
}

void TGemVorfahrForm::FormShow()
{
    QPalette background = palette();
    background.setColor(QPalette::Window, settingColour(&TGeneralSettings::NavigatorColor));
    setPalette(background);
    Slots.fill(nullptr);
    m_clicked = nullptr;
    _GVPerson->ShowPerson(m_ancestor);
    if (m_ancestor) {
        fillLine(0, m_left, m_first);
        fillLine(PanelsPerLine, m_right, m_second);
    }
    // The window widens for long names as far as the screen lets it; beyond, names give way at
    // their end, never at both.
    adjustSize();
    OK->setFocus();
}

void TGemVorfahrForm::panelClicked(int slot)
{
    if (!Slots[slot])
        return;
    m_clicked = Slots[slot];
    accept();
}

void TGemVorfahrForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
    CenterOnMainForm(this);
}

TGemVorfahrForm &GemVorfahrForm()
{
    if (!g_gemVorfahrFormForm)
        g_gemVorfahrFormForm = std::make_unique<TGemVorfahrForm>();
    return *g_gemVorfahrFormForm;
}

void ReleaseGemVorfahrForm()
{
    g_gemVorfahrFormForm.reset();
}
