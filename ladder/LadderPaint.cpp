#include "ladder/LadderPaint.h"
#include "ladder/CellPainter.h"

#include <QPainter>

// The grid's cells go through the cell painter's dispatch routine, which
// reads the cell from the table (a header cell repaints its row's banner).
void PaintLadderCell(QPainter& painter, const QRect& rect, const TCellRecord&, const TLadderPaintContext& context)
{
    static const QStringList none;
    if (!context.table)
        return;
    LadderPaint paint{painter, *context.table, context.locals ? *context.locals : none, context.networkWord};
    paint.LadderPLCDgridplantravailDrawCell(context.col, context.row, rect);
}
