// Drawing and printer utilities: gradients through several colours, and the name and size of
// the current printer's paper.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include "foundation/ColorUtils.h"

class QPainter;

/// Fills the rectangle with a gradient through the colours in order, left to right when
/// horizontal, else top to bottom. Throws std::domain_error for fewer than two colours (the
/// painter is untouched then). The pen is restored.
void DrawGradient(QPainter &canvas, const QRect &rect, bool horizontal, const QList<QColor> &colors);
/// The same with stored colour values (system colours resolved).
void DrawGradient(QPainter &canvas, const QRect &rect, bool horizontal, const QList<TWinColor> &colors);

/// A paper of a printer: its name (at most 63 characters), its Windows paper code (0 when it has
/// none) and its size in tenths of a millimetre.
struct TPaperInfo {
    QString name;
    qint16 code = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool operator==(const TPaperInfo &) const = default;
};
using TPaperInfos = QList<TPaperInfo>;

/// The papers the current printer offers, in its order; empty without a printer.
TPaperInfos GetPaperNames();
/// The current paper of the current printer; an empty record without a printer.
TPaperInfo GetPaperName();
