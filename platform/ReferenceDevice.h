// The program's printer (one QPrinter for measuring, recording and printing) and the reference
// device that pages and charts are laid out against: resolution, physical page and printable offset.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QPrinter;

/// What layout and recording need of the device a page is made for, in its own pixels.
struct TReferenceDevice {
    int dpiX = 600;
    int dpiY = 600;
    /// The physical page (paper) in device pixels.
    QSize pageSize;
    /// Distance of the printable area's corner from the paper's corner (the gutters).
    QPoint printableOffset;

    /// The paper less the printable offset on each side.
    QSize printableSize() const;
    bool operator==(const TReferenceDevice &) const = default;

    /// Letter at 600 dpi with 0.25-inch gutters: the fixed device of the tests.
    static TReferenceDevice Fixed();
    /// The screen's resolution with a Letter-sized page and 0.25-inch gutters.
    static TReferenceDevice Screen();
    /// Resolution, paper and printable corner of a printer; the screen when it is not usable.
    static TReferenceDevice OfPrinter(const QPrinter &printer);
};

/// The process-wide reference device: that of the program's printer (the screen on a printer
/// error), read once; a device set with SetReferenceDevice stands in until it is reset.
const TReferenceDevice &GetReferenceDevice();
void SetReferenceDevice(const TReferenceDevice &device);
/// Forgets a set device and the printer's values, so the next call reads the printer again.
void ResetReferenceDevice();

/// Name the built-in PDF-file printer is known by.
QString BuiltInPdfPrinterName();

/// The program's printer: the printer chosen in the program when it is installed, else the system
/// default, else the first installed one; when none is installed a PDF-file printer (600 dpi, A4 or
/// Letter by the locale, 0.25-inch margins so painting starts at the printable corner).
QPrinter &GetProgramPrinter();
/// Chooses the program's printer by name (empty: the system default) and resets the reference device.
void SetProgramPrinterName(const QString &name);
/// The orientation the program's printer starts in (the stored choice), also for a printer made
/// later; applied at once to a printer made already.
void SetProgramPrinterLandscape(bool landscape);
/// The name chosen with SetProgramPrinterName (empty: none).
QString ProgramPrinterName();
/// The program's printer was changed in place (a print or page set-up dialog): keeps its name as
/// the choice and reads the reference device again.
void AdoptProgramPrinterSettings(const QString &name);
/// True when the program's printer is the built-in PDF-file printer.
bool ProgramPrinterIsPdf();
/// True when any printer can be used: an installed one or the built-in PDF-file printer.
bool ProgramPrintersAvailable();
