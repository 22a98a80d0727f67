/*
 * Paints gradients as rows of coloured lines and turns Qt's page sizes into paper records. Both
 * gradient functions end in the QColor one, which gets offsets and colours from GradientLines and
 * only does the painting. The paper functions read the program's current printer and share one
 * conversion, so a paper has the same name, code and size in the list and as the current paper.
 */
#include "foundation/ui/DrawUtils.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ReferenceDevice.h"

#include <stdexcept>

#include "foundation/PictureGeometry.h"

namespace
{

TPaperInfo PaperInfoOf(const QPageSize &size)
{
    TPaperInfo info;
    info.name = size.name().left(63);
    info.code = qint16(size.windowsId());
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    info.width = qint32(std::lround(millimetres.width() * 10.0));
    info.height = qint32(std::lround(millimetres.height() * 10.0));
    return info;
}

} // namespace

void DrawGradient(QPainter &canvas, const QRect &rect, bool horizontal, const QList<QColor> &colors)
{
    // Checked before save(), so the exception leaves no unbalanced painter state behind.
    if (colors.size() < 2)
        throw std::domain_error("Es müssen mindestens zwei Farben angegeben werden.");
    const int length = horizontal ? rect.width() : rect.height();
    canvas.save();
    // Intersecting keeps a clip the caller has set. It also trims the lines, which are wider than
    // one pixel and would reach past the edges.
    canvas.setClipRect(rect, Qt::IntersectClip);
    for (const TGradientLine &line : GradientLines(length, colors)) {
        // A width of 2 makes neighbouring lines overlap, so no gaps show between them. With left
        // 10 and offset 0 the line is centred on 10.5 and covers 9.5 to 11.5; the clip removes
        // what lies before 10.
        QPen pen(line.color, 2);
        pen.setCapStyle(Qt::FlatCap);
        canvas.setPen(pen);
        if (horizontal) {
            const double x = rect.left() + line.offset + 0.5;
            canvas.drawLine(QPointF(x, rect.top()), QPointF(x, rect.top() + rect.height()));
        } else {
            const double y = rect.top() + line.offset + 0.5;
            canvas.drawLine(QPointF(rect.left(), y), QPointF(rect.left() + rect.width(), y));
        }
    }
    canvas.restore();
}

void DrawGradient(QPainter &canvas, const QRect &rect, bool horizontal, const QList<TWinColor> &colors)
{
    QList<QColor> converted;
    for (TWinColor color : colors)
        converted.append(WinColorToQColor(color));
    DrawGradient(canvas, rect, horizontal, converted);
}

TPaperInfos GetPaperNames()
{
    TPaperInfos papers;
    QList<QPageSize> sizes;
    // The built-in PDF printer has a fixed choice of five papers; a real printer is asked for the
    // sizes it supports.
    if (ProgramPrinterIsPdf()) {
        for (QPageSize::PageSizeId id :
             {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal})
            sizes.append(QPageSize(id));
    } else {
        sizes = QPrinterInfo(GetProgramPrinter()).supportedPageSizes();
    }
    for (const QPageSize &size : sizes)
        papers.append(PaperInfoOf(size));
    return papers;
}

TPaperInfo GetPaperName()
{
    const QPageSize size = GetProgramPrinter().pageLayout().pageSize();
    // An invalid page size gives a default record with an empty name and zeros.
    return size.isValid() ? PaperInfoOf(size) : TPaperInfo{};
}
