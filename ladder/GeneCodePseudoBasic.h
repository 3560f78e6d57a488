#pragma once
// The ladder diagram turned into task text: one cyclic program that
// initialises the images of every bit, timer and counter the diagram names,
// then loops reading the inputs (with their edges), evaluating each network's
// equation and writing the outputs and global bits.
//
// The generator works on a diagram and its local names and writes Windows-1252
// lines ended by CR LF into a byte buffer; the editor puts the buffer into the
// task's text file. It has three parts:
//   GeneTable.cpp       the element table and the program's skeleton and sections
//   GeneEquation.cpp    each network's graph and its expression
//   GeneStatements.cpp  the statements of coils, actions, conditions, timers, counters
//
// Guarantees beyond the drawing's own rules:
// - The connection search and the expression search keep the junctions and
//   nodes they are walking through; reaching one again (a loop of links, a
//   block wired back to its input) stops the generation with code 1 instead
//   of recursing without end. Drawings without such a loop give the same text.
// - A network's comment line keeps its first 255 characters, so no comment
//   refuses a close. Any other line longer than 255 characters is never cut
//   (that would change the program): its network is refused with code 1, and
//   the result names the element it came from and the line itself.
// - A system bit is known by its name in any language of the library's texts;
//   another name, or a local index that names no local bit, is refused at its
//   cell with code 2.
// - Every name but a system bit's becomes identifiers (a timer's, a
//   counter's, and the name of the input, output, global or local bit a
//   contact or coil uses): one that is empty or breaks the name rule of
//   identifiers (PresetInput.h) is refused at its cell with code 2 and the
//   rule's reason, so a stored diagram never gives a text that cannot compile.
#include "ladder/LadderModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The names the three system bits may carry in the diagram: every language's
// text of each (the current language's first, the one entries are kept under).
struct TSystemBitNames {
    std::array<QStringList, 3> names;   // 0 the initialisation bit, 1 the half-second clock, 2 the one-second clock
    int find(const QString& name) const; // 0 to 2, or -1
};
enum TSystemBit : int { kInitBit = 0, kHalfSecond = 1, kOneSecond = 2 };

// A number as the generated text writes it, so that the compiler reads it
// back to the same value: a whole number within a long as its digits, but
// the smallest long as (-2147483647-1), since its digits alone are past a
// long before the minus applies; any other number as a real, with a point.
// Every preset the generator writes (a counter's, a timer's) is written here.
QString PresetText(double value);
// A timer's preset as every line of the text writes it: its variable, or its
// value and unit ("s", "mn", "ms"; another unit gives 0) in seconds, exactly.
QString TimerPresetText(const TBlocTypeRecord& b);

// Codes of a refused generation (the editor shows text 134 + code).
namespace genecode {
inline constexpr int OpenWire = 0;        // at Row, Col
inline constexpr int NoExpression = 1;    // in network Net
inline constexpr int NoName = 2;          // at Row, Col
inline constexpr int NoCoil = 3;          // in network Net
inline constexpr int CoilsDiffer = 4;     // in network Net
} // namespace genecode

// One entry of the element table: a name and what the diagram uses it for.
struct TEltType {
    QString Name;
    bool Bloc = false;
    // Bloc = False: a contact or coil name. The three coil flags serve every
    // source (outputs, local and global bits alike).
    bool ContactNorm = false;
    bool FrontM = false;
    bool FrontD = false;
    Tsource Typevar = Tsource::ENTREE;
    bool BobineSNorm = false;
    bool SActionSet = false;
    bool SActionReset = false;
    // Bloc = True: a timer or counter.
    bool VARGLOB = false;
    QString VarName;
    int32_t Value = 0;       // a counter's preset
    QString Preset;          // a timer's, as the text writes it
    TBlocType TYPEBloc = TBlocType::TIMER;
    bool CUP = false;
    bool CDWN = false;
    // Ours: the cell where the name is first met, blamed for a line too long.
    int32_t Network = 1;
    int EltRow = -1;
    int EltCol = -1;

    bool edge() const { return FrontM || FrontD; }
    bool coil() const { return BobineSNorm || SActionSet || SActionReset; }
};

// The result of a generation, as the editor reports it.
struct TGeneResult {
    bool Refuse = false;
    int Code = 0;
    int Row = 0;
    int Col = 0;
    int Net = 0;
    // Ours: for a line too long, the cell of the element it came from (grid
    // row and column, -1 when no element is to blame) and the line itself.
    int EltRow = -1;
    int EltCol = -1;
    QString Line;
    // Ours: for a name the task text cannot carry (code 2 at Row, Col), why.
    QString NameReason;
    // Ours: the byte offset in the text where each network's lines begin
    // (network k + 1 at index k), to name the network a compile error is in.
    std::vector<int> NetworkStarts;
};

// What happens to a generated line longer than 255 characters.
enum class Overflow : uint8_t { Refuse, Cut };

class TGeneCode {
public:
    TGeneCode(const TTable& table, const QStringList& locals, const TSystemBitNames& systemBits);

    // Builds the element table; true (with Row, Col of the cell) when a
    // contact or coil has no usable name, a block or local name breaks the
    // name rule of identifiers, or two names make one word of the text as the
    // compiler reads it (nameReason() then says why).
    bool RealisationTableau(int& Row, int& Col);
    const QString& nameReason() const { return nameReason_; }
    // Writes the whole program; the result tells a refused network.
    TGeneResult GenerationCode();

    const QByteArray& text() const { return text_; }
    const std::vector<TEltType>& table() const { return tab_; }

    // The longest texts the editor lets the user give, so that every line
    // they become fits in 255 characters wherever the diagram uses them: an
    // action's text (written inside its If block), a condition's, the name of
    // a contact or coil by its source (an edge image holds it three times),
    // a timer's or counter's name.
    static int ActionTextRoom();
    static int ConditionTextRoom();
    static int NameRoom(Tsource source);
    static int BlockNameRoom(TBlocType type);

    // Both steps at once, as the editor's close runs them: the table (code 2
    // when refused), then the text.
    static TGeneResult generate(const TTable& table, const QStringList& locals, const TSystemBitNames& systemBits,
                                QByteArray* text, bool* textStarted);

private:
    // ------------------------------------------------ element table (GeneTable.cpp)
    struct CellName {
        bool ok = false;
        QString name;
    };
    CellName resolvedName(const TCellRecord& c) const;
    int PresenceElement(const TCellRecord& c, const QString& name) const;   // index or -1
    void AjoutElement(const TCellRecord& c, const QString& name, int row, int col);
    void ModifElement(TEltType& e, const TCellRecord& c) const;
    const TEltType* coilEntry(const TCellRecord& c) const;
    bool hasSystemBit(int bit) const;
    bool wordsMeet(int& Row, int& Col);

    // ------------------------------------------------ output
    void line(const QString& text, Overflow overflow = Overflow::Refuse);
    void blame(int32_t network, int row, int col);
    void lines(const QString& indent, std::initializer_list<QString> texts);
    void banner(int blanks, const char* title);
    void sectionHeader(const QString& indent, const char* title);
    void refuse(int code);

    // ------------------------------------------------ sections (GeneTable.cpp)
    template <class Pick, class Write>
    void section(const char* title, bool always, Pick pick, Write write);
    void clearEdges(const TEltType& e, const QString& stem);
    void GeneInitBitSysteme();
    void GeneInitSortiebit();
    void GeneInitTempo();
    void GeneInitCount();
    void GeneInitVarGlobbit();
    void GeneInitVarLocbit();
    void GeneInitFrontEntreebit();
    void GeneInitFrontSortiebit();
    void GeneInitFrontVarGlobbit();
    void GeneAcqFrontEntreebit();
    void GeneAcqFrontSortiebit();
    void GeneAcqFrontVarGlobbit();
    void GeneAcqEntreebit();
    void GeneAcqSortiebit();
    void GeneAcqVarGlobbit();
    void GeneAcqVarGlobBloc();
    void GeneMiseAJourSortiebit();
    void GeneMiseAJourVarGlobbit();
    void GeneMiseAJourTemps();
    void GeneMiseAJourBitSysteme();

    // ------------------------------------------------ network graph (GeneEquation.cpp)
    struct TChemin {
        int LigneElt = 0;
        int ColonneElt = 0;
        int IdentChemin = 0;
        TCellRecord Elt;
        int NumExtra = 0;
        std::vector<int> suivants;     // successors
        std::vector<int> precedents;   // predecessors (0: the rail)
    };
    enum class TDirection : uint8_t { AV = 0, AR = 1, HT = 2, BS = 3 };
    struct TEquationBranche {
        QString Text;
        int DerniereConnexion = 0;
    };

    void GeneEquation();
    void RealisationChemin(int32_t network);
    void GeneCommentaire(int32_t network, const QString& texte);
    void DeterminationLiaison();
    bool search(int row, int col, TDirection direction, int source);
    void connect(int row, int col, int source);
    void DeterminationEquation();
    void RechercheEquation(int node, QString& text, int& lastNode);
    QString nodeText(int node);
    QString AjoutTexte(const TChemin& chemin) const;
    void extendBranch(TEquationBranche& branch);
    bool ReconstitutionBranche(std::vector<TEquationBranche>& branches);
    void ElimineNoeudSuivant(const TChemin& chemin, int numSommet);
    void JonctionBranche(TEquationBranche& a, const TEquationBranche& b);
    void append(QString& text, const QString& more);
    TChemin& node(int ident) { return chemins_[size_t(ident - 1)]; }
    const TCellRecord* gridCell(int row, int col) const;
    bool inNetwork(int row) const { return row >= firstRow_ && row <= lastRow_; }
    static bool isNodeCell(const TCellRecord& c);
    static bool isBlockCell(const TCellRecord& c, TBlocType type, TElt elt);
    int findBlockNode(TBlocType type, TElt elt, const QString& name) const;

    // ------------------------------------------------ statements (GeneStatements.cpp)
    void blame(const TChemin& chemin) { blame(network_, chemin.LigneElt, chemin.ColonneElt); }
    void EcritureEquation(QString c, const TChemin& coil, const TEltType& elt);
    void EcritureAction(const QString& c, const TCellRecord& cell);
    void EcritureCondition(const TChemin& chemin);
    void EquationTimer(const TChemin& output);
    void EquationCounter(const TChemin& output);
    QString localName(const QString& index) const;
    QString imageName(const QString& name, Tsource source) const;
    QString blockInput(TBlocType type, TElt elt, const QString& name);
    bool enterBlock(const TBlocTypeRecord& b);
    void leaveBlock();
    bool blockRuns(const QString& drivingInput);

    const TTable& rows_;
    const QStringList& locals_;
    const TSystemBitNames& systemBits_;
    std::vector<const TLigne*> grid_;   // the rows by index
    std::vector<TEltType> tab_;
    QString nameReason_;
    QByteArray text_;
    TGeneResult result_;
    bool stopped_ = false;              // nothing more is written
    struct Blamed {
        int32_t network = 1;
        int row = -1;
        int col = -1;
    };
    Blamed blame_;                      // where a line too long comes from

    // the network being generated
    int32_t network_ = 0;
    int firstRow_ = 0;                  // its element rows
    int lastRow_ = -1;
    std::vector<TChemin> chemins_;
    std::vector<bool> inSearch_;        // junction states on the connection search's path
    std::vector<bool> inEquation_;      // nodes whose input expression is being built
    std::vector<QString> blocksInProgress_;
};
