// Message boxes: the Windows flag values and answer codes that callers compare, and the one
// replaceable function through which every message box and question of the program goes.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>

// ---- flags (combine with |) -----------------------------------------------------------------
// Buttons (the lowest four bits)
constexpr int MB_OK = 0x0000;
constexpr int MB_OKCANCEL = 0x0001;
constexpr int MB_ABORTRETRYIGNORE = 0x0002;
constexpr int MB_YESNOCANCEL = 0x0003;
constexpr int MB_YESNO = 0x0004;
constexpr int MB_RETRYCANCEL = 0x0005;
constexpr int MB_TYPEMASK = 0x000F;
// Icons
constexpr int MB_ICONERROR = 0x0010;
constexpr int MB_ICONHAND = MB_ICONERROR;
constexpr int MB_ICONSTOP = MB_ICONERROR;
constexpr int MB_ICONQUESTION = 0x0020;
constexpr int MB_ICONWARNING = 0x0030;
constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr int MB_ICONINFORMATION = 0x0040;
constexpr int MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr int MB_ICONMASK = 0x00F0;
// Default button
constexpr int MB_DEFBUTTON1 = 0x0000;
constexpr int MB_DEFBUTTON2 = 0x0100;
constexpr int MB_DEFBUTTON3 = 0x0200;
constexpr int MB_DEFMASK = 0x0F00;

// ---- answers --------------------------------------------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// The caption of every message box of the program.
inline const QString AppMessageBoxCaption = QStringLiteral("Wurzelhain");

/// One box to show: what the handler gets.
struct TMessageBoxRequest {
    QString text;
    QString caption;
    int flags = MB_OK;
    /// The drop owner window at the time of the call (a QWidget), null when none is set.
    QObject *owner = nullptr;
};

/// Shows a box and returns the answer code (IDOK ... IDNO); 0 when the box could not be shown.
using TMessageBoxHandler = std::function<int(const TMessageBoxRequest &)>;

/// Installs the handler that shows every box; returns the one installed before. An empty
/// handler removes it: boxes then answer with their default button (see MessageBoxDefaultAnswer)
/// and are recorded (UnhandledMessageBoxes), which is what core code and core tests get.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);
bool HasMessageBoxHandler();

/// The buttons of a flag combination as answer codes, in the order shown (e.g. IDYES, IDNO).
QList<int> MessageBoxButtons(int flags);
/// The answer of the default button of the flags (MB_DEFBUTTONn, the first button otherwise).
int MessageBoxDefaultAnswer(int flags);
/// The answer of closing the box with Escape or its close box: IDCANCEL when the box has a
/// Cancel button, IDOK for a plain OK box, the last button otherwise (IDNO for Yes/No).
int MessageBoxEscapeAnswer(int flags);

/// The boxes that were asked for while no handler was installed, oldest first (at most the
/// last 200), and how to forget them.
QList<TMessageBoxRequest> UnhandledMessageBoxes();
void ClearUnhandledMessageBoxes();

/// Shows a box with its own caption. Returns the answer code, 0 only when even the fallback
/// box could not be shown.
int ShowMessageBoxWide(const QString &text, const QString &caption, int flags);
/// Shows a box with the caption "Wurzelhain"; callers compare the result with IDYES etc.
int ShowAppMessageBox(const QString &text, int flags);
/// A plain OK box without icon.
int ShowAppMessage(const QString &text);

/// The window (a QWidget) that owns message boxes while dropped files are handled; null
/// normally. Windows that accept dropped files set it before they handle the files and clear
/// it afterwards (TDropOwnerWindowScope does both). It is cleared by itself when that window
/// is destroyed.
QObject *DropOwnerWindow();
void SetDropOwnerWindow(QObject *window);

/// Sets DropOwnerWindow for the life of the scope and restores the previous value.
class TDropOwnerWindowScope
{
public:
    explicit TDropOwnerWindowScope(QObject *window);
    ~TDropOwnerWindowScope();
    TDropOwnerWindowScope(const TDropOwnerWindowScope &) = delete;
    TDropOwnerWindowScope &operator=(const TDropOwnerWindowScope &) = delete;

private:
    QPointer<QObject> m_previous;
};

/// For tests: installs a handler for its lifetime that answers from a script and records
/// every box asked for; restores the previous handler when destroyed. When the script is
/// used up, boxes get their default answer.
class TScriptedMessageBoxes
{
public:
    TScriptedMessageBoxes();
    TScriptedMessageBoxes(std::initializer_list<int> answers);
    ~TScriptedMessageBoxes();
    TScriptedMessageBoxes(const TScriptedMessageBoxes &) = delete;
    TScriptedMessageBoxes &operator=(const TScriptedMessageBoxes &) = delete;

    /// Appends an answer to the script.
    void Answer(int code);
    /// Every box shown so far, oldest first.
    const QList<TMessageBoxRequest> &Shown() const { return m_shown; }
    /// The texts of the boxes shown so far.
    QStringList Texts() const;
    /// The last text shown; empty when none was.
    QString LastText() const;
    int Count() const { return static_cast<int>(m_shown.size()); }
    void Clear() { m_shown.clear(); }

private:
    std::deque<int> m_script;
    QList<TMessageBoxRequest> m_shown;
    TMessageBoxHandler m_previous;
};
