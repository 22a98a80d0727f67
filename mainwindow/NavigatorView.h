// The navigator view of the main window: paints the centre person with the
// partner, the ancestors in generation columns and the page of children, and
// maps points back to the boxes under them.
#pragma once

#include "mainwindow/NaviHistory.h"
#include "mainwindow/NaviLayout.h"
#include "mainwindow/NaviModel.h"

#include <QWidget>

class QComboBox;
class QToolButton;
class TPerson;

class TNavigatorView : public QWidget
{
    Q_OBJECT
public:
    explicit TNavigatorView(QWidget *parent = nullptr);

    /// Centres the person with the partner ShowPerson would choose and makes it
    /// CurrentPerson; the person left behind goes into the back history.
    void ShowPerson(TPerson *person) { ShowPersonEx(person, true); }
    void ShowPersonEx(TPerson *person, bool addToHistory);
    void ShowPersonWithPartner(TPerson *person, TPerson *partner);

    // ---- clicks and keys
    /// A click on the box of a slot: a person there becomes the centre with its
    /// pair as partner; an addable empty slot asks for a new relative.
    void PersonClick(int slot);
    /// A click on child box i: the child becomes the centre; an empty box asks
    /// for a new child.
    void KindClick(int i);
    /// A click on the centre box: asks for the person editor.
    void EditClick();
    /// Back i + 1 steps (entry i of the back list), forward the same.
    void ZurueckClick(int i);
    void VorClick(int i);
    TNaviHistory &History() { return m_history; }
    const TNaviHistory &History() const { return m_history; }
    /// Empties the slots and the history (a new family).
    void Reset();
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
    /// The editor is wanted on the person, for a new relative of an empty slot
    /// or for a new child in child box i.
    void EditRequested(TPerson *person);
    void AddRelativeRequested(int slot);
    void AddChildRequested(int childBox);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TNaviLayoutInput layoutInput() const;
    void rebuild(TPerson *person, TPerson *partner, bool addToHistory);
    void updateControls();
    void paintBox(QPainter &painter, const QRect &rect, TBoxRef box, int level) const;

    TNaviModel m_model;
    TNaviHistory m_history;
    QComboBox *m_backBox = nullptr;
    QComboBox *m_forwardBox = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_swap = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_generations = 6;
};
