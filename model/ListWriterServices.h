// What the readable texts need of the list writer: writing a text to the current
// list output and ending its paragraph, and the print preview's text measure and
// print position. The list generator installs its implementation; without one,
// nothing is written.
#pragma once

#include <QString>

class QIODevice;

/// Output mode of the list writer that writes to the main window's print preview.
inline constexpr int ListModePreview = 120;

class TListWriterServices
{
public:
    virtual ~TListWriterServices() = default;
    /// Writes the text to the current list output (the print preview in mode 120,
    /// else the open list file in the format being written); it may stay pending
    /// until the paragraph ends.
    virtual void WriteListText(const QString &text, int mode, QIODevice *output) = 0;
    /// Writes out the pending line and ends the paragraph.
    virtual void EndListParagraph(int count, int mode, QIODevice *output, bool alignFirstCell) = 0;
    /// Width of the text on the print preview's canvas, in its units.
    virtual int PreviewTextWidth(const QString &text) = 0;
    /// Horizontal print position of the next text written to the print preview.
    virtual void SetPreviewPrintPosition(int x) = 0;
};

/// The list writer of the process; null until the list generator installs one.
/// The caller keeps ownership.
TListWriterServices *GetListWriterServices();
void SetListWriterServices(TListWriterServices *services);
