// Every dialog and window the main window's menus open, and the windows these open in turn
// (the person editor with each fact's pages, the fact-type dialog, the media file choice, the
// person choices of the address book and the charts), in German and in English, on the public
// family with pictures with a duplicate person and a couple of two men added (so that the merge
// list, the plausibility check's sex conflict and the family-link repair with its gender dialog
// have something to show), and the chart preview's toolbar and options with a chart made: no
// label, button or frame title is cut, no text shows a language key instead of its language's
// words, no text, menu entry, tool tip or status bar hint is in the other language, no menu has
// a letter twice, and the windows of the family's data show it. The program is installed as
// the started program is.
#include "ProgramWindowTest.h"
#include "app/ProgramCommands.h"
#include "charts/ChartPreview.h"
#include "charts/FormatForm.h"
#include "charts/TafelDruckForm.h"
#include "common/LanguageWords.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/OpenFamily.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

/// The menu items and the main toolbar's buttons that open a dialog or a window of their own.
const char *const kDialogItems[] = {"Eigenschaften",
                                    "GedcomImportReport",
                                    "BearbeitenGehezu",
                                    "BearbeitenGruppelschen",
                                    "BearbeitenFehlendeVerbindungen",
                                    "Datenangleichen",
                                    "Verschmelzen",
                                    "Ortsverwaltung",
                                    "Quellenverwaltung",
                                    "Aufgabenverwaltung",
                                    "Adressverwaltung",
                                    "inputmode",
                                    "TBListeDrucken",
                                    "SuchenSuchennach",
                                    "SuchenErsetzen",
                                    "SuchenKennzeichen",
                                    "AnzeigenGemeinsamerVorfahr",
                                    "Geschlecht1",
                                    "InselnZeigen",
                                    "Aenderungshistorie",
                                    "Optionen1",
                                    "AutoAufgaben",
                                    "Internetsuche",
                                    "MenuItem1berWurzelhain",
                                    "TippszurEingabe",
                                    "BearbeitenFamiliesortieren",
                                    "TBDateiOeffnen",
                                    "TBPersonEingeben",
                                    "TBGeheZu",
                                    "TBPlausi",
                                    "TBAngleichen",
                                    "TBOrtsverwaltung",
                                    "TBQuellenverwaltung",
                                    "TBAufgabenverwaltung",
                                    "TBAdressverwaltung",
                                    "TBSuchenNach",
                                    "TBKennzeichen",
                                    "TBInternet",
                                    "TBHilfe",
                                    "TBTafelDrucken"};

/// The questions an item asks on the way to its window, each named by its text key; `always`
/// is false for one that only comes on some machines.
struct TWalkQuestion {
    const char *item;
    const char *key;
    bool always;
};
const TWalkQuestion kWalkQuestions[] = {
    {"Aufgabenverwaltung", "NoTasks", true},
    {"Adressverwaltung", "NoAddresses", true},
    {"TippszurEingabe", "NoHelpInstalledOfferWeb", false}, // where no help pages are installed
    {"TBAufgabenverwaltung", "NoTasks", true},
    {"TBAdressverwaltung", "NoAddresses", true},
    {"TBHilfe", "NoHelpInstalledOfferWeb", false},
    {"repair", "AskFamilyRepair", true},
};

/// Whether the box text is the text of the key (its fixed start, before any inserted value).
bool isText(const QString &shown, const char *key)
{
    return shown.startsWith(GetLangText(key).section(QStringLiteral("%s"), 0, 0));
}

/// Fails the test for every box the item showed that it was not expected to ask, and for
/// every question it should have asked and did not.
void expectQuestions(const char *item, const QStringList &asked, const QString &language)
{
    for (const QString &text : asked) {
        const bool expected = std::any_of(std::begin(kWalkQuestions), std::end(kWalkQuestions),
                                          [&](const TWalkQuestion &q) {
                                              return QByteArray(q.item) == item && isText(text, q.key);
                                          });
        EXPECT_TRUE(expected) << language.toStdString() << ' ' << item
                              << ": unexpected message box: " << text.toStdString();
    }
    for (const TWalkQuestion &q : kWalkQuestions) {
        if (QByteArray(q.item) != item || !q.always)
            continue;
        EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const QString &t) { return isText(t, q.key); }), 1)
            << language.toStdString() << ' ' << item << " asks " << q.key;
    }
}

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

/// A visible text that is one of the language file's keys while the language has other words
/// for it.
bool isRawKey(const QString &text)
{
    // A key of the dotted kind ("GEDCOM.NAME.TYPE.variant") is never a text of its own.
    static const QRegularExpression dotted(QStringLiteral("^GEDCOM(\\.[A-Za-z0-9_]+)+$"));
    if (dotted.match(text).hasMatch())
        return true;
    static const QRegularExpression keyLike(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
    if (!keyLike.match(text).hasMatch())
        return false;
    const QString words = GetLangText(text.toLatin1());
    return !words.isEmpty() && words != text;
}

/// A text as the language files and the windows compare: without mnemonic, blanks at the ends,
/// a closing colon or ellipsis, in lower case.
QString comparable(const QString &text)
{
    QString t = withoutMnemonic(text).trimmed();
    for (const QString &end : {QStringLiteral("..."), QStringLiteral("…"), QStringLiteral(":")})
        if (t.endsWith(end))
            t.chop(end.size());
    return t.trimmed().toLower();
}

/// Every text of a language file that a window may show as it stands: the values, each entry
/// of a file filter, each line; values with a format specifier are filled by the program.
QSet<QString> languageFileTexts(const QString &language)
{
    QSet<QString> texts;
    QFile file(wzhtest::sourceDir() + QStringLiteral("/data/") + language + QStringLiteral(".lng"));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u';') || line.startsWith(u'[') || equals < 0)
            continue;
        const QString value = UnescapeLangText(line.mid(equals + 1));
        if (value.contains(u'%'))
            continue;
        texts.insert(comparable(value));
        for (const QString &part : value.split(QRegularExpression(QStringLiteral("[|\\n,]"))))
            texts.insert(comparable(part));
    }
    return texts;
}

bool hasLetter(const QString &text)
{
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

/// The design texts the form translation recorded for a control.
QStringList designTexts(const QObject *object)
{
    QStringList texts;
    const QVariantMap design = object->property("wzhDesignTexts").toMap();
    for (auto it = design.cbegin(); it != design.cend(); ++it) {
        if (it.key().endsWith(QStringLiteral("#set")))
            continue;
        if (it.value().typeId() == QMetaType::QStringList)
            texts << it.value().toStringList();
        else
            texts << it.value().toString();
    }
    return texts;
}

/// Tells the words of one language in the windows of the other: in English a text of the
/// German file, a design text of the form or a word with umlauts that the English file does
/// not have; in German a text of the English file that neither the German file nor the
/// form's design has.
class TLanguageWords
{
public:
    void SetLanguage(const QString &language, const QSet<QString> &dataWords = {})
    {
        m_words.SetLanguage(language, dataWords);
        m_data = dataWords;
        m_english = language == QStringLiteral("English");
        m_own = languageFileTexts(language);
        m_other = languageFileTexts(m_english ? QStringLiteral("German") : QStringLiteral("English"));
    }
    bool Active() const { return !m_own.isEmpty(); }

    /// The language the text is in when it is not the one shown, with the words of that
    /// language it holds; empty when it fits.
    QString Foreign(const QObject *control, const QString &text) const
    {
        return Words(ForeignWhole(control, text), text);
    }
    /// The same for a list item, which may show the family's own words (names with umlauts):
    /// only words of the other language count.
    QString ForeignInItem(const QString &text) const { return Words(QString(), text); }

private:
    QString Words(const QString &whole, const QString &text) const
    {
        const QStringList words = m_words.In(text);
        if (words.isEmpty())
            return whole;
        return (m_english ? QStringLiteral("German") : QStringLiteral("English")) +
               QStringLiteral(" words (") + words.join(u' ') + u')';
    }

    QString ForeignWhole(const QObject *control, const QString &text) const
    {
        const QString key = comparable(text);
        if (!Active() || !hasLetter(key) || m_own.contains(key))
            return {};
        bool design = false;
        for (const QString &d : designTexts(control))
            design = design || comparable(d) == key;
        if (m_english) {
            // Umlauts outside the family's own words ("Müller, Karl (4 of 6)" is English).
            static const QRegularExpression umlauts(QStringLiteral("[äöüÄÖÜß]"));
            bool umlaut = false;
            for (const QString &word : wzhtest::TextWords(text))
                umlaut = umlaut || (!m_data.contains(word) && umlauts.match(word).hasMatch());
            return m_other.contains(key) || design || umlaut ? QStringLiteral("German") : QString();
        }
        return m_other.contains(key) && !design ? QStringLiteral("English") : QString();
    }

    wzhtest::TForeignWords m_words;
    bool m_english = false;
    QSet<QString> m_own;
    QSet<QString> m_other;
    QSet<QString> m_data; ///< the family's words
};

class TTextChecker
{
public:
    QStringList problems;
    int checked = 0; ///< texts looked at
    TLanguageWords words; ///< set for the language shown: texts of the other language are problems

    void check(QWidget *window, const QString &where)
    {
        if (isRawKey(window->windowTitle()))
            problems << where + QStringLiteral(": raw key as title ") + window->windowTitle();
        if (window->isWindow())
            checkWords(where, window, QStringLiteral("title"), window->windowTitle());
        checkMenuLetters(window, where);
        checkFit(window, where);
        checkVisible(window, where);
        // Pages of tab widgets are seen one after the other.
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (!tabs->isVisibleTo(window))
                continue;
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page))
                    continue;
                if (isRawKey(tabs->tabText(page)))
                    problems << where + QStringLiteral(": raw key as tab ") + tabs->tabText(page);
                checkWords(where, tabs->widget(page), QStringLiteral("tab"), tabs->tabText(page));
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                checkVisible(tabs->widget(page), where + u'/' + withoutMnemonic(tabs->tabText(page)));
            }
            tabs->setCurrentIndex(current);
        }
    }

    /// A window without a list, text area or picture that could take the room is as high as
    /// its content: no empty strip above or below its buttons.
    void checkFit(QWidget *window, const QString &where)
    {
        if (!window->isWindow() || !window->layout())
            return;
        for (const QWidget *part : window->findChildren<QWidget *>())
            if (part->isVisibleTo(window) &&
                (qobject_cast<const QAbstractScrollArea *>(part) ||
                 (part->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)))
                return;
        const int content = window->layout()->sizeHint().height();
        if (window->height() > content + 8)
            problems << where + u' ' + window->objectName() +
                            QStringLiteral(": %1 pixels high for %2 of content")
                                .arg(window->height())
                                .arg(content);
    }

    /// Within each menu of the window, every entry that has a letter has its own.
    void checkMenuLetters(QWidget *window, const QString &where)
    {
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            std::map<QChar, QStringList> entries;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QString text = QString(action->text()).replace(QStringLiteral("&&"), QString());
                const qsizetype amp = text.indexOf(u'&');
                if (amp >= 0 && amp + 1 < text.size())
                    entries[text[amp + 1].toLower()] << withoutMnemonic(action->text());
            }
            for (const auto &[letter, texts] : entries)
                if (texts.size() > 1)
                    problems << where + u' ' + menu->objectName() + QStringLiteral(": the letter ") + letter +
                                    QStringLiteral(" in ") + texts.join(QStringLiteral(", "));
        }
    }

    /// The entries of a menu and of its sub-menus.
    void checkMenu(QMenu *menu, const QString &where)
    {
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            ++checked;
            const QString text = withoutMnemonic(action->text());
            if (isRawKey(text))
                problems << where + QStringLiteral(": raw key as menu entry ") + text;
            checkWords(where, action, QStringLiteral("menu entry"), action->text());
            if (action->menu())
                checkMenu(action->menu(), where + u'/' + text);
        }
    }

    /// The title and the entries of a file dialog's type list.
    void checkFileDialog(const QFileDialog &dialog, const QString &where)
    {
        checkWords(where, &dialog, QStringLiteral("file dialog title"), dialog.windowTitle());
        for (const QString &filter : dialog.nameFilters())
            checkWords(where, &dialog, QStringLiteral("file type"), filter.section(QStringLiteral(" ("), 0, 0));
    }

private:
    QSet<QString> m_seen;

    void checkWords(const QString &where, const QObject *control, const QString &what, const QString &text,
                    bool item = false)
    {
        const QString language = item ? words.ForeignInItem(text) : words.Foreign(control, text);
        if (language.isEmpty())
            return;
        const QString line = where + u' ' + control->metaObject()->className() + u' ' + control->objectName() +
                             QStringLiteral(": ") + language + u' ' + what + QStringLiteral(" \"") + text + u'"';
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            problems << line;
        }
    }

    /// The items a list shows: every row of its first levels, each column.
    void checkItems(QAbstractItemView *view, const QString &where)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
            for (int r = 0; r < std::min(model->rowCount(parent), 300); ++r)
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    checkWords(where, view, QStringLiteral("item"), index.data().toString(), true);
                    if (c == 0 && depth < 2)
                        walk(index, depth + 1);
                }
        };
        walk(QModelIndex(), 0);
    }

    /// Column titles of lists with a visible header.
    void checkHeader(QAbstractItemView *view, const QString &where)
    {
        const auto *tree = qobject_cast<QTreeView *>(view);
        const QHeaderView *header = tree ? tree->header() : nullptr;
        if (!header || header->isHidden() || !view->model())
            return;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!header->isSectionHidden(c))
                checkWords(where, view, QStringLiteral("column"),
                           view->model()->headerData(c, Qt::Horizontal).toString());
    }

    void report(const QString &where, const QWidget *widget, const QString &what, const QString &text)
    {
        const QString line = where + u' ' + widget->metaObject()->className() + u' ' + widget->objectName() +
                             QStringLiteral(": ") + what + QStringLiteral(" \"") + text + u'"';
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            problems << line;
        }
    }

    void checkVisible(QWidget *root, const QString &where)
    {
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *w : widgets) {
            if (!w->isVisible() || w->width() <= 0)
                continue;
            if (w->objectName().startsWith(u'_')) {
                checkOwnTexts(w, where);
                continue;
            }
            ++checked;
            checkHints(w, where);
            if (auto *label = qobject_cast<QLabel *>(w))
                checkLabel(label, where);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                checkButton(button, where);
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                checkGroup(group, where);
            else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
                checkHeader(view, where);
                checkItems(view, where);
            } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
                if (!combo->isEditable())
                    checkWords(where, combo, QStringLiteral("choice"), combo->currentText());
                for (int i = 0; i < combo->count(); ++i) {
                    if (isRawKey(combo->itemText(i)))
                        report(where, combo, QStringLiteral("raw key"), combo->itemText(i));
                    checkWords(where, combo, QStringLiteral("choice item"), combo->itemText(i));
                }
            }
        }
    }

    /// A control whose texts the window sets itself (names, values, counts, its own lists): the
    /// words of the other language only, as in list items.
    void checkOwnTexts(QWidget *w, const QString &where)
    {
        if (auto *label = qobject_cast<QLabel *>(w); label && !Qt::mightBeRichText(label->text()))
            checkWords(where, label, QStringLiteral("label"), label->text(), true);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkWords(where, button, QStringLiteral("button"), button->text(), true);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            checkItems(view, where);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                checkWords(where, combo, QStringLiteral("choice item"), combo->itemText(i), true);
    }

    /// The tool tip and the status bar hint of a control, and of the action a tool button shows.
    void checkHints(QWidget *w, const QString &where)
    {
        if (!Qt::mightBeRichText(w->toolTip()))
            checkWords(where, w, QStringLiteral("tool tip"), w->toolTip());
        checkWords(where, w, QStringLiteral("status hint"), w->statusTip());
        auto *button = qobject_cast<QToolButton *>(w);
        if (QAction *action = button ? button->defaultAction() : nullptr) {
            checkWords(where, action, QStringLiteral("tool tip"), action->toolTip());
            checkWords(where, action, QStringLiteral("status hint"), action->statusTip());
        }
    }

    void checkLabel(QLabel *label, const QString &where)
    {
        const QString text = withoutMnemonic(label->text());
        if (text.isEmpty() || Qt::mightBeRichText(text))
            return;
        if (isRawKey(text))
            report(where, label, QStringLiteral("raw key"), text);
        checkWords(where, label, QStringLiteral("label"), label->text());
        if (label->wordWrap() || text.contains(u'\n'))
            return;
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (label->fontMetrics().horizontalAdvance(text) > room + 1)
            report(where, label, QStringLiteral("cut"), text);
    }

    void checkButton(QAbstractButton *button, const QString &where)
    {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return;
        if (isRawKey(text))
            report(where, button, QStringLiteral("raw key"), text);
        checkWords(where, button, QStringLiteral("button"), button->text());
        int needed = button->fontMetrics().horizontalAdvance(text);
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            needed = button->sizeHint().width();
        else if (qobject_cast<QPushButton *>(button))
            needed += 6;
        else
            return; // tool buttons show their text below or beside an icon, sized by the bar
        if (needed > button->width() + 1)
            report(where, button, QStringLiteral("cut (%1 of %2 pixels)").arg(needed).arg(button->width()), text);
    }

    void checkGroup(QGroupBox *group, const QString &where)
    {
        const QString text = withoutMnemonic(group->title());
        if (text.isEmpty())
            return;
        if (isRawKey(text))
            report(where, group, QStringLiteral("raw key"), text);
        checkWords(where, group, QStringLiteral("frame"), group->title());
        const int indicator =
            group->isCheckable() ? group->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6 : 0;
        if (group->fontMetrics().horizontalAdvance(text) + indicator + 8 > group->width() + 1)
            report(where, group, QStringLiteral("cut"), text);
    }
};

/// Whether a text the window shows (a label, a button, an edit, a list item, a choice) holds
/// `text`.
bool windowShows(QWidget *window, const QString &text)
{
    const auto holds = [&text](const QString &shown) { return shown.contains(text); };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && holds(label->text()))
            return true;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && holds(button->text()))
            return true;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && holds(edit->text()))
            return true;
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                if (holds(combo->itemText(i)))
                    return true;
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            const std::function<bool(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
                for (int r = 0; r < std::min(model->rowCount(parent), 300); ++r)
                    for (int c = 0; c < model->columnCount(parent); ++c) {
                        const QModelIndex index = model->index(r, c, parent);
                        if (holds(index.data().toString()) || (c == 0 && depth < 2 && walk(index, depth + 1)))
                            return true;
                    }
                return false;
            };
            if (walk(QModelIndex(), 0))
                return true;
        }
    }
    return false;
}

/// The windows of the family's data, each with a text of the family it shows.
const std::pair<const char *, const char *> kFamilyData[] = {
    {"EingabeForm", "Müller"},
    {"OrtsverwaltungForm", "Hamburg"},
    {"QuellenverwaltungForm", "Kirchenbuch Berlin"},
    {"VerschmelzlisteForm", "Müller"},
    {"PlausiForm", "Müller"},
    {"GeschlechterForm", "Meier"},
    {"ProtokollForm", "Meier"},
};

/// What the family with pictures gets for the walk: a second Karl Müller (a pair to merge) and
/// a family of him and Otto Meier, two men (a sex conflict for the check and the repair); both
/// Karls' names say their type, so that the editor shows the name types.
const char *const kTypedName = "1 NAME Karl /Müller/\n2 TYPE birth\n";
const char *const kAddedRecords = "0 @I6@ INDI\n1 NAME Karl /Müller/\n2 TYPE birth\n1 SEX M\n1 BIRT\n2 DATE 5 JAN 1900\n"
                                  "1 FAMS @F3@\n0 @F3@ FAM\n1 HUSB @I6@\n1 WIFE @I3@\n";

class DialogWalkTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        const QString pictures = wzhtest::testDataDir() + QStringLiteral("/export/pictures");
        if (!QFile::exists(pictures + QStringLiteral("/pictures.ged")))
            GTEST_SKIP() << "the family with pictures is not there";
        ASSERT_TRUE(folder.isValid());
        for (const QString &name : QDir(pictures).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(pictures + u'/' + name, folder.filePath(name)));
        family = folder.filePath(QStringLiteral("pictures.ged"));
        QFile file(family);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const qsizetype end = text.lastIndexOf("0 TRLR");
        ASSERT_GT(end, 0);
        text.insert(end, kAddedRecords);
        text.replace("1 NAME Karl /Müller/\n1 SEX", QByteArray(kTypedName) + "1 SEX");
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        StartProgram();
    }

    /// What the walk does in a window after checking it; true when it closed the window itself.
    using TInside = std::function<bool(QWidget *window)>;

    /// Runs `open` and checks each window it opens as `where`; a window whose object name
    /// `inside` names is acted on then, every window is closed after that unless its action
    /// closed it. The number of windows checked; the walk ends `patience` ms after `open`
    /// returned without a window.
    int walkWindows(const std::function<void()> &open, TTextChecker &checker, const QString &where,
                    const std::map<QString, TInside> &inside = {}, int patience = 3000)
    {
        return ForEachWindow(
            open,
            [&](QWidget *window) {
                checker.check(window, where);
                for (const auto &[name, text] : kFamilyData)
                    if (window->objectName() == QLatin1String(name) && !windowShows(window, QString::fromUtf8(text)))
                        checker.problems << where + u' ' + window->objectName() +
                                                QStringLiteral(": the family's \"") + QString::fromUtf8(text) +
                                                QStringLiteral("\" is not shown");
                const auto action = inside.find(window->objectName());
                return action != inside.end() && action->second(window);
            },
            patience);
    }

    /// Triggers the menu item and checks the windows it opens; true when one opened.
    bool walkItem(const char *name, TTextChecker &checker, const QString &language,
                  const std::map<QString, TInside> &inside = {})
    {
        QAction *action = form->Item(name);
        if (!action || !action->isEnabled())
            return false;
        // Every window of a menu item opens while the item runs, or as soon as it returned: an
        // item that only asks a question answered here, or a file dialog, shows nothing more.
        return walkWindows([action] { action->trigger(); }, checker, language + u' ' + QString::fromLatin1(name),
                           inside, 500) > 0;
    }

    /// Clicks the button and checks the windows the click opens.
    int walkClick(QAbstractButton *button, TTextChecker &checker, const QString &where)
    {
        if (!button)
            return 0;
        return walkWindows([button] { button->click(); }, checker, where, {}, 500);
    }

    /// In the person editor: the facts page with the pages of each fact, the fact-type dialog,
    /// and the file choice of the media page.
    TInside editorPages(TTextChecker &checker, const QString &language, QStringList &opened)
    {
        return [this, &checker, language, &opened](QWidget *window) {
            auto *editor = qobject_cast<TEingabeForm *>(window);
            if (!editor)
                return false;
            const QString where = language + QStringLiteral(" editor");
            editor->PageControlMain->setCurrentWidget(editor->TSDaten);
            QApplication::processEvents();
            TFactPanel *facts = editor->FactsPanel;
            QAbstractItemModel *rows = facts->Tree->model();
            for (int r = 0; r < rows->rowCount(); ++r) {
                facts->Tree->setCurrentIndex(rows->index(r, 0));
                QApplication::processEvents();
                checker.check(facts, where + QStringLiteral("/fact ") + rows->index(r, 0).data().toString());
            }
            if (walkClick(facts->FactAdd, checker, where + QStringLiteral(" FactAdd")) > 0)
                opened << QStringLiteral("FactSelectForm");
            editor->PageControlMain->setCurrentWidget(editor->TSBilder);
            QApplication::processEvents();
            QToolButton *add = nullptr;
            for (QToolButton *b : editor->TSBilder->findChildren<QToolButton *>())
                if (b->objectName().endsWith(QStringLiteral("PicAdd")) && b->isVisible())
                    add = b;
            int fileDialogs = 0;
            const TFileDialogHandler previous = SetFileDialogHandler([&](QFileDialog &dialog) {
                checker.checkFileDialog(dialog, where + QStringLiteral(" PicAdd"));
                ++fileDialogs;
                return QString();
            });
            walkClick(add, checker, where + QStringLiteral(" PicAdd"));
            SetFileDialogHandler(previous);
            if (fileDialogs > 0)
                opened << QStringLiteral("PicAdd");
            return false;
        };
    }

    QTemporaryDir folder;
    QString family;
};

} // namespace

TEST_F(DialogWalkTest, EveryDialogShowsItsTextsWholeInBothLanguages)
{
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    TTextChecker checker;
    QStringList opened;
    // The editor shows all its pages, and asks nothing before.
    TGeneralSettings &general = Settings().Allgemein;
    const int keptMode = std::exchange(general.InputMode, 2);
    const bool keptQuestion = std::exchange(general.InputmodeQuestion, true);
    // The editor the walk closes stores the person without checking it (the family's sex
    // conflict is seen in the check's own window).
    const bool keptCheck = std::exchange(general.PlausiBeiEingabe, false);
    for (const char *language : {"German", "English"}) {
        const QString lang = QString::fromLatin1(language);
        ASSERT_TRUE(SwitchLanguage(lang));
        {
            // Opened in the language shown: the import report is written as the file is read.
            SetFamilyDataChanged(false);
            TScriptedMessageBoxes boxes{IDYES, IDNO};
            ASSERT_TRUE(form->OpenFileByName(family));
        }
        // The family's words, the folders its file lies in and the paper formats' names are
        // no words of a language.
        QSet<QString> names = wzhtest::FileWords(family, false);
        for (const QString &word : wzhtest::TextWords(QFileInfo(family).absoluteFilePath()))
            names.insert(word);
        for (const TPaperFormat &paper : PaperFormats())
            for (const QString &word : wzhtest::TextWords(QString::fromUtf8(paper.name)))
                names.insert(word);
        checker.words.SetLanguage(lang, names);
        ASSERT_TRUE(checker.words.Active());
        form->UpdateMenuStates();
        const std::map<QString, TInside> inside = {
            {QStringLiteral("EingabeForm"), editorPages(checker, lang, opened)},
            // The chart dialog goes on to the choice of its person.
            {QStringLiteral("TafelDruckForm"),
             [](QWidget *window) {
                 window->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
                 return true;
             }},
            {QStringLiteral("PersSuche3Form"),
             [&opened](QWidget *) {
                 opened << QStringLiteral("PersSuche3Form");
                 return false;
             }},
            // The merge list of the pair of Karl Müller.
            {QStringLiteral("VerschmelzlisteForm"),
             [&opened](QWidget *) {
                 opened << QStringLiteral("MergePair");
                 return false;
             }},
        };
        // Each question on the way is expected (kWalkQuestions) and answered No or Cancel, so
        // that the walk changes nothing; file dialogs are cancelled.
        QStringList asked;
        const TMessageBoxHandler previousBoxes = SetMessageBoxHandler([&asked](const TMessageBoxRequest &box) {
            asked << box.text;
            return MessageBoxEscapeAnswer(box.flags);
        });
        for (const char *item : kDialogItems) {
            asked.clear();
            TScriptedFileDialogs files{QString(), QString()};
            if (walkItem(item, checker, lang, inside))
                opened << QString::fromLatin1(item);
            expectQuestions(item, asked, lang);
        }
        // The person editor on the navigator's person, as its Edit button opens it.
        asked.clear();
        if (walkWindows([] { EditorHooks().EditPerson(CurrentFamily().CurrentPerson); }, checker,
                        lang + QStringLiteral(" editor"), inside) > 0)
            opened << QStringLiteral("editor");
        expectQuestions("editor", asked, lang);
        // The male line (a chart of few frames) in the chart preview: its toolbar and the main
        // toolbar beside it.
        asked.clear();
        {
            constexpr int kMaleLine = 6;
            QAction *ancestors = nullptr;
            for (QAction *a : form->Item("Tafel1")->menu()->actions())
                if (a->isEnabled() && ChartDialog().PageTag(a->data().toInt() - 1) == kMaleLine)
                    ancestors = a;
            ASSERT_TRUE(ancestors);
            wzhtest::TDialogGuard guard;
            guard.ExpectClass("TTafelDruckForm", [](QWidget *w) {
                w->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
            });
            guard.Expect<TPersSuche3Form>([](TPersSuche3Form *w) { w->OKClick(); });
            ancestors->trigger();
        }
        expectQuestions("chart", asked, lang);
        TChartPreview *preview = MainChartPreview();
        ASSERT_TRUE(preview && preview->PosterToolBar->isVisible()) << lang.toStdString();
        opened << QStringLiteral("ChartPreview");
        checker.check(preview->PosterToolBar, lang + QStringLiteral(" chart preview"));
        checker.check(form->findChild<QToolBar *>(QStringLiteral("MainToolBar")), lang + QStringLiteral(" main"));
        checker.checkMenuLetters(form.get(), lang + QStringLiteral(" main menu"));
        // The language menu names each language in its own words.
        for (QAction *top : form->menuBar()->actions())
            if (top->menu() && top->menu() != form->Menu("Sprache"))
                checker.checkMenu(top->menu(), lang + QStringLiteral(" main menu ") + withoutMnemonic(top->text()));
        // Its options, the menu of the toolbar's "Optionen".
        {
            QMenu *options = preview->PaintBoxPopupMenu;
            QTimer::singleShot(0, options, [options] { options->hide(); });
            preview->PosterToolBar->findChild<QAction *>(QStringLiteral("TBPPOptionen"))->trigger();
            checker.checkMenu(options, lang + QStringLiteral(" chart options"));
        }
        // The page format dialog of the chart, with its lists of paper sizes and units.
        // It asks for the printer first: the one offered is taken.
        asked.clear();
        const std::map<QString, TInside> printerThenFormat = {
            {QStringLiteral("PrinterSelectForm"),
             [](QWidget *window) {
                 auto *ok = window->findChild<QPushButton *>(QStringLiteral("OK"));
                 if (!ok || !ok->isEnabled())
                     return false;
                 ok->click();
                 return true;
             }},
            {QStringLiteral("FormatForm"), [&opened](QWidget *) {
                 opened << QStringLiteral("FormatForm");
                 return false;
             }}};
        walkWindows([preview] { preview->PPFormatClick(); }, checker, lang + QStringLiteral(" format"),
                    printerThenFormat);
        expectQuestions("format", asked, lang);
        preview->PPCloseClick();
        {
            // The check with Ctrl held is the family-link repair: asked Yes, it asks about the
            // couple of two men and then lists what it did.
            asked.clear();
            QTest::keyPress(form->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
            const TMessageBoxHandler walkBoxes = SetMessageBoxHandler([&asked](const TMessageBoxRequest &box) {
                asked << box.text;
                return isText(box.text, "AskFamilyRepair") ? IDYES : MessageBoxEscapeAnswer(box.flags);
            });
            const auto seen = [&opened](const char *name) {
                return [&opened, name](QWidget *) {
                    opened << QString::fromLatin1(name);
                    return false;
                };
            };
            walkItem("BearbeitenFehlendeVerbindungen", checker, lang,
                     {{QStringLiteral("GeschlechterForm"), seen("GeschlechterForm")},
                      {QStringLiteral("ProtokollForm"), seen("ProtokollForm")}});
            SetMessageBoxHandler(walkBoxes);
            QTest::keyRelease(form->windowHandle(), Qt::Key_Control);
            expectQuestions("repair", asked, lang);
        }
        SetMessageBoxHandler(previousBoxes);
        {
            // An address book without addresses offers to add one: Yes leads to the person choice.
            TScriptedMessageBoxes boxes{IDYES};
            TScriptedFileDialogs files{QString(), QString()};
            const std::map<QString, TInside> choice = {{QStringLiteral("PersSuche3Form"), [&opened](QWidget *) {
                                                            opened << QStringLiteral("AddressAdd");
                                                            return false;
                                                        }}};
            walkItem("Adressverwaltung", checker, lang, choice);
            EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
            EXPECT_TRUE(isText(boxes.LastText(), "NoAddresses")) << boxes.LastText().toStdString();
        }
    }
    general.InputMode = keptMode;
    general.InputmodeQuestion = keptQuestion;
    general.PlausiBeiEingabe = keptCheck;
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
    EXPECT_GE(opened.size(), 2 * 20) << opened.join(u' ').toStdString();
    for (const char *window : {"editor", "FactSelectForm", "PicAdd", "AddressAdd", "ChartPreview",
                               "FormatForm", "TBTafelDrucken", "PersSuche3Form", "GeschlechterForm",
                               "ProtokollForm", "MergePair"})
        EXPECT_GE(opened.count(QString::fromLatin1(window)), 2) << window << " was seen in both languages";
    EXPECT_EQ(opened.count(QStringLiteral("Internetsuche")), 2)
        << "the online search is installed as in the program";
    EXPECT_GT(checker.checked, 1000) << "the windows were looked at with their controls";
    EXPECT_TRUE(checker.problems.isEmpty()) << checker.problems.join(u'\n').toStdString();
}

TEST(DialogWalkChecker, FindsCutTextsAndRawKeys)
{
    QDialog dialog;
    auto *cut = new QLabel(QStringLiteral("A label far too long for its place"), &dialog);
    cut->setGeometry(0, 0, 40, 20);
    auto *whole = new QLabel(QStringLiteral("OK"), &dialog);
    whole->setGeometry(0, 30, 200, 20);
    auto *button = new QPushButton(QStringLiteral("A button with a long caption"), &dialog);
    button->setGeometry(0, 60, 50, 24);
    auto *key = new QLabel(QStringLiteral("NoPrinter"), &dialog);
    key->setGeometry(0, 90, 400, 20);
    dialog.resize(420, 120);
    dialog.show();
    QApplication::processEvents();
    TTextChecker checker;
    checker.check(&dialog, QStringLiteral("test"));
    ASSERT_EQ(checker.problems.size(), 3) << checker.problems.join(u'\n').toStdString();
    EXPECT_TRUE(checker.problems[0].contains(QStringLiteral("cut")));
    EXPECT_TRUE(checker.problems[1].contains(QStringLiteral("cut")));
    EXPECT_TRUE(checker.problems[2].contains(QStringLiteral("raw key")));
}

TEST(DialogWalkChecker, FindsWordsOfTheOtherLanguage)
{
    if (wzhtest::sourceDir().isEmpty())
        GTEST_SKIP() << "the language files are not there";
    struct Case {
        const char *language;
        const char *text;
        bool foreign;
    };
    const Case cases[] = {{"English", "&Abbrechen", true},      {"English", "Cancel", false},
                          {"English", "Datenauswahl", true},    {"English", "Größe", true},
                          {"English", "1950", false},           {"German", "Cancel", true},
                          {"German", "&Abbrechen", false},      {"German", "Name", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        QDialog dialog;
        auto *button = new QPushButton(QString::fromUtf8(c.text), &dialog);
        button->setGeometry(0, 0, 300, 24);
        dialog.resize(320, 40);
        dialog.show();
        QApplication::processEvents();
        TTextChecker checker;
        checker.words.SetLanguage(QString::fromLatin1(c.language));
        checker.check(&dialog, QStringLiteral("test"));
        EXPECT_EQ(checker.problems.size(), c.foreign ? 1 : 0) << checker.problems.join(u'\n').toStdString();
    }
}
