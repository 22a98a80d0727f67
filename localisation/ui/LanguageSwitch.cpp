#include "localisation/ui/LanguageSwitch.h"

#include "foundation/WaitCursor.h"

#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageSwitchSteps.h"
#include "localisation/ui/FormTranslation.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QPointer>
#include <QTranslator>

namespace
{

struct MenuEntry {
    QString fileTitle;
    QString langId;
    QPointer<QAction> item;
};

struct MenuState {
    QList<MenuEntry> entries;
    QPointer<QActionGroup> group;
};

MenuState &menuState()
{
    static MenuState s;
    return s;
}

QString currentLanguage()
{
    return AnsiOrUtf8ToWide(CurrentLanguageName());
}

// The names of the modifier keys in shortcuts that menus show ("Strg+S").
class ShortcutKeyNames : public QTranslator
{
public:
    void Load()
    {
        m_names.clear();
        for (const char *key : {"Shift", "Alt", "Ctrl"})
            m_names.insert(QByteArray(key), LookupLangText(key, false));
    }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (!context || !sourceText || qstrcmp(context, "QShortcut") != 0)
            return QString();
        return m_names.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }

private:
    QHash<QByteArray, QString> m_names;
};

// Puts the key names and Qt's own texts (standard buttons and dialogs) of the
// language in force; reinstalling the translators tells every window.
void installTranslators()
{
    if (!QCoreApplication::instance())
        return;
    static ShortcutKeyNames *keyNames = nullptr;
    static QTranslator *qtTexts = nullptr;
    if (!keyNames) {
        keyNames = new ShortcutKeyNames;
        qtTexts = new QTranslator;
    }
    QCoreApplication::removeTranslator(keyNames);
    QCoreApplication::removeTranslator(qtTexts);
    keyNames->Load();
    const bool haveQtTexts = qtTexts->load(QStringLiteral("qtbase_") + GetLangIsoCode(),
                                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (haveQtTexts)
        QCoreApplication::installTranslator(qtTexts);
    QCoreApplication::installTranslator(keyNames);
}

} // namespace

QList<QWidget *> TranslatableForms()
{
    QList<QWidget *> forms;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return forms;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (w->objectName().isEmpty() || w->children().isEmpty())
            continue;
        if (!IsTranslatableFormClass(w->metaObject()->className()))
            continue;
        forms.append(w);
    }
    return forms;
}

bool SwitchLanguage(const QString &langName)
{
    if (langName.isEmpty() || !QFileInfo::exists(GetLangFilePath(langName)))
        return false;
    TWaitCursor wait;
    RunLanguageSwitchStepsBefore(langName);
    const QString oldLanguage = LoadedConstantsLanguage();

    const auto files = std::make_shared<const TLangFilePair>(langName);
    for (QWidget *form : TranslatableForms())
        TranslateFormWith(*files, form);
    SetFormLanguageFiles(files);

    LoadLangConstants(langName);
    installTranslators();
    // Windows that build texts of their own from the message texts hear of it at once.
    for (QWidget *form : TranslatableForms()) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(form, &changed);
    }
    SetApplicationHelpFile(
        ChooseHelpFile(CurrentLangId(), [](const QString &path) { return QFileInfo::exists(path); }));

    RunLanguageSwitchStepsAfter(oldLanguage);
    return true;
}

void BuildLanguageMenu(QMenu *languageMenu, std::function<void(int index)> onClick)
{
    MenuState &s = menuState();
    for (const MenuEntry &entry : s.entries)
        delete entry.item.data();
    delete s.group.data();
    s.entries.clear();

    const QList<TLanguageFileEntry> files = ListLanguageFiles(LanguageFileFolder());
    if (languageMenu)
        s.group = new QActionGroup(languageMenu);
    for (int i = 0; i < files.size(); ++i) {
        MenuEntry entry{files[i].fileTitle, files[i].langId, nullptr};
        if (languageMenu) {
            auto *item = new QAction(files[i].caption, languageMenu);
            item->setCheckable(true);
            item->setData(i);
            s.group->addAction(item);
            languageMenu->addAction(item);
            QObject::connect(item, &QAction::triggered, item, [i, onClick] {
                if (onClick)
                    onClick(i);
                else
                    LanguageClick(i);
            });
            entry.item = item;
        }
        s.entries.append(entry);
    }

    const TLanguageChoice choice = ChooseLanguageEntry(files, currentLanguage(), SystemLangId());
    if (choice.index < 0) {
        SetCurrentLanguageName(QByteArray());
        SetCurrentLangId(1033);
        return;
    }
    if (QAction *item = s.entries[choice.index].item)
        item->setChecked(true);
    // Found by name, the settings' id stays; the name takes the file's spelling.
    SetCurrentLanguageName(WideToAnsiOrUtf8(files[choice.index].fileTitle));
    if (!choice.byName)
        SetCurrentLangId(LanguageEntryId(files[choice.index]));
}

QStringList LanguageMenuFiles()
{
    QStringList titles;
    for (const MenuEntry &entry : menuState().entries)
        titles.append(entry.fileTitle);
    return titles;
}

QStringList LanguageMenuIds()
{
    QStringList ids;
    for (const MenuEntry &entry : menuState().entries)
        ids.append(entry.langId);
    return ids;
}

QAction *LanguageMenuItem(int index)
{
    const auto &entries = menuState().entries;
    return index >= 0 && index < entries.size() ? entries[index].item.data() : nullptr;
}

bool LanguageClick(int index)
{
    const auto &entries = menuState().entries;
    if (index < 0 || index >= entries.size())
        return false;
    const MenuEntry entry = entries[index];
    if (entry.item)
        entry.item->setChecked(true);
    if (entry.fileTitle.compare(currentLanguage(), Qt::CaseInsensitive) == 0 &&
        LoadedConstantsLanguage().compare(entry.fileTitle, Qt::CaseInsensitive) == 0)
        return false;
    SetCurrentLanguageName(WideToAnsiOrUtf8(entry.fileTitle));
    bool ok = false;
    const int id = entry.langId.trimmed().toInt(&ok);
    SetCurrentLangId(ok ? id : 1033);
    return SwitchLanguage(entry.fileTitle);
}

void InitLanguage(QMenu *languageMenu, std::function<void(int index)> onClick)
{
    const QByteArray storedName =
        ReadIniString("Allgemein", "LangName", WideToAnsiOrUtf8(SystemLanguageName())).trimmed();
    SetCurrentLanguageName(WideToAnsiOrUtf8(AnsiOrUtf8ToWide(storedName).trimmed()));
    bool ok = false;
    const int id =
        ReadIniString("Allgemein", "LangID", QByteArray::number(SystemLangId())).trimmed().toInt(&ok);
    SetCurrentLangId(ok ? id : 1033);

    BuildLanguageMenu(languageMenu, std::move(onClick));
    SetFormTranslator(TranslateForm);
    SwitchLanguage(currentLanguage());
    FillLanguageMonthNames();
}
