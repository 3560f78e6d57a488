#pragma once
// The ladder diagram in memory: the cell record TCellRecord (1085 bytes in the
// ladder file), the row TLigne of 12 cells, the row list TTable with its
// cursor, the network layout (networks of 6 rows, the first one a header row),
// the 64 local names, the drawing tool TOutil and the library-wide state of
// KRDLAD. Nothing here knows about widgets: the editor window, its drawing and
// its editing commands build on these types.
//
// Guarantees:
// - A cell is written back exactly as it was read: `Reserved`, the bytes of
//   the variant part that the cell's kind does not use, and the bytes after
//   the characters of its texts all keep their values (they are kept in
//   `Spare` and only the fields of the active variant are written over them).
// - A cell is read only when its kind, its enumeration bytes and its Boolean
//   bytes hold values the record allows; otherwise the reader says which byte
//   is wrong and the caller treats the whole file as damaged.
// - TTable's operations check the cursor and the column: an operation with no
//   cursor row, or a column outside 0 to 11, changes nothing and returns
//   false.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class ByteReader;
class ByteWriter;

// ---------------------------------------------------------------- enumerations
enum class TCellType : uint8_t { Aucun = 0, Contact = 1, Bobine = 2, Lien = 3, Bloc = 4, Commentaire = 5, Extra = 6 };
enum class TContactType : uint8_t { NO = 0, NF = 1, FP = 2, FN = 3 };
enum class Tsource : uint8_t { ENTREE = 0, SORTIE = 1, VAR_SYS = 2, VAR_LOC = 3, VAR_GLOB = 4 };
enum class TBobineType : uint8_t { SORTIE_NORM = 0, SORTIE_INV = 1, ACTION_SET = 2, ACTION_RESET = 3 };
enum class TLienType : uint8_t { SERIE = 0, PARALLELE = 1, DIRECT = 2 };
enum class TBlocType : uint8_t { TIMER = 0, COUNTER = 1 };
enum class TElt : uint8_t { HL = 0, HM = 1, HR = 2, LL = 3, LM = 4, LR = 5 };
enum class TCount : uint8_t { Compteur = 0, Decompteur = 1 };
enum class TExtraType : uint8_t { Condition = 0, Actionneur = 1 };
enum class TReseau : uint8_t { Debut = 0, Fin = 1 };

// The largest ordinal of each enumeration: what a file may hold.
inline constexpr uint8_t kLastCellType = 6, kLastContactType = 3, kLastSource = 4, kLastBobineType = 3,
                         kLastLienType = 2, kLastBlocType = 1, kLastElt = 5, kLastCount = 1, kLastExtraType = 1,
                         kLastReseau = 1;

// ---------------------------------------------------------------- colours
// Colours are 0x00BBGGRR.
inline constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0x00000000, kBlue = 0x00FF0000, kYellow = 0x0000FFFF;
// Ordinary cell: white brush, black pen; selected cell: the reverse.
inline constexpr uint32_t kOrdinaryBrush = kWhite, kOrdinaryPen = kBlack;
inline constexpr uint32_t kSelectedBrush = kBlack, kSelectedPen = kWhite;
// Header of the current network: blue brush, white pen; other headers: yellow, black.
inline constexpr uint32_t kCurrentHeaderBrush = kBlue, kCurrentHeaderPen = kWhite;
inline constexpr uint32_t kHeaderBrush = kYellow, kHeaderPen = kBlack;

// ---------------------------------------------------------------- grid sizes
inline constexpr int kColumns = 12;            // columns 0 (left rail) to 11 (coils)
inline constexpr int kRowsPerNetwork = 6;      // a header row, then 5 element rows
inline constexpr int kMaxNetworks = 50;
inline constexpr int kLocalNames = 64;
inline constexpr int kNameBlock = 256;         // one local name in the file
inline constexpr int kNamesSize = kLocalNames * kNameBlock;   // 16384

// ---------------------------------------------------------------- TCellRecord layout
// Offsets from the start of the cell; the ladder file holds exactly this image.
namespace cell {
inline constexpr int kReserved = 0, kReservedSize = 300;
inline constexpr int kLienparallelehaut = 300;
inline constexpr int kLienparallelebas = 301;
inline constexpr int kCellBrush = 302;
inline constexpr int kCellPen = 306;
inline constexpr int kCellType = 310;
inline constexpr int kVariant = 311, kVariantSize = 774;
inline constexpr int kSize = kVariant + kVariantSize;   // 1085
// Contact and Bobine
inline constexpr int kNom = 311;               // ContactNom, BobineNom (256)
inline constexpr int kKind = 567;              // ContactType, BobineType
inline constexpr int kSource = 568;            // sourceC, sourceB
// Lien
inline constexpr int kLienType = 311;
// Extra
inline constexpr int kExtraType = 311;
inline constexpr int kTextExtra = 312;         // 256
// Commentaire
inline constexpr int kTexte = 311;             // 256
inline constexpr int kNumeroReseau = 567;      // 32-bit
inline constexpr int kCaseReseau = 571;
// Bloc: TBlocTypeRecord at 311; offsets within it
inline constexpr int kBloc = 311;
inline constexpr int kBlocType = 0;
inline constexpr int kBlocName = 1;            // TimerName, CounterName (256)
inline constexpr int kBlocElt = 257;           // EltTimer, EltCounter
inline constexpr int kBlocValue = 258;         // TimerValue, CountValue (32-bit)
inline constexpr int kTimerUnit = 262;         // 256
inline constexpr int kTypeCount = 262;
inline constexpr int kCounterVar = 263;        // 256
inline constexpr int kTimerVar = 518;          // 256
inline constexpr int kBlocSize = 774;
} // namespace cell
static_assert(cell::kSize == 1085);
static_assert(cell::kTimerVar + 256 == cell::kBlocSize);
static_assert(cell::kTextExtra + 256 <= cell::kVariant + cell::kVariantSize);

inline constexpr int kRowSize = kColumns * cell::kSize;   // 13020
static_assert(kRowSize == 13020);

// The timer or counter part of a block cell. Timer and counter fields share
// the same bytes in the file; which are meant depends on BlocType.
struct TBlocTypeRecord {
    TBlocType BlocType = TBlocType::TIMER;
    QString TimerName;          // the block's name (timer)
    TElt EltTimer = TElt::HL;
    int32_t TimerValue = 0;
    QString TimerUnit;          // "ms", "s" or "mn"
    QString TimerVar;           // the preset's variable, or empty
    QString CounterName;        // the block's name (counter)
    TElt EltCounter = TElt::HL;
    int32_t CountValue = 0;
    TCount TypeCount = TCount::Compteur;
    QString CounterVar;

    // The name, place and preset of whichever kind the block is.
    const QString& name() const { return BlocType == TBlocType::TIMER ? TimerName : CounterName; }
    TElt elt() const { return BlocType == TBlocType::TIMER ? EltTimer : EltCounter; }
    void setElt(TElt e) { (BlocType == TBlocType::TIMER ? EltTimer : EltCounter) = e; }
};

// One grid cell. Only the fields of the variant named by CellType carry
// meaning; Spare holds the variant bytes as they were last read (zeros in a
// new cell) and keeps whatever the active variant does not overwrite.
struct TCellRecord {
    std::array<uint8_t, cell::kReservedSize> Reserved{};
    bool Lienparallelehaut = false;
    bool Lienparallelebas = false;
    uint32_t CellBrush = kOrdinaryBrush;
    uint32_t CellPen = kOrdinaryPen;
    TCellType CellType = TCellType::Aucun;
    // Contact
    QString ContactNom;
    TContactType ContactType = TContactType::NO;
    Tsource sourceC = Tsource::ENTREE;
    // Bobine
    QString BobineNom;
    TBobineType BobineType = TBobineType::SORTIE_NORM;
    Tsource sourceB = Tsource::ENTREE;
    // Lien
    TLienType LienType = TLienType::SERIE;
    // Bloc
    TBlocTypeRecord BlocTypeRecord;
    // Extra
    TExtraType ExtraType = TExtraType::Condition;
    QString TextExtra;
    // Commentaire
    QString Texte;
    int32_t NumeroReseau = 0;
    TReseau CaseReseau = TReseau::Debut;

    std::array<uint8_t, cell::kVariantSize> Spare{};

    static constexpr int kSize = cell::kSize;

    // The 1085-byte image; texts are cut to 255 characters.
    QByteArray toBytes() const;
    void write(ByteWriter& out) const;
    // Reads one image; on a value the record does not allow returns false and
    // names the byte in *why (the cell is then unusable).
    static std::optional<TCellRecord> fromBytes(const char* data, QString* why = nullptr);

    bool isHeader() const { return CellType == TCellType::Commentaire; }
    bool isSelected() const { return CellBrush == kSelectedBrush && CellPen == kSelectedPen; }
};

// A fresh cell: Aucun, no parallel link, ordinary colours, every other byte 0.
TCellRecord freshCell();

// A network header cell: Commentaire carrying the network's number; CaseReseau
// Debut in column 1, Fin elsewhere; current networks are blue.
TCellRecord headerCell(int32_t network, int column, bool current, const QString& comment = {});

// ---------------------------------------------------------------- TLigne, TTable
struct TLigne {
    std::array<TCellRecord, kColumns> Colonne;
    TLigne* LigneSuivante = nullptr;
    TLigne* LignePrecedente = nullptr;

    TLigne();                                   // 12 fresh cells
    bool isHeader() const { return Colonne[1].isHeader(); }
    QByteArray toBytes() const;                 // 13020 bytes
};

// The diagram as a doubly linked list of rows with one cursor.
class TTable {
public:
    TTable() = default;                      // Create: no row, no cursor
    ~TTable();                               // Destroy: frees every row
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    TLigne* FirstRow = nullptr;
    TLigne* CurrentRow = nullptr;

    void CreateRow();                        // append a fresh row; cursor on it
    bool InsertRow();                        // fresh row before the cursor; cursor stays
    bool DeleteRow();                        // free the cursor row; cursor to previous (or next)
    bool NextRow();                          // false at the last row (cursor unchanged)
    bool LastRow();                          // false at the first row (cursor unchanged)
    bool WriteEltofRow(int col, const TCellRecord& cellValue);
    bool ReadEltofRow(int col, TCellRecord& cellValue) const;
    void InitCurrentRow() { CurrentRow = FirstRow; }
    void MoveCurrentRow(TLigne* row) { CurrentRow = row; }
    void SaveCurrentRow(TLigne*& row) const { row = CurrentRow; }
    bool RechercheLigne(int n);              // cursor to row index n; false (cursor unchanged) past the end
    int32_t NbReseau() const;                // NumeroReseau of the last header row (0 without one)
    bool estvide() const { return FirstRow == nullptr; }
    bool FinListe() const { return CurrentRow != nullptr && CurrentRow->LigneSuivante == nullptr; }

    // Our own helpers, over the whole list and without moving the cursor.
    void Clear();
    int rowCount() const;
    TLigne* row(int index) const;            // nullptr past the end
    TLigne* lastRow() const;
    const TCellRecord* cellAt(int rowIndex, int col) const;   // nullptr outside the grid
    int indexOf(const TLigne* row) const;    // -1 when not in the list

private:
    static bool validColumn(int col) { return col >= 0 && col < kColumns; }
};

// ---------------------------------------------------------------- networks
// The network of row index r: every network is 6 rows long.
inline int networkOfRow(int rowIndex) { return rowIndex / kRowsPerNetwork + 1; }
inline int headerRowOf(int network) { return (network - 1) * kRowsPerNetwork; }

// Appends network n: its header row (columns 1 to 11, and column 0 when
// withRailHeader) and 5 empty element rows.
void appendNetwork(TTable& table, int32_t n, bool current, bool withRailHeader);

// The header row of network n, or nullptr.
TLigne* findHeader(const TTable& table, int32_t n);

// Gives the header of `previous` the ordinary header colours and that of
// `current` the current ones (a network that is not found is left alone).
void MiseAJourReseauCourant(TTable& table, int32_t previous, int32_t current);

// The network whose header is stored with the current colours, or 0.
int32_t storedCurrentNetwork(const TTable& table);

// Turns every cell of columns 1 to 11 stored with the selected colours back to
// the ordinary ones.
void clearStoredSelection(TTable& table);

// Why a table is not a whole diagram, or empty when it is one: rows in whole
// networks of 6 whose first row (and only it) is a header numbered in order,
// at least 1 and at most 50 networks.
QString checkNetworks(const TTable& table);

// A reason a diagram file is refused: the library's language text of that
// number (with its %1, %2... filled in by the caller), or the English wording
// given when no language file is at hand (a program or test without one).
QString ladderReason(uint16_t number, const char* english);

// ---------------------------------------------------------------- local names
// The 64 default local names: prefix (text 95) followed by 0 to 63.
QStringList defaultLocalNames(const QString& prefix);

// ---------------------------------------------------------------- the tool
// The kind of element the next click places, and its settings (259 bytes in
// the system's layout: the kind, then by kind a name, a type and a source).
struct TOutil {
    TCellType CellType = TCellType::Aucun;
    QString ContactNom;
    TContactType ContactType = TContactType::NO;
    Tsource sourceC = Tsource::ENTREE;
    QString BobineNom;
    TBobineType BobineType = TBobineType::SORTIE_NORM;
    Tsource sourceB = Tsource::ENTREE;
    TLienType LienType = TLienType::SERIE;
    TBlocType BlocType = TBlocType::TIMER;
    TExtraType ExtraType = TExtraType::Condition;
    QString Texte;
    static constexpr int kSize = 1 + 256 + 1 + 1;
};
static_assert(TOutil::kSize == 259);

class TINTERFACE {
public:
    TINTERFACE() = default;                  // Create: tool Aucun
    void WriteOutilActif(const TOutil& outil) { Outil = outil; }
    void ReadOutilActif(TOutil& outil) const { outil = Outil; }
    TOutil Outil;
};

// ---------------------------------------------------------------- library state
class TCardList;
class TVarList;
struct THostContext;

// What KRDLAD keeps between its calls: one editor at a time.
struct TLadderState {
    THostContext** MainForm = nullptr;       // the addresses given to Open, read at each use
    TCardList** CardList = nullptr;
    TVarList** VarList = nullptr;
    bool LadderOpened = false;
    QString TaskPath;                        // project folder (.REP), '\', task name
    int32_t ReseauCourant = 0;
    int32_t ReseauPrecedent = 0;
    QStringList ListeVarLocale;              // the 64 local names
    QStringList ListeVarTempo;               // preset variables offered for timers
    QStringList ListeVarCompteur;            // preset variables offered for counters
};
TLadderState& LadderState();
