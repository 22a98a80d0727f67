// Window texts from the language files: the texts of a window's section with the
// fallback language, numbered item lists, and the language file pair that the
// windows are shown in.
//
// A window's texts stand in the section named after the window's object name:
// "$CAPTION" for its caption, the control's name for its main text, name + ".Hint"
// for its tool tip, name + ".0", ".1" ... for list entries and columns, name +
// ".n.Text" / ".n.Hint" for header columns of a virtual tree, name + ".Filter"
// for a file dialog, and name + ".Caption", ".Headline", ".Startinfo", ".Next",
// ".Close" for the tip of the day.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

class TIniFile;

/// One text: section/key of the file, else of the fallback file; the default
/// when both are empty or missing; otherwise decoded (UTF-8 or ANSI) and with the
/// language-file escapes undone. Either file may be null.
QString ReadComponentLangText(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                              QByteArrayView key, const QString &def);

/// The texts of the numbered items name.0, name.1, ... (suffix appended to each
/// key when given), up to the first empty one, from the file when it has item 0,
/// else from the fallback file: the entries of a list never mix two languages.
QStringList ReadComponentLangItems(const TIniFile *file, const TIniFile *fallbackFile, QByteArrayView section,
                                   const QByteArray &name, QByteArrayView suffix = QByteArrayView());

/// The language file of a language and the file of its fallback language, read
/// once and kept for translating windows.
class TLangFilePair
{
public:
    explicit TLangFilePair(const QString &langName);
    ~TLangFilePair();
    TLangFilePair(const TLangFilePair &) = delete;
    TLangFilePair &operator=(const TLangFilePair &) = delete;

    const QString &Language() const { return m_language; }
    /// False when the language file does not exist.
    bool IsOpen() const { return m_file != nullptr; }
    const TIniFile *File() const { return m_file.get(); }
    const TIniFile *Fallback() const { return m_fallback.get(); }

    QString Text(QByteArrayView section, QByteArrayView key, const QString &def) const
    {
        return ReadComponentLangText(File(), Fallback(), section, key, def);
    }

private:
    QString m_language;
    std::unique_ptr<TIniFile> m_file;
    std::unique_ptr<TIniFile> m_fallback;
};

/// The files of the language the windows are shown in; null until the first
/// language switch. Windows built later are translated from them.
std::shared_ptr<const TLangFilePair> FormLanguageFiles();
void SetFormLanguageFiles(std::shared_ptr<const TLangFilePair> files);

/// False for window classes that hold no texts of their own (tool tips, menus
/// popping up, Qt's own message and file dialogs), true for every other class.
bool IsTranslatableFormClass(QByteArrayView className);
