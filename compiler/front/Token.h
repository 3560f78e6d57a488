#pragma once
// The compiler's token: its kinds, their names, and the one record that every
// parsing routine reads.
#include "compiler/front/FrontStage.h"
#include <QString>
#include <bitset>
#include <cstdint>
#include <initializer_list>

enum TTokenKind : uint8_t {
    tkVoid = 0,
    tkKXB,
    tkKXA,
    tkKXL,
    tkKXK,
    tkKXM,
    tkKXP,
    tkKXQ,
    tkKXN,
    tkInputs32,
    tkInputs16,
    tkInputs8,
    tkInput,
    tkOutputs16,
    tkOutputs8,
    tkOutput,
    tkAnalogInput,
    tkAnalogOutput,
    tkGlobalBitConstant,
    tkGlobalByteConstant,
    tkGlobalIntegerConstant,
    tkGlobalLongConstant,
    tkGlobalRealConstant,
    tkGlobalStringConstant,
    tkGlobalCamConstant,
    tkGlobalCamboxConstant,
    tkGlobalBitVariable,
    tkGlobalByteVariable,
    tkGlobalIntegerVariable,
    tkGlobalLongVariable,
    tkGlobalRealVariable,
    tkGlobalStringVariable,
    tkGlobalCamVariable,
    tkGlobalCamboxVariable,
    tkLocalBitConstant,
    tkLocalByteConstant,
    tkLocalIntegerConstant,
    tkLocalLongConstant,
    tkLocalRealConstant,
    tkLocalStringConstant,
    tkLocalBitVariable,
    tkLocalByteVariable,
    tkLocalIntegerVariable,
    tkLocalLongVariable,
    tkLocalRealVariable,
    tkLocalStringVariable,
    tkKeyWord,
    tkReservedWord,
    tkParameter,
    tkValue,
    tkState,
    tkLabel,
    tkProg,
    tkSub,
    tkEvent,
    tkError,
    tkUndefinedIdentifier,
    tkNumber,
    tkPlus,
    tkMinus,
    tkMultiply,
    tkDivide,
    tkPoint,
    tkPower,
    tkGreater,
    tkRightShift,
    tkGreaterOrEqual,
    tkLower,
    tkLeftShift,
    tkDifferent,
    tkLowerOrEqual,
    tkEqual,
    tkLeftBracket,
    tkRightBracket,
    tkLeft,
    tkRight,
    tkCommat,
    tkSemicolon,
    tkEndOfLine,
};
constexpr int kTokenKindCount = 79;
static_assert(tkKeyWord == 46 && tkUndefinedIdentifier == 56 && tkEndOfLine == 78);

// The name of a kind as the messages show it ("Key word", "End of line"); empty
// for a value outside 0..78.
QString TokenKindName(int kind);

// A set of token kinds 0..79, as ExpectToken takes it.
class TKindSet {
public:
    TKindSet() = default;
    TKindSet(std::initializer_list<int> kinds)
    {
        for (int k : kinds)
            add(k);
    }
    TKindSet& add(int kind)
    {
        if (kind >= 0 && kind < 80)
            bits_.set(size_t(kind));
        return *this;
    }
    // Every kind from first to last inclusive.
    static TKindSet range(int first, int last)
    {
        TKindSet s;
        for (int k = first; k <= last; ++k)
            s.add(k);
        return s;
    }
    bool contains(int kind) const { return kind >= 0 && kind < 80 && bits_.test(size_t(kind)); }
    TKindSet operator|(const TKindSet& o) const
    {
        TKindSet s;
        s.bits_ = bits_ | o.bits_;
        return s;
    }

private:
    std::bitset<80> bits_;
};

// The current token. A field that a kind does not define keeps the value an
// earlier token left in it.
struct TToken {
    uint16_t Position = 0;   // byte offset in the task text (see the lexer)
    uint8_t Kind = tkVoid;
    QString Text;   // at most 255 characters
    uint16_t Address = 0;
    uint16_t Number = 0;
    uint16_t Len = 0;
    uint8_t Saved = 0;
    uint16_t Code = 0;   // keyword code when Kind is tkKeyWord
};
