// The statements written per element: coils with the edge images of their
// names, free actions and conditions, the on-delay timer and the up or down
// counter with its reset.
#include "ladder/GeneCodePseudoBasic.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString E = QStringLiteral("  ");   // the equation indentation
const QString EE = E + E;
} // namespace

QString TimerPresetText(const TBlocTypeRecord& b)
{
    if (!b.TimerVar.isEmpty())
        return b.TimerVar;
    double seconds = 0;
    if (b.TimerUnit == QLatin1String("s"))
        seconds = b.TimerValue;
    else if (b.TimerUnit == QLatin1String("mn"))
        seconds = double(b.TimerValue) * 60;
    else if (b.TimerUnit == QLatin1String("ms"))
        seconds = double(b.TimerValue) / 1000;
    return PresetText(seconds);
}

QString PresetText(double value)
{
    constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
    if (value == double(kSmallest))
        return QStringLiteral("(-2147483647-1)");
    if (std::trunc(value) == value && value > double(kSmallest) && value <= double(std::numeric_limits<int32_t>::max()))
        return QString::number(int32_t(value));
    QString text = formatGeneral(value, 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('E')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// ---------------------------------------------------------------- room
namespace {
constexpr int kMaxLine = 255;
// The fixed characters of the longest line a name of each kind goes into,
// and how many times the name stands in it.
struct LineShape {
    int fixed;
    int names;
    int room() const { return (kMaxLine - fixed) / names; }
};
// 4 blanks, N "IPE~=" N "ICrt~ And (Not " N "ILst~)": an input's, an output's
// or a global bit's edge acquisition (outputs and global bits alike).
constexpr LineShape kEdgeAcquisition{4 + 5 + 15 + 6, 3};
// 2 blanks, N "LPE~=Not " N "LLst~ And " N "LCrt~": a local bit's edge
// after its coil.
constexpr LineShape kCoilEdge{2 + 1 + 8 + 1 + 9 + 1 + 4, 3};
// 6 blanks, T "TVal!=" T "TPST!-TIME!": a timer's remaining time.
constexpr LineShape kTimerRunning{6 + 6 + 11, 2};
// 4 blanks, "If (" K "CLst~=0) And (" K "CCrt~=1) Then": a counter's count
// step under its reset.
constexpr LineShape kCounterStep{4 + 4 + 14 + 13, 2};
} // namespace

int TGeneCode::ActionTextRoom() { return kMaxLine - int(EE.size()); }
int TGeneCode::ConditionTextRoom() { return kMaxLine - int((E + "If (").size()) - int(QStringLiteral(") Then").size()); }

int TGeneCode::NameRoom(Tsource source)
{
    switch (source) {
    case Tsource::VAR_LOC: return kCoilEdge.room();
    case Tsource::VAR_SYS: return kMaxLine;
    default: return kEdgeAcquisition.room();
    }
}

int TGeneCode::BlockNameRoom(TBlocType type)
{
    return type == TBlocType::TIMER ? kTimerRunning.room() : kCounterStep.room();
}

// ---------------------------------------------------------------- coils
void TGeneCode::EcritureEquation(QString c, const TChemin& coil, const TEltType& elt)
{
    const TCellRecord& cell = coil.Elt;
    if (cell.sourceB == Tsource::ENTREE || cell.sourceB == Tsource::VAR_SYS)
        return;   // a coil on an input or a system bit writes nothing
    const QString V = imageName(cell.BobineNom, cell.sourceB);
    if (cell.BobineType == TBobineType::SORTIE_INV)
        c = "Not (" + c + ")";
    if (elt.edge())
        line(E + V + "Lst~=" + V + "Crt~");
    switch (cell.BobineType) {
    case TBobineType::SORTIE_NORM:
    case TBobineType::SORTIE_INV:
        line(E + V + "Crt~=" + c);
        break;
    case TBobineType::ACTION_SET:
    case TBobineType::ACTION_RESET:
        line(E + "If " + c + " Then");
        line(EE + V + (cell.BobineType == TBobineType::ACTION_SET ? "Crt~=1" : "Crt~=0"));
        line(E + "End If");
        break;
    }
    if (elt.FrontM)
        line(E + V + "PE~=Not " + V + "Lst~ And " + V + "Crt~");
    if (elt.FrontD)
        line(E + V + "NE~=Not " + V + "Crt~ And " + V + "Lst~");
}

// ---------------------------------------------------------------- extras
void TGeneCode::EcritureAction(const QString& c, const TCellRecord& cell)
{
    if (c == QLatin1String("1")) {
        line(E + cell.TextExtra);
        return;
    }
    line(E + "If " + c + " then");
    line(EE + cell.TextExtra);
    line(E + "End If");
}

void TGeneCode::EcritureCondition(const TChemin& chemin)
{
    const QString k = QString::number(chemin.NumExtra);
    line(E + "If (" + chemin.Elt.TextExtra + ") Then");
    line(EE + "Condition" + k + "~=1");
    line(E + "Else");
    line(EE + "Condition" + k + "~=0");
    line(E + "End If");
}

// ---------------------------------------------------------------- blocks
int TGeneCode::findBlockNode(TBlocType type, TElt elt, const QString& name) const
{
    for (const TChemin& c : chemins_)
        if (isBlockCell(c.Elt, type, elt) && c.Elt.BlocTypeRecord.name() == name)
            return c.IdentChemin;
    return 0;
}

// The expression of a block's input cell; "0" when the block has no such cell.
QString TGeneCode::blockInput(TBlocType type, TElt elt, const QString& name)
{
    QString text;
    int last = 0;
    if (const int input = findBlockNode(type, elt, name))
        RechercheEquation(input, text, last);
    else
        text = QStringLiteral("0");
    return text;
}

// A block whose statements are being written already is met again: its
// output feeds its own input. Refused with code 1.
bool TGeneCode::enterBlock(const TBlocTypeRecord& b)
{
    const QString key = QString::number(int(b.BlocType)) + b.name();
    if (std::find(blocksInProgress_.begin(), blocksInProgress_.end(), key) != blocksInProgress_.end()) {
        refuse(genecode::NoExpression);
        return false;
    }
    blocksInProgress_.push_back(key);
    return true;
}

void TGeneCode::leaveBlock() { blocksInProgress_.pop_back(); }

// Whether a block whose inputs have been read gets statements: not when a
// fault was met in an input, nor when the input that drives it is tied to
// nothing (refused as an open wire, reported as code 1 by the search around it).
bool TGeneCode::blockRuns(const QString& drivingInput)
{
    if (result_.Refuse)
        return false;
    if (drivingInput == QLatin1String("0")) {
        refuse(genecode::OpenWire);
        return false;
    }
    return true;
}

void TGeneCode::EquationTimer(const TChemin& output)
{
    const TBlocTypeRecord& b = output.Elt.BlocTypeRecord;
    const QString& T = b.TimerName;
    if (!enterBlock(b))
        return;
    const QString IN = blockInput(TBlocType::TIMER, TElt::HL, T);
    leaveBlock();
    if (!blockRuns(IN))
        return;
    blame(output);
    const QString P = TimerPresetText(b);
    auto running = [&](const QString& F) {
        line(E + F + "If TIME!>=" + T + "TPST! Then");
        line(E + F + "  " + T + "TO~=1");
        line(E + F + "  " + T + "TVal!=0");
        line(E + F + "Else");
        line(E + F + "  " + T + "TO~=0");
        line(E + F + "  " + T + "TVal!=" + T + "TPST!-TIME!");
        line(E + F + "End If");
    };
    if (IN == QLatin1String("1")) {
        running(QString());
        return;
    }
    line(E + T + "TI~=" + IN);
    line(E + "If Not " + T + "TI~ Then");
    line(EE + T + "TPST!=TIME!+" + P);
    line(EE + T + "TVal!=" + P);
    line(EE + T + "TO~=0");
    line(E + "Else");
    running(QStringLiteral("  "));
    line(E + "End If");
}

void TGeneCode::EquationCounter(const TChemin& output)
{
    const TBlocTypeRecord& b = output.Elt.BlocTypeRecord;
    const QString& K = b.CounterName;
    if (!enterBlock(b))
        return;
    const QString RST = blockInput(TBlocType::COUNTER, TElt::LL, K);   // the reset first
    const QString CNT = blockInput(TBlocType::COUNTER, TElt::HL, K);
    leaveBlock();
    if (!blockRuns(CNT))
        return;
    blame(output);
    const bool down = b.TypeCount == TCount::Decompteur;
    const QString P = b.CounterVar.isEmpty() ? PresetText(b.CountValue) : b.CounterVar;
    const QString Z = down ? K + "&=" + P : K + "&=0";
    auto outputPart = [&] {
        line(E + "If " + K + (down ? "&<=0 Then" : "&>=" + P + " Then"));
        line(EE + K + "CO~=1");
        line(E + "Else");
        line(EE + K + "CO~=0");
        line(E + "End If");
    };
    auto images = [&] {
        line(E + K + "CLst~=" + K + "CCrt~");
        line(E + K + "CCrt~=" + CNT);
    };
    auto step = [&](const QString& F) {
        line(F + "If (" + K + "CLst~=0) And (" + K + "CCrt~=1) Then");
        line(F + E + K + "&=" + K + (down ? "&-1" : "&+1"));
        line(F + "End If");
    };
    const bool resetAlways = RST == QLatin1String("1"), resetNever = RST == QLatin1String("0");
    const bool countAlways = CNT == QLatin1String("1");
    if (resetAlways) {
        line(E + Z);
    } else if (resetNever) {
        if (!countAlways) {
            images();
            step(E);
        }
    } else if (countAlways) {
        line(E + K + "CRST~=" + RST);
        line(E + "If " + K + "CRST~ Then");
        line(EE + Z);
        line(E + "End If");
    } else {
        line(E + K + "CRST~=" + RST);
        images();
        line(E + "If " + K + "CRST~ Then");
        line(EE + Z);
        line(E + "Else");
        step(EE);
        line(E + "End If");
    }
    outputPart();
}
