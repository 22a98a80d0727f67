#include "localisation/ui/FormTranslation.h"

#include "foundation/ProgramHelpers.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/Tips.h"
#include "localisation/FormTexts.h"
#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariantMap>

namespace
{

// The texts a control showed when it was translated for the first time.
const char *const DesignProperty = "wzhDesignTexts";

class Translator
{
public:
    Translator(const TIniFile *file, const TIniFile *fallback, QWidget *form)
        : m_file(file), m_fallback(fallback), m_section(form->objectName().toUtf8())
    {
        m_sinceEvents.start();
    }

    void Children(QObject *component);

private:
    void Component(QObject *object);
    bool Kind(QObject *object, const QByteArray &name);
    void Hint(QObject *object, const QByteArray &name);

    QString Text(const QByteArray &key, const QString &def) const
    {
        return ReadComponentLangText(m_file, m_fallback, m_section, key, def);
    }
    QStringList Items(const QByteArray &name, QByteArrayView suffix = QByteArrayView()) const
    {
        return ReadComponentLangItems(m_file, m_fallback, m_section, name, suffix);
    }
    /// The file's items, or the design items when the files have none.
    QStringList ItemsOr(QObject *object, const char *slot, const QByteArray &name, const QStringList &current)
    {
        const QStringList design = Design(object, slot, current);
        const QStringList items = Items(name);
        return items.isEmpty() ? design : items;
    }

    /// The text for a control's slot: the file's text, else the design text,
    /// except that a text the program put into the control since the last
    /// translation stays (it is the program's, not the design's).
    QString Tr(QObject *object, const char *slot, const QByteArray &key, const QString &current)
    {
        QVariantMap design = object->property(DesignProperty).toMap();
        const QString designKey = QLatin1String(slot);
        const QString setKey = designKey + QStringLiteral("#set");
        if (!design.contains(designKey))
            design.insert(designKey, current);
        const auto set = design.constFind(setKey);
        const bool changedByProgram = set != design.constEnd() && set->toString() != current;
        const QString result = Text(key, changedByProgram ? current : design.value(designKey).toString());
        design.insert(setKey, result);
        object->setProperty(DesignProperty, design);
        return result;
    }

    static QVariant DesignValue(QObject *object, const char *slot, const QVariant &current)
    {
        QVariantMap design = object->property(DesignProperty).toMap();
        const QString key = QLatin1String(slot);
        const auto it = design.constFind(key);
        if (it != design.constEnd())
            return *it;
        design.insert(key, current);
        object->setProperty(DesignProperty, design);
        return current;
    }
    static QString Design(QObject *object, const char *slot, const QString &current)
    {
        return DesignValue(object, slot, current).toString();
    }
    static QStringList Design(QObject *object, const char *slot, const QStringList &current)
    {
        return DesignValue(object, slot, current).toStringList();
    }

    void KeepResponsive()
    {
        if (m_sinceEvents.elapsed() < 100)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceEvents.restart();
    }

    const TIniFile *m_file;
    const TIniFile *m_fallback;
    QByteArray m_section;
    QElapsedTimer m_sinceEvents;
};

/// The tool tip Qt makes of an action's caption when none is set: without mnemonic and ellipsis.
QString captionAsToolTip(QString caption)
{
    caption.remove(u'&');
    for (const QString &ellipsis : {QStringLiteral("..."), QStringLiteral("\u2026")})
        if (caption.endsWith(ellipsis))
            caption.chop(ellipsis.size());
    return caption.trimmed();
}

bool isOtherWindow(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget) &&
           !qobject_cast<const QFileDialog *>(widget);
}

// Controls whose inner widgets are the control's own business.
bool isClosedControl(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractItemView *>(object) ||
           qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QLineEdit *>(object) ||
           qobject_cast<const QTextEdit *>(object) || qobject_cast<const QPlainTextEdit *>(object) ||
           qobject_cast<const QFileDialog *>(object) || qobject_cast<const TRadioGroup *>(object) ||
           qobject_cast<const QAbstractButton *>(object) || qobject_cast<const QLabel *>(object);
}

QTabWidget *tabWidgetOfPage(QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack)
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

void Translator::Children(QObject *component)
{
    const QObjectList children = component->children(); // a copy: translating may add children
    const auto *checkGroup = qobject_cast<const TCheckGroupBox *>(component);
    for (QObject *child : children) {
        if (checkGroup && child == checkGroup->CheckBox())
            continue; // the box's caption, translated with the box
        if (!isOtherWindow(child))
            Component(child);
        KeepResponsive();
    }
}

void Translator::Component(QObject *object)
{
    const QString objectName = object->objectName();
    if (objectName.startsWith(u'_'))
        return; // data, not interface text
    // Qt names the inner parts of its own controls "qt_...": not ours to translate.
    if (!objectName.isEmpty() && !objectName.startsWith(QLatin1String("qt_"))) {
        const QByteArray name = objectName.toUtf8();
        Kind(object, name);
        Hint(object, name);
    }
    if (!isClosedControl(object))
        Children(object);
}

bool Translator::Kind(QObject *object, const QByteArray &name)
{
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (!action->isSeparator())
            action->setText(Tr(action, "main", name, action->text()));
        return true;
    }
    if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->setTitle(Tr(menu, "main", name, menu->title()));
        return true;
    }
    if (auto *group = qobject_cast<TRadioGroup *>(object)) {
        group->setTitle(Tr(group, "main", name, group->title()));
        const QStringList items = ItemsOr(group, "items", name, group->GetItems());
        for (int n = 0; n < items.size(); ++n) {
            if (n < group->Count())
                group->SetItemText(n, items[n]);
            else
                group->AddItem(items[n]);
        }
        return true;
    }
    if (auto *box = qobject_cast<QGroupBox *>(object)) {
        const int caption = box->metaObject()->indexOfProperty("Caption");
        if (caption >= 0) {
            const QString current = box->property("Caption").toString();
            box->setProperty("Caption", Tr(box, "main", name, current));
        } else {
            box->setTitle(Tr(box, "main", name, box->title()));
        }
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        auto *toolButton = qobject_cast<QToolButton *>(button);
        if (!toolButton || !toolButton->defaultAction())
            button->setText(Tr(button, "main", name, button->text()));
        return true;
    }
    if (auto *label = qobject_cast<QLabel *>(object)) {
        label->setText(Tr(label, "main", name, label->text()));
        return true;
    }
    if (auto *tips = qobject_cast<TTntTips *>(object)) {
        tips->SetCaption(Tr(tips, "caption", name + ".Caption", tips->GetCaption()));
        tips->SetHeadline(Tr(tips, "headline", name + ".Headline", tips->GetHeadline()));
        tips->SetStartinfo(Tr(tips, "startinfo", name + ".Startinfo", tips->GetStartinfo()));
        tips->SetNext(Tr(tips, "next", name + ".Next", tips->GetNext()));
        tips->SetClose(Tr(tips, "close", name + ".Close", tips->GetClose()));
        const QStringList items = ItemsOr(tips, "items", name, tips->GetTips());
        if (!items.isEmpty())
            tips->SetTips(items);
        return true;
    }
    if (auto *dialog = qobject_cast<QFileDialog *>(object)) {
        dialog->setWindowTitle(Tr(dialog, "main", name, dialog->windowTitle()));
        const QStringList design = Design(dialog, "filter", dialog->nameFilters());
        const QString filter = Text(name + ".Filter", QString());
        dialog->setNameFilters(filter.isEmpty() ? design : VclFilterToNameFilters(filter));
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        QStringList current;
        for (int i = 0; i < combo->count(); ++i)
            current.append(combo->itemText(i));
        const QStringList items = ItemsOr(combo, "items", name, current);
        if (items.isEmpty())
            return true;
        const QSignalBlocker blocker(combo);
        const int selected = combo->currentIndex();
        while (combo->count() > items.size())
            combo->removeItem(combo->count() - 1);
        for (int n = 0; n < items.size(); ++n) {
            if (n < combo->count())
                combo->setItemText(n, items[n]);
            else
                combo->addItem(items[n]);
        }
        if (selected >= 0)
            combo->setCurrentIndex(selected < combo->count() ? selected : combo->count() - 1);
        return true;
    }
    if (auto *list = qobject_cast<QListWidget *>(object)) {
        QStringList current;
        for (int i = 0; i < list->count(); ++i)
            current.append(list->item(i)->text());
        const QStringList items = ItemsOr(list, "items", name, current);
        const bool checkable = list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
        for (int n = 0; n < items.size(); ++n) {
            if (n < list->count()) {
                list->item(n)->setText(items[n]);
            } else {
                auto *item = new QListWidgetItem(items[n], list);
                if (checkable) {
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                }
            }
        }
        return true;
    }
    if (auto *tree = qobject_cast<QTreeWidget *>(object)) {
        if (tree->isHeaderHidden()) {
            QList<QTreeWidgetItem *> nodes;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                nodes.append(*it);
            QStringList current;
            for (const QTreeWidgetItem *node : nodes)
                current.append(node->text(0));
            const QStringList items = ItemsOr(tree, "items", name, current);
            for (int n = 0; n < items.size(); ++n) {
                if (n < nodes.size())
                    nodes[n]->setText(0, items[n]);
                else
                    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{items[n]}));
            }
        } else if (QTreeWidgetItem *header = tree->headerItem()) {
            QStringList current;
            for (int c = 0; c < tree->columnCount(); ++c)
                current.append(header->text(c));
            const QStringList design = Design(tree, "columns", current);
            for (int c = 0; c < tree->columnCount(); ++c)
                header->setText(c, Text(name + '.' + QByteArray::number(c), design.value(c)));
        }
        return true;
    }
    if (auto *table = qobject_cast<QTableWidget *>(object)) {
        QStringList current;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->horizontalHeaderItem(c);
            current.append(item ? item->text() : QString());
        }
        const QStringList design = Design(table, "columns", current);
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = Text(name + '.' + QByteArray::number(c), design.value(c));
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c))
                item->setText(text);
            else
                table->setHorizontalHeaderItem(c, new QTableWidgetItem(text));
        }
        return true;
    }
    if (qobject_cast<QTreeView *>(object) || qobject_cast<QTableView *>(object)) {
        auto *view = static_cast<QAbstractItemView *>(object);
        QAbstractItemModel *model = view->model();
        if (!model)
            return true;
        QStringList texts, hints;
        for (int c = 0; c < model->columnCount(); ++c) {
            texts.append(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            hints.append(model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        const QStringList designTexts = Design(view, "columns", texts);
        const QStringList designHints = Design(view, "columnHints", hints);
        for (int c = 0; c < model->columnCount(); ++c) {
            const QByteArray item = name + '.' + QByteArray::number(c);
            const QString text = Text(item + ".Text", designTexts.value(c));
            const QString hint = Text(item + ".Hint", designHints.value(c));
            if (text != texts.value(c))
                model->setHeaderData(c, Qt::Horizontal, text, Qt::DisplayRole);
            if (hint != hints.value(c))
                model->setHeaderData(c, Qt::Horizontal, hint, Qt::ToolTipRole);
        }
        return true;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(object)) {
        memo->setPlainText(Tr(memo, "main", name, memo->toPlainText()));
        return true;
    }
    if (auto *memo = qobject_cast<QTextEdit *>(object)) {
        memo->setPlainText(Tr(memo, "main", name, memo->toPlainText()));
        return true;
    }
    if (auto *dock = qobject_cast<QDockWidget *>(object)) {
        dock->setWindowTitle(Tr(dock, "main", name, dock->windowTitle()));
        return true;
    }
    if (auto *page = qobject_cast<QWidget *>(object)) {
        if (QTabWidget *tabs = tabWidgetOfPage(page)) {
            const int index = tabs->indexOf(page);
            tabs->setTabText(index, Tr(page, "tab", name, tabs->tabText(index)));
            return true;
        }
    }
    return false;
}

void Translator::Hint(QObject *object, const QByteArray &name)
{
    const QByteArray key = name + ".Hint";
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (action->isSeparator())
            return;
        const QString design =
            Design(action, "hint", action->toolTip() == captionAsToolTip(action->text()) ? QString() : action->toolTip());
        const QString hint = Text(key, design);
        // Without a hint of its own the tool tip is the (translated) caption; a tool tip the
        // design set to its caption would otherwise stay in the design's language.
        action->setToolTip(hint);
        action->setStatusTip(hint);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || widget->isWindow())
        return;
    widget->setToolTip(Tr(widget, "hint", key, widget->toolTip()));
}

} // namespace

void TranslateComponents(const TIniFile *file, const TIniFile *fallbackFile, QWidget *form,
                         QObject *component)
{
    if (!form || !component)
        return;
    Translator translator(file, fallbackFile, form);
    translator.Children(component);
}

void TranslateFormWith(const TLangFilePair &files, QWidget *form)
{
    if (!form || !files.IsOpen() || form->objectName().isEmpty())
        return;
    QVariantMap design = form->property(DesignProperty).toMap();
    if (!design.contains(QStringLiteral("caption")))
        design.insert(QStringLiteral("caption"), form->windowTitle());
    const QString designCaption = design.value(QStringLiteral("caption")).toString();
    if (!designCaption.isEmpty()) {
        // As for controls: a caption the program set since the last translation stays when the files have
        // none.
        const auto set = design.constFind(QStringLiteral("caption#set"));
        const bool changedByProgram = set != design.constEnd() && set->toString() != form->windowTitle();
        const QString caption = files.Text(form->objectName().toUtf8(), "$CAPTION",
                                           changedByProgram ? form->windowTitle() : designCaption);
        form->setWindowTitle(caption);
        design.insert(QStringLiteral("caption#set"), caption);
    }
    form->setProperty(DesignProperty, design);
    TranslateComponents(files.File(), files.Fallback(), form, form);
}

void TranslateForm(QWidget *form)
{
    if (const auto files = FormLanguageFiles())
        TranslateFormWith(*files, form);
}
