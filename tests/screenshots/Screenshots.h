// The screenshot program (scripts/screenshots.sh) shows the program's windows with sample data
// and saves their pictures. Its scenes are Google Test cases, so that they share the window
// tests' fixtures and can be picked with --gtest_filter; it is no part of the test suite. Here:
// the folder the pictures go to, the languages asked for, and a window's picture saved once it
// has painted. A scene fails when a picture could not be made or written.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace shots
{

/// The folder named by WZH_SCREENSHOT_DIR (made when missing); the current folder without it.
QString Folder();
/// "German" and "English", or the one language named by WZH_SCREENSHOT_LANGUAGE.
QStringList Languages();
/// The Windows language id of "German" (1031) or "English" (1033).
int LangId(const QString &language);
/// Lets the window's painting through, then saves its picture as Folder()/name.png.
void ExpectPicture(QWidget &window, const QString &name);
/// Shows the window first, then as ExpectPicture.
void ExpectSnap(QWidget &window, const QString &name);

} // namespace shots
