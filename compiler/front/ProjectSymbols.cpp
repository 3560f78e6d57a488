#include "compiler/front/ProjectSymbols.h"
#include "compiler/base/CompileErrors.h"
#include "compiler/front/Token.h"
#include "model/project/Card.h"
#include "model/project/CardList.h"
#include "model/project/ConstList.h"
#include "model/project/NameRule.h"
#include "model/project/VarList.h"

namespace {

// Names become symbols as the lexer reads them: in upper case, the letters a
// to z only (NameRule.h).
QString upperName(const QString& name) { return NameKey(name); }

// Adds the entries of one card; every entry carries the card's number among
// its kind and the slot.
class CardEntries {
public:
    CardEntries(TWordList& list, uint16_t number, uint16_t slot) : list_(list), number_(number), slot_(slot) {}
    void add(uint8_t kind, const QString& name, uint16_t channel)
    {
        list_.Add(upperName(name), kind, number_, channel, slot_, 0);
    }
    template <class Names>
    void addChannels(uint8_t kind, const Names& names, uint16_t first)
    {
        for (const QString& name : names)
            add(kind, name, first++);
    }

private:
    TWordList& list_;
    uint16_t number_, slot_;
};

struct CardCounters {
    uint16_t axes = 0, inputCards = 0, outputCards = 0, analogInputCards = 0, analogOutputCards = 0;
};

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

void addCard(const TCard& card, uint16_t slot, CardCounters& n, TWordList& list)
{
    if (uint8_t kind = axisKind(card.Model)) {
        CardEntries(list, ++n.axes, slot).add(kind, card.Name, 0);
        return;
    }
    switch (card.Model) {
    case TModel::KXNCard: CardEntries(list, 0, slot).add(tkKXN, card.Name, 0); break;
    case TModel::KXCCard: {
        CardEntries e(list, ++n.inputCards, slot);
        e.add(tkInputs8, card.Name, 0);
        e.addChannels(tkInput, card.KXC.InputName, 0);
        break;
    }
    case TModel::KXDCard: {
        CardEntries e(list, ++n.inputCards, slot);
        e.add(tkInputs16, card.Name, 0);
        e.add(tkInputs8, card.KXD.Bloc1Name, 0);
        e.add(tkInputs8, card.KXD.Bloc2Name, 1);
        e.addChannels(tkInput, card.KXD.Bloc1InputName, 0);
        e.addChannels(tkInput, card.KXD.Bloc2InputName, 8);
        break;
    }
    case TModel::KXECard: {
        CardEntries e(list, ++n.inputCards, slot);
        e.add(tkInputs32, card.Name, 0);
        e.add(tkInputs8, card.KXE.Bloc1Name, 0);
        e.add(tkInputs8, card.KXE.Bloc2Name, 1);
        e.add(tkInputs8, card.KXE.Bloc3Name, 2);
        e.addChannels(tkInput, card.KXE.Bloc1InputName, 0);
        e.addChannels(tkInput, card.KXE.Bloc2InputName, 8);
        e.addChannels(tkInput, card.KXE.Bloc3InputName, 16);
        break;
    }
    case TModel::KXFCard: {
        CardEntries e(list, ++n.outputCards, slot);
        e.add(tkOutputs8, card.Name, 0);
        e.addChannels(tkOutput, card.KXF.OutputName, 0);
        break;
    }
    case TModel::KXGCard: {
        CardEntries e(list, ++n.outputCards, slot);
        e.add(tkOutputs16, card.Name, 0);
        e.add(tkOutputs8, card.KXG.Bloc1Name, 0);
        e.add(tkOutputs8, card.KXG.Bloc2Name, 1);
        e.addChannels(tkOutput, card.KXG.Bloc1OutputName, 0);
        e.addChannels(tkOutput, card.KXG.Bloc2OutputName, 8);
        break;
    }
    case TModel::KXHCard:   // the card's own name is not a symbol
        CardEntries(list, ++n.analogInputCards, slot).addChannels(tkAnalogInput, card.KXH.InputName, 1);
        break;
    case TModel::KXJCard:
        CardEntries(list, ++n.analogOutputCards, slot).addChannels(tkAnalogOutput, card.KXJ.OutputName, 1);
        break;
    default: break;   // empty slot, serial ports
    }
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

void BuildCardSymbols(const TCard* rack, TWordList& symbols)
{
    CardCounters counters;
    for (uint16_t slot = 0; slot < kRackSlotCount; ++slot) {
        addCard(rack[slot], slot, counters, symbols);
        if (slot == 0) {
            symbols.Add("TIMEBASE1", tkKXA, 11, 0, 0, 0);
            symbols.Add("TIMEBASE2", tkKXA, 12, 0, 0, 0);
        }
    }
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
            if (v->Size == 5) {   // strings always lie in the data segment
                pointer -= int32_t(p.Number) * elementSize(v->Size, v->Len);
                p.Address = uint16_t(pointer);
                p.Len = uint16_t(v->Len + 1);
            } else if (v->Saved) {
                p.Address = uint16_t(v->Adress + 400);
                p.InDataSegment = false;
            } else {
                pointer -= int32_t(p.Number) * elementSize(v->Size, v->Len);
                p.Address = uint16_t(pointer);
            }
            // Variables reaching below address 0 would overlap each other and
            // the data segment's other areas.
            if (pointer < 0)
                throw ESyntaxic("Too many variables");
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
