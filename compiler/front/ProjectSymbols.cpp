#include "compiler/front/ProjectSymbols.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/front/Token.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/NameRule.h"
#include "model/project/ProjectNames.h"
#include "model/project/VarList.h"

namespace {

// Names become symbols as the lexer reads them: in upper case, the letters a
// to z only (NameRule.h).
QString upperName(const QString& name) { return NameKey(name); }

uint8_t axisKind(TModel model)
{
    switch (model) {
    case TModel::KXACard: return tkKXA;
    case TModel::KXBCard: return tkKXB;
    case TModel::KXKCard: return tkKXK;
    case TModel::KXLCard: return tkKXL;
    case TModel::KXMCard: return tkKXM;
    case TModel::KXPCard: return tkKXP;
    case TModel::KXQCard: return tkKXQ;
    default: return 0;
    }
}

// The token kind of a name of the rack.
uint8_t cardKind(const TProjectName& n, const TCard* rack)
{
    switch (n.symbol) {
    case TCardSymbol::Axis: return axisKind(rack[n.slot].Model);
    case TCardSymbol::CanOpen: return tkKXN;
    case TCardSymbol::Inputs8: return tkInputs8;
    case TCardSymbol::Inputs16: return tkInputs16;
    case TCardSymbol::Inputs32: return tkInputs32;
    case TCardSymbol::Outputs8: return tkOutputs8;
    case TCardSymbol::Outputs16: return tkOutputs16;
    case TCardSymbol::Input: return tkInput;
    case TCardSymbol::Output: return tkOutput;
    case TCardSymbol::AnalogInput: return tkAnalogInput;
    case TCardSymbol::AnalogOutput: return tkAnalogOutput;
    case TCardSymbol::TimeBase: return tkKXA;
    }
    return 0;
}

// Bytes one element of a type takes in the constant area or the data segment.
uint16_t elementSize(uint8_t type, uint8_t len)
{
    switch (type) {
    case 0:
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 6;
    case 5: return uint16_t((len / 2) * 2 + 2);   // length byte and characters, even
    case 6:
    case 7: return 12;
    default: return 0;
    }
}

}   // namespace

// The rack's names as the project's lists know them (ProjectNames.h); every
// entry carries the card's number among its kind, the block's index or the
// channel's number, and the slot (0 for the time bases).
void BuildCardSymbols(const TCard* rack, TWordList& symbols)
{
    for (const TProjectName& n : CardSymbols(rack))
        symbols.Add(upperName(n.name), cardKind(n, rack), n.number, n.index, uint16_t(n.slot < 0 ? 0 : n.slot), 0);
}

void BuildCardSymbols(const TCardList* cards, TWordList& symbols)
{
    if (cards)
        BuildCardSymbols(cards->List.data(), symbols);
}

void BuildConstantSymbols(TConstList* consts, TWordList& symbols)
{
    if (!consts || consts->IsEmpty())
        return;
    uint16_t offset = 0;
    consts->First();
    do {
        const TConst* c = consts->GetConst();
        if (!c || c->Size > 7)
            continue;
        symbols.Add(upperName(c->Name), uint8_t(tkGlobalBitConstant + c->Size), offset, c->Number, c->Len, 0);
        offset = uint16_t(offset + c->Number * elementSize(c->Size, c->Len));
    } while (consts->Next());
}

std::vector<TGlobalPlace> LayoutGlobals(TVarList* vars, uint16_t* lowest)
{
    std::vector<TGlobalPlace> places;
    int32_t pointer = kGlobalTop;
    if (vars && !vars->IsEmpty()) {
        vars->First();
        do {
            const TVar* v = vars->GetVar();
            if (!v || v->Size > 7)
                continue;
            TGlobalPlace p{
                v,   uint8_t(tkGlobalBitVariable + v->Size), 0, uint16_t(v->Count()), v->Len, uint8_t(v->Saved ? 1 : 0),
                true};
            const int32_t room = pointer;
            const int32_t size = int32_t(p.Number) * elementSize(v->Size, v->Len);
            if (v->Size == 5) {   // strings always lie in the data segment
                pointer -= size;
                p.Address = uint16_t(pointer);
                p.Len = uint16_t(v->Len + 1);
            } else if (v->Saved) {
                p.Address = uint16_t(v->Adress + 400);
                p.InDataSegment = false;
            } else {
                pointer -= size;
                p.Address = uint16_t(pointer);
            }
            // Variables reaching below address 0 would overlap each other and
            // the data segment's other areas.
            if (pointer < 0)
                throw ESyntaxic(QStringLiteral("The variable %1 needs %2 bytes of the data segment, which has %3 bytes "
                                               "left for it; make it smaller, or take other variables out of the "
                                               "project.")
                                    .arg(v->Name)
                                    .arg(size)
                                    .arg(room));
            places.push_back(p);
        } while (vars->Next());
    }
    if (lowest)
        *lowest = uint16_t(pointer);
    return places;
}

uint16_t BuildGlobalSymbols(TVarList* vars, TWordList& symbols)
{
    uint16_t lowest = kGlobalTop;
    for (const TGlobalPlace& p : LayoutGlobals(vars, &lowest))
        symbols.Add(upperName(p.Var->Name), p.Kind, p.Address, p.Number, p.Len, p.Saved);
    return lowest;
}
