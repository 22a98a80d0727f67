// The common-ancestor window: the nearest common ancestor of two persons at the top and the
// two lines of descent from it down to each of them, one coloured panel per person; a click
// on a panel makes that person the navigator's current person.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QLabel>

#include <array>
#include <cstdint>

class QPushButton;
class TPerson;

/// A framed, clickable person panel.
class TGVPanel : public QLabel
{
    Q_OBJECT
public:
    explicit TGVPanel(QWidget *parent = nullptr);
    /// Shows the person (name, hint, colour by sex) or, without one, the text in the unknown colour.
    void ShowPerson(const TPerson *person);
    void ShowText(const QString &text);
    /// The text as drawn in the panel's width: whole, or its start with an ellipsis.
    QString ShownText() const;
    /// Any width above the design's will do: a name too long for the room gives way at its end.
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setColour(const QColor &colour);
};

class TGemVorfahrForm : public TTntForm
{
    Q_OBJECT
public:
    static constexpr int PanelsPerLine = 8;
    /// The result of "Tafel...".
    static constexpr int ChartResult = 4;

    explicit TGemVorfahrForm(QWidget *parent = nullptr);

    TGVPanel *_GVPerson = nullptr;
    /// Slots 0-7 the left panels _GVL8 (top) to _GVL1, slots 8-15 the right panels _GVR8 to _GVR1.
    std::array<TGVPanel *, 2 * PanelsPerLine> Panels{};
    std::array<TPerson *, 2 * PanelsPerLine> Slots{};
    QPushButton *OK = nullptr;
    QPushButton *Tafel = nullptr;

    /// The persons and the generation values of the search (left from A's run at the
    /// ancestor, right from B's run), with the persons' marks left by the search.
    void SetPersons(TPerson *first, TPerson *second, TPerson *ancestor, std::int32_t left,
                    std::int32_t right);
    /// Fills the panels.
    void FormShow();
    /// The person whose panel was clicked (null when none was).
    TPerson *ClickedPerson() const { return m_clicked; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillLine(int firstSlot, std::int32_t generation, TPerson *end);
    void panelClicked(int slot);

    TPerson *m_first = nullptr;
    TPerson *m_second = nullptr;
    TPerson *m_ancestor = nullptr;
    std::int32_t m_left = 0;
    std::int32_t m_right = 0;
    TPerson *m_clicked = nullptr;
};

TGemVorfahrForm &GemVorfahrForm();
void ReleaseGemVorfahrForm();
