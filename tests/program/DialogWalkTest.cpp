// Every dialog and window the main window's menus open, in German and in English, with a
// real file loaded: no label, button or frame title is cut, and no text shows a language key
// instead of its language's words. The program is installed as the started program is.
#include "app/ProgramCommands.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace
{

/// A menu item that opens a dialog or a window of its own, and the class of that window; null
/// for an item that only says why it has nothing to show with Queen.ged (no sources, no
/// addresses, no tasks, no help file).
struct TWalkItem {
    const char *item;
    const char *window;
};
const TWalkItem kDialogItems[] = {
    {"Eigenschaften", "TEigenschaftenForm"},
    {"GedcomImportReport", "TGedcomFehlerForm"},
    {"BearbeitenGehezu", "TPersSuche2Form"},
    {"BearbeitenGruppelschen", "TGLoeschenForm"},
    {"BearbeitenFehlendeVerbindungen", "TPlausiForm"},
    {"Datenangleichen", "TDatenangleicherForm"},
    {"Verschmelzen", "TVerschmelzlisteForm"},
    {"Ortsverwaltung", "TOrtsverwaltungForm"},
    {"Quellenverwaltung", nullptr},
    {"Aufgabenverwaltung", nullptr},
    {"Adressverwaltung", nullptr},
    {"inputmode", "TInputmodeForm"},
    {"TBListeDrucken", "TListDruckForm"},
    {"SuchenSuchennach", "TSuchNachForm"},
    {"SuchenErsetzen", "TSuchNachForm"},
    {"SuchenKennzeichen", "TSuchNachForm"},
    {"AnzeigenGemeinsamerVorfahr", "TGVAuswahlForm"},
    {"Geschlecht1", "TStatistikForm"},
    {"InselnZeigen", "TInselnForm"},
    {"Aenderungshistorie", "THistorieForm"},
    {"Optionen1", "TOptionenForm"},
    {"AutoAufgaben", "TAutoTasksForm"},
    {"Internetsuche", "TInternetSearchForm"},
    {"MenuItem1berWurzelhain", "TInfoForm"},
    {"TippszurEingabe", nullptr},
};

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
    static const QRegularExpression keyLike(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
    if (!keyLike.match(text).hasMatch())
        return false;
    const QString words = GetLangText(text.toLatin1());
    return !words.isEmpty() && words != text;
}

class TTextChecker
{
public:
    QStringList problems;
    int checked = 0; ///< texts looked at

    void check(QWidget *window, const QString &where)
    {
        if (isRawKey(window->windowTitle()))
            problems << where + QStringLiteral(": raw key as title ") + window->windowTitle();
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
                tabs->setCurrentIndex(page);
                QApplication::processEvents();
                checkVisible(tabs->widget(page), where + u'/' + withoutMnemonic(tabs->tabText(page)));
            }
            tabs->setCurrentIndex(current);
        }
    }

private:
    QSet<QString> m_seen;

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
            if (!w->isVisible() || w->objectName().startsWith(u'_') || w->width() <= 0)
                continue;
            ++checked;
            if (auto *label = qobject_cast<QLabel *>(w))
                checkLabel(label, where);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                checkButton(button, where);
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                checkGroup(group, where);
        }
    }

    void checkLabel(QLabel *label, const QString &where)
    {
        const QString text = withoutMnemonic(label->text());
        if (text.isEmpty() || Qt::mightBeRichText(text))
            return;
        if (isRawKey(text))
            report(where, label, QStringLiteral("raw key"), text);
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
            report(where, button, QStringLiteral("cut"), text);
    }

    void checkGroup(QGroupBox *group, const QString &where)
    {
        const QString text = withoutMnemonic(group->title());
        if (text.isEmpty())
            return;
        if (isRawKey(text))
            report(where, group, QStringLiteral("raw key"), text);
        const int indicator =
            group->isCheckable() ? group->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6 : 0;
        if (group->fontMetrics().horizontalAdvance(text) + indicator + 8 > group->width() + 1)
            report(where, group, QStringLiteral("cut"), text);
    }
};

class DialogWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
        if (wzhtest::gedcomDir().isEmpty() || !QFile::exists(queen))
            GTEST_SKIP() << "the public sample Queen.ged is not there";
        InstallQuietProgram();
        InstallProgramCommands();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->resize(1200, 850);
        SetMainFormShown(false);
        form->show();
        for (int i = 0; i < 200 && !MainFormShown(); ++i)
            QCoreApplication::processEvents();
        form->TippTimer->stop();
    }
    void TearDown() override
    {
        form.reset();
        ReleaseProgramCommands();
        ReleaseQuietProgram();
    }

    /// Triggers the item and checks the window it opens, which must be the one the table names,
    /// once; true when it opened. Any other window the item opens fails the test.
    bool walkItem(const TWalkItem &item, TTextChecker &checker, const QString &language)
    {
        QAction *action = form->Item(item.item);
        if (!action || !action->isEnabled())
            return false;
        const QString where = language + u' ' + QString::fromLatin1(item.item);
        int seen = 0;
        wzhtest::TDialogGuard dialogs;
        auto look = [&](QWidget *window) {
            ++seen;
            QApplication::processEvents();
            checker.check(window, where);
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            window->close();
        };
        if (item.window)
            dialogs.ExpectClass(item.window, look, wzhtest::TDialogGuard::Any);
        // A window that is not modal is not the guard's: the same rule here.
        const QWidgetList before = QApplication::topLevelWidgets();
        bool returned = false;
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(30);
        QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
            if (QApplication::activeModalWidget())
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || before.contains(w) || w == form.get() || w->isModal() ||
                    w->windowModality() != Qt::NonModal)
                    continue;
                if (item.window && w->inherits(item.window)) {
                    look(w);
                } else {
                    ADD_FAILURE() << where.toStdString() << ": unexpected window "
                                  << wzhtest::TDialogGuard::Describe(w).toStdString();
                    w->close();
                }
            }
            if (returned && (seen > 0 || clock.elapsed() > 3000))
                poll.stop();
        });
        clock.start();
        poll.start();
        action->trigger();
        returned = true;
        clock.restart();
        while (poll.isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(seen, item.window ? 1 : 0) << where.toStdString();
        return seen > 0;
    }

    QString queen;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(DialogWalkTest, EveryDialogShowsItsTextsWholeInBothLanguages)
{
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(form->OpenFileByName(queen));
    }
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    TTextChecker checker;
    QStringList opened;
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        form->UpdateMenuStates();
        for (const TWalkItem &item : kDialogItems) {
            // Questions on the way are answered No or Cancel; file dialogs are cancelled.
            TScriptedMessageBoxes boxes{IDNO, IDCANCEL, IDNO, IDCANCEL};
            TScriptedFileDialogs files{QString(), QString()};
            if (walkItem(item, checker, QString::fromLatin1(language)))
                opened << QString::fromLatin1(item.item);
        }
    }
    SwitchLanguage(before);
    SetFormTranslator(previousTranslator);
    EXPECT_GE(opened.size(), 2 * 20) << opened.join(u' ').toStdString();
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
