#pragma once
// The painting of ladder cells on a QPainter: one function per element, the
// frame of the ladder (rails, corner dots) and the parallel links, every
// coordinate computed from the cell rectangle through `arrondi`. The grid of
// the editor and the printout call the same functions; the printout's style
// draws black on white with heavier pens and its own fonts.
//
// Fonts: "Courier New" and "Times New Roman" are the system's fonts; they are
// drawn with their metric-compatible Liberation faces (Liberation Mono and
// Liberation Serif, package fonts-liberation), so that text widths, and so
// the centring and the clipping of labels, are those the system computes.
// Every text is measured with the painter's own metrics, those of the device
// it draws on (the screen, or the printer's resolution on paper).
#include "ladder/LadderModel.h"
#include "ladder/PresetInput.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// The font of the system's name: "Courier New" or "Times New Roman".
QFont ladderFont(const QString& systemName, double points, bool bold = false);
inline QString courierNew() { return QStringLiteral("Courier New"); }
inline QString timesNewRoman() { return QStringLiteral("Times New Roman"); }

// ajustementPolice1: the label size in points for a cell w pixels wide.
int ajustementPolice1(int width);

// What distinguishes the printout from the screen.
struct LadderPaintStyle {
    bool print = false;
    int lead = 1, plate = 2, diagonal = 2, arc = 1, rail = 5, link = 1, box = 2, banner = 1;

    static LadderPaintStyle screen() { return {}; }
    static LadderPaintStyle printer() { return {true, 3, 7, 5, 7, 10, 3, 7, 10}; }
};

// One painting pass over a diagram.
struct LadderPaint {
    QPainter& painter;
    const TTable& table;
    const QStringList& locals;     // ListeVarLocale
    QString networkWord;           // text 53
    LadderPaintStyle style = LadderPaintStyle::screen();

    // The dispatch routine: cell (col, row) into rect, as the grid and every
    // command that changes a cell call it.
    void LadderPLCDgridplantravailDrawCell(int col, int row, const QRect& rect);

    void DessinContact(const QRect& r, const TCellRecord& c);
    void DessinExtraCondition(const QRect& r, const TCellRecord& c);
    void DessinBobine(const QRect& r, const TCellRecord& c);
    void DessinExtraAction(const QRect& r, const TCellRecord& c);
    void DessinLienSerie(const QRect& r, const TCellRecord& c);
    void DessinTempo(const QRect& r, const TCellRecord& c);
    void DessinCounter(const QRect& r, const TCellRecord& c);
    void DessinCommentaire(const QRect& r, int row, int col, const TCellRecord& c);
    void DessinDebutReseau(const QRect& r, bool headerRow);
    void DessinFinReseau(const QRect& r);
    void DessinQuadrillage(const QRect& r);
    void DessinLPH(const QRect& r, const TCellRecord& c);
    void DessinLPB(const QRect& r, const TCellRecord& c);

    // The label of a contact or coil (a local name through its index).
    QString label(const TCellRecord& c) const;

private:
    void fill(const QRect& r, uint32_t colour);
    void line(int x1, int y1, int x2, int y2, uint32_t colour, int width);
    void contactShape(const QRect& r, const TCellRecord& c);
    void coilShape(const QRect& r, const TCellRecord& c);
    void letterOnContact(const QRect& r, const TCellRecord& c, const QString& letter);
    void letterOnCoil(const QRect& r, const TCellRecord& c, const QString& letter);
    void upperLabel(const QRect& r, const TCellRecord& c, const QString& text, int shift);
    void blockText(const QRect& r, const TCellRecord& c, const QString& text, int x, int y, const QRect& clip);
    void block(const QRect& r, const TCellRecord& c, bool timer);
    uint32_t pen(const TCellRecord& c) const;
    uint32_t brush(const TCellRecord& c) const;
    QFont labelFont(int width) const;
    QFont blockFont(int width) const;
};
