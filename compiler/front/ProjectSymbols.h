#pragma once
// The names a project defines outside its tasks, as compiler symbols: the
// cards of the rack with their inputs, outputs and channels, the constants,
// and the global variables laid out downward from 0FEFCh in the data segment.
#include "compiler/front/FrontStage.h"
#include "compiler/base/WordList.h"
#include <cstdint>
#include <vector>

struct TCard;
struct TVar;
class TCardList;
class TConstList;
class TVarList;

// The three project lists a compile reads (any may be null: no symbols).
struct TProjectLists {
    TCardList* Cards = nullptr;
    TConstList* Consts = nullptr;
    TVarList* Vars = nullptr;
};

constexpr uint16_t kGlobalTop = 0xFEFC;   // global variables lie below this address

// The cards of slots 0..9 of the rack, with TIMEBASE1 and TIMEBASE2 after
// slot 0. rack points at slot 0 of at least 10 records.
void BuildCardSymbols(const TCard* rack, TWordList& symbols);
void BuildCardSymbols(const TCardList* cards, TWordList& symbols);
// Constants in list order, with their offsets in the constant area.
void BuildConstantSymbols(TConstList* consts, TWordList& symbols);
// Where one global variable lies in the data segment.
struct TGlobalPlace {
    const TVar* Var;
    uint8_t Kind;   // 26 + type
    uint16_t Address;   // data-segment address; saved address + 400 for a saved variable
    uint16_t Number;   // element count
    uint16_t Len;   // element length; string length + 1 for strings
    uint8_t Saved;   // the saved flag as the symbol carries it
    // The variable takes room in the data segment at Address: every unsaved
    // variable, and a string whether saved or not (a saved string is kept in
    // the data segment and saved by the controller from there).
    bool InDataSegment;
};
// The layout of the global variables, downward from 0FEFCh in list order;
// lowest receives the lowest address used. Variables of an unknown type take
// no room and have no place. ESyntaxic, naming the variable, its size and
// the room left, when one does not fit below 0FEFCh.
std::vector<TGlobalPlace> LayoutGlobals(TVarList* vars, uint16_t* lowest);

// Global variables in list order; returns the lowest address used by the
// unsaved ones (0FEFCh when there are none). ESyntaxic as LayoutGlobals
// when they do not fit below 0FEFCh.
uint16_t BuildGlobalSymbols(TVarList* vars, TWordList& symbols);
