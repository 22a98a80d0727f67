// Writing the finished chart's recording to files: the recording's own EMF bytes, the WMF form,
// a bitmap picture of a chosen size (BMP, GIF, JPEG, PNG, TIFF) and a one-page PDF/A file of the
// chart's size. Every file is written whole or not at all, and a picture whose size cannot be
// made is refused before anything is allocated.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class TMetafile;

/// The largest picture proposed for a chart of width × height pixels: shrunk by
/// f = √(3·W·H / 64,000,000) (never enlarged), so it holds at most 64 million bytes of 24-bit
/// colour.
QSize ProposedPictureSize(int width, int height);

/// The language key of the reason a picture of the size cannot be written in the format (a side
/// beyond the format's limit, or more pixels than can be held in memory); null when it can.
const char *PictureSizeRefusal(int format, QSize size);

/// The chart as a file of the format (EMF, WMF, BMP, GIF, JPEG, PNG, TIFF: the codes of the
/// "Speichern" menu); pictures are `size` pixels, the chart stretched onto them, and record the
/// resolution `dpi` (horizontal and vertical dots per inch) when it is given (GIF holds none).
/// False on failure, the old file then unchanged; `tooLarge` (when given) tells whether the
/// metafile would have passed its format's 32-bit size limit.
bool WriteChartFile(const TMetafile &chart, int format, QSize size, const QString &path,
                    QSizeF dpi = QSizeF(), bool *tooLarge = nullptr);

/// The chart as a PDF/A file with one page of the chart's size in millimetres; author is the
/// first line of the open family's submitter, subject the chart's word ("Sheet").
bool WriteChartPdf(const TMetafile &chart, QSizeF sizeMm, const QString &path, const QString &title);

