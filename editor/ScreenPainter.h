#pragma once
// Draws the graphic terminal's screen (240 x 128 pixels) from the object
// list: the background, then every object in list order, the selected one
// highlighted. Texts of fonts 1 and 5 use the terminal's own 6 x 8 bitmap
// font (GFX/T6963C.BMP, 16 glyphs a row from character 32, Windows-1252);
// the larger fonts a monospace font of the machine at the terminal's sizes.
#include "editor/ScreenDesign.h"
#include <QImage>

class QPainter;

// The terminal's bitmap font; Valid() is false when its picture is missing,
// and texts of fonts 1 and 5 are then drawn with the monospace font.
class TT6963Font {
public:
    static constexpr int kWidth = 6, kHeight = 8, kFirst = 32, kPerRow = 16;
    // The font of the program folder's GFX/T6963C.BMP (read once per path).
    static const TT6963Font& Get();
    bool Valid() const { return !glyphs_.isNull(); }
    // Draws text with its top-left corner at (x, y) in colour ink.
    void Draw(QPainter& p, int x, int y, const QString& text, const QColor& ink) const;

    explicit TT6963Font(const QString& path);

private:
    QImage glyphs_;
};

void PaintScreen640(QPainter& p, const TListeObjet& liste, int fond, int selected);
