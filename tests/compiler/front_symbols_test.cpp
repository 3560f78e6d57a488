// The project symbols of a fixture project whose card, variable and constant
// files are written byte by byte from the record layouts. The expected kinds
// and values are worked out by hand from the layout rules: axis and card
// numbers count the cards of a kind in slot order, inputs and outputs number
// from 0 and analogue channels from 1, global variables lie downward from
// 0FEFCh (saved ones at their saved address + 400), constants at running
// offsets.
#include "compiler/base/CompileErrors.h"
#include "compiler/driver/ProjectMap.h"
#include "compiler/driver/SyntaxicAnalyzer.h"
#include "compiler/front/Lexer.h"
#include "tests/compiler/front_support.h"

namespace {

constexpr int kCard = 5238;

void put(QByteArray& b, int at, uint32_t value, int width) { PutLittleEndian(b, at, value, width); }
void putText(QByteArray& b, int at, const QByteArray& text) { PutLengthPrefixed(b, at, text); }

// Card file: slot s begins at s x 5238; name at 0, model at 612.
QByteArray cardFile()
{
    QByteArray f(12 * kCard, '\0');
    auto card = [&](int slot, int model, const QByteArray& name) {
        putText(f, slot * kCard, name);
        f[slot * kCard + 612] = char(model);
        return slot * kCard;
    };
    auto names = [&](int at, int stride, const QByteArray& prefix, int first, int count) {
        for (int i = 0; i < count; ++i)
            putText(f, at + i * stride, prefix + QByteArray::number(first + i));
    };
    card(0, 1, "Enc");   // encoder card
    int keys = card(1, 3, "Keys");   // 8 inputs: names at 614
    names(keys + 614, 256, "k", 1, 8);
    int inputs = card(2, 4, "Inputs");   // 16 inputs: blocs at 613, 869; names at 1126, 3182
    putText(f, inputs + 613, "LowBloc");
    putText(f, inputs + 869, "HighBloc");
    names(inputs + 1126, 256, "In", 1, 8);
    names(inputs + 3182, 256, "In", 9, 8);
    card(3, 2, "Servo");   // servo card
    int outs = card(4, 6, "Outs");   // 8 outputs: names at 613
    names(outs + 613, 256, "O", 1, 8);
    int ana = card(5, 8, "Ana");   // 4 analogue inputs: names at 613
    names(ana + 613, 256, "AI", 1, 4);
    card(6, 15, "Can");   // CANopen
    int anaOut = card(7, 9, "AnaOut");   // 2 analogue outputs: names at 613
    names(anaOut + 613, 256, "AO", 1, 2);
    int valves = card(8, 7, "Valves");   // 16 outputs: blocs at 613, 869; names at 1125, 3181
    putText(f, valves + 613, "V1");
    putText(f, valves + 869, "V2");
    names(valves + 1125, 256, "VA", 1, 8);
    names(valves + 3181, 256, "VB", 1, 8);
    card(9, 14, "Servo2");   // servo card, new series
    return f;
}

// Variable file entry: name 0, Number 256, Len 257, Saved 258, Adress 259,
// NewNumber 261, type 359; then Len x count value bytes.
QByteArray var(const QByteArray& name, int type, int len, int count, int saved = 0, int adress = 0)
{
    QByteArray e(364, '\0');
    putText(e, 0, name);
    put(e, 256, count <= 255 ? count : 0, 1);
    put(e, 257, len, 1);
    put(e, 258, saved, 1);
    put(e, 259, adress, 2);
    put(e, 261, count <= 255 ? 0 : count, 2);
    put(e, 359, type, 1);
    return e + QByteArray(len * count, '\0');
}

// Constant file entry: name 0, Number 256, Len 257, type 358; then the value.
QByteArray cst(const QByteArray& name, int type, int len)
{
    QByteArray e(363, '\0');
    putText(e, 0, name);
    put(e, 256, 1, 1);
    put(e, 257, len, 1);
    put(e, 358, type, 1);
    return e + QByteArray(len, 'c');
}

struct Sym {
    const char* name;
    int kind, address, number, len, saved;
};

const Sym kCardSymbols[] = {
    {"ENC", 2, 1, 0, 0, 0},     {"TIMEBASE1", 2, 11, 0, 0, 0}, {"TIMEBASE2", 2, 12, 0, 0, 0},
    {"KEYS", 11, 1, 0, 1, 0},   {"K1", 12, 1, 0, 1, 0},        {"K8", 12, 1, 7, 1, 0},
    {"INPUTS", 10, 2, 0, 2, 0}, {"LOWBLOC", 11, 2, 0, 2, 0},   {"HIGHBLOC", 11, 2, 1, 2, 0},
    {"IN1", 12, 2, 0, 2, 0},    {"IN8", 12, 2, 7, 2, 0},       {"IN11", 12, 2, 10, 2, 0},
    {"IN16", 12, 2, 15, 2, 0},  {"SERVO", 1, 2, 0, 3, 0},      {"OUTS", 14, 1, 0, 4, 0},
    {"O1", 15, 1, 0, 4, 0},     {"O8", 15, 1, 7, 4, 0},        {"AI1", 16, 1, 1, 5, 0},
    {"AI4", 16, 1, 4, 5, 0},    {"CAN", 8, 0, 0, 6, 0},        {"AO1", 17, 1, 1, 7, 0},
    {"AO2", 17, 1, 2, 7, 0},    {"VALVES", 13, 2, 0, 8, 0},    {"V1", 14, 2, 0, 8, 0},
    {"V2", 14, 2, 1, 8, 0},     {"VA1", 15, 2, 0, 8, 0},       {"VB1", 15, 2, 8, 8, 0},
    {"VB8", 15, 2, 15, 8, 0},   {"SERVO2", 5, 3, 0, 9, 0},
};

const Sym kGlobalSymbols[] = {
    {"BYTES", 27, 0xFEF2, 10, 1, 0}, {"COUNT", 28, 0xFEF0, 1, 2, 0}, {"TITLE", 31, 0xFEE4, 1, 12, 0},
    {"KEEP", 28, 410, 1, 2, 1},      {"BIG", 29, 0xFA34, 300, 4, 0}, {"SAVEDSTR", 31, 0xFA2E, 1, 6, 1},
    {"REAL", 30, 0xFA28, 1, 6, 0},   {"CAM", 32, 0xF9F8, 4, 12, 0},  {"BITS", 26, 430, 8, 1, 1},
};

const Sym kConstSymbols[] = {
    {"ONE", 19, 0, 1, 1, 0},   {"TWO", 20, 1, 1, 2, 0},    {"MSG", 23, 3, 1, 5, 0},   {"PI", 22, 9, 1, 6, 0},
    {"BIGL", 21, 15, 1, 4, 0}, {"EMPTY", 23, 19, 1, 0, 0}, {"FLAG", 18, 21, 1, 1, 0},
};

void expectSymbols(const TWordList& list, const Sym* begin, const Sym* end)
{
    for (const Sym* s = begin; s != end; ++s) {
        TWordEntry e;
        EXPECT_EQ(list.Find(s->name, &e), s->kind) << s->name;
        EXPECT_EQ(e.Address, s->address) << s->name;
        EXPECT_EQ(e.Number, s->number) << s->name;
        EXPECT_EQ(e.Len, s->len) << s->name;
        EXPECT_EQ(e.Saved, s->saved) << s->name;
    }
}

}   // namespace

class ProjectSymbols : public FrontProjectTest {
protected:
    void writeFixture()
    {
        writeProject({{"MAIN", "PROG\r\nEND PROG\r\n"}});
        writeFile(folder() + "/LINE.CFG", cardFile());
        writeFile(folder() + "/LINE.VAR",
                  var("Bytes", 1, 1, 10) + var("Count", 2, 2, 1) + var("Title", 5, 11, 1) +
                      var("Keep", 2, 2, 1, 1, 10) + var("Big", 3, 4, 300) + var("SavedStr", 5, 5, 1, 1, 20) +
                      var("Real", 4, 6, 1) + var("Cam", 6, 12, 4) + var("Bits", 0, 1, 8, 1, 30));
        writeFile(folder() + "/LINE.CST",
                  cst("One", 1, 1) + cst("Two", 2, 2) + cst("Msg", 5, 5) + cst("Pi", 4, 6) + cst("BigL", 3, 4) +
                      cst("Empty", 5, 0) + cst("Flag", 0, 1));
        load();
    }
};

TEST_F(ProjectSymbols, FixtureProject)
{
    writeFixture();
    uint16_t lowest = 0;
    TLexicalAnalyzer lex(prj(), TProjectLists{cards.get(), consts.get(), vars.get()}, &lowest, nullptr, nullptr);
    EXPECT_FALSE(lex.FileOpen());
    expectSymbols(lex.CardSymbols, std::begin(kCardSymbols), std::end(kCardSymbols));
    expectSymbols(lex.GlobalSymbols, std::begin(kGlobalSymbols), std::end(kGlobalSymbols));
    expectSymbols(lex.ConstSymbols, std::begin(kConstSymbols), std::end(kConstSymbols));
    EXPECT_EQ(lowest, 0xF9F8);
    EXPECT_EQ(lex.CardSymbols.Find("ANA"), 0);   // an analogue card's own name is no symbol
    EXPECT_EQ(lex.CardSymbols.Find("ANAOUT"), 0);
    EXPECT_EQ(lex.CardSymbols.Find("Enc"), 0);   // names are upper case
    // Entries in slot order, the time bases right after slot 0.
    TWordEntry first;
    lex.CardSymbols.First(&first);
    EXPECT_EQ(first.Name, "ENC");
}

// The map lists every variable that has a data-segment address, at the
// address its symbol has: the unsaved ones and a saved string (which takes
// data-segment room like any string); other saved variables have none.
TEST_F(ProjectSymbols, TheProjectMapListsEveryDataSegmentVariableWhereTheSymbolsPutIt)
{
    writeFixture();
    TSyntaxicAnalyzer driver(folder(), cards.get(), consts.get(), vars.get(), tasks.get(), TCompilerOptions{},
                             QString(), nullptr);
    EXPECT_EQ(driver.State().VariableLimit, 0xF9F8 - 11);
    EXPECT_EQ(driver.State().VariableMapping,
              "\r\nVariable Mapping\r\n\r\n"
              "Bytes\t2000:FEF2\r\nCount\t2000:FEF0\r\nTitle\t2000:FEE4\r\nBig\t2000:FA34\r\n"
              "SavedStr\t2000:FA2E\r\nReal\t2000:FA28\r\nCam\t2000:F9F8\r\n\r\n");
}

TEST_F(ProjectSymbols, TimeBasesAndSlotZero)
{
    // A card of slot 0 named TIMEBASE1 hides the fixed entry; on another slot
    // the fixed entry hides the card.
    TCardList list;
    list.List[0].Model = TModel::KXBCard;
    list.List[0].Name = "timebase1";
    list.List[4].Model = TModel::KXACard;
    list.List[4].Name = "TimeBase2";
    TWordList symbols;
    BuildCardSymbols(&list, symbols);
    TWordEntry e;
    EXPECT_EQ(symbols.Find("TIMEBASE1", &e), tkKXB);
    EXPECT_EQ(e.Address, 1);
    EXPECT_EQ(symbols.Find("TIMEBASE2", &e), tkKXA);
    EXPECT_EQ(e.Address, 12);
}

TEST_F(ProjectSymbols, TwentyFourInputsCard)
{
    TCardList list;
    TCard& c = list.List[6];
    c.Model = TModel::KXECard;
    c.Name = "Big";
    c.KXE.Bloc1Name = "B1";
    c.KXE.Bloc2Name = "B2";
    c.KXE.Bloc3Name = "B3";
    c.KXE.Bloc3InputName[7] = "Last";
    TWordList symbols;
    BuildCardSymbols(&list, symbols);
    TWordEntry e;
    EXPECT_EQ(symbols.Find("BIG", &e), tkInputs32);
    EXPECT_EQ(symbols.Find("B3", &e), tkInputs8);
    EXPECT_EQ(e.Number, 2);
    EXPECT_EQ(symbols.Find("LAST", &e), tkInput);
    EXPECT_EQ(e.Number, 23);
    EXPECT_EQ(e.Address, 1);
    EXPECT_EQ(e.Len, 6);
    // Empty input names are entered as they are.
    EXPECT_EQ(symbols.Find("", &e), tkInput);
}
