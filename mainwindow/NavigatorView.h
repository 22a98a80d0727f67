// The navigator view of the main window: paints the centre person with the
// partner, the ancestors in generation columns and the page of children, and
// maps points back to the boxes under them.
#pragma once

#include "mainwindow/NaviLayout.h"
#include "mainwindow/NaviModel.h"

#include <QWidget>

class TPerson;

class TNavigatorView : public QWidget
{
    Q_OBJECT
public:
    explicit TNavigatorView(QWidget *parent = nullptr);

    /// Centres the person with the partner ShowPerson would choose.
    void ShowPerson(TPerson *person);
    void ShowPersonWithPartner(TPerson *person, TPerson *partner);
    /// Rebuilds for the same centre (after an edit).
    void Refresh();
    void SwapPartner();
    void ChildPageUp();
    void ChildPageDown();

    /// Generation columns P (5-7); stored in the settings.
    void SetGenerations(int generations);
    int Generations() const { return m_generations; }

    const TNaviModel &Model() const { return m_model; }
    /// The layout for the current size and state.
    TNaviLayout Layout() const;

    /// What a box shows: kind of box, slot or child index.
    enum class TBoxKind { None, Slot, Child };
    struct TBoxRef {
        TBoxKind kind = TBoxKind::None;
        int index = -1;
    };
    TBoxRef BoxAt(const QPoint &pos) const;
    /// Texts of a box: the name line, the life-span line and the hint.
    QString BoxName(TBoxRef box) const;
    QString BoxLifeLine(TBoxRef box) const;
    QString BoxHint(TBoxRef box) const;
    /// Fill colour of a box (sex colour, placeholder colour or button face).
    QColor BoxColour(TBoxRef box) const;
    /// The person of a box, null for an empty one.
    TPerson *BoxPerson(TBoxRef box) const;

    /// Birth and death years as "1900 - 1970", "* 1900" or "† 1970".
    static QString LifeYears(const TPerson *person);

signals:
    void PersonChanged(TPerson *person);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    TNaviLayoutInput layoutInput() const;
    void rebuild(TPerson *person, TPerson *partner);
    void paintBox(QPainter &painter, const QRect &rect, TBoxRef box, int level) const;

    TNaviModel m_model;
    int m_generations = 6;
};
