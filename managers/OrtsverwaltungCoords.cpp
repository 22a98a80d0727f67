// The place manager's coordinates page: degrees, minutes and seconds beside signed decimal
// degrees kept in step while the user types, the corrections when a field is left, a pair
// taken from the clipboard, the range check of the store, and the map and gazetteer links.
#include "managers/Ortsverwaltung.h"

#include "editor/MediaPage.h"
#include "foundation/MessageBox.h"
#include "foundation/PlaceTexts.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/TypingFocus.h"
#include "localisation/LangTexts.h"
#include "model/Coordinates.h"
#include "model/MyData.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// The decimal sign that the coordinate fields show and accept; the conversions below go through
// it, so that display and reading agree.
QString userSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    // An empty separator would make the replacements below delete the point and turn "50.5" into
    // "505", so a point stands in for it.
    return separator.isEmpty() ? QStringLiteral(".") : separator;
}

/// A number typed with the user's decimal separator (the C form is read as well).
bool readUserNumber(const QString &text, double &value)
{
    QString typed = text.trimmed();
    // Points become the user's separator first, so on a comma system "50.5" and "50,5" both read
    // as 50.5, and "1.234" is read as a fraction, not as a number with a thousands sign.
    typed.replace(u'.', userSeparator());
    bool ok = false;
    value = QLocale::system().toDouble(typed, &ok);
    if (!ok) {
        // Second try in the C form, for a text that the system locale does not accept; value is
        // only meaningful when the function returns true.
        typed.replace(userSeparator(), QStringLiteral("."));
        value = QLocale::c().toDouble(typed, &ok);
    }
    return ok && std::isfinite(value);
}

/// General number format (no trailing zeros, 15 digits) with the user's separator.
QString userNumber(double value)
{
    // Fifteen digits hide the binary remainder of a product: 3 * 0.1 shows as 0.3 and not as
    // 0.30000000000000004.
    return QString::number(value, 'g', 15).replace(u'.', userSeparator());
}

// For texts that are already formatted with a point. The digits are kept as they are, where
// userNumber would format a value anew.
QString withUserSeparator(const QByteArray &text)
{
    return QString::fromLatin1(text).replace(u'.', userSeparator());
}

// Reverse of withUserSeparator: "8,25" typed on a comma system becomes "8.25", the form handed to
// the GEDCOM conversions and the map links.
QByteArray withPoint(const QString &text)
{
    return QString(text).replace(userSeparator(), QStringLiteral(".")).toLatin1();
}

QLineEdit *coordinateEdit(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}

QLabel *unitLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    return label;
}

} // namespace

// Builds the controls only; connectCoordinates must run afterwards, because it uses the pointers
// set here. The object names are set by hand because the language files look controls up by them.
QWidget *TOrtsverwaltungForm::buildCoordinatesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TSKoordinaten"));
    auto *layout = new QVBoxLayout(page);
    KoordinatenPageControl = new QTabWidget(page);
    KoordinatenPageControl->setObjectName(QStringLiteral("KoordinatenPageControl"));

    auto *traditional = new QWidget;
    traditional->setObjectName(QStringLiteral("TntTabSheet1"));
    auto *grid = new QGridLayout(traditional);
    auto *latLabel = new QLabel(QStringLiteral("Breite:"), traditional);
    latLabel->setObjectName(QStringLiteral("BreiteLabel"));
    auto *lonLabel = new QLabel(QStringLiteral("Länge:"), traditional);
    lonLabel->setObjectName(QStringLiteral("LaengeLabel"));
    BreiteGrad = coordinateEdit(traditional, "BreiteGrad", 60);
    BreiteMinute = coordinateEdit(traditional, "BreiteMinute", 60);
    BreiteSekunde = coordinateEdit(traditional, "BreiteSekunde", 70);
    LaengeGrad = coordinateEdit(traditional, "LaengeGrad", 60);
    LaengeMinute = coordinateEdit(traditional, "LaengeMinute", 60);
    LaengeSekunde = coordinateEdit(traditional, "LaengeSekunde", 70);
    NordSuedComboBox = new QComboBox(traditional);
    NordSuedComboBox->setObjectName(QStringLiteral("NordSuedComboBox"));
    // The item order is relied on everywhere below: item 0 is the positive hemisphere and item 1
    // the negative one, in this box and in the Ost/West box. The captions may change, the order
    // may not.
    NordSuedComboBox->addItems({QStringLiteral("Nord"), QStringLiteral("Süd")});
    OstWestComboBox = new QComboBox(traditional);
    OstWestComboBox->setObjectName(QStringLiteral("OstWestComboBox"));
    OstWestComboBox->addItems({QStringLiteral("Ost"), QStringLiteral("West")});
    // Both rows have the same layout, so one loop places them: the number fields and the box take
    // the odd columns, the unit signs the even ones.
    const std::pair<QLabel *, std::array<QWidget *, 4>> rows[] = {
        {latLabel, {BreiteGrad, BreiteMinute, BreiteSekunde, NordSuedComboBox}},
        {lonLabel, {LaengeGrad, LaengeMinute, LaengeSekunde, OstWestComboBox}}};
    int r = 0;
    for (const auto &[label, widgets] : rows) {
        grid->addWidget(label, r, 0);
        grid->addWidget(widgets[0], r, 1);
        grid->addWidget(unitLabel(traditional, QStringLiteral("°")), r, 2);
        grid->addWidget(widgets[1], r, 3);
        grid->addWidget(unitLabel(traditional, QStringLiteral("'")), r, 4);
        grid->addWidget(widgets[2], r, 5);
        grid->addWidget(unitLabel(traditional, QStringLiteral("\"")), r, 6);
        grid->addWidget(widgets[3], r, 7);
        ++r;
    }
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(2, 1);
    // Tab goes along the rows as they read: the latitude with its hemisphere, then the longitude.
    SetTabOrderChain({BreiteGrad, BreiteMinute, BreiteSekunde, NordSuedComboBox, LaengeGrad, LaengeMinute,
                      LaengeSekunde, OstWestComboBox});
    for (QComboBox *box : {NordSuedComboBox, OstWestComboBox})
        box->installEventFilter(this); // typed letters choose the hemisphere
    // Added first and therefore index 0, with the decimal page as index 1. CoordLatiChange and
    // checkCoordinateRange tell the two forms apart by these indexes, so the tabs must keep this
    // order.
    KoordinatenPageControl->addTab(traditional, QStringLiteral("Traditionell"));

    auto *decimal = new QWidget;
    decimal->setObjectName(QStringLiteral("Dezimal"));
    auto *decimalGrid = new QGridLayout(decimal);
    auto *latDecimalLabel = new QLabel(QStringLiteral("Breite:"), decimal);
    latDecimalLabel->setObjectName(QStringLiteral("BreiteDezimalLabel"));
    auto *lonDecimalLabel = new QLabel(QStringLiteral("Länge:"), decimal);
    lonDecimalLabel->setObjectName(QStringLiteral("LaengeDezimalLabel"));
    BreiteDezimalEdit = coordinateEdit(decimal, "BreiteDezimalEdit", 160);
    LaengeDezimalEdit = coordinateEdit(decimal, "LaengeDezimalEdit", 160);
    decimalGrid->addWidget(latDecimalLabel, 0, 0);
    decimalGrid->addWidget(BreiteDezimalEdit, 0, 1);
    decimalGrid->addWidget(lonDecimalLabel, 1, 0);
    decimalGrid->addWidget(LaengeDezimalEdit, 1, 1);
    decimalGrid->setColumnStretch(2, 1);
    decimalGrid->setRowStretch(2, 1);
    KoordinatenPageControl->addTab(decimal, QStringLiteral("Dezimal"));
    layout->addWidget(KoordinatenPageControl);

    auto *tools = new QHBoxLayout;
    GetCoordFromClipboard = MakeManagerToolButton(page, "GetCoordFromClipboard", QStyle::SP_DialogOpenButton,
                                                  QStringLiteral("aus Zwischenablage übernehmen"));
    DeleteCoord =
        MakeManagerToolButton(page, "DeleteCoord", QStyle::SP_DialogDiscardButton, QStringLiteral("löschen"));
    tools->addWidget(GetCoordFromClipboard);
    tools->addWidget(DeleteCoord);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *maps = new QGroupBox(QStringLiteral("Karten"), page);
    maps->setObjectName(QStringLiteral("KartenGroupBox"));
    auto *mapRow = new QHBoxLayout(maps);
    OpenstreetmapWeblink =
        MakeManagerPushButton(maps, "OpenstreetmapWeblink", QStringLiteral("OpenStreetMap"));
    BingmapsWeblink = MakeManagerPushButton(maps, "BingmapsWeblink", QStringLiteral("Bing Maps"));
    GooglemapsWeblink = MakeManagerPushButton(maps, "GooglemapsWeblink", QStringLiteral("Google Maps"));
    for (QPushButton *button : {OpenstreetmapWeblink, BingmapsWeblink, GooglemapsWeblink})
        mapRow->addWidget(button);
    mapRow->addStretch(1);
    layout->addWidget(maps);
    layout->addStretch(1);
    return page;
}

// textChanged also fires when the program fills a field, so the change handlers look at the
// Modified flag, which setText clears, to tell typing from filling.
void TOrtsverwaltungForm::connectCoordinates()
{
    // The decimal longitude belongs in this list too: CoordLatiChange handles the whole decimal
    // page for both axes, while CoordLongChange looks only at the degree form.
    for (QLineEdit *edit : {BreiteGrad, BreiteMinute, BreiteSekunde, BreiteDezimalEdit, LaengeDezimalEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { CoordLatiChange(edit); });
    for (QLineEdit *edit : {LaengeGrad, LaengeMinute, LaengeSekunde})
        connect(edit, &QLineEdit::textChanged, this, [this] { CoordLongChange(); });
    // activated reports a choice by the user and stays silent on setCurrentIndex, so loading a
    // place does not mark the hemisphere as changed.
    connect(NordSuedComboBox, &QComboBox::activated, this, [this] { LatiComboBoxChange(); });
    connect(OstWestComboBox, &QComboBox::activated, this, [this] { LongComboBoxChange(); });
    // The corrections wait until the field is left or Enter is pressed; correcting at each
    // keystroke would change numbers that are still being typed.
    connect(BreiteGrad, &QLineEdit::editingFinished, this, [this] { LatiDegreeCorrection(BreiteGrad); });
    connect(LaengeGrad, &QLineEdit::editingFinished, this, [this] { LongDegreeCorrection(LaengeGrad); });
    for (QLineEdit *edit : {BreiteMinute, LaengeMinute})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { MinuteCorrection(edit); });
    for (QLineEdit *edit : {BreiteSekunde, LaengeSekunde})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { SecondCorrection(edit); });
    connect(KoordinatenPageControl, &QTabWidget::currentChanged, this,
            [this] { KoordinatenPageControlChanging(); });
    connect(DeleteCoord, &QToolButton::clicked, this, &TOrtsverwaltungForm::DeleteCoordClick);
    connect(GetCoordFromClipboard, &QToolButton::clicked, this,
            &TOrtsverwaltungForm::GetCoordFromClipboardClick);
    connect(OpenstreetmapWeblink, &QPushButton::clicked, this,
            &TOrtsverwaltungForm::OpenstreetmapWeblinkClick);
    connect(BingmapsWeblink, &QPushButton::clicked, this, &TOrtsverwaltungForm::BingmapsWeblinkClick);
    connect(GooglemapsWeblink, &QPushButton::clicked, this, &TOrtsverwaltungForm::GooglemapsWeblinkClick);
}

// ---- loading and storing --------------------------------------------------------------------

void TOrtsverwaltungForm::showCoordinate(const QByteArray &stored, bool latitude)
{
    // A stored value is a hemisphere letter followed by a number, as in "N50.5"; anything shorter
    // holds no coordinate. The fields are then left as they are, so they have to be empty before
    // this call.
    if (stored.size() < 2)
        return;
    QLineEdit *degrees = latitude ? BreiteGrad : LaengeGrad;
    QLineEdit *minutes = latitude ? BreiteMinute : LaengeMinute;
    QLineEdit *seconds = latitude ? BreiteSekunde : LaengeSekunde;
    QComboBox *hemisphere = latitude ? NordSuedComboBox : OstWestComboBox;
    const char negative = latitude ? 'S' : 'W';
    // setText leaves the fields unmodified, so a freshly shown coordinate does not look like one
    // the user typed.
    degrees->setText(QString::number(GetCoordDegrees(stored)));
    minutes->setText(QString::number(GetCoordMinutes(stored)));
    seconds->setText(userNumber(GetCoordSeconds(stored)));
    hemisphere->setCurrentIndex(stored.at(0) == negative ? 1 : 0);
    // The letter becomes a sign: "W8.25" selects item 1 and shows -8.25. The decimal field is
    // filled last, so the stored digits win over anything the change handlers worked out from the
    // degree fields in between.
    const QByteArray number = stored.mid(1);
    (latitude ? BreiteDezimalEdit : LaengeDezimalEdit)
        ->setText(withUserSeparator(stored.at(0) == negative ? '-' + number : number));
}

bool TOrtsverwaltungForm::checkCoordinateRange(QLineEdit *decimal, double limit, const QByteArray &axisKey)
{
    // Only the decimal field is examined, so it has to be in step with the degree form by now. An
    // empty field passes, since a place may have no coordinate.
    const QString text = decimal->text().trimmed();
    if (text.isEmpty())
        return true;
    double value = 0;
    // The limits themselves are allowed: with a limit of 90, both 90 and -90 pass and 90.5 is
    // refused.
    const bool number = readUserNumber(text, value);
    if (number && value >= -limit && value <= limit)
        return true;
    // A text that is no number is refused as well: it would be stored as 0.
    const QString range = limit > 90 ? QStringLiteral(": -180...+180)") : QStringLiteral(": -90...+90)");
    // A number is shown as it was understood, other text as it was typed, followed by the axis
    // name and its range.
    ShowIncorrectCoord((number ? userNumber(value) : text) + QStringLiteral(" (") + GetLangText(axisKey) +
                       range);
    // The page has to be in front before the focus is set, otherwise the user would not see the
    // field that needs correcting. On the degree page the focus goes to the degrees of the same
    // axis, as the decimal field is hidden there.
    PageControlMain->setCurrentWidget(TSKoordinaten);
    const bool latitude = decimal == BreiteDezimalEdit;
    if (KoordinatenPageControl->currentIndex() == 1)
        decimal->setFocus();
    else
        (latitude ? BreiteGrad : LaengeGrad)->setFocus();
    return false;
}

void TOrtsverwaltungForm::storeCoordinates(TMyData *record)
{
    // Must come first: the test for empty degree fields below would otherwise skip a coordinate
    // that was typed on the decimal page and not yet carried over.
    CoordFromDec();
    // The old values go before the new ones are written, so emptied fields remove the coordinate
    // from the record. The loop also catches a repeated MAP.
    while (record->HasChild("MAP"))
        record->DeleteAt("MAP");
    // Removed together with the old coordinate; no new one is written here.
    while (record->HasChild("_MAIDENHEAD"))
        record->DeleteAt("_MAIDENHEAD");
    for (const bool latitude : {true, false}) {
        const QLineEdit *degrees = latitude ? BreiteGrad : LaengeGrad;
        const QLineEdit *minutes = latitude ? BreiteMinute : LaengeMinute;
        const QLineEdit *seconds = latitude ? BreiteSekunde : LaengeSekunde;
        const QString text = (latitude ? BreiteDezimalEdit : LaengeDezimalEdit)->text();
        double value = 0;
        // Each axis is decided on its own: it is left out when its three degree fields are empty
        // or its decimal text is no number, and the other axis is still stored.
        if ((degrees->text().isEmpty() && minutes->text().isEmpty() && seconds->text().isEmpty()) ||
            !readUserNumber(text, value))
            continue;
        value = std::trunc(value * 1000000.0 + 0.5) / 1000000.0;
        const QByteArray plain = QByteArray::number(value, 'g', 15);
        const QByteArray stored = latitude ? ToGedcomLatitude(plain) : ToGedcomLongitude(plain);
        // An empty conversion result writes nothing, which leaves the record without a value for
        // this axis.
        if (!stored.isEmpty())
            record->SetValueAt(latitude ? "MAP.LATI" : "MAP.LONG", QString::fromLatin1(stored));
    }
}

// ---- keeping the two forms in step ----------------------------------------------------------

namespace
{

/// The item of a hemisphere box a typed letter chooses, -1 for any other text: the letters
/// of the hemispheres in either language and in the file (N, S; E, O, W).
int hemisphereForKey(bool latitude, const QString &typed)
{
    // A text of several characters yields a null letter, which matches no hemisphere and ends in
    // -1.
    const QChar letter = typed.size() == 1 ? typed.front().toUpper() : QChar();
    if (latitude)
        return letter == u'N' ? 0 : letter == u'S' ? 1 : -1;
    return letter == u'E' || letter == u'O' ? 0 : letter == u'W' ? 1 : -1;
}

/// A correction never changes the field's Modified flag by itself.
void setTextKeepingFlag(QLineEdit *edit, const QString &text)
{
    // setText clears the flag, so it is read before and put back after; otherwise a value typed by
    // the user would stop counting as an edit once it had been corrected.
    const bool modified = edit->isModified();
    edit->setText(text);
    edit->setModified(modified);
}

/// A whole number field when it is left: absolute, at most the cap.
void correctWholeNumber(QLineEdit *edit, int cap)
{
    // Empty stays empty, because three empty fields mean "no coordinate" when storing and a 0
    // would not. Text that is no whole number becomes 0. With a cap of 59, "75" gives 59; with a
    // cap of 180, "-200" gives 180.
    if (!edit->text().isEmpty())
        setTextKeepingFlag(edit, QString::number(std::min(std::abs(edit->text().trimmed().toInt()), cap)));
}

} // namespace

void TOrtsverwaltungForm::LatiDegreeCorrection(QLineEdit *edit)
{
    // Caps the degrees alone. 90 degrees with 30 minutes still gets through here and is left to
    // checkCoordinateRange, which sees the combined value.
    correctWholeNumber(edit, 90);
}

void TOrtsverwaltungForm::LongDegreeCorrection(QLineEdit *edit)
{
    correctWholeNumber(edit, 180);
}

void TOrtsverwaltungForm::MinuteCorrection(QLineEdit *edit)
{
    correctWholeNumber(edit, 59);
}

void TOrtsverwaltungForm::SecondCorrection(QLineEdit *edit)
{
    if (edit->text().isEmpty())
        return;
    double value = 0;
    // Unlike the degrees and minutes, seconds may have a fraction, so they are read with the
    // user's separator; unreadable text counts as 0.
    if (!readUserNumber(edit->text(), value))
        value = 0;
    // The seconds are counted in whole tenths, and the cap is applied after rounding: 59.96 gives
    // 600 tenths, is cut to 599 and shows as 59.9, so the field never reaches 60.
    const double tenths = std::min(std::abs(std::trunc(value * 10.0 + 0.5)), 599.0);
    setTextKeepingFlag(edit, userNumber(tenths * 0.1));
}

void TOrtsverwaltungForm::fillDecimalFromDms(bool latitude)
{
    // The target is written with setText and so ends up unmodified. CoordFromDec then leaves the
    // axis alone, and the typed degrees are not overwritten by their own converted value.
    QLineEdit *target = latitude ? BreiteDezimalEdit : LaengeDezimalEdit;
    const QByteArray text =
        DmsToDecimalText((latitude ? BreiteGrad : LaengeGrad)->text().toLatin1(),
                         (latitude ? BreiteMinute : LaengeMinute)->text().toLatin1(),
                         (latitude ? BreiteSekunde : LaengeSekunde)->text().toLatin1(),
                         (latitude ? NordSuedComboBox : OstWestComboBox)->currentIndex() > 0);
    target->setText(withUserSeparator(text));
}

// Goes through the stored form, so a typed value is split up just as a loaded one is: "-8.25"
// becomes a W value, which selects item 1 and fills the fields without a sign.
void TOrtsverwaltungForm::fillDmsFromDecimal(bool latitude)
{
    QLineEdit *decimal = latitude ? BreiteDezimalEdit : LaengeDezimalEdit;
    QLineEdit *degrees = latitude ? BreiteGrad : LaengeGrad;
    QLineEdit *minutes = latitude ? BreiteMinute : LaengeMinute;
    QLineEdit *seconds = latitude ? BreiteSekunde : LaengeSekunde;
    QComboBox *hemisphere = latitude ? NordSuedComboBox : OstWestComboBox;
    // An emptied decimal field empties the whole axis and puts the hemisphere back to Nord or Ost,
    // so no old sign waits for the next number.
    if (decimal->text().trimmed().isEmpty()) {
        degrees->clear();
        minutes->clear();
        seconds->clear();
        hemisphere->setCurrentIndex(0);
        return;
    }
    const QByteArray typed = withPoint(decimal->text().trimmed());
    const QByteArray stored = latitude ? ToGedcomLatitude(typed) : ToGedcomLongitude(typed);
    degrees->setText(QString::number(GetCoordDegrees(stored)));
    minutes->setText(QString::number(GetCoordMinutes(stored)));
    seconds->setText(userNumber(GetCoordSeconds(stored)));
    // The conversion may return nothing, so the first letter is read only after the empty test;
    // the box then falls back to item 0.
    hemisphere->setCurrentIndex(!stored.isEmpty() && stored.at(0) == (latitude ? 'S' : 'W') ? 1 : 0);
}

// Carries over only decimals that were typed. Typing in the degree form rewrites the decimal field
// and thereby clears its flag, so the form typed in last wins. The flag is not cleared here, and a
// repeated call just gives the same result.
void TOrtsverwaltungForm::CoordFromDec()
{
    if (BreiteDezimalEdit->isModified())
        fillDmsFromDecimal(true);
    if (LaengeDezimalEdit->isModified())
        fillDmsFromDecimal(false);
}

// Serves the latitude's degree form and both decimal fields. The sender is only compared, never
// used: a button passed as sender matches no field and so gets past the filters below.
void TOrtsverwaltungForm::CoordLatiChange(QObject *sender)
{
    const bool decimalPage = KoordinatenPageControl->currentIndex() != 0;
    bool enable = false;
    if (decimalPage) {
        for (QObject *control :
             {static_cast<QObject *>(BreiteGrad), static_cast<QObject *>(BreiteMinute),
              static_cast<QObject *>(BreiteSekunde), static_cast<QObject *>(LaengeGrad),
              static_cast<QObject *>(LaengeMinute), static_cast<QObject *>(LaengeSekunde),
              static_cast<QObject *>(NordSuedComboBox), static_cast<QObject *>(OstWestComboBox)}) {
            // On the decimal page the degree controls change only because they are being filled,
            // so their signals must not start another conversion.
            if (sender == control)
                return;
        }
        enable = !BreiteDezimalEdit->text().isEmpty() || !LaengeDezimalEdit->text().isEmpty();
    } else {
        // The same filter in the other direction: on the degree page the decimal fields are the
        // ones being filled.
        if (sender == BreiteDezimalEdit || sender == LaengeDezimalEdit)
            return;
        for (const QLineEdit *edit :
             {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute, LaengeSekunde})
            enable = enable || !edit->text().isEmpty();
    }
    // The map buttons are usable as soon as any field of the visible form has text, whichever axis
    // it belongs to.
    for (QPushButton *button : {OpenstreetmapWeblink, GooglemapsWeblink, BingmapsWeblink})
        button->setEnabled(enable);
    // Nothing to convert unless the latitude's degree form was edited. A plain decimal edit also
    // stops here and waits for CoordFromDec at the page change or the store.
    if (!BreiteGrad->isModified() && !BreiteMinute->isModified() && !BreiteSekunde->isModified() &&
        !FHemisphereChanged)
        return;
    if (decimalPage)
        CoordFromDec();
    else
        fillDecimalFromDms(true);
}

// Needs no sender or page test, because only the longitude's degree controls and the clipboard
// lead here; typing in the decimal longitude goes to CoordLatiChange.
void TOrtsverwaltungForm::CoordLongChange()
{
    bool enable = false;
    // The latitude fields count as well, so emptying the longitude does not switch off the map
    // buttons while a latitude is still there.
    for (const QLineEdit *edit :
         {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute, LaengeSekunde})
        enable = enable || !edit->text().isEmpty();
    for (QPushButton *button : {OpenstreetmapWeblink, GooglemapsWeblink, BingmapsWeblink})
        button->setEnabled(enable);
    if (!LaengeGrad->isModified() && !LaengeMinute->isModified() && !LaengeSekunde->isModified() &&
        !FHemisphereChanged)
        return;
    fillDecimalFromDms(false);
}

bool TOrtsverwaltungForm::hemisphereKey(QComboBox *box, const QKeyEvent *key)
{
    // Arrow keys have no text and Tab has an unprintable one, so both pass on to the box. A space
    // is printable and is therefore refused with a beep, like a wrong letter.
    if (key->text().isEmpty() || !key->text().front().isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false; // arrows, Tab, shortcuts and mnemonics work as usual
    const int item = hemisphereForKey(box == NordSuedComboBox, key->text());
    if (item < 0) {
        QApplication::beep(); // a box holds its two hemispheres and nothing else
        return true;
    }
    // Typing the letter of the current hemisphere is accepted but is no change, so nothing is
    // marked as edited.
    if (item != box->currentIndex()) {
        // setCurrentIndex does not emit activated, so the matching change handler has to be called
        // by hand.
        box->setCurrentIndex(item);
        if (box == NordSuedComboBox)
            LatiComboBoxChange();
        else
            LongComboBoxChange();
    }
    return true;
}

void TOrtsverwaltungForm::LatiComboBoxChange()
{
    SetTag(GetTag() + 1);
    // Set before the call below: choosing a hemisphere modifies no edit field, and without this
    // flag CoordLatiChange would return before giving the decimal value its new sign.
    FHemisphereChanged = true;
    CoordLatiChange(NordSuedComboBox);
}

void TOrtsverwaltungForm::LongComboBoxChange()
{
    SetTag(GetTag() + 1);
    FHemisphereChanged = true;
    CoordLongChange();
}

void TOrtsverwaltungForm::KoordinatenPageControlChanging()
{
    // Runs when the new page is already current. Only typed decimals need carrying over, because
    // edits in the degree form reach the decimal fields while they are typed.
    CoordFromDec();
}

void TOrtsverwaltungForm::DeleteCoordClick()
{
    // The decimal fields are cleared last, because clearing edited degree fields can make the
    // change handlers fill them again.
    for (QLineEdit *edit : {BreiteGrad, BreiteMinute, BreiteSekunde, LaengeGrad, LaengeMinute, LaengeSekunde,
                            BreiteDezimalEdit, LaengeDezimalEdit})
        edit->clear();
    // Marked by hand so that the deletion counts as an edit and CoordLatiChange does not stop at
    // its test for unchanged fields.
    BreiteGrad->setModified(true);
    BreiteDezimalEdit->setModified(true);
    CoordLatiChange(DeleteCoord);
}

void TOrtsverwaltungForm::ShowIncorrectCoord(const QString &text)
{
    ShowAppMessageBox(FormatLangTextStr("IncorrectCoord", text), MB_OK | MB_ICONEXCLAMATION);
}

// ---- the clipboard --------------------------------------------------------------------------

void TOrtsverwaltungForm::GetCoordFromClipboardClick()
{
    TakeCoordinatesFromText(QGuiApplication::clipboard()->text());
}

bool TOrtsverwaltungForm::TakeCoordinatesFromText(const QString &clipboardText)
{
    QString text = clipboardText;
    // Control characters are stripped as well as spaces, since copied text may carry them at
    // either end.
    auto isBlank = [](QChar c) { return c.isSpace() || c.unicode() < 32; };
    while (!text.isEmpty() && isBlank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    // Kept for the error message, so the user sees the text as it was copied and not with its
    // brackets and quote signs replaced.
    const QString shown = text;
    if (text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    // Primes and typographic quotes become plain ' and ", so the later steps need to look for one
    // sign each for minutes and seconds.
    for (const QChar prime : {QChar(0x2032), QChar(0x2018), QChar(0x2019)})
        text.replace(prime, u'\'');
    for (const QChar quote : {QChar(0x201C), QChar(0x201D), QChar(0x2033)})
        text.replace(quote, u'"');

    // The order of the signs matters: "50,5; 8,25" has to split at the semicolon, and a comma
    // separates the pair only when there is neither a slash nor a semicolon.
    qsizetype separator = -1;
    for (const QChar sign : {u'/', u';', u','}) {
        if (separator < 0)
            separator = text.indexOf(sign);
    }
    // A space separates the pair only if it is the only one, as in "50.5 8.25"; in a degree form
    // with several spaces it would be unclear which one is meant.
    if (separator < 0 && text.count(u' ') == 1)
        separator = text.indexOf(u' ');
    const QString lat = separator < 0 ? QString() : text.left(separator).trimmed();
    const QString lon = separator < 0 ? QString() : text.mid(separator + 1).trimmed();
    auto startsRight = [](const QString &part, const QString &letters) {
        const QChar first = part.isEmpty() ? QChar() : part.front().toUpper();
        return first == u'+' || first == u'-' || first.isDigit() || letters.contains(first);
    };
    // The latitude has to come first: "E8.25, N50.5" is refused, because E cannot start a
    // latitude. No field has been touched up to here, so a refusal leaves the coordinate on screen
    // unchanged.
    if (lat.isEmpty() || lon.isEmpty() || !startsRight(lat, QStringLiteral("NS")) ||
        !startsRight(lon, QStringLiteral("EW"))) {
        ShowIncorrectCoord(shown);
        return false;
    }
    for (const bool latitude : {true, false}) {
        const QString &part = latitude ? lat : lon;
        // Decided for each half separately. The degree form needs both the degree and the minute
        // sign; a half with only one of them is read as a decimal.
        if (part.contains(QChar(0xB0)) && part.contains(u'\''))
            takeDegreeForm(part, latitude);
        else
            takeDecimalForm(part, latitude);
    }
    // takeDecimalForm marks its field as modified and takeDegreeForm does not, so in a mixed pair
    // only the decimal half is converted here.
    if (BreiteDezimalEdit->isModified() || LaengeDezimalEdit->isModified())
        CoordFromDec();
    return true;
}

bool TOrtsverwaltungForm::takeDegreeForm(const QString &input, bool latitude)
{
    QString part = input;
    const QChar positive = latitude ? u'N' : u'E';
    const QChar negative = latitude ? u'S' : u'W';
    // A sign is rewritten as a trailing hemisphere letter, so that "-8°15'" is read on as "8°15'
    // W".
    if (part.startsWith(u'+'))
        part = part.mid(1) + u' ' + positive;
    else if (part.startsWith(u'-'))
        part = part.mid(1) + u' ' + negative;
    // Without a letter the last character is a minute or second sign, which is not the negative
    // letter, so the axis ends up at Nord or Ost.
    QChar hemisphere = part.back().toUpper();
    // A part that names its hemisphere first ("N50°30'") is read the same way.
    if (part.front().isLetter()) {
        hemisphere = part.front().toUpper();
        part = part.mid(1).trimmed();
    }
    QLineEdit *degrees = latitude ? BreiteGrad : LaengeGrad;
    QLineEdit *minutes = latitude ? BreiteMinute : LaengeMinute;
    QLineEdit *seconds = latitude ? BreiteSekunde : LaengeSekunde;
    // Each step cuts off what it has read: 50°30'15"N gives 50, leaves 30'15"N, then gives 30,
    // leaves 15"N, and finally gives 15.
    const qsizetype degreeAt = part.indexOf(QChar(0xB0));
    degrees->setText(part.left(degreeAt).trimmed());
    // Has to follow setText, which clears the flag; pasted values are meant to count as edits.
    degrees->setModified(true);
    QString rest = part.mid(degreeAt + 1).trimmed();
    const qsizetype minuteAt = rest.indexOf(u'\'');
    if (minuteAt >= 0) {
        minutes->setText(rest.left(minuteAt).trimmed());
        minutes->setModified(true);
        rest = rest.mid(minuteAt + 1).trimmed();
    } else {
        minutes->clear();
    }
    qsizetype secondAt = -1;
    // Two apostrophes, a double quote or a question mark may end the seconds; the signs are tried
    // in this order.
    for (const QString &sign : {QStringLiteral("''"), QStringLiteral("\""), QStringLiteral("?")}) {
        if (secondAt < 0)
            secondAt = rest.indexOf(sign);
    }
    if (secondAt >= 0) {
        seconds->setText(rest.left(secondAt).trimmed());
        seconds->setModified(true);
    } else {
        seconds->clear();
    }
    (latitude ? NordSuedComboBox : OstWestComboBox)->setCurrentIndex(hemisphere == negative ? 1 : 0);
    // The decimal field follows the pasted degrees on either page.
    fillDecimalFromDms(latitude);
    // The clipboard button as sender matches no field, so the map buttons are updated even while
    // the decimal page is open.
    if (latitude)
        CoordLatiChange(GetCoordFromClipboard);
    else
        CoordLongChange();
    return true;
}

void TOrtsverwaltungForm::takeDecimalForm(const QString &part, bool latitude)
{
    // The conversion turns the part into a hemisphere letter and a number, which is then shown as
    // a signed decimal, so every source gives the field the same form. A part without a result
    // leaves the axis as it was.
    const QByteArray stored =
        latitude ? ToGedcomLatitude(withPoint(part)) : ToGedcomLongitude(withPoint(part));
    if (stored.isEmpty())
        return;
    const QByteArray number = stored.mid(1);
    QLineEdit *decimal = latitude ? BreiteDezimalEdit : LaengeDezimalEdit;
    decimal->setText(withUserSeparator(stored.at(0) == (latitude ? 'S' : 'W') ? '-' + number : number));
    // Lets CoordFromDec fill the degree form once both halves have been read.
    decimal->setModified(true);
}

// ---- map and gazetteer links ----------------------------------------------------------------

QString TOrtsverwaltungForm::MapLinkFor(const QByteArray &section, const QByteArray &key,
                                        bool withCoordinates) const
{
    // Taken from the screen and not from the record, so edits that are not stored yet count too.
    // The coordinates come from the decimal fields alone, always with a point, whatever separator
    // the user types.
    TMapLinkValues values;
    values.Latitude = QString::fromLatin1(withPoint(BreiteDezimalEdit->text()));
    values.Longitude = QString::fromLatin1(withPoint(LaengeDezimalEdit->text()));
    values.Name = GetShortPlaceName(OrtsnameEdit->text());
    values.Gov = _GOVEdit->text();
    values.WithCoordinates = withCoordinates;
    return BuildMapLink(section, key, values);
}

void TOrtsverwaltungForm::openLink(const QByteArray &section, const QByteArray &key, bool withCoordinates)
{
    // Only a filled http or https template is opened; anything else opens nothing.
    const QString url = MapLinkFor(section, key, withCoordinates);
    if (!url.isEmpty())
        OpenMediaWithDesktop(url);
}

void TOrtsverwaltungForm::OpenstreetmapWeblinkClick()
{
    openLink("MapLinks", "Openstreetmap", true);
}

void TOrtsverwaltungForm::BingmapsWeblinkClick()
{
    openLink("MapLinks", "Bing", true);
}

void TOrtsverwaltungForm::GooglemapsWeblinkClick()
{
    openLink("MapLinks", "Google", true);
}

void TOrtsverwaltungForm::GOVSearchWeblinkClick()
{
    // The gazetteer's link section depends on the program language, while the map links use one
    // section for all. The link is asked for without coordinates.
    openLink(GetGovLinkSection(CurrentLangId()), "Search", false);
}

void TOrtsverwaltungForm::GOVDetailsWeblinkClick()
{
    openLink(GetGovLinkSection(CurrentLangId()), "Show", false);
}
