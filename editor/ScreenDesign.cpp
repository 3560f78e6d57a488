/*
 * Converts the screens of both operator terminals to display statements and back, and moves or
 * resizes objects of the graphic one. The writers start each statement with a blank; the readers
 * strip leading blanks, match keywords in either case, skip lines they don't know and carry a
 * print position from line to line. Both readers share DecimalValue, LocateValues and ScanPrint,
 * and PrintXY plays the text terminal's cursor. They change the list or screen passed in rather
 * than starting afresh, so the caller decides what is kept. StepObjet stands apart and works on a
 * single object.
 */
#include "editor/ScreenDesign.h"
#include "editor/TaskCommand.h"
#include <algorithm>

namespace {

// Characters per line and lines per screen, font n at index n - 1. Fonts 5 to 8 have the same
// grids as 1 to 4.
constexpr int kColumns[8] = {40, 30, 20, 15, 40, 30, 20, 15};
constexpr int kRows[8] = {16, 9, 6, 4, 16, 9, 6, 4};
constexpr int kPrintRows = 4;   // a "," in a Print moves down to row 4 at most, then back to row 1

int Limit(int v, int low, int high) { return std::clamp(v, low, high); }

// The fields between "KEYWORD(" and the next ")", when there are at least n
// that all convert; each is taken modulo 256.
bool Fields(const QString& s, int from, int n, QList<int>& values)
{
    const QString text = s.mid(from);
    const int close = text.indexOf(QLatin1Char(')'));
    if (close < 0)
        return false;
    const QStringList parts = text.left(close).split(QLatin1Char(','));
    // Fields beyond the first n are ignored; a missing or non-numeric one rejects the whole
    // statement.
    if (parts.size() < n)
        return false;
    values.clear();
    for (int i = 0; i < n; ++i) {
        int v = 0;
        if (!DecimalValue(parts[i], v))
            return false;
        // 300 becomes 44 and -1 becomes 255. The results are never negative, so callers need only
        // test an upper bound.
        values << (v & 0xFF);
    }
    return true;
}

// The quoted texts of a Print statement's arguments, in order, with what
// ends each: printed(text) for every closing quote after a text, and
// nextRow() for every "," outside quotes and parentheses.
template <class Printed, class NextRow>
void ScanPrint(const QString& arguments, Printed printed, NextRow nextRow)
{
    // For "AB","CD" the calls are printed(AB), nextRow(), printed(CD). A comma inside quotes is
    // part of the text. A text whose closing quote is missing is not reported.
    QString t;
    bool quoted = false;
    int depth = 0;
    for (QChar ch : arguments) {
        if (ch == QLatin1Char('"')) {
            if (depth == 0 && !t.isEmpty()) {
                printed(t);
                t.clear();
            }
            quoted = !quoted;
        } else if (quoted) {
            t += ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            --depth;
        } else if (ch == QLatin1Char(',') && depth == 0) {
            nextRow();
        }
    }
}

// Locate's row and column: the text between the keyword and the ",", and
// the text after it.
bool LocateValues(const QString& s, int& row, int& col)
{
    // The keyword has six letters, so the row starts at index 6: in "Locate 3,12" the comma is at
    // 8 and mid(6, 2) gives " 3", whose blank DecimalValue trims.
    const int k = s.indexOf(QLatin1Char(','));
    return k >= 0 && DecimalValue(s.mid(6, k - 6), row) && DecimalValue(s.mid(k + 1), col);
}

bool Both(uint8_t a, uint8_t b, auto test) { return test(a) && test(b); }

} // namespace

// Accepts blanks around the number and leaves value untouched on failure. The double remainder
// keeps negatives in range: -1 gives 65535, 70000 gives 4464.
bool DecimalValue(const QString& text, int& value)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return false;
    value = int(((v % 65536) + 65536) % 65536);   // a Word, as the terminal takes it
    return true;
}

// Compares just the part the model uses, so leftovers in the other parts don't make two objects
// differ.
bool TObjet::operator==(const TObjet& o) const
{
    if (Modele != o.Modele)
        return false;
    switch (Modele) {
    case TModele::ModeleTexte: return Texte == o.Texte;
    case TModele::ModeleLigneH: return LigneH == o.LigneH;
    case TModele::ModeleLigneV: return LigneV == o.LigneV;
    case TModele::ModeleRectangle: return Rectangle == o.Rectangle;
    }
    return false;
}

// A font number outside 1 to 8 is taken as the nearest valid one, which keeps the table index in
// range.
int FontColumns(int police) { return kColumns[Limit(police, 1, 8) - 1]; }
int FontRows(int police) { return kRows[Limit(police, 1, 8) - 1]; }

// ------------------------------------------------------------ graphic terminal

QStringList WriteScreen640(const TListeObjet& liste, int fond)
{
    QStringList out{fond == 0 ? QStringLiteral(" Cls B") : QStringLiteral(" Cls W")};
    // Matches no font, so the first text always gets a Font statement; later ones get it only when
    // the font changes.
    int lastFont = -1;
    auto n = [](int v) { return QString::number(v); };
    for (const TObjet& o : liste.ObjetTab) {
        switch (o.Modele) {
        case TModele::ModeleTexte:
            if (o.Texte.Police != lastFont)
                out << QStringLiteral(" Font=") + n(o.Texte.Police);
            lastFont = o.Texte.Police;
            out << QStringLiteral(" Locate ") + n(o.Texte.Ligne) + QLatin1Char(',') + n(o.Texte.Colonne);
            out << QStringLiteral(" Print ") + Quoted(o.Texte.Chaine);
            break;
        case TModele::ModeleLigneH:
            // The statement has Y between the two X values, while TLigneH stores X1, X2, Y;
            // ReadScreen640 swaps them back.
            out << QStringLiteral(" HLine(%1,%2,%3,%4)").arg(o.LigneH.X1).arg(o.LigneH.Y).arg(o.LigneH.X2).arg(o.LigneH.Couleur);
            break;
        case TModele::ModeleLigneV:
            out << QStringLiteral(" VLine(%1,%2,%3,%4)").arg(o.LigneV.X).arg(o.LigneV.Y1).arg(o.LigneV.Y2).arg(o.LigneV.Couleur);
            break;
        case TModele::ModeleRectangle: {
            const TRectangle& r = o.Rectangle;
            out << QStringLiteral(" Box(%1,%2,%3,%4,%5,%6)").arg(r.X1).arg(r.Y1).arg(r.X2).arg(r.Y2).arg(r.Cadre).arg(r.Remplissage);
            break;
        }
        }
    }
    return out;
}

bool ReadScreen640(const QStringList& lines, TListeObjet& liste, int& fond)
{
    // Each call begins at row 1, column 1 in font 1, whatever an earlier call ended with.
    int col = 1, row = 1, font = 1;
    bool full = false;
    auto append = [&](const TObjet& o) {
        // Objects already in the list count toward the limit. Reading goes on once it is full,
        // dropping further objects, and full makes the result false.
        if (liste.Nombre() >= TListeObjet::kMaxObjets) {
            full = true;
            return;
        }
        liste.ObjetTab << o;
    };
    QList<int> v;
    for (const QString& line : lines) {
        const QString s = LTrim(line);
        const QString u = s.toUpper();
        // A B anywhere in the line selects 0, otherwise 1. Without a Cls line fond keeps the
        // caller's value.
        if (u.startsWith(QLatin1String("CLS")))
            fond = u.contains(QLatin1Char('B')) ? 0 : 1;
        int r = 0, c = 0;
        // The limits are those of the font in force, so a Font statement must come before its
        // Locate, as WriteScreen640 writes them. In font 3, "Locate 9,50" ends at row 6, column
        // 20.
        if (u.startsWith(QLatin1String("LOCATE")) && LocateValues(s, r, c)) {
            col = Limit(c & 0xFF, 1, FontColumns(font));
            row = Limit(r & 0xFF, 1, FontRows(font));
        }
        int f = 0;
        // The number starts after one separator character, as in "Font=3". A value outside 1 to 8
        // leaves the font as it was.
        if (u.startsWith(QLatin1String("FONT")) && DecimalValue(s.mid(5), f) && f >= 1 && f <= 8)
            font = f;
        // The parenthesis must follow the keyword directly. Coordinates are pulled into the
        // screen, but a colour above 1 discards the statement.
        if (u.startsWith(QLatin1String("HLINE(")) && Fields(s, 6, 4, v) && v[3] <= 1) {
            TObjet o;
            o.Modele = TModele::ModeleLigneH;
            // Fields arrive as X1, Y, X2, colour, hence the order v[0], v[2], v[1].
            o.LigneH = {uint8_t(Limit(v[0], 1, kScreenWidth)), uint8_t(Limit(v[2], 1, kScreenWidth)),
                        uint8_t(Limit(v[1], 1, kScreenHeight)), uint8_t(v[3])};
            append(o);
        }
        if (u.startsWith(QLatin1String("VLINE(")) && Fields(s, 6, 4, v) && v[3] <= 1) {
            TObjet o;
            o.Modele = TModele::ModeleLigneV;
            o.LigneV = {uint8_t(Limit(v[0], 1, kScreenWidth)), uint8_t(Limit(v[1], 1, kScreenHeight)),
                        uint8_t(Limit(v[2], 1, kScreenHeight)), uint8_t(v[3])};
            append(o);
        }
        if (u.startsWith(QLatin1String("BOX(")) && Fields(s, 4, 6, v) && v[4] <= 1 && v[5] <= 2) {
            TObjet o;
            o.Modele = TModele::ModeleRectangle;
            o.Rectangle = {uint8_t(Limit(v[0], 1, kScreenWidth)), uint8_t(Limit(v[1], 1, kScreenHeight)),
                           uint8_t(Limit(v[2], 1, kScreenWidth)), uint8_t(Limit(v[3], 1, kScreenHeight)),
                           uint8_t(v[4]), uint8_t(v[5])};
            append(o);
        }
        if (u.startsWith(QLatin1String("PRINT"))) {
            ScanPrint(
                s.mid(5),
                [&](const QString& t) {
                    TObjet o;
                    o.Texte = {uint8_t(font), uint8_t(row), uint8_t(col), t.left(kTextCapacity)};
                    append(o);
                    // Moves on by the full length, even where the stored text was cut to
                    // kTextCapacity, so a following text lands behind it. The cap keeps col within
                    // the uint8_t it is stored in.
                    col = std::min(255, col + int(t.size()));
                },
                [&] {
                    col = 1;
                    row = row >= kPrintRows ? 1 : row + 1;
                });
        }
    }
    return !full;
}

// Applies one step of i units, or nothing at all if the full step would leave the screen: an
// object is not moved part of the way to the edge. Returns whether anything changed.
bool StepObjet(TObjet& o, TStep step, int i)
{
    const TObjet before = o;
    auto above = [i](int v) { return v > i; };
    auto roomY = [i](int v) { return v <= kScreenHeight - i; };
    auto roomX = [i](int v) { return v <= kScreenWidth - i; };
    TTexte& t = o.Texte;
    TLigneH& h = o.LigneH;
    TLigneV& l = o.LigneV;
    TRectangle& r = o.Rectangle;
    // Shifts both ends of an extent together, on either axis in spite of its name, so the length
    // is kept.
    auto moveY = [&](uint8_t& a, uint8_t& b, int by, bool ok) {
        if (ok) {
            a = uint8_t(a + by);
            b = uint8_t(b + by);
        }
    };
    switch (o.Modele) {
    // Texts move in character cells of their own font. In font 3 with i = 5, row 1 goes to 6,
    // while row 2 stays because 2 < 6 - 5 + 1 fails. To the right, the last character's column is
    // what counts.
    case TModele::ModeleTexte:
        if (step == TStep::Up && t.Ligne > i)
            t.Ligne = uint8_t(t.Ligne - i);
        else if (step == TStep::Down && t.Ligne < FontRows(t.Police) - i + 1)
            t.Ligne = uint8_t(t.Ligne + i);
        else if (step == TStep::Left && t.Colonne > i)
            t.Colonne = uint8_t(t.Colonne - i);
        else if (step == TStep::Right && t.Colonne + t.Chaine.size() - 1 < FontColumns(t.Police) - i + 1)
            t.Colonne = uint8_t(t.Colonne + i);
        break;
    case TModele::ModeleLigneH:
        if (step == TStep::Up && h.Y > i)
            h.Y = uint8_t(h.Y - i);
        else if (step == TStep::Down && roomY(h.Y))
            h.Y = uint8_t(h.Y + i);
        else if (step == TStep::Left)
            moveY(h.X1, h.X2, -i, Both(h.X1, h.X2, above));
        else if (step == TStep::Right)
            moveY(h.X1, h.X2, i, Both(h.X1, h.X2, roomX));
        break;
    case TModele::ModeleLigneV:
        if (step == TStep::Up)
            moveY(l.Y1, l.Y2, -i, Both(l.Y1, l.Y2, above));
        else if (step == TStep::Down)
            moveY(l.Y1, l.Y2, i, Both(l.Y1, l.Y2, roomY));
        else if (step == TStep::Left && l.X > i)
            l.X = uint8_t(l.X - i);
        else if (step == TStep::Right && roomX(l.X))
            l.X = uint8_t(l.X + i);
        break;
    case TModele::ModeleRectangle:
        if (step == TStep::Up)
            moveY(r.Y1, r.Y2, -i, Both(r.Y1, r.Y2, above));
        else if (step == TStep::Down)
            moveY(r.Y1, r.Y2, i, Both(r.Y1, r.Y2, roomY));
        else if (step == TStep::Left)
            moveY(r.X1, r.X2, -i, Both(r.X1, r.X2, above));
        else if (step == TStep::Right)
            moveY(r.X1, r.X2, i, Both(r.X1, r.X2, roomX));
        break;
    }
    // Sizes: the end that lies further out moves.
    auto shrink = [i](uint8_t& a, uint8_t& b) {
        // The ends may come in either order. The difference must exceed i, so they never meet or
        // cross: 10 and 20 with i = 5 give 10 and 15, and the next step does nothing.
        if (b - a > i)
            b = uint8_t(b - i);
        if (a - b > i)
            a = uint8_t(a - i);
    };
    auto grow = [i](uint8_t& a, uint8_t& b, int limit) {
        // Just one of the two tests can hold, since the first leaves a < b. Equal ends stay as
        // they are.
        if (a < b && b <= limit - i)
            b = uint8_t(b + i);
        if (b < a && a <= limit - i)
            a = uint8_t(a + i);
    };
    const bool vertical = o.Modele == TModele::ModeleLigneV || o.Modele == TModele::ModeleRectangle;
    const bool horizontal = o.Modele == TModele::ModeleLigneH || o.Modele == TModele::ModeleRectangle;
    // For a text these refer to the rectangle's fields, but vertical and horizontal are then both
    // false and nothing is written through them.
    uint8_t& y1 = o.Modele == TModele::ModeleLigneV ? l.Y1 : r.Y1;
    uint8_t& y2 = o.Modele == TModele::ModeleLigneV ? l.Y2 : r.Y2;
    uint8_t& x1 = o.Modele == TModele::ModeleLigneH ? h.X1 : r.X1;
    uint8_t& x2 = o.Modele == TModele::ModeleLigneH ? h.X2 : r.X2;
    if (vertical && step == TStep::HeightUp)
        shrink(y1, y2);
    if (vertical && step == TStep::HeightDown)
        grow(y1, y2, kScreenHeight);
    if (horizontal && step == TStep::WidthLeft)
        shrink(x1, x2);
    if (horizontal && step == TStep::WidthRight)
        grow(x1, x2, kScreenWidth);
    return !(o == before);
}

// ------------------------------------------------------------ text terminal

void TTextScreen::PrintXY(int& col, int& row, QString& s)
{
    // col and row belong to the caller, so the next Print continues where this one stopped. Once
    // either is out of range it stays so, and the rest of the text is dropped.
    for (QChar ch : s) {
        if (row < 1 || row > kTextRows)
            continue;
        // A column outside the line has no place in it: the character is
        // dropped, as one below the last row is.
        if (col < 1 || col > kTextColumns)
            continue;
        QString& line = Lines[size_t(row - 1)];
        // Padding gives every column a character to replace; trimming afterwards keeps the stored
        // line free of trailing blanks.
        line = line.leftJustified(kTextColumns, QLatin1Char(' '));
        line[col - 1] = ch;
        line = RTrim(line);
        if (col >= kTextColumns) {
            col = 1;
            static constexpr int kPartner[kTextRows] = {2, 1, 4, 3};
            row = kPartner[row - 1];
        } else {
            ++col;
        }
    }
    s.clear();
}

QStringList WriteScreen80(const TTextScreen& screen)
{
    QStringList out{QStringLiteral(" Cls")};
    for (int k = 1; k <= kTextRows; ++k) {
        QString s = RTrim(screen.Lines[size_t(k - 1)]);
        // Leading blanks become the column: "  AB" has length 4, trimmed 2, so c = 3 and AB is
        // printed there. Blank lines need no statement after the Cls.
        const int c = 1 + int(s.size() - LTrim(s).size());
        s = LTrim(s);
        if (s.isEmpty())
            continue;
        out << QStringLiteral(" Locate %1,%2").arg(k).arg(c) << QStringLiteral(" Print ") + Quoted(s);
    }
    return out;
}

void ReadScreen80(const QStringList& lines, TTextScreen& screen)
{
    int col = 1, row = 1;
    for (const QString& line : lines) {
        const QString s = LTrim(line);
        const QString u = s.toUpper();
        if (u.startsWith(QLatin1String("CLS"))) {
            int v = 0;
            if (!DecimalValue(s.mid(3), v)) {
                for (QString& l : screen.Lines)
                    l.clear();
                col = row = 1;
            } else {
                if (v >= 1 && v <= kTextRows)
                    screen.Lines[size_t(v - 1)].clear();
                col = 1;
                // Not limited to the four rows: after a Cls or Locate outside them, PrintXY drops
                // the text until a later statement brings the cursor back.
                row = v & 0xFF;
            }
        }
        int r = 0, c = 0;
        if (u.startsWith(QLatin1String("LOCATE")) && LocateValues(s, r, c)) {
            col = c & 0xFF;
            row = r & 0xFF;
        }
        if (u.startsWith(QLatin1String("PRINT"))) {
            ScanPrint(
                s.mid(5),
                [&](const QString& t) {
                    // A copy, because PrintXY empties the string it is given and t is const.
                    QString text = t;
                    screen.PrintXY(col, row, text);
                },
                [&] {
                    col = 1;
                    row = row >= kTextRows ? 1 : row + 1;
                });
        }
    }
}
