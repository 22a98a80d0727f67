// The navigator view of the main window: paints the centre person with the
// partner, the ancestors in generation columns and the page of children, maps
// points back to the boxes under them, and holds the picture panel, the person
// text, the history lists, the generation slider and the navigator's buttons.
#pragma once

#include "mainwindow/NaviBoxes.h"
#include "mainwindow/NaviHistory.h"
#include "mainwindow/NaviLayout.h"
#include "mainwindow/NaviModel.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QToolButton;
class TPerson;
class TTntExtendedImage;

class TNavigatorView : public QWidget
{
    Q_OBJECT
public:
    explicit TNavigatorView(QWidget *parent = nullptr);
    ~TNavigatorView() override;

    /// Centres the person with the partner ShowPerson would choose and makes it
    /// CurrentPerson; the person left behind goes into the back history.
    void ShowPerson(TPerson *person) { ShowPersonEx(person, true); }
    void ShowPersonEx(TPerson *person, bool addToHistory);
    void ShowPersonWithPartner(TPerson *person, TPerson *partner);
    /// ShowPerson with picture number n of the person in the picture panel.
    void ShowPersonWithPicture(TPerson *person, int pictureNumber);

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
    /// The navigator's Ctrl keys (Up, Down, Left, Right, 0-9); true when the key acted.
    bool HandleCtrlKey(int key);

    /// Generation columns P (5-7); stored in the settings, shown by the slider.
    void SetGenerations(int generations);
    int Generations() const { return m_generations; }
    /// Lays everything out again and refills the boxes (sizes or options changed).
    void LayoutNavigator();

    // ---- render cache
    /// Stores every shown box whose person has no cache entry yet.
    void StoreNaviBoxes();

    // ---- picture panel and person text
    /// The person's main picture in the picture panel.
    void ShowMainPicture(TPerson *person);
    /// Picture number n of the person (counted among its pictures).
    void ShowPictureAt(TPerson *person, int n);
    void PicLastClick();
    void PicNextClick();
    /// Number of the picture shown (the Tag of `Bild`).
    int PictureNumber() const { return m_pictureNumber; }
    /// The text of the picture panel ("NoPicture", "PictureSwitchedOff", ...), empty while a
    /// picture shows.
    QString PicturePanelText() const;
    bool PictureShown() const;
    /// The summary text of the person in the memo (short or long by the setting).
    void ShowPersonInfoText(TPerson *person);
    QString PersonInfoText() const;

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
    /// The filled box (texts, colour, picture) of a slot or child box; null for none.
    const TNaviBox *Box(TBoxRef box) const;
    /// Texts of a box: the name line, the life-span line and the hint.
    QString BoxName(TBoxRef box) const;
    QString BoxLifeLine(TBoxRef box) const;
    QString BoxHint(TBoxRef box) const;
    /// Fill colour of a box (sex colour, placeholder colour or button face).
    QColor BoxColour(TBoxRef box) const;
    /// The person of a box, null for an empty one.
    TPerson *BoxPerson(TBoxRef box) const;
    /// Generations behind the ancestor marker k and the descendant marker i (0: none).
    int AncestorMarkerGenerations(int k) const;
    int DescendantMarkerGenerations(int i) const;

    /// Birth and death years as the boxes show them.
    static QString LifeYears(const TPerson *person);

    /// The menus of the boxes, the picture and the colour coding (filled by the commands).
    QMenu *PersonPopupMenu() const { return m_personMenu; }
    QMenu *BildPopupMenu() const { return m_pictureMenu; }
    QMenu *ColorCodingPopupMenu() const { return m_colourMenu; }
    /// The person whose box the context menu opened on (null: background or empty box).
    TPerson *PopupPerson() const { return m_popupPerson; }
    /// Opens the box menu as a right click at pos would (tests call it directly).
    void OpenContextMenuAt(const QPoint &pos, bool exec = true);

signals:
    void PersonChanged(TPerson *person);
    /// The editor is wanted on the person, for a new relative of an empty slot
    /// or for a new child in child box i.
    void EditRequested(TPerson *person);
    /// The editor is wanted on the person's media page (a click on the picture).
    void PictureEditRequested(TPerson *person);
    void AddRelativeRequested(int slot);
    void AddChildRequested(int childBox);
    /// The add-partner button: a partner in a new family of the centre person.
    void AddPartnerRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    /// A double click on the person text and a click on the picture open the editor.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TNaviLayoutInput layoutInput() const;
    void rebuild(TPerson *person, TPerson *partner, bool addToHistory, int pictureNumber);
    void refillBoxes();
    void refillChildBoxes();
    void updateMarkers();
    void updateControls();
    void placeWidgets();
    void paintBox(QPainter &painter, const TNaviBox &box) const;
    TNaviBoxGeometry slotGeometry(int slot) const;
    TNaviBoxGeometry childGeometry(int i) const;
    void clearPicture();
    int markerAt(const QPoint &pos, bool &ancestor) const;
    void trackBarChanged(int position);
    /// A person left the file: no slot, box or history entry keeps it.
    void forgetPerson(TPerson *gone, TPerson *replacement);
    /// A person's data changed: when the view shows it, its texts are made anew once the
    /// change is done (one refresh for a run of changes).
    void personChanged(TPerson *person);
    void refreshTexts();

    TNaviModel m_model;
    TNaviHistory m_history;
    TNaviLayout m_layout;
    std::array<TNaviBox, NaviSlotCount> m_slotBoxes{};
    std::array<TNaviBox, NaviChildPageSize> m_childBoxes{};
    std::array<int, 32> m_ancestorGenerations{};
    std::array<int, NaviChildPageSize> m_descendantGenerations{};
    int m_generations = 6;
    int m_pictureNumber = -1;
    TPerson *m_popupPerson = nullptr;
    int m_closedSubscription = -1;
    bool m_refreshPending = false;
    /// The cache generation the boxes were filled at.
    quint64 m_filledAt = 0;

    QComboBox *m_backBox = nullptr;
    QComboBox *m_forwardBox = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_swap = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_addPartner = nullptr;
    QToolButton *m_colorize = nullptr;
    QToolButton *m_picLast = nullptr;
    QToolButton *m_picNext = nullptr;
    QLabel *m_picturePanel = nullptr;
    TTntExtendedImage *m_picture = nullptr;
    QLabel *m_backdrop = nullptr;
    QPlainTextEdit *m_info = nullptr;
    QWidget *m_trackBarPanel = nullptr;
    QSlider *m_trackBar = nullptr;
    QToolButton *m_trackLeft = nullptr;
    QToolButton *m_trackRight = nullptr;
    QMenu *m_personMenu = nullptr;
    QMenu *m_pictureMenu = nullptr;
    QMenu *m_colourMenu = nullptr;
};
