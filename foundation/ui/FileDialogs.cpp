/*
 * Runs file and folder dialogs through one program-wide handler, or through the dialog's own
 * exec() when none is installed. The handler is looked up at each call, so a swap takes effect
 * with the next dialog. TScriptedFileDialogs installs itself when built and puts its predecessor
 * back when destroyed, so nested scripts must end in reverse order.
 */
#include "foundation/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace
{

TFileDialogHandler &handler()
{
    static TFileDialogHandler h;
    return h;
}

} // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler newHandler)
{
    TFileDialogHandler previous = std::move(handler());
    handler() = std::move(newHandler);
    return previous;
}

QString ExecFileDialog(QFileDialog &dialog)
{
    if (handler())
        return handler()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QStringList ExecMultiFileDialog(QFileDialog &dialog)
{
    if (handler()) {
        const QString answer = handler()(dialog);
        // Splitting an empty string would give one empty path, so a cancel is caught first; "a\nb"
        // gives two paths.
        return answer.isEmpty() ? QStringList() : answer.split(u'\n');
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString ProposedFileOf(const QFileDialog &dialog)
{
    // The name field of the dialog holds what selectFile() put there.
    if (const auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
        const QString name = edit->text();
        if (!name.isEmpty())
            return QDir::isAbsolutePath(name) ? name : dialog.directory().filePath(name);
    }
    return dialog.selectedFiles().value(0);
}

TScriptedFileDialogs::TScriptedFileDialogs(std::initializer_list<QString> answers) : m_script(answers)
{
    m_previous = SetFileDialogHandler([this](QFileDialog &dialog) {
        // Recorded before the answer is chosen, so cancelled dialogs count too.
        m_proposed.append(ProposedFileOf(dialog));
        m_lastFilters = dialog.nameFilters();
        // A used-up script cancels further dialogs.
        if (m_script.empty())
            return QString();
        const QString answer = m_script.front();
        m_script.pop_front();
        return answer;
    });
}

TScriptedFileDialogs::~TScriptedFileDialogs()
{
    SetFileDialogHandler(std::move(m_previous));
}
