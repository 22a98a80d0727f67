/*
 * Sends every box through one exchangeable handler, and answers and records it when there is none.
 * ShowAppMessage and ShowAppMessageBox end in ShowMessageBoxWide, which adds the drop owner and
 * calls RunHandler, a second time if the first answer is 0. Handler, record and drop owner share
 * one state behind one mutex. The two scope classes swap a value in and put the old one back, so
 * nested scopes must end in reverse order.
 */
#include "foundation/MessageBox.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace
{

constexpr int MaxUnhandledBoxes = 200;

// The mutex guards the other three members and is not recursive: code holding it must not call a
// function here that locks it again.
struct TMessageBoxState {
    QMutex mutex;
    TMessageBoxHandler handler;
    QList<TMessageBoxRequest> unhandled;
    QPointer<QObject> dropOwner;
};

// Built on first use, so it is ready even for calls made while other static objects are being set
// up.
TMessageBoxState &State()
{
    static TMessageBoxState state;
    return state;
}

// Runs the installed handler; without one records the box and gives its default answer.
// A handler that throws counts as a box that could not be shown.
int RunHandler(const TMessageBoxRequest &request)
{
    TMessageBoxHandler handler;
    {
        QMutexLocker lock(&State().mutex);
        // Copied so that the call happens after the lock is released; a handler may itself show a
        // box or ask for the drop owner, which would otherwise deadlock.
        handler = State().handler;
        if (!handler) {
            auto &list = State().unhandled;
            list.append(request);
            if (list.size() > MaxUnhandledBoxes)
                list.removeFirst();
        }
    }
    if (!handler) {
        qInfo().noquote() << "[message box]" << request.caption << ":" << request.text;
        // This answer is never 0, so the caller does not retry and the box is recorded once.
        return MessageBoxDefaultAnswer(request.flags);
    }
    try {
        return handler(request);
    } catch (...) {
        return 0;
    }
}

} // namespace

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    QMutexLocker lock(&State().mutex);
    // After the swap the parameter holds the previous handler, which is returned.
    std::swap(State().handler, handler);
    return handler;
}

bool HasMessageBoxHandler()
{
    QMutexLocker lock(&State().mutex);
    return static_cast<bool>(State().handler);
}

QList<int> MessageBoxButtons(int flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    // Covers MB_OK and unknown button values, so the list is never empty and first() and last()
    // are valid on it.
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultAnswer(int flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    // MB_DEFBUTTON2 (0x0100) gives index 1, so MB_YESNO with it answers IDNO. An index past the
    // last button falls back to the first: MB_OK with MB_DEFBUTTON3 answers IDOK.
    const int index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons.at(index) : buttons.first();
}

int MessageBoxEscapeAnswer(int flags)
{
    const QList<int> buttons = MessageBoxButtons(flags);
    if (buttons.contains(IDCANCEL))
        return IDCANCEL;
    return buttons.last();
}

QList<TMessageBoxRequest> UnhandledMessageBoxes()
{
    QMutexLocker lock(&State().mutex);
    return State().unhandled;
}

void ClearUnhandledMessageBoxes()
{
    QMutexLocker lock(&State().mutex);
    State().unhandled.clear();
}

int ShowMessageBoxWide(const QString &text, const QString &caption, int flags)
{
    TMessageBoxRequest request{text, caption, flags, DropOwnerWindow()};
    const int answer = RunHandler(request);
    if (answer != 0)
        return answer;
    // The box could not be shown: one more try with the fallback caption.
    request.caption = QStringLiteral("Out or memory");
    return RunHandler(request);
}

int ShowAppMessageBox(const QString &text, int flags)
{
    return ShowMessageBoxWide(text, AppMessageBoxCaption, flags);
}

int ShowAppMessage(const QString &text)
{
    return ShowAppMessageBox(text, MB_OK);
}

QObject *DropOwnerWindow()
{
    QMutexLocker lock(&State().mutex);
    return State().dropOwner.data();
}

void SetDropOwnerWindow(QObject *window)
{
    QMutexLocker lock(&State().mutex);
    State().dropOwner = window;
}

// The initialiser reads the old owner before the body replaces it. It is held in a QPointer, so
// null is restored if that window has been destroyed meanwhile.
TDropOwnerWindowScope::TDropOwnerWindowScope(QObject *window) : m_previous(DropOwnerWindow())
{
    SetDropOwnerWindow(window);
}

TDropOwnerWindowScope::~TDropOwnerWindowScope()
{
    SetDropOwnerWindow(m_previous);
}

TScriptedMessageBoxes::TScriptedMessageBoxes() : TScriptedMessageBoxes(std::initializer_list<int>{}) {}

TScriptedMessageBoxes::TScriptedMessageBoxes(std::initializer_list<int> answers) : m_script(answers)
{
    // The handler captures this, which is why the class cannot be copied. The script and the list
    // are changed without a lock.
    m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
        m_shown.append(request);
        if (m_script.empty())
            return MessageBoxDefaultAnswer(request.flags);
        // A scripted 0 counts as not shown: ShowMessageBoxWide asks again, using up a second
        // answer and recording a second box.
        const int answer = m_script.front();
        m_script.pop_front();
        return answer;
    });
}

TScriptedMessageBoxes::~TScriptedMessageBoxes()
{
    // Restores the old handler whatever is installed by now.
    SetMessageBoxHandler(std::move(m_previous));
}

void TScriptedMessageBoxes::Answer(int code)
{
    m_script.push_back(code);
}

QStringList TScriptedMessageBoxes::Texts() const
{
    QStringList texts;
    for (const auto &request : m_shown)
        texts.append(request.text);
    return texts;
}

QString TScriptedMessageBoxes::LastText() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}
