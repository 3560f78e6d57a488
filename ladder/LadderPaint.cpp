#include "ladder/LadderPaint.h"

#include <QPainter>

void PaintLadderCell(QPainter& painter, const QRect& rect, const TCellRecord& cell, const TLadderPaintContext&)
{
    painter.fillRect(rect, ladderColor(cell.CellBrush));
}
