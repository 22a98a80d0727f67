// The few services of other units that the settings store calls, gathered in one
// place: settings-file location, shipped files, path joining, stored-text
// conversion, language texts and the single-value writer.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace SettingsServices
{

QString SettingsFileName(bool forWriting);
QString ProgramFolder();
QString DocumentsFolder();
QString PicturesFolder();
bool PortableLayout();
QString ShippedFilePath(const QString &name);
QString JoinPath(const QString &folder, const QString &name);
QString DecodeStoredText(const QByteArray &stored);
QByteArray EncodeStoredText(const QString &text);
QString LangText(const char *key);
QString LangTextFromFile(const char *key);
QByteArray CurrentLanguage();
int CurrentLanguageId();
double TolerantFloat(const QString &text, int def, QChar decimalSeparator);
void WriteSingleInteger(const QByteArray &section, const QByteArray &key, int value);

} // namespace SettingsServices
