#pragma once
// The screens of the two operator terminals as the screen designers hold
// them, and their translation into task statements and back.
//
// Graphic terminal (240 x 128 pixels): a list of at most 50 objects (texts
// in one of eight fonts, horizontal and vertical lines, rectangles) on a
// black or white background. Write gives " Cls B" / " Cls W" and, per object,
// " Font=", " Locate", " Print", " HLine(", " VLine(" or " Box(" lines; Read
// appends the objects such lines draw, ignoring a statement whose numbers do
// not convert or whose colours are out of range, and stops at 50 objects.
//
// Text terminal (4 lines of 20 characters): Write gives " Cls" and a Locate
// and a Print per line that holds text; Read prints such statements into the
// four lines. A character that falls outside a line (row not 1..4, column
// not 1..20) is dropped.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// ------------------------------------------------------------ graphic terminal

enum class TModele : uint8_t { ModeleTexte = 0, ModeleLigneH = 1, ModeleLigneV = 2, ModeleRectangle = 3 };
enum TCouleur : uint8_t { Noir = 0, Blanc = 1, Transparent = 2 };

struct TTexte {
    uint8_t Police = 1, Ligne = 1, Colonne = 1;
    QString Chaine;   // at most 40 characters
    friend bool operator==(const TTexte&, const TTexte&) = default;
};
struct TLigneH {
    uint8_t X1 = 10, X2 = 230, Y = 64, Couleur = Blanc;
    friend bool operator==(const TLigneH&, const TLigneH&) = default;
};
struct TLigneV {
    uint8_t X = 120, Y1 = 10, Y2 = 118, Couleur = Blanc;
    friend bool operator==(const TLigneV&, const TLigneV&) = default;
};
struct TRectangle {
    uint8_t X1 = 110, Y1 = 54, X2 = 130, Y2 = 74, Cadre = Blanc, Remplissage = Transparent;
    friend bool operator==(const TRectangle&, const TRectangle&) = default;
};

// One object; only the part of its Modele is meaningful.
struct TObjet {
    TModele Modele = TModele::ModeleTexte;
    TTexte Texte;
    TLigneH LigneH;
    TLigneV LigneV;
    TRectangle Rectangle;
    bool operator==(const TObjet& o) const;
};

struct TListeObjet {
    static constexpr int kMaxObjets = 50;
    QList<TObjet> ObjetTab;   // at most kMaxObjets
    int Nombre() const { return int(ObjetTab.size()); }
};

inline constexpr int kScreenWidth = 240, kScreenHeight = 128, kTextCapacity = 40;
// The text grid of fonts 1..8.
int FontColumns(int police);
int FontRows(int police);

// The statements that draw the screen (background 0 black, 1 white).
QStringList WriteScreen640(const TListeObjet& liste, int fond);
// Reads statements into liste (appended) and fond. False when objects were
// left out because the list was full.
bool ReadScreen640(const QStringList& lines, TListeObjet& liste, int& fond);

// The move and size steps of the designer's buttons; each returns whether
// the object changed.
enum class TStep { Up, Down, Left, Right, HeightUp, HeightDown, WidthLeft, WidthRight };
bool StepObjet(TObjet& objet, TStep step, int increment);

// ------------------------------------------------------------ text terminal

inline constexpr int kTextRows = 4, kTextColumns = 20;

struct TTextScreen {
    std::array<QString, kTextRows> Lines;
    // Writes s at (col, row) character by character, moving col and row on;
    // s is emptied.
    void PrintXY(int& col, int& row, QString& s);
};

QStringList WriteScreen80(const TTextScreen& screen);
void ReadScreen80(const QStringList& lines, TTextScreen& screen);

// The value of a decimal text (blanks around it allowed), or false.
bool DecimalValue(const QString& text, int& value);
