// What the test mains of window tests watch around every test: the settings files are put back
// as the first test found them, and a modal window that nobody answers fails the test that
// left it waiting, with its title and text, and is closed so that the run goes on.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include "common/ModalWindows.h"
#include "common/TestSupport.h"

namespace wzhtest
{

/// The files below a folder as they were when taken: PutBack removes the files made since and
/// gives the files changed or removed their bytes back; without a name filter the folders made
/// since go too. A root outside the private temporary home is left alone.
class TKeptFiles
{
public:
    explicit TKeptFiles(QString root, QStringList nameFilters = {})
        : m_root(QDir::cleanPath(std::move(root))), m_filters(std::move(nameFilters))
    {
        const QString home = QDir::cleanPath(QDir::homePath());
        if (m_root.isEmpty() || !m_root.startsWith(home + u'/') || !home.startsWith(QDir::tempPath() + u'/'))
            m_root.clear();
        m_files = readFiles();
        m_folders = folders();
    }

    /// True when anything had to be put back.
    bool PutBack() const
    {
        if (m_root.isEmpty())
            return false;
        bool changed = false;
        if (m_filters.isEmpty())
            for (const QString &folder : folders())
                if (!m_folders.contains(folder) && QDir(folder).exists())
                    changed |= QDir(folder).removeRecursively();
        const QHash<QString, QByteArray> now = readFiles();
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!m_files.contains(it.key()))
                changed |= QFile::remove(it.key());
        for (auto it = m_files.begin(); it != m_files.end(); ++it) {
            if (now.contains(it.key()) && now.value(it.key()) == it.value())
                continue;
            QDir().mkpath(QFileInfo(it.key()).absolutePath());
            QFile file(it.key());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(it.value());
            changed = true;
        }
        return changed;
    }

private:
    QHash<QString, QByteArray> readFiles() const
    {
        QHash<QString, QByteArray> files;
        if (m_root.isEmpty())
            return files;
        QDirIterator it(m_root, m_filters, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(file.fileName(), file.readAll());
        }
        return files;
    }
    QStringList folders() const
    {
        QStringList found;
        if (m_root.isEmpty())
            return found;
        QDirIterator it(m_root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QString m_root;
    QStringList m_filters;
    QHash<QString, QByteArray> m_files;
    QStringList m_folders;
};

/// The main window stores the settings in the settings file when it closes and the next
/// window reads them: without this, what one test changed would reach the tests after it.
/// Puts the settings files back as they were before the first test (the settings files only:
/// recovery files and their locks belong to the running program).
class TSettingsFolderKeeper : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (!m_kept)
            m_kept = std::make_unique<TKeptFiles>(qEnvironmentVariable("XDG_CONFIG_HOME"),
                                                  QStringList{QStringLiteral("*.ini")});
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (m_kept)
            m_kept->PutBack();
    }

private:
    std::unique_ptr<TKeptFiles> m_kept;
};

/// A test that waits for a click nobody gives hangs: a modal window that stays up unanswered
/// for Patience() ms (a minute) fails the running test with its title and text and is closed.
/// Tests answer the windows they expect within milliseconds; progress windows come and go by
/// themselves.
class TModalWatchdog : public QObject, public ::testing::EmptyTestEventListener
{
public:
    static int &Patience()
    {
        static int ms = 60000;
        return ms;
    }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (!m_poll) {
            m_poll = new QTimer(qApp);
            m_poll->setInterval(100);
            QObject::connect(m_poll, &QTimer::timeout, [this] { look(); });
            qApp->installEventFilter(this);
        }
        m_window = nullptr;
        m_poll->start();
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (m_poll)
            m_poll->stop();
        m_window = nullptr;
    }

protected:
    /// A window kept for reuse (the list dialog) shows again as the same object: each showing
    /// waits anew, even when no poll fell between its closing and its next showing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched == m_window)
            m_window = nullptr;
        return false;
    }

private:
    void look()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || window->inherits("TProgressForm") ||
            window->inherits("TPPPrnPrgDlg") || window->inherits("QProgressDialog")) {
            m_window = nullptr;
            return;
        }
        if (window != m_window) {
            m_window = window;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < Patience())
            return;
        ADD_FAILURE() << "a dialog waited " << Patience() << " ms for an answer the test never gave: "
                      << TDialogGuard::Describe(window).toStdString();
        m_window = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        window->close();
    }

    QTimer *m_poll = nullptr;
    QPointer<QWidget> m_window;
    QElapsedTimer m_since;
};

/// The main of window tests: private user folders, a fixed locale and font resolution, a
/// QApplication (offscreen unless a platform is named), and after every test the settings files
/// put back as the first test found them; a dialog nobody answers fails its test. `stateKeeper`,
/// when given, makes a listener (after the application exists) that hears each test's end before
/// the settings files are put back.
inline int RunWindowTests(int argc, char **argv, ::testing::TestEventListener *(*stateKeeper)() = nullptr)
{
    isolateUserFolders();
    pinLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Layouts that depend on font sizes stay the same on every screen.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Listeners hear a test's end in the reverse order: the program's state is put back (which
    // may close windows that store settings) before the settings files are.
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new TSettingsFolderKeeper);
    if (stateKeeper)
        listeners.Append(stateKeeper());
    listeners.Append(new TModalWatchdog);
    return RUN_ALL_TESTS();
}

} // namespace wzhtest
