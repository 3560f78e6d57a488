/*
 * Pairs small ladder drawings with the statements expected from the generator for their first
 * network. Each case keeps its drawing as a function, so nothing is built until drawCase() runs it
 * on a diagram the caller supplies, which must already have two networks. Row 1 opens network 1
 * and row 7 opens network 2; elements run from the rail at column 1 to the coil or action at
 * column 11. Expected texts shared by several timer or counter cases are composed from the
 * constants and helpers at the top.
 */
#include "tests/ladder/LadderCases.h"

namespace {
// Leaves column 11 free, so that a case adds just the coil or action it is about, driven by
// AICrt~.
void feed(Diagram& d) { d.contact(1, 1, "A").links(1, 2, 10); }

// The timer's statements once its input is on: until TIME! reaches T1TPST! the output stays 0 and
// T1TVal! holds the time left. armed() repeats them two spaces deeper inside its Else, so a change
// here has to be made there too.
const QStringList kRunning = {"  If TIME!>=T1TPST! Then", "    T1TO~=1", "    T1TVal!=0", "  Else",
                              "    T1TO~=0", "    T1TVal!=T1TPST!-TIME!", "  End If"};
// The 3 is the preset, so only up counters drawn with preset 3 can end with these lines. The down
// counter spells out its own ending, since it tests against 0.
const QStringList kUpOutput = {"  If C1&>=3 Then", "    C1CO~=1", "  Else", "    C1CO~=0", "  End If",
                               "  QOCrt~=C1CO~"};

// The block covers rows 1 and 2 of columns 2 to 4. Column 1 stays empty for the case to wire: row
// 1 is the count input, row 2 the reset.
void counter(Diagram& d, TCount direction, int32_t preset)
{
    d.counter(1, 2, "C1", preset, direction).links(1, 5, 10).coil(1, "Q");
}

// Expected text of a timer behind contact X, with the preset as it appears in the code. While X is
// off the deadline moves along with TIME!; once X is on it stands still. With preset 1.5 and X
// closing at TIME! 10, the deadline stays at about 11.5, and T1TO~ becomes 1 when TIME! gets
// there.
QStringList armed(const QString& preset)
{
    return {"  T1TI~=XICrt~", "  If Not T1TI~ Then", "    T1TPST!=TIME!+" + preset, "    T1TVal!=" + preset,
            "    T1TO~=0", "  Else", "    If TIME!>=T1TPST! Then", "      T1TO~=1", "      T1TVal!=0",
            "    Else", "      T1TO~=0", "      T1TVal!=T1TPST!-TIME!", "    End If", "  End If",
            "  QOCrt~=T1TO~"};
}
} // namespace

std::vector<LadderCase> equationCases()
{
    // Terms come out from the coil back towards the rail, which is why A then B reads B And A. A
    // row with links alone gives 1, and a coil with nothing before it gives 0.
    return {
        {"series A then B", [](Diagram& d) { d.contact(1, 1, "A").contact(1, 2, "B").links(1, 3, 10).coil(1, "Q"); },
         {"  QOCrt~=BICrt~ And AICrt~"}},
        {"two in parallel from the rail",
         [](Diagram& d) { d.contact(1, 1, "A").contact(2, 1, "B").parallel(1, 2).links(1, 2, 10).coil(1, "Q"); },
         {"  QOCrt~=(AICrt~ Or BICrt~)"}},
        {"three in parallel from the rail",
         [](Diagram& d) {
             // One join ties two neighbouring rows, so three branches need two: rows 1 and 2, then
             // rows 2 and 3. On the left the rail already connects them.
             d.contact(1, 1, "A").contact(2, 1, "B").contact(3, 1, "C").parallel(1, 2).parallel(2, 2);
             d.links(1, 2, 10).coil(1, "Q");
         },
         {"  QOCrt~=(AICrt~ Or BICrt~ Or CICrt~)"}},
        {"A then B parallel to C",
         [](Diagram& d) {
             // Here the branch does not start at the rail, so it needs a join on both sides of
             // column 2. A stays outside the brackets because it lies before the first join.
             d.contact(1, 1, "A").contact(1, 2, "B").contact(2, 2, "C").parallel(1, 2).parallel(1, 3);
             d.links(1, 3, 10).coil(1, "Q");
         },
         {"  QOCrt~=(BICrt~ Or CICrt~) And AICrt~"}},
        {"links only", [](Diagram& d) { d.links(1, 1, 10).coil(1, "Q"); }, {"  QOCrt~=1"}},
        {"nothing wired", [](Diagram& d) { d.coil(1, "Q"); }, {"  QOCrt~=0"}},
        {"seal-in",
         [](Diagram& d) {
             // The Motor contact in row 2 reads the output that the coil writes, so MotorOCrt~
             // stands on both sides of the equation and holds itself until Stop opens.
             d.contact(1, 1, "Start").contact(1, 2, "Stop", TContactType::NF).parallel(1, 2).links(1, 3, 10);
             d.coil(1, "Motor").contact(2, 1, "Motor", TContactType::NO, Tsource::SORTIE);
         },
         {"  MotorOCrt~=Not StopICrt~ And (StartICrt~ Or MotorOCrt~)"}},
    };
}

std::vector<LadderCase> coilCases()
{
    // Expected lists that are empty mean that network 1 yields no statement at all. An action gets
    // an If only when something stands between it and the rail, and a condition is first stored in
    // Condition1~, which then serves like a contact.
    return {
        {"normal coil on an output", [](Diagram& d) { feed(d); d.coil(1, "Q"); }, {"  QOCrt~=AICrt~"}},
        {"inverted coil on an output",
         [](Diagram& d) { feed(d); d.coil(1, "Q", TBobineType::SORTIE_INV); }, {"  QOCrt~=Not (AICrt~)"}},
        {"set coil on a global bit also used on a rising edge",
         [](Diagram& d) {
             // The edge contact sits in network 2, yet it changes network 1: the old value is
             // saved before the write and the edge computed after it. With GB at 0 and A on,
             // GBGLst~ is 0, GBGCrt~ becomes 1 and GBGPE~ is 1; on the next pass GBGLst~ is 1 and
             // the edge is gone.
             feed(d);
             d.coil(1, "GB", TBobineType::ACTION_SET, Tsource::VAR_GLOB);
             d.contact(7, 1, "GB", TContactType::FP, Tsource::VAR_GLOB).links(7, 2, 10).coil(7, "Z");
         },
         {"  GBGLst~=GBGCrt~", "  If AICrt~ Then", "    GBGCrt~=1", "  End If", "  GBGPE~=Not GBGLst~ And GBGCrt~"}},
        {"reset coil on a local bit",
         [](Diagram& d) { feed(d); d.coil(1, "5", TBobineType::ACTION_RESET, Tsource::VAR_LOC); },
         {"  If AICrt~ Then", "    Bit5LCrt~=0", "  End If"}},
        {"normal coil on an output also used on a falling edge",
         [](Diagram& d) {
             // Same order for a falling edge: Q at 1 with A off gives QOLst~ 1, QOCrt~ 0 and QONE~
             // 1.
             feed(d);
             d.coil(1, "Q");
             d.contact(7, 1, "Q", TContactType::FN, Tsource::SORTIE).links(7, 2, 10).coil(7, "Z");
         },
         {"  QOLst~=QOCrt~", "  QOCrt~=AICrt~", "  QONE~=Not QOCrt~ And QOLst~"}},
        {"coil on an input writes nothing",
         [](Diagram& d) { feed(d); d.coil(1, "I", TBobineType::SORTIE_NORM, Tsource::ENTREE); }, {}},
        {"coil on a system bit writes nothing",
         [](Diagram& d) { feed(d); d.coil(1, "InitBit", TBobineType::SORTIE_NORM, Tsource::VAR_SYS); }, {}},
        {"action wired from the rail", [](Diagram& d) { d.links(1, 1, 10).action(1, "A%=1"); }, {"  A%=1"}},
        {"action behind a contact", [](Diagram& d) { feed(d); d.action(1, "A%=1"); },
         {"  If AICrt~ then", "    A%=1", "  End If"}},
        {"condition in series", [](Diagram& d) { d.condition(1, 1, "A%>3").links(1, 2, 10).coil(1, "Q"); },
         {"  If (A%>3) Then", "    Condition1~=1", "  Else", "    Condition1~=0", "  End If",
          "  QOCrt~=Condition1~"}},
    };
}

std::vector<LadderCase> operandCases()
{
    struct Operand {
        const char* name;
        Tsource source;
        TContactType type;
        const char* text;
    };
    // Edges of inputs, outputs, global and local bits have variables of their own, ending in PE~
    // or NE~. For the clocks an edge contact reads the plain bit, so FP on Clock500ms gives
    // BK500~.
    static const Operand operands[] = {
        {"A", Tsource::ENTREE, TContactType::NO, "AICrt~"},
        {"A", Tsource::ENTREE, TContactType::NF, "Not AICrt~"},
        {"A", Tsource::ENTREE, TContactType::FP, "AIPE~"},
        {"A", Tsource::ENTREE, TContactType::FN, "AINE~"},
        {"O", Tsource::SORTIE, TContactType::NF, "Not OOCrt~"},
        {"O", Tsource::SORTIE, TContactType::FP, "OOPE~"},
        {"G", Tsource::VAR_GLOB, TContactType::NO, "GGCrt~"},
        {"G", Tsource::VAR_GLOB, TContactType::FN, "GGNE~"},
        {"7", Tsource::VAR_LOC, TContactType::NF, "Not Bit7LCrt~"},
        {"63", Tsource::VAR_LOC, TContactType::FP, "Bit63LPE~"},
        {"InitBit", Tsource::VAR_SYS, TContactType::NO, "BitInit~"},
        {"Clock500ms", Tsource::VAR_SYS, TContactType::NF, "Not BK500~"},
        {"Clock500ms", Tsource::VAR_SYS, TContactType::FP, "BK500~"},
        {"Horloge1s", Tsource::VAR_SYS, TContactType::FN, "BK1000~"},   // the other language's name
    };
    std::vector<LadderCase> cases;
    // The operand's text doubles as the case's name and as the right side of its equation. The
    // lambda holds its own copy of the operand, since it runs after this loop has ended.
    for (const Operand& o : operands)
        cases.push_back({o.text,
                         [o](Diagram& d) { d.contact(1, 1, o.name, o.type, o.source).links(1, 2, 10).coil(1, "Q"); },
                         {QStringLiteral("  QOCrt~=") + o.text}});
    return cases;
}

std::vector<LadderCase> timerCases()
{
    // A timer fed straight from the rail has no arming part, and its preset does not show in these
    // statements. Behind a contact it does, in seconds: 1500 ms becomes 1.5. A variable name
    // replaces both value and unit, so the 2 mn of the last case leave no trace.
    return {
        {"timer input from the rail, preset 3 s",
         [](Diagram& d) { d.links(1, 1, 1).timer(1, 2, "T1", 3, "s").links(1, 5, 10).coil(1, "Q"); },
         kRunning + QStringList{"  QOCrt~=T1TO~"}},
        {"timer input behind a contact, preset 1500 ms",
         [](Diagram& d) { d.contact(1, 1, "X").timer(1, 2, "T1", 1500, "ms").links(1, 5, 10).coil(1, "Q"); },
         armed("1.5")},
        {"timer preset from a variable",
         [](Diagram& d) { d.contact(1, 1, "X").timer(1, 2, "T1", 2, "mn", "Hold").links(1, 5, 10).coil(1, "Q"); },
         armed("Hold")},
    };
}

std::vector<LadderCase> counterCases()
{
    // A count needs a rising edge, so a count input tied to the rail yields no counting lines, and
    // a reset tied to the rail leaves only C1&=0. When both inputs have contacts the reset is
    // tested first and the count sits in its Else, so no pulse is counted during a reset. An up
    // counter resets to 0, a down counter to its preset, here 5.
    return {
        {"counter reset from the rail",
         [](Diagram& d) { counter(d, TCount::Compteur, 3); d.contact(1, 1, "X").links(2, 1, 1); },
         QStringList{"  C1&=0"} + kUpOutput},
        {"counter without reset, count from the rail",
         [](Diagram& d) { counter(d, TCount::Compteur, 3); d.links(1, 1, 1); }, kUpOutput},
        {"counter without reset, count behind a contact",
         [](Diagram& d) { counter(d, TCount::Compteur, 3); d.contact(1, 1, "X"); },
         QStringList{"  C1CLst~=C1CCrt~", "  C1CCrt~=XICrt~", "  If (C1CLst~=0) And (C1CCrt~=1) Then",
                     "    C1&=C1&+1", "  End If"} + kUpOutput},
        {"counter reset behind a contact, count from the rail",
         [](Diagram& d) { counter(d, TCount::Compteur, 3); d.links(1, 1, 1).contact(2, 1, "Rst"); },
         QStringList{"  C1CRST~=RstICrt~", "  If C1CRST~ Then", "    C1&=0", "  End If"} + kUpOutput},
        {"down counter, both inputs behind contacts",
         [](Diagram& d) { counter(d, TCount::Decompteur, 5); d.contact(1, 1, "X").contact(2, 1, "Rst"); },
         QStringList{"  C1CRST~=RstICrt~", "  C1CLst~=C1CCrt~", "  C1CCrt~=XICrt~", "  If C1CRST~ Then",
                     "    C1&=5", "  Else", "    If (C1CLst~=0) And (C1CCrt~=1) Then", "      C1&=C1&-1",
                     "    End If", "  End If", "  If C1&<=0 Then", "    C1CO~=1", "  Else", "    C1CO~=0",
                     "  End If", "  QOCrt~=C1CO~"}},
    };
}

void drawBothClocks(Diagram& d)
{
    // Needs a diagram of two networks, one for each clock.
    d.contact(1, 1, "Clock500ms", TContactType::NO, Tsource::VAR_SYS).links(1, 2, 10).coil(1, "Q1");
    d.contact(7, 1, "Clock1s", TContactType::NO, Tsource::VAR_SYS).links(7, 2, 10).coil(7, "Q2");
}

void drawOneClockAndStartBit(Diagram& d)
{
    d.contact(1, 1, "Clock1s", TContactType::NO, Tsource::VAR_SYS).links(1, 2, 10).coil(1, "Q");
    // Joined before column 2, so Q follows the clock or the start bit.
    d.contact(2, 1, "BitInit", TContactType::NO, Tsource::VAR_SYS).parallel(1, 2);
}

void drawInputsToOutputs(Diagram& d, int networks)
{
    for (int n = 1; n <= networks; ++n) {
        // The row after the network's header: for n = 3 that is row 13, where I3 feeds Q3. The
        // diagram must have at least this many networks.
        const int row = headerRowOf(n) + 1;
        d.contact(row, 1, QStringLiteral("I%1").arg(n)).links(row, 2, 10).coil(row, QStringLiteral("Q%1").arg(n));
    }
}

void drawSections(Diagram& d)
{
    d.contact(1, 1, "X", TContactType::FP).timer(1, 2, "T1", 250, "ms").links(1, 5, 10).coil(1, "Q");
    d.contact(7, 1, "Y").counter(7, 2, "C1", 4, TCount::Decompteur, "Preset").links(7, 5, 10).coil(7, "R");
    d.contact(13, 1, "G", TContactType::FN, Tsource::VAR_GLOB).links(13, 2, 10);
    d.coil(13, "H", TBobineType::SORTIE_NORM, Tsource::VAR_GLOB);
    // R is the output driven by the counter in network 2, so this edge contact depends on a coil
    // of another network.
    d.contact(14, 1, "R", TContactType::FP, Tsource::SORTIE).parallel(13, 2);
}

// These lists have to keep pace with the cases: an input, output or global variable newly used in
// a drawing must be added to the list of its kind. Local and system bits, timers and counters are
// not listed.
QStringList caseInputs() { return {"A", "B", "C", "X", "Y", "Rst", "I", "Start", "Stop"}; }
QStringList caseOutputs() { return {"Q", "Z", "O", "Motor", "R"}; }
QStringList caseGlobalBits() { return {"G", "GB", "H"}; }
QStringList caseGlobalIntegers() { return {"Preset"}; }
QStringList caseGlobalReals() { return {"Hold"}; }

void drawCase(const LadderCase& c, Diagram& d)
{
    c.draw(d);
    // Tested after the case has drawn, so that the edge cases with their own coil in row 7 are
    // left alone. The others get Z fed from the rail, because a network without a coil makes the
    // generation fail.
    if (d.at(7, 11).CellType == TCellType::Aucun)
        d.links(7, 1, 10).coil(7, "Z");   // network 2 keeps its own coil
}
