#pragma once
// The one place where a grid cell is painted. The editor's grid calls
// PaintLadderCell for every visible cell, with the cell's rectangle and
// record; everything drawn in a cell (contacts, coils, links, parallel links,
// blocks, extras, network banners, rails) is drawn from here, and nothing
// else paints the grid. For now it fills the cell with its brush colour.
#include "ladder/LadderModel.h"

#include <QColor>
#include <QRect>

class QPainter;

// What a cell's drawing may need besides the cell itself.
struct TLadderPaintContext {
    int row = 0;                     // row index over the whole diagram
    int col = 0;                     // 0 to 11
    const TTable* table = nullptr;   // the whole diagram (neighbours, networks)
    const QStringList* locals = nullptr;
    QString networkWord;             // text 53, read once per language by the window
};

// A record's colour (0x00BBGGRR) as a Qt colour.
inline QColor ladderColor(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void PaintLadderCell(QPainter& painter, const QRect& rect, const TCellRecord& cell, const TLadderPaintContext& context);
