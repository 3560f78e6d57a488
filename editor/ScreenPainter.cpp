/*
 * Paints the graphic screen by filling the background and then drawing the objects in list order,
 * so later ones cover earlier ones. Object positions count from 1 and are shifted to the painter's
 * 0-based pixels. Small texts are copied dot by dot from a glyph picture cached per path, the
 * others drawn in a machine font. The pen carries over from object to object, which matters for
 * transparent lines and frames.
 */
#include "editor/ScreenPainter.h"
#include "platform/Cp1252.h"
#include "platform/FileResolver.h"
#include "platform/ProgramFolder.h"
#include <QPainter>
#include <map>

namespace {

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGreen(0, 255, 0), kRed(255, 0, 0);

// Where a text of each font starts: cell size, top offset, point size.
struct TFontCell {
    int Width, Height, Top, Points;
    bool Bold;
};
// Indexed by font number less 1; fonts 5 to 8 repeat the cells of 1 to 4, except that font 8 is 30
// high where font 4 is 28.
constexpr TFontCell kCells[8] = {
    {6, 8, 0, 6, false},   {8, 13, 5, 10, false}, {12, 20, 4, 15, false}, {16, 28, 8, 20, true},
    {6, 8, 0, 6, false},   {8, 13, 5, 10, false}, {12, 20, 4, 15, false}, {16, 30, 8, 20, true},
};

// The pen of a line or frame: black or white, highlighted when selected;
// transparent leaves the pen as it was.
void SetPen(QPainter& p, int couleur, bool selected)
{
    if (couleur == Noir)
        p.setPen(selected ? kRed : kBlack);
    else if (couleur == Blanc)
        p.setPen(selected ? kGreen : kWhite);
}

void DrawTexte(QPainter& p, const TTexte& t, bool selected)
{
    const int police = std::clamp(int(t.Police), 1, 8);
    const TFontCell& cell = kCells[police - 1];
    const bool light = police <= 4;   // white on black; fonts 5..8 black on white
    const QColor ink = light ? (selected ? kGreen : kWhite) : (selected ? kRed : kBlack);
    const QColor paper = light ? kBlack : kWhite;
    // With font 2, row 2 and column 3 start at x = 2 * 8 = 16 and y = 1 * 13 + 5 = 18.
    const int x = (t.Colonne - 1) * cell.Width;
    const int y = (t.Ligne - 1) * cell.Height + cell.Top;
    p.fillRect(QRect(x, y, cell.Width * int(t.Chaine.size()), cell.Height), paper);
    if ((police == 1 || police == 5) && TT6963Font::Get().Valid()) {
        TT6963Font::Get().Draw(p, x, y, t.Chaine, ink);
        return;
    }
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(cell.Height - 1);
    font.setBold(cell.Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(ink);
    // Each character is centred in its own cell, so the grid holds whatever advance width the
    // machine's font has.
    for (int i = 0; i < t.Chaine.size(); ++i)
        p.drawText(QRect(x + i * cell.Width, y, cell.Width, cell.Height), Qt::AlignCenter, t.Chaine.mid(i, 1));
}

} // namespace

const TT6963Font& TT6963Font::Get()
{
    // A missing picture is cached as well, as an invalid font, so its path is not tried again. The
    // references handed out stay valid because a map does not move its elements.
    static std::map<QString, TT6963Font> loaded;
    const QString path = resolvePath(programFolder() + QStringLiteral("/GFX/T6963C.BMP"));
    auto it = loaded.find(path);
    if (it == loaded.end())
        it = loaded.emplace(path, TT6963Font(path)).first;
    return it->second;
}

TT6963Font::TT6963Font(const QString& path)
{
    if (fileExists(path))
        glyphs_ = QImage(path).convertToFormat(QImage::Format_RGB32);
}

void TT6963Font::Draw(QPainter& p, int x, int y, const QString& text, const QColor& ink) const
{
    const QByteArray bytes = encode1252(text);
    for (int i = 0; i < bytes.size(); ++i) {
        const int code = uint8_t(bytes[i]);
        if (code < kFirst)
            continue;
        // 'A' is 65: 65 - 32 = 33, so column 33 % 16 = 1 and row 33 / 16 = 2, and its glyph starts
        // at (6, 16).
        const int gx = ((code - kFirst) % kPerRow) * kWidth, gy = ((code - kFirst) / kPerRow) * kHeight;
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < kWidth; ++col)
                if (gy + row < glyphs_.height() && qGray(glyphs_.pixel(gx + col, gy + row)) < 128)
                    p.fillRect(x + i * kWidth + col, y + row, 1, 1, ink);
    }
}

void PaintScreen640(QPainter& p, const TListeObjet& liste, int fond, int selected)
{
    p.fillRect(QRect(0, 0, kScreenWidth, kScreenHeight), fond == 0 ? kBlack : kWhite);
    p.setPen(fond == 0 ? kWhite : kBlack);
    for (int i = 0; i < liste.Nombre(); ++i) {
        const TObjet& o = liste.ObjetTab[i];
        const bool sel = i == selected;
        switch (o.Modele) {
        case TModele::ModeleTexte: DrawTexte(p, o.Texte, sel); break;
        case TModele::ModeleLigneH:
            SetPen(p, o.LigneH.Couleur, sel);
            p.drawLine(o.LigneH.X1 - 1, o.LigneH.Y - 1, o.LigneH.X2 - 1, o.LigneH.Y - 1);
            break;
        case TModele::ModeleLigneV:
            SetPen(p, o.LigneV.Couleur, sel);
            p.drawLine(o.LigneV.X - 1, o.LigneV.Y1 - 1, o.LigneV.X - 1, o.LigneV.Y2 - 1);
            break;
        case TModele::ModeleRectangle: {
            const TRectangle& r = o.Rectangle;
            SetPen(p, r.Cadre, sel);
            // The corners may come in either order; the default 110..130 by 54..74 becomes pixels
            // 109..129 by 53..73, 21 each way.
            const QRect box(QPoint(std::min(r.X1, r.X2) - 1, std::min(r.Y1, r.Y2) - 1),
                            QPoint(std::max(r.X1, r.X2) - 1, std::max(r.Y1, r.Y2) - 1));
            if (r.Remplissage != Transparent)
                p.fillRect(box, r.Remplissage == Noir ? kBlack : kWhite);
            // drawRect with a one-pixel pen covers one pixel more than the size given, hence 20
            // for a box of 21.
            p.drawRect(QRect(box.topLeft(), box.size() - QSize(1, 1)));   // the outline on the box's own pixels
            break;
        }
        }
    }
}
